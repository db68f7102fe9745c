// What clicks on a frame do, and the system commands they lead to.

#include "platform/user/frame.h"
#include "platform/user/input.h"
#include "platform/user/menu_tracking.h"
#include "platform/user/placement.h"
#include "platform/user/queue.h"
#include "platform/user/scroll_bar.h"
#include "platform/user/scroll_tracking.h"

#include <algorithm>
#include <utility>

namespace kv::user {

namespace {

// The low bits of SC_SIZE count the edges from HTLEFT, starting at 1.
constexpr int edge_offset = HTLEFT - 1;

// The command goes out as a message, not as a direct call to on_system_command, so the window's
// own procedure sees it first and may handle it differently. LOWORD keeps the command with its low
// bits, which carry the hit or the edge.
void system_command(Window& window, unsigned command, LPARAM position)
{
    send(window, WM_SYSCOMMAND, LOWORD(command), position);
}

// True if the button was released with the pointer still on it.
bool track_caption_button(Window& window, int button)
{
    // Repaints only when the state really changes; otherwise each mouse move during tracking would
    // draw the caption again.
    const auto show_pressed = [&](int pressed) {
        if (std::exchange(window.pressed_caption_button, pressed) != pressed)
            paint_caption(window);
    };
    bool is_chosen = false;
    show_pressed(button);
    track_input(window.handle, [&](const MSG& message) {
        const bool is_on_button = hit_test_frame(window, message.pt) == button;
        // Sliding off the button lets it up and sliding back presses it again. HTNOWHERE stands
        // for no pressed button.
        show_pressed(is_on_button ? button : HTNOWHERE);
        if (message.message != WM_LBUTTONUP)
            return Tracking::goes_on;
        is_chosen = is_on_button;
        return Tracking::ends;
    });
    // A button released under the pointer is still drawn pressed here, so it has to be let up
    // before the command runs. If tracking ends without WM_LBUTTONUP, is_chosen has stayed false
    // and nothing is sent.
    show_pressed(HTNOWHERE);
    return is_chosen;
}

// HTCAPTION in the low bits tells on_system_command that the mouse started the move: 0xF010 | 2
// gives 0xF012, whose variant is 2, not 0. The position then serves as the point that was grabbed.
void on_caption_click(Window& window, LPARAM position)
{
    if (window.is_nested())
        BringWindowToTop(window.handle);
    system_command(window, SC_MOVE | HTCAPTION, position);
}

void move_by_mouse(Window& window, POINT grabbed)
{
    // A copy, as tracking changes window.rect itself; an equal rectangle afterwards means that the
    // window did not move.
    const RECT before = window.rect;
    track_move_or_size(window, HTCAPTION, grabbed);
    // An icon that was clicked rather than dragged offers its menu.
    if (window.has(WS_MINIMIZE | WS_SYSMENU) && window.rect == before)
        track_system_menu(window, grabbed);
}

// Searches the desktop's children from the end of the list for a window that is visible and
// enabled. The current window and the one it lies in are passed over, and without another
// candidate the activation stays where it is.
void switch_to_next_window(const Window& current)
{
    const auto& windows = desktop().children;
    const auto next = std::find_if(windows.rbegin(), windows.rend(), [&](const WindowRef& other) {
        return other->has(WS_VISIBLE) && !other->has(WS_DISABLED) && !is_within(current, *other);
    });
    if (next != windows.rend())
        SetActiveWindow((*next)->handle);
}

} // namespace

// Turns a hit into a system command, with the hit in the low bits where the command needs it. The
// minimize and maximize buttons first track the mouse and send only if it is released on them; the
// other parts send at once and are tracked from on_system_command.
void on_frame_click(Window& window, int hit, LPARAM position)
{
    switch (hit) {
    case HTCAPTION:
        return on_caption_click(window, position);
    case HTSYSMENU:
    case HTMENU:
        return system_command(window, SC_MOUSEMENU | hit, position);
    case HTHSCROLL:
        return system_command(window, SC_HSCROLL | hit, position);
    case HTVSCROLL:
        return system_command(window, SC_VSCROLL | hit, position);
    case HTMINBUTTON:
        if (track_caption_button(window, hit))
            system_command(window, SC_MINIMIZE, position);
        return;
    case HTMAXBUTTON:
        if (track_caption_button(window, hit))
            system_command(window, window.has(WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE, position);
        return;
    default:
        // HTLEFT to HTBOTTOMRIGHT are 10 to 17, so the variant runs from 1 to 8, within the four
        // bits that SC_MASK leaves free. Other hits, such as HTBORDER, send nothing.
        if (hit >= HTLEFT && hit <= HTBOTTOMRIGHT)
            system_command(window, SC_SIZE | (hit - edge_offset), position);
    }
}

void on_frame_double_click(Window& window, int hit, LPARAM position)
{
    // Restoring is tested before maximizing, so a minimized or maximized window goes back to
    // normal even if it has a maximize box. A normal window without that box ignores the double
    // click on its caption. Elsewhere the second click counts as a plain one, so a system button
    // that cannot close still opens its menu.
    if (hit == HTCAPTION && show_state(window) != ShowState::normal)
        system_command(window, SC_RESTORE, position);
    else if (hit == HTCAPTION && window.has(WS_MAXIMIZEBOX))
        system_command(window, SC_MAXIMIZE, position);
    else if (hit == HTSYSMENU && can_close(window))
        system_command(window, SC_CLOSE, position);
    else if (hit != HTCAPTION)
        on_frame_click(window, hit, position);
}

// The low bits of the command tell who asked: 0 means the menu or the keyboard, and the move or
// sizing then starts without a grabbed point; anything else names the part that the mouse hit.
void on_system_command(Window& window, unsigned command, LPARAM detail)
{
    const int variant = static_cast<int>(command & ~SC_MASK);
    const POINT position = MAKEPOINT(detail);
    switch (command & SC_MASK) {
    case SC_MOVE:
        return variant ? move_by_mouse(window, position) : track_move_or_size(window, HTCAPTION, std::nullopt);
    case SC_SIZE:
        // Undoes the offset of on_frame_click: 0xF002 has variant 2, and 2 + 9 is 11, HTRIGHT.
        // From the keyboard the sizing starts at the bottom right corner.
        return variant ? track_move_or_size(window, variant + edge_offset, position)
                       : track_move_or_size(window, HTBOTTOMRIGHT, std::nullopt);
    case SC_MINIMIZE:
        // A set flag swallows one SC_MINIMIZE and is cleared by it, so the next one minimizes
        // again.
        if (!std::exchange(window.asked_to_minimize, false))
            ShowWindow(window.handle, SW_MINIMIZE);
        return;
    case SC_MAXIMIZE:
        ShowWindow(window.handle, SW_SHOWMAXIMIZED);
        return;
    case SC_RESTORE:
        ShowWindow(window.handle, SW_RESTORE);
        return;
    case SC_CLOSE:
        send(window, WM_CLOSE);
        return;
    case SC_HSCROLL:
        return track_scroll_bar(window, SB_HORZ, position);
    case SC_VSCROLL:
        return track_scroll_bar(window, SB_VERT, position);
    case SC_MOUSEMENU:
        return variant == HTSYSMENU ? track_system_menu(window, position) : track_menu_bar_by_mouse(window, position);
    case SC_KEYMENU:
        // Here the detail is the character that was typed, not a position.
        return track_menu_by_key(window, static_cast<char>(detail));
    case SC_TASKLIST:
        return switch_to_next_window(window);
    default:
        return;
    }
}

} // namespace kv::user
