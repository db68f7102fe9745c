// The built-ins that take dates and times apart, compute with them and read the clock.

#include "rtfunc/builtins/builtin_table.h"

#include <algorithm>

namespace kv {
namespace {

constexpr int first_year = 1000;
constexpr int last_year = 3000;
constexpr int seconds_a_minute = 60;
constexpr int seconds_an_hour = 60 * seconds_a_minute;
constexpr int seconds_a_day = 24 * seconds_an_hour;

template <std::uint8_t ShrDateTime::* field>
OtValue part_of(OtArgList& args)
{
    return int_result(args.date_time(0).*field);
}

// How far the second argument lies after the first.
template <std::int32_t (*difference)(const ShrDateTime&, const ShrDateTime&)>
OtValue distance(OtArgList& args)
{
    return long_result(difference(args.date_time(1), args.date_time(0)));
}

OtValue fn_day_name(OtArgList& args)
{
    return OtValue::of_string(std::string(weekday_name(SHR_DATE_WEEKDAY(args.date_time(0)))));
}

OtValue fn_year(OtArgList& args)
{
    const int year = args.date_time(0).year();
    return int_result(year < first_year || year > last_year ? builtin_failure : year);
}

OtValue fn_relative_date(OtArgList& args)
{
    return OtValue::of_date(SHR_DATE_ADD_DAYS(args.date_time(0), args.int_value(1)));
}

// The result stays within the day.
OtValue fn_relative_time(OtArgList& args)
{
    const std::int64_t moved = std::int64_t{SHR_TIME_DIFF_SECONDS(args.date_time(0), {})} + args.long_value(1);
    const auto seconds = static_cast<int>(std::clamp<std::int64_t>(moved, 0, seconds_a_day - 1));
    return OtValue::of_time(SHR_DATETIME_MAKE(ShrDateTime::base_year, 1, 1, seconds / seconds_an_hour,
        seconds % seconds_an_hour / seconds_a_minute, seconds % seconds_a_minute));
}

constexpr BuiltinEntry entries[] = {
    {Builtin::Day, part_of<&ShrDateTime::day>},
    {Builtin::DayName, fn_day_name},
    {Builtin::DayNumber, [](OtArgList& args) { return int_result(SHR_DATE_WEEKDAY(args.date_time(0)) + 1); }},
    {Builtin::DaysAfter, distance<SHR_DATE_DIFF_DAYS>},
    {Builtin::Hour, part_of<&ShrDateTime::hour>},
    {Builtin::Minute, part_of<&ShrDateTime::minute>},
    {Builtin::Month, [](OtArgList& args) { return int_result(args.date_time(0).month()); }},
    {Builtin::Now, [](OtArgList&) { return OtValue::of_time(SHR_DATETIME_NOW()); }},
    {Builtin::RelativeDate, fn_relative_date},
    {Builtin::RelativeTime, fn_relative_time},
    {Builtin::Second, part_of<&ShrDateTime::second>},
    {Builtin::SecondsAfter, distance<SHR_TIME_DIFF_SECONDS>},
    {Builtin::Today, [](OtArgList&) { return OtValue::of_date(SHR_DATETIME_NOW()); }},
    {Builtin::Year, fn_year},
};

} // namespace

BuiltinFamily date_builtins()
{
    return entries;
}

} // namespace kv
