// A fixed list of names that is read by number, in alphabetical order, or searched ignoring case.
#pragma once

#include "typedefs/ids.h"

#include <algorithm>
#include <numeric>
#include <span>
#include <string_view>
#include <vector>

namespace kv {

class NameTable {
public:
    explicit NameTable(std::span<const std::string_view> names)
        : names_(names)
        , sorted_(names.size())
    {
        std::iota(sorted_.begin(), sorted_.end(), 0);
        std::ranges::sort(sorted_, precedes, [this](int number) { return name(number); });
    }

    int size() const { return static_cast<int>(names_.size()); }
    bool holds(int index) const { return index >= 0 && index < size(); }
    std::string_view name(int number) const { return holds(number) ? names_[number] : ""; }
    std::string_view sorted_name(int position) const { return holds(position) ? name(sorted_[position]) : ""; }

    int find(std::string_view key) const
    {
        const auto found =
            std::ranges::lower_bound(sorted_, key, precedes, [this](int number) { return name(number); });
        return found == sorted_.end() || precedes(key, name(*found)) ? not_found : *found;
    }

private:
    static bool precedes(std::string_view a, std::string_view b)
    {
        const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
        return std::ranges::lexicographical_compare(a, b, {}, fold, fold);
    }

    std::span<const std::string_view> names_;
    std::vector<int> sorted_;
};

} // namespace kv
