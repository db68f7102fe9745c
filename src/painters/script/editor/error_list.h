// The error window: the messages of the last failed compile across the bottom third of the sheet.
// Choosing a message puts the caret at the start of its line. F6 moves the keys between the editor and the
// list.
#pragma once

#include "painters/script/sheet.h"

namespace kv {

void ps_show_errors(PsSheet& sheet);
void ps_hide_errors(PsSheet& sheet);
void ps_fill_errors(PsSheet& sheet);
// Empties the window's list, so that a compile that fails again shows its own messages, not the last ones.
void ps_clear_error_items(PsSheet& sheet);
int ps_error_item_count(const PsSheet& sheet);
// The caret to the chosen message's line; the focus to the editor unless the keys are to stay in the list.
void ps_goto_error(PsSheet& sheet, bool focus_editor = true);
// The keys to the error list; false when no message is listed.
bool ps_focus_errors(PsSheet& sheet);
void ps_free_errors(PsSheet& sheet);
bool ps_has_shown_error(const PsSheet& sheet);
bool ps_accept_warnings(PsSheet& sheet);
// After a compile that answered false: whether it still counts as a success, and otherwise the
// error window shown at the first message.
bool ps_judge_failed_compile(PsSheet& sheet, bool ask);
// The caret to the start of a line, counted from 1, and the focus to the editor when asked.
void ps_goto_line(HWND editor, int line, int column, bool focus = true);

} // namespace kv
