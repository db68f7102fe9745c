/*
 * Paints lines, shapes and 3D borders from control records, and repaints when those records
 * change. Painting starts in fn_paint_drawing_objects, which walks the parent's children twice:
 * shapes first, then borders. Show, hide, move and resize run the other way: they compare the
 * request with the record, write the object's fields, update the record and invalidate the area
 * that fn_drawobj_area works out. The record must be current before UpdateWindow, because painting
 * reads nothing else. A line keeps its end point in width and height, so scrolling, area and field
 * choice all treat it apart.
 */
#include "rtfunc/windows/drawing_objects.h"

#include "platform/gdi/draw.h"
#include "platform/gdi/scoped.h"
#include "platform/user/paint.h"
#include "platform/user/system.h"
#include "platform/user/window.h"

#include <algorithm>

namespace kv {
namespace {

using enum sys::BorderStyle;

// Painting and invalidating share this, so that the strips which are repainted reach as far as the
// shadow that was drawn.
constexpr int shadow_width = 3;

// Static texts and graphs keep their border as a flag in their class data, so WS_BORDER is asked
// only of the other classes.
bool has_border(const FnControlRecord& control)
{
    if (const auto* text = std::get_if<FnStaticTextData>(&control.class_data))
        return text->border;
    if (const auto* graph = std::get_if<FnGraphData>(&control.class_data))
        return graph->border;
    return control.has_style(WS_BORDER);
}

// StyleBox needs no drawing on the parent. A hidden control is left out too, or its border would
// stand around an empty place.
bool shows_3d_border(const FnControlRecord& control)
{
    return control.has_style(WS_VISIBLE) && control.border_style != StyleBox && has_border(control);
}

void fn_draw_control_border(const FnControlRecord& control, HWND parent, HDC dc)
{
    // From screen coordinates to those of `parent`, which need not be the control's real parent:
    // fn_paint_borders_on passes a group box.
    const auto [left, top, right, bottom] = map_rect({}, parent, GetWindowRect(control.window));
    if (control.border_style == StyleShadowBox) {
        const HBRUSH black = GetStockObject(BLACK_BRUSH);
        // For a control at 10,10 to 110,40 the right strip is 110,13 to 113,43 and the lower one
        // 13,40 to 110,43. They meet at x = 110 without overlapping.
        FillRect(dc, {right, top + shadow_width, right + shadow_width, bottom + shadow_width}, black);
        FillRect(dc, {left + shadow_width, bottom, right, bottom + shadow_width}, black);
    } else if (control.border_style == StyleRaised || control.border_style == StyleLowered) {
        const bool raised = control.border_style == StyleRaised;
        // Left and top sides, one pixel outside the control. Polyline leaves out its last point,
        // so the corner at the upper right belongs to the second call, which starts there.
        fn_draw_polyline(dc, raised ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW,
            {{left - 1, bottom - 1}, {left - 1, top - 1}, {right, top - 1}});
        // Ends at left - 2 because that last pixel is not drawn; the corner at left - 1 is then
        // still covered.
        fn_draw_polyline(
            dc, raised ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT, {{right, top - 1}, {right, bottom}, {left - 2, bottom}});
    }
}

HPEN fn_make_pen(const FnShapeData& shape)
{
    if (shape.line_color & color_transparent)
        return GetStockObject(NULL_PEN);
    // GDI draws dashes and dots only with pens one pixel wide, so a thicker line gives up its
    // style. PS_INSIDEFRAME keeps a thick outline within the shape's box, which is why
    // fn_drawobj_area adds no reach for shapes other than lines.
    const int style = shape.line_thickness > 1 ? PS_INSIDEFRAME : static_cast<int>(shape.line_style);
    return CreatePen(style, shape.line_thickness, fn_resolve_colour(shape.line_color));
}

void fn_set_fill_background(HDC dc, std::uint32_t color)
{
    // The background colour fills the gaps of a hatched brush or a dashed pen. In TRANSPARENT mode
    // they show what lies beneath.
    SetBkMode(dc, color & color_transparent ? TRANSPARENT : OPAQUE);
    SetBkColor(dc, fn_resolve_colour(color));
}

void set_shown(const FnEntry& shape, bool shown)
{
    FnControlRecord& record = *shape.record;
    if (record.has_style(WS_VISIBLE) == shown)
        return;
    // The area is the same whether the shape appears or vanishes. The style has to change before
    // UpdateWindow, as the paint it causes skips children without WS_VISIBLE.
    shape.fields().set_number(sys::drawingobject::Visible, shown);
    record.set_style(WS_VISIBLE, shown);
    fn_invalidate_drawobj(record);
    UpdateWindow(record.window);
}

// `across` and `down` are the record's members behind the field `across_field` and the next.
void set_pair(const FnEntry& shape, int& across, int& down, POINT value, int across_field)
{
    if (POINT{across, down} == value)
        return;
    // The object stores units, the record pixels.
    shape.fields().set_number(across_field, x_to_units(value.x));
    shape.fields().set_number(across_field + 1, y_to_units(value.y));
    // Invalidated before and after the change, for the old place and the new one. `across` and
    // `down` refer into the record, so the second call already sees the new values; without the
    // first the old image would remain.
    fn_invalidate_drawobj(*shape.record);
    across = value.x;
    down = value.y;
    fn_invalidate_drawobj(*shape.record);
    UpdateWindow(shape.record->window);
}

} // namespace

void fn_draw_polyline(HDC dc, int system_color, std::initializer_list<POINT> points)
{
    // Declared before the selection, so that it is destroyed after it: GDI does not delete a pen
    // that is still selected in a DC.
    const Owned pen{CreatePen(PS_SOLID, 1, GetSysColor(system_color))};
    const Selected use_pen{dc, pen};
    Polyline(dc, points);
}

void fn_paint_drawing_objects(RtContext& run, const FnControlRecord& parent, HDC dc)
{
    for (const auto& child : parent.children) {
        if (!child->has_style(WS_VISIBLE))
            continue;
        // A line counts as a drawing object too, so it has to be tested first or it would be
        // painted as a rectangle.
        if (child->system_class == class_line)
            FN_DRAWLINE(*child, dc);
        else if (child->is_drawing_object())
            FN_DRAWRECTANGLE(*child, dc);
    }
    // Afterwards, as a control lies in front of every shape.
    for (const auto& child : parent.children) {
        if (shows_3d_border(*child))
            FN_DRAW3DBORDER(run, *child, parent.window, dc);
    }
}

void fn_paint_borders_on(const FnControlRecord& group_box, HDC dc)
{
    const FnEntryRef parent = fn_get_ctldata(GetParent(group_box.window));
    if (!parent)
        return;
    // Takes the siblings wherever they lie and leaves it to the DC to clip those outside the group
    // box. The inner edge is not needed here, as it lies in the control's own window.
    for (const auto& sibling : parent->record->children) {
        if (shows_3d_border(*sibling))
            fn_draw_control_border(*sibling, group_box.window, dc);
    }
}

void fn_scroll_drawing_objects(const FnEntry& parent, POINT distance)
{
    for (const auto& shape : parent.record->children) {
        if (!shape->is_drawing_object())
            continue;
        fn_invalidate_drawobj(*shape);
        shape->x += distance.x;
        shape->y += distance.y;
        // The end of a line is a point and must move along, or the line would stretch. Scrolled by
        // 0,-10, a line from 5,20 to 50,20 runs from 5,10 to 50,10.
        if (shape->system_class == class_line) {
            shape->width += distance.x;
            shape->height += distance.y;
        }
        fn_invalidate_drawobj(*shape);
    }
}

void FN_DRAWLINE(const FnControlRecord& line, HDC dc)
{
    const Owned pen{fn_make_pen(line.data<FnShapeData>())};
    const SavedDC saved(dc);
    SelectObject(dc, pen.get());
    SetBkMode(dc, TRANSPARENT);
    MoveTo(dc, line.x, line.y);
    LineTo(dc, line.width, line.height);
}

void FN_DRAWRECTANGLE(const FnControlRecord& shape, HDC dc)
{
    const auto& data = shape.data<FnShapeData>();
    const bool is_hatched = data.fill_pattern != sys::FillPattern::Solid;
    const Owned pen{fn_make_pen(data)};
    // GDI takes the hatch lines from the brush and the space between them from the background. A
    // hatched shape therefore has its line colour in the brush and its fill colour set as
    // background below.
    const Owned brush{fn_make_brush(is_hatched ? data.line_color : data.fill_color, data.fill_pattern)};
    const SavedDC saved(dc);
    SelectObject(dc, pen.get());
    SelectObject(dc, brush.get());
    fn_set_fill_background(dc, data.fill_color);

    const RECT box = RECT::at({shape.x, shape.y}, {shape.width, shape.height});
    if (shape.system_class == class_oval)
        Ellipse(dc, box);
    else if (shape.system_class == class_round_rectangle)
        RoundRect(dc, box.left, box.top, box.right, box.bottom, data.corner.cx, data.corner.cy);
    else
        Rectangle(dc, box);
}

void FN_DRAW3DBORDER(RtContext& run, const FnControlRecord& control, HWND parent, HDC dc)
{
    fn_draw_inner_edge(run, control);
    fn_draw_control_border(control, parent, dc);
}

void fn_draw_inner_edge(RtContext&, const FnControlRecord& control)
{
    const HWND window = control.window;
    const bool raised = control.border_style == StyleRaised;
    // Only a raised or lowered border needs this; a shadow box keeps its whole black frame.
    if (!has_border(control) || (!raised && control.border_style != StyleLowered))
        return;
    const auto [width, height] = GetWindowRect(window).size();
    const bool bar_below = (window_style(window) & WS_HSCROLL) != 0;
    // A drop-down list box has its arrow button where others have a vertical scroll bar.
    const bool bar_beside = (window_style(window) & WS_VSCROLL) || control.system_class == class_drop_down_list_box;
    // The frame stays black along a scroll bar.
    const int bottom = height - (bar_below ? GetSystemMetrics(SM_CYHSCROLL) + 1 : 0);
    const int right = width - (bar_beside ? GetSystemMetrics(SM_CXVSCROLL) : 0);

    // The window DC includes the frame and starts at the window's upper left corner, hence
    // coordinates from 0. Raised covers left and top, lowered covers bottom and right.
    const HDC dc = GetWindowDC(window);
    if (raised)
        fn_draw_polyline(dc, COLOR_BTNFACE, {{0, bottom}, {0, 0}, {right, 0}});
    if (!raised && !bar_below)
        fn_draw_polyline(dc, COLOR_BTNFACE, {{1, height - 1}, {right, height - 1}});
    if (!raised && !bar_beside)
        fn_draw_polyline(dc, COLOR_BTNFACE, {{width - 1, bottom}, {width - 1, 0}});
    ReleaseDC(window, dc);
}

void fn_invalidate_control_shadow(const FnControlRecord& control, bool update)
{
    const HWND parent = GetParent(control.window);
    if (!parent)
        return;
    const auto [left, top, right, bottom] = window_rect_in_parent(control.window);
    const int outer_right = right + shadow_width + 1;
    // Left and top are one pixel wide, for a 3D line; right and bottom take the whole shadow. A
    // control at 10,10 to 110,40 gives a lower strip from 9,40 to 114,43.
    const RECT strips[] = {{left - 1, top, left, bottom}, {left - 1, top - 1, outer_right, top},
        {right, top, right + shadow_width, bottom}, {left - 1, bottom, outer_right, bottom + shadow_width}};
    for (const RECT& strip : strips)
        RedrawWindow(parent, &strip, {}, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    if (update)
        UpdateWindow(parent);
}

void fn_invalidate_border(const FnControlRecord& control)
{
    if (control.border_style != StyleBox)
        fn_invalidate_control_shadow(control, false);
}

RECT fn_drawobj_area(ObTypeWord system_class, const FnControlAttributes& shape)
{
    const bool is_line = system_class == class_line;
    const POINT end = POINT{shape.width, shape.height} + (is_line ? POINT{} : POINT{shape.x, shape.y});
    // A line may run leftwards or upwards, so its ends are put in order first.
    const RECT box{
        std::min(shape.x, end.x), std::min(shape.y, end.y), std::max(shape.x, end.x), std::max(shape.y, end.y)};
    // One more, or a thin level line would have no area at all.
    const int reach = is_line ? std::abs(shape.data<FnShapeData>().line_thickness) / 2 + 1 : 0;
    // A line of thickness 3 from 10,20 to 60,20 has a reach of 3 / 2 + 1 = 2, and so the area 8,18
    // to 62,22.
    return box.inflated(reach, reach);
}

void fn_invalidate_drawobj(const FnControlRecord& shape)
{
    const RECT area = fn_drawobj_area(shape.system_class, shape);
    InvalidateRect(shape.window, &area, true);
}

void fn_show_drawobj(const FnEntry& shape)
{
    set_shown(shape, true);
}

void fn_hide_drawobj(const FnEntry& shape)
{
    set_shown(shape, false);
}

void fn_move_drawobj(const FnEntry& shape, POINT place)
{
    // The object numbers a line's fields differently; every other shape uses the rectangle's
    // numbers.
    const int field = shape.system_class() == class_line ? sys::line::BeginX : sys::rectangle::X;
    set_pair(shape, shape.record->x, shape.record->y, place, field);
}

void fn_resize_drawobj(const FnEntry& shape, SIZE size)
{
    const int field = shape.system_class() == class_line ? sys::line::EndX : sys::rectangle::Width;
    set_pair(shape, shape.record->width, shape.record->height, {size.cx, size.cy}, field);
}

} // namespace kv
