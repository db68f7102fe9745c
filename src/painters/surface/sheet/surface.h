// The painting surface's window class and the parts of opening that other parts of the surface share.
#pragma once

#include "painters/surface/sheet.h"

namespace kv {

inline constexpr std::string_view kvws_surface_class = "kvwssurface030";
inline constexpr std::string_view kvws_painter_class = "kvwspainter030";
inline constexpr std::string_view kvws_toolbar_class = "kvwstoolbar030";

// Releases the painted object's group and its ancestor's.
void kvws_unlock_object_groups(KvwsSheet& sheet);
// Empties the selection and frees every node, unlocking their groups.
void kvws_free_all_controls(KvwsSheet& sheet);

} // namespace kv
