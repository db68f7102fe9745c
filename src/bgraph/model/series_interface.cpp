// The exported operations on categories and series.
#include "bgraph/graph_data.h"
#include "bgraph/model/graph_record.h"

namespace kv {

namespace {

// Sets one field through a pointer to member. T is deduced from both the field and the value, so
// callers must pass exactly the field's type, which is why the name setter wraps its text in an
// optional.
template <typename T>
int store(BgrGraph* graph, int number, T BgrSeries::* field, T value)
{
    BgrSeries* series = graph->series_to_change(number);
    if (!series)
        return bgr_refused;
    series->*field = std::move(value);
    return bgr_done;
}

// On failure the caller's variable keeps its value. The code returned is bgr_no_such_series,
// whereas store and get_color answer bgr_refused.
template <typename T>
int fetch(const BgrGraph* graph, int number, T BgrSeries::* field, T& value)
{
    const BgrSeries* series = graph->find_series(number);
    if (!series)
        return bgr_no_such_series;
    value = series->*field;
    return bgr_done;
}

int set_color(BgrGraph* graph, int number, BgrColorRole role, BgrColor color)
{
    BgrSeries* series = graph->series_to_change(number);
    // The result is the colour set's own answer to the assignment, not a fixed bgr_done.
    return series ? series->colors.assign(role, color) : bgr_refused;
}

int get_color(const BgrGraph* graph, int number, BgrColorRole role, BgrColor& color)
{
    const BgrSeries* series = graph->find_series(number);
    if (!series)
        return bgr_refused;
    color = series->colors.get(role);
    return bgr_done;
}

} // namespace

int BGR_RESET(BgrGraph* graph, BgrReset what)
{
    // The values of BgrReset are treated as a range from all to data, so a new one must lie
    // between these two to be accepted.
    if (what < BgrReset::all || what > BgrReset::data)
        return bgr_refused;
    if (what == BgrReset::all || what == BgrReset::series)
        graph->series.clear();
    if (what == BgrReset::all || what == BgrReset::categories)
        graph->categories = {};
    // This runs for each accepted value. After all or series the list is empty and nothing
    // happens. After categories the items must go too, because their positions refer to the
    // categories just dropped. For data it is the only clearing done.
    for (BgrSeries& series : graph->series)
        series.items.clear();
    graph->picture.reset();
    graph->dirty = true;
    return bgr_done;
}

int BGR_GETCATEGORYCOUNT(const BgrGraph* graph)
{
    return graph->categories.count();
}

int BGR_INSERTCATEGORY(BgrGraph* graph, int position, std::string_view label)
{
    // A label that exists keeps its place: its position is returned and the requested one is
    // ignored.
    const auto found = graph->categories.find(label);
    return found ? *found : bgr_categories_insert(*graph, label, position);
}

int BGR_DELETECATEGORY(BgrGraph* graph, std::string_view label)
{
    const auto position = graph->categories.find(label);
    if (!position)
        return bgr_refused;
    // The category and the item at the same position go together, so the later ones move down in
    // step. With categories A, B, C, deleting B makes C the second category and its values the
    // second items. A series too short to reach the position is left as it is.
    graph->categories.erase(*position);
    for (BgrSeries& series : graph->series)
        series.delete_item(*position);
    graph->dirty = true;
    return bgr_done;
}

int BGR_SETCATEGORYLABEL(BgrGraph* graph, int position, std::string_view label)
{
    // Failure is 0 here, not bgr_refused, and success echoes the position.
    if (!graph->categories.set_label(position, label))
        return 0;
    graph->dirty = true;
    return position;
}

std::optional<std::string> BGR_GETCATEGORYLABEL(const BgrGraph* graph, int position)
{
    return graph->categories.label(position);
}

int BGR_FINDCATEGORY(const BgrGraph* graph, std::string_view label)
{
    return graph->categories.find(label).value_or(bgr_refused);
}

int BGR_CREATESERIES(BgrGraph* graph, std::optional<std::string_view> name, int position)
{
    // Only a given name is looked up, so each call without one makes a new series. For a name
    // already taken, the existing number is returned and the position has no effect.
    const BgrSeries* existing = name ? bgr_find_series_by_name(*graph, *name) : nullptr;
    return existing ? existing->number : bgr_create_series(*graph, name, position).number;
}

int BGR_DESTROYSERIES(BgrGraph* graph, int number)
{
    // The lookup serves as the check that this series may be changed; its result is not needed
    // further.
    if (!graph->series_to_change(number))
        return bgr_refused;
    bgr_destroy_series(*graph, number);
    return bgr_done;
}

int BGR_GETSERIESCOUNT(const BgrGraph* graph)
{
    return graph->series_count();
}

int BGR_GETSERIESBYNAME(const BgrGraph* graph, std::string_view name)
{
    // The overlay prefix is dropped from both sides, so a series is found whether or not either
    // name carries it. The prefix matches in any case, but the rest of the name must match
    // exactly. The first match in the list wins.
    bgr_strip_overlay_prefix(name);
    for (const BgrSeries& series : graph->series) {
        // A series without a name is not the same as one with an empty name, and no search finds
        // it here.
        if (!series.name)
            continue;
        // This is a view of the stored name, so taking off the prefix does not alter the series.
        std::string_view own = *series.name;
        bgr_strip_overlay_prefix(own);
        if (own == name)
            return series.number;
    }
    return bgr_refused;
}

const BgrSeries* BGR_GETSERIESBYSEQUENCE(const BgrGraph* graph, int number)
{
    return graph->find_series(number);
}

int BGR_SETSERIESNAME(BgrGraph* graph, int number, std::string_view name)
{
    return store(graph, number, &BgrSeries::name, std::optional<std::string>(name));
}

int BGR_SETSERIESLABEL(BgrGraph* graph, int number, std::string_view text)
{
    return store(graph, number, &BgrSeries::label, std::string(text));
}

std::optional<std::string> BGR_GETSERIESNAME(const BgrGraph* graph, int number)
{
    const BgrSeries* series = graph->find_series(number);
    // An empty result can mean either no such series or a series without a name.
    return series ? series->name : std::nullopt;
}

int BGR_SETSERIESCOLOR(BgrGraph* graph, int number, BgrColor color)
{
    return set_color(graph, number, BgrColorRole::main, color);
}

int BGR_GETSERIESCOLOR(const BgrGraph* graph, int number, BgrColor& color)
{
    return get_color(graph, number, BgrColorRole::main, color);
}

int BGR_SETSERIESBKCOLOR(BgrGraph* graph, int number, BgrColor color)
{
    return set_color(graph, number, BgrColorRole::background, color);
}

int BGR_GETSERIESBKCOLOR(const BgrGraph* graph, int number, BgrColor& color)
{
    return get_color(graph, number, BgrColorRole::background, color);
}

int BGR_SETSERIESSHADECOLOR(BgrGraph* graph, int number, BgrColor color)
{
    return set_color(graph, number, BgrColorRole::shade, color);
}

int BGR_GETSERIESSHADECOLOR(const BgrGraph* graph, int number, BgrColor& color)
{
    return get_color(graph, number, BgrColorRole::shade, color);
}

int BGR_SETSERIESLINECOLOR(BgrGraph* graph, int number, BgrColor color)
{
    BgrSeries* series = graph->series_to_change(number);
    if (!series)
        return bgr_refused;
    // The colour in effect may be inherited from the series' main colour, so that is what the new
    // one is compared with.
    const BgrColor before = series->line_color.value_or(series->colors.color);
    // The colour is stored even when the answer is bgr_unchanged. From then on the line no longer
    // follows the series' main colour.
    series->line_color = color;
    return bgr_resolve_color(before) == bgr_resolve_color(color) ? bgr_unchanged : bgr_done;
}

int BGR_GETSERIESLINECOLOR(const BgrGraph* graph, int number, BgrColor& color)
{
    const BgrSeries* series = graph->find_series(number);
    if (!series)
        return bgr_no_such_series;
    // The caller gets the resolved colour in effect, which can differ from the value that was set.
    color = bgr_resolve_color(series->line_color.value_or(series->colors.color));
    return bgr_done;
}

int BGR_SETSERIESFILL(BgrGraph* graph, int number, int fill)
{
    BgrSeries* series = graph->series_to_change(number);
    return series ? series->colors.assign_fill(fill) : bgr_refused;
}

int BGR_GETSERIESFILL(const BgrGraph* graph, int number, int& fill)
{
    const BgrSeries* series = graph->find_series(number);
    if (!series)
        return bgr_refused;
    fill = series->colors.fill;
    return bgr_done;
}

int BGR_SETSERIESBITMAPENUM(BgrGraph* graph, int number, BgrSymbol symbol)
{
    // A custom symbol is turned down before the series is looked up, whatever the number.
    return symbol == BgrSymbol::custom ? bgr_refused : store(graph, number, &BgrSeries::symbol, symbol);
}

int BGR_GETSERIESBITMAPENUM(const BgrGraph* graph, int number, BgrSymbol& symbol)
{
    return fetch(graph, number, &BgrSeries::symbol, symbol);
}

int BGR_SETSERIESLINETYPE(BgrGraph* graph, int number, BgrLineStyle style)
{
    return store(graph, number, &BgrSeries::line_style, style);
}

int BGR_GETSERIESLINETYPE(const BgrGraph* graph, int number, BgrLineStyle& style)
{
    return fetch(graph, number, &BgrSeries::line_style, style);
}

int BGR_SETSERIESOVERLAY(BgrGraph* graph, int number, bool overlay)
{
    BgrSeries* series = graph->series_to_change(number);
    if (!series)
        return bgr_refused;
    // Setting the state that the series already has is reported as bgr_unchanged, not as a
    // failure.
    return bgr_series_set_overlay(*graph, *series, overlay) ? bgr_done : bgr_unchanged;
}

int BGR_GETSERIESOVERLAY(const BgrGraph* graph, int number, bool& overlay)
{
    return fetch(graph, number, &BgrSeries::overlay, overlay);
}

} // namespace kv
