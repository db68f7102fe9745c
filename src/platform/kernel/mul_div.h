// Scaling by a fraction without overflow.
#pragma once

#include <cstdint>

namespace kv {

// number * numerator / denominator, with halves rounded away from zero. A result beyond 32 bits
// saturates; a zero denominator gives -32768.
constexpr int MulDiv(int number, int numerator, int denominator)
{
    if (denominator == 0)
        return INT16_MIN;
    const int64_t product = int64_t{number} * numerator;
    const int64_t half = (product < 0) == (denominator < 0) ? denominator / 2 : -(denominator / 2);
    const int64_t result = (product + half) / denominator;
    return result > INT32_MAX ? INT32_MAX : result < INT32_MIN ? INT32_MIN : static_cast<int>(result);
}

} // namespace kv
