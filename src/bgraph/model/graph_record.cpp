// The parts of a graph by their codes, and what follows from its type and its size.
#include "bgraph/model/graph_record.h"

#include <algorithm>
#include <utility>

namespace kv {

namespace {

// Finds the parts of a graph by code or number, and derives its looks from its type and its size.
// One table turns a type into a family and flags. A change of type first adapts the category axis
// while the old type is still known, then applies the defaults to axes and series, and last renews
// the built-in data. The lookups that serve changes accept just what the reading ones accept, so a
// miss leaves `dirty` as it was. Automatic text heights follow the size alone, so a change of type
// does not touch them.
struct TypeTraits {
    BgrFamily family;
    bool is_3d = false;
    bool stacked = false;
    bool objects_3d = false;
};

// In the order of BgrGraphType.
constexpr TypeTraits type_traits[bgr_graph_type_count] = {
    {.family = BgrFamily::area},
    {.family = BgrFamily::bar},
    {.family = BgrFamily::bar, .is_3d = true},
    {.family = BgrFamily::bar, .objects_3d = true},
    {.family = BgrFamily::bar, .stacked = true},
    {.family = BgrFamily::bar, .stacked = true, .objects_3d = true},
    {.family = BgrFamily::column},
    {.family = BgrFamily::column, .is_3d = true},
    {.family = BgrFamily::column, .objects_3d = true},
    {.family = BgrFamily::column, .stacked = true},
    {.family = BgrFamily::column, .stacked = true, .objects_3d = true},
    {.family = BgrFamily::line},
    {.family = BgrFamily::pie},
    {.family = BgrFamily::scatter},
    {.family = BgrFamily::pie, .is_3d = true},
    {.family = BgrFamily::area, .is_3d = true},
    {.family = BgrFamily::line, .is_3d = true},
};

// Of the types in the table only pie_3d takes this view; the others go back to the defaults of
// BgrView.
constexpr BgrView pie_view{.elevation = -60, .rotation = -20, .perspective = 1, .depth = 50};
constexpr int largest_side = 32767;
constexpr int text_lines_per_graph = 20;

// The code itself is the index, so the table must keep the order of the enum. Callers have to
// expect null: bgr_is_3d_type then answers false, and bgr_apply_type_defaults keeps the former
// family and flags.
const TypeTraits* traits_of(BgrGraphType type)
{
    const int index = static_cast<int>(type);
    return index >= 0 && index < bgr_graph_type_count ? &type_traits[index] : nullptr;
}

void orient_axis(const BgrGraph& graph, BgrAxis& axis)
{
    // Addresses are compared, so `axis` must be an element of graph.axes and not a copy. The
    // graph's family must be set already, because vertical_axis() depends on it.
    const bool vertical = &axis == &graph.vertical_axis();
    axis.label.style.alignment = BgrAlignment::center;
    // Written for both cases, since going from column to bar swaps the vertical axis and a label
    // turned earlier has to lie flat again.
    axis.label.style.font.lfEscapement = vertical ? bgr_straight_up : 0;
    if (axis.kind == BgrAxisKind::series)
        axis.value_style.alignment = BgrAlignment::left;
    else
        axis.value_style.alignment = vertical ? BgrAlignment::right : BgrAlignment::center;
}

// A scatter graph's categories are numbers, and a format for names does not suit them.
void switch_category_axis(BgrAxis& axis, bool to_numbers)
{
    axis.value_style.set_format(bgr_general_format, to_numbers ? BgrFormatKind::number : BgrFormatKind::string);
    if (!to_numbers)
        return;
    // The axis keeps its own minimum and takes the maximum that a newly made value axis starts
    // with.
    axis.set_range(axis.minval, BgrAxis(BgrAxisKind::value).maxval);
    axis.majordivs = 0;
    axis.originline = BgrLineStyle::solid;
}

} // namespace

const BgrAxis& BgrGraph::horizontal_axis() const
{
    return axis(family == BgrFamily::bar ? BgrAxisKind::value : BgrAxisKind::category);
}

const BgrAxis& BgrGraph::vertical_axis() const
{
    return axis(family == BgrFamily::bar ? BgrAxisKind::category : BgrAxisKind::value);
}

// The value axis is numeric in every family, the category axis only in scatter graphs, the series
// axis in none.
bool BgrGraph::is_numeric(const BgrAxis& which) const
{
    return which.kind == BgrAxisKind::value || (which.kind == BgrAxisKind::category && family == BgrFamily::scatter);
}

const BgrAxis* BgrGraph::find_axis(BgrAxisKind kind) const
{
    // A negative code becomes a huge unsigned number, so this one comparison rejects both ends of
    // the range.
    return static_cast<std::size_t>(kind) < axes.size() ? &axis(kind) : nullptr;
}

BgrAxis* BgrGraph::axis_to_change(BgrAxisKind kind)
{
    if (!find_axis(kind))
        return nullptr;
    dirty = true;
    return &axis(kind);
}

const BgrTextStyle* BgrGraph::find_style(BgrTextCode code) const
{
    const auto axis_from = [&](BgrTextCode first) -> const BgrAxis& {
        // Relies on the three codes of a run following each other in the order of `axes`. For
        // example, category_axis is one past series_axis and gives axes[1].
        return axes[static_cast<int>(code) - static_cast<int>(first)];
    };
    switch (code) {
    case BgrTextCode::graph:
    case BgrTextCode::legend:
        // Both codes share one style, so a change made through either shows under the other.
        return &legend_style;
    case BgrTextCode::title:
        return &title.style;
    case BgrTextCode::series_label:
    case BgrTextCode::category_label:
    case BgrTextCode::value_label:
        return &axis_from(BgrTextCode::series_label).label.style;
    case BgrTextCode::series_axis:
    case BgrTextCode::category_axis:
    case BgrTextCode::value_axis:
        return &axis_from(BgrTextCode::series_axis).value_style;
    }
    return nullptr;
}

BgrTextStyle* BgrGraph::style_to_change(BgrTextCode code)
{
    const BgrTextStyle* style = find_style(code);
    dirty = dirty || style;
    // The style found is a member of this graph, which is not const here, so casting the const
    // away is allowed.
    return const_cast<BgrTextStyle*>(style);
}

const BgrSeries* BgrGraph::find_series(int number) const
{
    return number >= 1 && number <= series_count() ? &series[number - 1] : nullptr;
}

BgrSeries* BgrGraph::series_to_change(int number)
{
    if (!find_series(number))
        return nullptr;
    dirty = true;
    return &series[number - 1];
}

int BgrGraph::overlay_count() const
{
    // The projection makes this count the series whose `overlay` is true.
    return static_cast<int>(std::ranges::count(series, true, &BgrSeries::overlay));
}

int BgrGraph::category_slots() const
{
    int slots = categories.count();
    for (const BgrSeries& each : series)
        slots = std::max(slots, each.item_count());
    // With 3 categories and series of 5 and 2 items this gives 5.
    return slots;
}

bool BgrGraph::allows_overlays() const
{
    // Tests the family, so the 3D variants of area, bar and column allow overlays too, as long as
    // they are not stacked.
    return !stacked && (family == BgrFamily::area || family == BgrFamily::bar || family == BgrFamily::column);
}

bool BgrGraph::allows_overlap() const
{
    // Tests the type and not the family, so the 3D and stacked variants of bar and column are left
    // out.
    return graph_type == BgrGraphType::bar || graph_type == BgrGraphType::column;
}

bool bgr_is_3d_type(BgrGraphType type)
{
    const TypeTraits* traits = traits_of(type);
    return traits && traits->is_3d;
}

int bgr_set_graph_type(BgrGraph& graph, BgrGraphType type)
{
    // Setting the same type again resets nothing, so looks changed since then survive.
    if (type == graph.graph_type)
        return bgr_unchanged;
    graph.dirty = true;
    // Has to come before graph_type is overwritten, as it needs the old type. The two types differ
    // here, so exactly one of them is scatter when this holds.
    if (type == BgrGraphType::scatter || graph.graph_type == BgrGraphType::scatter)
        switch_category_axis(graph.axis(BgrAxisKind::category), type == BgrGraphType::scatter);
    graph.graph_type = type;
    bgr_apply_type_defaults(graph);
    bgr_create_built_in_data(graph, graph.data_mode);
    return bgr_done;
}

void bgr_apply_type_defaults(BgrGraph& graph)
{
    if (const TypeTraits* traits = traits_of(graph.graph_type)) {
        graph.family = traits->family;
        graph.is_3d = traits->is_3d;
        graph.stacked = traits->stacked;
        graph.objects_3d = traits->objects_3d;
        graph.view = graph.graph_type == BgrGraphType::pie_3d ? pie_view : BgrView{};
        // A hidden legend stays hidden; a shown one moves to the usual side for the family,
        // wherever it was before.
        if (graph.legend_position != BgrLegendPosition::none)
            graph.legend_position =
                graph.family == BgrFamily::pie ? BgrLegendPosition::left : BgrLegendPosition::bottom;
        for (BgrAxis& axis : graph.axes)
            orient_axis(graph, axis);
    }
    // Runs for a type outside the table too, and then goes by the family the graph already had.
    for (BgrSeries& series : graph.series)
        bgr_series_apply_type_defaults(graph, series);
}

void bgr_series_apply_type_defaults(const BgrGraph& graph, BgrSeries& series)
{
    const bool has_markers = graph.family == BgrFamily::line || graph.family == BgrFamily::scatter;
    series.line_style = graph.family == BgrFamily::line ? BgrLineStyle::solid : BgrLineStyle::none;
    series.symbol = has_markers ? bgr_marker_for_series(series.number) : BgrSymbol::none;
    // Must come last: an overlay gets back the line and marker that the lines above replaced, or
    // loses its flag if the new type allows none.
    bgr_series_set_overlay(graph, series, series.overlay);
}

bool bgr_series_set_overlay(const BgrGraph& graph, BgrSeries& series, bool overlay)
{
    // Turning an overlay off leaves its line style and symbol as they are. The result tells
    // whether the graph allows overlays, not whether the series now is one.
    series.overlay = overlay && graph.allows_overlays();
    if (series.overlay) {
        series.line_style = BgrLineStyle::solid;
        series.symbol = bgr_marker_for_series(series.number);
    }
    return graph.allows_overlays();
}

void bgr_resize_graph(BgrGraph& graph, int width, int height)
{
    const SIZE size{std::clamp(width, 0, largest_side), std::clamp(height, 0, largest_side)};
    // Compared after clamping, so asking for a width of 40000 when the graph is already 32767
    // wide, with the same height, changes nothing and keeps the picture.
    if (size == SIZE{graph.width, graph.height})
        return;
    graph.width = size.cx;
    graph.height = size.cy;
    graph.picture.reset();
    graph.dirty = true;
    bgr_graph_resized(graph);
}

void bgr_graph_resized(BgrGraph& graph)
{
    // In whole numbers: a height of 400 gives 20 for the texts and 20 * 3 / 2 = 30 for the title.
    // A height below 20 gives 0.
    const int text_height = graph.height / text_lines_per_graph;
    graph.title.style.set_automatic_height(text_height * 3 / 2);
    graph.legend_style.set_automatic_height(text_height);
    for (BgrAxis& axis : graph.axes) {
        axis.label.style.set_automatic_height(text_height);
        axis.value_style.set_automatic_height(text_height);
    }
}

} // namespace kv
