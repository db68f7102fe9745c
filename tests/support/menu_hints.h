// What the status line says of each item of a menu, as the user moves down it with the arrow keys.
#pragma once

#include "support/ui_driver.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kv::test {

// Opens the popup of the window's menu bar that is labelled so (without '&') by its Alt key, and gives
// each of its items that is no separator, with the text that `status` reads while it is highlighted: an item that
// opens a submenu, then the submenu's items as "Submenu > Item" where the submenu is not greyed.
std::vector<std::pair<std::string, std::string>> menu_hints(
    UiDriver& ui, HWND window, std::string_view label, const std::function<std::string()>& status);

// The same of an open pop-up menu in which nothing is highlighted yet, which it leaves open.
std::vector<std::pair<std::string, std::string>> popup_hints(
    UiDriver& ui, HMENU popup, const std::function<std::string()>& status);

} // namespace kv::test
