// The scrolling of windows and custom user objects that have scroll bars of their own. The range is
// always a hundred lines.
#pragma once

#include "rtfunc/windows/events.h"

namespace kv {

void fn_update_window_scrollbars(FnEntry& container);
// For WM_HSCROLL and WM_VSCROLL.
void fn_scroll_window(FnEntry& container, FnMessage message);

} // namespace kv
