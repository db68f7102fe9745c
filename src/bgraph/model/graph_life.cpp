// Making, copying and destroying graphs.
#include "bgraph/graph.h"
#include "bgraph/model/graph_record.h"

#include <fmt/core.h>
#include <utility>

namespace kv {

namespace {

constexpr std::string_view unnamed = "(None)";

// Shared by every caller of the library.
BgrGraph* last_graph = nullptr;
// Read only when a graph is handed out, so a change affects graphs made afterwards and not those
// that exist.
bool fixed_point_forced = false;

// The common last step of creating, recreating and copying. It moves the finished graph to the
// heap, where it lives until BGR_DESTROYGRAPH; last_graph merely points at it. The fixed-point
// setting is overwritten here, so a copy follows the current setting and not its source.
BgrGraph* hand_out(BgrGraph&& graph)
{
    graph.fixed_point = fixed_point_forced;
    last_graph = new BgrGraph(std::move(graph));
    return last_graph;
}

// Texts start in the graph's colour, and keep it when that changes.
BgrGraph default_graph(HWND window, int width, int height, const BgrColorSet& colors)
{
    BgrGraph graph;
    graph.window = window;
    graph.colors = colors;
    const auto color_text = [&](BgrTextStyle& style) {
        style.color = colors.color;
        style.background = colors.background | bgr_transparent;
    };
    graph.legend_style.color = colors.color;
    graph.title.text = unnamed;
    graph.title.style.font.lfWeight = FW_BOLD;
    graph.title.style.alignment = BgrAlignment::center;
    color_text(graph.title.style);
    for (BgrAxis& axis : graph.axes) {
        axis.label.text = unnamed;
        color_text(axis.label.style);
        axis.value_style.color = colors.color;
    }
    bgr_apply_type_defaults(graph);
    bgr_resize_graph(graph, width, height);
    return graph;
}

void apply_definition(BgrGraph& graph, const BgrGraphDefinition& definition)
{
    // The type goes first, so that the definition's own values, written below, have the last word
    // over anything the change of type sets.
    bgr_set_graph_type(graph, definition.graph_type);
    graph.border = definition.border;
    graph.legend_position = definition.legend;
    graph.overlap = definition.overlap;
    graph.gap = definition.gap;
    // Filled by position: the order has to match the members of the view.
    graph.view = {definition.elevation, definition.rotation, definition.perspective, definition.depth};
    graph.title.text = definition.title;
    graph.title.style.set_attributes(definition.title_attributes);
    graph.legend_style.set_attributes(definition.legend_attributes);
    graph.axis(BgrAxisKind::series).set_values(definition.series_axis);
    graph.axis(BgrAxisKind::category).set_values(definition.category_axis);
    graph.axis(BgrAxisKind::value).set_values(definition.value_axis);
}

// Creating the series first is what picks a fresh colour, judged against the series already
// copied. The assignment then overwrites everything, so the colour is saved before it and put back
// after.
void append_copy(BgrGraph& graph, const BgrSeries& source)
{
    BgrSeries& series = bgr_create_series(graph, std::nullopt, 0);
    const BgrColor picked = series.colors.color;
    // This copies the source's number too. It stays right because the series are appended in their
    // original order to an emptied list.
    series = source;
    series.colors.color = picked;
    // The copy starts without pulled-out items or colours of their own.
    for (BgrItem& item : series.items) {
        item.explode = 0;
        item.colors.reset();
    }
}

} // namespace

BgrGraph* BGR_CREATEGRAPH(HWND window, int width, int height)
{
    return hand_out(default_graph(window, width, height, {}));
}

BgrGraph* BGR_RECREATEGRAPH(const BgrGraphDefinition& definition)
{
    // With defaults, only the window, the size and two colours of the definition are used. The
    // shade is then half the background: 0xFFFFFF gives 0x7F7F7F, the same as in a default
    // BgrColorSet.
    const BgrColor shade = definition.use_defaults ? bgr_shade_of(definition.background_color) : definition.shade_color;
    BgrGraph graph = default_graph(
        definition.window, definition.width, definition.height, {definition.color, definition.background_color, shade});
    if (!definition.use_defaults)
        apply_definition(graph, definition);
    return hand_out(std::move(graph));
}

BgrGraph* BGR_COPYGRAPH(const BgrGraph* source)
{
    BgrGraph graph = *source;
    // The copy gives up the picture it took over from the source and is marked dirty, as its
    // series colours may differ.
    graph.picture.reset();
    graph.dirty = true;
    // append_copy adds to the list, so without this every series would be there twice.
    graph.series.clear();
    for (const BgrSeries& series : source->series)
        append_copy(graph, series);
    return hand_out(std::move(graph));
}

BgrGraph* BGR_GETLASTGRAPH()
{
    return last_graph;
}

int BGR_DESTROYGRAPH(BgrGraph* graph)
{
    if (!graph)
        return bgr_refused;
    // Cleared so that BGR_GETLASTGRAPH does not return a destroyed graph. It does not fall back to
    // an earlier one: after making A and B and destroying B, the answer is null although A still
    // exists.
    if (graph == last_graph)
        last_graph = nullptr;
    delete graph;
    return bgr_done;
}

int BGR_FORCENOCOPROCESSOR(bool forced)
{
    fixed_point_forced = forced;
    return bgr_done;
}

// Appends to `destination`, keeping what is already there.
int BGR_DUMPSTORAGE(const BgrGraph* graph, std::string& destination)
{
    if (!graph)
        return bgr_refused;
    destination += fmt::format("graph {} x {}: {} categories, {} series\n", graph->width, graph->height,
        graph->categories.count(), graph->series_count());
    for (const BgrSeries& series : graph->series) {
        // The bytes are those reserved, not those in use, so they can exceed the item count times
        // the item size. Memory that items hold elsewhere is not counted.
        destination += fmt::format("series {} \"{}\": {} items, {} bytes\n", series.number, series.label,
            series.item_count(), series.items.capacity() * sizeof(BgrItem));
    }
    return bgr_done;
}

} // namespace kv
