// The toolbar of a run's MDI frame, which also lays out the frame's client area.
#pragma once

#include "rtfunc/windows/events.h"

namespace kv {

// Makes the run's toolbar, or hands it to this frame.
void fn_attach_frame_toolbar(const FnEntry& frame, int control_count);
// After the frame's size has changed.
void fn_frame_resized(const FnEntry& frame);
void fn_activate_frame_toolbar(const FnEntry& frame, bool active);
// A WM_COMMAND from a child that is no control.
void fn_toolbar_notify(const FnEntry& frame, FnMessage message);

bool fn_frame_has_toolbar(const FnEntry& window);
// The pixels that docked toolbars take at one side.
int fn_get_toolbar_extent(RtContext& run, sys::ToolBarAlignment side);

// A new bitmap of the stock picture of that name ("Open!", or pressed "Open%"); none when there is none.
HBITMAP fn_load_stock_picture(std::string_view name);

} // namespace kv
