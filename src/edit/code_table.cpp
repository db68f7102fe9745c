// Parses and searches a masked edit's code table.
#include "edit/code_table.h"

namespace kv {

KveCodeTable::KveCodeTable(std::string_view text)
{
    KveCodeEntry entry;
    bool has_value = false;
    // The index runs one past the last character, so that the end of the text closes the last
    // entry just as a slash does.
    for (std::size_t i = text.starts_with('/') ? 1 : 0; i <= text.size(); ++i) {
        std::string& piece = has_value ? entry.value : entry.display;
        // Tested before the single slash, which would otherwise end the entry. The increment steps
        // over the second slash.
        if (text.substr(i).starts_with("//")) {
            piece += text[++i];
        } else if (i == text.size() || text[i] == '/') {
            // Without a tab there was no data value, so "Red\tR/Blue/Green\tG" gives two entries,
            // without Blue.
            if (has_value)
                entries_.push_back(entry);
            entry = {};
            has_value = false;
        } else if (text[i] == '\t') {
            has_value = true;
        } else {
            piece += text[i];
        }
    }
}

// Goes once round the table: with three entries and a start at 2 it tries 2, 0 and 1. The current
// entry moves on a match and stays put on a failure. An empty table skips the loop, and with it
// the division by its size. The result points into the table and lasts no longer than its entries.
template <typename Test>
const KveCodeEntry* KveCodeTable::search(std::size_t from, Test matches)
{
    for (std::size_t offset = 0; offset < entries_.size(); ++offset) {
        const std::size_t index = (from + offset) % entries_.size();
        if (matches(entries_[index])) {
            current_ = index;
            return &entries_[index];
        }
    }
    return nullptr;
}

const KveCodeEntry* KveCodeTable::with_value(std::string_view value)
{
    return search(0, [&](const KveCodeEntry& entry) { return entry.value == value; });
}

const KveCodeEntry* KveCodeTable::with_display(std::string_view display)
{
    const auto shows_it = [&](const KveCodeEntry& entry) { return entry.display == display; };
    // The current entry is tried first, so a later one of several with the same text stays chosen.
    return search(!empty() && shows_it(entries_[current_]) ? current_ : 0, shows_it);
}

const KveCodeEntry* KveCodeTable::starting_with(char first, std::string_view shown)
{
    // The lookup moves the current entry to the one shown. The search includes that entry, so a
    // character that it already starts with keeps it.
    const std::size_t from = with_display(shown) ? current_ : 0;
    return search(from, [&](const KveCodeEntry& entry) { return entry.display.starts_with(first); });
}

const KveCodeEntry* KveCodeTable::step(bool forward, std::string_view shown)
{
    if (empty())
        return nullptr;
    const std::size_t last = entries_.size() - 1;
    // Adding the last index modulo the size is a step back without going below zero: with four
    // entries, 0 goes to (0 + 3) % 4 = 3.
    if (with_display(shown))
        current_ = (current_ + (forward ? 1 : last)) % entries_.size();
    else
        current_ = forward ? 0 : last;
    return &entries_[current_];
}

} // namespace kv
