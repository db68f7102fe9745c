// Typing into a number. Digits are inserted into the whole part until it is full, and overwrite from then
// on and in the fraction. After a change the digits are formatted anew, so that separators and zeros come
// and go by themselves while the caret stays between the same two digits.
#include "edit/builtin_masks.h"
#include "edit/typing_rules.h"
#include "platform/kernel/text.h"
#include "shared/international.h"
#include "shared/number_text.h"

#include <algorithm>

namespace kv {
namespace {

constexpr auto nowhere = std::string_view::npos;
constexpr std::string_view all_digits = "0123456789";

// A number's text without what the mask adds. The caret is an index into the whole digits followed by
// the separator and the fraction.
struct Digits {
    bool negative = false;
    std::string whole;
    std::string fraction;
    int caret = 0;

    int whole_size() const { return static_cast<int>(whole.size()); }
    bool caret_in_fraction() const { return caret > whole_size(); }
    int place_in_fraction() const { return caret - whole_size() - 1; }
};

char decimal_separator()
{
    return international_settings().decimal_separator;
}

Digits digits_of(const MaskField& field)
{
    Digits digits;
    bool in_fraction = false;
    for (int position = 0; position < field.size(); ++position) {
        const char c = field.text[position];
        digits.negative = digits.negative || c == '-';
        if (is_digit(c))
            (in_fraction ? digits.fraction : digits.whole) += c;
        else if (c == decimal_separator() && !in_fraction)
            in_fraction = true;
        else
            continue;
        if (position < field.start)
            ++digits.caret;
    }
    return digits;
}

// Where the whole part ends: at the separator, else behind the last digit, else at the end.
int end_of_whole(std::string_view text)
{
    const std::size_t separator = text.find(decimal_separator());
    const std::size_t last_digit = text.find_last_of(all_digits);
    if (separator != nowhere)
        return static_cast<int>(separator);
    return static_cast<int>(last_digit == nowhere ? text.size() : last_digit + 1);
}

// The sign is written here, so that a minus outlives the zero that it is typed in front of.
void show(const KveMask& mask, const Digits& digits, MaskField& field)
{
    Decimal value = DEC_FROM_STRING('0' + digits.whole + '.' + digits.fraction + '0').value_or(Decimal{});
    if (mask.type() == KveType::decimal)
        value = DEC_ROUND(value, mask.decimals()).value_or(Decimal{});
    field.text = (digits.negative ? "-" : "") + mask.format(value).text;

    int position = end_of_whole(field.text);
    if (digits.caret_in_fraction())
        return field.put_caret(std::min(position + 1 + digits.place_in_fraction(), field.size()));
    int to_pass = digits.whole_size() - digits.caret;
    for (int before = position - 1; before >= 0 && to_pass > 0; --before) {
        if (is_digit(field.text[before])) {
            position = before;
            --to_pass;
        }
    }
    field.put_caret(position);
}

void kve_reformat_number(const KveMask& mask, MaskField& field)
{
    show(mask, digits_of(field), field);
}

bool is_zero(std::string_view digits)
{
    return digits.find_first_not_of('0') == nowhere;
}

// The first digit from the caret on that can be typed over.
std::optional<int> next_digit(const KveMask& mask, const MaskField& field)
{
    const std::size_t position = field.text.find_first_of(all_digits, field.start);
    const bool beyond_decimals =
        mask.decimals() > 0 && position > static_cast<std::size_t>(end_of_whole(field.text) + mask.decimals());
    return position == nowhere || beyond_decimals ? std::nullopt : std::optional(static_cast<int>(position));
}

KeyResult advance_to_digit(const KveMask& mask, MaskField& field)
{
    const std::optional<int> position = next_digit(mask, field);
    field.put_caret(position.value_or(field.start));
    return position ? KeyResult::taken : KeyResult::completed;
}

KeyResult overwrite_digit(const KveMask& mask, MaskField& field, char digit)
{
    const std::optional<int> position = next_digit(mask, field);
    if (!position)
        return KeyResult::taken;
    field.text[*position] = digit;
    field.put_caret(*position + 1);
    return advance_to_digit(mask, field);
}

KeyResult type_digit(const KveMask& mask, MaskField& field, char digit, bool fills_gap)
{
    Digits digits = digits_of(field);
    const bool in_decimals = digits.caret_in_fraction() && mask.decimals() > 0;
    const bool inserts = in_decimals ? fills_gap : !kve_is_number_full(mask, field.text);
    if (!inserts)
        return overwrite_digit(mask, field, digit);

    if (digits.caret_in_fraction()) {
        digits.fraction.insert(digits.place_in_fraction(), 1, digit);
    } else {
        // The zeros of an empty whole part are the mask's, not the user's.
        if (is_zero(digits.whole)) {
            digits.whole.clear();
            digits.caret = 0;
        }
        digits.whole.insert(digits.caret, 1, digit);
    }
    ++digits.caret;
    show(mask, digits, field);
    return in_decimals || kve_is_number_full(mask, field.text) ? advance_to_digit(mask, field) : KeyResult::taken;
}

KeyResult type_sign(const KveMask& mask, MaskField& field, char sign)
{
    Digits digits = digits_of(field);
    if (digits.caret_in_fraction() || !is_zero(digits.whole.substr(0, digits.caret)))
        return KeyResult::refused;
    digits.negative = sign == '-';
    show(mask, digits, field);
    return KeyResult::taken;
}

// Drops the whole digits behind the caret and moves on to the fraction.
KeyResult type_separator(const KveMask& mask, MaskField& field)
{
    Digits digits = digits_of(field);
    if (mask.decimals() == 0 || digits.place_in_fraction() > 0)
        return KeyResult::refused;
    digits.whole.resize(std::min(digits.caret, digits.whole_size()));
    digits.caret = digits.whole_size() + 1;
    show(mask, digits, field);
    return KeyResult::taken;
}

bool can_be_removed(char c)
{
    return is_digit(c) || c == '-' || c == '+';
}

} // namespace

bool kve_is_number_full(const KveMask& mask, std::string_view text)
{
    if (text.starts_with('-'))
        text.remove_prefix(1);
    if (mask.decimals() == 0)
        return std::ssize(text) >= mask.display_length();
    return end_of_whole(text) >= end_of_whole(mask.shown());
}

KeyResult kve_char_number(const KveMask& mask, MaskField& field, char character)
{
    const bool had_selection = field.has_selection();
    kve_clear_selection(mask, field);
    if (is_digit(character))
        return type_digit(mask, field, character, had_selection);
    if (character == '-' || character == '+')
        return type_sign(mask, field, character);
    if (character == decimal_separator())
        return type_separator(mask, field);
    return is_space(character) ? KeyResult::taken : KeyResult::refused;
}

// A pasted number takes the place of the whole value.
KeyResult kve_paste_number(const KveMask& mask, MaskField& field, std::string_view text)
{
    std::string number(text);
    std::erase_if(number, [&](char c) {
        const bool is_ornament = c == kve_thousands_separator() || mask.shown().find(c) != nowhere;
        return is_ornament && !can_be_removed(c) && c != decimal_separator();
    });
    const std::optional<Decimal> value =
        SHR_STR_IS_NUMBER(number) ? DEC_FROM_STRING(SHR_NUM_TEXT_NORMALIZE(number)) : std::nullopt;
    if (!value || std::ssize(mask.format(DEC_ABS(*value)).text) > mask.display_length())
        return KeyResult::refused;
    field.text = mask.format(*value).text;
    field.put_caret(end_of_whole(field.text));
    return KeyResult::taken;
}

// A separator inside the selection stays, so that what is left of the fraction keeps its worth.
void kve_clear_number_selection(const KveMask& mask, MaskField& field)
{
    const int length = field.end - field.start;
    const bool has_separator = field.text.substr(field.start, length).find(decimal_separator()) != nowhere;
    field.text.replace(field.start, length, has_separator ? 1 : 0, decimal_separator());
    kve_reformat_number(mask, field);
    if (is_zero(digits_of(field).whole) && !digits_of(field).caret_in_fraction())
        field.put_caret(std::min(first_number_input(field.text), field.start));
}

void kve_delete_number(const KveMask& mask, MaskField& field)
{
    if (field.has_selection())
        return kve_clear_number_selection(mask, field);
    const int caret = field.start;
    if (!can_be_removed(field.at(caret)))
        return;
    field.text.erase(caret, 1);
    const bool in_fraction = digits_of(field).caret_in_fraction();
    kve_reformat_number(mask, field);
    field.put_caret(std::min(caret, in_fraction ? field.size() : end_of_whole(field.text)));
}

void kve_backspace_number(const KveMask& mask, MaskField& field)
{
    int position = field.start - 1;
    while (position >= 0 && !can_be_removed(field.text[position]))
        --position;
    if (position < 0)
        return;
    field.put_caret(position);
    if (position < mask.display_length() && mask.shown()[position] == '0' && is_digit(field.text[position])) {
        field.text[position] = '0';
        return;
    }
    field.text.erase(position, 1);
    kve_reformat_number(mask, field);
}

} // namespace kv
