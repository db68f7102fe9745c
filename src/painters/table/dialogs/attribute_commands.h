// The column attribute commands of the table windows' popup menus that open the display format and validation rule
// dialogs, and the definition dialogs of views and synonyms.
#pragma once

#include "painters/table/model.h"

namespace kv {

// Each edits a working copy of a column; nonzero when it changed the column.
int pdt_column_display_command(PdtSheet& sheet, HWND owner, PdtColumnDef& column);
int pdt_column_validation_command(PdtSheet& sheet, HWND owner, PdtColumnDef& column);
// The maintenance dialogs of the catalog's display formats and validation rules.
int pdt_open_display_dialog(PdtSheet& sheet, HWND owner);
int pdt_open_column_validation(PdtSheet& sheet, HWND owner);
// The Edit Styles dialog in manager mode.
int pdt_open_edit_style_manager(PdtSheet& sheet, HWND owner);
// A view's definition and a synonym's, shown without letting them change.
void pdt_open_view_dialog(PdtSheet& sheet, HWND owner, PdtTableDef& view);
void pdt_open_synonym_dialog(PdtSheet& sheet, HWND owner, PdtTableDef& synonym);

} // namespace kv
