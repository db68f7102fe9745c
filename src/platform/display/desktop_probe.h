// Whether the user's desktop answers, asked without the windowing library: for a program that ends without
// having shown anything, which still says, as opening the display would, that the desktop it was given cannot
// be reached. It costs a connection to the window system's server, a fraction of a millisecond, where opening
// the display takes tens.
#pragma once

namespace kv {

// True when the X server that DISPLAY names accepts a connection, or the Wayland compositor that
// WAYLAND_DISPLAY names is listening: the servers that the windowing library tries, in its order.
bool desktop_answers();

} // namespace kv
