// The user-object painter as its user works it: the New User Object dialog for each kind, the save,
// the save question before a run and a close, and the style dialog of a custom user object.
#include "frame/frame.h"
#include "frame/sheets.h"

#include "compiler/compiler.h"
#include "frame/current_application.h"
#include "frame/frame_state.h"
#include "frame/messages.h"
#include "frame/objects/object_list.h"
#include "frame/painter_requests.h"
#include "frame/registry.h"
#include "frame/services.h"
#include "library/library.h"
#include "objmgr/class_queries.h"
#include "objmgr/events.h"
#include "objmgr/group_table.h"
#include "objmgr/library_list.h"
#include "objmgr/object_source.h"
#include "painters/surface/editing/services.h"
#include "painters/surface/style/style_dialogs.h"
#include "painters/surface/surface_geometry.h"
#include "painters/userobject/userobject_painter.h"
#include "platform/commdlg/common_dialogs.h"
#include "platform/controls/edit.h"
#include "platform/controls/list_box.h"
#include "platform/kernel/file.h"
#include "platform/kernel/module.h"
#include "platform/kernel/path.h"
#include "platform/kernel/text.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "platform/user/window.h"
#include "programs/project_builder.h"
#include "rtfunc/toolbars/toolbar.h"
#include "rtfunc/windows/hosted_controls.h"
#include "shared/environment_profile.h"
#include "support/sandbox.h"
#include "support/script_fixture.h"
#include "support/ui_driver.h"
#include "vbx/vbx_host.h"

#include <filesystem>

#include <gtest/gtest.h>

namespace kv::test {
namespace {

// Each test gets its own environment around one scratch library that holds just the application
// app. new_dialog and paint open a painter and leave its window in `window`; sheet() finds the
// sheet of that window; save_as stores the object and entry_text reads it back from the library
// file. Checks on saved objects therefore see what was written, not what the painter holds in
// memory.
class UserObjectPainter : public testing::Test {
protected:
    // The order matters: the profile goes before the environment opens, so no settings of an
    // earlier test are read, and the library must be built before it is listed and named as the
    // application's home. A failed ASSERT returns from here and the test body is skipped, but
    // TearDown still runs.
    void SetUp() override
    {
        delete_file(environment_profile_path());
        context = sys_open_environment({});
        ASSERT_TRUE(context);
        // The filter reads `context` at the time of the message, so the context has to stay set
        // for as long as the driver handles messages.
        ui.set_message_filter([this](MSG& message) { return sys_translate_message(*context, message); });
        // The scratch path may still hold the library of an earlier test; deleting it makes the
        // builder start from nothing, so entries saved there cannot show up in entry_text.
        delete_file(library);
        ProjectBuilder builder(library);
        ASSERT_TRUE(
            builder.build_library({{"app.sra", "global type app from application\nend type\nglobal app app\n"}}));
        const std::string libraries[] = {library};
        OB_SET_LIBLIST(*context->ob_context, libraries);
        // The name and library repeat what the builder has just stored as app.sra. A fixture that
        // rebuilds the library has to keep an application called app in it, or this record would
        // point at nothing.
        context->application =
            std::make_shared<PaCurrentApplication>(PaCurrentApplication{.name = "app", .library = library});
        // The registry takes no context and so outlives an environment. It is emptied before the
        // painter registers itself, and again in TearDown, so an entry added by one test, such as
        // the print recorder, does not reach the next.
        sys_clear_painter_registry();
        pu_register_painter();
        ui.settle();
    }

    // This also runs when SetUp failed, and then the environment may never have opened; hence the
    // test for a null context.
    void TearDown() override
    {
        sys_clear_painter_registry();
        if (context)
            sys_close_environment(*context);
    }

    // Opens the painter for a new user object, which goes straight to the New User Object dialog.
    HWND new_dialog()
    {
        // The request names the library but no object: mode New is enough for the painter to go to
        // its dialog.
        const PlObjectRequest request{.library = library, .mode = PlOpenMode::New};
        window = sys_open_painter_command(*context, sys_painter_user_object, &request);
        ui.start([] {});
        // The dialog is looked up once the driver has settled. The result is null when it did not
        // come up, so callers test the handle before they use it.
        ui.settle();
        return ui.find("New User Object");
    }

    // The sheet is looked up afresh on each call, so after a close and a reopen it belongs to the
    // new window. A KvwsSheet pointer taken before a close must not be used after it.
    KvwsSheet* sheet() const { return window ? kvws_find_sheet(window) : nullptr; }

    // A new user object of the kind behind the New dialog's button.
    KvwsSheet* paint(int button, std::string_view type = {})
    {
        // Goes through the whole chain of dialogs for a kind. Button 2301 leads on to the library
        // chooser and the external style dialog, 2303 to the VBX chooser; for the other kinds
        // neither is found and both blocks are passed over. Null means that a dialog of the chain
        // was missing or that no sheet came of it.
        const HWND dialog = new_dialog();
        if (!dialog)
            return nullptr;
        ui.click(GetDlgItem(dialog, button));
        if (!type.empty()) {
            // The type list is disabled until the button of a standard kind is clicked, so the
            // button comes first and the type second.
            const HWND types = GetDlgItem(dialog, 2316);
            const std::string text(type);
            // A search from -1 covers the list from its top and wants the whole text to match,
            // without regard to case. LB_SETCURSEL sends the dialog no notification, so what
            // counts is the row selected when OK is clicked.
            SendMessage(types, LB_SETCURSEL,
                static_cast<WPARAM>(
                    SendMessage(types, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), to_lparam(text.c_str()))));
        }
        ui.click(GetDlgItem(dialog, IDOK));
        ui.settle();
        // Inside this block `library` is the chooser's window and hides the fixture's library path
        // of the same name.
        if (const HWND library = ui.find("Select Custom Control DLL")) {
            SetDlgItemText(library, 1152, installation_folder() + "/libkvmeter.so");
            ui.click(GetDlgItem(library, IDOK));
            ui.settle();
            const HWND style = ui.find("External User Object Style");
            if (!style)
                return nullptr;
            // The class name is derived from the file chosen: libkvmeter.so loses its lib prefix
            // and its extension and gives kvmeter.
            EXPECT_EQ(GetDlgItemText(style, 2329), "kvmeter");
            EXPECT_EQ(GetDlgItemText(style, 2331), "0");
            // Later tests count on this text: the placed meter must carry "Level", and the run
            // reports "Level 40".
            SetDlgItemText(style, 2330, "Level");
            ui.click(GetDlgItem(style, IDOK));
            ui.settle();
        }
        if (const HWND select = ui.find("Select VBX Control")) {
            SetDlgItemText(select, 1152, "kvgauge.vbx");
            // The click on the list takes the focus out of the name field, and that is when the
            // dialog reads the file name. OK must wait until this has happened.
            ui.click(GetDlgItem(select, 2337));
            ui.settle();
            ui.click(GetDlgItem(select, IDOK));
            ui.settle();
        }
        return sheet();
    }

    // The User Events dialog on a class, as the Declare menu opens it.
    HWND open_events(KvwsSheet& painted, ObClassId class_id, std::string_view caption = "Events - (Untitled)")
    {
        // The call does not come back while the dialog is open, so it runs under ui.start and the
        // test goes on beside it. Once the dialog has been closed, ui.is_running() is false; a
        // test that closes it should check that.
        ui.start([&] { SYS_OPEN_PAINTER(*context, "PU_EVENTEDITDLG", painted.sheet_window, 0, 0, &class_id); });
        ui.settle();
        return ui.find(caption);
    }

    // Declares a user event in the dialog that the Declare menu opens, typing its name and id.
    void declare_event(KvwsSheet& painted, std::string_view name, std::string_view id,
        std::optional<ObClassId> of = std::nullopt, std::string_view caption = "Events - (Untitled)")
    {
        // Without `of` the event goes to the sheet's own class. For a control's class the caller
        // must pass the matching caption too, since the dialog is found by it. A failed ASSERT
        // leaves this helper only; the calling test runs on.
        const HWND events = open_events(painted, of.value_or(painted.main_object.class_id), caption);
        ASSERT_TRUE(events) << GetWindowText(GetActiveWindow());
        const int blank = blank_row(events);
        // The dialog has eight rows, 0 to 7, so 8 means that no blank row is in view.
        ASSERT_LT(blank, 8);
        // The name has to be typed before the id: the id field of a blank row is hidden until the
        // row has a name.
        ui.click(GetDlgItem(events, 2401 + blank));
        ui.type(name);
        ui.click(GetDlgItem(events, 2421 + blank));
        ui.type(id);
        ui.click(GetDlgItem(events, 2320));
        ui.settle();
        // A dialog that refuses an entry stays open and the driver is still running, so this is
        // the check that OK was accepted.
        EXPECT_FALSE(ui.is_running());
    }

    // The script of one of the class's events, compiled and stored as the script painter does.
    void write_script(KvwsSheet& painted, ObClassId class_id, std::string_view event, std::string_view text)
    {
        // The position of the event in the list of routine names is also the number under which
        // its source is stored, so the list must be read after the event has been declared. For
        // ue_ping the stored text begins "on ue_ping;" and ends with "end on" on a line of its
        // own.
        ObContext& objects = *context->ob_context;
        const std::vector<std::string> names = OB_GET_ROUTINE_NAMES(objects, class_id);
        const auto found = std::ranges::find(names, event);
        ASSERT_NE(found, names.end()) << event;
        const std::string script = "on " + std::string(event) + ";" + std::string(text) + "\r\nend on";
        // Compiling before storing makes a mistake in a test's script fail here, with the script
        // printed, instead of at a later save or run.
        ASSERT_TRUE(CM_COMPILE_SCRIPT(*context->compiler, class_id.type, class_id.group, script)) << script;
        OB_STORE_ROUTINE_SRC(objects, class_id, static_cast<int>(found - names.begin()), script);
        // The source goes straight into the class, past the painter, so the sheet has to be told
        // that it holds changes.
        painted.modified = true;
    }

    // The blank row, the first whose id field is hidden.
    static int blank_row(HWND events)
    {
        // With ids showing in rows 0 to 4 the result is 5; with all eight showing it is 8, which
        // is no row at all. An event declared without an id hides its id field too and would end
        // the count early, so a class with such an event needs a search by name instead.
        int blank = 0;
        while (blank < 8 && IsWindowVisible(GetDlgItem(events, 2421 + blank)))
            ++blank;
        return blank;
    }

    void save_as(KvwsSheet& painted, std::string name)
    {
        // The sheet's save dialog is replaced by an answer. The replacement stays in the sheet
        // after this helper returns, so the name is captured by copy, not by reference.
        painted.save_dialog = [this, name](KvwsSheet&, auto, auto, bool) {
            return PlSaveSelection{.name = name, .library = library, .status = PlSaveStatus::saved};
        };
        // Command 5022 opens the save dialog for an object that has no name yet; an object already
        // stored is saved again under its own name.
        SendMessage(painted.sheet_window, WM_COMMAND, 5022);
        ui.settle();
    }

    std::string entry_text(std::string_view entry) const
    {
        // The library is opened for each call, so the text is what the file holds at that moment.
        // A library that does not open, or an entry that is not there, gives an empty string,
        // which tests use to show that nothing was stored.
        std::string text;
        if (LibraryHandle handle = LMI_OPEN_LIBRARY(library, LibraryMode::read))
            lmi_load_entry(*handle, entry, text);
        return text;
    }

    // This is set before SetUp runs and is const, so every helper and test of the fixture means
    // the same file.
    const std::string library = scratch_path("objects.kvl");
    std::unique_ptr<SysPainterContext> context;
    // Members are destroyed in reverse order, so the driver, whose message filter reads `context`,
    // goes before the context does.
    UiDriver ui;
    HWND window;
};

TEST_F(UserObjectPainter, EachKindIsMadeFromTheNewDialogAndSaved)
{
    // The empty type marks the kinds that need no choice in the type list. The ancestor is written
    // in lower case because the saved source is lowered before the search.
    const struct {
        int button;
        std::string type; // of a standard one
        std::uint32_t flag;
        std::string name;
        std::string ancestor;
    } kinds[] = {{2300, "", kvws_object_custom_visual, "u_custom", "from userobject"},
        {2302, "singlelineedit", kvws_object_standard_visual, "u_edit", "from singlelineedit"},
        {2304, "", kvws_object_non_visual, "u_rules", "from nonvisualobject"}};
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const HWND dialog = new_dialog();
        ASSERT_TRUE(dialog);
        // This is checked on each pass, so it also shows that a standard kind chosen the time
        // before does not leave the list enabled in a new dialog.
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, 2316)));
        ui.click(GetDlgItem(dialog, kind.button));
        if (!kind.type.empty()) {
            const HWND types = GetDlgItem(dialog, 2316);
            EXPECT_TRUE(IsWindowEnabled(types));
            const int index = static_cast<int>(
                SendMessage(types, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), to_lparam(kind.type.c_str())));
            SendMessage(types, LB_SETCURSEL, static_cast<WPARAM>(index));
        }
        if (kind.button == 2300)
            ui.screenshot("new_user_object", dialog);
        ui.click(GetDlgItem(dialog, IDOK));
        ui.settle();
        KvwsSheet* painted = sheet();
        ASSERT_NE(painted, nullptr);
        ASSERT_TRUE(painted->surface);
        EXPECT_TRUE(painted->main_object.has(kind.flag));
        save_as(*painted, kind.name);
        EXPECT_NE(AnsiLower(entry_text(kind.name + ".sru")).find(kind.ancestor), std::string::npos)
            << entry_text(kind.name + ".sru");
        // Nothing changed since the save: closing asks nothing.
        ui.close(painted->sheet_window);
        ui.settle();
        // No answer was prepared for a question, so the window can be gone only if the close went
        // through without one.
        EXPECT_FALSE(IsWindow(window));
    }
    EXPECT_TRUE(ui.boxes().empty());
}

// A user object's name is a type of the application: Save As refuses a system class's and the name of another
// object of the library, and stores nothing.
TEST_F(UserObjectPainter, SaveAsRefusesANameThatATypeOrAnotherObjectHolds)
{
    // The steps are done by hand here, and save_as is left alone, because the real save dialog has
    // to appear and refuse.
    const HWND dialog = new_dialog();
    ASSERT_TRUE(dialog);
    ui.click(GetDlgItem(dialog, 2300));
    ui.click(GetDlgItem(dialog, IDOK));
    ui.settle();
    KvwsSheet* painted = sheet();
    ASSERT_NE(painted, nullptr);
    // The save stays inside its dialog until a name is accepted or it is cancelled, so it has to
    // run beside the test.
    ui.start([&] { SendMessage(painted->sheet_window, WM_COMMAND, 5022); });
    const HWND save = ui.find("Save User Object");
    ASSERT_TRUE(save);
    const struct {
        std::string name;
        std::string refusal;
    } names[] = {{"commandbutton", "'commandbutton' is an invalid name."},
        {"App", "'App' is an invalid name. The Application App in " + library + " has it."}};
    for (const auto& [name, refusal] : names) {
        SetDlgItemText(save, 6860, name);
        ui.press(VK_RETURN);
        ASSERT_FALSE(ui.boxes().empty()) << name;
        EXPECT_EQ(ui.boxes().back().text, refusal);
        // The dialog stays open after a refusal, so the next name is typed into the same window.
        EXPECT_TRUE(IsWindow(save)) << name;
    }
    ui.press(VK_ESCAPE);
    ui.settle();
    EXPECT_FALSE(ui.is_running());
    EXPECT_EQ(entry_text("commandbutton.sru"), "");
    EXPECT_EQ(entry_text("App.sru"), "");
}

// Save As takes the comment typed in its dialog; a plain Save of the stored object keeps it.
TEST_F(UserObjectPainter, APlainSaveKeepsTheCommentOfTheEntry)
{
    KvwsSheet* painted = paint(2300);
    ASSERT_NE(painted, nullptr);
    // Command 5023 opens the save dialog, where the name and the comment are typed together; a
    // comment cannot be given through save_as, which puts an answer in the dialog's place.
    ui.start([&] { SendMessage(painted->sheet_window, WM_COMMAND, 5023); });
    ui.settle();
    const HWND save = ui.find("Save User Object");
    ASSERT_TRUE(save);
    SetDlgItemText(save, 6860, "u_button");
    SetDlgItemText(save, 6506, "button uo");
    ui.press(VK_RETURN);
    ui.settle();
    // The comment is read from the library file at each call, so the second check sees what the
    // plain save left there.
    const auto comment = [this] {
        std::string text;
        if (LibraryHandle handle = LMI_OPEN_LIBRARY(library, LibraryMode::read))
            LMI_GET_ENTRY_COMMENTS(*handle, "u_button.sru", text);
        return text;
    };
    EXPECT_EQ(comment(), "button uo");
    EXPECT_EQ(sys_status_text(*context), "Saved u_button in " + library);

    // The sheet is marked as changed so that the save has something to do, and the flag being
    // clear afterwards shows that it was done.
    painted->modified = true;
    SendMessage(painted->sheet_window, WM_COMMAND, 5022);
    ui.settle();
    EXPECT_FALSE(painted->modified);
    EXPECT_EQ(comment(), "button uo");
}

TEST_F(UserObjectPainter, AVbxUserObjectIsMadeFromTheSampleControl)
{
    // The dialogs are walked here step by step, not by paint, so that the chooser can be checked
    // between the file name and OK.
    const HWND dialog = new_dialog();
    ASSERT_TRUE(dialog);
    ui.click(GetDlgItem(dialog, 2303));
    ui.click(GetDlgItem(dialog, IDOK));
    ui.settle();
    const HWND select = ui.find("Select VBX Control");
    ASSERT_TRUE(select);
    SetDlgItemText(select, 1152, "kvgauge.vbx");
    ui.click(GetDlgItem(select, 2337)); // the name is read when the field loses the focus
    ui.settle();
    // The list is filled from the control library, so an empty one means that kvgauge.vbx was not
    // loaded, and OK would have no class to make a control of.
    ASSERT_GT(SendDlgItemMessage(select, 2337, LB_GETCOUNT), 0);
    EXPECT_EQ(GetDlgItemText(select, 2329), "kvgauge");
    ui.screenshot("select_vbx_control", select);
    ui.click(GetDlgItem(select, IDOK));
    ui.settle();
    KvwsSheet* painted = sheet();
    ASSERT_NE(painted, nullptr);
    EXPECT_TRUE(painted->main_object.has(kvws_object_vbx));
    // A VBX user object consists of one control, made together with the object.
    ASSERT_EQ(painted->controls.size(), 1u);
    save_as(*painted, "u_gauge");
    const std::string saved = entry_text("u_gauge.sru");
    EXPECT_NE(saved.find("UserObjects ObjectType=VBXVisual!"), std::string::npos) << saved;
    EXPECT_NE(saved.find("string LibraryName=\"kvgauge.vbx\""), std::string::npos) << saved;
    // The saved source spells the event in lower case, while the class source from
    // pu_vbx_class_source has it as VBChange.
    EXPECT_NE(saved.find("event vbchange kvm_vbxevent02"), std::string::npos) << saved;
    // At the save the type definition declares the control's properties again.
    EXPECT_NE(saved.find("\nlong Maximum="), std::string::npos) << saved;
}

TEST_F(UserObjectPainter, AnExternalObjectsControlIsStyledByTheUserObjectStyle)
{
    KvwsSheet* meter = paint(2301);
    ASSERT_TRUE(meter);
    ASSERT_EQ(meter->controls.size(), 1u);
    // The call is made directly, without ui.start: for the one control of an external object it
    // returns IDOK at once, and the object's own style dialog is found open after the settle. For
    // an external object placed on a window the call lasts as long as the dialog.
    EXPECT_EQ(kvws_run_style_dialog_of(*meter, *meter->controls.front()), IDOK);
    ui.settle();
    const HWND style = ui.find("External User Object Style");
    ASSERT_TRUE(style) << "the control's style is the object's";
    EXPECT_EQ(GetDlgItemText(style, 2329), "kvmeter");
    ui.click(GetDlgItem(style, IDCANCEL));
    ui.settle();
}

// OK in the External User Object Style makes the control again, and it shows the new text at once.
TEST_F(UserObjectPainter, AnExternalObjectShowsTheTextItsStyleSets)
{
    KvwsSheet* meter = paint(2301);
    ASSERT_TRUE(meter);
    ASSERT_EQ(meter->controls.size(), 1u);
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Design", "User Object Style..."}));
    const HWND style = ui.find("External User Object Style");
    ASSERT_TRUE(style);
    SetDlgItemText(style, 2330, "77");
    ui.click(GetDlgItem(style, IDOK));
    ui.settle();
    // The control is taken after OK, since OK makes its window again; a window handle read before
    // would no longer be the control's.
    const KvwsControl& control = *meter->controls.front();
    ASSERT_TRUE(control.window());
    EXPECT_TRUE(IsWindowVisible(control.window()));
    EXPECT_EQ(GetWindowText(control.window()), "77");
    ui.screenshot("external_user_object_restyled", meter->surface);
    // The window text alone does not show that anything was drawn. The loops count the pure black
    // pixels of the client area, and more than ten are taken as drawn text.
    const RECT client = GetClientRect(control.window());
    int dark = 0;
    for (int y = 0; y < client.bottom; ++y)
        for (int x = 0; x < client.right; ++x)
            dark += ui.pixel(control.window(), {x, y}) == RGB(0, 0, 0) ? 1 : 0;
    EXPECT_GT(dark, 10) << "the meter draws its text";
}

TEST_F(UserObjectPainter, TheSaveQuestionGuardsRunsAndCloses)
{
    const HWND dialog = new_dialog();
    ASSERT_TRUE(dialog);
    // No button is clicked, so the dialog's preset kind is used.
    ui.click(GetDlgItem(dialog, IDOK));
    ui.settle();
    KvwsSheet* painted = sheet();
    ASSERT_NE(painted, nullptr);
    // An unchanged sheet lets the run go ahead, and the result is 0. With changes and No as the
    // answer the result is 1; the print command answers 1 as well when it is stopped this way.
    EXPECT_EQ(SendMessage(painted->sheet_window, WM_COMMAND, sys_command_run), 0);
    painted->modified = true;
    // The answer is prepared before the message is sent, because SendMessage does not return until
    // the question has been answered.
    ui.answer_box(IDNO);
    EXPECT_EQ(SendMessage(painted->sheet_window, WM_COMMAND, sys_command_run), 1);
    // Exactly one box after two run commands proves that the first, on the unchanged sheet, asked
    // nothing.
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes()[0].text, "Save changes to (Untitled)?");
    EXPECT_EQ(ui.boxes()[0].caption, "User Object");
    // Cancel must leave the window open with its changes still pending; that is why the next close
    // asks again, and No then lets it go.
    ui.answer_box(IDCANCEL);
    ui.close(painted->sheet_window);
    ui.settle();
    EXPECT_TRUE(IsWindow(window));
    ui.answer_box(IDNO);
    ui.close(painted->sheet_window);
    ui.settle();
    EXPECT_FALSE(IsWindow(window));
}

// What the report driver was handed, by the registry.
std::vector<PwReportEntry> printed;
// record_print is a free function with no fixture to write to, so what it receives is kept at
// namespace scope. The test clears `printed` before use and reads the count after the print that
// sets it.
int printed_copies = 0;

// Takes the place of the report driver. The request arrives as an untyped pointer to a vector of
// report entries, which is copied so that the test can look at it after the call, and the mode
// argument carries the number of copies.
HWND record_print(HWND caller, int mode, LPARAM, const void* request, SysPainterContext&)
{
    printed = *static_cast<const std::vector<PwReportEntry>*>(request);
    printed_copies = mode;
    return caller;
}

TEST_F(UserObjectPainter, PrintHandsTheSavedObjectToTheReports)
{
    // This must come after SetUp, which empties the registry; TearDown removes the entry again.
    sys_register_painter_entry({"PW_PRINT", record_print});
    printed.clear();
    const HWND dialog = new_dialog();
    ASSERT_TRUE(dialog);
    ui.click(GetDlgItem(dialog, IDOK));
    ui.settle();
    KvwsSheet* painted = sheet();
    ASSERT_NE(painted, nullptr);
    save_as(*painted, "u_custom");
    painted->modified = true;
    ui.answer_box(IDNO);
    EXPECT_EQ(SendMessage(painted->sheet_window, WM_COMMAND, 5043), 1) << "No to the save question prints nothing";
    EXPECT_TRUE(printed.empty());

    // The flag is cleared by hand, so printing starts with no question and hands over the entry
    // saved as u_custom.
    painted->modified = false;
    EXPECT_EQ(SendMessage(painted->sheet_window, WM_COMMAND, 5043), 0);
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0].library, library);
    EXPECT_EQ(printed[0].entry, "u_custom.sru");
    EXPECT_EQ(printed_copies, 1);
}

TEST_F(UserObjectPainter, TheCustomStyleDialogSetsScrollingAndBars)
{
    const HWND dialog = new_dialog();
    ASSERT_TRUE(dialog);
    ui.click(GetDlgItem(dialog, IDOK));
    ui.settle();
    KvwsSheet* painted = sheet();
    ASSERT_NE(painted, nullptr);
    // The style dialog keeps its caller until it is closed, so it runs beside the test.
    ui.start([&] { pu_style_dialog(*painted, false); });
    ui.settle();
    const HWND style = ui.find("Custom User Object Style");
    ASSERT_TRUE(style);
    SetDlgItemText(style, 2332, "12");
    ui.click(GetDlgItem(style, 2312));
    ui.screenshot("custom_user_object_style", style);
    ui.click(GetDlgItem(style, IDOK));
    ui.settle();
    // Field 2332 becomes the units scrolled per line and check box 2312 the vertical scroll bar
    // style. Both must have reached the sheet's main object once OK is done, and OK itself marks
    // the sheet as changed.
    EXPECT_EQ(painted->main_object.scroll.units_per_line, 12);
    EXPECT_TRUE(painted->main_object.style & WS_VSCROLL);
    EXPECT_TRUE(painted->modified);
}

TEST_F(UserObjectPainter, AUserEventDeclaredInTheDialogIsSavedWithTheObject)
{
    KvwsSheet* painted = paint(2304);
    ASSERT_NE(painted, nullptr);
    // The class id is kept so that the declared events can be read from the object manager once
    // the dialog has closed.
    const ObClassId class_id = painted->main_object.class_id;
    const HWND events = open_events(*painted, class_id);
    ASSERT_TRUE(events);
    // The inherited events come first, disabled; the blank row shows only its name field, and a name
    // gives it an id field and a new blank row below.
    const int blank = blank_row(events);
    // The test fills rows from the blank one down. With blank at most 5 there are three rows left
    // in view, 5, 6 and 7, so the dialog need not scroll and the field numbers keep their rows.
    ASSERT_LT(blank, 6);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(events, 2401 + blank - 1)));
    // The scroll bar, shown only with more events than rows, stands upright beside them.
    const HWND scroll = GetDlgItem(events, 2312);
    const RECT bar = GetWindowRect(scroll);
    // Upright means more than four times as high as it is wide. The bar must also begin to the
    // right of the id fields and reach down to the last of them, 2428, which is 2421 + 7.
    EXPECT_GT(bar.bottom - bar.top, 4 * (bar.right - bar.left));
    EXPECT_GT(bar.left, GetWindowRect(GetDlgItem(events, 2421)).right);
    EXPECT_GE(bar.bottom, GetWindowRect(GetDlgItem(events, 2428)).bottom);
    // Rows are counted from the blank one. With blank at 3, field(2401, 1) is 2405, the name field
    // of the row below it, and field(2421, 1) is 2425, the id field of that row.
    const auto field = [&](int base, int row) { return GetDlgItem(events, base + blank + row); };
    EXPECT_FALSE(IsWindowVisible(field(2421, 0)));
    ui.click(field(2401, 0));
    ui.type("ue_ping");
    EXPECT_TRUE(IsWindowVisible(field(2421, 0)));
    EXPECT_TRUE(IsWindowVisible(field(2401, 1)));
    // A typed id must name a system event.
    for (const std::string_view id : {"kvm_nosuch"}) {
        const std::size_t shown = ui.boxes().size();
        ui.click(field(2421, 0));
        SetWindowText(field(2421, 0), id);
        // The box has to be answered before the click on OK can finish, so the answer is prepared
        // first.
        ui.answer_box(IDOK);
        ui.click(GetDlgItem(events, 2320));
        ui.settle();
        ASSERT_EQ(ui.boxes().size(), shown + 1) << "id '" << id << "'";
        EXPECT_EQ(ui.boxes().back().text, "Invalid event ID.") << "id '" << id << "'";
        // After the refusal the dialog is still open and the focus is in the field at fault, ready
        // for correction.
        EXPECT_EQ(GetFocus(), field(2421, 0));
        EXPECT_TRUE(ui.is_running());
    }
    // The first row takes its id from the paste list; a second row left without an id is dropped.
    const HWND paste = GetDlgItem(events, 2316);
    // Selects a row of the paste list without notifying the dialog, so nothing is pasted yet; the
    // double-click has to be sent on its own.
    const auto pick = [&](const std::string& system_name) {
        SendMessage(paste, LB_SETCURSEL,
            static_cast<WPARAM>(
                SendMessage(paste, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), to_lparam(system_name.c_str()))));
    };
    // The refused id is emptied first. Moving on to the list with an empty id raises no box, and
    // the pick goes into the row that was left.
    SetWindowText(field(2421, 0), "");
    ui.click(paste);
    pick("kvm_custom01");
    // The notification is packed in the 16-bit manner: the control's number in wParam and the code
    // in the high word of lParam.
    SendMessage(events, WM_COMMAND, 2316, MAKELONG(0, LBN_DBLCLK));
    EXPECT_EQ(GetWindowText(field(2421, 0)), "kvm_custom01");
    ui.click(field(2401, 1));
    ui.type("ue_unbound");
    const std::size_t shown = ui.boxes().size();
    ui.click(paste);
    EXPECT_EQ(ui.boxes().size(), shown);
    ui.click(field(2401, 1));
    ui.screenshot("user_events", events);
    ui.click(GetDlgItem(events, 2320));
    ui.settle();
    EXPECT_EQ(ui.boxes().size(), shown);
    ui.settle();
    EXPECT_FALSE(ui.is_running());
    // The events are read from the object manager, not from the dialog, to show what OK really
    // declared.
    const std::vector<ObEventInfo> declared = OB_GET_CLASS_EVENT_INFO(*context->ob_context, class_id);
    const auto ping = std::ranges::find_if(declared, [](const ObEventInfo& e) { return e.name == "ue_ping"; });
    ASSERT_NE(ping, declared.end());
    EXPECT_EQ(ping->system_name, "kvm_custom01");
    EXPECT_TRUE(std::ranges::none_of(declared, [](const ObEventInfo& e) { return e.name == "ue_unbound"; }));
    painted->modified = true;
    save_as(*painted, "u_rules");
    // In the saved source the event's name comes first and the system event bound to it second.
    EXPECT_NE(entry_text("u_rules.sru").find("event ue_ping kvm_custom01"), std::string::npos)
        << entry_text("u_rules.sru");
}

// Tab goes from a new event's name to its own id field without a word about the id not yet typed, and
// from the id to the next row.
TEST_F(UserObjectPainter, TabLeadsFromAnEventsNameToItsId)
{
    KvwsSheet* painted = paint(2304);
    ASSERT_NE(painted, nullptr);
    const ObClassId class_id = painted->main_object.class_id;
    const HWND events = open_events(*painted, class_id);
    ASSERT_TRUE(events);
    const int blank = blank_row(events);
    ASSERT_LT(blank, 6);
    const auto field = [&](int base, int row) { return GetDlgItem(events, base + blank + row); };
    ui.click(field(2401, 0));
    // The tab at the end of the text is a key press that moves the focus, so the name field is
    // left while the id is still empty.
    ui.type("ue_tabbed\t");
    // The text after << is evaluated only when the check fails, and then there is a box, so
    // front() is never called on an empty list.
    EXPECT_TRUE(ui.boxes().empty()) << ui.boxes().front().text;
    EXPECT_EQ(GetFocus(), field(2421, 0));
    ui.type("kvm_custom07\t");
    EXPECT_TRUE(ui.boxes().empty());
    EXPECT_EQ(GetFocus(), field(2401, 1));
    ui.click(GetDlgItem(events, 2320));
    ui.settle();
    EXPECT_FALSE(ui.is_running());
    const std::vector<ObEventInfo> declared = OB_GET_CLASS_EVENT_INFO(*context->ob_context, class_id);
    const auto tabbed = std::ranges::find_if(declared, [](const ObEventInfo& e) { return e.name == "ue_tabbed"; });
    ASSERT_NE(tabbed, declared.end());
    EXPECT_EQ(tabbed->system_name, "kvm_custom07");
}

// A field is checked as the focus leaves it: the second row holding an id already taken is refused
// at once, and the focus goes back to it; Escape then leaves the class as it was.
TEST_F(UserObjectPainter, AnEventIdTakenByAnotherRowIsRefusedAsItsFieldIsLeft)
{
    KvwsSheet* painted = paint(2304);
    ASSERT_NE(painted, nullptr);
    const ObClassId class_id = painted->main_object.class_id;
    // The count is taken before the dialog opens, so that Escape can be shown to declare nothing.
    const std::size_t declared = OB_GET_CLASS_EVENT_INFO(*context->ob_context, class_id).size();
    const HWND events = open_events(*painted, class_id);
    ASSERT_TRUE(events);
    const int blank = blank_row(events);
    // Three rows are used here, the blank one and two below. With blank at most 5, the last is row
    // 7, still within the eight.
    ASSERT_LT(blank, 6);
    const auto field = [&](int base, int row) { return GetDlgItem(events, base + blank + row); };
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(events, 2401))) << "an inherited event";
    ui.click(GetDlgItem(events, 2421));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(events, 2317))) << "an inherited event cannot be deleted";
    ui.click(field(2401, 0));
    ui.type("ue_a");
    ui.click(field(2421, 0));
    ui.type("kvm_custom05");
    ui.click(field(2401, 1));
    ui.type("ue_b");
    ui.click(field(2421, 1));
    // This is the id of the row above with other capitals, so the refusal also shows that ids are
    // compared without regard to case.
    ui.type("KVM_Custom05");
    EXPECT_TRUE(ui.boxes().empty());
    ui.answer_box(IDOK);
    // Typing raises nothing; the click into the third row takes the focus out of the id field and
    // so starts the check. The answer must be ready by then.
    ui.click(field(2401, 2));
    ui.settle();
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes()[0].text, "Duplicate event ID.");
    EXPECT_EQ(ui.boxes()[0].caption, "Events - (Untitled)");
    EXPECT_EQ(GetFocus(), field(2421, 1));
    ui.press(VK_ESCAPE);
    ui.settle();
    EXPECT_FALSE(ui.is_running());
    EXPECT_EQ(OB_GET_CLASS_EVENT_INFO(*context->ob_context, class_id).size(), declared);
}

// Opened on an event of the object's own, the focus is in its id and Delete is ready for it.
TEST_F(UserObjectPainter, DeleteIsReadyForTheOwnEventThatOpensTheDialog)
{
    KvwsSheet* painted = paint(2304);
    ASSERT_NE(painted, nullptr);
    declare_event(*painted, "ue_own", "kvm_custom01");
    const HWND events = open_events(*painted, painted->main_object.class_id);
    ASSERT_TRUE(events);
    // The object's own events come after the inherited ones, so the newest is in the row just
    // above the blank one.
    const int own = blank_row(events) - 1;
    EXPECT_EQ(GetWindowText(GetDlgItem(events, 2401 + own)), "ue_own");
    // The dialog was opened just now and nothing in it clicked, so the focus and the enabled
    // Delete button are how it starts.
    EXPECT_EQ(GetFocus(), GetDlgItem(events, 2421 + own));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(events, 2317)));
    ui.press(VK_ESCAPE);
    ui.settle();
    EXPECT_FALSE(ui.is_running());
}

// A new row whose name is erased, or whose id is wrong, can still be deleted: the row that goes is not
// checked on the way to Delete, and the dialog's other changes are kept by OK.
TEST_F(UserObjectPainter, ARowBeingDeletedIsNotCheckedFirst)
{
    KvwsSheet* painted = paint(2304);
    ASSERT_NE(painted, nullptr);
    const ObClassId class_id = painted->main_object.class_id;
    const HWND events = open_events(*painted, class_id);
    ASSERT_TRUE(events);
    const int blank = blank_row(events);
    ASSERT_LT(blank, 5);
    const auto field = [&](int base, int row) { return GetDlgItem(events, base + blank + row); };
    ui.click(field(2401, 0));
    ui.type("ue_kept");
    ui.click(field(2421, 0));
    ui.type("kvm_custom03");
    // The boxes are counted before the bad rows are made; the count must not grow while they are
    // deleted.
    const std::size_t shown = ui.boxes().size();
    // The empty string stands for the row whose name is erased, the other for a row with an id
    // that names no system event. Both passes use the same row, which works because the first pass
    // deletes it.
    for (const std::string_view id : {"", "kvm_nosuch"}) {
        ui.click(field(2401, 1));
        ui.type("ue_typo");
        if (id.empty()) {
            // The start of the selection is in the low word and the end in the high word; from 0
            // to -1 the whole text is selected, and Backspace erases it.
            SendMessage(field(2401, 1), EM_SETSEL, 0, MAKELONG(0, -1));
            ui.press(VK_BACK);
        } else {
            ui.click(field(2421, 1));
            ui.type(id);
        }
        // The click on Delete takes the focus out of a field that would be refused on any other
        // way out.
        ui.click(GetDlgItem(events, 2317));
        ui.settle();
        EXPECT_EQ(ui.boxes().size(), shown) << ui.boxes().back().text;
        EXPECT_EQ(GetWindowText(field(2401, 1)), "") << "the row is gone";
        EXPECT_FALSE(IsWindowVisible(field(2421, 1)));
    }
    ui.click(GetDlgItem(events, 2320));
    ui.settle();
    ASSERT_FALSE(ui.is_running()) << (ui.boxes().empty() ? std::string("no box") : ui.boxes().back().text);
    // The valid row above must survive both deletions and be declared by OK, and nothing of the
    // deleted rows may be left.
    const std::vector<ObEventInfo> declared = OB_GET_CLASS_EVENT_INFO(*context->ob_context, class_id);
    EXPECT_NE(std::ranges::find(declared, "ue_kept", &ObEventInfo::name), declared.end());
    EXPECT_EQ(std::ranges::find(declared, "ue_typo", &ObEventInfo::name), declared.end());
}

// A declared event's id can be changed, which keeps its script; a deleted row deletes the event and
// its script. Nothing is written before OK.
TEST_F(UserObjectPainter, ChangingAnIdKeepsTheScriptAndDeletingARowDeletesBoth)
{
    KvwsSheet* painted = paint(2304);
    ASSERT_NE(painted, nullptr);
    // The events are declared in two rounds of the dialog, each closed with OK, so both exist
    // before the dialog under test is opened. Their order here decides their rows there.
    declare_event(*painted, "ue_kept", "kvm_custom01");
    declare_event(*painted, "ue_gone", "kvm_custom02");
    const ObClassId class_id = painted->main_object.class_id;
    write_script(*painted, class_id, "ue_kept", "MessageBox(\"kept\", \"kept\")");
    write_script(*painted, class_id, "ue_gone", "MessageBox(\"gone\", \"gone\")");
    ObContext& objects = *context->ob_context;
    // "(no event)" tells an event that is gone from one that is there with an empty script.
    const auto script_of = [&](std::string_view event) {
        const std::vector<std::string> names = OB_GET_ROUTINE_NAMES(objects, class_id);
        const auto found = std::ranges::find(names, event);
        return found == names.end() ? std::string("(no event)")
                                    : OB_GET_ROUTINE_SRC(objects, class_id, static_cast<int>(found - names.begin()));
    };
    const HWND events = open_events(*painted, class_id);
    ASSERT_TRUE(events);
    // The two declared events are the last rows before the blank one. With blank at 5, ue_kept is
    // in row 3 and ue_gone in row 4.
    const int kept = blank_row(events) - 2;
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(events, 2401 + kept))) << "a declared event keeps its name";
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(events, 2421 + kept)));
    ui.click(GetDlgItem(events, 2421 + kept));
    // The whole id is selected first, so that what is typed replaces it instead of being added to
    // it.
    SendMessage(GetDlgItem(events, 2421 + kept), EM_SETSEL, 0, MAKELONG(0, -1));
    ui.type("kvm_custom05");
    // Delete works on the row that has the focus, so the row of ue_gone is entered before the
    // click on Delete.
    ui.click(GetDlgItem(events, 2421 + kept + 1));
    ui.click(GetDlgItem(events, 2317));
    ui.click(GetDlgItem(events, 2320));
    ui.settle();
    ASSERT_FALSE(ui.is_running()) << (ui.boxes().empty() ? std::string("no box") : ui.boxes().back().text);
    const std::vector<ObEventInfo> declared = OB_GET_CLASS_EVENT_INFO(objects, class_id);
    const auto ue_kept = std::ranges::find(declared, "ue_kept", &ObEventInfo::name);
    ASSERT_NE(ue_kept, declared.end());
    EXPECT_EQ(ue_kept->system_name, "kvm_custom05");
    EXPECT_NE(script_of("ue_kept").find("MessageBox(\"kept\""), std::string::npos) << script_of("ue_kept");
    EXPECT_EQ(std::ranges::find(declared, "ue_gone", &ObEventInfo::name), declared.end());
    EXPECT_EQ(script_of("ue_gone"), "(no event)");
}

// A standard user object is its one control: User Events works on the object's own class, before and
// after it is saved under a name, lists the control's events greyed and writes a new one into its source.
TEST_F(UserObjectPainter, AStandardUserObjectsEventsAreItsOwnClasss)
{
    KvwsSheet* painted = paint(2302, "commandbutton");
    ASSERT_NE(painted, nullptr);
    // The first pass works on the untitled object and only opens and closes the dialog; the second
    // saves it as u_button, finds the dialog under the new name and declares an event.
    for (const std::string_view name : {"", "u_button"}) {
        SCOPED_TRACE(name);
        if (!name.empty())
            save_as(*painted, std::string(name));
        const std::string caption = "Events - " + std::string(name.empty() ? "(Untitled)" : name);
        ASSERT_TRUE(ui.choose_menu(context->frame, {"Design", "User Events..."}));
        const HWND events = ui.find(caption);
        ASSERT_TRUE(events) << GetWindowText(GetActiveWindow());
        // The button's own events come first, greyed; the list scrolls to its end, the blank row.
        const int blank = blank_row(events);
        ASSERT_LT(blank, 8);
        // At least one row above the blank one shows that the control's inherited events are
        // listed.
        ASSERT_GT(blank, 0);
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(events, 2401)));
        // The paste list offers only ids that are still free, so an id held by an inherited event
        // is not found there.
        EXPECT_EQ(SendMessage(GetDlgItem(events, 2316), LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                      to_lparam("kvm_bnclicked")),
            LB_ERR)
            << "the inherited clicked event takes its id out of the paste list";
        if (!name.empty()) {
            ui.click(GetDlgItem(events, 2401 + blank));
            // The tab leads on to the id field, and this is the row that the double-click in the
            // paste list then fills.
            ui.type("ue_test\t");
            const HWND paste = GetDlgItem(events, 2316);
            SendMessage(paste, LB_SETCURSEL,
                static_cast<WPARAM>(
                    SendMessage(paste, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), to_lparam("kvm_activate"))));
            SendMessage(events, WM_COMMAND, 2316, MAKELONG(0, LBN_DBLCLK));
        }
        ui.click(GetDlgItem(events, 2320));
        ui.settle();
        EXPECT_FALSE(ui.is_running());
    }
    // The flag was not set by hand here: declaring the event in the dialog has marked the sheet as
    // changed.
    EXPECT_TRUE(painted->modified);
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Save"}));
    ui.settle();
    EXPECT_NE(entry_text("u_button.sru").find("event ue_test kvm_activate"), std::string::npos)
        << entry_text("u_button.sru");
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Design", "User Events..."}));
    const HWND again = ui.find("Events - u_button");
    ASSERT_TRUE(again);
    ui.screenshot("standard_user_object_events", again);
    // The row above the blank one is the last declared event, so the new event has come back from
    // the object's own class.
    EXPECT_EQ(GetDlgItemText(again, 2401 + blank_row(again) - 1), "ue_test");
    ui.press(VK_ESCAPE);
}

// An external or VBX user object, its one control selected, keeps declaring its events on its own
// class after a save.
TEST_F(UserObjectPainter, AOneControlObjectsEventsAreItsOwnAfterASave)
{
    for (const auto& [button, name] : {std::pair{2301, "u_meter"}, std::pair{2303, "u_gauge"}}) {
        SCOPED_TRACE(name);
        KvwsSheet* painted = paint(button);
        ASSERT_NE(painted, nullptr);
        save_as(*painted, name);
        // One control is still selected after the save, and User Events must go to the object all
        // the same; the caption with the object's name shows that it did.
        ASSERT_EQ(painted->selection.size(), 1u);
        ASSERT_TRUE(ui.choose_menu(context->frame, {"Design", "User Events..."}));
        const HWND events = ui.find("Events - " + std::string(name));
        ASSERT_TRUE(events) << GetWindowText(GetActiveWindow());
        const int blank = blank_row(events);
        ASSERT_LT(blank, 8);
        ui.click(GetDlgItem(events, 2401 + blank));
        // One text fills both fields: the tab in the middle moves from the name to the id.
        ui.type("ue_level\tkvm_custom02");
        ui.click(GetDlgItem(events, 2320));
        ui.settle();
        ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Save"}));
        ui.settle();
        EXPECT_NE(entry_text(std::string(name) + ".sru").find("event ue_level kvm_custom02"), std::string::npos)
            << entry_text(std::string(name) + ".sru");
        // Each kind gets a painter of its own, so this sheet is closed before paint opens the
        // next. `painted` is not used after this.
        ui.close(painted->sheet_window);
        ui.settle();
    }
}

// The one control of a standard user object is the object: the Control Status window names it after
// the object from the first save on, and again when the object is opened.
TEST_F(UserObjectPainter, AStandardUserObjectsControlCarriesTheObjectsName)
{
    KvwsSheet* painted = paint(2302, "commandbutton");
    ASSERT_NE(painted, nullptr);
    SendMessage(painted->sheet_window, WM_COMMAND, 5070);
    ui.settle();
    ASSERT_TRUE(painted->status_window);
    // The lambda reads `painted` by reference, so after the reopen below it looks at the new
    // sheet.
    const auto shown_name = [&] {
        return painted->selection.size() == 1 ? painted->selection.front()->name : std::string("(none selected)");
    };
    EXPECT_EQ(shown_name(), "(Untitled)");
    save_as(*painted, "u_button");
    EXPECT_EQ(shown_name(), "u_button");
    ui.screenshot("standard_user_object_status", painted->main_window);

    // Closing ends the old sheet, and the pointer is taken again from the reopened window. The
    // name must then come from the stored object, not from what the first painter remembered.
    ui.close(painted->sheet_window);
    ui.settle();
    const PlObjectRequest request{.name = "u_button", .library = library, .mode = PlOpenMode::Open};
    window = sys_open_painter_command(*context, sys_painter_user_object, &request);
    ui.settle();
    painted = sheet();
    ASSERT_NE(painted, nullptr);
    EXPECT_EQ(GetWindowText(painted->main_window), "User Object - u_button");
    EXPECT_EQ(shown_name(), "u_button");
    EXPECT_TRUE(ui.boxes().empty());
}

// A command that does nothing shows so on the toolbar as in the menu: a non-visual object places no
// control, so its control buttons are drawn greyed, while those of a custom visual object are not.
TEST_F(UserObjectPainter, TheControlButtonsAreGreyedWhereTheyPlaceNothing)
{
    // The menu item and the toolbar button share this command number, so one value finds both.
    constexpr int command_button_tool = 1392;
    const struct {
        int button;
        bool places;
    } kinds[] = {{2300, true}, {2304, false}};
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.button);
        KvwsSheet* painted = paint(kind.button);
        ASSERT_NE(painted, nullptr);
        ui.settle();
        const HMENU menu = GetMenu(context->frame);
        // The frame gets the message that precedes the opening of a menu, and the item's state is
        // read only after that.
        SendMessage(context->frame, WM_INITMENU, menu.value);
        const bool greyed_in_menu = GetMenuState(menu, command_button_tool, MF_BYCOMMAND) & MF_GRAYED;
        EXPECT_EQ(greyed_in_menu, !kind.places);

        // The frame's record holds the number of the group with the painter's tools, and the
        // toolbar is searched for that group and then for the command.
        const int tools = sys_frame_record(*context)->painter_tools;
        const auto group = std::ranges::find(context->toolbar->groups, tools, &FnToolGroup::id);
        ASSERT_NE(group, context->toolbar->groups.end());
        const auto item = std::ranges::find((*group)->items, command_button_tool, &FnToolItem::command);
        ASSERT_NE(item, (*group)->items.end());
        // The picture's outline is black when the button works, and grey when it does not.
        int black = 0;
        // Four pixels are left out on each side, so the edge of the button is not counted as part
        // of its picture.
        const RECT picture = item->place.inflated(-4, -4);
        for (int y = picture.top; y < picture.bottom; ++y) {
            for (int x = picture.left; x < picture.right; ++x) {
                const COLORREF color = ui.pixel((*group)->window, {x, y});
                // A pixel counts as black when all three colours are below 64, so a mid grey of
                // 128 does not count. One such pixel is enough to show a button that works.
                black += GetRValue(color) < 64 && GetGValue(color) < 64 && GetBValue(color) < 64;
            }
        }
        EXPECT_EQ(black > 0, kind.places) << black;
        ui.screenshot(kind.places ? "custom_user_object_toolbar" : "non_visual_user_object_toolbar", context->frame);
        ui.close(painted->sheet_window);
        ui.settle();
    }
}

// A descendant of a standard user object paints its ancestor's one control, with the ancestor's text,
// when it is inherited and again when it is opened after its save.
TEST_F(UserObjectPainter, ADescendantOfAStandardUserObjectShowsItsControl)
{
    KvwsSheet* painted = paint(2302, "commandbutton");
    ASSERT_NE(painted, nullptr);
    // The first field of the style bar holds the control's text. Home and then Shift+End select
    // what is there, so the typing replaces it.
    ui.click(painted->frame_style_controls[0]);
    ui.press(VK_HOME);
    ui.press(VK_END, with_shift);
    ui.type("Press Me 2");
    save_as(*painted, "u_button");
    ASSERT_NE(entry_text("u_button.sru").find("Press Me 2"), std::string::npos);

    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Inherit..."}));
    const HWND inherit = ui.find("Inherit From User Object");
    ASSERT_TRUE(inherit);
    SetDlgItemText(inherit, pl_control::name_edit, "u_button");
    ui.click(GetDlgItem(inherit, IDOK));
    ui.settle();
    // `painted` is not looked up again between the two calls: Inherit and Open both work in the
    // same sheet. An ASSERT that fails in here leaves the lambda, not the test.
    const auto shows_button = [&](std::string_view title) {
        SCOPED_TRACE(title);
        EXPECT_EQ(GetWindowText(painted->main_window), title);
        ASSERT_EQ(painted->controls.size(), 1u);
        const KvwsControl& button = *painted->controls.front();
        ASSERT_TRUE(button.window());
        EXPECT_TRUE(IsWindowVisible(button.window()));
        EXPECT_EQ(GetWindowText(button.window()), "Press Me 2");
        // The control must also be selected, since the style bar shows the text of the selection
        // and is checked next.
        EXPECT_TRUE(kvws_is_selected(*painted, button));
        EXPECT_EQ(GetWindowText(painted->frame_style_controls[0]), "Press Me 2");
    };
    shows_button("User Object - (Untitled) inherited from u_button");
    ui.screenshot("inherited_standard_user_object", context->frame);
    save_as(*painted, "u_button2");
    // The descendant's source names its ancestor by the stored name, so u_button has to be in the
    // library before u_button2 can be opened.
    ASSERT_NE(entry_text("u_button2.sru").find("from u_button"), std::string::npos);

    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Open..."}));
    const HWND open = ui.find("Select User Object");
    ASSERT_TRUE(open);
    SetDlgItemText(open, pl_control::name_edit, "u_button2");
    ui.click(GetDlgItem(open, IDOK));
    ui.settle();
    shows_button("User Object - u_button2 inherited from u_button");
}

// An inherited object that Open replaces, its changes dropped, lets go of its ancestor: once the
// sheet is closed no painter holds a group, and the application painter may build and save again.
TEST_F(UserObjectPainter, AnInheritedObjectReplacedByOpenLetsGoOfItsAncestor)
{
    KvwsSheet* painted = paint(2300);
    ASSERT_NE(painted, nullptr);
    save_as(*painted, "u_custom");
    // The sheet of u_custom is closed, so it holds no lock on its group when the count is taken;
    // n_counter stays open.
    ui.close(painted->sheet_window);
    ui.settle();
    painted = paint(2304);
    ASSERT_NE(painted, nullptr);
    save_as(*painted, "n_counter");
    ASSERT_FALSE(entry_text("n_counter.sru").empty());
    ObContext& objects = *context->ob_context;
    // This count includes the lock that the open n_counter holds, so it is the count to come back
    // to when n_counter is opened again.
    const int idle = OB_GET_GROUP_LOCK_COUNT(objects);
    // The Open dialog lists the libraries of the folder the user works in, the library's own.
    ASSERT_TRUE(set_current_folder(path_folder(library)));

    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Inherit..."}));
    const HWND inherit = ui.find("Inherit From User Object");
    ASSERT_TRUE(inherit);
    SetDlgItemText(inherit, pl_control::name_edit, "u_custom");
    ui.click(GetDlgItem(inherit, IDOK));
    ui.settle();
    ASSERT_EQ(GetWindowText(painted->main_window), "User Object - (Untitled) inherited from u_custom");
    // The inherited object counts as changed, so Open first asks whether to save it; the answer is
    // prepared before the menu is used.
    ui.answer_box(IDNO);
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Open..."}));
    const HWND open = ui.find("Select User Object");
    ASSERT_TRUE(open);
    // An inherited object has no library until it is saved: the library is chosen first.
    const HWND files = GetDlgItem(open, file_dialog::file_list);
    const auto row = SendMessage(files, LB_FINDSTRINGEXACT, WPARAM(-1), to_lparam("objects.kvl"));
    ASSERT_GE(row, 0);
    SendMessage(files, LB_SETCURSEL, static_cast<WPARAM>(row));
    // Selecting a row by message does not notify the dialog, so the change of selection is
    // reported by hand; without it the dialog would not learn of the library.
    SendMessage(open, WM_COMMAND, file_dialog::file_list, MAKELONG(0, LBN_SELCHANGE));
    ui.settle();
    SetDlgItemText(open, pl_control::name_edit, "n_counter");
    ui.click(GetDlgItem(open, IDOK));
    ui.settle();
    ASSERT_EQ(GetWindowText(painted->main_window), "User Object - n_counter") << GetWindowText(GetActiveWindow());
    // Back at the same count, n_counter is locked once again and nothing of u_custom is.
    EXPECT_EQ(OB_GET_GROUP_LOCK_COUNT(objects), idle);
    ui.press(VK_F4, with_control);
    ui.settle();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(OB_GET_GROUP_LOCK_COUNT(objects), idle - 1) << "n_counter's own lock was the only one";
}

TEST_F(UserObjectPainter, TheVbxClassDeclaresPropertiesAndEventsWithTextsEscaped)
{
    // No painter is opened here; the VBX host is used directly. Start, library and control are
    // taken in this order and given back in reverse.
    vbx_register_runtime({.windows = &fn_user_object_host()});
    ASSERT_EQ(VBX_INIT({}), 0);
    VbxLibrary* gauge = nullptr;
    ASSERT_EQ(VBX_LOADLIBRARY(gauge, {}, "kvgauge.vbx"), 0);
    VbxControl* control = nullptr;
    ASSERT_EQ(VBX_CREATECONTROL(control, {.library = gauge, .class_name = "kvgauge"}), 0);
    VbxPropertyInfo caption;
    const int index = VBX_GETPROPERTYINDEX(control, "Caption");
    ASSERT_GE(index, 0);
    ASSERT_EQ(VBX_GETPROPERTYINFO(control, index, &caption), 0);
    // The value holds a quotation mark and a tilde, both of which need a tilde before them in a
    // script string: ~ok has to come out as ~~ok.
    caption.value = "say \"hi\" ~ok";
    ASSERT_EQ(VBX_SETPROPERTYVALUEASSTRING(control, index, &caption), 0);
    // The last argument lists names that are already taken by fields. SHOWVALUE there keeps out
    // the control's ShowValue, which shows that the names are compared without regard to case.
    const std::string text = pu_vbx_class_source(*context, control, "u_gauge", {"Visible", "SHOWVALUE"});
    // The text is a string of its own, so the control and the runtime can go before it is checked,
    // and a failed check leaves nothing of them behind.
    VBX_DESTROYCONTROL(control);
    VBX_FREELIBRARY(gauge);
    VBX_TERM();
    EXPECT_TRUE(text.starts_with("global type u_gauge from UserObject\r\n")) << text;
    EXPECT_NE(text.find("\r\nstring Caption=\"say ~\"hi~\" ~~ok\"\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\r\nlong Maximum="), std::string::npos) << text;
    EXPECT_EQ(text.find("ShowValue"), std::string::npos) << text; // named like a field, in another case
    EXPECT_NE(text.find("\r\nevent VBChange kvm_vbxevent02\r\n"), std::string::npos) << text;
    EXPECT_TRUE(text.ends_with("\r\nend type")) << text;

    // The example class source compiles as it stands.
    ScriptFixture app;
    EXPECT_TRUE(app.compile({{"u_blink.sru",
        "global type u_blink from UserObject\r\nboolean Blinking=TRUE\r\n"
        "string Caption=\"Ready\"\r\nevent Click kvm_vbxevent01\r\n"
        "event DblClick kvm_vbxevent02\r\nend type\r\n"}}))
        << app.errors();
}

TEST(UserObjectPaths, ClassAndFolderComeFromTheLibraryPath)
{
    // The class name runs from the last folder or drive mark to the first dot, so c:spin.x.dll
    // gives spin. The lib prefix is dropped for a .so file and kept for a .dll, where libra is the
    // name itself.
    EXPECT_EQ(pu_class_from_path("/ctl/spin.dll"), "spin");
    EXPECT_EQ(pu_class_from_path("c:spin.x.dll"), "spin");
    EXPECT_EQ(pu_class_from_path("/opt/kv/libkvmeter.so"), "kvmeter") << "a shared library's own prefix";
    EXPECT_EQ(pu_class_from_path("/opt/kv/libra.dll"), "libra");
    // A drive keeps its colon in the folder part, while a folder loses the slash that parts it
    // from the file.
    EXPECT_EQ(pu_split_path("c:spin.dll"), std::make_pair(std::string("c:"), std::string("spin.dll")));
    EXPECT_EQ(pu_split_path("/ctl/spin.dll"), std::make_pair(std::string("/ctl"), std::string("spin.dll")));
    EXPECT_EQ(pu_standard_class("gridform"), 16465);
    EXPECT_EQ(pu_standard_class(""), 16464);
}

} // namespace
} // namespace kv::test

namespace kv::test {
namespace {

// An application whose window the test paints, with user objects of each kind placed on it.
class PlacedUserObjects : public UserObjectPainter {
protected:
    // The base prepares the environment first; then the library is made again with a window,
    // w_main, that the application opens. The window declares ue_plain with no id, which the first
    // test below needs.
    void SetUp() override
    {
        UserObjectPainter::SetUp();
        delete_file(library);
        ProjectBuilder builder(library);
        ASSERT_TRUE(builder.build_library(
            {{"app.sra", "global type app from application\nend type\nglobal app app\non open;open(w_main)\nend on\n"},
                {"w_main.srw",
                    "global type w_main from window\nint Width=1600\nint Height=1000\nboolean TitleBar=true\n"
                    "string Title=\"Main\"\nevent ue_plain\nend type\nglobal w_main w_main\n"}}));
        const std::string libraries[] = {library};
        // The list was set for the library that has just been deleted, so it is set again for the
        // new file.
        OB_SET_LIBLIST(*context->ob_context, libraries);
    }

    void save_and_close(KvwsSheet& painted, std::string name)
    {
        save_as(painted, std::move(name));
        // The flag is checked before the close: a sheet with changes would raise the save
        // question, for which no answer is prepared. The reference must not be used once this
        // returns.
        EXPECT_FALSE(painted.modified);
        ui.close(painted.sheet_window);
        ui.settle();
    }

    std::vector<std::string> shown() const
    {
        // Each box becomes one string, as in "u_gauge: 30/40", so a whole run can be compared with
        // a list and printed when it differs.
        std::vector<std::string> texts;
        for (const auto& box : ui.boxes())
            texts.push_back(box.caption + ": " + box.text);
        return texts;
    }
};

// An event the class declares without an id shows its name only, and OK keeps it as it was.
TEST_F(PlacedUserObjects, AnEventWithoutAnIdShowsItsNameOnly)
{
    const ObClassId main = OB_GLOBAL_REFERENCE(*context->ob_context, "w_main");
    ASSERT_FALSE(main.is_none());
    // No sheet is open in this test, so the frame owns the dialog and the class is given by its id
    // alone.
    ui.start([&] { SYS_OPEN_PAINTER(*context, "PU_EVENTEDITDLG", context->frame, 0, 0, &main); });
    ui.settle();
    const HWND events = ui.find("Events - w_main");
    ASSERT_TRUE(events);
    // The row is found by its name, because its id field is hidden and blank_row would take it for
    // the blank one.
    int row = 0;
    while (row < 8 && GetWindowText(GetDlgItem(events, 2401 + row)) != "ue_plain")
        ++row;
    ASSERT_LT(row, 8);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(events, 2401 + row)));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(events, 2421 + row)));
    ui.click(GetDlgItem(events, 2320));
    ui.settle();
    EXPECT_FALSE(ui.is_running());
    EXPECT_TRUE(ui.boxes().empty()) << testing::PrintToString(shown());
    const std::vector<ObEventInfo> declared = OB_GET_CLASS_EVENT_INFO(*context->ob_context, main);
    const auto plain = std::ranges::find_if(declared, [](const ObEventInfo& e) { return e.name == "ue_plain"; });
    ASSERT_NE(plain, declared.end());
    // The event keeps an empty system name: OK neither refused the missing id nor dropped the
    // event, as it does with a new row that lacks one.
    EXPECT_EQ(plain->system_name, "");
}

// Change... in the style dialog of a placed external object chooses its library in the user object
// painter's chooser, which starts at the library named and keeps the case of the path chosen.
TEST_F(PlacedUserObjects, APlacedExternalObjectsLibraryIsChosenInTheUserObjectPaintersChooser)
{
    KvwsSheet* meter = paint(2301);
    ASSERT_TRUE(meter);
    save_and_close(*meter, "u_meter");
    const HWND made = KVWS_SHEETCREATE(context.get(), KvwsPainterKind::Window, nullptr, 0);
    ui.settle();
    KvwsSheet* main = made ? kvws_find_sheet(made) : nullptr;
    // The user object painter's New dialog plays no part here: the window painter's sheet is made
    // directly and then opened on the stored w_main.
    ASSERT_TRUE(main && KVWS_CREATEPAINTSURFACE(*main, KvwsSurfaceRequest::Open, "w_main", library));
    ui.settle();
    // The object's name and the tool are set on the sheet as if they had been chosen, and the
    // click on the surface then places the object.
    main->user_object_to_place = "u_meter";
    main->current_tool = kvws_tool_user_object;
    ui.click(main->surface, {20, 20});
    ASSERT_EQ(main->controls.size(), 1u) << testing::PrintToString(shown());
    KvwsControl& placed = *main->controls.front();

    // Folder and file name have capitals, so a path that lost its case on the way would differ
    // from the one chosen.
    const std::string folder = scratch_path("Meters");
    std::filesystem::create_directories(folder);
    const std::string chosen = folder + "/LibKvMeter.so";
    // A copy left by an earlier run is overwritten; otherwise the copy would throw.
    std::filesystem::copy_file(
        installation_folder() + "/libkvmeter.so", chosen, std::filesystem::copy_options::overwrite_existing);

    // The placed object's style dialog lasts as long as this call, and the chooser opens on top of
    // it, so the call runs beside the test.
    ui.start([&] { kvws_run_style_dialog_of(*main, placed); });
    ui.settle();
    const HWND style = ui.find("User Object inherited from u_meter");
    ASSERT_TRUE(style) << GetWindowText(GetActiveWindow());
    ui.click(GetDlgItem(style, 3122));
    ui.settle();
    const HWND chooser = ui.find("Select Custom Control DLL");
    ASSERT_TRUE(chooser) << "not the picture chooser";
    EXPECT_EQ(GetDlgItemText(chooser, 1152), "libkvmeter.so") << "it starts at the library named";
    SetDlgItemText(chooser, 1152, chosen);
    ui.click(GetDlgItem(chooser, IDOK));
    ui.settle();
    EXPECT_EQ(GetDlgItemText(style, 3166), chosen);
    ui.click(GetDlgItem(style, IDCANCEL));
    ui.settle();
    EXPECT_FALSE(ui.is_running());
}

TEST_F(PlacedUserObjects, EachKindPlacedOnAWindowRunsAndItsUserEventsFire)
{
    KvwsSheet* panel = paint(2300);
    ASSERT_TRUE(panel);
    // The panel gets an edit field of its own, so that the custom visual object has something on
    // it when it is placed.
    ASSERT_TRUE(kvws_new_control(
        *panel, kvws_new_control_request(*kvws_tool_kind(kvws_tool_single_line_edit), {4, 4, 100, 28})));
    declare_event(*panel, "ue_ping", "kvm_custom01");
    write_script(*panel, panel->main_object.class_id, "ue_ping", "MessageBox(\"u_panel\", \"pinged\")");
    save_and_close(*panel, "u_panel");

    KvwsSheet* button = paint(2302, "commandbutton");
    ASSERT_TRUE(button);
    // The clicked event comes with the command button and needs no declaration; ue_ping and
    // ue_check are new and must be declared before they can have a script.
    write_script(*button, button->main_object.class_id, "clicked", "MessageBox(\"u_button\", \"clicked\")");
    save_and_close(*button, "u_button");

    KvwsSheet* rules = paint(2304);
    ASSERT_TRUE(rules);
    declare_event(*rules, "ue_check", "kvm_custom02");
    write_script(*rules, rules->main_object.class_id, "ue_check", "MessageBox(\"n_rules\", \"checked\")");
    save_and_close(*rules, "n_rules");

    KvwsSheet* gauge = paint(2303);
    ASSERT_TRUE(gauge);
    ASSERT_TRUE(gauge->main_object.has(kvws_object_vbx));
    // This box shows when the script runs. It must not appear while the object is painted, which
    // is checked after the placing, and it must be the first box of the run.
    write_script(*gauge, gauge->main_object.class_id, "constructor", "MessageBox(\"u_gauge\", \"constructed\")");
    ASSERT_EQ(gauge->controls.size(), 1u);
    const RECT control = GetWindowRect(gauge->controls.front()->record->window);
    EXPECT_EQ(
        KVWS_GETMAINOBJECTSIZE(gauge->main_object), (SIZE{control.right - control.left, control.bottom - control.top}))
        << "the object is its one control";
    save_and_close(*gauge, "u_gauge");

    KvwsSheet* meter = paint(2301);
    ASSERT_TRUE(meter);
    ASSERT_EQ(meter->controls.size(), 1u);
    EXPECT_EQ(meter->controls.front()->record->text, "Level");
    save_and_close(*meter, "u_meter");

    const HWND made = KVWS_SHEETCREATE(context.get(), KvwsPainterKind::Window, nullptr, 0);
    ui.settle();
    KvwsSheet* main = made ? kvws_find_sheet(made) : nullptr;
    ASSERT_TRUE(main && KVWS_CREATEPAINTSURFACE(*main, KvwsSurfaceRequest::Open, "w_main", library));
    ui.settle();
    const struct {
        std::string name;
        POINT at;
    } placed[] = {{"u_button", {20, 20}}, {"u_gauge", {20, 100}}, {"u_meter", {20, 180}}, {"u_panel", {200, 20}}};
    std::map<std::string, std::string> names; // of the placed controls, by their user object
    for (const auto& object : placed) {
        main->user_object_to_place = object.name;
        main->current_tool = kvws_tool_user_object;
        ui.click(main->surface, object.at);
        // The control whose name is not yet in the map is the one just placed, and the sheet has
        // given it that name. Four names at the end show that every click placed an object.
        for (const auto& control : main->controls)
            if (std::ranges::none_of(names, [&](const auto& known) { return known.second == control->name; }))
                names[object.name] = control->name;
    }
    ui.screenshot("user_objects_placed", main->sheet_window);
    EXPECT_TRUE(ui.boxes().empty()) << "nothing of the objects' own runs while they are painted";
    ASSERT_EQ(names.size(), 4u) << testing::PrintToString(shown());
    // A control's own user event, declared on the window's sheet.
    const auto placed_button = std::ranges::find(main->controls, names["u_button"], &KvwsControl::name);
    ASSERT_NE(placed_button, main->controls.end());
    // The event goes to the class of the placed control, not to u_button itself, so the dialog
    // carries the control's name.
    declare_event(*main, "ue_local", "kvm_custom03", (*placed_button)->class_id, "Events - " + names["u_button"]);
    write_script(*main, (*placed_button)->class_id, "ue_local", "MessageBox(\"cb_1\", \"local\")");
    const std::string gauge_name = names["u_gauge"];
    // The statements run in the order of the boxes expected below. The gauge's maximum is 40 and
    // its value is set to 30 and then to 50; the expected 30/40 shows that the value above the
    // maximum was not taken. close(this) ends the run.
    write_script(*main, main->main_object.class_id, "open",
        names["u_panel"] + ".TriggerEvent(\"ue_ping\")\r\n" + names["u_button"] + ".TriggerEvent(Clicked!)\r\n"
            + names["u_button"] + ".TriggerEvent(\"ue_local\")\r\n"
            + "n_rules rules\r\nrules = create n_rules\r\nrules.TriggerEvent(\"ue_check\")\r\ndestroy rules\r\n"
            + gauge_name + ".Maximum = 40\r\n" + gauge_name + ".Value = 30\r\n" + gauge_name + ".Value = 50\r\n"
            + "MessageBox(\"u_gauge\", String(" + gauge_name + ".Value) + \"/\" + String(" + gauge_name
            + ".Maximum))\r\nSend(Handle(" + names["u_meter"] + "), 1024, 40, 0)\r\nMessageBox(\"u_meter\", "
            + names["u_meter"] + ".Text + \" \" + String(Send(Handle(" + names["u_meter"]
            + "), 1025, 0, 0)))\r\nclose(this)");
    ASSERT_TRUE(KVWS_GROUPSAVE(*main, false)) << testing::PrintToString(shown());
    EXPECT_FALSE(main->modified);

    const std::string window_source = entry_text("w_main.srw");
    // The window's source must name the stored user object as the type's ancestor, not the plain
    // button class.
    EXPECT_NE(window_source.find("type " + names["u_button"] + " from u_button within w_main"), std::string::npos)
        << window_source;
    // The run returns when the window has closed itself, so all its boxes are there to read.
    EXPECT_TRUE(SYS_RUN_APPLICATION(*context, SysRunMode::Run));
    std::vector<std::string> seen = shown();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), "u_gauge: constructed") << "the constructor runs in the run";
    // This takes out the constructor's box however often it came, so the rest is compared without
    // counting it.
    std::erase(seen, "u_gauge: constructed");
    EXPECT_EQ(seen,
        (std::vector<std::string>{"u_panel: pinged", "u_button: clicked", "cb_1: local", "n_rules: checked",
            "u_gauge: 30/40", "u_meter: Level 40"}));
}

// A new sheet that nothing has been done to holds nothing to compile: Run goes ahead beside it.
class RunsBesideNewSheets : public UserObjectPainter {
protected:
    // The application here shows one box in its open script and opens no window, so a run ends by
    // itself and leaves a sign that it took place.
    void SetUp() override
    {
        UserObjectPainter::SetUp();
        delete_file(library);
        ProjectBuilder builder(library);
        ASSERT_TRUE(builder.build_library({{"app.sra",
            "global type app from application\nend type\nglobal app app\non open;MessageBox(\"app\", \"ran\")\nend on\n"}}));
        const std::string libraries[] = {library};
        OB_SET_LIBLIST(*context->ob_context, libraries);
    }

    // Ctrl+R on the sheet, then what the boxes said.
    std::vector<std::string> run_from(HWND sheet)
    {
        // Boxes from earlier passes are still in the list, so only those after this point belong
        // to the run.
        const std::size_t before = ui.boxes().size();
        // The sheet gets the focus first, since the key press goes to the window that has it.
        SetFocus(sheet);
        ui.press('R', with_control);
        ui.settle();
        std::vector<std::string> texts;
        for (std::size_t index = before; index < ui.boxes().size(); ++index)
            texts.push_back(ui.boxes()[index].caption + ": " + ui.boxes()[index].text);
        return texts;
    }
};

TEST_F(RunsBesideNewSheets, AnUntitledUnchangedSheetDoesNotKeepTheRunFromCompiling)
{
    // Each case opens its sheet when it is called, so the second does not exist while the first is
    // tested. An empty handle means that the sheet could not be made.
    const struct {
        std::string_view kind;
        std::function<HWND()> open;
    } cases[] = {
        {"custom user object",
            [&] {
                KvwsSheet* painted = paint(2300);
                return painted ? painted->sheet_window : HWND{};
            }},
        {"window",
            [&] {
                const HWND made = KVWS_SHEETCREATE(context.get(), KvwsPainterKind::Window, nullptr, 0);
                ui.settle();
                KvwsSheet* painted = made ? kvws_find_sheet(made) : nullptr;
                if (!painted || !KVWS_CREATEPAINTSURFACE(*painted, KvwsSurfaceRequest::New, "", library))
                    return HWND{};
                ui.settle();
                return painted->sheet_window;
            }},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.kind);
        const HWND sheet = each.open();
        ASSERT_TRUE(sheet);
        ASSERT_FALSE(kvws_find_sheet(sheet)->modified);
        ui.screenshot("untitled_sheet_before_run", sheet);
        // One box and nothing else: the run asked no save question and the application was
        // compiled and started.
        EXPECT_EQ(run_from(sheet), std::vector<std::string>{"app: ran"});
        EXPECT_TRUE(IsWindow(sheet)) << "the sheet stays as it was";
        // A No is ready before the close, in case closing the untitled sheet asks.
        ui.answer_box(IDNO);
        ui.close(sheet);
        ui.settle();
        ASSERT_FALSE(IsWindow(sheet));
        ui.start([] {});
        ui.settle();
    }
}

} // namespace
} // namespace kv::test
