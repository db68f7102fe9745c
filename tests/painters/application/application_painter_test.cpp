// The application painter as its user works it: a new application in a new library, Save and Save
// As, the object tree, Default Fonts and Create Executable, each checked in the library, the profile
// and the program that comes out.
#include "frame/frame.h"
#include "frame/sheets.h"

#include "frame/application/application.h"
#include "frame/frame_state.h"
#include "frame/objects/object_list.h"
#include "frame/registry.h"
#include "frame/services.h"
#include "library/library.h"
#include "objmgr/library_list.h"
#include "painters/application/application_painter.h"
#include "painters/application/list_data.h"
#include "painters/library/sheet/painter.h"
#include "painters/library/sheet/sheet.h"
#include "painters/script/sheet/painter.h"
#include "painters/structure/structure_painter.h"
#include "painters/surface/editing/control_factory.h"
#include "painters/surface/editing/services.h"
#include "painters/window/window_painter.h"
#include "platform/commdlg/common_dialogs.h"
#include "platform/controls/list_box.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text_out.h"
#include "platform/kernel/file.h"
#include "platform/kernel/path.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/mdi.h"
#include "platform/user/menu_popup.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "programs/project_builder.h"
#include "shared/byte_stream.h"
#include "shared/environment_profile.h"
#include "support/sandbox.h"
#include "support/ui_driver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <set>
#include <sys/resource.h>

namespace kv::test {
namespace {

using Names = std::vector<std::string>;

// The fixture gives each test an environment and a driver of its own, while the path in shop is
// the same for them all. A helper or test that builds the shop therefore deletes the file first.
// Other painters than the application painter are registered by the tests that open them.
class ApplicationPainter : public testing::Test {
protected:
    void SetUp() override
    {
        // This comes before the environment is opened, since tests write settings such as DefLib
        // and search paths, and those of an earlier test would otherwise still be there.
        delete_file(environment_profile_path());
        context = sys_open_environment({});
        ASSERT_TRUE(context);
        ui.set_message_filter([this](MSG& message) { return sys_translate_message(*context, message); });
        // The registry is reached without a context, so it outlives the environment of one test.
        // It is cleared here and in TearDown, so that painters a test registered do not carry over
        // into the next.
        sys_clear_painter_registry();
        pa_register_painter();
        make_folders(scratch_path("apps"));
        ui.settle();
    }

    void TearDown() override
    {
        sys_clear_painter_registry();
        // TearDown also runs when an assertion in SetUp has failed, and then there may be no
        // context to close.
        if (context)
            sys_close_environment(*context);
    }

    PaSheetData* sheet() const
    {
        // The frame answers with a window handle in the low 16 bits, and zero stands for no open
        // sheet. The data belongs to the sheet, so callers that close it keep a copy of whatever
        // they still have to check.
        const HWND window{static_cast<std::uint16_t>(SYS_SEND_FRAME_MESSAGE(*context, sysm_find_sheet, pa_painter_id))};
        return window ? sys_sheet_data<PaSheetData>(nullptr, window) : nullptr;
    }

    // Makes a library holding an application that opens w_main, which greets with a box.
    void build_shop(std::string_view greeting)
    {
        // w_main is opened by the application's script, but w_child is merely derived from it and
        // named by no script. The tree test relies on this: it expects w_main as the one line
        // below the application.
        delete_file(shop);
        ProjectBuilder builder(shop);
        ASSERT_TRUE(builder.build_library({{"shop.sra",
                                               "global type shop from application\nend type\nglobal shop shop\n"
                                               "on shop.open\nopen(w_main)\nend on\n"},
            {"w_main.srw", window_source(greeting)},
            {"w_child.srw", "global type w_child from w_main\nend type\nglobal w_child w_child\n"}}));
    }

    static std::string window_source(std::string_view greeting)
    {
        // The box shows this.title and not a literal, so finding the greeting in a program's
        // output proves that the window's stored attribute reached it as well as its script. The
        // greeting goes between quotes unescaped, so it must hold none itself.
        return "global type w_main from window\nstring title = \"" + std::string(greeting)
            + "\"\nend type\nglobal w_main w_main\non w_main.open\nMessageBox(\"Shop\", this.title)\nend on\n";
    }

    PaSheetData& open_shop()
    {
        // The request names an existing application, so no dialog comes up and the command can be
        // called directly. Requests for a new application go through ui.start instead, because
        // their call does not return until the dialog ends.
        const PlObjectRequest request{.name = "shop", .library = shop, .mode = PlOpenMode::Open};
        sys_open_painter_command(*context, sys_painter_application, &request);
        ui.settle();
        PaSheetData* data = sheet();
        EXPECT_TRUE(data && data->application);
        return *data;
    }

    void answer_save_dialog(std::string_view name, std::string_view library)
    {
        // The dialog must already be up, started by the caller. A refused answer leaves it open,
        // as the name "window" does, so success is for the caller to check, with is_running or by
        // looking for the dialog again.
        const HWND dialog = ui.find("Save Application");
        ASSERT_TRUE(dialog);
        SetDlgItemText(dialog, pl_control::name_edit, name);
        SetDlgItemText(dialog, file_dialog::name_edit, library);
        ui.click(GetDlgItem(dialog, IDOK));
        ui.settle();
    }

    // A shop whose structure s_rec has a field b that f_get and w_main use; f_spare uses it too, but the
    // application does not use f_spare. rename_field_b then renames it to b2 in the structure painter.
    void build_structure_shop()
    {
        delete_file(shop);
        ProjectBuilder builder(shop);
        ASSERT_TRUE(builder.build_library({{"shop.sra",
                                               "global type shop from application\nend type\nglobal shop shop\n"
                                               "on shop.open\nopen(w_main)\nend on\n"},
            {"s_rec.srs", "global type s_rec from structure\nlong a\nstring b\nend type\n"},
            {"f_get.srf",
                "global type f_get from function_object\nend type\nglobal function string f_get (s_rec x);"
                "return \"got \" + x.b\nend function\n"},
            {"w_main.srw",
                "global type w_main from window\nend type\nglobal w_main w_main\non w_main.open\ns_rec r\nr.a = 1\n"
                "r.b = \"zz\"\nthis.title = f_get(r)\nend on\n"},
            {"f_spare.srf",
                "global type f_spare from function_object\nend type\nglobal function string f_spare (s_rec x);"
                "return x.b\nend function\n"}}))
            << testing::PrintToString(builder.errors());
    }

    void rename_field_b()
    {
        // The structure painter renames the field b to b2 and saves the structure.
        pst_register_painter();
        const PlObjectRequest structure{.name = "s_rec", .library = shop, .mode = PlOpenMode::Open};
        // The structure painter is a dialog that holds its caller until it closes, so it runs
        // under ui.start while this function works the dialog. The request is captured by
        // reference and has to live until the command has finished.
        ui.start([&] { sys_open_painter_command(*context, sys_painter_structure, &structure); });
        ui.settle();
        const HWND modify = ui.find("Modify Structure");
        ASSERT_TRUE(modify);
        ui.click(GetDlgItem(modify, 3201));
        ASSERT_EQ(GetDlgItemText(modify, 3201), "b");
        // In this form of the message the start and end of the selection are both in the last
        // argument. MAKELONG(1, 1) is an empty selection behind the "b", so typing "2" gives "b2"
        // and does not replace the name.
        SendMessage(GetDlgItem(modify, 3201), EM_SETSEL, 0, MAKELONG(1, 1));
        ui.type("2");
        ui.click(GetDlgItem(modify, 3008));
        ui.settle();
        ui.screenshot("executable_structure_renamed", modify);
        ASSERT_FALSE(ui.find("Modify Structure")) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    }

    std::string stored(std::string_view entry) const
    {
        // A library that cannot be opened and an entry that is not there both give an empty
        // string. Two such results would compare equal, so the tests that compare an entry before
        // and after first assert that it is not empty.
        LibraryHandle library = LMI_OPEN_LIBRARY(shop, LibraryMode::read);
        std::string bytes;
        return library && lmi_load_entry(*library, entry, bytes) == LmiResult::ok ? bytes : std::string();
    }

    const std::string shop = scratch_path("apps/shop.kvl");
    std::unique_ptr<SysPainterContext> context;
    UiDriver ui;
};

TEST_F(ApplicationPainter, ANewApplicationIsGeneratedIntoANewLibrary)
{
    // There is no name or library in the request: both come from the Save Application dialog. The
    // call returns when that dialog ends, so is_running being false below means that the whole
    // command is done.
    const PlObjectRequest request{.mode = PlOpenMode::New, .command = sys_painter_application};
    ui.start([&] { sys_open_painter_command(*context, sys_painter_application, &request); });
    ui.settle();
    ui.screenshot("application_new", ui.find("Save Application"));
    answer_save_dialog("inventory", scratch_path("apps/stock"));
    ASSERT_FALSE(ui.is_running());

    const std::string library = scratch_path("apps/stock.kvl");
    ASSERT_TRUE(file_exists(library)) << "a library typed without a suffix gets .kvl";
    LibraryHandle opened = LMI_OPEN_LIBRARY(library, LibraryMode::read);
    ASSERT_TRUE(opened);
    std::string source;
    ASSERT_EQ(lmi_load_entry(*opened, "inventory.sra", source), LmiResult::ok);
    EXPECT_NE(source.find("appname = \"inventory\""), std::string::npos) << source;
    EXPECT_NE(source.find("global transaction sqlca"), std::string::npos);
    EXPECT_NE(source.find("destroy( message )"), std::string::npos);
    // One save stores three entries under the application's name: the source in .sra, read above,
    // and .apl and .pra beside it. The search path checked further down has a semicolon after its
    // last library too.
    EXPECT_EQ(LMI_FIND_ENTRY(*opened, "inventory.apl"), LmiResult::ok);
    EXPECT_EQ(LMI_FIND_ENTRY(*opened, "inventory.pra"), LmiResult::ok);
    LMI_CLOSE_LIBRARY(opened);

    ASSERT_TRUE(context->application);
    EXPECT_EQ(context->application->name, "inventory");
    EXPECT_EQ(pa_get_application_name(*context), "inventory");
    EXPECT_EQ(pa_get_application_library(*context), library);
    EXPECT_EQ(pa_read_search_path(*context, library, "inventory"), library + ";");
    PaSheetData* data = sheet();
    ASSERT_TRUE(data && data->application);
    EXPECT_FALSE(data->application->modified);
    EXPECT_EQ(GetWindowText(data->painter_window), "Application - inventory");
    ui.resize(context->frame, 800, 600);
    SendMessage(context->mdi_client, WM_MDIMAXIMIZE, data->painter_window.value);
    ui.settle();
    ui.screenshot("application_sheet_800", context->frame);
    ui.resize(context->frame, 1024, 768);
    ui.settle();
    ui.screenshot("application_sheet_1024", context->frame);
}

// The application's name is a type of its own, so a system class's is refused before anything is made.
TEST_F(ApplicationPainter, ANewApplicationCannotTakeASystemClassName)
{
    const PlObjectRequest request{.mode = PlOpenMode::New, .command = sys_painter_application};
    ui.start([&] { sys_open_painter_command(*context, sys_painter_application, &request); });
    ui.settle();
    answer_save_dialog("window", scratch_path("apps/wl"));
    ASSERT_FALSE(ui.boxes().empty());
    EXPECT_EQ(ui.boxes().back().text, "'window' is an invalid name.");
    // The refusal keeps the dialog open for another name, so Escape is needed to end the command.
    // The library must still be missing afterwards, which shows that the name was checked before
    // the file was made.
    ASSERT_TRUE(ui.find("Save Application"));
    ui.press(VK_ESCAPE);
    ui.settle();
    ASSERT_FALSE(ui.find("Save Application"));
    EXPECT_FALSE(file_exists(scratch_path("apps/wl.kvl")));
    EXPECT_NE(pa_get_application_name(*context), "window");
}

// Picking the library after typing the new application's name keeps that name, and the new application is
// stored without the comment of the library's own application.
TEST_F(ApplicationPainter, ANewApplicationKeepsItsTypedNameWhenItsLibraryIsPicked)
{
    build_shop("Hello");
    {
        LibraryHandle opened = LMI_OPEN_LIBRARY(shop, LibraryMode::write);
        ASSERT_TRUE(opened);
        // The comment is put on the existing application so that there is something to carry over
        // by mistake. The library is closed again before the dialog opens it.
        ASSERT_EQ(LMI_SET_ENTRY_COMMENTS(*opened, "shop.sra", "The shop"), LmiResult::ok);
        LMI_CLOSE_LIBRARY(opened);
    }
    SYS_PROFILE_SET_STRING(context.get(), "application", "DefLib", shop);
    const PlObjectRequest request{.mode = PlOpenMode::New, .command = sys_painter_application};
    ui.start([&] { sys_open_painter_command(*context, sys_painter_application, &request); });
    ui.settle();
    const HWND dialog = ui.find("Save Application");
    ASSERT_TRUE(dialog);
    ui.click(GetDlgItem(dialog, pl_control::name_edit));
    ui.type("inventory");
    const HWND files = GetDlgItem(dialog, file_dialog::file_list);
    // A start of -1 searches the list from its first line, and a negative answer means that the
    // text is not there. The index is asserted before it is used to find the line's rectangle.
    const auto line = static_cast<int>(SendMessage(files, LB_FINDSTRINGEXACT, WPARAM(-1), to_lparam("shop.kvl")));
    ASSERT_GE(line, 0);
    RECT item{};
    SendMessage(files, LB_GETITEMRECT, static_cast<WPARAM>(line), to_lparam(&item));
    // A real click makes the list tell the dialog of the new selection, which LB_SETCURSEL would
    // not do, and it is that notice which could overwrite the typed name. The point lies 4 pixels
    // in from the left and halfway down the line.
    ui.click(files, {item.left + 4, (item.top + item.bottom) / 2});
    EXPECT_EQ(GetDlgItemText(dialog, pl_control::name_edit), "inventory");
    EXPECT_EQ(GetDlgItemText(dialog, pl_control::comments), "");
    ui.screenshot("application_new_library_picked", dialog);
    ui.resize(context->frame, 800, 600);
    ui.screenshot("application_new_library_picked_800");
    ui.resize(context->frame, 1024, 768);
    ui.screenshot("application_new_library_picked_1024");
    ui.click(GetDlgItem(dialog, IDOK));
    ui.settle();
    ASSERT_FALSE(ui.is_running());

    LibraryHandle opened = LMI_OPEN_LIBRARY(shop, LibraryMode::read);
    ASSERT_TRUE(opened);
    // The text is preset so that a call which left it untouched could not pass for an empty
    // comment.
    std::string comment = "unread";
    EXPECT_EQ(LMI_GET_ENTRY_COMMENTS(*opened, "inventory.sra", comment), LmiResult::ok);
    EXPECT_EQ(comment, "");
    EXPECT_EQ(LMI_GET_ENTRY_COMMENTS(*opened, "shop.sra", comment), LmiResult::ok);
    EXPECT_EQ(comment, "The shop");
    LMI_CLOSE_LIBRARY(opened);
    EXPECT_EQ(pa_get_application_name(*context), "inventory");
}

TEST_F(ApplicationPainter, ScriptsTypedForANewApplicationAreSavedAndRunFromTheFrame)
{
    ps_register_painter();
    const PlObjectRequest request{.mode = PlOpenMode::New, .command = sys_painter_application};
    ui.start([&] { sys_open_painter_command(*context, sys_painter_application, &request); });
    ui.settle();
    answer_save_dialog("greeter", scratch_path("apps/greeter.kvl"));
    ASSERT_FALSE(ui.is_running());
    PaSheetData* data = sheet();
    ASSERT_TRUE(data && data->application);

    SendMessage(data->sheet_window, WM_COMMAND, pa_command_script);
    ui.settle();
    ASSERT_TRUE(data->script_sheet);
    EXPECT_EQ(GetWindowText(data->script_sheet), "Script - open for greeter");
    // Ctrl+A selects what the script holds, so the typed line replaces it instead of landing
    // wherever the caret stands.
    ui.press('A', with_control);
    ui.type("MessageBox(\"Greeting\", \"ran \" + appname)\n");
    ui.press('T', with_control);
    ui.settle();
    // Ctrl+T closes the script sheet and hands the script to the application. Nothing is stored
    // yet: both flags are set, and it is the save before the run that clears them.
    EXPECT_FALSE(data->script_sheet);
    EXPECT_TRUE(data->application->scripts_changed);
    EXPECT_TRUE(data->application->modified);

    // Run asks to save first; Yes compiles and stores the application.
    ui.answer_box(IDYES);
    ui.press('R', with_control);
    ui.settle();
    EXPECT_FALSE(data->application->modified);
    EXPECT_FALSE(data->application->scripts_changed);
    ASSERT_FALSE(ui.boxes().empty());
    EXPECT_EQ(ui.boxes().back().text, "ran greeter");
}

// The library proposed when the Libraries field is clicked is selected, so that what is typed replaces it.
TEST_F(ApplicationPainter, TypingOverTheProposedLibraryReplacesIt)
{
    const PlObjectRequest request{.mode = PlOpenMode::New, .command = sys_painter_application};
    ui.start([&] { sys_open_painter_command(*context, sys_painter_application, &request); });
    ui.settle();
    const HWND dialog = ui.find("Save Application");
    ASSERT_TRUE(dialog);
    ui.click(GetDlgItem(dialog, pl_control::name_edit));
    ui.type("uotest");
    ui.click(GetDlgItem(dialog, file_dialog::name_edit));
    EXPECT_EQ(GetDlgItemText(dialog, file_dialog::name_edit), "uotest.kvl");
    ui.screenshot("application_library_proposed", dialog);
    ui.type("other");
    EXPECT_EQ(GetDlgItemText(dialog, file_dialog::name_edit), "other");
    ui.press(VK_ESCAPE);
    ui.settle();
    EXPECT_FALSE(ui.is_running());
}

TEST_F(ApplicationPainter, CancellingNewKeepsTheOpenApplication)
{
    build_shop("hello");
    PaSheetData& data = open_shop();
    ui.start([&] { SendMessage(data.sheet_window, WM_COMMAND, pa_command_new); });
    ASSERT_TRUE(ui.find("Save Application"));
    ui.press(VK_ESCAPE);
    ui.settle();
    ASSERT_FALSE(ui.is_running());
    // The application the sheet shows and the one the context holds are both checked, since a
    // cancelled New has to leave the two in agreement.
    ASSERT_TRUE(data.application);
    EXPECT_EQ(data.application->name, "shop");
    EXPECT_EQ(context->application->name, "shop");
}

TEST_F(ApplicationPainter, AFailedSaveAsPutsTheNameAndLibraryBack)
{
    build_shop("hello");
    PaSheetData& data = open_shop();
    ui.start([&] { SendMessage(data.sheet_window, WM_COMMAND, pa_command_save_as); });
    // A file that is not a library can be neither opened nor made one.
    write_file(scratch_path("apps/plain.kvl"), "not a library");
    answer_save_dialog("shop2", scratch_path("apps/plain.kvl"));
    ui.settle();
    ASSERT_FALSE(ui.is_running());
    ASSERT_FALSE(ui.boxes().empty());
    EXPECT_NE(ui.boxes().back().text.find("Creation of library failed"), std::string::npos);
    ASSERT_TRUE(data.application);
    EXPECT_EQ(data.application->name, "shop");
    EXPECT_EQ(data.application->library, shop);
    // The name and library alone would not be enough: the application must also still have its
    // class, or later commands would have a name with nothing compiled behind it.
    EXPECT_FALSE(data.application->class_id.is_none());
}

TEST_F(ApplicationPainter, SaveAsIntoAnotherLibraryAddsItToTheSearchPath)
{
    build_shop("hello");
    PaSheetData& data = open_shop();
    const std::string other = scratch_path("apps/other.kvl");
    ui.start([&] { SendMessage(data.sheet_window, WM_COMMAND, pa_command_save_as); });
    answer_save_dialog("shop2", other);
    ASSERT_FALSE(ui.is_running());
    EXPECT_EQ(data.application->name, "shop2");
    EXPECT_EQ(data.application->library, other);
    // The path is stored for the new pair of library and name. The old library keeps its place in
    // front and the new one is added behind it, so what the copy refers to in the old library is
    // still found.
    EXPECT_EQ(pa_read_search_path(*context, other, "shop2"), shop + ";" + other + ";");
    LibraryHandle opened = LMI_OPEN_LIBRARY(other, LibraryMode::read);
    ASSERT_TRUE(opened);
    EXPECT_EQ(LMI_FIND_ENTRY(*opened, "shop2.apl"), LmiResult::ok);
    EXPECT_EQ(LMI_FIND_ENTRY(*opened, "shop2.pra"), LmiResult::ok);
}

// The copy's scripts are compiled as its own: an external function the application declares is the copy's,
// so the copy builds on its own, with the old application's library gone.
TEST_F(ApplicationPainter, ACopyCallsItsOwnExternalFunctions)
{
    delete_file(shop);
    ProjectBuilder builder(shop);
    // The C library's abs serves as an external function whose result is known: abs(-7) is 7, so
    // the program that is built must show "abs 7".
    ASSERT_TRUE(builder.build_library({{"shop.sra",
        "global type shop from application\nend type\nglobal shop shop\n"
        "type prototypes\nfunction long abs (long n) library \"libc.so.6\"\nend prototypes\n"
        "on shop.open\nlong z\nz = abs(-7)\nMessageBox(\"Shop\", \"abs \" + string(z))\nend on\n"}}))
        << testing::PrintToString(builder.errors());
    PaSheetData& data = open_shop();
    const std::string other = scratch_path("apps/store.kvl");
    delete_file(other);
    ui.start([&] { SendMessage(data.sheet_window, WM_COMMAND, pa_command_save_as); });
    answer_save_dialog("store", other);
    ASSERT_FALSE(ui.is_running());
    ASSERT_EQ(data.application->name, "store");

    LibraryHandle opened = LMI_OPEN_LIBRARY(other, LibraryMode::read);
    ASSERT_TRUE(opened);
    std::string compiled;
    ASSERT_EQ(lmi_load_entry(*opened, "store.apl", compiled), LmiResult::ok);
    LMI_CLOSE_LIBRARY(opened);
    // The search heeds case, so the box title "Shop" in the script does not match. A hit on "shop"
    // would come from the old application's name.
    EXPECT_EQ(compiled.find("shop"), std::string::npos) << "the copy names the old application";

    delete_file(shop);
    // With the old library deleted and the path cut down to the new one, the build has nothing
    // else to take the external function from.
    pa_write_search_path(*context, other, "store", other + ";");
    const std::string executable = scratch_path("apps/store.exe");
    delete_file(executable);
    ui.start([&] { SendMessage(data.sheet_window, WM_COMMAND, pa_command_create_executable); });
    const HWND dialog = ui.find("Create Executable");
    ASSERT_TRUE(dialog);
    ui.click(GetDlgItem(dialog, IDOK));
    ui.settle();
    ASSERT_FALSE(ui.is_running()) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    ASSERT_TRUE(file_exists(executable));
    // The program starts in the root folder, so it cannot find files by names relative to the
    // build folder. Both output streams are joined, because the text of its box is looked for in
    // what it prints.
    const CommandResult ran = run_command("cd / && KORVANE_DISPLAY=offscreen '" + executable + "' 2>&1");
    EXPECT_NE(ran.output.find("abs 7"), std::string::npos) << ran.output;
}

TEST_F(ApplicationPainter, ASaveThatCannotWriteTheLibraryFailsAndStaysModified)
{
    build_shop("hello");
    PaSheetData& data = open_shop();
    data.application->modified = true;
    // The library's bytes are kept and later put back unchanged, so the two saves differ in
    // nothing but the file they meet. The flag must survive the failed one, or the change would
    // pass for stored.
    const std::string saved = read_file(shop);
    write_file(shop, "not a library any more");
    EXPECT_FALSE(pa_save_application(data));
    EXPECT_TRUE(data.application->modified);
    write_file(shop, saved);
    EXPECT_TRUE(pa_save_application(data));
    EXPECT_FALSE(data.application->modified);
}

// A Save after a script change stores the script and keeps the application's attributes. One that
// cannot write the library says so in its box alone, and the application stays modified; one that
// succeeds is reported, and the panel shows the entry as the library now holds it.
TEST_F(ApplicationPainter, ASaveAfterAScriptChangeKeepsTheAttributesAndReportsOnlyWhatWasStored)
{
    ps_register_painter();
    delete_file(shop);
    ProjectBuilder builder(shop);
    ASSERT_TRUE(builder.build_library({{"shop.sra",
        "global type shop from application\nboolean ToolBarText=true\nstring FrameBarTitle=\"Shop\"\n"
        "string DefaultMicroHelp=\"Ready\"\nend type\nglobal shop shop\non shop.open\nend on\n"}}));
    PaSheetData& data = open_shop();
    SendMessage(data.sheet_window, WM_COMMAND, pa_command_script);
    ui.settle();
    ASSERT_TRUE(data.script_sheet);
    ui.type("MessageBox(\"Shop\", \"open\")\n");
    ui.press('T', with_control);
    ui.settle();
    ASSERT_TRUE(data.application->scripts_changed);
    // The library is opened anew on each call, so the answer is what the file holds at that moment
    // and not something kept from before the save.
    const auto entry = [this](std::string_view name) {
        LmiEntryInfo info;
        if (LibraryHandle opened = LMI_OPEN_LIBRARY(shop, LibraryMode::read))
            LMI_GET_ENTRY_INFO(*opened, name, info);
        return info;
    };
    const auto source = [this] {
        std::string text;
        if (LibraryHandle opened = LMI_OPEN_LIBRARY(shop, LibraryMode::read))
            lmi_load_entry(*opened, "shop.sra", text);
        return text;
    };
    // This is the source as stored before the save: the changed script is so far in the
    // application in memory. The failed save must leave exactly this text in the library.
    const std::string before = source();

    // No file may grow: the library cannot take the save.
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    // Writing beyond the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored the write fails with an error instead, and the painter can report it.
    const auto ignored = std::signal(SIGXFSZ, SIG_IGN);
    // Just the soft limit goes to 0. The hard limit keeps its value, because a process without
    // privileges could not raise it again afterwards.
    const rlimit full{0, limit.rlim_max};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
    SendMessage(data.sheet_window, WM_COMMAND, pa_command_save);
    // The limit is lifted directly after the command, before anything else has to write, and the
    // signal is restored after that, so that there is no moment with the limit in force and the
    // signal active.
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, ignored);
    ui.settle();
    ASSERT_FALSE(ui.boxes().empty());
    // The box gives the library's word, as the system gave it, not causes that might have been.
    EXPECT_EQ(ui.boxes().back().text, "Save of application failed: the file cannot be read or written.");
    EXPECT_EQ(sys_status_text(*context).find("Saved"), std::string::npos) << sys_status_text(*context);
    EXPECT_TRUE(data.application->modified);
    EXPECT_EQ(source(), before);

    SendMessage(data.sheet_window, WM_COMMAND, pa_command_save);
    ui.settle();
    EXPECT_FALSE(data.application->modified);
    EXPECT_EQ(sys_status_text(*context), "Saved shop in " + shop);
    const std::string saved = source();
    EXPECT_NE(saved.find("MessageBox(\"Shop\", \"open\")"), std::string::npos) << saved;
    // The source was given with bare line feeds and comes back with carriage returns as well. The
    // three attributes must stand in their old order between the type's first line and its end.
    EXPECT_NE(saved.find("global type shop from application\r\nboolean ToolBarText=true\r\n"
                         "string FrameBarTitle=\"Shop\"\r\nstring DefaultMicroHelp=\"Ready\"\r\nend type\r\n"),
        std::string::npos)
        << saved;
    ASSERT_TRUE(data.list && !data.list->items.empty());
    // The first line is the application itself, and the size it shows is that of the .apl entry,
    // not of the source. It is compared with the library as it is after the save.
    EXPECT_EQ(data.list->items[0]->size_text, std::to_string(entry("shop.apl").size));
}

TEST_F(ApplicationPainter, UpdateSavesWithoutAskingAndCloses)
{
    build_shop("hello");
    PaSheetData& data = open_shop();
    data.application->icon_name = "Information!";
    data.application->modified = true;
    // The handle is copied because the command closes the sheet. From there on the test looks at
    // this window and at the library, and no longer at the sheet's data.
    const HWND painter = data.painter_window;
    SendMessage(data.sheet_window, WM_COMMAND, pa_command_update);
    ui.settle();
    EXPECT_TRUE(ui.boxes().empty());
    EXPECT_FALSE(IsWindow(painter));
    LibraryHandle opened = LMI_OPEN_LIBRARY(shop, LibraryMode::read);
    bool damaged = false;
    const auto stored = pa_load_properties(*opened, "shop", damaged);
    ASSERT_TRUE(stored);
    // The icon is read back from the library and not from memory, which shows that the change was
    // stored before the sheet closed.
    EXPECT_EQ(stored->icon_name, "Information!");
}

TEST_F(ApplicationPainter, DefaultFontsOkChangesTheStoredFontsAndCancelRestoresThem)
{
    build_shop("hello");
    PaSheetData& data = open_shop();
    const PaFonts before = data.application->fonts;
    // The dialog starts on the Text font, so Bold and the size 14 go to fonts[0]. Choosing Data
    // switches to fonts[1], and Italic goes there. The caller's button then decides whether the
    // changes are kept.
    const auto work_dialog = [&](int button) {
        ui.start([&] { SendMessage(data.sheet_window, WM_COMMAND, pa_command_default_fonts); });
        const HWND dialog = ui.find("Select Default Fonts");
        ASSERT_TRUE(dialog);
        ui.click(GetDlgItem(dialog, 3014)); // Bold
        SetDlgItemText(dialog, 3000, "14");
        ui.click(GetDlgItem(dialog, 3007)); // Data
        ui.click(GetDlgItem(dialog, 3003)); // Italic
        ui.screenshot("application_fonts", dialog);
        ui.click(GetDlgItem(dialog, button));
        ui.settle();
        ASSERT_FALSE(ui.is_running());
    };
    // Cancel comes first and is compared with the copy taken before, so the run that ends with OK
    // starts from fonts known to be unchanged.
    work_dialog(IDCANCEL);
    EXPECT_EQ(data.application->fonts, before);
    EXPECT_FALSE(data.application->modified);

    work_dialog(IDOK);
    EXPECT_EQ(data.application->fonts[0].weight, 700);
    EXPECT_TRUE(data.application->fonts[1].italic);
    EXPECT_TRUE(data.application->modified);
    ASSERT_TRUE(pa_save_application(data));
    EXPECT_EQ(context->application->fonts[0].weight, 700) << "new objects start with them";
    LibraryHandle opened = LMI_OPEN_LIBRARY(shop, LibraryMode::read);
    bool damaged = false;
    const auto stored = pa_load_properties(*opened, "shop", damaged);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->fonts, data.application->fonts);

    // A new window's controls start with the Text font.
    pw_register_painter();
    const PlObjectRequest request{.name = "", .library = shop, .mode = PlOpenMode::New};
    // The request has an empty name and the mode New, so the window painter starts a window that
    // takes its fonts from the application saved above and not from a stored object.
    const HWND painter = sys_open_painter_command(*context, sys_painter_window, &request);
    ui.settle();
    KvwsSheet* painted = painter ? kvws_find_sheet(painter) : nullptr;
    ASSERT_TRUE(painted);
    KvwsControl* text = kvws_new_control(
        *painted, kvws_new_control_request(*kvws_tool_kind(kvws_tool_static_text), RECT{10, 10, 100, 30}));
    ASSERT_TRUE(text && text->record->font_description);
    EXPECT_EQ(text->record->font_description->lfFaceName, data.application->fonts[0].face);
    // A negative height is the height of the characters, without the leading above them, so the
    // size 14 set in the dialog appears as -14.
    EXPECT_EQ(text->record->font_description->lfHeight, -14);
}

TEST_F(ApplicationPainter, TheTreeExpandsAndCollapsesTheReferences)
{
    build_shop("hello");
    PaSheetData& data = open_shop();
    ASSERT_TRUE(data.list);
    ASSERT_EQ(data.list->items.size(), 1u);
    SendMessage(data.sheet_window, WM_COMMAND, pa_command_expand);
    ui.settle();
    Names lines;
    // Levels count from 1 and each deeper level adds two spaces: shop on level 1 has none, and
    // w_main on level 2 has two. w_child is missing because nothing in the application refers to
    // it.
    for (const auto& item : data.list->items)
        lines.push_back(std::string(2 * (item->level - 1), ' ') + item->name);
    EXPECT_EQ(lines, (Names{"shop", "  w_main"}));
    EXPECT_EQ(data.list->items[1]->library, shop);
    EXPECT_FALSE(data.list->items[1]->modified_text.empty());
    ui.screenshot("application_tree", data.painter_window);
    // Each line begins with the picture of its object's kind, indented by level.
    const auto picture_colours = [&](int line) {
        RECT place{};
        SendMessage(data.list_window, LB_GETITEMRECT, static_cast<WPARAM>(line), to_lparam(&place));
        std::set<COLORREF> colours;
        // Each level moves the picture 22 pixels to the right, so on level 2 it starts at the
        // line's left edge plus 22. The 20 columns from there are sampled over the full height of
        // the line.
        const int left = place.left + (data.list->items[static_cast<std::size_t>(line)]->level - 1) * 22;
        for (int x = left; x < left + 20; ++x)
            for (int y = place.top; y < place.bottom; ++y)
                colours.insert(ui.pixel(data.list_window, {x, y}));
        return colours;
    };
    // A blank of one colour gives a set of one, and a plain figure on a plain ground gives two.
    // More than two colours therefore means that a picture was drawn.
    EXPECT_GT(picture_colours(1).size(), 2u) << "a picture, not a blank";
    EXPECT_NE(picture_colours(0), picture_colours(1)) << "the application's and the window's differ";

    SendMessage(data.sheet_window, WM_COMMAND, pa_command_collapse);
    EXPECT_EQ(data.list->items.size(), 1u);
    // The list control is counted as well as the sheet's own items, since lines left in the
    // control would have no item behind them.
    EXPECT_EQ(SendMessage(data.list_window, LB_GETCOUNT), 1);
}

// A library path too long for its cell keeps its end, the file's name, behind "..."; one that fits stays whole.
TEST_F(ApplicationPainter, ALongLibraryPathKeepsItsFileName)
{
    build_shop("hello");
    PaSheetData& data = open_shop();
    ClientDC dc(data.sheet_window);
    // The widths depend on the font, so the list's font is selected before anything is measured.
    // The previous font is selected back at the end, before the device context goes away.
    const HFONT previous = SelectObject(dc, SYS_GET_LIST_FONT(*context));
    const std::string path = "/home/someone/projects/korvane/build/sample/orders.kvl";
    const int whole = GetTextExtent(dc, path).cx;
    EXPECT_EQ(pa_fit_path(dc, path, whole), path);
    // The widths are one pixel too few for the whole path, half of it, and exactly what one folder
    // and the file name need. The last is the edge at which a shortened text still just fits.
    for (const int width : {whole - 1, whole / 2, GetTextExtent(dc, ".../sample/orders.kvl").cx}) {
        const std::string shown = pa_fit_path(dc, path, width);
        EXPECT_TRUE(shown.starts_with("...") && shown.ends_with("/orders.kvl")) << shown;
        EXPECT_LE(GetTextExtent(dc, shown).cx, width) << shown;
    }
    // At a width of 5 not even the shortest form fits. The result is then wider than asked for,
    // which is why its width is not checked here as it is above.
    EXPECT_EQ(pa_fit_path(dc, path, 5), ".../orders.kvl") << "the file's name is kept when nothing fits";
    SelectObject(dc, previous);
}

// A sheet narrower than the details panel still shows the date and the size whole: their cells move left.
TEST_F(ApplicationPainter, ANarrowSheetShowsTheDetailsWhole)
{
    build_shop("hello");
    PaSheetData& data = open_shop();
    const RECT frame = GetWindowRect(data.painter_window);
    // The frame keeps its height and becomes 440 pixels wide, too narrow for the panel's usual
    // places.
    MoveWindow(data.painter_window, 0, 0, 440, frame.height(), true);
    ui.settle();
    ui.screenshot("application_narrow", data.painter_window);
    const PaListItem& item = *data.list->items.front();
    const RECT client = GetClientRect(data.sheet_window);
    const RECT list = window_rect_in_parent(data.list_window);
    ClientDC dc(data.sheet_window);
    const HFONT previous = SelectObject(dc, SYS_GET_LIST_FONT(*context));
    const TEXTMETRIC font = GetTextMetrics(dc);
    // The date on the first row and the size on the second, each the last text of its row, in the text colour
    // where the labels are in the caption's.
    const struct {
        const std::string& text;
        int row;
    } values[] = {{item.modified_text, 0}, {item.size_text, 1}};
    for (const auto& [text, row] : values) {
        // The rows are set out in eighths of the font's height, below the list. With a height of
        // 16, row 0 starts 2 * 16 / 8 = 4 pixels down and row 1 starts 12 * 16 / 8 = 24.
        const int top = list.bottom + (2 + 10 * row) * font.tmHeight / 8;
        int label_end = -1;
        int first_ink = -1;
        int last_ink = -1;
        for (int x = 0; x < client.right; ++x) {
            for (int y = top; y < top + font.tmHeight; ++y) {
                const COLORREF colour = ui.pixel(data.sheet_window, {x, y});
                const int red = GetRValue(colour), green = GetGValue(colour), blue = GetBValue(colour);
                // The columns are scanned from left to right. A pixel clearly bluer than it is red
                // or green belongs to a label, and it discards the ink found so far, so what
                // remains at the end is the text to the right of the row's last label.
                if (blue > red + 40 && blue > green + 40) {
                    label_end = x;
                    first_ink = -1;
                } else if (red < 160 && green < 160 && blue < 160 && label_end >= 0) {
                    // Dark pixels count once a label has been passed. The first one after it is
                    // kept as the start, and the end moves along with every further one.
                    first_ink = first_ink < 0 ? x : first_ink;
                    last_ink = x;
                }
            }
        }
        ASSERT_GE(first_ink, 0) << text << " is drawn";
        // The distance between the outer columns is one less than the width of the ink, and the
        // measured extent includes blank space beside the letters. The 3 covers both: ink from
        // column 100 to 157 passes for an extent of 60.
        EXPECT_GE(last_ink - first_ink + 3, GetTextExtent(dc, text).cx) << text << " is whole";
        // The last column of the sheet must stay free of ink, since text that reached it might
        // have been cut off there.
        EXPECT_LT(last_ink, client.right - 1) << text;
    }
    SelectObject(dc, previous);
}

TEST_F(ApplicationPainter, AnInheritedWindowShowsItsAncestorsAndOpensInItsPainter)
{
    delete_file(shop);
    ProjectBuilder builder(shop);
    ASSERT_TRUE(builder.build_library({{"shop.sra",
                                           "global type shop from application\nend type\nglobal shop shop\n"
                                           "on shop.open\nopen(w_child)\nend on\n"},
        {"w_main.srw", window_source("base")},
        {"w_child.srw", "global type w_child from w_main\nend type\nglobal w_child w_child\n"}}));
    PaSheetData& data = open_shop();
    SendMessage(data.sheet_window, WM_COMMAND, pa_command_expand);
    ui.settle();
    // The two lines are the application and w_child. w_main is needed as its ancestor but gets no
    // line of its own; the child is marked as inherited, and the hierarchy dialog names the
    // ancestor.
    ASSERT_EQ(data.list->items.size(), 2u);
    const PaListItem& child = *data.list->items[1];
    EXPECT_EQ(child.name, "w_child");
    EXPECT_TRUE(child.inherited);
    ui.screenshot("application_tree_inherited", data.painter_window);

    // The commands act on the selected line, so the selection is set before the command is sent.
    SendMessage(data.list_window, LB_SETCURSEL, 1);
    ui.start([&] { SendMessage(data.sheet_window, WM_COMMAND, pa_command_hierarchy); });
    const HWND dialog = ui.find("Object Hierarchy for w_child");
    ASSERT_TRUE(dialog);
    const HWND list = GetDlgItem(dialog, 3000);
    ASSERT_EQ(SendMessage(list, LB_GETCOUNT), 2);
    const auto line = [&](int index) {
        // LB_GETTEXTLEN leaves out the closing null while LB_GETTEXT writes it. The string keeps a
        // null behind its last character in any case, so the buffer is just large enough.
        std::string text(static_cast<std::size_t>(SendMessage(list, LB_GETTEXTLEN, index)), '\0');
        SendMessage(list, LB_GETTEXT, index, to_lparam(text.data()));
        return text;
    };
    EXPECT_EQ(line(0), "w_main");
    EXPECT_EQ(line(1), "  w_child");
    ui.press(VK_RETURN);
    ASSERT_FALSE(ui.is_running());

    // The application line has no painter to go to; a window opens in the window painter.
    pw_register_painter();
    SendMessage(data.list_window, LB_SETCURSEL, 0);
    SendMessage(data.sheet_window, WM_COMMAND, pa_command_go_to_painter);
    // The beep is the whole answer on the application's line. The count is exact, so an earlier
    // refused command would show here as well.
    EXPECT_EQ(ui.beeps(), 1);
    // From the right button's menu, on the line under the pointer.
    RECT child_line{};
    SendMessage(data.list_window, LB_GETITEMRECT, 1, to_lparam(&child_line));
    ui.right_click(data.list_window, {child_line.left + 20, (child_line.top + child_line.bottom) / 2});
    ASSERT_TRUE(ui.choose_menu({}, {"Go To Painter"}));
    ui.settle();
    const HWND painter{static_cast<std::uint16_t>(SYS_SEND_FRAME_MESSAGE(*context, sysm_find_sheet, 1037))};
    ASSERT_TRUE(painter);
    EXPECT_EQ(kvws_find_sheet(painter)->main_object.entry_name, "w_child");
}

TEST_F(ApplicationPainter, AnExecutableRunsAloneAndFollowsAChange)
{
    build_shop("first");
    PaSheetData& data = open_shop();
    const std::string executable = scratch_path("apps/shop.exe");
    // The closure works the dialog from start to end and is called twice. It sets the box's answer
    // before clicking OK, because a question would come up while the click is still being handled.
    const auto create = [&] {
        ui.start([&] { SendMessage(data.sheet_window, WM_COMMAND, pa_command_create_executable); });
        const HWND dialog = ui.find("Create Executable");
        ASSERT_TRUE(dialog);
        EXPECT_EQ(GetDlgItemText(dialog, file_dialog::name_edit), "shop.exe");
        EXPECT_EQ(GetDlgItemText(dialog, file_dialog::folder_text), scratch_path("apps"))
            << "the folder of the default library";
        ui.screenshot("application_executable", dialog);
        SetDlgItemText(dialog, 1152, scratch_path("apps/shop.bin"));
        ui.answer_box(IDYES);
        ui.click(GetDlgItem(dialog, IDOK));
        ui.settle();
        ASSERT_FALSE(ui.is_running());
        ASSERT_TRUE(file_exists(executable)) << "another suffix becomes exe";
    };
    const auto run_moved = [&] {
        make_folders(scratch_path("elsewhere"));
        const std::string moved = scratch_path("elsewhere/shop.exe");
        delete_file(moved);
        // The file is moved and not copied, so the build folder no longer has one. When create
        // runs again, the check that the executable exists therefore speaks of a new file.
        EXPECT_TRUE(rename_file(executable, moved));
        const CommandResult result = run_command("cd / && KORVANE_DISPLAY=offscreen '" + moved + "' 2>&1");
        return result.output;
    };
    create();
    EXPECT_NE(run_moved().find("first"), std::string::npos);

    // The window painter changes the window's title and saves it.
    pw_register_painter();
    const PlObjectRequest window{.name = "w_main", .library = shop, .mode = PlOpenMode::Open};
    const HWND painter = sys_open_painter_command(*context, sys_painter_window, &window);
    ui.settle();
    KvwsSheet* painted = painter ? kvws_find_sheet(painter) : nullptr;
    ASSERT_TRUE(painted);
    EXPECT_EQ(painted->main_object.title, "first");
    ui.start([&] { SendMessage(painted->sheet_window, WM_COMMAND, 5011); });
    const HWND style = ui.find("Window Style");
    ASSERT_TRUE(style);
    SetDlgItemText(style, 5116, "second");
    ui.click(GetDlgItem(style, IDOK));
    ASSERT_FALSE(ui.is_running());
    // The new title is in the painter until this save. The painter is then closed before the
    // second build, which takes the window from the library.
    ASSERT_TRUE(KVWS_GROUPSAVE(*painted, false));
    SendMessage(context->mdi_client, WM_MDIDESTROY, painted->main_window.value);
    ui.settle();
    create();
    const std::string output = run_moved();
    EXPECT_NE(output.find("second"), std::string::npos) << output;
}

// The old executable stays until a new one is whole: a build that fails after the user agreed to replace it,
// at the link or at its resources, leaves the old one as it was and nothing beside it.
TEST_F(ApplicationPainter, AFailedBuildKeepsTheOldExecutable)
{
    build_shop("first");
    const std::string executable = scratch_path("apps/shop.exe");
    delete_file(executable);
    // The resource list names a file that is not in the folder, so it is the reading of the
    // resources that fails and not the link.
    write_file(scratch_path("apps/missing.kvr"), "logo.bmp\r\n");
    PaSheetData& data = open_shop();
    const auto create = [&](std::string_view resources) {
        ui.start([&] { SendMessage(data.sheet_window, WM_COMMAND, pa_command_create_executable); });
        const HWND dialog = ui.find("Create Executable");
        EXPECT_TRUE(dialog);
        SetDlgItemText(dialog, 3043, resources);
        ui.answer_box(IDYES); // "Replace existing ...?"
        ui.click(GetDlgItem(dialog, IDOK));
        ui.settle();
        // A successful build ends the dialog and a failed one leaves it open. Cancel closes it in
        // that case, so that the next call starts with a fresh dialog.
        const bool built = !ui.is_running();
        if (!built) {
            ui.click(GetDlgItem(dialog, IDCANCEL));
            ui.settle();
        }
        return built;
    };
    ASSERT_TRUE(create(""));
    const std::optional<std::string> old = read_whole_file(executable);
    // The optional must hold something here: if the file could not be read, two empty results
    // would compare equal below and the checks would prove nothing.
    ASSERT_TRUE(old);

    const auto leftovers = [&] {
        std::vector<std::string> names;
        // A build that stopped halfway would leave a file with this beginning beside the
        // executable. The list must be empty after either failure.
        for (const FileInfo& file : list_folder(scratch_path("apps"), ".kvdraft*"))
            names.push_back(file.name);
        return names;
    };
    EXPECT_FALSE(create(scratch_path("apps/missing.kvr"))) << "a resource that is not there fails the build";
    EXPECT_THAT(ui.boxes().back().text, testing::HasSubstr("logo.bmp"));
    EXPECT_EQ(read_whole_file(executable), old);
    EXPECT_TRUE(leftovers().empty());

    // The application opens a window that is gone.
    for (const char* entry : {"w_child.srw", "w_child.win", "w_main.srw", "w_main.win"}) {
        LibraryHandle library = LMI_OPEN_LIBRARY(shop, LibraryMode::read_write);
        ASSERT_TRUE(library);
        ASSERT_EQ(LMI_DELETE_ENTRY(*library, entry), LmiResult::ok) << entry;
    }
    EXPECT_FALSE(create("")) << "the link fails";
    EXPECT_EQ(read_whole_file(executable), old);
    EXPECT_TRUE(leftovers().empty());
}

// A structure changed so that the objects compiled against it no longer compile: bringing them up to date
// fails, so they are not linked as they were compiled before. What fails is listed, the dialog stays and no
// executable is written, as a build of the same sources fails.
TEST_F(ApplicationPainter, ObjectsThatNoLongerCompileAreListedAndNoExecutableIsWritten)
{
    build_structure_shop();
    PaSheetData& data = open_shop();
    rename_field_b();
    // The entry is taken after the structure has changed but before the build, so it is the
    // function as it was compiled against the old field. The failed build must not replace it.
    const std::string compiled_function = stored("f_get.fun");
    ASSERT_FALSE(compiled_function.empty());

    const std::string executable = scratch_path("apps/shop.exe");
    delete_file(executable);
    ui.start([&] { SendMessage(data.sheet_window, WM_COMMAND, pa_command_create_executable); });
    const HWND dialog = ui.find("Create Executable");
    ASSERT_TRUE(dialog);
    ui.click(GetDlgItem(dialog, IDOK));
    ui.settle();
    EXPECT_TRUE(ui.is_running()) << "the dialog stays";
    EXPECT_FALSE(file_exists(executable));
    const HWND errors = ui.find("Compile Errors");
    ASSERT_TRUE(errors) << "what fails is listed";
    ui.screenshot("executable_compile_errors", {});
    std::vector<std::string> shown;
    // The rows of every child that has any are gathered into one list, so the checks below do not
    // depend on which child shows the errors or on their order.
    for (HWND child : child_windows(errors))
        for (int row = 0; row < SendMessage(child, LB_GETCOUNT); ++row)
            shown.push_back(list_text(child, row));
    EXPECT_THAT(shown, testing::Contains(testing::StartsWith("f_get.srf:1: C0019: Incompatible field b")));
    EXPECT_THAT(shown, testing::Contains(testing::StartsWith("w_main.srw:3: C0019: Incompatible field b")));
    EXPECT_THAT(shown, testing::Not(testing::Contains(testing::HasSubstr("f_spare"))))
        << "a function that the application does not use is no concern of the build";
    EXPECT_EQ(stored("f_get.fun"), compiled_function) << "the stale compiled entry is kept as it was";
    // The list of errors and the dialog are separate windows. The list is closed first, and Cancel
    // then ends the command, which must still leave no executable behind.
    ui.close(errors);
    ui.settle();
    ui.click(GetDlgItem(dialog, IDCANCEL));
    ui.settle();
    EXPECT_FALSE(ui.is_running());
    EXPECT_FALSE(file_exists(executable));
    EXPECT_TRUE(list_folder(scratch_path("apps"), ".kvdraft*").empty()) << "nothing is left beside it";
}

// Run brings the same objects up to date as Create Executable does: what no longer compiles is listed and the
// application does not start, rather than running as it was compiled before and stopping at the changed field.
TEST_F(ApplicationPainter, RunListsTheObjectsThatNoLongerCompileAndDoesNotStart)
{
    build_structure_shop();
    open_shop();
    rename_field_b();
    const std::string compiled_window = stored("w_main.win");
    ASSERT_FALSE(compiled_window.empty());

    // The sheet has the focus after the structure painter has closed, so the key reaches it. It is
    // pressed under ui.start because the command may hold its caller while a window is up.
    ui.start([&] { ui.press('R', with_control); });
    ui.settle();
    const HWND errors = ui.find("Compile Errors");
    ASSERT_TRUE(errors) << (ui.boxes().empty() ? "no list" : ui.boxes().back().text);
    std::vector<std::string> shown;
    for (HWND child : child_windows(errors))
        for (int row = 0; row < SendMessage(child, LB_GETCOUNT); ++row)
            shown.push_back(list_text(child, row));
    EXPECT_THAT(shown, testing::Contains(testing::StartsWith("f_get.srf:1: C0019: Incompatible field b")));
    EXPECT_THAT(shown, testing::Contains(testing::HasSubstr("w_main.srw:")));
    ui.close(errors);
    ui.settle();
    EXPECT_FALSE(ui.is_running());
    // All the boxes are looked through and not just the last, since a message from a started
    // program could have been followed by another.
    for (const ShownBox& box : ui.boxes())
        EXPECT_THAT(box.text, testing::Not(testing::HasSubstr("R0013"))) << "the application did not start";
    EXPECT_EQ(stored("w_main.win"), compiled_window) << "the stale compiled entry is kept as it was";
}

// A Gridform that another one's column drops down is reached only through that column, and is
// delivered all the same: the executable runs without the library that holds it.
TEST_F(ApplicationPainter, AnExecutableHoldsTheGridformsThatItsGridformsDropDown)
{
    delete_file(shop);
    // Both Gridforms share this head and differ in their table and columns. The chain has one link
    // at each step: the control in w_main names d_outer in its DataObject, and the column of
    // d_outer names d_inner in ddgf.name.
    const std::string gridform_head = "release 3;\ngridform(units=1 processing=0 color=16777215)\ndetail(height=18)\n";
    ProjectBuilder builder(shop);
    ASSERT_TRUE(builder.build_library({{"shop.sra",
                                           "global type shop from application\nend type\nglobal shop shop\n"
                                           "on shop.open\nopen(w_main)\nend on\n"},
        {"w_main.srw",
            "forward\nglobal type w_main from window\nend type\ntype gf_1 from gridform within w_main\nend type\n"
            "end forward\n\nglobal type w_main from window\ngf_1 gf_1\nend type\nglobal w_main w_main\n\n"
            "on w_main.create\nthis.gf_1=create gf_1\nthis.Control[]={gf_1}\nend on\n\n"
            "type gf_1 from gridform within w_main\nint Width=400\nint Height=200\nstring DataObject=\"d_outer\"\n"
            "end type\n"},
        {"d_outer.srd",
            gridform_head
                + "table(column=(type=number name=customer_id dbname=\"customer_id\"))\n"
                  "column(band=detail id=1 alignment=\"0\" x=\"3\" y=\"1\" width=\"160\" height=\"16\"\n"
                  "  ddgf.name=d_inner ddgf.displaycolumn=name ddgf.datacolumn=id)\n"},
        {"d_inner.srd",
            gridform_head
                + "table(column=(type=number name=id dbname=\"id\")\n  column=(type=char(40) name=name dbname=\"name\"))\n"
                  "column(band=detail id=2 alignment=\"0\" x=\"3\" y=\"1\" width=\"160\" height=\"16\")\n"}}))
        << (builder.errors().empty() ? "" : builder.errors().front());
    PaSheetData& data = open_shop();
    const std::string executable = scratch_path("apps/shop.exe");
    delete_file(executable);
    ui.start([&] { SendMessage(data.sheet_window, WM_COMMAND, pa_command_create_executable); });
    const HWND dialog = ui.find("Create Executable");
    ASSERT_TRUE(dialog);
    ui.click(GetDlgItem(dialog, IDOK));
    ui.settle();
    ASSERT_FALSE(ui.is_running());
    std::vector<LmiEntryInfo> entries;
    // The executable opens as a library itself, so its entries can be listed without running it.
    // If it did not open, the list would stay empty and both checks below would fail.
    if (LibraryHandle built = LMI_OPEN_LIBRARY(executable, LibraryMode::read))
        LMI_LIST_ENTRIES_WITH_COMMENTS(*built, ".*", entries);
    std::set<std::string> names;
    for (const LmiEntryInfo& entry : entries)
        names.insert(entry.name);
    EXPECT_TRUE(names.contains("d_outer.gfo"));
    EXPECT_TRUE(names.contains("d_inner.gfo")) << "the Gridform that d_outer's column drops down";
}

// The library painter builds the ".kvd" of a library of the search path, and Create Executable
// leaves that library out of the executable. The executable then runs from whatever ".kvd" lies
// beside it, so a rebuilt one alone brings a change.
TEST_F(ApplicationPainter, AnExecutableRunsTheDynamicLibraryTheLibraryPainterBuilt)
{
    build_shop("first");
    const std::string parts = scratch_path("apps/parts.kvl");
    delete_file(parts);
    ASSERT_EQ(LMI_CREATE_LIBRARY(parts), LmiResult::ok);
    // Source and compiled entry are both moved, by copying and then deleting, so that w_main is
    // left in one library alone. The delete comes after a checked copy, so a failure does not lose
    // the entry.
    const auto move_main = [&](const std::string& from, const std::string& to) {
        for (const char* entry : {"w_main.srw", "w_main.win"}) {
            ASSERT_EQ(LMI_COPY_ENTRY(entry, {}, from, to), LmiResult::ok) << entry;
            LibraryHandle library = LMI_OPEN_LIBRARY(from, LibraryMode::read_write);
            ASSERT_TRUE(library);
            ASSERT_EQ(LMI_DELETE_ENTRY(*library, entry), LmiResult::ok);
        }
    };
    move_main(shop, parts);
    // The path is written before the application is opened, because opening reads it. The count of
    // two libraries below confirms that the list was made from the new path.
    pa_write_search_path(*context, shop, "shop", shop + ";" + parts + ";");
    write_file(scratch_path("apps/logo.bmp"), "pixels");
    write_file(scratch_path("apps/parts.kvr"), "logo.bmp\r\n");
    // The resource list and its "logo.bmp" are both given without a folder, so the current folder
    // has to be the one that holds them.
    set_current_folder(scratch_path("apps"));
    PaSheetData& data = open_shop();
    ASSERT_EQ(OB_GET_LIBLIST(*context->ob_context).size(), 2u);

    pl_register_painter();
    const std::string dynamic = scratch_path("apps/parts.kvd");
    delete_file(dynamic);
    const auto build_dynamic = [&] {
        ui.start([&] { sys_open_painter_command(*context, 1010, nullptr); });
        ui.settle();
        PlSheet* library_sheet = pl_sheet(sys_active_sheet(*context));
        ASSERT_TRUE(library_sheet);
        // The library is brought into view and its row looked up on each call, as the tree is new
        // each time. The click, 60 pixels in, selects it, and the menu command then works on the
        // selected library.
        const int row = pl_row_of(*library_sheet, pl_show_library(*library_sheet, parts));
        ASSERT_GE(row, 0);
        RECT place{};
        SendMessage(library_sheet->tree, LB_GETITEMRECT, static_cast<WPARAM>(row), to_lparam(&place));
        ui.click(library_sheet->tree, {place.left + 60, (place.top + place.bottom) / 2});
        ui.answer_box(IDYES);
        ASSERT_TRUE(ui.choose_menu(context->frame, {"Utilities", "Build Dynamic Library..."}));
        const HWND dialog = ui.find("Build Dynamic Runtime Library");
        ASSERT_TRUE(dialog);
        EXPECT_EQ(GetDlgItemText(dialog, file_dialog::name_edit), "parts.kvl") << "the selected library";
        ui.screenshot("library_painter_build_dynamic_dialog", dialog);
        SetDlgItemText(dialog, 6860, "parts.kvr");
        ui.click(GetDlgItem(dialog, IDOK));
        ui.settle();
        ASSERT_FALSE(IsWindow(dialog)) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
        // The library sheet is closed so that the second call starts with a new one, which shows
        // the library as it is after w_main has changed.
        SendMessage(context->mdi_client, WM_MDIDESTROY, library_sheet->window.value);
        ui.settle();
    };
    build_dynamic();
    std::vector<LmiEntryInfo> built;
    if (LibraryHandle library = LMI_OPEN_LIBRARY(dynamic, LibraryMode::read))
        LMI_LIST_ENTRIES_WITH_COMMENTS(*library, ".*", built);
    Names names;
    for (const LmiEntryInfo& entry : built)
        names.push_back(entry.name);
    // Only the compiled w_main.win is delivered, not its source, together with the resource that
    // parts.kvr names.
    EXPECT_EQ(names, (Names{"logo.bmp", "w_main.win"}));

    const std::string executable = scratch_path("apps/shop.exe");
    delete_file(executable);
    ui.start([&] { SendMessage(data.sheet_window, WM_COMMAND, pa_command_create_executable); });
    const HWND dialog = ui.find("Create Executable");
    ASSERT_TRUE(dialog);
    const HWND libraries = GetDlgItem(dialog, 3039);
    const LRESULT line = SendMessage(libraries, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), to_lparam(parts.c_str()));
    ASSERT_GE(line, 0);
    // Selecting a library in this list marks it as one to be left out of the executable. Without
    // the mark w_main would be linked in, and the first run below would show its greeting.
    SendMessage(libraries, LB_SETSEL, 1, line);
    ui.click(GetDlgItem(dialog, IDOK));
    ui.settle();
    ASSERT_FALSE(ui.is_running());
    ASSERT_TRUE(file_exists(executable));

    const std::string elsewhere = scratch_path("kvd_elsewhere");
    make_folders(elsewhere);
    for (const char* file : {"shop.exe", "parts.kvd"})
        delete_file(join_path(elsewhere, file));
    ASSERT_TRUE(rename_file(executable, join_path(elsewhere, "shop.exe")));
    const auto run_moved = [&] {
        return run_command("cd / && KORVANE_DISPLAY=offscreen '" + join_path(elsewhere, "shop.exe") + "' 2>&1");
    };
    // The dynamic library is still in the build folder, and the program is started from the root,
    // so w_main is out of its reach. The same executable shows the greeting once the library lies
    // beside it.
    const CommandResult without = run_moved();
    EXPECT_EQ(without.output.find("first"), std::string::npos) << "w_main is not inside the executable";
    ASSERT_TRUE(rename_file(dynamic, join_path(elsewhere, "parts.kvd")));
    EXPECT_NE(run_moved().output.find("first"), std::string::npos);

    // w_main changes in its library; only the dynamic library is built again.
    pw_register_painter();
    const PlObjectRequest window{.name = "w_main", .library = parts, .mode = PlOpenMode::Open};
    const HWND painter = sys_open_painter_command(*context, sys_painter_window, &window);
    ui.settle();
    KvwsSheet* painted = painter ? kvws_find_sheet(painter) : nullptr;
    ASSERT_TRUE(painted);
    ui.start([&] { SendMessage(painted->sheet_window, WM_COMMAND, 5011); });
    const HWND style = ui.find("Window Style");
    ASSERT_TRUE(style);
    SetDlgItemText(style, 5116, "second");
    ui.click(GetDlgItem(style, IDOK));
    ASSERT_FALSE(ui.is_running());
    ASSERT_TRUE(KVWS_GROUPSAVE(*painted, false));
    SendMessage(context->mdi_client, WM_MDIDESTROY, painted->main_window.value);
    ui.settle();
    build_dynamic();
    // The old library is replaced by the one just built, while the executable stays the file made
    // before the change. "second" in the output can therefore come from the library alone.
    delete_file(join_path(elsewhere, "parts.kvd"));
    ASSERT_TRUE(rename_file(dynamic, join_path(elsewhere, "parts.kvd")));
    const CommandResult changed = run_moved();
    EXPECT_NE(changed.output.find("second"), std::string::npos) << changed.output;
}

// The keys of the sheet: + and - expand and collapse the tree, Ctrl+T updates.
TEST_F(ApplicationPainter, TheSheetsKeysExpandCollapseAndUpdate)
{
    build_shop("hello");
    PaSheetData& data = open_shop();
    ASSERT_EQ(data.list->items.size(), 1u);
    // The keys go to whatever has the focus after the sheet opens. The list grows from one line to
    // two and back, which is the same effect as the Expand and Collapse commands have.
    ui.type("+");
    EXPECT_EQ(data.list->items.size(), 2u);
    ui.type("-");
    EXPECT_EQ(data.list->items.size(), 1u);
    data.application->icon_name = "Information!";
    data.application->modified = true;
    // The handle is copied before the key is pressed, because Ctrl+T saves the application and
    // closes its sheet.
    const HWND painter = data.painter_window;
    ui.press('T', with_control);
    EXPECT_TRUE(ui.boxes().empty());
    EXPECT_FALSE(IsWindow(painter));
}

// Shift+F10 and the context key open the popup that the right button gives, for the selected item.
TEST_F(ApplicationPainter, ThePopupKeysOpenTheSelectedItemsPopup)
{
    struct Case {
        int key;
        unsigned modifiers;
    };
    for (const Case& keys : {Case{VK_F10, with_shift}, Case{VK_APPS, no_modifiers}}) {
        SCOPED_TRACE(keys.key);
        build_shop("hello");
        pw_register_painter();
        PaSheetData& data = open_shop();
        ui.type("+");
        ASSERT_EQ(data.list->items.size(), 2u);
        // The selection starts on the application, so one step down puts it on w_main. The window
        // opened at the end shows that the popup belonged to that line.
        ui.press(VK_DOWN);
        ui.press(keys.key, keys.modifiers);
        ASSERT_EQ(open_popup_menus().size(), 1u);
        ui.screenshot("application_popup_by_keys", data.painter_window);
        ASSERT_TRUE(ui.choose_menu({}, {"Go To Painter"}));
        ui.settle();
        const HWND painter{static_cast<std::uint16_t>(SYS_SEND_FRAME_MESSAGE(*context, sysm_find_sheet, 1037))};
        ASSERT_TRUE(painter);
        EXPECT_EQ(kvws_find_sheet(painter)->main_object.entry_name, "w_main");
        // Both painters are closed before the next pass. A window painter left open would be found
        // by the check above even if the second key had opened nothing.
        SendMessage(painter, WM_CLOSE);
        SendMessage(data.painter_window, WM_CLOSE);
        ui.settle();
    }
}

} // namespace
} // namespace kv::test
