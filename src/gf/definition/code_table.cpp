// Code tables and their text form.
#include "gf/definition/code_table.h"

#include <optional>
#include <utility>

namespace kv {

namespace {

constexpr char separator = '/';

struct Piece {
    std::optional<std::string> before_tab;
    std::string rest;
};

std::vector<Piece> split(std::string_view text)
{
    if (text.starts_with(separator) && !text.starts_with("//"))
        text.remove_prefix(1);
    std::vector<Piece> pieces;
    Piece piece;
    for (size_t at = 0; at < text.size(); ++at) {
        if (text.substr(at).starts_with("//")) {
            piece.rest += text[++at];
        } else if (text[at] == separator) {
            pieces.push_back(std::exchange(piece, {}));
        } else if (text[at] == '\t') {
            piece.before_tab = std::exchange(piece.rest, {});
        } else {
            piece.rest += text[at];
        }
    }
    if (piece.before_tab || !piece.rest.empty())
        pieces.push_back(std::move(piece));
    return pieces;
}

void append_doubling_slashes(std::string& out, std::string_view text)
{
    for (char character : text)
        out.append(character == separator ? 2 : 1, character);
}

} // namespace

GfCodeTable::GfCodeTable(std::vector<GfCodeEntry> entries)
    : entries_(std::move(entries))
{
}

GfCodeTable GfCodeTable::parse(std::string_view text)
{
    GfCodeTable table;
    for (const Piece& piece : split(text))
        table.entries_.push_back({piece.before_tab.value_or(piece.rest), piece.rest});
    return table;
}

std::string GfCodeTable::text() const
{
    std::string out;
    for (const GfCodeEntry& entry : entries_) {
        if (!out.empty())
            out += separator;
        append_doubling_slashes(out, entry.display);
        out += '\t';
        append_doubling_slashes(out, entry.data);
    }
    return out;
}

void GfCodeTable::set(size_t index, GfCodeEntry entry)
{
    if (index >= entries_.size())
        entries_.resize(index + 1);
    entries_[index] = std::move(entry);
    by_display_.clear();
    by_data_.clear();
}

const GfCodeEntry* GfCodeTable::find_display(const std::string& display) const
{
    return find(by_display_, &GfCodeEntry::display, display);
}

const GfCodeEntry* GfCodeTable::find_data(const std::string& data) const
{
    return find(by_data_, &GfCodeEntry::data, data);
}

const GfCodeEntry* GfCodeTable::find(Index& index, std::string GfCodeEntry::* half, const std::string& text) const
{
    if (index.empty()) {
        for (size_t at = 0; at < entries_.size(); ++at)
            index.emplace(entries_[at].*half, at);
    }
    const auto found = index.find(text);
    return found == index.end() ? nullptr : &entries_[found->second];
}

GfCheckBoxValues gf_split_checkbox_values(std::string_view text)
{
    constexpr size_t states = 3;
    GfCheckBoxValues result;
    for (Piece& piece : split(text)) {
        if (result.values.empty())
            result.text = piece.before_tab.value_or("");
        if (result.values.size() < states)
            result.values.push_back(std::move(piece.rest));
    }
    return result;
}

} // namespace kv
