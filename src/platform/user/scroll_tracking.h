// Drawing and working a scroll bar, be it a window's own (SB_HORZ, SB_VERT) or a control (SB_CTL).
#pragma once

#include "platform/user/window_tree.h"

namespace kv::user {

// `dc` covers the whole window.
void draw_scroll_bar(HDC dc, Window& window, int bar);
void redraw_scroll_bar(Window& window, int bar);
// Follows a click until the button is released.
void track_scroll_bar(Window& window, int bar, POINT on_screen);
// Sends WM_HSCROLL or WM_VSCROLL to whom the bar works for.
void report_scroll(Window& window, int bar, int code, int position = 0);
void scroll_by_lines(Window& window, int bar, int lines);
// Works the window's own vertical bar. False if it has none.
bool scroll_by_wheel(Window& window, int lines);

void register_scroll_bar_class();

} // namespace kv::user
