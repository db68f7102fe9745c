// Scrolling the surface: its bars follow the extent of the bands and objects.
#include "painters/canvas/canvas_state.h"

#include "platform/user/messages.h"
#include "platform/user/paint.h"
#include "platform/user/scroll_bar.h"
#include "platform/user/window.h"

#include <algorithm>
#include <utility>

namespace kv {
namespace {

// Keeps the window's scroll bars and surface.scroll in step with the size of the bands and
// objects. Scroll messages, requests to show an object and changes of size all work out a target
// and pass it to scroll_to, which limits it, stores it, repaints and tells the parent. Callers can
// therefore hand over positions outside the range.
constexpr int line_pixels = 16;
constexpr int margin_pixels = 64; // beyond the rightmost object

SIZE extent(GfdSurface& surface)
{
    const SIZE content = gfd_content_pixels(surface);
    return {content.cx + margin_pixels, content.cy};
}

void scroll_to(GfdSurface& surface, POINT to)
{
    const SIZE size = extent(surface);
    const RECT client = GetClientRect(surface.window);
    // The inner max keeps the upper limit at 0 when the content is smaller than the window;
    // std::clamp needs a limit that isn't below the lower one.
    to.x = std::clamp<int>(to.x, 0, std::max<int>(size.cx - client.right, 0));
    to.y = std::clamp<int>(to.y, 0, std::max<int>(size.cy - client.bottom, 0));
    if (to.x == surface.scroll.x && to.y == surface.scroll.y)
        return;
    surface.scroll = to;
    SetScrollPos(surface.window, SB_HORZ, to.x, true);
    SetScrollPos(surface.window, SB_VERT, to.y, true);
    InvalidateRect(surface.window, nullptr, false);
    notify_parent(surface.window, gfdn_scrolled);
}

int moved(GfdSurface& surface, int bar, WPARAM code, int position, int page)
{
    switch (static_cast<int>(LOWORD(code))) {
    case SB_LINEDOWN:
        return position + line_pixels;
    case SB_LINEUP:
        return position - line_pixels;
    case SB_PAGEDOWN:
        return position + page;
    case SB_PAGEUP:
        return position - page;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        // The drag position is asked for separately, as the high word of wParam has only 16 bits.
        return scroll_track_position(surface.window, bar);
    case SB_TOP:
        return 0;
    case SB_BOTTOM:
        // Simply a very large position, which scroll_to cuts back to the real end.
        return 1 << 24;
    default:
        return position;
    }
}

} // namespace

SIZE gfd_content_pixels(GfdSurface& surface)
{
    // gfd_object_pixels subtracts the scroll, so it is set to zero while measuring and put back
    // before returning; otherwise the width would shrink as the surface scrolls.
    const POINT scrolled = std::exchange(surface.scroll, POINT{0, 0});
    int width = 0;
    for (const GfdObject& object : surface.objects)
        if (!gfd_fills_surface(surface, object)) // which follows the window
            width = std::max<int>(
                width, std::max(gfd_object_pixels(surface, object).right, gfd_object_pixels(surface, object).left));
    const int height = gfd_units_to_pixels_y(surface.window, gfd_surface_height_units(surface));
    surface.scroll = scrolled;
    return {width, height};
}

void gfd_update_scroll_bars(GfdSurface& surface)
{
    const SIZE size = extent(surface);
    const RECT client = GetClientRect(surface.window);
    SetScrollRange(surface.window, SB_VERT, 0, std::max<int>(size.cy - client.bottom, 0), false);
    SetScrollRange(surface.window, SB_HORZ, 0, std::max<int>(size.cx - client.right, 0), false);
    // Brings the scroll back into a range that may have shrunk: with 1000 pixels of content in a
    // window of 600, a scroll of 500 becomes 400. scroll_to returns early if nothing changes, so
    // the bars' positions are set again below.
    scroll_to(surface, surface.scroll);
    SetScrollPos(surface.window, SB_VERT, surface.scroll.y, true);
    SetScrollPos(surface.window, SB_HORZ, surface.scroll.x, true);
}

LRESULT gfd_on_scroll(GfdSurface& surface, unsigned message, WPARAM wParam)
{
    const RECT client = GetClientRect(surface.window);
    POINT to = surface.scroll;
    if (message == WM_VSCROLL)
        to.y = moved(surface, SB_VERT, wParam, to.y, client.bottom);
    else if (message == WM_HSCROLL)
        to.x = moved(surface, SB_HORZ, wParam, to.x, client.right);
    else // the wheel, in lines down
        to.y += static_cast<std::int16_t>(wParam) * line_pixels;
    scroll_to(surface, to);
    return 0;
}

POINT gfd_scroll_position(HWND surface)
{
    return gfd_state(surface).scroll;
}

void gfd_scroll_into_view(HWND window, int object)
{
    GfdSurface& surface = gfd_state(window);
    const GfdObject* found = surface.find(object);
    if (!found)
        return;
    const RECT r = gfd_object_pixels(surface, *found); // in the client area
    const RECT client = GetClientRect(window);
    POINT to = surface.scroll;
    // Moves just far enough to show the edge with 16 pixels to spare: a bottom at 650 in a window
    // of 600 adds 66. An object in full view changes nothing, and scroll_to then returns at once.
    if (r.bottom > client.bottom)
        to.y += r.bottom - client.bottom + line_pixels;
    if (r.top < 0)
        to.y += r.top - line_pixels;
    if (r.right > client.right)
        to.x += r.right - client.right + line_pixels;
    if (r.left < 0)
        to.x += r.left - line_pixels;
    scroll_to(surface, to);
}

} // namespace kv
