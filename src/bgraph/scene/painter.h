// Draws filled shapes, lines and markers in a graph's colours. One object serves one painting on one
// DC: it makes each pen and brush once, and leaves the DC as it found it. A monochrome device gets
// hatches in place of colours.
#pragma once

#include "bgraph/model/colors.h"
#include "platform/gdi/scoped.h"

#include <map>
#include <span>

namespace kv {

class BgrPainter {
public:
    explicit BgrPainter(HDC dc);

    // Outlined and hatched in the set's background colour.
    void polygon(std::span<const POINT> points, const BgrColorSet& colors, BgrColorRole role);
    void polyline(std::span<const POINT> points, BgrColor color, BgrLineStyle style);
    void marker(const RECT& box, BgrSymbol symbol, BgrColor color);
    // In the set's background colour, and framed in its colour.
    void background(const RECT& area, const BgrColorSet& colors, bool framed);

private:
    HPEN pen(COLORREF color, BgrLineStyle style);
    HBRUSH brush(COLORREF color, int fill);
    HBRUSH monochrome_brush(BgrColor color);

    HDC dc_;
    bool is_monochrome_;
    std::map<std::pair<COLORREF, BgrLineStyle>, Owned<HPEN>> pens_;
    std::map<std::pair<COLORREF, int>, Owned<HBRUSH>> brushes_;
    SavedDC saved_; // last, so that the objects are deselected before they go
};

constexpr bool bgr_is_drawn(BgrLineStyle style)
{
    return style >= BgrLineStyle::solid && style < BgrLineStyle::none;
}

constexpr bool bgr_is_drawn(BgrSymbol symbol)
{
    return symbol > BgrSymbol::none && symbol <= BgrSymbol::plus;
}

} // namespace kv
