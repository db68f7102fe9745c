// The ring of controls that Tab walks, and each window's memory of which control had the focus.
#pragma once

#include "rtfunc/windows/registry.h"

namespace kv {

// Gives the focus to the window in wParam. A hosted sheet posts it to itself.
inline constexpr unsigned FNM_SET_FOCUS = WM_USER + 1024;

// The visible, enabled controls that have a TabOrder, in that order. The controls of a user object
// take its place. Answers the first of them, or the window itself when there is none.
HWND fn_build_tab_order(const FnEntry& window);
// For the window that the control belongs to.
void fn_rebuild_tab_order_around(const FnEntryRef& control);

void fn_remember_focus_control(const FnEntry& control);
void fn_restore_focus(const FnEntry& window);
// Moves the focus out of a child window that is closing.
void fn_child_window_closing_focus(const FnEntry& child_window);

} // namespace kv
