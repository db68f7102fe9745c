// How a window closes: it and its child windows are asked, their close events fire, and when the
// window is gone its object follows.
#pragma once

#include "rtfunc/windows/registry.h"

namespace kv {

// What a window answers to WM_CLOSE when it stays.
inline constexpr LRESULT close_refused = 1;

// When true, the close events have fired and the window is only left to be destroyed. Child windows
// that closed before one refused stay closed.
bool fn_agree_to_close(const FnEntryRef& window);
bool fn_agree_to_end_session(const FnEntry& window);

// Ends the message loop that waits for the window, if there is one.
void fn_window_destroyed(const FnEntryRef& window);

} // namespace kv
