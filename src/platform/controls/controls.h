// The standard controls, all together.
#pragma once

#include "platform/controls/button.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/controls/list_box.h"
#include "platform/controls/static.h"

namespace kv {

// Registers BUTTON, STATIC, EDIT, LISTBOX and COMBOBOX. The window layer calls it when it starts.
void register_standard_controls();

} // namespace kv
