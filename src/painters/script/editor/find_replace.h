// Find, replace, go to line and delete lines, on the sheet's editor. The texts and the match-case
// choice belong to the sheet, so that Find Next repeats the last search.
#pragma once

#include "painters/script/sheet.h"

namespace kv {

// Forward from the end of the selection; the match is selected.
bool ps_find(PsSheet& sheet, bool show_hourglass);
void ps_find_command(PsSheet& sheet);
void ps_find_next_command(PsSheet& sheet);
void ps_replace_command(PsSheet& sheet);
// Mode 1 asks before each change, mode 103 changes all. Answers the count.
int ps_replace_all(PsSheet& sheet, int mode);
// The same without telling the count.
int ps_replace_matches(PsSheet& sheet, int mode);
void ps_goto_command(PsSheet& sheet);
void ps_delete_lines(PsSheet& sheet);

inline constexpr int ps_replace_verify = 1;
inline constexpr int ps_replace_everything = 103;

} // namespace kv
