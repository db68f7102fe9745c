// VBX controls. The host is not built yet: every control is the black frame of a library that failed to load.
#include "rtfunc/windows/hosted_controls.h"

#include "platform/controls/static.h"

#include <cstdio>

namespace kv {

std::uint32_t fn_prepare_vbx_uo(RtContext&, FnControlRecord& record, HWND)
{
    std::fputs("korvane: VBX controls are not available yet\n", stderr);
    record.window_class = "static";
    return WS_CHILD | (record.style & WS_VISIBLE) | SS_BLACKFRAME;
}

void fn_vbx_window_created(FnControlRecord&) {}
bool fn_vbx_paints_background(const FnControlRecord&)
{
    return false;
}
HBRUSH fn_vbx_control_color(const FnControlRecord&, HDC)
{
    return {};
}
SystemEventId fn_vbx_event(const FnEntry&, int)
{
    return {};
}
void fn_vbx_field_changed(const FnEntry&, int) {}
void fn_vbx_item_changed(const FnEntry&, int, std::int32_t) {}
void fn_vbx_drag_notify(const FnEntry&, int) {}
std::int32_t fn_vbx_insert_item(const FnEntry&, std::string_view, std::optional<std::int32_t>)
{
    return -1;
}
std::int32_t fn_vbx_delete_item(const FnEntry&, std::int32_t)
{
    return -1;
}
LRESULT fn_reflect_to_vbx(HWND, FnMessage)
{
    return 0;
}

} // namespace kv
