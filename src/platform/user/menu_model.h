// The window system's own record of a menu. Private to this folder.
#pragma once

#include "platform/user/frame.h"
#include "platform/user/menu.h"

namespace kv::user {

inline constexpr int no_item = -1;

struct ItemSize {
    int label_width = 0;
    int shortcut_width = 0;
    int height = 0;
};

struct MenuItem {
    bool is_separator() const { return flags & MF_SEPARATOR; }
    bool is_enabled() const { return !(flags & (MF_GRAYED | MF_DISABLED | MF_SEPARATOR)); }
    // The text before and after the tab.
    std::string_view label() const;
    std::string_view shortcut() const;

    unsigned flags = 0;
    uint16_t command = 0;
    HMENU submenu;
    MenuContent content;
    // The MDI client adds items of its own: the list of sheets, and a maximized sheet's buttons.
    HWND sheet;
    CaptionGlyph glyph = CaptionGlyph::none;
    std::optional<ItemSize> size; // once measured
};

struct Menu {
    MenuItem* item_at(int index) { return index >= 0 && index < std::ssize(items) ? &items[index] : nullptr; }

    HMENU handle;
    std::vector<MenuItem> items;
    int selected = no_item;
};

using MenuRef = std::shared_ptr<Menu>;

struct ItemPlace {
    MenuRef menu;
    int index = no_item;

    MenuItem* item() const { return menu ? menu->item_at(index) : nullptr; }
};

// Null for a stale handle.
MenuRef find_menu(HMENU handle);
// The items that lead from `menu` down to the command; empty if it is not there.
std::vector<ItemPlace> path_to_command(HMENU menu, uint16_t command);
// Enables the items that suit the window's style and state.
void update_system_menu(const Window& window);

} // namespace kv::user
