/*
 * Works the menus of plain windows and MDI frames by mouse, key and script, then compares what the
 * bar shows and which scripts ran. outline turns the live menu into one string, and the items note
 * their names in a log that take_log returns. open_main and open_frame set `window`, which bar
 * reads, so one of them has to come first, and a test that reopens the window must fetch the
 * handle again.
 */
#include "menu_source.h"
#include "platform/user/menu.h"
#include "platform/user/window.h"
#include "rtfunc/windows/registry.h"

#include <gtest/gtest.h>

namespace kv::test {
namespace {

// "File[Open+ - Quit!] Help": '+' is checked, '!' is greyed.
std::string outline(HMENU menu)
{
    // A separator has no label and comes out as "-". A window left without a menu gives an empty
    // string, as there are no positions to visit.
    std::string text;
    for (int position = 0; position < GetMenuItemCount(menu); ++position) {
        // For an item with a drop-down the state also holds the number of its sub-items, but in
        // the high byte, clear of the two flags tested below.
        const int state = GetMenuState(menu, position, MF_BYPOSITION);
        const std::string label = GetMenuString(menu, position, MF_BYPOSITION);
        text += (position ? " " : "") + (label.empty() ? "-" : label);
        text += std::string(state & MF_CHECKED ? "+" : "") + (state & MF_GRAYED ? "!" : "");
        if (const HMENU drop_down = GetSubMenu(menu, position))
            text += "[" + outline(drop_down) + "]";
    }
    return text;
}

class Menus : public testing::Test {
protected:
    // A Shortcut is a key code plus 256 for Control, 512 for Alt and 1024 for Shift: 335 is 256 +
    // 79, Ctrl+O; 833 is 256 + 512 + 65, Ctrl+Alt+A; 1137 is 1024 + 113, Shift+F2. The script
    // passed in becomes that of m_swap, for tests in which an item removes its own menu or window.
    void open_main(const std::string& swap_script = "ParentWindow.ChangeMenu(m_other)")
    {
        app.start("Open(w_main)",
            {window_source("w_main", window_with_menu("m_main"),
                 {{"sle_1", "singlelineedit", at(10, 10, 80, 24) + "int TabOrder=10"}}),
                window_source("w_second", window_with_menu("m_other")),
                menu_source("m_main",
                    {{"m_file", "",
                         {{"m_open", "int Shortcut=335\nboolean Checked=true"}, {"m_gap", "string Text=\"-\""},
                             {"m_secret", "boolean Visible=false\nint Shortcut=1137"},
                             {"m_quit", "boolean Enabled=false\nint Shortcut=337"}, {"m_swap", "", {}, swap_script}}},
                        {"m_edit", "", {{"m_wrap", "int Shortcut=833", {}, "this.Check()"}}, "note(\"opening\")"}}),
                menu_source("m_other", {{"m_tools", "", {{"m_saw", "int Shortcut=335"}}}})});
        window = app.window("w_main");
    }

    // m_new and m_add share Ctrl+N, so the note that the key leaves tells whose menu is in force.
    void open_frame()
    {
        app.start("Open(w_frame)",
            {frame_source(), window_source("w_plain", main_window),
                window_source("w_sheet", window_with_menu("m_sheet")),
                menu_source(
                    "m_frame", {{"m_file", "", {{"m_new", "int Shortcut=334\nstring MicroHelp=\"Makes one\""}}}}),
                menu_source("m_sheet",
                    {{"m_rows", "", {{"m_add", "int Shortcut=334"}}}, {"m_window", "", {{"m_tile"}}},
                        {"m_help", "", {{"m_about"}}}})});
        window = app.window("w_frame");
    }

    std::string bar() const { return outline(GetMenu(window)); }

    AppFixture app;
    HWND window;
};

// The bar takes room from the window as it is made, which is no resize: open comes first, as without a menu.
TEST_F(Menus, AWindowWithAMenuOpensBeforeItIsResized)
{
    // Gives each window the same two scripts under its own prefix, so that one log can be searched
    // for all three.
    const auto noting = [](const std::string& prefix) {
        return std::vector<EventScript>{
            {"open", "note('" + prefix + ".open')"}, {"resize", "note('" + prefix + ".resize')"}};
    };
    app.start("Open(w_frame)\nOpen(w_main)\nOpenSheet(w_sheet, w_frame)",
        {frame_source({}, noting("frame")), window_source("w_main", window_with_menu("m_sheet"), {}, noting("main")),
            window_source("w_sheet", window_with_menu("m_sheet"), {}, noting("sheet")),
            menu_source("m_frame", {{"m_file", "", {{"m_new"}}}}),
            menu_source("m_sheet", {{"m_rows", "", {{"m_add"}}}})});
    const std::string log = app.take_log();
    for (const std::string window : {"frame", "main", "sheet"}) {
        const std::size_t opened = log.find(window + ".open");
        ASSERT_NE(opened, std::string::npos) << log;
        EXPECT_LT(opened, log.find(window + ".resize")) << log;
    }
}

TEST_F(Menus, ItemsRunTheirScriptsByMouseAndByShortcut)
{
    open_main();
    EXPECT_EQ(bar(), "file[open+ - quit! swap] edit[wrap]");
    EXPECT_TRUE(app.ui.choose_menu(window, {"file", "open"}));
    app.ui.press('O', with_control);
    app.ui.press('Q', with_control);
    app.ui.press(VK_F2, with_shift);
    app.ui.choose_menu(window, {"edit", "wrap"});
    // The mouse and Ctrl+O each run m_open. Ctrl+Q does nothing because m_quit is disabled, while
    // Shift+F2 runs m_secret although it is invisible. "opening" comes from m_edit as it drops
    // down; m_wrap checks itself and notes nothing.
    EXPECT_EQ(app.take_log(), "main.open main.open main.secret opening");
}

TEST_F(Menus, AShortcutMayHoldControlAndAltTogether)
{
    open_main();
    app.ui.press('A', with_control);
    app.ui.press('A', with_alt);
    EXPECT_EQ(bar(), "file[open+ - quit! swap] edit[wrap]");
    app.ui.press('A', with_control | with_alt);
    EXPECT_EQ(bar(), "file[open+ - quit! swap] edit[wrap+]");
}

TEST_F(Menus, AButtonsMnemonicClicksItAndLeavesTheBarClosed)
{
    app.start("Open(w_main)",
        {window_source("w_main", window_with_menu("m_main"),
             {{"sle", "singlelineedit", at(10, 10, 80, 24) + "int TabOrder=10"},
                 {"cb", "commandbutton", at(10, 40, 80, 24) + "string Text=\"&Go\"\nint TabOrder=20",
                     {{"clicked", "note('go')\nw_main.sle.SetFocus()"}}}}),
            menu_source("m_main", {{"m_file", "string Text=\"&File\"", {{"m_open"}}}})});
    app.ui.press('G', with_alt);
    // The button's script has moved the focus to the edit. Had Alt+G left the menu bar active, the
    // "x" would go there and not into the text.
    app.ui.type("x");
    EXPECT_EQ(app.take_log(), "go");
    EXPECT_EQ(app.eval("w_main.sle.Text"), "x");
    app.ui.press('F', with_alt);
    app.ui.press(VK_RETURN);
    EXPECT_EQ(app.take_log(), "main.open") << "the bar's own mnemonic still opens it";
}

TEST_F(Menus, BuiltInsAndAssignmentsReachTheBar)
{
    open_main();
    // The statements of a step run before its expression, and the bar is compared after both. Each
    // step builds on the state left by the last, so their order matters. -1 is what a call gives
    // where it can't apply: checking an item that has a drop-down or is hidden, or disabling one
    // inside a hidden menu.
    const struct {
        const char* statements;
        const char* expression;
        const char* value;
        const char* bar;
    } steps[] = {
        {"", "m_main.m_file.m_quit.Enable()", "1", "file[open+ - quit swap] edit[wrap]"},
        {"m_main.m_edit.Disable()", "m_main.m_edit.Enabled", "false", "file[open+ - quit swap] edit![wrap]"},
        {"m_main.m_edit.Text = 'e'", "m_main.m_edit.Check()", "-1", "file[open+ - quit swap] e![wrap]"},
        {"m_main.m_file.m_open.Text = 'o'", "m_main.m_file.m_secret.Check()", "-1", "file[o+ - quit swap] e![wrap]"},
        {"m_main.m_file.m_open.Checked = false", "m_main.m_file.m_secret.Show()", "1",
            "file[o - secret quit swap] e![wrap]"},
        {"m_main.m_file.Visible = false", "m_main.m_file.m_open.Disable()", "-1", "e![wrap]"},
        {"w_main.MenuName = ''", "IsValid(m_main)", "false", ""},
    };
    for (const auto& step : steps) {
        EXPECT_EQ(app.eval(step.expression, step.statements), step.value) << step.expression;
        EXPECT_EQ(bar(), step.bar) << step.expression;
    }
}

TEST_F(Menus, AnItemTakesATextOfAnyLengthAndKeepsItsCheck)
{
    open_main();
    app.run("m_main.m_file.m_open.Text = Fill('o', 600)");
    EXPECT_EQ(bar(), "file[" + std::string(600, 'o') + "+ - quit! swap] edit[wrap]");
}

TEST_F(Menus, AShortcutCannotChangeAndOnlyAParentPopsUp)
{
    open_main();
    // A run-time error in the statements comes back as its code in place of the expression's
    // value.
    EXPECT_EQ(app.eval("1", "m_main.m_file.m_open.Shortcut = 1"), "R0026");
    EXPECT_EQ(app.eval("1", "w_main.MenuName = 'm_other'"), "R0026") << "ChangeMenu is the way to another menu";
    // m_open has no sub-items, so there is nothing to pop up.
    EXPECT_EQ(app.eval("m_main.m_file.m_open.PopMenu(0, 0)"), "R0002");
}

TEST_F(Menus, AnItemMayReplaceItsOwnMenu)
{
    open_main();
    app.ui.choose_menu(window, {"file", "swap"});
    EXPECT_EQ(bar(), "tools[saw]");
    // Ctrl+O belonged to m_open and now belongs to m_saw, so the shortcuts must have changed along
    // with the bar. m_swap's script was still running when its menu was replaced.
    app.ui.press('O', with_control);
    EXPECT_EQ(app.take_log(), "other.saw");
    EXPECT_EQ(app.eval("w_main.MenuName"), "m_other");
}

TEST_F(Menus, AnItemMayCloseItsWindow)
{
    open_main("Close(ParentWindow)");
    app.ui.choose_menu(window, {"file", "swap"});
    // w_main was the only window, so the application ends with it.
    EXPECT_FALSE(app.is_running());
}

TEST_F(Menus, WindowsWithTheSameCommandIdsRunTheirOwnScripts)
{
    open_main();
    // w_second is opened first because closing the last window would end the application. The new
    // w_main has a new handle, hence the lookup that follows.
    app.run("Open(w_second)\nClose(w_main)\nOpen(w_main)\nw_second.ChangeMenu(m_other)");
    window = app.window("w_main");
    const int command = GetMenuItemID(GetSubMenu(GetMenu(window), 0), 0);
    // Both windows get the same command, taken from the first item of w_main. The log then holds a
    // single "main.open", so w_second ran neither that script nor one of its own.
    ASSERT_EQ(SendMessage(app.window("w_second"), WM_COMMAND, LOWORD(command)), 0);
    SendMessage(window, WM_COMMAND, LOWORD(command));
    EXPECT_EQ(app.take_log(), "main.open");
}

TEST_F(Menus, PopMenuRunsTheChoiceBeforeItReturnsAndTheBarFollows)
{
    open_main();
    app.run("note(String(m_main.m_file.PopMenu(200, 200)))");
    app.ui.choose_menu({}, {"open"});
    // The item's note stands before the 1 that PopMenu returned, which shows the order. The second
    // menu checks m_wrap while popped up, and the bar must show that as well.
    EXPECT_EQ(app.take_log(), "main.open 1");
    app.run("m_main.m_edit.PopMenu(200, 200)");
    app.ui.choose_menu({}, {"wrap"});
    EXPECT_EQ(bar(), "file[open+ - quit! swap] edit[wrap+]");
}

TEST_F(Menus, APoppedUpChoiceMayCloseTheWindowOfTheMenu)
{
    open_main("Close(w_main)");
    // w_second keeps the application running once w_main is closed. The menu is destroyed while
    // PopMenu is still working on it, and the call must still return its 1.
    app.run("Open(w_second)\nnote(String(m_main.m_file.PopMenu(200, 200)))");
    app.ui.choose_menu({}, {"swap"});
    EXPECT_EQ(app.take_log(), "1");
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(app.eval("IsValid(w_main) or IsValid(m_main)"), "false");
}

TEST_F(Menus, AFrameShowsTheMenuOfItsActiveSheet)
{
    open_frame();
    app.ui.press('N', with_control);
    app.run("OpenSheet(w_sheet, w_frame)");
    // The list of sheets goes under "window", the next to last item, behind a separator; the
    // active sheet is checked.
    EXPECT_EQ(bar(), "rows[add] window[tile - &1 Test+] help[about]");
    app.ui.press('N', with_control);

    // A sheet without a menu borrows that one, and outlives it.
    app.run("OpenSheet(w_plain, w_frame)");
    app.ui.choose_menu(window, {"rows", "add"});
    app.run("Close(w_sheet)");
    // Closing w_sheet takes its menu along, so the frame's own returns with w_plain as sheet 1.
    // Once that closes too, the list and its separator go.
    EXPECT_EQ(bar(), "file[new - &1 Test+]");
    app.ui.press('N', with_control);
    app.run("Close(w_plain)");
    EXPECT_EQ(bar(), "file[new]");
    EXPECT_EQ(app.take_log(), "frame.new sheet.add sheet.add frame.new");
}

TEST_F(Menus, AMaximizedSheetShiftsNoTitleAndRebuildingKeepsTheWindowList)
{
    open_frame();
    app.run("OpenSheet(w_sheet, w_frame, 1)\nw_sheet.WindowState = Maximized!\nm_sheet.m_help.Disable()\n"
            "m_sheet.m_window.Hide()");
    // A maximized sheet puts its system menu before the first item and its buttons, which have no
    // text, after the last. Items are thus one position further on, and Disable must still reach
    // "help". The 1 in OpenSheet places the window list under "rows".
    EXPECT_TRUE(bar().ends_with("rows[add - &1 Test+] help![about] -")) << bar();
    app.run("m_sheet.m_rows.Text = 'r'");
    EXPECT_TRUE(bar().ends_with(" r[add - &1 Test+] help![about] -")) << bar();
}

TEST_F(Menus, TheHighlightedItemShowsItsMicroHelp)
{
    open_frame();
    const FnEntryRef frame = fn_get_ctldata(window);
    // The negative y lies above the client area, on the menu bar. Down then highlights m_new, and
    // Enter closes the menu, which restores the default text.
    app.ui.click(window, {12, -8});
    app.ui.press(VK_DOWN);
    EXPECT_EQ(frame->info.microhelp.text, "Makes one");
    app.ui.press(VK_RETURN);
    EXPECT_EQ(frame->info.microhelp.text, "Ready");
}

TEST_F(Menus, SetMicroHelpShowsAtMostItsLineOrTheDefault)
{
    open_frame();
    const FnEntryRef frame = fn_get_ctldata(window);
    app.run("w_frame.SetMicroHelp(Fill('m', 200))");
    // 200 characters are cut to 128.
    EXPECT_EQ(frame->info.microhelp.text, std::string(128, 'm'));
    app.run("w_frame.SetMicroHelp('')");
    EXPECT_EQ(frame->info.microhelp.text, "Ready");
}

} // namespace
} // namespace kv::test
