// A series and its items. Positions count from 1; the items between the set ones are null.
#pragma once

#include "bgraph/model/colors.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

struct BgrItem {
    std::optional<double> value; // none for a null item
    std::optional<double> x;     // of a scatter point
    bool is_labelled = false;    // it was set by its category, whose position then serves as its x
    int explode = 0;             // percent
    BgrSymbol symbol = BgrSymbol::of_series;
    BgrLineStyle line_style = BgrLineStyle::of_series;
    std::optional<BgrColorSet> colors;
    std::optional<BgrColor> line_color;
};

struct BgrSeries {
    int number = 0; // its place in the graph's list
    std::optional<std::string> name;
    std::string label;
    BgrColorSet colors;
    std::optional<BgrColor> line_color;
    BgrSymbol symbol = BgrSymbol::none;
    BgrLineStyle line_style = BgrLineStyle::none;
    bool overlay = false;
    std::vector<BgrItem> items;

    int item_count() const { return static_cast<int>(items.size()); }
    // Null outside the series.
    BgrItem* find_item(int position);
    const BgrItem* find_item(int position) const;
    // These two lengthen the series as needed. The position is at least 1.
    BgrItem& item_at(int position);
    BgrItem& open_item(int position);
    bool delete_item(int position);

    // What is drawn: nothing for a missing or null item, or for one that is not a number.
    std::optional<double> value_at(int position) const;
    // 0 for an item that has none.
    double x_at(int position) const;

    // The looks of an item that exists: its own, or else the series'.
    const BgrColorSet& colors_at(int position) const;
    BgrColor line_color_at(int position) const;
    BgrSymbol symbol_at(int position) const;
    BgrLineStyle line_style_at(int position) const;
    // A slice that has the series' colour takes the palette's for its position instead.
    BgrColorSet slice_colors_at(int position) const;
};

BgrSymbol bgr_marker_for_series(int number);
// Takes the prefix off the name, and tells whether it was there.
bool bgr_strip_overlay_prefix(std::string_view& name);

} // namespace kv
