#include "platform/user/input_queue.h"

#include "platform/user/focus.h"
#include "platform/user/frame.h"
#include "platform/user/input.h"
#include "platform/user/placement.h"
#include "platform/user/screen.h"
#include "platform/user/system.h"

#include <map>
#include <utility>
#include <vector>

namespace kv::user {

namespace {

using Kind = DisplayEvent::Kind;

// By serial number: finding an event's window sends messages, which may take other events.
struct PendingEvents {
    std::map<uint64_t, DisplayEvent> events;
    uint64_t last_serial = 0;
};

PendingEvents& pending()
{
    static auto& the_events = *new PendingEvents;
    return the_events;
}

bool is_key(Kind kind)
{
    return kind == Kind::key_down || kind == Kind::key_up;
}

bool is_mouse(Kind kind)
{
    return kind == Kind::mouse_move || kind == Kind::button_down || kind == Kind::button_up || kind == Kind::wheel;
}

void collect_events()
{
    auto& events = pending().events;
    present_before_reading_input();
    for (DisplayEvent event : display().take_events()) {
        event.position = is_mouse(event.kind) ? note_pointer_moved(event.position) : GetCursorPos();
        note_key_arrived(event);
        if (event.kind == Kind::mouse_move && !events.empty() && events.rbegin()->second.kind == Kind::mouse_move)
            events.rbegin()->second = event;
        else
            events.emplace(++pending().last_serial, event);
    }
}

// Whether the window's procedure would let it be minimised: it passes SC_MINIMIZE on to the default handling.
bool agrees_to_minimize(HWND handle)
{
    if (const WindowRef window = find_window(handle))
        window->asked_to_minimize = true;
    SendMessage(handle, WM_SYSCOMMAND, SC_MINIMIZE);
    const WindowRef window = find_window(handle);
    return !window || !std::exchange(window->asked_to_minimize, false);
}

// The desktop minimises a window with the windows it owns, and many desktops take its owners along too. A
// window that refuses its minimise (its procedure keeps SC_MINIMIZE from the default handling) would be
// minimised with its owner all the same, so while it shows, its owner refuses as well; the desktop then
// shows them again. So the window is asked as the caption's own box would ask it, once those it owns agree.
void on_desktop_minimized(Window& reported)
{
    // One hidden with its owner went with it, and comes back with it.
    if (reported.hidden_with_owner)
        return;
    const HWND handle = reported.handle;
    for (const WindowRef& other : std::vector(desktop().children)) {
        if (other->has(WS_VISIBLE) && is_owned_by(*other, handle) && show_state(*other) != ShowState::minimized
            && !agrees_to_minimize(other->handle))
            return;
    }
    SendMessage(handle, WM_SYSCOMMAND, SC_MINIMIZE);
}

void on_placed(Window& window, const DisplayEvent& event)
{
    const RECT rect = window_rect_around(window, event.content);
    if (rect != window.rect)
        SendMessage(GetCapture(), WM_CANCELMODE);
    if (event.state == ShowState::minimized && show_state(window) != ShowState::minimized)
        on_desktop_minimized(window);
    else if (event.state != show_state(window))
        set_show_state(window, event.state, rect);
    else if (event.state != ShowState::minimized)
        move_to(window, rect);
}

void on_close(Window& window)
{
    if (window.has(WS_DISABLED)) {
        MessageBeep();
        return;
    }
    SendMessage(GetCapture(), WM_CANCELMODE);
    if (can_close(window))
        PostMessage(window.handle, WM_SYSCOMMAND, SC_CLOSE);
}

void handle_desktop_event(const DisplayEvent& event)
{
    const WindowRef window = find_window(event.window);
    if (event.kind == Kind::focus_left)
        on_desktop_focus_left();
    else if (window && event.kind == Kind::focused)
        on_desktop_focus(*window);
    else if (window && event.kind == Kind::placed)
        on_placed(*window, event);
    else if (window && event.kind == Kind::close)
        on_close(*window);
}

// False if a nested loop has taken it meanwhile.
bool take(uint64_t serial, const DisplayEvent& event)
{
    const bool was_pending = pending().events.erase(serial) > 0;
    if (was_pending)
        note_key_taken(event);
    return was_pending;
}

std::optional<MSG> offer_key(uint64_t serial, const DisplayEvent& event, const MessageFilter& filter, bool remove)
{
    if (const WindowRef source = find_window(event.window);
        source && !GetActiveWindow() && event.kind == Kind::key_down)
        on_desktop_focus(*source);
    const MSG message = key_message(event);
    if (!message.hwnd) {
        take(serial, event);
        return std::nullopt;
    }
    if (!filter.admits(message.hwnd, message.message) || (remove && !take(serial, event)))
        return std::nullopt;
    return message;
}

std::optional<MSG> offer_mouse(uint64_t serial, const DisplayEvent& event, const MessageFilter& filter, bool remove)
{
    if (!filter.admits_any_of(WM_MOUSEFIRST, WM_MOUSELAST) && !filter.admits_any_of(WM_NCMOUSEMOVE, WM_NCMBUTTONDBLCLK))
        return std::nullopt;
    const MouseTarget target = find_mouse_target(event);
    const bool is_deliverable = target.message.hwnd && target.hit != HTERROR && target.hit != HTNOWHERE;
    if (is_deliverable && !filter.admits(target.message.hwnd, target.message.message))
        return std::nullopt;
    if (is_deliverable && !remove)
        return target.message;
    if (take(serial, event) && prepare_mouse_message(event, target) && is_deliverable)
        return target.message;
    return std::nullopt;
}

} // namespace

std::optional<MSG> next_input_message(const MessageFilter& filter, bool remove)
{
    collect_events();
    auto& events = pending().events;
    uint64_t serial = 0;
    for (auto next = events.begin(); next != events.end(); next = events.upper_bound(serial)) {
        serial = next->first;
        const DisplayEvent event = next->second;
        std::optional<MSG> message;
        if (is_key(event.kind))
            message = offer_key(serial, event, filter, remove);
        else if (is_mouse(event.kind))
            message = offer_mouse(serial, event, filter, remove);
        else if (take(serial, event))
            handle_desktop_event(event);
        if (message)
            return message;
    }
    return std::nullopt;
}

} // namespace kv::user
