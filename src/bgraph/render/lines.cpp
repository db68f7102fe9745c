// Line graphs, the overlay series of other graphs, and scatter graphs. A null item breaks a line.
#include "bgraph/model/numbers.h"
#include "bgraph/render/geometry.h"

#include <ranges>

namespace kv {

namespace {

// How much of the way to the next category a ribbon covers when it has nothing to join.
constexpr double lone_ribbon_share = 0.125;

// A graph of 500 by 300 gets markers of 8. The integer division gives 0 when width and height add
// up to less than 100.
int marker_size(const BgrGraph& graph)
{
    return (graph.width + graph.height) / 100;
}

// The segment that ends at an item takes the item's looks.
void add_segment(const BgrBuild& build, const BgrSeries& series, int position, POINT from, POINT to, BgrLayer layer)
{
    build.scene.add_line(BgrPart::of_series(series.number, layer), from, to,
        {series.line_color_at(position), series.line_style_at(position)});
}

void add_marker(const BgrBuild& build, const BgrSeries& series, int position, POINT point, BgrLayer layer)
{
    build.scene.add_marker(BgrPart::of_item(series.number, position, layer), point, marker_size(build.graph),
        {series.symbol_at(position), series.colors_at(position).color});
}

// Bars run sideways, so the ends at the floor and at the wall swap places for them. The wall comes
// from the layout, because a turned 3D view can have it at the right of the data.
BgrDropLines drop_lines_from(const BgrBuild& build, POINT point)
{
    const RECT& data = build.layout.data;
    const POINT below{point.x, data.bottom};
    const POINT beside{build.layout.wall_x(), point.y};
    if (build.graph.family == BgrFamily::bar)
        return {point, beside, below};
    return {point, below, beside};
}

// Markers lie over the line, so that a click on one names its item.
void add_flat_line(const BgrBuild& build, const BgrPlot& plot, const BgrSeries& series, BgrLayer layer)
{
    std::optional<POINT> previous;
    for (int position = 1; position <= series.item_count(); ++position) {
        const auto point = plot.item_point(series, position);
        if (point && previous)
            add_segment(build, series, position, *previous, *point, layer);
        // A lower layer number lies nearer to the viewer. bgr_render_lines keeps at least two
        // layers for each series, which leaves room for this one.
        if (point)
            add_marker(build, series, position, *point, layer - 1);
        if (point && !series.overlay)
            bgr_add_drop_lines(build, series, position, drop_lines_from(build, *point));
        // Taking over a missing point is what breaks the line: with the values 4, null and 6,
        // items 1 and 3 get markers but no segment.
        previous = point;
    }
}

// The item must have a value, as its point is read without a check. add_ribbons calls this only
// after testing the point.
void add_lone_ribbon(
    const BgrBuild& build, const BgrPlot& plot, const BgrSeries& series, int position, BgrSlice slice, BgrLayer layer)
{
    const POINT point = *plot.item_point(series, position);
    const int length = plot.along(plot.category_step() * lone_ribbon_share) - plot.along(0);
    // If the length comes to 10, the ribbon starts 5 before an inner item, at the first item
    // itself, or 10 before the last. That keeps it from reaching out past either end of the
    // series.
    int before = length / 2;
    if (position == 1 || position == series.item_count())
        before = position == 1 ? 0 : length;
    const POINT from = point - plot.point(before, 0);
    bgr_add_ribbon(build.scene, BgrPart::of_item(series.number, position, layer), from, from + plot.point(length, 0),
        slice, series.colors_at(position));
}

// Takes a layer for each item, and one more.
void add_ribbons(const BgrBuild& build, const BgrPlot& plot, const BgrSeries& series, BgrSlice slice, BgrLayer layer)
{
    // Ten items that start in layer 100 use 100 down to 91 for their ribbons and 90 for all hidden
    // targets, so the targets lie over every ribbon of the series.
    const BgrLayer target_layer = layer - series.item_count();
    std::optional<POINT> previous;
    for (const int position : plot.far_to_near(series.item_count())) {
        const auto point = plot.item_point(series, position);
        // The exchange happens for a null item too, so that the next item finds nothing to join.
        const auto from = std::exchange(previous, point);
        if (!point)
            continue;
        // A missing previous point does not yet make an item lone, since the first of a run has
        // none either; hence both neighbours are asked. At the ends one of them is position 0 or
        // item_count() + 1.
        if (from)
            bgr_add_ribbon(build.scene, BgrPart::of_series(series.number, layer), *from, *point, slice, series.colors);
        else if (series.item_count() > 1 && !series.value_at(position - 1) && !series.value_at(position + 1))
            add_lone_ribbon(build, plot, series, position, slice, layer);
        --layer;
        // A joining ribbon belongs to the series as a whole. This hidden line through the depth of
        // the slice carries the item's own number.
        build.scene.add_line_3d(BgrPart::of_item(series.number, position, target_layer).hidden(),
            {point->x, point->y, slice.z - 1}, {point->x, point->y, slice.z + slice.depth}, {});
        BgrDropLines drop_lines = drop_lines_from(build, *point);
        drop_lines.z = slice.z - 1;
        bgr_add_drop_lines(build, series, position, drop_lines);
    }
}

} // namespace

// Works from the last series to the first with falling layers, so the first ends up in front. In
// 3D the depth slices are handed out in the same order, once those of the series that are not
// overlays have been skipped.
void bgr_render_lines(const BgrBuild& build)
{
    const BgrGraph& graph = build.graph;
    const bool overlays = graph.family != BgrFamily::line;
    const BgrPlot plot(graph, build.layout.data);
    BgrDepthSlices slices(graph, bgr_series_depth(build));
    if (overlays)
        slices.skip(graph.series_count() - graph.overlay_count());
    BgrLayer layer = overlays ? bgr_overlay_layer : bgr_data_layer;
    for (const BgrSeries& series : graph.series | std::views::reverse) {
        if (series.overlay != overlays)
            continue;
        if (graph.is_3d)
            add_ribbons(build, plot, series, slices.next(), layer);
        else
            add_flat_line(build, plot, series, layer);
        // Enough for either look: a flat line uses two layers, and ribbons use one for each item
        // and one more.
        layer -= series.item_count() + 2;
    }
}

void bgr_render_scatter(const BgrBuild& build)
{
    const RECT& data = build.layout.data;
    const BgrAxis& x_axis = build.graph.axis(BgrAxisKind::category);
    const BgrAxis& y_axis = build.graph.axis(BgrAxisKind::value);
    for (const BgrSeries& series : build.graph.series | std::views::reverse) {
        POINT previous;
        for (int position = 1; position <= series.item_count(); ++position) {
            const auto value = series.value_at(position);
            if (!value)
                continue;
            // The value axis gets the bottom first, because device y grows downwards while values
            // grow upwards.
            const POINT point{x_axis.position(data.left, data.right, series.x_at(position)),
                y_axis.position(data.bottom, data.top, *value)};
            add_marker(build, series, position, point, bgr_front_layer);
            // The previous point is that of the last item with a value, which may lie before a
            // gap. Asking for the item directly before keeps the line from crossing that gap.
            if (series.value_at(position - 1))
                add_segment(build, series, position, previous, point, bgr_data_layer);
            bgr_add_drop_lines(build, series, position, drop_lines_from(build, point));
            previous = point;
        }
    }
}

} // namespace kv
