// A typeface at one size on a device. All its measures are whole device pixels.
#pragma once

#include "platform/gdi/typeface.h"

#include <memory>

struct _cairo_font_face;
struct _cairo_scaled_font;

namespace kv {

// Hinted fully and smoothed in grey, as all text on the screen is. The caller owns it.
_cairo_scaled_font* make_cairo_font(_cairo_font_face* face, double em_width, double em_height);

class ScaledFont {
public:
    // `height` and `width` are as in a LOGFONT, but in pixels, and `height` is not 0. Fonts are cached.
    static std::shared_ptr<const ScaledFont> get(const Typeface& typeface, int height, int width);

    ScaledFont(const Typeface& typeface, int height, int width);
    ~ScaledFont();
    ScaledFont(const ScaledFont&) = delete;
    ScaledFont& operator=(const ScaledFont&) = delete;

    const Typeface& typeface() const { return typeface_; }
    const TEXTMETRIC& metrics() const { return metrics_; }
    int width(char c) const { return widths_[static_cast<uint8_t>(c)]; }
    unsigned glyph(char c) const { return typeface_.glyphs[static_cast<uint8_t>(c)]; }
    _cairo_scaled_font* cairo_font() const { return cairo_font_; }

private:
    double set_heights(int height);

    const Typeface& typeface_;
    TEXTMETRIC metrics_;
    std::array<int, 256> widths_{};
    _cairo_scaled_font* cairo_font_ = nullptr;
};

} // namespace kv
