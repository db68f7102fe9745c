// Applications in object source: the life of their windows, their keyboard, and their events.

#include "platform/display/keys.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/objects.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "platform/user/window.h"
#include "rtfunc/windows/window_context.h"
#include "support/app_fixture.h"

#include <fmt/core.h>
#include <functional>
#include <gtest/gtest.h>
#include <malloc.h>

namespace kv::test {
namespace {

// Scripts that note "prefix.event" for each of the events.
std::vector<EventScript> noting(std::string_view prefix, std::initializer_list<std::string_view> events)
{
    // Pairs each event name with a one-line script, so the order in the log is the order in which
    // the events ran. With prefix "cb" and event "clicked" the script is note('cb.clicked').
    std::vector<EventScript> scripts;
    for (const std::string_view event : events)
        scripts.push_back({std::string(event), fmt::format("note('{}.{}')", prefix, event)});
    return scripts;
}

std::string of_type(std::string_view type)
{
    // The text ends with a newline so that a caller can append further attribute lines. The "!"
    // marks an enumerated value, so "Popup" gives the line WindowType WindowType=Popup!.
    return at(100, 100, 240, 160) + fmt::format("boolean TitleBar=true\nWindowType WindowType={}!\n", type);
}

ControlSource button(std::string name, int row, std::string_view more = {})
{
    // The row sets both the place and the tab order, so buttons in rising rows follow each other
    // in the tab ring. Row 2 gives y = 70 and TabOrder=12. The extra attributes come last and
    // start on their own line; left empty, they add nothing.
    const auto attributes = at(10, 10 + 30 * row, 90, 24) + fmt::format("int TabOrder={}\n{}", 10 + row, more);
    return {name, "commandbutton", attributes, noting(name, {"clicked"})};
}

TEST(WindowLife, EventsComeInOrderAndTheLastWindowEndsTheRun)
{
    AppFixture app;
    // The arguments of start are the application's open script, the sources, the declarations of
    // shared variables, and further application events. The scripts reach a shared variable such
    // as veto by its plain name, and app.run can change it between two checks.
    app.start("note('app.open')\nOpen(w_main)\nnote('opened')",
        {window_source("w_main", main_window,
            {{"cb", "commandbutton", at(0, 0, 80, 24), noting("cb", {"constructor", "destructor"})}},
            noting("w", {"open", "show", "activate", "closequery", "close"}))},
        {}, "on close\nnote('app.close')\nend on");
    // Controls are constructed before their window's open event, so an open script can already use
    // them. The note 'opened' comes last because Open returns only after open, show and activate
    // have run.
    EXPECT_EQ(app.take_log(), "app.open cb.constructor w.open w.show w.activate opened");

    // The control's destructor comes after the window's close event, so a close script still finds
    // its controls. The application's close event waits until the last window is gone.
    app.ui.close(app.window("w_main"));
    EXPECT_EQ(app.take_log(), "w.closequery w.close cb.destructor app.close");
    EXPECT_FALSE(app.is_running());
}

TEST(WindowLife, AnApplicationThatOpensNoWindowEndsAtOnce)
{
    AppFixture app;
    // The open script returns with no window on the screen, so nothing is left that could end the
    // run later. The close event therefore has to run within start itself.
    app.start("note('open')", {}, {}, "on close\nnote('close')\nend on");
    EXPECT_EQ(app.take_log(), "open close");
    EXPECT_FALSE(app.is_running());
}

TEST(WindowLife, AChildWindowCanKeepItsParentOpen)
{
    AppFixture app;
    // Open(w_child) names no parent and Open(w_popup, w_main) names one. Both windows have to end
    // up belonging to w_main for its closing to depend on them.
    app.start("Open(w_main)\nOpen(w_child)\nOpen(w_popup, w_main)",
        {window_source("w_main", main_window, {}, noting("main", {"close"})),
            window_source("w_child", of_type("Child"), {},
                {{"closequery", "Message.ReturnValue = veto"}, {"close", "note('child.close')"}}),
            window_source("w_popup", of_type("Popup"), {}, noting("popup", {"close"}))},
        "long veto = 1");
    EXPECT_EQ(GetParent(app.window("w_child")), app.window("w_main"));
    EXPECT_EQ(app.eval("w_popup.ParentWindow() = w_main"), "true");
    // The child's closequery script answers with veto = 1, which refuses the closing of the whole
    // family. The empty log shows that no close event ran, not even that of the popup, which had
    // no objection.
    EXPECT_EQ(app.eval("Close(w_main)"), "-1");
    EXPECT_EQ(app.take_log(), "");

    // With veto = 0 the same call goes through. The windows that belong to w_main close first and
    // w_main itself last, so a parent still exists while their close scripts run.
    app.run("veto = 0\nClose(w_main)");
    EXPECT_EQ(app.take_log(), "child.close popup.close main.close");
}

TEST(WindowLife, AResponseWindowHoldsItsOpenerAndHandsBackAValue)
{
    AppFixture app;
    app.start("Open(w_main)",
        {window_source("w_main", main_window),
            window_source("w_ask", of_type("Response"),
                {{"cb_ok", "commandbutton", at(10, 10, 80, 24), {{"clicked", "CloseWithReturn(parent, 'yes')"}}}},
                {{"open", "note(String(Message.DoubleParm))"}})});
    // The script stops inside OpenWithParm until the response window closes, although app.run
    // returns to the test. The number 3 travels in Message.DoubleParm, and the answer later comes
    // back in Message.StringParm.
    app.run("OpenWithParm(w_ask, 3)\nnote('answer ' + Message.StringParm)");
    // Only the note from the open script is here. An 'answer' at this point would mean that the
    // opener's script had run on without waiting.
    EXPECT_EQ(app.take_log(), "3");
    EXPECT_FALSE(IsWindowEnabled(app.window("w_main")));

    // Closing with 'yes' stores the value first and then lets the waiting script go on, which
    // reads it as the answer. The opener must be enabled again, or the user could not return to
    // it.
    app.ui.click(app.window("w_ask.cb_ok"));
    EXPECT_EQ(app.take_log(), "answer yes");
    EXPECT_TRUE(IsWindowEnabled(app.window("w_main")));
    EXPECT_EQ(app.eval("IsValid(w_ask)"), "false");
    EXPECT_TRUE(app.is_running());
}

TEST(WindowLife, SheetsOpenInTheirFrameAndCloseWithIt)
{
    // The frame needs a control of type mdiclient in its source, here mdi_1. It is the parent of
    // the sheets, which is why the checks below climb two levels from a sheet to reach the frame.
    const std::string frame = at(0, 0, 600, 400) + "boolean TitleBar=true\nWindowType WindowType=MDI!";
    AppFixture app;
    app.start("Open(w_plain)\nOpen(w_frame)",
        {window_source("w_frame", frame, {{"mdi_1", "mdiclient", ""}},
             noting("frame", {"open", "activate", "closequery", "close"})),
            window_source("w_sheet", main_window, {},
                {{"open", "note('sheet.open')"}, {"activate", "note('sheet.activate')"},
                    {"closequery", "note('sheet.closequery')\nMessage.ReturnValue = veto"},
                    {"close", "note('sheet.close')"}}),
            window_source("w_plain", main_window), window_source("w_second", main_window),
            window_source("w_third", main_window), window_source("w_other_frame", frame, {{"mdi_1", "mdiclient", ""}})},
        "long veto = 1");
    EXPECT_EQ(app.take_log(), "frame.open frame.activate");
    // The sheet's closequery refuses at first, because veto starts as 1. It can be opened and
    // activated all the same; only the closing asks.
    EXPECT_EQ(app.eval("OpenSheet(w_sheet, w_frame)"), "1");
    EXPECT_EQ(app.take_log(), "sheet.open sheet.activate");
    EXPECT_EQ(GetParent(GetParent(app.window("w_sheet"))), app.window("w_frame"));
    EXPECT_EQ(app.eval("OpenSheet(w_second, w_sheet)"), "1") << "a sheet stands for its frame";
    EXPECT_EQ(GetParent(GetParent(app.window("w_second"))), app.window("w_frame"));
    // Two answers are packed into one number: -1 * 10 + -1 = -11, so both calls must fail. If only
    // the first failed and the second gave 1, the sum would be -9.
    EXPECT_EQ(app.eval("OpenSheet(w_other_frame, w_frame) * 10 + OpenSheet(w_third, w_plain)"), "-11")
        << "a frame is no sheet, and a main window holds none";
    // Empties the log, so that the comparisons below hold nothing but the notes of the closing.
    app.take_log();

    // The frame asks first, then its sheets one by one; their close events follow the answers.
    app.ui.close(app.window("w_frame"));
    EXPECT_EQ(app.take_log(), "frame.closequery sheet.closequery");
    EXPECT_EQ(app.eval("IsValid(w_frame) and IsValid(w_sheet)"), "true") << "a sheet vetoes the closing of its frame";
    app.run("veto = 0");
    // After veto = 0 the questions are asked afresh, since an earlier refusal or consent is not
    // remembered. The sheet's close event comes before that of its frame.
    app.ui.close(app.window("w_frame"));
    EXPECT_EQ(app.take_log(), "frame.closequery sheet.closequery sheet.close frame.close");
    EXPECT_EQ(app.eval("IsValid(w_frame) or IsValid(w_sheet) or IsValid(w_second)"), "false");
}

TEST(WindowLife, AResponseWindowHasADialogFrameWhateverItsAttributesSay)
{
    AppFixture app;
    app.start("Open(w_main)",
        {window_source("w_main", main_window),
            window_source("w_ask",
                of_type("Response")
                    + "boolean Resizable=true\nboolean MinBox=true\n"
                      "boolean MaxBox=true\nboolean HScrollBar=true\nboolean VScrollBar=true")});
    // The script waits in Open as long as the response window is up, yet the window can be
    // examined here. Its attributes ask for every style that is tested next, so a zero shows that
    // the window type overrules them.
    app.run("Open(w_ask)");
    const auto style = window_style(app.window("w_ask"));
    EXPECT_EQ(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_HSCROLL | WS_VSCROLL), 0u);
    EXPECT_TRUE(style & WS_DLGFRAME);
}

TEST(WindowLife, AHiddenWindowStaysHiddenWhenMaximizedAndKeepsItsHandle)
{
    AppFixture app;
    app.start(
        "Open(w_main)\nOpen(w_other)", {window_source("w_main", main_window), window_source("w_other", main_window)});
    // Both handles are taken before the script runs. If an attribute change destroyed a window and
    // made it again, the old handle would no longer name a window.
    const HWND other = app.window("w_other");
    const HWND main = app.window("w_main");
    // The order matters: the window is hidden first and maximized afterwards, because showing a
    // window maximized would also make it visible. The scroll bar is switched on while w_main is
    // already on the screen.
    app.run("w_other.Hide()\nw_other.WindowState = Maximized!\nw_main.HScrollBar = true");
    EXPECT_FALSE(IsWindowVisible(other));
    EXPECT_TRUE(IsWindow(main)) << "a main window's scroll bar is no reason to make it again";
    EXPECT_TRUE(window_style(main) & WS_HSCROLL);
}

TEST(WindowLife, ASheetIsPlacedAsItsOpenerAsks)
{
    const std::string sheet = at(0, 0, 200, 100) + "boolean TitleBar=true\nboolean Resizable=true\n";
    AppFixture app;
    app.start("Open(w_frame)",
        {window_source("w_frame", at(0, 0, 600, 400) + "boolean TitleBar=true\nWindowType WindowType=MDI!",
             {{"mdi_1", "mdiclient", ""}}),
            window_source("w_own", sheet), window_source("w_layer", sheet)});
    // Two ways of placing are tried in one frame. SheetOwnSize! keeps the 200 by 100 of the
    // source, while SheetLayered! ignores it and fills the client.
    app.run("OpenSheet(w_own, w_frame, 0, SheetOwnSize!)\nOpenSheet(w_layer, w_frame, 0, SheetLayered!)");
    EXPECT_EQ(GetWindowRect(app.window("w_own")).size(), (SIZE{200, 100}));
    const HWND client = GetParent(app.window("w_layer"));
    EXPECT_EQ(window_rect_in_parent(app.window("w_layer")), GetClientRect(client));
}

// Layered sheets take the whole client, also when a sheet that reached beyond it had given it scroll bars.
TEST(WindowLife, LayeredSheetsFillTheWholeClient)
{
    const std::string sheet = "boolean TitleBar=true\nboolean Resizable=true\n";
    AppFixture app;
    app.start("Open(w_frame)",
        {window_source("w_frame",
             at(0, 0, 600, 400)
                 + "boolean TitleBar=true\nboolean HScrollBar=true\nboolean VScrollBar=true\n"
                   "WindowType WindowType=MDI!",
             {{"mdi_1", "mdiclient", ""}}),
            window_source("w_small", at(0, 0, 200, 100) + sheet),
            window_source("w_large", at(0, 0, 900, 700) + sheet)});
    // The frame is 600 by 400, so the sheet of 200 by 100 fits and the one of 900 by 700 does not.
    // The second one makes the client show its scroll bars.
    app.run("OpenSheet(w_small, w_frame, 0, SheetOwnSize!)\nOpenSheet(w_large, w_frame, 0, SheetOwnSize!)");
    const HWND client = GetParent(app.window("w_large"));
    // Stops the test if there is no scroll bar yet, for then the arranging below would have
    // nothing to remove and its checks would pass without proving anything.
    ASSERT_NE(window_style(client) & WS_VSCROLL, 0u) << "the large sheet reaches beyond the client";
    app.run("w_frame.ArrangeSheets(ArrangeLayer!)");
    // The bars have to go as part of the arranging. The client area grows when they vanish, so
    // sheets sized before that would be too small by the width of a bar.
    EXPECT_EQ(window_style(client) & (WS_HSCROLL | WS_VSCROLL), 0u);
    // The client's rectangle is read afresh, without its scroll bars, and both sheets must match
    // it exactly, whatever size they had before.
    for (const char* name : {"w_small", "w_large"})
        EXPECT_EQ(window_rect_in_parent(app.window(name)), GetClientRect(client)) << name;
}

TEST(WindowLife, OpeningAnOpenWindowRaisesItAndASheetIgnoresShowAndHide)
{
    const std::string frame = at(0, 0, 600, 400) + "boolean TitleBar=true\nWindowType WindowType=MDI!";
    AppFixture app;
    app.start("Open(w_frame)\nOpenSheet(w_sheet, w_frame)\nOpen(w_pop)",
        {window_source("w_frame", frame, {{"mdi_1", "mdiclient", ""}}),
            window_source("w_sheet", main_window, {}, {{"open", "note('sheet.open')"}}),
            window_source("w_pop", of_type("Popup"), {}, {{"open", "note('pop.open')"}})});
    app.take_log();
    const HWND pop = app.window("w_pop");
    // A second Open of the same variable reports success with 1, but the handle stays the same and
    // the open event does not run again.
    EXPECT_EQ(app.eval("Open(w_pop)"), "1");
    EXPECT_EQ(app.window("w_pop"), pop);
    EXPECT_EQ(app.take_log(), "") << "no second instance opens";

    const HWND sheet = app.window("w_sheet");
    // The call reports success although it changes nothing, so a script cannot tell from the
    // result that a sheet stayed visible.
    EXPECT_EQ(app.eval("w_sheet.Hide()"), "1");
    EXPECT_TRUE(IsWindowVisible(sheet));
    // The second argument of eval is a script that runs before the expression is evaluated. The
    // popup is thus already hidden when SetRedraw is called, and the call must still answer 1.
    EXPECT_EQ(app.eval("w_pop.SetRedraw(false)", "w_pop.Hide()"), "1");
}

TEST(WindowLife, AScriptMayCloseItsOwnWindowAtAnyPoint)
{
    // One window source serves for all the events, and only the event that carries Close(this)
    // changes. Each round starts a new application, so nothing is carried over from the round
    // before.
    for (const std::string event : {"open", "show", "activate", "resize", "clicked", "key", "close"}) {
        SCOPED_TRACE(event);
        AppFixture app;
        app.start("Open(w_main)",
            {window_source("w_main", main_window),
                window_source("w_brief", main_window, {button("cb", 0)}, {{event, "Close(this)"}})});
        app.run("Open(w_brief)");
        // Events such as open come while Open is still running, so the window may be gone already.
        // Asking for its handle makes sense only while the variable is valid.
        if (app.eval("IsValid(w_brief)") == "true") {
            const HWND window = app.window("w_brief");
            app.ui.press(VK_F2);
            // Each step may destroy the window, hence a new check before the next one. F2 serves
            // the key event, the click at (300, 200) lands on the window beside its button, and
            // the final close fires the close event.
            if (IsWindow(window))
                app.ui.click(window, {300, 200});
            if (IsWindow(window))
                app.ui.close(window);
        }
        EXPECT_EQ(app.eval("IsValid(w_brief)"), "false");
        // Only w_main is left. A count of 2 would mean that the window had closed on the screen
        // but still had its record in the runtime.
        EXPECT_EQ(fn_window_count(app.runtime()), 1);
    }
}

TEST(WindowLife, AControlMayCloseItsWindowFromAnyOfItsEvents)
{
    // Closing the parent destroys the control while its own event is still being handled. The
    // handling code must not touch the control after the script returns, and each kind of control
    // comes to that point in its own way.
    struct Case {
        std::string ancestor;
        std::string event;
        std::string attributes;
    };
    const Case cases[] = {
        {"singlelineedit", "modified"},
        {"singlelineedit", "losefocus"},
        {"multilineedit", "modified"},
        {"editmask", "modified", "string Mask=\"##\""},
        {"listbox", "selectionchanged", "string Item[]={\"a\", \"b\"}"},
        {"listbox", "doubleclicked", "string Item[]={\"a\", \"b\"}"},
        {"dropdownlistbox", "selectionchanged", "string Item[]={\"a\", \"b\"}"},
        {"checkbox", "clicked"},
        {"radiobutton", "clicked"},
        {"picture", "doubleclicked"},
        {"statictext", "clicked"},
        {"hscrollbar", "lineright", "int MaxPosition=9"},
        {"vscrollbar", "linedown", "int MaxPosition=9"},
        {"graph", "clicked"},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.ancestor + " " + one.event);
        AppFixture app;
        // The control has TabOrder 1 and so gets the focus first. The second field is there to
        // take the focus on Tab, without which losefocus and a modified event on leaving could not
        // come about.
        app.start("Open(w_main)",
            {window_source("w_main", main_window),
                window_source("w_brief", main_window,
                    {{"c", one.ancestor, at(10, 10, 120, 80) + "int TabOrder=1\n" + one.attributes,
                         {{one.event, "Close(parent)"}}},
                        {"other", "singlelineedit", at(10, 200, 80, 24) + "int TabOrder=2"}})});
        app.run("Open(w_brief)");
        const HWND control = app.window("w_brief.c");
        // The control's handle stands for the whole window, since a child is destroyed together
        // with its parent. It is asked before each step, because no input may go to a window that
        // is gone.
        const auto still_open = [&] { return IsWindow(control); };
        // One series of inputs serves all the cases, and each case ends at the step that fires its
        // event. The control is 120 by 80, so the click at (110, 70) falls near its lower right
        // corner, while the double click at (6, 6) falls at the top left, where a list has its
        // first item. The typed "1" is a digit that fits the mask "##".
        for (const auto& step : std::initializer_list<std::function<void()>>{[&] { app.ui.click(control, {110, 70}); },
                 [&] { app.ui.double_click(control, {6, 6}); }, [&] { app.ui.type("1b\n"); },
                 [&] { app.ui.press(VK_DOWN); }, [&] { app.ui.press(VK_TAB); }}) {
            if (still_open())
                step();
        }
        EXPECT_FALSE(still_open());
        EXPECT_EQ(app.eval("IsValid(w_brief)"), "false");
        EXPECT_EQ(fn_window_count(app.runtime()), 1);
    }
}

TEST(WindowLife, RestartBeginsAnewAndClosesOnlyOnce)
{
    AppFixture app;
    app.start("note('open ' + String(Rand(1000)))\nOpen(w_main)",
        {window_source("w_main", main_window,
            {{"cb", "commandbutton", at(0, 0, 80, 24), {{"clicked", "Restart()\nnote('not reached')"}}}})},
        {}, "on close\nnote('close')\nend on");
    // Drops the notes of the first start, so that what follows can only come from the restart.
    app.take_log();
    app.ui.click(app.window("w_main.cb"));
    // Three things show in this one line: the open script ran again, the rest of the clicked
    // script did not, and the application's close event was not run for the restart. The number is
    // fixed, so the random sequence has to be repeatable.
    EXPECT_EQ(app.take_log(), "open 42");
    app.ui.close(app.window("w_main"));
    EXPECT_EQ(app.take_log(), "close");
}

// Ten thousand openings, measured by the live windows, the drawing objects and the heap in use. Handles
// are given out in rotation, so the tables behind them grow until they have gone round once: the
// first openings, three windows each, take every window handle once. What the next ten thousand may
// add to the heap is far less than one window's records for each.
TEST(WindowLife, RestartFromAResponseWindowEndsItsLoopFirst)
{
    AppFixture app;
    app.start("note('open')\nOpen(w_main)",
        {window_source("w_main", main_window, {}, {{"ue_ask kvm_custom01", "Open(w_ask)\nnote('after ask')"}}),
            window_source("w_ask", of_type("Response"),
                {{"cb", "commandbutton", at(10, 10, 80, 24), {{"clicked", "Restart()"}}}})},
        {}, "on close\nnote('close')\nend on");
    // The response window is opened from a posted event, so the script that waits in Open was
    // itself called from the message loop. The restart has to unwind all of that before the
    // application opens anew.
    app.run("w_main.PostEvent('ue_ask')");
    EXPECT_EQ(app.take_log(), "open");
    ASSERT_TRUE(IsWindow(app.window("w_ask.cb")));
    app.ui.click(app.window("w_ask.cb"));
    EXPECT_EQ(app.take_log(), "open") << "the script that opened the response window does not go on";
    EXPECT_EQ(app.eval("IsValid(w_ask)"), "false");
    // The one window is the w_main that the second start opened. The old w_main and the response
    // window must both be gone, or the count would be higher.
    EXPECT_EQ(fn_window_count(app.runtime()), 1);
    app.ui.close(app.window("w_main"));
    EXPECT_EQ(app.take_log(), "close");
}

// Opening and closing leaves no window, drawing object or heap behind. Until the handle tables have turned over,
// their slots add some 200 bytes an opening; an open window holds far more than 1000, so that leaking one shows
// within a few hundred openings. The benchmark opens ten thousand past the turn, at 100 bytes an opening.
TEST(WindowLife, OpeningAndClosingLeavesNothingBehind)
{
    AppFixture app;
    // The popup uses a font size, a back colour and a fill colour, so each opening needs drawing
    // objects. Its open script posts an event that is still waiting when Close comes, so the queue
    // also has something to give up.
    app.start("Open(w_main)",
        {window_source("w_main", main_window),
            window_source("w_busy", of_type("Popup"),
                {button("cb", 0, "int TextSize=-9"),
                    {"sle", "singlelineedit", at(10, 50, 80, 24) + "long BackColor=255"},
                    {"r", "rectangle", at(100, 10, 40, 20) + "long FillColor=65535"}},
                {{"open", "PostEvent('close')"}})});
    // The openings run inside a single script, so the posted events get no turn from the main loop
    // between them. They have to be dropped with their window.
    const auto cycle = [&](int times) {
        app.run(fmt::format("long i\nfor i = 1 to {}\nOpen(w_busy)\nClose(w_busy)\nnext", times));
    };
    const auto drawing_objects = [] {
        const ObjectTables& tables = object_tables();
        return tables.pens.size() + tables.brushes.size() + tables.fonts.size() + tables.bitmaps.size();
    };
    constexpr int openings = 300;
    // The first openings fill what is made once, such as fonts and brushes.
    cycle(openings);
    // Every window on the desktop is counted, the controls included, so a control that outlives
    // its popup shows as well as the popup itself.
    const auto windows = descendant_windows(GetDesktopWindow()).size();
    const auto objects = drawing_objects();
    // The field uordblks gives the bytes handed out by malloc and not yet freed. It is read after
    // the first cycle, so what is made once and kept is already included.
    const auto heap = mallinfo2().uordblks;
    cycle(openings);
    EXPECT_EQ(descendant_windows(GetDesktopWindow()).size(), windows);
    EXPECT_EQ(drawing_objects(), objects);
    // For 300 openings the limit is 300,000 bytes. Slots at about 200 bytes each need 60,000 of
    // them, which leaves room for chance, while one leaked window per opening would go beyond the
    // limit.
    EXPECT_LT(mallinfo2().uordblks, heap + openings * 1000) << "heap in use grew from " << heap;
    EXPECT_EQ(fn_window_count(app.runtime()), 1);
    // An event still waiting here would belong to a window that no longer exists.
    EXPECT_TRUE(fn_context(app.runtime()).posted_events.waiting.empty());
}

TEST(WindowKeys, TabEnterEscapeAndMnemonics)
{
    AppFixture app;
    app.start("Open(w_main)",
        {window_source("w_main", main_window,
            {button("cb_ok", 2, "string Text='&OK'\nboolean Default=true"),
                button("cb_off", 1, "boolean Enabled=false"),
                button("cb_cancel", 3, "string Text='Ca&ncel'\nboolean Cancel=true"),
                {"sle", "singlelineedit", at(120, 10, 100, 24) + "int TabOrder=1\nint Accelerator=69",
                    {{"modified", "note(Text)"}}}})});
    const auto focus = [&] { return app.eval("ClassName(GetFocus())"); };
    EXPECT_EQ(focus(), "sle");
    // Enter in the edit field does two things in a fixed order: the changed text is first reported
    // by modified, and then the default button is clicked. The button's script can thus rely on
    // the new text.
    app.ui.type("typed\n");
    EXPECT_EQ(app.take_log(), "typed cb_ok.clicked");

    // The next in order would be cb_off with TabOrder 11, but it is disabled, so the focus goes on
    // to cb_ok with 12.
    app.ui.press(VK_TAB);
    EXPECT_EQ(focus(), "cb_ok");
    // Tab moves on to cb_cancel, and Enter then clicks that button although cb_ok is the default
    // one. The default counts only while no button has the focus.
    app.ui.type("\t\n");
    EXPECT_EQ(app.take_log(), "cb_cancel.clicked") << "Enter clicks the button that has the focus";
    app.ui.press(VK_TAB);
    EXPECT_EQ(focus(), "sle");
    app.ui.press(VK_TAB, with_shift);
    EXPECT_EQ(focus(), "cb_cancel");

    // The field has no text to underline a letter in, so its key is given as a number: 69 is the
    // code of 'E'. The buttons take theirs from the letter after "&".
    app.ui.press('E', with_alt);
    EXPECT_EQ(focus(), "sle");
    app.ui.press(VK_ESCAPE);
    app.ui.press('O', with_alt);
    // No further 'typed' appears, although the field had the focus again and a button was clicked:
    // modified comes only when the text has changed.
    EXPECT_EQ(app.take_log(), "cb_cancel.clicked cb_ok.clicked");
}

// A Gridform takes every key for its cells, yet Enter and Escape still reach the window's default and cancel
// buttons, and Tab leaves it from its last cell.
TEST(WindowKeys, AGridformInAResponseWindowLeavesEnterEscapeAndTabToTheWindow)
{
    // The definition is placed inside a string in double quotes in the open script, so each quote
    // of its own is written as ~". One column and one inserted row make a single cell, which is
    // the first and the last at once.
    constexpr std::string_view names = "release 3; gridform(units=1) detail(height=20) "
                                       "table(column=(type=char(20) name=name dbname=~\"name~\")) "
                                       "column(band=detail id=1 x=~\"2~\" y=~\"2~\" width=~\"100~\" height=~\"16~\")";
    struct Case {
        int key;
        unsigned modifiers;
        std::string_view log;
        std::string_view focus_after;
    };
    // The tab orders are 5 for the grid, 11 for cb_ok and 12 for cb_cancel. Tab goes from 5 to 11,
    // and with Shift it wraps round from the lowest to the highest. Enter and Escape click a
    // button but leave the focus in the grid.
    const Case cases[] = {
        {VK_ESCAPE, no_modifiers, "cb_cancel.clicked", "gf"},
        {VK_RETURN, no_modifiers, "cb_ok.clicked", "gf"},
        {VK_TAB, no_modifiers, "", "cb_ok"},
        {VK_TAB, with_shift, "", "cb_cancel"},
    };
    for (const Case& c : cases) {
        AppFixture app;
        app.start("Open(w_main)\nOpenWithParm(w_ask, 0)",
            {window_source("w_main", main_window),
                window_source("w_ask", of_type("Response"),
                    {{"gf", "gridform", at(110, 10, 120, 60) + "int TabOrder=5"},
                        button("cb_ok", 1, "boolean Default=true"), button("cb_cancel", 2, "boolean Cancel=true")},
                    {{"open",
                        fmt::format(
                            "gf.gfCreate(\"{}\")\ngf.InsertRow(0)\ngf.SetItem(1, 1, 'Ann')\ngf.SetFocus()", names)}})});
        ASSERT_TRUE(app.window("w_ask.gf")) << c.key;
        ASSERT_EQ(app.eval("ClassName(GetFocus())"), "gf");
        app.ui.press(c.key, c.modifiers);
        EXPECT_EQ(app.take_log(), c.log) << c.key;
        EXPECT_EQ(app.eval("ClassName(GetFocus())"), c.focus_after) << c.key;
        // The cell must keep its text: a key passed on to the window may not also edit the cell,
        // nor may Escape empty it.
        EXPECT_EQ(app.eval("w_ask.gf.GetItemString(1, 1)"), "Ann") << c.key;
    }
}

TEST(WindowKeys, TheRingOrdersTiesByListAndArrowsCycleARadioGroup)
{
    const auto ordered = [](std::string name, int x, int tab_order) {
        return ControlSource{name, "singlelineedit", at(x, 10, 60, 24) + fmt::format("int TabOrder={}", tab_order)};
    };
    const auto radio = [](std::string name, int y, int tab_order) {
        return ControlSource{name, "radiobutton", at(20, y, 80, 20) + fmt::format("int TabOrder={}", tab_order)};
    };
    AppFixture app;
    // By tab order b and c share 10, a has 20 and r1 has 40. A control with TabOrder 0 is left out
    // of the ring, so neither "skipped" nor the other two radio buttons can be reached with Tab.
    app.start("Open(w_main)",
        {window_source("w_main", main_window,
            {ordered("a", 10, 20), ordered("b", 80, 10), ordered("c", 150, 10), ordered("skipped", 220, 0),
                radio("r1", 60, 40), radio("r2", 90, 0), radio("r3", 120, 0),
                {"gb", "groupbox", at(10, 45, 120, 110)}})});
    const auto focus = [&] { return app.eval("ClassName(GetFocus())"); };
    // The first entry is the focus the window gives by itself, which goes to the lowest tab order.
    // Four steps then lead once round the ring and back to b.
    std::string ring = focus();
    for (int step = 0; step < 4; ++step) {
        app.ui.press(VK_TAB);
        ring += ' ' + focus();
    }
    EXPECT_EQ(ring, "b c a r1 b");

    app.ui.press(VK_TAB, with_shift);
    EXPECT_EQ(focus(), "r1");
    // The arrow keys go by the group and not by the tab order, so r2 and r3 are reached although
    // their TabOrder is 0. Two steps down lead from r1 over r2 to r3.
    app.ui.press(VK_DOWN);
    app.ui.press(VK_DOWN);
    EXPECT_EQ(focus(), "r3");
    app.ui.press(VK_DOWN);
    EXPECT_EQ(focus(), "r1") << "after the last of the group comes the first";
}

// A group box stands behind the controls it frames wherever a window's source lists it, as the window painter keeps
// it; two group boxes keep their own order.
TEST(WindowLife, AGroupBoxListedBeforeItsRadioButtonsStandsBehindThem)
{
    // The second radio button lies inside both boxes, at y = 90, where the outer box spans 10 to
    // 130 and the inner one 80 to 120. Either box would paint over it if it stood in front.
    const ControlSource box{"gb", "groupbox", at(10, 10, 200, 120) + "string Text=\"Choice\""};
    const ControlSource inner{"gb_inner", "groupbox", at(20, 80, 180, 40)};
    const std::vector<ControlSource> radios{{"rb_1", "radiobutton", at(20, 30, 120, 20) + "string Text=\"First\""},
        {"rb_2", "radiobutton", at(30, 90, 120, 20) + "string Text=\"Second\""}};
    AppFixture app;
    std::vector<ControlSource> box_first{box, inner};
    box_first.insert(box_first.end(), radios.begin(), radios.end());
    std::vector<ControlSource> box_last = radios;
    box_last.insert(box_last.end(), {box, inner});
    app.start("Open(w_first)\nOpen(w_last)",
        {window_source("w_first", main_window, box_first),
            window_source("w_last", at(540, 40, 480, 320) + "boolean TitleBar=true\n", box_last)});
    const auto drawn = [&](std::string_view window) {
        const HWND shown = app.window(window);
        std::vector<COLORREF> pixels;
        // Reads the 120 by 20 pixels of each radio button out of the picture of the window. The
        // corner is converted from screen to client coordinates, so the two windows can be
        // compared although they stand at different places.
        for (const std::string_view radio : {"rb_1", "rb_2"}) {
            const RECT place = GetWindowRect(app.window(fmt::format("{}.{}", window, radio)));
            POINT corner{place.left, place.top};
            ScreenToClient(shown, corner);
            for (int y = 0; y < 20; ++y)
                for (int x = 0; x < 120; ++x)
                    pixels.push_back(app.ui.pixel(shown, {corner.x + x, corner.y + y}));
        }
        return pixels;
    };
    const std::vector<COLORREF> first = drawn("w_first");
    app.ui.screenshot("group_box_listed_first", app.window("w_first"));
    // Without this check, two windows that both lost their radio buttons behind a box would still
    // compare as equal.
    EXPECT_GT(std::ranges::count(first, RGB(0, 0, 0)), 20) << "the radio buttons' texts show";
    EXPECT_EQ(first, drawn("w_last"));
    // GW_HWNDNEXT leads to the next sibling further down the stack, so the walk from the upper
    // window meets the lower one only if that stands behind it. It ends with false at the bottom.
    const auto below = [&](std::string_view upper, std::string_view lower) {
        for (HWND next = GetWindow(app.window(upper), GW_HWNDNEXT); next; next = GetWindow(next, GW_HWNDNEXT)) {
            if (next == app.window(lower))
                return true;
        }
        return false;
    };
    EXPECT_TRUE(below("w_first.rb_2", "w_first.gb"));
    // Moving the boxes to the back must not turn their order round: gb is listed before gb_inner
    // and stays in front of it.
    EXPECT_TRUE(below("w_first.gb", "w_first.gb_inner"));
}

// Ties keep list order only until a smaller TabOrder further down swaps past them.
TEST(WindowKeys, ASmallerTabOrderLaterInTheListSwapsPastATie)
{
    const auto ordered = [](std::string name, int x, int tab_order) {
        return ControlSource{name, "singlelineedit", at(x, 10, 60, 24) + fmt::format("int TabOrder={}", tab_order)};
    };
    AppFixture app;
    app.start("Open(w_main)",
        {window_source("w_main", main_window, {ordered("a", 10, 20), ordered("b", 80, 20), ordered("c", 150, 10)})});
    std::string ring = app.eval("ClassName(GetFocus())");
    for (int step = 0; step < 3; ++step) {
        app.ui.press(VK_TAB);
        ring += ' ' + app.eval("ClassName(GetFocus())");
    }
    // The list starts as a(20), b(20), c(10). Bringing c to the front exchanges it with a and
    // gives c, b, a, and the tie of b and a is then left as it stands. A stable sort would give c,
    // a, b instead.
    EXPECT_EQ(ring, "c b a c");
}

TEST(WindowEvents, TimersIdleAndPostedEvents)
{
    AppFixture app;
    app.start("Open(w_main)",
        {window_source("w_main", main_window, {},
            {{"timer", "note('timer')"},
                {"ue_go kvm_custom01", "note(String(Message.WordParm) + String(Message.LongParm, 'address'))"}})},
        {}, "on idle\nnote('idle')\nend on");
    // TriggerEvent and Send run the script at once, while PostEvent waits until this script has
    // ended, so the first call is noted last. Event names match in any case, and the number 1024
    // reaches the same event as kvm_custom01.
    app.run(
        "w_main.PostEvent('UE_GO', 2, 'later')\nw_main.TriggerEvent('ue_go', 1, 'now')\nSend(Handle(w_main), 1024, 3, 'sent')");
    EXPECT_EQ(app.take_log(), "1now 3sent 2later");
    // The timer event has a script and gives 1, the unknown name gives -1, so the sum is 1 * 10 -
    // 1 = 9. The call also leaves a 'timer' note, which is dropped next.
    EXPECT_EQ(app.eval("w_main.TriggerEvent(Timer!) * 10 + w_main.TriggerEvent('none')"), "9");
    app.take_log();

    // 66 seconds are 66,000 milliseconds, more than sixteen bits can hold. Cut down to 464, the
    // interval would already fire in the first advance, where the log has to stay empty.
    app.run("Timer(66, w_main)");
    app.ui.advance(65000);
    EXPECT_EQ(app.take_log(), "");
    app.ui.advance(1000);
    EXPECT_EQ(app.take_log(), "timer");

    app.run("Timer(0, w_main)\nIdle(3)");
    // The key press starts the idle time anew. Without it the three seconds would be over within
    // the second advance; with it, only two have passed there, and the last advance completes the
    // third.
    app.ui.advance(2000);
    app.ui.press(VK_F2);
    app.ui.advance(2000);
    EXPECT_EQ(app.take_log(), "");
    app.ui.advance(1000);
    EXPECT_EQ(app.take_log(), "idle");
}

TEST(WindowEvents, ATimerOrTheIdleEventMayCloseItsWindow)
{
    AppFixture app;
    app.start("Open(w_main)\nOpen(w_ticking)\nTimer(1, w_ticking)",
        {window_source("w_main", main_window, {}, {{"close", "note('main closed')"}}),
            window_source("w_ticking", main_window, {}, {{"timer", "note('tick')\nClose(this)"}})},
        {}, "on idle\nClose(w_main)\nend on");
    app.ui.advance(1000);
    // Three more seconds bring no second tick, so the timer has ended together with its window.
    app.ui.advance(3000);
    EXPECT_EQ(app.take_log(), "tick");
    EXPECT_EQ(fn_window_count(app.runtime()), 1);
    // Here the idle event closes the last window, so the run ends from inside an event of the
    // application itself.
    app.run("Idle(1)");
    app.ui.advance(1000);
    EXPECT_EQ(app.take_log(), "main closed");
    EXPECT_FALSE(app.is_running());
}

TEST(WindowEvents, AnEventPostedToTheApplicationOutlivesAMessageBoxButNotItsObject)
{
    AppFixture app;
    app.start("Open(w_main)",
        {window_source("w_main", main_window),
            user_object("n_job", "nonvisualobject", "on constructor\nnote('ran')\nend on")},
        "n_job kept, dropped");
    // From here on a message box stays open and waits for a key, so the test can watch what
    // happens meanwhile.
    app.ui.show_boxes();
    app.run(
        "kept = create n_job\ndropped = create n_job\nkept.PostEvent(Constructor!)\ndropped.PostEvent(Constructor!)\n"
        "destroy dropped\nnote(String(MessageBox('Title', 12, IconQuestion!, YesNoCancel!, 2)))");
    app.ui.press(VK_RETURN);
    // The answer 2 is the default button taken by Enter. It is noted before 'ran', so the posted
    // event waited through the box's own message loop. One 'ran' for two posts shows that the
    // event of the destroyed object was dropped.
    EXPECT_EQ(app.take_log(), "2 ran");
}

TEST(WindowEvents, YieldRunsAnEventPostedToTheTask)
{
    AppFixture app;
    app.start("Open(w_main)",
        {window_source("w_main", main_window),
            user_object("n_job", "nonvisualobject", "on constructor\nnote('ran')\nend on")},
        "n_job job");
    // Yield answers true as long as it has handled something, so the loop ends when the queue is
    // empty. That 'ran' is noted before 'yielded' shows that the event ran in the middle of this
    // script.
    app.run("job = create n_job\njob.PostEvent(Constructor!)\nint taken\ndo while Yield()\ntaken++\nloop\n"
            "if taken > 0 and not Yield() then note('yielded')");
    EXPECT_EQ(app.take_log(), "ran yielded");
}

// The run's end, taken by Yield from the queue, stops the script with an error the application
// cannot handle, and the run still ends.
TEST(WindowEvents, YieldTakingTheEndOfTheRunStopsTheScriptAndTheRunEnds)
{
    AppFixture app;
    app.start("Open(w_main)", {window_source("w_main", main_window)});
    // The message is only queued by Post, so 'posted' is still noted. Yield then takes it out, and
    // the script ends there without reaching 'after'.
    app.run("if Post(Handle(w_main), 18, 0, 0) then note('posted')\nYield()\nnote('after')");
    EXPECT_EQ(app.take_log(), "posted");
    // Stops the test when no box was shown, since back() must not be called on an empty list.
    ASSERT_FALSE(app.ui.boxes().empty());
    EXPECT_EQ(app.ui.boxes().back().caption, "Korvane Application Execution Error (R0055)");
    EXPECT_FALSE(app.is_running());
}

TEST(WindowEvents, AMessageBoxAskedForWhileOneIsOpenShowsNothingAndAnswersOne)
{
    AppFixture app;
    // The timer switches itself off before it asks for its box, so the event comes only once,
    // however long the outer box stays open.
    app.start("Open(w_main)",
        {window_source("w_main", main_window, {}, {{"timer", "Timer(0)\nnote(String(MessageBox('Inner', 'x')))"}})});
    app.ui.show_boxes();
    app.run("Timer(1, w_main)\nnote(String(MessageBox('Outer', 'y', IconQuestion!, YesNoCancel!, 2)))");
    app.ui.advance(1000);
    // The inner call answers 1 at once and its script ends, while the outer script still waits.
    // Its own answer, 2, follows only after the key.
    EXPECT_EQ(app.take_log(), "1");
    EXPECT_FALSE(app.ui.find("Inner"));
    app.ui.press(VK_RETURN);
    EXPECT_EQ(app.take_log(), "2");
}

TEST(WindowEvents, NullsAndUnknownEventsTriggerNothing)
{
    AppFixture app;
    app.start("Open(w_main)",
        {window_source("w_main", main_window, {{"cb", "commandbutton", at(0, 0, 80, 24), {{"clicked", "note('ran')"}}}},
            {{"ue_go kvm_custom01", "note('go')"}})},
        "string none");
    // A script has no literal for null, so the shared variable is made null first and then passed
    // in the calls below.
    app.run("SetNull(none)");
    const std::pair<std::string_view, std::string_view> calls[] = {
        {"IsNull(w_main.TriggerEvent(none))", "true"},
        {"IsNull(w_main.PostEvent('ue_go', 1, none))", "true"},
        {"w_main.PostEvent('ue_none')", "false"},
        {"w_main.TriggerEvent(Clicked!)", "-1"},
        {"w_main.cb.PostEvent(Clicked!)", "true"},
    };
    for (const auto& [call, expected] : calls)
        EXPECT_EQ(app.eval(call), expected) << call;
    // The single 'ran' comes from the click posted to the button. A null argument makes the call
    // itself null and nothing is queued, so ue_go never gets to note 'go'.
    EXPECT_EQ(app.take_log(), "ran") << "an event posted to a control waits in its window's queue";
}

TEST(WindowEvents, AScriptCanAnswerARawMessage)
{
    AppFixture app;
    app.start("Open(w_main)",
        {window_source("w_main", main_window, {},
            {{"other",
                "if Message.Number <> 1099 then return\nMessage.Processed = true\nMessage.ReturnValue = Message.LongParm + 1"}})});
    // Setting Processed makes ReturnValue the answer that Send gives back: 41 + 1 = 42. The number
    // check lets all other messages go their usual way.
    EXPECT_EQ(app.eval("Send(Handle(w_main), 1099, 0, 41)"), "42");
    // The number 9 is not the handle of a window, so no script runs and the call answers -1.
    EXPECT_EQ(app.eval("Send(9, 1099, 0, 41)"), "-1");
}

TEST(WindowEvents, UnscriptedAndUnmappedMessagesReachTheOtherEvent)
{
    AppFixture app;
    app.start("Open(w_main)",
        {window_source("w_main", main_window, {},
            {{"ue_last kvm_custom75", "note('custom75')"},
                {"other", "if Message.Number >= 1024 or Message.Number = 160 then note(String(Message.Number))"}})});
    // The custom events count up from 1024 for kvm_custom01, so kvm_custom75 is 1024 + 74 = 1098.
    // The next number, 1099, has no event of its own and falls to other.
    app.run("Send(Handle(w_main), 1098, 0, 0)\nSend(Handle(w_main), 1099, 0, 0)\nSend(Handle(w_main), 160, 0, 0)");
    EXPECT_EQ(app.take_log(), "custom75 1099 160") << "a mapped message without a script comes as another";
}

// A posted message is handled after the script that posted it, by when the script's own copy of
// the text is gone.
TEST(WindowEvents, APostedMessageComesLaterAndKeepsItsText)
{
    AppFixture app;
    app.start("Open(w_main)",
        {window_source("w_main", main_window, {{"c1", "singlelineedit", at(0, 0, 80, 24)}},
            {{"ue_go kvm_custom01", "note(String(Message.WordParm) + String(Message.LongParm, 'address'))"}})});
    // Emptying s before the messages are handled shows whether the queue holds its own copies. The
    // text s + ' here' exists only as a temporary value during the call.
    app.run("string s = 'posted'\nPost(Handle(w_main), 1024, 3, s + ' here')\nPost(Handle(w_main.c1), 12, 0, s)\n"
            "s = ''\nnote(w_main.c1.Text + 'first')");
    // The 'first' has nothing in front of it, so the field was still empty when the script read
    // it.
    EXPECT_EQ(app.take_log(), "first 3posted here");
    EXPECT_EQ(app.eval("w_main.c1.Text"), "posted");
    // For a message that carries text, the number is refused when it is posted, before anything
    // could read it as a pointer. The field therefore keeps its old text.
    EXPECT_EQ(app.eval("Post(Handle(w_main.c1), 12, 0, 12345)"), "false") << "a number is no text";
    EXPECT_EQ(app.eval("w_main.c1.Text"), "posted");
}

TEST(WindowEvents, NoNumberThatAScriptSendsIsTakenForAnAddress)
{
    AppFixture app;
    // The closequery script refuses every closing, so that a message in the sweep that asks the
    // window to close does not end the test early.
    app.start("Open(w_main)",
        {window_source("w_main", main_window,
            {{"c1", "singlelineedit", at(0, 0, 80, 24)}, {"c2", "multilineedit", at(0, 30, 80, 50)},
                {"c3", "listbox", at(0, 90, 80, 50)}, {"c4", "dropdownlistbox", at(0, 150, 80, 80)},
                {"c5", "checkbox", at(100, 0, 80, 24)}, {"c6", "statictext", at(100, 30, 80, 24)},
                {"c7", "hscrollbar", at(100, 60, 80, 24)}, {"c8", "gridform", at(200, 0, 80, 50)},
                {"c9", "graph", at(200, 60, 80, 50)}, {"c10", "editmask", at(200, 120, 80, 24)}},
            {{"closequery", "Message.ReturnValue = 1"}})});
    EXPECT_EQ(app.eval("w_main.c1.Text", "Send(Handle(w_main.c1), 12, 0, 'as text')"), "as text");
    // Neither number was given out by the run as the token of a text, so both are read as empty
    // instead of being followed into memory.
    EXPECT_EQ(app.eval("String(5, 'address') + String(2147483647, 'address')"), "");
    // Left out are the messages that would start a loop of the platform's own and wait for the user.
    // The last long parameter is the first token that the run gives out.
    app.run(
        "long m, c, p\nlong parms[] = {12345678, -1, 1879048193}\nuint target\nfor c = 0 to 10\n"
        "if c = 0 then\ntarget = Handle(w_main)\nelse\ntarget = Handle(w_main.Control[c])\nend if\n"
        "for m = 1 to 2060\n"
        "if m = 16 or m = 161 or m = 274 or (m >= 513 and m <= 515) or (m > 1130 and m < 2048) then continue\n"
        "for p = 1 to 3\nSend(target, m, 3, parms[p])\nnext\nnext\nnext\nnote(String(c) + ' ' + String(m) + ' ' + String(p))");
    // After a loop each counter stands one past its end, so 11, 2061 and 4 show that the sweep ran
    // through. It leaves out 923 of the 2060 messages, and the other 1137, with three parameters
    // on eleven targets, make 37,521 sends.
    EXPECT_EQ(app.take_log(), "11 2061 4");
}

TEST(EditBuiltins, WorkOnTheSelection)
{
    AppFixture app;
    app.start("Open(w_main)",
        {window_source(
            "w_main", main_window, {{"mle", "multilineedit", at(0, 0, 200, 100) + "string Text='one~r~ntwo more'"}})});
    // The steps build on one another and cannot be reordered. Positions count from 1 and a line
    // break takes two: "one" fills 1 to 3, the break 4 and 5, so SelectText(6, 3) takes "two". Cut
    // removes it, and Paste puts it back and leaves the caret at 6 + 3 = 9.
    const std::pair<std::string_view, std::string_view> steps[] = {
        {"SelectText(6, 3)", "3"},
        {"SelectedText()", "two"},
        {"SelectedLine()", "2"},
        {"TextLine()", "two more"},
        {"LineLength()", "8"},
        {"Cut()", "3"},
        {"Text", "one\r\n more"},
        {"Paste()", "3"},
        {"Position()", "9"},
        {"ReplaceText('!')", "1"},
        {"CanUndo()", "true"},
        {"Undo()", "1"},
        {"LineCount()", "2"},
    };
    for (const auto& [call, expected] : steps)
        EXPECT_EQ(app.eval(fmt::format("w_main.mle.{}", call)), expected) << call;
    // The second argument runs first and puts the caret on the empty line, which starts at 6 after
    // "one" and one line break. The line's text is empty and its length 0, which gives "|0".
    EXPECT_EQ(app.eval("w_main.mle.TextLine() + '|' + String(w_main.mle.LineLength())",
                  "w_main.mle.Text = 'one~r~n~r~nthree'\nw_main.mle.SelectText(6, 0)"),
        "|0")
        << "an empty line";
}

TEST(PlacementBuiltins, MoveSizeAndShowKeepTheAttributesInStep)
{
    AppFixture app;
    app.start("Open(w_main)", {window_source("w_main", main_window, {button("cb", 0), button("other", 1)})});
    app.run("w_main.cb.Move(400, 200)\nw_main.cb.Resize(240, 120)\nw_main.cb.Hide()");
    // Scripts count four units to a pixel, so the move to (400, 200) lands at (100, 50) and the
    // size of 240 by 120 becomes 60 by 30.
    EXPECT_EQ(window_rect_in_parent(app.window("w_main.cb")), RECT::at({100, 50}, {60, 30}));
    // The position is worked out again from the pixels, with one unit added: 100 * 4 + 1 = 401,
    // not the 400 that was set. The width comes back unchanged.
    EXPECT_EQ(app.eval("String(w_main.cb.X) + ' ' + String(w_main.cb.Width)"), "401 240");
    EXPECT_EQ(app.eval("w_main.cb.Visible"), "false");
    // The refused TopMost! gives -1 and the accepted ToBottom! gives 1, so the sum is -10 + 1 =
    // -9. With both accepted it would be 11.
    EXPECT_EQ(app.eval("w_main.cb.SetPosition(TopMost!) * 10 + w_main.cb.SetPosition(ToBottom!)"), "-9");
    // Brings the button back in front of the other one, so that the call with a handle below has a
    // real change to make.
    app.run("w_main.cb.SetPosition(ToTop!)");
    ASSERT_EQ(GetWindow(app.window("w_main.cb"), GW_HWNDNEXT), app.window("w_main.other"));
    // Behind! without a window to stand behind is refused with -1, while a window's handle in its
    // place is accepted, so the sum is again -9.
    EXPECT_EQ(app.eval("w_main.cb.SetPosition(Behind!) * 10 + w_main.cb.SetPosition(Handle(w_main.other))"), "-9");
    EXPECT_EQ(GetWindow(app.window("w_main.other"), GW_HWNDNEXT), app.window("w_main.cb"))
        << "a window handle as the position stacks the button behind that window";
    EXPECT_EQ(app.eval("w_main.WorkSpaceWidth()"), std::to_string(GetClientRect(app.window("w_main")).width() * 4 + 1));
}

} // namespace
} // namespace kv::test
