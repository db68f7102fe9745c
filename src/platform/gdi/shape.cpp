// Scan conversion. A point names the centre of a pixel; a pixel belongs to a polygon when its centre
// is inside, or on a left or top edge, so polygons that share an edge neither overlap nor leave a gap.
#include "platform/gdi/shape.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

namespace kv {
namespace {

// Turns boxes, lines, polygons and arcs into regions of pixels. rasterize() sends boxes to
// rasterize_box() and other shapes to rasterize_points(), and both give an outline, gaps and
// interior that share no pixel. Beneath them, scan_polygon() and scan_box() append rectangles to a
// list that becomes a Region, and ThinLine walks one-pixel lines step by step. The `limit` passed
// down bounds the rows and steps that are walked, so a huge shape costs little more than the part
// within it.
constexpr double quarter_turn = std::numbers::pi / 2;

struct Vertex {
    double x;
    double y;
};

struct Crossing {
    double x;
    int direction;
};

int first_pixel_from(double edge, int low, int high)
{
    // The first whole pixel at or after the edge: 2.0 gives 2 and 2.3 gives 3. Used for both ends
    // of a run, it includes a centre on the left edge and excludes one on the right. Clamping
    // comes before the cast, since a double may be too large for an int.
    return static_cast<int>(std::clamp<double>(std::ceil(edge), low, high));
}

void scan_polygon(std::span<const Vertex> vertices, bool winding, const RECT& limit, std::vector<RECT>& runs)
{
    // minmax needs at least one element.
    if (vertices.empty())
        return;
    const auto [highest, lowest] = std::ranges::minmax(vertices, {}, &Vertex::y);
    const int bottom = first_pixel_from(lowest.y, limit.top, limit.bottom);
    std::vector<Crossing> crossings;
    for (int y = first_pixel_from(highest.y, limit.top, limit.bottom); y < bottom; ++y) {
        crossings.clear();
        // Starting from the last vertex closes the polygon, so callers need not repeat the first
        // point.
        Vertex from = vertices.back();
        for (const Vertex& to : vertices) {
            // An edge covers rows from its upper end up to, but not including, its lower end. A
            // vertex where two edges continue downwards is thus counted once, and a horizontal
            // edge never, which also keeps the division below from dividing by zero.
            if ((from.y <= y) != (to.y <= y)) {
                // Always computed from the upper end, so two polygons that share an edge get
                // exactly the same x whichever way each runs along it.
                const auto [upper, lower] = std::ranges::minmax({from, to}, {}, &Vertex::y);
                const double x = upper.x + (y - upper.y) * (lower.x - upper.x) / (lower.y - upper.y);
                crossings.push_back({x, from.y < to.y ? 1 : -1});
            }
            from = to;
        }
        std::ranges::sort(crossings, {}, &Crossing::x);
        int depth = 0;
        for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
            // With two nested outlines of the same direction, the winding depth runs 1, 2, 1, 0
            // and fills the middle; the alternate one runs 1, 0, 1, 0 and leaves a hole.
            depth = winding ? depth + crossings[i].direction : 1 - depth;
            if (depth == 0)
                continue;
            // Both ends may round to the same pixel. Such an empty run is dropped when the Region
            // is built.
            runs.push_back({first_pixel_from(crossings[i].x, limit.left, limit.right), y,
                first_pixel_from(crossings[i + 1].x, limit.left, limit.right), y + 1});
        }
    }
}

void scan_box(const RECT& box, SIZE corner, const RECT& limit, std::vector<RECT>& runs)
{
    if (box.empty())
        return;
    // `corner` is the full size of the corner ellipse, so the radii are half of it, and at most
    // half the box.
    const double radius_x = std::clamp(corner.cx, 0, box.width()) / 2.0;
    const double radius_y = std::clamp(corner.cy, 0, box.height()) / 2.0;
    const int curved_rows = static_cast<int>(radius_y);
    // The rows between the curves have full width and go in as one rectangle, not a run for each
    // row. It is not cut to `limit`.
    runs.push_back(box.inflated(0, -curved_rows));
    if (curved_rows == 0)
        return;
    for (int y = std::max(box.top, limit.top); y < std::min(box.bottom, limit.bottom); ++y) {
        const int from_edge = std::min(y - box.top, box.bottom - 1 - y);
        if (from_edge >= curved_rows)
            continue;
        // The distance of the row's centre from the ellipse's axis, as a fraction of the radius.
        // In a 10 by 10 circle the top row has 0.9, so the inset is 5 * (1 - 0.436), rounded to 3,
        // and 4 pixels remain.
        const double height = 1 - (from_edge + 0.5) / radius_y;
        const int inset = static_cast<int>(std::lround(radius_x * (1 - std::sqrt(1 - height * height))));
        runs.push_back({box.left + inset, y, box.right - inset, y + 1});
    }
}

// Collects the pixels of a thin line, carrying the dash pattern round its corners.
class ThinLine {
public:
    ThinLine(int style, const RECT& limit)
        : dashes_(dash_pattern(style))
        , period_(std::accumulate(dashes_.begin(), dashes_.end(), 0))
        , limit_(limit)
    {
    }

    void add_segment(POINT from, POINT to)
    {
        const POINT delta = to - from;
        // One pixel for each step along the longer axis, so the line has no breaks. The end point
        // itself is left out, and the next segment starts there; a segment of no length adds
        // nothing.
        const int steps = std::max(std::abs(delta.x), std::abs(delta.y));
        // Only the longer axis is limited, so pixels may still lie outside `limit` across it.
        const auto [first, last] = std::abs(delta.x) == steps
            ? steps_within(from.x, delta.x, limit_.left, limit_.right)
            : steps_within(from.y, delta.y, limit_.top, limit_.bottom);
        for (int step = first; step < last; ++step) {
            const POINT pixel = from + POINT{part_of(delta.x, step, steps), part_of(delta.y, step, steps)};
            // The step counts from the segment's true start, so the dashes do not shift when
            // `limit` cuts part of the line away.
            add_pixel(is_drawn(travelled_ + step) ? drawn_ : skipped_, pixel);
        }
        travelled_ += steps;
    }

    Region drawn() const { return Region(drawn_); }
    Region skipped() const { return Region(skipped_); }

private:
    static std::pair<int, int> steps_within(int start, int delta, int low, int high)
    {
        // From -5 with delta 20 and limits 0 to 10, steps 5 to 14 remain, which are pixels 0 to 9.
        if (delta >= 0)
            return {std::max(0, low - start), std::min(delta, high - start)};
        return {std::max(0, start - high), std::min(-delta, start - low + 1)};
    }

    // Halves round the same way whichever end the line is drawn from.
    static int part_of(int delta, int step, int steps)
    {
        // Halves go to the lower coordinate: 0.5 from 0 gives 0, and -0.5 from 1 goes down by 1,
        // to the same 0.
        return static_cast<int>(std::ceil(static_cast<double>(delta) * step / steps - 0.5));
    }

    static void add_pixel(std::vector<RECT>& runs, POINT at)
    {
        const RECT pixel = RECT::at(at, {1, 1});
        if (!runs.empty()) {
            const RECT joined = runs.back().united(pixel);
            // Extends the last run while it stays a single row or column, which keeps the list
            // short.
            if (joined.width() == 1 || joined.height() == 1) {
                // The pixel must also touch the run. Otherwise the union would fill the gap
                // between two dashes.
                if (runs.back().inflated(1, 1).contains(at)) {
                    runs.back() = joined;
                    return;
                }
            }
        }
        runs.push_back(pixel);
    }

    bool is_drawn(int64_t distance) const
    {
        // A solid line has no pattern and a period of 0, so it must return before the modulo.
        if (dashes_.empty())
            return true;
        std::size_t dash = 0;
        // Even entries are dashes and odd ones gaps. In {18, 6}, distance 20 leaves 2 in entry 1,
        // a gap; distance 25 wraps to 1, a dash.
        for (distance %= period_; distance >= dashes_[dash]; ++dash)
            distance -= dashes_[dash];
        return dash % 2 == 0;
    }

    std::span<const int> dashes_;
    // Initialised from `dashes_`, so it must stay declared after it.
    int period_;
    RECT limit_;
    int64_t travelled_ = 0;
    std::vector<RECT> drawn_;
    std::vector<RECT> skipped_;
};

// A band along each segment, and a disc at each point.
Region wide_line(std::span<const POINT> points, int width, const RECT& limit)
{
    // An even width has its middle between two pixels. At width 4 the disc covers offsets -2 to 1,
    // whose centre is -0.5, and the bands must be centred there too.
    const double centre = width % 2 == 0 ? -0.5 : 0;
    std::vector<RECT> runs;
    for (std::size_t i = 0; i < points.size(); ++i) {
        scan_box(RECT::at(points[i] - POINT{width / 2, width / 2}, {width, width}), {width, width}, limit, runs);
        // A repeated point has its disc already, and its zero length would be a division by zero
        // below.
        if (i == 0 || points[i] == points[i - 1])
            continue;
        const Vertex a{points[i - 1].x + centre, points[i - 1].y + centre};
        const Vertex b{points[i].x + centre, points[i].y + centre};
        const double scale = width / 2.0 / std::hypot(b.x - a.x, b.y - a.y);
        // At right angles to the segment and half the width long, so adding and subtracting it
        // gives the band's four corners.
        const Vertex side{(a.y - b.y) * scale, (b.x - a.x) * scale};
        const Vertex band[] = {{a.x + side.x, a.y + side.y}, {b.x + side.x, b.y + side.y}, {b.x - side.x, b.y - side.y},
            {a.x - side.x, a.y - side.y}};
        scan_polygon(band, true, limit, runs);
    }
    return Region(runs);
}

ShapePixels rasterize_points(
    std::vector<POINT> points, bool closed, bool winding, const Stroke& stroke, const RECT& limit)
{
    ShapePixels pixels;
    if (closed && !points.empty()) {
        pixels.interior = polygon_region(points, winding, limit);
        // The fill closes itself, but the outline is drawn from point to point and needs the first
        // one again.
        points.push_back(points.front());
    }
    if (stroke.style == PS_NULL)
        return pixels;
    // A wide line is drawn solid, whatever dash style it has.
    if (stroke.width > 1) {
        pixels.outline = wide_line(points, stroke.width, limit);
    } else {
        ThinLine line(stroke.style, limit);
        for (std::size_t i = 1; i < points.size(); ++i)
            line.add_segment(points[i - 1], points[i]);
        pixels.outline = line.drawn();
        // A line that crosses itself can skip a pixel once and draw it another time; the drawn one
        // wins. Without a gap colour `gaps` stays empty, and the interior shows through between
        // the dashes.
        if (stroke.gap_color)
            pixels.gaps = line.skipped().subtract(pixels.outline);
    }
    pixels.interior.subtract(pixels.outline).subtract(pixels.gaps);
    return pixels;
}

std::vector<POINT> box_points(const RECT& box, SIZE corner)
{
    // A corner of at least one pixel turns each arc of a square box into a single point. The box
    // must not be empty, or the clamp's bounds would be reversed.
    const SIZE size{std::clamp(corner.cx, 1, box.width()), std::clamp(corner.cy, 1, box.height())};
    const int right = box.right - size.cx;
    const int bottom = box.bottom - size.cy;
    std::vector<POINT> points;
    double angle = 0;
    // The corners go counterclockwise from the top right, each continuing at the angle where the
    // last one ended, so the points form one closed path.
    for (POINT origin : {POINT{right, box.top}, box.origin(), POINT{box.left, bottom}, POINT{right, bottom}}) {
        const std::vector<POINT> arc = arc_points(RECT::at(origin, size), angle, angle + quarter_turn);
        points.insert(points.end(), arc.begin(), arc.end());
        angle += quarter_turn;
    }
    return points;
}

// The pixels whose four neighbours are in the region too.
Region without_rim(const Region& region)
{
    Region inner = region;
    for (POINT step : {POINT{1, 0}, POINT{-1, 0}, POINT{0, 1}, POINT{0, -1}})
        inner.intersect(Region(region).offset(step.x, step.y));
    return inner;
}

ShapePixels rasterize_box(const RECT& box, SIZE corner, const Stroke& stroke, const RECT& limit)
{
    if (box.empty())
        return {};
    // Without a pen the fill leaves out the last column and row: a box from 0 to 10 fills 9 by 9
    // pixels.
    if (stroke.style == PS_NULL)
        return {.interior = box_region({box.left, box.top, box.right - 1, box.bottom - 1}, corner, limit)};
    if (stroke.width == 1 && !dash_pattern(stroke.style).empty())
        return rasterize_points(box_points(box, corner), true, true, stroke, limit);

    const int width = stroke.width;
    // The pen is centred on the box's edge pixels: width 4 reaches 2 pixels out at the left and
    // top and 1 at the right and bottom. PS_INSIDEFRAME keeps all of it inside the box.
    const int before = stroke.style == PS_INSIDEFRAME ? 0 : width / 2;
    const int after = stroke.style == PS_INSIDEFRAME ? 0 : (width - 1) / 2;
    const RECT outer{box.left - before, box.top - before, box.right + after, box.bottom + after};
    // Round corners grow with the outer box, while square ones must stay square.
    if (corner.cx > 0 && corner.cy > 0)
        corner = {corner.cx + before + after, corner.cy + before + after};

    ShapePixels pixels;
    // One pixel more than `limit` on each side, so that without_rim() does not take the cut at the
    // limit for an edge of the shape.
    pixels.outline = box_region(outer, corner, limit.inflated(1, 1));
    pixels.interior = width == 1
        ? without_rim(pixels.outline)
        : box_region(outer.inflated(-width, -width), {corner.cx - 2 * width, corner.cy - 2 * width}, limit);
    pixels.outline.subtract(pixels.interior);
    return pixels;
}

} // namespace

// Lengths of dashes and gaps in turn, in pixels; empty for a style without dashes. The arrays are
// static, so the span stays valid, and their order must follow the consecutive PS_ values from
// PS_DASH on.
std::span<const int> dash_pattern(int pen_style)
{
    static constexpr int dash[] = {18, 6};
    static constexpr int dot[] = {3, 3};
    static constexpr int dash_dot[] = {9, 6, 3, 6};
    static constexpr int dash_dot_dot[] = {9, 3, 3, 3, 3, 3};
    static constexpr std::span<const int> patterns[] = {dash, dot, dash_dot, dash_dot_dot};
    return pen_style >= PS_DASH && pen_style <= PS_DASHDOTDOT ? patterns[pen_style - PS_DASH] : std::span<const int>();
}

ShapePixels rasterize(const Shape& shape, const Stroke& stroke, const RECT& limit)
{
    if (shape.kind == Shape::Kind::box)
        return rasterize_box(shape.box, shape.corner, stroke, limit);
    return rasterize_points(shape.points, shape.kind == Shape::Kind::polygon, shape.winding, stroke, limit);
}

Region box_region(const RECT& box, SIZE corner, const RECT& limit)
{
    std::vector<RECT> runs;
    scan_box(box, corner, limit, runs);
    return Region(runs);
}

Region polygon_region(std::span<const POINT> points, bool winding, const RECT& limit)
{
    std::vector<Vertex> vertices;
    for (POINT point : points)
        vertices.push_back({static_cast<double>(point.x), static_cast<double>(point.y)});
    std::vector<RECT> runs;
    scan_polygon(vertices, winding, limit, runs);
    return Region(runs);
}

std::vector<POINT> arc_points(const RECT& box, double from, double to)
{
    // Measured between pixel centres: a box 11 wide has a radius of 5, and its points run from the
    // left pixel to the one 10 further on.
    const double radius_x = (box.width() - 1) / 2.0;
    const double radius_y = (box.height() - 1) / 2.0;
    // With this many chords none strays from the curve by more than an eighth of a pixel.
    const int chords = 1 + static_cast<int>((to - from) * std::sqrt(std::max({radius_x, radius_y, 0.0})));
    std::vector<POINT> points;
    // Includes both ends, so neighbouring arcs and lines can be joined without a gap.
    for (int i = 0; i <= chords; ++i) {
        // Angles are in radians, counterclockwise from the right. The sine is subtracted below
        // because y grows downwards.
        const double angle = from + (to - from) * i / chords;
        points.push_back({box.left + static_cast<int>(std::lround(radius_x * (1 + std::cos(angle)))),
            box.top + static_cast<int>(std::lround(radius_y * (1 - std::sin(angle))))});
    }
    return points;
}

RECT normalized(const RECT& rect)
{
    return {std::min(rect.left, rect.right), std::min(rect.top, rect.bottom), std::max(rect.left, rect.right),
        std::max(rect.top, rect.bottom)};
}

} // namespace kv
