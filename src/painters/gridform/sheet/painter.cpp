/*
 * Registers the Gridform painter's entry points and its painter bar button under the names by
 * which they are called. Only the preview entry needs an adapter, which unpacks the request and
 * writes the description back into it.
 */
#include "painters/gridform/sheet/painter.h"

#include "frame/messages.h"
#include "frame/painter_requests.h"
#include "frame/registry.h"
#include "painters/gridform/entries/preview_entry.h"
#include "painters/gridform/entries/print_entry.h"
#include "painters/gridform/sheet/sheet.h"

namespace kv {
namespace {

HWND preview_objects_entry_point(HWND caller, int, LPARAM, const void* request, SysPainterContext& context)
{
    const auto* asked = static_cast<const PgfPreviewObjectsRequest*>(request);
    if (!asked)
        return {};
    const HWND parent = caller ? caller : context.frame;
    asked->description = PGFPREVIEWOBJECTS(parent, asked->libraries, asked->entry);
    // The caller's request carries the real result; the returned window only signals success, and
    // is empty when there is no description.
    return asked->description ? parent : HWND{};
}

} // namespace

void dav_register_painter()
{
    sys_register_painter_entry({"DAV_CREATE", DAV_CREATE});
    sys_register_painter_entry({"DAV_PRINTLIBRARYENTRY", dav_print_entry_point});
    sys_register_painter_entry({"PGFPREVIEWOBJECTS", preview_objects_entry_point});
    sys_register_painter_button(
        {sys_painter_gridform, "DAV_CREATE", 0, "Gridform", "Gridform!", "Create or modify Gridform objects"});
}

} // namespace kv
