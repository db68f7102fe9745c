// The Alignment Grid dialog: the grid's steps, whether it shows and snaps, and whether the rulers show.
#pragma once

#include "platform/types.h"

#include <optional>

namespace kv {

struct DavGridSettings {
    bool show = false, snap = false, rulers = false;
    int x = 8, y = 8;
    friend bool operator==(const DavGridSettings&, const DavGridSettings&) = default;
};

// The settings chosen, or none when cancelled.
std::optional<DavGridSettings> dav_grid_dialog(HWND owner, const DavGridSettings& settings);

} // namespace kv
