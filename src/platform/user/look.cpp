/*
 * Draws the shared bevels, glyphs and labels straight onto a DC, keeping no state between calls
 * and reading the system colours at each drawing. Shapes are built from solid fills, and only
 * labels go through DrawText. An edge is drawn ring by ring from the outside in, and the rectangle
 * left over is handed on: the button face fills it, and the arrow button centres its glyph in it.
 */
#include "platform/user/look.h"

#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/text_out.h"
#include "platform/kernel/text.h"
#include "platform/user/system.h"

#include <algorithm>

namespace kv {

namespace {

// A one-pixel ring, by the system colours of its lit and its shaded sides.
struct Ring {
    int top_left;
    int bottom_right;
};

// Rings are listed from the outside in. Only the first ring_count are meant: a thin edge leaves
// the second one zeroed, and zero is itself a valid colour index.
struct EdgeStyle {
    Edge edge;
    int ring_count;
    Ring rings[2];
};

// Each Edge value needs an entry here, because draw_edge uses the result of its search without
// checking for a miss.
constexpr EdgeStyle edge_styles[] = {
    {Edge::raised, 2, {{COLOR_BTNHIGHLIGHT, COLOR_WINDOWFRAME}, {COLOR_BTNFACE, COLOR_BTNSHADOW}}},
    {Edge::pressed, 2, {{COLOR_WINDOWFRAME, COLOR_BTNHIGHLIGHT}, {COLOR_BTNSHADOW, COLOR_BTNFACE}}},
    {Edge::sunken, 2, {{COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT}, {COLOR_WINDOWFRAME, COLOR_BTNFACE}}},
    {Edge::etched, 2, {{COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT}, {COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW}}},
    {Edge::thin_raised, 1, {{COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW}}},
    {Edge::thin_sunken, 1, {{COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT}}},
};

// The top and left lines stop one pixel short, so the top right and bottom left corners take the
// bottom_right colour. In a 10 by 10 rectangle the top line covers x 0 to 8, and the right one
// owns x 9 from top to bottom.
void draw_ring(HDC dc, const RECT& rect, COLORREF top_left, COLORREF bottom_right)
{
    if (rect.empty())
        return;
    fill_color(dc, {rect.left, rect.top, rect.right - 1, rect.top + 1}, top_left);
    fill_color(dc, {rect.left, rect.top, rect.left + 1, rect.bottom - 1}, top_left);
    fill_color(dc, {rect.left, rect.bottom - 1, rect.right, rect.bottom}, bottom_right);
    fill_color(dc, {rect.right - 1, rect.top, rect.right, rect.bottom}, bottom_right);
}

POINT centred_in(const RECT& rect, SIZE size)
{
    // An odd pixel left over falls to the right or bottom: 7 in 16 starts at 4, leaving 5 after
    // it.
    return {rect.left + (rect.width() - size.cx) / 2, rect.top + (rect.height() - size.cy) / 2};
}

} // namespace

void fill_solid(HDC dc, const RECT& rect, COLORREF color)
{
    if (!rect.empty())
        fill_color(dc, rect, color);
}

void frame_solid(HDC dc, const RECT& rect, COLORREF color)
{
    draw_ring(dc, rect, color, color);
}

RECT draw_edge(HDC dc, const RECT& rect, Edge edge)
{
    const EdgeStyle& style = *std::ranges::find(edge_styles, edge, &EdgeStyle::edge);
    RECT inside = rect;
    for (const Ring& ring : std::span(style.rings, style.ring_count)) {
        draw_ring(dc, inside, GetSysColor(ring.top_left), GetSysColor(ring.bottom_right));
        inside = inside.inflated(-1, -1);
    }
    return inside;
}

RECT draw_button_face(HDC dc, const RECT& rect, bool pressed)
{
    const RECT face = draw_edge(dc, rect, pressed ? Edge::pressed : Edge::raised);
    fill_solid(dc, face, GetSysColor(COLOR_BTNFACE));
    // Only the place for the label moves; the face itself was filled unshifted.
    return pressed ? face.moved(1, 1) : face;
}

void draw_arrow(HDC dc, const RECT& rect, Arrow arrow, COLORREF color)
{
    constexpr int full_depth = 4;
    const bool is_vertical = arrow == Arrow::up || arrow == Arrow::down;
    const int along = is_vertical ? rect.height() : rect.width();
    const int across = is_vertical ? rect.width() : rect.height();
    // A triangle of depth d is 2d - 1 wide at its base, so a width of 5 allows depth 3. At depth 0
    // the loop draws nothing.
    const int depth = std::min({full_depth, along, (across + 1) / 2});
    const int base = 2 * depth - 1;
    const POINT origin = centred_in(rect, is_vertical ? SIZE{base, depth} : SIZE{depth, base});

    for (int step = 0; step < depth; ++step) {
        // Down and right start with the base and narrow; up and left start with the tip. At depth
        // 4 the insets run 0 to 3 or 3 to 0, and inset 3 leaves one pixel of the base of 7.
        const int inset = arrow == Arrow::down || arrow == Arrow::right ? step : depth - 1 - step;
        const RECT line =
            is_vertical ? RECT{inset, step, base - inset, step + 1} : RECT{step, inset, step + 1, base - inset};
        fill_color(dc, line.moved(origin.x, origin.y), color);
    }
}

void draw_check_mark(HDC dc, const RECT& rect, COLORREF color)
{
    // One column each, left to right. The lowest top, 4, plus the height of 3 just fills the 7 by
    // 7 square.
    constexpr int stroke_tops[] = {2, 3, 4, 3, 2, 1, 0};
    constexpr int stroke_height = 3;
    constexpr int size = std::size(stroke_tops);
    POINT column = centred_in(rect, {size, size});
    for (const int top : stroke_tops)
        fill_color(dc, RECT::at({column.x++, column.y + top}, {1, stroke_height}), color);
}

void draw_arrow_button(HDC dc, const RECT& rect, Arrow arrow, bool pressed, bool enabled)
{
    const RECT face = draw_button_face(dc, rect, pressed);
    if (!enabled)
        draw_arrow(dc, face.moved(1, 1), arrow, GetSysColor(COLOR_BTNHIGHLIGHT));
    draw_arrow(dc, face, arrow, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
}

void draw_label(HDC dc, std::string_view text, const RECT& rect, unsigned format, bool enabled)
{
    const int mode = SetBkMode(dc, TRANSPARENT);
    const COLORREF color = GetTextColor(dc);
    // The highlight copy goes first, so that the grey text covers it and leaves only a lit rim at
    // the lower right.
    if (!enabled) {
        SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
        DrawText(dc, text, rect.moved(1, 1), format);
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    }
    DrawText(dc, text, rect, format);
    SetTextColor(dc, color);
    SetBkMode(dc, mode);
}

char mnemonic_of(std::string_view label)
{
    // Stepping by two passes over a doubled '&' whole: "A && &b" gives 'B'. A lone '&' at the end
    // gives 0.
    for (size_t at = label.find('&'); at != label.npos && at + 1 < label.size(); at = label.find('&', at + 2)) {
        if (label[at + 1] != '&')
            return AnsiUpper(label[at + 1]);
    }
    return 0;
}

} // namespace kv
