// The Create Table and Alter Table dialog: the table's name and a grid of its columns, eight rows at a time.
#pragma once

#include "painters/table/model.h"

namespace kv {

// Each answers 1 after the table was created or altered, 0 after Cancel or Log Only, or when a table dialog is
// already open on the sheet.
int pdt_create_table_dialog(PdtSheet& sheet, HWND parent);
int pdt_alter_table_dialog(PdtSheet& sheet, HWND parent);

// The dialogs the table dialog opens, which their own sources register. The key dialogs edit the sheet's current
// table's keys, whose columns are positions in the sheet's working rows; the font dialog its three fonts, answering
// whether it changed them; the comment dialog its comment, answering whether OK ended it.
struct PdtTableDialogs {
    void (*primary_key)(PdtSheet& sheet, HWND dialog) = nullptr;
    void (*foreign_keys)(PdtSheet& sheet, HWND dialog) = nullptr;
    bool (*fonts)(PdtSheet& sheet, HWND dialog) = nullptr;
    bool (*comment)(PdtSheet& sheet, HWND dialog) = nullptr;
};
void pdt_register_table_dialogs(const PdtTableDialogs& dialogs);

} // namespace kv
