/*
 * Pins down how calendar values are parsed, counted, compared and stored by running table rows and
 * single values through the shared date functions. A parse result is reduced to one string, the
 * plain value or the error number, so good and bad input share a table. Some cases first replace
 * the user's international settings, because the accepted field order and separators depend on
 * them.
 */
#include "shared/date_time.h"

#include <gtest/gtest.h>

#include "shared/byte_stream.h"
#include "support/intl_settings.h"

namespace kv {
namespace {

using enum DateTimeKind;

// The value in its plain form, or the error's number.
std::string parsed(std::string_view text, DateTimeKind kind)
{
    ShrDateTime value;
    const DateTimeError error = SHR_DATETIME_PARSE(value, text, kind);
    if (error == DateTimeError::none)
        return date_time_plain_text(value, kind);
    // A failed parse must leave the value equal to a fresh one, with no half-read fields in it.
    EXPECT_EQ(value, ShrDateTime{});
    return std::to_string(static_cast<int>(error));
}

TEST(DateTime, ParsesEveryEditingFormAndNumbersItsErrors)
{
    // Two-digit years split between centuries: 49 gives 2049, 94 gives 1994. Digits after the
    // seconds are a decimal fraction, so 5 becomes 500000 while 000120 stays 120. 1900 has no 29
    // February, being divisible by 100 but not by 400.
    const std::tuple<const char*, DateTimeKind, const char*> cases[] = {
        {"1994-02-03", date, "1994-02-03"},
        {"1994/ 2/ 3", date, "1994-02-03"},
        {" 2/3/94 ", date, "1994-02-03"},
        {"2/3/49", date, "2049-02-03"},
        {"03-FEB-94", date, "1994-02-03"},
        {"Thursday, February 3, 1994", date, "1994-02-03"},
        {"2/29/2000", date, "2000-02-29"},
        {"2/29/1900", date, "1"},
        {"13/1/94", date, "2"},
        {"1/1/19945", date, "7"},
        {"1994-02", date, "6"},
        {"1994-02-03x", date, "6"},
        {"", date, "6"},
        {"13:05", DateTimeKind::time, "13:05:00:000000"},
        {"13:05:09:000120", DateTimeKind::time, "13:05:09:000120"},
        {"13:05:09.5", DateTimeKind::time, "13:05:09:500000"},
        {"12:05:09 AM:5", DateTimeKind::time, "00:05:09:500000"},
        {"1 pm", DateTimeKind::time, "13:00:00:000000"},
        {"1:2:60", DateTimeKind::time, "3"},
        {"1:60", DateTimeKind::time, "4"},
        {"24:00", DateTimeKind::time, "5"},
        {"13", DateTimeKind::time, "6"},
        {"2/3/94", datetime, "1994-02-03 00:00:00:000000"},
        {"1994-02-03T13:05:09", datetime, "1994-02-03 13:05:09:000000"},
        {"1994-02-03 25:00", datetime, "5"},
    };
    for (const auto& [text, kind, expected] : cases)
        EXPECT_EQ(parsed(text, kind), expected) << text;
}

TEST(DateTime, FollowsTheUsersOrderAndSeparator)
{
    const test::IntlSettings dotted{{"sShortDate", "dd.MM.yy"}, {"sTime", "."}};
    EXPECT_EQ(parsed("03.02.94 13.05.09.5", datetime), "1994-02-03 13:05:09:500000");
    // The year-first form with colons is still read while the settings ask for dots.
    EXPECT_EQ(parsed("1994-02-03 13:05", datetime), "1994-02-03 13:05:00:000000");
    const test::IntlSettings year_first{{"sShortDate", "yy/MM/dd"}};
    EXPECT_EQ(parsed("94/02/03", date), "1994-02-03");
}

TEST(DateTime, CountsDaysAndSeconds)
{
    const ShrDateTime evening = SHR_DATETIME_MAKE(1996, 2, 28, 23);
    EXPECT_EQ(SHR_DATE_ADD_DAYS(evening, 2), SHR_DATETIME_MAKE(1996, 3, 1, 23));
    // The empty value counts as 1 January 1900: 96 * 365 + 23 leap days + 31 + 27 = 35121,
    // negative because the first argument is earlier.
    EXPECT_EQ(SHR_DATE_DIFF_DAYS(ShrDateTime{}, evening), -35121);
    // The dates are ignored: 1:00 less 23:00 is -22 hours, or -79200 seconds, although 2000 is the
    // later year.
    EXPECT_EQ(SHR_TIME_DIFF_SECONDS(SHR_DATETIME_MAKE(2000, 1, 1, 1), evening), -79200);
    EXPECT_EQ(SHR_DATE_WEEKDAY(SHR_DATETIME_MAKE(1995, 1, 1)), 0);
    EXPECT_EQ(SHR_DATE_WEEKDAY(SHR_DATETIME_MAKE(1600, 1, 1)), 6);
    EXPECT_EQ(compare_date_times(evening, SHR_DATETIME_MAKE(1996, 2, 28), date), 0);
    EXPECT_EQ(compare_date_times(evening, SHR_DATETIME_MAKE(1996, 2, 28)), 1);
    EXPECT_EQ(compare_date_times(SHR_DATETIME_MAKE(1900, 1, 0), ShrDateTime{}), 0);
}

TEST(DateTime, HasAnElevenByteStoredFormThatMustBeComplete)
{
    const ShrDateTime value = SHR_DATETIME_MAKE(1994, 2, 3, 4, 5, 6, 258);
    ByteWriter out;
    write_date_time(out, value);
    // The low byte comes first, so 258 is 2 + 1 * 256. The year is stored as an offset from 1900
    // and the month counts from zero, so February is 1.
    EXPECT_EQ(out.data(), (Bytes{2, 1, 0, 0, 94, 0, 1, 3, 4, 5, 6}));

    ByteReader in(out.data());
    EXPECT_EQ(read_date_time(in), value);
    EXPECT_TRUE(in.ok());
    // Nothing is left to read, and the reader's state reports that.
    read_date_time(in);
    EXPECT_FALSE(in.ok());
}

} // namespace
} // namespace kv
