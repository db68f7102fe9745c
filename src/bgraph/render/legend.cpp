// The legend: a framed box with a swatch and a text for each series, or for each slice of a pie.
#include "bgraph/model/numbers.h"
#include "bgraph/render/geometry.h"
#include "bgraph/scene/painter.h"

#include <algorithm>

namespace kv {

namespace {

constexpr int swatches_per_side = 25;
constexpr double inset_share = 0.08;

// Where the current entry goes.
class Entries {
public:
    // Works out the first swatch and the step to the next. The count divides the box, so it must
    // not be 0. bgr_shows_legend sees to that, as a legend gets a band only with at least one
    // category in a pie, or two series elsewhere.
    Entries(const BgrBuild& build, int count)
        : build_(build)
        , gap_(build.layout.margin.cx / 3)
    {
        const BgrGraph& graph = build.graph;
        const RECT& box = build.layout.legend;
        const int inset = bgr_round(box.height() * inset_share);
        SIZE size{graph.width / swatches_per_side, graph.height / swatches_per_side};
        if (has_markers())
            size = {size.cx * 7 / 8, size.cy * 7 / 8};

        int baseline = box.bottom - 2 * inset;
        int width = box.width();
        if (graph.legend_position == BgrLegendPosition::left || graph.legend_position == BgrLegendPosition::right) {
            // In a box 200 high the inset is 16, so four entries step by (200 - 24) / 4 = 44. The
            // first baseline lies 52 below the top of the box and the last 184.
            step_.y = (box.height() - 3 * (inset / 2)) / count;
            size.cy = std::min(size.cy, step_.y * 7 / 8);
            baseline = box.top + inset / 2 + step_.y;
        } else {
            // Entries share what three gaps leave of the width. In a box 420 wide with a gap of
            // 13, four entries get 95 each and keep a swatch 20 wide. Five get 76, a quarter of
            // which is 19, so the swatch shrinks to 6.
            step_.x = width = (width - 3 * gap_) / count;
            if (size.cx > width / 4)
                size.cx = width / 12;
        }
        swatch_ = RECT::at({box.left + gap_, baseline - size.cy}, size);
        text_width_ = width - gap_ - size.cx;
    }

    void add_slice(int position)
    {
        const BgrGraph& graph = build_.graph;
        const BgrPart part{BgrObjectKind::category, BgrObjectKind::legend, 0, position};
        BgrColorSet colors{.color = bgr_pie_colour(position)};
        // A slice's own colours count only when there is a single series. Several rings may colour
        // one category differently, so the swatch then goes by position alone.
        if (graph.series_count() == 1 && graph.series.front().find_item(position))
            colors = graph.series.front().slice_colors_at(position);
        colors.background = graph.legend_style.color;
        build_.scene.add_polygon(part, bgr_corners(swatch_), {colors});
        finish(part, graph.categories.label(position).value_or(""));
    }

    void add_series(const BgrSeries& series)
    {
        const BgrPart part{BgrObjectKind::series, BgrObjectKind::legend, series.number};
        const POINT middle = swatch_.center();
        // The first look that the series really draws wins: its symbol, then its line, then a
        // filled swatch. A line series with neither symbol nor line still gets a filled swatch.
        const bool is_line = has_markers() || (series.overlay && is_plain());
        if (is_line && bgr_is_drawn(series.symbol)) {
            build_.scene.add_marker(BgrPart::of_series(series.number, bgr_front_layer), middle,
                std::min(swatch_.width(), swatch_.height()), {series.symbol, series.colors.color});
        } else if (is_line && bgr_is_drawn(series.line_style)) {
            build_.scene.add_line(part, {swatch_.left, middle.y}, {swatch_.right, middle.y},
                {series.line_color.value_or(series.colors.color), series.line_style});
        } else {
            build_.scene.add_polygon(part, bgr_corners(swatch_), {series.colors});
        }
        finish(part, series.label);
    }

private:
    bool has_markers() const
    {
        return build_.graph.family == BgrFamily::scatter || build_.graph.graph_type == BgrGraphType::line;
    }

    bool is_plain() const { return build_.graph.graph_type == BgrGraphType::area || build_.graph.allows_overlap(); }

    void finish(const BgrPart& part, std::string_view label)
    {
        const BgrTextStyle& style = build_.graph.legend_style;
        const RECT box = RECT::at({swatch_.right + gap_, swatch_.top}, {text_width_, swatch_.height()});
        // An entry without a text, or without room for one, still moves the swatch on below, so
        // the entries after it keep their places.
        if (!label.empty() && text_width_ > 0) {
            build_.scene.add_text(part,
                {style.formatted(label), &style, {box.left, box.bottom},
                    {BgrAlignment::left, BgrVerticalAlignment::baseline}, box});
        }
        swatch_ = swatch_.moved(step_.x, step_.y);
    }

    const BgrBuild& build_;
    int gap_;
    RECT swatch_;
    int text_width_ = 0;
    POINT step_;
};

void add_box(const BgrBuild& build)
{
    const BgrTextStyle& style = build.graph.legend_style;
    // A transparent legend takes the graph's background colour instead of its own.
    const BgrColor ground = style.background & bgr_transparent ? build.graph.colors.background : style.background;
    build.scene.add_polygon(BgrPart::of(BgrObjectKind::legend, bgr_back_layer), bgr_corners(build.layout.legend),
        {{.color = ground, .background = style.color, .fill = style.fill}});
}

} // namespace

bool bgr_shows_legend(const BgrGraph& graph)
{
    // Relies on left and bottom being the first and last of the four sides in the enumeration. Any
    // value outside that range means no legend.
    if (graph.legend_position < BgrLegendPosition::left || graph.legend_position > BgrLegendPosition::bottom)
        return false;
    return graph.family == BgrFamily::pie ? graph.categories.count() > 0 : graph.series_count() > 1;
}

// The layout calls this to size the legend's band, so it must not depend on that band.
SIZE bgr_legend_measure(const BgrBuild& build)
{
    const BgrTextStyle& style = build.graph.legend_style;
    return build.graph.family == BgrFamily::pie ? bgr_category_label_extent(build, style)
                                                : bgr_series_label_extent(build, style);
}

// The order of the calls on Entries is the order in the box, as each one moves the swatch on. The
// band must come from a layout of the same graph, or the count might be 0.
void bgr_legend_build(const BgrBuild& build)
{
    const BgrGraph& graph = build.graph;
    if (build.layout.legend.empty())
        return;
    add_box(build);
    if (graph.family == BgrFamily::pie) {
        Entries entries(build, graph.categories.count());
        for (int position = 1; position <= graph.categories.count(); ++position)
            entries.add_slice(position);
        return;
    }
    Entries entries(build, graph.series_count());
    for (const BgrSeries* series : bgr_overlays_first(graph))
        entries.add_series(*series);
}

} // namespace kv
