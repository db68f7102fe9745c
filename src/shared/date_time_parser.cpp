// Reading dates and times.
//
// A date is three fields, one of which may be a month's name. A year of four digits in front makes
// it year, month, day; otherwise the order is that of the user's short date. A time is hours and
// minutes, then optionally seconds, a fraction, and a morning or evening marker.
#include <algorithm>
#include <array>
#include <optional>

#include "shared/date_time.h"
#include "shared/international.h"
#include "shared/number_text.h"
#include "shared/text_cursor.h"

namespace kv {
namespace {

constexpr std::size_t shortest_name = 3;
constexpr std::size_t fraction_digits = 6;
constexpr int noon = 12;

struct DateField {
    int value = 0;
    std::size_t digits = 0; // 0 for a month's name

    bool is_name() const { return digits == 0; }
    bool is_long() const { return digits > 2; }
};

struct DateFields {
    DateField year;
    DateField month;
    DateField day;
};

enum class HalfOfDay { unstated, morning, evening };

int value_of(std::string_view digits)
{
    constexpr std::int64_t out_of_every_range = 1'000'000;
    return static_cast<int>(std::min(leading_integer(digits), out_of_every_range));
}

// Takes one of the names `first` to `last`, whole or shortened, and gives its number.
std::optional<int> take_name(TextCursor& text, std::string_view (*name_of)(int), int first, int last)
{
    TextCursor ahead = text;
    const std::string_view word = ahead.take_while(is_ascii_letter);
    for (int number = first; word.size() >= shortest_name && number <= last; ++number) {
        if (ascii_istarts_with(name_of(number), word)) {
            text = ahead;
            return number;
        }
    }
    return std::nullopt;
}

void skip_date_separator(TextCursor& text)
{
    text.skip_spaces();
    if (std::string_view("/-.,").find(text.peek()) != std::string_view::npos)
        text.take(1);
    text.skip_spaces();
}

std::optional<DateField> take_date_field(TextCursor& text)
{
    if (const std::string_view digits = text.take_digits(); !digits.empty())
        return DateField{value_of(digits), digits.size()};
    if (const auto month = take_name(text, month_name, 1, 12))
        return DateField{*month, 0};
    return std::nullopt;
}

DateFields assign_roles(const std::array<DateField, 3>& fields)
{
    const auto& [first, second, third] = fields;
    const DateOrder order = international_settings().date_order;
    if (first.is_name())
        return {.year = third, .month = first, .day = second};
    if (first.is_long() || (order == DateOrder::year_month_day && !second.is_name() && !third.is_long()))
        return {.year = first, .month = second, .day = third};
    if (second.is_name() || order == DateOrder::day_month_year)
        return {.year = third, .month = second, .day = first};
    return {.year = third, .month = first, .day = second};
}

DateTimeError take_date(TextCursor& text, ShrDateTime& record)
{
    if (take_name(text, weekday_name, 0, 6))
        skip_date_separator(text);
    std::array<DateField, 3> fields;
    for (DateField& field : fields) {
        if (&field != &fields.front())
            skip_date_separator(text);
        const auto taken = take_date_field(text);
        if (!taken)
            return DateTimeError::syntax;
        field = *taken;
    }

    const auto [year, month, day] = assign_roles(fields);
    if (year.is_name() || day.is_name())
        return DateTimeError::syntax;
    if (year.is_long() && (year.digits != 4 || year.value == 0))
        return DateTimeError::year;
    if (month_name(month.value).empty())
        return DateTimeError::month;
    const int full_year = year.is_long() ? year.value : year_from_two_digits(year.value);
    if (day.value < 1 || day.value > days_in_month(full_year, month.value))
        return DateTimeError::day;

    record = SHR_DATETIME_MAKE(
        full_year, month.value, day.value, record.hour, record.minute, record.second, record.microsecond);
    return DateTimeError::none;
}

// The digits after a time separator; empty, with nothing taken, when there are none.
std::string_view take_time_field(TextCursor& text)
{
    TextCursor ahead = text;
    if (!ahead.skip(':') && !ahead.skip(international_settings().time_separator))
        return {};
    ahead.skip_spaces();
    const std::string_view digits = ahead.take_digits();
    if (!digits.empty())
        text = ahead;
    return digits;
}

std::string_view take_fraction(TextCursor& text)
{
    if (is_digit(text.peek(1)) && (text.skip('.') || text.skip(',')))
        return text.take_digits();
    return take_time_field(text);
}

HalfOfDay take_marker(TextCursor& text)
{
    const InternationalSettings& settings = international_settings();
    text.skip_spaces();
    if (text.skip(settings.morning_marker) || text.skip("am"))
        return HalfOfDay::morning;
    if (text.skip(settings.evening_marker) || text.skip("pm") || text.skip('p'))
        return HalfOfDay::evening;
    return text.skip('a') ? HalfOfDay::morning : HalfOfDay::unstated;
}

DateTimeError take_time(TextCursor& text, ShrDateTime& record)
{
    const std::string_view hours = text.take_digits();
    const std::string_view minutes = take_time_field(text);
    const std::string_view seconds = take_time_field(text);
    std::string fraction(seconds.empty() ? "" : take_fraction(text));
    const HalfOfDay half = take_marker(text);
    // An editor appends the fraction to whatever the time format gave, so it may follow the marker.
    if (fraction.empty() && !seconds.empty())
        fraction = take_fraction(text);
    if (hours.empty() || (minutes.empty() && half == HalfOfDay::unstated))
        return DateTimeError::syntax;

    int hour = value_of(hours);
    if (hour > (half == HalfOfDay::morning ? noon : 23))
        return DateTimeError::hour;
    if (value_of(minutes) > 59)
        return DateTimeError::minute;
    if (value_of(seconds) > 59)
        return DateTimeError::second;
    if (half != HalfOfDay::unstated)
        hour = hour % noon + (half == HalfOfDay::evening ? noon : 0);

    fraction.resize(fraction_digits, '0');
    record.hour = static_cast<std::uint8_t>(hour);
    record.minute = static_cast<std::uint8_t>(value_of(minutes));
    record.second = static_cast<std::uint8_t>(value_of(seconds));
    record.microsecond = value_of(fraction);
    return DateTimeError::none;
}

DateTimeError take_date_and_time(TextCursor& text, ShrDateTime& record)
{
    record = {};
    const DateTimeError error = take_date(text, record);
    if (error != DateTimeError::none || text.at_end())
        return error;
    if (!text.skip('T'))
        text.skip_spaces();
    return take_time(text, record);
}

DateTimeError take_value(TextCursor& text, ShrDateTime& record, DateTimeKind kind)
{
    if (kind == DateTimeKind::date)
        return take_date(text, record);
    return kind == DateTimeKind::time ? take_time(text, record) : take_date_and_time(text, record);
}

} // namespace

DateTimeError SHR_DATETIME_PARSE(ShrDateTime& record, std::string_view text, DateTimeKind kind)
{
    TextCursor cursor(trim(text));
    ShrDateTime parsed = record;
    if (const DateTimeError error = take_value(cursor, parsed, kind); error != DateTimeError::none)
        return error;
    if (!cursor.at_end())
        return DateTimeError::syntax;
    record = parsed;
    return DateTimeError::none;
}

} // namespace kv
