// A column's code table: pairs of a display text and a data value, searchable by either.
// As text, entries are separated by "/", the two halves by a tab, and "//" stands for a slash.
#pragma once

#include "edit/code_table.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kv {

// The data value that stands for null in code tables and check boxes.
inline const std::string gf_null_code{KveCodeTable::null_value};

struct GfCodeEntry {
    std::string display;
    std::string data;
};

class GfCodeTable {
public:
    GfCodeTable() = default;
    explicit GfCodeTable(std::vector<GfCodeEntry> entries);

    static GfCodeTable parse(std::string_view text);
    std::string text() const;

    const std::vector<GfCodeEntry>& entries() const { return entries_; }
    void set(size_t index, GfCodeEntry entry); // grows the table with empty entries when needed

    // The first entry with exactly that text, or null.
    const GfCodeEntry* find_display(const std::string& display) const;
    const GfCodeEntry* find_data(const std::string& data) const;

private:
    using Index = std::unordered_map<std::string, size_t>;
    const GfCodeEntry* find(Index& index, std::string GfCodeEntry::* half, const std::string& text) const;

    std::vector<GfCodeEntry> entries_;
    mutable Index by_display_; // built by the first search after a change
    mutable Index by_data_;
};

// The check-box form of a values text, "label<tab>on/off/other", where later values may repeat the label.
struct GfCheckBoxValues {
    std::string text;
    std::vector<std::string> values; // at most three
};
GfCheckBoxValues gf_split_checkbox_values(std::string_view text);

} // namespace kv
