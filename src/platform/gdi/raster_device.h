// The devices that draw on pixels: a window's, and a bitmap's.
#pragma once

#include "platform/gdi/device.h"
#include "platform/gdi/window_canvas.h"

namespace kv {

struct Bitmap {
    Surface pixels; // only black and white when monochrome
    bool monochrome = false;
};

class RasterDevice : public Device {
public:
    Region visible(const Clip& clip) override;
    void fill(const Clip& clip, const Region& area, const Paint& paint, RasterOp op) override;
    void draw(const Clip& clip, const Shape& shape, const Stroke& stroke, const std::optional<Paint>& paint,
        RasterOp op) override;
    void draw_text(const Clip& clip, const GlyphRun& run) override;
    void put_image(const Clip& clip, const Image& image, const Paint& paint, RasterOp op) override;
    void blend_image(const Clip& clip, const Image& image) override;

    // The part that has pixels, visible or not, and a copy of some of them.
    RECT readable();
    Surface read(const RECT& area);
    // The pixels themselves, and where on them the point (0, 0) lies; null for a device that draws nowhere.
    const Surface* pixels(POINT& origin);
    // Copies `place` from another surface, whose pixel at `from` lands on the place's corner.
    void copy_pixels(const Clip& clip, const RECT& place, const Surface& source, POINT from);
    // Gives each pixel of `area` the colour that lay `shift` before it.
    void move_pixels(const Region& area, POINT shift);

    virtual bool holds_only_black_and_white() const { return false; }
    // To be called before pixels are read (not where the device only draws), so that they are up to date.
    virtual void before_reading() {}

protected:
    virtual const DrawTarget& target() = 0;
    // `area` is in the surface's coordinates.
    virtual void changed(const RECT& area) = 0;

private:
    Region visible_part(const Clip& clip, Region area);
    template <typename Combine>
    void combine_pixels(const Region& area, Combine combine);
};

class WindowDevice final : public RasterDevice {
public:
    explicit WindowDevice(std::shared_ptr<WindowCanvas> canvas)
        : canvas_(std::move(canvas))
    {
    }

    DeviceMetrics metrics() const override;
    void before_reading() override;

private:
    const DrawTarget& target() override;
    void changed(const RECT& area) override;

    std::shared_ptr<WindowCanvas> canvas_;
};

class MemoryDevice final : public RasterDevice {
public:
    explicit MemoryDevice(const DeviceMetrics& like)
        : metrics_(like)
    {
    }

    void select(const std::shared_ptr<Bitmap>& bitmap);
    DeviceMetrics metrics() const override { return metrics_; }
    bool holds_only_black_and_white() const override { return monochrome_; }

private:
    const DrawTarget& target() override { return target_; }
    void changed(const RECT& area) override;

    DeviceMetrics metrics_;
    DrawTarget target_;
    bool monochrome_ = false;
};

// 0 to 255.
int brightness(Pixel pixel);
// `over` laid on the opaque `under`.
Pixel blended(Pixel over, Pixel under);

} // namespace kv
