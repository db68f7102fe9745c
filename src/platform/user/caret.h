// What the rest of the window system needs of the caret.
#pragma once

#include "platform/user/window_tree.h"

namespace kv::user {

// The pixels of the top-level window's surface that the caret inverts at this moment.
Region lit_caret_region(const Window& top_level);
// None once the caret has stopped blinking.
std::optional<int> time_to_caret_blink();
// Moves the window's caret, if it lies in `scrolled`.
void shift_caret(HWND window, const RECT& scrolled, POINT shift);
void drop_caret_of(HWND window);

} // namespace kv::user
