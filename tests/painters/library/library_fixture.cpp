/*
 * Prepares a folder with two libraries, opens the environment and the library painter on it, and
 * works the painter's tree by mouse and menu. The constructor leaves an empty folder and a
 * registry holding just this painter; open_painter opens the environment first if the test has
 * not. From then on sheet_window leads to the sheet whose rows the clicking methods search, so
 * they need open_painter before them. The methods that read entries go to the library file
 * instead, and so show what was really stored.
 */
#include "library_fixture.h"

#include "frame/application/application.h"
#include "frame/frame.h"
#include "frame/frame_state.h"
#include "frame/registry.h"
#include "painters/library/sheet/painter.h"
#include "platform/controls/list_box.h"
#include "platform/kernel/file.h"
#include "platform/kernel/path.h"
#include "platform/user/window.h"
#include "programs/project_builder.h"
#include "shared/environment_profile.h"
#include "support/sandbox.h"

#include <fmt/core.h>

namespace kv::test {

// The three refer to each other: the application opens w_main, whose open event calls f_twice.
// Tests look these entries up by name.
const std::vector<SourceText> sample_sources = {
    {"app.sra",
        "forward\nglobal transaction sqlca\nglobal dynamicdescriptionarea sqlda\nglobal "
        "dynamicstagingarea sqlsa\nglobal error error\nglobal message message\nend forward\n\n"
        "global type app from application\nend type\nglobal app app\n\non open;open(w_main)\nend on\n"},
    {"w_main.srw",
        "forward\nglobal type w_main from window\nend type\nend forward\n\nglobal type w_main from window\n"
        "int X=10\nint Y=10\nint Width=400\nint Height=300\nboolean TitleBar=true\nstring Title=\"Main\"\n"
        "end type\nglobal w_main w_main\n\non open;long n\nn = f_twice(2)\nend on\n"},
    {"f_twice.srf",
        "global type f_twice from function_object\nend type\n\nforward prototypes\nglobal function long "
        "f_twice (long n)\nend prototypes\n\nglobal function long f_twice (long n);return n * 2\nend "
        "function\n"},
};

LibraryPainter::LibraryPainter()
{
    // The test's name keeps the folders of different tests apart.
    folder =
        scratch_path(fmt::format("libpainter_{}_{}/", testing::UnitTest::GetInstance()->current_test_info()->name(),
            testing::UnitTest::GetInstance()->random_seed()));
    // A run of the same name may have left files here. An old a.kvl would make open_environment
    // skip the build and use stale entries.
    for (const FileInfo& file : list_folder(folder))
        delete_file(join_path(folder, file.name));
    make_folders(folder);
    a = join_path(folder, "a.kvl");
    b = join_path(folder, "b.kvl");
    // Settings that an earlier test left in the profile would otherwise carry over into this one.
    delete_file(environment_profile_path());
    // The registry belongs to no context and outlives a test, so it is emptied both here and in
    // the destructor.
    sys_clear_painter_registry();
    pl_register_painter();
}

LibraryPainter::~LibraryPainter()
{
    // Null when the test opened no environment or the opening failed.
    if (context)
        sys_close_environment(*context);
    sys_clear_painter_registry();
}

void LibraryPainter::build(const std::string& library, const std::vector<SourceText>& sources)
{
    std::vector<SourceFile> files;
    for (const SourceText& source : sources)
        files.push_back(parse_source_file(source.file, source.text));
    ProjectBuilder builder(library);
    // A failed ASSERT leaves this function but not its caller, which runs on.
    ASSERT_TRUE(builder.build_library(files)) << (builder.errors().empty() ? "" : builder.errors().front());
}

void LibraryPainter::open_environment()
{
    // The constructor emptied the folder, so a library found here was made by the test itself and
    // is kept.
    if (!file_exists(a))
        build(a, sample_sources);
    if (!file_exists(b))
        ASSERT_EQ(LMI_CREATE_LIBRARY(b, "working copies"), LmiResult::ok);
    context = sys_open_environment({a, "app"});
    ASSERT_TRUE(context);
    // Both calls get the same list, in which each path ends with a semicolon.
    pa_write_search_path(*context, a, "app", a + ";" + b + ";");
    pa_set_library_list(*context, a, "app", a + ";" + b + ";");
    // The filter uses context for the messages it is given. As ui is declared after context, it is
    // destroyed first.
    ui.set_message_filter([this](MSG& message) { return sys_translate_message(*context, message); });
    ui.settle();
}

void LibraryPainter::open_painter()
{
    if (!context)
        open_environment();
    // Checked again, since a failed assertion in open_environment does not stop this function.
    ASSERT_TRUE(context);
    // Lets a test type a bare name such as b.kvl for a library of this folder.
    set_current_folder(folder);
    ui.start([this] { sys_open_painter_command(*context, 1010, nullptr); });
    ui.settle();
    sheet_window = sys_active_sheet(*context);
    ASSERT_TRUE(pl_sheet(sheet_window)) << "the library painter's sheet is active";
}

namespace {

// Scrolls the row into view and gives a point on it in the tree's coordinates. Row 10 makes row 8
// the top one; rows 0 and 1 would give a negative top, hence the limit at 0. The rectangle must be
// asked for after the scrolling, which moves it.
POINT row_point(const PlSheet& sheet, int row)
{
    SendMessage(sheet.tree, LB_SETTOPINDEX, static_cast<WPARAM>(std::max(0, row - 2)));
    RECT place{};
    SendMessage(sheet.tree, LB_GETITEMRECT, static_cast<WPARAM>(row), to_lparam(&place));
    return {place.left + 60, (place.top + place.bottom) / 2};
}

} // namespace

bool LibraryPainter::double_click(std::string_view path)
{
    PlTreeItem* item = pl_find_item(sheet(), path);
    if (!item)
        return false;
    // Working out the point scrolls the tree, and is done before the click is sent.
    ui.double_click(sheet().tree, row_point(sheet(), pl_row_of(sheet(), item)));
    return true;
}

bool LibraryPainter::click(std::string_view path, unsigned modifiers)
{
    PlTreeItem* item = pl_find_item(sheet(), path);
    if (!item)
        return false;
    ui.click(sheet().tree, row_point(sheet(), pl_row_of(sheet(), item)), modifiers);
    return true;
}

bool LibraryPainter::right_click(std::string_view path)
{
    PlTreeItem* item = pl_find_item(sheet(), path);
    if (!item)
        return false;
    ui.right_click(sheet().tree, row_point(sheet(), pl_row_of(sheet(), item)));
    return true;
}

bool LibraryPainter::click_entry(std::string_view library, std::string_view entry)
{
    // The same entry name can stand in both libraries, so the parent's path has to match too. A
    // closed library has no entry rows, and the result is then false.
    for (std::size_t row = 0; row < sheet().rows.size(); ++row) {
        const PlTreeItem* item = sheet().rows[row];
        if (item->path == entry && item->parent && item->parent->path == library) {
            ui.click(sheet().tree, row_point(sheet(), static_cast<int>(row)));
            return true;
        }
    }
    return false;
}

std::vector<std::string> LibraryPainter::row_names()
{
    std::vector<std::string> names;
    for (const PlTreeItem* row : sheet().rows)
        names.push_back(row->name);
    return names;
}

bool LibraryPainter::choose(const std::vector<std::string>& labels)
{
    return ui.choose_menu(context->frame, labels);
}

std::map<std::string, std::string> LibraryPainter::entries(const std::string& library)
{
    std::map<std::string, std::string> result;
    LibraryHandle handle = LMI_OPEN_LIBRARY(library, LibraryMode::read);
    // A library that does not open gives an empty map, just like one without entries.
    if (!handle)
        return result;
    std::vector<LmiEntryInfo> listed;
    LMI_LIST_ENTRIES_WITH_COMMENTS(*handle, ".*", listed);
    for (const LmiEntryInfo& entry : listed)
        result[entry.name] = entry.comment;
    return result;
}

std::string LibraryPainter::entry_text(const std::string& library, std::string_view entry)
{
    std::string text;
    // The text stays empty when the library does not open.
    if (LibraryHandle handle = LMI_OPEN_LIBRARY(library, LibraryMode::read))
        lmi_load_entry(*handle, entry, text);
    return text;
}

} // namespace kv::test
