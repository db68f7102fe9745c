// What the rest of the window system needs of moving, sizing and showing.
#pragma once

#include "platform/display/display.h"
#include "platform/user/window_tree.h"

namespace kv::user {

inline constexpr unsigned keep_rect = SWP_NOMOVE | SWP_NOSIZE;
inline constexpr unsigned keep_order = SWP_NOZORDER | SWP_NOACTIVATE;
inline constexpr unsigned keep_place = keep_rect | keep_order;

// Positions and sizes travel in 16 bits.
RECT limited_rect(POINT origin, SIZE size);
void move_to(Window& window, const RECT& rect, unsigned flags = 0);
// Recalculates and repaints the frame after a change of style, menu or scroll bars.
void refresh_frame(Window& window);
// Sends WM_NCCALCSIZE; gives the client area, from the corner of a window placed at `rect`.
RECT ask_client_area(Window& window, const RECT& rect);
// Sends WM_GETMINMAXINFO.
MINMAXINFO ask_size_limits(Window& window);

void send_size_and_move(Window& window);
// The default handling of WM_WINDOWPOSCHANGED.
void report_new_place(Window& window, const WINDOWPOS& change);

ShowState show_state(const Window& window);
// Minimizes, maximizes or restores, without showing or activating. `rect` overrides the place that
// the new state would take.
void set_show_state(Window& window, ShowState state, std::optional<RECT> rect = std::nullopt);
RECT maximized_rect(Window& window);

} // namespace kv::user
