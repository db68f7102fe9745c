// How the window of a window object comes to be. Its controls are made and its open event runs inside
// WM_CREATE, before it shows, so that script may already have closed it when creation returns.
#pragma once

#include "rtfunc/windows/registry.h"

#include <functional>

namespace kv {

// What the development environment gives a sheet that it hosts.
struct FnHostedSheet {
    HMENU window_menu;
    int tool_group = 0;
};

struct FnWindowCreateParams {
    RtContext& run;
    std::shared_ptr<FnControlRecord> record;
    int window_menu_position = not_found; // on the menu bar, from 0
    std::function<FnHostedSheet(HWND sheet)> creation_callback;
};

// A child, popup or response window without a parent takes the active window. For a response window
// this returns only when the window has closed.
bool fn_open_window(RtContext& run, ObInstanceRef instance, HWND parent);
// `frame_or_sheet` may be the frame or one of its sheets.
bool fn_open_sheet(RtContext& run, ObInstanceRef instance, const FnEntryRef& frame_or_sheet, int window_menu_position,
    sys::SheetPlacement placement);
// The origin and the size may hold CW_USEDEFAULT.
HWND fn_create_sheet(FnWindowCreateParams& parameters, HWND client, POINT origin, SIZE size, std::uint32_t style = 0);

void fn_window_created(HWND window, const CREATESTRUCT& creation);
// True for a window inside an MDI client, even before it has an entry.
bool fn_is_sheet_window(HWND window);

// Enters a control and the controls inside it under their window, and gives them their ids and
// procedures. Answers how many they are.
int fn_register_window_control(FnEntry& window, const std::shared_ptr<FnControlRecord>& control);

// In the state that its attributes ask for, unless it is meant to be hidden.
void fn_show_window(const FnEntry& window);

} // namespace kv
