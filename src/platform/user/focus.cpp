// Activation, focus, capture and enabling. The focus lies within the active window. Any handler
// may move either again; the later move then stands and the earlier one stops.

#include "platform/user/focus.h"

#include "platform/user/caret.h"
#include "platform/user/frame.h"
#include "platform/user/input.h"
#include "platform/user/mdi_client.h"
#include "platform/user/screen.h"

#include <utility>
#include <vector>

namespace kv {

using namespace user;

namespace {

struct Roles {
    HWND active;
    HWND focus;
    HWND capture;
    bool application_is_active = false;
};

constinit Roles roles;

void move_focus(HWND to)
{
    const HWND from = std::exchange(roles.focus, to);
    if (from == to)
        return;
    SendMessage(from, WM_KILLFOCUS, to.value);
    if (roles.focus == to)
        SendMessage(to, WM_SETFOCUS, from.value);
}

void set_application_active(bool is_active)
{
    if (std::exchange(roles.application_is_active, is_active) != is_active)
        SendMessage(HWND_BROADCAST, WM_ACTIVATEAPP, is_active);
}

void cancel_capture()
{
    SendMessage(roles.capture, WM_CANCELMODE);
    roles.capture = {};
}

// An owned window comes forward with its owners.
void raise_with_owners(Window& window, HWND newly_active)
{
    window.last_active_popup = newly_active;
    if (const WindowRef owner = find_window(window.owner))
        raise_with_owners(*owner, newly_active);
    restack(window, HWND_TOP);
}

bool can_take_activation(const Window& window)
{
    return window.life == Life::alive && window.has(WS_VISIBLE) && !(window.style & (WS_DISABLED | WS_MINIMIZE))
        && decoration_of(window) != Decoration::drop_down;
}

WindowRef successor_of(const Window& leaving)
{
    if (WindowRef owner = find_window(leaving.owner); owner && can_take_activation(*owner))
        return owner;
    for (const WindowRef& other : desktop().children) {
        if (other.get() != &leaving && !is_owned_by(*other, leaving.handle) && can_take_activation(*other))
            return other;
    }
    return nullptr;
}

// The keyboard goes only to the active sheet, so the sheets it enters are activated, outermost
// first. The focus goes straight to the window, so no sheet passes it first to its own control.
void activate_sheets_around(Window& window)
{
    std::vector<std::pair<std::shared_ptr<MdiClient>, WindowRef>> sheets;
    // A sheet given the focus itself is activated as it takes it.
    for (Window* inner = &window; inner->is_nested(); inner = inner->parent.get()) {
        auto client = window_record<MdiClient>(inner->parent->handle);
        if (client && client->active != inner->handle && inner != &window)
            sheets.emplace(sheets.begin(), std::move(client), inner->shared_from_this());
    }
    for (const auto& [client, sheet] : sheets) {
        if (sheet->life == Life::alive && sheet->has(WS_VISIBLE) && !window.is_dead())
            client->activate(sheet, window.handle);
    }
}

bool can_take_focus(const Window& window)
{
    if (!window.parent)
        return true;
    return !(window.style & (WS_DISABLED | WS_MINIMIZE)) && can_take_focus(*window.parent);
}

} // namespace

void user::activate(const WindowRef& window, int cause)
{
    const HWND to = window ? window->handle : HWND{};
    if (roles.active == to)
        return;
    const HWND from = std::exchange(roles.active, to);
    SendMessage(from, WM_NCACTIVATE, false);
    SendMessage(from, WM_ACTIVATE, WA_INACTIVE, MAKELONG(to.value, IsIconic(from)));
    if (roles.active != to)
        return;
    if (!window) {
        // The application hears that it is left before its focus does, so a field that checks
        // itself on losing the focus can tell the user switching away from one moving on.
        set_application_active(false);
        if (!roles.active)
            move_focus({});
        return;
    }

    window->is_drop_down = false;
    raise_with_owners(*window, to);
    request_desktop_focus(to);
    set_application_active(true);
    send(*window, WM_NCACTIVATE, true);
    send(*window, WM_ACTIVATE, cause, MAKELONG(from.value, window->has(WS_MINIMIZE)));
    if (roles.active == to && !is_within(roles.focus, *window))
        move_focus(window->has(WS_MINIMIZE) ? HWND{} : to);
}

void user::on_desktop_focus(Window& window)
{
    if (!window.has(WS_VISIBLE))
        return;
    if (!window.has(WS_DISABLED)) {
        if (roles.active != window.handle && !is_within(roles.capture, window))
            cancel_capture();
        activate(window.shared_from_this(), WA_ACTIVE);
        return;
    }
    // A window that waits for a dialog hands the keyboard on to it.
    WindowRef dialog = find_window(GetLastActivePopup(window.handle));
    if (!can_take_activation(*dialog))
        dialog = roles.active ? find_window(roles.active) : successor_of(desktop());
    activate(dialog, WA_ACTIVE);
    request_desktop_focus(roles.active);
}

void user::on_desktop_focus_left()
{
    cancel_capture();
    activate(nullptr, WA_ACTIVE);
}

void user::withdraw_input_from(Window& window)
{
    if (is_within(roles.capture, window))
        cancel_capture();
    if (roles.active == window.handle)
        activate(successor_of(window), WA_ACTIVE);
    if (is_within(roles.focus, window))
        move_focus(window.is_nested() && !window.parent->is_dead() ? window.parent->handle : HWND{});
}

void user::forget_input_roles(const Window& window)
{
    for (HWND* role : {&roles.active, &roles.focus, &roles.capture}) {
        if (*role == window.handle)
            *role = {};
    }
    drop_caret_of(window.handle);
}

void user::send_parent_notify(Window& window, unsigned event, const std::function<LPARAM(const Window&)>& detail)
{
    WindowRef child = window.shared_from_this();
    while (child->is_nested() && !(child->ex_style & WS_EX_NOPARENTNOTIFY)) {
        child = child->parent;
        send(*child, WM_PARENTNOTIFY, event, detail(*child));
    }
}

HWND GetActiveWindow()
{
    return roles.active;
}

HWND SetActiveWindow(HWND handle)
{
    const HWND before = roles.active;
    if (const WindowRef window = find_window(handle); window && window->is_top_level())
        activate(window, WA_ACTIVE);
    return before;
}

HWND GetFocus()
{
    return roles.focus;
}

HWND SetFocus(HWND handle)
{
    const HWND before = roles.focus;
    if (!handle) {
        move_focus({});
        return before;
    }
    const WindowRef window = find_window(handle);
    if (!window || !window->parent || !can_take_focus(*window))
        return {};
    // A drop-down takes the focus without taking the activation from its owner.
    if (Window& top_level = top_level_of(*window); decoration_of(top_level) != Decoration::drop_down)
        activate(top_level.shared_from_this(), WA_ACTIVE);
    activate_sheets_around(*window);
    if (!window->is_dead())
        move_focus(handle);
    return before;
}

HWND GetCapture()
{
    return roles.capture;
}

HWND SetCapture(HWND window)
{
    return std::exchange(roles.capture, IsWindow(window) ? window : HWND{});
}

void ReleaseCapture()
{
    roles.capture = {};
}

bool EnableWindow(HWND handle, bool enable)
{
    const WindowRef window = find_window(handle);
    if (!window || !window->parent)
        return false;
    const bool was_disabled = window->has(WS_DISABLED);
    if (enable != was_disabled)
        return was_disabled;
    if (!enable) {
        send(*window, WM_CANCELMODE);
        if (is_within(roles.capture, *window))
            cancel_capture();
        if (roles.focus == handle)
            move_focus({});
    }
    window->set_style(WS_DISABLED, !enable);
    send(*window, WM_ENABLE, enable);
    // The dialog that disabled it may have gone first, when there was nothing to activate.
    if (!roles.active && roles.application_is_active && window->is_top_level() && can_take_activation(*window))
        activate(window, WA_ACTIVE);
    return was_disabled;
}

bool IsWindowEnabled(HWND window)
{
    return IsWindow(window) && !(window_style(window) & WS_DISABLED);
}

} // namespace kv
