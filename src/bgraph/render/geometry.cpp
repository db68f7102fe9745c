/*
 * Turns categories, values and series into device coordinates, for graphs whose bars stand and for
 * those whose bars lie. The bar geometry is worked out once from the length of the category axis,
 * and the plot builds its positions and rectangles on it. Depth is shared out separately, in
 * slices that are taken one after the other from back to front. Percentages for gap and overlap
 * are clamped before they enter a division.
 */
#include "bgraph/render/geometry.h"

#include "bgraph/model/numbers.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace kv {

namespace {

// A definition can bring any percentage.
double fraction_within(int percent, BgrLimits limits)
{
    return bgr_fraction(std::clamp(percent, limits.least, limits.most));
}

} // namespace

BgrBarGeometry::BgrBarGeometry(const BgrGraph& graph, int length)
{
    const double groups = std::max(graph.category_slots(), 1);
    const int side_by_side =
        graph.is_3d || graph.stacked ? 1 : std::max(graph.series_count() - graph.overlay_count(), 1);
    const double shown = graph.objects_3d ? 1 : 1 - fraction_within(graph.overlap, bgr_overlap_limits);
    const double bars_per_group = 1 + (side_by_side - 1) * shown;
    // Whole pixels, with the remainder going to the gaps. For a length of 300, 2 groups of 3 bars,
    // half overlapped, and a gap of one bar, 300 / 7 gives 42. The step is then 21, the group 84
    // wide, the gap 44 and the pitch 128.
    thickness =
        bgr_truncate(length / (groups * bars_per_group + (groups + 1) * fraction_within(graph.gap, bgr_gap_limits)));
    series_step = bgr_truncate(std::ceil(shown * thickness));
    const double group_width = thickness + std::ceil((side_by_side - 1) * shown * thickness);
    // Rounding up the group width can use more than the length, and the gap must not turn negative
    // then.
    gap = std::max((length - groups * group_width) / (groups + 1), 0.0);
    pitch = group_width + gap;
}

// Members are initialized in the order of their declaration: lies_ has to stay before length_, and
// length_ before bars_. The graph is kept by reference and must outlive the plot.
BgrPlot::BgrPlot(const BgrGraph& graph, const RECT& area)
    : graph_(graph)
    , area_(area)
    , lies_(graph.family == BgrFamily::bar)
    , slots_(graph.category_slots())
    , length_(lies_ ? area.height() : area.width())
    , bars_(graph, length_)
{
}

double BgrPlot::category_step() const
{
    if (lies_ || graph_.family == BgrFamily::column)
        return bars_.pitch;
    // Points reach both edges, so 4 slots over 300 are 100 apart. A single slot divides by 1
    // instead of 0.
    return static_cast<double>(length_) / std::max(slots_ - 1, 1);
}

int BgrPlot::along(double distance) const
{
    return lies_ ? area_.bottom - bgr_round(distance) : area_.left + bgr_round(distance);
}

int BgrPlot::category_position(int position) const
{
    // The middle of the first group is the gap plus half the group width, and the pitch is both
    // together. A gap of 44 and a pitch of 128 give 86.
    const double first = lies_ || graph_.family == BgrFamily::column ? (bars_.gap + bars_.pitch) / 2 : 0;
    return along(first + (position - 1) * category_step());
}

int BgrPlot::value_position(double value) const
{
    return graph_.axis(BgrAxisKind::value).position(value_start(), lies_ ? area_.right : area_.top, value);
}

int BgrPlot::base_line() const
{
    const BgrAxis& axis = graph_.axis(BgrAxisKind::value);
    return axis.origin_position(value_start(), lies_ ? area_.right : area_.top).value_or(value_start());
}

POINT BgrPlot::point(int category_at, int value_at) const
{
    return lies_ ? POINT{value_at, category_at} : POINT{category_at, value_at};
}

std::optional<POINT> BgrPlot::item_point(const BgrSeries& series, int position) const
{
    const auto value = series.value_at(position);
    if (!value)
        return std::nullopt;
    return point(category_position(position), value_position(*value));
}

RECT BgrPlot::bar(double distance, int from_value, int to_value) const
{
    const POINT a = point(along(distance), from_value);
    const POINT b = point(along(distance + bars_.thickness), to_value);
    // The two points come in either order, as a value may lie on either side of the base line and
    // a lying category axis runs upward.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

std::vector<int> BgrPlot::far_to_near(int count) const
{
    std::vector<int> positions(count);
    std::iota(positions.begin(), positions.end(), 1);
    if (lies_ ? graph_.view.elevation < 0 : graph_.view.rotation > 0)
        std::ranges::reverse(positions);
    return positions;
}

BgrDepthSlices::BgrDepthSlices(const BgrGraph& graph, double depth)
{
    const double gap = fraction_within(graph.gap, bgr_gap_limits);
    const int count = std::max(graph.series_count(), 1);
    // Each slice counts as 1 and each gap as a share of it. A depth of 100, 2 series and a gap of
    // 0.5 give a slot of 28.57: slices 28 deep, 43 apart, starting at 55 and then 12.
    const double slot = bgr_truncate(depth) / (count + (count + 1) * gap);
    depth_ = bgr_truncate(slot);
    step_ = bgr_round((gap + 1) * slot);
    z_ = depth - (gap + 1) * slot - 1.5;
}

BgrSlice BgrDepthSlices::next()
{
    const BgrSlice slice{bgr_truncate(z_), depth_};
    skip(1);
    return slice;
}

void BgrDepthSlices::skip(int count)
{
    // Nothing stops at the front, so slices taken and skipped together must not outnumber the
    // series counted in the constructor.
    z_ -= static_cast<double>(count) * step_;
}

double bgr_series_depth(const BgrBuild& build)
{
    return bgr_fraction(build.graph.view.depth) * (build.layout.data.width() - 2);
}

std::vector<const BgrSeries*> bgr_overlays_first(const BgrGraph& graph)
{
    std::vector<const BgrSeries*> listed;
    for (const BgrSeries& series : graph.series)
        listed.push_back(&series);
    // The partition is stable, so both groups keep the order of the graph: A, B, C, D with B and D
    // as overlays become B, D, A, C. The pointers lead into the graph's own series.
    if (graph.allows_overlays())
        std::ranges::stable_partition(listed, &BgrSeries::overlay);
    return listed;
}

void bgr_add_drop_lines(const BgrBuild& build, const BgrSeries& series, int position, const BgrDropLines& lines)
{
    const BgrGraph& graph = build.graph;
    const auto add = [&](BgrAxisKind axis, POINT to) {
        const BgrStroke stroke{graph.colors.color, graph.axis(axis).droplines};
        const POINT from = lines.from;
        if (lines.z) {
            build.scene.add_line_3d(BgrPart::of_item(series.number, position, bgr_no_layer), {from.x, from.y, *lines.z},
                {to.x, to.y, *lines.z}, stroke);
        } else {
            build.scene.add_line(BgrPart::of_item(series.number, position, bgr_drop_line_layer), from, to, stroke);
        }
    };
    // Of 4 items outside a scatter graph, item 1 gets no line, items 2 and 3 get both, and item 4
    // only the one to the value axis.
    const bool from_all = graph.family == BgrFamily::scatter;
    if (from_all || (position > 1 && position < series.item_count()))
        add(BgrAxisKind::category, lines.on_category_axis);
    if (from_all || position > 1)
        add(BgrAxisKind::value, lines.on_value_axis);
}

} // namespace kv
