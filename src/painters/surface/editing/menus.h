// The sheet menus of the surface's painters and what the sheet does to them beyond their resources:
// the bitmap items of Align, Space and Size, the enabling of items whenever the menu opens, the two
// ids of the Script command, the sheet's title, where the two toolbars stand, and horizontal scrolling.
#pragma once

#include "painters/surface/sheet.h"

namespace kv {

inline constexpr int kvws_user_object_menu = 5000;
inline constexpr int kvws_window_menu = 5001;
inline constexpr int kvws_user_object_keys = 3300;
inline constexpr int kvws_window_keys = 3301;

// The menus and accelerator tables as resources of the module, for the frame to load with the sheet.
void kvws_register_sheet_menus(HINSTANCE module);

// Puts the Align, Space and Size bitmaps into the Edit menu of the sheet's menu.
void kvws_build_menu_bitmaps(KvwsSheet& sheet, HMENU menu);
void kvws_free_menu_bitmaps(KvwsSheet& sheet);
// Enables the items of the sheet's menu as it opens (WM_INITMENU).
void kvws_init_menu(KvwsSheet& sheet, HMENU menu);
// 1416 when the class has scripts, else 1414; the menu item and the toolbar button follow.
int kvws_set_script_command(KvwsSheet& sheet, bool has_scripts);
void kvws_set_sheet_title(KvwsSheet& sheet, std::string_view name, std::string_view ancestor = {});
void kvws_set_toolbar_placement(KvwsSheet& sheet, int command);
// Checks the Options menu's items of the bars' present placements, as a new sheet finds them.
void kvws_check_toolbar_placements(const KvwsSheet& sheet);
// The frame hid the text style bar, which the sheet's menu has no item for.
void kvws_hide_style_bar(KvwsSheet& sheet);
void kvws_check_popup_item(KvwsSheet& sheet, int command, bool on);
// Grays the whole menu but the Design menu's tab order items while the tab order is edited.
void kvws_menus_for_tab_order(KvwsSheet& sheet, bool entering);

int kvws_scroll_surface_horz(KvwsSheet& sheet, int code, int position);

} // namespace kv
