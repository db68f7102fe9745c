// The split style: two panes with a scroll bar each, and the bar between them that the user drags.
#include "gf/definition/services.h"
#include "gf/window/geometry.h"
#include "gf/window/layout.h"
#include "gf/window/scrolling.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/scoped.h"
#include "platform/user/control_messages.h"
#include "platform/user/paint.h"
#include "platform/user/scroll_bar.h"
#include "platform/user/styles.h"
#include "platform/user/system.h"
#include "platform/user/window.h"

#include <algorithm>

namespace kv {
namespace {

// Builds the child windows of the split style, lays them out around the panes and moves the
// divider. The children are created without a size and hidden, and the placing step then positions
// and shows them from the client size and the split. A split position of 0 means a single pane,
// and drawing, placing and dragging share that value. During a drag only an inverted bar is drawn;
// the split itself changes when its position is set.
enum ChildId { id_left_bar = 1, id_right_bar, id_vertical_bar, id_split_bar };

HWND create_child(const GfInstance& instance, std::string_view class_name, uint32_t style, int id)
{
    style |= WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    return CreateWindow(class_name, "", style, 0, 0, 0, 0, instance.window, child_id(id), gf_module());
}

HWND create_bar(const GfInstance& instance, uint32_t style, int id)
{
    const HWND bar = create_child(instance, "scrollbar", style, id);
    SetScrollRange(bar, SB_CTL, 0, gf_thumb_range, false);
    return bar;
}

void place(HWND child, const RECT& rect, bool show)
{
    // An unchanged child is left alone. A null handle is passed over, as the vertical bar and
    // corner have no window without WS_VSCROLL.
    const bool is_shown = (window_style(child) & WS_VISIBLE) != 0;
    if (!child || (is_shown == show && window_rect_in_parent(child) == rect))
        return;
    const unsigned flags = SWP_NOZORDER | SWP_NOACTIVATE | (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW);
    SetWindowPos(child, {}, rect.left, rect.top, rect.width(), rect.height(), flags);
}

void invert_bar(HDC dc, int x, int height)
{
    const SavedDC saved(dc);
    // Drawing with this mode twice in the same place restores the pixels, which is how the
    // feedback is erased.
    SetROP2(dc, R2_NOTXORPEN);
    SelectObject(dc, GetStockObject(GRAY_BRUSH));
    SelectObject(dc, GetStockObject(NULL_PEN));
    // Without a pen the figure is one pixel smaller at the right and bottom, hence the extra pixel
    // in height. At x 100 with a width of 4 it covers 99 to 102, starting at x - 1 just as the
    // split will.
    Rectangle(dc, x - 1, 0, x + gf_split_bar_width(), height + 1);
}

} // namespace

void gf_create_split_children(GfInstance& instance)
{
    GfWindowState& view = *instance.view;
    // Forgets the remembered layout, or the next placing could find it unchanged and leave the new
    // windows without a size.
    view.split_places.reset();
    view.pane(GfPane::Left).bar = create_bar(instance, SBS_HORZ, id_left_bar);
    view.pane(GfPane::Right).bar = create_bar(instance, SBS_HORZ, id_right_bar);
    view.split_bar = create_child(instance, "static", SS_BLACKRECT, id_split_bar);
    if (!view.has_style(WS_VSCROLL))
        return;
    view.pane_scroll_vert = create_bar(instance, SBS_VERT, id_vertical_bar);
    view.pane_corner = create_child(instance, "static", SS_LEFT, gf_corner_id);
}

void gf_place_split_children(GfInstance& instance)
{
    GfWindowState& view = *instance.view;
    if (!view.split_bar)
        return;
    const int border = GetSystemMetrics(SM_CXBORDER);
    const int top = view.client_height;
    const int bottom = top + GetSystemMetrics(SM_CYHSCROLL);
    const int right = view.client_width;
    const int split = view.hsplit_x;
    const int far_right = right + GetSystemMetrics(SM_CXVSCROLL);
    // With a border of 1, a bar width of 4, a client width of 600 and a split at 200, the divider
    // takes 200 to 204, the left bar -1 to 201 and the right bar 203 to 601. Without a split the
    // left bar takes the right one's place, and the right one is hidden.
    const RECT second{split + gf_split_bar_width() - border, top, right + border, bottom};
    const GfWindowState::SplitPlaces places{
        {RECT{split, top, split + gf_split_bar_width(), bottom},
            split != 0 ? RECT{-border, top, split + border, bottom} : second, second,
            RECT{right, -border, far_right, top + border}, RECT{right + border, top + border, far_right, bottom}},
        {true, true, split != 0, view.vertical_range_set, view.vertical_range_set}};
    if (view.split_places == places)
        return;
    // The order must match the rectangles and flags above, which are paired with the children by
    // index.
    const std::array children{view.split_bar, view.pane(GfPane::Left).bar, view.pane(GfPane::Right).bar,
        view.pane_scroll_vert, view.pane_corner};
    for (std::size_t child = 0; child < children.size(); ++child)
        place(children[child], places.rects[child], places.shown[child]);
    view.split_places = places;
}

void gf_set_hsplit_position(GfInstance& instance, int x)
{
    GfWindowState& view = *instance.view;
    // Too far left, too far right or in a preview, the split is removed and the left pane becomes
    // the active one.
    if (x <= 1 || x >= view.client_width || gf_in_preview(instance)) {
        view.hsplit_x = 0;
        view.active_pane = GfPane::Left;
    } else {
        // With the left pane at position 0, x 200 and a bar width of 4, the right pane starts at
        // 203, the content already shown there, so nothing jumps. Moving an existing split keeps
        // the right pane's position.
        if (view.hsplit_x == 0) // the new pane goes on where the left one ends
            view.pane(GfPane::Right).position = view.pane(GfPane::Left).position + x + gf_split_bar_width() - 1;
        view.hsplit_x = x - 1;
    }
    gf_update_scroll_bars(instance);
    gf_invalidate_rect(instance, nullptr);
}

bool gf_hit_split_bar(const GfInstance& instance, POINT point)
{
    const HWND bar = instance.view->split_bar;
    // Tests the small child beside the scroll bars, not the bar painted between the panes, and
    // leaves out a pixel at either side.
    return bar && !gf_in_preview(instance) && window_rect_in_parent(bar).inflated(-1, 0).contains(point);
}

void gf_draw_split_feedback(GfInstance& instance, std::optional<int> x)
{
    GfWindowState& view = *instance.view;
    const ClientDC dc(instance.window);
    // A value of -1 means that no bar is drawn. The old bar is inverted away before its position
    // is overwritten.
    if (view.split_drag_x >= 0)
        invert_bar(dc, view.split_drag_x, view.client_height);
    // Beyond the right edge the bar jumps to 0, which matches the outcome of dropping it there: no
    // split.
    view.split_drag_x = !x ? -1 : *x >= view.client_width ? 0 : std::max(0, *x);
    if (x)
        invert_bar(dc, view.split_drag_x, view.client_height);
}

void gf_paint_split_bar(const GfInstance& instance, HDC dc)
{
    const GfWindowState& view = *instance.view;
    FillRect(dc, RECT::at({view.hsplit_x, 0}, {gf_split_bar_width(), view.client_height}), GetStockObject(GRAY_BRUSH));
}

} // namespace kv
