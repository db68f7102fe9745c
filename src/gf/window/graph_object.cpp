// Gathers a graph object's series from the rows, and shows them. A graph over all rows is kept until they change;
// one over a page or a group is built for each drawing. On a design surface every graph shows the graph engine's
// sample data, and is kept whatever its range, so that what is hit on it is what was drawn.
#include "gf/window/graph_object.h"

#include "bgraph/graph.h"
#include "bgraph/graph_data.h"
#include "gf/definition/data.h"
#include "gf/expr/aggregates.h"
#include "gf/expr/item_text.h"
#include "gf/window/graph_settings.h"
#include "gf/window/notify.h"
#include "gf/window/row_groups.h"
#include "gf/window/units.h"
#include "platform/user/paint.h"

#include <algorithm>

namespace kv {

// Whoever runs a script while using it holds it, since the script can make the object drop it.
struct GfObjectGraphs {
    BgrGraphPtr graph;
    int64_t font_scale = 0; // that its fonts were sized for
};

namespace {

// Kept from one drawing to the next.
bool is_kept(const GfInstance& instance, const GfObject& object)
{
    return object.graph->range == 0 || instance.design_surface;
}

int64_t font_scale(const GfInstance& instance)
{
    constexpr int64_t enough_to_tell_zooms_apart = 10000;
    return gf_units_to_pixels_y(instance, enough_to_tell_zooms_apart);
}

GfRowList rows_in_range(GfInstance& instance, int range)
{
    const GfData& data = *instance.data;
    if (range == 0)
        return gf_row_list(0, data.primary_count());
    if (range < 0)
        return gf_row_list(
            std::max(data.first_visible_row, 0), std::min(data.last_visible_row + 1, data.primary_count()));
    if (!data.has_row(data.eval_row))
        return {};

    const auto starts_group = [&](int32_t row) {
        const GfGroupBreak at_row = gf_group_break(instance, row);
        return at_row.starts() && at_row.starting < range;
    };
    int32_t first = data.eval_row;
    int32_t end = first + 1;
    while (first > 0 && !starts_group(first))
        --first;
    while (end < data.primary_count() && !starts_group(end))
        ++end;
    return gf_row_list(first, end);
}

// The last stands in for those that a short list lacks.
GfAttrRef list_item(const GfAttrRef& list, size_t index)
{
    return list && !list->items.empty() ? list->items[std::min(index, list->items.size() - 1)] : nullptr;
}

// The points of one entry of the series list.
struct Gathering {
    GfInstance& instance;
    const GfObject& object;
    BgrGraph* graph;
    GfAttrRef series, category, value;

    void gf_fill_graph_series(const GfRowList& rows) const
    {
        if (!series)
            return add_points(BGR_CREATESERIES(graph, "", 0), rows);
        for (const GfRowList& group : gf_group_rows(instance, rows, series, GfNullOrder::First))
            add_points(BGR_CREATESERIES(graph, gf_key_text(instance, series, group.front()).value_or(""), 0), group);
    }

    void add_points(int series_number, const GfRowList& rows) const
    {
        if (series || gf_expr_has_aggregate(value)) {
            for (const GfRowList& group : gf_group_rows(instance, rows, category, GfNullOrder::First))
                add_point(series_number, group);
            return;
        }
        for (const int32_t& row : rows)
            add_point(series_number, {&row, 1});
    }

    void add_point(int series_number, std::span<const int32_t> rows) const
    {
        gf_calc_object_aggregates(instance, object, rows);
        bool is_null = false;
        const auto number_of = [&](const GfAttrRef& expression) {
            const double number = gf_item_number(gf_eval_root(expression, {instance, rows.front()}));
            is_null |= number == gf_null_number;
            return number == gf_null_number ? 0 : number;
        };

        const double y = number_of(value);
        int position = 0;
        if (BGR_GETGRAPHTYPE(graph) == BgrGraphType::scatter) {
            position = BGR_INSERTITEMDOUBLE(graph, series_number, 0, std::array{number_of(category), y});
        } else {
            // A null category reads as an empty text, which names no category; the point would land on
            // whichever category stands at its position.
            const GfText label = gf_key_text(instance, category, rows.front());
            is_null |= !label || label->empty();
            position = BGR_INSERTITEM(graph, series_number, 0, y, label.value_or(""));
        }
        if (is_null && position > 0)
            BGR_SETITEMNULL(graph, series_number, position);
    }
};

void gather(GfInstance& instance, const GfObject& object, BgrGraph* graph)
{
    const GfGraph settings = *object.graph;
    if (instance.design_surface) {
        constexpr int without_series = 0, with_series = 1;
        BGR_CREATESAMPLEDATA(graph, list_item(settings.series, 0) ? with_series : without_series);
        return;
    }
    const GfRowList rows = rows_in_range(instance, settings.range);
    const size_t count = list_item(settings.series, 0) ? settings.series->items.size() : 1;
    for (size_t index = 0; index < count; ++index) {
        const Gathering gathering{instance, object, graph, list_item(settings.series, index),
            list_item(settings.category, index), list_item(settings.values, index)};
        if (!rows.empty() && gathering.category && gathering.value)
            gathering.gf_fill_graph_series(rows);
    }
}

std::shared_ptr<GfObjectGraphs> gf_build_graph(GfInstance& instance, GfObject& object, SIZE size, HDC dc)
{
    const GfEvalRowScope keeps_row(instance, instance.data->eval_row);
    if (const auto kept = gf_object_state(object).graphs; kept && is_kept(instance, object)) {
        const int64_t scale = font_scale(instance);
        if (std::exchange(kept->font_scale, scale) != scale)
            gf_set_graph_font_heights(instance, *object.graph, kept->graph.get(), dc);
        return kept;
    }

    const auto built = std::make_shared<GfObjectGraphs>();
    built->graph.reset(BGR_CREATEGRAPH(instance.window, size.cx, size.cy));
    built->font_scale = font_scale(instance);
    const GfObject held = object;
    held.state->graphs = built;
    gf_set_graph_attributes(instance, held, built->graph.get(), dc);
    gather(instance, held, built->graph.get());
    gf_notify_parent(instance, GFN_GRAPHCREATE);
    return built;
}

} // namespace

void gf_paint_graph(GfInstance& instance, GfPaint& paint, GfObject& object, const RECT& rect)
{
    gf_object_state(object);
    const auto state = object.state;
    const bool kept = is_kept(instance, object);
    const auto built = gf_build_graph(instance, object, rect.size(), paint.dc);
    BgrGraph* graph = built->graph.get();
    if (instance.view->printing)
        BGR_SHOWGRAPHDIRECT(graph, paint.dc, rect.left, rect.top, rect.width(), rect.height());
    else
        BGR_SHOWGRAPH(graph, paint.dc, rect.left, rect.top, rect.width(), rect.height());
    if (!kept)
        state->graphs = nullptr;
}

BgrGraph* gf_object_graph(GfInstance& instance, GfObject& object)
{
    if (!object.graph)
        return nullptr;
    gf_object_state(object);
    const auto state = object.state;
    if (!state->graphs)
        gf_build_graph(instance, object, gf_object_rect(instance, object).size(), ClientDC(instance.window));
    return state->graphs ? state->graphs->graph.get() : nullptr;
}

void gf_destroy_object_graphs(GfInstance&, GfObject& object)
{
    if (object.state)
        object.state->graphs = nullptr;
}

void gf_destroy_all_graphs(GfInstance& instance)
{
    for (const GfObjectRef& object : gf_objects(instance, GfObjectKind::Graph))
        gf_destroy_object_graphs(instance, *object);
}

} // namespace kv
