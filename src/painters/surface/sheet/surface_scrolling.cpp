// Scrolling the surface inside the painter window: a position is a quarter of the scroll bar's thumb.

#include "painters/surface/editing/menus.h"
#include "painters/surface/sheet/surface_window.h"

#include "platform/user/paint.h"
#include "platform/user/scroll_bar.h"
#include "platform/user/system.h"
#include "platform/user/window.h"

#include <algorithm>

namespace kv {
namespace {

// Turns a scroll bar request into a new thumb position and moves the surface window to match. The
// vertical and horizontal functions share one calculation of the position, then place the surface
// relative to its unscrolled origin. They return the position in force, or 0 while either window
// is absent.
constexpr int page_positions = 20;

// Line and page steps stop at the ends of the range. With a range of 0 to 50, a page down from 40
// gives 50, not 60. Any other code, such as the end of scrolling, keeps the present position, so
// the callers move nothing.
int scrolled_position(HWND painter, int bar, int code, int position)
{
    int minimum = 0;
    int maximum = 0;
    GetScrollRange(painter, bar, minimum, maximum);
    const int now = GetScrollPos(painter, bar);
    switch (code) {
    case SB_LINEUP:
        return std::max(minimum, now - 1);
    case SB_LINEDOWN:
        return std::min(maximum, now + 1);
    case SB_PAGEUP:
        return std::max(minimum, now - page_positions);
    case SB_PAGEDOWN:
        return std::min(maximum, now + page_positions);
    case SB_THUMBPOSITION:
        return std::clamp(position, minimum, maximum);
    default:
        return now;
    }
}

} // namespace

int kvws_scroll_surface_vert(KvwsSheet& sheet, int code, int position)
{
    const HWND painter = sheet.painter_window;
    if (!painter || !sheet.surface)
        return 0;
    const int now = GetScrollPos(painter, SB_VERT);
    const int next = scrolled_position(painter, SB_VERT, code, position);
    if (next == now)
        return now;
    SetScrollPos(painter, SB_VERT, next, true);
    const RECT place = window_rect_in_parent(sheet.surface);
    const int unit = GetSystemMetrics(SM_CYVTHUMB) / 4;
    // The place is counted from the origin, so steps cannot add up errors. With a thumb of 16 the
    // unit is 4, and position 5 puts the top 20 pixels above the origin.
    MoveWindow(sheet.surface, place.left, sheet.surface_origin.y - next * unit, place.width(), place.height(), true);
    UpdateWindow(painter);
    return next;
}

int kvws_scroll_surface_horz(KvwsSheet& sheet, int code, int position)
{
    const HWND painter = sheet.painter_window;
    if (!painter || !sheet.surface)
        return 0;
    const int now = GetScrollPos(painter, SB_HORZ);
    const int next = scrolled_position(painter, SB_HORZ, code, position);
    if (next == now)
        return now;
    SetScrollPos(painter, SB_HORZ, next, true);
    const RECT place = window_rect_in_parent(sheet.surface);
    const int unit = GetSystemMetrics(SM_CXHTHUMB) / 4;
    MoveWindow(sheet.surface, sheet.surface_origin.x - next * unit, place.top, place.width(), place.height(), true);
    UpdateWindow(painter);
    UpdateWindow(sheet.surface);
    return next;
}

} // namespace kv
