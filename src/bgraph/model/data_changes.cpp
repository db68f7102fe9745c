// The changes to series, categories and items that must keep them in step with each other.
#include "bgraph/graph_data.h"
#include "bgraph/model/graph_record.h"

#include <algorithm>
#include <limits>

namespace kv {

namespace {

// A series' number is its place in the list, counted from 1, and number - 1 is used as an index.
// This must therefore run after every insertion or removal.
void renumber(BgrGraph& graph)
{
    int number = 0;
    for (BgrSeries& series : graph.series)
        series.number = ++number;
}

// Looking like the graph's own colours counts as a clash with every series.
int clashes_of(const BgrGraph& graph, const BgrSeries& newcomer, BgrColor candidate)
{
    const int with_graph = (bgr_rgb(graph.colors.color) == candidate) + (bgr_rgb(graph.colors.background) == candidate);
    int clashes = 0;
    // With n series, a match with the graph's colours adds at least n, while matches with the
    // other series add at most n - 1. A candidate that looks like the graph thus loses to any that
    // does not.
    for (const BgrSeries& series : graph.series)
        clashes += with_graph + (&series != &newcomer && bgr_rgb(series.colors.color) == candidate);
    return clashes;
}

// Walks the palette once, starting at the series' own number, and stops at the first colour
// without a clash. If all clash, the earliest with the fewest wins, as only a strictly lower count
// replaces it.
BgrColor bgr_series_pick_color(const BgrGraph& graph, const BgrSeries& series)
{
    BgrColor best = 0;
    int fewest = std::numeric_limits<int>::max();
    for (int tried = 0; tried < bgr_palette_size && fewest > 0; ++tried) {
        const BgrColor candidate = bgr_pie_colour(series.number + tried);
        if (const int clashes = clashes_of(graph, series, candidate); clashes < fewest) {
            best = candidate;
            fewest = clashes;
        }
    }
    return best;
}

} // namespace

BgrSeries* bgr_find_series_by_name(BgrGraph& graph, std::string_view name)
{
    const int number = BGR_GETSERIESBYNAME(&graph, name);
    return number == bgr_refused ? nullptr : &graph.series[number - 1];
}

// Position 0 or one past the end appends, and a negative one inserts at the front. The insertion
// can move the other series in memory, so references to them must be fetched again afterwards.
BgrSeries& bgr_create_series(BgrGraph& graph, std::optional<std::string_view> name, int position)
{
    const bool appends = position == 0 || position > graph.series_count();
    const auto place = appends ? graph.series.end() : graph.series.begin() + (std::max(position, 1) - 1);
    BgrSeries& series = *graph.series.emplace(place);
    // Must come before the colour is picked, since the search starts from series.number.
    renumber(graph);
    if (name) {
        series.overlay = bgr_strip_overlay_prefix(*name);
        series.name = series.label = *name;
    }
    const BgrColor color = bgr_series_pick_color(graph, series);
    // The series' background is the graph's main colour, not the graph's background.
    series.colors = {color, graph.colors.color, bgr_shade_of(color), graph.colors.fill};
    bgr_series_apply_type_defaults(graph, series);
    graph.dirty = true;
    return series;
}

// The number must be that of an existing series. Later ones move down: after erasing 2 of 3, the
// former 3 is 2.
void bgr_destroy_series(BgrGraph& graph, int number)
{
    graph.series.erase(graph.series.begin() + (number - 1));
    renumber(graph);
}

int bgr_categories_insert(BgrGraph& graph, std::string_view label, int position)
{
    BgrCategoryList& categories = graph.categories;
    if (position < 0 || categories.find(label) || categories.count() == BgrCategoryList::max_count)
        return bgr_refused;
    graph.dirty = true;
    if (position == 0 || position > categories.count()) {
        categories.set_label(categories.count() + 1, label);
        return categories.count();
    }
    categories.insert(position, label);
    // Every series gets a gap at the same position, or its later values would slide under the
    // wrong labels.
    for (BgrSeries& series : graph.series)
        series.open_item(position);
    return position;
}

int bgr_series_set_item(BgrGraph& graph, BgrSeries& series, int position, std::string_view label, double value)
{
    if (graph.family == BgrFamily::scatter || position < 0)
        return bgr_refused;
    if (!label.empty()) {
        // A known label outranks the position: if "B" is category 2, a call with "B" and position
        // 5 writes item 2. An unknown label is appended for position 0, and otherwise becomes the
        // label of the given position.
        if (const auto found = graph.categories.find(label))
            position = *found;
        else if (position == 0)
            position = bgr_categories_insert(graph, label, 0);
        else
            graph.categories.set_label(position, label);
    }
    if (position < 1)
        return bgr_refused;
    BgrItem& item = series.item_at(position);
    item.value = value;
    // Once an item is labelled, a later write without a label does not undo that.
    item.is_labelled = item.is_labelled || !label.empty();
    graph.dirty = true;
    return position;
}

int bgr_series_insert_item(BgrGraph& graph, BgrSeries& series, int position, std::string_view label, double value)
{
    if (graph.family == BgrFamily::scatter || position < 0)
        return bgr_refused;
    if (label.empty()) {
        if (position == 0)
            position = series.item_count() + 1;
        series.open_item(position);
    } else {
        // The result is not needed, as bgr_series_set_item looks the label up again. A label that
        // already exists is refused here, and its item is then overwritten with no gap opened.
        bgr_categories_insert(graph, label, position);
    }
    return bgr_series_set_item(graph, series, position, label, value);
}

int bgr_series_set_xy_item(BgrSeries& series, int position, double x, double y)
{
    if (position < 1)
        return bgr_refused;
    BgrItem& item = series.item_at(position);
    item.x = x;
    item.value = y;
    return position;
}

int bgr_series_insert_xy_item(BgrSeries& series, int position, double x, double y)
{
    if (position < 0)
        return bgr_refused;
    // Position 0 has to become a real position here, because bgr_series_set_xy_item refuses
    // anything below 1.
    if (position == 0)
        position = series.item_count() + 1;
    series.open_item(position);
    return bgr_series_set_xy_item(series, position, x, y);
}

} // namespace kv
