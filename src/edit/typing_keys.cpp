// Which characters each kind of position accepts. A date or time field refuses what would make it
// impossible, and completes a first digit that can only stand alone: "7" in the hours is "07". A first digit
// that the old digit after it would make too large is kept, and that digit becomes 0 to be typed over. A field
// is checked on its own: whether the day fits the month and the year is judged on the whole date, once the user
// has typed it, for a digit checked against what is still in the text would turn what the user types into
// another date.
#include "edit/mask_dates.h"
#include "edit/typing_rules.h"
#include "platform/kernel/text.h"
#include "shared/number_text.h"

namespace kv {
namespace {

constexpr int longest_month = 31;
constexpr int longest_year = 366;

using Answer = std::optional<Overwrite>;

struct Key {
    const KveMask& mask;
    const MaskField& field;
    MaskRun run;
    char typed;

    int place() const { return field.start - run.start; }
    char previous() const { return field.at(field.start - 1); }
    char next() const { return field.at(field.start + 1); }

    Overwrite as_typed() const { return {{typed}}; }
    Overwrite after_zero() const { return {{'0', typed}}; }
    Overwrite before_zero() const { return {{typed, '0'}, true}; }
    Answer only_if(bool valid) const { return valid ? Answer(as_typed()) : std::nullopt; }

    // The number that the run would hold.
    int number_with(const Overwrite& written) const
    {
        std::string digits;
        for (int position = run.start; position < run.end(); ++position)
            digits += field.at(position);
        digits.replace(place(), written.text.size(), written.text);
        return static_cast<int>(leading_integer(digits));
    }
};

Answer kve_key_year(const Key& key)
{
    return key.only_if(key.run.length == 2 || key.place() > 0 || key.typed == '1' || key.typed == '2');
}

Answer kve_key_minute_second(const Key& key)
{
    return key.place() == 0 && key.typed > '5' ? key.after_zero() : key.as_typed();
}

Answer kve_key_hour(const Key& key)
{
    const bool has_marker = key.mask.find(MaskPart::marker) != nullptr;
    const char last_tens = has_marker ? '1' : '2';
    const char last_units = has_marker ? '2' : '3';
    if (key.place() > 0)
        return key.only_if(key.previous() != last_tens || key.typed <= last_units);
    if (key.typed > last_tens)
        return key.after_zero();
    return key.typed == last_tens && key.next() > last_units ? key.before_zero() : key.as_typed();
}

Answer kve_key_month_digit(const Key& key)
{
    Overwrite written = key.as_typed();
    if (key.place() == 0 && key.typed > '1')
        written = key.after_zero();
    else if (key.place() == 0 && key.next() > '2')
        written = key.before_zero();
    return key.number_with(written) <= months_in_year ? Answer(written) : std::nullopt;
}

Answer kve_key_month_name(const Key& key)
{
    const std::string prefix = AnsiUpper(key.field.text.substr(key.run.start, key.place()) + key.typed);
    Answer answer;
    for (int month = 1; month <= months_in_year; ++month) {
        const std::string name = kve_month_name(month);
        if (!name.starts_with(prefix))
            continue;
        if (answer)
            answer->tentative = true;
        else
            answer = Overwrite{name.substr(key.place())};
    }
    return answer;
}

Answer kve_key_day_digit(const Key& key)
{
    const int day = key.number_with(key.as_typed());
    if (key.place() > 0)
        return key.only_if(day >= 1 && day <= longest_month);
    if (day <= longest_month)
        return key.as_typed();
    return key.number_with(key.before_zero()) <= longest_month ? key.before_zero() : key.after_zero();
}

Answer kve_key_day_of_year(const Key& key)
{
    if (key.number_with(key.as_typed()) <= longest_year)
        return key.as_typed();
    return key.place() + 1 < key.run.length ? Answer(key.after_zero()) : std::nullopt;
}

Answer check_digit(const Key& key)
{
    switch (key.run.part) {
    case MaskPart::digit:
    case MaskPart::fraction:
        return key.as_typed();
    case MaskPart::year:
        return kve_key_year(key);
    case MaskPart::month:
        return kve_key_month_digit(key);
    case MaskPart::day:
        return kve_key_day_digit(key);
    case MaskPart::day_of_year:
        return kve_key_day_of_year(key);
    case MaskPart::hour:
        return kve_key_hour(key);
    case MaskPart::minute:
    case MaskPart::second:
        return kve_key_minute_second(key);
    default:
        return std::nullopt;
    }
}

} // namespace

std::optional<Overwrite> kve_check_key(const KveMask& mask, const MaskField& field, char character)
{
    const Key key{mask, field, mask.run_at(field.start), character};
    switch (key.run.part) {
    case MaskPart::any:
        return key.as_typed();
    case MaskPart::letter_or_digit:
        return key.only_if(IsCharAlphaNumeric(character));
    case MaskPart::upper_case:
        return Overwrite{{AnsiUpper(character)}};
    case MaskPart::lower_case:
        return Overwrite{{AnsiLower(character)}};
    case MaskPart::month_name:
        return key.run.start <= field.size() ? kve_key_month_name(key) : std::nullopt;
    default:
        return is_digit(character) ? check_digit(key) : std::nullopt;
    }
}

} // namespace kv
