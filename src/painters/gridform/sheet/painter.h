// What the Gridform painter offers the rest of the environment, registered when the program starts.
#pragma once

namespace kv {

// Registers the painter's sheet (DAV_CREATE) and its painter bar button, and gives the graph dialogs the
// Display Formats dialog and the catalog's formats.
void dav_register_painter();

} // namespace kv
