// The window's own pictures.
#pragma once

#include "platform/types.h"

namespace kv {

HCURSOR gf_split_cursor();

// The pointing hand of the row focus indicator. The caller deletes it.
HBITMAP gf_create_hand_bitmap(COLORREF background);

} // namespace kv
