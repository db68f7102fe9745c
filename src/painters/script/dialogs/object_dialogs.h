// The script painter's own dialogs about the edited object: Select Object, Display Ancestor Script,
// Paste Statement and Paste Function.
#pragma once

#include "painters/script/sheet.h"

namespace kv {

void ps_select_object(PsSheet& sheet);
void ps_show_ancestor_dialog(PsSheet& sheet);
void ps_paste_statement(PsSheet& sheet);
void ps_paste_function(PsSheet& sheet);
// Answers false when the user cancelled the choice of statement.
bool ps_paste_sql(PsSheet& sheet);

} // namespace kv
