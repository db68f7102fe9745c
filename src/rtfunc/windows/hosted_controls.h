// User objects whose windows come from an outside library: external ones and VBX controls.
#pragma once

#include "rtfunc/windows/events.h"

namespace kv {

// Load the library, set the record's window class and `hosted`, and answer the style to create the
// window with. When that fails the window is a black frame.
std::uint32_t fn_prepare_external_uo(RtContext& run, FnControlRecord& record, HWND parent);
std::uint32_t fn_prepare_vbx_uo(RtContext& run, FnControlRecord& record, HWND parent);

// The rest is for records of VBX user objects that have `hosted` set.
void fn_vbx_window_created(FnControlRecord& record);
bool fn_vbx_paints_background(const FnControlRecord& record);
HBRUSH fn_vbx_control_color(const FnControlRecord& record, HDC dc);
// The system event to which the object binds the control's event of that index.
SystemEventId fn_vbx_event(const FnEntry& control, int index);

// Hands a parent's message to the VBX control that it concerns; 0 when there is none.
LRESULT fn_reflect_to_vbx(HWND parent, FnMessage message);

} // namespace kv
