// An object is open for change in one sheet at a time, and a save asks before it replaces what another
// program stored after the sheet opened the object. One whose scripts do not all compile opens to be mended.
#include "frame/frame.h"
#include "frame/frame_state.h"
#include "frame/messages.h"
#include "frame/registry.h"
#include "frame/sheets.h"

#include "frame/current_application.h"
#include "frame/objects/object_list.h"
#include "frame/services.h"
#include "library/library.h"
#include "objmgr/group_table.h"
#include "objmgr/library_list.h"
#include "objmgr/source_entry.h"
#include "painters/library/dialogs/object_browser.h"
#include "painters/library/operations.h"
#include "painters/library/sheet/sheet.h"
#include "painters/script/sheet.h"
#include "platform/commdlg/common_dialogs.h"
#include "platform/controls/edit.h"
#include "platform/controls/list_box.h"
#include "platform/gdi/text_out.h"
#include "platform/kernel/file.h"
#include "platform/kernel/path.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "platform/user/message_box.h"
#include "platform/user/window.h"
#include "programs/painters.h"
#include "programs/project_builder.h"
#include "shared/environment_profile.h"
#include "support/menu_hints.h"
#include "support/sandbox.h"
#include "support/ui_driver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

namespace kv {
namespace {

// The capitalised word One stands only in the title, so tests can find it and swap in Theirs to
// get another program's version, and later tell the two apart by the title. If the word were taken
// out of this text, find would return npos and the replace in those tests would throw
// std::out_of_range.
constexpr std::string_view window_text = "global type w_one from window\r\nint Width=400\r\nint Height=300\r\n"
                                         "boolean TitleBar=true\r\nstring Title=\"One\"\r\nend type\r\nglobal w_one "
                                         "w_one\r\n";

// One call keeps this window from compiling: Close(parent in cb_ok.clicked lacks its closing
// parenthesis. The forward part, the layout and the create script are whole, so there is a button
// for the script to belong to. The declaration before the call puts the bad line second in the
// script, so a caret left on the first line would make the test that mends it fail.
constexpr std::string_view broken_window =
    "forward\r\nglobal type w_broken from window\r\nend type\r\ntype cb_ok from commandbutton within w_broken\r\n"
    "end type\r\nend forward\r\n\r\nglobal type w_broken from window\r\nint Width=400\r\nint Height=300\r\n"
    "cb_ok cb_ok\r\nend type\r\nglobal w_broken w_broken\r\n\r\non w_broken.create\r\nthis.cb_ok=create cb_ok\r\n"
    "this.Control[]={this.cb_ok}\r\nend on\r\n\r\non w_broken.destroy\r\ndestroy(this.cb_ok)\r\nend on\r\n\r\n"
    "type cb_ok from commandbutton within w_broken\r\nint X=10\r\nint Y=10\r\nint Width=80\r\nint Height=24\r\n"
    "string Text=\"OK\"\r\nend type\r\n\r\non cb_ok.clicked\r\nint n\r\nClose(parent\r\nend on\r\n\r\n";

// The menu counterpart of the broken window: m_file.clicked ends in n = (1 with the parenthesis
// open, while the scripts that create m_broken and m_file are complete. The item therefore exists
// and Go To has a script to lead to.
constexpr std::string_view broken_menu =
    "forward\r\nglobal type m_broken from menu\r\nend type\r\ntype m_file from menu within m_broken\r\nend type\r\n"
    "end forward\r\n\r\nglobal type m_broken from menu\r\nm_file m_file\r\nend type\r\nglobal m_broken m_broken\r\n\r\n"
    "on m_broken.create\r\nm_broken=this\r\nthis.m_file=create m_file\r\nthis.Item[]={m_file}\r\nend on\r\n\r\n"
    "on m_broken.destroy\r\ndestroy(this.m_file)\r\nend on\r\n\r\ntype m_file from menu within m_broken\r\nend type\r\n"
    "\r\non m_file.create\r\nthis.Text=\"&File\"\r\nend on\r\n\r\non m_file.clicked\r\nint n\r\nn = (1\r\nend on\r\n\r\n";

// Each test runs against a scratch library of its own with an application and one object of each
// of six kinds, in an environment opened on it. Two habits run through the tests. An answer to a
// message box is queued before the action that raises the box, and the boxes seen so far stay in
// ui.boxes(), so a test notes their number first and then checks how many were added.
class OpenObjects : public ::testing::Test {
protected:
    // The order matters: old files go first, then the library is built, then the painters are
    // registered, and only then is the environment opened on the finished library. A fatal failure
    // here makes googletest skip the test body but still run TearDown, which is why that one
    // checks the context.
    void SetUp() override
    {
        // The profile and the library are files, so they would outlast the test that wrote them.
        // Deleting both keeps one test's settings and stored objects out of the next.
        delete_file(environment_profile_path());
        delete_file(library);
        ProjectBuilder builder(library);
        // The entries are given as sources only, yet tests later address the built form as well,
        // for example w_one.win beside w_one.srw, so the build has to compile them. A new object
        // kind needs its entry here before a test can open it. The error list is read only when
        // the build fails.
        ASSERT_TRUE(builder.build_library({
            {"app.sra", "global type app from application\nend type\nglobal app app\n"},
            {"w_one.srw", std::string(window_text)},
            {"m_one.srm",
                "forward\nglobal type m_one from menu\nend type\ntype m_file from menu within m_one\nend type\n"
                "end forward\n\nglobal type m_one from menu\nm_file m_file\nend type\nglobal m_one m_one\n\n"
                "on m_one.create\nm_one=this\nthis.m_file=create m_file\nthis.Item[]={m_file}\nend on\n\n"
                "on m_one.destroy\ndestroy(this.m_file)\nend on\n\ntype m_file from menu within m_one\nend type\n\n"
                "on m_file.create\nthis.Text=\"&File\"\nend on\n"},
            {"u_one.sru", "global type u_one from userobject\nint Width=200\nint Height=100\nend type\n"},
            {"s_one.srs", "global type s_one from structure\nstring text\nend type\n"},
            {"f_one.srf",
                "global type f_one from function_object\nend type\n\nforward prototypes\nglobal function "
                "long f_one (long n)\nend prototypes\n\nglobal function long f_one (long n);return n\n"
                "end function\n"},
            {"d_one.srd",
                "release 3;\ngridform(units=1 processing=0 color=16777215)\ndetail(height=18)\n"
                "table(column=(type=number name=id dbname=\"id\"))\n"
                "column(band=detail id=1 alignment=\"0\" x=\"3\" y=\"1\" width=\"160\" height=\"16\")\n"},
        })) << builder.errors().front();
        // The registry belongs to no context: it is filled before there is one and has to be
        // cleared separately. Clearing it before registering keeps painters from an earlier test
        // from being there twice.
        sys_clear_painter_registry();
        register_painters();
        context = sys_open_environment({library, "app"});
        ASSERT_TRUE(context);
        // The filter goes through the member context at each message and does not keep the pointer
        // of the moment. The test that closes the environment and opens another therefore needs no
        // new filter.
        ui.set_message_filter([this](MSG& message) { return sys_translate_message(*context, message); });
        ui.settle();
    }

    void TearDown() override
    {
        // There is no context when SetUp stopped before opening the environment. The environment
        // is closed while the painters are still registered, and the registry is emptied after
        // that.
        if (context)
            sys_close_environment(*context);
        sys_clear_painter_registry();
    }

    // The painter's button, then the object typed into its Select dialog.
    HWND open_by_select(int command, std::string_view name)
    {
        // The command is started as a job because it stays inside its Select dialog until that is
        // answered, and the answer is typed by the lines that follow.
        ui.start([this, command] { sys_open_painter_command(*context, command, nullptr); });
        const HWND select = GetActiveWindow();
        // This is an EXPECT because the ASSERT macros return without a value and cannot be used in
        // a function that returns a window. A wrong dialog is reported and the method goes on.
        EXPECT_THAT(GetWindowText(select), testing::StartsWith("Select ")) << command;
        // The line end acts as Enter, so typing w_one and a line end both names the object and
        // accepts the dialog.
        ui.type(std::string(name) + "\n");
        ui.settle();
        return sys_active_sheet(*context);
    }

    // As the library painter and the error list open an object.
    HWND open_by_request(int command, std::string_view name)
    {
        // The request lives with the job: a painter that asks may still read it after the test moves on.
        ui.start([this, command,
                     request = PlObjectRequest{.name = std::string(name), .library = library, .command = command}] {
            // The pointer leads to the lambda's own copy of the request, not to a local of this
            // method, so it stays valid after the method has returned.
            sys_open_painter_command(*context, command, &request);
        });
        ui.settle();
        return sys_active_sheet(*context);
    }

    // Imports the source, and Go To on the first of its compile errors; the sheet then active.
    HWND go_to_after_import(std::string_view entry, std::string_view source)
    {
        // The method covers the whole way from a source to its sheet: it writes the source as an
        // export file, imports it as a job, presses Go To in the error list and returns the sheet
        // that is then in front. It returns a null window if no list came up.
        const std::string file = test::scratch_path(std::string(entry));
        // An export file begins with a header line that names its entry, such as
        // $KVExportHeader$w_broken.srw. The source follows on the next line. The header belongs to
        // the file alone; sources stored directly in a library go in without it.
        test::write_file(file, "$KVExportHeader$" + std::string(entry) + "\r\n" + std::string(source));
        ui.start([this, file] {
            PlRun importing{*context, context->frame};
            pl_import_files(importing, {file}, library);
        });
        const HWND errors = ui.find("Compile Errors");
        EXPECT_TRUE(errors) << entry;
        // Without the error list there is nothing to click. The failure has been recorded already,
        // and the null window makes the caller's ASSERT_TRUE stop the test.
        if (!errors)
            return {};
        ui.click(ui.find("Go To", errors));
        ui.settle();
        // Go To has to open the object without any question or complaint, though the object does
        // not compile. A box here would mean the painter refused the source or warned about it.
        EXPECT_TRUE(ui.boxes().empty()) << ui.boxes().front().text;
        return sys_active_sheet(*context);
    }

    // Reads the entry as it is in the library file now, independent of what an open sheet holds.
    // An entry that is not there reads as an empty string, which the test of a deleted object
    // relies on.
    std::string stored(std::string_view entry) { return stored_in(library, entry); }

    // It opens the file for every read and needs nothing from the fixture, so the same code serves
    // a second library such as the one off the search path.
    static std::string stored_in(const std::string& file, std::string_view entry)
    {
        std::string text;
        LibraryHandle handle = LMI_OPEN_LIBRARY(file, LibraryMode::read);
        lmi_load_entry(*handle, entry, text);
        return text;
    }

    // Another program stores the entry.
    void store_elsewhere(std::string_view entry, std::string_view text) { store_elsewhere_in(library, entry, text); }

    // The text goes straight into the library file, past every open sheet, which is what makes it
    // another program's version. The ASSERT ends only this helper: if storing fails, the failure
    // is recorded but the calling test runs on.
    static void store_elsewhere_in(const std::string& file, std::string_view entry, std::string_view text)
    {
        LibraryHandle handle = LMI_OPEN_LIBRARY(file, LibraryMode::read_write);
        // The bytes are stored exactly as given, with the length taken from the view and no
        // terminator added. Tests can therefore compare the entry with the same string afterwards.
        ASSERT_EQ(
            lmi_store_entry(*handle, entry, ByteSpan(reinterpret_cast<const std::uint8_t*>(text.data()), text.size())),
            LmiResult::ok);
    }

    std::string library = test::scratch_path("open_objects.kvl");
    // Members are destroyed in reverse order, so the driver, whose message filter uses the
    // context, goes before the context does. Keep the driver declared after it.
    std::unique_ptr<SysPainterContext> context;
    test::UiDriver ui;
};

// For each kind of object the test opens it, puts another sheet in front and asks for it twice
// more, once through the Select dialog and once by request. Both times the first sheet must come
// back and the number of sheets must stay the same.
TEST_F(OpenObjects, ASecondOpenBringsTheSheetThatHasTheObjectForward)
{
    const struct {
        int command;
        const char* name;
    } kinds[] = {
        {sys_painter_window, "w_one"},
        {sys_painter_menu, "m_one"},
        {sys_painter_user_object, "u_one"},
        {sys_painter_structure, "s_one"},
        {sys_painter_function, "f_one"},
        {sys_painter_gridform, "d_one"},
    };
    for (const auto& kind : kinds) {
        const HWND first = open_by_select(kind.command, kind.name);
        ASSERT_TRUE(first) << kind.name;
        EXPECT_THAT(GetWindowText(first), testing::HasSubstr(kind.name))
            << (ui.boxes().empty() ? "" : ui.boxes().back().text);
        // The sheet put in front must not be the one under test. For menus, structures and the
        // others w_one serves, but in the window round w_one is the object itself, so that round
        // asks for w_none, a name the library does not hold.
        const HWND other = open_by_request(sys_painter_window, kind.command == sys_painter_window ? "w_none" : "w_one");
        EXPECT_NE(sys_active_sheet(*context), first) << "another sheet comes in front, " << kind.name;
        // Counted after the other sheet is open, so any increase from here on is a second sheet
        // for the same object.
        const std::size_t sheets = sys_all_sheets(*context).size();

        EXPECT_EQ(open_by_select(kind.command, kind.name), first) << kind.name;
        EXPECT_EQ(sys_all_sheets(*context).size(), sheets) << "no second sheet, " << kind.name;
        // The Select round has just brought the first sheet forward. The other one is activated
        // again, or the request below would pass merely because the first sheet was in front
        // already.
        if (other && other != first)
            SendMessage(context->mdi_client, WM_MDIACTIVATE, other.value);
        EXPECT_EQ(open_by_request(kind.command, kind.name), first) << kind.name;
        EXPECT_EQ(sys_all_sheets(*context).size(), sheets) << kind.name;

        for (const HWND sheet : sys_all_sheets(*context)) {
            // The answer is queued for each sheet, since closing one may ask whether to save its
            // changes, and nothing is to be stored for the next round.
            ui.answer_box(IDNO);
            ui.close(sheet);
            ui.settle();
        }
        // The next kind has to start with no sheet at all: a leftover would change the counts and
        // could be the w_one sheet that the next round wants to open afresh.
        ASSERT_TRUE(sys_all_sheets(*context).empty()) << kind.name;
    }
}

// A sheet that waits for the script sheet it opened is reached through that one, which the user has to finish.
TEST_F(OpenObjects, ASheetThatWaitsForItsScriptSheetComesForwardThroughIt)
{
    const HWND painter = open_by_select(sys_painter_window, "w_one");
    ASSERT_TRUE(painter);
    // Ctrl+S in the window painter opens the script sheet, and from then on the painter waits for
    // it.
    ui.press('S', test::with_control);
    ui.settle();
    const HWND script = sys_active_sheet(*context);
    ASSERT_NE(script, painter);
    // The structure goes in front so that the request for w_one has something to do. If the script
    // sheet were still active, the check could not tell bringing it forward from leaving things
    // alone.
    open_by_select(sys_painter_structure, "s_one");
    ASSERT_NE(sys_active_sheet(*context), script);
    const std::size_t sheets = sys_all_sheets(*context).size();
    // The request names the window, yet the sheet returned is the script sheet and not the
    // painter's, because the painter cannot be used before its script is finished.
    EXPECT_EQ(open_by_request(sys_painter_window, "w_one"), script);
    EXPECT_EQ(sys_all_sheets(*context).size(), sheets);
}

TEST_F(OpenObjects, SavingOverWhatAnotherProgramStoredMeanwhileAsksFirst)
{
    // Three saves of one sheet follow: the first is refused with No, the second confirmed with
    // Yes, and the third must ask nothing. Together they show when a stored version counts as
    // foreign and when it stops doing so.
    const HWND sheet = open_by_select(sys_painter_window, "w_one");
    ASSERT_TRUE(sheet);
    // Replacing three characters at the place of One turns the title into Theirs and leaves
    // everything else as it was, so the title alone shows whose version is stored.
    const std::string theirs = std::string(window_text).replace(window_text.find("One"), 3, "Theirs");
    store_elsewhere("w_one.srw", theirs);

    ui.answer_box(IDNO);
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Save"}));
    ui.settle();
    ASSERT_FALSE(ui.boxes().empty());
    EXPECT_EQ(ui.boxes().back().text,
        "w_one has been changed in " + library
            + " since you opened it, by another program or painter.\nReplace that version with this one?");
    EXPECT_EQ(stored("w_one.srw"), theirs) << "No keeps what the other program stored";

    const std::size_t asked = ui.boxes().size();
    // No does not make the sheet accept the other version as known. The next save meets the same
    // difference and has to ask again, this time with Yes.
    ui.answer_box(IDYES);
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Save"}));
    ui.settle();
    EXPECT_EQ(ui.boxes().size(), asked + 1);
    EXPECT_THAT(stored("w_one.srw"), testing::HasSubstr("\"One\"")) << "Yes stores this sheet's window";

    // After Yes, what the sheet has written is the version that later saves are compared with. No
    // answer is queued here because no box may come.
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Save"}));
    ui.settle();
    EXPECT_EQ(ui.boxes().size(), asked + 1) << "what this sheet stored itself is replaced without a question";
}

// Each painter's File > Save of an object it has open asks, also when it saves under the name it opened.
TEST_F(OpenObjects, EveryPaintersSaveAsksBeforeReplacingWhatAnotherProgramStored)
{
    // The structure is not in this list, as its painter stores from a dialog, which has a test of
    // its own.
    const struct {
        int command;
        const char* name;
        const char* entry;
        const char* typed; // a function is stored once it has changed
    } kinds[] = {
        {sys_painter_window, "w_one", "w_one.srw", ""},
        {sys_painter_menu, "m_one", "m_one.srm", ""},
        {sys_painter_user_object, "u_one", "u_one.sru", ""},
        {sys_painter_function, "f_one", "f_one.srf", "\n"},
        {sys_painter_gridform, "d_one", "d_one.srd", ""},
    };
    for (const auto& kind : kinds) {
        const HWND sheet = open_by_select(kind.command, kind.name);
        ASSERT_TRUE(sheet) << kind.name;
        // The other version is the stored source with one more line end. The object stays the same
        // in meaning and still compiles, but the entry's text differs, and that must be enough for
        // the save to ask.
        const std::string theirs = stored(kind.entry) + "\r\n";
        store_elsewhere(kind.entry, theirs);
        // An empty string types nothing. The function gets a line end, which changes it and so
        // gives its save something to store.
        ui.type(kind.typed);

        const std::size_t asked = ui.boxes().size();
        ui.answer_box(IDNO);
        ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Save"})) << kind.name;
        ui.settle();
        ASSERT_EQ(ui.boxes().size(), asked + 1) << kind.name;
        EXPECT_THAT(ui.boxes().back().text, testing::StartsWith(std::string(kind.name) + " has been changed in "));
        EXPECT_EQ(stored(kind.entry), theirs) << "No keeps what the other program stored, " << kind.name;

        // The function still has its unsaved line end, since its save was refused, so closing it
        // can raise a question. No drops the change and keeps the following round independent.
        ui.answer_box(IDNO);
        ui.close(sheet);
        ui.settle();
        ASSERT_TRUE(sys_all_sheets(*context).empty()) << kind.name;
    }
}

// Save As under the object's own name asks once, in the Save dialog, however the painter then stores it.
TEST_F(OpenObjects, SaveAsOverWhatAnotherProgramStoredAsksOnce)
{
    const struct {
        int command;
        const char* name;
        const char* entry;
        const char* dialog;
    } kinds[] = {
        {sys_painter_window, "w_one", "w_one.srw", "Save Window"},
        {sys_painter_menu, "m_one", "m_one.srm", "Save Menu"},
        {sys_painter_user_object, "u_one", "u_one.sru", "Save User Object"},
    };
    for (const auto& kind : kinds) {
        // Two different questions can come up here: that the name exists already, and that the
        // stored version has changed since opening. The test allows the first and counts only the
        // second.
        const HWND sheet = open_by_select(kind.command, kind.name);
        ASSERT_TRUE(sheet) << kind.name;
        const std::string theirs = stored(kind.entry) + "\r\n";
        store_elsewhere(kind.entry, theirs);

        const std::size_t asked = ui.boxes().size();
        ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Save As..."})) << kind.name;
        const HWND save = GetActiveWindow();
        // The check comes before the click because the OK button is looked up in this very window.
        // The titles also show that each painter opened its own Save dialog.
        ASSERT_EQ(GetWindowText(save), kind.dialog);
        // Answers are used in the order in which the boxes appear, so these two cover the dialog's
        // questions. A further question at the moment of storing would show up in the count below.
        ui.answer_box(IDYES); // Replace existing?
        ui.answer_box(IDYES); // changed since you opened it
        ui.click(GetDlgItem(save, IDOK));
        ui.settle();
        ASSERT_FALSE(IsWindow(save)) << kind.name;
        // Only boxes added since the Save As are looked at. With four boxes seen before, the
        // search starts at index 4, so questions from earlier kinds in this loop are not counted
        // again.
        const auto meanwhile =
            std::ranges::count_if(ui.boxes().begin() + static_cast<std::ptrdiff_t>(asked), ui.boxes().end(),
                [](const auto& box) { return box.text.find("since you opened it") != std::string::npos; });
        EXPECT_EQ(meanwhile, 1) << kind.name;
        // The other version ended in an extra line end. If the entry still equalled it, the dialog
        // would have closed without anything being stored.
        EXPECT_NE(stored(kind.entry), theirs) << "Yes stores this sheet's object, " << kind.name;

        // No answer is queued for this close: after a successful Save As the sheet has nothing
        // left to ask about.
        ui.close(sheet);
        ui.settle();
        ASSERT_TRUE(sys_all_sheets(*context).empty()) << kind.name;
    }
}

// The structure painter stores from its Modify Structure dialog, which is not within the sheet.
TEST_F(OpenObjects, TheStructureDialogsOkAsksBeforeReplacingWhatAnotherProgramStored)
{
    ASSERT_TRUE(open_by_select(sys_painter_structure, "s_one"));
    const HWND dialog = ui.find("Modify Structure");
    ASSERT_TRUE(dialog);
    const std::string theirs = stored("s_one.srs") + "\r\n";
    store_elsewhere("s_one.srs", theirs);
    // Something has to change before the dialog is accepted. The click gives the field the focus
    // and the message selects its whole text, from 0 to -1, so that the typed word replaces the
    // old one instead of being inserted into it.
    ui.click(GetDlgItem(dialog, 3200));
    SendMessage(GetDlgItem(dialog, 3200), EM_SETSEL, 0, MAKELONG(0, -1));
    ui.type("words");

    const std::size_t asked = ui.boxes().size();
    ui.answer_box(IDNO);
    ui.click(GetDlgItem(dialog, 3008));
    ui.settle();
    // The changed structure must not reach the library after No. The entry is compared with the
    // full text stored in between, so even a partly written entry would fail.
    EXPECT_EQ(stored("s_one.srs"), theirs);
    ASSERT_EQ(ui.boxes().size(), asked + 1);
    EXPECT_THAT(ui.boxes().back().text, testing::StartsWith("s_one has been changed in "));
}

TEST_F(OpenObjects, SavingAnObjectThatAnotherProgramDeletedMeanwhileAsksFirst)
{
    const HWND sheet = open_by_select(sys_painter_window, "w_one");
    ASSERT_TRUE(sheet);
    {
        // The handle lives in a block of its own, so it is out of use before the sheet saves to
        // the same library.
        LibraryHandle handle = LMI_OPEN_LIBRARY(library, LibraryMode::read_write);
        std::vector<LmiEntryInfo> entries;
        // The pattern takes in every form of the object, the source w_one.srw as well as the
        // compiled w_one.win. Deleting only one would leave the window half there, which is a
        // different case from a deleted object.
        ASSERT_EQ(LMI_LIST_ENTRIES(*handle, "w_one.*", entries), LmiResult::ok);
        ASSERT_FALSE(entries.empty());
        // The names are gathered first and deleted afterwards, so the listing is complete before
        // the library changes.
        for (const LmiEntryInfo& entry : entries)
            ASSERT_EQ(LMI_DELETE_ENTRY(*handle, entry.name), LmiResult::ok) << entry.name;
    }

    ui.answer_box(IDNO);
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Save"}));
    ui.settle();
    ASSERT_FALSE(ui.boxes().empty());
    EXPECT_EQ(ui.boxes().back().text,
        "w_one has been deleted from " + library
            + " since you opened it, by another program or painter.\nStore this version again?");
    // The mask keeps only the bits that say which button is the default. In a Yes and No box the
    // second one is No, so pressing Enter without reading does not bring a deleted object back.
    EXPECT_EQ(ui.boxes().back().type & MB_DEFMASK, static_cast<unsigned>(MB_DEFBUTTON2)) << "No is the default";
    EXPECT_EQ(stored("w_one.srw"), "") << "No leaves it deleted";

    const std::size_t asked = ui.boxes().size();
    // The refused save left the entry missing, so the same question comes again, and Yes then
    // writes the entry anew.
    ui.answer_box(IDYES);
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Save"}));
    ui.settle();
    EXPECT_EQ(ui.boxes().size(), asked + 1);
    EXPECT_THAT(stored("w_one.srw"), testing::HasSubstr("\"One\"")) << "Yes stores this sheet's window again";
}

// The application painter holds the application it shows: what another program stored meanwhile is asked
// about, what its own script sheet stored there (its global variables) is not.
// While a painter has an object open, also one of a library outside the search path, the Library List
// shows the path read-only; the object's save then goes to its own library.
TEST_F(OpenObjects, TheLibraryListIsReadOnlyWhileAPainterHasAnObjectOfALibraryOffThePath)
{
    const std::string shared = test::scratch_path("shared.kvl");
    delete_file(shared);
    {
        // The second library is made by the library painter's own operations. It is deliberately
        // left out of the search path with which the environment was opened, which holds the main
        // library alone.
        PlRun run{*context, context->frame};
        ASSERT_TRUE(pl_create_library(run, shared, ""));
        const auto kind = pl_entry_kind("w_one.win");
        // The copy names the compiled entry w_one.win. The source has to come along with it, and
        // the check below reads w_one.srw in the new library to make sure of that before the test
        // builds on it.
        pl_copy_move_entries(run, PlTransfer::copy,
            {{library, PlListedEntry{kind.value_or(PlTreeKind::other_entry), "w_one.win", "w_one"}}}, shared);
    }
    const std::string before = stored_in(shared, "w_one.srw");
    ASSERT_THAT(before, testing::HasSubstr("Title=\"One\""));

    // The jobs below take this request by reference, unlike those of open_by_request, which own a
    // copy. It must stay a local of the test body for as long as a painter may read it, and it is
    // used again for the second opening.
    const PlObjectRequest request{.name = "w_one", .library = shared, .command = sys_painter_window};
    ui.start([&] { sys_open_painter_command(*context, sys_painter_window, &request); });
    ui.settle();
    const HWND window_sheet = sys_active_sheet(*context);
    ASSERT_TRUE(window_sheet);

    // The library list is reached from the application painter, so its sheet is opened over the
    // window sheet, which stays open and keeps its object in use.
    ui.start([this] { sys_open_painter_command(*context, sys_painter_application, nullptr); });
    ui.settle();
    const HWND application_sheet = sys_active_sheet(*context);
    ASSERT_NE(application_sheet, window_sheet);
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Edit", "Library List..."}));
    HWND dialog = ui.find("Select Libraries");
    ASSERT_TRUE(dialog);
    ui.screenshot("library_list_read_only", dialog);
    // Both the OK button and the path field are disabled, so the path can be read but neither
    // edited nor accepted. The focus then falls to Cancel, the button that still does something.
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDOK)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, 3036)));
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDCANCEL));
    ui.press(VK_ESCAPE);
    ui.settle();
    // The path still consists of the main library alone, so looking at the dialog and leaving it
    // with Escape has changed nothing.
    EXPECT_EQ(OB_GET_LIBLIST(*context->ob_context), (std::vector<std::string>{library}));

    // The object is saved only into a library of the path.
    SendMessage(context->mdi_client, WM_MDIACTIVATE, window_sheet.value);
    ui.settle();
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Save"}));
    ui.settle();
    ASSERT_FALSE(ui.boxes().empty());
    EXPECT_EQ(ui.boxes().back().text, "Destination library must be\n in the current library list.");
    // The refusal has to come before anything is written: the entry in the second library is still
    // the text that was read right after copying.
    EXPECT_EQ(stored_in(shared, "w_one.srw"), before);

    // With the sheet closed the path takes the library, and the object opened again is saved into it.
    ui.close(window_sheet);
    ui.settle();
    SendMessage(context->mdi_client, WM_MDIACTIVATE, application_sheet.value);
    ui.settle();
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Edit", "Library List..."}));
    dialog = ui.find("Select Libraries");
    ASSERT_TRUE(dialog);
    // The only change since the dialog was read-only is that the window sheet is closed. That the
    // button is enabled now shows that the open object was the reason.
    ASSERT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDOK)));
    // The path is retyped from the keyboard: Ctrl+A takes it all, and so does Shift+Ctrl+End from its start.
    const HWND path = GetDlgItem(dialog, 3036);
    // When the path can be edited the dialog starts in it, whereas the read-only one started on
    // Cancel. The keys below go to whatever has the focus, so this must hold before typing.
    ASSERT_EQ(GetFocus(), path);
    ui.press('A', test::with_control);
    ui.type("x");
    EXPECT_EQ(GetWindowText(path), "x");
    // A second line is added so that the next selection has to reach across lines. Ctrl+Home goes
    // to the very start and Shift+Ctrl+End selects to the very end, so the text typed next
    // replaces x and y alike.
    ui.type("\ny");
    ui.press(VK_HOME, test::with_control);
    ui.press(VK_END, test::with_control | test::with_shift);
    ui.type(library + ";\n" + shared + ";");
    // The typed line end is held in the field as a carriage return and a line feed. Each library
    // ends in a semicolon, and the closing one must not add an empty library: the path read back
    // below has exactly two.
    EXPECT_EQ(GetWindowText(path), library + ";\r\n" + shared + ";");
    ui.click(GetDlgItem(dialog, IDOK));
    ui.settle();
    ASSERT_FALSE(IsWindow(dialog));
    EXPECT_EQ(OB_GET_LIBLIST(*context->ob_context), (std::vector<std::string>{library, shared}));

    ui.start([&] { sys_open_painter_command(*context, sys_painter_window, &request); });
    ui.settle();
    const HWND reopened = sys_active_sheet(*context);
    ASSERT_NE(reopened, application_sheet);
    // Now that the library is on the path the save is allowed, and the question about a foreign
    // version has to work there as it does in the main library.
    const std::string theirs = std::string(window_text).replace(window_text.find("One"), 3, "Theirs");
    store_elsewhere_in(shared, "w_one.srw", theirs);
    const std::size_t asked = ui.boxes().size();
    ui.answer_box(IDYES);
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Save"}));
    ui.settle();
    EXPECT_FALSE(ui.find("Compile Errors"));
    ASSERT_EQ(ui.boxes().size(), asked + 1);
    EXPECT_THAT(ui.boxes().back().text, testing::StartsWith("w_one has been changed in " + shared));
    EXPECT_THAT(stored_in(shared, "w_one.srw"), testing::HasSubstr("Title=\"One\"")) << "the sheet's window";
    // The text read from the copy also describes the main library's entry, since the copy was
    // identical. Equality here proves that the save went to the library of the request and not to
    // the first one on the path that holds a w_one.
    EXPECT_EQ(stored("w_one.srw"), before) << "the library the copy came from is left alone";
}

TEST_F(OpenObjects, TheApplicationPainterAsksOnlyAboutWhatAnotherProgramStored)
{
    ui.start([this] { sys_open_painter_command(*context, sys_painter_application, nullptr); });
    ui.settle();
    const HWND painter = sys_active_sheet(*context);
    ASSERT_TRUE(painter);
    // The script sheet is opened from the application painter, which stays open behind it. The
    // declaration made there stores the application while the painter still holds the version it
    // opened.
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Edit", "Script"}));
    const HWND script = sys_active_sheet(*context);
    ASSERT_NE(script, painter);
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Declare", "Global Variables..."}));
    const HWND dialog = ui.find("Declare Global Variables");
    ASSERT_TRUE(dialog);
    SetFocus(GetDlgItem(dialog, 100));
    ui.type("long total");
    ui.click(GetDlgItem(dialog, IDOK));
    ASSERT_FALSE(IsWindow(dialog));
    // The declaration has to be in the library already, before any save by the painter. Otherwise
    // the next save would have nothing newer to meet and would prove nothing.
    ASSERT_THAT(stored("app.sra"), testing::HasSubstr("long total"));
    ui.close(script);
    ui.settle();

    const std::size_t asked = ui.boxes().size();
    // The entry has changed since the painter opened it, but through its own script sheet. The
    // save must know that version and ask nothing.
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Save"}));
    ui.settle();
    EXPECT_EQ(ui.boxes().size(), asked) << ui.boxes().back().text;

    // The extra line end is now put there from outside, on top of a version the painter knows. The
    // same save that was silent a moment ago has to ask.
    store_elsewhere("app.sra", stored("app.sra") + "\r\n");
    ui.answer_box(IDNO);
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Save"}));
    ui.settle();
    ASSERT_EQ(ui.boxes().size(), asked + 1);
    EXPECT_THAT(ui.boxes().back().text, testing::StartsWith("app has been changed in "));
}

// Save As of the application under its own name stores it; the Save that follows is the sheet's own work
// and asks nothing more.
TEST_F(OpenObjects, TheApplicationPainterSaveAsUnderItsOwnNameAsksOnce)
{
    ui.start([this] { sys_open_painter_command(*context, sys_painter_application, nullptr); });
    ui.settle();
    ASSERT_TRUE(sys_active_sheet(*context));
    const std::string theirs = stored("app.sra") + "\r\n";
    // The foreign version is stored after the painter has opened the application, so the Save As
    // has one to notice.
    store_elsewhere("app.sra", theirs);

    const std::size_t asked = ui.boxes().size();
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Save As..."}));
    const HWND save = ui.find("Save Application");
    ASSERT_TRUE(save);
    // Both the name and the library are set outright, so the target is certainly the entry the
    // sheet was opened from and not something the dialog proposes.
    SetDlgItemText(save, pl_control::name_edit, "app");
    SetDlgItemText(save, file_dialog::name_edit, library);
    ui.answer_box(IDYES); // Replace existing?
    ui.answer_box(IDYES); // changed since you opened it
    ui.click(GetDlgItem(save, IDOK));
    ui.settle();
    ASSERT_FALSE(IsWindow(save));
    // The count is a lambda because it is taken twice, after the Save As and again after the Save.
    // Both counts start from the same earlier point, so the second must still be 1.
    const auto meanwhile = [&] {
        return std::ranges::count_if(ui.boxes().begin() + static_cast<std::ptrdiff_t>(asked), ui.boxes().end(),
            [](const auto& box) { return box.text.find("since you opened it") != std::string::npos; });
    };
    EXPECT_EQ(meanwhile(), 1);
    const std::string saved = stored("app.sra");
    EXPECT_NE(saved, theirs) << "Yes stores this sheet's application";
    // The application built in SetUp has no such line. Finding it shows that the entry was written
    // from the sheet and is not the old text with a line end removed.
    EXPECT_THAT(saved, testing::HasSubstr("appname = \"app\""));

    const std::size_t before_save = ui.boxes().size();
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Save"}));
    ui.settle();
    // Save As has made the stored version the sheet's own. If it did not record that, the plain
    // Save would ask about the sheet's own work.
    EXPECT_EQ(ui.boxes().size(), before_save) << ui.boxes().back().text;
    EXPECT_EQ(meanwhile(), 1);
    EXPECT_EQ(stored("app.sra"), saved);
}

// Global variables are stored with the application as they are declared, so the declaration asks as the
// application painter's save would.
TEST_F(OpenObjects, DeclaringGlobalVariablesAsksBeforeReplacingWhatAnotherProgramStored)
{
    ui.start([this] { sys_open_painter_command(*context, sys_painter_application, nullptr); });
    ui.settle();
    ASSERT_TRUE(sys_active_sheet(*context));
    const std::string theirs = stored("app.sra") + "\r\n";
    // The change comes before the script sheet is opened, so the painter already holds an outdated
    // application when the declaration is made.
    store_elsewhere("app.sra", theirs);
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Edit", "Script"}));
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Declare", "Global Variables..."}));
    const HWND dialog = ui.find("Declare Global Variables");
    ASSERT_TRUE(dialog);
    SetFocus(GetDlgItem(dialog, 100));
    ui.type("long total");

    const std::size_t asked = ui.boxes().size();
    ui.answer_box(IDNO);
    ui.click(GetDlgItem(dialog, IDOK));
    ASSERT_EQ(ui.boxes().size(), asked + 1);
    EXPECT_THAT(ui.boxes().back().text, testing::StartsWith("app has been changed in "));
    EXPECT_EQ(stored("app.sra"), theirs) << "No keeps what the other program stored";
    // After No the dialog must remain with the typed declaration in it. The second OK below uses
    // that same text and is not typed again.
    ASSERT_TRUE(IsWindow(dialog)) << "the declaration stays to be kept or cancelled";
    EXPECT_EQ(ui.boxes().size(), asked + 1) << "and no compile errors are shown for it";

    ui.answer_box(IDYES);
    ui.click(GetDlgItem(dialog, IDOK));
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_THAT(stored("app.sra"), testing::HasSubstr("long total"));
}

// A global declaration made in another painter compiles and stores the application anew; the
// application painter then works on the application as it is now: its scripts and its save.
TEST_F(OpenObjects, TheApplicationPainterFollowsAGlobalDeclarationMadeInAnotherPainter)
{
    const struct {
        const char* command;
        const char* dialog;
        const char* declaration;
    } cases[] = {
        {"Global Variables...", "Declare Global Variables", "long total"},
        {"Global External Functions...", "Declare Global External Functions",
            "function long c_labs (long n) library \"libc.so.6\""},
    };
    for (const auto& [command, title, declaration] : cases) {
        // The second case needs a fresh library and environment, as the first has left its sheets
        // open and its variable in app.sra. Comparing the pointers is enough to recognise the
        // first row, because the loop walks over this same array.
        if (command != cases[0].command) {
            TearDown();
            SetUp();
        }
        ui.start([this] { sys_open_painter_command(*context, sys_painter_application, nullptr); });
        ui.settle();
        const HWND application_sheet = sys_active_sheet(*context);
        ASSERT_TRUE(application_sheet);
        // The declaration is made from a menu painter, which has nothing to do with the
        // application sheet behind it. That sheet can learn of the change only by being told or by
        // looking again.
        const HWND menu_sheet = open_by_request(sys_painter_menu, "m_one");
        ASSERT_NE(menu_sheet, application_sheet);
        ASSERT_TRUE(ui.choose_menu(context->frame, {"Declare", command})) << command;
        const HWND dialog = ui.find(title);
        ASSERT_TRUE(dialog) << title;
        SetFocus(GetDlgItem(dialog, 100));
        ui.type(declaration);
        ui.click(GetDlgItem(dialog, IDOK));
        ASSERT_FALSE(IsWindow(dialog)) << title;
        // The new declaration is in the library before the application sheet is used again, so
        // whatever that sheet saves from here on could overwrite it with the older application.
        ASSERT_THAT(stored("app.sra"), testing::HasSubstr(declaration));

        SendMessage(context->mdi_client, WM_MDIACTIVATE, application_sheet.value);
        ui.settle();
        ASSERT_TRUE(ui.choose_menu(context->frame, {"Edit", "Script"})) << title;
        const HWND script = sys_active_sheet(*context);
        ASSERT_NE(script, application_sheet);
        EXPECT_EQ(GetWindowText(script), "Script - open for app") << title;
        // The script is typed into the application's open event, and Ctrl+T compiles it and
        // returns to the painter. It can only close if the application it compiles against is
        // still a working one.
        ui.type("beep(1)\n");
        ui.press('T', test::with_control);
        ui.settle();
        ASSERT_FALSE(IsWindow(script)) << title;

        const std::size_t asked = ui.boxes().size();
        // The save must do two things at once: recognise the version stored by the other painter
        // without asking, and write the application with both that declaration and the new script.
        ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Save"}));
        ui.settle();
        EXPECT_EQ(ui.boxes().size(), asked) << ui.boxes().back().text;
        const std::string saved = stored("app.sra");
        EXPECT_THAT(saved, testing::HasSubstr(declaration)) << title;
        EXPECT_THAT(saved, testing::HasSubstr("global type app from application\r\n")) << saved;
        // The script follows the semicolon of its event heading directly, so the heading and the
        // first statement are searched for as one piece of text.
        EXPECT_THAT(saved, testing::HasSubstr("on open;beep(1)")) << saved;
        // The source may contain the right words and still be damaged, so the stored entry is
        // compiled as a last check.
        EXPECT_TRUE(OB_COMPILE_LIB_ENTRY(*context->ob_context, library, "app.apl")) << saved;
    }
}

// The library painter keeps its object browser; shown again after a global declaration made in another
// painter, it offers the application's attributes and the new variable.
TEST_F(OpenObjects, TheKeptObjectBrowserOffersTheApplicationAsAGlobalDeclarationLeftIt)
{
    ui.start([this] { sys_open_painter_command(*context, 1010, nullptr); });
    ui.settle();
    const HWND library_sheet = sys_active_sheet(*context);
    ASSERT_TRUE(library_sheet);
    // The application's lines under Attributes, then under Global Variables.
    const auto browse = [&] {
        std::vector<std::string> shown;
        EXPECT_TRUE(ui.choose_menu(context->frame, {"Utilities", "Browse Objects..."}));
        const HWND dialog = ui.find("Object Browser");
        if (!dialog)
            return shown;
        // The kinds and categories double as the ids of the buttons that choose them, so their
        // values are passed straight to GetDlgItem.
        ui.click(GetDlgItem(dialog, static_cast<int>(PlBrowseKind::application)));
        const HWND list = GetDlgItem(dialog, 6918);
        for (const PlPasteKind category : {PlPasteKind::attributes, PlPasteKind::global_variables}) {
            ui.click(GetDlgItem(dialog, static_cast<int>(category)));
            for (int i = 0; i < SendMessage(list, LB_GETCOUNT); ++i)
                shown.push_back(list_text(list, i));
        }
        ui.press(VK_ESCAPE);
        ui.settle();
        return shown;
    };
    const std::vector<std::string> before = browse();
    // An empty list before and after could also match, so the attributes have to be seen once
    // before the comparison means anything.
    ASSERT_THAT(before, testing::Contains("string appname"));

    open_by_request(sys_painter_menu, "m_one");
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Declare", "Global Variables..."}));
    const HWND dialog = ui.find("Declare Global Variables");
    ASSERT_TRUE(dialog);
    SetFocus(GetDlgItem(dialog, 100));
    ui.type("long total");
    ui.click(GetDlgItem(dialog, IDOK));
    ASSERT_FALSE(IsWindow(dialog));
    SendMessage(context->mdi_client, WM_MDIACTIVATE, library_sheet.value);
    ui.settle();
    // What is expected is the earlier lines with one more at the end: the global variables are
    // read last, and the application had none. Comparing the whole list also catches attributes
    // that were lost or listed twice.
    std::vector<std::string> after = before;
    after.push_back("long total");
    EXPECT_EQ(browse(), after);
}

// The application's script sheet stays open while another painter declares a global variable; back in
// it, its script is kept with the application.
TEST_F(OpenObjects, TheApplicationsScriptSheetFollowsAGlobalDeclarationMadeInAnotherPainter)
{
    ui.start([this] { sys_open_painter_command(*context, sys_painter_application, nullptr); });
    ui.settle();
    const HWND application_sheet = sys_active_sheet(*context);
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Edit", "Script"}));
    const HWND script = sys_active_sheet(*context);
    ASSERT_NE(script, application_sheet);
    // The script sheet is left open on purpose, with the application it was opened for, while the
    // declaration made here replaces that application.
    open_by_request(sys_painter_menu, "m_one");
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Declare", "Global Variables..."}));
    const HWND dialog = ui.find("Declare Global Variables");
    ASSERT_TRUE(dialog);
    SetFocus(GetDlgItem(dialog, 100));
    ui.type("long total");
    ui.click(GetDlgItem(dialog, IDOK));
    ASSERT_FALSE(IsWindow(dialog));

    // The script sheet is activated as a window, not opened anew, so it has to catch up with the
    // application on its own.
    SendMessage(context->mdi_client, WM_MDIACTIVATE, script.value);
    ui.settle();
    ASSERT_EQ(sys_active_sheet(*context), script);
    // The statement uses the variable declared in the other painter. It compiles only if the
    // script sheet works with the new application; with the old one total would be unknown.
    ui.type("total = 2\n");
    ui.press('T', test::with_control);
    ui.settle();
    EXPECT_TRUE(ui.boxes().empty()) << ui.boxes().front().text;
    ASSERT_FALSE(IsWindow(script)) << "Return compiles the script into the application";
    ASSERT_EQ(sys_active_sheet(*context), application_sheet);
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Save"}));
    ui.settle();
    const std::string saved = stored("app.sra");
    // The whole section is compared, so the variable must be there once and alone. The script must
    // be there too, as the painter could otherwise have saved one and lost the other.
    EXPECT_THAT(saved, testing::HasSubstr("global variables\r\nlong total\r\nend variables")) << saved;
    EXPECT_THAT(saved, testing::HasSubstr("on open;total = 2")) << saved;
    EXPECT_TRUE(OB_COMPILE_LIB_ENTRY(*context->ob_context, library, "app.apl")) << saved;
}

TEST_F(OpenObjects, GoToAfterAFailedImportOpensTheWindowsScriptAtTheLineToBeMended)
{
    const HWND script = go_to_after_import("w_broken.srw", broken_window);
    ASSERT_TRUE(script);
    // The button's script is opened, not one of the window's own, which shows that the error was
    // traced to the control it belongs to.
    EXPECT_EQ(GetWindowText(script), "Script - clicked for cb_ok");
    ui.screenshot("compile_errors_go_to", context->frame);

    // The caret is on the line that failed: mended there, the window is stored whole.
    ui.press(VK_END);
    ui.type(")");
    // The answer is queued before Ctrl+F4 closes the script sheet, because the question comes up
    // during the close. Yes takes the mended script over into the window, which is still not
    // stored at that point.
    ui.answer_box(IDYES); // Do you want to save changes?
    ui.press(VK_F4, test::with_control);
    ui.settle();
    EXPECT_FALSE(IsWindow(script));
    const std::size_t asked = ui.boxes().size();
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Save"}));
    ui.settle();
    // What the import left in the library is the version the painter opened, so saving over it is
    // no replacement of someone else's work.
    EXPECT_EQ(ui.boxes().size(), asked) << ui.boxes().back().text;
    const std::string source = stored("w_broken.srw");
    EXPECT_THAT(source, testing::HasSubstr("Close(parent)\r\n"));
    // The create script was never edited. Its presence shows that opening a window that does not
    // compile keeps its other scripts, so the save does not shorten it.
    EXPECT_THAT(source, testing::HasSubstr("this.cb_ok=create cb_ok"));
    EXPECT_TRUE(OB_COMPILE_LIB_ENTRY(*context->ob_context, library, "w_broken.win")) << "the library holds it whole";
}

TEST_F(OpenObjects, GoToAfterAFailedImportOpensTheMenuItemsScript)
{
    // The title has to name both the event and the item, so the error has been followed from the
    // menu down to m_file and not just to the menu as a whole.
    const HWND script = go_to_after_import("m_broken.srm", broken_menu);
    ASSERT_TRUE(script);
    EXPECT_THAT(GetWindowText(script), testing::HasSubstr("clicked"));
    EXPECT_THAT(GetWindowText(script), testing::HasSubstr("m_file"));
}

// The list of a failed Entry > Regenerate leads there too, while the regenerate waits to be told whether to
// go on: of a source that never compiled, and of one that an import left compiled for its types alone and
// that was opened from the import's list before.
TEST_F(OpenObjects, GoToAfterAFailedRegenerateOpensTheWindowsScript)
{
    // The source-only round has to come first: its entry is written directly and nothing has been
    // compiled for it yet. The second round imports over that entry, which leaves types behind,
    // and would spoil the other case if it ran before.
    for (const bool imported_first : {false, true}) {
        SCOPED_TRACE(imported_first ? "imported first" : "source only");
        if (imported_first) {
            const std::string file = test::scratch_path("w_broken.srw");
            test::write_file(file, "$KVExportHeader$w_broken.srw\r\n" + std::string(broken_window));
            ui.start([this, file] {
                PlRun importing{*context, context->frame};
                pl_import_files(importing, {file}, library);
            });
            // Opened to be mended there, and closed again.
            const HWND errors = ui.find("Compile Errors");
            ASSERT_TRUE(errors);
            ui.click(ui.find("Go To", errors));
            ui.settle();
            // Two sheets are closed in turn. The first Ctrl+F4 closes the script, which is
            // unchanged, and the second closes the window painter, for which No is queued in case
            // it asks to save.
            ui.press(VK_F4, test::with_control);
            ui.settle();
            ui.answer_box(IDNO);
            ui.press(VK_F4, test::with_control);
            ui.settle();
            // The regenerate must open the object afresh. Had a sheet stayed open, Go To could
            // simply bring that one forward.
            ASSERT_FALSE(sys_active_sheet(*context));
        } else {
            LibraryHandle handle = LMI_OPEN_LIBRARY(library, LibraryMode::read_write);
            // The source is stored without the export header, which belongs to a file to be
            // imported and is no part of the entry.
            ASSERT_EQ(lmi_store_entry(*handle, "w_broken.srw",
                          ByteSpan(reinterpret_cast<const std::uint8_t*>(broken_window.data()), broken_window.size())),
                LmiResult::ok);
        }
        const std::size_t asked = ui.boxes().size();
        // The question comes while the error list's Go To is being handled, so its answer has to
        // be waiting before the job starts.
        ui.answer_box(IDNO); // Regenerate of library entry failed. Continue?
        ui.start([this] {
            PlRun regenerating{*context, context->frame};
            pl_regenerate_entries(
                regenerating, {{library, PlListedEntry{PlTreeKind::window, "w_broken.win", "w_broken"}}});
        });
        const HWND errors = ui.find("Compile Errors");
        ASSERT_TRUE(errors);
        ui.click(ui.find("Go To", errors));
        ui.settle();
        // One new box is allowed, the question whether to continue. Another would be a complaint
        // from opening the window.
        ASSERT_EQ(ui.boxes().size(), asked + 1) << ui.boxes().back().text;
        const HWND script = sys_active_sheet(*context);
        ASSERT_TRUE(script);
        EXPECT_EQ(GetWindowText(script), "Script - clicked for cb_ok");
        ui.press(VK_F4, test::with_control);
        ui.settle();
        const HWND window = sys_active_sheet(*context);
        ASSERT_TRUE(window);
        // With the script closed, the window painter it belongs to is in front. Go To has
        // therefore opened the object itself and its script from there, not a script on its own.
        EXPECT_EQ(GetWindowText(window), "Window - w_broken");
        ui.answer_box(IDNO);
        ui.press(VK_F4, test::with_control);
        ui.settle();
    }
}

// As the user goes there: an import that failed, a new start of the environment, and the library painter's
// Entry > Regenerate on the entry, whose list leads into the script.
TEST_F(OpenObjects, GoToInTheLibraryPaintersRegenerateListAfterARestartOpensTheScript)
{
    const std::string file = test::scratch_path("w_broken.srw");
    test::write_file(file, "$KVExportHeader$w_broken.srw\r\n" + std::string(broken_window));
    ui.start([this, file] {
        PlRun importing{*context, context->frame};
        pl_import_files(importing, {file}, library);
    });
    // The list is dismissed without Go To, so nothing of the object has been opened before the
    // restart.
    ui.click(ui.find("Close", ui.find("Compile Errors")));
    ui.settle();
    sys_close_environment(*context);
    // The painters stay registered, since the registry is separate from the environment. The
    // pointer is replaced here, and the message filter follows because it reads the member.
    context = sys_open_environment({library, "app"});
    ASSERT_TRUE(context);
    ui.settle();

    // The library painter is opened in the library's own folder, so that the library is among what
    // its tree shows. The part of the path before the last slash is that folder.
    set_current_folder(library.substr(0, library.rfind('/')));
    ui.start([this] { sys_open_painter_command(*context, 1010, nullptr); });
    ui.settle();
    PlSheet* painter = pl_sheet(sys_active_sheet(*context));
    ASSERT_TRUE(painter);
    // The row is scrolled into view before its place is asked for. Row 7 makes row 5 the top one,
    // so two rows stay above it; for rows 0 and 1 the max keeps the index from going below zero.
    // The point returned lies halfway down the row.
    const auto row_point = [painter](int row) {
        SendMessage(painter->tree, LB_SETTOPINDEX, static_cast<WPARAM>(std::max(0, row - 2)));
        RECT place{};
        SendMessage(painter->tree, LB_GETITEMRECT, static_cast<WPARAM>(row), to_lparam(&place));
        return POINT{place.left + 60, (place.top + place.bottom) / 2};
    };
    const PlTreeItem* shown = pl_find_item(*painter, library);
    ASSERT_TRUE(shown);
    // The entries are listed only under an open library, so a closed one is opened by a double
    // click. This has to be done before the rows are searched.
    if (shown->kind == PlTreeKind::closed_library) {
        ui.double_click(painter->tree, row_point(pl_row_of(*painter, shown)));
        ui.settle();
    }
    // An entry of the same name can be listed under another library, so the parent's path is
    // compared as well. Rows without a parent are passed over before the parent is read.
    const auto listed = std::ranges::find_if(painter->rows, [this](const PlTreeItem* row) {
        return row->path == "w_broken.win" && row->parent && row->parent->path == library;
    });
    ASSERT_NE(listed, painter->rows.end());
    // The position in the list of rows is also the index in the list box, so the distance from the
    // first row is the row to click.
    ui.click(painter->tree, row_point(static_cast<int>(listed - painter->rows.begin())));
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Entry", "Regenerate"}));
    const HWND errors = ui.find("Compile Errors");
    ASSERT_TRUE(errors);
    // The question whether to go on waits on the screen, while the object opens behind it.
    ui.show_boxes();
    // The box is now left on the screen and answered by a click, not by a queued answer. It counts
    // as soon as it appears, so the number goes up by one while it is still waiting.
    const std::size_t asked = ui.boxes().size();
    ui.click(ui.find("Go To", errors));
    ui.settle();
    ASSERT_EQ(ui.boxes().size(), asked + 1);
    EXPECT_THAT(ui.boxes().back().text, testing::HasSubstr("Continue?"));
    // The question is the active window, and its No ends the regenerate. The script sheet that
    // opened behind it must then be the active sheet.
    ui.click(ui.find("No", GetActiveWindow()));
    ui.settle();
    ASSERT_EQ(ui.boxes().size(), asked + 1) << ui.boxes().back().text;
    const HWND script = sys_active_sheet(*context);
    ASSERT_TRUE(script);
    EXPECT_EQ(GetWindowText(script), "Script - clicked for cb_ok");
}

// Every item of every painter's menus says on the status line what it does, as the user moves down them: the
// painter's own items by their strings, the frame's by its own, and the Window menu's sheets alike.
TEST_F(OpenObjects, EveryItemOfEachPaintersMenusSaysWhatItDoes)
{
    ui.resize(context->frame, 1024, 768);
    // Painters in this map are opened on an object, so that their menus are those of a sheet at
    // work. A painter that is not in it is opened with a request for something new.
    const std::map<int, std::string> objects{{sys_painter_application, "app"}, {sys_painter_window, "w_one"},
        {sys_painter_menu, "m_one"}, {sys_painter_gridform, "d_one"}, {sys_painter_structure, "s_one"},
        {sys_painter_function, "f_one"}, {sys_painter_user_object, "u_one"}, {sys_painter_report, "d_one"}};
    // Failures are collected and reported together at the end, so one run names every item without
    // a hint instead of stopping at the first.
    std::vector<std::string> silent;
    for (const SysPainterButton& button : sys_painter_buttons()) {
        if (const auto object = objects.find(button.command); object != objects.end()) {
            open_by_request(button.command, object->second);
        } else {
            // The command and the request are copied into the job, because the job may still use
            // them after this branch has been left.
            ui.start([this, command = button.command, fresh = PlObjectRequest{.mode = PlOpenMode::New}] {
                sys_open_painter_command(*context, command, &fresh);
            });
            ui.settle();
        }
        // Some painters begin with dialogs of their own. Escape is pressed until the frame is
        // active again, but three times at most, so a dialog that does not close cannot hold the
        // test up for ever.
        for (int step = 0; step < 3 && GetActiveWindow() != context->frame; ++step) {
            ui.press(VK_ESCAPE);
            ui.settle();
        }
        // The structure painter works in a dialog; the query painter, whose first dialog was cancelled,
        // has a test of its own.
        if (button.command == sys_painter_structure || button.command == sys_painter_query)
            continue;
        if (!sys_active_sheet(*context)) {
            // A painter without a sheet is recorded as a failure. Skipping it would let the test
            // pass without having looked at its menus.
            silent.push_back(button.label + ": no sheet");
            continue;
        }
        const HMENU bar = GetMenu(context->frame);
        // The menu bar depends on the sheet that is open, so the names are read anew for each
        // painter. They are copied before the walk begins and have their prefix removed, so &File
        // is looked up as File.
        std::vector<std::string> menus;
        for (int position = 0; position < GetMenuItemCount(bar); ++position)
            menus.push_back(without_prefix(GetMenuString(bar, position, MF_BYPOSITION)));
        for (const std::string& menu : menus)
            for (const auto& [item, hint] :
                test::menu_hints(ui, context->frame, menu, [&] { return sys_status_text(*context); }))
                if (hint == "Ready" || hint.empty())
                    silent.push_back(button.label + ": " + menu + " > " + item);
        // The sheets are closed before the next painter opens, so the next menu bar and its list
        // of sheets belong to that painter alone. No is queued for a new object that asks to be
        // saved.
        ui.answer_box(IDNO);
        SendMessage(context->frame, WM_COMMAND, sys_command_close_all);
        ui.settle();
    }
    std::string listed;
    for (const std::string& line : silent)
        listed += line + "\n";
    EXPECT_THAT(silent, testing::IsEmpty()) << listed;
}

} // namespace
} // namespace kv
