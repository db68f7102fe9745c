// Moving and sizing a window by mouse or keyboard. The window follows as it is dragged, and Escape
// puts it back.

#include "platform/user/frame.h"
#include "platform/user/input.h"
#include "platform/user/placement.h"
#include "platform/user/queue.h"

#include <algorithm>

namespace kv::user {

namespace {

constexpr int key_step = 8;

bool is_one_of(int edge, std::initializer_list<int> edges)
{
    return std::ranges::find(edges, edge) != edges.end();
}

RECT sized_rect(RECT rect, int edge, POINT shift, const MINMAXINFO& limits)
{
    const auto width = [&](int wanted) {
        return std::max(std::min(wanted, limits.ptMaxTrackSize.x), limits.ptMinTrackSize.x);
    };
    const auto height = [&](int wanted) {
        return std::max(std::min(wanted, limits.ptMaxTrackSize.y), limits.ptMinTrackSize.y);
    };
    if (is_one_of(edge, {HTLEFT, HTTOPLEFT, HTBOTTOMLEFT}))
        rect.left = rect.right - width(rect.width() - shift.x);
    if (is_one_of(edge, {HTRIGHT, HTTOPRIGHT, HTBOTTOMRIGHT}))
        rect.right = rect.left + width(rect.width() + shift.x);
    if (is_one_of(edge, {HTTOP, HTTOPLEFT, HTTOPRIGHT}))
        rect.top = rect.bottom - height(rect.height() - shift.y);
    if (is_one_of(edge, {HTBOTTOM, HTBOTTOMLEFT, HTBOTTOMRIGHT}))
        rect.bottom = rect.top + height(rect.height() + shift.y);
    return rect;
}

POINT key_shift(int key)
{
    return {key_step * ((key == VK_RIGHT) - (key == VK_LEFT)), key_step * ((key == VK_DOWN) - (key == VK_UP))};
}

// The point by which a child is held stays inside its parent, so the child cannot be lost.
POINT kept_in_parent(const Window& window, POINT point)
{
    const RECT room = RECT::at(client_origin(*window.parent), window.parent->client.size());
    if (window.is_top_level() || room.empty())
        return point;
    return {std::clamp(point.x, room.left, room.right - 1), std::clamp(point.y, room.top, room.bottom - 1)};
}

} // namespace

void track_move_or_size(Window& window, int edge, std::optional<POINT> grabbed)
{
    if (window.has(WS_MAXIMIZE) || !is_visible(window) || (grabbed && !is_key_down(VK_LBUTTON)))
        return;
    const RECT start = window.rect;
    const MINMAXINFO limits = ask_size_limits(window);
    if (!grabbed)
        SetCursor(LoadCursor({}, edge == HTCAPTION ? IDC_SIZE : IDC_SIZENWSE));

    POINT shift;
    track_input(window.handle, [&](const MSG& message) {
        const int key = message.message == WM_KEYDOWN ? message.wParam : 0;
        const POINT before = shift;
        if (key == VK_ESCAPE)
            shift = {};
        else if (key)
            shift = shift + key_shift(key);
        // The release is where the drag ends, though no move to that place was read before it: on a busy
        // machine the last moves may reach us only as the place of the release. Where the child is grabbed is
        // kept in the parent as it is now too: the parent may have moved away from under the pointer since the
        // press, and a pointer that has not moved moves nothing.
        else if (grabbed && (message.message == WM_MOUSEMOVE || message.message == WM_LBUTTONUP))
            shift = kept_in_parent(window, message.pt) - kept_in_parent(window, *grabbed);
        if (shift != before)
            move_to(window, edge == HTCAPTION ? start.moved(shift.x, shift.y) : sized_rect(start, edge, shift, limits));
        const bool is_done = key == VK_ESCAPE || key == VK_RETURN || message.message == WM_LBUTTONUP;
        return is_done ? Tracking::ends : Tracking::goes_on;
    });
    if (!grabbed)
        SetCursor(LoadCursor({}, IDC_ARROW));
}

} // namespace kv::user
