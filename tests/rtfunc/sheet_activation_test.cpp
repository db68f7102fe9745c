// Which sheet of a frame is active, and where the keyboard is, as the focus moves between sheets.

#include "platform/user/input.h"
#include "platform/user/mdi.h"
#include "platform/user/window.h"
#include "support/app_fixture.h"

#include <fmt/core.h>
#include <gtest/gtest.h>

namespace kv::test {
namespace {

// The properties are appended straight to the text that at() gives. Every sheet in this file
// shares the geometry and border flags below, so the sheets differ only in their names, controls
// and events.
const std::string frame = at(0, 0, 640, 440) + "boolean TitleBar=true\nWindowType WindowType=MDI!";
const std::string sheet = at(0, 0, 300, 200) + "boolean TitleBar=true\nboolean Resizable=true\nboolean MaxBox=true\n";

// With a sheet named, the edit notes "sheet.name.get" and "sheet.name.lose" as the focus comes and goes.
ControlSource edit(std::string_view name, int row, std::string_view noting_in = {})
{
    // The row sets both the place and the tab order: row 0 lies at y 10 with TabOrder 10, row 1 at
    // y 40 with TabOrder 20. Lower boxes therefore come later in the tab sequence.
    ControlSource edit{std::string(name), "singlelineedit",
        at(10, 10 + 30 * row, 120, 24) + fmt::format("int TabOrder={}\n", 10 * (row + 1)), {}};
    // Without a noting sheet the edit has no events, so the log of such a test holds the
    // activation notes alone.
    if (!noting_in.empty())
        edit.events = {{"getfocus", fmt::format("note('{}.{}.get')", noting_in, name)},
            {"losefocus", fmt::format("note('{}.{}.lose')", noting_in, name)}};
    return edit;
}

// A sheet whose activate and deactivate events note themselves.
ObjectSource noting_sheet(
    std::string_view name, const std::vector<ControlSource>& controls = {}, std::vector<EventScript> more = {})
{
    // The list is taken by value and extended here, so a caller's own events, such as "close" or
    // "timer", come first and the two activation notes are added to every sheet.
    more.push_back({"activate", fmt::format("note('{}.activate')", name)});
    more.push_back({"deactivate", fmt::format("note('{}.deactivate')", name)});
    return window_source(name, sheet, controls, more);
}

// Runs an application with a frame and at least the sheets w_one and w_two, which the caller must
// supply since the opening script names them. w_two is opened last, so it is the active one unless
// the extra script changes that.
struct Sheets {
    AppFixture app;

    explicit Sheets(std::vector<ObjectSource> sheets, std::string_view more = {})
    {
        sheets.push_back(window_source("w_frame", frame, {{"mdi_1", "mdiclient", ""}}));
        // The extra script runs in the opening script itself, after both sheets are open, so it
        // can open a third sheet or minimize one before the test looks.
        app.start(fmt::format("Open(w_frame)\nOpenSheet(w_one, w_frame)\nOpenSheet(w_two, w_frame)\n{}", more),
            std::move(sheets));
        // The notes made while the sheets opened are dropped here, so a test's first take_log()
        // holds only what the test or its evals caused.
        app.take_log();
    }

    // The MDI client is found as the parent of w_one, so this and client_active() work only while
    // w_one is open.
    HWND client() { return GetParent(app.window("w_one")); }
    std::string active_sheet() { return app.eval("ClassName(w_frame.GetActiveSheet())"); }
    // The message answers with the active child in its low word. This is the client's own view,
    // which must agree with the script's view in active_sheet().
    HWND client_active() { return HWND{LOWORD(SendMessage(client(), WM_MDIGETACTIVE))}; }
};

// A script of the active sheet, or a timer of it, sends the keyboard to the other sheet, whose
// remembered control is another one.
TEST(SheetActivation, GivingTheFocusToAControlOfAnotherSheetActivatesThatSheet)
{
    // One way to start the same script: the statement that sets it off, and how far the clock must
    // then be moved. The timer is set to one second, hence 1000.
    struct Case {
        const char* how;
        std::string_view go;
        int wait;
    };
    for (const Case& c :
        {Case{"by a script", "w_two.TriggerEvent('ue_go')", 0}, Case{"by a timer", "Timer(1, w_two)", 1000}}) {
        SCOPED_TRACE(c.how);
        // The timer is stopped first so that it fires no second time. The closing note is made by
        // the same script right after SetFocus(), so "in w_one" shows that the activation is
        // complete when SetFocus() returns, not at some later message.
        const std::string go = "Timer(0, w_two)\nw_one.sle_2.SetFocus()\nnote('in ' + ClassName(GetActiveSheet()))";
        Sheets sheets({noting_sheet("w_one", {edit("sle_1", 0, "w_one"), edit("sle_2", 1, "w_one")}),
            noting_sheet("w_two", {edit("sle_1", 0, "w_two")}, {{"ue_go kvm_custom01", go}, {"timer", go}})});
        AppFixture& app = sheets.app;
        ASSERT_EQ(sheets.active_sheet(), "w_two");
        app.take_log();
        app.run(c.go);
        app.ui.advance(c.wait);
        EXPECT_EQ(GetFocus(), app.window("w_one.sle_2"));
        EXPECT_EQ(sheets.active_sheet(), "w_one");
        EXPECT_EQ(sheets.client_active(), app.window("w_one"));
        // Straight to the control: the one the sheet remembers does not have the focus on the way.
        EXPECT_EQ(app.take_log(), "w_two.deactivate w_one.activate w_two.sle_1.lose w_one.sle_2.get in w_one");
        app.ui.type("abc");
        // The three texts are joined by slashes, so "/abc/" means that the typing went to
        // w_one.sle_2 and that both boxes named sle_1 stayed empty.
        EXPECT_EQ(app.eval("w_one.sle_1.Text + '/' + w_one.sle_2.Text + '/' + w_two.sle_1.Text"), "/abc/");
    }
}

TEST(SheetActivation, ASheetGivenTheFocusPassesItOnceToItsControl)
{
    Sheets sheets(
        {noting_sheet("w_one", {edit("sle_1", 0, "w_one")}), noting_sheet("w_two", {edit("sle_1", 0, "w_two")})});
    AppFixture& app = sheets.app;
    app.take_log();
    EXPECT_EQ(app.eval("w_one.SetFocus()"), "1");
    // When the sheet itself is given the focus, the old control loses it before the sheets change
    // over, unlike in the test above, where the activation comes first. The single "get" at the
    // end shows that the control is not focused twice.
    EXPECT_EQ(app.take_log(), "w_two.sle_1.lose w_two.deactivate w_one.activate w_one.sle_1.get");
    EXPECT_EQ(sheets.active_sheet(), "w_one");
}

TEST(SheetActivation, ClosingTheActiveSheetActivatesTheOneBeforeIt)
{
    Sheets sheets({noting_sheet("w_one", {edit("sle_1", 0), edit("sle_2", 1)}),
                      noting_sheet("w_two", {edit("sle_1", 0)}, {{"close", "note('w_two.close')"}}),
                      noting_sheet("w_three", {edit("sle_1", 0)})},
        "OpenSheet(w_three, w_frame)");
    AppFixture& app = sheets.app;
    // This sets the order of use to w_two, w_one, w_three, which differs from the order of
    // opening. The sheet "before" the closed one is thus the one last active, not the neighbour or
    // the newest.
    app.run("w_one.sle_2.SetFocus()\nw_two.sle_1.SetFocus()");
    ASSERT_EQ(sheets.active_sheet(), "w_two");
    app.take_log();

    app.ui.close(app.window("w_two"));
    // The close event runs while the sheet is still active; its deactivation follows.
    EXPECT_EQ(app.take_log(), "w_two.close w_two.deactivate w_one.activate");
    EXPECT_EQ(sheets.active_sheet(), "w_one");
    // w_one takes the focus back to sle_2, the control it had last, and not to the first in its
    // tab order.
    EXPECT_EQ(GetFocus(), app.window("w_one.sle_2"));
    app.run("Close(w_one)");
    EXPECT_EQ(app.take_log(), "w_one.deactivate w_three.activate");
    EXPECT_EQ(GetFocus(), app.window("w_three.sle_1"));
}

TEST(SheetActivation, KeysReachOnlyTheActiveSheet)
{
    // Both sheets get a button with the same Alt+G mnemonic, so the note tells which sheet's
    // button took the key.
    const auto go = [](std::string_view sheet) {
        return ControlSource{"cb_go", "commandbutton", at(150, 10, 80, 24) + "string Text='&Go'\nint TabOrder=50",
            {{"clicked", fmt::format("note('{}.go')", sheet)}}};
    };
    // Within the user object sle_b has the higher tab order, 20. In w_one the object has 10, sle_1
    // has 40 and the button 50, so Tab from sle_b has to leave the object and land on sle_1.
    Sheets sheets({window_source("u_pair", at(0, 0, 140, 70), {edit("sle_a", 0), edit("sle_b", 1)}, {}, "userobject"),
        noting_sheet(
            "w_one", {{"uo", "u_pair", at(10, 10, 140, 70) + "int TabOrder=10"}, edit("sle_1", 3), go("w_one")}),
        noting_sheet("w_two", {edit("sle_1", 0), go("w_two")})});
    AppFixture& app = sheets.app;
    app.run("w_one.uo.sle_b.SetFocus()");
    EXPECT_EQ(app.take_log(), "w_two.deactivate w_one.activate");

    app.ui.press(VK_TAB);
    EXPECT_EQ(GetFocus(), app.window("w_one.sle_1")) << "Tab leaves the user object within its sheet";
    app.ui.press('G', with_alt);
    EXPECT_EQ(app.take_log(), "w_one.go");
    EXPECT_EQ(sheets.active_sheet(), "w_one");

    // With two sheets open, Ctrl+F6 goes to the other one, and the same Alt+G below then reaches
    // that sheet's button instead.
    app.ui.press(VK_F6, with_control);
    EXPECT_EQ(app.take_log(), "w_one.deactivate w_two.activate");
    EXPECT_EQ(GetFocus(), app.window("w_two.sle_1"));
    app.ui.press('G', with_alt);
    EXPECT_EQ(app.take_log(), "w_two.go");
}

TEST(SheetActivation, NextSheetReachesAMinimizedOne)
{
    // w_two is active when the extra script minimizes w_one, so the test begins with an active
    // icon.
    Sheets sheets({noting_sheet("w_one", {edit("sle_1", 0)}), noting_sheet("w_two", {edit("sle_1", 0)})},
        "w_one.WindowState = Minimized!");
    AppFixture& app = sheets.app;
    ASSERT_EQ(sheets.active_sheet(), "w_one") << "a sheet shown minimized is activated";
    ASSERT_TRUE(IsIconic(app.window("w_one")));
    app.take_log();

    app.ui.press(VK_F6, with_control);
    EXPECT_EQ(app.take_log(), "w_one.deactivate w_two.activate");
    EXPECT_EQ(GetFocus(), app.window("w_two.sle_1"));

    app.ui.press(VK_F6, with_control);
    EXPECT_EQ(app.take_log(), "w_two.deactivate w_one.activate");
    EXPECT_EQ(sheets.client_active(), app.window("w_one"));
    EXPECT_TRUE(IsIconic(app.window("w_one")));
    EXPECT_EQ(GetFocus(), sheets.client()) << "an icon gives the keyboard to no control";
    app.ui.type("x");
    // The typed letter ends up in neither box: the client holds the focus, and w_two's edit no
    // longer has it.
    EXPECT_EQ(app.eval("w_one.sle_1.Text + w_two.sle_1.Text"), "");
}

TEST(SheetActivation, AResponseWindowGivesTheKeyboardBackToItsSheet)
{
    // Open() of the response window keeps the script waiting until that window closes, so the
    // "asked" note can only follow the click on cb_ok.
    Sheets sheets({noting_sheet("w_one", {edit("sle_1", 0)}),
        noting_sheet("w_two", {edit("sle_1", 0), edit("sle_2", 1)},
            {{"ue_ask kvm_custom01", "Open(w_ask)\nnote('asked ' + ClassName(GetFocus()))"}}),
        window_source("w_ask", at(100, 100, 200, 100) + "boolean TitleBar=true\nWindowType WindowType=Response!",
            {{"cb_ok", "commandbutton", at(10, 10, 80, 24), {{"clicked", "Close(parent)"}}}},
            {{"activate", "note('w_ask.activate')"}})});
    AppFixture& app = sheets.app;
    // The focus goes to the second box first, so that a return to the sheet's default control
    // would be noticed.
    app.ui.click(app.window("w_two.sle_2"));
    app.take_log();

    // The sheet loses its activation with its frame, and has it back when the response window ends.
    app.run("w_two.PostEvent('ue_ask')");
    EXPECT_EQ(app.take_log(), "w_two.deactivate w_ask.activate");
    app.ui.click(app.window("w_ask.cb_ok"));
    // The note names sle_2, so the sheet and its control have the keyboard back before Open()
    // returns to the script.
    EXPECT_EQ(app.take_log(), "w_two.activate asked sle_2");
    EXPECT_EQ(sheets.active_sheet(), "w_two");
    EXPECT_EQ(GetFocus(), app.window("w_two.sle_2"));
}

} // namespace
} // namespace kv::test
