/*
 * Checks how simulated keys and mouse actions travel to windows: to the focus, to the window under
 * the pointer, to the holder of the capture, to a sizing frame and to scroll bars. A test builds
 * its windows with make() or make_main(), drives them through ui and compares what was logged.
 * codes() yields the wParam values of one message in order, order() the sequence of several
 * messages, and seen() the messages themselves. The log gathers from the start of a test, so some
 * tests clear it before a later step.
 */
#include "platform/user/scroll_bar.h"
#include "probe.h"

namespace kv::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Input = ProbeTest;
using ScrollBars = ProbeTest;

TEST_F(Input, KeysTypeIntoTheFocus)
{
    const HWND main = make_main();
    const HWND child = make(child_style, {0, 0, 50, 50}, main);
    SetFocus(child);
    EXPECT_THAT(codes(main, WM_KILLFOCUS), ElementsAre(child.value));
    EXPECT_THAT(codes(child, WM_SETFOCUS), ElementsAre(main.value));

    ui.type("aZ?é\n");
    ui.press('I', with_control);
    ui.press(VK_DELETE);
    EXPECT_THAT(codes(child, WM_CHAR), ElementsAre('a', 'Z', '?', 0xE9, '\r', '\t'));

    ui.press('Q', with_alt);
    EXPECT_THAT(order(child, {WM_SYSCHAR, WM_SYSCOMMAND}), ElementsAre(WM_SYSCHAR, WM_SYSCOMMAND));
    ui.press(VK_F4, with_alt);
    EXPECT_FALSE(IsWindow(main));
}

TEST_F(Input, ClicksPassDisabledAndTransparentChildren)
{
    const HWND main = make_main();
    const HWND disabled = make(child_style | WS_DISABLED, {0, 0, 50, 50}, main);
    const HWND clear = make(child_style, {100, 0, 150, 50}, main,
        [](const MSG& message) { return message.message == WM_NCHITTEST ? Answer{HTTRANSPARENT} : Answer{}; });
    const HWND plain = make(child_style, {200, 0, 250, 50}, main);

    // Both clicks fall through to main, with the point in main's client coordinates: {5, 5} in
    // clear, whose left edge is at 100, arrives as {105, 5}.
    ui.click(disabled, {5, 5});
    ui.click(clear, {5, 5}, with_shift);
    ui.double_click(plain, {5, 5});
    const auto on_main = seen(main, {WM_LBUTTONDOWN});
    ASSERT_EQ(on_main.size(), 2u);
    EXPECT_EQ(MAKEPOINT(on_main[1].lParam), (POINT{105, 5}));
    EXPECT_EQ(on_main[1].wParam, MK_LBUTTON | MK_SHIFT);
    EXPECT_THAT(order(plain, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK}),
        ElementsAre(WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP));
}

TEST_F(Input, CaptureFollowsThePointerOutsideWithinItsLimit)
{
    const HWND main = make_main();
    SetCapture(main);
    // Without the capture this point, left of the client area, would not be reported to main. The
    // lParam holds signed halves, so -20 must survive the packing.
    ui.move_mouse(main, {-20, 500});
    EXPECT_EQ(MAKEPOINT(seen(main, {WM_MOUSEMOVE}).back().lParam), (POINT{-20, 500}));

    // The limit is given in screen coordinates and excludes its right and bottom edges, so y = 500
    // is held to 99 and x = -20 to 0.
    const RECT limit = map_rect(main, {}, {0, 0, 100, 100});
    ClipCursor(&limit);
    ui.move_mouse(main, {-20, 500});
    ClipCursor(nullptr);
    EXPECT_EQ(MAKEPOINT(seen(main, {WM_MOUSEMOVE}).back().lParam), (POINT{0, 99}));
}

TEST_F(Input, AClickActivatesUnlessRefusedOrDisabled)
{
    const HWND main = make_main();
    const HWND other = make(main_style, {500, 30, 800, 330});
    const HWND shy = make(WS_POPUP, {300, 400, 400, 500}, main,
        [](const MSG& message) { return message.message == WM_MOUSEACTIVATE ? Answer{MA_NOACTIVATE} : Answer{}; });
    // SW_SHOWNA shows the pop-up without activating it, so that the activation by the click on
    // main is still to come.
    ShowWindow(shy, SW_SHOWNA);

    ui.click(main);
    EXPECT_EQ(codes(main, WM_ACTIVATE).back(), WA_CLICKACTIVE);
    ui.click(shy);
    EXPECT_EQ(seen(shy, {WM_LBUTTONDOWN}).size(), 1u);
    EnableWindow(other, false);
    // The click on a disabled top-level window is answered with a beep instead of a button
    // message, and the focus stays where it was.
    ui.click(other);
    EXPECT_THAT(seen(other, {WM_LBUTTONDOWN}), IsEmpty());
    EXPECT_EQ(ui.beeps(), 1);
    EXPECT_EQ(GetFocus(), main);
}

TEST_F(Input, AChildIsMovedAndSizedByItsFrame)
{
    const HWND main = make_main();
    const HWND child = make(child_style | WS_OVERLAPPEDWINDOW, {10, 10, 210, 110}, main);

    // The caption is dragged by (30, 40), which turns {10, 10, 210, 110} into {40, 50, 240, 150}.
    // The next drag takes the lower right corner by (20, 30) and leaves the origin alone.
    ui.drag(main, {100, 20}, {130, 60});
    EXPECT_EQ(window_rect_in_parent(child), (RECT{40, 50, 240, 150}));
    ui.drag(main, {238, 148}, {258, 178});
    EXPECT_EQ(window_rect_in_parent(child), (RECT{40, 50, 260, 180}));
    // The left edge is pulled past the right one at 260, so the width stops at the minimum
    // tracking size instead of turning negative.
    ui.drag(main, {41, 100}, {380, 100});
    EXPECT_EQ(window_rect_in_parent(child).width(), GetSystemMetrics(SM_CXMINTRACK));

    const RECT before = window_rect_in_parent(child);
    // The check at the top of the second round shows that Escape undid the first move. Return then
    // keeps the second one.
    for (const int last_key : {VK_ESCAPE, VK_RETURN}) {
        EXPECT_EQ(window_rect_in_parent(child), before);
        PostMessage(child, WM_SYSCOMMAND, SC_MOVE);
        ui.press(VK_DOWN);
        ui.press(last_key);
    }
    EXPECT_GT(window_rect_in_parent(child).top, before.top);
}

TEST_F(Input, ADragEndsWhereTheButtonIsReleased)
{
    const HWND main = make_main();
    const HWND child = make(child_style | WS_OVERLAPPEDWINDOW, {10, 10, 210, 110}, main);

    ui.move_mouse(main, {100, 20});
    ui.mouse_down();
    ui.move_mouse(main, {110, 30});
    // The last reported move was to {110, 30}, yet the release point decides: the child ends (30,
    // 40) from where it began.
    ui.mouse_up_at(main, {130, 60});
    EXPECT_EQ(window_rect_in_parent(child), (RECT{40, 50, 240, 150}));
}

TEST_F(ScrollBars, AnEmptyRangeHidesTheBarAndResizesTheClient)
{
    const HWND window = make(main_style | WS_VSCROLL, {0, 0, 200, 200});
    const int narrow = GetClientRect(window).width();
    SetScrollRange(window, SB_VERT, 0, 0, true);
    EXPECT_EQ(LOWORD(seen(window, {WM_SIZE}).back().lParam), narrow + GetSystemMetrics(SM_CXVSCROLL));
    // The position was 0, below the new range of 5 to 9, and is raised to 5.
    SetScrollRange(window, SB_VERT, 5, 9, true);
    EXPECT_EQ(GetClientRect(window).width(), narrow);
    EXPECT_EQ(GetScrollPos(window, SB_VERT), 5);
}

TEST_F(ScrollBars, ArrowsRepeatPagesStopAtThePointerAndTheThumbDrags)
{
    const HWND window = make(main_style | WS_VSCROLL, {0, 0, 200, 300}, {}, [](const MSG& message) {
        // Only paging moves the thumb here. Line and thumb codes leave the position alone, which
        // is why the drag below is checked through scroll_track_position().
        if (message.message == WM_VSCROLL && message.wParam == SB_PAGEDOWN)
            SetScrollPos(message.hwnd, SB_VERT, GetScrollPos(message.hwnd, SB_VERT) + 5000, true);
        return Answer{};
    });
    SetScrollRange(window, SB_VERT, 0, 100000, true);
    const RECT client = GetClientRect(window);
    const int x = client.right + 8;

    ui.move_mouse(window, {x, client.bottom - 5});
    ui.mouse_down();
    ui.advance(360);
    ui.mouse_up();
    EXPECT_THAT(codes(window, WM_VSCROLL), ElementsAre(SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN, SB_ENDSCROLL));

    // Pages of 5000 bring the thumb from 0 to the pointer halfway down after ten steps, at 50000.
    // Paging must then stop although the button stays down.
    ui.move_mouse(window, {x, client.center().y});
    ui.mouse_down();
    ui.advance(3000);
    ui.mouse_up();
    EXPECT_EQ(GetScrollPos(window, SB_VERT), 50000);

    log.clear();
    ui.drag(window, {x, client.center().y}, {x, 600});
    EXPECT_THAT(codes(window, WM_VSCROLL), ElementsAre(SB_THUMBTRACK, SB_THUMBPOSITION, SB_ENDSCROLL));
    EXPECT_EQ(scroll_track_position(window, SB_VERT), 100000);

    log.clear();
    // One wheel step over a child without a bar scrolls the parent by three lines.
    ui.wheel(make(child_style, {0, 0, 50, 50}, window), {5, 5}, -1);
    EXPECT_THAT(codes(window, WM_VSCROLL), ElementsAre(SB_LINEUP, SB_LINEUP, SB_LINEUP, SB_ENDSCROLL));
}

TEST_F(ScrollBars, TheControlReportsToItsParent)
{
    const HWND main = make_main();
    const HWND bar = CreateWindow("scrollbar", "", child_style | WS_TABSTOP | SBS_HORZ, 10, 10, 200, 17, main);
    ui.click(bar, {150, 8});
    // Nothing here calls SetFocus, so End reaching the bar shows that the click focused it.
    ui.press(VK_END);
    EXPECT_THAT(codes(main, WM_HSCROLL), ElementsAre(SB_PAGEDOWN, SB_ENDSCROLL, SB_BOTTOM, SB_ENDSCROLL));
    EXPECT_EQ(HIWORD(seen(main, {WM_HSCROLL}).front().lParam), bar.value);
}

} // namespace
} // namespace kv::test
