// SetWindowPos, through which every move, resize, restacking, showing and hiding goes. A call that
// changes nothing repaints nothing, so handlers that place windows while painting settle.

#include "platform/user/placement.h"

#include "platform/user/focus.h"
#include "platform/user/frame.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/system.h"
#include "platform/user/update.h"
#include "platform/user/window_dc.h"

#include <algorithm>

namespace kv {

using namespace user;

namespace {

// In the flags of WM_WINDOWPOSCHANGED: what became of the client area.
constexpr unsigned client_kept_size = 0x0800;
constexpr unsigned client_kept_origin = 0x1000;

constexpr unsigned whole_window = RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN;

// A snapshot of a window's place, taken before and after a change so that the two can be compared.
// The footprint is in the parent's coordinates, `client` is relative to the window's own corner.
struct Layout {
    RECT rect;
    RECT client;
    bool is_shown;
    Region footprint;

    explicit Layout(const Window& window)
        : rect(window.rect)
        , client(window.client)
        , is_shown(window.has(WS_VISIBLE))
        , footprint(footprint_in_parent(window))
    {
    }

    POINT client_origin() const { return rect.origin() + client.origin(); }
};

void repaint_after_change(Window& window, const Layout& before, const Layout& after, unsigned flags)
{
    // A plain move leaves all of these equal, since `client` is measured from the window's corner.
    const bool looks_different = !before.is_shown || before.rect.size() != after.rect.size()
        || before.client != after.client || (flags & SWP_FRAMECHANGED);
    if (window.is_top_level()) {
        // Its pixels move with it, and new ones must be painted whatever the caller says.
        if (looks_different)
            invalidate_whole(window);
        return;
    }
    if (flags & SWP_NOREDRAW)
        return;

    // What the window no longer covers is for the parent and its other children to paint. If a
    // child 100 wide moves 10 to the right, that is the strip of 10 at its old left edge.
    Region uncovered = before.footprint;
    uncovered.subtract(after.footprint);
    invalidate(*window.parent, uncovered, RDW_ERASE | RDW_ALLCHILDREN);

    Region stale = after.footprint;
    // A window that stayed in place, such as one just raised, needs only its newly exposed parts
    // painted. A child that moved is painted whole.
    if (!looks_different && before.rect == after.rect)
        stale.subtract(before.footprint);
    // What lies behind shows through, so the parent must paint there too.
    if (window.ex_style & WS_EX_TRANSPARENT)
        invalidate(*window.parent, stale, RDW_ERASE | RDW_ALLCHILDREN);
    // From the parent's coordinates to the window's client ones: with the client area at (10, 30),
    // the point (15, 40) becomes (5, 10).
    stale.offset(-after.client_origin().x, -after.client_origin().y);
    invalidate(window, stale, whole_window);
}

// Starts from the caller's flags and marks as kept whatever turned out the same, so a move to the
// present place reads as no move. Showing a visible window or hiding a hidden one is dropped. The
// stacking order is not compared: without SWP_NOZORDER it counts as changed.
unsigned describe_change(const Layout& before, const Layout& after, unsigned flags)
{
    if (before.rect.origin() == after.rect.origin())
        flags |= SWP_NOMOVE;
    if (before.rect.size() == after.rect.size())
        flags |= SWP_NOSIZE;
    if (before.client_origin() == after.client_origin())
        flags |= client_kept_origin;
    if (before.client.size() == after.client.size())
        flags |= client_kept_size;
    if (before.is_shown == after.is_shown)
        flags &= ~(SWP_SHOWWINDOW | SWP_HIDEWINDOW);
    return flags;
}

bool is_worth_reporting(unsigned flags)
{
    constexpr unsigned all_kept = keep_rect | SWP_NOZORDER | client_kept_origin | client_kept_size;
    return (flags & all_kept) != all_kept || (flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW | SWP_FRAMECHANGED));
}

// Gives the flags that describe what really changed.
unsigned carry_out(Window& window, const WINDOWPOS& wanted)
{
    const unsigned flags = wanted.flags;
    const RECT rect = limited_rect(flags & SWP_NOMOVE ? window.rect.origin() : POINT{wanted.x, wanted.y},
        flags & SWP_NOSIZE ? window.rect.size() : SIZE{wanted.cx, wanted.cy});
    // A plain move keeps the client area and sends no WM_NCCALCSIZE. SWP_FRAMECHANGED asks even at
    // the same size.
    const bool is_reshaped = rect.size() != window.rect.size() || (flags & SWP_FRAMECHANGED);
    const RECT client = is_reshaped ? ask_client_area(window, rect) : window.client;

    // Nothing will paint over what is left behind, which shows any change of the frames as it was made.
    if (flags & SWP_NOREDRAW)
        paint_requested_frames_within(top_level_of(window));
    // Taken after WM_NCCALCSIZE, whose handler may place windows itself, and before the first
    // change below.
    const Layout before(window);
    window.rect = rect;
    window.client = client;
    if (!(flags & SWP_NOZORDER))
        restack(window, wanted.hwndInsertAfter);
    // A handler may have destroyed the window by now, and a dead one must not become visible.
    if ((flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW)) && !window.is_dead())
        window.set_style(WS_VISIBLE, flags & SWP_SHOWWINDOW);
    note_layout_changed();
    const Layout after(window);

    repaint_after_change(window, before, after, flags);
    return describe_change(before, after, flags);
}

// A drop-down is a pop-up without caption or sizing frame that is shown without activation, while
// it has an owner or another window is active.
void on_top_level_shown(Window& window, unsigned flags)
{
    const bool is_plain_pop_up = !window.has(WS_CAPTION) && !window.has(WS_THICKFRAME);
    const bool serves_another = (window.owner || GetActiveWindow()) && GetActiveWindow() != window.handle;
    window.is_drop_down = is_plain_pop_up && serves_another && (flags & SWP_NOACTIVATE);
    if (!window.is_drop_down)
        window.desktop_icon = icon_of(window);
    if (window.owes_first_size)
        send_size_and_move(window);
}

// Works from the requested flags, not the real changes, so raising a visible top-level window
// activates it too. Hiding comes first because it takes the input away even with SWP_NOACTIVATE.
void follow_with_activation(Window& window, unsigned flags)
{
    if (flags & SWP_HIDEWINDOW)
        withdraw_input_from(window);
    else if (flags & SWP_NOACTIVATE)
        return;
    else if (window.is_nested())
        send(window, WM_CHILDACTIVATE);
    else if (window.has(WS_VISIBLE) && decoration_of(window) != Decoration::drop_down)
        SetActiveWindow(window.handle);
}

void send_size(Window& window)
{
    // Cleared before sending, so that a handler that shows the window again does not set off the
    // first size twice.
    window.owes_first_size = false;
    if (window.has(WS_MINIMIZE)) {
        send(window, WM_SIZE, SIZE_MINIMIZED);
        return;
    }
    send(window, WM_SIZE, window.has(WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED,
        MAKELONG(window.client.width(), window.client.height()));
}

// Reports the corner of the client area, not of the window: with the window at 100 and a frame of
// 4, x is 104.
void send_move(Window& window)
{
    const POINT origin = window.rect.origin() + window.client.origin();
    send(window, WM_MOVE, 0, MAKELONG(origin.x, origin.y));
}

} // namespace

// Clamps instead of wrapping: an x of 40000 becomes 32767, a width of -5 becomes 0.
RECT user::limited_rect(POINT origin, SIZE size)
{
    const auto position = [](int value) { return std::clamp<int>(value, INT16_MIN, INT16_MAX); };
    const auto length = [](int value) { return std::clamp<int>(value, 0, INT16_MAX); };
    return RECT::at({position(origin.x), position(origin.y)}, {length(size.cx), length(size.cy)});
}

void user::move_to(Window& window, const RECT& rect, unsigned flags)
{
    SetWindowPos(window.handle, {}, rect.left, rect.top, rect.width(), rect.height(), keep_order | flags);
}

void user::refresh_frame(Window& window)
{
    SetWindowPos(window.handle, {}, 0, 0, 0, 0, keep_place | SWP_FRAMECHANGED);
}

// The handler shrinks the rectangle in place. If a window at (100, 50) comes back with its corner
// at (104, 73), the client area starts at (4, 23). A client area turned inside out becomes empty.
RECT user::ask_client_area(Window& window, const RECT& rect)
{
    RECT client = rect;
    send(window, WM_NCCALCSIZE, 0, to_lparam(&client));
    return limited_rect(client.origin() - rect.origin(), client.size());
}

// Fills in defaults that the handler may change. In a parent of 800 by 600 with a border of 4, the
// maximized size is 808 by 608 at (-4, -4). The window must have a parent.
MINMAXINFO user::ask_size_limits(Window& window)
{
    // A maximized window's frame lies just outside its parent.
    const int border = border_width(window.style, window.ex_style);
    const RECT maximized = window.parent->client_bounds().inflated(border, border);
    const bool has_caption = window.has(WS_CAPTION);
    MINMAXINFO limits{
        .ptMaxSize = {maximized.width(), maximized.height()},
        .ptMaxPosition = maximized.origin(),
        .ptMinTrackSize = has_caption ? POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)}
                                      : POINT{2 * border, 2 * border},
        .ptMaxTrackSize = {INT16_MAX, INT16_MAX},
    };
    send(window, WM_GETMINMAXINFO, 0, to_lparam(&limits));
    return limits;
}

void user::send_size_and_move(Window& window)
{
    send_size(window);
    send_move(window);
}

// Relies on the flags from describe_change: dragging the right edge sends WM_SIZE alone. A frame
// change can move the client area while the window stays, and then sends WM_MOVE.
void user::report_new_place(Window& window, const WINDOWPOS& change)
{
    if (!(change.flags & client_kept_origin))
        send_move(window);
    if (!(change.flags & client_kept_size))
        send_size(window);
}

bool SetWindowPos(HWND handle, HWND insert_after, int x, int y, int width, int height, unsigned flags)
{
    const WindowRef window = find_window(handle);
    // The desktop has no parent and cannot be placed.
    if (!window || !window->parent)
        return false;
    WINDOWPOS wanted{handle, insert_after, x, y, width, height, flags};
    // The handler may rewrite the place and the flags, and everything after goes by its version.
    send(*window, WM_WINDOWPOSCHANGING, 0, to_lparam(&wanted));
    const unsigned changes = carry_out(*window, wanted);

    if ((changes & SWP_SHOWWINDOW) && window->is_top_level())
        on_top_level_shown(*window, changes);
    follow_with_activation(*window, wanted.flags);
    if (is_worth_reporting(changes)) {
        // Read only now, as the place may have been limited, or changed by handlers during
        // activation.
        const RECT& rect = window->rect;
        WINDOWPOS done{handle, insert_after, rect.left, rect.top, rect.width(), rect.height(), changes};
        send(*window, WM_WINDOWPOSCHANGED, 0, to_lparam(&done));
    }
    return true;
}

bool MoveWindow(HWND window, int x, int y, int width, int height, bool repaint)
{
    return SetWindowPos(window, {}, x, y, width, height, keep_order | (repaint ? 0 : SWP_NOREDRAW));
}

// Without SWP_NOACTIVATE this also activates a visible top-level window.
bool BringWindowToTop(HWND window)
{
    return SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, keep_rect);
}

} // namespace kv
