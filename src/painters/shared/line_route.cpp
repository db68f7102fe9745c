// Routing round windows costs O(segments x windows), a few dozen comparisons for a canvas of tables.
#include "painters/shared/line_route.h"

#include <algorithm>
#include <limits>

namespace kv {
namespace {

// Whether the segment has a point strictly inside the window shrunk by 2 pixels, by clipping the segment's
// parameter range against each axis in turn.
bool crosses(POINT a, POINT b, const RECT& window)
{
    if (std::max(a.x, b.x) <= window.left + 2 || std::min(a.x, b.x) >= window.right - 2
        || std::max(a.y, b.y) <= window.top + 2 || std::min(a.y, b.y) >= window.bottom - 2)
        return false;
    double t0 = 0;
    double t1 = 1;
    const auto clip = [&](int from, int to, int low, int high) {
        const double d = to - from;
        if (d == 0)
            return from > low && from < high;
        double enter = (low - from) / d;
        double leave = (high - from) / d;
        if (enter > leave)
            std::swap(enter, leave);
        t0 = std::max(t0, enter);
        t1 = std::min(t1, leave);
        return t0 < t1;
    };
    return clip(a.x, b.x, window.left + 2, window.right - 2) && clip(a.y, b.y, window.top + 2, window.bottom - 2);
}

// Where a line that leaves `from` sideways turns down towards `lane`: `wanted` pixels out where the way is open.
// A window across a gap narrower than three stubs keeps the turn in the third of the gap next to `from`, at the
// place of the line's `slot` there, so that lines leaving both sides of one gap do not meet in it, and lines
// leaving the same side do not run along each other.
int free_stub(int from, int step, int wanted, int slot, int top, int lane, const std::vector<RECT>& windows)
{
    int gap = std::numeric_limits<int>::max();
    for (const RECT& window : windows) {
        if (window.top >= lane || window.bottom <= top)
            continue;
        const int across = step > 0 ? window.left - from : from - window.right;
        if (across > 0)
            gap = std::min(gap, across);
    }
    if (gap / 3 >= wanted)
        return from + step * wanted;
    constexpr int apart = 3;
    const int places = std::max(1, (gap / 3 - 2) / apart + 1);
    return from + step * std::min(2 + apart * (std::max(slot, 0) % places), std::max(1, gap / 2));
}

} // namespace

bool pdx_line_blocked(const std::vector<POINT>& points, const std::vector<RECT>& windows)
{
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        for (const RECT& window : windows)
            if (crosses(points[i], points[i + 1], window))
                return true;
    return false;
}

std::vector<POINT> pdx_route_under_windows(
    POINT start, int out, POINT end, int in, int stub, int lane_gap, int slot, const std::vector<RECT>& windows)
{
    int bottom = std::max(start.y, end.y);
    for (const RECT& window : windows)
        bottom = std::max(bottom, static_cast<int>(window.bottom));
    const int lane = bottom + lane_gap;
    const int turn = free_stub(start.x, out, stub, slot, std::min(start.y, lane), lane, windows);
    const int back = free_stub(end.x, in, stub, slot, std::min(end.y, lane), lane, windows);
    return {start, {turn, start.y}, {turn, lane}, {back, lane}, {back, end.y}, end};
}

} // namespace kv
