/*
 * Checks how sizes kept in thousandths of an inch or centimetre are written, read back and
 * converted to and from units that depend on the font. The text functions follow the user's
 * decimal separator, while the conversions get the measure, resolution and character size as
 * arguments.
 */
#include "painters/table/model.h"
#include "support/intl_settings.h"

#include <gmock/gmock.h>

namespace kv::test {
namespace {

TEST(DisplayUnits, ThousandthsAreWrittenWithThreeDecimals)
{
    // A negative value below one loses its leading zero: 5 gives 0.005 but -5 gives -.005.
    const std::pair<std::int32_t, std::string_view> cases[] = {
        {1500, "1.500"}, {5, "0.005"}, {123456, "123.456"}, {0, "0.000"}, {-5, "-.005"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(pdt_format_thousandths(value), text) << value;
}

TEST(DisplayUnits, ThousandthsAreReadRoundingTheFourthDecimal)
{
    // Empty text and a number too large for the result both read as 0, and blanks around a number
    // are ignored.
    const std::pair<std::string_view, std::int32_t> cases[] = {{"1.5", 1500}, {"0.0125", 13}, {"2", 2000}, {"", 0},
        {" 1.25 ", 1250}, {"123456789012345678901", 0}, {"-1.5", -1500}, {"0.0124", 12}};
    for (const auto& [text, value] : cases)
        EXPECT_EQ(pdt_parse_thousandths(text), value) << text;
}

TEST(DisplayUnits, TheUsersDecimalSeparatorIsUsed)
{
    const IntlSettings comma{{"sDecimal", ","}};
    EXPECT_EQ(pdt_format_thousandths(1500), "1,500");
    EXPECT_EQ(pdt_parse_thousandths("1,5"), 1500);
    EXPECT_EQ(pdt_parse_thousandths("1.5"), 1) << "a period is no separator then";
}

TEST(DisplayUnits, ConvertBothWaysAndNeverLoseASize)
{
    // A font 16 pixels high with characters 8 wide, at 96 pixels to the inch.
    EXPECT_EQ(pdt_height_units_to_thousandths(64, 1, 96, 16), 166);
    // 32 width units are one character, 8 pixels: 8 / 96 inch is 0.2116 cm, cut to 211. Measure 0
    // is centimetres and 1 is inches.
    EXPECT_EQ(pdt_width_units_to_thousandths(32, 0, 96, 8), 211);
    EXPECT_EQ(pdt_thousandths_to_width_units(0, 1, 96, 8), 0);
    // A thousandth of an inch is less than one unit, yet it must not turn into 0.
    EXPECT_EQ(pdt_thousandths_to_width_units(1, 1, 96, 8), 1);
    EXPECT_EQ(pdt_thousandths_to_height_units(1000, 1, 96, 16), 385);
    // Any other measure leaves the number as it is, or takes it for pixels.
    EXPECT_EQ(pdt_height_units_to_thousandths(64, 2, 96, 16), 64);
    EXPECT_EQ(pdt_thousandths_to_width_units(8, 2, 96, 8), 33);
}

} // namespace
} // namespace kv::test
