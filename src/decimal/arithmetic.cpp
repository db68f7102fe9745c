// Decimal arithmetic. Sums, products, quotients and remainders are computed exactly and rounded once.
#include <algorithm>
#include <cmath>

#include "decimal/decimal.h"
#include "decimal/unpacked.h"

namespace kv {
namespace {

enum class Rounding { half_away_from_zero, toward_zero };

WideCoefficient at_places(const UnpackedDecimal& number, int places)
{
    if (places == number.places)
        return {0, number.coefficient};
    return wide_product(number.coefficient, powers_of_ten[places - number.places]);
}

std::optional<Decimal> to_places(const Decimal& value, int places, Rounding rounding)
{
    UnpackedDecimal number = unpack(value);
    places = std::clamp(places, -decimal_max_digits - 1, decimal_max_places);
    if (places >= number.places)
        return round_to_fit(at_places(number, places), places, number.negative);

    Coefficient dropped = 0;
    for (; number.places > places; --number.places) {
        dropped = number.coefficient % 10;
        number.coefficient /= 10;
    }
    if (rounding == Rounding::half_away_from_zero && dropped >= 5)
        ++number.coefficient;
    return round_to_fit({0, number.coefficient}, places, number.negative);
}

std::optional<Decimal> whole_power(const Decimal& base, Coefficient exponent)
{
    std::optional<Decimal> result = DEC_FROM_INT(1);
    std::optional<Decimal> square = base;
    while (true) {
        if (exponent % 2 != 0)
            result = DEC_MUL(*result, *square);
        exponent /= 2;
        if (!result || exponent == 0)
            return result;
        square = DEC_MUL(*square, *square);
        if (!square)
            return std::nullopt;
    }
}

std::optional<Decimal> negative_whole_power(const Decimal& base, Coefficient exponent)
{
    const Decimal one = DEC_FROM_INT(1);
    // The powers of a fraction lose their digits behind the last place, so it is inverted first.
    if (DEC_ABS(base) >= one) {
        if (const auto power = whole_power(base, exponent))
            return DEC_DIV(one, *power);
    }
    const auto inverse = DEC_DIV(one, base);
    return inverse ? whole_power(*inverse, exponent) : std::nullopt;
}

} // namespace

int decimal_places(const Decimal& value)
{
    return unpack(value).places;
}

int decimal_sign(const Decimal& value)
{
    const UnpackedDecimal number = unpack(value);
    if (number.negative)
        return -1;
    return number.coefficient == 0 ? 0 : 1;
}

void DEC_SET_ZERO(Decimal& value)
{
    value = {};
}

Decimal DEC_NEGATE(const Decimal& value)
{
    UnpackedDecimal number = unpack(value);
    number.negative = !number.negative;
    return pack(number);
}

Decimal DEC_ABS(const Decimal& value)
{
    UnpackedDecimal number = unpack(value);
    number.negative = false;
    return pack(number);
}

int DEC_COMPARE(const Decimal& a, const Decimal& b)
{
    const UnpackedDecimal x = unpack(a);
    const UnpackedDecimal y = unpack(b);
    if (x.negative != y.negative)
        return x.negative ? -1 : 1;
    const int places = std::max(x.places, y.places);
    const auto order = at_places(x, places) <=> at_places(y, places);
    if (order == 0)
        return 0;
    return (order < 0) != x.negative ? -1 : 1;
}

std::optional<Decimal> DEC_ADD(const Decimal& a, const Decimal& b)
{
    const UnpackedDecimal x = unpack(a);
    const UnpackedDecimal y = unpack(b);
    const int places = std::max(x.places, y.places);
    const WideCoefficient left = at_places(x, places);
    const WideCoefficient right = at_places(y, places);
    if (x.negative == y.negative)
        return round_to_fit(wide_sum(left, right), places, x.negative);
    if (left >= right)
        return round_to_fit(wide_difference(left, right), places, x.negative);
    return round_to_fit(wide_difference(right, left), places, y.negative);
}

std::optional<Decimal> DEC_SUB(const Decimal& a, const Decimal& b)
{
    return DEC_ADD(a, DEC_NEGATE(b));
}

std::optional<Decimal> DEC_MUL(const Decimal& a, const Decimal& b)
{
    const UnpackedDecimal x = unpack(a);
    const UnpackedDecimal y = unpack(b);
    return round_to_fit(wide_product(x.coefficient, y.coefficient), x.places + y.places, x.negative != y.negative);
}

// Long division, to one digit more than fits so that the result can be rounded.
std::optional<Decimal> DEC_DIV(const Decimal& a, const Decimal& b)
{
    const UnpackedDecimal x = unpack(a);
    const UnpackedDecimal y = unpack(b);
    if (y.coefficient == 0)
        return std::nullopt;

    Coefficient quotient = x.coefficient / y.coefficient;
    Coefficient remainder = x.coefficient % y.coefficient;
    int places = x.places - y.places;
    for (; remainder != 0 && quotient < coefficient_limit && places <= decimal_max_places; ++places) {
        quotient = quotient * 10 + remainder * 10 / y.coefficient;
        remainder = remainder * 10 % y.coefficient;
    }
    return round_to_fit({quotient / coefficient_limit, quotient % coefficient_limit}, places, x.negative != y.negative);
}

std::optional<Decimal> DEC_MOD(const Decimal& a, const Decimal& b)
{
    UnpackedDecimal x = unpack(a);
    const UnpackedDecimal y = unpack(b);
    if (y.coefficient == 0)
        return std::nullopt;

    const WideCoefficient divisor = at_places(y, std::max(x.places, y.places));
    if (divisor.high != 0)
        return a;
    x.coefficient %= divisor.low;
    for (; x.places < y.places; ++x.places)
        x.coefficient = x.coefficient * 10 % divisor.low;
    return pack(x);
}

std::optional<Decimal> DEC_POWER(const Decimal& base, const Decimal& exponent)
{
    const UnpackedDecimal power = unpack(exponent);
    const Coefficient unit = powers_of_ten[power.places];
    if (power.coefficient % unit != 0)
        return DEC_FROM_DOUBLE(std::pow(DEC_TO_DOUBLE(base), DEC_TO_DOUBLE(exponent)));
    const Coefficient times = power.coefficient / unit;
    return power.negative ? negative_whole_power(base, times) : whole_power(base, times);
}

std::optional<Decimal> DEC_ROUND(const Decimal& value, int places)
{
    return to_places(value, places, Rounding::half_away_from_zero);
}

std::optional<Decimal> DEC_TRUNCATE(const Decimal& value, int places)
{
    return to_places(value, places, Rounding::toward_zero);
}

} // namespace kv
