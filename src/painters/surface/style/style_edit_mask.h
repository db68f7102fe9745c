// An edit mask's style is set in the edit-style dialogs' Edit Mask dialog, through an edit-style
// block that carries the control's mask attributes there and back.
#pragma once

#include "painters/surface/sheet.h"

namespace kv {

// IDOK whatever the user chose; the control changes only when confirmed.
int kvws_run_edit_mask_dialog(KvwsSheet& sheet, KvwsControl& control);

} // namespace kv
