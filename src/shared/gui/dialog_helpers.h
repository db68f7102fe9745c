// Small services that the dialogs of every library use.
#pragma once

#include <string_view>

#include "platform/types.h"

namespace kv {

// Dialogs open centred; this is for one that has since changed its size.
void SHR_DLG_CENTER(HWND dialog);

// The index of the item that is this text, in any case, or -1.
int SHR_LISTBOX_FIND_EXACT(HWND list, std::string_view text);
int SHR_COMBO_FIND_EXACT(HWND combo, std::string_view text);

} // namespace kv
