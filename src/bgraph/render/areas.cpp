// Area graphs, flat and in 3D. The area names its series; an unseen target at each item names the item.
#include "bgraph/model/numbers.h"
#include "bgraph/render/geometry.h"

#include <ranges>

namespace kv {

namespace {

// With a step of 50 a target reaches 10 to each side, so there are gaps between neighbours.
constexpr double target_share = 0.2; // of the step between categories, to each side
// Each solid has this many layer numbers to itself. The layer sums in AreaSolids and
// bgr_render_area depend on the same value.
constexpr int layers_per_solid = 4;

// An item without neighbours is a sliver, or a block when it is the only one there could be.
std::pair<int, int> lone_span(const BgrPlot& plot, const BgrSeries& series, int position, int x, bool is_block)
{
    // The block reaches from the item to one category step along the axis.
    if (is_block)
        return {x, plot.along(plot.category_step())};
    // At x = 100 the first item gives 101 to 103, the last 98 to 100, and one in between 99 to
    // 101. The slivers at the ends thus lean inwards.
    if (position == 1)
        return {x + 1, x + 3};
    return position == series.item_count() ? std::pair(x - 2, x) : std::pair(x - 1, x + 1);
}

std::vector<POINT> column_outline(std::pair<int, int> span, int base, int y)
{
    return {{span.first, base}, {span.first, y}, {span.second, y}, {span.second, base}};
}

BgrDropLines drop_lines_from(const BgrBuild& build, const BgrPlot& plot, POINT point)
{
    return {point, {point.x, plot.base_line()}, {build.layout.data.left, point.y}};
}

// Each item draws the piece between the previous item and itself. An item with a successor but no
// predecessor draws no piece, because the next item's piece starts from it.
void add_flat_area(const BgrBuild& build, const BgrPlot& plot, const BgrSeries& series, BgrLayer layer)
{
    const int base = plot.base_line();
    const BgrPart part = BgrPart::of_series(series.number, layer);
    for (int position = 1; position <= series.item_count(); ++position) {
        const auto point = plot.item_point(series, position);
        if (!point)
            continue;
        build.scene.add_line(
            BgrPart::of_item(series.number, position, layer - 1).hidden(), {point->x, base}, *point, {});
        // The pieces are outlined in their own colour, so that no seams show.
        BgrColorSet colors = series.colors_at(position);
        colors.background = colors.color;
        if (const auto previous = plot.item_point(series, position - 1)) {
            // One unit on from the previous point, so that a piece does not start on the column
            // where the last one ended.
            const int left = previous->x + 1;
            build.scene.add_polygon(part, {{left, base}, {left, previous->y}, *point, {point->x, base}}, {colors});
        } else if (!series.value_at(position + 1)) {
            const auto span = lone_span(plot, series, position, point->x, plot.slots() == 1);
            build.scene.add_polygon(part, column_outline(span, base, point->y), {colors});
        }
        bgr_add_drop_lines(build, series, position, drop_lines_from(build, plot, *point));
    }
}

// A run is a stretch of items on one side of the base line, and becomes one solid.
class AreaSolids {
public:
    AreaSolids(const BgrBuild& build, const BgrPlot& plot, const BgrSeries& series, BgrSlice slice, BgrLayer layer)
        : build_(build)
        , plot_(plot)
        , series_(series)
        , slice_(slice)
        , layer_(layer)
        , base_(plot.base_line())
    {
    }

    // Takes layers_per_solid for each item, and as many again.
    void add_all()
    {
        for (int position = 1; position <= series_.item_count(); ++position) {
            if (const auto point = plot_.item_point(series_, position)) {
                extend_run(position, *point);
                add_target(position, *point);
            }
        }
    }

private:
    // Adds one item to the open run and closes the run if no value follows. A run that is open
    // therefore means that the item before had a value, which is what makes reading it here valid.
    void extend_run(int position, POINT point)
    {
        // Taken before the base corner is added, since the run is not empty after that and a lone
        // item could no longer be told.
        const bool is_first = run_.empty();
        if (is_first)
            run_.push_back({point.x, base_});
        else if ((*series_.value_at(position - 1) < 0) != (*series_.value_at(position) < 0))
            cross_base_line(position, point);
        run_.push_back(point);
        if (series_.value_at(position + 1))
            return;
        // A lone item has only a corner and a point so far, which enclose nothing, so its outline
        // is replaced by a full column.
        if (is_first)
            run_ =
                column_outline(lone_span(plot_, series_, position, point.x, series_.item_count() == 1), base_, point.y);
        else
            run_.push_back({point.x, base_});
        end_run(position);
    }

    void cross_base_line(int position, POINT point)
    {
        // A copy, because the run grows and is then emptied below.
        const POINT previous = run_.back();
        POINT crossing{previous.x, base_};
        // With the base at 90, going from (100, 80) to (140, 120) gives -10 / -40 = 0.25 of the 40
        // between them, so the crossing is at x = 110. Equal heights would divide by zero, and the
        // crossing then stays at the previous x.
        if (previous.y != point.y)
            crossing.x += bgr_round(1.0 * (previous.y - base_) / (previous.y - point.y) * (point.x - previous.x));
        run_.push_back(crossing);
        // The run so far belongs to the items up to the previous one and takes that item's
        // colours. The same crossing then opens the next run, so the two solids meet on the base
        // line.
        end_run(position - 1);
        run_.push_back(crossing);
    }

    void end_run(int position)
    {
        // The turn of the view decides which end gets the lower layers. With 5 items, a run ending
        // at item 2 has nearness 3 when the rotation is positive, and so lies 12 layers down;
        // otherwise it has 1 and lies 4 down.
        const int nearness = build_.graph.view.rotation > 0 ? series_.item_count() - position : position - 1;
        // The exchange leaves the run empty, which is how extend_run knows that the next item
        // starts a new one.
        bgr_add_area_solid(build_.scene, BgrPart::of_series(series_.number, layer_ - nearness * layers_per_solid),
            std::exchange(run_, {}), slice_, series_.colors_at(position));
    }

    void add_target(int position, POINT point)
    {
        const int reach = bgr_truncate(plot_.category_step() * target_share);
        // One step beyond the lowest solid: with 5 items the solids go down to layer_ - 16 and the
        // targets lie at layer_ - 20.
        const BgrLayer layer = layer_ - BgrLayer{series_.item_count()} * layers_per_solid;
        bgr_add_area_solid(build_.scene, BgrPart::of_item(series_.number, position, layer).hidden(),
            column_outline({point.x - reach, point.x + reach}, base_, point.y), {slice_.z - 1, slice_.depth}, {});
        BgrDropLines drop_lines = drop_lines_from(build_, plot_, point);
        // The lines share the z of the targets, one unit off the slice.
        drop_lines.z = slice_.z - 1;
        bgr_add_drop_lines(build_, series_, position, drop_lines);
    }

    const BgrBuild& build_;
    const BgrPlot& plot_;
    const BgrSeries& series_;
    BgrSlice slice_;
    BgrLayer layer_;
    int base_;
    std::vector<POINT> run_;
};

} // namespace

void bgr_render_area(const BgrBuild& build)
{
    const BgrPlot plot(build.graph, build.layout.data);
    BgrDepthSlices slices(build.graph, bgr_series_depth(build));
    BgrLayer layer = bgr_data_layer;
    // The last series is added first and takes the highest layer numbers and, in 3D, the first
    // slice. Overlays use up neither.
    for (const BgrSeries& series : build.graph.series | std::views::reverse) {
        if (series.overlay)
            continue;
        if (build.graph.is_3d)
            AreaSolids(build, plot, series, slices.next(), layer).add_all();
        else
            add_flat_area(build, plot, series, layer);
        // The one extra item makes room for the targets: 5 items take 6 * 4 = 24 layers, of which
        // the last 4 are the targets'. A smaller step would let the next series share layers with
        // this one.
        layer -= BgrLayer{series.item_count() + 1} * layers_per_solid;
    }
}

} // namespace kv
