// The brush, pointer, font and icon of a control, and the colours it is painted in. The exported
// routines work from the record alone, so a painter can use them without a run.
#pragma once

#include "rtfunc/windows/registry.h"

namespace kv {

// Each replaces the record's resource by the one that its attributes now ask for.
void fn_create_control_brush(RtContext& run, FnControlRecord& record);
void fn_create_control_cursor(RtContext& run, FnControlRecord& record);
void fn_create_control_font(RtContext& run, FnControlRecord& record, bool redraw);
void fn_create_control_icon(RtContext& run, FnControlRecord& record);

// All that the record's class has.
void FN_CTLRESCREATE(RtContext& run, FnControlRecord& record);
void FN_CTLRESFREE(RtContext& run, FnControlRecord& record);

// The answer to WM_CTLCOLOR: sets the colours and gives the brush, or none for the default.
HBRUSH FN_CTLCOLOR(RtContext& run, const FnControlRecord& record, HDC dc);
// The same for the child that the message names, or for the receiver itself when it names none.
// What shows around a push button or beside a drop-down's field is the parent's background.
HBRUSH fn_ctlcolor_parent_background(HWND child, HWND receiver, HDC dc);

// False when the record has no brush.
bool FN_WNDERASEBKGND(RtContext& run, const FnControlRecord& record, HDC dc);
bool fn_erase_window_background(const FnEntry& entry, HDC dc);

} // namespace kv
