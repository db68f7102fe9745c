// Block transfers. The source is copied out first, so a transfer may overlap itself, and its colours
// are converted there when only one side is monochrome. A plain copy from another surface goes straight.
#include "platform/gdi/bitmap.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/draw.h"

namespace kv {
namespace {

// Logical rectangles become device ones, and the operation's code tells whether a source and a
// pattern take part. With a source, stretch cuts the rectangle to what can be read and tries
// copy_directly; failing that, it gives transfer a copy of the pixels, which are converted,
// mirrored and put on the destination device. draw_bitmap joins at transfer, with a bitmap in
// place of a source DC. PatBlt needs no source, and ScrollDC moves pixels within one surface and
// works out what the move uncovers.
struct Source {
    Surface pixels;
    bool monochrome;
    COLORREF background;
};

void convert_colors(Source& source, const DeviceContext& destination)
{
    const auto* raster = destination.device_as<RasterDevice>();
    // Nothing changes when both sides are of one kind. A destination that is not a raster device
    // counts as colour.
    if (source.monochrome == (raster && raster->holds_only_black_and_white()))
        return;
    const DcState& state = destination.state;
    for (Pixel& pixel : source.pixels.pixels()) {
        // Black in a monochrome source takes the destination's text colour and white its
        // background colour. The other way, only pixels of exactly the source's background colour
        // become white, and the rest black.
        if (source.monochrome)
            pixel = to_pixel(pixel == black_pixel ? state.text_color : state.background_color);
        else
            pixel = pixel == to_pixel(source.background) ? white_pixel : black_pixel;
    }
}

void mirror(Surface& pixels, bool left_to_right, bool top_to_bottom)
{
    // For rows 1 2 and 3 4, reversing everything gives 4 3 and 2 1; turning each row back then
    // gives 3 4 and 1 2, a flip from top to bottom alone.
    if (top_to_bottom)
        std::ranges::reverse(pixels.pixels());
    // Reversing everything has turned each row round as well.
    if (left_to_right == top_to_bottom)
        return;
    for (int y = 0; y < pixels.height(); ++y)
        std::reverse(pixels.row(y), pixels.row(y) + pixels.width());
}

Shrink shrink_for(const Source& source, int stretch_mode, RasterOp op)
{
    // Averaging makes colours that no source pixel has, so it is used for plain copies only.
    if (!source.monochrome)
        return op == copy_source ? Shrink::average : Shrink::sample;
    if (stretch_mode == COLORONCOLOR)
        return Shrink::sample;
    // WHITEONBLACK lets a white pixel win over its neighbours, and the remaining modes a dark one,
    // so a thin line survives shrinking.
    return stretch_mode == WHITEONBLACK ? Shrink::lightest : Shrink::darkest;
}

// `place` is in device units; where it is inside out the image is mirrored.
void transfer(const DeviceContext& destination, const RECT& place, Source source, RasterOp op)
{
    const DcState& state = destination.state;
    // An operation without a pattern gets a default Paint, so the test below ends the call only
    // when the brush yields no paint.
    const auto paint = op.uses_pattern() ? destination.paint_of(*state.brush.object) : Paint{};
    if (!paint)
        return;
    convert_colors(source, destination);
    // The signs must be read here, as normalized drops them on the next line.
    mirror(source.pixels, place.width() < 0, place.height() < 0);
    const Image image{source.pixels, normalized(place), shrink_for(source, state.stretch_mode, op)};
    destination.device->put_image(state.clip, image, *paint, op);
}

// The part of `place` that a part of `from` is stretched over.
RECT matching_part(const RECT& place, const RECT& from, const RECT& part)
{
    // With `from` 0 to 20 over `place` 0 to 40, a part 5 to 20 lands on 10 to 40. With `from` 10
    // to 0 over 0 to 10, the part 0 to 10 gives 10 to 0, inside out, and so is mirrored. `from`
    // must not be empty, which stretch has ruled out.
    const auto x = [&](int at) { return place.left + MulDiv(at - from.left, place.width(), from.width()); };
    const auto y = [&](int at) { return place.top + MulDiv(at - from.top, place.height(), from.height()); };
    return {x(part.left), y(part.top), x(part.right), y(part.bottom)};
}

// A plain copy between two surfaces, as when an off-screen picture is put on a window, needs no copy of
// the source in between, which for a window-sized picture is most of the cost.
bool copy_directly(const DeviceContext& destination, const RECT& place, RasterDevice& source, const RECT& part)
{
    auto* raster = destination.device_as<RasterDevice>();
    POINT source_origin;
    POINT destination_origin;
    const Surface* pixels = source.pixels(source_origin);
    // One surface on both sides may overlap itself, and a change of size, a mirrored place or a
    // change between monochrome and colour needs transfer's steps. `part` is normalized, so an
    // inside-out place never has its size.
    if (!raster || !pixels || raster->pixels(destination_origin) == pixels || place.size() != part.size()
        || raster->holds_only_black_and_white() != source.holds_only_black_and_white())
        return false;
    raster->copy_pixels(destination.state.clip, place, *pixels, part.origin() + source_origin);
    return true;
}

bool stretch(
    const DeviceContext& destination, const RECT& place, const DeviceContext& source, const RECT& from, RasterOp op)
{
    auto* raster = source.device_as<RasterDevice>();
    if (!raster)
        return false;
    const RECT part = normalized(from).intersected(raster->readable());
    // With nothing readable there is nothing to draw, which counts as success.
    if (part.empty())
        return true;
    // Comes ahead of both copy_directly and read, since each of them takes the source's pixels.
    raster->before_reading();
    const RECT to = matching_part(place, from, part);
    if (op == copy_source && copy_directly(destination, to, *raster, part))
        return true;
    transfer(
        destination, to, {raster->read(part), raster->holds_only_black_and_white(), source.state.background_color}, op);
    return true;
}

} // namespace

bool PatBlt(HDC dc, int x, int y, int width, int height, uint32_t rop)
{
    const DeviceContext* context = find_dc(dc);
    const RasterOp op = RasterOp::from_code(rop);
    if (!context || op.uses_source())
        return false;
    const DcState& state = context->state;
    // Still true when the brush gives no paint and nothing is filled.
    if (const auto paint = op.uses_pattern() ? context->paint_of(*state.brush.object) : Paint{})
        context->device->fill(state.clip, normalized(state.mapping.to_device(x, y, width, height)), *paint, op);
    return true;
}

bool BitBlt(HDC dc, int x, int y, int width, int height, HDC source, int source_x, int source_y, uint32_t rop)
{
    // The logical sizes are equal, but the image is still stretched where the two DCs map their
    // units differently.
    return StretchBlt(dc, x, y, width, height, source, source_x, source_y, width, height, rop);
}

bool StretchBlt(HDC dc, int x, int y, int width, int height, HDC source_dc, int source_x, int source_y,
    int source_width, int source_height, uint32_t rop)
{
    const RasterOp op = RasterOp::from_code(rop);
    // The source DC is not looked up in this case, so it may be empty.
    if (!op.uses_source())
        return PatBlt(dc, x, y, width, height, rop);
    const DeviceContext* destination = find_dc(dc);
    const DeviceContext* source = find_dc(source_dc);
    return destination && source
        && stretch(*destination, destination->state.mapping.to_device(x, y, width, height), *source,
            source->state.mapping.to_device(source_x, source_y, source_width, source_height), op);
}

bool draw_bitmap(HDC dc, const RECT& place, HBITMAP handle, uint32_t rop)
{
    const DeviceContext* context = find_dc(dc);
    const Bitmap* bitmap = object_tables().bitmaps.find(handle);
    if (!context || !bitmap)
        return false;
    // There is no source DC to give a background colour, so white serves: on a monochrome
    // destination only pure white stays white.
    transfer(*context, context->device_rect(place), {bitmap->pixels, bitmap->monochrome, RGB(255, 255, 255)},
        RasterOp::from_code(rop));
    return true;
}

bool ScrollDC(HDC dc, int dx, int dy, const RECT* scrolled, const RECT* clip, HRGN uncovered, RECT* uncovered_bounds)
{
    const DeviceContext* context = find_dc(dc);
    auto* raster = context ? context->device_as<RasterDevice>() : nullptr;
    if (!raster)
        return false;
    // Mapped as a rectangle, so that the origins cancel out and only the signed distance is left.
    const RECT step = context->state.mapping.to_device(0, 0, dx, dy);

    Region reach = raster->visible(context->state.clip);
    if (clip)
        reach.intersect(context->device_rect(*clip));
    const Region whole = scrolled ? context->device_rect(*scrolled) : raster->readable();
    // Only pixels within reach are moved, and only to places within reach; after the offset,
    // `moved` holds the places they arrive at. Scrolling 0 to 100 by -10 gives -10 to 90, cut to 0
    // to 90.
    Region moved = Region(reach).intersect(whole);
    moved.offset(step.width(), step.height()).intersect(reach);
    raster->move_pixels(moved, {step.width(), step.height()});

    Region left_over = whole;
    // Old and new places together, less what was filled: in that example -10 to 100 is cut to 0 to
    // 100, and taking away 0 to 90 leaves 90 to 100.
    left_over.offset(step.width(), step.height()).unite(whole).intersect(reach).subtract(moved);
    // Must come before the region is moved from below.
    if (uncovered_bounds)
        *uncovered_bounds = left_over.bounds();
    if (Region* region = find_region(uncovered))
        *region = std::move(left_over);
    return true;
}

} // namespace kv
