// The Create Table and Alter Table dialog: the table's name and a grid of its columns, eight rows at a time.
#pragma once

#include "painters/table/model.h"

namespace kv {

// Each answers 1 after the table was created or altered, 0 after Cancel or Log Only, or when a table dialog is
// already open on the sheet.
int pdt_create_table_dialog(PdtSheet& sheet, HWND parent);
int pdt_alter_table_dialog(PdtSheet& sheet, HWND parent);

// The primary and foreign key dialogs, which the key dialogs' library registers. Each edits the sheet's current
// table's keys, whose columns are positions in the sheet's working rows.
struct PdtKeyDialogs {
    void (*primary_key)(PdtSheet& sheet, HWND dialog) = nullptr;
    void (*foreign_keys)(PdtSheet& sheet, HWND dialog) = nullptr;
};
void pdt_register_key_dialogs(const PdtKeyDialogs& dialogs);

} // namespace kv
