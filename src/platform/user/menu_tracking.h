// The ways into the menu loop. Each returns when the menu has closed and its command is posted.
#pragma once

#include "platform/user/window_tree.h"

namespace kv::user {

void track_menu_bar_by_mouse(Window& window, POINT on_screen);
// With no click, as the keyboard opens it.
void track_system_menu(Window& window, std::optional<POINT> click);
// Alt with a character, or alone (0), typed into this window. A blank opens the top-level window's
// system menu, and a hyphen that of the child window around it.
void track_menu_by_key(Window& window, char character);

} // namespace kv::user
