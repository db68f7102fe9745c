// Ties the items of menu objects to the menus built from them.
//
// Command ids of different bars may coincide, so a command is always looked up in one bar. An item
// has two entries while it shows both in a bar and in a pop-up.
#pragma once

#include "rtfunc/windows/registry.h"

namespace kv {

inline constexpr int fn_lowest_menu_command = 500;

struct FnMenuItemInfo {
    std::string text;
    bool visible = false;
    bool enabled = false;
    bool checked = false;
    std::uint16_t shortcut = 0;
    std::vector<ObInstanceRef> sub_items;
};

struct FnMenuEntry {
    ObInstanceRef item;
    HWND window;
    HMENU menu;      // that holds it; none inside a hidden item
    HMENU drop_down; // its own, if it shows and has sub-items
    int command = 0; // 0 for a separator and for an item with sub-items
    bool top_level = false;
    FnMenuItemInfo info;
};

using FnMenuEntryRef = std::shared_ptr<FnMenuEntry>;

// A menu bar or a pop-up, with an entry for every item, hidden ones too.
struct FnBuiltMenu {
    HWND window;
    HMENU handle;
    bool is_pop_up = false;
    std::vector<FnMenuEntryRef> entries;
};

using FnBuiltMenuRef = std::shared_ptr<FnBuiltMenu>;

struct FnMenuRegistry {
    std::vector<FnBuiltMenuRef> menus;
};

void fn_register_menu(RtContext& run, FnBuiltMenuRef menu);
void fn_unregister_menu(RtContext& run, const FnBuiltMenuRef& menu);
void fn_remove_window_menus(RtContext& run, HWND window);

// The command id that a new bar starts with, and one above all in use for a new pop-up.
int fn_first_bar_command(RtContext& run);
int fn_first_pop_up_command(RtContext& run);

// These answer null when there is none.
FnBuiltMenuRef fn_find_menu_bar(RtContext& run, HMENU bar);
// In the pop-ups that are open over the window, then in its bar.
FnMenuEntryRef fn_find_menu_command(const FnEntry& window, int command);
FnMenuEntryRef fn_find_menu_popup(RtContext& run, HMENU drop_down);
FnMenuEntryRef fn_find_menu_entry(RtContext& run, ObInstanceRef item);
// Oldest first.
std::vector<FnMenuEntryRef> fn_find_menu_entries(RtContext& run, ObInstanceRef item);

} // namespace kv
