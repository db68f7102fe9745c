// Printing a Gridform library entry without opening the painter, into a print job that another runs (the
// object reports), and the painter's own abort dialog.
#pragma once

#include "frame/context.h"
#include "frame/painter_requests.h"

#include <string_view>

namespace kv {

// The modeless "Printing current definition." with its Cancel button, which destroys it.
HWND dav_create_abort_dialog(HWND owner, std::string_view caption);

// 1 when the entry was printed; 0 when it could not be opened.
int DAV_PRINTLIBRARYENTRY(SysPainterContext& context, const DavPrintEntryRequest& request);

// The registry's entry of it: the request is a DavPrintEntryRequest; answers the caller's window when printed.
HWND dav_print_entry_point(HWND caller, int mode, LPARAM value, const void* request, SysPainterContext& context);

} // namespace kv
