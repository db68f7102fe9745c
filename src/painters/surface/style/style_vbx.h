// A VBX control's style: the runtime's VBX style dialog edits the control's own properties, and the
// surface takes back only the name.
#pragma once

#include "painters/surface/sheet.h"

namespace kv {

// 0 after OK; otherwise the dialog's nonzero answer, with the control and its name unchanged.
int kvws_run_vbx_style_dialog(KvwsSheet& sheet, KvwsControl& control);

} // namespace kv
