// The user's conventions for numbers, money, dates and times: section [intl] of
// WIN.INI. They are read on first use, and again by SHR_INTL_RELOAD or after this process writes a profile.
// Every formatter, parser and edit mask takes its separators from here, so that what one writes the
// others read: an empty separator setting means the usual one, and the two separators always differ.
#pragma once

#include <string>

#include "shared/display_format.h"

namespace kv {

enum class DateOrder { month_day_year, day_month_year, year_month_day };

struct InternationalSettings {
    char decimal_separator = '.';                     // sDecimal
    std::string thousands_separator = ",";            // sThousand; never empty
    std::string currency_symbol = "$";                // sCurrency
    int currency_layout = 0;                          // iCurrency: $1, 1$, $ 1, 1 $
    int negative_currency_layout = 0;                 // iNegCurr
    int currency_digits = 2;                          // iCurrDigits
    std::string short_date = "M/d/yy";                // sShortDate
    std::string long_date = "dddd, MMMM d, yyyy";     // sLongDate
    DateOrder date_order = DateOrder::month_day_year; // that of short_date
    std::string time_separator = ":";                 // sTime
    bool clock_24_hours = true;                       // iTime
    bool hour_leading_zero = true;                    // iTLZero
    std::string morning_marker = "AM";                // s1159
    std::string evening_marker = "PM";                // s2359

    DisplayFormat short_date_format;
    DisplayFormat long_date_format;
};

const InternationalSettings& international_settings();
void SHR_INTL_RELOAD();

} // namespace kv
