// The record that holds every date, time and datetime, and the Gregorian
// calendar over it.
//
// A date uses the date fields and a time the time fields. Either half may be
// marked as missing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kv {

class ByteReader;
class ByteWriter;

// `ShrDateTime{}` is the initial value, 1900-01-01 00:00:00.
struct ShrDateTime {
    static constexpr int base_year = 1900;
    static constexpr std::int16_t no_date = -32767; // in year_offset
    static constexpr std::uint8_t no_time = 255;    // in hour

    std::int32_t microsecond = 0;
    std::int16_t year_offset = 0; // years since 1900
    std::uint8_t month_index = 0; // 0 is January
    std::uint8_t day = 1;
    std::uint8_t hour = 0;
    std::uint8_t minute = 0;
    std::uint8_t second = 0;

    int year() const { return year_offset + base_year; }
    int month() const { return month_index + 1; }
    bool has_date() const { return year_offset != no_date; }
    bool has_time() const { return hour != no_time; }

    // Field by field; to compare as a date or as a time use compare_date_times.
    bool operator==(const ShrDateTime&) const = default;
};

enum class DateTimeKind : std::uint8_t { datetime = 1, date = 2, time = 3 };

enum class DateTimeError : std::uint8_t {
    none = 0,
    day = 1,
    month = 2,
    second = 3,
    minute = 4,
    hour = 5,
    syntax = 6,
    year = 7,
};

// The month counts from 1. Nothing is checked.
ShrDateTime SHR_DATETIME_MAKE(
    int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int microsecond = 0);
ShrDateTime SHR_DATETIME_NOW();
// The local time of a time stamp in seconds since 1970.
ShrDateTime date_time_from_stamp(std::int64_t seconds);

// Sets the fields of that kind only, and none when it fails. A datetime without
// a time is midnight.
[[nodiscard]] DateTimeError SHR_DATETIME_PARSE(ShrDateTime& record, std::string_view text, DateTimeKind kind);

struct DateAndTimeText {
    std::string date;
    std::string time;
};
// Today and the current time in the user's short forms.
DateAndTimeText SHR_DATETIME_NOW_TEXT();

// a - b, over the date fields and over the time fields respectively.
std::int32_t SHR_DATE_DIFF_DAYS(const ShrDateTime& a, const ShrDateTime& b);
std::int32_t SHR_TIME_DIFF_SECONDS(const ShrDateTime& a, const ShrDateTime& b);
// The time fields are kept.
ShrDateTime SHR_DATE_ADD_DAYS(const ShrDateTime& source, std::int32_t days);
// 0 is Sunday.
int SHR_DATE_WEEKDAY(const ShrDateTime& date);

bool is_leap_year(int year);
// The month counts from 1.
int days_in_month(int year, int month);
// 1 for 1 January.
int day_of_year(const ShrDateTime& date);
// 1950 to 2049.
int year_from_two_digits(int year);
// English names: month 1 is "January", weekday 0 is "Sunday". Empty when out of
// range.
std::string_view month_name(int month);
std::string_view weekday_name(int weekday);

// -1, 0 or 1, over the fields of that kind. A missing time counts as midnight.
int compare_date_times(const ShrDateTime& a, const ShrDateTime& b, DateTimeKind kind = DateTimeKind::datetime);

// A missing date becomes 1900-01-01 and a missing time midnight.
ShrDateTime with_missing_parts_filled(const ShrDateTime& value);

// The forms that no setting changes: "1994-02-03", "13:05:00:000000", or both
// joined by a blank.
std::string date_time_plain_text(const ShrDateTime& value, DateTimeKind kind);

inline constexpr std::size_t date_time_stored_size = 11;
void write_date_time(ByteWriter& out, const ShrDateTime& value);
ShrDateTime read_date_time(ByteReader& in);

} // namespace kv
