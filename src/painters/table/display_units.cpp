// Display sizes as the catalog keeps them (display units: 1/64 of the font's height down, 1/32 of its average
// character width across) and as the dialogs show them, thousandths of an inch or of a centimetre written with the
// user's decimal separator. All arithmetic is 32-bit and truncating, as stored sizes expect.
#include "painters/table/model.h"
#include "platform/kernel/profile.h"

#include <charconv>

namespace kv {
namespace {

// Stored units become pixels and then thousandths; the way back rounds to whole pixels before
// making units. Measure 0 counts 2540 thousandths of a centimetre to the inch and measure 1 counts
// 1000 thousandths of an inch. The text functions read the separator from the user's profile on
// each call, so a changed setting takes effect at once.
char decimal_separator()
{
    const std::string text = GetProfileString("intl", "sDecimal", ".");
    return text.empty() ? '.' : text.front();
}

std::int32_t pixels_to_thousandths(std::int32_t pixels, int measure, int ppi, std::int32_t units)
{
    if (ppi == 0)
        return 0;
    switch (measure) {
    case 0:
        return pixels * 2540 / ppi;
    case 1:
        return pixels * 1000 / ppi;
    default:
        return units;
    }
}

// The added 1269 and 499 are just under half the divisor: a positive size rounds to the nearest
// pixel, and an exact half goes down.
std::int32_t thousandths_to_pixels(std::int32_t thousandths, int measure, int ppi)
{
    switch (measure) {
    case 0:
        return (thousandths * ppi + 1269) / 2540;
    case 1:
        return (thousandths * ppi + 499) / 1000;
    default:
        return thousandths;
    }
}

} // namespace

std::string pdt_format_thousandths(std::int32_t value)
{
    const bool negative = value < 0;
    // Widened to 64 bits first, since negating the smallest 32-bit value would overflow.
    std::string text = std::to_string(negative ? -static_cast<std::int64_t>(value) : value);
    // "%04ld": four places at least, the sign taking one of them.
    const std::size_t width = negative ? 3 : 4;
    if (text.size() < width)
        text.insert(0, width - text.size(), '0');
    if (negative)
        text.insert(0, 1, '-');
    // 5 is padded to 0005 and becomes 0.005, while -5 becomes -.005.
    if (text.size() > 3)
        text.insert(text.size() - 3, 1, decimal_separator());
    return text;
}

std::int32_t pdt_parse_thousandths(std::string_view text)
{
    const char separator = decimal_separator();
    const std::size_t first_kept = text.find_first_not_of(' ');
    std::string work(first_kept == std::string_view::npos
            ? std::string_view{}
            : text.substr(first_kept, text.find_last_not_of(' ') - first_kept + 1));
    if (work.size() > 20)
        return 0;
    std::size_t decimals = 0;
    if (const std::size_t at = work.find(separator); at != std::string::npos) {
        decimals = work.size() - at - 1;
        work.erase(at, 1);
    }
    int round_up = 0;
    // Pads to three decimals so the digits read as thousandths: 1.5 becomes 15, then 1500.
    for (; decimals < 3; ++decimals)
        work += '0';
    // The last digit removed is the fourth decimal, which alone decides the rounding: 1.2345 gives
    // 1234 plus 1.
    for (; decimals > 3; --decimals) {
        round_up = work.back() >= '5' ? 1 : 0;
        work.pop_back();
    }
    std::int32_t value = 0;
    // from_chars accepts a minus but no plus sign. Unreadable or overflowing digits leave value at
    // 0.
    const char* first = work.data();
    if (!work.empty() && work.front() == '+')
        ++first;
    std::from_chars(first, work.data() + work.size(), value);
    return value + round_up;
}

std::int32_t pdt_height_units_to_thousandths(std::int32_t units, int measure, int ppi, int font_height)
{
    return pixels_to_thousandths(units * font_height * 2 / 128, measure, ppi, units);
}

std::int32_t pdt_width_units_to_thousandths(std::int32_t units, int measure, int ppi, int average_width)
{
    return pixels_to_thousandths(units * average_width * 2 / 64, measure, ppi, units);
}

std::int32_t pdt_thousandths_to_width_units(std::int32_t thousandths, int measure, int ppi, int average_width)
{
    if (thousandths == 0 || average_width == 0)
        return 0;
    // The extra unit offsets truncation on the way back. At average width 7, 10 pixels give 640 /
    // 14 = 45, plus 1; 46 units return 10 pixels, where 45 would return 9.
    return thousandths_to_pixels(thousandths, measure, ppi) * 64 / (average_width * 2) + 1;
}

std::int32_t pdt_thousandths_to_height_units(std::int32_t thousandths, int measure, int ppi, int font_height)
{
    // Zero stays zero instead of gaining the extra unit, and a zero font height would divide by
    // zero.
    if (thousandths == 0 || font_height == 0)
        return 0;
    return thousandths_to_pixels(thousandths, measure, ppi) * 128 / (font_height * 2) + 1;
}

} // namespace kv
