// From a value to the text that a mask shows, and back.
#include "edit/mask.h"
#include "edit/mask_dates.h"
#include "platform/kernel/text.h"
#include "shared/international.h"
#include "shared/number_text.h"

#include <algorithm>

namespace kv {
namespace {

// Carries values across the mask in both directions, with the mask's type choosing the route.
// format writes a value and says where the caret belongs, unformat strips a shown text down to its
// data, and value_of reads plain text that has no mask characters. A value of the wrong kind is
// not refused but shown as the type's empty form.
constexpr std::size_t longest_number_text = 29;

// Runs are filled up with blanks where a later literal has to keep its place, and when there is no value.
std::string format_string(const KveMask& mask, const std::string* value)
{
    std::string_view rest = value ? std::string_view(*value) : std::string_view();
    if (mask.empty())
        return std::string(rest);
    // With "AA-AA" the value "ABC" becomes "AB-C ", and "A" keeps the dash in its place. With
    // "AAAA" nothing follows the input, so "AB" stays two characters long.
    const bool padded = !value || std::ranges::any_of(mask.runs(), [first = mask.first_input()](const MaskRun& run) {
        return run.part == MaskPart::literal && run.start > first;
    });
    std::string text;
    for (const MaskRun& run : mask.runs()) {
        if (run.part == MaskPart::literal) {
            text += mask.shown()[run.start];
            continue;
        }
        const std::string_view taken = rest.substr(0, run.length);
        // Whatever remains of the value after the last run is dropped.
        rest.remove_prefix(taken.size());
        text += taken;
        if (padded)
            text.resize(run.end(), ' ');
    }
    return text;
}

std::string format_number(const DisplayFormat& format, const KveValue& value)
{
    if (const auto* decimal = std::get_if<Decimal>(&value))
        return SHR_FMT_DECIMAL(format, *decimal).text;
    const auto* number = std::get_if<double>(&value);
    // Anything that is not a number, the empty value included, is shown as 0.
    return SHR_FMT_NUMBER(format, number ? *number : 0).text;
}

} // namespace

int first_number_input(std::string_view text)
{
    const char separator = international_settings().decimal_separator;
    const std::size_t first = text.find_first_of("0123456789+-");
    if (first == std::string_view::npos)
        return static_cast<int>(text.size());
    // In ".50" the first digit is at 1, but the input starts at the separator at 0.
    return static_cast<int>(first > 0 && text[first - 1] == separator ? first - 1 : first);
}

KveFormatResult KveMask::format(const KveValue& value) const
{
    if (is_numeric()) {
        std::string text = format_number(number_format_, value);
        // Must be worked out before the text is moved into the result.
        const int first = first_number_input(text);
        return {std::move(text), first};
    }
    if (is_date_or_time()) {
        const auto* moment = std::get_if<ShrDateTime>(&value);
        return {kve_format_date_time(*this, moment ? *moment : null_date_time), first_input()};
    }
    return {format_string(*this, std::get_if<std::string>(&value)), first_input()};
}

KveData KveMask::unformat(std::string_view text) const
{
    if (is_date_or_time())
        return kve_parse_date_time(*this, text);
    const char separator = international_settings().decimal_separator;
    std::string kept;
    for (int position = 0; position < std::ssize(text); ++position) {
        const char c = text[position];
        const bool is_of_number = is_digit(c) || c == '-' || c == '+' || c == separator;
        // Numbers are filtered by character, which drops the thousands separators: "1,234.50"
        // gives "1234.50". Strings are filtered by position, so literals and anything beyond the
        // mask fall away, while an empty mask keeps it all.
        if (is_numeric() ? is_of_number : empty() || takes_input(position))
            kept += c;
    }
    return kept;
}

KveValue KveMask::value_of(std::string_view text) const
{
    // Text beyond the longest length is not read at all and gives 0.
    if (type_ == KveType::number)
        return text.size() > longest_number_text ? 0.0 : leading_double(text);
    if (type_ == KveType::decimal)
        return DEC_FROM_STRING(text).value_or(Decimal{});
    if (!is_date_or_time())
        return std::string(text);
    ShrDateTime moment;
    // A text that cannot be parsed gives the empty date and time.
    return SHR_DATETIME_PARSE(moment, text, date_time_kind()) == DateTimeError::none ? moment : null_date_time;
}

} // namespace kv
