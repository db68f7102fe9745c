// Typing into a string, date or time: a character overwrites the one at the caret, and the caret jumps
// over literals. Numbers are passed on to their own rules.
#include "edit/builtin_masks.h"
#include "edit/mask_dates.h"
#include "edit/typing_rules.h"
#include "platform/kernel/text.h"

#include <algorithm>

namespace kv {
namespace {

void overwrite(MaskField& field, int position, std::string_view text)
{
    if (field.size() < position)
        field.text.resize(position, ' ');
    field.text.replace(position, text.size(), text);
}

// Puts the caret on the first position from `position` on that takes input.
KeyResult advance_to_input(const KveMask& mask, MaskField& field, int position)
{
    int next = position;
    while (next < mask.display_length() && !mask.takes_input(next))
        ++next;
    const bool found = next < mask.display_length();
    field.put_caret(found ? next : position);
    return found ? KeyResult::taken : KeyResult::completed;
}

// Whether the character chooses the evening or the morning; nothing when it chooses neither. Away from
// the marker only its exact first letter does, and not where a month's name is typed.
std::optional<bool> kve_key_ampm(const KveMask& mask, int caret, char character)
{
    const MaskPart part = mask.run_at(caret).part;
    if (!mask.find(MaskPart::marker) || part == MaskPart::month_name)
        return std::nullopt;
    for (const bool evening : {false, true}) {
        const char first = kve_marker(evening).front();
        if (character == first || (part == MaskPart::marker && AnsiUpper(character) == AnsiUpper(first)))
            return evening;
    }
    return std::nullopt;
}

KeyResult kve_char_masked(const KveMask& mask, MaskField& field, char character)
{
    kve_clear_selection(mask, field);
    if (const std::optional<bool> evening = kve_key_ampm(mask, field.start, character)) {
        const MaskRun marker = *mask.find(MaskPart::marker);
        overwrite(field, marker.start, kve_marker_text(marker, *evening));
        return advance_to_input(mask, field, marker.end());
    }
    if (field.start >= mask.display_length())
        return KeyResult::taken;
    field.put_caret(std::max(field.start, mask.first_input()));
    const std::optional<Overwrite> written = kve_check_key(mask, field, character);
    if (!written)
        return KeyResult::refused;
    overwrite(field, field.start, written->text);
    return advance_to_input(
        mask, field, field.start + (written->tentative ? 1 : static_cast<int>(written->text.size())));
}

// A date or time in any form that the user could type elsewhere.
bool paste_date_time(const KveMask& mask, MaskField& field, std::string_view text)
{
    const KveValue value = mask.value_of(text);
    if (std::get<ShrDateTime>(value) == null_date_time)
        return false;
    field.text = mask.format(value).text;
    field.put_caret(field.size());
    return true;
}

// Types the characters, leaving out the mask's literals where they belong and other signs anywhere.
bool paste_characters(const KveMask& mask, MaskField& field, std::string_view text)
{
    kve_clear_selection(mask, field);
    int next_literal = field.start;
    bool full = advance_to_input(mask, field, field.start) == KeyResult::completed;
    for (const char character : text) {
        const bool at_literal = next_literal < mask.display_length() && !mask.takes_input(next_literal);
        if (at_literal && character == mask.shown()[next_literal]) {
            ++next_literal;
            continue;
        }
        const int caret = field.start;
        const KeyResult result = full ? KeyResult::refused : kve_char_masked(mask, field, character);
        if (result == KeyResult::refused && IsCharAlphaNumeric(character))
            return false;
        if (result != KeyResult::refused)
            next_literal = caret + 1;
        full = full || result == KeyResult::completed;
    }
    return true;
}

} // namespace

KeyResult kve_type_character(const KveMask& mask, MaskField& field, char character)
{
    return mask.is_numeric() ? kve_char_number(mask, field, character) : kve_char_masked(mask, field, character);
}

KeyResult kve_paste(const KveMask& mask, MaskField& field, std::string_view text)
{
    if (mask.is_numeric())
        return kve_paste_number(mask, field, text);
    const MaskField before = field;
    // A text in the mask's own shape has its fields in the mask's order, which need not be the user's.
    const bool has_shape = std::ssize(text) == mask.display_length();
    if (mask.is_date_or_time() && !has_shape && paste_date_time(mask, field, text))
        return KeyResult::taken;
    if (has_shape && field.start <= mask.first_input())
        field = {field.text, 0, field.size()};
    if (paste_characters(mask, field, text)
        && !(mask.is_date_or_time() && kve_is_impossible_date(kve_parse_date_time(mask, field.text))))
        return KeyResult::taken;
    field = before;
    return mask.is_date_or_time() && paste_date_time(mask, field, text) ? KeyResult::taken : KeyResult::refused;
}

void kve_clear_selection(const KveMask& mask, MaskField& field)
{
    if (!field.has_selection())
        return;
    if (mask.is_numeric())
        return kve_clear_number_selection(mask, field);
    const std::string empty = mask.format({}).text;
    const int length = field.end - field.start;
    field.text.replace(field.start, length, empty, std::min<std::size_t>(field.start, empty.size()), length);
    field.put_caret(field.start);
}

void kve_delete(const KveMask& mask, MaskField& field)
{
    if (mask.is_numeric())
        return kve_delete_number(mask, field);
    if (mask.has_literals())
        return kve_clear_selection(mask, field);
    field.text.erase(field.start, std::max(field.end - field.start, 1));
    field.put_caret(field.start);
}

void kve_backspace(const KveMask& mask, MaskField& field)
{
    if (field.has_selection())
        return kve_delete(mask, field);
    if (mask.is_numeric())
        return kve_backspace_number(mask, field);
    if (field.start == 0)
        return;
    kve_step_caret(mask, field, -1);
    kve_delete(mask, field);
}

KeyResult kve_step_caret(const KveMask& mask, MaskField& field, int direction)
{
    const bool skips_signs = mask.is_numeric() && kve_is_number_full(mask, field.text);
    const auto is_stop = [&](int position) {
        return mask.is_numeric() ? !skips_signs || is_digit(field.at(position)) : mask.takes_input(position);
    };
    int position = field.start + direction;
    while (position > 0 && position < field.size() && !is_stop(position))
        position += direction;
    field.put_caret(std::clamp(position, 0, field.size()));
    const bool leaves = position >= field.size() && (skips_signs || !mask.is_numeric());
    return direction > 0 && leaves ? KeyResult::completed : KeyResult::taken;
}

} // namespace kv
