// What the rest of the window system needs of activation, focus and capture.
#pragma once

#include "platform/user/window_tree.h"

#include <functional>

namespace kv::user {

// `cause` is WA_ACTIVE or WA_CLICKACTIVE.
void activate(const WindowRef& window, int cause);
// The desktop gave the keyboard to one of our windows, or to another application.
void on_desktop_focus(Window& window);
void on_desktop_focus_left();

// Moves activation, focus and capture away from a window that is hidden or about to be destroyed.
void withdraw_input_from(Window& window);
// The same without a word, at its very end.
void forget_input_roles(const Window& window);

// Sends WM_PARENTNOTIFY up from a child; `detail` makes each ancestor's lParam.
void send_parent_notify(Window& window, unsigned event, const std::function<LPARAM(const Window&)>& detail);

} // namespace kv::user
