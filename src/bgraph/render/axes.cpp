// The axes: their lines, texts, ticks and gridlines. The horizontal and the vertical one are drawn by
// the same code, in coordinates "along" the axis and "across" it.
#include "bgraph/model/numbers.h"
#include "bgraph/render/axis_labels.h"
#include "bgraph/render/geometry.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace kv {

namespace {

// The two ends of a tick across an axis line. `outward` is 1 or -1.
std::pair<int, int> tick_span(BgrTick tick, int line, int length, int outward)
{
    const bool straddles = tick == BgrTick::straddle;
    const int outer = line + (straddles || tick == BgrTick::outside ? length * outward : 0);
    const int inner = line - (straddles || tick == BgrTick::inside ? length * outward : 0);
    return {std::min(inner, outer), std::max(inner, outer) + 1};
}

// A text beside the axis, before any are left out.
struct Label {
    int along;
    int index; // of a category
    FormattedText content;
};

// How far apart on the screen the texts that are `stride` apart stand, as a share of their length along their
// lines or of their height across them, whichever is more: 1 or more when they are clear of each other.
double clearance(const std::vector<POINT>& seen, size_t stride, SIZE shown, int angle)
{
    if (shown.cx <= 0 || shown.cy <= 0)
        return std::numeric_limits<double>::infinity();
    const double turn = bgr_escapement_radians(angle);
    const double along_x = std::cos(turn);
    const double along_y = -std::sin(turn);
    double least = std::numeric_limits<double>::infinity();
    for (size_t index = stride; index < seen.size(); index += stride) {
        const POINT step = seen[index] - seen[index - stride];
        const double along = std::abs(step.x * along_x + step.y * along_y) / shown.cx;
        const double across = std::abs(step.y * along_x - step.x * along_y) / shown.cy;
        least = std::min(least, std::max(along, across));
    }
    return least;
}

// Each text has the room of its share of the axis, as it is before the view turns it. A turned view can bring
// the texts closer than that: touching, or a little into each other, as in the usual views, where every one is
// kept. Where they would run more than halfway into each other, along their lines or across them, some are left
// out, each one that stays taking the room of those it stands for, until the rest stand clear. `shown_at` gives
// how much of the largest text shows in the room of `stride` texts.
size_t clear_stride(const std::vector<POINT>& seen, int angle, const std::function<SIZE(size_t stride)>& shown_at,
    double bearable = 0.5)
{
    if (seen.size() < 2)
        return 1;
    const double first = clearance(seen, 1, shown_at(1), angle);
    if (first >= bearable)
        return 1;
    // The clearance grows about as the stride, so the first guess is seldom short.
    size_t stride = first > 0 ? static_cast<size_t>(std::max(std::ceil(1 / first), 2.0)) : seen.size();
    for (; stride < seen.size(); ++stride) {
        if (clearance(seen, stride, shown_at(stride), angle) >= 1)
            break;
    }
    return std::min(stride, seen.size());
}

class AxisDrawer {
public:
    AxisDrawer(const BgrBuild& build, const BgrAxis& axis)
        : build_(build)
        , graph_(build.graph)
        , layout_(build.layout)
        , axis_(axis)
        , is_horizontal_(&axis == &graph_.horizontal_axis())
        , other_(is_horizontal_ ? graph_.vertical_axis() : graph_.horizontal_axis())
        , start_(is_horizontal_ ? layout_.data.left : layout_.data.bottom)
        , end_(is_horizontal_ ? layout_.data.right : layout_.data.top)
        , line_(is_horizontal_ ? layout_.floor_y() : layout_.wall_x())
        , opposite_(is_horizontal_ ? layout_.ceiling_y() : layout_.open_side_x())
    {
    }

    void draw() const
    {
        if (axis_.primaryline == BgrLineStyle::none)
            return;
        const BgrLayer layer = graph_.is_3d ? bgr_no_layer : bgr_back_layer;
        add_line(axis_, at(start_, line_), at(end_, line_), axis_.primaryline, layer);
        add_line(axis_, at(start_, opposite_), at(end_, opposite_), axis_.secondaryline, layer);
        if (graph_.is_numeric(axis_))
            draw_values();
        else
            draw_categories();
    }

private:
    BgrPoint3D at(int along, int across, int z = 0) const
    {
        return is_horizontal_ ? BgrPoint3D{along, across, z} : BgrPoint3D{across, along, z};
    }

    BgrLayer front_layer() const { return graph_.is_3d ? bgr_no_layer : bgr_front_layer; }

    void add_line(const BgrAxis& owner, BgrPoint3D from, BgrPoint3D to, BgrLineStyle style, BgrLayer layer) const
    {
        const BgrPart part = BgrPart::of(owner.object_kind(), layer);
        if (graph_.is_3d)
            build_.scene.add_line_3d(part, from, to, {graph_.colors.color, style});
        else
            build_.scene.add_line(part, from.flat(), to.flat(), {graph_.colors.color, style});
    }

    double as_seen(double length) const { return graph_.is_3d ? length * build_.scene.view().scale() : length; }

    BgrAxisLabeller labeller(double spacing) const
    {
        spacing = as_seen(spacing);
        if (is_horizontal_) {
            return {build_, axis_, layout_.axis_at_top ? BgrSide::above : BgrSide::below,
                layout_.horizontal.values.height(), spacing};
        }
        return {build_, axis_, layout_.axis_at_right ? BgrSide::right : BgrSide::left, layout_.vertical.values.width(),
            spacing};
    }

    void draw_categories() const
    {
        const BgrPlot plot(graph_, layout_.data);
        std::vector<Label> texts;
        for (int position = 1; position <= plot.slots(); ++position) {
            const int along = plot.slots() == 1 ? (start_ + end_) / 2 : plot.category_position(position);
            texts.push_back(
                {along, position, axis_.value_style.formatted(graph_.categories.label(position).value_or(""))});
            add_major_marks(along);
        }
        add_labels(texts, plot.category_step(), BgrObjectKind::category);
    }

    // In 3D some texts may be left out, so that the rest stand clear as they are seen (clear_stride).
    void add_labels(const std::vector<Label>& texts, double spacing, BgrObjectKind kind) const
    {
        const size_t stride = clear_stride_of(texts, spacing);
        const BgrAxisLabeller labels = labeller(spacing * static_cast<double>(stride));
        for (size_t index = 0; index < texts.size(); index += stride) {
            const Label& label = texts[index];
            const BgrPart part = kind == BgrObjectKind::category ? BgrPart{kind, axis_.object_kind(), 0, label.index}
                                                                 : BgrPart::of(kind, bgr_front_layer);
            labels.add(part, at(label.along, line_), label.content);
        }
    }

    size_t clear_stride_of(const std::vector<Label>& texts, double spacing) const
    {
        if (!graph_.is_3d)
            return 1;
        SIZE largest;
        std::vector<POINT> seen_at;
        for (const Label& label : texts) {
            largest = bgr_largest(largest, build_.typesetter.measure(label.content.text, axis_.value_style));
            seen_at.push_back(seen(label.along));
        }
        return clear_stride(seen_at, axis_.value_style.angle(),
            [&](size_t stride) { return labeller(spacing * static_cast<double>(stride)).shown(largest); });
    }

    POINT seen(int along) const { return build_.scene.view().transform(at(along, line_)).flat(); }

    // A number that is cut short reads as another, so where they run along the axis some are left out. On a flat
    // graph numbers that touch read as one too: there those that stay stand a tick gap apart, and numbers that stand
    // across the axis are left out as well until each has the room of its height. In 3D, where the view brings the
    // texts closer than their share of the axis, add_labels keeps those that stand clear as they are seen.
    int divisions_per_number(double spacing) const
    {
        const int angle = axis_.value_style.angle();
        const bool runs_along = angle % bgr_half_turn == (is_horizontal_ ? 0 : bgr_straight_up);
        const bool stands_across = angle % bgr_half_turn == (is_horizontal_ ? bgr_straight_up : 0);
        if (!runs_along && (graph_.is_3d || !stands_across))
            return 1;
        const SIZE largest = bgr_axis_measure_labels(build_, axis_);
        const int gap = graph_.is_3d ? 0 : build_.layout.tick_gap();
        const double length = (is_horizontal_ ? largest.cx : largest.cy) + gap;
        return std::max(bgr_truncate(std::ceil(length / as_seen(spacing))), 1);
    }

    void draw_values() const
    {
        if (axis_.low() < 0 && axis_.high() > 0) {
            const int origin = axis_.position_of_units(start_, end_, 0);
            add_line(other_, at(origin, line_), at(origin, opposite_), axis_.originline, front_layer());
        }
        const double spacing = std::abs(end_ - start_) / static_cast<double>(std::max(axis_.divisions, 1));
        const int stride = divisions_per_number(spacing);
        const DisplayFormat format = axis_.value_format();
        std::vector<Label> texts;
        int division = 0;
        for (const double units : bgr_major_divisions(graph_, axis_)) {
            const int along = axis_.position_of_units(start_, end_, units);
            if (division++ % stride == 0)
                texts.push_back({along, 0, SHR_FMT_NUMBER(format, axis_.from_scale(units))});
            add_major_marks(along);
            // Minor divisions closer than a device unit could not be told apart.
            if (axis_.minordivs > 0 && spacing >= axis_.minordivs)
                add_minor_divisions(units);
        }
        add_labels(texts, spacing * stride, axis_.object_kind());
    }

    // A log 10 axis also marks 2 to 9 times the start of each minor division.
    void add_minor_divisions(double major) const
    {
        const double step = axis_.major_step / axis_.minordivs;
        for (int division = 0; division < axis_.minordivs; ++division) {
            const double start = major + division * step;
            if (division > 0)
                add_minor_marks(start);
            for (int multiple = 2; axis_.scaletype == BgrScaleType::log_10 && multiple <= 9; ++multiple)
                add_minor_marks(start + step * std::log10(multiple));
        }
    }

    void add_major_marks(int along) const
    {
        add_ticks(along, axis_.majortic, layout_.major_tick_length);
        add_gridline(along, axis_.majorgridline);
    }

    void add_minor_marks(double units) const
    {
        if (units > axis_.high())
            return;
        const int along = axis_.position_of_units(start_, end_, units);
        if (axis_.majortic != BgrTick::none)
            add_ticks(along, axis_.minortic, layout_.minor_tick_length);
        add_gridline(along, axis_.minorgridline);
    }

    // On the axis line, and again on the other axis' origin line.
    void add_ticks(int along, BgrTick tick, int length) const
    {
        if (tick == BgrTick::none)
            return;
        const auto add_on = [&](int line) {
            const auto [from, to] = tick_span(tick, line, length, line_ > opposite_ ? 1 : -1);
            add_line(axis_, at(along, from), at(along, to), BgrLineStyle::solid, front_layer());
        };
        add_on(line_);
        if (!graph_.is_numeric(other_) || other_.originline == BgrLineStyle::none)
            return;
        const RECT& data = layout_.data;
        const auto origin = is_horizontal_ ? other_.origin_position(data.bottom, data.top)
                                           : other_.origin_position(data.left, data.right);
        if (origin && *origin != line_ && *origin != opposite_)
            add_on(*origin);
    }

    // In 3D it runs over this axis' own wall and up the back wall, where those are drawn.
    void add_gridline(int along, BgrLineStyle style) const
    {
        if (along == start_)
            return;
        const int back = layout_.depth;
        if (!graph_.is_3d || graph_.axis(BgrAxisKind::series).frame != BgrLineStyle::none)
            add_line(axis_, at(along, line_, back), at(along, opposite_, back), style, bgr_back_layer);
        if (graph_.is_3d && axis_.frame != BgrLineStyle::none)
            add_line(axis_, at(along, line_), at(along, line_, back), style, bgr_back_layer);
    }

    const BgrBuild& build_;
    const BgrGraph& graph_;
    const BgrLayout& layout_;
    const BgrAxis& axis_;
    bool is_horizontal_;
    const BgrAxis& other_;
    // Along the axis: its minimum and its maximum.
    int start_;
    int end_;
    // Across it: its line and the far edge of the data.
    int line_;
    int opposite_;
};

void bgr_axis_draw_series(const BgrBuild& build)
{
    const BgrLayout& layout = build.layout;
    const BgrAxis& axis = build.graph.axis(BgrAxisKind::series);
    if (!build.graph.is_3d || axis.primaryline == BgrLineStyle::none)
        return;
    const double spacing = static_cast<double>(layout.depth) / (build.graph.series_count() + 1);
    const BgrSide side = layout.axis_at_right ? BgrSide::left : BgrSide::right;
    const int band = layout.series.values.width();
    const int x = layout.open_side_x();
    const int y = layout.floor_y();
    const auto [from, to] = tick_span(axis.majortic, x, layout.major_tick_length, layout.axis_at_right ? -1 : 1);
    const std::vector<const BgrSeries*> listed = bgr_overlays_first(build.graph);
    SIZE largest;
    std::vector<POINT> seen;
    for (size_t slot = 0; slot < listed.size(); ++slot) {
        const FormattedText name = axis.value_style.formatted(listed[slot]->label);
        largest = bgr_largest(largest, build.typesetter.measure(name.text, axis.value_style));
        const int z = bgr_round(static_cast<double>(slot + 1) * spacing);
        seen.push_back(build.scene.view().transform({x, y, z}).flat());
    }
    // The names stand as crowded as the axis is short and the view turned. They stand one above the other, where
    // an overlap hides letters: they may touch, as in the usual views, but those that would run a quarter into
    // each other are left out.
    constexpr double names_stand_clear = 0.75;
    const size_t stride = clear_stride(
        seen, axis.value_style.angle(),
        [&](size_t every) {
            return BgrAxisLabeller(build, axis, side, band, spacing * static_cast<double>(every)).shown(largest);
        },
        names_stand_clear);
    const BgrAxisLabeller labels(build, axis, side, band, spacing * static_cast<double>(stride));
    int slot = 0;
    for (const BgrSeries* series : listed) {
        const int z = bgr_round(++slot * spacing);
        if ((slot - 1) % static_cast<int>(stride) == 0)
            labels.add({BgrObjectKind::series, axis.object_kind(), series->number}, {x, y, z},
                axis.value_style.formatted(series->label));
        if (axis.majortic != BgrTick::none) {
            build.scene.add_line_3d(
                BgrPart::of(axis.object_kind(), bgr_no_layer), {from, y, z}, {to, y, z}, {build.graph.colors.color});
        }
    }
}

} // namespace

void bgr_draw_axes(const BgrBuild& build)
{
    bgr_axis_draw_series(build);
    AxisDrawer(build, build.graph.horizontal_axis()).draw();
    AxisDrawer(build, build.graph.vertical_axis()).draw();
}

} // namespace kv
