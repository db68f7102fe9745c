// Text inside the system is single-byte Windows-1252. These are the conversions at the edges, the
// character classes and the orderings. None of them depends on the C locale.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

// Every byte has a code point (the five unassigned ones map to themselves), so a round trip is exact.
char32_t to_code_point(char c);
std::optional<char> from_code_point(char32_t code_point);

std::string to_utf8(std::string_view text);
// Input that is not valid UTF-8 is taken as Windows-1252. A character outside it becomes '?'.
std::string from_utf8(std::string_view utf8);
bool is_valid_utf8(std::string_view bytes);

std::u16string to_utf16(std::string_view text);
std::string from_utf16(std::u16string_view utf16);

// Letters include the accented ones.
bool IsCharAlpha(char c);
bool IsCharAlphaNumeric(char c);
bool IsCharUpper(char c);
bool IsCharLower(char c);

constexpr bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

// Blank, tab, line feed, vertical tab, form feed and carriage return.
constexpr bool is_space(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

char AnsiUpper(char c);
char AnsiLower(char c);
std::string AnsiUpper(std::string_view text);
std::string AnsiLower(std::string_view text);

// The order a user expects: signs, then digits, then letters, ignoring case and accents. Texts that
// tie are ordered by byte (lstrcmp), or by lower-cased byte (lstrcmpi). Results are -1, 0 or 1.
int lstrcmp(std::string_view a, std::string_view b);
int lstrcmpi(std::string_view a, std::string_view b);

bool equals_ignoring_case(std::string_view a, std::string_view b);
bool starts_with_ignoring_case(std::string_view text, std::string_view prefix);
bool ends_with_ignoring_case(std::string_view text, std::string_view suffix);
std::size_t find_ignoring_case(std::string_view text, std::string_view wanted, std::size_t from = 0);

// For maps and sets of names; both allow look-up by string_view.
struct LessIgnoringCase {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
};

struct EqualIgnoringCase {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return equals_ignoring_case(a, b); }
};

struct HashIgnoringCase {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const;
};

inline constexpr std::string_view white_space = " \t\n\v\f\r";

// The results point into the argument.
std::string_view trim(std::string_view text, std::string_view removed = white_space);
std::string_view trim_left(std::string_view text, std::string_view removed = white_space);
std::string_view trim_right(std::string_view text, std::string_view removed = white_space);
// Empty fields are kept: "a,,b" gives three and "" gives one.
std::vector<std::string_view> split(std::string_view text, char separator);

std::string replace_all(std::string_view text, std::string_view from, std::string_view to);

} // namespace kv
