// Creating and dropping indexes of the sheet's current table: the Create Index dialog, the statements it runs or
// logs, and the drop of an index.
#pragma once

#include "painters/table/model.h"

namespace kv {

// Answers 1 after the index was created, 0 after Cancel or Log Only.
int pdt_open_create_index(PdtSheet& sheet, HWND owner);
// Has the driver generate the index, then runs the statement or only logs it. False, with the message shown, when
// nothing was created or logged; the table is read back after a creation.
bool pdt_create_index(PdtSheet& sheet, HWND window, HWND dialog, const PdtIndexDef& index, bool log_only);
// Shows an index of the current table; 0 at once when the dialog is already open, else 1.
int pdt_open_browse_index(PdtSheet& sheet, HWND owner, const PdtIndexDef& index);
bool pdt_drop_index(PdtSheet& sheet, HWND window, std::string_view index_name);

} // namespace kv
