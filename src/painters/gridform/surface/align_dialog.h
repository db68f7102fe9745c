// The Align Selected Objects dialog: an edge or centre line to line the selection up on, and for each member
// either its place as it is or a gap after the one before it.
#pragma once

#include "platform/types.h"

#include <functional>
#include <optional>

namespace kv {

struct DavAlignChoice {
    int command = 0; // 3076 to 3081, as the Align Objects items
    std::optional<int> gap_pixels;
};

// Each Apply, and OK, hand their choice to `apply`. True when closed with OK.
bool dav_align_dialog(HWND owner, const std::function<void(const DavAlignChoice&)>& apply);

} // namespace kv
