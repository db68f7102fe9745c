// The source of menu objects and MDI frames, for tests.
#pragma once

#include "support/app_fixture.h"

namespace kv::test {

// The item's text is its name without "m_", unless the attributes give one. Clicking it notes
// "menu.item", unless it has sub-items or a script of its own.
struct MenuItemSource {
    std::string name;
    std::string attributes = {};
    std::vector<MenuItemSource> items = {};
    std::string clicked = {};
};

ObjectSource menu_source(const std::string& name, const std::vector<MenuItemSource>& items);

// "w_frame", with a MicroHelp line and the menu "m_frame".
ObjectSource frame_source(std::vector<ControlSource> more_controls = {}, const std::vector<EventScript>& events = {});
// A window of 480 by 320 pixels with this menu.
std::string window_with_menu(std::string_view menu);

} // namespace kv::test
