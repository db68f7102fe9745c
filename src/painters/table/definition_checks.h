// The checks of what is typed for a table's name and its columns' names, widths and scales. Each either stores the
// value and answers true, or shows one message, owned by the dialog, and stores nothing. Before its message a
// refusing check sets the sheet's `checks_suspended`, so that the focus moves the box causes are not checked again.
#pragma once

#include "painters/table/model.h"

#include <string_view>

namespace kv {

// Whether the DBMS takes the name as an identifier.
bool pdt_is_identifier(PdtSheet& sheet, std::string_view name);
bool pdt_check_table_name(PdtSheet& sheet, HWND dialog, PdtTableDef& table, std::string_view text);
// `row` is one of the sheet's working rows.
bool pdt_check_column_name(PdtSheet& sheet, HWND dialog, PdtColumnDef& row, std::string_view text);
bool pdt_check_column_width(PdtSheet& sheet, HWND dialog, PdtColumnDef& row, std::string_view text);
bool pdt_check_column_scale(PdtSheet& sheet, HWND dialog, PdtColumnDef& row, std::string_view text);

} // namespace kv
