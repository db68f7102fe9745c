// Where the parts of a frame lie.

#include "platform/user/frame.h"
#include "platform/user/menu.h"
#include "platform/user/menu_layout.h"
#include "platform/user/metrics.h"

#include <algorithm>

namespace kv {

using namespace user;

namespace {

// These take a strip off one side of `rest`, as far as there is room.

RECT cut_top(RECT& rest, int height)
{
    // The strip never exceeds what is left: asked for 18 of a rest that is 10 high, it is 10 high
    // and the rest becomes empty, not inverted.
    const int top = rest.top;
    rest.top = std::min(rest.top + height, rest.bottom);
    return {rest.left, top, rest.right, rest.top};
}

RECT cut_bottom(RECT& rest, int height)
{
    const int bottom = rest.bottom;
    rest.bottom = std::max(rest.bottom - height, rest.top);
    return {rest.left, rest.bottom, rest.right, bottom};
}

RECT cut_left(RECT& rest, int width)
{
    const int left = rest.left;
    rest.left = std::min(rest.left + width, rest.right);
    return {left, rest.top, rest.left, rest.bottom};
}

RECT cut_right(RECT& rest, int width)
{
    const int right = rest.right;
    rest.right = std::max(rest.right - width, rest.left);
    return {rest.right, rest.top, right, rest.bottom};
}

// Only a nested window turns into an icon; a minimized top-level window keeps its ordinary layout.
bool is_icon(const Window& window)
{
    return window.is_nested() && window.has(WS_MINIMIZE);
}

// Works on its own copy of the strip. The line at the bottom goes first, so that the buttons and
// the title end above it; draw_caption fills that line. The maximize button is cut before the
// minimize button and so ends up rightmost, and the title gets what remains between the buttons.
void lay_out_caption(const Window& window, RECT strip, FrameLayout& layout)
{
    cut_bottom(strip, line_width);
    if (window.has(WS_SYSMENU))
        layout.system_button = cut_left(strip, caption_button_size);
    if (window.has(WS_MAXIMIZEBOX))
        layout.maximize_button = cut_right(strip, caption_button_size);
    if (window.has(WS_MINIMIZEBOX))
        layout.minimize_button = cut_right(strip, caption_button_size);
    layout.caption = strip;
}

// The vertical bar is cut first and takes the full height, so the horizontal bar ends where it
// begins. With bars 16 wide in a rest of 100 by 80, the vertical one spans x 84 to 100 and the
// horizontal one x 0 to 84.
void lay_out_scroll_bars(const Window& window, RECT& rest, FrameLayout& layout)
{
    if (window.has(WS_VSCROLL))
        layout.vertical_bar = cut_right(rest, scroll_bar_width);
    if (window.has(WS_HSCROLL))
        layout.horizontal_bar = cut_bottom(rest, scroll_bar_width);
    // With both bars, the corner is taken from the foot of the vertical one: in that example it
    // shrinks to y 0 to 64 and the box gets 64 to 80.
    if (window.has(WS_VSCROLL | WS_HSCROLL))
        layout.size_box = cut_bottom(layout.vertical_bar, scroll_bar_width);
}

int sizing_edge(const RECT& bounds, POINT point)
{
    constexpr int corner = frame_width + caption_button_size;
    constexpr int edges[3][3] = {
        {HTTOPLEFT, HTTOP, HTTOPRIGHT},
        {HTLEFT, HTBORDER, HTRIGHT},
        {HTBOTTOMLEFT, HTBOTTOM, HTBOTTOMRIGHT},
    };
    // Sorts a coordinate into start, middle or end. If corner were 20, a length of 100 would give
    // 0 to 19, 20 to 79 and 80 to 99. A length of 30 has no middle: half of it, 15, parts the two
    // corners, so both remain reachable in a small window.
    const auto third = [&](int at, int length) {
        return at < std::min(corner, length / 2) ? 0 : at < length - corner ? 1 : 2;
    };
    return edges[third(point.y, bounds.height())][third(point.x, bounds.width())];
}

} // namespace

int user::border_width(uint32_t style, uint32_t ex_style)
{
    // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so the last test holds only for a dialog
    // frame without WS_BORDER. A plain caption gets the thin line.
    if ((style & WS_THICKFRAME) || (ex_style & WS_EX_DLGMODALFRAME) || (style & WS_CAPTION) == WS_DLGFRAME)
        return frame_width;
    return style & WS_BORDER ? line_width : 0;
}

// Cuts the parts from the outside in: border, caption, menu bar, scroll bars. The client area is
// what remains, so the order decides which part borders on which. The size is a parameter so that
// a layout can be had for a size other than the window's present one. An icon has only empty
// parts.
FrameLayout user::frame_layout(const Window& window, SIZE size)
{
    FrameLayout layout;
    if (is_icon(window))
        return layout;
    layout.border = border_width(window.style, window.ex_style);
    RECT rest = RECT::at({}, size);
    for (const auto cut : {cut_left, cut_top, cut_right, cut_bottom})
        cut(rest, layout.border);

    if (window.has(WS_CAPTION))
        lay_out_caption(window, cut_top(rest, caption_height), layout);
    // The height is asked for the width left between the borders, so the border must be cut before
    // this.
    if (window.is_top_level() && IsMenu(window.menu))
        layout.menu_bar = cut_top(rest, menu_bar_height(window.menu, window.handle, rest.width()) + line_width);
    lay_out_scroll_bars(window, rest, layout);
    layout.client = rest;
    return layout;
}

FrameLayout user::frame_layout(const Window& window)
{
    return frame_layout(window, window.rect.size());
}

int user::hit_test_frame(const Window& window, POINT on_screen)
{
    const POINT point = on_screen - window_origin(window);
    if (!window.bounds().contains(point))
        return HTNOWHERE;
    // The client area is tested first, against the stored rectangle, which spares most of the
    // window a layout. An icon has no parts, and counting as caption makes it movable by the
    // mouse.
    if (window.client.contains(point))
        return HTCLIENT;
    if (is_icon(window))
        return HTCAPTION;

    const FrameLayout layout = frame_layout(window);
    // A maximized window keeps its thick frame but cannot be sized by it: its edges give HTBORDER
    // and its size box HTSIZE.
    const bool can_size = window.has(WS_THICKFRAME) && !window.has(WS_MAXIMIZE);
    const std::pair<RECT, int> parts[] = {
        {layout.system_button, HTSYSMENU},
        {layout.minimize_button, HTMINBUTTON},
        {layout.maximize_button, HTMAXBUTTON},
        {layout.caption, HTCAPTION},
        {layout.menu_bar, HTMENU},
        {layout.vertical_bar, HTVSCROLL},
        {layout.horizontal_bar, HTHSCROLL},
        {layout.size_box, can_size ? HTBOTTOMRIGHT : HTSIZE},
    };
    for (const auto& [rect, hit] : parts) {
        if (rect.contains(point))
            return hit;
    }
    // Shrinking the bounds by the border leaves the inside. A point there that no part claimed,
    // such as one on the line below the caption, is HTBORDER.
    const bool is_on_border = !window.bounds().inflated(-layout.border, -layout.border).contains(point);
    return can_size && is_on_border ? sizing_edge(window.bounds(), point) : HTBORDER;
}

// A window without a system menu of its own can close unless its class forbids it. With one, the
// SC_CLOSE item decides: a state of -1 means that the item is gone, which counts like a grayed
// one.
bool user::can_close(const Window& window)
{
    if (window.window_class->info.style & CS_NOCLOSE)
        return false;
    if (!IsMenu(window.system_menu))
        return true;
    const int state = GetMenuState(window.system_menu, SC_CLOSE, MF_BYCOMMAND);
    return state != -1 && !(state & (MF_GRAYED | MF_DISABLED));
}

bool user::is_dialog_frame(const Window& window)
{
    const bool is_box = window.owner || (window.ex_style & WS_EX_DLGMODALFRAME);
    return is_box && window.has(WS_CAPTION) && !window.has(WS_MINIMIZEBOX) && !window.has(WS_MAXIMIZEBOX);
}

Decoration user::decoration_of(const Window& window)
{
    if (window.has(WS_CAPTION) && !is_dialog_frame(window))
        return Decoration::framed;
    return window.is_drop_down ? Decoration::drop_down : Decoration::bare;
}

RECT user::desktop_content(const Window& window)
{
    if (decoration_of(window) != Decoration::framed)
        return window.bounds();
    const int border = border_width(window.style, window.ex_style);
    return {border, border + caption_height, window.rect.width() - border, window.rect.height() - border};
}

// Keeps the margins between window and content. With a border of 4, a caption of 18 and a window
// of 200 by 100, the content is {4, 22, 196, 96}; content at {104, 122, 296, 196} on the screen
// gives {100, 100, 300, 200}.
RECT user::window_rect_around(const Window& window, const RECT& content)
{
    const RECT inner = desktop_content(window);
    return {content.left - inner.left, content.top - inner.top, content.right + window.rect.width() - inner.right,
        content.bottom + window.rect.height() - inner.bottom};
}

// The way from a client rectangle out to the window's. It knows only styles, so it counts one row
// for the menu, where frame_layout measures the real one, and adds nothing for scroll bars.
void AdjustWindowRectEx(RECT& rect, uint32_t style, bool has_menu, uint32_t ex_style)
{
    const int border = border_width(style, ex_style);
    rect = rect.inflated(border, border);
    if ((style & WS_CAPTION) == WS_CAPTION)
        rect.top -= caption_height;
    if (has_menu)
        rect.top -= menu_row_height + line_width;
}

void AdjustWindowRect(RECT& rect, uint32_t style, bool has_menu)
{
    AdjustWindowRectEx(rect, style, has_menu, 0);
}

} // namespace kv
