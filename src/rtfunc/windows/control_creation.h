// Makes the windows of control records. The exported routines neither register nor subclass, so a
// painter can use them without a run.
#pragma once

#include "rtfunc/windows/registry.h"

namespace kv {

// The records of a window's or user object's controls, with their windows when there is a parent.
// Nothing when one of them cannot be made.
std::optional<FnRecordList> FN_CTLCREATEALL(RtContext& run, ObInstanceRef container, HWND parent);
// A control's window with its first contents. A drawing object only notes its parent.
bool FN_CTLCREATE(RtContext& run, FnControlRecord& record, HWND parent);

// Release what the records hold. Their windows go with their parent.
void FN_CTLFREE(RtContext& run, FnControlRecord& record);
void FN_CTLFREEALL(RtContext& run, FnRecordList& records);

// For a change of what the platform fixes at creation. The new window takes over the old one's items,
// focus, id and place; on failure the old one stays.
bool fn_recreate_control(const FnEntryRef& control);
bool FN_CTLRECREATE(RtContext& run, HWND control);
// Puts a window made from `replacement` in the place of the control's, which is destroyed.
void fn_replace_control_window(const FnEntryRef& control, FnControlRecord replacement);

// Sends a list box or an edit its tab stops.
void fn_set_tab_stops(const FnControlRecord& record);
// Lets a list box scroll across as far as its widest item reaches.
void fn_update_listbox_extent(const FnControlRecord& list_box);
// The same after one item has been added, without measuring the others again.
void fn_widen_listbox_extent(const FnControlRecord& list_box, std::string_view item);

} // namespace kv
