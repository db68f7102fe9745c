// The system's own bitmaps and icons.
#pragma once

#include "platform/gdi/raster_device.h"
#include "platform/kernel/module.h"

namespace kv {

std::optional<Bitmap> stock_bitmap_picture(const ResourceId& id);
std::optional<Surface> stock_icon_picture(const ResourceId& id);

} // namespace kv
