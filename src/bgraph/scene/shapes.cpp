/*
 * Turns bars, boxes, wedges, areas and ribbons into scene polygons. The flat shapes pass device
 * points to add_polygon, while the solids first spread an outline over a slice of depth with
 * at_depth and side_behind. part.behind orders the faces of one shape, and a front face drawn here
 * keeps the part's own layer. Solid faces are built from outlines that run clockwise on a screen
 * whose y grows downward.
 */
#include "bgraph/scene/shapes.h"

#include "bgraph/model/numbers.h"

#include <algorithm>
#include <cmath>

namespace kv {

namespace {

constexpr double arc_steps_per_unit = 0.2;

// From the wedge's first angle to its last; none for a wedge too thin to see.
std::vector<POINT> arc_of(const BgrWedge& wedge)
{
    const double sweep = wedge.to - wedge.from;
    // The count follows the arc's length, about one step per five units: a quarter turn at radius
    // 100 is 157 long and gives 31 steps, hence 32 points.
    const int steps = bgr_round(std::abs(sweep) * wedge.radius * arc_steps_per_unit);
    std::vector<POINT> arc;
    // Without the test for steps above zero, a tiny wedge would divide 0 by 0; instead its arc
    // stays empty and the callers draw nothing.
    for (int step = 0; steps > 0 && step <= steps; ++step)
        arc.push_back(bgr_point_on_circle(wedge.centre, wedge.radius, wedge.from + sweep * step / steps));
    return arc;
}

std::vector<BgrPoint3D> at_depth(std::span<const POINT> outline, int z)
{
    std::vector<BgrPoint3D> points;
    points.reserve(outline.size());
    for (const POINT point : outline)
        points.push_back({point.x, point.y, z});
    return points;
}

// The side behind an edge of a clockwise outline.
std::array<BgrPoint3D, 4> side_behind(POINT from, POINT to, BgrSlice slice)
{
    const int back = slice.z + slice.depth;
    return {{{from.x, from.y, slice.z}, {from.x, from.y, back}, {to.x, to.y, back}, {to.x, to.y, slice.z}}};
}

} // namespace

POINT bgr_point_on_circle(POINT centre, double radius, double angle)
{
    // Subtracting puts angle 0 at nine o'clock: around (100, 100) with radius 50, angle 0 gives
    // (50, 100) and a quarter turn (100, 50).
    return centre
        - POINT{static_cast<int>(std::lround(radius * std::cos(angle))),
            static_cast<int>(std::lround(radius * std::sin(angle)))};
}

void bgr_add_bar_sides(
    BgrScene& scene, const BgrPart& part, const RECT& front, int thickness, bool lies, const BgrColorSet& colors)
{
    // A thickness of 20 gives 14, then 7, so the sides lean 7 to the right and 7 up.
    const int reach = bgr_truncate(std::sqrt(0.5) * thickness) / 2;
    const auto face = [reach](POINT a, POINT b) {
        return std::vector{a, a + POINT{reach, -reach}, b + POINT{reach, -reach}, b};
    };
    const POINT corner{front.right, front.top};
    scene.add_polygon(part.behind(lies ? 1 : 2), face(front.origin(), corner), {colors});
    scene.add_polygon(
        part.behind(lies ? 2 : 1), face(corner, {front.right, front.bottom}), {colors, BgrColorRole::shade});
}

void bgr_add_wedge(BgrScene& scene, const BgrPart& part, const BgrWedge& wedge, const BgrColorSet& colors)
{
    std::vector<POINT> outline = arc_of(wedge);
    if (outline.empty())
        return;
    outline.push_back(wedge.centre);
    scene.add_polygon(part, std::move(outline), {colors});
}

void bgr_add_box_solid(
    BgrScene& scene, const BgrPart& part, const RECT& front, BgrSlice slice, const BgrColorSet& colors)
{
    struct Side {
        BgrColorRole role;
        int layer;
    };
    // Top, right, bottom and left, as the corners run.
    constexpr Side sides[] = {
        {BgrColorRole::main, 1}, {BgrColorRole::shade, 2}, {BgrColorRole::background, 4}, {BgrColorRole::main, 3}};
    constexpr int back_layer = 5;

    std::vector<POINT> corners = bgr_corners(front);
    scene.add_face(part, at_depth(corners, slice.z), {colors});
    // The corner number also indexes sides, so bgr_corners must keep to that table's order and
    // length.
    for (std::size_t i = 0; i < corners.size(); ++i) {
        scene.add_face(part.behind(sides[i].layer), side_behind(corners[i], corners[(i + 1) % corners.size()], slice),
            {colors, sides[i].role});
    }
    // Seen from behind, a clockwise outline runs the other way, so the back needs it reversed, but
    // not before the sides have used it.
    std::ranges::reverse(corners);
    scene.add_face(part.behind(back_layer), at_depth(corners, slice.z + slice.depth), {colors, BgrColorRole::shade});
}

void bgr_add_wedge_solid(
    BgrScene& scene, const BgrPart& part, const BgrWedge& wedge, BgrSlice slice, const BgrColorSet& colors)
{
    std::vector<POINT> outline = arc_of(wedge);
    if (outline.empty())
        return;
    // The strips of the rim are outlined in their own colour, so that they read as one surface.
    BgrFill rim{colors, BgrColorRole::shade};
    rim.colors.background = colors.shade;
    // The centre joins the outline after this loop, so the two straight cuts get no strips.
    for (std::size_t i = 1; i < outline.size(); ++i)
        scene.add_face(part.behind(1), side_behind(outline[i - 1], outline[i], slice), rim);
    outline.push_back(wedge.centre);
    scene.add_face(part, at_depth(outline, slice.z), {colors});
}

void bgr_add_area_solid(
    BgrScene& scene, const BgrPart& part, std::vector<POINT> outline, BgrSlice slice, const BgrColorSet& colors)
{
    // The outline must not be empty, as its first point sets the base line.
    const int base = outline.front().y;
    // Drawn from left to right, an outline runs clockwise above the base but not below it, so a
    // hanging area gets its edges swapped and its face reversed.
    const bool hangs = std::ranges::any_of(outline, [base](POINT point) { return point.y > base; });
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const POINT from = outline[i];
        const POINT to = outline[(i + 1) % outline.size()];
        if (from == to)
            continue;
        // With (0, 100), (50, 20), (100, 100) the first edge gets main, the second shade, and the
        // closing edge, which runs back to the left, background.
        const bool nears_base = hangs ? to.y < from.y : to.y > from.y;
        BgrColorRole role = nears_base ? BgrColorRole::shade : BgrColorRole::main;
        if (to.x < from.x)
            role = BgrColorRole::background;
        scene.add_face(
            part.behind(1), hangs ? side_behind(to, from, slice) : side_behind(from, to, slice), {colors, role});
    }
    if (hangs)
        std::ranges::reverse(outline);
    scene.add_face(part, at_depth(outline, slice.z), {colors});
}

void bgr_add_ribbon(BgrScene& scene, const BgrPart& part, POINT a, POINT b, BgrSlice slice, const BgrColorSet& colors)
{
    if (b.x < a.x)
        std::swap(a, b);
    scene.add_polygon_3d(
        part, side_behind(a, b, slice), {colors, a.y < b.y ? BgrColorRole::shade : BgrColorRole::main});
}

} // namespace kv
