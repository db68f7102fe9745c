// The EDIT class. Lines end in CR LF, and positions count both. Messages carry 16-bit positions; the
// functions at the end reach the whole of a longer text.
#pragma once

#include "platform/user/control_messages.h"

#include <string>

namespace kv {

struct EditSelection {
    int start = 0;
    int end = 0;

    bool operator==(const EditSelection&) const = default;
};

EditSelection edit_selection(HWND edit);
// Positions beyond the text stand for its end. Scrolls the caret into view.
void edit_select(HWND edit, int anchor, int caret);
int edit_line_from_position(HWND edit, int position);
// Without its line end.
std::string edit_line_text(HWND edit, int line);
// The whole text, of any length, copied once.
std::string edit_text(HWND edit);
// Sends EM_REPLACESEL.
void edit_replace_selection(HWND edit, std::string_view text);

} // namespace kv
