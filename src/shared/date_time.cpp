// Calendar arithmetic, the clock, and the stored form of a date and time.
//
// A record may come from a blob and hold anything, so no routine here trusts its fields' ranges.
#include "shared/date_time.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <fmt/core.h>
#include <tuple>

#include "platform/kernel/clock.h"
#include "shared/byte_stream.h"
#include "shared/display_format.h"

namespace kv {
namespace {

namespace chrono = std::chrono;

constexpr int months_in_year = 12;
constexpr int two_digit_year_pivot = 50;

constexpr std::array<std::string_view, months_in_year> month_names{"January", "February", "March", "April", "May",
    "June", "July", "August", "September", "October", "November", "December"};
constexpr std::array<std::string_view, 7> weekday_names{
    "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// A cleared record has day 0 and stands for the first of its month.
int day_of(const ShrDateTime& date)
{
    return std::max<int>(date.day, 1);
}

chrono::sys_days day_number(const ShrDateTime& date)
{
    const chrono::year year(std::min(date.year(), static_cast<int>(chrono::year::max())));
    return chrono::sys_days(year / std::min(date.month(), months_in_year) / 1) + chrono::days(day_of(date) - 1);
}

std::int32_t second_of_day(const ShrDateTime& time)
{
    return time.has_time() ? (time.hour * 60 + time.minute) * 60 + time.second : 0;
}

auto sort_key(const ShrDateTime& value, DateTimeKind kind)
{
    std::tuple date(int{value.year_offset}, value.month(), day_of(value));
    std::tuple time(second_of_day(value), value.microsecond);
    if (kind == DateTimeKind::time)
        date = {};
    if (kind == DateTimeKind::date || !value.has_time())
        time = {};
    return std::tuple_cat(date, time);
}

ShrDateTime from_local_time(const LocalTime& time)
{
    return SHR_DATETIME_MAKE(time.year, time.month, time.day, time.hour, time.minute, time.second, time.microsecond);
}

std::string format_with(std::string_view format_text, const ShrDateTime& value)
{
    DisplayFormat format;
    SHR_FMT_COMPILE_DATETIME(format, format_text);
    return SHR_FMT_DATETIME(format, value).text;
}

} // namespace

ShrDateTime SHR_DATETIME_MAKE(int year, int month, int day, int hour, int minute, int second, int microsecond)
{
    return {.microsecond = microsecond,
        .year_offset = static_cast<std::int16_t>(year - ShrDateTime::base_year),
        .month_index = static_cast<std::uint8_t>(month - 1),
        .day = static_cast<std::uint8_t>(day),
        .hour = static_cast<std::uint8_t>(hour),
        .minute = static_cast<std::uint8_t>(minute),
        .second = static_cast<std::uint8_t>(second)};
}

ShrDateTime date_time_from_stamp(std::int64_t seconds)
{
    return from_local_time(to_local_time(seconds));
}

ShrDateTime SHR_DATETIME_NOW()
{
    return from_local_time(GetLocalTime());
}

DateAndTimeText SHR_DATETIME_NOW_TEXT()
{
    const ShrDateTime now = SHR_DATETIME_NOW();
    return {format_with("[SHORTDATE]", now), format_with("[TIME]", now)};
}

std::int32_t SHR_DATE_DIFF_DAYS(const ShrDateTime& a, const ShrDateTime& b)
{
    return static_cast<std::int32_t>((day_number(a) - day_number(b)).count());
}

std::int32_t SHR_TIME_DIFF_SECONDS(const ShrDateTime& a, const ShrDateTime& b)
{
    return second_of_day(a) - second_of_day(b);
}

ShrDateTime SHR_DATE_ADD_DAYS(const ShrDateTime& source, std::int32_t days)
{
    constexpr chrono::sys_days first = chrono::year(1) / 1 / 1;
    constexpr chrono::sys_days last = chrono::year(9999) / 12 / 31;
    const chrono::year_month_day date = std::clamp(day_number(source) + chrono::days(days), first, last);
    return SHR_DATETIME_MAKE(static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
        static_cast<int>(static_cast<unsigned>(date.day())), source.hour, source.minute, source.second,
        source.microsecond);
}

int SHR_DATE_WEEKDAY(const ShrDateTime& date)
{
    return static_cast<int>(chrono::weekday(day_number(date)).c_encoding());
}

bool is_leap_year(int year)
{
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int days_in_month(int year, int month)
{
    constexpr std::array<int, months_in_year> lengths{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > months_in_year)
        return 0;
    return lengths[static_cast<std::size_t>(month - 1)] + (month == 2 && is_leap_year(year) ? 1 : 0);
}

int day_of_year(const ShrDateTime& date)
{
    return SHR_DATE_DIFF_DAYS(date, SHR_DATETIME_MAKE(date.year(), 1, 1)) + 1;
}

int year_from_two_digits(int year)
{
    return year + (year < two_digit_year_pivot ? 2000 : 1900);
}

std::string_view month_name(int month)
{
    return month >= 1 && month <= months_in_year ? month_names[static_cast<std::size_t>(month - 1)] : "";
}

std::string_view weekday_name(int weekday)
{
    return weekday >= 0 && weekday < std::ssize(weekday_names) ? weekday_names[static_cast<std::size_t>(weekday)] : "";
}

int compare_date_times(const ShrDateTime& a, const ShrDateTime& b, DateTimeKind kind)
{
    const auto order = sort_key(a, kind) <=> sort_key(b, kind);
    if (order == 0)
        return 0;
    return order < 0 ? -1 : 1;
}

ShrDateTime with_missing_parts_filled(const ShrDateTime& value)
{
    const ShrDateTime date = value.has_date() ? value : ShrDateTime{};
    const ShrDateTime time = value.has_time() ? value : ShrDateTime{};
    return SHR_DATETIME_MAKE(
        date.year(), date.month(), day_of(date), time.hour, time.minute, time.second, time.microsecond);
}

std::string date_time_plain_text(const ShrDateTime& value, DateTimeKind kind)
{
    const ShrDateTime whole = with_missing_parts_filled(value);
    if (kind == DateTimeKind::date)
        return fmt::format("{:04}-{:02}-{:02}", whole.year(), whole.month(), whole.day);
    if (kind == DateTimeKind::time)
        return fmt::format("{:02}:{:02}:{:02}:{:06}", whole.hour, whole.minute, whole.second, whole.microsecond);
    return date_time_plain_text(value, DateTimeKind::date) + ' ' + date_time_plain_text(value, DateTimeKind::time);
}

void write_date_time(ByteWriter& out, const ShrDateTime& value)
{
    out.i32(value.microsecond);
    out.i16(value.year_offset);
    for (const std::uint8_t field : {value.month_index, value.day, value.hour, value.minute, value.second})
        out.u8(field);
}

ShrDateTime read_date_time(ByteReader& in)
{
    return {.microsecond = in.i32(),
        .year_offset = in.i16(),
        .month_index = in.u8(),
        .day = in.u8(),
        .hour = in.u8(),
        .minute = in.u8(),
        .second = in.u8()};
}

} // namespace kv
