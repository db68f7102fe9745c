// The sheet of paper that the preview shows, with its margins and its four rulers.
#include "gf/window/page_setup.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/scoped.h"
#include "platform/gdi/text_out.h"
#include "platform/kernel/profile.h"
#include "platform/user/look.h"

namespace kv {
namespace {

constexpr COLORREF black = RGB(0, 0, 0);
constexpr COLORREF white = RGB(255, 255, 255);
constexpr COLORREF margin_color = RGB(0, 0, 255);
constexpr int sixteenths = 16;
constexpr int millimetres_per_centimetre = 10;
constexpr int number_points = 7;
// Counted in preview pixels. A ruler with less room than this for each tick draws only every half
// centimetre or half inch.
constexpr int least_tick_spacing = 2;

bool uses_metric_rulers(const GfInstance& instance)
{
    // The system stores 0 for metric and 1 for inches. The same 1 is passed as the default, so a
    // profile without the entry gives inches. It is asked only when the instance's units are
    // neither centimetres nor inches.
    constexpr int measures_in_inches = 1;
    if (instance.units == GfUnits::Centimetres || instance.units == GfUnits::Inches)
        return instance.units == GfUnits::Centimetres;
    return GetProfileInt("intl", "iMeasure", measures_in_inches) != measures_in_inches;
}

// A pair of rulers on opposite sides of the paper.
struct Rulers {
    HDC dc;
    RECT paper;
    int size;
    bool metric;
    bool upright;

    // Coordinates are given along the rulers and across them.
    RECT box(int along, int across, int length, int depth) const
    {
        // An upright ruler swaps both the offsets and the sizes, so `draw` can work out one set of
        // numbers for both directions. A negative `across` lies outside the near edge of the
        // paper.
        return upright ? RECT::at({paper.left + across, paper.top + along}, {depth, length})
                       : RECT::at({paper.left + along, paper.top + across}, {length, depth});
    }

    // `true_length` is that of the paper at full size, in screen pixels.
    void draw(int true_length) const
    {
        // The number of ticks comes from the full size, not from the preview. At 96 dpi, 816
        // pixels give 816 * 16 / 96 = 136 sixteenths of an inch, or 215 whole millimetres.
        const int count = metric ? true_length * 254 / 10 / screen_dpi : true_length * sixteenths / screen_dpi;
        const int per_number = metric ? millimetres_per_centimetre : sixteenths;
        const int length = upright ? paper.height() : paper.width();
        const int breadth = upright ? paper.width() : paper.height();
        const bool crowded = length < count * least_tick_spacing;
        // Testing `count` here keeps paper too short for one tick away from the division below.
        // The crowded step of 5 or 8 still lands on every numbered tick.
        for (int tick = 0; count > 0 && tick <= count; tick += crowded ? per_number / 2 : 1) {
            // Each position is worked out from the start, so rounding does not add up along the
            // ruler. The product is 64 bits wide because it is formed before the division.
            const int at = static_cast<int>(int64_t{tick} * length / count);
            const int depth = gf_ruler_tick_length(tick, metric, size);
            fill_color(dc, box(at, -depth, 1, depth), black);
            fill_color(dc, box(at, breadth, 1, depth), black);
            if (tick > 0 && tick % per_number == 0) {
                // The box ends one pixel before the tick and fills the outer half of the ruler.
                // Tick 0 gets no number.
                draw_number(tick / per_number, box(at - size - 1, -size, size, size / 2));
                draw_number(tick / per_number, box(at - size - 1, breadth + size / 2, size, size / 2));
            }
        }
    }

    void draw_number(int number, const RECT& place) const
    {
        // Either alignment puts the number against its tick: to the left of it on a horizontal
        // ruler, above it on an upright one.
        const unsigned alignment = upright ? DT_CENTER | DT_BOTTOM : DT_RIGHT | DT_VCENTER;
        DrawText(dc, std::to_string(number), place, alignment | DT_SINGLELINE | DT_NOCLIP);
    }
};

} // namespace

int gf_ruler_size(const GfInstance& instance)
{
    // This is 18 pixels at 96 dpi. Without rulers it is 0, and the paper then fills the whole page
    // rectangle.
    return instance.print.preview_rulers ? screen_dpi * 3 / sixteenths : 0;
}

int gf_ruler_tick_length(int tick, bool metric, int ruler_size)
{
    if (tick % (metric ? millimetres_per_centimetre : sixteenths) == 0)
        return ruler_size * 7 / 8;
    // The shares are sixteenths of three quarters of the ruler, so they stay shorter than a
    // numbered tick. For a size of 18, a half inch gets 13 * 15 / 16 = 12 pixels and a numbered
    // tick 15.
    const auto share = [&](int parts) { return ruler_size * 3 / 4 * parts / sixteenths; };
    if (metric)
        return share(tick % 5 == 0 ? 12 : 6);
    if (tick % 4 == 0)
        return share(tick % 8 == 0 ? 15 : 12);
    return share(tick % 2 == 0 ? 9 : 6);
}

void gf_draw_rulers(GfInstance& instance, GfPaint& paint)
{
    const GfWindowState& view = *instance.view;
    const POINT corner{-static_cast<int>(view.pane(GfPane::Left).position), -static_cast<int>(view.page_vpos)};
    const RECT page = RECT::at(corner, {view.page_width, view.page_height});
    const int size = gf_ruler_size(instance);
    const RECT paper = page.inflated(-size, -size);
    fill_color(paint.dc, paper, white);
    frame_solid(paint.dc, paper, black);
    // The margins are measured from the page rectangle, not from the paper inside it, and are
    // drawn with or without rulers.
    frame_solid(paint.dc,
        {page.left + view.origin_x - 1, page.top + view.origin_y - 1, page.right - view.right_margin + 1,
            page.bottom - view.bottom_margin + 1},
        margin_color);
    if (size == 0)
        return;

    const Owned font{CreateFontIndirect({.lfHeight = -(screen_dpi * number_points / 72),
        .lfWeight = FW_NORMAL,
        .lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS,
        .lfFaceName = "Arial"})};
    // Declared after the font, so it is destroyed first: the DC gets its old font back before this
    // one is deleted.
    const SavedDC saved{paint.dc};
    SelectObject(paint.dc, font);
    SetTextColor(paint.dc, black);
    SetBkMode(paint.dc, TRANSPARENT);
    const bool metric = uses_metric_rulers(instance);
    Rulers{paint.dc, paper, size, metric, false}.draw(view.paper_size.cx);
    Rulers{paint.dc, paper, size, metric, true}.draw(view.paper_size.cy);
}

} // namespace kv
