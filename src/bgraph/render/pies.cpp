// Pie graphs, flat and in 3D. Each series is a whole pie, and the earlier ones are smaller and lie on
// top, so the others show as rings. One series has its shares as labels; several have their names.
#include "bgraph/model/numbers.h"
#include "bgraph/render/geometry.h"

#include <algorithm>
#include <cmath>
#include <ranges>

namespace kv {

namespace {

constexpr double twelve_o_clock = bgr_pi / 2;
constexpr double flat_label_reach = 1.1;
constexpr double largest_share = 1e300; // keeps the total finite
constexpr std::string_view share_format = "#0.00%";

// Only positive values have a slice.
double share_of(const BgrSeries& series, int position)
{
    // Null, zero and negative values all count as 0, so 30, -5 and 10 give a total of 40 and
    // shares of 75% and 25%.
    return std::clamp(series.value_at(position).value_or(0), 0.0, largest_share);
}

class PieRenderer {
public:
    // The radius must be initialised before the slices, whose whole depth is a fraction of the
    // diameter. A pie size of 200 gives a radius of 100 in 3D but 597 / 8 = 74 when flat, and a
    // size too small for a circle gives 0.
    explicit PieRenderer(const BgrBuild& build)
        : build_(build)
        , graph_(build.graph)
        , centre_(build.layout.centre)
        , radius_(std::max(graph_.is_3d ? build.layout.pie_size / 2 : (build.layout.pie_size * 3 - 3) / 8, 0))
        , slices_(graph_, bgr_fraction(graph_.view.depth) * radius_ * 2)
    {
    }

    // Expects the series from last to first. Each call takes the next depth slice and goes two
    // layers nearer, which puts the smaller pies over the larger ones.
    void add_ring(const BgrSeries& series)
    {
        slice_ = slices_.next();
        layer_ -= 2;
        outer_ = ring_radius(series.number);
        // Leaders start halfway between this ring's edge and that of the next smaller one. The
        // first series has an inner radius of 0, so its leader starts at half its radius.
        middle_ = (ring_radius(series.number - 1) + outer_) / 2;
        add_wedges(series);
        if (graph_.series_count() > 1) {
            // Spreads the labels over half a turn without using its ends: three series stand 45,
            // 90 and 135 degrees from twelve o'clock.
            const double angle = twelve_o_clock + bgr_pi * series.number / (graph_.series_count() + 1);
            add_label(
                BgrPart::of_series(series.number, bgr_front_layer), angle, graph_.legend_style.formatted(series.label));
        }
    }

private:
    // Flat rings are equally wide; 3D ones have equal areas.
    int ring_radius(int number) const
    {
        // Three flat rings in a radius of 74 end at 25, 49 and 74. Four rings in 3D with a radius
        // of 100 end at 50, 71, 87 and 100.
        const double share = static_cast<double>(number) / graph_.series_count();
        return bgr_round(radius_ * (graph_.is_3d ? std::sqrt(share) : share));
    }

    void add_wedges(const BgrSeries& series)
    {
        double total = 0;
        for (int position = 1; position <= series.item_count(); ++position)
            total += share_of(series, position);
        BgrWedge wedge{centre_, outer_, twelve_o_clock, twelve_o_clock};
        for (int position = 1; position <= series.item_count(); ++position) {
            // Skipping empty shares also guards the division below, because a total of 0 means
            // that every share is 0.
            if (share_of(series, position) == 0)
                continue;
            const double fraction = share_of(series, position) / total;
            // The exchange hands back the old end, so a wedge starts exactly where the one before
            // it stopped. A quarter of the total adds 90 degrees.
            wedge.from = std::exchange(wedge.to, wedge.to + fraction * 2 * bgr_pi);
            const BgrPart part = BgrPart::of_item(series.number, position, layer_);
            if (graph_.is_3d)
                bgr_add_wedge_solid(build_.scene, part, wedge, slice_, series.slice_colors_at(position));
            else
                bgr_add_wedge(build_.scene, part, wedge, series.slice_colors_at(position));
            if (graph_.series_count() == 1) {
                add_label(BgrPart::of_item(series.number, position, bgr_front_layer), (wedge.from + wedge.to) / 2,
                    SHR_FMT_NUMBER(share_format_, fraction));
            }
        }
    }

    // A leader from the middle of the ring to a text outside the pie.
    void add_label(const BgrPart& part, double angle, const FormattedText& content)
    {
        const POINT end = bgr_point_on_circle(centre_, graph_.is_3d ? radius_ : radius_ * flat_label_reach, angle);
        POINT start = bgr_point_on_circle(centre_, middle_, angle);
        // Only the start goes through the projection, just in front of the ring's slice. The end
        // stays on the unprojected circle.
        if (graph_.is_3d)
            start = build_.scene.view().transform({start.x, start.y, slice_.z - 1}).flat();
        build_.scene.add_line(part, start, end, {graph_.colors.color});

        const BgrTextStyle& style = graph_.legend_style;
        const SIZE size = build_.typesetter.extent(content.text, style);
        const bool at_right = end.x > centre_.x;
        const bool above = end.y < centre_.y;
        // The text grows away from the centre. With the centre at (200, 150), an end at (280, 60)
        // and a text of 40 by 12, the box runs from (280, 48) to (320, 60).
        const RECT box = RECT::at(end - POINT{at_right ? 0 : size.cx, above ? size.cy : 0}, size);
        const BgrTextAlignment alignment{at_right ? BgrAlignment::left : BgrAlignment::right,
            above ? BgrVerticalAlignment::bottom : BgrVerticalAlignment::top};
        build_.scene.add_text(part, {content, &style, end, alignment, box});
    }

    const BgrBuild& build_;
    const BgrGraph& graph_;
    POINT centre_;
    int radius_;
    BgrDepthSlices slices_;
    DisplayFormat share_format_ = bgr_compile_format(share_format, BgrFormatKind::number).value_or(DisplayFormat{});

    // Of the current ring.
    BgrLayer layer_ = bgr_data_layer;
    BgrSlice slice_;
    int outer_ = 0;
    int middle_ = 0;
};

} // namespace

void bgr_render_pie(const BgrBuild& build)
{
    PieRenderer renderer(build);
    for (const BgrSeries& series : build.graph.series | std::views::reverse)
        renderer.add_ring(series);
}

} // namespace kv
