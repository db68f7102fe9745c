// The window painter as its user works it on a sheet of the frame: the Open dialog at the start, the
// save prompt, the Window Style and Window Position dialogs, and the preview.
#include "bgraph/graph.h"
#include "bgraph/graph_data.h"
#include "frame/frame.h"
#include "frame/frame_state.h"
#include "frame/sheets.h"

#include "frame/current_application.h"
#include "frame/messages.h"
#include "frame/objects/object_list.h"
#include "frame/registry.h"
#include "frame/services.h"
#include "library/library.h"
#include "objmgr/library_list.h"
#include "painters/gridform/sheet/painter.h"
#include "painters/script/commands.h"
#include "painters/script/sheet.h"
#include "painters/script/sheet/painter.h"
#include "painters/structure/structure_painter.h"
#include "painters/surface/editing/control_factory.h"
#include "painters/surface/editing/selection.h"
#include "painters/surface/editing/services.h"
#include "painters/surface/object_source.h"
#include "painters/surface/sheet/painter.h"
#include "painters/surface/sheet/sheet_window.h"
#include "painters/surface/style/style_popups.h"
#include "painters/window/window_painter.h"
#include "platform/commdlg/common_dialogs.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/controls/list_box.h"
#include "platform/kernel/file.h"
#include "platform/user/control_messages.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/mdi.h"
#include "platform/user/menu.h"
#include "platform/user/menu_popup.h"
#include "platform/user/paint.h"
#include "platform/user/system.h"
#include "platform/user/window.h"
#include "programs/project_builder.h"
#include "rtfunc/toolbars/toolbar.h"
#include "rtfunc/toolbars/toolbar_parts.h"
#include "rtfunc/windows/graph_control.h"
#include "rtfunc/windows/units.h"
#include "shared/environment_profile.h"
#include "support/sandbox.h"
#include "support/ui_driver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

namespace kv::test {
namespace {

// A window with a framed column graph, which gets its data only when it runs.
constexpr std::string_view chart_window = R"src(forward
global type w_chart from window
end type
type gr_1 from graph within w_chart
end type
end forward

global type w_chart from window
int Width=1600
int Height=1200
gr_1 gr_1
end type
global w_chart w_chart

on w_chart.create
this.gr_1=create gr_1
this.Control[]={gr_1}
end on

on w_chart.destroy
destroy(this.gr_1)
end on

type gr_1 from graph within w_chart
int X=40
int Y=40
int Width=1200
int Height=800
grGraphType GraphType=ColGraph!
string Title="Sales"
boolean Border=true
BorderStyle BorderStyle=StyleLowered!
int Spacing=100
long BackColor=16777215
end type

on gr_1.create
Values=create grAxis
Values.AutoScale=true
end on
)src";

// A window whose Gridform control shows d_list, which is not the library's first Gridform.
constexpr std::string_view list_window = R"src(forward
global type w_list from window
end type
type gf_list from gridform within w_list
end type
end forward

global type w_list from window
int Width=1600
int Height=1200
gf_list gf_list
end type
global w_list w_list

on w_list.create
this.gf_list=create gf_list
this.Control[]={gf_list}
end on

on w_list.destroy
destroy(this.gf_list)
end on

type gf_list from gridform within w_list
int X=40
int Y=40
int Width=1200
int Height=800
string DataObject="d_list"
end type
)src";

// Only the table name varies between two results: gridform_source("list") gives a column with the
// dbname "list.id" and the retrieve "select id from list". The fixture stores such sources as
// d_first and d_list, so a painter that opened the wrong one would show the other name in its
// title.
std::string gridform_source(std::string_view table)
{
    // The placeholder {0} stands twice for the one argument, so the column's table and the
    // select's table cannot drift apart. A literal brace added to this text would have to be
    // doubled for fmt.
    return fmt::format("release 3;\ngridform(units=1)\ndetail(height=18)\n"
                       "table(column=(type=number name=id dbname=\"{0}.id\")\n"
                       "  retrieve=\"select id from {0}\")\n"
                       "column(band=detail id=1 x=\"3\" y=\"1\" width=\"60\" height=\"16\")\n",
        table);
}

// Places whose units lie between the pixels they give, a Tag of the window's own, a line and a round
// rectangle whose thickness and corners are stored the same way.
constexpr std::string_view placed_window = R"src(forward
global type w_placed from window
end type
type cb_ok from commandbutton within w_placed
end type
type ln_1 from line within w_placed
end type
type rr_1 from roundrectangle within w_placed
end type
end forward

global type w_placed from window
int X=1320
int Y=962
int Width=1363
int Height=720
string Tag="retrieve save new"
cb_ok cb_ok
ln_1 ln_1
rr_1 rr_1
end type
global w_placed w_placed

on w_placed.create
this.cb_ok=create cb_ok
this.ln_1=create ln_1
this.rr_1=create rr_1
this.Control[]={cb_ok,ln_1,rr_1}
end on

on w_placed.destroy
destroy(this.cb_ok)
destroy(this.ln_1)
destroy(this.rr_1)
end on

type cb_ok from commandbutton within w_placed
int X=64
int Y=1200
int Width=246
int Height=108
string Text="OK"
end type

type ln_1 from line within w_placed
int BeginX=10
int BeginY=22
int EndX=402
int EndY=22
int LineThickness=6
end type

type rr_1 from roundrectangle within w_placed
int X=500
int Y=300
int Width=402
int Height=202
int CornerHeight=42
int CornerWidth = 46
int LineThickness=10
end type
)src";

// Two texts whose places and sizes lie in the same pixels, a unit apart.
constexpr std::string_view pair_window = R"src(forward
global type w_pair from window
end type
type st_a from statictext within w_pair
end type
type st_b from statictext within w_pair
end type
end forward

global type w_pair from window
int Width=1600
int Height=1200
st_a st_a
st_b st_b
end type
global w_pair w_pair

on w_pair.create
this.st_a=create st_a
this.st_b=create st_b
this.Control[]={st_a,st_b}
end on

on w_pair.destroy
destroy(this.st_a)
destroy(this.st_b)
end on

type st_a from statictext within w_pair
int X=101
int Y=101
int Width=401
int Height=81
string Text="A"
end type

type st_b from statictext within w_pair
int X=102
int Y=301
int Width=402
int Height=82
string Text="B"
end type
)src";

// A window whose first script is a function and whose events follow it, as a developer wrote them.
constexpr std::string_view scripted_window = R"src(forward
global type w_scripted from window
end type
end forward

global type w_scripted from window
int Width=1600
int Height=1200
end type
global w_scripted w_scripted

public subroutine lay_out ();
this.Title = "laid out"
end subroutine

on open
lay_out()
end on

on activate
this.Title = "active"
end on

on close
this.Title = "closing"
end on
)src";

// The lines that one source has and the other lacks, each way; the blank lines between blocks are the
// library's to lay out.
std::pair<std::vector<std::string>, std::vector<std::string>> changed_lines(
    std::string_view before_text, std::string_view after_text)
{
    // The lines go into a multiset and not a set, since sources repeat lines such as "end type"
    // many times. With a set, one lost copy of a repeated line would go unseen.
    const auto lines = [](std::string_view text) {
        std::multiset<std::string> all;
        // Traced on "a\r\n\r\nb": at 0 the end is 1 and "a" is kept; at 3 the end is 3 too, so the
        // blank line is passed over; at 5 no end is found, substr cuts the overlong count to the
        // rest and keeps "b", and the position becomes 6, the size, which ends the loop.
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t end = text.find("\r\n", at);
            if (end != at)
                all.emplace(text.substr(at, end - at));
            at = end == std::string_view::npos ? text.size() : end + 2;
        }
        return all;
    };
    // A multiset iterates in sorted order, which set_difference requires of both its inputs. The
    // price is that the order of lines is lost: a line that only moved appears in neither result,
    // which is why the test of the script order compares whole texts instead.
    const std::multiset<std::string> before = lines(before_text);
    const std::multiset<std::string> after = lines(after_text);
    std::vector<std::string> gone, added;
    // Copies are counted: a line that stands three times before and twice after is reported gone
    // once. A changed value shows as one line in each list, such as "int X=64" gone and "int X=97"
    // added.
    std::ranges::set_difference(before, after, std::back_inserter(gone));
    std::ranges::set_difference(after, before, std::back_inserter(added));
    return {gone, added};
}

// The fixture gives each test its own environment, a freshly built library and a driver that plays
// the user's mouse and keys. Tests here save into the library, overwrite its bytes or build
// another in its place, so none may rely on what an earlier one left. The helpers open or create a
// sheet and place controls, and they let pending messages settle before they return.
class WindowPainter : public testing::Test {
protected:
    // The order matters: the environment is opened first, then the message filter that uses it is
    // set, then the library is built and only then named in the library list and as the
    // application's library. A fatal failure here makes googletest skip the test's body but still
    // run TearDown.
    void SetUp() override
    {
        // Removed before the environment opens, so that settings left in this file by an earlier
        // run cannot steer the test.
        delete_file(environment_profile_path());
        context = sys_open_environment({});
        ASSERT_TRUE(context);
        // The lambda keeps the fixture's pointer and looks at context at each message, so context
        // has to hold an environment whenever the driver handles messages.
        ui.set_message_filter([this](MSG& message) { return sys_translate_message(*context, message); });
        // The builder starts with no file at this path, so entries that an earlier test saved,
        // such as w_graph or w_typed, are not found again.
        delete_file(library);
        ProjectBuilder builder(library);
        // The library holds a window for each kind of test: one with its title set in its create
        // script, one with a graph, one with a Gridform control, and others whose units, scripts
        // or functions matter. d_first stands before d_list on purpose for the Gridform test,
        // where opening the first entry would be the wrong result.
        ASSERT_TRUE(builder.build_library({{"app.sra", "global type app from application\nend type\nglobal app app\n"},
            {"w_stored.srw",
                "global type w_stored from window\nend type\nglobal w_stored w_stored\n"
                "on w_stored.create\nthis.title = \"Stored\"\nend on\n"},
            {"w_chart.srw", std::string(chart_window)}, {"w_list.srw", std::string(list_window)},
            {"d_first.srd", gridform_source("first")}, {"d_list.srd", gridform_source("list")},
            {"w_placed.srw", std::string(placed_window)}, {"w_pair.srw", std::string(pair_window)},
            {"w_scripted.srw", std::string(scripted_window)},
            {"w_sums.srw",
                "global type w_sums from window\nend type\nglobal w_sums w_sums\n"
                "forward prototypes\npublic function long of_sum (long a, long b)\nend prototypes\n"
                "public function long of_sum (long a, long b);long s\ns = a + b\nreturn s\nend function\n"}}));
        const std::string libraries[] = {library};
        OB_SET_LIBLIST(*context->ob_context, libraries);
        // The name has to be that of the app.sra entry built above. The application record also
        // holds the fonts from which a new window takes its text style, and one test changes them
        // there.
        context->application =
            std::make_shared<PaCurrentApplication>(PaCurrentApplication{.name = "app", .library = library});
        // Only the window painter is registered here. A test that opens scripts, structures or a
        // Gridform registers those painters itself before it uses them.
        sys_clear_painter_registry();
        pw_register_painter();
        ui.settle();
    }

    void TearDown() override
    {
        // The registry is shared by the whole process, so it is emptied even when SetUp failed
        // half way; the next test starts by registering what it needs.
        sys_clear_painter_registry();
        // The context is null when SetUp stopped at its check of the opened environment, since
        // TearDown runs after such a failure too.
        if (context)
            sys_close_environment(*context);
    }

    // Sends the request to the window painter and looks up the sheet that belongs to the window it
    // returns. The result is null when no window came back, or when the window was destroyed while
    // the messages settled, so callers check it before use. IsWindow is asked after settling for
    // that reason.
    KvwsSheet* open_sheet(const PlObjectRequest* request)
    {
        const HWND window = sys_open_painter_command(*context, sys_painter_window, request);
        ui.settle();
        return window && IsWindow(window) ? kvws_find_sheet(window) : nullptr;
    }

    // An empty name with the mode New gives an untitled window at once, with no dialog to answer;
    // its title reads "Window - (Untitled)". The request lives only as long as this call, which is
    // enough since the painter is opened before it returns.
    KvwsSheet& new_sheet()
    {
        const PlObjectRequest request{.name = "", .library = library, .mode = PlOpenMode::New};
        KvwsSheet* sheet = open_sheet(&request);
        EXPECT_NE(sheet, nullptr);
        return *sheet;
    }

    // Creates the control straight from a request, without the mouse and without touching the
    // sheet's current tool. The tool must be one that has a kind, since the lookup's result is
    // used unchecked. The rectangle is left, top, right, bottom in pixels of the surface: {16, 16,
    // 100, 40} asks for a control 84 wide and 24 high.
    KvwsControl* place(KvwsSheet& sheet, int tool, RECT at)
    {
        KvwsControl* control = kvws_new_control(sheet, kvws_new_control_request(*kvws_tool_kind(tool), at));
        ui.settle();
        return control;
    }

    // Looks the dialog up by its title at each call, so a test holds no handle of a dialog that
    // has closed and been opened again in between.
    HWND dialog_item(std::string_view title, int id) const { return GetDlgItem(ui.find(title), id); }

    // Initialised before SetUp runs, so the same path serves for deleting, building, saving and
    // reading back.
    const std::string library = scratch_path("painter.kvl");
    std::unique_ptr<SysPainterContext> context;
    // Declared after context, and so destroyed before it: the driver's message filter refers to
    // context and must not outlive it.
    UiDriver ui;
};

// Script in a control's style dialog leaves the keys with the script that it opens, so that what is
// typed next is script and not the control's text.
TEST_F(WindowPainter, ScriptInAStyleDialogGivesTheKeysToTheScript)
{
    // SetUp registers only the window painter. The Script button has to find the script painter as
    // well, or no sheet would open to take the keys.
    ps_register_painter();
    KvwsSheet& sheet = new_sheet();
    KvwsControl* button = place(sheet, kvws_tool_command_button, {16, 16, 100, 40});
    ASSERT_TRUE(button);
    ui.double_click(button->window(), {5, 5});
    const HWND dialog = ui.find("CommandButton");
    ASSERT_TRUE(dialog);
    // Item 3105 is the button that leads to the script: the sheet that has the focus afterwards is
    // titled for the button's clicked event.
    ui.click(GetDlgItem(dialog, 3105));
    ui.settle();
    const HWND focus = GetFocus();
    ASSERT_TRUE(focus);
    // The focus may lie in a window nested inside the sheet. The loop climbs until the parent is
    // the MDI client, which makes the last window the sheet itself, whose title can then be read.
    // It also stops at a window with no parent.
    HWND sheet_of_focus = focus;
    while (sheet_of_focus && GetParent(sheet_of_focus) && GetParent(sheet_of_focus) != context->mdi_client)
        sheet_of_focus = GetParent(sheet_of_focus);
    // Searching backwards from position 0 can match only at the very start, so this tests a
    // prefix. The rest of the title is left open, and the whole title is printed on failure.
    EXPECT_EQ(GetWindowText(sheet_of_focus).rfind("Script - clicked for cb_1", 0), 0u) << GetWindowText(sheet_of_focus);
    // Copied before the typing. Had the keys gone to the control or its dialog, "Close(Parent)"
    // would have changed the button's text and the comparison below would fail.
    const std::string text = button->record->text;
    ui.type("Close(Parent)");
    EXPECT_EQ(button->record->text, text);
}

// While a control's scripts are open, the window's own commands are grey, Save among them, rather than
// taken and dropped; closing the scripts gives them back.
TEST_F(WindowPainter, WhileItsScriptsAreOpenTheWindowsCommandsAreGrey)
{
    ps_register_painter();
    KvwsSheet& sheet = new_sheet();
    KvwsControl* button = place(sheet, kvws_tool_command_button, {16, 16, 100, 40});
    ASSERT_TRUE(button);
    // Opens the script of the class with this identifier, here the button's. The sheet that opens
    // is then recorded in the window sheet's linked_sheet, from which the test takes its handle.
    ASSERT_TRUE(KVWS_SCRIPTINVOKE(sheet, button->class_id));
    ui.settle();
    const HWND scripts = sheet.linked_sheet;
    ASSERT_TRUE(ps_sheet(scripts));
    // The scripts stay open while the window's sheet is brought to the front. That is the state
    // under test: the window is active, but what is edited belongs to the linked sheet.
    SendMessage(context->mdi_client, WM_MDIACTIVATE, sheet.sheet_window.value);
    ui.settle();
    const HMENU bar = GetMenu(context->frame);
    // Looks the command up by its number, wherever in the bar's menus it stands, and keeps only
    // the grey bit of its state.
    const auto greyed = [&](int command) { return (GetMenuState(bar, command, MF_BYCOMMAND) & MF_GRAYED) != 0; };
    // The File menu is opened before the item's state is read, so the state checked is the one
    // that a user sees in the open menu.
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File"}));
    EXPECT_TRUE(greyed(kvws_command_save));
    // The first Escape closes the open File menu and the second leaves the menu bar. With one
    // alone the bar would still hold the keys, and what is pressed next would go to it.
    ui.press(VK_ESCAPE);
    ui.press(VK_ESCAPE);

    SendMessage(context->mdi_client, WM_MDIACTIVATE, scripts.value);
    // Ctrl+T closes the script sheet and returns to the window. The handle must be dead before the
    // second check, since the commands are offered again only once the scripts are gone.
    ui.press('T', test::with_control);
    ASSERT_FALSE(IsWindow(scripts));
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File"}));
    EXPECT_FALSE(greyed(kvws_command_save));
    ui.press(VK_ESCAPE);
    ui.press(VK_ESCAPE);
}

// A window script brought back to its stored text, by cutting, pasting and undoing, is no change: Return
// stores nothing, so the window closes without asking.
TEST_F(WindowPainter, AScriptUndoneBackToItsStoredTextLeavesTheWindowUnchanged)
{
    ps_register_painter();
    const PlObjectRequest request{.name = "w_stored", .library = library, .mode = PlOpenMode::Open};
    KvwsSheet* sheet = open_sheet(&request);
    ASSERT_NE(sheet, nullptr);
    // w_stored has no controls, so the click selects nothing and leaves the keys with the surface;
    // Ctrl+S then opens the script of the window itself.
    ui.click(sheet->surface, {300, 200});
    ui.press('S', with_control);
    const HWND scripts = sys_active_sheet(*context);
    const PsSheet* opened = ps_sheet(scripts);
    ASSERT_TRUE(opened) << GetWindowText(scripts);
    // The window around the editor carries the mark of a change: its title holds an asterisk while
    // the script differs from what is stored.
    const HWND status = GetParent(opened->editor);
    // The editor goes from empty to "Close(this)", is emptied by the cut, filled by the paste and
    // emptied again by one undo, which takes back the paste. It ends with the stored text, though
    // several edits lie behind it, so the mark has to follow the text and not the fact that
    // something was typed.
    ui.type("Close(this)");
    ui.press('A', with_control);
    ui.press('X', with_control);
    ui.press('V', with_control);
    EXPECT_THAT(GetWindowText(status), testing::HasSubstr("*"));
    ui.press('Z', with_control);
    EXPECT_EQ(edit_text(opened->editor), "");
    EXPECT_THAT(GetWindowText(status), testing::Not(testing::HasSubstr("*")));
    for (const SIZE screen : {SIZE{800, 600}, SIZE{1024, 768}}) {
        ui.resize(context->frame, screen.cx, screen.cy);
        ui.screenshot(fmt::format("window_script_undone_{}", screen.cx), context->frame);
    }
    // Returning stores a changed script into the window and would mark the window as modified. The
    // next two checks show that nothing was stored here.
    ui.press('T', with_control);
    ASSERT_FALSE(IsWindow(scripts));
    EXPECT_FALSE(sheet->modified);
    ui.close(sheet->sheet_window);
    // The text after the check is put together only when the check fails, and then there is a box
    // to take it from. On success front() is not called on the empty list.
    EXPECT_TRUE(ui.boxes().empty()) << ui.boxes().front().text;
}

// Go To on a compile error in one of the window's functions, as the list of a failed save gives it, opens
// that function at the line.
TEST_F(WindowPainter, GoToALineOfAWindowFunctionOpensTheFunction)
{
    ps_register_painter();
    const PlObjectRequest request{.name = "w_sums", .library = library, .mode = PlOpenMode::Open};
    KvwsSheet* sheet = open_sheet(&request);
    ASSERT_NE(sheet, nullptr);
    // The target is named by the kind of script, the routine and the object, as an entry of the
    // compiler's list would name it. SendMessage returns only when the message is handled, so a
    // pointer to this local is enough.
    const SysScriptLine script{.kind = SysScriptLine::Kind::function, .routine = "of_sum", .object = "w_sums"};
    EXPECT_TRUE(SendMessage(sheet->sheet_window, sysm_goto_line, 2, to_lparam(&script)));
    ui.settle();
    const HWND function = sys_active_sheet(*context);
    const PsSheet* opened = ps_sheet(function);
    ASSERT_TRUE(opened) << GetWindowText(function);
    EXPECT_EQ(GetWindowText(function), "Function - of_sum for w_sums");
    // The low word of the answer is the start of the selection, which is the caret's place when
    // nothing is selected. EM_LINEFROMCHAR turns that character position into a line.
    const auto caret = static_cast<int>(LOWORD(SendMessage(opened->editor, EM_GETSEL)));
    EXPECT_EQ(SendMessage(opened->editor, EM_LINEFROMCHAR, caret), 1) << "the second line, counted from 0";
    // The routine was named in the message, so the dialog that asks for a function has no reason
    // to appear.
    EXPECT_FALSE(ui.find("Select Function in Window"));
}

// A request with a name and the mode Open leads straight to the window. The title "Stored" stands
// only in the create script of this entry and not among the properties of its type, so finding it
// in the main object shows that opening took up what that script sets.
TEST_F(WindowPainter, ARequestedWindowOpensWithoutTheOpenDialog)
{
    const PlObjectRequest request{.name = "w_stored", .library = library, .mode = PlOpenMode::Open};
    KvwsSheet* sheet = open_sheet(&request);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->main_object.entry_name, "w_stored");
    EXPECT_EQ(sheet->main_object.title, "Stored");
    EXPECT_FALSE(ui.find("Select Window"));
    EXPECT_EQ(GetWindowText(sheet->sheet_window), "Window - w_stored");
}

// Opened from the keyboard, through the panel and the Select Window dialog, the surface has the keys:
// Tab goes on to select the first control, and Shift+F10 opens its popup.
TEST_F(WindowPainter, AWindowChosenInTheSelectDialogHasTheKeysOnItsSurface)
{
    // Set before the dialog opens, since the test types only a window's name there and no library.
    SYS_PROFILE_SET_STRING(context.get(), "application", "DefLib", library);
    // Ctrl+P brings up the panel of painters, and the letter w picks the window painter from it.
    // No mouse is used up to the check of the focus, because a click on the surface would give it
    // the keys by itself.
    ui.press('P', test::with_control);
    ui.type("w");
    ASSERT_TRUE(ui.find("Select Window"));
    ui.type("w_chart\n");
    // The answer carries the handle of the active sheet in its low word only, so the rest is cut
    // off before the value is used as a handle.
    const HWND active{LOWORD(SendMessage(context->mdi_client, WM_MDIGETACTIVE))};
    KvwsSheet* sheet = active ? kvws_find_sheet(active) : nullptr;
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(GetWindowText(active), "Window - w_chart");
    EXPECT_EQ(GetFocus(), sheet->surface);
    ui.press(VK_TAB);
    ASSERT_EQ(sheet->controls.size(), 1U);
    // The sheet owns its controls through smart pointers, while the selection lists plain pointers
    // to the same objects; hence the get() in the comparison.
    EXPECT_EQ(sheet->selection, std::vector<KvwsControl*>{sheet->controls.front().get()});
    ui.press(VK_F10, test::with_shift);
    EXPECT_EQ(open_popup_menus().size(), 1u) << "the selected control's popup";
    ui.press(VK_ESCAPE);
    // Escape has to close the popup alone. The keys return to the surface, so the keyboard user
    // can go on from there.
    EXPECT_TRUE(open_popup_menus().empty());
    EXPECT_EQ(GetFocus(), sheet->surface);
}

// A control that the sheet shows only in part, its middle beyond the screen's foot, has its popup opened by the keys
// where the sheet shows the control, on the screen.
TEST_F(WindowPainter, ThePopupKeyOpensAPartlyShownControlsPopupOnTheScreen)
{
    const PlObjectRequest request{.name = "w_chart", .library = library, .mode = PlOpenMode::Open};
    KvwsSheet* sheet = open_sheet(&request);
    ASSERT_NE(sheet, nullptr);
    ui.press(VK_TAB);
    ASSERT_EQ(sheet->controls.size(), 1U);
    const HWND graph = sheet->controls.front()->window();
    // In screen coordinates, as the height of the screen is. It is taken before the move to work
    // out the distance and again afterwards to check it.
    RECT shown = GetWindowRect(graph);
    const int screen_height = GetSystemMetrics(SM_CYSCREEN);
    // The sheet moved down within the frame, so that the graph's top third lies above the screen's foot.
    RECT place = GetWindowRect(sheet->sheet_window);
    POINT corner = place.origin();
    // MoveWindow places a child window by its parent's client coordinates, while GetWindowRect
    // gives screen ones, so the corner has to be converted first.
    ScreenToClient(GetParent(sheet->sheet_window), corner);
    // The distance puts the point a third down the graph exactly on the screen's foot. With a
    // screen 768 high and a graph at 200 that is 300 high, it is 768 - 300 = 468; the graph then
    // spans 668 to 968, with its middle at 818 below the foot and its top above it.
    const int down = screen_height - (shown.top + shown.height() / 3);
    MoveWindow(sheet->sheet_window, corner.x, corner.y + down, place.width(), place.height(), true);
    ui.settle();
    shown = GetWindowRect(graph);
    // These two checks guard the setup and not the painter. If the sheet did not end up partly
    // below the screen, the popup check after them would prove nothing.
    ASSERT_GT(shown.center().y, screen_height);
    ASSERT_LT(shown.top, screen_height);

    ui.press(VK_F10, test::with_shift);
    ASSERT_EQ(open_popup_menus().size(), 1u);
    const std::optional<RECT> first = find_menu_item({}, "Script...");
    ASSERT_TRUE(first);
    // A rectangle cut by the screen's equals itself only when it lies wholly inside. The popup's
    // item is therefore entirely visible, which a popup opened at the middle of the control would
    // not be.
    EXPECT_EQ(RECT({0, 0, GetSystemMetrics(SM_CXSCREEN), screen_height}).intersected(*first), *first)
        << first->left << ',' << first->top;
    ui.press(VK_ESCAPE);
    EXPECT_TRUE(open_popup_menus().empty());
}

// Opened and saved untouched, a window stores the values it had: the units of every place, though four
// of them share a pixel, and the window's own Tag. Window Position shows the stored units too.
TEST_F(WindowPainter, AWindowSavedUntouchedKeepsItsUnitsAndItsTag)
{
    const PlObjectRequest request{.name = "w_placed", .library = library, .mode = PlOpenMode::Open};
    KvwsSheet* sheet = open_sheet(&request);
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Design", "Window Position..."}));
    const HWND position = ui.find("Window Position");
    ASSERT_TRUE(position);
    // The values are those of the source text in units, such as 1320 and 1363. Had the dialog
    // worked them out from whole pixels, some would come back changed, since these units lie
    // between the ones that pixels give.
    for (const auto& [id, units] : {std::pair{5100, 1320}, {5102, 962}, {5103, 1363}, {5104, 720}})
        EXPECT_EQ(GetDlgItemInt(position, id, false), units) << id;
    // The dialog is left by Escape, so the save that follows is still one of an untouched window.
    ui.press(VK_ESCAPE);
    // Alt+F and S choose Save from the File menu. The window has a name already, so no dialog
    // comes up.
    ui.press('F', with_alt);
    ui.press('S');
    ui.settle();

    // The library is opened again for reading, so the checks see what was really stored and not
    // what the sheet holds in memory.
    LibraryHandle stored = LMI_OPEN_LIBRARY(library, LibraryMode::read);
    ASSERT_TRUE(stored);
    std::string source;
    ASSERT_EQ(lmi_load_entry(*stored, "w_placed.srw", source), LmiResult::ok);
    // Each line is looked for together with its line end, so "int X=64" cannot be satisfied by a
    // longer number such as 640. The spaces in "int CornerWidth = 46" are those of the source;
    // that line too has to come back just as it was written.
    for (const std::string_view line :
        {"int X=1320", "int Y=962", "int Width=1363", "int Height=720", "string Tag=\"retrieve save new\"", "int X=64",
            "int Y=1200", "int Width=246", "int Height=108", "int BeginX=10", "int BeginY=22", "int EndX=402",
            "int EndY=22", "int LineThickness=6", "int X=500", "int Y=300", "int Width=402", "int Height=202",
            "int CornerHeight=42", "int CornerWidth = 46", "int LineThickness=10"})
        EXPECT_THAT(source, testing::HasSubstr(std::string(line) + "\r\n"));
}

// Saving a window that nobody changed stores the same text each time: its scripts stay in the order in
// which they were written, however often the window is compiled and saved.
TEST_F(WindowPainter, EachSaveOfAnUnchangedWindowStoresTheSameScriptOrder)
{
    const PlObjectRequest request{.name = "w_scripted", .library = library, .mode = PlOpenMode::Open};
    ASSERT_NE(open_sheet(&request), nullptr);
    // Saves by the keys, then reads the entry back from the library. The handle lives inside the
    // lambda, so the library is closed again before the next save. EXPECT is used since an ASSERT
    // cannot return from a function that returns a value.
    const auto save_and_read = [&] {
        ui.press('F', with_alt);
        ui.press('S');
        ui.settle();
        LibraryHandle stored = LMI_OPEN_LIBRARY(library, LibraryMode::read);
        std::string source;
        // The handle is tested first, so a library that did not open is reported as a failure and
        // is not dereferenced.
        EXPECT_TRUE(stored && lmi_load_entry(*stored, "w_scripted.srw", source) == LmiResult::ok);
        return source;
    };
    const std::string first = save_and_read();
    // The line end belongs to what is searched, so a heading is found only as a whole line. A
    // position of npos means that the line is missing, which is checked first for the subroutine.
    const auto at = [&](std::string_view head) { return first.find(std::string(head) + "\r\n"); };
    ASSERT_NE(at("public subroutine lay_out ();"), std::string::npos);
    EXPECT_LT(at("public subroutine lay_out ();"), at("on open"));
    EXPECT_LT(at("on open"), at("on activate"));
    EXPECT_LT(at("on activate"), at("on close"));
    // The later saves are compared with the first one and not with the source given to the
    // builder, because the first save may lay out blank lines in its own way. From then on the
    // text must be equal to the last character.
    for (int save = 2; save <= 3; ++save)
        EXPECT_EQ(save_and_read(), first) << "save " << save;
}

// A control moved by a key changes its X and nothing else: its Y and every other place keep their units.
TEST_F(WindowPainter, AMovedControlStoresItsMoveAndNothingElse)
{
    const PlObjectRequest request{.name = "w_placed", .library = library, .mode = PlOpenMode::Open};
    KvwsSheet* sheet = open_sheet(&request);
    ASSERT_NE(sheet, nullptr);
    // Written from the sheet before the move, this is the text that an unchanged save would give.
    // Comparing with it, and not with the source above, leaves only what the move itself changed.
    const std::string untouched = kvws_write_object_source(*sheet, *context->ob_context).file_text();
    ui.press(VK_TAB);
    ASSERT_EQ(sheet->selection.size(), 1U);
    // Tab takes the first control. The name is checked because the values expected below are those
    // of cb_ok.
    ASSERT_EQ(sheet->selection.front()->name, "cb_ok");
    ui.press(VK_RIGHT);
    ui.press('F', with_alt);
    ui.press('S');
    ui.settle();

    LibraryHandle stored = LMI_OPEN_LIBRARY(library, LibraryMode::read);
    ASSERT_TRUE(stored);
    std::string source;
    ASSERT_EQ(lmi_load_entry(*stored, "w_placed.srw", source), LmiResult::ok);
    // Both lists are compared in full, so one further line that changed anywhere, in this control
    // or another, fails the test.
    const auto [gone, added] = changed_lines(untouched, source);
    EXPECT_EQ(gone, std::vector<std::string>{"int X=64"});
    EXPECT_EQ(added, std::vector<std::string>{"int X=97"}) << "one grid step of 8 pixels further right";
}

// The window's own Tag is listed with its controls' in the Tag List, and a change to it is all a save stores.
TEST_F(WindowPainter, TheTagListShowsAndChangesTheWindowsOwnTag)
{
    const PlObjectRequest request{.name = "w_placed", .library = library, .mode = PlOpenMode::Open};
    KvwsSheet* sheet = open_sheet(&request);
    ASSERT_NE(sheet, nullptr);
    const std::string untouched = kvws_write_object_source(*sheet, *context->ob_context).file_text();
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Edit", "Tag List..."}));
    const HWND tags = ui.find("Edit Tag Values");
    ASSERT_TRUE(tags);
    // The dialog numbers its rows upwards from these two items, a name and its tag in each row.
    // The window is the fourth by name, so its row is 3 further: items 6954 and 6964.
    constexpr int first_name = 6951, first_tag = 6961;
    EXPECT_EQ(GetDlgItemText(tags, first_name + 3), "w_placed") << "after cb_ok, ln_1 and rr_1, by name";
    EXPECT_EQ(GetDlgItemText(tags, first_tag + 3), "retrieve save new");
    ui.screenshot("window_painter_tags", context->frame);
    // Ctrl+End goes to the tag in the last row, the window's own. The text typed next replaces the
    // old value and is not added to it, as the stored line at the end shows.
    ui.press(VK_END, with_control);
    ASSERT_EQ(GetFocus(), GetDlgItem(tags, first_tag + 3));
    ui.type("retrieve save");
    ui.press(VK_RETURN);
    ASSERT_FALSE(ui.find("Edit Tag Values"));
    ui.press('F', with_alt);
    ui.press('S');
    ui.settle();

    LibraryHandle stored = LMI_OPEN_LIBRARY(library, LibraryMode::read);
    ASSERT_TRUE(stored);
    std::string source;
    ASSERT_EQ(lmi_load_entry(*stored, "w_placed.srw", source), LmiResult::ok);
    const auto [gone, added] = changed_lines(untouched, source);
    EXPECT_EQ(gone, std::vector<std::string>{"string Tag=\"retrieve save new\""});
    EXPECT_EQ(added, std::vector<std::string>{"string Tag=\"retrieve save\""});
}

// Controls aligned or sized to the first one chosen take its units, though their pixels were equal already.
TEST_F(WindowPainter, AlignedAndSizedControlsTakeTheUnitsOfTheFirstChosen)
{
    const PlObjectRequest request{.name = "w_pair", .library = library, .mode = PlOpenMode::Open};
    KvwsSheet* sheet = open_sheet(&request);
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->controls.size(), 2U);
    // The sheet keeps the order of the window's Control list, st_a and then st_b, which is what
    // lets the test take them by their index.
    KvwsControl& a = *sheet->controls[0];
    KvwsControl& b = *sheet->controls[1];
    ui.click(a.window());
    // The order of the clicks counts: the first control chosen gives the measure, and the click
    // with Ctrl adds the second to the selection without replacing it.
    ui.click(b.window(), {2, 2}, with_control);
    ui.settle();
    ASSERT_EQ(sheet->selection, (std::vector<KvwsControl*>{&a, &b}));
    // By their effect, one command aligns the left edges and the other gives the same width: st_b
    // goes from X 102 to 101 and from Width 402 to 401, while its Y of 301 and Height of 82 stay.
    // Comparing only pixels would find nothing to do here.
    for (const int command : {5560, 5581})
        SendMessage(sheet->sheet_window, WM_COMMAND, static_cast<WPARAM>(command));
    ui.settle();
    const std::string written = kvws_write_object_source(*sheet, *context->ob_context).text();
    // The type line stands in the source twice. In the forward part "end type" follows it, so
    // adding "int X=" to the search finds the block with the properties.
    const std::size_t b_block = written.find("type st_b from statictext within w_pair\r\nint X=");
    ASSERT_NE(b_block, std::string::npos) << written;
    // Cuts the block out from its type line up to its Text property and compares it whole, so the
    // order of the four numbers is checked along with their values.
    EXPECT_EQ(written.substr(b_block).substr(0, written.substr(b_block).find("string Text")),
        "type st_b from statictext within w_pair\r\nint X=101\r\nint Y=301\r\nint Width=401\r\nint Height=82\r\n");
}

// A place typed in Window Position is stored as typed, though it lies in the same pixel as before.
TEST_F(WindowPainter, APositionTypedInTheDialogIsStoredAsTyped)
{
    const PlObjectRequest request{.name = "w_placed", .library = library, .mode = PlOpenMode::Open};
    KvwsSheet* sheet = open_sheet(&request);
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Design", "Window Position..."}));
    const HWND position = ui.find("Window Position");
    ASSERT_TRUE(position);
    // Item 5100 holds the X of 1320. End and Backspace leave 132, the typed 2 makes 1322, and the
    // line end presses Enter, which is OK. A store that went through whole pixels would lose the
    // difference of two units.
    ui.click(GetDlgItem(position, 5100));
    ui.press(VK_END);
    ui.press(VK_BACK);
    ui.type("2\n");
    ui.settle();
    EXPECT_FALSE(ui.find("Window Position"));
    const std::string written = kvws_write_object_source(*sheet, *context->ob_context).text();
    EXPECT_THAT(written, testing::HasSubstr("int X=1322\r\n"));
    // The fields that were not typed in keep their stored units as well, even though OK reads the
    // whole dialog.
    EXPECT_THAT(written, testing::HasSubstr("int Y=962\r\n"));
}

// A control chosen from the Controls menu by keys is placed by Enter near the upper left of the surface,
// selected, and the arrows move it; Shift+Enter keeps the tool for another.
TEST_F(WindowPainter, EnterPlacesTheControlChosenFromTheControlsMenu)
{
    KvwsSheet& sheet = new_sheet();
    ui.press('C', with_alt);
    ui.press('B');
    ui.settle();
    ASSERT_EQ(sheet.current_tool, kvws_tool_command_button);
    // Shift+Enter places a button and keeps the tool; the plain Enter places another and gives the
    // tool back. In the reverse order the second Enter would find no tool to place with.
    ui.press(VK_RETURN, with_shift);
    ui.press(VK_RETURN);
    ui.settle();
    // With a tool chosen, Enter places the control and does not open the style dialog of the
    // window.
    EXPECT_FALSE(ui.find("Window Style"));
    ASSERT_EQ(sheet.controls.size(), 2U);
    EXPECT_EQ(sheet.current_tool, kvws_tool_select);
    ASSERT_EQ(sheet.selection.size(), 1U);
    // After the second placing only the new control is selected, so the selection tells which of
    // the two buttons came last.
    const KvwsControl& button = *sheet.selection.front();
    EXPECT_EQ(button.system_class(), class_command_button);
    // The second steps aside from the first, so that both show.
    const KvwsControl& first =
        *(sheet.controls.front().get() == &button ? sheet.controls.back() : sheet.controls.front());
    EXPECT_EQ(first.record->x, 8);
    EXPECT_EQ(first.record->y, 8);
    // The rectangle is built from a corner and a size, as the record stores them. The second
    // button's corner has to lie outside it, so the second does not start on top of the first.
    const RECT covered = RECT::at({first.record->x, first.record->y}, {first.record->width, first.record->height});
    EXPECT_GT(button.record->x, 8);
    EXPECT_FALSE(covered.contains({button.record->x, button.record->y}));
    const int x = button.record->x;
    ui.press(VK_RIGHT);
    ui.settle();
    EXPECT_GT(button.record->x, x);
    ui.screenshot("window_painter_enter_placed_button", context->frame);
}

// Controls chosen in Edit > Control List show their handles as soon as the list has closed.
TEST_F(WindowPainter, ControlsSelectedInTheControlListShowTheirHandles)
{
    KvwsSheet& sheet = new_sheet();
    KvwsControl* first = place(sheet, kvws_tool_command_button, {16, 16, 100, 40});
    KvwsControl* second = place(sheet, kvws_tool_command_button, {16, 80, 100, 104});
    ASSERT_TRUE(first && second);
    // A click on the bare surface clears the selection, so that the one found after the dialog can
    // only come from the list.
    ui.click(sheet.surface, {300, 300});
    ui.settle();
    ASSERT_TRUE(sheet.selection.empty());
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Edit", "Control List..."}));
    const HWND dialog = ui.find("Control List");
    ASSERT_TRUE(dialog);
    const HWND list = GetDlgItem(dialog, 3157);
    ASSERT_TRUE(list);
    // The search starts before the first line, which is what -1 means, and takes only the full
    // name: a mere prefix match could pick another control.
    const auto line = SendMessage(list, LB_FINDSTRINGEXACT, WPARAM(-1), to_lparam(second->name.c_str()));
    ASSERT_NE(line, LB_ERR);
    // The line is chosen with the mouse as a user would. The message gives its rectangle in the
    // list's own coordinates, and the click goes to the middle of it.
    RECT item{};
    SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(line), to_lparam(&item));
    ui.click(list, {(item.left + item.right) / 2, (item.top + item.bottom) / 2});
    ui.click(ui.find("Select", dialog));
    ui.settle();
    EXPECT_FALSE(ui.find("Control List"));
    EXPECT_EQ(sheet.selection, std::vector<KvwsControl*>{second});
    const RECT r = GetClientRect(second->window());
    // The right and bottom of a client rectangle lie one past the last pixel, so the far corner is
    // one less in each direction; in an area 84 wide the last column is 83. Black there is a
    // selection handle. The check comes without a further click, which could bring about a repaint
    // of its own.
    for (const POINT corner : {POINT{0, 0}, POINT{r.right - 1, r.bottom - 1}})
        EXPECT_EQ(ui.pixel(second->window(), corner), RGB(0, 0, 0)) << corner.x << "," << corner.y;
    ui.screenshot("window_painter_control_list_selected", context->frame);
}

// The source of w_chart describes a graph without any data, so the three series and five
// categories found here are put in by the painter to give the surface something to draw.
TEST_F(WindowPainter, AnOpenedWindowsGraphShowsTestData)
{
    const PlObjectRequest request{.name = "w_chart", .library = library, .mode = PlOpenMode::Open};
    KvwsSheet* sheet = open_sheet(&request);
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->controls.size(), 1U);
    // Marks the whole control for painting, so that the counts are read and the picture taken
    // after the graph has been drawn on the surface.
    InvalidateRect(sheet->controls.front()->window(), nullptr, true);
    ui.settle();
    ui.screenshot("window_painter_opened_graph", context->frame);
    const BgrGraph* graph = fn_graph_of(*sheet->controls.front()->record);
    ASSERT_TRUE(graph);
    EXPECT_EQ(BGR_GETSERIESCOUNT(graph), 3);
    EXPECT_EQ(BGR_GETCATEGORYCOUNT(graph), 5);
}

// A placed graph's texts are the graph engine's, sized to the graph; a save keeps them so, and the window
// opened again draws them as they were placed.
TEST_F(WindowPainter, APlacedGraphsTextsLookTheSameWhenOpenedAgain)
{
    // Collects how the graph engine would draw four of the graph's texts. When the record has no
    // graph the list stays empty, which the check for four entries then reports before any entry
    // is looked at.
    const auto looks = [](const KvwsSheet& sheet) {
        std::vector<BgrDisplayAttributes> all;
        const BgrGraph* graph = fn_graph_of(*sheet.controls.front()->record);
        for (const BgrTextCode code :
            {BgrTextCode::title, BgrTextCode::legend, BgrTextCode::value_axis, BgrTextCode::category_label})
            if (graph)
                BGR_GETDISPLAYATTRIBUTES(graph, code, all.emplace_back());
        return all;
    };
    std::vector<BgrDisplayAttributes> placed;
    std::string saved;
    {
        KvwsSheet& sheet = new_sheet();
        ASSERT_TRUE(place(sheet, kvws_tool_graph, {8, 8, 248, 200}));
        placed = looks(sheet);
        ASSERT_EQ(placed.size(), 4u);
        ASSERT_TRUE(placed.front().autosize);
        // Stands in for the Save Window dialog: the sheet calls this function and takes its
        // answer, so the save runs under the name w_graph with no dialog to drive.
        sheet.save_dialog = [&](KvwsSheet&, auto, auto, bool) {
            return PlSaveSelection{.name = "w_graph", .library = library, .status = PlSaveStatus::saved};
        };
        ASSERT_TRUE(KVWS_GROUPSAVE(sheet, false));
        saved = kvws_write_object_source(sheet, *context->ob_context).text();
        // Destroys the sheet. The reference to it is gone with the enclosing block, so nothing
        // after it can touch the freed sheet; what is needed later was copied into placed and
        // saved.
        SendMessage(context->mdi_client, WM_MDIDESTROY, sheet.main_window.value);
        ui.settle();
    }
    // The source has to say that the title sizes itself and must not name a background colour for
    // a text. Either mistake would make the texts look different when the source is read again.
    EXPECT_THAT(saved, testing::HasSubstr("TitleDispAttr.AutoSize=true"));
    EXPECT_THAT(saved, testing::Not(testing::HasSubstr("DispAttr.BackColor")));
    const PlObjectRequest request{.name = "w_graph", .library = library, .mode = PlOpenMode::Open};
    KvwsSheet* opened = open_sheet(&request);
    ASSERT_TRUE(opened);
    ASSERT_EQ(opened->controls.size(), 1U);
    ui.screenshot("window_painter_graph_opened_again", context->frame);
    const std::vector<BgrDisplayAttributes> again = looks(*opened);
    ASSERT_EQ(again.size(), placed.size());
    // Compared field by field and not as a whole: face, weight, automatic size and colour are what
    // a user sees alike. The number printed on failure gives the place in the list of text codes
    // above.
    for (std::size_t i = 0; i < placed.size(); ++i) {
        EXPECT_EQ(again[i].font.lfFaceName, placed[i].font.lfFaceName) << i;
        EXPECT_EQ(again[i].font.lfWeight, placed[i].font.lfWeight) << i;
        EXPECT_EQ(again[i].autosize, placed[i].autosize) << i;
        EXPECT_EQ(again[i].text_color, placed[i].text_color) << i;
    }
}

// With no request the painter has to ask which window to open. When that first dialog is cancelled
// there is nothing to show, so the sheet made for it must not stay behind as an empty one.
TEST_F(WindowPainter, CancellingTheFirstOpenDialogClosesTheEmptySheet)
{
    // The call does not return while its dialog is up. The driver therefore starts it and lets the
    // test go on with the dialog; is_running tells afterwards whether the call has come back.
    ui.start([&] { sys_open_painter_command(*context, sys_painter_window, nullptr); });
    ui.settle();
    const HWND dialog = ui.find("Select Window");
    ASSERT_TRUE(dialog);
    ui.press(VK_ESCAPE);
    ui.settle();
    EXPECT_FALSE(ui.is_running());
    EXPECT_EQ(SYS_SEND_FRAME_MESSAGE(*context, sysm_find_sheet, 1037), 0);
}

// A window that cannot be opened says why, and the status line does not say it was opened; the Select Window
// dialog comes back for another choice.
TEST_F(WindowPainter, AWindowThatCannotBeOpenedSaysWhy)
{
    // The stored bytes of w_stored no longer match their checksum.
    std::string bytes = read_file(library);
    // The replacement has the same length of six characters, so every offset in the file still
    // holds and only the content is wrong. The search is sensitive to case, so the entry's name
    // w_stored is left alone and can still be found. "Storex" does not match again, so the loop
    // moves on.
    for (std::size_t at = bytes.find("Stored"); at != std::string::npos; at = bytes.find("Stored", at))
        bytes.replace(at, 6, "Storex");
    write_file(library, bytes);
    // The first name is in no library and gets the general list of causes. The second exists but
    // fails when it is read, so its message names the entry and the library.
    const struct {
        const char* name;
        std::string reason;
    } cases[] = {
        {"w_zzz",
            "Possible causes:\n 1 - Object does not exist\n 2 - Its ancestor has been deleted\n 3 - An object it "
            "references has been deleted"},
        {"w_stored",
            "The library entry w_stored.win of " + library
                + " is damaged and cannot be read.\nImport the object again, or restore the library."},
    };
    // Started once for both cases: after each failure the same call shows the dialog again, and
    // the next name is entered there.
    ui.start([&] { sys_open_painter_command(*context, sys_painter_window, nullptr); });
    ui.settle();
    for (const auto& c : cases) {
        const HWND dialog = ui.find("Select Window");
        ASSERT_TRUE(dialog) << c.name;
        SetDlgItemText(dialog, pl_control::name_edit, c.name);
        SetDlgItemText(dialog, file_dialog::name_edit, library);
        ui.click(GetDlgItem(dialog, IDOK));
        ui.settle();
        ASSERT_FALSE(ui.boxes().empty()) << c.name;
        // The newest box is the one for this case; the box of the case before is still in the
        // list.
        EXPECT_EQ(ui.boxes().back().text, "Open of Window " + std::string(c.name) + " failed. " + c.reason);
        EXPECT_EQ(sys_status_text(*context), "Ready") << c.name;
    }
    EXPECT_TRUE(ui.find("Select Window")) << "back for another choice";
}

// The sheet answers these commands with 1 when the user holds them back and with 0 when the caller
// may go on. A window that was never saved is called (Untitled) in the question, just as in the
// title of its sheet.
TEST_F(WindowPainter, TheClosePromptNamesTheWindowAndCancelKeepsTheSheet)
{
    KvwsSheet& sheet = new_sheet();
    EXPECT_EQ(GetWindowText(sheet.sheet_window), "Window - (Untitled)");
    sheet.modified = true;
    // The answer is laid down before the command is sent, because SendMessage does not return
    // until the question has been answered.
    ui.answer_box(IDCANCEL);
    EXPECT_EQ(SendMessage(sheet.sheet_window, WM_COMMAND, 100), 1);
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes()[0].text, "Save changes to (Untitled)?");
    EXPECT_EQ(ui.boxes()[0].caption, "Window");

    // Run and Debug are stopped by No, and go on without a question when nothing changed.
    ui.answer_box(IDNO);
    EXPECT_EQ(SendMessage(sheet.sheet_window, WM_COMMAND, 1024), 1);
    sheet.modified = false;
    EXPECT_EQ(SendMessage(sheet.sheet_window, WM_COMMAND, 1026), 0);
    // Still two boxes, one for each of the first two commands: the third found nothing modified
    // and asked nothing.
    EXPECT_EQ(ui.boxes().size(), 2u);
}

// The dialog works on its own fields and gives nothing to the main object until OK. Switching the
// title bar off empties the title shown in the dialog, so a dialog that wrote through at once
// would lose "Orders" and the menu even when it is cancelled.
TEST_F(WindowPainter, TitleBarOffThenCancelKeepsTheTitleAndMenu)
{
    KvwsSheet& sheet = new_sheet();
    sheet.main_object.title = "Orders";
    sheet.main_object.has_menu = true;
    sheet.main_object.menu_name = "m_orders";
    sheet.main_object.style |= WS_POPUP; // a main window's title bar cannot be switched off
    // Taken after WS_POPUP has been added, since that is the style which Escape must leave in
    // place.
    const std::uint32_t style = sheet.main_object.style;
    ui.start([&] { pw_window_style_dialog(sheet); });
    ASSERT_TRUE(ui.find("Window Style"));
    ui.screenshot("window_style", ui.find("Window Style"));
    ui.click(dialog_item("Window Style", 5110));
    // The dialog's own field is blank as soon as the box is cleared, while the object still has
    // its title; the next check looks at that other half.
    EXPECT_EQ(GetWindowText(dialog_item("Window Style", 5116)), "");
    EXPECT_EQ(sheet.main_object.title, "Orders") << "nothing changes before OK";
    ui.press(VK_ESCAPE);
    ASSERT_FALSE(ui.is_running());
    EXPECT_EQ(sheet.main_object.title, "Orders");
    EXPECT_EQ(sheet.main_object.menu_name, "m_orders");
    EXPECT_TRUE(sheet.main_object.has_menu);
    EXPECT_EQ(sheet.main_object.style, style);
}

// What OK stores is the final state of the dialog and not each click. The scroll bar is switched
// on first and Response chosen after it; a response window takes neither scroll bars nor a sizing
// frame, so the earlier choice must not reach the style.
TEST_F(WindowPainter, StyleOkStoresWhatTheDialogShows)
{
    KvwsSheet& sheet = new_sheet();
    ui.start([&] { pw_window_style_dialog(sheet); });
    ASSERT_TRUE(ui.find("Window Style"));
    SetWindowText(dialog_item("Window Style", 5116), "Customers");
    ui.click(dialog_item("Window Style", 5113)); // VScroll Bar
    ui.click(dialog_item("Window Style", 5120)); // Response
    ui.press(VK_RETURN);
    ASSERT_FALSE(ui.is_running());
    const KvwsMainObject& object = sheet.main_object;
    EXPECT_EQ(object.title, "Customers");
    EXPECT_TRUE(object.has(kvws_object_response));
    EXPECT_EQ(object.style & (WS_VSCROLL | WS_THICKFRAME | WS_MAXIMIZEBOX), 0u) << "a response window has none";
    // WS_CAPTION is made of two bits, so the masked value is compared with the whole constant. A
    // test for nonzero would also pass with a mere border.
    EXPECT_EQ(object.style & WS_CAPTION, WS_CAPTION);
    EXPECT_TRUE(sheet.modified);
}

// The menu's name is checked when OK is pressed. A refused name brings a message and leaves the
// dialog open for another try, with nothing stored yet, not even that the window has a menu.
TEST_F(WindowPainter, AMenuNamedAsTheWindowIsRefusedAndTheDialogStays)
{
    KvwsSheet& sheet = new_sheet();
    ui.start([&] { pw_window_style_dialog(sheet); });
    const HWND dialog = ui.find("Window Style");
    ASSERT_TRUE(dialog);
    ui.click(GetDlgItem(dialog, 5111)); // Menu
    // The class name of the window itself is used, read from the sheet and not written out, since
    // an untitled window gets its name from the painter.
    SetWindowText(GetDlgItem(dialog, 5117), sheet.main_object.class_name);
    ui.click(GetDlgItem(dialog, IDOK));
    EXPECT_TRUE(ui.is_running());
    ASSERT_FALSE(ui.boxes().empty());
    EXPECT_EQ(ui.boxes().back().text, "'" + sheet.main_object.class_name + "' is an invalid menu name.");
    EXPECT_FALSE(sheet.main_object.has_menu);
    ui.press(VK_ESCAPE);
    EXPECT_FALSE(ui.is_running());
}

// The same entries are made twice, once left by Escape and once by OK, so the two halves differ
// only in how the dialog ends. The fields hold units and the object holds pixels, so the X of 40
// has to arrive converted.
TEST_F(WindowPainter, PositionOkStoresTheFieldsInPixelsAndCancelNothing)
{
    KvwsSheet& sheet = new_sheet();
    // A copy by value, taken before the dialog opens, against which both halves are measured.
    const KvwsMainObject before = sheet.main_object;
    ui.start([&] { pw_window_position_dialog(sheet); });
    const HWND dialog = ui.find("Window Position");
    ASSERT_TRUE(dialog);
    ui.screenshot("window_position", dialog);
    SetDlgItemText(dialog, 5100, "40");
    SetDlgItemText(dialog, 5103, "");
    ui.click(GetDlgItem(dialog, 5231)); // Minimize
    ui.press(VK_ESCAPE);
    ASSERT_FALSE(ui.is_running());
    EXPECT_EQ(sheet.main_object.x, before.x);
    EXPECT_EQ(sheet.main_object.flags, before.flags);

    ui.start([&] { pw_window_position_dialog(sheet); });
    const HWND again = ui.find("Window Position");
    ASSERT_TRUE(again);
    SetDlgItemText(again, 5100, "40");
    SetDlgItemText(again, 5103, ""); // an empty field keeps the stored value
    // Clicked again since the first dialog's choice was thrown away with it. OK has to store it as
    // the flag for a minimized window.
    ui.click(GetDlgItem(again, 5231));
    ui.click(GetDlgItem(again, IDOK));
    ASSERT_FALSE(ui.is_running());
    EXPECT_EQ(sheet.main_object.x, x_to_pixels(40));
    EXPECT_EQ(sheet.main_object.width, before.width);
    EXPECT_TRUE(sheet.main_object.has(kvws_object_minimized));
}

// The sheet's block remembers which of the two centring boxes were checked, apart from the
// position that came of it. Opening the dialog again therefore works the centre out anew, wherever
// the window has been put in the meantime, until a position is entered by hand.
TEST_F(WindowPainter, PositionKeepsTheCentringAndCentresAgainWhenReopened)
{
    KvwsSheet& sheet = new_sheet();
    // The window starts at the left edge and is narrow, so centring has to give an X other than 0
    // and the check below can tell that it happened.
    sheet.main_object.x = 0;
    sheet.main_object.width = 200;
    ui.start([&] { pw_window_position_dialog(sheet); });
    const HWND dialog = ui.find("Window Position");
    ASSERT_TRUE(dialog);
    ui.click(GetDlgItem(dialog, 5126));
    const std::string centred_x = GetDlgItemText(dialog, 5100);
    EXPECT_NE(centred_x, "0") << "centring moves the window";
    ui.click(GetDlgItem(dialog, IDOK));
    ASSERT_FALSE(ui.is_running());
    EXPECT_TRUE(pw_block(sheet)->center_horizontally);
    EXPECT_FALSE(pw_block(sheet)->center_vertically);
    const int stored_x = sheet.main_object.x;

    sheet.main_object.x = 0; // moved elsewhere since
    ui.start([&] { pw_window_position_dialog(sheet); });
    const HWND again = ui.find("Window Position");
    ASSERT_TRUE(again);
    ui.settle();
    EXPECT_EQ(IsDlgButtonChecked(again, 5126), 1) << "the box is offered as it was left";
    EXPECT_EQ(IsDlgButtonChecked(again, 5127), 0);
    EXPECT_EQ(GetDlgItemText(again, 5100), centred_x) << "and centres the window again";
    // Giving the field the focus and taking it away again is enough, with nothing typed. The X
    // that the dialog shows remains, so OK stores the same centred place as before, though the box
    // is now clear.
    SetFocus(GetDlgItem(again, 5100));
    SetFocus(GetDlgItem(again, IDOK)); // a position field left means a position typed: no more centring
    EXPECT_EQ(IsDlgButtonChecked(again, 5126), 0);
    ui.click(GetDlgItem(again, IDOK));
    EXPECT_FALSE(pw_block(sheet)->center_horizontally);
    EXPECT_EQ(sheet.main_object.x, stored_x);
}

// A width typed and left, then Center Horizontally: the window is centred at the width typed, which the
// field keeps and OK stores.
TEST_F(WindowPainter, CentringKeepsTheSizeTypedBeforeIt)
{
    KvwsSheet& sheet = new_sheet();
    sheet.main_object.x = 0;
    // Set well away from the width typed below, so that centring at the old width would give a
    // clearly different X.
    sheet.main_object.width = 600;
    ui.start([&] { pw_window_position_dialog(sheet); });
    const HWND dialog = ui.find("Window Position");
    ASSERT_TRUE(dialog);
    ui.click(GetDlgItem(dialog, 5103));
    // The field is emptied from its end. Four presses clear a number of up to four digits, and
    // further ones on an empty field would do no harm.
    ui.press(VK_END);
    for (int i = 0; i < 4; ++i)
        ui.press(VK_BACK);
    // The dialog takes units, so the width of 200 pixels is converted before it is typed;
    // afterwards the stored pixels may differ from 200 by the rounding of the two conversions.
    const int typed = x_to_units(200);
    ui.type(std::to_string(typed));
    // The click takes the focus from the width field, so the typed width is taken up before the
    // centre is worked out.
    ui.click(GetDlgItem(dialog, 5126));
    EXPECT_EQ(GetDlgItemText(dialog, 5103), std::to_string(typed));
    ui.click(GetDlgItem(dialog, IDOK));
    ASSERT_FALSE(ui.is_running());
    const int width = sheet.main_object.width;
    EXPECT_NEAR(width, 200, 2);
    const int screen = GetSystemMetrics(SM_CXSCREEN);
    // On a screen 1024 wide a window 200 wide belongs at (1024 - 200) / 2 = 412. The margin allows
    // for the rounding between units and pixels.
    EXPECT_NEAR(sheet.main_object.x, (screen - width) / 2, 4) << "centred at the width typed";
}

// The sketch is a small picture of the screen in which the window's outline can be dragged. Its
// moves show in the position fields at once, and OK stores them. The test pushes the outline much
// further than there is room, both in moving and in sizing, to see that no value goes below zero.
TEST_F(WindowPainter, TheSketchMovesAndSizesTheWindowAndStopsAtTheEdges)
{
    KvwsSheet& sheet = new_sheet();
    sheet.main_object.x = 200;
    sheet.main_object.y = 200;
    sheet.main_object.width = 400;
    sheet.main_object.height = 300;
    ui.start([&] { pw_window_position_dialog(sheet); });
    const HWND dialog = ui.find("Window Position");
    ASSERT_TRUE(dialog);
    const HWND sketch = pw_block(sheet)->position_sketch;
    ASSERT_TRUE(sketch);
    const RECT area = GetClientRect(sketch);
    // Scales a length on the screen down to the sketch. The window spans 200 to 600 across and 200
    // to 500 down, so its middle, at 400 and 350, is the point from which to drag it.
    const auto sketch_x = [&](int pixels) { return pixels * (area.right - area.left) / GetSystemMetrics(SM_CXSCREEN); };
    const auto sketch_y = [&](int pixels) { return pixels * (area.bottom - area.top) / GetSystemMetrics(SM_CYSCREEN); };
    const POINT middle{sketch_x(400), sketch_y(350)};
    // The way of 200 pixels within the sketch stands for a far longer one on the screen, so the
    // outline meets the upper left edges long before the mouse stops.
    ui.drag(sketch, middle, {middle.x - 200, middle.y - 200});
    // Zero is converted as the dialog converts it and is not written as a plain text. The same
    // value serves for the smallest width and height further down.
    const std::string zero_x = std::to_string(x_to_units(0));
    const std::string zero_y = std::to_string(y_to_units(0));
    EXPECT_EQ(GetDlgItemText(dialog, 5100), zero_x) << "the outline stops at the left edge";
    EXPECT_EQ(GetDlgItemText(dialog, 5102), zero_y);

    // The bottom-right corner dragged past the top-left one stops at no width and no height.
    POINT at{sketch_x(400) - 2, sketch_y(300) - 2};
    ui.move_mouse(sketch, at);
    ui.mouse_down();
    // Moves one pixel at a time with the button held, as a hand would, and goes on long after the
    // corner has met the opposite one. Each step past that point has to leave the size at zero and
    // not turn it negative.
    for (int step = 0; step < 200; ++step) {
        at = {at.x - 1, at.y - 1};
        ui.move_mouse(sketch, at);
    }
    ui.mouse_up();
    EXPECT_EQ(GetDlgItemText(dialog, 5103), zero_x);
    EXPECT_EQ(GetDlgItemText(dialog, 5104), zero_y);
    ui.click(GetDlgItem(dialog, IDOK));
    ASSERT_FALSE(ui.is_running());
    EXPECT_EQ(sheet.main_object.x, 0);
    EXPECT_EQ(sheet.main_object.y, 0);
    EXPECT_LT(sheet.main_object.width, 16) << "the surface keeps a least size of its own";
}

// The preview does not make copies: it moves the painter's live control windows into its own
// window and afterwards puts them back. Whatever the user does to them there, typing or checking,
// has to be undone on return, so that the written source is the same before and after.
TEST_F(WindowPainter, APreviewBorrowsTheControlsAndGivesThemBackUnchanged)
{
    KvwsSheet& sheet = new_sheet();
    KvwsControl* edit = place(sheet, kvws_tool_single_line_edit, {10, 10, 120, 34});
    KvwsControl* check = place(sheet, kvws_tool_check_box, {10, 50, 120, 70});
    ASSERT_TRUE(edit && check);
    edit->record->tab_order = 10;
    check->record->tab_order = 20;
    // The source is written before the preview and compared at the end, which covers every
    // property that is stored and not only the text and the check looked at in between.
    const std::string source = kvws_write_object_source(sheet, *context->ob_context).text();
    const HWND surface_parent = GetParent(edit->window());

    // The same command starts the preview and ends it when sent again.
    SendMessage(sheet.sheet_window, WM_COMMAND, 5010);
    ui.settle();
    PwSheetBlock* block = pw_block(sheet);
    ASSERT_TRUE(block && block->preview_window);
    EXPECT_EQ(GetParent(edit->window()), block->preview_window);
    // The painter's own window is hidden while the preview runs and has to be visible again once
    // it ends.
    EXPECT_FALSE(IsWindowVisible(sheet.painter_window));
    ui.screenshot("window_preview", block->preview_window);
    ui.click(edit->window());
    ui.type("typed");
    EXPECT_EQ(GetWindowText(edit->window()), "typed");
    ui.press(VK_TAB);
    EXPECT_EQ(GetFocus(), check->window()) << "Tab follows the tab order";
    ui.press(VK_TAB);
    EXPECT_EQ(GetFocus(), edit->window()) << "and wraps";
    ui.click(check->window());
    EXPECT_EQ(SendMessage(check->window(), BM_GETCHECK), 1);

    SendMessage(sheet.sheet_window, WM_COMMAND, 5010);
    ui.settle();
    EXPECT_FALSE(block->preview_window);
    // The parent has to be the very window that held the control before. A control left with the
    // preview's window would be lost together with it.
    EXPECT_EQ(GetParent(edit->window()), surface_parent);
    EXPECT_EQ(GetWindowText(edit->window()), "");
    EXPECT_EQ(SendMessage(check->window(), BM_GETCHECK), 0);
    EXPECT_TRUE(IsWindowVisible(sheet.painter_window));
    EXPECT_EQ(kvws_write_object_source(sheet, *context->ob_context).text(), source);
}

// The preview shows a drop-down as a run does, selected on the surface or not, and whether it takes typing or not:
// the closed box alone, its list opening right under it; back on the surface the selected one shows its whole
// stored height again.
TEST_F(WindowPainter, APreviewShowsADropDownClosedAsItRuns)
{
    KvwsSheet& sheet = new_sheet();
    for (const bool editable : {false, true}) {
        SCOPED_TRACE(editable ? "editable" : "list only");
        // The two boxes are placed one below the other, at 40 to 160 and at 200 to 320, so the
        // first, which stays on the surface, does not cover the second.
        const int top = editable ? 200 : 40;
        KvwsControl* box = place(sheet, kvws_tool_drop_down_list_box, {40, top, 200, top + 120});
        ASSERT_TRUE(box);
        if (editable) {
            ui.double_click(box->window(), {5, 5});
            ui.click(ui.find("Allow Editing"));
            ui.press(VK_RETURN);
            ASSERT_TRUE(box->is(kvws_allow_edit));
        }
        const HWND window = box->window();
        for (const char* item : {"One", "Two"})
            combo_add(window, item);
        // Unselected, the box shows only its closed part, which is measured here. The check after
        // it makes sure that the stored height is larger; otherwise the preview could not be seen
        // to do anything.
        kvws_clear_selection(sheet);
        ui.settle();
        const int closed = GetWindowRect(window).height();
        ASSERT_LT(closed, box->record->height);
        // Selected again before the preview starts, since that is the harder case: the box then
        // has its full height on the surface and must still come up closed.
        KVWS_UTILSELECTOBJECT(sheet, box, true);
        ui.settle();
        ASSERT_EQ(GetWindowRect(window).height(), box->record->height) << "selected, it shows its stored height";

        for (const SIZE screen : {SIZE{800, 600}, SIZE{1024, 768}}) {
            SCOPED_TRACE(screen.cx);
            ui.resize(context->frame, screen.cx, screen.cy);
            ASSERT_TRUE(pw_start_preview(sheet));
            ui.settle();
            const HWND preview = pw_block(sheet)->preview_window;
            EXPECT_EQ(GetWindowRect(window).height(), closed);
            const RECT in_preview = window_rect_in_parent(window);
            // Under the box's left edge: the window, and once the list is open, the list's frame.
            const POINT under{in_preview.left, in_preview.top + closed + 6};
            // The background is sampled at the same height, 20 pixels to the right of the box, so
            // no colour has to be written into the test.
            const COLORREF background = ui.pixel(preview, {in_preview.right + 20, in_preview.top + closed + 6});
            EXPECT_EQ(ui.pixel(preview, under), background) << "no band under the box";
            // Near the right edge and half way down the closed part lies the button that opens the
            // list.
            ui.click(window, {in_preview.width() - 6, closed / 2});
            ASSERT_TRUE(SendMessage(window, CB_GETDROPPEDSTATE));
            // The pixel that showed the background a moment ago now belongs to the black frame of
            // the list, so the list begins directly under the box and leaves no gap.
            EXPECT_EQ(ui.pixel(preview, under), RGB(0, 0, 0)) << "the list lies right under the box";
            ui.screenshot(
                fmt::format("window_preview_drop_down_{}{}", editable ? "editable_" : "", screen.cx), context->frame);
            // Closes the list only. The preview is ended by its own call, after which the selected
            // box takes its stored height again.
            ui.press(VK_ESCAPE);
            pw_end_preview(sheet);
            ui.settle();
            EXPECT_EQ(GetWindowRect(window).height(), box->record->height) << "selected again on the surface";
        }
    }
}

// An edit made Display Only refuses typing in the preview, as it does at run time; one that is not takes it.
TEST_F(WindowPainter, ADisplayOnlyEditRefusesTypingInThePreview)
{
    const int tools[] = {kvws_tool_single_line_edit, kvws_tool_multi_line_edit, kvws_tool_edit_mask};
    KvwsSheet& sheet = new_sheet();
    std::vector<KvwsControl*> edits;
    for (const int tool : tools) {
        // The number of edits placed so far gives the row: tops of 10, 50 and 90, each edit 30
        // high. The edit that takes typing follows at 130.
        const int top = 10 + 40 * static_cast<int>(edits.size());
        KvwsControl* edit = place(sheet, tool, {10, top, 150, top + 30});
        ASSERT_TRUE(edit);
        // Display Only is set from the control's popup menu, as a user would do it, so the path
        // from the menu to the stored flag is covered as well.
        ui.right_click(edit->window(), {5, 5});
        ASSERT_TRUE(ui.choose_menu({}, {"Display Only"}));
        ui.settle();
        edits.push_back(edit);
    }
    KvwsControl* open_edit = place(sheet, kvws_tool_single_line_edit, {10, 130, 150, 160});
    ASSERT_TRUE(open_edit);

    ASSERT_TRUE(ui.choose_menu(context->frame, {"Design", "Preview"}));
    ui.settle();
    PwSheetBlock* block = pw_block(sheet);
    ASSERT_TRUE(block && block->preview_window);
    for (KvwsControl* edit : edits) {
        SCOPED_TRACE(edit->system_class());
        ASSERT_TRUE(edit->record->data<FnEditData>().display_only);
        // Compared with what the control showed before and not with an empty text, since a control
        // may show something of its own from the start.
        const std::string shown = GetWindowText(edit->window());
        ui.click(edit->window());
        ui.type("typed");
        // Backspace is tried too: a control that refuses new characters might still let existing
        // ones be deleted.
        ui.press(VK_BACK);
        EXPECT_EQ(GetWindowText(edit->window()), shown);
    }
    // The counterpart, without which the loop above would also pass if no key reached the preview
    // at all.
    ui.click(open_edit->window());
    ui.type("typed");
    EXPECT_EQ(GetWindowText(open_edit->window()), "typed");
    ui.screenshot("window_preview_display_only", block->preview_window);
    ui.press(VK_ESCAPE);
    ui.settle();
    EXPECT_FALSE(block->preview_window);
}

// Esc, and the window manager's close box, end a preview as the Preview command does: the controls go back
// to the surface, and the painter's window and menu come back. Esc in an open drop-down list only closes it.
TEST_F(WindowPainter, EscOrTheCloseBoxEndsThePreview)
{
    KvwsSheet& sheet = new_sheet();
    KvwsControl* edit = place(sheet, kvws_tool_single_line_edit, {10, 10, 120, 34});
    KvwsControl* list = place(sheet, kvws_tool_drop_down_list_box, {10, 50, 120, 150});
    ASSERT_TRUE(edit && list);
    edit->record->tab_order = 10;
    list->record->tab_order = 20;
    combo_add(list->window(), "one");
    const HWND surface_parent = GetParent(edit->window());
    const HMENU menu = SYS_GET_SHEET_MENU(*context, sheet.sheet_window);
    PwSheetBlock* block = pw_block(sheet);
    ASSERT_TRUE(block);
    // The painter's bar, which the preview greys with the menu, as it shows through its buttons' middle.
    FnToolGroupRef tools;
    // The bar is recognised by the identifier in the frame's record and not by its position among
    // the groups. If none matches, tools stays empty and the check below stops the test.
    for (const FnToolGroupRef& group : context->toolbar->groups)
        if (group->id == sys_frame_record(*context)->painter_tools)
            tools = group;
    ASSERT_TRUE(tools && tools->window);
    // Reads one row of pixels through the middle of the bar. Greyed buttons are drawn differently,
    // so comparing two such rows tells whether the bar looks as before, and not only whether its
    // state says so.
    const auto tool_pixels = [&] {
        std::vector<COLORREF> pixels;
        const RECT& band = tools->band;
        for (int x = band.left; x < band.right; ++x)
            pixels.push_back(ui.pixel(tools->window, {x, (band.top + band.bottom) / 2}));
        return pixels;
    };
    // What each of the frame's bars for the painter leaves undoable: its painter, controls and drawing bars.
    const auto idle_buttons = [&] {
        const SysFrameRecord& frame = *sys_frame_record(*context);
        std::vector<int> idle;
        for (const FnToolGroupRef& group : context->toolbar->groups) {
            if (group->id != frame.painter_bar && group->id != frame.painter_tools && group->id != frame.drawing_tools)
                continue;
            for (const FnToolItem& item : group->items)
                if (item.is_shown_button() && fn_menu_disables(*context->toolbar, item))
                    idle.push_back(item.command);
        }
        return idle;
    };
    // The states are brought up to date before the two baselines are taken. Otherwise a button
    // refreshed only later would count as a change made by the preview.
    SYS_REFRESH_TOOLBAR_STATES(*context);
    ui.settle();
    const std::vector<COLORREF> tools_before = tool_pixels();
    const std::vector<int> idle_before = idle_buttons();

    for (const bool by_escape : {true, false}) {
        // Both ways of ending run in one loop on the same sheet, so the second round also shows
        // that a preview can be started again after the first has ended.
        SCOPED_TRACE(by_escape ? "Esc" : "the close box");
        ASSERT_TRUE(ui.choose_menu(context->frame, {"Design", "Preview"}));
        ui.settle();
        const HWND preview = block->preview_window;
        ASSERT_TRUE(preview);
        ASSERT_EQ(GetParent(list->window()), preview);
        if (by_escape) {
            // With the list open, the first Escape belongs to the list, and the preview has to
            // survive it. Only the Escape pressed afterwards in the edit ends the preview.
            ui.click(list->window());
            ASSERT_TRUE(SendMessage(list->window(), CB_GETDROPPEDSTATE));
            ui.press(VK_ESCAPE);
            EXPECT_FALSE(SendMessage(list->window(), CB_GETDROPPEDSTATE));
            ASSERT_TRUE(IsWindow(preview)) << "Esc closed the list, not the preview";
            ui.click(edit->window());
            ui.type("typed");
            ui.press(VK_ESCAPE);
        } else {
            ui.close(preview);
        }
        ui.settle();
        EXPECT_FALSE(IsWindow(preview));
        EXPECT_FALSE(block->preview_window);
        EXPECT_EQ(GetParent(edit->window()), surface_parent);
        EXPECT_EQ(GetWindowText(edit->window()), "");
        EXPECT_TRUE(IsWindowVisible(sheet.painter_window));
        EXPECT_FALSE(GetMenuState(menu, 5010, MF_BYCOMMAND) & MF_CHECKED);
        EXPECT_FALSE(GetMenuState(menu, 5004, MF_BYCOMMAND) & MF_GRAYED) << "Save is offered again";
        // Compared as a single truth value, so that a failure does not print a whole row of
        // colours.
        EXPECT_TRUE(tool_pixels() == tools_before) << "the bar's buttons show offered again";
        EXPECT_EQ(idle_buttons(), idle_before) << "every bar offers again what it offered before";
        if (by_escape)
            ui.screenshot("window_preview_ended_by_escape", context->frame);
    }
}

// Radio buttons exclude one another within a group. In the preview the group box that surrounds
// them decides the group, although all of these controls were placed on the same surface. a1 and
// a2 lie inside the first box and b1 inside the second.
TEST_F(WindowPainter, RadioButtonsInTwoGroupBoxesAreTwoGroupsInThePreview)
{
    KvwsSheet& sheet = new_sheet();
    ASSERT_TRUE(place(sheet, kvws_tool_group_box, {10, 10, 150, 100}));
    ASSERT_TRUE(place(sheet, kvws_tool_group_box, {170, 10, 310, 100}));
    KvwsControl* a1 = place(sheet, kvws_tool_radio_button, {20, 30, 140, 50});
    KvwsControl* a2 = place(sheet, kvws_tool_radio_button, {20, 60, 140, 80});
    KvwsControl* b1 = place(sheet, kvws_tool_radio_button, {180, 30, 300, 50});
    KvwsControl* rectangle = place(sheet, kvws_tool_rectangle, {20, 120, 120, 160});
    ASSERT_TRUE(a1 && a2 && b1 && rectangle);
    ASSERT_TRUE(pw_start_preview(sheet));
    ui.settle();
    const HWND preview = pw_block(sheet)->preview_window;
    ui.screenshot("window_preview_groups", preview);
    // The rectangle is drawn and has no window that could be handed over, so its pixels are
    // compared with the surface at the same point near its left edge.
    EXPECT_EQ(ui.pixel(preview, {22, 140}), ui.pixel(sheet.surface, {22, 140})) << "the rectangle is drawn too";
    // The first point lies in the second group box, below its radio button, and the other on the
    // bare window. Equal colours show that the box does not paint over its inside.
    EXPECT_EQ(ui.pixel(preview, {240, 80}), ui.pixel(preview, {400, 300})) << "a group box shows the window through";
    // b1 is pressed first, so that the clicks in the other box come after it. The click on a2 has
    // to release a1 and leave b1 as it is; with a single group only a2 would remain checked.
    ui.click(b1->window());
    ui.click(a1->window());
    ui.click(a2->window());
    EXPECT_EQ(SendMessage(a1->window(), BM_GETCHECK), 0);
    EXPECT_EQ(SendMessage(a2->window(), BM_GETCHECK), 1);
    EXPECT_EQ(SendMessage(b1->window(), BM_GETCHECK), 1) << "the other box is another group";
    pw_end_preview(sheet);
    ui.settle();
    EXPECT_EQ(SendMessage(a2->window(), BM_GETCHECK), 0) << "the designed state comes back";
}

// A placed user object is one control of the sheet with controls of its own inside. Only the outer
// window changes its parent for the preview, and the inner ones move along with it. They have to
// take typing there and lose what was typed when the preview ends.
TEST_F(WindowPainter, ControlsInsideAUserObjectStayInItAndWorkInThePreview)
{
    {
        // The user object is made in its own painter first and saved as u_panel. All this stands
        // in a block of its own, because the sheet is destroyed at the end of it and must not be
        // used later.
        const HWND made = KVWS_SHEETCREATE(context.get(), KvwsPainterKind::UserObject, nullptr, 0);
        ui.settle();
        KvwsSheet* painted = made ? kvws_find_sheet(made) : nullptr;
        ASSERT_TRUE(painted && KVWS_CREATEPAINTSURFACE(*painted, KvwsSurfaceRequest::New));
        ASSERT_TRUE(place(*painted, kvws_tool_single_line_edit, {4, 4, 100, 28}));
        painted->save_dialog = [&](KvwsSheet&, auto, auto, bool) {
            return PlSaveSelection{.name = "u_panel", .library = library, .status = PlSaveStatus::saved};
        };
        ASSERT_TRUE(KVWS_GROUPSAVE(*painted, false));
        painted->modified = false;
        SendMessage(context->mdi_client, WM_MDIDESTROY, painted->main_window.value);
        ui.settle();
    }
    KvwsSheet& sheet = new_sheet();
    // Naming the user object in advance lets the click place it directly, with no dialog that asks
    // for one. The next test covers the way through the dialog.
    sheet.user_object_to_place = "u_panel";
    sheet.current_tool = kvws_tool_user_object;
    ui.click(sheet.surface, {43, 45});
    ASSERT_EQ(sheet.controls.size(), 1u);
    const FnControlRecord& panel = *sheet.controls.front()->record;
    ASSERT_EQ(panel.children.size(), 1u);
    // The inner control's window and the panel's are remembered, so that the checks can follow the
    // same two windows into the preview and back.
    const HWND inside = panel.children.front()->window;
    ASSERT_TRUE(inside);
    const HWND panel_window = panel.window;

    ASSERT_TRUE(pw_start_preview(sheet));
    ui.settle();
    EXPECT_EQ(GetParent(panel_window), pw_block(sheet)->preview_window);
    EXPECT_EQ(GetParent(inside), panel_window);
    ui.click(inside);
    ui.type("in");
    EXPECT_EQ(GetWindowText(inside), "in");
    pw_end_preview(sheet);
    ui.settle();
    EXPECT_EQ(GetParent(inside), panel_window);
    EXPECT_EQ(GetWindowText(inside), "");
}

// The User Object tool asks which user object to place at the click, and places nothing when cancelled.
TEST_F(WindowPainter, TheUserObjectToolPlacesTheUserObjectChosenAtTheClick)
{
    {
        const HWND made = KVWS_SHEETCREATE(context.get(), KvwsPainterKind::UserObject, nullptr, 0);
        ui.settle();
        KvwsSheet* painted = made ? kvws_find_sheet(made) : nullptr;
        ASSERT_TRUE(painted && KVWS_CREATEPAINTSURFACE(*painted, KvwsSurfaceRequest::New));
        ASSERT_TRUE(place(*painted, kvws_tool_single_line_edit, {4, 4, 100, 28}));
        painted->save_dialog = [&](KvwsSheet&, auto, auto, bool) {
            return PlSaveSelection{.name = "u_panel", .library = library, .status = PlSaveStatus::saved};
        };
        ASSERT_TRUE(KVWS_GROUPSAVE(*painted, false));
        painted->modified = false;
        SendMessage(context->mdi_client, WM_MDIDESTROY, painted->main_window.value);
        ui.settle();
    }
    KvwsSheet& sheet = new_sheet();
    // Chosen by its command, the tool is only taken up. It must not ask or complain yet, since the
    // question belongs to the click.
    SendMessage(sheet.main_window, WM_COMMAND, kvws_tool_user_object);
    ui.settle();
    EXPECT_TRUE(ui.boxes().empty()) << ui.boxes().front().text;
    ASSERT_EQ(sheet.current_tool, kvws_tool_user_object);
    ui.click(sheet.surface, {43, 45});
    ASSERT_TRUE(ui.find("Select User Object"));
    ui.press(VK_ESCAPE);
    EXPECT_TRUE(sheet.controls.empty());
    // Cancelling also gives the tool back, which is why the command has to be sent again before
    // the second click.
    EXPECT_EQ(sheet.current_tool, kvws_tool_select);

    SendMessage(sheet.main_window, WM_COMMAND, kvws_tool_user_object);
    ui.click(sheet.surface, {43, 45});
    const HWND dialog = ui.find("Select User Object");
    ASSERT_TRUE(dialog);
    ui.screenshot("window_user_object_tool", dialog);
    // The line end after the name presses Enter, which accepts the dialog. The object placed then
    // has the one child that u_panel was saved with.
    ui.type("u_panel\n");
    ASSERT_EQ(sheet.controls.size(), 1u);
    EXPECT_EQ(sheet.controls.front()->record->children.size(), 1u);
    EXPECT_EQ(sheet.current_tool, kvws_tool_select);
}

// The limit holds for the whole program and not for each sheet. A second start is refused with a
// message and returns false, while the first preview goes on; once that has ended, the same sheet
// can start its own.
TEST_F(WindowPainter, OnlyOnePreviewRunsAtATime)
{
    KvwsSheet& first = new_sheet();
    KvwsSheet& second = new_sheet();
    ASSERT_TRUE(pw_start_preview(first));
    EXPECT_FALSE(pw_start_preview(second));
    ASSERT_FALSE(ui.boxes().empty());
    EXPECT_EQ(ui.boxes().back().text, "Unable to preview a second window");
    pw_end_preview(first);
    ui.settle();
    EXPECT_TRUE(pw_start_preview(second));
    pw_end_preview(second);
    ui.settle();
}

// A menu whose one command has a toolbar picture, so that a frame with it shows a frame bar.
constexpr std::string_view bar_menu = R"src(forward
global type m_bar from menu
end type
type m_file from menu within m_bar
end type
type m_go from menu within m_file
end type
end forward

global type m_bar from menu
m_file m_file
end type
global m_bar m_bar

on m_bar.create
m_bar=this
this.m_file=create m_file
this.Item[UpperBound(this.Item)+1]=this.m_file
end on

on m_bar.destroy
destroy(this.m_file)
end on

type m_file from menu within m_bar
string Text="&File"
m_go m_go
end type

on m_file.create
this.m_go=create m_go
this.Item[UpperBound(this.Item)+1]=this.m_go
end on

on m_file.destroy
destroy(this.m_go)
end on

type m_go from menu within m_file
string Text="&Go"
string ToolBarItemName="Save!"
string ToolBarItemText="Go"
end type
)src";

// A descendant of a plain main window made an MDI frame in Window Style gets a client of its own, as a
// window that is no descendant does: its menu's frame bar shows, and sheets open into it.
TEST_F(WindowPainter, ADescendantMadeAnMdiFrameGetsItsOwnClient)
{
    // The fixture's library is replaced at the same path, since this test runs the application and
    // needs one whose open event opens w_desc. That window does not exist yet; it is made and
    // saved below.
    delete_file(library);
    ProjectBuilder builder(library);
    ASSERT_TRUE(builder.build_library({{"app.sra",
                                           "global type app from application\nend type\nglobal app app\n"
                                           "on open;window frame\nOpen(frame, \"w_desc\")\nend on\n"},
        {"w_base.srw",
            "forward\nglobal type w_base from window\nend type\ntype cb_1 from commandbutton within w_base\nend type\n"
            "end forward\nglobal type w_base from window\nint Width=1600\nint Height=1000\nboolean TitleBar=true\n"
            "string Title=\"Base\"\ncb_1 cb_1\nend type\nglobal w_base w_base\non w_base.create\n"
            "this.cb_1=create cb_1\nthis.Control[]={this.cb_1}\nend on\non w_base.destroy\ndestroy(this.cb_1)\nend on\n"
            "type cb_1 from commandbutton within w_base\nint X=40\nint Y=40\nint Width=300\nint Height=100\n"
            "string Text=\"Sheet\"\nend type\non cb_1.clicked\nw_sheet sheet\n"
            "MessageBox(\"OpenSheet\", String(OpenSheet(sheet, parent, 0)))\nend on\n"},
        {"w_sheet.srw",
            "global type w_sheet from window\nint Width=800\nint Height=600\nboolean TitleBar=true\n"
            "string Title=\"Sheet\"\nend type\nglobal w_sheet w_sheet\n"},
        {"m_bar.srm", std::string(bar_menu)}}))
        << testing::PrintToString(builder.errors());
    // The list of libraries is set again after the rebuilding, so that the environment takes up
    // the new content of the file.
    const std::string libraries[] = {library};
    OB_SET_LIBLIST(*context->ob_context, libraries);

    KvwsSheet& sheet = new_sheet();
    // Starts the surface as a descendant of w_base, which brings the button and the title "Base"
    // along. That title is how the running frame is found later.
    ASSERT_TRUE(KVWS_CREATEPAINTSURFACE(sheet, KvwsSurfaceRequest::Inherit, "w_base", library));
    ui.settle();
    ui.start([&] { pw_window_style_dialog(sheet); });
    const HWND style = ui.find("Window Style");
    ASSERT_TRUE(style);
    ui.click(GetDlgItem(style, 5111)); // Menu
    SetWindowText(GetDlgItem(style, 5117), "m_bar");
    ui.click(GetDlgItem(style, 5125)); // MDI Frame with Microhelp
    ui.screenshot("descendant_made_mdi_frame_style", style);
    ui.click(GetDlgItem(style, IDOK));
    ASSERT_FALSE(ui.is_running());
    // The save asks for a name in a dialog and so does not return at once; it is started beside
    // the test like the style dialog.
    ui.start([&] { KVWS_GROUPSAVE(sheet, true); });
    const HWND save = ui.find("Save Window");
    ASSERT_TRUE(save);
    SetDlgItemText(save, pl_control::name_edit, "w_desc");
    ui.click(GetDlgItem(save, IDOK));
    ui.settle();
    ASSERT_FALSE(ui.is_running());
    EXPECT_TRUE(ui.boxes().empty()) << ui.boxes().front().text;

    LibraryHandle stored = LMI_OPEN_LIBRARY(library, LibraryMode::read);
    ASSERT_TRUE(stored);
    std::string source;
    ASSERT_EQ(lmi_load_entry(*stored, "w_desc.srw", source), LmiResult::ok);
    // Closes the library before the application runs from it.
    stored.reset();
    // The lines cover each place where the client has to appear: the type in the forward part, the
    // window's own member, its creation and its destruction. A descendant that left one of them
    // out would run without a client or not compile.
    for (const std::string_view line : {"global type w_desc from w_base", "type mdi_1 from mdiclient within w_desc",
             "mdi_1 mdi_1", "WindowType WindowType=mdihelp!", "string MenuName=\"m_bar\"", "this.mdi_1=create mdi_1",
             "destroy(this.mdi_1)"})
        EXPECT_THAT(source, testing::HasSubstr(std::string(line) + "\r\n"));
    EXPECT_THAT(source, testing::Not(testing::HasSubstr("cb_1 cb_1"))) << "the inherited button stays the ancestor's";

    ui.start([&] { SYS_RUN_APPLICATION(*context, SysRunMode::Run); });
    ui.settle();
    const HWND frame = ui.find("Base");
    ASSERT_TRUE(frame) << "the run opened its frame";
    ui.screenshot("descendant_mdi_frame_running", frame);
    const std::shared_ptr<FnToolbar> toolbar = window_record<FnToolbar>(frame);
    ASSERT_TRUE(toolbar);
    // The bar belongs to the running frame and is made from the menu, whose command m_go has a
    // toolbar picture. Finding it with one "Go" button shows that the menu took effect as that of
    // an MDI frame.
    const FnToolGroupRef bar = fn_shown_tool_group(*toolbar, "FrameBar");
    ASSERT_TRUE(bar) << "the frame bar shows";
    EXPECT_TRUE(IsWindowVisible(bar->window));
    EXPECT_EQ(std::ranges::count(bar->items, "Go", &FnToolItem::text), 1) << "with the menu's button";
    // The inherited button runs the ancestor's script, which opens a sheet into its parent and
    // shows the result in a message box. The text "1" in that box is what OpenSheet returned.
    ui.click(ui.find("Sheet", frame));
    ui.settle();
    ASSERT_FALSE(ui.boxes().empty());
    EXPECT_EQ(ui.boxes().back().text, "1") << "OpenSheet opened the sheet";
    // The children of the toolbar's client are listed, so the sheet has to be inside the frame's
    // client and not merely open somewhere.
    const std::vector<HWND> sheets = child_windows(toolbar->client);
    EXPECT_EQ(std::ranges::count_if(sheets, [](HWND sheet) { return GetWindowText(sheet) == "Sheet"; }), 1)
        << "the sheet is in the frame's client";
    ui.screenshot("descendant_mdi_frame_with_sheet", frame);
    ui.close(frame);
    ui.settle();
    EXPECT_FALSE(ui.is_running());
}

} // namespace
} // namespace kv::test

namespace kv::test {
namespace {

// Commands chosen from the frame's File menu by its mnemonics, with the menu loop still unwinding.
TEST_F(WindowPainter, FileCloseByKeysLeavesTheFrameTakingInput)
{
    KvwsSheet& sheet = new_sheet();
    // Copied before the menu is used: closing destroys the sheet, and its handle could no longer
    // be read from it.
    const HWND window = sheet.sheet_window;
    ui.press('F', with_alt);
    ui.press('C');
    ui.settle();
    EXPECT_FALSE(IsWindow(window));
    // An open menu holds the mouse capture. No capture therefore means that the menu loop has
    // ended, and the test uses this sign below in both directions.
    EXPECT_FALSE(GetCapture());
    ui.screenshot("window_painter_closed_by_file_menu", context->frame);
    // What the menu and the sheet covered is the frame's empty workspace again.
    for (const POINT point : {POINT{12, 12}, POINT{40, 60}, POINT{300, 200}})
        EXPECT_EQ(ui.pixel(context->mdi_client, point), GetSysColor(COLOR_APPWORKSPACE)) << point.x << "," << point.y;
    // The frame goes on answering its keys: the File menu opens again and Escape closes it.
    ui.press('F', with_alt);
    EXPECT_TRUE(GetCapture());
    ui.press(VK_ESCAPE);
    ui.press(VK_ESCAPE);
    EXPECT_FALSE(GetCapture());
    ui.screenshot("window_painter_after_file_close", context->frame);
}

// Every control's popup menu separates sections that hold items: never two separators in a row.
TEST_F(WindowPainter, NoControlPopupHasAnEmptySection)
{
    KvwsSheet& sheet = new_sheet();
    // The controls are placed on top of one another at the same spot, which does not matter, as
    // each popup is asked for by its control and not by a click.
    const int tools[] = {kvws_tool_check_box, kvws_tool_drop_down_list_box, kvws_tool_command_button,
        kvws_tool_group_box, kvws_tool_hscroll_bar, kvws_tool_line, kvws_tool_list_box, kvws_tool_multi_line_edit,
        kvws_tool_oval, kvws_tool_picture_button, kvws_tool_radio_button, kvws_tool_rectangle,
        kvws_tool_round_rectangle, kvws_tool_single_line_edit, kvws_tool_static_text, kvws_tool_vscroll_bar,
        kvws_tool_picture, kvws_tool_edit_mask};
    for (const int tool : tools) {
        KvwsControl* control = place(sheet, tool, {10, 10, 120, 60});
        ASSERT_NE(control, nullptr) << tool;
        // The call stays inside the popup menu until that is closed, so it is started beside the
        // test and ended by Escape below.
        ui.start([&] { KVWS_RIGHTMOUSE(sheet, control, {200, 200}); });
        ui.settle();
        const HMENU popup = GetSubMenu(sheet.edit.popup_menu, 0);
        ASSERT_TRUE(popup) << tool;
        // Starting with true treats the top of the menu as if a separator stood before it, so a
        // separator as the first item fails as well. Item, separator, item passes; item,
        // separator, separator fails at the third.
        bool after_separator = true;
        for (int item = 0; item < GetMenuItemCount(popup); ++item) {
            // For an item that opens a submenu, the high byte of the state holds the number of its
            // items, which can look like the separator bit: eight items give just that value.
            // Submenus are therefore ruled out first.
            const bool separator =
                !GetSubMenu(popup, item) && (GetMenuState(popup, item, MF_BYPOSITION) & MF_SEPARATOR) != 0;
            EXPECT_FALSE(separator && after_separator) << "tool " << tool << ", item " << item;
            after_separator = separator;
        }
        // After the last item this is still true when the menu ends with a separator, or when it
        // has no items.
        EXPECT_FALSE(after_separator) << tool;
        ui.press(VK_ESCAPE);
        ui.settle();
        EXPECT_FALSE(ui.is_running()) << tool;
    }
}

// A control's script left open while Run has the window saved for the first time, which gives the window's
// classes other identifiers, stays the control's: what is typed in it afterwards is stored with the control's
// event, not with the window's event of the same number. Found with seed 3012 on PostgreSQL after 2519 actions.
TEST_F(WindowPainter, AControlsScriptOpenWhileRunSavesTheWindowStaysTheControls)
{
    ps_register_painter();
    KvwsSheet& sheet = new_sheet();
    KvwsControl* edit = place(sheet, kvws_tool_single_line_edit, {16, 16, 100, 40});
    ASSERT_TRUE(edit);
    ASSERT_TRUE(KVWS_SCRIPTINVOKE(sheet, edit->class_id));
    ui.settle();
    const HWND scripts = sheet.linked_sheet;
    // A single line edit opens at its modified event. The title holds both the event and the
    // control, which are the two things that must not be mixed up after the save.
    ASSERT_EQ(GetWindowText(scripts), "Script - modified for sle_1");
    ui.type("Beep(1)");
    SendMessage(context->mdi_client, WM_MDIACTIVATE, sheet.sheet_window.value);
    // Laid down in advance for the question whether to save before running. Run then finds the
    // window without a name and brings up the Save Window dialog.
    ui.answer_box(IDYES);
    ui.start([&] { SYS_RUN_APPLICATION(*context, SysRunMode::Run); });
    const HWND save = ui.find("Save Window");
    ASSERT_TRUE(save);
    SetDlgItemText(save, pl_control::name_edit, "w_typed");
    ui.click(GetDlgItem(save, IDOK));
    ui.settle();
    ASSERT_FALSE(ui.is_running());
    SendMessage(context->mdi_client, WM_MDIACTIVATE, scripts.value);
    // The script sheet stayed open through the save. The caret is moved to the end, so the new
    // text is added behind "Beep(1)" and both parts can be looked for as one line.
    ui.press(VK_END, with_control);
    ui.type(" // typed after the save");
    ui.press('T', with_control);
    ASSERT_FALSE(IsWindow(scripts));
    // The window has its name by now, so this save asks nothing and stores what the script sheet
    // has just handed back.
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Save"}));

    LibraryHandle stored = LMI_OPEN_LIBRARY(library, LibraryMode::read);
    ASSERT_TRUE(stored);
    std::string source;
    ASSERT_EQ(lmi_load_entry(*stored, "w_typed.srw", source), LmiResult::ok);
    // The control's own block, after its declaration among the forward ones.
    const std::size_t control = source.rfind("\r\ntype sle_1 from singlelineedit within w_typed\r\n");
    ASSERT_NE(control, std::string::npos) << source;
    EXPECT_THAT(source.substr(control), testing::HasSubstr("on modified;Beep(1) // typed after the save\r\nend on"));
    // The window has no script of that name, so such a heading would mean that the control's text
    // was filed under another event.
    EXPECT_THAT(source, testing::Not(testing::HasSubstr("on dragleave")));
}

// A control renamed in its style dialog while its script is open renames the script's sheet too, and what that
// sheet stores lands on the control under its new name, as of a menu item renamed so with seed 105.
TEST_F(WindowPainter, AControlRenamedWhileItsScriptIsOpenRetitlesTheScript)
{
    ps_register_painter();
    KvwsSheet& sheet = new_sheet();
    KvwsControl* edit = place(sheet, kvws_tool_single_line_edit, {16, 16, 100, 40});
    ASSERT_TRUE(edit);
    ASSERT_TRUE(KVWS_SCRIPTINVOKE(sheet, edit->class_id));
    ui.settle();
    const HWND scripts = sheet.linked_sheet;
    ASSERT_EQ(GetWindowText(scripts), "Script - modified for sle_1");
    ui.type("Beep(1)");

    SendMessage(context->mdi_client, WM_MDIACTIVATE, sheet.sheet_window.value);
    // The double click opens the style dialog and does not return before that closes, so it is
    // started beside the test.
    ui.start([&] { ui.double_click(edit->window(), {4, 4}); });
    const HWND style = ui.find("SingleLineEdit");
    ASSERT_TRUE(style);
    // Item 3100 takes the control's name. The control object stays the same across the renaming,
    // so the pointer to it can still be used for the check that follows.
    SetDlgItemText(style, 3100, "sle_name");
    ui.click(GetDlgItem(style, IDOK));
    ui.settle();
    ASSERT_FALSE(ui.is_running());
    ASSERT_EQ(edit->name, "sle_name");
    // Checked before anything more is typed: the title has to follow as soon as the dialog is
    // accepted, and not only when the script sheet is next used.
    EXPECT_EQ(GetWindowText(scripts), "Script - modified for sle_name");

    SendMessage(context->mdi_client, WM_MDIACTIVATE, scripts.value);
    ui.press(VK_END, with_control);
    ui.type(" // after the rename");
    ui.press('T', with_control);
    ASSERT_FALSE(IsWindow(scripts));
    ui.press('F', with_alt);
    ui.press('S');
    ui.settle();
    const HWND save = ui.find("Save Window");
    ASSERT_TRUE(save);
    SetDlgItemText(save, pl_control::name_edit, "w_renamed");
    ui.click(GetDlgItem(save, IDOK));
    ui.settle();
    ASSERT_FALSE(ui.is_running());

    LibraryHandle stored = LMI_OPEN_LIBRARY(library, LibraryMode::read);
    ASSERT_TRUE(stored);
    std::string source;
    ASSERT_EQ(lmi_load_entry(*stored, "w_renamed.srw", source), LmiResult::ok);
    const std::size_t control = source.rfind("\r\ntype sle_name from singlelineedit within w_renamed\r\n");
    ASSERT_NE(control, std::string::npos) << source;
    EXPECT_THAT(source.substr(control), testing::HasSubstr("on modified;Beep(1) // after the rename\r\nend on"));
    // The old name may remain nowhere in the source, neither in a declaration nor in the create
    // and destroy scripts nor in the list of controls.
    EXPECT_THAT(source, testing::Not(testing::HasSubstr("sle_1")));
}

// So does a function sheet of the window that a control's script opened: the function is stored with the window.
TEST_F(WindowPainter, AWindowFunctionOpenWhileRunSavesTheWindowStaysTheWindows)
{
    ps_register_painter();
    KvwsSheet& sheet = new_sheet();
    KvwsControl* edit = place(sheet, kvws_tool_single_line_edit, {16, 16, 100, 40});
    ASSERT_TRUE(edit);
    ASSERT_TRUE(KVWS_SCRIPTINVOKE(sheet, edit->class_id));
    ui.settle();
    const HWND scripts = sheet.linked_sheet;
    // The command runs through two dialogs, the choice of a function and the heading of a new one,
    // and returns only after both. It is sent to the control's script sheet, yet the function
    // belongs to the window.
    ui.start([&] { SendMessage(scripts, WM_COMMAND, ps_cmd_object_functions); });
    ASSERT_TRUE(ui.find("Select Function in Window"));
    ui.press(VK_RETURN); // New, since there is no function yet
    ASSERT_TRUE(ui.find("New Function"));
    ui.type("of_x\n");
    ASSERT_FALSE(ui.is_running());
    const HWND function = sys_active_sheet(*context);
    ASSERT_TRUE(ps_sheet(function)) << GetWindowText(function);
    ui.type("Beep(2)");
    SendMessage(context->mdi_client, WM_MDIACTIVATE, sheet.sheet_window.value);
    ui.answer_box(IDYES);
    ui.start([&] { SYS_RUN_APPLICATION(*context, SysRunMode::Run); });
    const HWND save = ui.find("Save Window");
    ASSERT_TRUE(save);
    SetDlgItemText(save, pl_control::name_edit, "w_typed");
    ui.click(GetDlgItem(save, IDOK));
    ui.settle();
    ASSERT_FALSE(ui.is_running());
    SendMessage(context->mdi_client, WM_MDIACTIVATE, function.value);
    ui.press(VK_END, with_control);
    // Begins with a line end, so the new lines follow "Beep(2)", which was typed before the save.
    // The three statements together show that the function kept its earlier text and took the
    // later one.
    ui.type("\nBeep(3)\nreturn 0");
    ui.answer_box(IDYES);
    ui.press('T', with_control);
    EXPECT_FALSE(IsWindow(function));
    SendMessage(context->mdi_client, WM_MDIACTIVATE, scripts.value);
    // Both sheets are closed before the window is saved again, because while scripts are open the
    // window's own Save is not offered.
    ui.press('T', with_control);
    ASSERT_FALSE(IsWindow(scripts));
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Save"}));

    LibraryHandle stored = LMI_OPEN_LIBRARY(library, LibraryMode::read);
    ASSERT_TRUE(stored);
    std::string source;
    ASSERT_EQ(lmi_load_entry(*stored, "w_typed.srw", source), LmiResult::ok);
    EXPECT_THAT(source, testing::HasSubstr("Beep(2)\r\nBeep(3)\r\nreturn 0")) << source;
}

// The function sheet and the control's script sheet then name the window by the name that it was saved under.
TEST_F(WindowPainter, ScriptSheetsOpenWhileRunSavesTheUntitledWindowTakeItsName)
{
    ps_register_painter();
    KvwsSheet& sheet = new_sheet();
    KvwsControl* edit = place(sheet, kvws_tool_single_line_edit, {16, 16, 100, 40});
    ASSERT_TRUE(edit);
    ASSERT_TRUE(KVWS_SCRIPTINVOKE(sheet, edit->class_id));
    ui.settle();
    const HWND scripts = sheet.linked_sheet;
    ui.start([&] { SendMessage(scripts, WM_COMMAND, ps_cmd_object_functions); });
    ASSERT_TRUE(ui.find("Select Function in Window"));
    ui.press(VK_RETURN);
    ASSERT_TRUE(ui.find("New Function"));
    ui.type("of_x\n");
    ASSERT_FALSE(ui.is_running());
    const HWND function = sys_active_sheet(*context);
    ASSERT_EQ(GetWindowText(function), "Function - of_x for (Untitled)");
    // The title of the control's sheet is kept for comparison. It names the control and not the
    // window, so the new name of the window must leave it as it was, while the function's title
    // changes from (Untitled) to w_typed.
    const std::string script_title = GetWindowText(scripts);
    SendMessage(context->mdi_client, WM_MDIACTIVATE, sheet.sheet_window.value);
    ui.answer_box(IDYES);
    ui.start([&] { SYS_RUN_APPLICATION(*context, SysRunMode::Run); });
    const HWND save = ui.find("Save Window");
    ASSERT_TRUE(save);
    SetDlgItemText(save, pl_control::name_edit, "w_typed");
    ui.click(GetDlgItem(save, IDOK));
    ui.settle();
    ASSERT_FALSE(ui.is_running());
    EXPECT_EQ(GetWindowText(function), "Function - of_x for w_typed");
    EXPECT_EQ(GetWindowText(scripts), script_title) << "a control's script sheet names the control";
}

// A structure of the untitled window, declared from its script sheet, is stored with the window when Run saves
// it under a name; while the structure sheet is open its dialog holds the frame, so that no Run starts under it.
TEST_F(WindowPainter, AStructureOfTheUntitledWindowIsStoredWhenRunSavesIt)
{
    ps_register_painter();
    pst_register_painter();
    KvwsSheet& sheet = new_sheet();
    // The class of the main object is given here and not a control's, so the script sheet that
    // opens is the window's own.
    ASSERT_TRUE(KVWS_SCRIPTINVOKE(sheet, sheet.main_object.class_id));
    ui.settle();
    const HWND scripts = sheet.linked_sheet;
    ui.start([&] { SendMessage(scripts, WM_COMMAND, ps_cmd_object_structures); });
    ASSERT_TRUE(ui.find("Select Structure in Window"));
    ui.press(VK_RETURN); // New, since there is no structure yet
    const HWND dialog = ui.find("New Structure");
    ASSERT_TRUE(dialog);
    // The structure dialog disables the frame while it is open, so no command such as Run can be
    // chosen there until the structure has been saved or given up.
    EXPECT_FALSE(IsWindowEnabled(context->frame));
    ui.click(GetDlgItem(dialog, 3200));
    ui.type("count");
    ui.click(GetDlgItem(dialog, 3210));
    // Selects everything in the type field, from 0 to the end, which -1 stands for. What is typed
    // next then replaces the type offered there and is not added to it.
    SendMessage(GetDlgItem(dialog, 3210), CB_SETEDITSEL, 0, MAKELONG(0, -1));
    ui.type("integer");
    ui.click(GetDlgItem(dialog, 3008));
    ASSERT_TRUE(ui.find("Save Structure in Window"));
    ui.type("s_local\n");
    ASSERT_FALSE(ui.is_running());
    ui.settle();
    SendMessage(context->mdi_client, WM_MDIACTIVATE, scripts.value);
    ui.press('T', with_control);
    ASSERT_FALSE(IsWindow(scripts));
    // Closing the scripts has to bring the window's sheet to the front, because Run is to find the
    // window as the active sheet.
    ASSERT_EQ(sys_active_sheet(*context), sheet.sheet_window);
    ui.answer_box(IDYES);
    ui.start([&] { SYS_RUN_APPLICATION(*context, SysRunMode::Run); });
    const HWND save = ui.find("Save Window");
    ASSERT_TRUE(save);
    SetDlgItemText(save, pl_control::name_edit, "w_typed");
    ui.click(GetDlgItem(save, IDOK));
    ui.settle();
    ASSERT_FALSE(ui.is_running());

    LibraryHandle stored = LMI_OPEN_LIBRARY(library, LibraryMode::read);
    ASSERT_TRUE(stored);
    std::string source;
    ASSERT_EQ(lmi_load_entry(*stored, "w_typed.srw", source), LmiResult::ok);
    // The declaration is expected as one piece with its member line indented by four spaces, which
    // shows that both the name and the type reached the stored window.
    EXPECT_THAT(source, testing::HasSubstr("type s_local from structure\r\n    integer count\r\nend type")) << source;
}

// Save chosen by its mnemonics opens its dialog once the menu has closed; cancelling it leaves no
// menu open, and Escape then opens none.
TEST_F(WindowPainter, FileSaveByKeysLeavesNoMenuBehindItsDialog)
{
    KvwsSheet& sheet = new_sheet();
    ASSERT_TRUE(place(sheet, kvws_tool_command_button, {10, 10, 90, 34}));
    ui.press('F', with_alt);
    ui.press('S');
    ui.settle();
    const HWND dialog = ui.find("Save Window");
    ASSERT_TRUE(dialog);
    // The capture is looked at three times: with the dialog up, after it is cancelled and after
    // one more Escape. A menu that was only suspended behind the dialog would show at one of these
    // points.
    EXPECT_FALSE(GetCapture()) << "the menu is closed while the dialog is up";
    ui.press(VK_ESCAPE);
    ui.settle();
    EXPECT_FALSE(ui.find("Save Window"));
    EXPECT_FALSE(GetCapture()) << "no menu comes back after the dialog";
    ui.press(VK_ESCAPE);
    ui.settle();
    EXPECT_FALSE(GetCapture()) << "Escape opens no menu";
    ui.screenshot("window_painter_after_file_save_cancelled", context->frame);
}

} // namespace
} // namespace kv::test

namespace kv::test {
namespace {

// Where the colour bar shows the swatch of a colour of its fixed list.
POINT swatch(HWND bar, int index)
{
    // The swatches follow one another at steps of 16 pixels after a fixed start, and 7 more leads
    // into the swatch. Index 2 gives 30 + 4 + 32 + 7 = 73 and index 13 gives 249, each at half the
    // bar's height.
    return {30 + 4 + index * 16 + 7, GetClientRect(bar).height() / 2};
}

// File > New starts the new window as a fresh sheet starts: the style bar shows the application's Text
// font with no style button down, the colour bar its colours, and Control Status nothing selected; the
// new window's controls take those and not what the previous window's last control had.
TEST_F(WindowPainter, NewStartsWithTheApplicationsTextStyleAndNothingSelected)
{
    // The font is changed before the sheet is made, because the sheet takes it over when it
    // starts. Arial at 10 then differs from the style given to the button later.
    PaFont& font = context->application->fonts[static_cast<std::size_t>(PaFontRole::text)];
    font.face = "Arial";
    font.height = -10;
    KvwsSheet& sheet = new_sheet();
    const HWND face_box = sheet.frame_style_controls[1];
    const HWND size_box = sheet.frame_style_controls[2];
    const HWND bar = sheet.frame_color_bar;
    ASSERT_TRUE(face_box && size_box && bar);
    // The same checks serve for the fresh sheet and for the one after File > New, which ties the
    // two together: New has to bring back just what a first start shows.
    const auto shows_defaults = [&] {
        EXPECT_EQ(GetWindowText(face_box), "Arial");
        EXPECT_EQ(GetWindowText(size_box), "10");
        EXPECT_FALSE(sheet.style_pressed[kvws_button_bold]);
        EXPECT_FALSE(sheet.style_pressed[kvws_button_italic]);
        EXPECT_EQ(SendMessage(bar, sysm_color_get_text), 0);
        EXPECT_EQ(static_cast<std::uint32_t>(SendMessage(bar, sysm_color_get_background)), pa_window_color);
    };
    shows_defaults();
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Design", "Control Status"}));
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Controls", "CommandButton"}));
    ui.click(sheet.surface, {20, 20});
    ASSERT_EQ(sheet.selection.size(), 1u);
    ui.press('B', with_control);
    ui.press('I', with_control);
    ui.click(size_box);
    // Home and then End with Shift select the whole size, so that 18 replaces it; the line end
    // applies it to the selected button. The height is stored as -18.
    ui.press(VK_HOME);
    ui.press(VK_END, with_shift);
    ui.type("18\n");
    const KvwsControl& styled = *sheet.selection.front();
    ASSERT_TRUE(styled.record->font_description);
    EXPECT_EQ(styled.record->font_description->lfHeight, -18);
    EXPECT_TRUE(styled.record->font_description->lfItalic);
    ui.click(sheet.surface, {300, 200});
    ASSERT_TRUE(sheet.selection.empty());
    // The right button on a swatch sets the background colour and the left one the text colour.
    // With nothing selected, the colour goes to the window itself.
    ui.right_click(bar, swatch(bar, 13)); // teal, as the window's background
    ASSERT_EQ(sheet.main_object.background_color, RGB(0, 128, 128));
    // The styled button is selected once more before New, so that Control Status has something to
    // forget. If it were already empty, the check for nothing selected would say little.
    ui.click(sheet.surface, {20, 20});
    ui.settle();
    ASSERT_EQ(sheet.edit.status_count, 1);

    // The question whether to save the old window is answered No. File > New then reuses this
    // sheet, so the reference to it stays good, while the controls and the references to them are
    // gone.
    ui.answer_box(IDNO);
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "New"}));
    ui.settle();
    ASSERT_TRUE(sheet.controls.empty());
    shows_defaults();
    EXPECT_EQ(sheet.edit.status_count, 0) << "Control Status shows Nothing Selected";
    ui.screenshot("window_painter_new_after_styled", context->frame);
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Controls", "StaticText"}));
    ui.click(sheet.surface, {20, 20});
    ASSERT_EQ(sheet.selection.size(), 1u);
    const std::string source = kvws_write_object_source(sheet, *context->ob_context).text();
    // The new text has to be written with the application's height of -10. Italic, the weight 700
    // of bold and the background 8421376 all belong to the window before; that number is RGB(0,
    // 128, 128), which is 128 * 256 + 128 * 65536.
    EXPECT_NE(source.find("int TextSize=-10\r\n"), std::string::npos) << source;
    EXPECT_EQ(source.find("Italic=true"), std::string::npos) << source;
    EXPECT_EQ(source.find("Weight=700"), std::string::npos) << source;
    EXPECT_EQ(source.find("BackColor=8421376"), std::string::npos) << source;
}

// A graph's Background colour chosen from its popup, and its Text colour clicked on the colour bar, are
// drawn at once, as the window draws them when it runs, and are what a save stores.
TEST_F(WindowPainter, AGraphShowsItsNewColoursAtOnce)
{
    constexpr COLORREF red = RGB(255, 0, 0);
    const PlObjectRequest request{.name = "w_chart", .library = library, .mode = PlOpenMode::Open};
    KvwsSheet* sheet = open_sheet(&request);
    ASSERT_NE(sheet, nullptr);
    KvwsControl& chart = *sheet->controls.front();
    const BgrGraph* graph = fn_graph_of(*chart.record);
    ASSERT_TRUE(graph);
    const HWND window = chart.window();
    // A point 6 pixels in from the lower left corner, where the graph draws only its background.
    // It is read before the change as well, so a graph that was red from the start cannot pass.
    const POINT corner{6, GetClientRect(window).height() - 6};
    ASSERT_NE(ui.pixel(window, corner), red);

    ui.click(window, {10, 10});
    ui.right_click(window, {10, 10});
    const HMENU popup = GetSubMenu(sheet->edit.popup_menu, 0);
    HMENU background{};
    // The submenu is looked for by its label, mnemonic included, so the test does not depend on
    // its position in the popup.
    for (int position = 0; position < GetMenuItemCount(popup); ++position)
        if (GetMenuString(popup, position, MF_BYPOSITION) == "Bac&kground")
            background = GetSubMenu(popup, position);
    ASSERT_TRUE(background);
    // The command's number is read while the popup is still open, since Escape closes the menu
    // that holds it.
    const int red_item = GetMenuItemID(background, 2);
    ui.press(VK_ESCAPE);
    // The menu sends the chosen swatch's command, as a click on it would.
    SendMessage(sheet->main_window, WM_COMMAND, static_cast<WPARAM>(red_item), 0);
    ui.settle();
    ASSERT_EQ(chart.record->back_color, red);
    // The record, the graph engine and the pixels are checked one after the other, because a
    // colour could reach the record and still not be drawn until the next opening.
    EXPECT_EQ(BGR_GETBKCOLOR(graph), red);
    EXPECT_EQ(ui.pixel(window, corner), red) << "the graph's background";

    ui.click(sheet->frame_color_bar, swatch(sheet->frame_color_bar, 2));
    ui.settle();
    ASSERT_EQ(chart.record->text_color, red);
    EXPECT_EQ(BGR_GETCOLOR(graph), red);
    ui.screenshot("window_painter_graph_recoloured", context->frame);

    ui.press('F', with_alt);
    ui.press('S');
    ui.settle();
    LibraryHandle stored = LMI_OPEN_LIBRARY(library, LibraryMode::read);
    ASSERT_TRUE(stored);
    std::string source;
    ASSERT_EQ(lmi_load_entry(*stored, "w_chart.srw", source), LmiResult::ok);
    // Red stands in the lowest byte of a colour value, so RGB(255, 0, 0) is stored as 255, for the
    // background as well as for the text.
    EXPECT_THAT(source, testing::HasSubstr("long BackColor=255\r\n"));
    EXPECT_THAT(source, testing::HasSubstr("long TextColor=255\r\n"));
}

// A framed graph given Border > None after a Box is drawn with no frame, on the surface and in the preview, as
// it runs; the source stores no border.
TEST_F(WindowPainter, AGraphWithBorderNoneIsDrawnWithoutAFrame)
{
    constexpr COLORREF white = RGB(255, 255, 255);
    const PlObjectRequest request{.name = "w_chart", .library = library, .mode = PlOpenMode::Open};
    KvwsSheet* sheet = open_sheet(&request);
    ASSERT_NE(sheet, nullptr);
    KvwsControl& chart = *sheet->controls.front();
    const BgrGraph* graph = fn_graph_of(*chart.record);
    ASSERT_TRUE(graph);
    const HWND window = chart.window();
    const RECT inside = GetClientRect(window);
    // Has the graph painted afresh and then looks at the middle of the left, bottom and right
    // edges, where a frame would lie. White is the graph's own background, 16777215 in the source.
    const auto edges_are_background = [&] {
        InvalidateRect(window, nullptr, true);
        ui.settle();
        for (const POINT at : {POINT{0, inside.height() / 2}, POINT{inside.width() / 2, inside.height() - 1},
                 POINT{inside.width() - 1, inside.height() / 2}})
            if (ui.pixel(window, at) != white)
                return false;
        return true;
    };
    ui.click(window, {10, 10});
    // Box is chosen first, so that None has a border to take away. Each choice goes through the
    // popup again, which closes after every command.
    for (const char* border : {"Box", "None"}) {
        ui.right_click(window, {10, 10});
        ASSERT_TRUE(ui.choose_menu({}, {"Border", border})) << border;
        ui.settle();
    }
    ASSERT_FALSE(chart.record->data<FnGraphData>().border);
    EXPECT_EQ(BGR_GETBORDER(graph), 0);
    EXPECT_TRUE(edges_are_background()) << "on the surface";
    // Ctrl+Shift+W starts the preview. The handle and the rectangle remain valid there, since the
    // preview shows the same control window, and the lambda can be used unchanged.
    ui.press('W', with_control | with_shift);
    ui.settle();
    const PwSheetBlock* block = pw_block(*sheet);
    ASSERT_TRUE(block && block->preview_window);
    EXPECT_TRUE(edges_are_background()) << "in the preview";
    ui.screenshot("window_painter_graph_without_border_preview", context->frame);
    ui.press(VK_ESCAPE);
    ui.settle();
    // Not even the word Border may occur in the written source, which rules out both the Border
    // property and the BorderStyle that the window was stored with.
    EXPECT_THAT(
        kvws_write_object_source(*sheet, *context->ob_context).text(), testing::Not(testing::HasSubstr("Border")));
}

// A right click on the surface puts a chosen control tool back to Select Control: the next left click
// starts a rubber band instead of placing a control.
TEST_F(WindowPainter, ARightClickPutsTheToolBack)
{
    KvwsSheet& sheet = new_sheet();
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Controls", "CommandButton"}));
    ui.right_click(sheet.surface, {200, 150});
    // The right click also opens the surface's popup, which is closed before the tool is looked at
    // and the next click made.
    ui.press(VK_ESCAPE);
    ui.settle();
    EXPECT_EQ(sheet.current_tool, kvws_tool_select);
    // With the tool still set, this click would place a button. An empty list of controls shows
    // that the tool was really put back and not only shown so.
    ui.click(sheet.surface, {40, 40});
    EXPECT_TRUE(sheet.controls.empty());
}

// The live control on the surface, and the preview's, show exactly the scroll bars that the style
// dialog sets.
TEST_F(WindowPainter, AMultiLineEditShowsOnlyTheScrollBarsThatAreSet)
{
    KvwsSheet& sheet = new_sheet();
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Controls", "MultiLineEdit"}));
    ui.click(sheet.surface, {20, 20});
    ASSERT_EQ(sheet.controls.size(), 1u);
    // All four combinations run on the same control, and each step changes at least one of the two
    // boxes, so bars have to be taken away as well as added.
    const struct {
        bool horizontal, vertical;
    } cases[] = {{false, true}, {true, false}, {false, false}, {true, true}};
    for (const auto& set : cases) {
        SCOPED_TRACE(std::to_string(set.horizontal) + std::to_string(set.vertical));
        const KvwsControl& edit = *sheet.controls.front();
        ui.double_click(edit.window(), {5, 5});
        const HWND dialog = ui.find("MultiLineEdit");
        ASSERT_TRUE(dialog);
        // Finds the box by its label among the dialog's children and clicks it only when its state
        // differs from the one wanted, since a click on a box that is already right would turn it
        // off. A missing label ends only this lambda, so the rest of the case goes on.
        const auto check = [&](std::string_view label, bool on) {
            HWND box = {};
            for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
                if (GetWindowText(child) == label)
                    box = child;
            ASSERT_TRUE(box) << label;
            if ((SendMessage(box, BM_GETCHECK) == BST_CHECKED) != on)
                ui.click(box);
        };
        check("HScroll &Bar", set.horizontal);
        check("VScroll B&ar", set.vertical);
        ui.click(GetDlgItem(dialog, IDOK));
        ui.settle();
        // The control and its window are read again after OK and not taken from before the dialog,
        // so that the style comes from the window which the sheet now shows.
        const KvwsControl& styled = *sheet.controls.front();
        const auto style = static_cast<std::uint32_t>(GetWindowLong(styled.window(), GWL_STYLE));
        EXPECT_EQ((style & WS_HSCROLL) != 0, set.horizontal);
        EXPECT_EQ((style & WS_VSCROLL) != 0, set.vertical);
        if (set.vertical && !set.horizontal)
            ui.screenshot("window_painter_mle_vscroll_only", sheet.surface);
    }
}

// Modify Gridform... on a Gridform control opens the Gridform painter on the control's own Gridform,
// wherever the library lists it.
TEST_F(WindowPainter, ModifyGridformOpensTheControlsOwnGridform)
{
    dav_register_painter();
    const PlObjectRequest request{.name = "w_list", .library = library, .mode = PlOpenMode::Open};
    KvwsSheet* sheet = open_sheet(&request);
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->controls.size(), 1U);
    ui.right_click(sheet->controls.front()->window(), {10, 10});
    ASSERT_TRUE(ui.choose_menu({}, {"Modify Gridform..."}));
    ui.settle();
    // The control names its own Gridform in DataObject, so nothing has to be asked.
    EXPECT_FALSE(ui.find("Select Gridform"));
    const HWND active = sys_active_sheet(*context);
    // d_first stands before d_list in the library, so a painter that simply took the first entry
    // would show "Gridform - d_first" here.
    EXPECT_EQ(GetWindowText(active), "Gridform - d_list");

    // Asked again from the window, the Gridform's sheet comes forward: a second sheet's save would
    // silently replace what the first one saved.
    SendMessage(context->mdi_client, WM_MDIACTIVATE, sheet->sheet_window.value);
    ui.settle();
    ui.right_click(sheet->controls.front()->window(), {10, 10});
    ASSERT_TRUE(ui.choose_menu({}, {"Modify Gridform..."}));
    ui.settle();
    EXPECT_EQ(sys_active_sheet(*context), active);
    // The active sheet being the same does not rule out a second one behind it, so the sheets with
    // this title are counted over all that are open.
    EXPECT_EQ(std::ranges::count_if(
                  sys_all_sheets(*context), [](HWND window) { return GetWindowText(window) == "Gridform - d_list"; }),
        1);
}

} // namespace
} // namespace kv::test
