// Drawing on pixels. Every operation first cuts its area down to what is visible, then touches each
// pixel of it once, and reports the bounds of the change. Only text goes through cairo.
#include "platform/gdi/raster_device.h"

#include "platform/gdi/cairo_support.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/scaled_font.h"

#include <algorithm>
#include <array>

namespace kv {
namespace {

// Implements fills, shapes, text and images on a DrawTarget: a surface, the origin of the drawing
// coordinates on it, and its visible region. Drawing methods get their area from visible_part in
// drawing coordinates, add the origin to reach the pixels, and then pass the changed bounds to
// changed() in surface coordinates. WindowDevice and MemoryDevice differ in where target() comes
// from and in what changed() does: one reports damage to its canvas, the other reduces a
// monochrome bitmap to black and white.
constexpr int channel_bits = 8;
constexpr Pixel channel_max = 0xFF;
constexpr int alpha_shift = 24;

SIZE screen_size{1024, 768};

// The source pixels, along one axis, that fall to one pixel of the place.
std::pair<int, int> source_range(int index, int place_length, int source_length)
{
    if (source_length <= place_length) {
        // Takes the source pixel under the centre of the place's pixel. Stretching 2 pixels to 4,
        // index 1 gives 3 * 2 / 8 = 0 and index 2 gives 5 * 2 / 8 = 1.
        const int nearest = static_cast<int>((int64_t{index} * 2 + 1) * source_length / (int64_t{place_length} * 2));
        return {nearest, nearest + 1};
    }
    // Each range ends where the next begins, so no source pixel is lost or counted twice.
    // Shrinking 10 pixels to 4 gives 0-2, 2-5, 5-7 and 7-10. The source is longer here, so no
    // range is empty.
    return {static_cast<int>(int64_t{index} * source_length / place_length),
        static_cast<int>((int64_t{index} + 1) * source_length / place_length)};
}

Pixel merged(const Surface& pixels, const RECT& block, Shrink shrink)
{
    Pixel darkest = white_pixel;
    Pixel lightest = 0;
    std::array<uint64_t, sizeof(Pixel)> sums{};
    for (int y = block.top; y < block.bottom; ++y) {
        for (Pixel pixel : std::span(pixels.row(y) + block.left, block.width())) {
            // The darkest and lightest are bitwise AND and OR, not a choice among the pixels: 0x80
            // and 0x7F in a channel give 0x00 and 0xFF.
            darkest &= pixel;
            lightest |= pixel;
            for (std::size_t channel = 0; channel < sums.size(); ++channel)
                sums[channel] += pixel >> (channel * channel_bits) & channel_max;
        }
    }
    if (shrink != Shrink::average)
        return shrink == Shrink::darkest ? darkest : lightest;
    Pixel average = 0;
    for (std::size_t channel = 0; channel < sums.size(); ++channel)
        average |= static_cast<Pixel>(sums[channel] / (block.width() * block.height())) << (channel * channel_bits);
    return average;
}

Pixel sample(const Image& image, int x, int y)
{
    x -= image.place.left;
    y -= image.place.top;
    // At equal sizes the pixel is read straight away. Here x and y must already lie within the
    // place, since the row is indexed unchecked.
    if (image.place.size() == image.pixels.size())
        return image.pixels.row(y)[x];
    const auto [left, right] = source_range(x, image.place.width(), image.pixels.width());
    const auto [top, bottom] = source_range(y, image.place.height(), image.pixels.height());
    const RECT block{left, top, right, bottom};
    if (image.shrink == Shrink::sample || block.size() == SIZE{1, 1})
        return image.pixels.row(block.center().y)[block.center().x];
    return merged(image.pixels, block, image.shrink);
}

// Generous, since glyphs may reach beyond their cells.
RECT ink_bounds(const GlyphRun& run)
{
    const TEXTMETRIC& metrics = run.font.metrics();
    // The run must have at least one offset, because minmax needs a non-empty range.
    const auto [first, last] = std::ranges::minmax(run.offsets);
    const int slack = std::max(metrics.tmHeight, metrics.tmMaxCharWidth);
    const RECT level = RECT{first, -metrics.tmAscent, last, metrics.tmDescent}.inflated(slack, metrics.tmHeight / 4);
    // A turned run gets a square around its origin that serves for any angle. With offsets 0 to
    // 100 and a slack of 20, the level box spans -20 to 120, so the reach is 140.
    const int reach = std::max(-level.left, level.right) + slack;
    return (run.angle == 0 ? level : RECT{}.inflated(reach, reach)).moved(run.origin.x, run.origin.y);
}

} // namespace

int brightness(Pixel pixel)
{
    const COLORREF color = to_colorref(pixel);
    // The weights add up to 100, so the result stays within 0 to 255.
    return (GetRValue(color) * 30 + GetGValue(color) * 59 + GetBValue(color) * 11) / 100;
}

Pixel blended(Pixel over, Pixel under)
{
    const Pixel alpha = over >> alpha_shift;
    Pixel result = opaque_alpha;
    for (int shift = 0; shift < alpha_shift; shift += channel_bits) {
        // `over` holds straight, not premultiplied, colour. At alpha 128, white over black gives
        // 255 * 128 / 255 = 128 in each channel. The result is opaque whatever the alpha of
        // `under`.
        const Pixel mix =
            (over >> shift & channel_max) * alpha + (under >> shift & channel_max) * (channel_max - alpha);
        result |= mix / channel_max << shift;
    }
    return result;
}

Region RasterDevice::visible(const Clip& clip)
{
    return visible_part(clip, readable());
}

Region RasterDevice::visible_part(const Clip& clip, Region area)
{
    const DrawTarget& to = target();
    if (!to.surface)
        return {};
    if (clip)
        area.intersect(*clip);
    // The target's limits are in surface coordinates, so the area moves there to be cut and then
    // back. With no surface the answer is empty, which lets callers use the surface once they have
    // tested for that.
    area.offset(to.origin.x, to.origin.y).intersect(to.visible).intersect(to.surface->bounds());
    area.offset(-to.origin.x, -to.origin.y);
    return area;
}

// `area` is visible; `combine` takes a place and the pixel there, and gives the new one.
template <typename Combine>
void RasterDevice::combine_pixels(const Region& area, Combine combine)
{
    if (area.empty())
        return;
    const DrawTarget& to = target();
    for (const RECT& rect : area.rects()) {
        for (int y = rect.top; y < rect.bottom; ++y) {
            Pixel* pixel = to.surface->row(y + to.origin.y) + rect.left + to.origin.x;
            for (int x = rect.left; x < rect.right; ++x, ++pixel)
                *pixel = combine(x, y, *pixel);
        }
    }
    changed(area.bounds().moved(to.origin.x, to.origin.y));
}

void RasterDevice::fill(const Clip& clip, const Region& area, const Paint& paint, RasterOp op)
{
    Region part = visible_part(clip, area);
    if (part.empty())
        return;
    if (op != copy_pattern || paint.tile) {
        combine_pixels(part, [&](int x, int y, Pixel old) {
            const Pixel pattern = paint.at(x, y);
            // A clear pattern pixel leaves the destination as it was, whatever the raster
            // operation.
            return pattern == clear_pixel ? old : op.apply(pattern, 0, old);
        });
        return;
    }
    const DrawTarget& to = target();
    for (const RECT& rect : part.offset(to.origin.x, to.origin.y).rects())
        to.surface->fill(rect, paint.color);
    // The loop's offset moved `part` itself, so its bounds are already in surface coordinates and
    // must not be moved again.
    changed(part.bounds());
}

void RasterDevice::draw(
    const Clip& clip, const Shape& shape, const Stroke& stroke, const std::optional<Paint>& paint, RasterOp op)
{
    const RECT limit = visible(clip).bounds();
    if (limit.empty())
        return;
    // The shape is limited to the bounds of the visible region only; the fills below cut it to the
    // region's exact form.
    const ShapePixels pixels = rasterize(shape, stroke, limit);
    if (paint)
        fill(clip, pixels.interior, *paint, op);
    // Gaps in the stroke keep the background unless it has a gap colour.
    if (stroke.gap_color && !pixels.gaps.empty())
        fill(clip, pixels.gaps, {*stroke.gap_color}, op);
    fill(clip, pixels.outline, {stroke.color}, op);
}

void RasterDevice::draw_text(const Clip& clip, const GlyphRun& run)
{
    const Region area = visible_part(clip, ink_bounds(run));
    if (area.empty())
        return;
    const DrawTarget& to = target();
    const RECT bounds = area.bounds();
    const RECT on_surface = bounds.moved(to.origin.x, to.origin.y);
    {
        // The view covers just the touched bounds, and the translation lets glyphs and clip keep
        // their drawing coordinates: with bounds.left at 100, x = 100 lands in column 0. The scope
        // must close before changed(), which may rewrite these pixels directly.
        const CairoSurface view = cairo_view(*to.surface, on_surface);
        const Cairo cairo(cairo_create(view.get()));
        cairo_translate(cairo.get(), -bounds.left, -bounds.top);
        clip_to(cairo.get(), area);
        set_color(cairo.get(), run.color);
        show_glyphs(cairo.get(), run);
    }
    changed(on_surface);
}

void RasterDevice::put_image(const Clip& clip, const Image& image, const Paint& paint, RasterOp op)
{
    const Region area = visible_part(clip, image.place);
    if (area.empty())
        return;
    // Plain copying at equal size can go by whole rectangles; any other case needs the paint, the
    // scaled source or the old pixel at each place.
    if (op != copy_source || image.place.size() != image.pixels.size()) {
        combine_pixels(
            area, [&](int x, int y, Pixel old) { return op.apply(paint.at(x, y), sample(image, x, y), old); });
        return;
    }
    const DrawTarget& to = target();
    for (const RECT& rect : area.rects())
        to.surface->copy_from(image.pixels, rect.moved(-image.place.left, -image.place.top), rect.origin() + to.origin);
    changed(area.bounds().moved(to.origin.x, to.origin.y));
}

void RasterDevice::blend_image(const Clip& clip, const Image& image)
{
    combine_pixels(
        visible_part(clip, image.place), [&](int x, int y, Pixel old) { return blended(sample(image, x, y), old); });
}

RECT RasterDevice::readable()
{
    const DrawTarget& from = target();
    // The whole surface in drawing coordinates, not cut to the target's visible region.
    return from.surface ? from.surface->bounds().moved(-from.origin.x, -from.origin.y) : RECT{};
}

Surface RasterDevice::read(const RECT& area)
{
    Surface copy(area.size(), clear_pixel);
    if (const DrawTarget& from = target(); from.surface)
        copy.copy_from(*from.surface, area.moved(from.origin.x, from.origin.y), {});
    return copy;
}

const Surface* RasterDevice::pixels(POINT& origin)
{
    const DrawTarget& from = target();
    origin = from.origin;
    // The pointer is borrowed from the target and may be null; `origin` is set in either case.
    return from.surface.get();
}

void RasterDevice::copy_pixels(const Clip& clip, const RECT& place, const Surface& source, POINT from)
{
    const Region area = visible_part(clip, place);
    if (area.empty())
        return;
    const DrawTarget& to = target();
    // `from` is the source point that lands on the place's corner. With the place at (10, 10) and
    // `from` at (3, 4), the shift is (-7, -6), so (12, 10) reads (5, 4).
    const POINT shift = from - place.origin();
    for (const RECT& rect : area.rects())
        to.surface->copy_from(source, rect.moved(shift.x, shift.y), rect.origin() + to.origin);
    changed(area.bounds().moved(to.origin.x, to.origin.y));
}

void RasterDevice::move_pixels(const Region& area, POINT shift)
{
    // `area` is the destination and is not cut here, so the caller must pass a region that is
    // already visible.
    if (area.empty())
        return;
    // A rectangle is written only after those whose sources it covers.
    std::vector<RECT> rects = area.rects();
    // Moving down by 10, the rectangle at top 10 reads from row 0, so it must go before the one at
    // top 0 is overwritten. Negating the key puts the lowest first, and likewise the rightmost
    // when moving right.
    std::ranges::sort(rects, {}, [&](const RECT& rect) {
        return std::pair(shift.y > 0 ? -rect.top : rect.top, shift.x > 0 ? -rect.left : rect.left);
    });
    const DrawTarget& to = target();
    for (const RECT& rect : rects) {
        const RECT place = rect.moved(to.origin.x, to.origin.y);
        to.surface->copy_from(*to.surface, place.moved(-shift.x, -shift.y), place.origin());
    }
    changed(area.bounds().moved(to.origin.x, to.origin.y));
}

void set_screen_size(SIZE size)
{
    screen_size = size;
}

DeviceMetrics WindowDevice::metrics() const
{
    return {.size = screen_size, .dpi = screen_dpi};
}

const DrawTarget& WindowDevice::target()
{
    // Without a canvas this target has no surface, so visible_part comes out empty and drawing
    // does nothing.
    static const DrawTarget nowhere;
    return canvas_ ? canvas_->target() : nowhere;
}

void WindowDevice::before_reading()
{
    if (canvas_)
        canvas_->before_reading();
}

void WindowDevice::changed(const RECT& area)
{
    // A canvas must exist here. Methods that go through visible_part return before this when there
    // is none.
    canvas_->damage(area);
}

void MemoryDevice::select(const std::shared_ptr<Bitmap>& bitmap)
{
    // The pointer shares ownership of the whole Bitmap while pointing at its pixels, so the
    // selected bitmap lives as long as the target holds it. `bitmap` must not be null.
    target_.surface = std::shared_ptr<Surface>(bitmap, &bitmap->pixels);
    target_.visible = bitmap->pixels.bounds();
    monochrome_ = bitmap->monochrome;
}

void MemoryDevice::changed(const RECT& area)
{
    if (!monochrome_)
        return;
    constexpr int middle_grey = 128;
    for (int y = area.top; y < area.bottom; ++y) {
        for (Pixel& pixel : std::span(target_.surface->row(y) + area.left, area.width()))
            pixel = brightness(pixel) > middle_grey ? white_pixel : black_pixel;
    }
}

} // namespace kv
