// The windows in which pop-up menus show. They take no input themselves: the menu loop does.
#pragma once

#include "platform/types.h"

#include <optional>
#include <string_view>
#include <vector>

namespace kv {

// Where on the screen the item with this label (without '&' and shortcut) is: on the window's menu
// bar or, with no window, in the pop-up menu that opened last.
std::optional<RECT> find_menu_item(HWND window, std::string_view label);
// The menus that pop-ups show now, a submenu after the menu it opened from.
std::vector<HMENU> open_popup_menus();

namespace user {

enum class PopupSide { below, beside };

void register_menu_popup_class();
// Opens next to `anchor`, a rectangle on the screen, or on its other side if there is no room.
HWND open_menu_popup(HMENU menu, HWND owner, const RECT& anchor, PopupSide side);

} // namespace user
} // namespace kv
