// The way of a line that a painter draws on its canvas between two of the windows that stand on it, such as a
// join line between two tables. The windows are drawn over the canvas, so a line that runs behind one of
// them seems to end, or to meet a row, where it does not; such a line goes round under all of them instead.
#pragma once

#include "platform/types.h"

#include <vector>

namespace kv {

// Whether the polyline runs through one of the windows; running along or up to an edge does not count.
bool pdx_line_blocked(const std::vector<POINT>& points, const std::vector<RECT>& windows);

// The way round under the windows: from start sideways (to the right with out 1, to the left with -1) by stub,
// or, with a window standing closer than three stubs, to the place of the line's slot in the third of the gap
// next to it, down to the lane lane_gap below the lowest window, along it, and up the same way into end, which it
// enters from the side `in` (1 from the right, -1 from the left). Lines of different slots stay apart in a gap.
std::vector<POINT> pdx_route_under_windows(
    POINT start, int out, POINT end, int in, int stub, int lane_gap, int slot, const std::vector<RECT>& windows);

} // namespace kv
