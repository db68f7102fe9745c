// Draws menus.
#pragma once

#include "platform/user/menu_layout.h"
#include "platform/user/window_tree.h"

namespace kv::user {

// `place` is from the window's corner, and includes the line under the bar.
void draw_menu_bar(HDC dc, const Window& window, const RECT& place);
void draw_popup_menu(HDC dc, Menu& menu, HWND owner);

} // namespace kv::user
