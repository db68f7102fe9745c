// Reads the international settings, and keeps them until they may have changed.
#include "shared/international.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "platform/kernel/profile.h"
#include "shared/strings.h"

namespace kv {
namespace {

// Keeps one process-wide copy of the settings, tagged with the profile generation it was read
// under. international_settings() compares that tag with the current generation and reloads when
// they differ. A reload starts from the defaults in InternationalSettings, lets each key override
// its own, and then repairs the combinations that the parsers and formatters could not work with.
constexpr std::string_view section = "intl";
constexpr int most_currency_digits = 9;

struct CachedSettings {
    InternationalSettings settings;
    // Empty until the first load; an empty optional equals no number, so the first request always
    // reads.
    std::optional<unsigned> generation;
};

CachedSettings& cache()
{
    static CachedSettings cached;
    return cached;
}

void read(std::string_view key, std::string& value)
{
    // The value passed in serves as the default, so the field initialisers of
    // InternationalSettings decide what a missing key means.
    value = GetProfileString(section, key, value);
}

// An empty setting keeps the default: numbers are grouped, and a mask's separators are characters.
void read_separator(std::string_view key, std::string& value)
{
    if (std::string text = GetProfileString(section, key); !text.empty())
        value = std::move(text);
}

void read(std::string_view key, int& value)
{
    value = GetProfileInt(section, key, value);
}

void read(std::string_view key, bool& value)
{
    value = GetProfileInt(section, key, value) != 0;
}

void read(std::string_view key, char& value)
{
    if (const std::string text = GetProfileString(section, key); !text.empty())
        value = text.front();
}

// A picture that does not compile is replaced by the default one.
void read_date_picture(std::string_view key, std::string& picture, DisplayFormat& format)
{
    const std::string chosen = GetProfileString(section, key);
    // Both branches leave `format` compiled from the text that `picture` ends up with, so the two
    // stay in step.
    if (!chosen.empty() && SHR_FMT_COMPILE_DATETIME(format, chosen) == FormatError::none)
        picture = chosen;
    else
        SHR_FMT_COMPILE_DATETIME(format, picture);
}

DateOrder order_of(std::string_view picture)
{
    const std::string letters = ascii_lower(picture);
    // A letter that is missing gives npos, which is greater than any position. "M/d/yy" has m at
    // 0, d at 2 and y at 4, hence month first; "yyyy-MM-dd" has y before m, hence year first.
    if (letters.find('y') < letters.find('m'))
        return DateOrder::year_month_day;
    return letters.find('d') < letters.find('m') ? DateOrder::day_month_year : DateOrder::month_day_year;
}

InternationalSettings read_settings()
{
    InternationalSettings settings;
    read("sDecimal", settings.decimal_separator);
    read_separator("sThousand", settings.thousands_separator);
    read("sCurrency", settings.currency_symbol);
    read("iCurrency", settings.currency_layout);
    read("iNegCurr", settings.negative_currency_layout);
    read("iCurrDigits", settings.currency_digits);
    read_date_picture("sShortDate", settings.short_date, settings.short_date_format);
    read_date_picture("sLongDate", settings.long_date, settings.long_date_format);
    read("sTime", settings.time_separator);
    read("iTime", settings.clock_24_hours);
    read("iTLZero", settings.hour_leading_zero);
    read("s1159", settings.morning_marker);
    read("s2359", settings.evening_marker);

    // Derived from the picture that was accepted, so this has to follow read_date_picture.
    settings.date_order = order_of(settings.short_date);
    settings.currency_digits = std::clamp(settings.currency_digits, 0, most_currency_digits);
    // One character cannot mean both, or "1,500" would have two values.
    if (settings.thousands_separator.starts_with(settings.decimal_separator))
        settings.thousands_separator = settings.decimal_separator == ',' ? "." : ",";
    return settings;
}

} // namespace

const InternationalSettings& international_settings()
{
    if (cache().generation != profile_generation())
        SHR_INTL_RELOAD();
    return cache().settings;
}

void SHR_INTL_RELOAD()
{
    // The cached object is overwritten in place, so a reference obtained earlier from
    // international_settings() shows the new values.
    cache().settings = read_settings();
    cache().generation = profile_generation();
}

} // namespace kv
