// The Selected Object Status window: a captioned child of the design surface that shows what is selected, with
// its place and size in the definition's units.
#pragma once

#include "painters/gridform/sheet/sheet.h"

namespace kv {

inline constexpr int dav_status_window_id = 12;

HWND dav_create_status_window(DavSheet& sheet);
void dav_refresh_status(DavSheet& sheet);

} // namespace kv
