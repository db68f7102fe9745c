// Applies a display format to a date, a time or both.
#include <algorithm>
#include <fmt/core.h>

#include "shared/compiled_format.h"
#include "shared/date_time.h"
#include "shared/international.h"

namespace kv {
namespace {

using Kind = FormatItemKind;

constexpr std::size_t short_name_length = 3;
constexpr int noon = 12;

// The width is a minimum, so nothing is cut: 7 at width 2 gives "07", while 123 at width 2 stays
// "123".
std::string padded(int number, std::size_t width)
{
    return fmt::format("{:0{}}", number, width);
}

// One or two letters give the number, three the short name, more the whole name.
std::string number_or_name(int number, std::string_view name, std::size_t letters)
{
    // The letter count doubles as the width, so day 5 gives "5" for one letter and "05" for two.
    if (letters < short_name_length)
        return padded(number, letters);
    return std::string(letters == short_name_length ? name.substr(0, short_name_length) : name);
}

int clock_hour(const ShrDateTime& value, bool twelve_hours)
{
    // Shifting by eleven before the remainder and adding one after it keeps the result in 1 to 12:
    // hour 0 gives 11 % 12 + 1 = 12, and hour 13 gives 24 % 12 + 1 = 1.
    return twelve_hours ? (value.hour + noon - 1) % noon + 1 : value.hour;
}

// Follows the user's settings alone, with no format letters involved. Minutes and seconds take two
// digits whatever the setting for the hour.
std::string user_time(const ShrDateTime& value)
{
    const InternationalSettings& settings = international_settings();
    const std::string time = padded(clock_hour(value, !settings.clock_24_hours), settings.hour_leading_zero ? 2 : 1)
        + settings.time_separator + padded(value.minute, 2) + settings.time_separator + padded(value.second, 2);
    if (settings.clock_24_hours)
        return time;
    return time + ' ' + (value.hour < noon ? settings.morning_marker : settings.evening_marker);
}

// For a field, the length of the item's text is the number of letters and picks the form. Kinds
// without a case here, such as literal text, come out as they stand.
std::string field_text(const FormatItem& item, const ShrDateTime& value, bool twelve_hours)
{
    const std::size_t letters = item.text.size();
    const std::size_t width = std::min<std::size_t>(letters, 2);
    switch (item.kind) {
    case Kind::day:
        return number_or_name(value.day, weekday_name(SHR_DATE_WEEKDAY(value)), letters);
    case Kind::day_of_year:
        return padded(day_of_year(value), letters);
    case Kind::month:
        return number_or_name(value.month(), month_name(value.month()), letters);
    case Kind::year:
        // Up to two letters give the last two digits, so 2005 becomes "05". Three or more give at
        // least four digits.
        return letters <= 2 ? padded(value.year() % 100, 2) : padded(value.year(), 4);
    case Kind::hour:
        return padded(clock_hour(value, twelve_hours), width);
    case Kind::minute:
        return padded(value.minute, width);
    case Kind::second:
        return padded(value.second, width);
    case Kind::second_fraction:
        // Padding to six digits comes first, because the leading zeros are decimal places: 45000
        // microseconds become "045000", and three letters show "045". The rest is cut off, not
        // rounded.
        return padded(value.microsecond, 6).substr(0, letters);
    case Kind::half_of_day:
        // The text holds both markers around one separator, and the split relies on their equal
        // length. "AM/PM" has five characters, so the first two are the morning marker and those
        // from index 3 the evening one.
        return value.hour < noon ? item.text.substr(0, letters / 2) : item.text.substr(letters / 2 + 1);
    default:
        return item.text;
    }
}

// The user's date pictures are formats of this same language, but keywords mean nothing in them.
std::string user_date(const DisplayFormat& picture, const ShrDateTime& value)
{
    // Items go straight to field_text, so a date keyword inside a picture cannot lead back here
    // and recurse.
    std::string text;
    for (const FormatItem& item : sections_for(picture, FormatLanguage::date_time).value.items)
        text += field_text(item, value, false);
    return text;
}

// A time carries no date, or the initial one.
bool is_only_a_time(const ShrDateTime& value)
{
    // A value equal to the initial one in both date and time is not only a time, so a general item
    // shows it as a date.
    const ShrDateTime initial;
    return !value.has_date()
        || (compare_date_times(value, initial, DateTimeKind::date) == 0
            && compare_date_times(value, initial, DateTimeKind::time) != 0);
}

} // namespace

FormattedText SHR_FMT_DATETIME(const DisplayFormat& format, const ShrDateTime& value, bool is_null)
{
    const CompiledFormat& sections = sections_for(format, FormatLanguage::date_time);
    if (is_null)
        return literal_text(sections.null);

    const InternationalSettings& settings = international_settings();
    // Fields are read from the filled copy, but a general item is judged by the value as given,
    // whose missing date is what tells a time apart.
    const ShrDateTime whole = with_missing_parts_filled(value);
    // Settled before the loop, since the hour usually stands ahead of the marker that puts it on
    // the twelve-hour clock.
    const bool twelve_hours = sections.value.find(Kind::half_of_day) != nullptr;
    FormattedText result{.color = sections.value.color};
    for (const FormatItem& item : sections.value.items) {
        if (item.kind == Kind::time || (item.kind == Kind::general && is_only_a_time(value)))
            result.text += user_time(whole);
        else if (item.kind == Kind::short_date || item.kind == Kind::general)
            result.text += user_date(settings.short_date_format, whole);
        else if (item.kind == Kind::long_date)
            result.text += user_date(settings.long_date_format, whole);
        else
            result.text += field_text(item, whole, twelve_hours);
    }
    return result;
}

} // namespace kv
