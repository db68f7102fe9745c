// The toolbar of a runtime MDI frame, which also lays out the frame's client area.
//
// Every menu item that names a picture is a button. The frame's menu gives the frame bar; the menus of
// its sheets give sheet bars, which share one place. What the user does to a bar is written back into
// the attributes of its windows.
#pragma once

#include "rtfunc/windows/events.h"

namespace kv {

struct FnBuiltMenu;
struct FnMenuEntry;

void fn_attach_frame_toolbar(const FnEntry& frame, int control_count);
// After the frame's size has changed.
void fn_frame_resized(const FnEntry& frame);
void fn_activate_frame_toolbar(const FnEntry& frame, bool active);
// A WM_COMMAND from a child that is no control.
void fn_toolbar_notify(const FnEntry& frame, FnMessage message);

// True for a frame that places its MDI client itself, and so needs to know what the bars leave.
bool fn_frame_has_toolbar(const FnEntry& window);
// The pixels that docked toolbars take at one side.
int fn_get_toolbar_extent(const FnEntry& frame, sys::ToolBarAlignment side);

// Gives a frame or a sheet the buttons of its new bar, and a tool group if it needs one.
void fn_add_menu_toolitems(FnEntry& window, const FnBuiltMenu& bar);
void fn_replace_sheet_tool_group(const FnEntry& sheet);
void fn_destroy_window_tool_group(FnEntry& window);

// The menu item of the button whose message the window is handling, or no_instance. It is to be
// forgotten before a script runs, which may cause menu messages of its own.
ObInstanceRef fn_toolbar_menu_item_at_cursor(const FnEntry& window);
void fn_forget_toolbar_menu_item(const FnEntry& window);

// After a script's assignment to a toolbar attribute.
void fn_update_menu_tool_item(RtContext& run, const FnMenuEntry& entry, int field);
void fn_update_window_toolbar(const FnEntry& window, int field);
void fn_update_application_toolbar(RtContext& run, int field);

} // namespace kv
