// A decimal taken apart for computing, and the one place where results are rounded to fit.
//
// Stored form: bytes 0 to 12 are the coefficient, low byte first; byte 13 holds the number of
// places, with the sign in its top bit.
#pragma once

#include <array>
#include <compare>
#include <optional>

#include "decimal/decimal.h"

namespace kv {

using Coefficient = __uint128_t;

inline constexpr auto powers_of_ten = [] {
    std::array<Coefficient, decimal_max_digits + 1> powers{1};
    for (std::size_t i = 1; i < powers.size(); ++i)
        powers[i] = powers[i - 1] * 10;
    return powers;
}();

// The first number that is too large for a coefficient.
inline constexpr Coefficient coefficient_limit = powers_of_ten.back();

// The value is coefficient / 10^places.
struct UnpackedDecimal {
    Coefficient coefficient = 0;
    int places = 0;
    bool negative = false;
};

// An exact intermediate result of up to 60 digits: high * coefficient_limit + low.
struct WideCoefficient {
    Coefficient high = 0;
    Coefficient low = 0;

    auto operator<=>(const WideCoefficient&) const = default;
};

WideCoefficient wide_product(Coefficient a, Coefficient b);
WideCoefficient wide_sum(const WideCoefficient& a, const WideCoefficient& b);
// `a` is not less than `b`.
WideCoefficient wide_difference(const WideCoefficient& a, const WideCoefficient& b);

// Scripts can make a decimal of any 14 bytes; those that are not valid count as zero.
UnpackedDecimal unpack(const Decimal& value);
// The parts are within their limits.
Decimal pack(const UnpackedDecimal& parts);
// Drops places, half away from zero, until the number fits. Negative places scale it up.
std::optional<Decimal> round_to_fit(WideCoefficient coefficient, int places, bool negative);

} // namespace kv
