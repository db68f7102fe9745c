// The two sets of rules behind typing.h: what a position accepts, and how a number is edited.
#pragma once

#include "edit/typing.h"

namespace kv {

// What to write over the text at the caret.
struct Overwrite {
    std::string text;
    bool tentative = false; // what follows the first character only keeps the text valid, and is typed over next
};

// Nothing when the position at the caret refuses the character.
std::optional<Overwrite> kve_check_key(const KveMask& mask, const MaskField& field, char character);

KeyResult kve_char_number(const KveMask& mask, MaskField& field, char character);
KeyResult kve_paste_number(const KveMask& mask, MaskField& field, std::string_view text);
void kve_clear_number_selection(const KveMask& mask, MaskField& field);
void kve_delete_number(const KveMask& mask, MaskField& field);
void kve_backspace_number(const KveMask& mask, MaskField& field);
// Whether the whole part has all the digits that the mask has room for, so that typing overwrites.
bool kve_is_number_full(const KveMask& mask, std::string_view text);

} // namespace kv
