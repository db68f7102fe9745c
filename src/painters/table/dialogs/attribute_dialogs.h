// The dialogs that set attributes of a table or column: its comment, a column's heading and label, and a
// table's three fonts.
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

// Edits a column's label and heading, and where each is placed. 1 after OK, 0 after Cancel, which changes nothing.
// The heading may hold line breaks; an empty text is shown as the column's name.
int pdt_open_heading_dialog(PdtSheet& sheet, HWND parent, PdtColumnDef& column);

// Keeps the text of an edit within `longest` characters as the catalog stores it, where a line break takes four
// and a "~" two. Called on each EN_CHANGE: what went beyond is taken back from before the caret, with a beep, and
// the edit takes no more characters than are left.
void pdt_keep_stored_text_within(HWND edit, std::size_t longest);

} // namespace kv
