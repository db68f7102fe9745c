// Controls and captioned windows that live inside other windows, as design surfaces and tool
// windows use them: subclassed, restyled, moved between parents, dragged, sized and minimized.
#include "platform/controls/controls.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/scoped.h"
#include "platform/user/menu.h"
#include "platform/user/message_queue.h"
#include "platform/user/paint.h"
#include "probe.h"

#include <functional>
#include <string_view>
#include <utility>

namespace kv::test {
namespace {

using testing::ElementsAre;
using ChildWindows = ProbeTest;

constexpr uint32_t captioned_child = child_style | WS_OVERLAPPEDWINDOW;

// Swallows 'x' and hands everything else to the procedure it replaced, kept on the window itself.
LRESULT without_x(HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    const auto previous = reinterpret_cast<WNDPROC>(GetProp(window, "previous"));
    if (message == WM_CHAR && wParam == 'x')
        return 0;
    return CallWindowProc(previous, window, message, wParam, lParam);
}

TEST_F(ChildWindows, EachSubclassedControlKeepsItsOwnPreviousProcedure)
{
    const HWND main = make_main();
    const HWND edit = CreateWindow("edit", "", child_style | WS_BORDER, 10, 10, 200, 24, main, child_id(1));
    const HWND button = CreateWindow("button", "Go", child_style, 10, 50, 80, 24, main, child_id(2));
    for (const HWND control : {edit, button})
        SetProp(control, "previous", SetWindowLong(control, GWL_WNDPROC, reinterpret_cast<LPARAM>(&without_x)));
    EXPECT_NE(GetProp(edit, "previous"), GetProp(button, "previous"));
    EXPECT_EQ(GetWindowLong(edit, GWL_WNDPROC), reinterpret_cast<LPARAM>(&without_x));

    SetFocus(edit);
    ui.type("axbx");
    EXPECT_EQ(GetWindowText(edit), "ab");
    ui.click(button);
    const MSG clicked = seen(main, {WM_COMMAND}).back();
    EXPECT_EQ(clicked.wParam, 2u);
    EXPECT_EQ(HIWORD(clicked.lParam), BN_CLICKED);
}

TEST_F(ChildWindows, AStyleChangeTakesEffectWhenTheFrameIsSaidToHaveChanged)
{
    const HWND main = make_main();
    const HWND child = make(child_style, {10, 10, 110, 60}, main);
    ui.settle();
    SetWindowLong(child, GWL_STYLE, window_style(child) | WS_BORDER);
    EXPECT_EQ(GetClientRect(child).width(), 100);
    log.clear();
    SetWindowPos(child, {}, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    EXPECT_EQ(GetClientRect(child), (RECT{0, 0, 98, 48}));
    EXPECT_EQ(seen(child, {WM_NCCALCSIZE}).size(), 1u);
    ui.settle();
    EXPECT_EQ(ui.pixel(main, {10, 10}), GetSysColor(COLOR_WINDOWFRAME));

    // A disabled owned pop-up gets a caption the same way.
    const HWND popup = make(WS_POPUP | WS_VISIBLE | WS_DISABLED, {100, 100, 300, 200}, main);
    SetWindowLong(popup, GWL_STYLE, window_style(popup) | WS_CAPTION);
    SetWindowPos(popup, {}, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    ui.settle();
    EXPECT_EQ(GetClientRect(popup).height(), 100 - 1 - GetSystemMetrics(SM_CYCAPTION));
    const COLORREF caption = ui.pixel(popup, {10, -GetSystemMetrics(SM_CYCAPTION) / 2});
    EXPECT_TRUE(caption == GetSysColor(COLOR_ACTIVECAPTION) || caption == GetSysColor(COLOR_INACTIVECAPTION));
}

TEST_F(ChildWindows, ALiveControlGoesToAPreviewWindowAndComesBack)
{
    const HWND surface = make_main();
    const HWND preview = make(main_style, {500, 30, 800, 330});
    const HWND button = CreateWindow("button", "Go", child_style, 10, 10, 80, 24, surface, child_id(7));
    ui.settle();

    EXPECT_EQ(SetParent(button, preview), surface);
    EXPECT_TRUE(IsChild(preview, button));
    ui.click(button);
    EXPECT_THAT(codes(preview, WM_COMMAND), ElementsAre(7));
    ui.screenshot("control_in_preview", preview);

    EXPECT_EQ(SetParent(button, surface), preview);
    ui.click(button);
    EXPECT_THAT(codes(surface, WM_COMMAND), ElementsAre(7));
    EXPECT_EQ(GetWindow(preview, GW_CHILD), HWND{});
}

TEST_F(ChildWindows, ClicksOnDisabledAndStaticControlsReachTheParent)
{
    const HWND dialog = make_main();
    const HWND disabled = CreateWindow("button", "Off", child_style | WS_DISABLED, 10, 10, 80, 24, dialog, child_id(1));
    const HWND label = CreateWindow("static", "Name:", child_style, 10, 50, 80, 20, dialog, child_id(2));
    ui.click(disabled, {5, 5});
    ui.click(label, {5, 5});
    const auto clicks = seen(dialog, {WM_LBUTTONDOWN});
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(MAKEPOINT(clicks[0].lParam), (POINT{15, 15}));
    EXPECT_EQ(MAKEPOINT(clicks[1].lParam), (POINT{15, 55}));
}

TEST_F(ChildWindows, ACaptionedChildIsDraggedSizedMinimizedAndRestored)
{
    const HWND main = make(main_style, {0, 0, 640, 480});
    const HWND child = make(captioned_child, {20, 20, 220, 170}, main);
    ui.settle();
    log.clear();

    // The caption answers to the mouse through the non-client messages.
    ui.drag(main, {100, 25}, {150, 75});
    EXPECT_EQ(window_rect_in_parent(child), (RECT{70, 70, 270, 220}));
    const auto down = seen(child, {WM_NCLBUTTONDOWN});
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(down[0].wParam, static_cast<WPARAM>(HTCAPTION));
    EXPECT_FALSE(seen(child, {WM_NCMOUSEMOVE}).empty());
    EXPECT_FALSE(seen(child, {WM_MOVE}).empty());

    ui.drag(main, {269, 219}, {299, 249});
    EXPECT_EQ(window_rect_in_parent(child), (RECT{70, 70, 300, 250}));

    SendMessage(child, WM_SYSCOMMAND, SC_MINIMIZE);
    EXPECT_TRUE(IsIconic(child));
    const RECT icon = window_rect_in_parent(child);
    EXPECT_LE(icon.width(), GetSystemMetrics(SM_CXICONSPACING));
    EXPECT_GT(icon.top, GetClientRect(main).bottom / 2);
    ui.screenshot("child_minimized", main);

    ui.double_click(main, icon.center());
    EXPECT_FALSE(IsIconic(child));
    EXPECT_EQ(window_rect_in_parent(child), (RECT{70, 70, 300, 250}));

    // And by its caption's minimize box, the second from the right.
    const RECT frame = GetWindowRect(child);
    const int box = GetSystemMetrics(SM_CXSIZE);
    ui.click({},
        {frame.right - GetSystemMetrics(SM_CXFRAME) - box - box / 2,
            frame.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2});
    EXPECT_TRUE(IsIconic(child));
    EXPECT_EQ(window_rect_in_parent(child), icon);
    ui.double_click(main, icon.center());
    EXPECT_EQ(window_rect_in_parent(child), (RECT{70, 70, 300, 250}));
}

// A press on the caption may move the parent itself, as a sheet that is activated brings bars above its parent
// that push it down; a release where the press was moves the child nowhere, though the pointer is left outside.
TEST_F(ChildWindows, ACaptionClickedWhileItsParentMovesAwayLeavesTheChildWhereItWas)
{
    const HWND main = make(main_style, {0, 0, 640, 480});
    const HWND client = make(child_style | WS_CLIPCHILDREN, {0, 0, 640, 400}, main);
    bool pushed = false;
    const HWND child = make(captioned_child, {20, 20, 220, 170}, client, [&](const MSG& message) {
        if (message.message == WM_NCLBUTTONDOWN && !std::exchange(pushed, true))
            MoveWindow(GetParent(message.hwnd), 0, 60, 640, 400);
        return Answer{};
    });
    ui.settle();

    ui.click(main, {100, 25});
    ASSERT_TRUE(pushed);
    EXPECT_EQ(window_rect_in_parent(child), (RECT{20, 20, 220, 170}));
    // A drag from there still takes the child along, by as much as the pointer moved inside the parent.
    ui.drag(main, {100, 85}, {130, 125});
    EXPECT_EQ(window_rect_in_parent(child), (RECT{50, 60, 250, 210}));
}

TEST_F(ChildWindows, TheSystemMenuIsInItsOrderAndTheCaptionIsActivatedByHand)
{
    const HWND main = make(main_style, {0, 0, 640, 480});
    const HWND child = make(captioned_child, {20, 20, 220, 170}, main);
    const HMENU system = GetSystemMenu(child, false);
    std::vector<int> ids;
    for (int position = 0; position < GetMenuItemCount(system); ++position)
        ids.push_back(GetMenuItemID(system, position));
    EXPECT_THAT(ids, ElementsAre(SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, 0, SC_CLOSE, 0, SC_TASKLIST));

    const POINT caption{30, -GetSystemMetrics(SM_CYCAPTION) / 2};
    SendMessage(child, WM_NCACTIVATE, true);
    EXPECT_EQ(ui.pixel(child, caption), GetSysColor(COLOR_ACTIVECAPTION));
    SendMessage(child, WM_NCACTIVATE, false);
    EXPECT_EQ(ui.pixel(child, caption), GetSysColor(COLOR_INACTIVECAPTION));

    // Maximize and minimize boxes are swapped by a style change.
    SetWindowLong(child, GWL_STYLE, window_style(child) & ~WS_MAXIMIZEBOX);
    SetWindowPos(child, {}, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    POINT box{GetWindowRect(child).right - 8, GetWindowRect(child).top + 8};
    EXPECT_EQ(SendMessage(child, WM_NCHITTEST, 0, MAKELONG(box.x, box.y)), HTMINBUTTON);
}

TEST_F(ChildWindows, AWindowMayDrawItsOwnFrame)
{
    const HWND main = make_main();
    const HWND child = make(child_style | WS_CAPTION, {20, 20, 220, 120}, main, [](const MSG& message) {
        if (message.message != WM_NCPAINT)
            return Answer{};
        const RECT frame = GetWindowRect(message.hwnd);
        const HDC dc = GetWindowDC(message.hwnd);
        fill_color(dc, RECT::at({}, {frame.width(), frame.height()}), RGB(255, 0, 0));
        ReleaseDC(message.hwnd, dc);
        return Answer{0};
    });
    ui.settle();
    EXPECT_EQ(ui.pixel(child, {30, -5}), RGB(255, 0, 0));
    // Its client area is still its own, and painted as usual.
    EXPECT_EQ(ui.pixel(child, {30, 30}), GetSysColor(COLOR_WINDOW));
}

// What is drawn through the parent's DC over a child's caption that has just changed lies over its new
// state, as a drag's outline does.
TEST_F(ChildWindows, DrawingOverAChildsChangedCaptionStaysOverIt)
{
    const HWND main = make_main();
    const HWND child = make(captioned_child, {20, 20, 220, 120}, main);
    const std::pair<std::string_view, std::function<void()>> changes[] = {
        {"its title", [&] { SetWindowText(child, "Renamed"); }},
        {"its activation", [&] { SendMessage(child, WM_NCACTIVATE, 0, 0); }},
    };
    constexpr COLORREF red = RGB(255, 0, 0);
    ui.settle();
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        change();
        const RECT frame = GetWindowRect(child);
        const POINT mark = frame.origin()
            + POINT{frame.width() / 2, GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2};
        {
            const OwnedDC dc(GetWindowDC(main));
            fill_color(dc, RECT::at(mark - GetWindowRect(main).origin(), {}).inflated(3, 2), red);
        }
        EXPECT_EQ(ui.pixel({}, mark), red);
    }
}

// A parent that does not clip its children reaches their frames through its client DC as well: what is
// drawn, read or scrolled there over a caption that has just changed is the caption as it now is.
TEST_F(ChildWindows, AParentsClientDCReachesAChildsChangedCaptionAsItNowIs)
{
    const HWND main = make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {40, 30, 440, 330});
    const HWND child = make(captioned_child, {20, 20, 220, 120}, main);
    constexpr COLORREF red = RGB(255, 0, 0);
    constexpr int scrolled_up = 30;
    const COLORREF inactive = GetSysColor(COLOR_INACTIVECAPTION);
    ASSERT_NE(inactive, GetSysColor(COLOR_ACTIVECAPTION));
    // In the parent's client area: beside the system button, clear of the title.
    const POINT mark{20 + GetSystemMetrics(SM_CXFRAME) + GetSystemMetrics(SM_CXSIZE) + 4,
        20 + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2};
    struct Use {
        std::string_view how;
        std::function<void(HDC)> use;
        POINT seen_at; // afterwards, where the caption's colour or the drawing shows
        COLORREF seen;
    };
    const Use uses[] = {
        {"drawn on", [&](HDC dc) { fill_color(dc, RECT::at(mark, {}).inflated(3, 2), red); }, mark, red},
        {"read", [&](HDC dc) { EXPECT_EQ(GetPixel(dc, mark.x, mark.y), inactive); }, mark, inactive},
        {"scrolled", [&](HDC dc) { ScrollDC(dc, 0, -scrolled_up, nullptr, nullptr, {}, nullptr); },
            mark - POINT{0, scrolled_up}, inactive},
    };
    for (const Use& use : uses) {
        SCOPED_TRACE(use.how);
        SendMessage(child, WM_NCACTIVATE, 1, 0);
        InvalidateRect(main, nullptr, true);
        ui.settle();
        SendMessage(child, WM_NCACTIVATE, 0, 0);
        use.use(ClientDC(main));
        EXPECT_EQ(ui.pixel(main, use.seen_at), use.seen);
    }
}

// A DC reads the pixels of its whole top-level window, the frames of the windows around its own too.
TEST_F(ChildWindows, AControlsDCReadsTheChangedCaptionOfItsTopLevelWindowAsItNowIs)
{
    const HWND main = make_main();
    const HWND control = make(child_style, {20, 20, 120, 60}, main);
    SendMessage(main, WM_NCACTIVATE, 1, 0);
    ui.settle();
    SendMessage(main, WM_NCACTIVATE, 0, 0);
    const POINT caption = GetWindowRect(main).origin()
        + POINT{GetSystemMetrics(SM_CXFRAME) + GetSystemMetrics(SM_CXSIZE) + 4,
            GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2};
    const POINT in_control = caption - map_point(control, {}, {});
    EXPECT_EQ(GetPixel(ClientDC(control), in_control.x, in_control.y), GetSysColor(COLOR_INACTIVECAPTION));
}

// What is drawn over a caption that has just changed, through a DC got before the change, lies over the
// caption as it now is, as when captions were painted at once.
TEST_F(ChildWindows, WhatIsDrawnOverAChangedCaptionThroughAnEarlierDCStaysOverIt)
{
    const HWND main = make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {40, 30, 440, 330});
    const HWND child = make(captioned_child, {20, 20, 220, 120}, main);
    constexpr COLORREF red = RGB(255, 0, 0);
    const POINT mark{20 + GetSystemMetrics(SM_CXFRAME) + GetSystemMetrics(SM_CXSIZE) + 4,
        20 + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2};
    ui.settle();
    const std::pair<std::string_view, HDC (*)(HWND)> dcs[] = {{"client", GetDC}, {"window", GetWindowDC}};
    for (const auto& [which, get_dc] : dcs) {
        SCOPED_TRACE(which);
        SendMessage(child, WM_NCACTIVATE, 1, 0);
        ui.settle();
        const OwnedDC dc(get_dc(main));
        SendMessage(child, WM_NCACTIVATE, 0, 0);
        const POINT at = which == "client" ? mark : mark + (map_point(main, {}, {}) - GetWindowRect(main).origin());
        fill_color(dc, RECT::at(at, {}).inflated(3, 2), red);
        EXPECT_EQ(ui.pixel(main, mark), red);
    }
}

// A window whose drawing is turned off just after its caption changed shows the change once drawing is
// back on and its client area repainted, as it did when the caption was painted at once.
TEST_F(ChildWindows, ACaptionChangedJustBeforeDrawingIsTurnedOffShowsOnceItIsBackOn)
{
    const HWND main = make_main();
    const HWND child = make(captioned_child, {20, 20, 220, 120}, main);
    const POINT mark{GetSystemMetrics(SM_CXSIZE) + 4, -GetSystemMetrics(SM_CYCAPTION) / 2};
    SendMessage(child, WM_NCACTIVATE, 1, 0);
    ui.settle();
    SendMessage(child, WM_NCACTIVATE, 0, 0);
    for (const HWND window : {child, main})
        SendMessage(window, WM_SETREDRAW, 0, 0);
    ui.settle();
    for (const HWND window : {child, main}) {
        SendMessage(window, WM_SETREDRAW, 1, 0);
        InvalidateRect(window, nullptr, true);
    }
    EXPECT_EQ(ui.pixel(child, mark), GetSysColor(COLOR_INACTIVECAPTION));
}

// While its drawing is off, a change of the caption draws nothing, and shows only once the frame is
// painted again.
TEST_F(ChildWindows, ACaptionChangedWhileDrawingIsOffShowsOnlyOnceTheFrameIsPainted)
{
    const HWND main = make_main();
    const HWND child = make(captioned_child, {20, 20, 220, 120}, main);
    const POINT mark{GetSystemMetrics(SM_CXSIZE) + 4, -GetSystemMetrics(SM_CYCAPTION) / 2};
    SendMessage(child, WM_NCACTIVATE, 1, 0);
    ui.settle();
    SendMessage(child, WM_SETREDRAW, 0, 0);
    SendMessage(child, WM_NCACTIVATE, 0, 0);
    SendMessage(child, WM_SETREDRAW, 1, 0);
    InvalidateRect(child, nullptr, true);
    EXPECT_EQ(ui.pixel(child, mark), GetSysColor(COLOR_ACTIVECAPTION));
    RedrawWindow(child, nullptr, {}, RDW_INVALIDATE | RDW_FRAME);
    EXPECT_EQ(ui.pixel(child, mark), GetSysColor(COLOR_INACTIVECAPTION));
}

// A window moved without being redrawn leaves behind what it showed, its caption's last change included,
// and shows nothing of itself where it went until it is painted.
TEST_F(ChildWindows, AWindowMovedWithoutRedrawingJustAfterItsCaptionChangedLeavesTheChangeBehind)
{
    const HWND main = make_main();
    const HWND child = make(captioned_child, {20, 20, 220, 120}, main);
    const POINT mark{20 + GetSystemMetrics(SM_CXFRAME) + GetSystemMetrics(SM_CXSIZE) + 4,
        20 + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2};
    constexpr POINT moved{0, 150};
    SendMessage(child, WM_NCACTIVATE, 1, 0);
    ui.settle();
    const COLORREF below = ui.pixel(main, mark + moved);
    SendMessage(child, WM_NCACTIVATE, 0, 0);
    SetWindowPos(
        child, {}, 20 + moved.x, 20 + moved.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    EXPECT_EQ(ui.pixel(main, mark), GetSysColor(COLOR_INACTIVECAPTION));
    EXPECT_EQ(ui.pixel(main, mark + moved), below);
}

// A window moved without being redrawn off a sibling's caption that has just changed leaves behind what it
// showed there, as the caption was painted beneath it.
TEST_F(ChildWindows, AWindowMovedWithoutRedrawingOffASiblingsChangedCaptionLeavesItselfBehind)
{
    const HWND main = make_main();
    const HWND behind = make(captioned_child, {20, 20, 220, 120}, main);
    const POINT mark{20 + GetSystemMetrics(SM_CXFRAME) + GetSystemMetrics(SM_CXSIZE) + 4,
        20 + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2};
    const HWND in_front = make(child_style, RECT::at(mark, {}).inflated(3, 3), main);
    SetWindowPos(in_front, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SendMessage(behind, WM_NCACTIVATE, 1, 0);
    ui.settle();
    const COLORREF shown = ui.pixel(main, mark);
    ASSERT_NE(shown, GetSysColor(COLOR_ACTIVECAPTION));
    SendMessage(behind, WM_NCACTIVATE, 0, 0);
    SetWindowPos(in_front, {}, 300, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    EXPECT_EQ(ui.pixel(main, mark), shown);
}

// A window that is minimized before its changed frame is painted is not painted as an icon for it, which
// would ask it for the picture to drag; the change was made while it was shown as it was.
TEST_F(ChildWindows, AWindowMinimizedJustAfterItsTitleChangedIsNotAskedForItsIcon)
{
    const HWND behind = make(main_style, {40, 30, 440, 330});
    make(main_style, {500, 30, 800, 330});
    ui.settle();
    log.clear();
    SetWindowText(behind, "Renamed");
    ShowWindow(behind, SW_SHOWMINNOACTIVE);
    ui.settle();
    EXPECT_THAT(seen(behind, {WM_QUERYDRAGICON}), testing::IsEmpty());
}

TEST_F(ChildWindows, AMoveThatMovesAgainSettlesAndTheSystemMenuIsPrepared)
{
    const HWND main = make(main_style, {0, 0, 640, 480});
    // A window that keeps to a grid of ten pixels.
    const HWND child = make(captioned_child, {20, 20, 220, 170}, main, [](const MSG& message) {
        if (message.message == WM_MOVE) {
            const RECT place = window_rect_in_parent(message.hwnd);
            if (place.left % 10 != 0)
                MoveWindow(message.hwnd, place.left / 10 * 10, place.top, place.width(), place.height());
        }
        return Answer{};
    });
    ui.drag(main, {100, 25}, {137, 35});
    EXPECT_EQ(window_rect_in_parent(child).left, 50);
    EXPECT_EQ(window_rect_in_parent(child).top, 30);
    // The client origin, in the parent's client coordinates.
    const POINT origin = map_point(child, main, {0, 0});
    EXPECT_EQ(MAKEPOINT(seen(child, {WM_MOVE}).back().lParam), origin);

    log.clear();
    const RECT frame = window_rect_in_parent(child);
    ui.click(main, {frame.left + 8, frame.top + 8});
    EXPECT_THAT(order(child, {WM_INITMENU, WM_INITMENUPOPUP}), ElementsAre(WM_INITMENU, WM_INITMENUPOPUP));
    ui.press(VK_ESCAPE);
    ui.press(VK_ESCAPE);
}

TEST_F(ChildWindows, AHiddenWindowOfNoSizeCanBeDrawnOnAndPainted)
{
    const HWND main = make_main();
    const HWND hidden = make(WS_CHILD, {0, 0, 0, 0}, main);
    fill_color(ClientDC(hidden), {0, 0, 10, 10}, RGB(255, 0, 0));
    InvalidateRect(hidden, nullptr, true);
    UpdateWindow(hidden);
    ui.settle();
    EXPECT_EQ(GetClientRect(hidden), RECT{});
    EXPECT_EQ(ui.pixel(main, {5, 5}), GetSysColor(COLOR_WINDOW));
}

TEST_F(ChildWindows, ZOrderIsWalkedAndSetAfterASibling)
{
    const HWND main = make_main();
    const HWND a = make(child_style, {0, 0, 50, 50}, main);
    const HWND b = make(child_style, {10, 10, 60, 60}, main);
    const HWND c = make(child_style, {20, 20, 70, 70}, main);
    const auto walk = [&] {
        std::vector<HWND> found;
        for (HWND child = GetWindow(main, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            found.push_back(child);
        return found;
    };
    EXPECT_THAT(walk(), ElementsAre(a, b, c));
    SetWindowPos(c, a, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_THAT(walk(), ElementsAre(a, c, b));
    SetWindowPos(a, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_THAT(walk(), ElementsAre(c, b, a));
    EXPECT_EQ(GetWindow(a, GW_HWNDFIRST), c);
    EXPECT_EQ(GetWindow(c, GW_HWNDLAST), a);
    EXPECT_EQ(GetWindow(b, GW_HWNDPREV), c);
}

TEST_F(ChildWindows, AClassCursorAndIconCanBeChangedWhileWindowsLive)
{
    const HWND main = make_main();
    const HWND child = make(captioned_child, {20, 20, 220, 170}, main);
    const HCURSOR cross = LoadCursor({}, IDC_CROSS);
    SetClassWord(main, GCW_HCURSOR, cross.value);
    ui.move_mouse(main, {300, 200});
    EXPECT_EQ(GetCursor(), cross);

    const HICON icon = LoadIcon({}, IDI_QUESTION);
    SetClassWord(child, GCW_HICON, icon.value);
    EXPECT_EQ(GetClassWord(main, GCW_HICON), icon.value);
    ShowWindow(child, SW_MINIMIZE);
    ui.settle();
    ui.screenshot("class_icon_changed", main);
}

TEST_F(ChildWindows, TheParentHearsOfAChildThatGoes)
{
    const HWND main = make_main();
    const HWND child = make(child_style, {0, 0, 10, 10}, main);
    DestroyWindow(child);
    const auto notes = seen(main, {WM_PARENTNOTIFY});
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[1].wParam, static_cast<WPARAM>(WM_DESTROY));
    EXPECT_EQ(HWND{LOWORD(notes[1].lParam)}, child);
}

TEST_F(ChildWindows, MessagesPostedToADestroyedWindowAreDropped)
{
    const HWND main = make_main();
    const HWND doomed = make(child_style, {0, 0, 10, 10}, main);
    PostMessage(doomed, WM_USER, 1);
    PostMessage(main, WM_USER, 2);
    DestroyWindow(doomed);
    const HWND reborn = make(child_style, {0, 0, 10, 10}, main);
    PostMessage(main, WM_USER, 3);
    ui.settle();
    EXPECT_THAT(codes(main, WM_USER), ElementsAre(2, 3));
    EXPECT_TRUE(codes(reborn, WM_USER).empty());
}

// Dialog controls overlap without clipping each other: a group box on top of the controls inside it
// draws only its frame, so a control shown inside it later, or one under a repainted box, shows whole.
TEST_F(ChildWindows, AControlShownInsideAGroupBoxIsNotPaintedOver)
{
    // As a dialog is: its children are not clipped out of its own painting.
    const HWND main = make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {40, 30, 440, 330});
    const HWND group = CreateWindow("button", "Group", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 10, 10, 300, 200, main);
    const HWND inside = CreateWindow("button", "", WS_CHILD, 40, 60, 100, 60, main, child_id(7));
    const HWND outside = CreateWindow("button", "", WS_CHILD | WS_VISIBLE, 40, 220, 100, 60, main, child_id(8));
    ui.settle();
    const COLORREF face = ui.pixel(outside, {50, 30});
    ASSERT_NE(face, ui.pixel(group, {150, 150})) << "the button shows apart from the box's inside";
    ShowWindow(inside, SW_SHOW);
    ui.settle();
    ui.screenshot("group_box_with_a_control_shown_later", main);
    EXPECT_EQ(ui.pixel(inside, {50, 30}), face);
    SetWindowText(group, "Renamed group");
    InvalidateRect(group, nullptr, true);
    ui.settle();
    EXPECT_EQ(ui.pixel(inside, {50, 30}), face);
}

} // namespace
} // namespace kv::test
