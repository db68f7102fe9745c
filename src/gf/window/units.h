// Between the definition's units and the pixels of the device in use, zooms included. An instance without a
// window converts for the screen. The way back is not an exact inverse.
#pragma once

#include <cstdint>

namespace kv {

struct GfInstance;

int64_t gf_units_to_pixels_x(const GfInstance& instance, int64_t units);
int64_t gf_units_to_pixels_y(const GfInstance& instance, int64_t units);
int64_t gf_pixels_to_units_x(const GfInstance& instance, int64_t pixels);
int64_t gf_pixels_to_units_y(const GfInstance& instance, int64_t pixels);

// Pixels of the Gridform at its full size, without either zoom.
int64_t gf_full_size_pixels_to_units_x(const GfInstance& instance, int64_t pixels);

// The zoom, and then the preview's.
int64_t gf_zoomed(const GfInstance& instance, int64_t pixels);

// Narrows a coordinate for a RECT. One that lies far outside any window stays outside.
int gf_clamp_pixels(int64_t pixels);

} // namespace kv
