// Dates and times in the text of a mask, field by field. With a marker the hours run from 1 to 12.
#pragma once

#include "edit/mask.h"

namespace kv {

inline constexpr int months_in_year = 12;
inline constexpr int hours_in_half_day = 12;

std::string kve_format_date_time(const KveMask& mask, const ShrDateTime& value);
// A text that is shorter than the mask has no date and no time, and one whose date is that of the
// empty value has no date.
ShrDateTime kve_parse_date_time(const KveMask& mask, std::string_view text);

// The number in the first run of that part, with a month's name counted from 1 and the year in full.
// 0 when there is no such run, or nothing in it.
int kve_text_field(const KveMask& mask, std::string_view text, MaskPart part);
int kve_text_year(const KveMask& mask, std::string_view text);
// 0 while none has been typed.
int kve_text_month(const KveMask& mask, std::string_view text);

// "JAN" for 1.
std::string kve_month_name(int month);
// The marker as it fills its run.
std::string kve_marker_text(const MaskRun& run, bool evening);
bool kve_shows_evening(const MaskRun& run, std::string_view text);
int kve_days_in_year(int year);
void kve_date_from_day_of_year(int day, ShrDateTime& date);
// A date read from a text whose day is beyond its month's last, such as 30 February.
bool kve_is_impossible_date(const ShrDateTime& value);
// The microseconds that the last digit of a fraction's run is worth.
int kve_fraction_unit(const MaskRun& run);
bool is_date_part(MaskPart part);

} // namespace kv
