// Reads a mask's text into runs of positions, and checks that it suits its type.
#include "edit/mask.h"

#include "edit/builtin_masks.h"
#include "platform/kernel/text.h"
#include "shared/international.h"

#include <algorithm>

namespace kv {
namespace {

// Turns the text of a mask into what the rest of KveMask works from: the characters shown, and the
// runs or the number format behind them. The constructor tries a built-in mask first, then the
// text as given, and falls back to the type's default. Each attempt goes through adopt, which
// strips the escapes and hands over to adopt_number for numeric types or to adopt_runs for the
// others. Numeric masks leave the runs empty, so the lookups at the end find only literals there.
constexpr char escape = '~';
constexpr std::size_t longest_mask = 255;
constexpr int most_number_digits = 16;
constexpr int fraction_places = 6;
constexpr std::string_view default_number_mask = "#,#.00";

// Bits, so that a date with a time can carry two of them and a placeholder can serve several
// types.
enum TypeSet : unsigned { of_strings = 1, of_dates = 2, of_times = 4, of_all = 7 };

struct Placeholder {
    char letter;
    unsigned types;
    MaskPart part;
};

// "M" is not here: what it means depends on its neighbours.
constexpr Placeholder placeholders[] = {
    {'#', of_strings, MaskPart::digit},
    {'0', of_strings, MaskPart::digit},
    {'A', of_strings, MaskPart::letter_or_digit},
    {'X', of_all, MaskPart::any},
    {'!', of_all, MaskPart::upper_case},
    {'^', of_all, MaskPart::lower_case},
    {'Y', of_dates, MaskPart::year},
    {'D', of_dates, MaskPart::day},
    {'J', of_dates, MaskPart::day_of_year},
    {'H', of_times, MaskPart::hour},
    {'S', of_times, MaskPart::second},
    {'F', of_times, MaskPart::fraction},
};

// Numbers fall under the default too, but their masks are read by adopt_number and never reach the
// placeholder table.
unsigned type_set(KveType type)
{
    switch (type) {
    case KveType::date:
        return of_dates;
    case KveType::time:
        return of_times;
    case KveType::datetime:
        return of_dates | of_times;
    default:
        return of_strings;
    }
}

std::string default_mask(KveType type)
{
    switch (type) {
    case KveType::number:
    case KveType::decimal:
        // Built with the user's own separators because adopt_number recognises only those. A fixed
        // '.' would be read as a literal for a user whose separator is a comma.
        return {'#', kve_thousands_separator(), '#', international_settings().decimal_separator, '0', '0'};
    case KveType::date:
        return "MM/DD/YY";
    case KveType::time:
        return "HH:MM:SS:FFF";
    case KveType::datetime:
        return "MM/DD/YY HH:MM:SS:FFF";
    default:
        return {};
    }
}

// Expects the letter in upper case. A letter that does not belong to the type is a literal, as 'H'
// is in a date mask.
MaskPart part_of(char letter, int run, KveType type, bool after_hours)
{
    const unsigned types = type_set(type);
    if (letter == 'M' && types != of_strings) {
        // Once an hour run exists, every later "M" means minutes: "MM/DD/YY HH:MM" gives a month
        // and then a minute. A month must therefore stand before the hours, or it counts as a
        // second minute and makes the mask invalid.
        if (after_hours || type == KveType::time)
            return MaskPart::minute;
        return run == 3 ? MaskPart::month_name : MaskPart::month;
    }
    for (const Placeholder& placeholder : placeholders) {
        if (placeholder.letter == letter && (placeholder.types & types))
            return placeholder.part;
    }
    return MaskPart::literal;
}

// The length of the marker that the text starts with, or 0.
int marker_length(std::string_view text)
{
    // An empty result for both markers leaves the position to the placeholder table.
    for (const bool evening : {false, true}) {
        if (text.starts_with(kve_marker(evening)))
            return static_cast<int>(kve_marker(evening).size());
    }
    return 0;
}

// Markers and month names need no check here: a marker is as long as the text it matched, and
// part_of picks a month name only for a run of three. The default covers month, day, hour, minute
// and second.
bool has_valid_length(const MaskRun& run)
{
    switch (run.part) {
    case MaskPart::year:
        return run.length == 2 || run.length == 4;
    case MaskPart::day_of_year:
        return run.length == 3;
    case MaskPart::fraction:
        return run.length <= fraction_places;
    case MaskPart::month_name:
    case MaskPart::marker:
        return true;
    default:
        return run.length == 2;
    }
}

// The fields of the value that a part sets, as bits. No field may be set twice.
unsigned fields_of(MaskPart part)
{
    // A day of the year fixes both day and month, so "JJJ" beside "DD" or "MM" is refused, as is
    // "MMM" beside "MM".
    const auto bit = [](MaskPart field) { return 1U << static_cast<unsigned>(field); };
    if (part == MaskPart::day_of_year)
        return bit(MaskPart::day) | bit(MaskPart::month);
    return bit(part == MaskPart::month_name ? MaskPart::month : part);
}

bool are_valid_date_runs(const std::vector<MaskRun>& runs)
{
    unsigned seen = 0;
    for (const MaskRun& run : runs) {
        // Relies on the order of MaskPart: literals and the string parts stand before year and may
        // repeat freely. A new date or time part has to go behind year to be checked.
        if (run.part < MaskPart::year)
            continue;
        if (!has_valid_length(run) || (seen & fields_of(run.part)))
            return false;
        seen |= fields_of(run.part);
    }
    return true;
}

} // namespace

KveMask::KveMask(std::string_view text, KveType type)
    : type_(type)
{
    // The result of adopt is not looked at here, so a built-in mask counts as given.
    if (const std::optional<std::string> builtin = kve_builtin_mask(text)) {
        adopt(*builtin);
        return;
    }
    const bool is_known_type = type >= KveType::string && type <= KveType::decimal;
    // adopt stands first because it has to fill the members whatever the other checks say. The
    // length counts the escapes as well. An empty text is never valid, so a string mask made from
    // one stays empty but reports that it was not as given.
    const bool is_valid = adopt(text) && !text.empty() && text.size() <= longest_mask;
    if (is_known_type && !is_valid) {
        as_given_ = false;
        // Overwrites everything that the failed attempt left behind.
        adopt(default_mask(type));
    }
}

bool KveMask::adopt(std::string_view text)
{
    text_ = text;
    shown_.clear();
    runs_.clear();
    std::vector<bool> escaped;
    bool valid = true;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool is_escape = text[i] == escape;
        // An escape needs a character to protect, and that cannot be another escape. The stray one
        // is dropped and reading goes on, so the members are filled even for an invalid text.
        if (is_escape && (i + 1 == text.size() || text[i + 1] == escape)) {
            valid = false;
            continue;
        }
        // "A~-A" is shown as "A-A" with the flags no, yes, no. Both grow together, so one index
        // serves for both.
        shown_ += text[is_escape ? ++i : i];
        escaped.push_back(is_escape);
    }
    // The call stands before valid so that it runs even when the escapes were wrong.
    return (is_numeric() ? adopt_number(escaped) : adopt_runs(escaped)) && valid;
}

bool KveMask::adopt_runs(const std::vector<bool>& escaped)
{
    const bool has_time = (type_set(type_) & of_times) != 0;
    // Every pass must add a run of at least one position, or the loop would not advance. The runs
    // thus cover the mask without gaps, which run_at relies on.
    for (int position = 0; position < display_length(); position = runs_.back().end()) {
        const char letter = AnsiUpper(shown_[position]);
        int end = position;
        // An escaped position stops this at once and leaves a length of 0, which is why literals
        // are added with a fixed length of 1.
        while (end < display_length() && !escaped[end] && AnsiUpper(shown_[end]) == letter)
            ++end;
        const int length = end - position;
        const int marker = has_time ? marker_length(std::string_view(shown_).substr(position)) : 0;
        // The search for hours sees only the runs added so far, which lie to the left of this
        // position.
        const MaskPart part = part_of(letter, length, type_, find(MaskPart::hour) != nullptr);

        if (!escaped[position] && marker > 0)
            runs_.push_back({MaskPart::marker, position, marker});
        else if (escaped[position] || part == MaskPart::literal)
            runs_.push_back({MaskPart::literal, position, 1});
        else
            runs_.push_back({part, position, length});
    }
    return are_valid_date_runs(runs_);
}

// Numbers are shown by a display format made of the mask, with every literal escaped.
bool KveMask::adopt_number(const std::vector<bool>& escaped)
{
    const char separator = international_settings().decimal_separator;
    std::string format;
    int digits = 0;
    bool digits_ended = false;
    bool valid = true;
    decimals_ = 0;
    for (std::size_t i = 0; i < shown_.size(); ++i) {
        // An escaped character is read as the escape itself, so that an escaped '#' or separator
        // ends up among the literals below.
        const char c = escaped[i] ? escape : shown_[i];
        if (c == '#' || c == '0') {
            // Digits must form one block: a literal may stand before or behind them, but "#-#" is
            // invalid.
            valid = valid && !digits_ended;
            format += c;
            ++digits;
        } else if (c == separator) {
            format += '.';
            // Counts the zeros up to the first other character: "#,#.00" has its separator at 3
            // and its end at 6, so 6 - 3 - 1 = 2. "#.0#" gives 1.
            decimals_ = static_cast<int>(std::min(shown_.find_first_not_of('0', i + 1), shown_.size()) - i - 1);
        } else if (c == kve_thousands_separator()) {
            format += ',';
        } else {
            format += {'\\', shown_[i]};
            digits_ended = digits > 0;
        }
    }
    if (SHR_FMT_COMPILE_NUMBER(number_format_, format) != FormatError::none) {
        // Leaves a usable format behind even when the caller ignores the failure, as the
        // constructor does for built-in masks.
        SHR_FMT_COMPILE_NUMBER(number_format_, default_number_mask);
        return false;
    }
    return valid && digits > 0 && digits <= most_number_digits;
}

DateTimeKind KveMask::date_time_kind() const
{
    if (type_ == KveType::date)
        return DateTimeKind::date;
    return type_ == KveType::time ? DateTimeKind::time : DateTimeKind::datetime;
}

MaskRun KveMask::run_at(int position) const
{
    // Finds the first run that ends beyond the position. With ends at 2, 3 and 5, position 2
    // belongs to the second run. A negative position would find the first run, hence the separate
    // test.
    const auto run = std::ranges::upper_bound(runs_, position, {}, &MaskRun::end);
    return position < 0 || run == runs_.end() ? MaskRun{MaskPart::literal, position, 0} : *run;
}

// Gives the first such run only. The pointer leads into runs_ and does not outlast the next change
// of the mask.
const MaskRun* KveMask::find(MaskPart part) const
{
    const auto run = std::ranges::find(runs_, part, &MaskRun::part);
    return run == runs_.end() ? nullptr : &*run;
}

bool KveMask::takes_input(int position) const
{
    const MaskRun run = run_at(position);
    return run.part == MaskPart::marker ? position == run.start : run.part != MaskPart::literal;
}

int KveMask::first_input() const
{
    const auto run = std::ranges::find_if(runs_, [](const MaskRun& r) { return r.part != MaskPart::literal; });
    return run == runs_.end() ? 0 : run->start;
}

bool KveMask::has_literals() const
{
    // A marker counts because its letters behind the first take no input.
    return find(MaskPart::literal) || find(MaskPart::marker);
}

} // namespace kv
