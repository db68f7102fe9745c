// Turns the tree of a menu object into menus and an accelerator table.
#pragma once

#include "rtfunc/windows/menu_registry.h"

namespace kv {

FnMenuItemInfo FN_FIELDGETMN(ObContext& context, ObInstanceRef item);
// The MF_ flags that show an item as it is.
unsigned fn_menu_flags(const FnMenuItemInfo& info);

// With no window the bar is not registered, and no run need be active.
HMENU FN_MENUBARCREATE(RtContext& run, ObInstanceRef menu, HWND window);
// The item's sub-items as a registered pop-up; null when the item is hidden.
FnBuiltMenuRef fn_build_pop_up_menu(RtContext& run, ObInstanceRef item, HWND window);
// None when no command item has a shortcut.
HACCEL fn_build_accelerators(const FnBuiltMenu& bar);

} // namespace kv
