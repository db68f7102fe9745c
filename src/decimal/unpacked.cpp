// The stored form of a decimal, and double-width arithmetic on coefficients.
#include "decimal/unpacked.h"

#include <algorithm>

namespace kv {
namespace {

// The 13 bytes hold 104 bits, enough for a coefficient, as 10^30 is below 2^100.
constexpr std::size_t coefficient_bytes = decimal_stored_size - 1;
constexpr std::uint8_t sign_bit = 0x80;

// Any bytes can come in here, so both limits are checked after decoding. A sign on a zero
// coefficient is ignored, not refused.
std::optional<UnpackedDecimal> unpack_checked(const Decimal& value)
{
    UnpackedDecimal parts;
    for (std::size_t i = coefficient_bytes; i-- > 0;)
        parts.coefficient = parts.coefficient << 8 | value.stored[i];
    parts.places = value.stored.back() & ~sign_bit;
    parts.negative = (value.stored.back() & sign_bit) != 0 && parts.coefficient != 0;
    if (parts.coefficient >= coefficient_limit || parts.places > decimal_max_places)
        return std::nullopt;
    return parts;
}

// Divides by ten and gives the digit that fell off.
int drop_digit(WideCoefficient& number)
{
    const int digit = static_cast<int>(number.low % 10);
    // The last digit of the high part becomes the first of the low part's 30 digits: a high part
    // of 12 leaves 1 and puts 2 * 10^29 into the low part.
    number.low = number.high % 10 * (coefficient_limit / 10) + number.low / 10;
    number.high /= 10;
    return digit;
}

} // namespace

// Splits both factors at 10^15, so that no partial product exceeds 128 bits. Both must be below
// coefficient_limit. For a = b = 2 * 10^15 + 3 the middle is 12, the low part 12 * 10^15 + 9 and
// the high part 4.
WideCoefficient wide_product(Coefficient a, Coefficient b)
{
    constexpr Coefficient half = powers_of_ten[decimal_max_digits / 2];
    if (a < half && b < half)
        return {0, a * b};
    const Coefficient middle = a / half * (b % half) + a % half * (b / half);
    const Coefficient low = a % half * (b % half) + middle % half * half;
    // The low sum can reach almost twice the limit, so its carry goes into the high part.
    return {a / half * (b / half) + middle / half + low / coefficient_limit, low % coefficient_limit};
}

WideCoefficient wide_sum(const WideCoefficient& a, const WideCoefficient& b)
{
    // Two low parts below the limit add up to less than twice the limit, so one carry is enough.
    const Coefficient low = a.low + b.low;
    if (low >= coefficient_limit)
        return {a.high + b.high + 1, low - coefficient_limit};
    return {a.high + b.high, low};
}

WideCoefficient wide_difference(const WideCoefficient& a, const WideCoefficient& b)
{
    // A borrow from the high part. As a is not less than b, a smaller low part means that its high
    // part is greater, so the subtraction does not wrap.
    if (a.low < b.low)
        return {a.high - b.high - 1, a.low + coefficient_limit - b.low};
    return {a.high - b.high, a.low - b.low};
}

UnpackedDecimal unpack(const Decimal& value)
{
    return unpack_checked(value).value_or(UnpackedDecimal{});
}

Decimal pack(const UnpackedDecimal& parts)
{
    Decimal value;
    // Shifting, not copying memory, fixes the byte order whatever the machine's own is.
    for (std::size_t i = 0; i < coefficient_bytes; ++i)
        value.stored[i] = static_cast<std::uint8_t>(parts.coefficient >> (8 * i));
    value.stored.back() = static_cast<std::uint8_t>(parts.places);
    if (parts.negative && parts.coefficient != 0)
        value.stored.back() |= sign_bit;
    return value;
}

std::optional<Decimal> round_to_fit(WideCoefficient coefficient, int places, bool negative)
{
    int dropped = 0;
    // Only the last digit dropped matters for rounding: it is the first one behind the digits that
    // stay, and rounding half away from zero needs no more.
    for (; coefficient.high != 0 || places > decimal_max_places; --places)
        dropped = drop_digit(coefficient);

    Coefficient rounded = coefficient.low + (dropped >= 5 ? 1 : 0);
    // Rounding up thirty nines gives 10^30, one digit too many. It ends in zero, so dividing by
    // ten loses nothing. If there were no places left, the loop below reports the overflow.
    if (rounded == coefficient_limit) {
        rounded /= 10;
        --places;
    }
    // A zero coefficient stays zero here however far it is scaled, so it does not overflow.
    for (; places < 0; ++places) {
        rounded *= 10;
        if (rounded >= coefficient_limit)
            return std::nullopt;
    }
    return pack({rounded, places, negative});
}

std::optional<Decimal> decimal_from_stored(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() != decimal_stored_size)
        return std::nullopt;
    Decimal value;
    std::ranges::copy(bytes, value.stored.begin());
    if (!unpack_checked(value))
        return std::nullopt;
    return value;
}

} // namespace kv
