// The three walls of a 3D graph, which lie behind all its data. The horizontal axis owns the floor,
// the vertical axis the side wall and the series axis the back wall.
#include "bgraph/model/numbers.h"
#include "bgraph/render/picture.h"

namespace kv {

namespace {

// A wall needs both a primary line and a frame. Switching off either one removes the fill, the
// outline and the gridlines on it.
bool has_wall(const BgrAxis& axis)
{
    return axis.primaryline != BgrLineStyle::none && axis.frame != BgrLineStyle::none;
}

void add_line(const BgrBuild& build, const BgrAxis& axis, BgrPoint3D from, BgrPoint3D to, BgrLineStyle style)
{
    build.scene.add_line_3d(
        BgrPart::of(axis.object_kind(), bgr_back_layer), from, to, {build.graph.colors.color, style});
}

void add_wall(const BgrBuild& build, const BgrAxis& axis, const std::array<BgrPoint3D, 4>& corners)
{
    if (!has_wall(axis))
        return;
    // The fill belongs to the graph and lies one layer group behind the lines, so a point on the
    // bare wall hits the graph, and one on an edge hits the axis.
    if (axis.shadebackedge) {
        build.scene.add_polygon_3d(
            BgrPart::of(BgrObjectKind::graph, bgr_wall_layer), corners, {build.graph.colors, BgrColorRole::shade});
    }
    // The remainder closes the outline: with four corners, the last line runs from corner 3 back
    // to corner 0.
    for (std::size_t i = 0; i < corners.size(); ++i)
        add_line(build, axis, corners[i], corners[(i + 1) % corners.size()], axis.frame);
}

// One gridline for each series, over the floor and up the side wall.
void add_series_grid(const BgrBuild& build, const BgrAxis& axis)
{
    const BgrLayout& layout = build.layout;
    const int count = build.graph.series_count();
    for (int slot = 1; slot <= count; ++slot) {
        // Dividing by count + 1 keeps the lines off both ends: with a depth of 100 and three
        // series they lie at 25, 50 and 75. The product is taken in double so that the division
        // does not truncate.
        const int z = bgr_round(static_cast<double>(layout.depth) * slot / (count + 1));
        const BgrPoint3D corner{layout.wall_x(), layout.floor_y(), z};
        // Each half of the gridline is drawn only if the wall it lies on is there, but both belong
        // to the series axis.
        if (has_wall(build.graph.horizontal_axis()))
            add_line(build, axis, corner, {layout.open_side_x(), corner.y, z}, axis.majorgridline);
        if (has_wall(build.graph.vertical_axis()))
            add_line(build, axis, corner, {corner.x, layout.ceiling_y(), z}, axis.majorgridline);
    }
}

} // namespace

void bgr_draw_axis_walls(const BgrBuild& build)
{
    const BgrGraph& graph = build.graph;
    const auto [left, top, right, bottom] = build.layout.data;
    const int back = build.layout.depth;
    const int x = build.layout.wall_x();
    const int y = build.layout.floor_y();
    const BgrAxis& series_axis = graph.axis(BgrAxisKind::series);

    // The back wall lies wholly at the full depth. The floor and the side wall run from there to
    // depth 0.
    add_wall(
        build, series_axis, {{{left, top, back}, {right, top, back}, {right, bottom, back}, {left, bottom, back}}});
    add_wall(build, graph.horizontal_axis(), {{{left, y, back}, {right, y, back}, {right, y, 0}, {left, y, 0}}});
    add_wall(build, graph.vertical_axis(), {{{x, top, 0}, {x, top, back}, {x, bottom, back}, {x, bottom, 0}}});
    // The series axis has two lines into the depth, one where the floor meets the side wall and
    // one at the ceiling above it.
    if (series_axis.primaryline != BgrLineStyle::none) {
        const int ceiling = build.layout.ceiling_y();
        add_line(build, series_axis, {x, y, 0}, {x, y, back}, series_axis.primaryline);
        add_line(build, series_axis, {x, ceiling, 0}, {x, ceiling, back}, series_axis.secondaryline);
    }
    // Added whatever the series axis's primary line is, since the gridlines depend on the other
    // two walls.
    add_series_grid(build, series_axis);
}

} // namespace kv
