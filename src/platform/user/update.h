// What the rest of the window system needs of update regions.
#pragma once

#include "platform/user/queue.h"
#include "platform/user/window_tree.h"

namespace kv::user {

// `area` is in client coordinates and `flags` are RDW_ flags.
void invalidate(Window& window, const Region& area, unsigned flags);
// With its frame and all its descendants.
void invalidate_whole(Window& window);
void invalidate_frame(Window& window);
void set_redraw(Window& window, bool redraws);

// Parents come before their children, and siblings from front to back. Frames are painted on the way.
std::optional<MSG> next_paint_message(const MessageFilter& filter, bool remove);
LRESULT send_paint(Window& window);
// The class's background brush, or none.
HBRUSH background_brush(const Window& window);

} // namespace kv::user
