// ScrollWindow: copies the pixels that stay in view, and invalidates exactly the rest.

#include "platform/gdi/surface.h"
#include "platform/user/caret.h"
#include "platform/user/paint.h"
#include "platform/user/placement.h"
#include "platform/user/update.h"
#include "platform/user/window_dc.h"

#include <vector>

namespace kv {

using namespace user;

namespace {

// `arrivals` is in client coordinates: the pixels to fill from `shift` behind them.
void copy_pixels(Window& window, const Region& arrivals, POINT shift)
{
    if (arrivals.empty())
        return;
    Window& top_level = top_level_of(window);
    Surface& surface = *surface_of(top_level);
    const POINT origin = client_origin_on_surface(window);
    const RECT bounds = arrivals.bounds();

    // Old and new places usually overlap on the same surface. Going through a separate one keeps
    // an early rectangle from overwriting pixels that a later one still has to read.
    Surface departed(bounds.size());
    departed.copy_from(surface, bounds.moved(origin.x - shift.x, origin.y - shift.y), {});
    for (const RECT& part : arrivals.rects())
        surface.copy_from(departed, part.moved(-bounds.left, -bounds.top), part.origin() + origin);
    top_level.damage = top_level.damage.united(bounds.moved(origin.x, origin.y));
}

void move_children(Window& window, POINT shift)
{
    // Walks a copy of the list, since moving a child may run handlers that change it.
    for (const WindowRef& child : std::vector(window.children))
        move_to(*child, child->rect.moved(shift.x, shift.y), SWP_NOSIZE);
}

} // namespace

void ScrollWindow(HWND handle, int dx, int dy, const RECT* rect, const RECT* clip)
{
    const WindowRef window = find_window(handle);
    if (!window || !window->parent || (dx == 0 && dy == 0))
        return;
    const RECT limit = window->client_bounds().intersected(clip ? *clip : window->client_bounds());
    const RECT scrolled = limit.intersected(rect ? *rect : limit);

    Region usable = visible_client_region(*window).intersect(limit);
    std::vector<RECT> children;
    for (const WindowRef& child : window->children) {
        if (child->has(WS_VISIBLE))
            children.push_back(child->rect);
    }
    // Children's pixels must be neither carried along nor drawn over.
    usable.subtract(Region(children));
    // Pixels already awaiting a repaint are left out, as copying them would spread old content.
    // Scrolling a client area 100 high by -10 brings rows 10 to 100 to 0 to 90.
    Region arrivals = Region(usable).intersect(scrolled).subtract(window->update).offset(dx, dy).intersect(usable);
    copy_pixels(*window, arrivals, {dx, dy});

    // What was scrolled from or to but received no pixels: rows 90 to 100 in that case, and
    // wherever an outdated or covered source would have landed.
    Region stale = Region(scrolled).unite(scrolled.moved(dx, dy)).intersect(limit).subtract(arrivals);
    invalidate(*window, stale, RDW_ERASE | RDW_NOCHILDREN);
    shift_caret(handle, scrolled, {dx, dy});
    // Comes after the copying, which relied on the children's old places.
    if (!rect)
        move_children(*window, {dx, dy});
}

} // namespace kv
