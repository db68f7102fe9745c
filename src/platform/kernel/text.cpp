// Windows-1252 conversions, case mapping and ordering, all by tables made at compile time.
#include "platform/kernel/text.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace kv {
namespace {

using ByteTable = std::array<std::uint8_t, 256>;

// Stands in for a character that has no Windows-1252 byte. It is also what from_utf16 leaves for a
// surrogate pair.
constexpr char unknown_character = '?';

// The only block in which Windows-1252 differs from the first 256 code points.
constexpr unsigned special_block_start = 0x80;
// Indexed by byte minus 0x80, so the order is the data: 0x80 gives entry 0, the euro sign 0x20AC.
// The five unassigned bytes hold their own value, which keeps the way back exact.
constexpr std::array<char16_t, 32> special_block = {
    0x20AC,
    0x0081,
    0x201A,
    0x0192,
    0x201E,
    0x2026,
    0x2020,
    0x2021,
    0x02C6,
    0x2030,
    0x0160,
    0x2039,
    0x0152,
    0x008D,
    0x017D,
    0x008F,
    0x0090,
    0x2018,
    0x2019,
    0x201C,
    0x201D,
    0x2022,
    0x2013,
    0x2014,
    0x02DC,
    0x2122,
    0x0161,
    0x203A,
    0x0153,
    0x009D,
    0x017E,
    0x0178,
};

// The three strings run in parallel: position i holds a capital, its small letter and its
// unaccented base. 0xD7 and 0xF7 are left out because they are the multiplication and division
// signs. A byte in neither capitals nor smalls has no case and, sharp_s apart, is not a letter
// here.
constexpr std::string_view capitals = "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                      "\xC0\xC1\xC2\xC3\xC4\xC5\xC6\xC7\xC8\xC9\xCA\xCB\xCC\xCD\xCE\xCF"
                                      "\xD0\xD1\xD2\xD3\xD4\xD5\xD6\xD8\xD9\xDA\xDB\xDC\xDD\xDE\x8A\x8C\x8E\x9F";
constexpr std::string_view smalls = "abcdefghijklmnopqrstuvwxyz"
                                    "\xE0\xE1\xE2\xE3\xE4\xE5\xE6\xE7\xE8\xE9\xEA\xEB\xEC\xED\xEE\xEF"
                                    "\xF0\xF1\xF2\xF3\xF4\xF5\xF6\xF8\xF9\xFA\xFB\xFC\xFD\xFE\x9A\x9C\x9E\xFF";
constexpr std::string_view base_letters = "abcdefghijklmnopqrstuvwxyz"
                                          "aaaaaaaceeeeiiii"
                                          "dnoooooouuuuytsozy";
// make_mapping and sort_weights index one string by the length of another, so a letter added to
// one must be added to all three at the same position.
static_assert(capitals.size() == smalls.size() && capitals.size() == base_letters.size());

// The one letter without a capital.
constexpr char sharp_s = '\xDF';

// char may be signed. Without this step 0xE9 could become a negative table index.
constexpr std::uint8_t byte_of(char c)
{
    return static_cast<std::uint8_t>(c);
}

// Begins as the identity, so bytes not named in `from` map to themselves. `to` must be at least as
// long as `from`.
constexpr ByteTable make_mapping(std::string_view from, std::string_view to)
{
    ByteTable table{};
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = static_cast<std::uint8_t>(i);
    for (std::size_t i = 0; i < from.size(); ++i)
        table[byte_of(from[i])] = byte_of(to[i]);
    return table;
}

constexpr ByteTable to_lower = make_mapping(capitals, smalls);
constexpr ByteTable to_upper = make_mapping(smalls, capitals);

// Signs keep their byte value below 0x100, digits get 0x130 to 0x139 and letters 0x261 to 0x27A,
// so the three groups cannot overlap. Both cases and the accented forms share the weight of the
// base letter: 'E', 'e' and 0xC9 all weigh 0x265.
constexpr auto sort_weights = [] {
    constexpr int digit_rank = 0x100;
    constexpr int letter_rank = 0x200;
    std::array<int, 256> weights{};
    for (int i = 0; i < static_cast<int>(weights.size()); ++i)
        weights[static_cast<std::size_t>(i)] = is_digit(static_cast<char>(i)) ? digit_rank + i : i;
    for (std::size_t i = 0; i < capitals.size(); ++i) {
        weights[byte_of(capitals[i])] = letter_rank + base_letters[i];
        weights[byte_of(smalls[i])] = letter_rank + base_letters[i];
    }
    // Absent from the paired strings, so it needs its own entry to sort as an s and not among the
    // signs.
    weights[byte_of(sharp_s)] = letter_rank + 's';
    return weights;
}();

// Compares key by key. When one text is the start of the other the shorter comes first, so "ab"
// against "abc" gives -1. A result of 0 means equal lengths and equal keys throughout.
template <typename Key>
int compare_by(std::string_view a, std::string_view b, Key key)
{
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (key(a[i]) != key(b[i]))
            return key(a[i]) < key(b[i]) ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

int sort_weight(char c)
{
    return sort_weights[byte_of(c)];
}

int lower_byte(char c)
{
    return to_lower[byte_of(c)];
}

constexpr unsigned continuation_mark = 0x80;
constexpr unsigned continuation_bits = 6;
constexpr unsigned continuation_mask = 0x3F;
constexpr char32_t first_surrogate = 0xD800;
// Splits the surrogate range: take_code_point refuses the whole of it, from_utf16 skips only the
// part from here on.
constexpr char32_t first_low_surrogate = 0xDC00;
constexpr char32_t last_surrogate = 0xDFFF;
constexpr char32_t last_code_point = 0x10FFFF;

// A UTF-8 sequence, indexed by its number of continuation bytes.
struct SequenceForm {
    // The fixed high bits of the lead byte; lead_mask selects the payload bits below them.
    unsigned lead_mark;
    unsigned lead_mask;
    // The least value that needs this length. It exposes overlong forms when decoding and picks
    // the length when encoding.
    char32_t smallest;
};
constexpr std::array<SequenceForm, 4> sequence_forms = {{
    {0x00, 0x7F, 0},
    {0xC0, 0x1F, 0x80},
    {0xE0, 0x0F, 0x800},
    {0xF0, 0x07, 0x10000},
}};

// Takes one character off the front of `rest`, which is not empty.
std::optional<char32_t> take_code_point(std::string_view& rest)
{
    // For E2 82 AC the lead fits the form with two continuation bytes. The value grows from 0x02
    // to 0x82 to 0x20AC, and three bytes are taken off. On failure `rest` is left as it was.
    const unsigned lead = byte_of(rest.front());
    // The bound on rest.size() also catches truncated input: E2 82 alone ends the loop before its
    // form is reached, and the result is null.
    for (std::size_t extra = 0; extra < sequence_forms.size() && extra < rest.size(); ++extra) {
        const SequenceForm& form = sequence_forms[extra];
        if ((lead & ~form.lead_mask) != form.lead_mark)
            continue;
        char32_t value = lead & form.lead_mask;
        for (char c : rest.substr(1, extra)) {
            if ((byte_of(c) & ~continuation_mask) != continuation_mark)
                return std::nullopt;
            value = value << continuation_bits | (byte_of(c) & continuation_mask);
        }
        // Refuses overlong forms (C0 80 decodes to 0, below 0x80), values past the last code
        // point, and surrogates, which UTF-8 may not carry.
        if (value < form.smallest || value > last_code_point || (value >= first_surrogate && value <= last_surrogate))
            return std::nullopt;
        rest.remove_prefix(extra + 1);
        return value;
    }
    return std::nullopt;
}

void append_code_point(std::string& utf8, char32_t value)
{
    unsigned extra = 0;
    // Stops at the longest form whose smallest value is not above `value`. 0x20AC lies between
    // 0x800 and 0x10000, so it gets two continuation bytes.
    while (extra + 1 < sequence_forms.size() && value >= sequence_forms[extra + 1].smallest)
        ++extra;
    utf8 += static_cast<char>(sequence_forms[extra].lead_mark | value >> (extra * continuation_bits));
    // The test sees the count before the decrement and the body sees it after, so the groups come
    // out highest first. For 0x20AC these are 0x82, then 0xAC.
    while (extra-- > 0)
        utf8 += static_cast<char>(continuation_mark | (value >> (extra * continuation_bits) & continuation_mask));
}

std::string mapped(std::string_view text, const ByteTable& table)
{
    std::string result(text);
    for (char& c : result)
        c = static_cast<char>(table[byte_of(c)]);
    return result;
}

} // namespace

char32_t to_code_point(char c)
{
    // The subtraction is unsigned: a byte below 0x80 wraps to a huge offset, so the single test on
    // the next line excludes bytes on both sides of the block.
    const unsigned offset = byte_of(c) - special_block_start;
    return offset < special_block.size() ? char32_t{special_block[offset]} : char32_t{byte_of(c)};
}

std::optional<char> from_code_point(char32_t code_point)
{
    // The cast keeps only the low byte, and converting back shows whether anything was lost. 0xE9
    // survives. 0x20AC becomes 0xAC, does not match, and is found in the block as byte 0x80. Code
    // point 0x80 fails both ways and gives null.
    if (to_code_point(static_cast<char>(code_point)) == code_point)
        return static_cast<char>(code_point);
    const auto found = std::ranges::find(special_block, code_point);
    if (found == special_block.end())
        return std::nullopt;
    return static_cast<char>(special_block_start + (found - special_block.begin()));
}

std::string to_utf8(std::string_view text)
{
    std::string utf8;
    // A lower bound only, since a character can take up to three bytes in UTF-8.
    utf8.reserve(text.size());
    for (char c : text)
        append_code_point(utf8, to_code_point(c));
    return utf8;
}

std::string from_utf8(std::string_view utf8)
{
    std::string text;
    text.reserve(utf8.size());
    for (std::string_view rest = utf8; !rest.empty();) {
        const auto code_point = take_code_point(rest);
        // One bad sequence anywhere discards what was converted so far and returns the whole input
        // unchanged, so a result never mixes the two readings. "caf\xE9" comes back as it is,
        // because E9 lacks its two continuation bytes.
        if (!code_point)
            return std::string(utf8);
        text += from_code_point(*code_point).value_or(unknown_character);
    }
    return text;
}

bool is_valid_utf8(std::string_view bytes)
{
    while (!bytes.empty()) {
        if (!take_code_point(bytes))
            return false;
    }
    return true;
}

std::u16string to_utf16(std::string_view text)
{
    std::u16string utf16;
    utf16.reserve(text.size());
    // One unit per character is enough: the largest code point in the table is 0x2122.
    for (char c : text)
        utf16 += static_cast<char16_t>(to_code_point(c));
    return utf16;
}

std::string from_utf16(std::u16string_view utf16)
{
    std::string text;
    text.reserve(utf16.size());
    for (char16_t unit : utf16) {
        // The first half of a pair has no byte and already gives '?'. Skipping the second half
        // makes the pair one '?' and not two.
        const bool second_of_pair = unit >= first_low_surrogate && unit <= last_surrogate;
        if (!second_of_pair)
            text += from_code_point(unit).value_or(unknown_character);
    }
    return text;
}

bool IsCharUpper(char c)
{
    return AnsiLower(c) != c;
}

bool IsCharLower(char c)
{
    // sharp_s has no capital, so the mapping leaves it unchanged and it must be named.
    return AnsiUpper(c) != c || c == sharp_s;
}

bool IsCharAlpha(char c)
{
    return IsCharUpper(c) || IsCharLower(c);
}

bool IsCharAlphaNumeric(char c)
{
    return IsCharAlpha(c) || is_digit(c);
}

char AnsiUpper(char c)
{
    return static_cast<char>(to_upper[byte_of(c)]);
}

char AnsiLower(char c)
{
    return static_cast<char>(to_lower[byte_of(c)]);
}

std::string AnsiUpper(std::string_view text)
{
    return mapped(text, to_upper);
}

std::string AnsiLower(std::string_view text)
{
    return mapped(text, to_lower);
}

int lstrcmp(std::string_view a, std::string_view b)
{
    // Case and accents count only when the weights tie over the whole text. "Ab" follows "aa"
    // because b outweighs a, although 'A' is the smaller byte; "A" precedes "a" by the second
    // pass.
    const int by_letter = compare_by(a, b, sort_weight);
    return by_letter != 0 ? by_letter : compare_by(a, b, byte_of);
}

int lstrcmpi(std::string_view a, std::string_view b)
{
    const int by_letter = compare_by(a, b, sort_weight);
    // The second pass still tells accents apart: 0xC9 and 0xE9 give 0, but 0xE9 against 'e' gives
    // 1.
    return by_letter != 0 ? by_letter : compare_by(a, b, lower_byte);
}

bool equals_ignoring_case(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && compare_by(a, b, lower_byte) == 0;
}

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix)
{
    // substr stops at the end of the text, so a text shorter than the prefix fails on size.
    return equals_ignoring_case(text.substr(0, prefix.size()), prefix);
}

bool ends_with_ignoring_case(std::string_view text, std::string_view suffix)
{
    // The size test must come first, or the subtraction would wrap.
    return text.size() >= suffix.size() && equals_ignoring_case(text.substr(text.size() - suffix.size()), suffix);
}

std::size_t find_ignoring_case(std::string_view text, std::string_view wanted, std::size_t from)
{
    // `at` is checked against the size before it is subtracted, so a start past the end gives
    // npos. An empty `wanted` is found at `from` itself.
    for (std::size_t at = from; at <= text.size() && text.size() - at >= wanted.size(); ++at) {
        if (starts_with_ignoring_case(text.substr(at), wanted))
            return at;
    }
    return std::string_view::npos;
}

bool LessIgnoringCase::operator()(std::string_view a, std::string_view b) const
{
    // Compares lower-cased bytes, not sort weights, so two names are equivalent here exactly when
    // equals_ignoring_case holds.
    return compare_by(a, b, lower_byte) < 0;
}

std::size_t HashIgnoringCase::operator()(std::string_view text) const
{
    constexpr std::size_t fnv_basis = 0xCBF29CE484222325;
    constexpr std::size_t fnv_prime = 0x100000001B3;
    std::size_t hash = fnv_basis;
    // Bytes are lower-cased before mixing, so names that EqualIgnoringCase matches get the same
    // hash, as a hash container requires.
    for (char c : text)
        hash = (hash ^ to_lower[byte_of(c)]) * fnv_prime;
    return hash;
}

std::string_view trim_left(std::string_view text, std::string_view removed)
{
    // When everything is removed the search gives npos, which substr would reject; min turns it
    // into the end of the text.
    return text.substr(std::min(text.find_first_not_of(removed), text.size()));
}

std::string_view trim_right(std::string_view text, std::string_view removed)
{
    // When nothing remains, npos + 1 wraps to 0 and the result is empty.
    return text.substr(0, text.find_last_not_of(removed) + 1);
}

std::string_view trim(std::string_view text, std::string_view removed)
{
    return trim_left(trim_right(text, removed), removed);
}

std::vector<std::string_view> split(std::string_view text, char separator)
{
    std::vector<std::string_view> fields;
    for (std::size_t end = text.find(separator); end != std::string_view::npos; end = text.find(separator)) {
        fields.push_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    // What follows the last separator is a field even when empty: "a," gives "a" and "".
    fields.push_back(text);
    return fields;
}

std::string replace_all(std::string_view text, std::string_view from, std::string_view to)
{
    std::string result;
    // An empty `from` would match at 0 without advancing, so the loop is not entered. Inserted
    // text is not searched again: "aaa" with "aa" replaced by "a" gives "aa".
    for (std::size_t at = text.find(from); !from.empty() && at != std::string_view::npos; at = text.find(from)) {
        result.append(text.substr(0, at)).append(to);
        text.remove_prefix(at + from.size());
    }
    return result.append(text);
}

} // namespace kv
