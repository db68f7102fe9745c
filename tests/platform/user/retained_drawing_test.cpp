// Drawing outside WM_PAINT, as design surfaces do it: outlines, handles and tab numbers put on the
// retained pixels through GetDC and GetWindowDC, and taken off again exactly.
#include "platform/controls/controls.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/region.h"
#include "platform/gdi/scoped.h"
#include "platform/gdi/text_out.h"
#include "platform/user/paint.h"
#include "probe.h"

namespace kv::test {
namespace {

using RetainedDrawing = ProbeTest;

constexpr COLORREF red = RGB(255, 0, 0);
constexpr COLORREF white = RGB(255, 255, 255);
constexpr COLORREF black = RGB(0, 0, 0);

// Every pixel of the window, frame included, as a user sees it now.
std::vector<Pixel> pixels_of(HWND window)
{
    // The whole window is measured, because a window DC has its origin at the corner of the frame
    // and not of the client area.
    const RECT rect = GetWindowRect(window);
    const HDC dc = GetWindowDC(window);
    const MemoryDC copy(dc, {rect.width(), rect.height()});
    BitBlt(copy, 0, 0, rect.width(), rect.height(), dc, 0, 0, SRCCOPY);
    ReleaseDC(window, dc);
    const auto pixels = bitmap_pixels(copy.bitmap())->pixels();
    // The pixels are copied out, since the bitmap they lie in goes away with the memory DC on
    // return.
    return {pixels.begin(), pixels.end()};
}

// A surface that drags a dotted XOR outline, as a painter's selection does: the outline goes where
// the pointer is, is taken off before each move, and is gone when the button is let go.
struct RubberBand {
    POINT anchor{};
    // The corner of the outline now on the screen, or empty when no drag is going on.
    std::optional<POINT> shown;

    // Both rectangles are drawn in modes that undo themselves, so a second call with the same
    // anchor and corner restores the pixels. Drawing and erasing are therefore the same call.
    void draw(HWND surface, POINT corner) const
    {
        // Window coordinates: the surface's client starts inside its frame.
        POINT origin{};
        ClientToScreen(surface, origin);
        const RECT frame = GetWindowRect(surface);
        // If the frame is at (20, 20) and the client area starts at (24, 50) on the screen, the
        // offset is (4, 30), and client point (0, 0) is drawn there.
        const POINT offset{origin.x - frame.left, origin.y - frame.top};
        const HDC dc = GetWindowDC(surface);
        SetROP2(dc, R2_XORPEN);
        const HPEN pen = CreatePen(PS_DOT, 1, white);
        SelectObject(dc, pen);
        // Without the null brush the rectangle would also be filled, and the inside would change
        // along with the edge.
        SelectObject(dc, GetStockObject(NULL_BRUSH));
        Rectangle(dc, anchor.x + offset.x, anchor.y + offset.y, corner.x + offset.x, corner.y + offset.y);
        // R2_NOT inverts what is there whatever the pen's colour, so this inner outline, 2 pixels
        // further in, shows on any background.
        SetROP2(dc, R2_NOT);
        SelectObject(dc, GetStockObject(BLACK_PEN));
        Rectangle(
            dc, anchor.x + offset.x + 2, anchor.y + offset.y + 2, corner.x + offset.x - 2, corner.y + offset.y - 2);
        // The DC is given back before the pen is deleted, so the pen is no longer in use by then.
        ReleaseDC(surface, dc);
        DeleteObject(pen);
    }

    Answer handle(const MSG& message)
    {
        const POINT point = MAKEPOINT(message.lParam);
        switch (message.message) {
        case WM_LBUTTONDOWN:
            // With the capture set, moves and the release come to the surface even when the
            // pointer is over one of its controls or outside the window.
            SetCapture(message.hwnd);
            anchor = point;
            draw(message.hwnd, point);
            shown = point;
            return 0;
        case WM_MOUSEMOVE:
            // A move without a drag has nothing to erase and goes to the default procedure.
            if (!shown)
                return Answer{};
            // The old outline can be taken off only with the very corner it was drawn with, so
            // shown must be kept in step with each drawing.
            draw(message.hwnd, *shown);
            draw(message.hwnd, point);
            shown = point;
            return 0;
        case WM_LBUTTONUP:
            if (shown)
                draw(message.hwnd, *shown);
            shown.reset();
            ReleaseCapture();
            return 0;
        default:
            return Answer{};
        }
    }
};

TEST_F(RetainedDrawing, AnXorOutlineShowsOverControlsAndIsUndoneToTheLastPixel)
{
    RubberBand band;
    const HWND surface = make(main_style, {20, 20, 520, 380}, {}, [&](const MSG& m) { return band.handle(m); });
    const auto add = [&](std::string_view kind, std::string_view text, uint32_t style, RECT place) {
        return CreateWindow(kind, text, WS_CHILD | WS_VISIBLE | style, place.left, place.top, place.width(),
            place.height(), surface, child_id(100));
    };
    const HWND button = add("button", "Push", BS_PUSHBUTTON, {40, 40, 140, 70});
    const HWND edit = add("edit", "some text", WS_BORDER, {40, 90, 240, 114});
    const HWND list = add("listbox", "", WS_BORDER | WS_VSCROLL, {260, 40, 400, 160});
    list_add(list, "first");
    list_add(list, "second");
    add("static", "Label", SS_LEFT, {40, 130, 140, 150});
    add("button", "Check", BS_AUTOCHECKBOX, {40, 170, 160, 190});
    ui.settle();
    // Taken after the window has settled, so that no painting still due can be mistaken for a
    // leftover of the outline.
    const std::vector<Pixel> before = pixels_of(surface);

    // The outline's inner edge runs through the button and the list, which clip the surface's own painting.
    const COLORREF face = ui.pixel(button, {5, 17});
    const COLORREF item = ui.pixel(list, {5, 16});
    // The drag starts at y 55, which puts the inner edge at 57. That is row 17 of the button,
    // whose top is at 40, and row 16 of the list, which starts one pixel lower inside its border.
    ui.move_mouse(surface, {20, 55});
    ui.mouse_down();
    for (POINT corner : {POINT{100, 80}, POINT{300, 120}, POINT{330, 200}, POINT{450, 250}})
        ui.move_mouse(surface, corner);
    ui.screenshot("xor_outline_over_controls", surface);
    const auto inverted = [](COLORREF color) { return color ^ 0xFFFFFF; };
    EXPECT_EQ(ui.pixel(button, {5, 17}), inverted(face));
    EXPECT_EQ(ui.pixel(list, {5, 16}), inverted(item));
    // This point in the edit lies inside the outline and off its edges, so it must not have
    // changed.
    EXPECT_EQ(ui.pixel(edit, {50, 5}), white);

    ui.mouse_up();
    // Compared inside EXPECT_TRUE, so a failure does not print two whole windows of pixels.
    EXPECT_TRUE(pixels_of(surface) == before);
}

TEST_F(RetainedDrawing, MarksOverControlsStayUntilTheControlPaintsAgain)
{
    const HWND surface = make_main();
    const HWND button =
        CreateWindow("button", "OK", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 50, 50, 80, 30, surface, child_id(1));
    ui.settle();

    // A tab number goes on the control's corner through the surface's window DC.
    const POINT corner = map_point(button, {}, {0, 0});
    // The corner is in screen coordinates, while a window DC counts from the frame's corner, hence
    // the subtraction below.
    const RECT frame = GetWindowRect(surface);
    const HDC dc = GetWindowDC(surface);
    fill_color(dc, RECT::at({corner.x - frame.left, corner.y - frame.top}, {12, 12}), red);
    ReleaseDC(surface, dc);
    ui.settle();
    EXPECT_EQ(ui.pixel(button, {3, 3}), red);

    // A client DC of a surface that clips its children leaves them alone; one that does not, draws on them.
    fill_color(ClientDC(surface), {0, 0, 200, 200}, black);
    EXPECT_EQ(ui.pixel(button, {3, 3}), red);
    EXPECT_EQ(ui.pixel(surface, {10, 10}), black);
    // The style is changed before the next client DC is taken, so that DC is made without the
    // clipping.
    SetWindowLong(surface, GWL_STYLE, window_style(surface) & ~WS_CLIPCHILDREN);
    InvertRect(ClientDC(surface), {0, 0, 200, 200});
    // Inverting red (255, 0, 0) gives (0, 255, 255), which shows that the button was drawn on; the
    // black surface turns white.
    EXPECT_EQ(ui.pixel(button, {3, 3}), RGB(0, 255, 255));
    EXPECT_EQ(ui.pixel(surface, {10, 10}), white);

    // Once the button paints itself again the mark is gone, in its first colour and in its
    // inverted one.
    InvalidateRect(button, nullptr, true);
    UpdateWindow(button);
    EXPECT_NE(ui.pixel(button, {3, 3}), RGB(0, 255, 255));
    EXPECT_NE(ui.pixel(button, {3, 3}), red);
}

TEST_F(RetainedDrawing, UpdateRegionsAreExactAndUpdateWindowPaintsBeforeItReturns)
{
    std::vector<RECT> painted;
    const HWND surface = make_main([&](const MSG& message) {
        if (message.message != WM_PAINT)
            return Answer{};
        // The paint DC also validates the update region. A handler that answered WM_PAINT without
        // it would be sent the message again and again.
        const PaintDC dc(message.hwnd);
        painted.push_back(dc.area());
        return Answer{0};
    });
    ui.settle();
    // Drops the painting that came with the window's first showing.
    painted.clear();

    const RECT a{10, 10, 30, 20};
    const RECT b{50, 40, 60, 90};
    InvalidateRect(surface, &a, false);
    InvalidateRect(surface, &b, false);
    // A bite of 5 by 10 out of the right edge of b. It leaves the bounds of the update region as
    // they were.
    const RECT middle{55, 50, 60, 60};
    ValidateRect(surface, &middle);
    // GetUpdateRgn fills a region that already exists, so an empty one is made first.
    const Owned region{CreateRectRgn(0, 0, 0, 0)};
    ASSERT_TRUE(GetUpdateRgn(surface, region, false));
    // The region covers 200 + 500 - 50 = 650 pixels, while its bounds cover 50 by 80, or 4000.
    // Comparing regions catches an update area that has been rounded up to its bounds.
    Region expected(a);
    expected.unite(Region(b)).subtract(middle);
    EXPECT_EQ(*find_region(region), expected);
    RECT bounds;
    GetUpdateRect(surface, &bounds, false);
    EXPECT_EQ(bounds, (RECT{10, 10, 60, 90}));

    UpdateWindow(surface);
    // Checked before messages are pumped again, so the painting must have happened inside
    // UpdateWindow.
    ASSERT_EQ(painted.size(), 1u);
    EXPECT_EQ(painted[0], (RECT{10, 10, 60, 90}));
    EXPECT_FALSE(GetUpdateRect(surface, nullptr, false));
    // Nothing is left to paint, so settling must not add a second entry.
    ui.settle();
    EXPECT_EQ(painted.size(), 1u);
}

TEST_F(RetainedDrawing, HatchBrushesLineUpWithTheWindowAndDrawOnlyTheirLines)
{
    const HWND surface = make_main();
    ui.settle();
    const ClientDC dc(surface);
    // In opaque mode the gaps between the hatch lines would be filled with the background colour.
    SetBkMode(dc, TRANSPARENT);
    const Owned hatch{CreateHatchBrush(HS_HORIZONTAL, red)};
    FillRect(dc, {0, 0, 40, 40}, hatch);
    const Owned cross{CreateHatchBrush(HS_CROSS, red)};
    FillRect(dc, {100, 0, 140, 40}, cross);
    std::vector<int> lines;
    for (int y = 0; y < 40; ++y) {
        if (ui.pixel(surface, {5, y}) == red)
            lines.push_back(y);
        EXPECT_TRUE(ui.pixel(surface, {5, y}) == red || ui.pixel(surface, {5, y}) == white);
    }
    ASSERT_EQ(lines.size(), 5u);
    for (size_t line = 1; line < lines.size(); ++line)
        EXPECT_EQ(lines[line] - lines[line - 1], 8);
    int crossed = 0;
    // The row just below a horizontal line meets only the vertical ones, 40 / 8 = 5 of them; on
    // the line itself the whole row would be red. Taking the row from the first hatch works
    // because both brushes line up with the window.
    for (int x = 100; x < 140; ++x)
        crossed += ui.pixel(surface, {x, lines[0] + 1}) == red;
    EXPECT_EQ(crossed, 5);
}

} // namespace
} // namespace kv::test
