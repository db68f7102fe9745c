// Lines, shapes and fills: logical coordinates and the DC's objects become requests to its device.
#include "platform/gdi/draw.h"

#include "platform/gdi/device_context.h"

#include <cmath>
#include <numbers>

namespace kv {
namespace {

// DSTINVERT's table byte, 0x55, gives the opposite of the destination bit whatever pattern and
// source hold, so a second pass over the same pixels restores them.
constexpr RasterOp invert = RasterOp::from_code(DSTINVERT);

// The common end of draw_points, draw_box and draw_arc. The shape must already be in device units,
// since nothing is mapped from here on.
void draw_shape(const DeviceContext& context, const Shape& shape)
{
    const DcState& state = context.state;
    // An open line encloses nothing, so the brush is not even looked at; the other kinds are
    // filled only if the brush yields a paint.
    const auto paint = shape.kind == Shape::Kind::polyline ? std::nullopt : context.paint_of(*state.brush.object);
    context.device->draw(state.clip, shape, context.stroke(), paint, RasterOp::from_mode(state.draw_mode));
}

bool draw_points(HDC dc, Shape::Kind kind, std::span<const POINT> points)
{
    const DeviceContext* context = find_dc(dc);
    // A single point makes no segment, so it fails just as an unknown DC does, before anything
    // reaches the device.
    if (!context || points.size() < 2)
        return false;
    Shape shape{.kind = kind, .winding = context->state.fill_mode == WINDING};
    for (POINT point : points)
        shape.points.push_back(context->state.mapping.to_device(point));
    draw_shape(*context, shape);
    return true;
}

// With no corner, the ellipse that fills the box.
bool draw_box(HDC dc, const RECT& box, std::optional<SIZE> corner)
{
    const DeviceContext* context = find_dc(dc);
    if (!context)
        return false;
    Shape shape{.kind = Shape::Kind::box, .box = context->device_rect(box)};
    // A zero corner gives Rectangle its square corners, and no corner takes the size of the whole
    // box, which rounds it into an ellipse. Normalizing keeps the corner's size positive where an
    // axis runs backward.
    shape.corner =
        corner ? normalized(context->state.mapping.to_device(0, 0, corner->cx, corner->cy)).size() : shape.box.size();
    draw_shape(*context, shape);
    return true;
}

// The parameter of the ellipse at which the ray from its centre through `point` leaves it.
double angle_towards(const RECT& box, POINT point)
{
    // Dividing by the box's size turns the ellipse into a circle, so the result is the ellipse's
    // parameter and not the angle seen on screen. In a box of 200 by 100, the top right corner
    // gives x 0.5 and y -0.5, hence pi/4. The box must not be empty, or this divides by zero.
    const double x = (point.x - (box.left + box.right) / 2.0) / box.width();
    const double y = (point.y - (box.top + box.bottom) / 2.0) / box.height();
    // Device y grows downward, so it is negated to make angles grow anticlockwise.
    return std::atan2(-y, x);
}

bool draw_arc(HDC dc, Shape::Kind kind, const RECT& logical_box, POINT start, POINT end)
{
    const DeviceContext* context = find_dc(dc);
    if (!context)
        return false;
    const RECT box = context->device_rect(logical_box);
    // Nothing to draw counts as success, and angle_towards is kept from dividing by zero.
    if (box.empty())
        return true;
    const double from = angle_towards(box, context->state.mapping.to_device(start));
    const double to = angle_towards(box, context->state.mapping.to_device(end));
    // The end must lie beyond the start for the arc to run anticlockwise. From pi/2 to 0 becomes
    // pi/2 to 2 pi, three quarters of the ellipse; equal angles give the whole of it.
    Shape shape{.kind = kind, .points = arc_points(box, from, to > from ? to : to + 2 * std::numbers::pi)};
    // The centre as a last point turns the arc into a wedge, with the polygon's closing edge as
    // its second straight side.
    if (kind == Shape::Kind::polygon)
        shape.points.push_back(box.center());
    draw_shape(*context, shape);
    return true;
}

// Takes an area in device units. The brush replaces what is there, whatever the DC's drawing mode.
bool fill_with_brush(const DeviceContext& context, const Region& area, HBRUSH handle)
{
    const Brush* brush = object_tables().brushes.find(handle);
    if (!brush)
        return false;
    // A brush without a paint draws nothing and still succeeds; only an unknown handle is a
    // failure.
    if (const auto paint = context.paint_of(*brush))
        context.device->fill(context.state.clip, area, *paint, copy_pattern);
    return true;
}

// What remains after taking away the rectangle shrunk by one on each side: 10 by 6 less 8 by 4
// leaves a ring of 28 pixels.
Region frame_of(const RECT& rect)
{
    return Region(rect).subtract(rect.inflated(-1, -1));
}

Region device_region(const DeviceContext& context, const Region& logical)
{
    // Works on a copy of the list, so the caller's region keeps its logical units.
    std::vector<RECT> rects = logical.rects();
    for (RECT& rect : rects)
        rect = context.device_rect(rect);
    return Region(rects);
}

// In MM_TEXT a rectangle that is inside out is empty; where an axis runs backward it cannot be told.
RECT filled_rect(const DeviceContext& context, const RECT& rect)
{
    // With y growing upward, a top of 0 and a bottom of -50 is an ordinary rectangle although its
    // height is negative, so only MM_TEXT may test for emptiness before mapping.
    return context.state.mapping.mode == MM_TEXT && rect.empty() ? RECT{} : context.device_rect(rect);
}

} // namespace

POINT MoveTo(HDC dc, int x, int y)
{
    DeviceContext* context = find_dc(dc);
    // The position is kept in logical units, so a later change of mapping moves where it falls on
    // the device. An unknown DC gives 0, 0.
    return context ? std::exchange(context->state.position, {x, y}) : POINT{};
}

void MoveToEx(HDC dc, int x, int y, POINT* previous)
{
    const POINT before = MoveTo(dc, x, y);
    if (previous)
        *previous = before;
}

bool LineTo(HDC dc, int x, int y)
{
    // MoveTo hands back the old position as the line's start, so the new position is already set
    // before drawing and stays set if the line fails.
    const POINT ends[] = {MoveTo(dc, x, y), {x, y}};
    return Polyline(dc, ends);
}

bool Polyline(HDC dc, std::span<const POINT> points)
{
    return draw_points(dc, Shape::Kind::polyline, points);
}

bool Polygon(HDC dc, std::span<const POINT> points)
{
    return draw_points(dc, Shape::Kind::polygon, points);
}

bool Rectangle(HDC dc, int left, int top, int right, int bottom)
{
    return Rectangle(dc, {left, top, right, bottom});
}

bool Rectangle(HDC dc, const RECT& box)
{
    return draw_box(dc, box, SIZE{});
}

bool RoundRect(HDC dc, int left, int top, int right, int bottom, int corner_width, int corner_height)
{
    return draw_box(dc, {left, top, right, bottom}, SIZE{corner_width, corner_height});
}

bool Ellipse(HDC dc, int left, int top, int right, int bottom)
{
    return Ellipse(dc, {left, top, right, bottom});
}

bool Ellipse(HDC dc, const RECT& box)
{
    return draw_box(dc, box, std::nullopt);
}

bool Arc(HDC dc, int left, int top, int right, int bottom, int start_x, int start_y, int end_x, int end_y)
{
    // As a polyline the arc is only stroked; Pie passes a polygon to be closed and filled.
    return draw_arc(dc, Shape::Kind::polyline, {left, top, right, bottom}, {start_x, start_y}, {end_x, end_y});
}

bool Pie(HDC dc, int left, int top, int right, int bottom, int start_x, int start_y, int end_x, int end_y)
{
    return draw_arc(dc, Shape::Kind::polygon, {left, top, right, bottom}, {start_x, start_y}, {end_x, end_y});
}

bool FillRect(HDC dc, const RECT& rect, HBRUSH brush)
{
    const DeviceContext* context = find_dc(dc);
    return context && fill_with_brush(*context, filled_rect(*context, rect), brush);
}

bool fill_color(HDC dc, const RECT& rect, COLORREF color)
{
    const DeviceContext* context = find_dc(dc);
    if (context)
        context->device->fill(context->state.clip, filled_rect(*context, rect), {to_pixel(color)}, copy_pattern);
    return context != nullptr;
}

bool FrameRect(HDC dc, const RECT& rect, HBRUSH brush)
{
    const DeviceContext* context = find_dc(dc);
    // The frame is cut after mapping, so it is one device pixel thick at any scale.
    return context && fill_with_brush(*context, frame_of(filled_rect(*context, rect)), brush);
}

bool InvertRect(HDC dc, const RECT& rect)
{
    const DeviceContext* context = find_dc(dc);
    if (context)
        context->device->fill(context->state.clip, context->device_rect(rect), {}, invert);
    return context != nullptr;
}

void DrawFocusRect(HDC dc, const RECT& rect)
{
    const DeviceContext* context = find_dc(dc);
    if (!context)
        return;
    const RECT box = context->device_rect(rect);
    // A checkerboard anchored at the box's own corner: the dots fall where the offsets from it add
    // up to an odd number. Drawing the same box again therefore meets the same pixels and removes
    // the frame.
    Paint dots{.tile = Surface({2, 2}, clear_pixel), .origin = box.origin()};
    dots.tile->row(0)[1] = white_pixel;
    dots.tile->row(1)[0] = white_pixel;
    context->device->fill(context->state.clip, frame_of(box), dots, invert);
}

bool FillRgn(HDC dc, HRGN handle, HBRUSH brush)
{
    const DeviceContext* context = find_dc(dc);
    const Region* region = find_region(handle);
    return context && region && fill_with_brush(*context, device_region(*context, *region), brush);
}

bool InvertRgn(HDC dc, HRGN handle)
{
    const DeviceContext* context = find_dc(dc);
    const Region* region = find_region(handle);
    if (!context || !region)
        return false;
    context->device->fill(context->state.clip, device_region(*context, *region), {}, invert);
    return true;
}

void SetPixel(HDC dc, int x, int y, COLORREF color)
{
    const DeviceContext* context = find_dc(dc);
    if (!context)
        return;
    const DcState& state = context->state;
    // One device pixel whatever the scale. Unlike fill_color, this obeys the DC's drawing mode.
    const RECT pixel = RECT::at(state.mapping.to_device(POINT{x, y}), {1, 1});
    context->device->fill(state.clip, pixel, {to_pixel(color)}, RasterOp::from_mode(state.draw_mode));
}

COLORREF GetPixel(HDC dc, int x, int y)
{
    const DeviceContext* context = find_dc(dc);
    // Only a raster device can be read back; another device, an unknown DC or a point outside the
    // readable area gives CLR_INVALID.
    auto* raster = context ? context->device_as<RasterDevice>() : nullptr;
    const POINT point = LPtoDP(dc, POINT{x, y});
    if (!raster || !raster->readable().contains(point))
        return CLR_INVALID;
    raster->before_reading();
    return to_colorref(*raster->read(RECT::at(point, {1, 1})).row(0));
}

} // namespace kv
