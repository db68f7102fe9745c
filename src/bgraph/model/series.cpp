/*
 * Finds, adds and removes the items of one series, and works out their looks by falling back from
 * the item to the series. Lookups outside the list give null or an empty value, while item_at and
 * open_item lengthen it and need a position of 1 or more. The look methods index without a check,
 * so the item must exist.
 */
#include "bgraph/model/series.h"

#include "bgraph/graph_data.h"
#include "platform/kernel/text.h"

#include <cmath>

namespace kv {

BgrItem* BgrSeries::find_item(int position)
{
    return position >= 1 && position <= item_count() ? &items[position - 1] : nullptr;
}

const BgrItem* BgrSeries::find_item(int position) const
{
    return position >= 1 && position <= item_count() ? &items[position - 1] : nullptr;
}

BgrItem& BgrSeries::item_at(int position)
{
    // Growing fills the gap with null items: position 5 in a series of 2 makes 3 and 4 null. It
    // may also move the items, which ends earlier references.
    if (position > item_count())
        items.resize(position);
    return items[position - 1];
}

BgrItem& BgrSeries::open_item(int position)
{
    if (position > item_count())
        return item_at(position);
    // The items from here on move up by one, and the new one starts out null.
    return *items.emplace(items.begin() + (position - 1));
}

bool BgrSeries::delete_item(int position)
{
    if (!find_item(position))
        return false;
    items.erase(items.begin() + (position - 1));
    return true;
}

std::optional<double> BgrSeries::value_at(int position) const
{
    const BgrItem* item = find_item(position);
    if (!item || !item->value || std::isnan(*item->value))
        return std::nullopt;
    return item->value;
}

double BgrSeries::x_at(int position) const
{
    const BgrItem* item = find_item(position);
    // A point's own x wins, then the position of a labelled item, then 0.
    return item ? item->x.value_or(item->is_labelled ? position : 0) : 0;
}

const BgrColorSet& BgrSeries::colors_at(int position) const
{
    const auto& own = items[position - 1].colors;
    return own ? *own : colors;
}

BgrColor BgrSeries::line_color_at(int position) const
{
    const BgrItem& item = items[position - 1];
    // An item's own colour set outranks even the line colour of the series.
    const BgrColor inherited = item.colors ? item.colors->color : line_color.value_or(colors.color);
    return bgr_resolve_color(item.line_color.value_or(inherited));
}

BgrSymbol BgrSeries::symbol_at(int position) const
{
    const BgrSymbol own = items[position - 1].symbol;
    return own == BgrSymbol::of_series ? symbol : own;
}

BgrLineStyle BgrSeries::line_style_at(int position) const
{
    const BgrLineStyle own = items[position - 1].line_style;
    return own == BgrLineStyle::of_series ? line_style : own;
}

BgrColorSet BgrSeries::slice_colors_at(int position) const
{
    BgrColorSet slice = colors_at(position);
    // The comparison is by colour, so an item given the series' colour explicitly gets the
    // palette's too.
    if (slice.get(BgrColorRole::main) == colors.get(BgrColorRole::main)) {
        slice.color = bgr_pie_colour(position);
        slice.shade = bgr_shade_of(slice.color);
    }
    return slice;
}

BgrSymbol bgr_marker_for_series(int number)
{
    constexpr int marker_count = 13;
    if (number < 1)
        return number == 0 ? BgrSymbol::none : BgrSymbol::invalid;
    // Markers repeat after 13: series 13 gets 13, and series 14 gets 13 % 13 + 1 = 1.
    return static_cast<BgrSymbol>((number - 1) % marker_count + 1);
}

bool bgr_strip_overlay_prefix(std::string_view& name)
{
    if (!starts_with_ignoring_case(name, bgr_overlay_prefix))
        return false;
    name.remove_prefix(bgr_overlay_prefix.size());
    return true;
}

} // namespace kv
