// The dialogs that set one attribute of a table or column: its comment.
#pragma once

#include "painters/table/model.h"

#include <string>
#include <string_view>

namespace kv {

// Edits the comment of the table, or of its column `column` when one is named. 1 after OK, which sets the comment
// (empty when it was emptied), 0 after Cancel, which leaves it.
int pdt_open_comment_dialog(
    PdtSheet& sheet, HWND parent, std::string& comment, std::string_view table, std::string_view column = {});

} // namespace kv
