// The menu bars of runtime windows, and what scripts do to their items.
//
// A bar belongs to the window that it was built for. A sheet without a menu borrows the bar that its
// frame shows, and falls back on the frame's own when that one goes.
#pragma once

#include "rtfunc/windows/events.h"

namespace kv {

struct FnWindowCreateParams;

// The last step of a window's creation: its menu bar, accelerators, window list and tool group.
void fn_attach_window_menu(const FnEntryRef& window, const FnWindowCreateParams& parameters);
// At the window's end.
void fn_release_window_menu(FnEntry& window);
// Builds the window's bar anew from this menu object, and destroys the one it had if that is another.
// The sheets are listed in the drop-down at `window_list` (from 0), or without it where they were.
bool fn_replace_window_menu(const FnEntryRef& window, ObInstanceRef menu, std::optional<int> window_list);
// Takes the bar and the menu object from a window that is neither a frame nor a sheet.
void fn_remove_menu_bar(FnEntry& window);

// For WM_COMMAND, WM_MENUSELECT and WM_INITMENUPOPUP. True when an item's event was fired.
bool fn_dispatch_menu_message(const FnEntry& window, FnMessage message);
// For a sheet's WM_MDIACTIVATE: gives the frame the menu and toolbar of the sheet now active.
void fn_sheet_activated(const FnEntry& sheet, FnMessage message);

// These change both the menu and the attribute. False and none when the object is no item of an open
// menu; the last two also refuse a hidden item.
HMENU fn_menu_item_handle(RtContext& run, ObInstanceRef item);
bool fn_set_menu_item_visible(RtContext& run, ObInstanceRef item, bool visible);
bool fn_enable_menu_item(RtContext& run, ObInstanceRef item, bool enabled);
bool fn_check_menu_item(RtContext& run, ObInstanceRef item, bool checked);
// After a script's assignment. False for an attribute that cannot change while the menu is open.
bool fn_update_menu_item(RtContext& run, ObInstanceRef item, int field);

} // namespace kv
