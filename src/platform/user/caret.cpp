// The caret. It is never drawn into a window's pixels, only laid over them when they are shown. It
// stops blinking after a while, lit, so that an idle application need not wake.

#include "platform/user/caret.h"

#include "platform/gdi/bitmap.h"
#include "platform/kernel/clock.h"
#include "platform/user/input.h"
#include "platform/user/window_dc.h"

#include <algorithm>

namespace kv {

using namespace user;

namespace {

constexpr int blink_time = 530;
// 20 * 530 = 10600 ticks of blinking before it stays lit.
constexpr int blinking_time = 20 * blink_time;

// The one caret that all windows share. A null window means there is none.
struct Caret {
    HWND window;
    POINT position;
    SIZE size;
    // Hides add up: after two calls of HideCaret it takes two of ShowCaret to see the caret again.
    int hide_count = 0;
    int64_t lit_since = 0;

    bool is_shown() const { return window && hide_count == 0; }
    // A null asker speaks for whichever window has the caret.
    bool belongs_to(HWND asker) const { return window && (!asker || asker == window); }
    int64_t age() const { return tick_count() - lit_since; }
    // At age 600 the quotient is 1, odd, so it is dark; at 1100 it is 2 and lit again. From 10600
    // on it is lit whatever the quotient.
    bool is_lit() const { return is_shown() && (age() >= blinking_time || age() / blink_time % 2 == 0); }
};

constinit Caret caret;

} // namespace

Region user::lit_caret_region(const Window& top_level)
{
    const WindowRef window = caret.is_lit() ? find_window(caret.window) : nullptr;
    if (!window || !is_within(*window, top_level))
        return {};
    const POINT origin = client_origin_on_surface(*window);
    // Clipped in client coordinates first, then moved to those of the surface, so the caret cannot
    // show over covered parts of the window.
    return visible_client_region(*window).intersect(RECT::at(caret.position, caret.size)).offset(origin.x, origin.y);
}

std::optional<int> user::time_to_caret_blink()
{
    if (!caret.is_shown() || caret.age() >= blinking_time)
        return std::nullopt;
    // At age 600, 70 ticks of the current phase have passed, so 460 remain.
    return static_cast<int>(blink_time - caret.age() % blink_time);
}

void user::shift_caret(HWND window, const RECT& scrolled, POINT shift)
{
    // Only the caret's top left corner decides whether it moves with the scrolled pixels.
    if (caret.window == window && scrolled.contains(caret.position))
        caret.position = caret.position + shift;
}

void user::drop_caret_of(HWND window)
{
    if (caret.window == window)
        DestroyCaret();
}

void CreateCaret(HWND window, HBITMAP shape, int width, int height)
{
    if (!IsWindow(window))
        return;
    const Surface* picture = bitmap_pixels(shape);
    const SIZE size = picture ? picture->size() : SIZE{std::max(width, 1), std::max(height, 1)};
    // Replaces any earlier caret, whichever window had it. It starts hidden, so one ShowCaret is
    // needed before it appears.
    caret = {.window = window, .size = size, .hide_count = 1};
}

void DestroyCaret()
{
    caret = {};
}

void SetCaretPos(int x, int y)
{
    caret.position = {x, y};
    // Moving restarts the lit phase, which keeps the caret visible while it is being moved and
    // resumes blinking after a long rest.
    caret.lit_since = tick_count();
}

POINT GetCaretPos()
{
    return caret.position;
}

void ShowCaret(HWND window)
{
    // The count stops at 0, so surplus calls do not cancel a later hide. The clock restarts only
    // when the caret really appears.
    if (caret.belongs_to(window) && caret.hide_count > 0 && --caret.hide_count == 0)
        caret.lit_since = tick_count();
}

void HideCaret(HWND window)
{
    if (caret.belongs_to(window))
        ++caret.hide_count;
}

} // namespace kv
