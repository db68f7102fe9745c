// All windows of one top-level window draw on its surface. A DC is clipped by the window's
// ancestors, by the siblings in front of it and of them where WS_CLIPSIBLINGS says so, and by its
// children where WS_CLIPCHILDREN does.

#include "platform/user/window_dc.h"

#include "platform/gdi/dc.h"
#include "platform/gdi/window_canvas.h"
#include "platform/user/frame.h"
#include "platform/user/paint.h"
#include "platform/user/system.h"

#include <utility>
#include <vector>

namespace kv {

using namespace user;

namespace {

constinit uint64_t layout_epoch = 1;

enum class Area { client, whole_window };

bool hides_what_is_behind(const Window& window)
{
    return window.has(WS_VISIBLE) && !(window.ex_style & WS_EX_TRANSPARENT);
}

void subtract_siblings_in_front(Region& in_parent, const Window& window)
{
    for (const WindowRef& sibling : window.parent->children) {
        if (sibling.get() == &window)
            return;
        if (hides_what_is_behind(*sibling) && in_parent.intersects(sibling->rect))
            in_parent.subtract(sibling->rect);
    }
}

// Takes a part of the window, from its own corner, to what shows of that on the surface.
Region clip_to_surface(const Window& window, Region part)
{
    if (!window.has(WS_VISIBLE) || !window.redraws || !window.parent)
        return {};
    if (window.is_top_level())
        return window.has(WS_MINIMIZE) ? Region{} : part;
    part.offset(window.rect.left, window.rect.top);
    if (window.has(WS_CLIPSIBLINGS))
        subtract_siblings_in_front(part, window);
    const RECT& parent_client = window.parent->client;
    part.offset(parent_client.left, parent_client.top).intersect(parent_client);
    return clip_to_surface(*window.parent, std::move(part));
}

class Canvas final : public WindowCanvas {
public:
    Canvas(Window& window, Area area, std::optional<Region> limit)
        : window_(window.weak_from_this())
        , area_(area)
        , limit_(std::move(limit))
    {
    }

    // The frames that wait to be painted where the DC may draw, over a child that does not clip or through a
    // DC got before they changed, are painted first, as they were painted at once.
    const DrawTarget& target() override
    {
        if (std::exchange(epoch_, layout_epoch) != layout_epoch) {
            const WindowRef window = window_.lock();
            target_ = window && window->parent && is_visible(*window) ? target_of(*window) : DrawTarget{};
        }
        if (frame_paints_wait() && !target_.visible.empty()) {
            if (const WindowRef window = window_.lock())
                paint_requested_frames_under(top_level_of(*window), target_.visible);
        }
        return target_;
    }

    // A DC reads any pixel of its top-level window, in the frames of the windows around its own as well.
    void before_reading() override
    {
        if (const WindowRef window = window_.lock())
            paint_requested_frames_within(top_level_of(*window));
    }

    void damage(const RECT& area) override
    {
        if (const WindowRef window = window_.lock()) {
            RECT& damage = top_level_of(*window).damage;
            damage = damage.united(area);
        }
    }

private:
    DrawTarget target_of(Window& window) const
    {
        const auto& surface = surface_of(top_level_of(window));
        const POINT origin = client_origin_on_surface(window);
        if (area_ == Area::whole_window)
            return {surface, origin - window.client.origin(), clip_to_surface(window, window.bounds())};

        Region part = window.client_bounds();
        if (limit_)
            part.intersect(*limit_);
        // The children go in one subtraction: one by one, a surface with hundreds of controls
        // would cost the square of their number for every DC.
        if (window.has(WS_CLIPCHILDREN)) {
            std::vector<RECT> children;
            for (const WindowRef& child : window.children) {
                if (hides_what_is_behind(*child))
                    children.push_back(child->rect);
            }
            if (!children.empty())
                part.subtract(Region(children));
        }
        part.offset(window.client.left, window.client.top);
        return {surface, origin, clip_to_surface(window, std::move(part))};
    }

    std::weak_ptr<Window> window_;
    Area area_;
    std::optional<Region> limit_;
    uint64_t epoch_ = 0;
    DrawTarget target_;
};

HDC client_dc(Window& window, std::optional<Region> limit)
{
    auto canvas = std::make_shared<Canvas>(window, Area::client, std::move(limit));
    if (!(window.window_class->info.style & (CS_OWNDC | CS_CLASSDC)))
        return create_window_dc(std::move(canvas));
    if (window.own_dc)
        set_dc_canvas(window.own_dc, std::move(canvas));
    else
        window.own_dc = create_window_dc(std::move(canvas));
    return window.own_dc;
}

} // namespace

void user::note_layout_changed()
{
    ++layout_epoch;
}

Region user::footprint_in_parent(const Window& window)
{
    if (!window.is_nested() || !is_visible(window))
        return {};
    // As its DC is: the siblings in front take their part only where WS_CLIPSIBLINGS says so. A
    // control shown inside a group box in front of it must still be painted.
    Region footprint = window.rect;
    if (window.has(WS_CLIPSIBLINGS))
        subtract_siblings_in_front(footprint, window);
    return footprint;
}

POINT user::client_origin_on_surface(Window& window)
{
    return client_origin(window) - window_origin(top_level_of(window));
}

Region user::visible_client_region(Window& window)
{
    const POINT origin = client_origin_on_surface(window);
    return clip_to_surface(window, window.client).offset(-origin.x, -origin.y);
}

const std::shared_ptr<Surface>& user::surface_of(Window& top_level)
{
    // No desktop shows more of a window than this, and the pixels of a larger one could fill memory.
    constexpr RECT largest{0, 0, 8192, 8192};
    const SIZE size = top_level.bounds().intersected(largest).size();
    if (!top_level.surface)
        top_level.surface = std::make_shared<Surface>();
    if (top_level.surface->size() != size)
        top_level.surface->resize(size, to_pixel(GetSysColor(COLOR_BTNFACE)));
    return top_level.surface;
}

HDC user::limited_dc(Window& window, const Region& limit)
{
    return client_dc(window, limit);
}

void user::release_own_dc(Window& window)
{
    DeleteDC(std::exchange(window.own_dc, {}));
}

HDC GetDC(HWND handle)
{
    if (!handle)
        return create_window_dc(nullptr);
    const WindowRef window = find_window(handle);
    if (!window)
        return {};
    // A private DC may be in the middle of painting, and keeps that limit until EndPaint.
    return window->own_dc ? window->own_dc : client_dc(*window, std::nullopt);
}

HDC GetWindowDC(HWND handle)
{
    const WindowRef window = find_window(handle);
    if (!window)
        return GetDC(handle);
    return create_window_dc(std::make_shared<Canvas>(*window, Area::whole_window, std::nullopt));
}

bool ReleaseDC(HWND handle, HDC dc)
{
    const WindowRef window = find_window(handle);
    return (window && dc && dc == window->own_dc) || DeleteDC(dc);
}

void EndPaint(HWND handle, const PAINTSTRUCT& paint)
{
    if (const WindowRef window = find_window(handle); window && paint.hdc && paint.hdc == window->own_dc)
        client_dc(*window, std::nullopt);
    else
        DeleteDC(paint.hdc);
}

} // namespace kv
