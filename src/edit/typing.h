// What keys do to the text of a mask. Nothing here needs a window: the control copies its text and
// selection into a field, and shows the field afterwards unless the key was refused.
#pragma once

#include "edit/mask.h"

namespace kv {

struct MaskField {
    std::string text;
    int start = 0; // of the selection; the caret
    int end = 0;

    int size() const { return static_cast<int>(text.size()); }
    bool has_selection() const { return start < end; }
    // A blank outside the text.
    char at(int position) const { return position >= 0 && position < size() ? text[position] : ' '; }
    void put_caret(int position) { start = end = position; }
};

enum class KeyResult {
    refused,
    taken,
    completed, // and the caret has left the last position that takes input
};

KeyResult kve_type_character(const KveMask& mask, MaskField& field, char character);
// All of the text goes in, or none.
KeyResult kve_paste(const KveMask& mask, MaskField& field, std::string_view text);
void kve_clear_selection(const KveMask& mask, MaskField& field);
void kve_delete(const KveMask& mask, MaskField& field);
void kve_backspace(const KveMask& mask, MaskField& field);
// Moves to the next position that takes input in the direction, -1 or 1.
KeyResult kve_step_caret(const KveMask& mask, MaskField& field, int direction);

} // namespace kv
