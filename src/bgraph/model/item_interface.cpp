// The exported operations on the items of a series.
#include "bgraph/graph_data.h"
#include "bgraph/model/graph_record.h"

namespace kv {

namespace {

// Reads and changes single items, addressed by the number of their series and their position in
// it. Changes go through the graph's lookup for changing, which marks it dirty once the series is
// found; reads use the const lookups. An item can have its own colours, which begin as a copy of
// its series' set and can be dropped again. Shared helpers do the lookup, so most of the exported
// functions only choose a field or colour role and the answer for something missing.
constexpr int most_explode = 500;
constexpr std::size_t xy_values = 2;
constexpr std::size_t xyz_values = 3;
// Given as the line colour of an item that does not exist.
constexpr BgrColor no_color = 0xFFFFFFFF;

// What the operations on scatter points answer besides the usual.
constexpr int insert_bad_count = -2;
constexpr int insert_no_third_value = -3;
constexpr int insert_series_full = -4;
constexpr int set_bad_count = -3;

bool has_room_to_insert(const BgrSeries& series, int position)
{
    // An insertion adds an item wherever it goes, so the count must be below the limit for any
    // position.
    return series.item_count() < bgr_max_items && position <= bgr_max_items;
}

bool has_room_to_set(const BgrSeries& series, int position)
{
    // Position 0 asks for a new item and needs room for it. Any other position is checked by
    // itself, whatever the count, so an item of a full series can still be replaced.
    return position == 0 ? series.item_count() < bgr_max_items : position < bgr_max_items;
}

int status_of(int stored_position)
{
    // Position 7 becomes bgr_done, while zero and negative codes pass through unchanged.
    return stored_position > 0 ? bgr_done : stored_position;
}

// The series, if it has that item.
const BgrSeries* series_with(const BgrGraph* graph, int number, int position)
{
    const BgrSeries* series = graph->find_series(number);
    return series && series->find_item(position) ? series : nullptr;
}

BgrItem* item_to_change(BgrGraph* graph, int number, int position)
{
    // A series that exists marks the graph dirty here, even when the item then turns out to be
    // missing.
    BgrSeries* series = graph->series_to_change(number);
    return series ? series->find_item(position) : nullptr;
}

// An item's first change gives it a copy of the series' colours.
BgrColorSet* colors_to_change(BgrGraph* graph, int number, int position)
{
    BgrItem* item = item_to_change(graph, number, position);
    if (!item)
        return nullptr;
    // The copy brings along the other roles and the fill, so changing one colour leaves the rest
    // looking as they did.
    if (!item->colors)
        item->colors = graph->find_series(number)->colors;
    // Points into the item itself, so it must not be kept past a reset of the item's colours or
    // the item's removal.
    return &*item->colors;
}

template <typename T>
int store(BgrGraph* graph, int number, int position, T BgrItem::* field, T value)
{
    BgrItem* item = item_to_change(graph, number, position);
    if (!item)
        return bgr_refused;
    // The member pointer picks the field, so one function serves symbol, line style and explosion.
    item->*field = value;
    return bgr_done;
}

int set_color(BgrGraph* graph, int number, int position, BgrColorRole role, BgrColor color)
{
    BgrColorSet* colors = colors_to_change(graph, number, position);
    return colors ? colors->assign(role, color) : bgr_refused;
}

int get_color(const BgrGraph* graph, int number, int position, BgrColorRole role, BgrColor& color)
{
    const BgrSeries* series = series_with(graph, number, position);
    if (!series)
        return bgr_refused;
    // A pie colours by slice, so its colours come from a lookup of their own. On refusal `color`
    // is left as it was.
    const bool is_slice = graph->family == BgrFamily::pie;
    color = (is_slice ? series->slice_colors_at(position) : series->colors_at(position)).get(role);
    return bgr_done;
}

template <typename T>
int get_look(const BgrGraph* graph, int number, int position, T (BgrSeries::*look)(int) const, T missing, T& value)
{
    const BgrSeries* series = graph->find_series(number);
    if (!series)
        return bgr_no_such_series;
    // A missing item is not an error here: the call succeeds and hands out `missing`. Only a
    // missing series fails, and then `value` is not written.
    value = series->find_item(position) ? (series->*look)(position) : missing;
    return bgr_done;
}

} // namespace

int BGR_GETITEMCOUNT(const BgrGraph* graph, int number)
{
    const BgrSeries* series = graph->find_series(number);
    return series ? series->item_count() : bgr_refused;
}

int BGR_ITEMISNULL(const BgrGraph* graph, int number, int position)
{
    const BgrSeries* series = series_with(graph, number, position);
    // Gives 1 for an item without a value and 0 for one with a value. series_with has already made
    // sure that the item exists, so the pointer can be followed.
    return series ? !series->find_item(position)->value : bgr_refused;
}

double BGR_GETITEMNUMBER(const BgrGraph* graph, int number, int position, BgrItemValue which)
{
    const BgrSeries* series = graph->find_series(number);
    if (!series)
        return 0;
    const BgrItem* item = series->find_item(position);
    switch (which) {
    case BgrItemValue::x:
        return series->x_at(position);
    case BgrItemValue::y:
        // A null item and a missing one both read as 0, just like a real 0; BGR_ITEMISNULL tells
        // the three apart.
        return item ? item->value.value_or(0) : 0;
    case BgrItemValue::series:
        return number;
    }
    return 0;
}

std::optional<std::string> BGR_GETITEMSTRING(const BgrGraph* graph, int number, int position, BgrItemValue which)
{
    const BgrSeries* series = graph->find_series(number);
    if (!series)
        return std::nullopt;
    // The x text is the category's label, looked up without asking whether this series has an item
    // there. Asking for y gives no string.
    if (which == BgrItemValue::x)
        return graph->categories.label(position);
    return which == BgrItemValue::series ? series->name : std::nullopt;
}

int BGR_INSERTITEM(BgrGraph* graph, int number, int position, double value, std::string_view label)
{
    BgrSeries* series = graph->series_to_change(number);
    if (!series)
        return bgr_refused;
    if (!has_room_to_insert(*series, position))
        return bgr_series_full;
    // Answers with the position of the new item, whereas BGR_SETITEM reduces it to bgr_done.
    return bgr_series_insert_item(*graph, *series, position, label, value);
}

int BGR_SETITEM(BgrGraph* graph, int number, int position, double value, std::string_view label)
{
    BgrSeries* series = graph->series_to_change(number);
    if (!series)
        return bgr_refused;
    if (!has_room_to_set(*series, position))
        return bgr_series_full;
    return status_of(bgr_series_set_item(*graph, *series, position, label, value));
}

int BGR_INSERTITEMDOUBLE(BgrGraph* graph, int number, int position, std::span<const double> values)
{
    BgrSeries* series = graph->series_to_change(number);
    if (!series)
        return bgr_refused;
    // Room is checked before the number of values, so a full series answers insert_series_full
    // even if the count is wrong as well.
    if (!has_room_to_insert(*series, position))
        return insert_series_full;
    // Only pairs can be inserted. Three values get a code of their own, any other count
    // insert_bad_count.
    if (values.size() != xy_values)
        return values.size() == xyz_values ? insert_no_third_value : insert_bad_count;
    return bgr_series_insert_xy_item(*series, position, values[0], values[1]);
}

int BGR_SETITEMDOUBLE(BgrGraph* graph, int number, int position, std::span<const double> values)
{
    BgrSeries* series = graph->series_to_change(number);
    if (!series)
        return bgr_refused;
    if (!has_room_to_set(*series, position))
        return bgr_series_full;
    // Three values are accepted here, unlike on insertion, but only the first two are stored.
    if (values.size() != xy_values && values.size() != xyz_values)
        return set_bad_count;
    return status_of(bgr_series_set_xy_item(*series, position, values[0], values[1]));
}

int BGR_SETITEMNULL(BgrGraph* graph, int number, int position)
{
    BgrSeries* series = graph->series_to_change(number);
    // Position 0, which means a new item when setting values, is refused here, because a null
    // needs a definite place.
    if (!series || position < 1)
        return bgr_refused;
    if (!has_room_to_set(*series, position))
        return bgr_series_full;
    BgrItem& item = series->item_at(position);
    // Only the value, the x and the label mark are cleared; colours, symbol, line style and
    // explosion stay.
    item.value.reset();
    item.x.reset();
    item.is_labelled = false;
    return bgr_done;
}

int BGR_DELETEITEM(BgrGraph* graph, int number, int position)
{
    BgrSeries* series = graph->series_to_change(number);
    return series && series->delete_item(position) ? bgr_done : bgr_refused;
}

int BGR_SETITEMCOLOR(BgrGraph* graph, int number, int position, BgrColor color)
{
    // The setters for main, background and shade colour differ only in the role they pass, as do
    // their getters.
    return set_color(graph, number, position, BgrColorRole::main, color);
}

int BGR_GETITEMCOLOR(const BgrGraph* graph, int number, int position, BgrColor& color)
{
    return get_color(graph, number, position, BgrColorRole::main, color);
}

int BGR_SETITEMBKCOLOR(BgrGraph* graph, int number, int position, BgrColor color)
{
    return set_color(graph, number, position, BgrColorRole::background, color);
}

int BGR_GETITEMBKCOLOR(const BgrGraph* graph, int number, int position, BgrColor& color)
{
    return get_color(graph, number, position, BgrColorRole::background, color);
}

int BGR_SETITEMSHADECOLOR(BgrGraph* graph, int number, int position, BgrColor color)
{
    return set_color(graph, number, position, BgrColorRole::shade, color);
}

int BGR_GETITEMSHADECOLOR(const BgrGraph* graph, int number, int position, BgrColor& color)
{
    return get_color(graph, number, position, BgrColorRole::shade, color);
}

int BGR_SETITEMLINECOLOR(BgrGraph* graph, int number, int position, BgrColor color)
{
    BgrItem* item = item_to_change(graph, number, position);
    if (!item)
        return bgr_refused;
    // Has to be read before the new colour is stored. An item without a line colour of its own
    // counts as having its main one.
    const BgrColor before = item->line_color.value_or(graph->find_series(number)->colors_at(position).color);
    item->line_color = color;
    // The colour is stored in either case. Resolved colours are compared, so two codes for the
    // same colour answer bgr_unchanged.
    return bgr_resolve_color(before) == bgr_resolve_color(color) ? bgr_unchanged : bgr_done;
}

int BGR_GETITEMLINECOLOR(const BgrGraph* graph, int number, int position, BgrColor& color)
{
    return get_look(graph, number, position, &BgrSeries::line_color_at, no_color, color);
}

int BGR_RESETITEMCOLORS(BgrGraph* graph, int number, int position)
{
    BgrItem* item = item_to_change(graph, number, position);
    if (!item)
        return bgr_refused;
    item->colors.reset();
    // The line colour is kept outside the colour set, so it needs a reset of its own.
    item->line_color.reset();
    return bgr_done;
}

int BGR_SETITEMFILL(BgrGraph* graph, int number, int position, int fill)
{
    // The fill is part of the colour set, so setting it on an item without own colours also copies
    // the series' colours to the item.
    BgrColorSet* colors = colors_to_change(graph, number, position);
    return colors ? colors->assign_fill(fill) : bgr_refused;
}

int BGR_GETITEMFILL(const BgrGraph* graph, int number, int position, int& fill)
{
    const BgrSeries* series = series_with(graph, number, position);
    if (!series)
        return bgr_refused;
    fill = series->colors_at(position).fill;
    return bgr_done;
}

int BGR_SETITEMBITMAPENUM(BgrGraph* graph, int number, int position, BgrSymbol symbol)
{
    // A custom symbol is refused before any lookup, so the graph is not marked dirty.
    return symbol == BgrSymbol::custom ? bgr_refused : store(graph, number, position, &BgrItem::symbol, symbol);
}

int BGR_GETITEMBITMAPENUM(const BgrGraph* graph, int number, int position, BgrSymbol& symbol)
{
    return get_look(graph, number, position, &BgrSeries::symbol_at, BgrSymbol::invalid, symbol);
}

int BGR_SETITEMLINETYPE(BgrGraph* graph, int number, int position, BgrLineStyle style)
{
    return store(graph, number, position, &BgrItem::line_style, style);
}

int BGR_GETITEMLINETYPE(const BgrGraph* graph, int number, int position, BgrLineStyle& style)
{
    return get_look(graph, number, position, &BgrSeries::line_style_at, BgrLineStyle::invalid, style);
}

int BGR_SETITEMPIEEXPLODEPERCENT(BgrGraph* graph, int number, int position, int percent)
{
    // Both 0 and 500 are accepted.
    if (percent < 0 || percent > most_explode)
        return bgr_refused;
    return store(graph, number, position, &BgrItem::explode, percent);
}

int BGR_GETITEMPIEEXPLODEPERCENT(const BgrGraph* graph, int number, int position, int& percent)
{
    const BgrSeries* series = graph->find_series(number);
    if (!series)
        return bgr_no_such_series;
    const BgrItem* item = series->find_item(position);
    // Unlike the looks read through get_look, a missing item is refused and `percent` stays as it
    // was.
    if (!item)
        return bgr_refused;
    percent = item->explode;
    return bgr_done;
}

} // namespace kv
