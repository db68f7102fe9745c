// Scaling and rounding a string of digits.
#include "shared/number_digits.h"

#include <algorithm>

#include "shared/number_text.h"
#include "shared/text_cursor.h"

namespace kv {

// Holds a number as 0.DIGITS times ten to the power point_, so scaling moves only point_ and
// rounding edits only characters. "12.50" becomes "125" with point_ 2, and "0.004" becomes "4"
// with point_ -2. Zeros are stripped at both ends, which makes an empty string the one form of
// zero.
NumberDigits::NumberDigits(std::string_view plain)
{
    TextCursor text(plain);
    negative_ = text.skip('-');
    digits_ = text.take_digits();
    point_ = static_cast<int>(digits_.size());
    if (text.skip('.'))
        digits_ += text.take_digits();
    if (text.skip('e'))
        point_ += static_cast<int>(leading_integer(text.rest()));

    // When every digit is zero the search gives npos, and the minimum turns that into the whole
    // length.
    const std::size_t zeros = std::min(digits_.find_first_not_of('0'), digits_.size());
    digits_.erase(0, zeros);
    point_ -= static_cast<int>(zeros);
    SHR_STR_TRIM(digits_, '0');
}

std::string NumberDigits::whole_part() const
{
    std::string whole = digits_;
    // Cuts or pads as needed: "125" with point_ 2 gives "12", "1" with point_ 3 gives "100".
    whole.resize(static_cast<std::size_t>(std::max(magnitude(), 0)), '0');
    return whole;
}

std::string NumberDigits::fraction() const
{
    if (magnitude() < 0)
        return std::string(static_cast<std::size_t>(-point_), '0') + digits_;
    return digits_.substr(std::min(static_cast<std::size_t>(magnitude()), digits_.size()));
}

void NumberDigits::round(int places)
{
    // How many digits survive. 2.675 to two places keeps 3 of "2675"; the 5 after them makes 267
    // into 268.
    const int kept = point_ + places;
    if (kept >= std::ssize(digits_))
        return;
    const bool up = kept >= 0 && digits_[static_cast<std::size_t>(kept)] >= '5';
    digits_.resize(static_cast<std::size_t>(std::max(kept, 0)));
    // Nines that a carry would turn into zeros are dropped at once, so the carry needs no loop:
    // 1.996 to two places goes from "199" to "1" to "2".
    SHR_STR_TRIM(digits_, up ? '9' : '0');
    if (!up)
        return;
    // Only nines were kept, or nothing was: 9.996 becomes "1" with point_ 2, which is 10.
    if (digits_.empty()) {
        digits_ = "1";
        ++point_;
    } else {
        ++digits_.back();
    }
}

} // namespace kv
