// The standard controls, all together.
#pragma once

#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/controls/list_box.h"
#include "platform/user/control_messages.h"

namespace kv {

// Registers BUTTON, STATIC, EDIT, LISTBOX and COMBOBOX. The window manager calls it when its class table
// is first used.
void register_standard_controls();

} // namespace kv
