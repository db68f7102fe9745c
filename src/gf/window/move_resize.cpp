// The user moves or resizes an object. An outline follows the mouse; the release writes the new place into the
// object's attributes, as constants.
#include "gf/definition/data.h"
#include "gf/expr/evaluate.h"
#include "gf/window/geometry.h"
#include "gf/window/input.h"
#include "gf/window/layout.h"
#include "gf/window/scrolling.h"
#include "gf/window/units.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/scoped.h"
#include "platform/user/paint.h"
#include "platform/user/system.h"

namespace kv {

// Lives in the view from the press to the release. Each outline is worked out from original and
// start, not from the outline before, so steps do not add up. outline is the one now on the
// screen, and stays empty until the first move is drawn.
struct GfMoveDrag {
    POINT start;
    int32_t row = -1;
    RECT original;
    std::optional<RECT> outline;
};

namespace {

constexpr COLORREF outline_color = RGB(0xC1, 0xC1, 0xC1);

// Only the edges that belong to the zone move. TopLeft by (5, -3) turns left 10, top 10 into 15
// and 7, and leaves right and bottom alone.
RECT dragged(RECT rect, GfZone zone, POINT by)
{
    using enum GfZone;
    if (zone == Move)
        return rect.moved(by.x, by.y);
    if (zone == Left || zone == TopLeft || zone == BottomLeft)
        rect.left += by.x;
    if (zone == Right || zone == TopRight || zone == BottomRight)
        rect.right += by.x;
    if (zone == Top || zone == TopLeft || zone == TopRight)
        rect.top += by.y;
    if (zone == Bottom || zone == BottomLeft || zone == BottomRight)
        rect.bottom += by.y;
    return rect;
}

// Drawn twice, it is gone.
void invert_outline(HDC dc, const RECT& rect)
{
    const int frame = GetSystemMetrics(SM_CXFRAME);
    const Owned pen{CreatePen(PS_INSIDEFRAME, frame - GetSystemMetrics(SM_CXBORDER), outline_color)};
    // Declared after the pen, so it is undone first: the pen is out of the device context again
    // before it is deleted.
    const SavedDC saved(dc);
    SetROP2(dc, R2_NOTXORPEN);
    SelectObject(dc, pen.get());
    // Without the empty brush the rectangle would invert the object's inside as well.
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, rect.inflated(frame, GetSystemMetrics(SM_CYFRAME)));
}

void shift(GfInstance& instance, GfAttrRef& measure, GfAxisKind axis, int distance)
{
    // A measure that did not change keeps its expression; the others become constants. An object
    // moved straight to the right still has its computed y.
    if (distance == 0)
        return;
    const GfPixels pixels = GfPixels{gf_eval_attr_number(instance, measure)} + distance;
    const auto to_units = axis == GfAxisKind::Horizontal ? gf_pixels_to_units_x : gf_pixels_to_units_y;
    measure = gf_make_integer_attr(static_cast<int32_t>(to_units(instance, pixels)), axis);
}

void write_back(GfInstance& instance, GfObject& object, const RECT& from, const RECT& to)
{
    const POINT by = to.origin() - from.origin();
    // A line has two end points and no x or width of its own, so both ends shift by the same
    // distance.
    if (object.kind == GfObjectKind::Line) {
        for (GfAttrRef* x : {&object.x1, &object.x2})
            shift(instance, *x, GfAxisKind::Horizontal, by.x);
        for (GfAttrRef* y : {&object.y1, &object.y2})
            shift(instance, *y, GfAxisKind::Vertical, by.y);
        return;
    }
    shift(instance, object.x, GfAxisKind::Horizontal, by.x);
    shift(instance, object.y, GfAxisKind::Vertical, by.y);
    // Dragging the left edge from 10 to 20 with the right at 50 gives x 10 more and the width 10
    // less, so the right edge stays.
    shift(instance, object.width, GfAxisKind::Horizontal, to.width() - from.width());
    shift(instance, object.height, GfAxisKind::Vertical, to.height() - from.height());
}

} // namespace

void gf_begin_move_resize(GfInstance& instance, POINT point, int32_t row)
{
    GfWindowState& view = *instance.view;
    if (!view.move_object)
        return;
    const RECT rect = gf_object_client_rect(instance, *view.move_object, row, gf_pane_at(instance, point.x));
    view.move_drag = std::make_shared<GfMoveDrag>(point, row, rect, std::nullopt);
}

void gf_track_move_resize(GfInstance& instance, POINT point)
{
    GfWindowState& view = *instance.view;
    if (!view.move_drag)
        return;
    GfMoveDrag& drag = *view.move_drag;
    const RECT rect = dragged(drag.original, view.move_zone, point - drag.start);
    const bool collapses = view.move_zone != GfZone::Move && rect.empty();
    // An object may not leave through the left or top, but one that began outside may stay there:
    // from left 20 the limit is 0, from left -5 it is -5. A refused position keeps the last
    // outline, and the release then uses that one.
    if (collapses || rect.left < std::min(0, drag.original.left) || rect.top < std::min(0, drag.original.top))
        return;
    const ClientDC dc(instance.window);
    // The old outline is inverted away before the new one is drawn and remembered; in any other
    // order traces would remain.
    if (drag.outline)
        invert_outline(dc, *drag.outline);
    invert_outline(dc, rect);
    drag.outline = rect;
}

void gf_end_move_resize(GfInstance& instance)
{
    GfWindowState& view = *instance.view;
    // Drag, object and zone are all cleared first, so no path leaves a drag half open. A press
    // without a move has no outline and writes nothing.
    const std::shared_ptr<GfMoveDrag> drag = std::move(view.move_drag);
    GfObject* object = std::exchange(view.move_object, nullptr);
    view.move_zone = GfZone::None;
    if (drag && object && drag->outline && *drag->outline != drag->original) {
        instance.syntax_modified = true;
        // shift evaluates the old measures, which can differ by row, so they must be those of the
        // row that was dragged.
        instance.data->eval_row = drag->row;
        write_back(instance, *object, drag->original, *drag->outline);
        // The content width follows from the new geometry and the scroll bars from that width,
        // hence the order.
        gf_calc_content_width(instance);
        gf_update_scroll_bars(instance);
    }
    gf_invalidate_rect(instance, nullptr);
    UpdateWindow(instance.window);
}

} // namespace kv
