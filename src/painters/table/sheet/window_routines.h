// Small window routines that the painter's windows and dialogs share.
#pragma once

#include "painters/table/model.h"

#include <optional>

namespace kv {

// The lines a line or page scroll request moves by, a page moving at least one; nothing for other requests.
std::optional<int> pdt_line_or_page_step(int code, int page);
// Sends the window the scroll request of a navigation key; other keys do nothing.
void pdt_scroll_by_key(int key, HWND window);
// The window's rectangle in its parent's client coordinates.
RECT pdt_get_child_rect(HWND window);
// Redrawing of the window, its children and theirs, except those whose class begins with "#".
void pdt_set_redraw_tree(HWND window, bool on);
void pdt_update_log_scroll_ranges(PdtSheet& sheet, HWND window);
// The two controls change places, each keeping its size.
void pdt_swap_controls(HWND dialog, int first_id, int second_id);

} // namespace kv
