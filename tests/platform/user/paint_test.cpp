/*
 * Checks which pixels and update regions result when windows overlap, draw, scroll or are
 * invalidated. Windows with a plain fill as their handler make it visible on the screen who
 * painted last. Reading a pixel through ui lets pending painting happen, so a test that looks at
 * an update region does so first.
 */
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/region.h"
#include "platform/gdi/scoped.h"
#include "platform/user/paint.h"
#include "probe.h"

namespace kv::test {
namespace {

using testing::IsEmpty;
using Painting = ProbeTest;

constexpr COLORREF red = RGB(255, 0, 0);
constexpr COLORREF green = RGB(0, 255, 0);
constexpr COLORREF blue = RGB(0, 0, 255);
constexpr COLORREF white = RGB(255, 255, 255);
// Larger than the windows used here on every side, so that clipping alone decides what a fill
// reaches.
constexpr RECT everywhere{-1000, -1000, 1000, 1000};

// The temporary PaintDC lives to the end of its statement, so painting is finished and the region
// validated before the handler returns. Answer{0} marks the message as handled, while the empty
// Answer leaves others to the default.
Handler filled_with(COLORREF color)
{
    return [=](const MSG& message) {
        if (message.message != WM_PAINT)
            return Answer{};
        fill_color(PaintDC(message.hwnd), everywhere, color);
        return Answer{0};
    };
}

Region update_region(HWND window)
{
    // GetUpdateRgn fills an existing region and does not create one. The result is copied out by
    // value before the owned handle is released.
    const Owned region{CreateRectRgn(0, 0, 0, 0)};
    GetUpdateRgn(window, region, false);
    return *find_region(region);
}

TEST_F(Painting, SiblingsOverlapInOrderAndUncoverExactly)
{
    const HWND main = make_main();
    const HWND front = make(child_style, {0, 0, 60, 60}, main, filled_with(red));
    const HWND back = make(child_style, {40, 40, 100, 100}, main, filled_with(green));
    EXPECT_EQ(ui.pixel(main, {50, 50}), red);

    BringWindowToTop(back);
    // The overlap is 40 to 60 in main, which is 0 to 20 in back's own coordinates. The rest of
    // back was visible already and needs no painting.
    EXPECT_EQ(update_region(back), Region(RECT{0, 0, 20, 20}));
    EXPECT_EQ(ui.pixel(main, {50, 50}), green);

    ShowWindow(back, SW_HIDE);
    EXPECT_EQ(update_region(front), Region(RECT{40, 40, 60, 60}));
    EXPECT_EQ(ui.pixel(main, {50, 50}), red);
    // No sibling lies under this point, so main's background must return.
    EXPECT_EQ(ui.pixel(main, {90, 90}), white);
}

TEST_F(Painting, DrawingIsRetainedAndClippedByStyleAsItIsNow)
{
    const HWND main = make_main();
    const HWND child = make(child_style, {0, 0, 60, 60}, main, filled_with(red));
    ui.settle();
    const ClientDC dc(main);

    fill_color(dc, everywhere, green);
    EXPECT_EQ(ui.pixel(main, {70, 70}), green);
    EXPECT_EQ(ui.pixel(child, {5, 5}), red);
    EXPECT_NE(ui.pixel(main, {-1, 70}), green);

    SetWindowLong(main, GWL_STYLE, window_style(main) & ~WS_CLIPCHILDREN);
    // The same DC now paints over the child: clipping follows the window's style at the time of
    // drawing, not at the time the DC was obtained.
    fill_color(dc, everywhere, blue);
    EXPECT_EQ(ui.pixel(child, {5, 5}), blue);

    // The child is painted again after a parent that paints over it, even if it was up to date.
    InvalidateRect(main, nullptr, true);
    UpdateWindow(child);
    EXPECT_EQ(ui.pixel(child, {5, 5}), red);
    EXPECT_EQ(ui.pixel(main, {70, 70}), white);
}

TEST_F(Painting, AParentThatPaintsOverAClippingChildRepaintsItsChildrenToo)
{
    const HWND main = make(main_style & ~WS_CLIPCHILDREN, {0, 0, 300, 300}, {}, filled_with(blue));
    const HWND child = make(child_style | WS_CLIPCHILDREN, {0, 0, 200, 200}, main, filled_with(red));
    const HWND grandchild = make(child_style, {10, 10, 50, 50}, child, filled_with(green));
    ui.settle();
    EXPECT_EQ(ui.pixel(grandchild, {5, 5}), green);

    // The blue fill covers child and grandchild. Because child clips its children, its own red
    // fill does not touch the grandchild, which would stay blue if it were not invalidated as
    // well.
    InvalidateRect(main, nullptr, true);
    ui.settle();
    EXPECT_EQ(ui.pixel(child, {100, 100}), red);
    EXPECT_EQ(ui.pixel(grandchild, {5, 5}), green);
}

TEST_F(Painting, PlacingAChildWhilePaintingSettles)
{
    HWND child;
    // The handler takes child by reference, since main must exist first to be its parent.
    const HWND main = make(main_style & ~WS_CLIPCHILDREN, {0, 0, 300, 300}, {}, [&](const MSG& message) {
        if (message.message == WM_PAINT)
            SetWindowPos(child, HWND_TOP, 10, 10, 50, 50, SWP_SHOWWINDOW);
        return Answer{};
    });
    child = make(WS_CHILD, {}, main, filled_with(red));
    EXPECT_EQ(ui.pixel(main, {20, 20}), red);
    // Placing the child uncovers or covers parts of main; if that asked for another WM_PAINT each
    // time, painting would not end.
    EXPECT_LE(seen(main, {WM_PAINT}).size(), 2u);
}

TEST_F(Painting, RedrawOffHoldsPaintingBack)
{
    const HWND main = make_main();
    ui.settle();
    // The first painting is dropped from the log, so the single WM_PAINT below is the one held
    // back.
    log.clear();
    SendMessage(main, WM_SETREDRAW, false);
    fill_color(ClientDC(main), everywhere, red);
    InvalidateRect(main, nullptr, false);
    EXPECT_EQ(ui.pixel(main, {5, 5}), white);
    EXPECT_THAT(seen(main, {WM_PAINT}), IsEmpty());

    SendMessage(main, WM_SETREDRAW, true);
    UpdateWindow(main);
    EXPECT_EQ(seen(main, {WM_PAINT}).size(), 1u);
}

TEST_F(Painting, ScrollingCopiesPixelsAndMovesChildren)
{
    const HWND main = make_main();
    const HWND child = make(child_style, {100, 100, 120, 120}, main, filled_with(green));
    ui.settle();
    fill_color(ClientDC(main), {0, 50, 10, 60}, red);
    const RECT client = GetClientRect(main);

    ScrollWindow(main, 0, -30, nullptr, nullptr);
    // Moving the content up by 30 uncovers exactly the lowest 30 rows, from bottom - 30 onward.
    EXPECT_TRUE(update_region(main).contains({5, client.bottom - 30}));
    EXPECT_FALSE(update_region(main).contains({5, client.bottom - 31}));
    EXPECT_EQ(MAKEPOINT(seen(child, {WM_MOVE}).back().lParam), (POINT{100, 70}));
    // The red strip moved from 50 to 60 up to 20 to 30, and the child from 100 to 70.
    EXPECT_EQ(ui.pixel(main, {5, 25}), red);
    EXPECT_EQ(ui.pixel(main, {5, 55}), white);
    EXPECT_EQ(ui.pixel(main, {110, 80}), green);
    EXPECT_EQ(ui.pixel(main, {110, 110}), white);
}

TEST_F(Painting, TheCaretBlinksOverThePixelsWithoutTouchingThem)
{
    const HWND main = make_main();
    CreateCaret(main, {}, 2, 16);
    SetCaretPos(10, 10);
    EXPECT_EQ(ui.pixel(main, {10, 10}), white);
    ShowCaret(main);
    EXPECT_EQ(ui.pixel(main, {10, 10}), RGB(0, 0, 0));
    // The screen shows the caret in black, but the window's own pixels under it are still white.
    EXPECT_EQ(GetPixel(ClientDC(main), 10, 10), white);
    ui.advance(600);
    EXPECT_EQ(ui.pixel(main, {10, 10}), white);
}

TEST_F(Painting, APrivateDCKeepsItsFont)
{
    const HWND main = make_main();
    // The style belongs to the window class, so the old value is kept and put back at the end for
    // other windows of that class.
    const uint16_t style = SetClassWord(main, GCW_STYLE, CS_OWNDC);
    SelectObject(ClientDC(main), GetStockObject(ANSI_FIXED_FONT));
    ui.settle();
    // SelectObject returns the font it replaces, which shows that the DC kept it after the first
    // ClientDC was released.
    EXPECT_EQ(SelectObject(ClientDC(main), GetStockObject(SYSTEM_FONT)), GetStockObject(ANSI_FIXED_FONT));
    SetClassWord(main, GCW_STYLE, style);
}

} // namespace
} // namespace kv::test
