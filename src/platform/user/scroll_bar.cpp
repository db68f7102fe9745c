// The calls that set scroll bars, and the SCROLLBAR control's procedure.

#include "platform/user/scroll_bar.h"

#include "platform/user/input.h"
#include "platform/user/look.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/placement.h"
#include "platform/user/scroll_tracking.h"
#include "platform/user/system.h"

#include <algorithm>
#include <utility>

namespace kv {

using namespace user;

namespace {

// Both directions share one code, so an arrow key works a bar whichever way it lies; report_scroll
// picks WM_VSCROLL or WM_HSCROLL from the bar itself.
constexpr std::pair<int, int> key_codes[] = {
    {VK_UP, SB_LINEUP},
    {VK_LEFT, SB_LINEUP},
    {VK_DOWN, SB_LINEDOWN},
    {VK_RIGHT, SB_LINEDOWN},
    {VK_PRIOR, SB_PAGEUP},
    {VK_NEXT, SB_PAGEDOWN},
    {VK_HOME, SB_TOP},
    {VK_END, SB_BOTTOM},
};

// Guards the index into the window's scroll array: SB_BOTH (3) and negative numbers give null,
// just as an unknown handle does.
WindowRef window_with_bar(HWND handle, int bar)
{
    return bar >= SB_HORZ && bar <= SB_CTL ? find_window(handle) : nullptr;
}

ScrollState state_of(HWND handle, int bar)
{
    const WindowRef window = window_with_bar(handle, bar);
    return window ? window->scroll[bar] : ScrollState{.maximum = 0};
}

// near and far alias two edges of rect, so one piece of code serves both directions. The top and
// left styles share a bit, as do bottom and right. With a thickness of 16, a bottom-aligned bar
// placed from 10 to 100 becomes 84 to 100.
void align_control(Window& control)
{
    RECT rect = control.rect;
    int& near = control.has(SBS_VERT) ? rect.left : rect.top;
    int& far = control.has(SBS_VERT) ? rect.right : rect.bottom;
    if (control.has(SBS_TOPALIGN))
        far = near + scroll_bar_width;
    else if (control.has(SBS_BOTTOMALIGN))
        near = far - scroll_bar_width;
    move_to(control, rect);
}

// The bar goes through redraw_scroll_bar, which takes a DC of the whole window, because
// BarGeometry measures from the window's corner and not from the client area.
void paint_control(Window& control)
{
    const PaintDC dc(control.handle);
    if (control.has(SBS_SIZEBOX))
        fill_solid(dc, control.client_bounds(), GetSysColor(COLOR_BTNFACE));
    else
        redraw_scroll_bar(control, SB_CTL);
}

void on_control_click(Window& control, POINT point)
{
    if (control.has(SBS_SIZEBOX))
        return;
    if (control.has(WS_TABSTOP))
        SetFocus(control.handle);
    // The click arrives in client coordinates and track_scroll_bar takes screen ones. Once a part
    // is being tracked, the call returns after the button is up.
    track_scroll_bar(control, SB_CTL, point + client_origin(control));
}

void on_control_key(Window& control, unsigned message, int pressed)
{
    for (const auto& [key, code] : key_codes) {
        // A held key that repeats WM_KEYDOWN steps again each time, and its release sends a single
        // SB_ENDSCROLL.
        if (key == pressed)
            report_scroll(control, SB_CTL, message == WM_KEYDOWN ? code : SB_ENDSCROLL);
    }
}

LRESULT control_procedure(HWND handle, unsigned message, WPARAM wParam, LPARAM lParam)
{
    const WindowRef control = find_window(handle);
    if (!control)
        return 0;
    switch (message) {
    case WM_CREATE:
        align_control(*control);
        return 0;
    case WM_PAINT:
        paint_control(*control);
        return 0;
    case WM_ENABLE:
    // Being disabled changes which parts draw_scroll_bar shows as usable, and focus adds a
    // rectangle on the thumb.
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        InvalidateRect(handle, nullptr, false);
        return 0;
    case WM_LBUTTONDOWN:
    // CS_DBLCLKS turns the second of two quick presses into this message. Treated as a plain
    // press, it keeps fast clicking on an arrow from losing every other step.
    case WM_LBUTTONDBLCLK:
        on_control_click(*control, MAKEPOINT(lParam));
        return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
        on_control_key(*control, message, wParam);
        return 0;
    case WM_MOUSEWHEEL:
        // The low word is a signed count of lines: 0xFFFF becomes -1, which is one SB_LINEUP.
        scroll_by_lines(*control, SB_CTL, static_cast<int16_t>(wParam));
        return true;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS;
    default:
        return DefWindowProc(handle, message, wParam, lParam);
    }
}

} // namespace

void user::register_scroll_bar_class()
{
    RegisterClass({.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW,
        .lpfnWndProc = control_procedure,
        .hCursor = LoadCursor({}, IDC_ARROW),
        .lpszClassName = "SCROLLBAR"});
}

void SetScrollRange(HWND handle, int bar, int minimum, int maximum, bool redraw)
{
    const WindowRef window = window_with_bar(handle, bar);
    if (!window)
        return;
    ScrollState& state = window->scroll[bar];
    state.minimum = minimum;
    // A maximum below the minimum is raised to it, so 5 and 2 give the range 5 to 5. std::clamp on
    // the next line needs its bounds in order.
    state.maximum = std::max(minimum, maximum);
    state.position = std::clamp(state.position, state.minimum, state.maximum);
    // The new range is already stored here, so a handler that runs because the frame changes reads
    // the new values.
    if (bar != SB_CTL)
        ShowScrollBar(handle, bar, maximum > minimum);
    if (redraw)
        redraw_scroll_bar(*window, bar);
}

void GetScrollRange(HWND window, int bar, int& minimum, int& maximum)
{
    const ScrollState state = state_of(window, bar);
    minimum = state.minimum;
    maximum = state.maximum;
}

int SetScrollPos(HWND handle, int bar, int position, bool redraw)
{
    const WindowRef window = window_with_bar(handle, bar);
    if (!window)
        return 0;
    ScrollState& state = window->scroll[bar];
    // With a range of 0 to 100, asking for 130 stores 100.
    const int before = std::exchange(state.position, std::clamp(position, state.minimum, state.maximum));
    if (redraw)
        redraw_scroll_bar(*window, bar);
    return before;
}

int GetScrollPos(HWND window, int bar)
{
    return state_of(window, bar).position;
}

// Needed when positions pass 16 bits: a thumb at 70000 reaches the scroll message's handler as
// 4464.
int scroll_track_position(HWND window, int bar)
{
    return state_of(window, bar).track_position;
}

void ShowScrollBar(HWND handle, int bar, bool show)
{
    if (bar == SB_CTL) {
        // A control is a window of its own and has no style bit in a frame to switch; SW_SHOWNA
        // shows it without activating it.
        ShowWindow(handle, show ? SW_SHOWNA : SW_HIDE);
        return;
    }
    const WindowRef window = find_window(handle);
    if (!window)
        return;
    const uint32_t before = window->style;
    // SB_BOTH passes both tests and so switches both bits, while SB_HORZ and SB_VERT each fail
    // one.
    window->set_style((bar != SB_VERT ? WS_HSCROLL : 0) | (bar != SB_HORZ ? WS_VSCROLL : 0), show);
    // SetScrollRange comes here on each call for a window's own bar, so the frame is refreshed
    // only when a bar has really come or gone.
    if (window->style != before)
        refresh_frame(*window);
}

bool EnableScrollBar(HWND handle, int bar, unsigned arrows)
{
    if (bar == SB_BOTH) {
        const bool has_changed = EnableScrollBar(handle, SB_HORZ, arrows);
        // The call stands before the || so that the vertical bar is set even when the horizontal
        // one has changed.
        return EnableScrollBar(handle, SB_VERT, arrows) || has_changed;
    }
    const WindowRef window = window_with_bar(handle, bar);
    // The exchange stores the new mask and gives the old one; if they are equal there is nothing
    // to redraw.
    if (!window || std::exchange(window->scroll[bar].disabled_arrows, arrows) == arrows)
        return false;
    redraw_scroll_bar(*window, bar);
    return true;
}

} // namespace kv
