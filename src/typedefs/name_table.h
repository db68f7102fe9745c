// A fixed list of names that is read by number, in alphabetical order, or searched ignoring case.
// The alphabetical order is made when first asked for: most runs only read names by number.
#pragma once

#include "typedefs/ids.h"

#include <algorithm>
#include <mutex>
#include <numeric>
#include <span>
#include <string_view>
#include <vector>

namespace kv {

class NameTable {
public:
    explicit NameTable(std::span<const std::string_view> names)
        : names_(names)
    {
    }

    int size() const { return static_cast<int>(names_.size()); }
    bool holds(int index) const { return index >= 0 && index < size(); }
    std::string_view name(int number) const { return holds(number) ? names_[number] : ""; }
    std::string_view sorted_name(int position) const { return holds(position) ? name(sorted()[position]) : ""; }

    int find(std::string_view key) const
    {
        const std::vector<int>& order = sorted();
        const auto found = std::ranges::lower_bound(order, key, precedes, [this](int number) { return name(number); });
        return found == order.end() || precedes(key, name(*found)) ? not_found : *found;
    }

private:
    static bool precedes(std::string_view a, std::string_view b)
    {
        const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
        return std::ranges::lexicographical_compare(a, b, {}, fold, fold);
    }

    const std::vector<int>& sorted() const
    {
        std::call_once(sorting_, [this] {
            sorted_.resize(names_.size());
            std::iota(sorted_.begin(), sorted_.end(), 0);
            std::ranges::sort(sorted_, precedes, [this](int number) { return name(number); });
        });
        return sorted_;
    }

    std::span<const std::string_view> names_;
    mutable std::once_flag sorting_;
    mutable std::vector<int> sorted_;
};

} // namespace kv
