// A masked edit's code table: pairs of a text that is shown and the data value that it stands for.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kv {

struct KveCodeEntry {
    std::string display;
    std::string value;
};

// Every search makes what it finds the current entry, so that of two entries that show the same text
// the one that was chosen is the one that is read back. A search that fails gives null.
class KveCodeTable {
public:
    // The data value that stands for null.
    static constexpr std::string_view null_value = "null!";

    KveCodeTable() = default;
    // "Red\tR/Green\tG", with "//" for a slash. Entries without a data value are left out.
    explicit KveCodeTable(std::string_view text);

    bool empty() const { return entries_.empty(); }

    const KveCodeEntry* with_value(std::string_view value);
    const KveCodeEntry* with_display(std::string_view display);
    // The first, from the entry that is shown on and round, whose display text starts with the character.
    const KveCodeEntry* starting_with(char first, std::string_view shown);
    // The neighbour of the entry that is shown; the first or the last when none is.
    const KveCodeEntry* step(bool forward, std::string_view shown);

private:
    template <typename Test>
    const KveCodeEntry* search(std::size_t from, Test matches);

    std::vector<KveCodeEntry> entries_;
    std::size_t current_ = 0;
};

} // namespace kv
