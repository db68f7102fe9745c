// Small text services for the painters and the drivers.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kv {

// Whether the word stands at `position`, ignoring case, with a blank, a comma or an end of the text on both sides. A
// one-character word needs neither.
bool DBI_DOCOMPARE(std::string_view text, std::size_t position, std::string_view word);
// Whether the text begins with the word.
bool DBI_DOCOMPAREFIRST(std::string_view text, std::string_view word);

// Replaces every `search`, stepping over each `exception` that is met instead.
std::string DBI_SEARCHREPLACE(
    std::string_view text, std::string_view search, std::string_view replacement, std::string_view exception = {});

// To and from the stored form of headings and comments, which has "~r", "~n" and "~~".
std::string DBI_CTRLCHARS2TEXT(std::string_view text);
std::string DBI_TEXT2CTRLCHARS(std::string_view text);

std::string DBI_FILLBLANKS(std::size_t count);

// The ids of the attribute words. The catalog stores these numbers.
enum DbiStringId : int {
    DBI_STRING_YES = 20,
    DBI_STRING_NO = 21,
    DBI_STRING_LEFT = 23,
    DBI_STRING_RIGHT = 24,
    DBI_STRING_CENTER = 25,
    DBI_STRING_ANY_CASE = 26,
    DBI_STRING_UPPER = 27,
    DBI_STRING_LOWER = 28,
    DBI_STRING_FIRST_COLOR = 40,
    DBI_STRING_STRING = 80,
    DBI_STRING_NUMBER = 81,
    DBI_STRING_DATE = 82,
    DBI_STRING_TIME = 83,
    DBI_STRING_DATETIME = 84,
};

// Empty for an unknown id.
std::string_view DBI_LOADSTRING(int id);
std::string_view DBI_GETKVTYPESTRING(int id);

} // namespace kv
