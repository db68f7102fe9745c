// The dialogs that set attributes of a table or column: its comment, and a table's three fonts.
#pragma once

#include "painters/table/model.h"

#include <string>
#include <string_view>

namespace kv {

// Edits the comment of the table, or of its column `column` when one is named. 1 after OK, which sets the comment
// (empty when it was emptied), 0 after Cancel, which leaves it.
int pdt_open_comment_dialog(
    PdtSheet& sheet, HWND parent, std::string& comment, std::string_view table, std::string_view column = {});

// Edits the current table's data, headings and labels fonts. 1 after OK, 0 after Cancel, which puts back the
// fonts the table had.
int pdt_open_font_dialog(PdtSheet& sheet, HWND parent);

} // namespace kv
