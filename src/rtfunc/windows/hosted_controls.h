// User objects whose windows come from an outside library: external ones and VBX controls.
#pragma once

#include "korvane/vbx.h"
#include "rtfunc/windows/events.h"

namespace kv {

// Load the library, set the record's window class and `library` or `hosted`, and answer the style to
// create the window with. When that fails the window is a black frame.
std::uint32_t fn_prepare_external_uo(RtContext& run, FnControlRecord& record, HWND parent);
std::uint32_t fn_prepare_vbx_uo(RtContext& run, FnControlRecord& record, HWND parent);

// The rest is for records of VBX user objects that have `hosted` set.
void fn_vbx_window_created(FnControlRecord& record);
bool fn_vbx_paints_background(const FnControlRecord& record);
HBRUSH fn_vbx_control_color(const FnControlRecord& record, HDC dc);
// The system event to which the object binds the control's event of that index.
SystemEventId fn_vbx_event(const FnEntry& control, int index);
// After a script's assignment to an attribute, or to an element of one.
void fn_vbx_field_changed(const FnEntry& control, int field);
void fn_vbx_item_changed(const FnEntry& control, int field, std::int32_t element);
// The state is 0 for enter, 1 for leave, 2 for within and 3 for drop.
void fn_vbx_drag_notify(const FnEntry& control, int state);
// The control's own methods, with indexes from 0; without one the item is added. Negative on failure.
std::int32_t fn_vbx_insert_item(const FnEntry& control, std::string_view text, std::optional<std::int32_t> index);
std::int32_t fn_vbx_delete_item(const FnEntry& control, std::int32_t index);

// A VBX control posts its parent this when it gains or loses the focus: wParam is the index of its
// event and lParam its window. The event fires as any other of its events.
inline constexpr unsigned FNM_VBX_FOCUS = KV_VBXM_FOCUS;
void fn_vbx_focus_changed(const FnEntry& parent, FnMessage message);

// Hands a parent's message to the VBX control that it concerns; 0 when there is none.
LRESULT fn_reflect_to_vbx(HWND parent, FnMessage message);
// A parameter, from 1, of the VBX event whose script is running. Negative when there is none.
std::int32_t fn_vbx_event_parm_double(const FnEntry& control, std::int32_t number, double& out);
std::int32_t fn_vbx_event_parm_string(const FnEntry& control, std::int32_t number, std::string& out);

// A run holds its VBX support from before the application's open event until after its last
// window has gone, so that every VBX control of the run finds it.
class FnVbxSupport {
public:
    explicit FnVbxSupport(RtContext& run);
    FnVbxSupport(const FnVbxSupport&) = delete;
    FnVbxSupport& operator=(const FnVbxSupport&) = delete;
    ~FnVbxSupport();

private:
    bool held_;
};
// Runs the message loop with the VBX support prepared, and gives its quit code.
int fn_run_with_vbx(RtContext& run, int (*loop)(RtContext& run));

// The window and painting services that external user objects and VBX controls are given.
const KvUserObjectHost& fn_user_object_host();

} // namespace kv
