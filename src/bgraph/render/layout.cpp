// Divides a graph's rectangle among its title, its legend, its axes and its data. No text may take
// more than a fixed share of the graph, so that long labels cannot squeeze the data out.
#include "bgraph/model/numbers.h"
#include "bgraph/render/geometry.h"

#include <algorithm>

namespace kv {

namespace {

// With this share a graph 500 wide and 300 high gets margins of 40 and 24, the figures that the
// examples below use.
constexpr double margin_share = 0.08;
// Integer division leaves a graph less than 75 units high with major ticks of length 0, and so
// with a tick gap of 0. At a height of 300 the length is 4 and the gap 6.
constexpr int major_ticks_per_height = 75;
constexpr int minor_ticks_per_height = 150;
constexpr int swatches_per_width = 35;

RECT band(int left, int top, int width, int height)
{
    return RECT::at({left, top}, {width, height});
}

void move_to_left(RECT& rect, int left)
{
    rect = rect.moved(left - rect.left, 0);
}

void move_to_top(RECT& rect, int top)
{
    rect = rect.moved(0, top - rect.top);
}

SIZE label_extent(const BgrBuild& build, const BgrLabel& label)
{
    return build.typesetter.extent(label.formatted().text, label.style);
}

// Gives the top of what is left.
int place_title(const BgrBuild& build)
{
    const auto [mx, my] = build.layout.margin;
    if (build.graph.title.text.empty())
        return my;
    const int measured = label_extent(build, build.graph.title).cy;
    // A text that measures no height still gets a band, four fifths of the margin high: 19 for a
    // margin of 24.
    const int height = measured > 0 ? measured : my * 4 / 5;
    build.layout.title = band(mx, my / 5, build.graph.width - 2 * mx, height);
    // With a margin of 24 and a text 16 high, the title runs from 4 to 20 and the rest begins at
    // 32.
    return my / 2 + height + my / 5;
}

// Replaces the plot that place_plot has set. The plot first copies the legend's band, which gives
// both the same top and bottom, and then gets its own sides.
void place_legend_beside(const BgrBuild& build, int top)
{
    BgrLayout& layout = build.layout;
    const auto [mx, my] = layout.margin;
    const int graph_width = build.graph.width;
    // Half the graph is the cap. At a width of 500, a widest label of 60 asks for 60 + 14 + 40 =
    // 114. At the right the legend then runs from 366 to 480 and the plot from 20 to 346.
    const int width = std::min(graph_width / 2, bgr_legend_measure(build).cx + graph_width / swatches_per_width + mx);
    const bool at_left = build.graph.legend_position == BgrLegendPosition::left;
    layout.legend =
        band(at_left ? mx / 2 : graph_width - width - mx / 2, top + my, width, build.graph.height - top - 3 * my);
    layout.plot = layout.legend;
    layout.plot.left = at_left ? layout.legend.right + mx / 2 : mx / 2;
    // Taking off mx and adding mx / 2 removes the larger half of an odd margin: 21 of 41.
    layout.plot.right = at_left ? graph_width - mx / 2 : layout.legend.left - mx + mx / 2;
}

// Moves one edge of the plot that place_plot has set, so the plot must be set before the call. A
// pie's plot is then also drawn in by a quarter of the margin at top and bottom.
void place_legend_across(const BgrBuild& build, int top)
{
    const BgrGraph& graph = build.graph;
    BgrLayout& layout = build.layout;
    const auto [mx, my] = layout.margin;
    const int entry = bgr_legend_measure(build).cy;
    const int wanted = entry + entry / 10;
    // The wanted height counts only between one and a half margins and half the graph. Otherwise
    // the height is one and a half margins, even for labels that are too tall. With a margin of
    // 24, an entry of 16 wants 17 and gets 36, while one of 40 gets 44.
    const int height = 2 * wanted > 3 * my && wanted < graph.height / 2 ? wanted : 3 * my / 2;
    const bool at_top = graph.legend_position == BgrLegendPosition::top;
    layout.legend = band(mx, at_top ? top : graph.height - my - height, graph.width - 2 * mx, height);
    if (at_top)
        layout.plot.top = layout.legend.bottom + my;
    else
        layout.plot.bottom = layout.legend.top - my + my / 2;
    if (graph.family == BgrFamily::pie)
        layout.plot = layout.plot.inflated(0, -my / 4);
}

// Sets the plot as if there were no legend, then lets a legend take its part. Without one, the
// legend's band stays empty from the reset in bgr_layout_graph, and bgr_legend_build draws
// nothing.
void place_plot(const BgrBuild& build, int top)
{
    const BgrGraph& graph = build.graph;
    const auto [mx, my] = build.layout.margin;
    build.layout.plot = {mx / 2, top + my / 2, graph.width - mx + mx / 2, graph.height - my / 2};
    if (!bgr_shows_legend(graph))
        return;
    if (graph.legend_position == BgrLegendPosition::left || graph.legend_position == BgrLegendPosition::right)
        place_legend_beside(build, top);
    else
        place_legend_across(build, top);
}

// Measures the texts first, gives the data what they leave of the plot, and then hangs each band
// on an edge of the data or the plot. Pies pass through here too, and place_pie later replaces
// their centre.
void place_axes(const BgrBuild& build)
{
    const BgrGraph& graph = build.graph;
    BgrLayout& layout = build.layout;
    const RECT& plot = layout.plot;
    const int gap = layout.tick_gap();
    const int half_margin = layout.margin.cx / 2;
    // The gap is added after the cap, so a band can exceed a third of the graph by that gap.
    const auto values_width = [&](const BgrAxis& axis) {
        return std::min(graph.width / 3, bgr_axis_measure_labels(build, axis).cx) + gap;
    };
    const BgrAxis& series_axis = graph.axis(BgrAxisKind::series);

    const int values_below =
        std::min(graph.height / 3, bgr_axis_measure_labels(build, graph.horizontal_axis()).cy) + gap;
    const int label_below = std::min(graph.height / 3, label_extent(build, graph.horizontal_axis().label).cy);
    const int values_beside = values_width(graph.vertical_axis());
    const int label_beside = std::min(graph.width / 4, label_extent(build, graph.vertical_axis().label).cx);
    const int series_values = graph.is_3d ? values_width(series_axis) : 0;
    const int series_label = graph.is_3d ? std::min(graph.width / 5, label_extent(build, series_axis.label).cx) : 0;

    // Where the last text stands at the very end of the axis, its other half needs room.
    const bool overhangs = graph.family == BgrFamily::column ? graph.is_3d : graph.family != BgrFamily::pie;
    // With the plot's bottom at 288, a title 14 high and texts of 12 + 6, the data ends at 288 - 8
    // - 14 - 18 = 248. The texts then take 248 to 266 and the title 274 to 288.
    const RECT data{plot.left + half_margin + label_beside + values_beside, plot.top,
        plot.right - std::max(series_values, gap + series_label) - (overhangs ? half_margin : 0),
        plot.bottom - layout.margin.cy / 3 - label_below - values_below};
    layout.data = data;
    layout.horizontal.label = band(data.left, plot.bottom - label_below, data.width(), label_below);
    layout.horizontal.values = band(data.left, data.bottom, data.width(), values_below);
    layout.vertical.label = band(plot.left, data.top, label_beside, data.height());
    layout.vertical.values = band(data.left - values_beside, data.top, values_beside, data.height());
    if (graph.is_3d) {
        // In a 3D graph that is not a pie this comes to data.right plus the tick gap, whichever of
        // title and texts is wider.
        const int label_left = plot.right - half_margin - std::max(series_label, series_values - gap);
        layout.series.label = band(label_left, data.top, series_label, data.height());
        layout.series.values = band(data.right, data.top, series_values, data.height());
    }
    layout.centre = data.center();
    // The depth follows the data's width. The later 3D moves shift the data without resizing it,
    // so the depth stays valid.
    layout.depth = bgr_round(data.width() * bgr_fraction(graph.view.depth));
}

void place_pie(const BgrBuild& build)
{
    constexpr std::string_view widest_percentage = "80000.00%";
    BgrLayout& layout = build.layout;
    const BgrTextStyle& style = build.graph.legend_style;
    const bool has_rings = build.graph.series_count() > 1;
    const SIZE label =
        has_rings ? bgr_series_label_extent(build, style) : build.typesetter.extent(widest_percentage, style);
    layout.pie_size = std::min(layout.plot.width() - std::min(label.cx, label.cy), layout.plot.height());
    // Replaces the centre that place_axes took from the data. Several series move the pie left by
    // half their widest label, 30 for a label of 60; a lone series stays centred in the plot.
    layout.centre = layout.plot.center() - POINT{has_rings ? label.cx / 2 : 0, 0};
}

// Where the far end of the depth lies, as seen from its near end at this point.
POINT recession(const BgrBuild& build, POINT at)
{
    const BgrTransform& view = build.scene.view();
    return view.transform({at.x, at.y, build.layout.depth - 2}).flat() - view.transform({at.x, at.y, 0}).flat();
}

// Stacks title, texts and data downwards from the data's old top. The title has to move first,
// because that top changes in the loop.
void move_axis_to_top(BgrLayout& layout)
{
    move_to_top(layout.horizontal.label, layout.data.top);
    move_to_top(layout.horizontal.values, layout.horizontal.label.bottom);
    for (RECT* rect :
        {&layout.data, &layout.vertical.label, &layout.vertical.values, &layout.series.label, &layout.series.values})
        move_to_top(*rect, layout.horizontal.values.bottom);
}

// Rebuilds the row from left to right: series bands, data, vertical texts, vertical title. Later
// moves read edges set by earlier ones, and the row's left end is read before the vertical title,
// which marks it, moves away.
void move_axis_to_right(BgrLayout& layout)
{
    BgrLayout::AxisBands& series = layout.series;
    const int left = layout.vertical.label.left;
    // How far the series title reaches out to the left of the series texts when it ends one gap
    // short of their right edge. With a gap of 6, a title of 60 and texts of 40 this is 26: the
    // title starts at the left end and the texts 26 further on. A title of 20 gives -14 and starts
    // inside the texts' band.
    const int overhang = layout.tick_gap() + series.label.width() - series.values.width();
    move_to_left(series.values, left + (overhang > 0 ? overhang : layout.tick_gap()));
    move_to_left(series.label, series.values.left - overhang);
    for (RECT* rect : {&layout.data, &layout.horizontal.label, &layout.horizontal.values})
        move_to_left(*rect, series.values.right);
    move_to_left(layout.vertical.values, layout.data.right);
    move_to_left(layout.vertical.label, layout.vertical.values.right);
}

} // namespace

// Bands are recognised by address, so the argument must be a member of this very layout. A copy
// would be taken for the series axis.
BgrPoint3D BgrLayout::label_pivot(const AxisBands& bands) const
{
    const POINT middle = bands.label.center();
    if (&bands == &horizontal)
        return {middle.x, floor_y(), 0};
    if (&bands == &vertical)
        return {wall_x(), middle.y, 0};
    // The series axis' title follows a point beside the axis, beyond its texts' gap, at the back.
    const int beside = 2 * tick_gap();
    return {open_side_x() + (axis_at_right ? -beside : beside), middle.y, depth};
}

SIZE bgr_series_label_extent(const BgrBuild& build, const BgrTextStyle& style)
{
    SIZE largest;
    for (const BgrSeries& series : build.graph.series)
        largest = bgr_largest(largest, build.typesetter.extent(style.formatted(series.label).text, style));
    return largest;
}

SIZE bgr_category_label_extent(const BgrBuild& build, const BgrTextStyle& style)
{
    const BgrCategoryList& categories = build.graph.categories;
    SIZE largest;
    // Positions count from 1, and a category without a label is measured as an empty text.
    for (int position = 1; position <= categories.count(); ++position) {
        const std::string label = categories.label(position).value_or("");
        largest = bgr_largest(largest, build.typesetter.extent(style.formatted(label).text, style));
    }
    return largest;
}

bool bgr_layout_graph(const BgrBuild& build)
{
    const BgrGraph& graph = build.graph;
    BgrLayout& layout = build.layout;
    // The steps below fill just the bands they need, so without this reset a legend or a series
    // band from an earlier build would remain.
    layout = {};
    layout.margin = {bgr_round(graph.width * margin_share), bgr_round(graph.height * margin_share)};
    layout.major_tick_length = graph.height / major_ticks_per_height;
    layout.minor_tick_length = graph.height / minor_ticks_per_height;
    place_plot(build, place_title(build));
    if (layout.plot.empty())
        return false;
    place_axes(build);
    if (layout.data.empty())
        return false;
    if (graph.family == BgrFamily::pie)
        place_pie(build);
    return true;
}

// Needs the bands from bgr_layout_graph and a scene whose view is already set, since recession
// projects through it. It must run once for each layout: a second call would shift the moved bands
// again.
void bgr_adjust_layout_3d(const BgrBuild& build)
{
    const BgrGraph& graph = build.graph;
    BgrLayout& layout = build.layout;
    if (!graph.is_3d || graph.family == BgrFamily::pie)
        return;
    // Device y grows downwards, so 0 or more means that the far end does not appear above the near
    // end.
    layout.axis_at_top = graph.view.elevation < 0 && recession(build, {graph.width / 2, layout.margin.cy}).y >= 0;
    layout.axis_at_right =
        graph.view.rotation > 0 && recession(build, {graph.width - layout.margin.cx, graph.height / 2}).x <= 0;
    if (layout.axis_at_top)
        move_axis_to_top(layout);
    if (layout.axis_at_right)
        move_axis_to_right(layout);
    // The moves have shifted the data, so the centre set by place_axes no longer fits.
    layout.centre = layout.data.center();
}

} // namespace kv
