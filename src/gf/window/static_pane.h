// What stands in the cell of a drop-down that does not allow editing. It shows the text, opens and closes the
// drop-down on a click, and turns typed characters into a search of it.
#pragma once

#include "platform/user/messages.h"

namespace kv {

inline constexpr std::string_view gf_static_pane_class = "kvgfst030";

void gf_register_static_pane(); // harmless to repeat
LRESULT GFWINPROCSTATIC(HWND window, unsigned message, WPARAM wParam, LPARAM lParam);

} // namespace kv
