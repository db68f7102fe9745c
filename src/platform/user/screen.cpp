/*
 * Carries the retained pixels of the top-level windows to the desktop's display, and composes them
 * into one picture for screen captures. A round of presenting first paints the frames that wait,
 * then shows or removes each window from back to front, and last passes on a pending focus
 * request. Requests for focus are only noted until their window is on display. The caret is never
 * stored in the pixels for good: it is inverted in for the time of one transfer and inverted out
 * again.
 */
#include "platform/user/screen.h"

#include "platform/gdi/bitmap.h"
#include "platform/kernel/clock.h"
#include "platform/user/caret.h"
#include "platform/user/frame.h"
#include "platform/user/input.h"
#include "platform/user/placement.h"
#include "platform/user/system.h"
#include "platform/user/window_dc.h"

#include <ranges>
#include <utility>

namespace kv {

using namespace user;

namespace {

// In the units of tick_count.
constexpr int longest_unseen_time = 40;

constinit int64_t last_presented = 0;
// The window that should get the desktop's focus once it is on display; empty if none waits. A
// later request replaces an earlier one.
constinit HWND focus_request;

// Inverts the caret's pixels for as long as it lives.
class CaretOverlay {
public:
    // The region is clipped to the surface, so invert can index rows and columns without checking.
    explicit CaretOverlay(Window& top_level)
        : surface_(*surface_of(top_level))
        , region_(lit_caret_region(top_level).intersect(surface_.bounds()))
    {
        invert();
    }
    ~CaretOverlay() { invert(); }

    RECT bounds() const { return region_.bounds(); }

private:
    void invert()
    {
        for (const RECT& part : region_.rects()) {
            for (int y = part.top; y < part.bottom; ++y) {
                // The same flip a second time restores the pixels, so nothing may draw on the
                // surface in between. Alpha is left alone to keep the pixels opaque.
                for (int x = part.left; x < part.right; ++x)
                    surface_.row(y)[x] ^= ~opaque_alpha;
            }
        }
    }

    // Must be declared before `region_`, whose initializer uses it.
    Surface& surface_;
    Region region_;
};

// The class icon goes before the one noted when the window was shown. The view points into the
// icon's own pixels; without an icon it is empty.
PixelView icon_pixels(const Window& window)
{
    const HICON class_icon = window.window_class->info.hIcon;
    const IconImage* image = icon_image(class_icon ? class_icon : window.desktop_icon);
    return image ? PixelView{image->picture.row(0), image->picture.size(), image->picture.width()} : PixelView{};
}

DesktopWindow describe(const Window& window)
{
    return {
        .content = desktop_content(window).moved(window.rect.left, window.rect.top),
        .title = to_utf8(window.text),
        .decoration = decoration_of(window),
        .state = show_state(window),
        .resizable = window.has(WS_THICKFRAME) || window.has(WS_MAXIMIZE),
        .topmost = (window.ex_style & WS_EX_TOPMOST) != 0,
        .dialog = is_dialog_frame(window),
        .has_close_box = window.has(WS_SYSMENU),
        .has_minimize_box = window.has(WS_MINIMIZEBOX),
        .has_maximize_box = window.has(WS_MAXIMIZEBOX),
        .owner = window.owner,
        .icon = icon_pixels(window),
    };
}

void present_window(Window& window)
{
    const RECT content = desktop_content(window).intersected(surface_of(window)->bounds());
    // A drop-down would float above the other applications.
    const bool is_in_the_way = window.is_drop_down && !GetActiveWindow() && !GetCapture();
    // Leaves before the damage is taken, so what was drawn in the meantime is still marked when
    // the window comes back.
    if (!window.has(WS_VISIBLE) || content.empty() || is_in_the_way) {
        take_off_display(window);
        return;
    }
    // Lives to the end of the function, so the display is given the pixels with the caret in them.
    const CaretOverlay caret(window);
    RECT damage = std::exchange(window.damage, {});
    // A caret that moved, appeared or vanished damages both its old and its new place, or a copy
    // of it would stay behind.
    if (caret.bounds() != window.presented_caret)
        damage = damage.united(caret.bounds()).united(std::exchange(window.presented_caret, caret.bounds()));

    const Surface& surface = *window.surface;
    // Starts at the corner of the content but steps by the full width of the surface. The damage
    // is shifted by the same corner.
    const PixelView pixels{surface.row(content.top) + content.left, content.size(), surface.width()};
    display().show(window.handle, describe(window), pixels, damage.moved(-content.left, -content.top));
    // The desktop focuses every new window, whether or not it is the active one.
    if (!std::exchange(window.is_on_display, true) && !window.is_drop_down)
        focus_request = GetActiveWindow();
}

} // namespace

void user::present()
{
    paint_requested_frames();
    for (const WindowRef& window : desktop().children | std::views::reverse) {
        // Hidden windows that are still on display must pass through too, as this is what removes
        // them.
        if (window->has(WS_VISIBLE) || window->is_on_display)
            present_window(*window);
    }
    // A request whose window is not on display yet is kept for a later round. One for a minimized
    // window is dropped without activating it.
    if (const WindowRef window = find_window(focus_request); window && window->is_on_display) {
        if (!window->has(WS_MINIMIZE))
            display().activate(focus_request);
        focus_request = {};
    }
    last_presented = tick_count();
}

// Cheap enough to call often during long work: until the time is up it only compares ticks.
void user::present_if_overdue()
{
    if (tick_count() - last_presented >= longest_unseen_time)
        present();
}

// May be called again for a window already removed; the display is told once.
void user::take_off_display(Window& window)
{
    if (std::exchange(window.is_on_display, false))
        display().remove(window.handle);
}

void user::request_desktop_focus(HWND window)
{
    focus_request = window;
}

// A request for a window that is neither visible nor on display could not be met, so it does not
// set off a round.
void user::present_before_reading_input()
{
    // The desktop reports where the keyboard went only after it was asked. Until the request is made, a
    // window that has just closed leaves the keyboard with nobody, which would read as the user turning
    // to another program, and the focus within the window that takes over would be lost.
    if (const WindowRef window = find_window(focus_request);
        window && (window->is_on_display || window->has(WS_VISIBLE)))
        present();
}

// Built from the windows' own surfaces, not from the display, so it needs no earlier present.
// Windows are copied back to front for the nearer ones to cover the others, and the background
// colour stays where there is none.
Surface capture_screen(const RECT& area)
{
    paint_requested_frames();
    Surface picture(area.size(), to_pixel(GetSysColor(COLOR_BACKGROUND)));
    for (const WindowRef& window : desktop().children | std::views::reverse) {
        if (!window->has(WS_VISIBLE) || window->has(WS_MINIMIZE))
            continue;
        const CaretOverlay caret(*window);
        // With a window at x 100 and the area starting at 80, its pixels land at 20.
        picture.copy_from(*window->surface, window->bounds(), window->rect.origin() - area.origin());
    }
    return picture;
}

} // namespace kv
