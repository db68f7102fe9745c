// Small text routines. Character classes and case here are ASCII only, as
// keywords and names need; the case mapping of national letters is the
// platform's.
#pragma once

#include "platform/kernel/text.h"

#include <string>
#include <string_view>

namespace kv {

constexpr bool is_ascii_letter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

constexpr char ascii_lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr char ascii_upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string ascii_lower(std::string_view text);
std::string ascii_upper(std::string_view text);

// Negative, zero or positive, comparing as lower case.
int ascii_icompare(std::string_view a, std::string_view b);
bool ascii_iequals(std::string_view a, std::string_view b);
bool ascii_istarts_with(std::string_view text, std::string_view prefix);
bool ascii_iends_with(std::string_view text, std::string_view suffix);

// Every line ended by CR LF, as stored source and export files have them; a lone LF gets its CR.
std::string with_crlf(std::string_view text);

// Removes every trailing `padding` in place.
void SHR_STR_TRIM(std::string& text, char padding = ' ');

// An identifier as a label: "emp_first_name" gives "Emp First Name". The length
// is kept.
std::string SHR_STR_MAKE_LABEL(std::string_view name);

} // namespace kv
