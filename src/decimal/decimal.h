// Exact decimal numbers: a sign, a coefficient of up to 30 digits and 0 to 30
// decimal places.
//
// A value remembers its places (1.50 is written "1.50") but compares by
// magnitude (it equals 1.5). A result with too many digits is rounded half away
// from zero; one whose whole part does not fit is an overflow, which every
// operation reports as an empty optional. There is no negative zero.
#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kv {

inline constexpr int decimal_max_digits = 30;
inline constexpr int decimal_max_places = 30;
inline constexpr std::size_t decimal_stored_size = 14;

// `Decimal{}` is zero. The bytes are the stored form, the same on every
// machine: write them as they are, and read them back through
// decimal_from_stored.
struct Decimal {
    std::array<std::uint8_t, decimal_stored_size> stored{};
};

// Empty when the bytes are not those of a decimal.
std::optional<Decimal> decimal_from_stored(std::span<const std::uint8_t> bytes);

int decimal_places(const Decimal& value);
// -1, 0 or 1.
int decimal_sign(const Decimal& value);

// Reads [blanks][sign]digits[.digits][e[sign]digits][blanks], whatever the
// user's settings. Empty when the text is no number or too large.
std::optional<Decimal> DEC_FROM_STRING(std::string_view text);
// Plain text with all the value's places, no exponent and no separators:
// "-0.50".
std::string DEC_TO_STRING(const Decimal& value);

void DEC_SET_ZERO(Decimal& value);
Decimal decimal_from_int64(std::int64_t number);
Decimal DEC_FROM_INT(std::int16_t number);
Decimal DEC_FROM_UINT(std::uint16_t number);
Decimal DEC_FROM_LONG(std::int32_t number);
Decimal DEC_FROM_ULONG(std::uint32_t number);
// The shortest decimal that reads back as the number, so 0.1 gives 0.1.
std::optional<Decimal> DEC_FROM_FLOAT(float number);
std::optional<Decimal> DEC_FROM_DOUBLE(double number);

// The integer conversions drop the fraction and wrap around at their width.
std::int16_t DEC_TO_INT(const Decimal& value);
std::uint16_t DEC_TO_UINT(const Decimal& value);
std::int32_t DEC_TO_LONG(const Decimal& value);
std::uint32_t DEC_TO_ULONG(const Decimal& value);
float DEC_TO_FLOAT(const Decimal& value);
double DEC_TO_DOUBLE(const Decimal& value);

std::optional<Decimal> DEC_ADD(const Decimal& a, const Decimal& b);
std::optional<Decimal> DEC_SUB(const Decimal& a, const Decimal& b);
std::optional<Decimal> DEC_MUL(const Decimal& a, const Decimal& b);
// Also empty for a divisor of zero. An exact quotient has no more places than
// it needs.
std::optional<Decimal> DEC_DIV(const Decimal& a, const Decimal& b);
// The remainder has the sign of `a`. Empty for a divisor of zero.
std::optional<Decimal> DEC_MOD(const Decimal& a, const Decimal& b);
// Whole exponents are multiplied out; others have the precision of a double.
std::optional<Decimal> DEC_POWER(const Decimal& base, const Decimal& exponent);
Decimal DEC_NEGATE(const Decimal& value);
Decimal DEC_ABS(const Decimal& value);

// The result has exactly `places` places, as far as its digits allow: 1.5 to 2
// places is 1.50. Negative places round to tens, hundreds and so on.
std::optional<Decimal> DEC_ROUND(const Decimal& value, int places);
std::optional<Decimal> DEC_TRUNCATE(const Decimal& value, int places);

// -1, 0 or 1 as `a` is less than, equal to or greater than `b`.
int DEC_COMPARE(const Decimal& a, const Decimal& b);

inline bool operator==(const Decimal& a, const Decimal& b)
{
    return DEC_COMPARE(a, b) == 0;
}

inline std::weak_ordering operator<=>(const Decimal& a, const Decimal& b)
{
    return DEC_COMPARE(a, b) <=> 0;
}

} // namespace kv
