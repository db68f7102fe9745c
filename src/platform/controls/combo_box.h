// The COMBOBOX class: a field over a list. Items are passed as to a list box. The height that a
// drop-down is given includes its list; the window itself shrinks to the field.
#pragma once

#include "platform/user/control_messages.h"

#include <string>

namespace kv {

// Adding gives the index of the item.
int combo_add(HWND combo, std::string_view text);
int combo_insert(HWND combo, int index, std::string_view text);
std::string combo_text(HWND combo, int index);
// The parts: no edit for CBS_DROPDOWNLIST.
HWND combo_edit(HWND combo);
HWND combo_list(HWND combo);

} // namespace kv
