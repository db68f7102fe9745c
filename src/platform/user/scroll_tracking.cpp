/*
 * Draws scroll bars, finds which part of one a point is on, and turns mouse input into scroll
 * messages. The drawing and the hit testing both take their rectangles from BarGeometry, so what
 * is seen and what can be clicked agree. A click runs through track_scroll_bar, which follows
 * either the thumb or a repeating part and closes with SB_ENDSCROLL. While that lasts, the
 * window's ScrollState carries the pressed part, the dragged thumb and the tracked position, which
 * the drawing code and the program's handlers read.
 */
#include "platform/user/scroll_tracking.h"

#include "platform/gdi/draw.h"
#include "platform/gdi/scoped.h"
#include "platform/user/frame.h"
#include "platform/user/input.h"
#include "platform/user/look.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/queue.h"
#include "platform/user/scroll_bar.h"
#include "platform/user/system.h"

#include <algorithm>
#include <utility>

namespace kv::user {

namespace {

bool is_vertical(const Window& window, int bar)
{
    return bar == SB_CTL ? window.has(SBS_VERT) : bar == SB_VERT;
}

// A bar's parts, as distances from its start. Its rectangle is from the window's corner.
class BarGeometry {
public:
    // The rectangle and lengths are fixed here while the scroll state is read live, so the
    // tracking code builds a new geometry for each input: a handler may have resized the window or
    // hidden the bar.
    BarGeometry(const Window& window, int bar)
        : state_(window.scroll[bar])
        , vertical_(is_vertical(window, bar))
        , is_enabled_(bar != SB_CTL || !window.has(WS_DISABLED))
    {
        if (bar == SB_CTL)
            rect_ = window.client;
        else if (window.has(vertical_ ? WS_VSCROLL : WS_HSCROLL))
            rect_ = vertical_ ? frame_layout(window).vertical_bar : frame_layout(window).horizontal_bar;
        length_ = vertical_ ? rect_.height() : rect_.width();
        // On a short bar the arrows share the length: with a thickness of 16 and a length of 20
        // each gets 10, and travel() is -16, which leaves no thumb.
        arrow_ = std::min(scroll_bar_width, length_ / 2);
    }

    const RECT& rect() const { return rect_; }
    bool vertical() const { return vertical_; }
    int along(POINT point) const { return vertical_ ? point.y - rect_.top : point.x - rect_.left; }

    bool is_enabled(ScrollPart part) const
    {
        if (!is_enabled_)
            return false;
        if (part == ScrollPart::line_up || part == ScrollPart::line_down)
            return !(state_.disabled_arrows & (part == ScrollPart::line_up ? ESB_DISABLE_LTUP : ESB_DISABLE_RTDN));
        // Thumb and page areas stand or fall together. They need room for the thumb, a range that
        // isn't empty and at least one working arrow; a single disabled arrow leaves them usable.
        return state_.disabled_arrows != ESB_DISABLE_BOTH && travel() >= 0 && span() > 0;
    }

    int thumb_start() const
    {
        // During a drag the thumb stays with the pointer, even if the program doesn't set the
        // position until the button is released.
        if (state_.dragged_thumb)
            return *state_.dragged_thumb;
        const int64_t offset = int64_t{state_.position} - state_.minimum;
        // Half the span is added to round to the nearest pixel. On a bar 138 long with a thickness
        // of 16, travel is 90; position 25 of 0 to 100 gives (2250 + 50) / 100 = 23, so the thumb
        // starts at 39.
        return arrow_ + (span() > 0 ? static_cast<int>((offset * travel() + span() / 2) / span()) : 0);
    }

    // The inner max keeps the bounds in order for std::clamp when the thumb doesn't fit.
    int limited_thumb_start(int start) const { return std::clamp(start, arrow_, arrow_ + std::max(travel(), 0)); }

    int position_at(int start) const
    {
        // The reverse of thumb_start, though not exactly: with 90 pixels for 100 steps, position
        // 25 draws at 39 and 39 reads back as 26. Both ends are exact, so a drag can reach the
        // minimum and the maximum. With no travel the result is the minimum.
        const int64_t offset = travel() > 0 ? ((start - arrow_) * span() + travel() / 2) / travel() : 0;
        return static_cast<int>(state_.minimum + offset);
    }

    RECT rect_of(ScrollPart part) const
    {
        // Without a thumb, its two limits fall together at the first arrow's end: the upper page
        // area and the thumb become empty, and the lower page area covers the whole track.
        const bool has_thumb = is_enabled(ScrollPart::thumb);
        const int thumb = has_thumb ? thumb_start() : arrow_;
        const int thumb_end = has_thumb ? thumb + scroll_bar_width : arrow_;
        // Neighbouring limits enclose one part, so this relies on ScrollPart numbering the parts 1
        // to 5 along the bar. For the bar 138 long with its thumb at 39 they are 0, 16, 39, 55,
        // 122 and 138. Passing none would index before the array.
        const int limits[] = {0, arrow_, thumb, thumb_end, length_ - arrow_, length_};
        const int from = limits[static_cast<int>(part) - 1];
        const int to = limits[static_cast<int>(part)];
        return vertical_ ? RECT{rect_.left, rect_.top + from, rect_.right, rect_.top + to}
                         : RECT{rect_.left + from, rect_.top, rect_.left + to, rect_.bottom};
    }

    ScrollPart part_at(POINT point) const
    {
        using enum ScrollPart;
        for (const ScrollPart part : {line_up, page_up, thumb, page_down, line_down}) {
            if (is_enabled(part) && rect_of(part).contains(point))
                return part;
        }
        return none;
    }

private:
    int travel() const { return length_ - 2 * arrow_ - scroll_bar_width; }
    // 64 bits, because a range from the lowest int to the highest doesn't fit in an int.
    int64_t span() const { return int64_t{state_.maximum} - state_.minimum; }

    const ScrollState& state_;
    bool vertical_;
    bool is_enabled_;
    RECT rect_;
    int length_ = 0;
    int arrow_ = 0;
};

// The default stands for line_down. The thumb doesn't come here, as track_scroll_bar hands it to
// track_thumb.
int code_of(ScrollPart part)
{
    switch (part) {
    case ScrollPart::line_up:
        return SB_LINEUP;
    case ScrollPart::page_up:
        return SB_PAGEUP;
    case ScrollPart::page_down:
        return SB_PAGEDOWN;
    default:
        return SB_LINEDOWN;
    }
}

void track_thumb(Window& window, int bar, POINT grabbed)
{
    ScrollState& state = window.scroll[bar];
    const BarGeometry at_start(window, bar);
    // The distance from the thumb's start to the pointer is kept throughout, so the thumb doesn't
    // jump when grabbed. Caught at 45 with its start at 39, it starts at 54 when the pointer is at
    // 60.
    const int grip = at_start.along(grabbed) - at_start.thumb_start();
    // A click without movement thus ends by reporting the present position, not one left from an
    // earlier drag.
    state.track_position = state.position;
    track_input(window.handle, [&](const MSG& message) {
        if (message.message == WM_MOUSEMOVE) {
            const BarGeometry geometry(window, bar);
            state.dragged_thumb =
                geometry.limited_thumb_start(geometry.along(message.pt - window_origin(window)) - grip);
            redraw_scroll_bar(window, bar);
            const int position = geometry.position_at(*state.dragged_thumb);
            // Several pixels can stand for one position, so only a change is reported. The new
            // value is stored first, for the handler to read through scroll_track_position.
            if (std::exchange(state.track_position, position) != position)
                report_scroll(window, bar, SB_THUMBTRACK, position);
        }
        return message.message == WM_LBUTTONUP ? Tracking::ends : Tracking::goes_on;
    });
    // From here the thumb is placed by the position again. If the handler of SB_THUMBPOSITION
    // doesn't set one, the thumb goes back to where it was.
    state.dragged_thumb.reset();
    report_scroll(window, bar, SB_THUMBPOSITION, state.track_position);
}

// An arrow or a page area repeats for as long as the pointer is on it, so paging stops at the pointer.
void track_repeating_part(Window& window, int bar, ScrollPart part, POINT pointer)
{
    const auto follow_pointer = [&] {
        // The hit test is repeated because paging moves the thumb: once it lies under the pointer,
        // part_at no longer gives the page area. Sliding off the part pauses the repeating and
        // sliding back resumes it.
        const ScrollPart pressed = BarGeometry(window, bar).part_at(pointer) == part ? part : ScrollPart::none;
        if (std::exchange(window.scroll[bar].pressed, pressed) != pressed)
            redraw_scroll_bar(window, bar);
        return pressed == part;
    };
    const auto step = [&] {
        if (follow_pointer())
            report_scroll(window, bar, code_of(part));
    };
    const auto on_input = [&](const MSG& message) {
        // Updates the variable that follow_pointer and step share, so the next repeat judges by
        // the latest place.
        pointer = message.pt - window_origin(window);
        follow_pointer();
        return message.message == WM_LBUTTONUP ? Tracking::ends : Tracking::goes_on;
    };
    // Done before any tracking, so even the shortest click scrolls once.
    step();
    // The first step may have run a modal loop, which has then seen the button go up.
    if (is_key_down(VK_LBUTTON))
        track_input(window.handle, on_input, step);
    window.scroll[bar].pressed = ScrollPart::none;
}

} // namespace

void draw_scroll_bar(HDC dc, Window& window, int bar)
{
    using enum ScrollPart;
    const BarGeometry geometry(window, bar);
    if (geometry.rect().empty())
        return;
    const ScrollPart pressed = window.scroll[bar].pressed;
    const HBRUSH track =
        bar == SB_CTL ? control_brush(window.handle, dc, CTLCOLOR_SCROLLBAR) : GetSysColorBrush(COLOR_SCROLLBAR);
    for (const ScrollPart page : {page_up, page_down})
        FillRect(dc, geometry.rect_of(page), pressed == page ? GetSysColorBrush(COLOR_BTNSHADOW) : track);

    const Arrow back = geometry.vertical() ? Arrow::up : Arrow::left;
    const Arrow forward = geometry.vertical() ? Arrow::down : Arrow::right;
    draw_arrow_button(dc, geometry.rect_of(line_up), back, pressed == line_up, geometry.is_enabled(line_up));
    draw_arrow_button(dc, geometry.rect_of(line_down), forward, pressed == line_down, geometry.is_enabled(line_down));
    if (!geometry.is_enabled(thumb))
        return;
    const RECT face = draw_button_face(dc, geometry.rect_of(thumb), false);
    // Only a control can have the focus for its bar; a window's own bars never show it.
    if (bar == SB_CTL && GetFocus() == window.handle)
        DrawFocusRect(dc, face.inflated(-1, -1));
}

void redraw_scroll_bar(Window& window, int bar)
{
    if (is_visible(window) && !window.has(WS_MINIMIZE))
        draw_scroll_bar(OwnedDC(GetWindowDC(window.handle)), window, bar);
}

// A control reports to its parent and names itself in the high word of lParam. A window's own bar
// reports to that window with 0 there, which lets a handler tell the two apart.
void report_scroll(Window& window, int bar, int code, int position)
{
    const unsigned message = is_vertical(window, bar) ? WM_VSCROLL : WM_HSCROLL;
    if (bar == SB_CTL)
        SendMessage(GetParent(window.handle), message, code, MAKELONG(position, window.handle.value));
    else
        send(window, message, code, MAKELONG(position, 0));
}

void track_scroll_bar(Window& window, int bar, POINT on_screen)
{
    const POINT point = on_screen - window_origin(window);
    const ScrollPart part = BarGeometry(window, bar).part_at(point);
    if (part == ScrollPart::none)
        return;
    if (part != ScrollPart::thumb)
        track_repeating_part(window, bar, part, point);
    else if (is_key_down(VK_LBUTTON))
        track_thumb(window, bar, point);
    redraw_scroll_bar(window, bar);
    report_scroll(window, bar, SB_ENDSCROLL);
}

void scroll_by_lines(Window& window, int bar, int lines)
{
    // For -3 this sends SB_LINEUP three times, then one SB_ENDSCROLL; for 0 just the latter.
    for (int line = 0; line < std::abs(lines); ++line)
        report_scroll(window, bar, lines < 0 ? SB_LINEUP : SB_LINEDOWN);
    report_scroll(window, bar, SB_ENDSCROLL);
}

bool scroll_by_wheel(Window& window, int lines)
{
    if (window.has(WS_VSCROLL))
        scroll_by_lines(window, SB_VERT, lines);
    return window.has(WS_VSCROLL);
}

} // namespace kv::user
