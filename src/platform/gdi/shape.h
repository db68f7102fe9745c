// Shapes in device units, and the exact pixels they cover. `limit` bounds the work: pixels outside
// it may be left out, so a huge shape costs no more than the part that shows.
#pragma once

#include "platform/gdi/objects.h"
#include "platform/gdi/region.h"
#include "platform/gdi/surface.h"

#include <optional>

namespace kv {

struct Shape {
    enum class Kind { polyline, polygon, box };

    Kind kind = Kind::polyline;
    std::vector<POINT> points;
    bool winding = false;
    RECT box;
    SIZE corner; // the ellipse that rounds a box's corners; the box's own size makes it an ellipse
};

struct Stroke {
    int style = PS_SOLID;
    int width = 1;
    Pixel color = black_pixel;
    std::optional<Pixel> gap_color;
};

// Lengths in screen pixels, drawn and skipped in turn. Empty for a solid style.
std::span<const int> dash_pattern(int pen_style);

// The three never overlap.
struct ShapePixels {
    Region interior;
    Region outline;
    Region gaps;
};

ShapePixels rasterize(const Shape& shape, const Stroke& stroke, const RECT& limit);
Region box_region(const RECT& box, SIZE corner, const RECT& limit);
Region polygon_region(std::span<const POINT> points, bool winding, const RECT& limit);

// Points along the edge of the ellipse in `box`. Angles are in radians, anticlockwise on the screen.
std::vector<POINT> arc_points(const RECT& box, double from, double to);

RECT normalized(const RECT& rect);

} // namespace kv
