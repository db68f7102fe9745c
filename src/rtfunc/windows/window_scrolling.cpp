/*
 * Keeps the position of a container's own scroll bars in pixels and moves its contents to match.
 * fn_update_window_scrollbars derives line, page and maximum from the client size or the
 * configured steps and stores them in the container's FnScrollState, one for each direction.
 * fn_scroll_window then reads that state, so it has to be set up before a scroll message can move
 * anything sensibly.
 */
#include "rtfunc/windows/window_scrolling.h"

#include "platform/user/paint.h"
#include "platform/user/scroll_bar.h"
#include "platform/user/window.h"
#include "rtfunc/windows/drawing_objects.h"

#include <algorithm>

namespace kv {
namespace {

constexpr int lines_in_range = 100;
constexpr int default_lines_a_page = 10;

// A line is at least 1 pixel, and a page size outside 1 to 100 lines falls back to 10. A 450 pixel
// client without steps gives a line of 4, a page of 40 and a maximum of 400.
void set_up_bar(HWND window, int bar, FnScrollState& state, int line_pixels, int lines_a_page)
{
    state.line = std::max(line_pixels, 1);
    state.page =
        state.line * (lines_a_page >= 1 && lines_a_page <= lines_in_range ? lines_a_page : default_lines_a_page);
    state.maximum = state.line * lines_in_range;
    state.position = std::min(state.position, state.maximum);
    // The range is set without redrawing, so the bar is drawn just once, with its position.
    SetScrollRange(window, bar, 0, state.maximum, false);
    SetScrollPos(window, bar, state.position, true);
}

// The result may lie outside the range; the caller clamps it. Codes without a case, such as
// SB_THUMBTRACK, keep the position and so scroll nothing.
int wanted_position(HWND window, int bar, const FnScrollState& state, int code)
{
    switch (code) {
    case SB_LINEUP:
        return state.position - state.line;
    case SB_LINEDOWN:
        return state.position + state.line;
    case SB_PAGEUP:
        return state.position - state.page;
    case SB_PAGEDOWN:
        return state.position + state.page;
    case SB_TOP:
        return bar == SB_VERT ? 0 : state.position;
    case SB_BOTTOM:
        return bar == SB_VERT ? state.maximum : state.position;
    case SB_THUMBPOSITION:
        return scroll_track_position(window, bar);
    default:
        return state.position;
    }
}

} // namespace

void fn_update_window_scrollbars(FnEntry& container)
{
    const FnControlRecord& record = *container.record;
    const FnScrollSteps steps =
        container.is_window() ? record.data<FnWindowData>().scroll : record.data<FnUserObjectData>().scroll;
    const HWND window = container.window();
    const SIZE client = GetClientRect(window).size();
    if (window_style(window) & WS_HSCROLL) {
        const int line = steps.units_per_column != 0 ? x_to_pixels(steps.units_per_column) : client.cx / lines_in_range;
        set_up_bar(window, SB_HORZ, container.info.horizontal, line, steps.columns_per_page);
    }
    if (window_style(window) & WS_VSCROLL) {
        const int line = steps.units_per_line != 0 ? y_to_pixels(steps.units_per_line) : client.cy / lines_in_range;
        set_up_bar(window, SB_VERT, container.info.vertical, line, steps.lines_per_page);
    }
}

void fn_scroll_window(FnEntry& container, FnMessage message)
{
    const HWND window = container.window();
    const int bar = message.number == WM_VSCROLL ? SB_VERT : SB_HORZ;
    FnScrollState& state = bar == SB_VERT ? container.info.vertical : container.info.horizontal;
    // A thumb position that fits the message is taken from it, so that a script can send one.
    const bool is_sent_position = message.wParam == SB_THUMBPOSITION && state.maximum <= UINT16_MAX;
    // The message has only 16 bits for a position, so a longer range asks the bar itself: lines of
    // 700 pixels make a maximum of 70000, above 65535.
    const int wanted = is_sent_position ? LOWORD(message.lParam) : wanted_position(window, bar, state, message.wParam);
    const int position = std::clamp(wanted, 0, state.maximum);
    // The old position minus the new one: from 40 to 60 gives -20, which moves the contents up or
    // left.
    const int shift = std::exchange(state.position, position) - position;
    if (shift == 0)
        return;
    const POINT distance = bar == SB_VERT ? POINT{0, shift} : POINT{shift, 0};
    // Drawing objects have no windows for ScrollWindow to move, so they are shifted first and the
    // repaint finds them in their new places.
    fn_scroll_drawing_objects(container, distance);
    ScrollWindow(window, distance.x, distance.y, nullptr, nullptr);
    SetScrollPos(window, bar, position, true);
    UpdateWindow(window);
}

} // namespace kv
