// Handles, family relations, z-order and coordinates. Nothing here changes what is on the screen.

#include "platform/user/window_tree.h"

#include "platform/gdi/window_canvas.h"
#include "platform/kernel/handle_table.h"
#include "platform/user/system.h"

#include <algorithm>

namespace kv {

namespace user {

namespace {

HandleTable<HWND, Window>& windows()
{
    // Never freed, so that handles can still be looked up while static objects are destroyed at
    // exit.
    static auto& table = *new HandleTable<HWND, Window>;
    return table;
}

WindowRef make_desktop()
{
    // The desktop is the one window made without a parent. Code here tests for a missing parent to
    // recognise it, and coordinates and visibility end their climb at it.
    auto root = std::make_shared<Window>();
    root->window_class = std::make_shared<WindowClass>(WindowClass{.info = {.lpszClassName = "#32769"}});
    root->style = WS_VISIBLE | WS_CLIPCHILDREN;
    root->rect = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    root->client = root->rect;
    set_screen_size(root->rect.size());
    enrol_window(root);
    return root;
}

auto place_among_siblings(const Window& window)
{
    // The child lists run from front to back, so an earlier place means nearer to the viewer. The
    // window must have a parent.
    return std::ranges::find(window.parent->children, &window, &WindowRef::get);
}

// Moves the chosen windows among those from `place` on to that place, keeping their order.
void bring_forward(auto place, auto end, auto is_chosen)
{
    for (auto window = place; window != end; ++window) {
        // With a, B, c, D and the capitals chosen, B moves first, giving B, a, c, D, and then D,
        // giving B, D, a, c. Advancing the place each time keeps B before D.
        if (is_chosen(**window))
            std::rotate(place++, window, window + 1);
    }
}

void keep_top_level_order(Window& moved)
{
    auto& siblings = moved.parent->children;
    // Owned windows that lie behind their owner come to lie directly in front of it; those in
    // front already stay. The topmost pass runs second, because it has the last word: no ordinary
    // window may end up before a topmost one.
    bring_forward(place_among_siblings(moved), siblings.end(),
        [&](const Window& other) { return is_owned_by(other, moved.handle); });
    bring_forward(siblings.begin(), siblings.end(), [](const Window& other) { return other.ex_style & WS_EX_TOPMOST; });
}

HWND sibling_of(const Window& window, int relation)
{
    if (!window.parent)
        return {};
    const auto& siblings = window.parent->children;
    const auto place = place_among_siblings(window);
    switch (relation) {
    case GW_HWNDFIRST:
        return siblings.front()->handle;
    case GW_HWNDLAST:
        return siblings.back()->handle;
    case GW_HWNDNEXT:
        return place + 1 == siblings.end() ? HWND{} : place[1]->handle;
    case GW_HWNDPREV:
        return place == siblings.begin() ? HWND{} : place[-1]->handle;
    default:
        return {};
    }
}

void collect_descendants(const Window& window, std::vector<HWND>& found)
{
    // Each window comes directly before its own descendants, and siblings run front to back.
    for (const WindowRef& child : window.children) {
        found.push_back(child->handle);
        collect_descendants(*child, found);
    }
}

WindowRef window_or_desktop(HWND handle)
{
    // Only the null handle stands for the desktop. An unknown handle finds nothing.
    return handle ? find_window(handle) : desktop().shared_from_this();
}

POINT origin_or_screen(HWND handle)
{
    const WindowRef window = find_window(handle);
    // The null handle means the screen, whose origin is 0, 0. A handle that names no window is
    // treated alike.
    return window ? client_origin(*window) : POINT{};
}

} // namespace

WindowRef find_window(HWND handle)
{
    return windows().share(handle);
}

bool enrol_window(const WindowRef& window)
{
    window->handle = windows().add(window);
    return bool(window->handle);
}

void retire_window(Window& window)
{
    // From here on send answers 0 without calling the procedure. References still held keep the
    // object readable, but its handle finds nothing.
    window.life = Life::dead;
    window.set_style(WS_VISIBLE, false);
    windows().remove(window.handle);
}

Window& desktop()
{
    static Window& root = *make_desktop();
    return root;
}

LRESULT send(Window& window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    return window.is_dead() ? 0 : CallWindowProc(window.procedure, window.handle, message, wParam, lParam);
}

Window& top_level_of(Window& window)
{
    return window.is_nested() ? top_level_of(*window.parent) : window;
}

bool is_within(const Window& window, const Window& ancestor)
{
    // A window counts as within itself. Callers that do not want this, such as IsChild, test for
    // it themselves.
    return &window == &ancestor || (window.parent && is_within(*window.parent, ancestor));
}

bool is_within(HWND handle, const Window& ancestor)
{
    const WindowRef window = find_window(handle);
    return window && is_within(*window, ancestor);
}

bool is_owned_by(const Window& window, HWND owner)
{
    // Follows the chain of owners, so a dialog's own dialog also belongs to the main window. An
    // owner that no longer exists ends the chain.
    const WindowRef direct = find_window(window.owner);
    return direct && (direct->handle == owner || is_owned_by(*direct, owner));
}

bool is_visible(const Window& window)
{
    // A window with WS_VISIBLE still does not show while any ancestor lacks it.
    return window.has(WS_VISIBLE) && (!window.parent || is_visible(*window.parent));
}

POINT window_origin(const Window& window)
{
    // A window's rect is relative to its parent's client corner, and its client rect to its own
    // corner. With the parent's client at 100, 50, a rect at 10, 20 starts at 110, 70 on the
    // screen; a client area at 4, 24 in it starts at 114, 94.
    return window.parent ? client_origin(*window.parent) + window.rect.origin() : POINT{};
}

POINT client_origin(const Window& window)
{
    return window_origin(window) + window.client.origin();
}

void unlink(Window& window)
{
    std::erase(window.parent->children, window.shared_from_this());
}

void restack(Window& window, HWND insert_after)
{
    // A dead window has left its parent's list and must not get back in.
    if (window.is_dead() || insert_after == window.handle)
        return;
    // The list may hold the last other reference, and unlink drops it.
    const WindowRef held = window.shared_from_this();
    auto& siblings = window.parent->children;
    unlink(window);

    // The place is looked up after unlinking, since erasing invalidates iterators. The front is
    // the default: it serves HWND_TOP and both topmost values, and also a handle that is unknown
    // or has another parent.
    auto place = siblings.begin();
    if (insert_after == HWND_BOTTOM)
        place = siblings.end();
    else if (const WindowRef other = find_window(insert_after); other && other->parent == window.parent)
        place = place_among_siblings(*other) + 1;
    siblings.insert(place, held);

    // Topmost and ownership order concern only top-level windows.
    if (!window.is_top_level())
        return;
    if (insert_after == HWND_TOPMOST)
        window.ex_style |= WS_EX_TOPMOST;
    else if (insert_after == HWND_NOTOPMOST)
        window.ex_style &= ~WS_EX_TOPMOST;
    // Sorts by the flag just set, so that has to come first. A window sent to HWND_NOTOPMOST was
    // inserted at the very front, and now falls behind the topmost ones.
    keep_top_level_order(window);
}

} // namespace user

using namespace user;

bool IsWindow(HWND window)
{
    return find_window(window) != nullptr;
}

HWND GetDesktopWindow()
{
    return desktop().handle;
}

HWND GetParent(HWND handle)
{
    const WindowRef window = find_window(handle);
    if (!window)
        return {};
    if (window->is_nested())
        return window->parent->handle;
    // Of the top-level windows only popups report their owner. An overlapped window with an owner
    // answers none, though GetWindow with GW_OWNER still gives it.
    return window->has(WS_POPUP) ? window->owner : HWND{};
}

HWND GetWindow(HWND handle, int relation)
{
    const WindowRef window = find_window(handle);
    if (!window)
        return {};
    if (relation == GW_OWNER)
        return window->owner;
    if (relation == GW_CHILD)
        return window->children.empty() ? HWND{} : window->children.front()->handle;
    return sibling_of(*window, relation);
}

HWND GetTopWindow(HWND parent)
{
    return GetWindow(parent ? parent : GetDesktopWindow(), GW_CHILD);
}

HWND GetLastActivePopup(HWND owner)
{
    const WindowRef window = find_window(owner);
    // Falls back to the owner itself when the popup is hidden or gone, or when the owner is
    // unknown.
    return window && IsWindowVisible(window->last_active_popup) ? window->last_active_popup : owner;
}

bool IsChild(HWND ancestor, HWND window)
{
    const WindowRef above = find_window(ancestor);
    // The desktop is no ancestor in this sense, and a window is not its own child. Owned windows
    // do not count, because only parents are followed.
    return above && above->parent && window != ancestor && is_within(window, *above);
}

HWND top_level_window(HWND handle)
{
    const WindowRef window = find_window(handle);
    return window ? top_level_of(*window).handle : HWND{};
}

std::vector<HWND> child_windows(HWND parent)
{
    std::vector<HWND> found;
    // The result is a snapshot from front to back, which stays usable while the caller destroys or
    // reorders windows. Its handles may go stale meanwhile.
    if (const WindowRef window = window_or_desktop(parent)) {
        for (const WindowRef& child : window->children)
            found.push_back(child->handle);
    }
    return found;
}

std::vector<HWND> descendant_windows(HWND parent)
{
    std::vector<HWND> found;
    if (const WindowRef window = window_or_desktop(parent))
        collect_descendants(*window, found);
    return found;
}

HWND FindWindow(std::string_view class_name, std::string_view title)
{
    // An empty class name or title matches everything, so with both empty the frontmost top-level
    // window is found.
    const auto matches = [](std::string_view wanted, std::string_view text) {
        return wanted.empty() || equals_ignoring_case(wanted, text);
    };
    for (const WindowRef& window : desktop().children) {
        if (matches(class_name, window->window_class->info.lpszClassName) && matches(title, window->text))
            return window->handle;
    }
    return {};
}

HWND GetDlgItem(HWND parent, int id)
{
    if (const WindowRef window = find_window(parent)) {
        for (const WindowRef& child : window->children) {
            // Ids are compared as 16-bit words, so -1 looks for 65535. Only direct children are
            // searched.
            if (child->id == LOWORD(id))
                return child->handle;
        }
    }
    return {};
}

HWND ChildWindowFromPoint(HWND parent, POINT in_client)
{
    const WindowRef window = find_window(parent);
    // A point outside the client area finds nothing, whereas one inside that hits no child gives
    // the parent.
    if (!window || !window->client_bounds().contains(in_client))
        return {};
    // The first hit is the frontmost child. Hidden and disabled ones count too.
    for (const WindowRef& child : window->children) {
        if (child->rect.contains(in_client))
            return child->handle;
    }
    return parent;
}

bool IsWindowVisible(HWND handle)
{
    const WindowRef window = find_window(handle);
    return window && is_visible(*window);
}

RECT GetWindowRect(HWND handle)
{
    const WindowRef window = find_window(handle);
    return window ? RECT::at(window_origin(*window), window->rect.size()) : RECT{};
}

RECT GetClientRect(HWND handle)
{
    const WindowRef window = find_window(handle);
    return window ? window->client_bounds() : RECT{};
}

RECT window_rect_in_parent(HWND handle)
{
    const WindowRef window = find_window(handle);
    return window ? window->rect : RECT{};
}

POINT map_point(HWND from, HWND to, POINT point)
{
    // Goes by way of the screen: 5, 5 in a client area at 100, 50 is 105, 55 there, and 15, 15 in
    // one at 90, 40.
    return point + origin_or_screen(from) - origin_or_screen(to);
}

RECT map_rect(HWND from, HWND to, RECT rect)
{
    // Only the corner is mapped, as windows differ in origin but not in scale.
    return RECT::at(map_point(from, to, rect.origin()), rect.size());
}

void ClientToScreen(HWND window, POINT& point)
{
    point = map_point(window, {}, point);
}

void ScreenToClient(HWND window, POINT& point)
{
    point = map_point({}, window, point);
}

} // namespace kv
