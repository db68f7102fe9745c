// The look of buttons, bars and floating captions.

#include "library/picture_files.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/scoped.h"
#include "platform/gdi/surface.h"
#include "platform/gdi/text_out.h"
#include "platform/user/system.h"
#include "platform/user/window.h"
#include "rtfunc/toolbars/stock_pictures.h"
#include "rtfunc/toolbars/toolbar_parts.h"

#include <algorithm>
#include <span>

namespace kv {
namespace {

constexpr COLORREF edge_color = RGB(0, 0, 0);
constexpr COLORREF light_color = RGB(255, 255, 255);
constexpr COLORREF shadow_color = RGB(128, 128, 128);
constexpr int shadow_width = 2;
constexpr int room_under_text = 4;

enum class Face : std::uint8_t { Released, Pressed, PressedWithText };

// The corners keep the colour of the bar.
void draw_face(HDC dc, const RECT& place, Face face)
{
    fill_color(dc, place.inflated(-1, 0), edge_color);
    fill_color(dc, place.inflated(0, -1), edge_color);
    const RECT inside = place.inflated(-1, -1);
    fill_color(dc, inside, shadow_color);
    if (face != Face::Released) {
        fill_color(dc, {inside.left + 1, inside.top + 1, inside.right, inside.bottom},
            face == Face::Pressed ? tool_pressed_color : tool_face_color);
        return;
    }
    fill_color(dc, {inside.left, inside.top, inside.right - 1, inside.top + 1}, light_color);
    fill_color(dc, {inside.left, inside.top, inside.left + 1, inside.bottom - 1}, light_color);
    fill_color(dc, {inside.left + 1, inside.top + 1, inside.right - shadow_width, inside.bottom - shadow_width},
        tool_face_color);
}

// A picture that is too large is cut off.
void draw_picture(HDC dc, const FnToolbarMetrics& metrics, POINT button, HBITMAP picture)
{
    const Surface* pixels = bitmap_pixels(picture);
    if (!pixels)
        return;
    const SavedDC saved(dc);
    const POINT origin = button + metrics.picture_offset;
    IntersectClipRect(dc, RECT::at(origin, metrics.picture));
    draw_bitmap(dc, RECT::at(origin, pixels->size()), picture, SRCCOPY);
}

} // namespace

// A button that does nothing shows its picture embossed: the dark parts in grey over a white shadow
// one pixel down and right, and the light parts gone into the face. What counts as dark is what is
// darker than half white, unless that is less than a quarter of what the picture draws (all but white
// and the face's own colour), as in a green sign with a thin outline or a pale box: then what is
// darker than the face, or failing that everything drawn, so that the shape still shows.
Owned<HBITMAP> fn_greyed_picture(HBITMAP picture)
{
    const Surface* pixels = bitmap_pixels(picture);
    if (!pixels)
        return Owned<HBITMAP>();
    const Pixel face = to_pixel(tool_face_color);
    const auto lightness = [](Pixel pixel) {
        const COLORREF color = to_colorref(pixel);
        return (GetRValue(color) * 3 + GetGValue(color) * 6 + GetBValue(color)) / 10;
    };
    constexpr int almost_white = 240;
    const auto below = [&](int limit) {
        return [&, limit](
                   Pixel pixel) { return (pixel & opaque_alpha) != 0 && pixel != face && lightness(pixel) < limit; };
    };
    const std::span<const Pixel> all = pixels->pixels();
    const auto drawn = std::ranges::count_if(all, below(almost_white));
    int darker_than = almost_white;
    for (const int limit : {128, lightness(face)}) {
        if (std::ranges::count_if(all, below(limit)) * 4 >= drawn) {
            darker_than = limit;
            break;
        }
    }
    const auto dark = below(darker_than);
    Surface greyed(pixels->size(), to_pixel(tool_face_color));
    for (int y = 0; y < pixels->height(); ++y) {
        for (int x = 0; x < pixels->width(); ++x) {
            if (!dark(pixels->row(y)[x]))
                continue;
            greyed.row(y)[x] = to_pixel(shadow_color);
            if (x + 1 < greyed.width() && y + 1 < greyed.height() && !dark(pixels->row(y + 1)[x + 1]))
                greyed.row(y + 1)[x + 1] = to_pixel(light_color);
        }
    }
    // A dark pixel that a shadow fell on before it was reached is grey again.
    for (int y = 0; y < pixels->height(); ++y) {
        for (int x = 0; x < pixels->width(); ++x) {
            if (dark(pixels->row(y)[x]))
                greyed.row(y)[x] = to_pixel(shadow_color);
        }
    }
    return Owned<HBITMAP>(create_bitmap(std::move(greyed), tool_face_color));
}

namespace {

void draw_label(HDC dc, HFONT font, COLORREF color, std::string_view text, const RECT& area, unsigned format)
{
    const SavedDC saved(dc);
    SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, color);
    DrawText(dc, text, area, DT_SINGLELINE | DT_CENTER | format);
}

void draw_button(const FnToolbar& toolbar, HDC dc, const RECT& place, Face face, HBITMAP picture, std::string_view text)
{
    draw_face(dc, place, face);
    const RECT content = face == Face::Released ? place : place.moved(1, 1);
    draw_picture(dc, toolbar.metrics, content.origin(), picture);
    if (toolbar.text_mode) {
        draw_label(dc, toolbar.text_font, GetSysColor(COLOR_WINDOWTEXT), text,
            {content.left + 1, content.top, content.right - shadow_width, content.bottom - room_under_text}, DT_BOTTOM);
    }
}

void fn_draw_tool_item(const FnToolbar& toolbar, const FnToolItem& item, HDC dc, bool disabled)
{
    const Face face = !item.pressed ? Face::Released : toolbar.text_mode ? Face::PressedWithText : Face::Pressed;
    const HBITMAP picture = (face == Face::Pressed ? item.down_picture : item.up_picture).get();
    if (!disabled) {
        draw_button(toolbar, dc, item.place, face, picture, item.text);
        return;
    }
    const Owned<HBITMAP> greyed = fn_greyed_picture(picture);
    draw_button(toolbar, dc, item.place, face, greyed.get(), item.text);
}

void fn_paint_floating_caption(const FnToolbar& toolbar, HWND window, HDC dc, bool close_box_lit)
{
    const RECT box = fn_close_box();
    const RECT caption{0, 0, GetClientRect(window).right, box.bottom};
    const RECT box_face{0, 0, box.right - 1, box.bottom - 1};
    const RECT title{box.right, 0, caption.right, box_face.bottom};
    const bool active = toolbar.frame_active;
    fill_color(dc, caption, edge_color);
    fill_color(dc, title, GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    draw_label(dc, toolbar.caption_font, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT),
        GetWindowText(window), title, DT_VCENTER | DT_NOPREFIX);

    const RECT bar = box_face.inflated(-2, -3);
    fill_color(dc, box_face, tool_face_color);
    fill_color(dc, bar.moved(1, 1), shadow_color);
    fill_color(dc, bar, edge_color);
    fill_color(dc, bar.inflated(-1, -1), light_color);
    if (close_box_lit)
        InvertRect(dc, box_face);
}

} // namespace

// Each button shows whether the menu greys its command as the menu was last brought up to date;
// painting asks the frame nothing, as a sheet may be half made while its bar is painted.
void fn_paint_toolbar_window(const FnToolbar& toolbar, HWND window, HDC dc, bool close_box_lit)
{
    fill_color(dc, GetClientRect(window), tool_face_color);
    for (const FnToolGroupRef& group : fn_groups_in_window(toolbar, window)) {
        if (!group->floats() && !group->items.empty())
            FrameRect(dc, group->band.inflated(1, 1), GetStockObject(BLACK_BRUSH));
        for (const FnToolItem& item : group->items) {
            if (item.is_shown_button())
                fn_draw_tool_item(toolbar, item, dc, fn_menu_disables(toolbar, item));
        }
        if (group->floats())
            fn_paint_floating_caption(toolbar, window, dc, close_box_lit);
    }
}

SIZE FN_TOOLITEMGETEXTENTS(const FnToolbar& toolbar)
{
    return toolbar.metrics.button;
}

HBITMAP fn_make_stock_button_bitmap(const FnToolbar& toolbar, HBITMAP picture, std::string_view text)
{
    const HBITMAP image = create_bitmap(Surface(toolbar.metrics.button, to_pixel(tool_face_color)));
    const OwnedDC dc(CreateCompatibleDC({}));
    const Selected target(dc, image);
    draw_button(toolbar, dc, RECT::at({}, toolbar.metrics.button), Face::Released, picture, text);
    return image;
}

HBITMAP FN_TOOLITEMGETBITMAP(const FnToolbar& toolbar, int command, std::string_view text)
{
    const Owned picture(command == tool_space ? HBITMAP{} : fn_load_stock_picture(fn_command_picture_name(command)));
    return fn_make_stock_button_bitmap(toolbar, picture, text);
}

void FN_TOOLITEMDRAWSTOCK(HDC dc, int x, int y, std::string_view picture)
{
    const bool is_stock = picture.find('!') != std::string_view::npos;
    const Owned bitmap(is_stock ? fn_load_stock_picture(picture) : SHR_PICTURE_LOAD(picture).bitmap);
    const FnToolbarMetrics metrics;
    draw_face(dc, RECT::at({x, y}, metrics.button), Face::Released);
    draw_picture(dc, metrics, {x, y}, bitmap);
}

} // namespace kv
