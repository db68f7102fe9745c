// A 32-bit number with 10 fraction bits, for the fixed-point view transform. Its arithmetic wraps.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kv {

class BgrFixed {
public:
    BgrFixed() = default;
    // Adds a half and truncates, so a negative number is not rounded to the nearest.
    BgrFixed(double number)
        : value_(std::isnan(number)
                  ? 0
                  : static_cast<int32_t>(std::clamp<double>(number * one + 0.5, INT32_MIN, INT32_MAX)))
    {
    }
    BgrFixed(int number)
        : value_(static_cast<int32_t>(int64_t{number} * one))
    {
    }

    double to_double() const { return static_cast<double>(value_) / one; }
    int rounded() const { return (*this + from_raw(one / 2)).value_ >> fraction_bits; }

    auto operator<=>(const BgrFixed&) const = default;
    BgrFixed operator+(BgrFixed other) const { return from_raw(int64_t{value_} + other.value_); }
    BgrFixed operator*(BgrFixed other) const { return from_raw(int64_t{value_} * other.value_ >> fraction_bits); }
    // Dividing by zero gives zero.
    BgrFixed operator/(BgrFixed other) const
    {
        return other.value_ == 0 ? BgrFixed() : from_raw(int64_t{value_} * one / other.value_);
    }

private:
    static constexpr int fraction_bits = 10;
    static constexpr int one = 1 << fraction_bits;

    static BgrFixed from_raw(int64_t value)
    {
        BgrFixed result;
        result.value_ = static_cast<int32_t>(value);
        return result;
    }

    int32_t value_ = 0;
};

} // namespace kv
