// The caret of a window that lists rows, such as a painter's table window with its column names: the row
// that the keys work on, kept in the window's record, moved by the arrows, Home, End and the page keys,
// and the focus passed on round the windows of a canvas by Tab.
#pragma once

#include "platform/types.h"

#include <optional>
#include <span>

namespace kv {

// The row that a key moves the caret to from row, among count rows of which page show at once (0 with no
// rows); none for a key that moves no caret.
std::optional<int> pdx_row_after_key(int key, int row, int count, int page);
// The window's caret row: 0 until one is set, and always within the count rows.
int pdx_caret_row(HWND window, int count);
void pdx_set_caret_row(HWND window, int row);
// Gives the focus to the next visible window of the ring after from, or the one before it; with no other
// visible window the focus stays.
void pdx_focus_next_window(std::span<const HWND> ring, HWND from, bool backwards);

} // namespace kv
