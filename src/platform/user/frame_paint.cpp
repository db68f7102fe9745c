// Draws frames, and the icons that minimized children become.

#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/font.h"
#include "platform/gdi/scoped.h"
#include "platform/gdi/text_out.h"
#include "platform/user/frame.h"
#include "platform/user/look.h"
#include "platform/user/menu_paint.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/scroll_bar.h"
#include "platform/user/scroll_tracking.h"
#include "platform/user/system.h"
#include "platform/user/update.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace kv::user {

namespace {

constexpr unsigned title_format = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
constexpr int title_margin = 2;

// Adds characters while the text still leaves room for the dots. If "Docum" is the longest start
// that fits beside them, "Document" becomes "Docum...". With no room for even one character, the
// dots alone remain.
std::string shortened_to_fit(HDC dc, std::string text, int width)
{
    constexpr std::string_view ellipsis = "...";
    if (GetTextExtent(dc, text).cx <= width)
        return text;
    const int room = width - GetTextExtent(dc, ellipsis).cx;
    size_t kept = 0;
    while (kept < text.size() && GetTextExtent(dc, std::string_view(text).substr(0, kept + 1)).cx <= room)
        ++kept;
    return text.replace(kept, text.npos, ellipsis);
}

void draw_title(HDC dc, const Window& window, const RECT& rect)
{
    const bool is_active = window.caption_is_active;
    fill_solid(dc, rect, GetSysColor(is_active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    SetTextColor(dc, GetSysColor(is_active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    // The margin only limits the text's width; the label is centered in the whole rectangle.
    draw_label(dc, shortened_to_fit(dc, window.text, rect.width() - 2 * title_margin), rect, title_format, true);
}

void draw_caption(HDC dc, const Window& window, const FrameLayout& layout)
{
    if (layout.caption.height() == 0)
        return;
    draw_title(dc, window, layout.caption);
    // The layout keeps a line free below the caption. It is filled from border to border, so it
    // runs under the buttons as well as under the title.
    const int below = layout.caption.bottom;
    fill_solid(dc, {layout.border, below, window.rect.width() - layout.border, below + line_width},
        GetSysColor(COLOR_BTNFACE));

    const int pressed = window.pressed_caption_button;
    const CaptionGlyph grow = window.has(WS_MAXIMIZE) ? CaptionGlyph::restore : CaptionGlyph::maximize;
    // Buttons that the window lacks have empty rectangles, which draw_caption_button skips.
    draw_caption_button(dc, layout.system_button, CaptionGlyph::system_menu, pressed == HTSYSMENU);
    draw_caption_button(dc, layout.minimize_button, CaptionGlyph::minimize, pressed == HTMINBUTTON);
    draw_caption_button(dc, layout.maximize_button, grow, pressed == HTMAXBUTTON);
}

// A thin border is a single line. A thick one is a raised edge, with rings of the border color
// inside it until the width is used up: if the edge takes 2 of a width of 4, rings follow at 2 and
// 3. Any other width draws nothing.
void draw_border(HDC dc, const Window& window, int width)
{
    if (width == line_width)
        frame_solid(dc, window.bounds(), GetSysColor(COLOR_WINDOWFRAME));
    if (width != frame_width)
        return;
    const COLORREF color = GetSysColor(window.caption_is_active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER);
    for (RECT ring = draw_edge(dc, window.bounds(), Edge::raised); ring.left < width; ring = ring.inflated(-1, -1))
        frame_solid(dc, ring, color);
}

void draw_as_icon(HDC dc, Window& window)
{
    const RECT bounds = window.bounds();
    // The icon stands on its parent's background, so the parent's brush fills the area around the
    // picture.
    const HBRUSH behind = background_brush(*window.parent);
    FillRect(dc, bounds, behind ? behind : GetSysColorBrush(COLOR_APPWORKSPACE));
    const RECT picture = RECT::at({(bounds.width() - icon_size) / 2, title_margin}, {icon_size, icon_size});
    draw_icon(dc, picture, icon_of(window));
    // Must be selected before the title is drawn, as shortened_to_fit measures with the font that
    // the DC holds.
    const Selected small_font(dc, GetStockObject(ANSI_VAR_FONT));
    draw_title(dc, window, RECT{0, picture.bottom, bounds.right, bounds.bottom}.inflated(-title_margin, -title_margin));
}

void draw_frame(HDC dc, Window& window)
{
    const FrameLayout layout = frame_layout(window);
    // Comes before any drawing: the border and the bars are drawn without regard to the client
    // area, and the clipping keeps its contents intact.
    ExcludeClipRect(dc, window.client);
    draw_border(dc, window, layout.border);
    draw_caption(dc, window, layout);
    if (!layout.menu_bar.empty())
        draw_menu_bar(dc, window, layout.menu_bar);
    draw_scroll_bar(dc, window, SB_VERT);
    draw_scroll_bar(dc, window, SB_HORZ);
    fill_solid(dc, layout.size_box, GetSysColor(COLOR_BTNFACE));
}

// Whether what is drawn on the window shows: not while its drawing, or that of one around it, is turned off.
bool draws(const Window& window)
{
    return window.redraws && (!window.parent || draws(*window.parent));
}

// The windows whose frames wait to be painted, in the order they asked, as they were painted when they were
// painted at once. They are few at any time, so that looking for those of one window costs little, and
// nothing when none waits.
constinit std::vector<std::weak_ptr<Window>> awaiting;

// Takes them out of the list before painting any, as painting one may look for others again.
void paint_awaiting(const std::function<bool(Window&)>& chosen)
{
    // Strong references, so that no window goes away while the frames before it are painted.
    std::vector<WindowRef> due;
    std::erase_if(awaiting, [&](const std::weak_ptr<Window>& entry) {
        const WindowRef window = entry.lock();
        // An entry outlives its request if the frame was painted by another way, as paint_frame
        // clears only the flag. Such entries, and those of windows that are gone, are dropped here
        // whatever was chosen.
        if (!window || !window->frame_paint_requested)
            return true;
        if (!chosen(*window))
            return false;
        due.push_back(window);
        return true;
    });
    // Checks the flag once more for each window. One may be listed twice, if it was painted
    // directly and then asked again before its old entry was dropped; the second entry then finds
    // the flag cleared.
    for (const WindowRef& window : due)
        paint_requested_frame(*window);
}

} // namespace

// The class's icon wins without asking the window. The answer to the message may be any number, so
// it is used only if it has an icon's image.
HICON icon_of(Window& window)
{
    if (const HICON class_icon = window.window_class->info.hIcon)
        return class_icon;
    const HICON answer{LOWORD(send(window, WM_QUERYDRAGICON))};
    return icon_image(answer) ? answer : LoadIcon({}, IDI_APPLICATION);
}

void draw_caption_button(HDC dc, const RECT& rect, CaptionGlyph glyph, bool pressed)
{
    if (rect.empty())
        return;
    const RECT face = draw_button_face(dc, rect, pressed);
    const COLORREF ink = GetSysColor(COLOR_BTNTEXT);
    if (glyph == CaptionGlyph::system_menu) {
        // An empty rectangle at the center, inflated by 5 and 2, gives a bar 10 wide and 4 high.
        const RECT slot = RECT::at(face.center(), {}).inflated(5, 2);
        fill_solid(dc, slot, GetSysColor(COLOR_BTNHIGHLIGHT));
        frame_solid(dc, slot, ink);
    } else if (glyph == CaptionGlyph::restore) {
        // The arrows are drawn 3 above and 3 below the middle, so that they stay apart.
        constexpr int apart = 3;
        draw_arrow(dc, face.moved(0, -apart), Arrow::up, ink);
        draw_arrow(dc, face.moved(0, apart), Arrow::down, ink);
    } else {
        draw_arrow(dc, face, glyph == CaptionGlyph::minimize ? Arrow::down : Arrow::up, ink);
    }
}

void paint_frame(Window& window)
{
    // Cleared before the DC is obtained, as use of a DC can have waiting frames painted, and this
    // one would then start again. It is cleared for a hidden window too: there is nothing to show,
    // and its entry can be dropped.
    window.frame_paint_requested = false;
    if (!is_visible(window) || window.client == window.bounds())
        return;
    const OwnedDC dc(GetWindowDC(window.handle));
    if (window.has(WS_MINIMIZE))
        draw_as_icon(dc, window);
    else
        draw_frame(dc, window);
}

// A title appears only in a caption or below an icon; without either, a change of text or
// activation needs no painting here. There is no painting of the caption alone: the whole frame is
// drawn.
void paint_caption(Window& window)
{
    if (window.has(WS_CAPTION) || window.has(WS_MINIMIZE))
        paint_frame(window);
}

void request_frame_paint(Window& window)
{
    if (!is_visible(window) || window.client == window.bounds())
        return;
    if (window.has(WS_MINIMIZE)) {
        paint_frame(window);
        return;
    }
    // Painted now, it would draw nothing: the frame keeps what it shows until it is painted again.
    if (!draws(window))
        return;
    // The flag keeps repeated requests from adding further entries while one waits. The weak
    // reference leaves the window free to be destroyed meanwhile.
    if (!std::exchange(window.frame_paint_requested, true))
        awaiting.push_back(window.weak_from_this());
}

void request_caption_paint(Window& window)
{
    if (window.has(WS_CAPTION) || window.has(WS_MINIMIZE))
        request_frame_paint(window);
}

void paint_requested_frames()
{
    // Requests made while these are painted go into the list anew and wait for the next call.
    if (!awaiting.empty())
        paint_awaiting([](Window&) { return true; });
}

// Leaves the entry in the list; with the flag cleared, the next paint_awaiting drops it.
void paint_requested_frame(Window& window)
{
    if (window.frame_paint_requested)
        paint_frame(window);
}

// May be true for entries that have nothing left to paint, as they stay until the next
// paint_awaiting.
bool frame_paints_wait()
{
    return !awaiting.empty();
}

// Takes only the chosen windows; the others keep their place in the list and their flag.
void paint_requested_frames_within(Window& window)
{
    if (!awaiting.empty())
        paint_awaiting([&](Window& waiting) { return is_within(waiting, window); });
}

// The area counts from the top-level window's corner, so each frame is moved there from the
// screen. With that corner at (100, 50), a window of 60 by 40 at (130, 90) becomes {30, 40, 90,
// 80}, less its client area. An area wholly inside that client area leaves the frame waiting.
void paint_requested_frames_under(Window& top_level, const Region& area)
{
    if (awaiting.empty())
        return;
    // The frame is what lies between the window's rectangle and its client area.
    const POINT corner = window_origin(top_level);
    paint_awaiting([&](Window& waiting) {
        if (&top_level_of(waiting) != &top_level)
            return false;
        Region frame = RECT::at(window_origin(waiting) - corner, waiting.rect.size());
        frame.subtract(RECT::at(client_origin(waiting) - corner, waiting.client.size()));
        // Intersects a copy, so that the area is still whole for the next window.
        return !Region(area).intersect(frame).empty();
    });
}

} // namespace kv::user
