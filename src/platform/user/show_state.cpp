// Showing, hiding, minimizing and maximizing. A minimized child becomes an icon at the foot of its
// parent; a minimized top-level window keeps its rectangle and is left to the desktop.

#include "platform/user/focus.h"
#include "platform/user/frame.h"
#include "platform/user/input.h"
#include "platform/user/placement.h"
#include "platform/user/system.h"

#include <algorithm>

namespace kv {

using namespace user;

namespace {

// What a SW_ command asks for. An empty state leaves the window minimized, maximized or normal as
// it is.
struct ShowCommand {
    int command;
    std::optional<ShowState> state;
    bool activates;
};

// SW_HIDE isn't listed because ShowWindow handles it before looking here. A command found in
// neither place changes nothing.
constexpr ShowCommand show_commands[] = {
    {SW_SHOWNORMAL, ShowState::normal, true},
    {SW_SHOWMINIMIZED, ShowState::minimized, true},
    {SW_SHOWMAXIMIZED, ShowState::maximized, true},
    {SW_SHOWNOACTIVATE, ShowState::normal, false},
    {SW_SHOW, std::nullopt, true},
    {SW_MINIMIZE, ShowState::minimized, false},
    {SW_SHOWMINNOACTIVE, ShowState::minimized, false},
    {SW_SHOWNA, std::nullopt, false},
    {SW_RESTORE, ShowState::normal, true},
};

bool is_icon(const WindowRef& window)
{
    return window->has(WS_MINIMIZE | WS_VISIBLE);
}

// Icons fill the parent's bottom row from the left, then the rows above.
RECT icon_slot(const Window& parent, int index)
{
    const SIZE size{GetSystemMetrics(SM_CXICONSPACING), GetSystemMetrics(SM_CYICONSPACING)};
    // At least one per row, or a parent narrower than an icon's spacing would cause a division by
    // zero. With a spacing of 75 by 75 in a parent of 200 by 150, two fit in a row and index 3
    // lies at left 75, top 0.
    const int per_row = std::max(1, parent.client.width() / size.cx);
    return RECT::at({index % per_row * size.cx, parent.client.height() - (index / per_row + 1) * size.cy}, size);
}

RECT free_icon_slot(const Window& window)
{
    // Slots go on upwards past the parent's top edge, so the search always finds one. It compares
    // real rectangles, so an icon that was moved away frees its slot.
    for (int index = 0;; ++index) {
        const RECT slot = icon_slot(*window.parent, index);
        const auto occupies = [&](const WindowRef& other) {
            return other.get() != &window && is_icon(other) && !other->rect.intersected(slot).empty();
        };
        if (std::ranges::none_of(window.parent->children, occupies))
            return slot;
    }
}

RECT rect_for_state(Window& window, ShowState state)
{
    if (state == ShowState::normal)
        return window.normal_rect;
    if (state == ShowState::maximized)
        return maximized_rect(window);
    return window.is_nested() ? free_icon_slot(window) : window.rect;
}

void show_owned_windows(const Window& owner, bool show)
{
    for (const WindowRef& other : std::vector(desktop().children)) {
        // On showing, this picks just the windows that went away with their owner; one that was
        // hidden on its own account stays hidden.
        if (!is_owned_by(*other, owner.handle) || !(show ? other->hidden_with_owner : other->has(WS_VISIBLE)))
            continue;
        SetWindowPos(other->handle, {}, 0, 0, 0, 0, keep_place | (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
        other->hidden_with_owner = !show;
    }
}

void hide(Window& window)
{
    // Cleared even if the window is already out of sight: hiding an owned window while its owner
    // is minimized keeps it from returning with the owner.
    window.hidden_with_owner = false;
    if (!window.has(WS_VISIBLE))
        return;
    send(window, WM_SHOWWINDOW, false);
    SetWindowPos(window.handle, {}, 0, 0, 0, 0, keep_place | SWP_HIDEWINDOW);
}

void show(Window& window, const ShowCommand& how)
{
    if (!window.has(WS_VISIBLE))
        send(window, WM_SHOWWINDOW, true);
    if (how.state) {
        // SW_RESTORE undoes one step, so a window minimized from maximized becomes maximized
        // again. SW_SHOWNORMAL goes straight to normal.
        const bool back_to_maximized =
            how.command == SW_RESTORE && window.has(WS_MINIMIZE) && window.restores_to_maximized;
        set_show_state(window, back_to_maximized ? ShowState::maximized : *how.state);
    }
    // Merely showing a child leaves it where it is among its siblings.
    const bool comes_forward = how.activates && (window.is_top_level() || (how.state && window.has(WS_CAPTION)));
    unsigned flags = keep_rect | SWP_SHOWWINDOW | (comes_forward ? 0 : keep_order);
    // A top-level window that was hidden comes up on top even when the command doesn't activate
    // it.
    if (window.is_top_level() && !window.has(WS_VISIBLE))
        flags &= ~SWP_NOZORDER;
    SetWindowPos(window.handle, HWND_TOP, 0, 0, 0, 0, flags);
    // SW_SHOWMINNOACTIVE leads to the same state but leaves the input alone.
    if (how.command == SW_MINIMIZE && window.is_top_level())
        withdraw_input_from(window);
}

} // namespace

ShowState user::show_state(const Window& window)
{
    if (window.has(WS_MINIMIZE))
        return ShowState::minimized;
    return window.has(WS_MAXIMIZE) ? ShowState::maximized : ShowState::normal;
}

RECT user::maximized_rect(Window& window)
{
    const MINMAXINFO limits = ask_size_limits(window);
    return RECT::at(limits.ptMaxPosition, {limits.ptMaxSize.x, limits.ptMaxSize.y});
}

void user::set_show_state(Window& window, ShowState state, std::optional<RECT> rect)
{
    const ShowState before = show_state(window);
    // A program can refuse to be opened from its icon by answering WM_QUERYOPEN with 0. It isn't
    // asked when the state stays the same.
    if (state == before || (before == ShowState::minimized && !send(window, WM_QUERYOPEN)))
        return;
    // A change of the frame that waits to be painted was made in the state it leaves.
    paint_requested_frame(window);
    // Saved only on leaving the normal state. Going from maximized to minimized must not replace
    // it with the maximized rectangle.
    if (before == ShowState::normal)
        window.normal_rect = window.rect;
    window.restores_to_maximized = before == ShowState::maximized;
    // The style bits change before the move, so the frame is worked out for the new state.
    window.set_style(WS_MINIMIZE, state == ShowState::minimized);
    window.set_style(WS_MAXIMIZE, state == ShowState::maximized);

    const SIZE client_before = window.client.size();
    move_to(window, rect ? *rect : rect_for_state(window, state), SWP_FRAMECHANGED);
    if (window.client.size() == client_before)
        send_size_and_move(window); // the new state is news even at the same size

    // The focus must not stay in a window reduced to an icon: it goes to a nested window's parent,
    // or to no window for a top-level one.
    if (state == ShowState::minimized && is_within(GetFocus(), window))
        SetFocus(window.is_nested() ? window.parent->handle : HWND{});
    // Owned windows follow their owner into and out of the minimized state; a change between
    // normal and maximized leaves them alone.
    if (window.is_top_level() && (state == ShowState::minimized || before == ShowState::minimized))
        show_owned_windows(window, state != ShowState::minimized);
    // Minimizing may have taken the focus away while the window stayed active. This message gives
    // the program the occasion to set it again.
    if (before == ShowState::minimized && GetActiveWindow() == window.handle && !GetFocus())
        send(window, WM_ACTIVATE, WA_ACTIVE);
}

bool ShowWindow(HWND handle, int command)
{
    const WindowRef window = find_window(handle);
    if (!window || !window->parent)
        return false;
    const bool was_visible = window->has(WS_VISIBLE);
    if (command == SW_HIDE)
        hide(*window);
    else if (const auto how = std::ranges::find(show_commands, command, &ShowCommand::command);
        how != std::end(show_commands))
        show(*window, *how);
    return was_visible;
}

bool IsIconic(HWND window)
{
    return window_style(window) & WS_MINIMIZE;
}

bool IsZoomed(HWND window)
{
    return window_style(window) & WS_MAXIMIZE;
}

RECT restored_rect(HWND handle)
{
    const WindowRef window = find_window(handle);
    if (!window)
        return {};
    // normal_rect is brought up to date on leaving the normal state, so until then the window's
    // own rectangle is the right one.
    return show_state(*window) == ShowState::normal ? window->rect : window->normal_rect;
}

int ArrangeIconicWindows(HWND handle)
{
    const WindowRef parent = find_window(handle);
    if (!parent || !parent->parent)
        return 0;
    int count = 0;
    for (const WindowRef& child : std::vector(parent->children)) {
        if (is_icon(child))
            move_to(*child, icon_slot(*parent, count++));
    }
    // The height the rows of icons take up, from the parent's foot to the top of the last slot:
    // three icons, two to a row and 75 high, give 150. With no icons there is no last slot to
    // measure.
    return count == 0 ? 0 : parent->client.height() - icon_slot(*parent, count - 1).top;
}

} // namespace kv
