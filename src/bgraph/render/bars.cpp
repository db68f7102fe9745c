// Bar and column graphs: side by side, stacked, or one series behind the other in 3D.
#include "bgraph/render/geometry.h"

#include <ranges>

namespace kv {

namespace {

// Layers from one bar to the next, as the front and the sides of a solid bar are added under the
// same part.
constexpr int layers_per_bar = 4;
constexpr int layers_per_box = 6;

void add_bar(const BgrBuild& build, const BgrPlot& plot, const BgrSeries& series, int position, const RECT& front,
    BgrLayer layer)
{
    const BgrPart part = BgrPart::of_item(series.number, position, layer);
    const BgrColorSet& colors = series.colors_at(position);
    build.scene.add_polygon(part, bgr_corners(front), {colors});
    if (build.graph.objects_3d)
        bgr_add_bar_sides(
            build.scene, part, front, plot.bars().thickness, build.graph.family == BgrFamily::bar, colors);
}

double group_start(const BgrPlot& plot, int position)
{
    // Positions count from 1, and a gap comes before the first group: a gap of 10 and a pitch of
    // 50 start the groups at 10, 60 and 110.
    return plot.bars().gap + (position - 1) * plot.bars().pitch;
}

// Flat bars overlap with the first series in front. Solid ones must hide the side of the bar before.
void render_clustered(const BgrBuild& build, const BgrPlot& plot)
{
    const BgrGraph& graph = build.graph;
    // Counts down while the series run in reverse, so the first series that is no overlay ends at
    // place 0. An item without a value leaves its place in the group empty.
    int place = graph.series_count() - graph.overlay_count();
    for (const BgrSeries& series : graph.series | std::views::reverse) {
        if (series.overlay)
            continue;
        --place;
        for (int position = 1; position <= series.item_count(); ++position) {
            const auto value = series.value_at(position);
            if (!value)
                continue;
            const double start = group_start(plot, position) + place * plot.bars().series_step;
            // Place stays below the series count, so no two bars share a number. With 3 series,
            // the last bar of position 1 gets 5 and the first of position 2 gets 6. The number is
            // negated because lower layers lie in front.
            const BgrLayer solid_order = BgrLayer{position} * graph.series_count() + place;
            add_bar(build, plot, series, position, plot.bar(start, plot.base_line(), plot.value_position(*value)),
                bgr_data_layer + (graph.objects_3d ? -solid_order * layers_per_bar : place));
        }
    }
}

// Positive values pile up on one side of the base line and negative ones on the other.
void add_stack(const BgrBuild& build, const BgrPlot& plot, int position)
{
    const bool shows_negatives = !build.graph.axis(BgrAxisKind::value).is_logarithmic();
    // Series numbers are added or subtracted around this middle layer, hence twice the count plus
    // one. With series 1 to 3, stacks are 28 layers apart: the first uses offsets -40 to -16 and
    // the second -68 to -44.
    const BgrLayer stack_layer =
        bgr_data_layer - BgrLayer{position} * (2 * build.graph.series_count() + 1) * layers_per_bar;
    double above = 0;
    double below = 0;
    for (const BgrSeries& series : build.graph.series) {
        const double value = series.value_at(position).value_or(0);
        if (value == 0 || (value < 0 && !shows_negatives))
            continue;
        double& total = value < 0 ? below : above;
        // Both ends come from running totals, so neighbours share an edge and rounding does not
        // add up. Values 5, -2 and 3 give bars from 0 to 5, 0 to -2 and 5 to 8. A bar too thin to
        // show still counts in its total.
        const int from = plot.value_position(total);
        total += value;
        const int to = plot.value_position(total);
        if (from != to) {
            add_bar(build, plot, series, position, plot.bar(group_start(plot, position), from, to),
                stack_layer + (value < 0 ? series.number : -series.number) * layers_per_bar);
        }
    }
}

void render_in_depth(const BgrBuild& build, const BgrPlot& plot)
{
    BgrDepthSlices slices(build.graph, bgr_series_depth(build));
    BgrLayer layer = bgr_data_layer;
    for (const BgrSeries& series : build.graph.series | std::views::reverse) {
        if (series.overlay)
            continue;
        // Slices come from the back, so the reversed loop leaves the first series in front. The
        // layer falls with each box drawn and must follow the same order.
        const BgrSlice slice = slices.next();
        for (const int position : plot.far_to_near(series.item_count())) {
            const auto value = series.value_at(position);
            if (!value)
                continue;
            const RECT front = plot.bar(group_start(plot, position), plot.base_line(), plot.value_position(*value));
            bgr_add_box_solid(build.scene, BgrPart::of_item(series.number, position, layer), front, slice,
                series.colors_at(position));
            layer -= layers_per_box;
        }
    }
}

} // namespace

void bgr_render_bars(const BgrBuild& build)
{
    const BgrPlot plot(build.graph, build.layout.data);
    // Depth takes precedence over stacking: a 3D graph is drawn in slices even if it is marked as
    // stacked.
    if (build.graph.is_3d) {
        render_in_depth(build, plot);
    } else if (build.graph.stacked) {
        for (int position = 1; position <= plot.slots(); ++position)
            add_stack(build, plot, position);
    } else {
        render_clustered(build, plot);
    }
}

} // namespace kv
