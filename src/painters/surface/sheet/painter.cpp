// The registry's entry for a painting sheet.

#include "painters/surface/sheet/painter.h"

#include "frame/messages.h"
#include "frame/objects/object_records.h"
#include "frame/registry.h"
#include "painters/surface/editing/services.h"

namespace kv {

// Opens the painting sheet behind the Window and User Object buttons. Both buttons name the same
// registered entry and differ in their number, 1 or 0, which picks the painter kind here as the
// mode. The window and its sheet data come first, and only then is the surface made on that sheet.
HWND KVWS_OPENSHEET(HWND, int mode, LPARAM, const void* request, SysPainterContext& context)
{
    const KvwsPainterKind kind = mode == 0 ? KvwsPainterKind::UserObject : KvwsPainterKind::Window;
    const HWND window = KVWS_SHEETCREATE(&context, kind, nullptr, 0);
    KvwsSheet* sheet = window ? sys_sheet_data<KvwsSheet>(&context, window) : nullptr;
    if (!sheet)
        return {};
    const auto* object = static_cast<const PlObjectRequest*>(request);
    // A null request, another open mode or an empty name all end in a new object.
    if (object && object->mode == PlOpenMode::Open && !object->name.empty())
        KVWS_CREATEPAINTSURFACE(*sheet, KvwsSurfaceRequest::Open, object->name, object->library);
    else
        KVWS_CREATEPAINTSURFACE(*sheet, KvwsSurfaceRequest::New);
    return window;
}

void kvws_register_painter()
{
    sys_register_painter_entry({"KVWS_OPENSHEET", KVWS_OPENSHEET});
    sys_register_painter_button(
        {sys_painter_window, "KVWS_OPENSHEET", 1, "Window", "Window!", "Create or modify windows"});
    sys_register_painter_button(
        {sys_painter_user_object, "KVWS_OPENSHEET", 0, "UserObj", "UserObject!", "Create or modify user objects"});
}

} // namespace kv
