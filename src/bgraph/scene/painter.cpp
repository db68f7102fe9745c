/*
 * Turns a graph's colours, line styles and symbols into GDI calls on one DC. Each drawing method
 * selects the pen, brush and background mode it needs, so the calls can come in any order. Pens
 * and brushes come from two caches that live as long as the painter, and the handles stay owned by
 * it. Markers are scaled from unit shapes in a table that is indexed by symbol.
 */
#include "bgraph/scene/painter.h"

#include "platform/gdi/draw.h"
#include "platform/gdi/region.h"

#include <algorithm>
#include <vector>

namespace kv {

namespace {

constexpr COLORREF black = RGB(0, 0, 0);
constexpr COLORREF white = RGB(255, 255, 255);
// Fills 1 to 6 are hatches and stand for the GDI hatch styles 0 to 5. Other values give a solid
// brush.
constexpr int hatch_count = 6;

// Markers are shapes rather than bitmaps, so that they are as sharp on paper as on the screen.
// Their points lie on a square grid of -1..1.
constexpr POINT box_corners[] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
constexpr POINT up_corners[] = {{0, -1}, {1, 1}, {-1, 1}};
constexpr POINT down_corners[] = {{-1, -1}, {1, -1}, {0, 1}};
constexpr POINT diamond_corners[] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
// The first half is a cross, the second a plus, and the whole a star.
constexpr POINT spoke_ends[] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}, {0, -1}, {1, 0}, {0, 1}, {-1, 0}};

enum class MarkerInk { hollow, solid, spokes };

// How a marker is drawn: outlined, filled, or as lines from its centre.
struct Marker {
    MarkerInk ink;
    std::span<const POINT> points; // none for a circle
};

// In the order of BgrSymbol, from its first marker on.
constexpr Marker markers[] = {
    {MarkerInk::hollow, box_corners},
    {MarkerInk::spokes, std::span(spoke_ends).first(4)},
    {MarkerInk::spokes, spoke_ends},
    {MarkerInk::hollow, up_corners},
    {MarkerInk::hollow, down_corners},
    {MarkerInk::hollow, {}},
    {MarkerInk::hollow, diamond_corners},
    {MarkerInk::solid, box_corners},
    {MarkerInk::solid, down_corners},
    {MarkerInk::solid, up_corners},
    {MarkerInk::solid, diamond_corners},
    {MarkerInk::solid, {}},
    {MarkerInk::spokes, std::span(spoke_ends).last(4)},
};

} // namespace

// The DC's state is saved in the initializer list, before the body changes anything, so these
// settings are undone as well.
BgrPainter::BgrPainter(HDC dc)
    : dc_(dc)
    , is_monochrome_(GetDeviceCaps(dc, NUMCOLORS) == 2)
    , saved_(dc)
{
    SetROP2(dc, R2_COPYPEN);
    SetPolyFillMode(dc, WINDING);
}

// A lookup adds an empty entry that is then filled, so each colour and style is created once. The
// style's number is passed to GDI as the pen style, and width 0 gives a line one pixel wide at any
// scale.
HPEN BgrPainter::pen(COLORREF color, BgrLineStyle style)
{
    Owned<HPEN>& known = pens_[{color, style}];
    if (!known)
        known = Owned{CreatePen(static_cast<int>(style), 0, color)};
    return known;
}

// Cached by colour and fill. Fill 3, for example, becomes hatch style 2.
HBRUSH BgrPainter::brush(COLORREF color, int fill)
{
    Owned<HBRUSH>& known = brushes_[{color, fill}];
    if (!known)
        known = Owned{fill >= 1 && fill <= hatch_count ? CreateHatchBrush(fill - 1, color) : CreateSolidBrush(color)};
    return known;
}

// Transparent and white become white. A palette colour gets a black hatch by its index, repeating
// after six: index 7 gives 7 % 6 + 1 = 2. Other colours get hatch 1 or 2 by whether their red
// value is even or odd.
HBRUSH BgrPainter::monochrome_brush(BgrColor color)
{
    if ((color & bgr_transparent) || bgr_rgb(color) == white)
        return brush(white, bgr_solid_fill);
    for (int index = 0; index < bgr_palette_size; ++index) {
        if (bgr_pie_colour(index) == bgr_rgb(color))
            return brush(black, index % hatch_count + 1);
    }
    return brush(black, GetRValue(bgr_rgb(color)) % 2 + 1);
}

void BgrPainter::polygon(std::span<const POINT> points, const BgrColorSet& colors, BgrColorRole role)
{
    const COLORREF ink = bgr_rgb(colors.background);
    // The mask drops any flag bits above the three colour bytes.
    const COLORREF ground = colors.get(role) & white;
    const bool is_hatched = colors.fill >= 1 && colors.fill <= hatch_count;
    if (is_monochrome_)
        SelectObject(dc_, monochrome_brush(colors.get(role)));
    else
        SelectObject(dc_, is_hatched ? brush(ink, colors.fill) : brush(ground, bgr_solid_fill));
    SelectObject(dc_, pen(ink, BgrLineStyle::solid));
    // With an opaque background, the gaps of a hatch are filled with the background colour instead
    // of showing what lies beneath.
    SetBkMode(dc_, OPAQUE);
    SetBkColor(dc_, is_monochrome_ ? white : ground);
    Polygon(dc_, points);
}

void BgrPainter::polyline(std::span<const POINT> points, BgrColor color, BgrLineStyle style)
{
    SelectObject(dc_, pen(bgr_rgb(color), style));
    // The gaps of a dashed line let the shapes beneath show through.
    SetBkMode(dc_, TRANSPARENT);
    Polyline(dc_, points);
}

void BgrPainter::marker(const RECT& box, BgrSymbol symbol, BgrColor color)
{
    // The first marker has the number 1. The symbol must be one that bgr_is_drawn accepts, or the
    // index leaves the table; BgrScene::add_marker checks this.
    const Marker& shape = markers[static_cast<int>(symbol) - 1];
    const POINT centre = box.center();
    // At least 1, so that the smallest box still gives a visible shape.
    const int radius = std::max(box.width() / 2, 1);
    SelectObject(dc_, pen(bgr_rgb(color), BgrLineStyle::solid));
    SelectObject(
        dc_, shape.ink == MarkerInk::solid ? brush(bgr_rgb(color), bgr_solid_fill) : GetStockObject(NULL_BRUSH));

    std::vector<POINT> points;
    for (const POINT point : shape.points) {
        // A spoke goes to its end and back to the centre, so one polyline draws them all. With a
        // radius of 3, the end 1,-1 lies three pixels right of the centre and three above it.
        points.push_back(centre + POINT{point.x * radius, point.y * radius});
        if (shape.ink == MarkerInk::spokes)
            points.push_back(centre);
    }
    if (points.empty())
        Ellipse(dc_, RECT::at(centre, {1, 1}).inflated(radius, radius));
    else if (shape.ink == MarkerInk::spokes)
        Polyline(dc_, points);
    else
        Polygon(dc_, points);
}

// The gaps of a hatched background are white. The frame comes after the fill, which would
// otherwise cover it.
void BgrPainter::background(const RECT& area, const BgrColorSet& colors, bool framed)
{
    SetBkMode(dc_, OPAQUE);
    SetBkColor(dc_, white);
    FillRect(dc_, area, brush(bgr_rgb(colors.background), colors.fill));
    if (framed)
        FrameRect(dc_, area, brush(bgr_rgb(colors.color), bgr_solid_fill));
}

} // namespace kv
