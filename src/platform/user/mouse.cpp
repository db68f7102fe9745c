// Finds the window under the pointer, and turns pointer events into its messages.

#include "platform/user/focus.h"
#include "platform/user/frame.h"
#include "platform/user/input.h"
#include "platform/user/input_queue.h"
#include "platform/user/system.h"

#include <cstdlib>

namespace kv {

using namespace user;

namespace {

using Kind = DisplayEvent::Kind;

// In milliseconds. A second press 499 after the first still makes a double click, one at 500 does
// not.
constexpr unsigned double_click_time = 500;
// Each button has three messages in a row: down, up and double click.
constexpr unsigned up_offset = WM_LBUTTONUP - WM_LBUTTONDOWN;
constexpr unsigned double_click_offset = WM_LBUTTONDBLCLK - WM_LBUTTONDOWN;
// The non-client messages run in the same order as the client ones, so one subtraction converts
// any of them: WM_LBUTTONDOWN becomes WM_NCLBUTTONDOWN. The wheel has no such twin and must not be
// shifted.
constexpr unsigned non_client_offset = WM_MOUSEMOVE - WM_NCMOUSEMOVE;

// Without a window nothing was hit, whatever `code` says, so callers test `window`.
struct Hit {
    WindowRef window;
    int code = HTNOWHERE;
};

struct Click {
    HWND window;
    int button = 0;
    uint32_t time = 0;
    POINT position;
};

// The press that the next one may complete to a double click. A double click empties it, so a
// quick third press counts as a first one again.
constinit Click last_click;

bool covers(const Window& window, POINT point)
{
    return window.has(WS_VISIBLE) && RECT::at(window_origin(window), window.rect.size()).contains(point);
}

// Disabled and transparent children leave the point to what lies behind them.
Hit hit_within(const WindowRef& window, POINT point)
{
    // A disabled top-level window takes the hit as HTERROR without being asked. A disabled child
    // gives no hit, and the search goes on with its siblings and then its parent.
    if (window->has(WS_DISABLED))
        return window->is_top_level() ? Hit{window, HTERROR} : Hit{};
    if (window->client_bounds().contains(point - client_origin(*window))) {
        // A copy, since WM_NCHITTEST handlers may create, destroy or restack children during the
        // walk. The first child with a hit wins over the later ones and the parent.
        for (const WindowRef& child : std::vector(window->children)) {
            if (Hit hit = covers(*child, point) ? hit_within(child, point) : Hit{}; hit.window)
                return hit;
        }
    }
    // The answer is read as a signed 16-bit number, so 0xFFFF also counts as HTTRANSPARENT, which
    // is -1.
    const int code = static_cast<int16_t>(send(*window, WM_NCHITTEST, 0, MAKELONG(point.x, point.y)));
    return code == HTTRANSPARENT ? Hit{} : Hit{window, code};
}

// The desktop knows best which of our ordinary windows is in front; `reported` is its word.
Hit hit_on_screen(POINT point, HWND reported)
{
    const WindowRef preferred = find_window(reported);
    // If the reported window is gone or does not cover the point, the order of the desktop's
    // children alone decides.
    const bool is_in_preferred = preferred && covers(*preferred, point);
    for (const WindowRef& window : std::vector(desktop().children)) {
        if (!covers(*window, point) || window->has(WS_MINIMIZE))
            continue;
        // Drop-downs are still tried in their turn, so a menu over the preferred window gets the
        // pointer.
        if (is_in_preferred && window != preferred && decoration_of(*window) != Decoration::drop_down)
            continue;
        if (Hit hit = hit_within(window, point); hit.window)
            return hit;
    }
    return {};
}

unsigned down_message(int button)
{
    if (button == VK_LBUTTON)
        return WM_LBUTTONDOWN;
    return button == VK_RBUTTON ? WM_RBUTTONDOWN : WM_MBUTTONDOWN;
}

// The frame takes double clicks from any window, the client area only with CS_DBLCLKS. The metrics
// give the full width and height of the allowed area, so half counts to either side: with a metric
// of 4, the pointer may stray 2 pixels each way.
bool is_second_click(const DisplayEvent& event, const Hit& hit)
{
    const POINT distance = event.position - last_click.position;
    return (hit.code != HTCLIENT || (hit.window->window_class->info.style & CS_DBLCLKS))
        && last_click.window == hit.window->handle && last_click.button == event.key
        && event.time - last_click.time < double_click_time
        && std::abs(distance.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2
        && std::abs(distance.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
}

unsigned client_message(const DisplayEvent& event, const Hit& hit)
{
    switch (event.kind) {
    case Kind::button_down:
        return down_message(event.key) + (is_second_click(event, hit) ? double_click_offset : 0);
    case Kind::button_up:
        return down_message(event.key) + up_offset;
    case Kind::wheel:
        return WM_MOUSEWHEEL;
    default:
        return WM_MOUSEMOVE;
    }
}

// The event's own button is judged by the event and the others by the key state. A press thus
// includes its button and a release leaves it out, even if the key state says otherwise at this
// moment.
WPARAM held_keys(const DisplayEvent& event)
{
    constexpr std::pair<int, unsigned> flags[] = {{VK_LBUTTON, MK_LBUTTON}, {VK_RBUTTON, MK_RBUTTON},
        {VK_MBUTTON, MK_MBUTTON}, {VK_SHIFT, MK_SHIFT}, {VK_CONTROL, MK_CONTROL}};
    WPARAM held = 0;
    for (const auto& [key, flag] : flags) {
        if (key == event.key ? event.kind == Kind::button_down : is_key_down(key))
            held |= flag;
    }
    return held;
}

// False if the window wants the click swallowed.
bool activate_by_click(Window& window, const MouseTarget& target, unsigned button_message)
{
    // Each ancestor gets the point in its own client coordinates.
    send_parent_notify(window, button_message, [&](const Window& ancestor) {
        const POINT point = target.message.pt - client_origin(ancestor);
        return MAKELONG(point.x, point.y);
    });
    if (window.handle == GetActiveWindow())
        return true;
    // Held because the WM_MOUSEACTIVATE handler may destroy the window, which is checked before
    // activating.
    const WindowRef top_level = top_level_of(window).shared_from_this();
    const LRESULT answer =
        send(window, WM_MOUSEACTIVATE, top_level->handle.value, MAKELONG(target.hit, button_message));
    const bool may_activate = answer != MA_NOACTIVATE && answer != MA_NOACTIVATEANDEAT && !top_level->is_dead();
    if (may_activate)
        activate(top_level, WA_CLICKACTIVE);
    // Activating and swallowing are separate answers: MA_NOACTIVATE lets the click through without
    // activating, MA_ACTIVATEANDEAT does the reverse.
    return answer != MA_ACTIVATEANDEAT && answer != MA_NOACTIVATEANDEAT;
}

} // namespace

// With the mouse captured, everything goes to the capturing window as if in its client area,
// without a hit test. This reads the last click but leaves it to prepare_mouse_message to record
// the new one. `client_message` keeps the client form of a message even when the frame is hit.
MouseTarget user::find_mouse_target(const DisplayEvent& event)
{
    const POINT point = event.position;
    const Hit hit = GetCapture() ? Hit{find_window(GetCapture()), HTCLIENT} : hit_on_screen(point, event.window);
    if (!hit.window)
        return {};
    const unsigned kind = client_message(event, hit);
    // The screen position set here stays for wheel and non-client messages; client messages
    // replace it below.
    MSG message{hit.window->handle, kind, 0, MAKELONG(point.x, point.y), event.time, point};
    if (kind == WM_MOUSEWHEEL) {
        message.wParam = LOWORD(event.lines);
    } else if (hit.code == HTCLIENT) {
        const POINT in_client = point - client_origin(*hit.window);
        message.wParam = held_keys(event);
        message.lParam = MAKELONG(in_client.x, in_client.y);
    } else {
        message.message -= non_client_offset;
        message.wParam = LOWORD(hit.code);
    }
    return {message, hit.code, kind};
}

// Gives false if the message must be dropped. It has to run after find_mouse_target for the same
// event, as it replaces the click that the target was judged by.
bool user::prepare_mouse_message(const DisplayEvent& event, const MouseTarget& target)
{
    const WindowRef window = find_window(target.message.hwnd);
    if (!window)
        return false;
    const bool is_click = event.kind == Kind::button_down;
    if (is_click) {
        const bool is_first = target.client_message == down_message(event.key);
        last_click = is_first ? Click{window->handle, event.key, event.time, event.position} : Click{};
    }
    // Captured and wheel events neither activate a window nor set the cursor.
    if (GetCapture() || event.kind == Kind::wheel)
        return true;
    const bool is_wanted =
        !is_click || target.hit == HTERROR || activate_by_click(*window, target, down_message(event.key));
    // Sent even for a swallowed click. Its handler, like those before it, may destroy the window,
    // hence the last check.
    send(*window, WM_SETCURSOR, window->handle.value, MAKELONG(target.hit, target.client_message));
    return is_wanted && !window->is_dead();
}

HWND WindowFromPoint(POINT on_screen)
{
    const Hit hit = hit_on_screen(on_screen, {});
    return hit.window ? hit.window->handle : HWND{};
}

unsigned GetDoubleClickTime()
{
    return double_click_time;
}

} // namespace kv
