// Lines, focus rectangles and borders.
#include "gf/window/drawing.h"

#include "platform/gdi/bitmap.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/scoped.h"
#include "platform/gdi/text_out.h"
#include "platform/user/system.h"

namespace kv {
namespace {

// Draws lines, focus rectangles and borders on a device context, and measures labels. Most borders
// are built from draw_ring, which paints a ring one pixel wide in two colors. The borders lie
// outside the rectangle they are given, so the content is not painted over, but the caller needs
// room around it. Changes to the device context are undone by scoped objects when a function
// returns.
constexpr COLORREF black = RGB(0, 0, 0);
constexpr COLORREF white = RGB(255, 255, 255);

// The one-pixel ring just inside a rectangle.
void draw_ring(HDC dc, const RECT& ring, COLORREF top_left, COLORREF bottom_right)
{
    // The order decides the corners: the bottom and right edges come last, so the top right and
    // bottom left pixels take the bottom_right color.
    fill_color(dc, {ring.left, ring.top, ring.right, ring.top + 1}, top_left);
    fill_color(dc, {ring.left, ring.top, ring.left + 1, ring.bottom}, top_left);
    fill_color(dc, {ring.left, ring.bottom - 1, ring.right, ring.bottom}, bottom_right);
    fill_color(dc, {ring.right - 1, ring.top, ring.right, ring.bottom}, bottom_right);
}

void draw_shadow_box(HDC dc, const RECT& rect)
{
    draw_ring(dc, rect.inflated(1, 1), black, black);
    // A strip three pixels wide beside the ring, starting lower than the box so that it looks like
    // a shadow. For {10, 10, 50, 30} it covers x 51 to 53 and y 12 to 33; the strip below ends at
    // x 50, so the two meet without overlapping.
    fill_color(dc, {rect.right + 1, rect.top + 2, rect.right + 4, rect.bottom + 4}, black);
    fill_color(dc, {rect.left + 1, rect.bottom + 1, rect.right + 1, rect.bottom + 4}, black);
}

void draw_resize_frame(HDC dc, const RECT& rect)
{
    const RECT inner = rect.inflated(1, 1);
    const RECT outer = inner.inflated(GetSystemMetrics(SM_CXFRAME), GetSystemMetrics(SM_CYFRAME));
    const SavedDC saved(dc);
    // Keeps the fills off the content, which lets the frame be painted as whole rectangles. The
    // saved state brings the old clipping back.
    ExcludeClipRect(dc, rect);
    fill_color(dc, outer, GetSysColor(COLOR_INACTIVEBORDER));
    draw_ring(dc, inner, black, black);
    draw_ring(dc, outer, black, black);

    // The ticks that set off the corners run right across, under the excluded middle.
    if (const int grip = GetSystemMetrics(SM_CYSIZE); 2 * grip < rect.height()) {
        for (const int y : {rect.top + grip, rect.bottom - grip})
            fill_color(dc, {outer.left, y, outer.right, y + 1}, black);
    }
    // Ticks are drawn only if two grips leave a gap between them: with a grip of 18, a width of 36
    // gets none and 37 does.
    if (const int grip = GetSystemMetrics(SM_CXSIZE); 2 * grip < rect.width()) {
        for (const int x : {rect.left + grip, rect.right - grip})
            fill_color(dc, {x, outer.top, x + 1, outer.bottom}, black);
    }
}

} // namespace

SIZE gf_text_extent(HDC dc, std::string_view label)
{
    // An empty label has no height either. The prefix mark is not shown as a character, so it is
    // taken out before measuring.
    return label.empty() ? SIZE{} : GetTextExtent(dc, without_prefix(label));
}

void gf_draw_line(HDC dc, POINT from, POINT to, COLORREF color)
{
    // The pen must be declared before its selection, so that it is deselected before it is
    // deleted.
    const Owned pen{CreatePen(PS_SOLID, 1, color)};
    const Selected use_pen{dc, pen};
    MoveTo(dc, from.x, from.y);
    LineTo(dc, to.x, to.y);
}

void gf_draw_dotted_line(GfInstance& instance, HDC dc, POINT from, POINT to)
{
    const COLORREF paper = GetSysColor(COLOR_WINDOW);
    // Black on any window color except black itself, where it would not show.
    const COLORREF ink = paper == black ? white : black;
    if (instance.view->printing)
        return gf_draw_line(dc, from, to, ink);

    constexpr int side = 8;
    constexpr uint8_t checkers[] = {0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0};
    const Owned pattern{CreateBitmap(side, side, 1, 1, checkers)};
    const Owned brush{CreatePatternBrush(pattern)};
    const SavedDC saved(dc);
    // A monochrome pattern brush takes its two colors from the text and background colors of the
    // device context, so they must be set before the fill.
    SetTextColor(dc, ink);
    SetBkColor(dc, paper);
    // Equal y values make a horizontal line; anything else is drawn as a vertical one at from.x,
    // and to.x is ignored.
    FillRect(
        dc, from.y == to.y ? RECT{from.x, from.y, to.x, from.y + 1} : RECT{from.x, from.y, from.x + 1, to.y}, brush);
}

void gf_draw_focus_rect(GfInstance& instance, HDC dc, const RECT& rect)
{
    if (gf_in_preview(instance) || instance.read_only)
        return;
    const SavedDC saved(dc);
    // DrawFocusRect combines its pattern with what is on the screen, so a second call with the
    // same rectangle removes it. Fixed colors make both calls act alike, whatever the device
    // context held before.
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, white);
    SetTextColor(dc, black);
    DrawFocusRect(dc, rect);
}

void gf_draw_border(HDC dc, GfBorder border, const RECT& rect)
{
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    switch (border) {
    case GfBorder::Shadow:
        return draw_shadow_box(dc, rect);
    case GfBorder::Box:
        return draw_ring(dc, rect.inflated(1, 1), black, black);
    case GfBorder::Resize:
        return draw_resize_frame(dc, rect);
    case GfBorder::Underline:
        fill_color(dc, {rect.left, rect.bottom + 1, rect.right, rect.bottom + 2}, black);
        return;
    case GfBorder::Lowered:
        draw_ring(dc, rect.inflated(2, 2), shadow, light);
        return draw_ring(dc, rect.inflated(1, 1), shadow, GetSysColor(COLOR_BTNFACE));
    case GfBorder::Raised:
        // Both rings start at the same top left corner, so the light edge is one pixel wide and
        // the shadow at the right and bottom two.
        draw_ring(dc, {rect.left - 1, rect.top - 1, rect.right + 2, rect.bottom + 2}, light, shadow);
        return draw_ring(dc, rect.inflated(1, 1), light, shadow);
    default:
        return;
    }
}

} // namespace kv
