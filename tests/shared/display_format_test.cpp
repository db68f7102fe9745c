/*
 * Checks the text, and for some numbers the colour, that display formats give to numbers,
 * decimals, dates and strings. A format string is compiled into a DisplayFormat and then applied
 * to a value; small helpers join the two steps, so a table row needs little more than a format, a
 * value and the expected text. Separators, currency and date order come from the user's settings,
 * which some tests replace before formatting.
 */
#include "shared/display_format.h"

#include <gtest/gtest.h>
#include <vector>

#include "decimal/decimal.h"
#include "platform/types.h"
#include "shared/date_time.h"
#include "shared/number_text.h"
#include "support/intl_settings.h"

namespace kv {
namespace {

// The compiler is passed in as a function pointer, so number, date and string formats share this
// check. A compile error is recorded without stopping the test, and the format is returned
// regardless.
DisplayFormat compiled(FormatError (*compile)(DisplayFormat&, std::string_view), std::string_view text)
{
    DisplayFormat format;
    EXPECT_EQ(compile(format, text), FormatError::none) << text;
    return format;
}

FormattedText number(std::string_view format, double value, bool is_null = false)
{
    return SHR_FMT_NUMBER(compiled(SHR_FMT_COMPILE_NUMBER, format), value, is_null);
}

std::string moment(std::string_view format, const ShrDateTime& value, bool is_null = false)
{
    return SHR_FMT_DATETIME(compiled(SHR_FMT_COMPILE_DATETIME, format), value, is_null).text;
}

// A Thursday and day 34 of its year (31 + 3), which the weekday and jjj cases rely on.
const ShrDateTime afternoon = SHR_DATETIME_MAKE(1994, 2, 3, 13, 5, 9, 123456);

TEST(DisplayFormat, Numbers)
{
    // Rounding works on the decimal digits: the double nearest 2.675 lies slightly below it, yet
    // 2.68 is expected. The sign is settled after rounding, so -0.2 becomes $0 from the first
    // section, not ($0). In 0.00E+00, 99960 has the mantissa 9.996, which rounds to 10.00 and
    // moves the exponent up to 5. Digits fill places from the right and the leftmost place takes
    // the surplus, hence (1234) 567. An escaped percent sign does not multiply by 100, and a
    // quoted semicolon does not end a section.
    const std::tuple<const char*, double, const char*> cases[] = {
        {"[General]", 4e15, "4000000000000000"},
        {"[GENERAL]", 0.1 + 0.2, "0.3"},
        {"[general]", 16.9 + 17.8 + 14.25 + 10.6, "59.55"},
        {"[general]", 123456789.012345678, "123456789.012346"},
        {"[general]", -0.0, "0"},
        {"", -0.00025, "-0.00025"},
        {"[general]", 1.5e-20, "1.5e-20"},
        {"0", 0.5, "1"},
        {"0.00", 2.675, "2.68"},
        {"0.00", -0.001, "0.00"},
        {"#,##0.00", 999999.995, "1,000,000.00"},
        {"#,#.00", 1234.5, "1,234.50"},
        {"###,###.00", 0, ".00"},
        {".0#", 12.5, "12.5"},
        {"00000", -42, "-00042"},
        {"###-##-####", 123456789, "123-45-6789"},
        {"(###) ###", 1234567, "(1234) 567"},
        {"'$'#,##0.00", -5, "-$5.00"},
        {"$#,##0;($#,##0)", -1234.5, "($1,235)"},
        {"$#,##0;($#,##0)", -0.2, "$0"},
        {"0.0;-0.0;nil.", 0, "nil."},
        {"0\\% 'a;b'", 5, "5% a;b"},
        {"#0.00%", 0.07, "7.00%"},
        {"0.00E+00", 99960, "1.00E+05"},
        {"0.00E+00", 0, "0.00E+00"},
        {"00.0e-0", 0.001234, "12.3e-4"},
        {"0.0##############e+##0", -1234.5, "-1.2345e+3"},
        {"[currency]", -1234.5, "($1,234.50)"},
        {"[currency(7)]", 0.005, "$0.01"},
    };
    for (const auto& [format, value, expected] : cases)
        EXPECT_EQ(number(format, value).text, expected) << format;
}

TEST(DisplayFormat, DecimalsKeepAllTheirDigits)
{
    // Twenty digits before the point are more than a double can hold, so a detour through one
    // would show here. The empty format also keeps the final zero, while two places round .1250
    // away from zero to .13.
    const Decimal value = *DEC_FROM_STRING("-12345678901234567890.1250");
    EXPECT_EQ(SHR_FMT_DECIMAL({}, value).text, "-12345678901234567890.1250");
    EXPECT_EQ(
        SHR_FMT_DECIMAL(compiled(SHR_FMT_COMPILE_NUMBER, "#,##0.00"), value).text, "-12,345,678,901,234,567,890.13");
}

TEST(DisplayFormat, SectionsChooseTextAndColour)
{
    // The sections serve positive, negative, zero and null values in that order. The third is
    // empty, so zero falls back to the first.
    const char* format = "0;[RED](0);;[255]'n/a'";
    EXPECT_EQ(number(format, 0).text, "0");
    EXPECT_EQ(number(format, 1).color, std::nullopt);
    EXPECT_EQ(number(format, -1).color, RGB(255, 0, 0));
    EXPECT_EQ(number(format, 7, true).text, "n/a");
    // Without a null section a null gives empty text, even though a value of 7 is passed along.
    EXPECT_EQ(number("0.00", 7, true).text, "");
    // A section holding nothing but a colour writes the number in its general form.
    EXPECT_EQ(number("[blue]", 7).text, "7");
    EXPECT_EQ(moment("m/d/yy;missing", afternoon, true), "missing");
}

TEST(DisplayFormat, DatesAndTimes)
{
    // The letter m means minutes next to hours or seconds and the month elsewhere, so mm:ss gives
    // 05:09 while MM/DD gives 02/03. An AM/PM or a/p mark turns hour 13 into 1.
    const std::pair<const char*, const char*> cases[] = {
        {"[GENERAL]", "2/3/94"},
        {"[SHORTDATE] [TIME]", "2/3/94 13:05:09"},
        {"d-mmm-yy", "3-Feb-94"},
        {"dddd, mmmm dd 'of' yyyy", "Thursday, February 03 of 1994"},
        {"MM/DD/YY HH:MM:SS:FFF", "02/03/94 13:05:09:123"},
        {"m/d/yy h:mm AM/PM", "2/3/94 1:05 PM"},
        {"mm:ss a/p", "05:09 p"},
        {"jjj/yyyy", "034/1994"},
    };
    for (const auto& [format, expected] : cases)
        EXPECT_EQ(moment(format, afternoon), expected) << format;

    ShrDateTime only_time = afternoon;
    // This marks the value as having no date, which makes the general format write the time
    // instead of the short date.
    only_time.year_offset = ShrDateTime::no_date;
    EXPECT_EQ(moment("[general]", only_time), "13:05:09");
    EXPECT_EQ(moment("h:mm am/pm", {}), "12:00 am");
}

TEST(DisplayFormat, Strings)
{
    const DisplayFormat phone = compiled(SHR_FMT_COMPILE_STRING, "(@@@) @@@-@@@@;unlisted");
    EXPECT_EQ(SHR_FMT_STRING(phone, "6175551234x9").text, "(617) 555-1234x9");
    // When the text runs out, unfilled places vanish but the literal characters stay, here the
    // dash. In the longer case above, surplus characters follow the last place.
    EXPECT_EQ(SHR_FMT_STRING(phone, "6175").text, "(617) 5-");
    EXPECT_EQ(SHR_FMT_STRING(phone, "", true).text, "unlisted");
    // A string format has no number section to use, so the number appears in its general form.
    EXPECT_EQ(SHR_FMT_NUMBER(phone, 5).text, "5");
}

TEST(DisplayFormat, ACompiledFormatFollowsTheUsersSettings)
{
    // Compiled before the settings change, so this passes only if separators are looked up when a
    // value is formatted.
    const DisplayFormat format = compiled(SHR_FMT_COMPILE_NUMBER, "#,##0.00");
    const test::IntlSettings settings{{"sDecimal", ","}, {"sThousand", "."}, {"sCurrency", "kr"}, {"iNegCurr", "8"},
        {"sShortDate", "dd.MM.yyyy"}, {"iTime", "0"}, {"iTLZero", "0"}};
    EXPECT_EQ(SHR_FMT_NUMBER(format, 1234.5).text, "1.234,50");
    EXPECT_EQ(number("[currency]", -1234.5).text, "-1.234,50 kr");
    EXPECT_EQ(moment("[date] [time]", afternoon), "03.02.1994 1:05:09 PM");
}

// What a format writes with the user's separators is what reading a number takes back.
TEST(DisplayFormat, AnEmptySeparatorSettingMeansTheUsualOne)
{
    const struct {
        std::vector<test::IntlSettings::Setting> settings;
        const char* format;
        double value;
        const char* text;
        // The group marks are gone and the decimal mark is a point, whatever the settings were.
        const char* read; // null: not a number to read back
    } cases[] = {
        {{{"sThousand", ""}}, "#,##0.00", 1234567.5, "1,234,567.50", "1234567.50"},
        {{{"sThousand", ""}}, "[currency]", -1234.5, "($1,234.50)", nullptr},
        {{{"sThousand", ""}, {"sDecimal", ","}}, "#,##0.00", 1234567.5, "1.234.567,50", "1234567.50"},
        {{{"sDecimal", ""}}, "#,##0.00", 1234.5, "1,234.50", "1234.50"},
        {{{"sThousand", "'"}}, "#,##0.00", 1234567.5, "1'234'567.50", "1234567.50"},
        {{{"sThousand", "."}, {"sDecimal", ","}}, "#,##0.00", 1234567.5, "1.234.567,50", "1234567.50"},
    };
    for (const auto& test : cases) {
        // Made inside the loop so that formatting and reading back both run under this row's
        // settings. With a comma as decimal mark and an empty group mark, the group mark becomes a
        // point, since a comma would serve as both.
        const test::IntlSettings settings(test.settings);
        EXPECT_EQ(number(test.format, test.value).text, test.text) << test.format;
        if (test.read)
            EXPECT_EQ(SHR_NUM_TEXT_NORMALIZE(test.text), test.read) << test.text;
    }
}

TEST(DisplayFormat, Errors)
{
    // Each compiler has its own vocabulary: [time] works in date formats but is unknown here, and
    // @ belongs to strings. Numbers take up to four sections.
    const std::pair<const char*, FormatError> cases[] = {
        {"0;0;0;0;0", FormatError::too_many_sections},
        {"@@", FormatError::invalid_character},
        {"[time]", FormatError::unknown_keyword},
        {"0.0.0", FormatError::too_many_periods},
        {"0'open", FormatError::unexpected_end},
        {"[red", FormatError::unexpected_end},
        {"0\\", FormatError::unexpected_end},
    };
    DisplayFormat format;
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(SHR_FMT_COMPILE_NUMBER(format, text), expected) << text;
    // Strings stop at two sections, one for text and one for null.
    EXPECT_EQ(SHR_FMT_COMPILE_STRING(format, "@;a;b"), FormatError::too_many_sections);
}

} // namespace
} // namespace kv
