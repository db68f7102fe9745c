// The bitmaps are text art. The icons are drawn at four times their size and then shrunk, which
// gives them smooth edges against any background.
#include "platform/gdi/stock_pictures.h"

#include "platform/gdi/bitmap.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/font.h"
#include "platform/gdi/picture.h"
#include "platform/gdi/scoped.h"
#include "platform/gdi/text_out.h"

namespace kv {
namespace {

// Looks up a system picture by resource id and builds it on request, giving nothing for an unknown
// id. Bitmaps are decoded from the text below. An icon is drawn from its row in icon_designs on a
// canvas of 128 by 128 pixels with ordinary drawing calls, and then each block of 4 by 4 pixels is
// averaged into one pixel of the result. Both halves rely on the colour `unpainted`: drawing
// starts by filling the canvas with it, and shrinking takes what is left of it as transparent.
constexpr std::string_view check_art = R"(
wwwwwwwwwwwwww
wwwwwwwwwwwwww
wwwwwwwwwwwwww
wwwwwwwwww#www
wwwwwwwww##www
wwwwwwww###www
wwww#ww###wwww
wwww#####wwwww
wwww####wwwwww
wwwww##wwwwwww
wwwwwwwwwwwwww
wwwwwwwwwwwwww
wwwwwwwwwwwwww
wwwwwwwwwwwwww
)";

constexpr std::string_view combo_art = R"(
wwwwwww
wwwwwww
wwwwwww
#######
w#####w
ww###ww
www#www
wwwwwww
wwwwwww
)";

constexpr int icon_size = 32;
constexpr int enlargement = 4;
// 32 * 4 = 128. The coordinates in draw_large_icon and the baselines in icon_designs are written
// for this size and do not follow a change to it.
constexpr int large_size = icon_size * enlargement;
// No design may use this colour, or those parts of it would turn into holes.
constexpr COLORREF unpainted = RGB(255, 0, 255);
constexpr COLORREF black = RGB(0, 0, 0);
constexpr COLORREF white = RGB(255, 255, 255);
constexpr COLORREF blue = RGB(32, 80, 192);

enum class Outline { window, disc, triangle };

struct IconDesign {
    int id;
    Outline outline;
    COLORREF color;
    std::string_view sign;
    COLORREF sign_color;
    // In enlarged pixels from the top: 92 lies 23 pixels down in the finished icon.
    int baseline;
};

constexpr IconDesign icon_designs[] = {
    {IDI_APPLICATION, Outline::window, white, "K", blue, 102},
    {IDI_HAND, Outline::disc, RGB(208, 32, 32), "X", white, 92},
    {IDI_QUESTION, Outline::disc, blue, "?", white, 92},
    {IDI_EXCLAMATION, Outline::triangle, RGB(255, 216, 0), "!", black, 106},
    {IDI_ASTERISK, Outline::disc, blue, "i", white, 92},
};

void draw_large_icon(HDC dc, const IconDesign& design)
{
    fill_color(dc, {0, 0, large_size, large_size}, unpainted);
    // Four pixels wide here, so one pixel in the finished icon.
    const Owned pen{CreatePen(PS_INSIDEFRAME, enlargement, RGB(48, 48, 48))};
    const Owned brush{CreateSolidBrush(design.color)};
    // A negative height asks for the character height without internal leading: 80 here, 20 once
    // shrunk.
    const Owned font{CreateFontIndirect({.lfHeight = -80, .lfWeight = FW_BOLD, .lfFaceName = "Arial"})};
    SelectObject(dc, pen);
    SelectObject(dc, brush);
    SelectObject(dc, font);

    if (design.outline == Outline::disc) {
        Ellipse(dc, 4, 4, 124, 124);
    } else if (design.outline == Outline::triangle) {
        constexpr POINT corners[] = {{64, 8}, {124, 118}, {4, 118}};
        Polygon(dc, corners);
    } else {
        Rectangle(dc, 4, 12, 124, 116);
        // The title bar fits just inside the frame, whose four pixels run from 4 to 8 at the left
        // and from 12 to 16 at the top.
        fill_color(dc, {8, 16, 120, 36}, RGB(0, 0, 128));
    }
    // In opaque mode TextOut would first paint a band of background colour over the shape.
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, design.sign_color);
    SetTextAlign(dc, TA_CENTER | TA_BASELINE);
    TextOut(dc, large_size / 2, design.baseline, design.sign);
}

// The mean of the block's painted pixels, as opaque as the block is painted.
Pixel shrunk_pixel(const Surface& large, const RECT& block)
{
    int red = 0, green = 0, blue = 0, painted = 0;
    for (int y = block.top; y < block.bottom; ++y) {
        for (Pixel pixel : std::span(large.row(y) + block.left, block.width())) {
            const COLORREF color = to_colorref(pixel);
            // Leaving these out of the mean keeps the filler colour from tinting the edges.
            if (color == unpainted)
                continue;
            red += GetRValue(color);
            green += GetGValue(color);
            blue += GetBValue(color);
            ++painted;
        }
    }
    // Also keeps the divisions below from dividing by zero.
    if (painted == 0)
        return clear_pixel;
    // A block with 8 of its 16 pixels painted gets 255 * 8 / 16 = 127. The colour is not scaled by
    // it, as a Surface is not premultiplied.
    const Pixel alpha = 255 * painted / (enlargement * enlargement);
    return (to_pixel(RGB(red / painted, green / painted, blue / painted)) & ~opaque_alpha) | alpha << 24;
}

Surface draw_stock_icon(const IconDesign& design)
{
    const MemoryDC dc({}, {large_size, large_size});
    draw_large_icon(dc, design);
    // Refers to the bitmap selected in `dc`, so `dc` must outlive the loops.
    const Surface& large = *bitmap_pixels(dc.bitmap());
    Surface icon({icon_size, icon_size});
    for (int y = 0; y < icon_size; ++y) {
        for (int x = 0; x < icon_size; ++x)
            icon.row(y)[x] =
                shrunk_pixel(large, RECT::at({x * enlargement, y * enlargement}, {enlargement, enlargement}));
    }
    return icon;
}

} // namespace

std::optional<Bitmap> stock_bitmap_picture(const ResourceId& id)
{
    for (const auto& [number, art] : {std::pair(OBM_CHECK, check_art), std::pair(OBM_COMBO, combo_art)}) {
        if (ResourceId(number).key() == id.key())
            return Bitmap{*decode_art(art), true};
    }
    return std::nullopt;
}

std::optional<Surface> stock_icon_picture(const ResourceId& id)
{
    for (const IconDesign& design : icon_designs) {
        if (ResourceId(design.id).key() == id.key())
            return draw_stock_icon(design);
    }
    return std::nullopt;
}

} // namespace kv
