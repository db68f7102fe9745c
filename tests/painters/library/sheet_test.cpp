// The library painter as a developer works it: the tree opened by double clicks, entries chosen
// by clicks, commands from the menus and keys, and the libraries on disk read afterwards.
#include "library_fixture.h"

#include "frame/current_application.h"
#include "frame/frame_state.h"
#include "frame/messages.h"
#include "frame/painter_requests.h"
#include "frame/registry.h"
#include "frame/services.h"
#include "library/library.h"
#include "painters/library/kind_pictures.h"
#include "painters/library/operations.h"
#include "platform/commdlg/common_dialogs.h"
#include "platform/controls/list_box.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/scoped.h"
#include "platform/kernel/file.h"
#include "platform/kernel/path.h"
#include "platform/user/control_messages.h"
#include "platform/user/input.h"

#include "platform/gdi/font.h"
#include "platform/user/dialog.h"
#include "platform/user/message_box.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "programs/source_folder.h"
#include "support/menu_hints.h"
#include "support/printed_file.h"
#include "support/sandbox.h"

#include <fmt/core.h>
#include <gmock/gmock.h>

#include <fcntl.h>
#include <sched.h>
#include <set>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kv::test {
namespace {

using testing::Contains;
using testing::Key;
using testing::Not;

// The default library is open from the start, so the first double click on it closes it and the
// second opens it again. The rows and the item's kind are checked after each, because the list and
// the tree behind it have to change together.
TEST_F(LibraryPainter, OpensDownToTheDefaultLibraryAndClosesAndOpensLibrariesOnDoubleClicks)
{
    open_painter();
    const RECT list = GetClientRect(sheet().tree);
    EXPECT_GT(list.bottom, 200) << "the list fills the sheet";
    EXPECT_THAT(row_names(), testing::IsSupersetOf({"a.kvl", "b.kvl", "app", "f_twice", "w_main"}))
        << "the default library is open";
    for (const SIZE screen : {SIZE{800, 600}, SIZE{1024, 768}}) {
        ui.resize(context->frame, screen.cx, screen.cy);
        ui.screenshot(fmt::format("library_painter_{}x{}", screen.cx, screen.cy));
    }
    // The item is looked up by its path after each double click and no pointer is kept across one,
    // as opening and closing change the tree.
    ASSERT_TRUE(double_click(a));
    EXPECT_THAT(row_names(), Not(Contains("w_main")));
    EXPECT_EQ(pl_find_item(sheet(), a)->kind, PlTreeKind::closed_library);
    ASSERT_TRUE(double_click(a));
    EXPECT_THAT(row_names(), Contains("w_main"));
    EXPECT_EQ(pl_find_item(sheet(), a)->kind, PlTreeKind::open_library);
    // An empty library adds no rows, so its kind is what tells an opened one from a closed one.
    ASSERT_TRUE(double_click(b));
    EXPECT_EQ(pl_find_item(sheet(), b)->kind, PlTreeKind::open_library) << "an empty library opens with nothing";
}

// Each row begins with the picture of its kind, joined to its parent's by a line.
TEST_F(LibraryPainter, EachRowShowsThePictureOfItsKindAndALineToItsParent)
{
    open_painter();
    ui.settle();
    // Collects the colours in the strip where a row's picture is drawn. An unknown path gives an
    // empty set, which fails the size checks of the callers without reading a null item.
    const auto picture_colours = [&](std::string_view path) {
        const PlTreeItem* item = pl_find_item(sheet(), path);
        std::set<COLORREF> colours;
        if (!item)
            return colours;
        const int row = pl_row_of(sheet(), item);
        // Scrolls the row into view with two rows above it, or fewer near the top, where max keeps
        // the index from going below zero. The row's rectangle is asked for after the scroll,
        // since scrolling moves it.
        SendMessage(sheet().tree, LB_SETTOPINDEX, static_cast<WPARAM>(std::max(0, row - 2)));
        ui.settle();
        RECT place{};
        SendMessage(sheet().tree, LB_GETITEMRECT, static_cast<WPARAM>(row), to_lparam(&place));
        // A row's picture starts 4 pixels in, plus 20 for each level: at level 3 that is 64 pixels
        // from the row's left edge. The strip is 16 pixels wide, as the picture is.
        const int left = place.left + 4 + item->level * 20;
        for (int x = left; x < left + 16; ++x)
            for (int y = place.top; y < place.bottom; ++y)
                colours.insert(ui.pixel(sheet().tree, {x, y}));
        return colours;
    };
    const auto window = picture_colours("w_main.win");
    const auto function = picture_colours("f_twice.fun");
    // A blank strip shows the ground's colour alone, so more than two colours have to come from a
    // picture.
    EXPECT_GT(window.size(), 2u) << "a picture, not a blank";
    EXPECT_GT(function.size(), 2u);
    EXPECT_NE(window, function) << "kinds differ";
    EXPECT_GT(picture_colours(a).size(), 2u) << "a library has its picture too";

    const PlTreeItem* entry = pl_find_item(sheet(), "w_main.win");
    ASSERT_TRUE(entry && entry->parent);
    RECT place{};
    // The rectangle is fetched anew, because the last call scrolled the list to the library's row.
    SendMessage(sheet().tree, LB_GETITEMRECT, static_cast<WPARAM>(pl_row_of(sheet(), entry)), to_lparam(&place));
    // The line runs through the middle of the parent's picture, which is 8 pixels into its 16. For
    // a parent at level 2 that is 4 + 40 + 8, or 52 pixels from the row's left edge.
    const int parent_centre = place.left + 4 + entry->parent->level * 20 + 8;
    EXPECT_EQ(ui.pixel(sheet().tree, {parent_centre, place.top}), GetSysColor(COLOR_WINDOWTEXT))
        << "the line down from the library";
}

TEST_F(LibraryPainter, CopiesTheChosenEntriesIntoTheLibraryNamedInTheDialog)
{
    open_painter();
    ASSERT_TRUE(click("w_main.win"));
    // With Ctrl the second click adds to the choice; without it the first entry would no longer be
    // chosen.
    ASSERT_TRUE(click("f_twice.fun", with_control));
    ASSERT_TRUE(choose({"Entry", "Copy..."}));
    const HWND dialog = ui.find("Copy Library Entries");
    ASSERT_TRUE(dialog) << "the library dialog is open";
    ui.screenshot("library_painter_copy_dialog");
    SetFocus(GetDlgItem(dialog, file_dialog::name_edit));
    // A bare name is enough because the dialog already stands in the libraries' folder. The line
    // feed is typed as Enter and accepts the dialog.
    ui.type("b.kvl\n");
    EXPECT_FALSE(IsWindow(dialog));
    const auto copied = entries(b);
    // The tree shows one row for an object, but the library holds two entries, the compiled one
    // and its source. Choosing w_main.win has to bring w_main.srw along.
    for (const std::string entry : {"w_main.win", "w_main.srw", "f_twice.fun", "f_twice.srf"})
        EXPECT_THAT(copied, Contains(Key(entry)));
    // The application was not chosen, so its absence shows that the copy took the chosen entries
    // and not the whole library.
    EXPECT_THAT(copied, Not(Contains(Key("app.apl"))));
    EXPECT_THAT(entries(a), Contains(Key("w_main.win"))) << "a copy leaves the source";
}

// Writes a text to an existing file in a single call, which the kernel requires for an id map.
// close() stands first in the last line so that it runs even when the write fell short; if the
// file could not be opened, closing -1 fails and the result is false too.
bool write_system_file(const char* path, const std::string& text)
{
    const int file = ::open(path, O_WRONLY | O_CLOEXEC);
    const bool written = file >= 0 && write(file, text.data(), text.size()) == std::ssize(text);
    return close(file) == 0 && written;
}

// A destination on a full disk: the box names what the library said, not the causes that might have been.
// The disk is a small file system that a child process mounts where only it sees it, and moves into; where
// the system lets no process mount one, the test is skipped.
TEST_F(LibraryPainter, AMoveThatTheDiskRefusesSaysWhy)
{
    // The child's exit status tells three outcomes apart: 0 for the expected course, 1 for a
    // result that is not as expected, and this value where mounting is not permitted.
    constexpr int cannot_mount = 2;
    open_painter();
    {
        // Larger than the whole disk.
        const std::string source = entry_text(a, "w_main.srw") + "\r\n//" + std::string(100'000, '-') + "\r\n";
        // The padding alone is 100,000 characters and the disk made below has 64 KB, or 65,536
        // bytes, so the entry cannot fit however the library packs the rest of it.
        LibraryHandle library = LMI_OPEN_LIBRARY(a, LibraryMode::read_write);
        ASSERT_EQ(lmi_store_entry(*library, "w_main.srw",
                      ByteSpan(reinterpret_cast<const std::uint8_t*>(source.data()), source.size())),
            LmiResult::ok);
    }
    const std::string small = join_path(folder, "small");
    ASSERT_EQ(mkdir(small.c_str(), S_IRWXU), 0);
    // The child reports through this file. It lies outside the small disk, which the parent never
    // sees mounted.
    const std::string told = scratch_path("told.txt");
    const std::string export_file = join_path(folder, "s_big.srs");
    write_file(export_file,
        "$KVExportHeader$s_big.srs\r\nglobal type s_big from structure\r\nstring name\r\nend type\r\n//"
            + std::string(100'000, '-') + "\r\n");
    // The child gets a copy of the opened painter and its libraries and works on without the
    // parent. A failed expectation there would not reach the parent's results, so the child notes
    // the boxes' texts in a file and the parent does the checking.
    const pid_t child = fork();
    if (child == 0) {
        // The ids are read before unshare(): inside a new user namespace without a map, getuid()
        // and getgid() no longer give the real ones.
        const std::string user = std::to_string(getuid());
        const std::string group = std::to_string(getgid());
        // The order counts. The namespaces come first, then setgroups is denied, without which an
        // unprivileged process may not write its group map, then the maps make this user root
        // inside, and that permits the mount. Each step runs only if the one before it succeeded.
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0 || !write_system_file("/proc/self/setgroups", "deny")
            || !write_system_file("/proc/self/uid_map", "0 " + user + " 1")
            || !write_system_file("/proc/self/gid_map", "0 " + group + " 1")
            || mount("small", small.c_str(), "tmpfs", 0, "size=64k") != 0)
            _exit(cannot_mount);
        // The new library is made while the disk still has room, so what fails later is storing
        // the entry and not creating the destination.
        const std::string full = join_path(small, "c.kvl");
        if (LMI_CREATE_LIBRARY(full) != LmiResult::ok)
            _exit(1);
        PlRun run{*context, sheet_window};
        // No to "Continue?" makes the operation return stop. An answer serves one box, so it is
        // given again before the import.
        ui.answer_box(IDNO);
        const PlTreeItem* item = pl_find_item(sheet(), "w_main.win");
        const PlGoOn moved = pl_copy_move_entries(run, PlTransfer::move, {{a, item->entry}}, full);
        // The prefix "went on: " is added when the result is not stop, so a wrong result shows up
        // in the text that the parent compares. The bar parts the move's message from the
        // import's.
        std::string boxes = (moved == PlGoOn::stop ? "" : "went on: ") + ui.boxes().back().text + "|";
        ui.answer_box(IDNO);
        const PlGoOn imported = pl_import_files(run, {export_file}, full);
        boxes += (imported == PlGoOn::stop ? "" : "went on: ") + ui.boxes().back().text;
        write_file(told, boxes);
        // The destination must be left without any entry, not even the part that was written
        // before the disk was full. _exit ends the child without running the test program's own
        // cleanup.
        _exit(entries(full).empty() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The skip is decided before anything else is checked, since in that case the child has
    // written no report.
    if (WIFEXITED(status) && WEXITSTATUS(status) == cannot_mount)
        GTEST_SKIP() << "this system lets no process mount a file system of its own";
    // The raw status is zero only after a normal exit with 0, so a child that was killed by a
    // signal fails here as well.
    EXPECT_EQ(status, 0) << "nothing is moved or imported";
    EXPECT_EQ(read_file(told),
        "Move of library entry failed: the disk is full.\nContinue?|Import failed: the disk is full.\nContinue?");
    EXPECT_THAT(entries(a), Contains(Key("w_main.win"))) << "the entry stays where it was";
}

// A name is one type of the application: an object is not copied into a library where an object of
// another kind has its name; the box says which, and the other chosen entries are copied.
TEST_F(LibraryPainter, CopyRefusesAnObjectWhoseNameTheDestinationGivesAnotherKind)
{
    // The destination gets an application of its own and a structure named w_main, so that the
    // window w_main meets the name under another kind. It is built before the painter opens, and
    // the tree lists it as it is.
    build(b,
        {{"other.sra", "global type other from application\nend type\nglobal other other\n"},
            {"w_main.srs", "global type w_main from structure\n    long n\nend type\n"}});
    open_painter();
    ASSERT_TRUE(click("w_main.win"));
    ASSERT_TRUE(click("f_twice.fun", with_control));
    ASSERT_TRUE(choose({"Entry", "Copy..."}));
    const HWND dialog = ui.find("Copy Library Entries");
    ASSERT_TRUE(dialog);
    SetFocus(GetDlgItem(dialog, file_dialog::name_edit));
    ui.type("b.kvl\n");
    // A single box: the refused object is reported once, and f_twice, whose name is free there, is
    // copied without a question.
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_THAT(ui.boxes().front().text,
        testing::StartsWith("'w_main' is an invalid name. The Structure w_main in " + b + " has it."));
    const auto copied = entries(b);
    // Neither half of the window may arrive. A source without its compiled entry, or the reverse,
    // would be as wrong as the whole object.
    EXPECT_THAT(copied, Not(Contains(Key("w_main.srw"))));
    EXPECT_THAT(copied, Not(Contains(Key("w_main.win"))));
    EXPECT_THAT(copied, Contains(Key("w_main.srs")));
    EXPECT_THAT(copied, Contains(Key("f_twice.srf"))) << "the next entry is copied";
}

TEST_F(LibraryPainter, DeletesAfterAskingAndRefusesTheCurrentApplication)
{
    open_painter();
    ASSERT_TRUE(click("w_main.win"));
    // The answer is set before the key is pressed, because the question is answered while the key
    // is still being handled.
    ui.answer_box(IDYES);
    ui.press(VK_DELETE);
    ASSERT_FALSE(ui.boxes().empty());
    EXPECT_EQ(ui.boxes().back().text, "Delete library entry w_main?");
    // Deleting the object's row removes both entries, the compiled one and its source.
    EXPECT_THAT(entries(a), Not(Contains(Key("w_main.win"))));
    EXPECT_THAT(entries(a), Not(Contains(Key("w_main.srw"))));
    EXPECT_THAT(row_names(), Not(Contains("w_main"))) << "the library is listed again";

    ASSERT_TRUE(click("app.apl"));
    ui.answer_box(IDNO);
    ui.press(VK_DELETE);
    // The application is refused before any question whether to delete it, so the text is the
    // refusal and not "Delete library entry app?".
    EXPECT_THAT(ui.boxes().back().text, testing::StartsWith("Delete failed. The current application"));
    EXPECT_THAT(entries(a), Contains(Key("app.apl")));
}

TEST_F(LibraryPainter, CreatesALibraryWithItsCommentAndShowsItInTheTree)
{
    open_painter();
    ASSERT_TRUE(choose({"Library", "Create..."}));
    const HWND dialog = ui.find("Create Library");
    ASSERT_TRUE(dialog);
    ui.screenshot("library_painter_create_dialog");
    // The name is set directly and the comment is typed, so the Enter that ends the typing accepts
    // the dialog from the comment's field.
    SetDlgItemText(dialog, file_dialog::name_edit, "c.kvl");
    SetFocus(GetDlgItem(dialog, 6506));
    ui.type("orders of the north\n");
    EXPECT_FALSE(IsWindow(dialog));
    const std::string c = join_path(folder, "c.kvl");
    // The comment is read back from the library on disk, and after that from the tree, since
    // either could be right without the other.
    LibraryHandle library = LMI_OPEN_LIBRARY(c, LibraryMode::read);
    ASSERT_TRUE(library);
    LmiLibraryInfo info;
    LMI_GET_LIBRARY_INFO(*library, info);
    EXPECT_EQ(info.comment, "orders of the north");
    const PlTreeItem* item = pl_find_item(sheet(), c);
    ASSERT_TRUE(item) << "the new library is in the tree";
    EXPECT_EQ(item->comment, "orders of the north");
}

// The library commands start on the library chosen in the tree, and with none chosen on the default
// library, in its own folder.
TEST_F(LibraryPainter, TheLibraryDialogsStartOnTheChosenLibraryOrTheDefaultOne)
{
    open_painter();
    // Clicking the folder's row leaves no library chosen, so the default one, a.kvl, is offered;
    // clicking b offers b.kvl. The folder shown is the same in all cases because both libraries
    // lie in it.
    const struct {
        std::string chosen; // the row clicked first
        std::vector<std::string> command;
        std::string caption;
        std::string named;
    } cases[] = {
        {folder, {"Library", "Optimize..."}, "Optimize Library", "a.kvl"},
        {folder, {"Library", "Modify Comments..."}, "Modify Library Comments", "a.kvl"},
        {b, {"Library", "Optimize..."}, "Optimize Library", "b.kvl"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.chosen + " " + each.caption);
        ASSERT_TRUE(click(each.chosen));
        ASSERT_TRUE(choose(each.command));
        const HWND dialog = ui.find(each.caption);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(GetDlgItemText(dialog, file_dialog::name_edit), each.named);
        EXPECT_EQ(GetDlgItemText(dialog, 1088), path_folder(a));
        ui.press(VK_ESCAPE);
        EXPECT_FALSE(IsWindow(dialog));
    }

    // An entry selected beside a library does not count: the one selected library is offered.
    ASSERT_TRUE(click("w_main.win"));
    // Now an entry and a library are selected. Counting all selected rows would give two and fall
    // back to a.kvl; counting libraries gives one, and that is b.kvl.
    ASSERT_TRUE(click(b, with_control));
    ASSERT_TRUE(choose({"Library", "Print Directory..."}));
    HWND dialog = ui.find("Print Library Directory");
    ASSERT_TRUE(dialog);
    EXPECT_EQ(GetDlgItemText(dialog, file_dialog::name_edit), "b.kvl");
    ui.press(VK_ESCAPE);
    // With two libraries selected, the default one.
    ASSERT_TRUE(click(a, with_control));
    ASSERT_TRUE(choose({"Library", "Print Directory..."}));
    dialog = ui.find("Print Library Directory");
    ASSERT_TRUE(dialog);
    EXPECT_EQ(GetDlgItemText(dialog, file_dialog::name_edit), "a.kvl");
    ui.press(VK_ESCAPE);
}

// Counts the rows selected in the tree's list, which allows several at once.
int selected_rows(const PlSheet& sheet)
{
    return static_cast<int>(SendMessage(sheet.tree, LB_GETSELCOUNT));
}

// Goes through the three menus in turn, for an entry, a library and a folder, and runs a command
// from each, as the menu has to act on the row under the pointer and not on an earlier choice.
TEST_F(LibraryPainter, TheRightButtonOffersTheCommandsOfTheKindOfItemUnderThePointer)
{
    open_painter();
    ui.resize(context->frame, 800, 600);
    ASSERT_TRUE(right_click("w_main.win"));
    ui.screenshot("library_painter_entry_popup_800x600");
    // The arrow moves to the first item of the open menu, and its hint appears without the item
    // being run.
    ui.press(VK_DOWN);
    EXPECT_EQ(sys_status_text(*context), "Copy library entries from one library to another") << "as on the bar's menus";
    ui.answer_box(IDYES);
    // No menu of the bar is named: the empty first argument means the menu that is already open at
    // the pointer.
    ASSERT_TRUE(ui.choose_menu({}, {"Delete"})) << "the entries' menu is open";
    EXPECT_THAT(entries(a), Not(Contains(Key("w_main.win")))) << "the entry under the pointer was the one deleted";

    ui.resize(context->frame, 1024, 768);
    ASSERT_TRUE(right_click(a));
    ui.screenshot("library_painter_library_popup_1024x768");
    ASSERT_TRUE(ui.choose_menu({}, {"Select All"}));
    // The library is open, so its children are the rows that Select All has to select; the
    // library's own row is not among them.
    EXPECT_EQ(selected_rows(sheet()), static_cast<int>(pl_find_item(sheet(), a)->children.size()))
        << "every entry of the open library";

    // Closes the library, and the same command is tried again.
    ASSERT_TRUE(double_click(a));
    ASSERT_TRUE(right_click(a));
    // The result is not checked, since a greyed item cannot be chosen; what counts is the number
    // of selected rows afterwards.
    ui.choose_menu({}, {"Select All"});
    ui.press(VK_ESCAPE); // a greyed item leaves the menu open
    EXPECT_EQ(selected_rows(sheet()), 1) << "Select All is greyed on a closed library";

    const PlTreeItem* folder_item = pl_find_item(sheet(), a)->parent;
    ASSERT_TRUE(folder_item);
    // The folder is reached through the library's parent, so the test need not know how the tree
    // writes the folder's path.
    ASSERT_TRUE(right_click(folder_item->path));
    ASSERT_TRUE(ui.choose_menu({}, {"Browse Class Hierarchy..."})) << "a folder's menu";
    const HWND browser = ui.find("Class Browser");
    ASSERT_TRUE(browser) << "the class browser opened";
    ui.press(VK_ESCAPE);
    EXPECT_FALSE(IsWindow(browser));
}

// What the report driver was handed, by the registry.
struct PrintRequest {
    int copies = 0;
    std::vector<PwReportEntry> entries;
};
// The registry takes a plain function, which cannot carry a reference to a test's variable, so the
// result lies at namespace scope. Tests that use it clear it first, or they could read what an
// earlier test left.
PrintRequest last_print;

// Stands in for the report painter under PW_PRINT. The number of copies arrives as the mode and
// the entries as an untyped pointer, so the cast here has to name the same vector type that the
// print command passes.
HWND record_print(HWND caller, int mode, LPARAM, const void* request, SysPainterContext&)
{
    last_print = {mode, *static_cast<const std::vector<PwReportEntry>*>(request)};
    return caller;
}

TEST_F(LibraryPainter, PrintAsksForTheOptionsAndCopiesAndHandsTheEntriesToTheReports)
{
    sys_register_painter_entry({"PW_PRINT", record_print});
    last_print = {};
    open_painter();
    ASSERT_TRUE(click("w_main.win"));
    ASSERT_TRUE(click("f_twice.fun", with_control));
    ASSERT_TRUE(choose({"Entry", "Print..."}));
    const HWND dialog = ui.find("Print Options");
    ASSERT_TRUE(dialog);
    for (const SIZE screen : {SIZE{800, 600}, SIZE{1024, 768}}) {
        ui.resize(context->frame, screen.cx, screen.cy);
        ui.screenshot(fmt::format("library_print_options_{}x{}", screen.cx, screen.cy));
    }
    EXPECT_EQ(IsDlgButtonChecked(dialog, 6901), BST_CHECKED) << "every option is on at first";
    EXPECT_EQ(GetDlgItemText(dialog, 6860), "1");
    // One option is switched off so that the profile can be checked for a changed value beside an
    // unchanged one.
    ui.click(GetDlgItem(dialog, 6901)); // Picture

    // Zero is a number but not a possible count, and "two" is no number at all; both have to be
    // refused in the same way, with the dialog still open for another try.
    for (const std::string copies : {"0", "two"}) {
        SetFocus(GetDlgItem(dialog, 6860));
        // Ctrl+A selects what the field holds, so the text typed next replaces it and does not
        // follow it.
        ui.press('A', with_control);
        ui.type(copies + "\n");
        ASSERT_TRUE(IsWindow(dialog)) << copies << " copies are refused";
        EXPECT_EQ(ui.boxes().back().text, "Number of copies is invalid.");
    }
    SetFocus(GetDlgItem(dialog, 6860));
    ui.press('A', with_control);
    // The backspace deletes the selected text. An empty field disables OK, so there is no box for
    // it as there is for a wrong number.
    ui.type("\b");
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDOK))) << "no copies, no OK";
    ui.type("2\n");
    EXPECT_FALSE(IsWindow(dialog));

    // The default of -1 tells an option that was never written from one written as 0.
    EXPECT_EQ(SYS_PROFILE_GET_INT(context.get(), "Library", "WindowPicture", -1), 0);
    EXPECT_EQ(SYS_PROFILE_GET_INT(context.get(), "Library", "WindowScripts", -1), 1);
    EXPECT_EQ(last_print.copies, 2);
    std::vector<std::string> printed;
    for (const PwReportEntry& entry : last_print.entries) {
        printed.push_back(entry.entry);
        EXPECT_EQ(entry.library, a);
    }
    // The compiled entries were chosen, and the reports get the sources' names, .srw for .win and
    // .srf for .fun. The order is left open, as it need not be that of the clicks.
    EXPECT_THAT(printed, testing::UnorderedElementsAre("w_main.srw", "f_twice.srf")) << "by their source entries";
}

TEST_F(LibraryPainter, PrintRefusesAnApplicationOtherThanTheCurrentOne)
{
    sys_register_painter_entry({"PW_PRINT", record_print});
    last_print = {};
    open_painter();
    {
        LibraryHandle library = LMI_OPEN_LIBRARY(b, LibraryMode::read_write);
        ASSERT_TRUE(library);
        // The contents are a single byte, so the entry is no real application; the refusal below
        // therefore cannot depend on reading one.
        for (const std::string_view entry : {"other.sra", "other.apl"})
            ASSERT_EQ(lmi_store_entry(*library, entry, ByteSpan(reinterpret_cast<const std::uint8_t*>("x"), 1)),
                LmiResult::ok);
    }
    // The library b starts closed, and its entries have no rows to click until it has been opened.
    ASSERT_TRUE(double_click(b));
    ASSERT_TRUE(click_entry(b, "other.apl"));
    ASSERT_TRUE(choose({"Entry", "Print..."}));
    EXPECT_FALSE(ui.find("Print Options"));
    ASSERT_FALSE(ui.boxes().empty());
    EXPECT_EQ(ui.boxes().back().text, "Only the current application\n can be reported on.");
    // The list was cleared at the start, so an empty one means that the reports were not called.
    EXPECT_TRUE(last_print.entries.empty());
}

TEST_F(LibraryPainter, EachItemOfItsMenusSaysWhatItDoesOnTheStatusLine)
{
    open_painter();
    const auto status = [&] { return sys_status_text(*context); };
    for (const char* menu : {"File", "Library", "Entry", "Source", "View", "Utilities"}) {
        const auto hints = menu_hints(ui, context->frame, menu, status);
        // Requires a few hints for each menu, because the loop below would pass without checking
        // anything if a menu gave none.
        EXPECT_GE(hints.size(), 2u) << menu;
        // "Ready" is what the status line shows when there is nothing to say, so an item that
        // leaves it there has no hint.
        for (const auto& [item, hint] : hints)
            EXPECT_NE(hint, "Ready") << menu << " > " << item;
    }
}

TEST_F(LibraryPainter, AnswersTheFrameWithItsTools)
{
    open_painter();
    SysToolbarQuery query;
    // The sheet fills the query that lParam points at and returns how many commands it wrote. The
    // count is asserted before the entries are read, so index 14, the last of 15, is one the sheet
    // has set.
    const LRESULT count = SendMessage(sheet_window, sysm_toolbar_commands, 0, to_lparam(&query));
    ASSERT_EQ(count, 15);
    EXPECT_EQ(query.commands[0], 1610);
    // The gap is an entry like the tools, and it takes a place in the count.
    EXPECT_EQ(query.commands[2], sys_toolbar_gap);
    EXPECT_EQ(query.commands[14], 1628);
}

TEST_F(LibraryPainter, LetsARunOrADebugStartWhileItIsOpen)
{
    open_painter();
    // The sheet receives the frame's command first and has to answer 0 to it. It must also stay
    // open, so a run does not cost the developer the painter.
    EXPECT_EQ(SendMessage(sheet_window, WM_COMMAND, sys_command_run, 0), 0);
    EXPECT_EQ(SendMessage(sheet_window, WM_COMMAND, sys_command_debug, 0), 0);
    EXPECT_TRUE(IsWindow(sheet_window));
}

// Its own File > Close closes the sheet and only the sheet: the painters open again afterwards. So does the
// sheet that goes when a release 2 application could not be migrated and another is to be chosen.
TEST_F(LibraryPainter, ClosingItsSheetLeavesTheEnvironmentOpeningPainters)
{
    open_painter();
    ASSERT_TRUE(choose({"File", "Close"}));
    ui.settle();
    EXPECT_FALSE(IsWindow(sheet_window));
    // The client window that holds the sheets has to outlive the sheet; the next open_painter()
    // makes its new sheet in it.
    ASSERT_TRUE(IsWindow(context->mdi_client));
    open_painter();
    EXPECT_TRUE(IsWindow(sheet_window));

    // Clearing the class id makes the current application look as if it had never been compiled by
    // this release, and PL_CREATE then begins with the migrate dialog.
    context->application->class_id = {}; // a release 2 application, still to be migrated
    ui.start([this] { PL_CREATE({}, 1025, 0, nullptr, *context); });
    ui.settle();
    const HWND dialog = ui.find("Migrate Current Application From 2.0 to 3.0");
    ASSERT_TRUE(dialog);
    // The handle is noted while the sheet exists, because after the Escape the active sheet would
    // be another one or none.
    const HWND migrating = sys_active_sheet(*context);
    // Leaving the migration unfinished brings up a question, and Yes to it gives up the
    // application: dialog, sheet and current application all go.
    ui.answer_box(IDYES);
    ui.press(VK_ESCAPE);
    ui.settle();
    ASSERT_FALSE(ui.boxes().empty());
    EXPECT_THAT(ui.boxes().back().text, testing::StartsWith("This 2.0 application has not been successfully migrated"));
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_FALSE(IsWindow(migrating));
    EXPECT_FALSE(context->application);
    ASSERT_TRUE(IsWindow(context->mdi_client));
    // Opening works again even though no application is current any more.
    open_painter();
    EXPECT_TRUE(IsWindow(sheet_window));
}

} // namespace
} // namespace kv::test

namespace kv::test {
namespace {

TEST_F(LibraryPainter, ModifiesTheCommentsOfEachChosenEntryOnItsSource)
{
    open_painter();
    ASSERT_TRUE(click("w_main.win"));
    ASSERT_TRUE(click("f_twice.fun", with_control));
    ASSERT_TRUE(choose({"Entry", "Modify Comments..."}));
    HWND dialog = ui.find("Modify Library Entry Comments");
    ASSERT_TRUE(dialog);
    ui.screenshot("library_painter_comments_dialog");
    // No field is clicked first, so the dialog has to open with the comment focused. The line feed
    // accepts it and brings up the dialog for the next chosen entry.
    ui.type("doubles a number\n");
    dialog = ui.find("Modify Library Entry Comments");
    ASSERT_TRUE(dialog) << "the second entry follows";
    ui.press(VK_ESCAPE);
    // The entry clicked second is asked about first: the dialogs follow the tree's order, where
    // f_twice stands before w_main. The comment is stored with the source entry, although the
    // compiled one was chosen.
    EXPECT_THAT(entries(a), Contains(testing::Pair("f_twice.srf", "doubles a number")));
    EXPECT_THAT(entries(a), Contains(testing::Pair("w_main.srw", ""))) << "Cancel leaves the second as it was";
    EXPECT_EQ(pl_find_item(sheet(), "f_twice.fun")->comment, "doubles a number") << "the tree shows it";
}

// A comment cleared in the dialog is no comment in the library, so that the entry's export, which writes no comment
// line for it, imports elsewhere with the comment it has.
TEST_F(LibraryPainter, ACommentClearedInTheDialogComesBackFromTheExportAsItIsStored)
{
    open_painter();
    ASSERT_TRUE(click("w_main.win"));
    // The first round gives the entry a comment and the second clears it. Both select the whole
    // field first, so "\b" deletes all of the text and not just its last character.
    for (const std::string_view typed : {"the main window\n", "\b\n"}) {
        ASSERT_TRUE(choose({"Entry", "Modify Comments..."}));
        ASSERT_TRUE(ui.find("Modify Library Entry Comments"));
        ui.press(VK_END);
        ui.press(VK_HOME, with_shift);
        ui.type(typed);
        ASSERT_FALSE(ui.find("Modify Library Entry Comments"));
    }
    const auto stored_comment = [](const std::string& path) {
        sqlite3* library = nullptr;
        sqlite3_stmt* row = nullptr;
        // Starts as "(none)", so a library that cannot be opened or lacks the row is not mistaken
        // for one with an empty comment.
        std::string comment = "(none)";
        if (sqlite3_open(native_path(path).c_str(), &library) == SQLITE_OK
            && sqlite3_prepare_v2(library, "SELECT comment FROM entries WHERE name = 'w_main.srw'", -1, &row, nullptr)
                == SQLITE_OK
            && sqlite3_step(row) == SQLITE_ROW)
            comment = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
        // Runs on the failing paths too: sqlite3_finalize accepts a null statement, and the
        // library is closed after its statement is gone.
        sqlite3_finalize(row);
        sqlite3_close(library);
        return comment;
    };
    EXPECT_EQ(stored_comment(a), "") << "a cleared comment is none";
    const std::string file = join_path(folder, "w_main.srw");
    ASSERT_TRUE(pl_export_entry(a, "w_main.srw", file));
    EXPECT_THAT(read_file(file), Not(testing::HasSubstr("$KVExportComments$")));
    PlRun importing{*context, context->frame};
    // Imported into the other library, so the comment compared at the end was stored by the import
    // and not left over from the dialog.
    ASSERT_TRUE(pl_import_file(importing, file, b));
    EXPECT_EQ(stored_comment(b), stored_comment(a));
}

TEST_F(LibraryPainter, TheIncludeDialogFiltersTheTreeAndKeepsItsChoice)
{
    open_painter();
    ASSERT_TRUE(choose({"View", "Include..."}));
    const HWND dialog = ui.find("Include");
    ASSERT_TRUE(dialog);
    ui.screenshot("library_painter_include_dialog");
    ui.press('F', with_alt); // the mnemonic of a check box clicks it
    ui.press(VK_RETURN);
    EXPECT_THAT(row_names(), Not(Contains("f_twice")));
    EXPECT_THAT(row_names(), Contains("w_main"));
    // The default asked for is "1", which is what an unsaved choice would give, so "0" has to come
    // from the profile.
    EXPECT_EQ(sys_profile_string(context.get(), "Library", "IncludeFunctions", "1"), "0");
}

// Beside each kind's check box the Include dialog shows that kind's picture on the dialog's own
// ground, all at one left edge, and shows them again each time it is painted.
TEST_F(LibraryPainter, TheIncludeDialogShowsEachKindsPictureBesideItsCheckBox)
{
    open_painter();
    ASSERT_TRUE(choose({"View", "Include..."}));
    const HWND dialog = ui.find("Include");
    ASSERT_TRUE(dialog);
    // This control marks the place for the pictures. Its left edge serves for all of them, while
    // the height of each is taken from its check box.
    const HWND place = GetDlgItem(dialog, 6878);
    ASSERT_TRUE(place) << "the pictures' place";
    const int left = window_rect_in_parent(place).left;
    const struct {
        const char* box;
        PlTreeKind kind;
    } boxes[] = {{"Application", PlTreeKind::application}, {"Gridform", PlTreeKind::gridform},
        {"Function", PlTreeKind::function}, {"Menu", PlTreeKind::menu}, {"Query", PlTreeKind::query},
        {"Structure", PlTreeKind::structure}, {"User Object", PlTreeKind::user_object}, {"Window", PlTreeKind::window}};
    // The picture as it is drawn, at its own size, with its rows numbered from the top of the square.
    struct Shown {
        std::vector<COLORREF> pixels;
        int width = 0;
        int height = 0;
    };
    // Draws a kind's picture into a memory DC on the dialog's face colour and reads it back, which
    // gives the pixels that the dialog should show. If the picture cannot be had, the height stays
    // 0 and the caller's assertion stops there.
    const auto picture_pixels = [](PlTreeKind kind) {
        const Owned<HBITMAP> picture = pl_kind_picture(kind, COLOR_BTNFACE);
        BITMAP size;
        Shown shown;
        if (!picture || !GetObject(picture.get(), size))
            return shown;
        shown = {{}, size.bmWidth, size.bmHeight};
        const OwnedDC dc(CreateCompatibleDC({}));
        // Declared after the picture and the DC, so it is destroyed before them: the bitmap is no
        // longer selected when it and the DC are freed.
        const Selected chosen(dc.get(), picture.get());
        for (int y = 0; y < size.bmHeight; ++y)
            for (int x = 0; x < size.bmWidth; ++x)
                shown.pixels.push_back(GetPixel(dc.get(), x, y));
        return shown;
    };
    // Returns nothing, so ASSERT can be used inside, but a failed one leaves the lambda and not
    // the test. The argument goes into the messages to tell the first check from the one after
    // repainting.
    const auto check_pictures = [&](std::string_view when) {
        std::set<std::vector<COLORREF>> seen;
        for (const auto& box : boxes) {
            const HWND check = ui.find(box.box, dialog);
            ASSERT_TRUE(check) << box.box;
            const RECT beside = window_rect_in_parent(check);
            EXPECT_LE(left + pl_picture_size, beside.left) << box.box << " has its picture before it";
            const Shown expected = picture_pixels(box.kind);
            ASSERT_GT(expected.height, 0) << box.box;
            // The picture is centred on its check box. With a box from 40 to 56 and a picture 12
            // high, the top is (40 + 56 - 12) / 2, or 42.
            const int top = (beside.top + beside.bottom - expected.height) / 2;
            std::vector<COLORREF> shown;
            // Row by row and from the left, the same order as in picture_pixels, so that the two
            // vectors can be compared as they are.
            for (int y = 0; y < expected.height; ++y)
                for (int x = 0; x < expected.width; ++x)
                    shown.push_back(ui.pixel(dialog, {left + x, top + y}));
            EXPECT_EQ(shown, expected.pixels) << box.box << when;
            seen.insert(shown);
        }
        // A set keeps equal pictures once, so two kinds that look alike would leave fewer pictures
        // than boxes.
        EXPECT_EQ(seen.size(), std::size(boxes)) << "each kind has a picture of its own" << when;
    };
    check_pictures("");
    for (const SIZE screen : {SIZE{800, 600}, SIZE{1024, 768}}) {
        ui.resize(context->frame, screen.cx, screen.cy);
        ui.settle();
        ui.screenshot(fmt::format("library_painter_include_{}x{}", screen.cx, screen.cy));
    }
    // Forces a full repaint with the ground erased, so a picture that was drawn just once when the
    // dialog opened would be missing in the second check.
    InvalidateRect(dialog, nullptr, true);
    ui.settle();
    check_pictures(", painted again");
    ui.press(VK_ESCAPE);
}

} // namespace
} // namespace kv::test

namespace kv::test {
namespace {

TEST_F(LibraryPainter, CheckOutAsksForTheUserFirstAndTheStatusListShowsTheCheckOut)
{
    open_painter();
    ASSERT_TRUE(click("w_main.win"));
    ASSERT_TRUE(choose({"Source", "Check Out..."}));
    ASSERT_TRUE(ui.find("Set Current User ID")) << "there is no user yet";
    // The name is asked for because none is set yet, and the check out goes on from there without
    // a second command. It is typed as "Dev3" and listed below as "dev3", so the id is kept in
    // small letters.
    ui.type("Dev3\n");
    const HWND dialog = ui.find("Check Out Library Entries");
    ASSERT_TRUE(dialog);
    SetFocus(GetDlgItem(dialog, file_dialog::name_edit));
    ui.type("b.kvl\n");
    // The check out puts a working copy of the source into the library named in the dialog.
    EXPECT_THAT(entries(b), Contains(Key("w_main.srw")));

    ASSERT_TRUE(choose({"Source", "View Check Out Status..."}));
    const HWND status = ui.find("View Entries Check Out Status");
    ASSERT_TRUE(status);
    ui.screenshot("library_painter_check_out_status");
    std::vector<std::string> lines;
    const HWND list = GetDlgItem(status, 6862);
    for (int i = 0; i < SendMessage(list, LB_GETCOUNT); ++i)
        lines.push_back(list_text(list, i));
    // Three lines describe a check out and an empty one closes it, so the whole list is four lines
    // for one entry.
    EXPECT_EQ(lines,
        (std::vector<std::string>{"Entry Name: " + a + "(w_main)", "Checked Out To: " + b, "By User ID: dev3", ""}));
    ui.click(ui.find("Print", status));
    // Long paths are cut at the page's edge.
    EXPECT_THAT(on_printed_file("pdftotext -layout", "-"),
        testing::MatchesRegex("Entries Checked Out:\n\nEntry Name: /.*\nChecked Out To: /.*\nBy User ID: dev3\n\f"));
    EXPECT_THAT(path_file_name(last_printed_file()), testing::MatchesRegex("Korvane(-[0-9]+)?\\.pdf"));
    EXPECT_EQ(sys_status_text(*context), "Ready");
    ui.press(VK_ESCAPE);
    EXPECT_FALSE(IsWindow(status));
}

// Each dialog's Help leads to the page of this painter.
TEST_F(LibraryPainter, TheDialogsHelpLeadsToThePainterPage)
{
    open_painter();
    ASSERT_TRUE(click("w_main.win"));
    // One row per dialog: the menu path that opens it, the caption it is found by, and the end of
    // its screenshot's name.
    struct Dialog {
        std::vector<std::string> menu;
        const char* title;
        const char* shot;
    };
    // Check Out is listed with the caption of the user dialog. No user is set in this test and
    // Escape leaves it so, and that dialog therefore comes before the one for the library.
    const Dialog dialogs[] = {
        {{"View", "Include..."}, "Include", "include"},
        {{"Entry", "Modify Comments..."}, "Modify Library Entry Comments", "entry_comments"},
        {{"Entry", "Browse..."}, "Browse Library Entries", "browse"},
        {{"Source", "Check Out..."}, "Set Current User ID", "user_id"},
        {{"Source", "View Check Out Status..."}, "View Entries Check Out Status", "check_out_status"},
        {{"Utilities", "Migrate Current Application From 2.0 to 3.0..."}, "Migrate Current Application From 2.0 to 3.0",
            "migrate"},
        {{"Entry", "Copy..."}, "Copy Library Entries", "copy"},
        {{"Entry", "Move..."}, "Move Library Entries", "move"},
        {{"Library", "Create..."}, "Create Library", "create_library"},
        {{"Library", "Delete..."}, "Delete Library", "delete_library"},
        {{"Library", "Modify Comments..."}, "Modify Library Comments", "library_comments"},
        {{"Library", "Optimize..."}, "Optimize Library", "optimize"},
        {{"Library", "Print Directory..."}, "Print Library Directory", "print_directory"},
        {{"Utilities", "Build Dynamic Library..."}, "Build Dynamic Runtime Library", "build_dynamic"},
    };
    for (const Dialog& shown : dialogs) {
        ASSERT_TRUE(choose(shown.menu)) << shown.title;
        const HWND dialog = ui.find(shown.title);
        ASSERT_TRUE(dialog) << shown.title;
        ui.screenshot(std::string("library_painter_help_") + shown.shot, dialog);
        // The count is taken just before Help is clicked, so a box left from an earlier dialog
        // cannot pass for this one's help.
        const std::size_t boxes = ui.boxes().size();
        ui.click(ui.find("Help", dialog));
        ASSERT_EQ(ui.boxes().size(), boxes + 1) << shown.title;
        EXPECT_THAT(ui.boxes().back().text, testing::HasSubstr("library-painter.md")) << shown.title;
        // Help leaves the dialog open, and Escape then has to close it; otherwise the next menu
        // command would meet a modal dialog.
        ui.press(VK_ESCAPE);
        ui.settle();
        EXPECT_FALSE(IsWindow(dialog)) << shown.title;
    }
}

// A place with a long folder name takes the room of its label on the bar, so a click on the end of
// that label chooses it and not the place after it.
TEST_F(LibraryPainter, ExportWritesFromItsDialogAndImportNamesTheEntryAndTakesItsDestination)
{
    open_painter();
    {
        LibraryHandle handle = LMI_OPEN_LIBRARY(a, LibraryMode::read_write);
        // The comment is set on the source so that there is something beyond the text to follow
        // through the export and the import into b.
        ASSERT_EQ(LMI_SET_ENTRY_COMMENTS(*handle, "w_main.srw", "the main window"), LmiResult::ok);
        LMI_CLOSE_LIBRARY(handle);
    }
    ASSERT_TRUE(click_entry(a, "w_main.win"));
    ASSERT_TRUE(choose({"Entry", "Export..."}));
    HWND dialog = ui.find("Export Library Entry");
    ASSERT_TRUE(dialog);
    ui.screenshot("library_painter_export");
    EXPECT_EQ(GetDlgItemText(dialog, file_dialog::name_edit), "w_main.srw") << "the proposed name";
    EXPECT_TRUE(GetDlgItem(dialog, 6876)) << "Skip";
    ui.click(GetDlgItem(dialog, IDOK));
    EXPECT_FALSE(IsWindow(dialog));
    const std::string exported = join_path(folder, "w_main.srw");
    ASSERT_TRUE(file_exists(exported));

    ASSERT_TRUE(choose({"Entry", "Import..."}));
    dialog = ui.find("Import File Into Library Entry");
    ASSERT_TRUE(dialog);
    const HWND files = GetDlgItem(dialog, file_dialog::file_list);
    const auto row = SendMessage(files, LB_FINDSTRINGEXACT, WPARAM(-1), to_lparam("w_main.srw"));
    ASSERT_GE(row, 0);
    // LB_SETSEL selects in a list that allows several files and sends no notification, so the one
    // that a click would cause is sent on the next line. Without it the dialog would not fill in
    // the entry's name.
    SendMessage(files, LB_SETSEL, 1, row);
    SendMessage(dialog, WM_COMMAND, file_dialog::file_list, MAKELONG(0, LBN_SELCHANGE));
    EXPECT_EQ(GetDlgItemText(dialog, 6877), "w_main") << "the entry that the file holds";
    const HWND libraries = GetDlgItem(dialog, 6874);
    // The destinations are listed by their full paths, so the whole path of b is looked up.
    const auto second = SendMessage(libraries, LB_FINDSTRINGEXACT, WPARAM(-1), to_lparam(b.c_str()));
    ASSERT_GE(second, 0);
    SendMessage(libraries, LB_SETCURSEL, static_cast<WPARAM>(second));
    SendMessage(dialog, WM_COMMAND, 6874, MAKELONG(0, LBN_SELCHANGE));
    EXPECT_EQ(GetDlgItemText(dialog, 6502), b);
    ui.screenshot("library_painter_import");
    SetFocus(files);
    ui.click(GetDlgItem(dialog, IDOK));
    EXPECT_TRUE(ui.boxes().empty()) << ui.boxes().front().text;
    EXPECT_TRUE(IsWindow(dialog)) << "it stays for further imports";
    // Indexing the returned map gives an empty comment if the entry is missing, so this one check
    // covers both the entry and its comment.
    EXPECT_EQ(entries(b)["w_main.srw"], "the main window") << "with its comment";
    EXPECT_TRUE(entries(b).contains("w_main.win")) << "and compiled";
    SetFocus(GetDlgItem(dialog, file_dialog::name_edit));
    // A pattern in the name field lists files and imports nothing. Listing drops the selection,
    // and the entry's name has to go with it.
    SetDlgItemText(dialog, file_dialog::name_edit, "*.srw");
    ui.press(VK_RETURN);
    EXPECT_EQ(SendMessage(files, LB_GETSELCOUNT), 0) << "the files are listed again";
    EXPECT_EQ(GetDlgItemText(dialog, 6877), "") << "no entry is shown for no file";
    ui.click(GetDlgItem(dialog, IDCANCEL));
    EXPECT_FALSE(IsWindow(dialog));
}

// Optimize offers a source without its compiled entry through the Export dialog, which asks before it
// replaces a file.
TEST_F(LibraryPainter, OptimizeExportsAnOrphanSourceThroughTheExportDialog)
{
    const std::string mine = join_path(folder, "w_desc.srw");
    // A file of the same name as the coming export lies in the folder first. Its text is what
    // tells at the end whether anything was written over it.
    write_file(mine, "my own file");
    open_environment();
    {
        LibraryHandle handle = LMI_OPEN_LIBRARY(a, LibraryMode::read_write);
        const std::string text = "global type w_desc from window\r\nend type\r\n";
        // Stores a source and no compiled entry beside it, which is the state that Optimize asks
        // about.
        ASSERT_EQ(lmi_store_entry(*handle, "w_desc.srw",
                      ByteSpan(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), ""),
            LmiResult::ok);
    }
    open_painter();
    ASSERT_TRUE(click(a));
    // This Yes is used up by the question about the export; the question about replacing the file
    // gets its own answer further down.
    ui.answer_box(IDYES); // Would you like to export it?
    ASSERT_TRUE(choose({"Library", "Optimize..."}));
    const HWND optimize = ui.find("Optimize Library");
    ASSERT_TRUE(optimize);
    ui.click(GetDlgItem(optimize, IDOK));
    ASSERT_FALSE(ui.boxes().empty());
    EXPECT_EQ(
        ui.boxes().back().text, "Found source for w_desc, but didn't find object for it. Would you like to export it?");
    const HWND dialog = ui.find("Export Library Entry");
    ASSERT_TRUE(dialog) << "the entry is exported through its dialog";
    EXPECT_EQ(GetDlgItemText(dialog, file_dialog::name_edit), "w_desc.srw");
    // The dialog shows the folder without the slash that the fixture's folder ends in.
    EXPECT_EQ(GetDlgItemText(dialog, file_dialog::folder_text), folder.substr(0, folder.size() - 1));
    ui.answer_box(IDNO);
    ui.click(GetDlgItem(dialog, IDOK));
    EXPECT_EQ(ui.boxes().back().text, "This file already exists, replace it?");
    EXPECT_TRUE(IsWindow(dialog)) << "No keeps the dialog";
    EXPECT_EQ(read_whole_file(mine), "my own file");
    // Skip passes over this entry and lets Optimize finish, so both dialogs are gone afterwards.
    ui.click(ui.find("Skip", dialog));
    ui.settle();
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_FALSE(IsWindow(optimize)) << "the optimize is done";
    EXPECT_EQ(read_whole_file(mine), "my own file");
    // Optimizing rewrites the library from its complete objects: w_main stays, while a source
    // without its compiled entry is dropped even though it was not exported.
    EXPECT_FALSE(entries(a).contains("w_desc.srw")) << "the orphan is not copied";
    EXPECT_TRUE(entries(a).contains("w_main.win"));
}

// A folder typed as the library's name is gone to, as in any file dialog, and no library is made of it.
TEST_F(LibraryPainter, AFolderTypedInTheLibraryDialogIsGoneTo)
{
    open_painter();
    // The folder has to exist, since that is what makes "sub" a place to go to. If there were
    // none, the same text would be a library's name and give sub.kvl.
    make_folders(join_path(folder, "sub"));
    ASSERT_TRUE(choose({"Library", "Create..."}));
    const HWND dialog = ui.find("Create Library");
    ASSERT_TRUE(dialog);
    SetFocus(GetDlgItem(dialog, file_dialog::name_edit));
    SetDlgItemText(dialog, file_dialog::name_edit, "sub");
    ui.press(VK_RETURN);
    EXPECT_TRUE(IsWindow(dialog));
    EXPECT_EQ(GetDlgItemText(dialog, file_dialog::folder_text), join_path(folder, "sub"));
    EXPECT_FALSE(file_exists(join_path(folder, "sub.kvl")));
    ui.click(GetDlgItem(dialog, IDCANCEL));
}

// A source file in UTF-8 is imported as the build reads it: its text and its comment are kept, stored as the library
// keeps text, and an export writes the same UTF-8 again.
TEST_F(LibraryPainter, ImportReadsAUtf8FileAsTheBuildDoesAndExportWritesItBack)
{
    open_painter();
    const std::string file = join_path(folder, "w_u8.srw");
    // Holds characters of different lengths in UTF-8: the two bytes C3 A9 become the single byte
    // E9 in the library, and the three bytes E2 82 AC become 80. The comment has such a character
    // too, as it takes another way into the library.
    const std::string utf8 =
        "$KVExportHeader$w_u8.srw\r\n$KVExportComments$Caf\xC3\xA9 comment\r\n"
        "global type w_u8 from window\r\nstring Title=\"Caf\xC3\xA9 \xE2\x82\xAC na\xC3\xAFve\"\r\n"
        "end type\r\nglobal w_u8 w_u8\r\n";
    write_file(file, utf8);
    ASSERT_TRUE(click(a));
    ASSERT_TRUE(choose({"Entry", "Import..."}));
    const HWND dialog = ui.find("Import File Into Library Entry");
    ASSERT_TRUE(dialog);
    ui.click(GetDlgItem(dialog, file_dialog::name_edit));
    // Home and Shift+End select the whole name, so the typed path replaces the pattern in it. The
    // line feed at the end of the path starts the import.
    ui.press(VK_HOME);
    ui.press(VK_END, with_shift);
    ui.type(file + "\n");
    EXPECT_TRUE(ui.boxes().empty()) << ui.boxes().front().text;
    ui.click(GetDlgItem(dialog, IDCANCEL));

    // Read from the database directly, as the bytes in it are what is being tested.
    sqlite3* library = nullptr;
    ASSERT_EQ(sqlite3_open(native_path(a).c_str(), &library), SQLITE_OK);
    sqlite3_stmt* row = nullptr;
    ASSERT_EQ(
        sqlite3_prepare_v2(library, "SELECT contents, comment FROM entries WHERE name = 'w_u8.srw'", -1, &row, nullptr),
        SQLITE_OK);
    ASSERT_EQ(sqlite3_step(row), SQLITE_ROW);
    // The contents are taken by their length and not up to a zero byte. Both values are copied
    // before sqlite3_finalize, which ends the life of the memory they come from.
    const std::string stored(static_cast<const char*>(sqlite3_column_blob(row, 0)), sqlite3_column_bytes(row, 0));
    const std::string comment(reinterpret_cast<const char*>(sqlite3_column_text(row, 1)));
    sqlite3_finalize(row);
    sqlite3_close(library);
    // The build's own reader is run on the same bytes, so the import is held to what it does and
    // not to a second description of it.
    const SourceFile built = parse_source_file("w_u8.srw", utf8);
    // The compile that follows the import ends the source with a line of its own.
    EXPECT_THAT(stored, testing::StartsWith(built.text)) << "as the build reads the file";
    EXPECT_THAT(stored, testing::HasSubstr("Caf\xE9 \x80 na\xEFve")) << "Windows-1252, as the library keeps text";
    // The column holds the comment as UTF-8, while entries() below gives it in the library's
    // character set, so the same letter is two bytes here and one byte there. Decoding it twice
    // would leave two wrong letters.
    EXPECT_EQ(comment, "Caf\xC3\xA9 comment") << "the comment decoded once";
    EXPECT_EQ(entries(a)["w_u8.srw"], "Caf\xE9 comment");

    const std::string exported = join_path(folder, "w_u8_out.srw");
    ASSERT_TRUE(pl_export_entry(a, "w_u8.srw", exported));
    // A prefix again, for the line that the compile added to the stored source is exported with
    // it.
    EXPECT_THAT(read_whole_file(exported).value_or(""), testing::StartsWith(utf8)) << "the export is UTF-8 again";
}

// The name in File Name is what is imported, whatever the list still highlights.
TEST_F(LibraryPainter, ImportTakesTheTypedFileNameNotTheHighlightedFiles)
{
    open_painter();
    const std::string imports = join_path(folder, "imp");
    make_folders(imports);
    // The title is the part that varies, so a search of the stored text tells which version of a
    // file was imported. In fmt's pattern the dollar sign is literal and {0} after it is the name.
    const auto window_source = [](std::string_view name, std::string_view title) {
        return fmt::format("$KVExportHeader${0}.srw\r\nglobal type {0} from window\r\nstring Title=\"{1}\"\r\n"
                           "end type\r\nglobal {0} {0}\r\n",
            name, title);
    };
    write_file(join_path(imports, "w_lfa.srw"), window_source("w_lfa", "first"));
    write_file(join_path(imports, "w_crl.srw"), window_source("w_crl", "other"));
    ASSERT_TRUE(click(a));
    ASSERT_TRUE(choose({"Entry", "Import..."}));
    const HWND dialog = ui.find("Import File Into Library Entry");
    ASSERT_TRUE(dialog);
    const HWND name = GetDlgItem(dialog, file_dialog::name_edit);
    const HWND files = GetDlgItem(dialog, file_dialog::file_list);
    // Replaces the name field by keys alone and leaves the list's highlight as it was, which the
    // rest of the test depends on.
    const auto retype = [&](std::string_view text) {
        ui.click(name);
        ui.press(VK_HOME);
        ui.press(VK_END, with_shift);
        ui.type(text);
    };
    // A folder with a pattern changes the dialog to that folder and lists its files, and imports
    // nothing.
    retype("imp/*.srw\n");
    ASSERT_EQ(GetDlgItemText(dialog, file_dialog::folder_text), imports);
    const auto row = SendMessage(files, LB_FINDSTRINGEXACT, WPARAM(-1), to_lparam("w_lfa.srw"));
    ASSERT_GE(row, 0);
    RECT place{};
    SendMessage(files, LB_GETITEMRECT, static_cast<WPARAM>(row), to_lparam(&place));
    // A real click on the row, so the highlight and the name field are set as a developer would
    // set them.
    ui.click(files, {place.left + 10, (place.top + place.bottom) / 2});
    ui.click(GetDlgItem(dialog, IDOK));
    ASSERT_THAT(entry_text(a, "w_lfa.srw"), testing::HasSubstr("first"));

    // The file changes on disk; only a new import of it would store the change.
    write_file(join_path(imports, "w_lfa.srw"), window_source("w_lfa", "second"));
    // Tries both ways of accepting the dialog, Enter in the name field and a click on OK, as each
    // could look at the list instead of the field.
    for (const bool by_enter : {true, false}) {
        retype(join_path(imports, "w_crl.srw"));
        if (by_enter)
            ui.press(VK_RETURN);
        else
            ui.click(GetDlgItem(dialog, IDOK));
        EXPECT_TRUE(ui.boxes().empty()) << ui.boxes().front().text;
        EXPECT_THAT(entry_text(a, "w_crl.srw"), testing::HasSubstr("other")) << "the typed file, by_enter " << by_enter;
        // The file now says "second", so "first" in the library proves that it was not imported
        // again.
        EXPECT_THAT(entry_text(a, "w_lfa.srw"), testing::HasSubstr("first")) << "the highlighted file is left alone";
        // Removes the imported source, so that the second round cannot pass on what the first one
        // stored. The handle ends with the round, before the dialog is used again.
        LibraryHandle handle = LMI_OPEN_LIBRARY(a, LibraryMode::read_write);
        ASSERT_EQ(LMI_DELETE_ENTRY(*handle, "w_crl.srw"), LmiResult::ok);
    }
    EXPECT_TRUE(IsWindow(dialog));
    ui.click(GetDlgItem(dialog, IDCANCEL));
}

// An object's name is one type of the application: Import refuses a file whose object would take a
// system class's name, or one that an object of another kind holds, as Save As does, and stores nothing.
TEST_F(LibraryPainter, ImportRefusesANameThatIsNotFreeForTheObject)
{
    open_painter();
    // The two ways in which a name can be taken: f_twice is a function in the library, and
    // statictext is a class of the system. For the first the box also says what holds the name.
    const struct {
        const char* name;
        const char* box;
    } cases[] = {
        {"f_twice", "'f_twice' is an invalid name. The Function f_twice in "},
        {"statictext", "'statictext' is an invalid name."},
    };
    for (const auto& refused : cases) {
        const std::string file = join_path(folder, std::string(refused.name) + ".srw");
        write_file(file,
            fmt::format("$KVExportHeader${0}.srw\r\nglobal type {0} from window\r\nend type\r\n"
                        "global {0} {0}\r\n",
                refused.name));
        ASSERT_TRUE(click(a));
        ASSERT_TRUE(choose({"Entry", "Import..."}));
        const HWND dialog = ui.find("Import File Into Library Entry");
        ASSERT_TRUE(dialog);
        ui.click(GetDlgItem(dialog, file_dialog::name_edit));
        ui.press(VK_HOME);
        ui.press(VK_END, with_shift);
        ui.type(file);
        // Boxes pile up over the two rounds, so the new one is the one at this index.
        const std::size_t before = ui.boxes().size();
        ui.click(GetDlgItem(dialog, IDOK));
        ASSERT_EQ(ui.boxes().size(), before + 1) << refused.name << ": one box, and no question after it";
        EXPECT_THAT(ui.boxes()[before].text, testing::StartsWith(refused.box));
        EXPECT_FALSE(entries(a).contains(std::string(refused.name) + ".srw")) << refused.name;
        // The test does not settle whether a refusal leaves the dialog open, but it must be gone
        // before the menu is used in the next round.
        if (IsWindow(dialog))
            ui.click(GetDlgItem(dialog, IDCANCEL));
    }
    EXPECT_TRUE(entries(a).contains("f_twice.srf"));
}

// Import's boxes and lists belong to its dialog, which waits, disabled, behind them; a compile failure that the
// errors list shows is not asked about again.
TEST_F(LibraryPainter, ImportSaysWhatFailedOverItsDialog)
{
    open_painter();
    // The first file is well formed and fails in the compile, because its script uses a name that
    // is not declared. The second fails earlier: its header gives an entry name that starts with a
    // digit.
    write_file(join_path(folder, "w_broken.srw"),
        "$KVExportHeader$w_broken.srw\r\nglobal type w_broken from window\r\nend type\r\nglobal w_broken "
        "w_broken\r\n\r\non w_broken.open\r\nundefined_thing = 5\r\nend on\r\n");
    write_file(join_path(folder, "bad_name.srw"), "$KVExportHeader$1bad.srw\r\nbody\r\n");
    ASSERT_TRUE(click(a));
    ASSERT_TRUE(choose({"Entry", "Import..."}));
    const HWND dialog = ui.find("Import File Into Library Entry");
    ASSERT_TRUE(dialog);
    const HWND files = GetDlgItem(dialog, file_dialog::file_list);
    // Clicks the file's row and then OK. The row is looked up each time, since an import may have
    // listed the files again.
    const auto import = [&](const char* file) {
        RECT place{};
        SendMessage(files, LB_GETITEMRECT,
            static_cast<WPARAM>(SendMessage(files, LB_FINDSTRINGEXACT, WPARAM(-1), to_lparam(file))),
            to_lparam(&place));
        ui.click(files, {place.left + 10, (place.top + place.bottom) / 2});
        ui.click(GetDlgItem(dialog, IDOK));
    };
    // From here on the boxes are real windows that wait. The test can then look at their owner and
    // at the disabled dialog, and it answers them by clicking.
    ui.show_boxes();
    import("w_broken.srw");
    const HWND errors = ui.find("Compile Errors");
    ASSERT_TRUE(errors);
    // The owner keeps the list in front of the import dialog and makes that dialog the one to
    // become active when the list closes.
    EXPECT_EQ(GetWindow(errors, GW_OWNER), dialog);
    EXPECT_FALSE(IsWindowEnabled(dialog));
    ui.press(VK_ESCAPE);
    ui.settle();
    EXPECT_EQ(GetActiveWindow(), dialog) << "no question follows the list";
    EXPECT_TRUE(entries(a).contains("w_broken.srw")) << "the source is kept";

    import("bad_name.srw");
    // The box is taken as the window that is active, and the next line makes sure that it is not
    // the import dialog itself.
    const HWND box = GetActiveWindow();
    ASSERT_NE(box, dialog);
    EXPECT_EQ(GetWindow(box, GW_OWNER), dialog);
    EXPECT_EQ(GetWindowText(box), "Library");
    // A click on OK while the dialog is disabled must neither start an import nor bring the dialog
    // to the front.
    ui.click(GetDlgItem(dialog, IDOK));
    EXPECT_EQ(GetActiveWindow(), box) << "the dialog takes no command while the box waits";
    // Yes goes on after the failure, and the import dialog is active and usable again.
    ui.click(ui.find("Yes", box));
    EXPECT_EQ(GetActiveWindow(), dialog);
    ui.screenshot("library_painter_import_after_failure");
    ui.click(GetDlgItem(dialog, IDCANCEL));
    EXPECT_FALSE(IsWindow(dialog));
}

TEST_F(LibraryPainter, APlaceWithALongNameTakesTheRoomOfItsLabel)
{
    open_painter();
    // The folder that holds the test's folders: long enough, and short enough to fit the sheet.
    const std::string place = folder.substr(0, folder.find('/', 1 + folder.find('/', 1)));
    sheet().places = {"/", place, "/tmp"};
    // The place after the long one is made current, so the click has to change the number from 2
    // to 1 to pass. If the click went to that following place, it would stay 2.
    sheet().current_place = 2;
    InvalidateRect(sheet_window, nullptr, true);
    ui.settle();
    ui.screenshot("library_painter_places");
    const int label_end = [&] {
        const ClientDC dc(sheet_window);
        // The bar starts at 8, the first place takes its least room of 120, and the second label
        // starts 4 further on; its measured width gives the end. The text is measured in brackets,
        // as the bar shows it.
        return 8 + 120 + 4 + GetTextExtent(dc, fmt::format("[-{}-]", place)).cx;
    }();
    // If all places had the least room, the third would begin at 8 + 240, or 248. The label must
    // reach beyond that, or the click below would not tell the two layouts apart.
    ASSERT_GT(label_end, 8 + 2 * 120) << "the folder's label is longer than a place's least room";
    ui.click(sheet_window, {label_end - 2, 10});
    ui.settle();
    EXPECT_EQ(sheet().current_place, 1u);
}

// A regenerate that fails lists its messages under the entry, as a build does, not under the painter's
// title, and Go To opens the object there: the library painter shows no text of its own to go to.
TEST_F(LibraryPainter, RegenerateErrorsNameTheEntryAndGoToOpensItsObject)
{
    std::vector<PlObjectRequest> opened;
    // The registered handler is a lambda without captures, as the registry takes a plain function.
    // It can still reach a static, which is pointed at this test's own vector on each run.
    static std::vector<PlObjectRequest>* requests = nullptr;
    requests = &opened;
    sys_register_painter_entry({"PW_CREATE", [](HWND, int, LPARAM, const void* request, SysPainterContext&) {
                                    // The request is copied, so its name and library can be
                                    // checked after Go To has returned. No window is made, and the
                                    // empty handle says so.
                                    requests->push_back(*static_cast<const PlObjectRequest*>(request));
                                    return HWND{};
                                }});
    sys_register_painter_button({sys_painter_window, "PW_CREATE", 0, "Window", "Window!", ""});
    open_painter();
    {
        LibraryHandle handle = LMI_OPEN_LIBRARY(a, LibraryMode::read_write);
        std::string source = entry_text(a, "w_main.srw");
        // The 14 characters of "n = f_twice(2)" are replaced by a statement that cannot compile.
        // The stored source then differs from the compiled entry, and Regenerate runs into it.
        source.replace(source.find("n = f_twice(2)"), 14, "n = = 2");
        ASSERT_EQ(lmi_store_entry(*handle, "w_main.srw",
                      ByteSpan(reinterpret_cast<const std::uint8_t*>(source.data()), source.size())),
            LmiResult::ok);
    }
    ASSERT_TRUE(click_entry(a, "w_main.win"));
    ui.answer_box(IDNO);
    ASSERT_TRUE(choose({"Entry", "Regenerate"}));
    const HWND list = ui.find("Compile Errors");
    ASSERT_TRUE(list);
    // The string is made as long as the list says, and the terminating zero that LB_GETTEXT writes
    // falls on the string's own terminator.
    std::string line(static_cast<std::size_t>(SendDlgItemMessage(list, 100, LB_GETTEXTLEN, 0)), '\0');
    SendDlgItemMessage(list, 100, LB_GETTEXT, 0, to_lparam(line.data()));
    // The line has to start with the entry, and a compiler code, a C with four digits, follows
    // later in it.
    EXPECT_TRUE(line.starts_with("w_main.srw:")) << line;
    EXPECT_THAT(line, testing::ContainsRegex(": C[0-9]{4}: ")) << line;
    ui.click(ui.find("Go To", list));
    ui.settle();
    EXPECT_FALSE(IsWindow(list));
    ASSERT_EQ(opened.size(), 1u);
    // The handler got the object's name without the suffix and the library it is in, which is what
    // a painter needs to open it.
    EXPECT_EQ(opened[0].name, "w_main");
    EXPECT_EQ(opened[0].library, a);
}

// A library whose pages were damaged after the folder was listed is not opened to nothing: a box says
// that it cannot be read, and the row stays closed.
TEST_F(LibraryPainter, ADamagedLibraryIsSaidToBeDamagedWhenOpened)
{
    open_painter();
    ASSERT_TRUE(double_click(a)); // closes it
    std::string bytes = read_file(a);
    // The range changed below ends at byte 4296, so the file has to be longer than that for the
    // indexing to stay inside it.
    ASSERT_GT(bytes.size(), 4096u + 200u);
    // Inverting changes each byte for certain, whatever it was. The first 4096 bytes stay as they
    // are, so the file still begins like a library and is not turned away at first sight.
    for (std::size_t at = 4096; at < 4096 + 200; ++at)
        bytes[at] = static_cast<char>(~bytes[at]);
    write_file(a, bytes);
    ASSERT_TRUE(double_click(a));
    // Exactly one box: the earlier double click that closed the library said nothing, and the
    // damage is reported once.
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_THAT(ui.boxes().back().text, testing::HasSubstr("damaged"));
    EXPECT_THAT(ui.boxes().back().text, testing::HasSubstr(a));
    EXPECT_EQ(pl_find_item(sheet(), a)->kind, PlTreeKind::closed_library);
}

} // namespace
} // namespace kv::test
