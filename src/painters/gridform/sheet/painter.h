// What the Gridform painter offers the rest of the environment, registered when the program starts.
#pragma once

namespace kv {

// Registers the painter's sheet (DAV_CREATE), the entries that print a library entry and preview objects
// for other painters, and its painter bar button.
void dav_register_painter();

} // namespace kv
