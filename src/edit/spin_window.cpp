// The spin buttons: a child window at the edit's right edge that shares the edit's state. A button steps
// once when it is pressed, and again and again while it is held with the pointer over the buttons.
#include "edit/edit_state.h"
#include "platform/controls/edit.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/scoped.h"
#include "platform/user/input.h"
#include "platform/user/look.h"
#include "platform/user/message_queue.h"
#include "platform/user/paint.h"
#include "platform/user/system.h"

#include <algorithm>

namespace kv {
namespace {

// The timer's number within the spin window; on_press() starts it and on_release() stops it.
constexpr unsigned repeat_timer = 1;
constexpr unsigned repeat_milliseconds = 150;
constexpr int narrowest_button = 5;
constexpr int gap_to_text = 2;
constexpr COLORREF black = RGB(0, 0, 0);

// 13 becomes 14, and 14 stays.
int raised_to_even(int width)
{
    return width + width % 2;
}

int natural_width(int height)
{
    // Two thirds of the height: 20 gives 13, and 6 gives 4, which is raised to 5. std::clamp needs
    // the scroll bar's width to be no less than the narrowest button.
    return std::clamp(2 * height / 3, narrowest_button, GetSystemMetrics(SM_CXVSCROLL));
}

// The arrow is half as wide as the button.
void paint_button(HDC dc, const RECT& rect, SpinButton button, bool pressed)
{
    // Face, frame, edge and arrow are painted in this order, each over the one before.
    fill_color(dc, rect, GetSysColor(COLOR_BTNFACE));
    frame_solid(dc, rect, black);
    draw_edge(dc, rect.inflated(-1, -1), pressed ? Edge::thin_sunken : Edge::thin_raised);

    // A button 14 wide has an arrow of 3 lines, which are 2, 4 and 6 pixels wide for up and the
    // reverse for down. Below a width of 4 there is no arrow.
    const int reach = rect.width() / 4;
    // A pressed arrow moves one pixel right and down.
    const int shift = pressed ? 1 : 0;
    const int middle = rect.center().x + shift;
    const int top = rect.top + (rect.height() - reach) / 2 + shift;
    for (int line = 0; line < reach; ++line) {
        const int half = button == SpinButton::up ? line + 1 : reach - line;
        fill_color(dc, {middle - half, top + line, middle + half, top + line + 1}, black);
    }
}

int paint_buttons(HDC dc, const RECT& rect, SpinButton pressed)
{
    const int width = raised_to_even(natural_width(rect.height()));
    const int half = rect.height() / 2;
    const int left = rect.right - width;
    paint_button(dc, {left, rect.top, rect.right, rect.top + half}, SpinButton::up, pressed == SpinButton::up);
    paint_button(
        dc, {left, rect.bottom - half, rect.right, rect.bottom}, SpinButton::down, pressed == SpinButton::down);
    return width;
}

void on_press(KveEditState& state, HWND spin, POINT point)
{
    const bool up = point.y < GetClientRect(spin).height() / 2;
    // The keyboard focus goes to the edit and not to the buttons, while the capture brings pointer
    // moves and the release here even from outside the window.
    SetFocus(state.hwnd);
    SetCapture(spin);
    state.held = up ? SpinButton::up : SpinButton::down;
    state.pointer_outside = false;
    InvalidateRect(spin, nullptr, true);
    SetTimer(spin, repeat_timer, repeat_milliseconds);
    // The step comes last, because it can bring up a box. By then the hold, the capture and the
    // timer are all set, and on_repeat() can end them.
    kve_spin_step(state, up);
}

void on_pointer_move(KveEditState& state, HWND spin, POINT point)
{
    const bool outside = !GetClientRect(spin).contains(point);
    // Without a held button the pointer is not tracked, and a repaint follows only when it crosses
    // the window's edge.
    if (state.held != SpinButton::none && std::exchange(state.pointer_outside, outside) != outside)
        InvalidateRect(spin, nullptr, true);
}

void on_release(KveEditState& state, HWND spin)
{
    state.held = SpinButton::none;
    KillTimer(spin, repeat_timer);
    // The capture may have passed to another window by now, which must keep it.
    if (GetCapture() == spin)
        ReleaseCapture();
    InvalidateRect(spin, nullptr, true);
}

// A box that a step brought up has taken the mouse, and the button's release with it.
void on_repeat(KveEditState& state, HWND spin)
{
    if (GetCapture() != spin)
        on_release(state, spin);
    else if (state.shown_pressed() != SpinButton::none)
        kve_spin_step(state, state.held == SpinButton::up);
}

} // namespace

LRESULT KVE_SPINWNDPROC(HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    // The state belongs to the parent edit. Messages that arrive while there is none get the
    // default treatment.
    const auto state = kve_get_state(GetParent(window));
    if (!state)
        return DefWindowProc(window, message, wParam, lParam);
    switch (message) {
    case WM_PAINT:
        // The temporary PaintDC lives until the call is over, so painting ends only after the
        // buttons are drawn.
        KVE_PAINTSPIN(state->hwnd, PaintDC(window));
        return 0;
    case WM_SETREDRAW:
        if (wParam)
            ShowWindow(window, SW_HIDE);
        return 0;
    case WM_LBUTTONDOWN:
        on_press(*state, window, MAKEPOINT(lParam));
        return 0;
    case WM_MOUSEMOVE:
        on_pointer_move(*state, window, MAKEPOINT(lParam));
        return 0;
    case WM_TIMER:
        on_repeat(*state, window);
        return 0;
    case WM_LBUTTONUP:
    // A cancelled mode ends the hold just as a release does, or the timer would go on stepping.
    case WM_CANCELMODE:
        on_release(*state, window);
        return 0;
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}

int kve_spin_width(int height)
{
    // Includes the gap to the text, unlike the width that paint_buttons() returns: where scroll
    // bars are at least 14 wide, a height of 21 gives 16 here and 14 there.
    return raised_to_even(natural_width(height) + gap_to_text);
}

void kve_place_spin(const KveEditState& state)
{
    const RECT client = GetClientRect(state.hwnd);
    const int width = kve_spin_width(client.height());
    MoveWindow(state.spin, client.right - width, client.top, width, client.height());
    // Shows the buttons without activating them.
    ShowWindow(state.spin, SW_SHOWNA);
    // Without a rectangle this resets the text area to the default for the edit's present size. It
    // must come first, because the next call reads that area and moves only its right side.
    SendMessage(state.hwnd, EM_SETRECTNP);
    KVE_UTILSETFORMATRECT(state.hwnd);
}

void KVE_CREATESPIN(HWND edit)
{
    const auto state = kve_get_state(edit);
    // An edit that already has its buttons keeps them and their settings.
    if (!state || state->spin)
        return;
    // Keeps the edit's own painting from covering the buttons.
    SetWindowLong(edit, GWL_STYLE, window_style(edit) | WS_CLIPCHILDREN);
    // Created without a size and hidden. The handle must be stored before kve_place_spin(), which
    // moves and shows the window through it.
    state->spin = CreateWindow(kve_spin_class_name, "", WS_CHILD, 0, 0, 0, 0, edit);
    // An increment of 0 would leave numbers and years where they are.
    state->spin_settings.increment = std::max(state->spin_settings.increment, 1);
    kve_place_spin(*state);
}

void KVE_DESTROYSPIN(HWND edit)
{
    const auto state = kve_get_state(edit);
    if (!state || !state->spin)
        return;
    // The handle is cleared before the window goes, so code that runs during the destruction finds
    // no buttons in the state.
    DestroyWindow(std::exchange(state->spin, {}));
    // A button held at this moment will get no release.
    state->held = SpinButton::none;
    // The increment is left alone, and a later KVE_CREATESPIN takes it up again.
    state->spin_settings.range.clear();
    state->code_table = {};
    state->code_flags = {};
    // Gives the text the default area back, and unlike EM_SETRECTNP also redraws the edit.
    SendMessage(edit, EM_SETRECT);
}

void KVE_SETSPINBKCOLOR(HWND edit, COLORREF color)
{
    const auto state = kve_get_state(edit);
    // The colour is stored even while there are no buttons, and is then used once they are
    // created.
    if (state && std::exchange(state->spin_color, color) != color && state->spin)
        InvalidateRect(state->spin, nullptr, true);
}

int KVE_GETSPINWIDTH(HWND edit, const RECT* rect)
{
    const auto state = kve_get_state(edit);
    // Only the height of the rectangle counts, not its width.
    return state ? kve_spin_width((rect ? *rect : GetClientRect(state->spin)).height()) : 0;
}

void KVE_PAINTSPIN(HWND edit, HDC dc, const RECT* rect)
{
    const auto state = kve_get_state(edit);
    if (!state)
        return;
    const RECT area = rect ? *rect : GetClientRect(state->spin);
    // The fill comes before the buttons and shows in the gap beside them and in the line that an
    // odd height leaves between them.
    if (state->spin_color != black)
        fill_color(dc, area, state->spin_color);
    paint_buttons(dc, area, state->shown_pressed());
}

int KVE_PAINTSPINONCE(const RECT& rect, HDC dc)
{
    return paint_buttons(dc, rect, SpinButton::none);
}

// The margins that the standard edit leaves on the other three sides stay.
void KVE_UTILSETFORMATRECT(HWND edit)
{
    const auto state = kve_get_state(edit);
    if (!state || !state->spin)
        return;
    const RECT client = GetClientRect(edit);
    RECT area;
    SendMessage(edit, EM_GETRECT, 0, to_lparam(&area));
    // The right side is reckoned from the client area and not from the old text area, so repeated
    // calls do not narrow the text further.
    area.right = client.right - natural_width(client.height()) - gap_to_text;
    SendMessage(edit, EM_SETRECTNP, 0, to_lparam(&area));
}

int KVE_UTILEDITWIDTH(HWND edit, int height)
{
    const auto state = kve_get_state(edit);
    if (!state || state->mask.empty())
        return 0;
    // The height matters only when there are buttons, whose width follows from it.
    return kve_text_width(edit, state->mask.text()) + (state->spin ? kve_spin_width(height) : 0);
}

} // namespace kv
