// The small picture that stands for each kind of item in the library painter: folders, libraries
// and the kinds of entry. The tree draws one at the start of every row, and the Include dialog one
// beside each kind's check box.
#pragma once

#include "painters/library/entry_listing.h"
#include "platform/gdi/scoped.h"

namespace kv {

// The pictures are square, this many pixels a side.
inline constexpr int pl_picture_size = 16;

// A new copy of the kind's picture, its grey ground turned into the system colour it is drawn on;
// none when the picture cannot be loaded.
Owned<HBITMAP> pl_kind_picture(PlTreeKind kind, int ground_system_color);

} // namespace kv
