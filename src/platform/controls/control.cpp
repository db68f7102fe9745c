// The behaviour common to the standard controls, and the registration of their classes.
#include "platform/controls/control.h"

#include "platform/controls/combo_control.h"
#include "platform/controls/controls.h"
#include "platform/controls/edit_control.h"
#include "platform/gdi/font.h"
#include "platform/gdi/scoped.h"
#include "platform/kernel/mul_div.h"
#include "platform/user/input.h"
#include "platform/user/message_queue.h"
#include "platform/user/paint.h"
#include "platform/user/scroll_bar.h"
#include "platform/user/window_class.h"

#include <algorithm>

namespace kv {
namespace {

// Far from the ids that subclasses choose.
constexpr unsigned drag_timer = 0xFFF0;
constexpr unsigned drag_interval = 60;

// Runs on the timer that begin_drag sets. If the capture has gone elsewhere without end_drag, the
// timer stops itself here.
void repeat_mouse_move(HWND window, unsigned, unsigned, uint32_t)
{
    if (GetCapture() != window) {
        KillTimer(window, drag_timer);
        return;
    }
    const POINT point = map_point({}, window, GetCursorPos());
    // Inside the client area real mouse messages do the work. Outside, a pointer that is held
    // still sends none, so the move is made up from its present place.
    if (!GetClientRect(window).contains(point))
        SendMessage(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELONG(point.x, point.y));
}

} // namespace

LRESULT Control::handle(unsigned message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SETFONT:
        // The font is stored first, because font_changed overrides measure with it.
        font_ = HFONT{wParam};
        font_changed();
        if (lParam)
            invalidate();
        return 0;
    case WM_GETFONT:
        return font_.value;
    case WM_ENABLE:
        invalidate();
        return 0;
    // Nothing is erased beforehand, so each control's paint has to fill its own background.
    case WM_ERASEBKGND:
        return true;
    case WM_PAINT: {
        const PaintDC dc(window_);
        // Declared after the PaintDC and so destroyed before it: the state is restored while the
        // DC is still valid, whatever paint selected or clipped.
        const SavedDC saved(dc);
        SelectObject(dc, font());
        paint(dc, dc.area());
        return 0;
    }
    default:
        return DefWindowProc(window_, message, wParam, lParam);
    }
}

// Until a WM_SETFONT names a font the system font is used, though WM_GETFONT goes on answering 0.
HFONT Control::font() const
{
    return font_ ? font_ : GetStockObject(SYSTEM_FONT);
}

// Measures on a DC of no particular window, so it works outside painting. Neither value falls
// below 1, which keeps sizes derived from them from being zero.
Control::FontCell Control::font_cell() const
{
    const ClientDC dc({});
    const Selected use_font{dc, font()};
    const TEXTMETRIC metrics = GetTextMetrics(dc);
    return {std::max(1, metrics.tmHeight), std::max(1, metrics.tmAveCharWidth)};
}

void Control::invalidate() const
{
    InvalidateRect(window_, nullptr, true);
}

void Control::invalidate(const RECT& area) const
{
    InvalidateRect(window_, &area, true);
}

void Control::set_scroll_bar(int bar, int position, int last, bool stays) const
{
    // A range of 0 to 0 would hide the bar. One that stays gets 0 to 1 instead, and is disabled at
    // the end because `last` is 0.
    const int wanted = stays ? std::max(last, 1) : last;
    int minimum = 0;
    int maximum = 0;
    GetScrollRange(window_, bar, minimum, maximum);
    const bool shows = has_style(bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL);
    // The range is set again only if it or the bar's visibility has to change, which spares
    // needless redrawing. SetScrollRange does not redraw, as SetScrollPos does so right after.
    if (maximum != wanted || shows != (wanted > 0)) {
        SetScrollRange(window_, bar, 0, wanted, false);
        SetScrollPos(window_, bar, position, true);
    } else if (GetScrollPos(window_, bar) != position) {
        SetScrollPos(window_, bar, position, true);
    }
    EnableScrollBar(window_, bar, last > 0 ? ESB_ENABLE_BOTH : ESB_DISABLE_BOTH);
}

// The result is not held to the range: a line up from 0 is negative and SB_BOTTOM gives INT32_MAX.
// The caller has to clamp it.
int Control::scrolled_position(int bar, int code, LPARAM detail, int position, int line, int page) const
{
    switch (code) {
    case SB_LINEUP:
        return position - line;
    case SB_LINEDOWN:
        return position + line;
    case SB_PAGEUP:
        return position - page;
    case SB_PAGEDOWN:
        return position + page;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: {
        // The message has only 16 bits of a position that the bar itself may know whole.
        const int tracked = scroll_track_position(window_, bar);
        // At position 70000 the message carries 4464, which matches the low word of what the bar
        // knows, so 70000 is used. If they differ, the message's own value counts.
        return LOWORD(tracked) == LOWORD(detail) ? tracked : LOWORD(detail);
    }
    case SB_TOP:
        return 0;
    case SB_BOTTOM:
        return INT32_MAX;
    default:
        return position;
    }
}

// The capture is what keeps the timer going, since repeat_mouse_move stops it once another window
// has the capture.
void Control::begin_drag() const
{
    SetCapture(window_);
    SetTimer(window_, drag_timer, drag_interval, repeat_mouse_move);
}

void Control::end_drag() const
{
    KillTimer(window_, drag_timer);
    // The capture may already be another window's, and releasing that would break off its work.
    if (GetCapture() == window_)
        ReleaseCapture();
}

std::string text_from(LPARAM lParam)
{
    return lParam ? from_lparam<const char>(lParam) : "";
}

// copy returns the number of characters written, which is where the terminator goes. A null buffer
// receives nothing, but the length is still returned, without the terminator.
LRESULT copy_text_to(LPARAM buffer, std::string_view text)
{
    if (char* to = from_lparam<char>(buffer))
        to[text.copy(to, text.size())] = '\0';
    return std::ssize(text);
}

// Four units make one average character, so a stop at 32 with characters 7 wide lies at 56 pixels.
// A null pointer gives no stops, whatever the count says.
std::vector<int> tab_stops_from(WPARAM count, LPARAM stops, int average_width)
{
    constexpr int dialog_units_per_character = 4;
    std::vector<int> pixels;
    for (int units : std::span(from_lparam<const int>(stops), stops ? count : 0))
        pixels.push_back(MulDiv(units, average_width, dialog_units_per_character));
    return pixels;
}

void register_standard_controls()
{
    struct ControlClass {
        std::string_view name;
        WNDPROC procedure;
        unsigned style;
        int cursor;
    };
    // The controls lay out their contents by their size, so a change of either dimension repaints
    // the whole window.
    constexpr unsigned redraws = CS_HREDRAW | CS_VREDRAW;
    // The classes that use control_procedure get their Control object with the first message that
    // finds none. A combo box's list has a class name of its own but the same ListControl behind
    // it.
    constexpr ControlClass classes[] = {
        {"Button", button_procedure, redraws | CS_DBLCLKS, IDC_ARROW},
        {"Static", static_procedure, redraws | CS_DBLCLKS, IDC_ARROW},
        {"Edit", control_procedure<EditControl>, redraws | CS_DBLCLKS, IDC_IBEAM},
        {"ListBox", control_procedure<ListControl>, redraws | CS_DBLCLKS, IDC_ARROW},
        {"ComboBox", control_procedure<ComboControl>, redraws | CS_DBLCLKS, IDC_ARROW},
        {combo_list_class, control_procedure<ListControl>, redraws | CS_DBLCLKS, IDC_ARROW},
    };
    for (const ControlClass& control : classes) {
        // CS_GLOBALCLASS lets every module of the process create these windows, not just the one
        // that registers them.
        RegisterClass({.style = control.style | CS_GLOBALCLASS,
            .lpfnWndProc = control.procedure,
            .hCursor = LoadCursor({}, control.cursor),
            .lpszClassName = std::string(control.name)});
    }
}

namespace {

// Hands the registration to the window manager when the library is loaded.
const struct StandardControlsRegistration {
    StandardControlsRegistration() { set_standard_controls_registration(register_standard_controls); }
} registration;

} // namespace

} // namespace kv
