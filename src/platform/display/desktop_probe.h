// Whether the user's desktop answers, asked without the windowing library: for a program that ends without
// having shown anything, which still says, as opening the display would, that the desktop it was given cannot
// be reached. It costs a connection to the window system's server, a fraction of a millisecond, where opening
// the display takes tens.
#pragma once

#include <string_view>

namespace kv {

// True when the X server that `x_display` names (as DISPLAY does) accepts a connection, or the Wayland
// compositor that `wayland_display` names (as WAYLAND_DISPLAY does) is listening: the servers that the windowing
// library tries, in its order. An empty name is none.
bool desktop_answers(std::string_view x_display, std::string_view wayland_display);

} // namespace kv
