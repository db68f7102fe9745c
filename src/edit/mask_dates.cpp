// Writes dates and times into the runs of a mask, and reads them back.
#include "edit/mask_dates.h"

#include "edit/builtin_masks.h"
#include "platform/kernel/text.h"
#include "shared/number_text.h"

#include <algorithm>

namespace kv {
namespace {

// Converts between a date or time and the text of a mask, run by run. Writing gives each run
// exactly its own width, so that reading can find a field again by the run's position alone. A
// missing date or time is written as zeros, blanks or the mask's own marker, and reading
// recognises a missing date by comparing with that same form. The single-field readers serve both
// the full parse and callers that need one part.
constexpr int month_name_length = 3;
constexpr int fraction_places = 6;

std::string_view text_of(const MaskRun& run, std::string_view text)
{
    // substr throws when it starts beyond the end, so a text that is too short gives an empty
    // field instead.
    return text.substr(std::min<std::size_t>(run.start, text.size()), run.length);
}

// The last `length` digits, with leading zeros.
std::string digits(int number, int length)
{
    std::string text(length, '0');
    // A negative remainder would yield characters below '0'.
    number = std::max(number, 0);
    for (int i = length - 1; i >= 0; --i, number /= 10)
        text[i] = static_cast<char>('0' + number % 10);
    return text;
}

int shown_hour(const KveMask& mask, int hour)
{
    if (!mask.find(MaskPart::marker))
        return hour;
    // Hours 0 and 12 both show as 12, and 13 shows as 1.
    return hour % hours_in_half_day == 0 ? hours_in_half_day : hour % hours_in_half_day;
}

std::string format_run(const KveMask& mask, const MaskRun& run, const ShrDateTime& value)
{
    const auto date_field = [&](int number) { return digits(value.has_date() ? number : 0, run.length); };
    const auto time_field = [&](int number) { return digits(value.has_time() ? number : 0, run.length); };
    // Guards the month's name and the day of the year, which both need a real month to look up.
    const bool has_month = value.has_date() && value.month_index < months_in_year;
    switch (run.part) {
    case MaskPart::year:
        return date_field(value.year());
    case MaskPart::month:
        return date_field(value.month());
    case MaskPart::month_name:
        return has_month ? kve_month_name(value.month()) : std::string(run.length, ' ');
    case MaskPart::day:
        return date_field(value.day);
    case MaskPart::day_of_year:
        // Without a date this shows day 1, not 0, so "001" has to be recognised as empty by
        // shows_no_date.
        return digits(has_month ? day_of_year(value) : 1, run.length);
    case MaskPart::hour:
        return time_field(shown_hour(mask, value.hour));
    case MaskPart::minute:
        return time_field(value.minute);
    case MaskPart::second:
        return time_field(value.second);
    case MaskPart::fraction:
        // 123456 microseconds in "FFF" are divided by 1000 and show as "123"; the rest is cut off,
        // not rounded.
        return time_field(value.microsecond / kve_fraction_unit(run));
    case MaskPart::marker:
        // Without a time the marker keeps the letters that the mask itself has there.
        if (value.has_time())
            return kve_marker_text(run, value.hour >= hours_in_half_day);
        [[fallthrough]];
    case MaskPart::literal:
        return mask.shown().substr(run.start, run.length);
    default:
        return std::string(run.length, ' ');
    }
}

bool shows_no_date(const KveMask& mask, std::string_view text)
{
    bool has_date_runs = false;
    for (const MaskRun& run : mask.runs()) {
        if (!is_date_part(run.part))
            continue;
        const std::string_view field = text_of(run, text);
        // Zeros and blanks count as empty, and so does whatever format_run writes for the empty
        // value. One date field with anything else in it makes the whole text a date.
        if (!trim(field, "0 ").empty() && field != format_run(mask, run, null_date_time))
            return false;
        has_date_runs = true;
    }
    // A mask without date runs does not show an empty date. A plain time is therefore read with
    // the date that read_date supplies: 1 January of the base year.
    return has_date_runs;
}

void read_date(const KveMask& mask, std::string_view text, ShrDateTime& value)
{
    value.year_offset = static_cast<std::int16_t>(kve_text_year(mask, text) - ShrDateTime::base_year);
    // The index counts from 0 and the text from 1. A month or day that is not filled in is taken
    // as the first.
    value.month_index = std::max(kve_text_month(mask, text), 1) - 1;
    value.day = std::max(kve_text_field(mask, text, MaskPart::day), 1);
    // Has to follow the year, since leap years shift the days. It replaces the month and day set
    // above.
    if (mask.find(MaskPart::day_of_year))
        kve_date_from_day_of_year(std::max(kve_text_field(mask, text, MaskPart::day_of_year), 1), value);
}

void read_time(const KveMask& mask, std::string_view text, ShrDateTime& value)
{
    value.hour = kve_text_field(mask, text, MaskPart::hour);
    // The remainder turns 12 into 0 before the half day is added: 12 in the morning is 0, 12 in
    // the evening is 12, and 1 in the evening is 13.
    if (const MaskRun* marker = mask.find(MaskPart::marker))
        value.hour = value.hour % hours_in_half_day + (kve_shows_evening(*marker, text) ? hours_in_half_day : 0);
    value.minute = kve_text_field(mask, text, MaskPart::minute);
    value.second = kve_text_field(mask, text, MaskPart::second);
    if (const MaskRun* fraction = mask.find(MaskPart::fraction))
        value.microsecond = kve_text_field(mask, text, MaskPart::fraction) * kve_fraction_unit(*fraction);
}

} // namespace

std::string kve_format_date_time(const KveMask& mask, const ShrDateTime& value)
{
    std::string text;
    // Runs are joined without gaps, so each must come out at its full length or all later fields
    // would shift.
    for (const MaskRun& run : mask.runs())
        text += format_run(mask, run, value);
    return text;
}

ShrDateTime kve_parse_date_time(const KveMask& mask, std::string_view text)
{
    if (std::ssize(text) < mask.display_length())
        return null_date_time;
    ShrDateTime value;
    // The time has to be read before the date: when there is no date, the value is compared with
    // an untouched one to see whether a time was entered. An empty date with 08:30 keeps its time,
    // while one with 00:00 becomes the empty value altogether.
    read_time(mask, text, value);
    if (!shows_no_date(mask, text))
        read_date(mask, text, value);
    else if (value == ShrDateTime{})
        value = null_date_time;
    else
        value.year_offset = ShrDateTime::no_date;
    return value;
}

int kve_text_field(const KveMask& mask, std::string_view text, MaskPart part)
{
    const MaskRun* run = mask.find(part);
    if (!run)
        return 0;
    const std::string_view field = text_of(*run, text);
    if (part == MaskPart::month_name) {
        for (int month = 1; month <= months_in_year; ++month) {
            if (equals_ignoring_case(field, kve_month_name(month)))
                return month;
        }
        return 0;
    }
    // A field that reads as negative gives 0, the same as an empty one.
    const int number = std::max(static_cast<int>(leading_integer(field.substr(0, fraction_places))), 0);
    return part == MaskPart::year && run->length == 2 ? year_from_two_digits(number) : number;
}

int kve_text_year(const KveMask& mask, std::string_view text)
{
    // The base year makes the offset 0 when the mask shows no year.
    return mask.find(MaskPart::year) ? kve_text_field(mask, text, MaskPart::year) : ShrDateTime::base_year;
}

int kve_text_month(const KveMask& mask, std::string_view text)
{
    // A mask has either form of the month but not both, so the name is tried only where there is
    // no number. A number above 12 counts as not typed.
    const int month = kve_text_field(mask, text, mask.find(MaskPart::month) ? MaskPart::month : MaskPart::month_name);
    return month <= months_in_year ? month : 0;
}

std::string kve_month_name(int month)
{
    return AnsiUpper(month_name(month).substr(0, month_name_length));
}

std::string kve_marker_text(const MaskRun& run, bool evening)
{
    std::string text(kve_marker(evening));
    // The two markers may differ in length, while the run has the length of the one written in the
    // mask. Blanks or a cut keep the later positions in place.
    text.resize(run.length, ' ');
    return text;
}

bool kve_shows_evening(const MaskRun& run, std::string_view text)
{
    // The match is exact, case included; anything else in the run counts as morning.
    return text_of(run, text) == kve_marker_text(run, true);
}

int kve_days_in_year(int year)
{
    return is_leap_year(year) ? 366 : 365;
}

// The year must already be set in the date.
void kve_date_from_day_of_year(int day, ShrDateTime& date)
{
    // A day beyond the year's last stays beyond December's, so that it is no date.
    int month = 1;
    // Day 60 loses January's 31 and leaves 29: that is 29 February in a leap year, and otherwise 1
    // March. Day 366 of a common year stops in December with 366 - 334 = 32.
    for (; month < months_in_year && day > days_in_month(date.year(), month); ++month)
        day -= days_in_month(date.year(), month);
    date.month_index = month - 1;
    date.day = day;
}

bool kve_is_impossible_date(const ShrDateTime& value)
{
    // A value without a date is not impossible, only empty.
    return value.has_date() && value.day > days_in_month(value.year(), value.month_index + 1);
}

int kve_fraction_unit(const MaskRun& run)
{
    // Three places give 1000, and six give 1.
    int unit = 1;
    for (int places = run.length; places < fraction_places; ++places)
        unit *= 10;
    return unit;
}

bool is_date_part(MaskPart part)
{
    // Depends on the date parts standing together in MaskPart, from year to day_of_year.
    return part >= MaskPart::year && part <= MaskPart::day_of_year;
}

} // namespace kv
