// Numbers as text. "User text" has the separators of the international
// settings; "plain text" has a period and no grouping. Nothing here depends on
// the C locale.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kv {

// Whether user text is one number: blanks, a sign, digits (which may be
// grouped), a fraction, an exponent, blanks. An empty text is not.
bool SHR_STR_IS_NUMBER(std::string_view text);
// User text as plain text: without blanks and grouping, with a period for the
// decimal separator.
std::string SHR_NUM_TEXT_NORMALIZE(std::string_view text);

// The number that plain text starts with, after any blanks; 0 when there is
// none.
double leading_double(std::string_view text);
// The same for a whole number, which stops growing at the limits of its type.
std::int64_t leading_integer(std::string_view text);

// Plain text that is one number and nothing else, blanks aside.
std::optional<double> parse_double(std::string_view text);
std::optional<std::int64_t> parse_integer(std::string_view text);

// The shortest plain text that reads back as the number: "3", "0.1", "1e+21",
// "1e-07".
std::string double_to_text(double number);
// The number as [GENERAL] shows it: the shortest plain text of the number rounded to 15 significant digits,
// the most that a double holds for certain, so that a sum of money amounts that came out as
// 59.550000000000004 shows as "59.55". A whole number up to 2^53, which a double holds exactly, shows whole.
std::string double_to_shown_text(double number);
// The double that is written as the float is: 0.1f gives 0.1, not
// 0.10000000149.
double widen_float(float number);

} // namespace kv
