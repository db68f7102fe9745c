// PNG files, text art, and telling the stored forms apart.
#include "platform/gdi/picture.h"

#include "platform/gdi/cairo_support.h"
#include "platform/kernel/text.h"

#include <algorithm>

namespace kv {
namespace {

// Turns stored picture bytes into surfaces, and surfaces into PNG bytes. decode_picture chooses a
// decoder by the first bytes; the PNG and text-art decoders check the pixel count before they make
// a Surface, and a refusal comes back as an empty optional. PNG data goes through cairo, whose
// colours are premultiplied by alpha, so decode_png ends by turning each pixel back to straight
// colour. Text art needs no cairo and maps each character through this table.
constexpr std::pair<char, Pixel> art_colors[] = {
    {' ', clear_pixel},
    {'.', clear_pixel},
    {'#', black_pixel},
    {'w', white_pixel},
    {'s', 0xFFC0C0C0},
    {'d', 0xFF808080},
    {'R', 0xFFFF0000},
    {'G', 0xFF00FF00},
    {'B', 0xFF0000FF},
    {'Y', 0xFFFFFF00},
    {'C', 0xFF00FFFF},
    {'M', 0xFFFF00FF},
    {'r', 0xFF800000},
    {'g', 0xFF008000},
    {'b', 0xFF000080},
    {'y', 0xFF808000},
    {'c', 0xFF008080},
    {'m', 0xFF800080},
};

// The view is the read position: each call cuts what it took from the front, so cairo's next
// request continues there. A request past the end is an error, not a short read.
cairo_status_t take_from_view(void* view, unsigned char* bytes, unsigned length)
{
    auto& rest = *static_cast<std::string_view*>(view);
    if (length > rest.size())
        return CAIRO_STATUS_READ_ERROR;
    rest.remove_prefix(rest.copy(reinterpret_cast<char*>(bytes), length));
    return CAIRO_STATUS_SUCCESS;
}

// Read from the first chunk, so that an absurd size is refused before memory is taken for it.
bool png_size_is_possible(std::string_view bytes)
{
    // The 8-byte signature and the first chunk's length and type, 4 bytes each, come before the
    // width. Both numbers are big-endian.
    constexpr std::size_t width_at = 16;
    constexpr std::size_t height_at = 20;
    if (bytes.size() < height_at + 4)
        return false;
    const auto number_at = [&](std::size_t at) {
        uint64_t value = 0;
        for (char byte : bytes.substr(at, 4))
            value = value << 8 | static_cast<uint8_t>(byte);
        return value;
    };
    // Both factors are below 2^32, so the 64-bit product cannot overflow.
    return number_at(width_at) * number_at(height_at) <= max_picture_pixels;
}

Pixel unpremultiplied(Pixel pixel)
{
    const int alpha = static_cast<int>(pixel >> 24);
    if (alpha == 0)
        return clear_pixel;
    const COLORREF color = to_colorref(pixel);
    // Premultiplied red 64 at alpha 128 becomes 64 * 255 / 128 = 127. Alpha 0 has already
    // returned, since it would divide by zero here.
    const COLORREF full =
        RGB(GetRValue(color) * 255 / alpha, GetGValue(color) * 255 / alpha, GetBValue(color) * 255 / alpha);
    return to_pixel(full) & (pixel | ~opaque_alpha);
}

} // namespace

std::optional<Surface> decode_png(std::string_view bytes)
{
    if (!png_size_is_possible(bytes))
        return std::nullopt;
    const CairoSurface decoded(cairo_image_surface_create_from_png_stream(take_from_view, &bytes));
    if (cairo_surface_status(decoded.get()) != CAIRO_STATUS_SUCCESS)
        return std::nullopt;

    Surface picture(
        {cairo_image_surface_get_width(decoded.get()), cairo_image_surface_get_height(decoded.get())}, clear_pixel);
    {
        // The scope ends the cairo context and its view before the loop below works on the pixels
        // directly.
        const CairoSurface view = cairo_view(picture, picture.bounds());
        const Cairo cairo(cairo_create(view.get()));
        cairo_set_source_surface(cairo.get(), decoded.get(), 0, 0);
        cairo_paint(cairo.get());
    }
    for (Pixel& pixel : picture.pixels())
        pixel = unpremultiplied(pixel);
    return picture;
}

std::string encode_png(const Surface& surface)
{
    std::string bytes;
    cairo_surface_write_to_png_stream(cairo_copy(surface).get(), append_to_string, &bytes);
    return bytes;
}

std::optional<Surface> decode_art(std::string_view art)
{
    const std::vector<std::string_view> rows = split(trim(art, "\n"), '\n');
    const std::size_t width = std::ranges::max(rows, {}, &std::string_view::size).size();
    if (width == 0 || width * rows.size() > max_picture_pixels)
        return std::nullopt;

    Surface picture({static_cast<int>(width), static_cast<int>(rows.size())}, clear_pixel);
    for (int y = 0; y < picture.height(); ++y) {
        Pixel* pixel = picture.row(y);
        // A row shorter than the widest one leaves the rest of its pixels clear.
        for (char letter : rows[y]) {
            const auto color = std::ranges::find(art_colors, letter, &std::pair<char, Pixel>::first);
            if (color == std::end(art_colors))
                return std::nullopt;
            *pixel++ = color->second;
        }
    }
    return picture;
}

std::optional<Surface> decode_picture(std::string_view bytes)
{
    if (bytes.starts_with(png_signature))
        return decode_png(bytes);
    if (bytes.starts_with('\n'))
        return decode_art(bytes);
    // A packed DIB starts with its header size, low byte first, such as 12 or 40, so it cannot be
    // taken for an icon, which starts with a zero byte.
    return bytes.starts_with('\0') ? decode_ico(bytes) : decode_bmp(bytes);
}

} // namespace kv
