// What the files of the toolbar share among themselves.
//
// Telling the frame anything may run a script that closes it, so whoever goes on afterwards holds
// the toolbar and the group by their shared pointers.
#pragma once

#include "platform/gdi/scoped.h"
#include "rtfunc/toolbars/toolbar.h"

namespace kv {

inline constexpr std::string_view docked_toolbar_class = "kvtoolbar";
inline constexpr std::string_view floating_toolbar_class = "kvtoolbar=";

inline constexpr COLORREF tool_face_color = RGB(192, 192, 192);
inline constexpr COLORREF tool_pressed_color = RGB(224, 224, 224);

// Groups (tool_groups.cpp) and items (tool_items.cpp)
FnToolGroupRef fn_find_tool_group(const FnToolbar& toolbar, int id);
std::vector<FnToolGroupRef> fn_groups_in_window(const FnToolbar& toolbar, HWND window);
// None when nothing shows at that side.
HWND fn_docked_window(const FnToolbar& toolbar, FnToolAlignment side);
// The group of that name that has a window, or null.
FnToolGroupRef fn_shown_tool_group(const FnToolbar& toolbar, std::string_view name);
void fn_notify_frame(const FnToolbar& toolbar, FnToolbarNotice notice, int word, HWND from);
FnToolItem* fn_find_tool_item(FnToolGroup& group, int command);
FnToolItem* fn_tool_item_at(FnToolGroup& group, POINT point);
void fn_redraw_tool_item(const FnToolGroup& group, const FnToolItem& item);
// Lets the frame grey its menu items as it would before showing them; this may run a script.
void fn_bring_menu_up_to_date(const FnToolbar& toolbar);
// Whether the button does nothing now: it is disabled, or the menu item of its command is greyed.
bool fn_menu_disables(const FnToolbar& toolbar, const FnToolItem& item);

// Geometry (toolbar_layout.cpp)
void fn_update_toolbar_metrics(FnToolbar& toolbar);
void fn_layout_toolbar_window(FnToolbar& toolbar, HWND window);
// The size of the group's floating window with as many whole buttons across as fit; five for width 0.
SIZE fn_floating_size(const FnToolbar& toolbar, const FnToolGroup& group, int width);
// Sizes a floating group's window anew for its buttons, starting from this width.
void fn_refit_floating_window(FnToolbar& toolbar, FnToolGroup& group, int width);
// The length that the items take along a docked bar.
int fn_docked_length(const FnToolbar& toolbar, const FnToolGroup& group, bool vertical);
// The close box of a floating window, which is as high as its caption.
RECT fn_close_box();

// Pixels (toolbar_painting.cpp)
// The picture as a button that does nothing shows it.
Owned<HBITMAP> fn_greyed_picture(HBITMAP picture);
void fn_paint_toolbar_window(const FnToolbar& toolbar, HWND window, HDC dc, bool close_box_lit);

// Windows (toolbar_windows.cpp)
HWND fn_create_toolbar_window(FnToolbar& toolbar, const FnToolGroup& group);
LRESULT FN_TOOLBARFIXEDWND(HWND window, unsigned message, WPARAM wParam, LPARAM lParam);
LRESULT FN_TOOLBARFLOATWND(HWND window, unsigned message, WPARAM wParam, LPARAM lParam);

} // namespace kv
