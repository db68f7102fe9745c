// What a DC draws on: pixels or paper. By the time a request comes here its coordinates are device
// units and its pen, brush and font have become colours, tiles and glyphs.
#pragma once

#include "platform/gdi/raster_op.h"
#include "platform/gdi/shape.h"

#include <memory>
#include <string_view>

namespace kv {

class ScaledFont;

// The DC's own clipping, if it has any.
using Clip = std::optional<Region>;

// A colour, or a tile that repeats from `origin` and leaves alone what lies under its clear pixels.
struct Paint {
    Pixel color = black_pixel;
    std::optional<Surface> tile;
    POINT origin;

    Pixel at(int x, int y) const
    {
        if (!tile)
            return color;
        const auto wrap = [](int value, int period) { return (value % period + period) % period; };
        return tile->row(wrap(y - origin.y, tile->height()))[wrap(x - origin.x, tile->width())];
    }
};

struct GlyphRun {
    const ScaledFont& font;
    std::string_view text;
    std::span<const int> offsets; // of each character along the baseline, and then of the end
    POINT origin;                 // where the baseline starts
    double angle = 0;             // radians, anticlockwise
    Pixel color = black_pixel;
};

// How shrinking makes one pixel of several.
enum class Shrink { sample, darkest, lightest, average };

struct Image {
    const Surface& pixels;
    RECT place;
    Shrink shrink = Shrink::sample;
};

struct DeviceMetrics {
    SIZE size;
    int dpi = 0;
    bool monochrome = false;
    bool printer = false;
};

class Device {
public:
    virtual ~Device() = default;

    virtual DeviceMetrics metrics() const = 0;
    // All that drawing could change.
    virtual Region visible(const Clip& clip) = 0;

    virtual void fill(const Clip& clip, const Region& area, const Paint& paint, RasterOp op) = 0;
    virtual void draw(
        const Clip& clip, const Shape& shape, const Stroke& stroke, const std::optional<Paint>& paint, RasterOp op) = 0;
    virtual void draw_text(const Clip& clip, const GlyphRun& run) = 0;
    virtual void put_image(const Clip& clip, const Image& image, const Paint& paint, RasterOp op) = 0;
    // Lays the image on by its alpha.
    virtual void blend_image(const Clip& clip, const Image& image) = 0;
};

} // namespace kv
