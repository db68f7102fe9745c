// A bitmap file as the print services show it: in black and white, whatever its palette says.
#pragma once

#include "platform/gdi/surface.h"

#include <optional>
#include <string_view>

namespace kv {

// The most frequent palette index is white and the others are black; of two colours, index 1 is white.
// Nothing for a damaged or compressed file, or for one that has not 1, 4 or 8 bits a pixel.
std::optional<Surface> decode_silhouette(std::string_view file);

} // namespace kv
