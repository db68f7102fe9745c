// The menu bars of runtime windows.
#pragma once

#include "rtfunc/windows/events.h"

namespace kv {

struct FnWindowCreateParams;

// The last step of a window's creation: its menu bar, accelerators, window list and tool group. A
// sheet without a menu takes its frame's.
void fn_attach_window_menu(const FnEntryRef& window, const FnWindowCreateParams& parameters);
// At the window's end.
void fn_release_window_menu(FnEntry& window);

// For WM_COMMAND, WM_MENUSELECT and WM_INITMENUPOPUP. True when an item's event was fired.
bool fn_dispatch_menu_message(const FnEntry& window, FnMessage message);
// For a sheet's WM_MDIACTIVATE: gives the frame the menu and toolbar of the sheet now active.
void fn_sheet_activated(const FnEntry& sheet, FnMessage message);

// For Show, Hide and Handle: false and none when the object is no item of an open menu.
bool fn_set_menu_item_visible(RtContext& run, ObInstanceRef item, bool visible);
HMENU fn_menu_item_handle(RtContext& run, ObInstanceRef item);

} // namespace kv
