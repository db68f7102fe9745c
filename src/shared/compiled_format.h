// The compiled form of a display format: sections, each a colour and a sequence of items.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "shared/display_format.h"

namespace kv {

enum class FormatLanguage : std::uint8_t { number, date_time, string };

enum class FormatItemKind : std::uint8_t {
    literal,
    general,
    // Numbers. The text of a run of digits is its "#" and "0" placeholders.
    whole_digits,
    point,
    fraction_digits,
    exponent_mark, // "E+", "e-", ...
    exponent_digits,
    currency,
    // Dates and times. The text of a field is its run of letters.
    day,
    day_of_year,
    month,
    year,
    hour,
    minute,
    second,
    second_fraction,
    half_of_day, // "AM/PM", "a/p", ...
    short_date,
    long_date,
    time,
    // Strings. The text is a run of "@".
    characters,
};

struct FormatItem {
    FormatItemKind kind = FormatItemKind::literal;
    std::string text;
};

struct FormatSection {
    std::vector<FormatItem> items;
    std::optional<std::uint32_t> color;
    bool grouped = false; // thousands separators
    int percent_signs = 0;

    // An empty section counts as left out.
    bool is_given() const { return !items.empty() || color; }
    const FormatItem* find(FormatItemKind kind) const;
};

// Numbers have all four; dates and strings have the first and the null section.
struct CompiledFormat {
    FormatLanguage language = FormatLanguage::number;
    FormatSection value;
    FormatSection negative;
    FormatSection zero;
    FormatSection null;
};

// The sections to apply to a value of that language: the format's own, or those of [GENERAL].
const CompiledFormat& sections_for(const DisplayFormat& format, FormatLanguage language);
// For the languages whose null section is only text.
FormattedText literal_text(const FormatSection& section);

} // namespace kv
