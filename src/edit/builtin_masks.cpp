// Turns the user's date, time and currency settings into masks.
#include "edit/builtin_masks.h"

#include "platform/kernel/text.h"
#include "shared/international.h"
#include "shared/number_text.h"

#include <algorithm>

namespace kv {
namespace {

constexpr int most_currency_digits = 16;
constexpr int group_size = 3;
constexpr std::size_t longest_marker = 4;
// The spelling must match one of these exactly; any other unquoted text that begins with an "a"
// makes the whole setting impossible to express.
constexpr std::string_view marker_fields[] = {"AM/PM", "am/pm", "A/P", "a/p"};

// What a run of one field letter becomes.
std::optional<std::string> field_mask(char letter, std::size_t run, bool after_hours)
{
    // Pairs a test of the run's length with the mask to use; a length that fails the test gives
    // nothing.
    const auto when = [](bool valid, std::string mask) { return valid ? std::optional(mask) : std::nullopt; };
    switch (letter) {
    case 'm':
        // Both meanings of the letter share one mask, so a single "m" is widened to "mm". After an
        // hour field a run of three or four is refused.
        return when(run <= (after_hours ? 2 : 4), "mm");
    case 'd':
        return when(run <= 4, run == 3 ? "ddd" : "dd");
    case 'y':
        return when(run == 2 || run == 4, std::string(run, letter));
    case 'f':
        return when(run <= 6, std::string(run + 1, letter));
    default:
        // Hours and seconds of one letter are widened to two: "h" becomes "hh".
        return when(run <= 2, std::string(2, letter));
    }
}

// Takes one field, quotation or character from the front of `source`.
std::optional<std::string> take_piece(std::string_view& source, bool& after_hours)
{
    // Cuts the given number of characters off the source and returns them as a copy. Every branch
    // that succeeds goes through it, so the caller's loop moves on by at least one character each
    // time.
    const auto take = [&](std::size_t count) {
        const std::string_view taken = source.substr(0, count);
        source.remove_prefix(count);
        return std::string(taken);
    };
    const char first = AnsiLower(source.front());
    if (std::string_view("mdyhsf").find(first) != std::string_view::npos) {
        // The run ignores case, so "Mm" is one field of two letters.
        const auto end = std::ranges::find_if(source, [&](char c) { return AnsiLower(c) != first; });
        // Set before the field is translated and never cleared within a text, so every "m" run
        // after the first "h" counts as following the hours.
        after_hours = after_hours || first == 'h';
        return field_mask(first, take(end - source.begin()).size(), after_hours);
    }
    if (first == 'a') {
        const auto field = std::ranges::find_if(marker_fields, [&](auto text) { return source.starts_with(text); });
        return field == std::end(marker_fields) ? std::nullopt : std::optional(take(field->size()));
    }
    // A backslash gives the character after it as it is. One at the very end has nothing to quote
    // and fails.
    if (first == '\\')
        return source.size() < 2 ? std::nullopt : std::optional(take(2).substr(1));
    // The quotation ends at the next mark of the same kind, and the marks themselves are left out:
    // 'de' gives de. One that is not closed fails.
    if (first == '\'' || first == '"') {
        const std::size_t close = source.find(first, 1);
        return close == std::string_view::npos ? std::nullopt : std::optional(take(close + 1).substr(1, close - 1));
    }
    return take(1);
}

// A single piece that fails makes the whole text fail, so no partly translated mask gets out. The
// loop hands take_piece a source that is not empty, which it relies on when it reads the first
// character.
std::optional<std::string> kve_intl_to_mask(std::string_view source)
{
    std::string mask;
    bool after_hours = false;
    while (!source.empty()) {
        const std::optional<std::string> piece = take_piece(source, after_hours);
        if (!piece)
            return std::nullopt;
        mask += *piece;
    }
    return mask;
}

// The digits include the decimal places. With 9 digits, 2 places, a comma and a point the mask is
// "#,###,###.00" and the currency symbol beside it.
std::string kve_currency_mask(int digits)
{
    const InternationalSettings& settings = international_settings();
    const int places = std::clamp(settings.currency_digits, 0, most_currency_digits);
    std::string mask;
    for (int left = digits - places; left > 0; --left) {
        mask += '#';
        // Here `left` still counts the digit just written, so a separator follows when a multiple
        // of three remains: after the first of 7 digits, and again at 4. The last digit gets none.
        if (left > 1 && left % group_size == 1)
            mask += kve_thousands_separator();
    }
    if (places > 0)
        mask += settings.decimal_separator + std::string(places, '0');
    // Layouts 1 and 3 put the symbol after the number; any other puts it before.
    const bool symbol_follows = settings.currency_layout == 1 || settings.currency_layout == 3;
    return symbol_follows ? mask + settings.currency_symbol : settings.currency_symbol + mask;
}

std::optional<std::string> currency_keyword_mask(std::string_view keyword)
{
    const std::size_t open = keyword.find('(');
    const std::size_t close = keyword.find(')', open);
    // Without an opening bracket the second search starts past the end and finds nothing either,
    // so this one test covers both brackets. At most two characters may stand between them.
    if (close == std::string_view::npos || close - open - 1 > 2)
        return std::nullopt;
    const auto digits = static_cast<int>(leading_integer(keyword.substr(open + 1)));
    return digits > most_currency_digits ? std::nullopt : std::optional(kve_currency_mask(digits));
}

} // namespace

std::optional<std::string> kve_builtin_mask(std::string_view keyword)
{
    if (!keyword.starts_with('['))
        return std::nullopt;
    const InternationalSettings& settings = international_settings();
    // The quotes make the separator literal, so a letter in it, such as an "h", is not taken for a
    // field.
    const std::string separator = "'" + settings.time_separator + "'";
    const auto date = kve_intl_to_mask(settings.short_date);
    const auto time = kve_intl_to_mask("hh" + separator + "mm" + separator + "ss");

    if (equals_ignoring_case(keyword, "[date]"))
        return date;
    if (equals_ignoring_case(keyword, "[time]"))
        return time;
    // If either setting has no mask, this falls through to the last line, which gives nothing for
    // this keyword.
    if (equals_ignoring_case(keyword, "[date] [time]") && date && time)
        return *date + ' ' + *time;
    return keyword.starts_with("[currency") ? currency_keyword_mask(keyword) : std::nullopt;
}

char kve_thousands_separator()
{
    return international_settings().thousands_separator.front();
}

std::string_view kve_marker(bool evening)
{
    const InternationalSettings& settings = international_settings();
    // An empty setting falls back to the English marker, and a long one is cut to four characters.
    const std::string_view marker = evening ? settings.evening_marker : settings.morning_marker;
    if (marker.empty())
        return evening ? "PM" : "AM";
    return marker.substr(0, longest_marker);
}

} // namespace kv
