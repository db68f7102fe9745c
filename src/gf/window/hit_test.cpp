// What lies under a point of the client area, and the pointer that shows there.
#include "gf/definition/data.h"
#include "gf/expr/evaluate.h"
#include "gf/window/drawing.h"
#include "gf/window/grid.h"
#include "gf/window/input.h"
#include "gf/window/layout.h"
#include "gf/window/resources.h"
#include "gf/window/scrolling.h"
#include "gf/window/units.h"
#include "platform/user/input.h"
#include "platform/user/system.h"

#include <cstdlib>

namespace kv {
namespace {

// Finds the band, row and object under a point and chooses the pointer from them. band_at settles
// the band by height alone, then object_at searches the foreground, that band and the background
// in turn. Choosing a pointer has lasting effects: cursor_at and object_cursor store the object
// and zone that a press would drag in the window state, and gf_hit_test moves eval_row to the row
// it found.
constexpr int line_reach = 8;

// Gives thin boxes room to be hit: 10 to 10 becomes 5 to 15, 10 to 14 becomes 6 to 18, and 0 to 20
// stays.
void widen_thin_side(int& low, int& high)
{
    const int growth = (low == high ? 1 : 0) + (high - low < line_reach ? line_reach / 2 : 0);
    low -= growth;
    high += growth;
}

bool hits_line(GfInstance& instance, const GfObject& line, RECT box, POINT point)
{
    const bool falls = (gf_eval_attr_number(instance, line.x1) < gf_eval_attr_number(instance, line.x2))
        == (gf_eval_attr_number(instance, line.y1) < gf_eval_attr_number(instance, line.y2));
    // Measured before the box is widened, because the slope has to be that of the line itself.
    const int64_t dx = box.width();
    const int64_t dy = box.height();
    const int64_t x = point.x - box.left;
    // For a rising line y counts from the bottom, so that both kinds start at 0, 0 and share one
    // formula.
    const int64_t y = falls ? point.y - box.top : box.bottom - point.y;
    widen_thin_side(box.left, box.right);
    widen_thin_side(box.top, box.bottom);
    // Within reach across or up and down, whichever is nearer; multiplied out, so that nothing is divided.
    return box.contains(point) && std::abs(x * dy - y * dx) <= line_reach * std::max(dx, dy);
}

GfObject* object_at(GfInstance& instance, GfBand* band, int32_t row, POINT point)
{
    if (!band)
        return nullptr;
    const std::vector<GfObjectRef> objects = band->objects;
    // From the back of the list, so the later of two overlapping objects wins.
    for (auto last = objects.rbegin(); last != objects.rend(); ++last) {
        GfObject& object = **last;
        // An object with an offset shows a later row, which may not exist: of 10 rows, row 9 with
        // offset 1 is passed over.
        if (object.is_crosstab_only() || (row >= 0 && row + object.row_offset >= instance.data->primary_count()))
            continue;
        RECT rect = gf_object_client_rect(instance, object, row, gf_pane_at(instance, point.x));
        // A resizeable object is also hit within a frame's width outside its edges, which is where
        // sizing_zone finds its zones.
        if (object.resizeable && object.kind != GfObjectKind::Line)
            rect = rect.inflated(GetSystemMetrics(SM_CXFRAME), GetSystemMetrics(SM_CYFRAME));
        const bool is_hit =
            object.kind == GfObjectKind::Line ? hits_line(instance, object, rect, point) : rect.contains(point);
        if (is_hit && gf_object_visible(instance, object) && object.band)
            return &object;
    }
    return nullptr;
}

// Where no band is drawn, that is the detail band without a row.
GfHit band_at(GfInstance& instance, int y)
{
    // Header and footer come first, so that a row partly scrolled beneath them does not take the
    // point.
    if (y < gf_band_area(instance, instance.header_band).bottom)
        return {nullptr, &instance.header_band, instance.data->first_visible_row};
    if (y >= gf_band_area(instance, instance.footer_band).top)
        return {nullptr, &instance.footer_band, instance.data->last_visible_row};
    for (const GfPlacedBand& placed : gf_visible_bands(instance)) {
        // Testing the lower edge alone is enough if the bands come from the top down; a point in a
        // gap goes to the band below it.
        if (y < placed.top + placed.height)
            return {nullptr, placed.band, placed.row};
    }
    return {nullptr, &instance.detail_band, -1};
}

// Points within the rectangle give None. With a rectangle from 100 to 200 both ways and a corner
// length of 20, the point 98, 110 gives TopLeft, 98, 150 gives Left and 98, 190 gives BottomLeft.
GfZone sizing_zone(const RECT& rect, POINT point)
{
    using enum GfZone;
    const int across = GetSystemMetrics(SM_CXSIZE);
    const int down = GetSystemMetrics(SM_CYSIZE);
    const auto by_y = [&](GfZone top, GfZone middle, GfZone bottom) {
        return point.y < rect.top + down ? top : point.y > rect.bottom - down ? bottom : middle;
    };
    const auto by_x = [&](GfZone left, GfZone middle, GfZone right) {
        return point.x < rect.left + across ? left : point.x > rect.right - across ? right : middle;
    };
    if (point.x < rect.left)
        return by_y(TopLeft, Left, BottomLeft);
    if (point.x >= rect.right)
        return by_y(TopRight, Right, BottomRight);
    if (point.y < rect.top)
        return by_x(TopLeft, Top, TopRight);
    return point.y >= rect.bottom ? by_x(BottomLeft, Bottom, BottomRight) : None;
}

HCURSOR zone_cursor(GfInstance& instance, const GfObject& object, GfZone zone)
{
    switch (zone) {
    case GfZone::Top:
    case GfZone::Bottom:
        return LoadCursor({}, IDC_SIZENS);
    case GfZone::Left:
    case GfZone::Right:
        return LoadCursor({}, IDC_SIZEWE);
    case GfZone::TopLeft:
    case GfZone::BottomRight:
        return LoadCursor({}, IDC_SIZENWSE);
    case GfZone::TopRight:
    case GfZone::BottomLeft:
        return LoadCursor({}, IDC_SIZENESW);
    // Move and None both show the object's own pointer.
    default:
        return gf_pointer_cursor(instance, object.pointer);
    }
}

HCURSOR object_cursor(GfInstance& instance, POINT point)
{
    GfWindowState& view = *instance.view;
    const GfHit hit = gf_hit_test(instance, point);
    HCURSOR cursor;
    if (hit.object) {
        GfObject& object = *hit.object;
        view.move_object = &object;
        if (object.resizeable && object.kind != GfObjectKind::Line)
            view.move_zone =
                sizing_zone(gf_object_client_rect(instance, object, hit.row, gf_pane_at(instance, point.x)), point);
        // Sizing goes before moving. This relies on cursor_at having reset the zone to None.
        if (view.move_zone == GfZone::None && object.moveable)
            view.move_zone = GfZone::Move;
        cursor = zone_cursor(instance, object, view.move_zone);
    }
    return cursor ? cursor : gf_pointer_cursor(instance, hit.band->pointer);
}

HCURSOR cursor_at(GfInstance& instance, POINT point)
{
    GfWindowState& view = *instance.view;
    // A running drag must keep its object and zone, so this returns before they are reset.
    if (view.drag == GfDrag::Object && view.move_object)
        return zone_cursor(instance, *view.move_object, view.move_zone);
    view.move_object = nullptr;
    view.move_zone = GfZone::None;
    if (view.drag == GfDrag::SplitBar || gf_hit_split_bar(instance, point))
        return gf_split_cursor();
    if (view.drag == GfDrag::GridColumn)
        return GetCursor();
    if (const HCURSOR cursor = view.grid_columns ? gf_grid_hit_test(instance, point) : HCURSOR{})
        return cursor;
    const bool is_inside = RECT{0, 0, view.client_width, view.client_height}.contains(point);
    // Without pointer_lookup no object is looked for, and move_object stays null.
    return is_inside && instance.pointer_lookup ? object_cursor(instance, point) : HCURSOR{};
}

} // namespace

GfHit gf_hit_test(GfInstance& instance, POINT point)
{
    GfHit hit = band_at(instance, point.y);
    const int32_t first = instance.data->first_visible_row;
    hit.object = object_at(instance, instance.foreground_band.get(), first, point);
    // A detail band without a row has no objects to hit, so its list is not searched.
    if (!hit.object && (hit.row >= 0 || hit.band != &instance.detail_band))
        hit.object = object_at(instance, hit.band, hit.row, point);
    if (!hit.object)
        hit.object = object_at(instance, instance.background_band.get(), first, point);
    instance.data->eval_row = hit.row;
    return hit;
}

// Below the last row the last visible one counts. Unlike gf_hit_test, this leaves eval_row alone.
int32_t gf_row_at_y(GfInstance& instance, POINT point)
{
    const int32_t row = band_at(instance, point.y).row;
    return row >= 0 ? row : instance.data->last_visible_row;
}

int32_t gf_hit_test_row(GfInstance& instance, POINT point)
{
    const GfHit hit = gf_hit_test(instance, point);
    const int32_t row = hit.band == &instance.detail_band ? hit.row : -1;
    instance.view->clicked_object = hit.object;
    // Counts from 1, with 0 for no row, and includes the object's offset: row 4 with offset 1
    // stores 6, while 4 is returned. Header and footer count as no row, although band_at gives
    // them one.
    instance.view->clicked_row = row < 0 ? 0 : row + 1 + (hit.object ? hit.object->row_offset : 0);
    return row;
}

void gf_on_setcursor(GfInstance& instance, POINT point)
{
    HCURSOR cursor = cursor_at(instance, point);
    if (!cursor) {
        // The hit test may have left eval_row at the row under the mouse, but the pointer of the
        // whole Gridform belongs to the current row.
        instance.data->eval_row = instance.data->current_row;
        cursor = gf_pointer_cursor(instance, instance.pointer);
    }
    SetCursor(cursor ? cursor : LoadCursor({}, IDC_ARROW));
}

} // namespace kv
