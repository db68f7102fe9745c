// The Extended Bitmap Definition dialog of a picture object: its name, its file, whether it shows inverted,
// and whether it takes the picture's own size. A picture without a file asks for one first.
#pragma once

#include "painters/gridform/model.h"
#include "painters/gridform/objects/edit_style_command.h"

#include <functional>

namespace kv {

// Units of a picture's own size in pixels, across and down.
using DavPixelsToUnits = std::function<std::pair<std::int32_t, std::int32_t>(int width, int height)>;

// 1 when confirmed; the object then holds what was chosen.
int dav_bitmap_dialog(
    DavGridformModel& model, int object_id, const DavDialogEnvironment& where, const DavPixelsToUnits& to_units);

} // namespace kv
