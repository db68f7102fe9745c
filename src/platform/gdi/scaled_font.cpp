// Sizing a typeface, and the cache of the sizes in use.
#include "platform/gdi/scaled_font.h"

#include "platform/gdi/drawing_calls.h"
#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace kv {
namespace {

// Turns a typeface and a requested pixel size into whole-pixel metrics, a width for each character
// code and a cairo font. ScaledFont::get() limits the size, then shares fonts through a cache
// keyed by typeface and size. The constructor calls set_heights() first, because the em it returns
// is the scale for the widths and for the cairo font.
constexpr int largest_font = 8000;
constexpr std::size_t cache_limit = 256;

int rounded(double value)
{
    return static_cast<int>(std::lround(value));
}

// A hair's breadth over a whole number does not count.
int rounded_up(double value)
{
    return static_cast<int>(std::ceil(value - 0.05));
}

} // namespace

cairo_scaled_font_t* make_cairo_font(cairo_font_face_t* face, double em_width, double em_height)
{
    cairo_matrix_t size;
    // The size goes wholly into the font matrix and the other matrix stays identity, so one font
    // unit of output is one device pixel.
    cairo_matrix_init_scale(&size, em_width, em_height);
    cairo_matrix_t identity;
    cairo_matrix_init_identity(&identity);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_FULL);
    cairo_scaled_font_t* font = cairo_scaled_font_create(face, &size, &identity, options);
    cairo_font_options_destroy(options);
    return font;
}

std::shared_ptr<const ScaledFont> ScaledFont::get(const Typeface& typeface, int height, int width)
{
    static std::map<std::tuple<const Typeface*, int, int>, std::shared_ptr<const ScaledFont>> cache;
    // A count of 1 means that only the cache holds the font. Fonts in use stay, so the cache can
    // grow past the limit while many are held.
    if (cache.size() >= cache_limit)
        std::erase_if(cache, [](const auto& entry) { return entry.second.use_count() == 1; });

    // Limited before the key is made, so all oversized requests share one entry. A negative width
    // becomes 0, which asks for the natural width.
    height = std::clamp(height, -largest_font, largest_font);
    width = std::clamp(width, 0, largest_font);
    // The key is the typeface's address, and the font keeps a reference to it, so a typeface must
    // outlive its cached fonts.
    auto& font = cache[{&typeface, height, width}];
    if (!font)
        font = std::make_shared<ScaledFont>(typeface, height, width);
    return font;
}

ScaledFont::ScaledFont(const Typeface& typeface, int height, int width)
    : typeface_(typeface)
{
    const double em = set_heights(height);
    // `width` is the wanted average character width. With an average of 0.5 em, a width of 10
    // needs an em 20 pixels wide. Without a usable average the letters keep their natural
    // proportions.
    const double em_width = width > 0 && typeface.average_width > 0 ? width / typeface.average_width : em;
    for (std::size_t code = 0; code < widths_.size(); ++code)
        widths_[code] = std::max(1, rounded(typeface.advances[code] * em_width));

    const bool fixed = (typeface.pitch_and_family & pitch_mask) == FIXED_PITCH;
    // A fixed font reports the width its characters really have in the table, so the two cannot
    // differ by a rounding.
    metrics_.tmAveCharWidth = fixed ? this->width('x') : std::max(1, rounded(typeface.average_width * em_width));
    metrics_.tmMaxCharWidth = std::ranges::max(widths_);
    metrics_.tmWeight = typeface.bold ? FW_BOLD : FW_NORMAL;
    metrics_.tmItalic = typeface.italic;
    metrics_.tmPitchAndFamily =
        (typeface.pitch_and_family & family_mask) | TMPF_TRUETYPE | (fixed ? 0 : tmpf_variable_pitch);
    metrics_.tmCharSet = typeface.charset;
    cairo_font_ = make_cairo_font(typeface.cairo_face, em_width, em);
}

ScaledFont::~ScaledFont()
{
    cairo_scaled_font_destroy(cairo_font_);
}

// Gives the size of the em.
double ScaledFont::set_heights(int height)
{
    int em = -height;
    // A negative height gives the em itself, a positive one the whole cell. With ascent 0.9 and
    // descent 0.2, -16 gives 15 + 4 = 19 pixels, while 16 gives an em of 14 and 13 + 3 = 16.
    if (height < 0) {
        metrics_.tmDescent = rounded_up(em * typeface_.descent);
        metrics_.tmAscent = rounded_up(em * typeface_.ascent);
    } else {
        const double exact_em = height / (typeface_.ascent + typeface_.descent);
        // Rounds down so that the em does not outgrow the cell, but lets 15.97 pass as 16.
        em = std::max(1, static_cast<int>(exact_em + 0.05));
        // Leaves at least one row for the ascent.
        metrics_.tmDescent = std::min(height - 1, rounded_up(em * typeface_.descent));
        metrics_.tmAscent = height - metrics_.tmDescent;
    }
    metrics_.tmHeight = metrics_.tmAscent + metrics_.tmDescent;
    metrics_.tmInternalLeading = std::max(0, metrics_.tmHeight - em);
    metrics_.tmExternalLeading = rounded(em * typeface_.line_gap);
    return em;
}

} // namespace kv
