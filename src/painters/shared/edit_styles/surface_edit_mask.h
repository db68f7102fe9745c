// Lends the window-painting surface the Edit Mask dialog, for its EditMask controls.
#pragma once

namespace kv {

void dav_register_surface_edit_mask();

} // namespace kv
