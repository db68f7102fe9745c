// The LISTBOX class. wParam is the index of an item, where -1 is none, all or the end. Texts go in
// as const char* in lParam; an owner-drawn list without LBS_HASSTRINGS takes item data there instead.
#pragma once

#include "platform/user/control_messages.h"

#include <string>
#include <vector>

namespace kv {

// Adding gives the index of the item.
int list_add(HWND list, std::string_view text);
int list_insert(HWND list, int index, std::string_view text);
std::string list_text(HWND list, int index);
// Ascending; for a single-selection list, at most one.
std::vector<int> list_selection(HWND list);
// Makes the horizontal extent that of the widest row in the list's font, so that scrolling
// reaches the end of every row.
void list_fit_extent(HWND list);
// Which of WS_HSCROLL and WS_VSCROLL it is to show from now on, whenever it needs them.
void list_set_scroll_bars(HWND list, uint32_t bars);

} // namespace kv
