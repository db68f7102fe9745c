// Bitmap routines over the platform's drawing.
#include "shared/gui/bitmaps.h"

#include "platform/controls/button_look.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/picture.h"
#include "platform/gdi/scoped.h"
#include "platform/user/control_messages.h"
#include "platform/user/look.h"
#include "platform/user/paint.h"
#include "platform/user/system.h"

namespace kv {
namespace {

constexpr SIZE glyph_size{13, 13};

constexpr COLORREF standard_palette[] = {RGB(0, 0, 0), RGB(128, 0, 0), RGB(0, 128, 0), RGB(128, 128, 0), RGB(0, 0, 128),
    RGB(128, 0, 128), RGB(0, 128, 128), RGB(192, 192, 192), RGB(128, 128, 128), RGB(255, 0, 0), RGB(0, 255, 0),
    RGB(255, 255, 0), RGB(0, 0, 255), RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255)};

// Runs the drawing on a new bitmap, which then belongs to the caller. For an empty size or a
// failed creation the result is null and draw is not called.
template <typename Draw>
HBITMAP drawn_bitmap(SIZE size, Draw draw)
{
    const ClientDC screen({});
    // Made compatible with the screen: a fresh memory DC holds a monochrome bitmap, and one made
    // to match it would lose the colours.
    const HBITMAP bitmap = size.cx > 0 && size.cy > 0 ? CreateCompatibleBitmap(screen, size.cx, size.cy) : HBITMAP{};
    if (bitmap) {
        const OwnedDC dc{CreateCompatibleDC(screen)};
        // Declared after the DC and so destroyed before it, which takes the bitmap out of the DC
        // before it is handed on.
        const Selected target{dc, bitmap};
        draw(dc, RECT::at({}, size));
    }
    return bitmap;
}

void draw_disc(HDC dc, const RECT& box, int outline_color, int fill_color)
{
    // A width of zero gives a pen one pixel wide. The pen is ours to delete, unlike the system
    // brush below, which is shared.
    const Owned pen{CreatePen(PS_SOLID, 0, GetSysColor(outline_color))};
    const Selected use_pen{dc, pen};
    const Selected use_brush{dc, GetSysColorBrush(fill_color)};
    Ellipse(dc, box);
}

void draw_flat_glyph(HDC dc, const RECT& box, bool checked, CheckGlyph glyph)
{
    if (glyph == CheckGlyph::radio_button) {
        draw_disc(dc, box, COLOR_WINDOWFRAME, COLOR_WINDOW);
        if (checked)
            draw_disc(dc, box.inflated(-3, -3), COLOR_WINDOWTEXT, COLOR_WINDOWTEXT);
        return;
    }
    // The third state is greyed whether checked or not; checked only adds the mark.
    const bool greyed = glyph == CheckGlyph::third_state;
    fill_solid(dc, box, GetSysColor(greyed ? COLOR_BTNFACE : COLOR_WINDOW));
    // Framed after the fill, which would otherwise paint over the border.
    frame_solid(dc, box, GetSysColor(COLOR_WINDOWFRAME));
    if (checked)
        draw_check_mark(dc, box, GetSysColor(greyed ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
}

// The mark of a real button, without a label.
void draw_3d_glyph(HDC dc, const RECT& box, bool checked, CheckGlyph glyph)
{
    // The null brush paints nothing, so the background already in the bitmap shows around the
    // mark.
    ButtonLook look{.bounds = box, .background = GetStockObject(NULL_BRUSH)};
    // Unchecked, the third state keeps the default look and is drawn like a plain empty box.
    if (checked)
        look.check = glyph == CheckGlyph::third_state ? BST_INDETERMINATE : BST_CHECKED;
    if (glyph == CheckGlyph::radio_button)
        draw_radio_button(dc, look);
    else
        draw_check_box(dc, look);
}

} // namespace

Picture SHR_PICTURE_FROM_MEMORY(std::string_view bytes)
{
    auto pixels = decode_picture(bytes);
    if (!pixels)
        return {};
    // Read before the pixels are moved into create_bitmap. Bytes that cannot be decoded have
    // already returned an empty picture.
    const SIZE size = pixels->size();
    return {create_bitmap(std::move(*pixels)), size.cx, size.cy};
}

HBITMAP SHR_BITMAP_STRETCH(HBITMAP bitmap, int width, int height)
{
    // Tested first, so that a handle without pixels gives no bitmap instead of a new one with
    // nothing drawn on it.
    if (!bitmap_pixels(bitmap))
        return {};
    return drawn_bitmap({width, height}, [&](HDC dc, const RECT& whole) { draw_bitmap(dc, whole, bitmap, SRCCOPY); });
}

bool SHR_DRAW_BITMAP(HDC dc, HBITMAP bitmap, int x, int y, int width, int height)
{
    return draw_bitmap(dc, RECT::at({x, y}, {width, height}), bitmap, SRCCOPY);
}

bool SHR_BITMAP_RECOLOR_RGB(HBITMAP bitmap, int palette_index, COLORREF color)
{
    // An index outside the table returns false before the bitmap is touched.
    return palette_index >= 0 && palette_index < std::ssize(standard_palette)
        && replace_bitmap_color(bitmap, standard_palette[palette_index], color);
}

bool SHR_BITMAP_RECOLOR_SYS(HBITMAP bitmap, int palette_index, int system_color)
{
    // The system colour is looked up now and stored as plain pixels, so the bitmap does not follow
    // a later change of the user's colours.
    return SHR_BITMAP_RECOLOR_RGB(bitmap, palette_index, GetSysColor(system_color));
}

SIZE SHR_CHECKBOX_SIZE()
{
    return glyph_size;
}

HBITMAP SHR_CHECKBOX_BITMAP(bool checked, CheckGlyph glyph, COLORREF background, bool three_d)
{
    return drawn_bitmap(glyph_size, [&](HDC dc, const RECT& whole) {
        // Covers the whole bitmap first, as a new one has undefined contents and a round mark
        // leaves the corners bare.
        fill_solid(dc, whole, background);
        if (three_d)
            draw_3d_glyph(dc, whole, checked, glyph);
        else
            draw_flat_glyph(dc, whole, checked, glyph);
    });
}

} // namespace kv
