// Update regions and painting. A window that does not clip its children paints over them, so
// whatever it repaints they repaint after it.

#include "platform/user/update.h"

#include "platform/user/frame.h"
#include "platform/user/paint.h"
#include "platform/user/screen.h"
#include "platform/user/system.h"
#include "platform/user/window_dc.h"

#include <utility>

namespace kv {

using namespace user;

namespace {

// False only when no window needs painting, which keeps polling an idle queue cheap.
constinit bool paint_may_be_due = false;

// A window that fails this test also holds back its descendants, since both tree walks stop at it.
// Its update region is kept for later.
bool can_paint(const Window& window)
{
    return window.has(WS_VISIBLE) && window.redraws && !(window.is_top_level() && window.has(WS_MINIMIZE));
}

// RDW_NOCHILDREN wins over RDW_ALLCHILDREN; with neither, the window's own clipping style decides.
bool reaches_children(const Window& window, unsigned flags)
{
    return !(flags & RDW_NOCHILDREN) && ((flags & RDW_ALLCHILDREN) || !window.has(WS_CLIPCHILDREN));
}

Region in_child_client(Region area, const Window& child)
{
    // The child's rectangle is in the parent's client coordinates, and its client area is relative
    // to its own corner. With these origins at (10, 20) and (2, 22), the parent's point (50, 60)
    // becomes (38, 18).
    const POINT origin = child.rect.origin() + child.client.origin();
    return area.offset(-origin.x, -origin.y);
}

void invalidate_visible(Window& window, Region area, unsigned flags);

// A child that was painted over has lost its background and frame too, so both flags are added
// whatever the caller asked for. Hidden children are skipped with all that is below them.
void invalidate_children(Window& window, const Region& area, unsigned flags)
{
    for (const WindowRef& child : window.children) {
        if (child->has(WS_VISIBLE) && area.intersects(child->rect))
            invalidate_visible(*child, in_child_client(area, *child), flags | RDW_ERASE | RDW_FRAME);
    }
}

// Works down the tree and only records what is due; no message is sent. The caller has made sure
// that the window itself is visible.
void invalidate_visible(Window& window, Region area, unsigned flags)
{
    if ((flags & RDW_FRAME) && window.client != window.bounds()) {
        // The whole window in client coordinates, where the frame has negative positions: a client
        // area at (4, 24) puts the window's corner at (-4, -24). What remains after subtracting
        // the client area is the frame. This test must come before the area is cut to the client
        // area below.
        const RECT whole = window.bounds().moved(-window.client.left, -window.client.top);
        if (!Region(whole).subtract(window.client_bounds()).intersect(area).empty())
            invalidate_frame(window);
    }
    if (area.intersect(window.client_bounds()).empty())
        return;
    window.update.unite(area);
    // A pending erase is never cancelled by a later invalidation that does not ask for one.
    window.needs_erase = window.needs_erase || (flags & RDW_ERASE);
    paint_may_be_due = true;
    // Once a parent paints over its children, every window below them was painted over as well,
    // whether its own parent clips it or not.
    if (reaches_children(window, flags))
        invalidate_children(window, area, flags | RDW_ALLCHILDREN);
}

void validate(Window& window, const Region& area)
{
    // The erase is dropped only when nothing is left to paint; a remaining part still needs its
    // background.
    if (window.update.subtract(area).empty())
        window.needs_erase = false;
}

// What waits to be painted; the window may have shrunk since it was invalidated.
const Region& trimmed_update(Window& window)
{
    if (!window.update.empty())
        window.update.intersect(window.client_bounds());
    return window.update;
}

void paint_frame_if_due(Window& window)
{
    // The mark is cleared before sending, so a frame that is invalidated by the handler itself
    // stays due instead of being lost.
    if (std::exchange(window.needs_frame_paint, false))
        send(window, WM_NCPAINT);
}

void erase_now(Window& window)
{
    // The order matters: with an empty region the erase mark is left as it is. The update region
    // survives the erase, so WM_PAINT still follows, and BeginPaint will not erase a second time.
    if (window.update.empty() || !std::exchange(window.needs_erase, false))
        return;
    const PAINTSTRUCT paint{limited_dc(window, window.update)};
    send(window, WM_ERASEBKGND, paint.hdc.value);
    EndPaint(window.handle, paint);
}

WindowRef first_to_paint(Window& window, const MessageFilter& filter)
{
    if (!can_paint(window))
        return nullptr;
    // A due frame counts whatever the filter says, because it is painted on the spot and never
    // becomes a message from the queue.
    if (window.needs_frame_paint || (!trimmed_update(window).empty() && filter.admits(window.handle, WM_PAINT)))
        return window.shared_from_this();
    for (const WindowRef& child : window.children) {
        if (WindowRef found = first_to_paint(*child, filter))
            return found;
    }
    return nullptr;
}

void paint_tree(Window& window)
{
    if (!can_paint(window))
        return;
    paint_frame_if_due(window);
    if (!trimmed_update(window).empty())
        send_paint(window);
    // Walks a copy, because a paint handler may destroy or reorder windows; the copied references
    // keep the children alive meanwhile.
    for (const WindowRef& child : std::vector(window.children))
        paint_tree(*child);
}

// A region wins over a rectangle. With neither, the area is the whole window including its frame,
// in client coordinates.
Region area_of(const Window& window, const RECT* rect, HRGN region)
{
    if (const Region* given = find_region(region))
        return *given;
    return rect ? *rect : window.bounds().moved(-window.client.left, -window.client.top);
}

} // namespace

void user::invalidate(Window& window, const Region& area, unsigned flags)
{
    // Visibility is settled here once for the window and its ancestors; further down, only each
    // child's own style is looked at.
    if (window.parent && is_visible(window))
        invalidate_visible(window, area, flags);
}

void user::invalidate_whole(Window& window)
{
    invalidate(window, area_of(window, nullptr, {}), RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

void user::invalidate_frame(Window& window)
{
    window.needs_frame_paint = true;
    paint_may_be_due = true;
}

void user::set_redraw(Window& window, bool redraws)
{
    // A frame that changed while it could be drawn shows the change once drawing is allowed again.
    if (!redraws)
        paint_requested_frames_within(window);
    window.redraws = redraws;
    // An earlier search may have cleared the mark while this window was held back, and its waiting
    // region would then go unnoticed.
    paint_may_be_due = true;
    note_layout_changed();
}

// The last argument does not matter: a paint message is not stored anywhere, and comes again until
// the update region is emptied.
std::optional<MSG> user::next_paint_message(const MessageFilter& filter, bool)
{
    if (!paint_may_be_due || !filter.admits_any_of(WM_PAINT, WM_PAINT))
        return std::nullopt;
    // Each painted frame starts the search again from the desktop, since the handler may have
    // changed the tree.
    while (const WindowRef window = first_to_paint(desktop(), filter)) {
        if (!window->needs_frame_paint)
            return stamped_message(window->handle, WM_PAINT, 0, 0);
        paint_frame_if_due(*window);
    }
    // A search limited to one window says nothing about the others, so only an unlimited one may
    // declare the queue idle.
    if (!filter.window)
        paint_may_be_due = false;
    return std::nullopt;
}

LRESULT user::send_paint(Window& window)
{
    // BeginPaint advances this counter, so an unchanged value shows that the handler did not begin
    // to paint this window.
    const uint64_t paints_before = window.paints_begun;
    const LRESULT result = send(window, WM_PAINT);
    // A handler that ignored the message would otherwise get it for ever.
    if (window.paints_begun == paints_before)
        validate(window, window.client_bounds());
    return result;
}

HBRUSH user::background_brush(const Window& window)
{
    const HBRUSH brush = window.window_class->info.hbrBackground;
    // A small value is a system colour plus one, which keeps 0 free for no brush: 6 stands for
    // COLOR_WINDOW, 5. Values above 21 are real brushes.
    return brush && brush.value <= COLOR_BTNHIGHLIGHT + 1 ? GetSysColorBrush(brush.value - 1) : brush;
}

// Hands the update region over to the caller as the clipping area of the device context. A stale
// handle gives an empty context and a cleared structure.
HDC BeginPaint(HWND handle, PAINTSTRUCT& paint)
{
    paint = {};
    const WindowRef window = find_window(handle);
    if (!window)
        return {};
    paint_frame_if_due(*window);
    ++window->paints_begun;
    // The region is taken before any drawing, so whatever is invalidated during painting collects
    // for the next WM_PAINT.
    Region area = std::exchange(window->update, {});
    area.intersect(visible_client_region(*window));
    // The drawing that follows will cover the children, so they are marked now and repaint
    // afterwards.
    if (!window->has(WS_CLIPCHILDREN))
        invalidate_children(*window, area, RDW_ALLCHILDREN);

    paint.hdc = limited_dc(*window, area);
    paint.rcPaint = area.bounds();
    // fErase stays true if the handler did not erase, which leaves the background to the painting
    // code.
    if (std::exchange(window->needs_erase, false))
        paint.fErase = !send(*window, WM_ERASEBKGND, paint.hdc.value);
    return paint.hdc;
}

bool RedrawWindow(HWND handle, const RECT* rect, HRGN region, unsigned flags)
{
    const WindowRef window = find_window(handle);
    if (!window)
        return false;
    // Invalidating wins over validating, and below, a full update wins over a mere erase. The
    // region is changed first, so the immediate painting already covers it.
    if (flags & RDW_INVALIDATE)
        invalidate(*window, area_of(*window, rect, region), flags);
    else if (flags & RDW_VALIDATE)
        validate(*window, area_of(*window, rect, region));

    if (flags & RDW_UPDATENOW) {
        UpdateWindow(handle);
    } else if (flags & RDW_ERASENOW) {
        paint_frame_if_due(*window);
        erase_now(*window);
    }
    return true;
}

// Without a rectangle the whole client area is meant: area_of includes the frame, but that part is
// cut off because RDW_FRAME is not passed.
void InvalidateRect(HWND window, const RECT* rect, bool erase)
{
    RedrawWindow(window, rect, {}, RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
}

void InvalidateRgn(HWND window, HRGN region, bool erase)
{
    RedrawWindow(window, nullptr, region, RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
}

void ValidateRect(HWND window, const RECT* rect)
{
    RedrawWindow(window, rect, {}, RDW_VALIDATE);
}

void ValidateRgn(HWND window, HRGN region)
{
    RedrawWindow(window, nullptr, region, RDW_VALIDATE);
}

bool GetUpdateRect(HWND handle, RECT* bounds, bool erase)
{
    const WindowRef window = find_window(handle);
    // Copied before the erase, whose handler may change the region, so the result describes what
    // was waiting at the call.
    const RECT area = window ? trimmed_update(*window).bounds() : RECT{};
    if (bounds)
        *bounds = area;
    if (window && erase)
        erase_now(*window);
    return !area.empty();
}

bool GetUpdateRgn(HWND handle, HRGN region, bool erase)
{
    const WindowRef window = find_window(handle);
    // Likewise filled in before GetUpdateRect erases. A stale window handle empties the caller's
    // region.
    if (Region* result = find_region(region))
        *result = window ? trimmed_update(*window) : Region{};
    return GetUpdateRect(handle, nullptr, erase);
}

// Paints the window and its descendants at once by sending, past the message queue. Windows with
// nothing due get no WM_PAINT.
void UpdateWindow(HWND handle)
{
    const WindowRef window = find_window(handle);
    if (!window || !window->parent || !is_visible(*window))
        return;
    paint_tree(*window);
    // The caller may be about to work for a long time without reading the queue.
    if (window->is_top_level() && !window->is_on_display)
        present();
    else
        present_if_overdue();
}

HBRUSH control_brush(HWND control, HDC dc, int ctlcolor_type)
{
    // WM_CTLCOLOR takes the control in the low word and its type in the high word.
    const LPARAM detail = MAKELONG(control.value, ctlcolor_type);
    // A control without a parent is asked itself. If the answer holds no brush, the default
    // procedure chooses one.
    const HWND parent = GetParent(control) ? GetParent(control) : control;
    if (const HBRUSH brush{LOWORD(SendMessage(parent, WM_CTLCOLOR, dc.value, detail))})
        return brush;
    return HBRUSH{LOWORD(DefWindowProc(control, WM_CTLCOLOR, dc.value, detail))};
}

} // namespace kv
