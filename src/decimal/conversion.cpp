// Decimals from and to text, integers and floating-point numbers. Floating-point conversions go
// through text, which makes them correctly rounded in both directions.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "decimal/decimal.h"
#include "decimal/unpacked.h"

namespace kv {
namespace {

// Any exponent beyond this overflows or rounds to zero, however long the text before it.
constexpr int exponent_limit = 100'000'000;

// Cuts the first character off the view if it is one of the given ones, and tells whether it did.
// The readers below consume the text through it, so what they leave in the view is what comes
// next.
bool take(std::string_view& text, std::string_view any_of)
{
    if (text.empty() || any_of.find(text.front()) == std::string_view::npos)
        return false;
    text.remove_prefix(1);
    return true;
}

void skip_blanks(std::string_view& text)
{
    while (take(text, " \t")) {}
}

// True for a minus.
bool take_sign(std::string_view& text)
{
    return !take(text, "+") && take(text, "-");
}

// May give an empty view, which the callers use to tell a missing part from a zero.
std::string_view take_digits(std::string_view& text)
{
    const std::string_view digits = text.substr(0, text.find_first_not_of("0123456789"));
    text.remove_prefix(digits.size());
    return digits;
}

// A text without an exponent counts as exponent 0, but an "e" with no digits after it, as in "1e",
// is an error and gives nothing.
std::optional<int> take_exponent(std::string_view& text)
{
    if (!take(text, "eE"))
        return 0;
    const bool negative = take_sign(text);
    const std::string_view digits = take_digits(text);
    if (digits.empty())
        return std::nullopt;
    int exponent = 0;
    // Capping at every digit keeps the int from overflowing: the largest step is 100,000,000 * 10
    // + 9, still below 2^31.
    for (const char digit : digits)
        exponent = std::min(exponent * 10 + (digit - '0'), exponent_limit);
    return negative ? -exponent : exponent;
}

// Keeps one digit more than a coefficient holds, for rounding, and gives the number of those after it.
int append_digits(Coefficient& coefficient, std::string_view digits)
{
    for (; !digits.empty() && coefficient < coefficient_limit; digits.remove_prefix(1))
        coefficient = coefficient * 10 + static_cast<unsigned>(digits.front() - '0');
    return static_cast<int>(digits.size());
}

// Digits with at most one point and a minus before them, few enough for 64 bits, as a database gives a decimal:
// read in one pass into the value the general reading makes of them. Empty for any other text.
std::optional<Decimal> read_plain(std::string_view text)
{
    // Nineteen digits stay below 10^19, which fits in 64 bits; twenty might not.
    constexpr std::size_t most_plain_digits = 19;
    const bool negative = !text.empty() && text.front() == '-';
    text.remove_prefix(negative ? 1 : 0);
    if (text.empty() || text.size() > most_plain_digits)
        return std::nullopt;
    std::uint64_t coefficient = 0;
    std::size_t point = text.size();
    for (std::size_t at = 0; at < text.size(); ++at) {
        // A character below '0' wraps around to a huge unsigned number, so the one comparison with
        // 9 rejects both sides.
        const auto digit = static_cast<unsigned>(static_cast<unsigned char>(text[at]) - '0');
        if (digit <= 9)
            coefficient = coefficient * 10 + digit;
        else if (text[at] == '.' && point == text.size() && text.size() > 1)
            point = at;
        else
            return std::nullopt;
    }
    // For "1.25" the point is at 1 and the size is 4, which gives 4 - 1 - 1 = 2 places.
    const int places = point == text.size() ? 0 : static_cast<int>(text.size() - point - 1);
    return pack({coefficient, places, negative});
}

// Writes the shortest text that reads back as the same Real and parses that. Infinities and NaN
// give nothing, and so does a number of 10^30 or more, which DEC_FROM_STRING finds too large.
template <typename Real>
std::optional<Decimal> from_real(Real number)
{
    if (!std::isfinite(number))
        return std::nullopt;
    char text[32];
    const char* end = std::to_chars(std::begin(text), std::end(text), number, std::chars_format::scientific).ptr;
    return DEC_FROM_STRING({text, end});
}

// The text is parsed straight into Real, so a float is rounded once and not by way of a double.
// Every decimal but zero lies between 10^-30 and 10^30 in magnitude, well inside the range of a
// float, so the parse cannot run out of range.
template <typename Real>
Real to_real(const Decimal& value)
{
    const std::string text = DEC_TO_STRING(value);
    Real number = 0;
    std::from_chars(text.data(), text.data() + text.size(), number);
    return number;
}

// Division cuts the fraction towards zero, so -1.9 becomes -1. The negation is unsigned and wraps,
// and the cast keeps the low bits: 70000 as a 16-bit integer is 70000 - 65536 = 4464.
template <typename Integer>
Integer to_integer(const Decimal& value)
{
    const UnpackedDecimal number = unpack(value);
    const Coefficient whole = number.coefficient / powers_of_ten[number.places];
    return static_cast<Integer>(number.negative ? -whole : whole);
}

} // namespace

std::optional<Decimal> DEC_FROM_STRING(std::string_view text)
{
    // Most of the grammar is left to the code below; blanks, a plus, an exponent or more than 19
    // characters after the minus all end up there.
    if (const std::optional<Decimal> plain = read_plain(text))
        return plain;
    skip_blanks(text);
    const bool negative = take_sign(text);
    const std::string_view whole = take_digits(text);
    const std::string_view fraction = take(text, ".") ? take_digits(text) : std::string_view();
    const std::optional<int> exponent = take_exponent(text);
    skip_blanks(text);
    // At least one digit is needed on either side of the point, so ".5" and "5." are numbers and
    // "." is not. Anything left in the view means the text went on after the number.
    if ((whole.empty() && fraction.empty()) || !exponent || !text.empty())
        return std::nullopt;

    Coefficient coefficient = 0;
    // The exponent moves the point: "1.5e3" has coefficient 15 and 1 - 3 = -2 places, which
    // round_to_fit scales up to 1500. Digits that append_digits leaves out take their places with
    // them, whole digits first and then fraction digits.
    int places = static_cast<int>(fraction.size()) - *exponent;
    places -= append_digits(coefficient, whole);
    places -= append_digits(coefficient, fraction);
    constexpr int out_of_reach = decimal_max_digits + decimal_max_places + 2;
    // Beyond this range the result no longer changes: a coefficient of up to 31 digits has shrunk
    // to zero or, unless it is zero, overflowed. The clamp keeps the loops of round_to_fit short
    // for an exponent in the millions.
    places = std::clamp(places, -out_of_reach, out_of_reach);
    // The coefficient may have 31 digits, so its first one goes into the high part.
    return round_to_fit({coefficient / coefficient_limit, coefficient % coefficient_limit}, places, negative);
}

std::string DEC_TO_STRING(const Decimal& value)
{
    UnpackedDecimal number = unpack(value);
    std::string text;
    // Digits come out last first and are reversed at the end. The loop runs past the places even
    // when the coefficient is used up, so there is a digit before the point: 5 with 2 places is
    // written as "50.0" and turned into "0.05".
    for (int written = 0; number.coefficient != 0 || written <= number.places; ++written) {
        if (written == number.places && written > 0)
            text += '.';
        text += static_cast<char>('0' + number.coefficient % 10);
        number.coefficient /= 10;
    }
    if (number.negative)
        text += '-';
    std::ranges::reverse(text);
    return text;
}

Decimal decimal_from_int64(std::int64_t number)
{
    // Negating the unsigned bits also works for the smallest number, whose magnitude of 2^63 has
    // no signed 64-bit form.
    const auto bits = static_cast<std::uint64_t>(number);
    return pack({number < 0 ? -bits : bits, 0, number < 0});
}

Decimal DEC_FROM_INT(std::int16_t number)
{
    return decimal_from_int64(number);
}

Decimal DEC_FROM_UINT(std::uint16_t number)
{
    return decimal_from_int64(number);
}

Decimal DEC_FROM_LONG(std::int32_t number)
{
    return decimal_from_int64(number);
}

// The wider signed type holds every 32-bit unsigned number, so 4294967295 does not turn negative
// on the way.
Decimal DEC_FROM_ULONG(std::uint32_t number)
{
    return decimal_from_int64(number);
}

std::optional<Decimal> DEC_FROM_FLOAT(float number)
{
    return from_real(number);
}

std::optional<Decimal> DEC_FROM_DOUBLE(double number)
{
    return from_real(number);
}

std::int16_t DEC_TO_INT(const Decimal& value)
{
    return to_integer<std::int16_t>(value);
}

std::uint16_t DEC_TO_UINT(const Decimal& value)
{
    return to_integer<std::uint16_t>(value);
}

std::int32_t DEC_TO_LONG(const Decimal& value)
{
    return to_integer<std::int32_t>(value);
}

std::uint32_t DEC_TO_ULONG(const Decimal& value)
{
    return to_integer<std::uint32_t>(value);
}

float DEC_TO_FLOAT(const Decimal& value)
{
    return to_real<float>(value);
}

double DEC_TO_DOUBLE(const Decimal& value)
{
    return to_real<double>(value);
}

} // namespace kv
