// Which pixels a window may draw on, and the device contexts that are held to them.
#pragma once

#include "platform/user/window_tree.h"

namespace kv::user {

// To be called after any change of place, order, style or visibility: living DCs follow it.
void note_layout_changed();

// What a child takes of its parent's client area, leaving out the siblings in front of it when it
// has WS_CLIPSIBLINGS.
Region footprint_in_parent(const Window& window);
// In client coordinates: what the client area shows, its children included.
Region visible_client_region(Window& window);
// The corner of the client area on the top-level window's surface.
POINT client_origin_on_surface(Window& window);
// A top-level window's pixels, at its present size.
const std::shared_ptr<Surface>& surface_of(Window& top_level);

// A client DC that draws only inside `limit`, which is in client coordinates.
HDC limited_dc(Window& window, const Region& limit);
void release_own_dc(Window& window);

} // namespace kv::user
