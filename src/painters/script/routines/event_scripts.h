// Event scripts: the event list and the paste lists, and compiling and storing an event's script as
// a routine of the object in the object manager. The object's painter saves the object later.
#pragma once

#include "painters/script/sheet.h"

namespace kv {

void ps_start_script_sheet(PsSheet& sheet);
// Takes the object whose scripts the sheet edits: flags, inheritance and the default event.
void ps_set_target(PsSheet& sheet, ObClassId object_class);
void ps_fill_event_list(PsSheet& sheet);
void ps_show_list_heading(PsSheet& sheet, int list);
int ps_default_event(PsSheet& sheet);
void ps_select_event(PsSheet& sheet, int event_index);
PsEventTarget ps_event_target(PsSheet& sheet);
// The name of the event at an index, whether or not the class scripts it.
std::string ps_event_name(ObContext& context, ObClassId id, int event_index);

// Message 1088: puts the caret on the line of the script named, going first to that event of the sheet's
// object; with no script named, on the line of the text shown. False when the sheet does not show it.
bool ps_goto_script_line(PsSheet& sheet, int line, const SysScriptLine* script);

// Compiles the editor's script; asking whether warnings alone may pass when `ask`.
bool ps_compile_script(PsSheet& sheet, bool ask);
void ps_store_script(PsSheet& sheet);
bool ps_commit_if_modified(PsSheet& sheet);
bool ps_commit_script(PsSheet& sheet);
bool ps_ask_save_script(PsSheet& sheet);

// Empties the paste lists of variables and objects, which fill again when they next open.
void ps_refill_paste_lists(PsSheet& sheet);
// The lists' notifications.
void ps_list_notify(PsSheet& sheet, int list, int code);
void ps_draw_event_item(PsSheet& sheet, const struct DRAWITEMSTRUCT& item);
// Puts a text at the caret, as a paste does, and marks the sheet changed.
void ps_paste_text(PsSheet& sheet, std::string_view text, bool select_placeholder);
// After a paste, the first argument or index before the caret.
void ps_select_first_argument(PsSheet& sheet);

} // namespace kv
