// Creating, re-parenting and destroying windows. A window may be destroyed from inside any of the
// messages sent here, its own WM_CREATE and WM_DESTROY included; it still gets WM_DESTROY at most
// once, and WM_NCDESTROY once and last.

#include "platform/user/focus.h"
#include "platform/user/frame.h"
#include "platform/user/menu.h"
#include "platform/user/placement.h"
#include "platform/user/queue.h"
#include "platform/user/screen.h"
#include "platform/user/timers.h"
#include "platform/user/window_dc.h"

#include <algorithm>
#include <utility>

namespace kv {

using namespace user;

namespace {

// These styles are left out when the window is made. enter_initial_state applies them after
// WM_CREATE, so that they take effect through the usual showing and sizing calls.
constexpr uint32_t state_styles = WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE;
constexpr LRESULT creation_refused = -1;

bool is_overlapped(uint32_t style)
{
    return !(style & (WS_CHILD | WS_POPUP));
}

// Main windows that leave their place to us are staggered, and take most of the screen.
RECT initial_rect(const CREATESTRUCT& asked)
{
    constexpr int stagger = 24;
    constexpr int stagger_steps = 6;
    POINT origin{asked.x, asked.y};
    SIZE size{asked.cx, asked.cy};
    const bool is_main = is_overlapped(asked.style);
    // A default x makes y meaningless, and a default width does the same to the height. Only main
    // windows get a real place and size from this; others get the corner and an empty size.
    if (asked.x == CW_USEDEFAULT) {
        const auto shown =
            std::ranges::count_if(desktop().children, [](const WindowRef& other) { return is_visible(*other); });
        // With no window shown the offset is 24, with five it is 144, and with six it starts again
        // at 24.
        const int offset = is_main ? stagger * static_cast<int>(1 + shown % stagger_steps) : 0;
        origin = {offset, offset};
    }
    if (asked.cx == CW_USEDEFAULT)
        size = is_main ? SIZE{desktop().rect.width() * 3 / 4, desktop().rect.height() * 3 / 4} : SIZE{};
    return limited_rect(origin, size);
}

WindowRef make_window(const CREATESTRUCT& asked)
{
    const WindowRef given_parent = find_window(asked.hwndParent);
    // WS_POPUP wins where both styles are given.
    const bool is_child = (asked.style & WS_CHILD) && !(asked.style & WS_POPUP);
    // A parent that is already being released can take no more windows. Without a parent found,
    // only a window that is no child and asked for none may go on; a stale handle is refused.
    if (given_parent ? given_parent->life >= Life::releasing : (is_child || asked.hwndParent))
        return nullptr;

    auto window = std::make_shared<Window>();
    window->window_class = find_class(asked.lpszClass);
    // Nothing has been counted or linked yet, so a failure here needs no undoing.
    if (!window->window_class || !enrol_window(window))
        return nullptr;
    // Balanced in release. UnregisterClass relies on this count to refuse while windows exist.
    ++window->window_class->window_count;
    window->procedure = window->window_class->info.lpfnWndProc;
    window->instance = asked.hInstance;
    window->style = (asked.style & ~state_styles) | (is_overlapped(asked.style) ? WS_CAPTION : 0);
    window->ex_style = asked.dwExStyle;
    window->text = asked.lpszName;
    window->rect = initial_rect(asked);
    window->client = window->bounds();

    if (is_child) {
        window->parent = given_parent;
        // For a child the menu argument carries its id.
        window->id = asked.hMenu.value;
    } else {
        // Every window that is no child hangs under the desktop, and the parent asked for only
        // supplies its owner: the top-level window around it. The desktop itself never becomes an
        // owner.
        window->parent = desktop().shared_from_this();
        window->menu = asked.hMenu;
        window->style |= WS_CLIPSIBLINGS;
        if (given_parent && given_parent->parent)
            window->owner = top_level_of(*given_parent).handle;
    }
    // Children go behind those made earlier, so controls lie front to back in the order of their
    // creation. Top-level windows start in front.
    restack(*window, is_child ? HWND_BOTTOM : HWND_TOP);
    return window;
}

void notify_ancestors(Window& window, unsigned event)
{
    send_parent_notify(window, event, [&](const Window&) { return MAKELONG(window.handle.value, window.id); });
}

void send_destroy(Window& window)
{
    if (window.life >= Life::told)
        return;
    // Set before sending, so that a handler which destroys the window again cannot cause a second
    // WM_DESTROY.
    window.life = Life::told;
    send(window, WM_DESTROY);
    // Handlers may unlink children from the list, so the loop runs over a copy, whose references
    // also keep them alive. Parents hear of it before their children.
    for (const WindowRef& child : std::vector(window.children))
        send_destroy(*child);
}

void release(Window& window)
{
    if (window.life >= Life::releasing)
        return;
    window.life = Life::releasing;
    for (const WindowRef& child : std::vector(window.children)) {
        // Does nothing for children already told. It reaches those of a window that refused
        // WM_NCCREATE, and those added while WM_DESTROY was being handled.
        send_destroy(*child);
        release(*child);
    }
    // The handle, the parent and the menus are still in place for this last message. All that
    // follows takes them apart, with the handle retired only after the window has left its
    // parent's list.
    send(window, WM_NCDESTROY);

    forget_input_roles(window);
    kill_timers_of(window.handle);
    drop_messages_of(window.handle);
    release_own_dc(window);
    take_off_display(window);
    DestroyMenu(window.menu);
    DestroyMenu(window.system_menu);
    --window.window_class->window_count;
    unlink(window);
    retire_window(window);
    note_layout_changed();
    // A record's destructor may call back into the window system.
    const auto records = std::exchange(window.records, {});
}

void destroy_owned_windows(const Window& owner)
{
    // DestroyWindow changes the desktop's list, hence the copy. Windows owned by the owned ones go
    // in the nested calls.
    for (const WindowRef& other : std::vector(desktop().children)) {
        if (other->owner == owner.handle)
            DestroyWindow(other->handle);
    }
}

bool send_creation_messages(Window& window, CREATESTRUCT& asked)
{
    // A refusal here skips WM_DESTROY for the window itself, which gets only WM_NCDESTROY. If the
    // handler has already destroyed the window, release returns at once.
    if (!send(window, WM_NCCREATE, 0, to_lparam(&asked))) {
        release(window);
        return false;
    }
    window.client = ask_client_area(window, window.rect);
    if (send(window, WM_CREATE, 0, to_lparam(&asked)) == creation_refused)
        DestroyWindow(window.handle);
    // Covers the refusal above as well as a handler that destroyed the window itself.
    return !window.is_dead();
}

void enter_initial_state(Window& window, uint32_t style)
{
    if (is_overlapped(style) && !window.has(WS_VISIBLE))
        window.owes_first_size = true;
    else
        send_size_and_move(window);
    // Minimized wins when both styles are given.
    if (style & (WS_MINIMIZE | WS_MAXIMIZE))
        set_show_state(window, style & WS_MINIMIZE ? ShowState::minimized : ShowState::maximized);
    notify_ancestors(window, WM_CREATE);
    if (style & WS_VISIBLE)
        ShowWindow(window.handle, SW_SHOW);
}

} // namespace

HWND CreateWindowEx(uint32_t ex_style, std::string_view class_name, std::string_view text, uint32_t style, int x, int y,
    int width, int height, HWND parent, HMENU menu, HINSTANCE instance, void* param)
{
    const std::string kept_text(text);
    CREATESTRUCT asked{param, instance, menu, parent, height, width, y, x, style, kept_text, class_name, ex_style};
    const WindowRef window = make_window(asked);
    if (!window)
        return {};
    // The handlers see the place and size really chosen, not CW_USEDEFAULT.
    asked.x = window->rect.left;
    asked.y = window->rect.top;
    asked.cx = window->rect.width();
    asked.cy = window->rect.height();
    if (send_creation_messages(*window, asked))
        enter_initial_state(*window, style);
    // Showing the window also runs handlers, so it may be dead by now even though its creation
    // succeeded.
    return window->is_dead() ? HWND{} : window->handle;
}

HWND CreateWindow(std::string_view class_name, std::string_view text, uint32_t style, int x, int y, int width,
    int height, HWND parent, HMENU menu, HINSTANCE instance, void* param)
{
    return CreateWindowEx(0, class_name, text, style, x, y, width, height, parent, menu, instance, param);
}

bool DestroyWindow(HWND handle)
{
    const WindowRef window = find_window(handle);
    if (!window || !window->parent)
        return false;
    // A call from inside the window's own destruction reports success and leaves the work to the
    // outer call.
    if (window->life != Life::alive)
        return true;
    window->life = Life::doomed;

    notify_ancestors(*window, WM_DESTROY);
    // Hidden first, while its handle and procedure still work as usual.
    if (window->has(WS_VISIBLE))
        SetWindowPos(handle, {}, 0, 0, 0, 0, keep_place | SWP_HIDEWINDOW);
    destroy_owned_windows(*window);
    withdraw_input_from(*window);
    send_destroy(*window);
    // A second pass, for windows that came to be owned by this one while the messages above were
    // handled.
    destroy_owned_windows(*window);
    release(*window);
    return true;
}

HWND SetParent(HWND handle, HWND new_parent)
{
    const WindowRef window = find_window(handle);
    const WindowRef parent = find_window(new_parent ? new_parent : GetDesktopWindow());
    // The last test keeps the tree free of cycles, and it also rules out the desktop, since every
    // window lies within it. So window->parent is set wherever this holds.
    const auto can_move = [&] {
        return window->life == Life::alive && parent->life == Life::alive && !is_within(*parent, *window);
    };
    if (!window || !parent || !can_move())
        return {};
    const HWND before = window->parent->handle;
    const bool was_visible = ShowWindow(handle, SW_HIDE);
    // Hiding sends messages, and a handler may have destroyed or moved either window, so the test
    // is repeated.
    if (!can_move())
        return {};

    take_off_display(*window);
    // Only top-level windows own a surface. If this one is still top-level afterwards, surface_of
    // makes a new one.
    window->surface = nullptr;
    // Must come before the new parent is set, because unlink searches the list of the present one.
    unlink(*window);
    window->parent = parent;
    restack(*window, HWND_TOP);
    note_layout_changed();
    if (was_visible)
        ShowWindow(handle, SW_SHOWNA);
    return before;
}

} // namespace kv
