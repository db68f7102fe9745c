// Printing a sheet's text, and help on the word at the caret.
#pragma once

#include "painters/script/sheet.h"

namespace kv {

void ps_print(PsSheet& sheet);
struct PsWordRange {
    int start = 0;
    int end = 0;
};
// The word at the caret; none with a selection or where there is no word.
std::optional<PsWordRange> ps_word_at_caret(PsSheet& sheet);
void ps_help_on_word(PsSheet& sheet, PsWordRange word);

} // namespace kv
