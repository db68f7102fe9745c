// A number as a string of decimal digits, so that doubles and decimals are scaled, rounded and laid
// out by the same code, and 2.675 rounds up as the user who typed it expects.
#pragma once

#include <string>
#include <string_view>

namespace kv {

class NumberDigits {
public:
    // From plain text, which may have an exponent.
    explicit NumberDigits(std::string_view plain);

    bool is_zero() const { return digits_.empty(); }
    bool negative() const { return negative_ && !is_zero(); }
    // The number of digits before the point, or minus that of the zeros right after it.
    int magnitude() const { return is_zero() ? 0 : point_; }

    // Without leading zeros, and without trailing ones; either may be empty.
    std::string whole_part() const;
    std::string fraction() const;

    void multiply_by_power_of_ten(int power) { point_ += power; }
    // Half away from zero.
    void round(int places);

private:
    std::string digits_; // no zero at either end
    int point_ = 0;
    bool negative_ = false;
};

} // namespace kv
