// Reading and writing numbers, on std::from_chars and std::to_chars.
#include "shared/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "shared/international.h"
#include "shared/number_digits.h"
#include "shared/text_cursor.h"

namespace kv {
namespace {

// Converts between text and numbers in two stages. User text is first rewritten as plain text,
// using the separators of the international settings; plain text is then scanned by a cursor that
// marks off the characters std::from_chars is to read. The leading_ functions accept trailing text
// and fall back to a value, while the parse_ functions demand the whole text and return nothing on
// failure. Writing goes through the shortest scientific form, which NumberDigits lays out without
// an exponent where the size allows.
constexpr std::size_t group_size = 3;
// Outside these positions of the decimal point a number is written with an exponent.
constexpr int longest_plain_whole_part = 21;
constexpr int most_plain_leading_zeros = 5;

void skip_sign(TextCursor& text)
{
    if (!text.skip('+'))
        text.skip('-');
}

// The exponent, with its letter; empty when there is no complete one.
std::string_view take_exponent(TextCursor& text)
{
    const TextCursor start = text;
    if (text.skip('e')) {
        skip_sign(text);
        if (!text.take_digits().empty())
            return text.since(start);
    }
    // An "e" without digits after it is not an exponent, so the cursor goes back before it and the
    // caller sees the letter as trailing text.
    text = start;
    return {};
}

// A separator counts only before exactly three digits, so that "1,5" is not taken for 15.
std::string take_grouped_digits(TextCursor& text, std::string_view separator)
{
    std::string digits(text.take_digits());
    // `text` moves up only after a whole group has been accepted. "1,234,56" gives 1234 and leaves
    // ",56" unread, which makes user_number_as_plain refuse it. The first group may have any
    // length.
    for (TextCursor ahead = text; !digits.empty() && ahead.skip(separator); text = ahead) {
        const std::string_view group = ahead.take_digits();
        if (group.size() != group_size)
            break;
        digits += group;
    }
    return digits;
}

std::optional<std::string> user_number_as_plain(std::string_view user_text)
{
    const InternationalSettings& settings = international_settings();
    TextCursor text(trim(user_text));
    // A minus is carried over; a plus is dropped.
    std::string plain = text.peek() == '-' ? "-" : "";
    skip_sign(text);
    plain += take_grouped_digits(text, settings.thousands_separator);
    // A period is also accepted as the decimal point unless it is the grouping character: with a
    // decimal comma and blanks for grouping, "1,5" and "1.5" both give 1.5.
    if (text.skip(settings.decimal_separator) || (settings.thousands_separator != "." && text.skip('.')))
        plain.append(".").append(text.take_digits());
    // Refuses a lone sign or separator before an exponent could supply digits.
    if (std::ranges::none_of(plain, is_digit))
        return std::nullopt;
    plain += take_exponent(text);
    if (!text.at_end())
        return std::nullopt;
    return plain;
}

std::optional<double> take_double(TextCursor& text)
{
    text.skip_spaces();
    // The sign is handled here because std::from_chars accepts no plus.
    const double sign = text.peek() == '-' ? -1 : 1;
    skip_sign(text);
    const TextCursor start = text;
    const std::string_view whole = text.take_digits();
    const std::string_view fraction = text.skip('.') ? text.take_digits() : std::string_view();
    if (whole.empty() && fraction.empty())
        return std::nullopt;
    const std::string_view exponent = take_exponent(text);

    const std::string_view digits = text.since(start);
    double number = 0;
    if (std::from_chars(digits.data(), digits.data() + digits.size(), number).ec == std::errc())
        return sign * number;
    // from_chars leaves the number untouched when it is out of range, so the text has to tell
    // which way: "1e-400" gives 0 and "1e400" infinity. A non-empty exponent has at least a letter
    // and a digit, so exponent[1] exists.
    const bool too_small = exponent.empty() ? leading_integer(whole) == 0 : exponent[1] == '-';
    return too_small ? 0 : sign * std::numeric_limits<double>::infinity();
}

std::string_view take_integer(TextCursor& text)
{
    text.skip_spaces();
    // The plus is dropped only before a digit, so "+-5" is not taken for -5. A minus stays, since
    // from_chars reads it.
    if (is_digit(text.peek(1)))
        text.skip('+');
    const TextCursor start = text;
    text.skip('-');
    return text.take_digits().empty() ? std::string_view() : text.since(start);
}

std::optional<std::int64_t> integer_of(std::string_view digits)
{
    std::int64_t number = 0;
    if (std::from_chars(digits.data(), digits.data() + digits.size(), number).ec != std::errc())
        return std::nullopt;
    return number;
}

template <typename Real>
std::string shortest_scientific(Real number)
{
    // No terminator is written; the end pointer that to_chars returns bounds the string.
    char text[32];
    return {text, std::to_chars(std::begin(text), std::end(text), number, std::chars_format::scientific).ptr};
}

} // namespace

bool SHR_STR_IS_NUMBER(std::string_view text)
{
    const auto plain = user_number_as_plain(text);
    // Well-formed text whose value overflows, such as "1e999", does not count as a number.
    return plain && std::isfinite(leading_double(*plain));
}

std::string SHR_NUM_TEXT_NORMALIZE(std::string_view text)
{
    if (auto plain = user_number_as_plain(text))
        return *plain;
    const InternationalSettings& settings = international_settings();
    // Text that is not a number still has its separators converted. Grouping has to go first: with
    // "." for grouping and a decimal comma, "1.234,5 kg" becomes "1234,5 kg" and then "1234.5 kg";
    // the other order would lose the decimal point.
    std::string plain = replace_all(trim(text), settings.thousands_separator, "");
    std::ranges::replace(plain, settings.decimal_separator, '.');
    return plain;
}

double leading_double(std::string_view text)
{
    TextCursor cursor(text);
    return take_double(cursor).value_or(0);
}

std::int64_t leading_integer(std::string_view text)
{
    using Limits = std::numeric_limits<std::int64_t>;
    TextCursor cursor(text);
    const std::string_view digits = take_integer(cursor);
    if (digits.empty())
        return 0;
    // Digits were found, so integer_of can fail only by overflow, and the sign picks the limit.
    return integer_of(digits).value_or(digits.front() == '-' ? Limits::min() : Limits::max());
}

std::optional<double> parse_double(std::string_view text)
{
    TextCursor cursor(trim(text));
    const auto number = take_double(cursor);
    // take_double reports overflow as infinity, which is refused here.
    return number && cursor.at_end() && std::isfinite(*number) ? number : std::nullopt;
}

std::optional<std::int64_t> parse_integer(std::string_view text)
{
    TextCursor cursor(trim(text));
    const std::string_view digits = take_integer(cursor);
    // Overflow gives nothing here, where leading_integer would give the limit.
    return cursor.at_end() ? integer_of(digits) : std::nullopt;
}

std::string double_to_text(double number)
{
    const std::string scientific = shortest_scientific(number);
    // Infinity and NaN have no digits for NumberDigits to read.
    if (!std::isfinite(number))
        return scientific;
    const NumberDigits digits(scientific);
    // 1e+20 has 21 digits and is written out, 1e+21 is not; 0.000001 has five zeros after the
    // point and is written out, 1e-07 is not.
    if (digits.magnitude() > longest_plain_whole_part || digits.magnitude() < -most_plain_leading_zeros)
        return scientific;

    // NumberDigits never calls zero negative, so minus zero is written "0".
    std::string text = digits.negative() ? "-" : "";
    text += digits.magnitude() > 0 ? digits.whole_part() : "0";
    if (const std::string fraction = digits.fraction(); !fraction.empty())
        text.append(".").append(fraction);
    return text;
}

std::string double_to_shown_text(double number)
{
    // Every whole number up to 2^53 is exact in a double, so all its digits are its own.
    constexpr double widest_exact_whole = 9007199254740992.0;
    // Rounding to 15 digits would turn the whole number 1234567890123456 into 1234567890123460.
    if (!std::isfinite(number) || (std::abs(number) <= widest_exact_whole && std::trunc(number) == number))
        return double_to_text(number);
    constexpr int shown_digits = 15;
    char text[32];
    const auto end =
        std::to_chars(std::begin(text), std::end(text), number, std::chars_format::scientific, shown_digits - 1).ptr;
    // Reading the rounded text back drops its padding: 5.95500000000000e+01 becomes 59.55.
    return double_to_text(leading_double({text, end}));
}

double widen_float(float number)
{
    // leading_double finds no digits in the text of an infinity or NaN and would give 0, so those
    // are converted directly.
    return std::isfinite(number) ? leading_double(shortest_scientific(number)) : number;
}

} // namespace kv
