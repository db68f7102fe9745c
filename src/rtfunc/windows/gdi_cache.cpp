/*
 * Turns names, colours and font descriptions into GDI handles and shares each handle among those
 * who ask for the same thing. A request first settles the stock names that Windows or the
 * application owns, which are lent and never destroyed here. The rest goes through one helper that
 * looks for a living object under a text key and otherwise makes one. The shelves hold weak
 * references, so the last Cached share to go destroys the object.
 */
#include "rtfunc/windows/gdi_cache.h"

#include "library/picture_files.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/picture.h"
#include "platform/kernel/mul_div.h"
#include "platform/user/input.h"
#include "platform/user/system.h"
#include "rtfunc/windows/toolbar_services.h"
#include "shared/strings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fmt/core.h>

namespace kv {
namespace {

constexpr std::uint32_t rgb_bits = 0x00FFFFFF;
constexpr int screen_dots_an_inch = 96;
constexpr int points_an_inch = 72;
constexpr std::string_view no_symbol_name = "nosymbol!";

struct StockName {
    std::string_view name;
    int id;
};

constexpr StockName stock_pointers[] = {{"Arrow!", IDC_ARROW}, {"IBeam!", IDC_IBEAM}, {"HourGlass!", IDC_WAIT},
    {"Cross!", IDC_CROSS}, {"UpArrow!", IDC_UPARROW}, {"Size!", IDC_SIZE}, {"Icon!", IDC_ICON},
    {"SizeNWSE!", IDC_SIZENWSE}, {"SizeNESW!", IDC_SIZENESW}, {"SizeWE!", IDC_SIZEWE}, {"SizeNS!", IDC_SIZENS}};

constexpr StockName stock_icons[] = {{"Rectangle!", IDI_APPLICATION}, {"Hand!", IDI_HAND}, {"StopSign!", IDI_HAND},
    {"Question!", IDI_QUESTION}, {"Exclamation!", IDI_EXCLAMATION}, {"Asterisk!", IDI_ASTERISK},
    {"Information!", IDI_ASTERISK}};

// Ignores case. The result points into the table itself, which lives as long as the program.
const StockName* find_stock(std::span<const StockName> table, std::string_view name)
{
    const auto found =
        std::ranges::find_if(table, [&](const StockName& stock) { return ascii_iequals(stock.name, name); });
    return found == table.end() ? nullptr : &*found;
}

// A slashed ring, as a cursor or an icon.
HICON create_no_symbol()
{
    constexpr int side = 32;
    constexpr int bits_a_byte = 8;
    constexpr double outer_radius = 10.5;
    constexpr double stroke = 3;
    // One bit for each pixel: 32 * 32 / 8 makes 128 bytes a plane. A set AND bit with a clear XOR
    // bit leaves the screen as it is, so the filled plane starts out fully transparent.
    std::array<std::uint8_t, side * side / bits_a_byte> and_plane;
    std::array<std::uint8_t, side * side / bits_a_byte> xor_plane{};
    and_plane.fill(0xFF);
    for (int pixel = 0; pixel < side * side; ++pixel) {
        // The centre lies between pixels, at 15.5. Column 15, row 15 gives x = y = -0.5, which is
        // on the slash.
        const double x = pixel % side - (side - 1) / 2.0;
        const double y = pixel / side - (side - 1) / 2.0;
        const double radius = std::hypot(x, y);
        // The leftmost pixel is the highest bit of its byte. Pixel 495 is bit 0x01 of byte 61.
        const auto bit = static_cast<std::uint8_t>(0x80 >> pixel % bits_a_byte);
        const bool is_halo = radius > outer_radius && radius <= outer_radius + 1;
        const bool is_ink = radius <= outer_radius && (radius > outer_radius - stroke || std::abs(x - y) < stroke);
        // Ink clears the AND bit and comes out black. The halo, one pixel wide, also sets the XOR
        // bit and comes out white, which keeps the ring visible on a dark ground.
        if (is_ink || is_halo)
            and_plane[pixel / bits_a_byte] &= static_cast<std::uint8_t>(~bit);
        if (is_halo)
            xor_plane[pixel / bits_a_byte] |= bit;
    }
    return CreateCursor({}, side / 2, side / 2, side, side, and_plane, xor_plane);
}

// Without a deleter for the handle, the last share frees only the memory that holds it.
template <typename HandleType>
Cached<HandleType> borrowed(HandleType stock)
{
    return Cached<HandleType>(std::make_shared<const HandleType>(stock));
}

template <typename HandleType, typename Shelf, typename Make>
Cached<HandleType> shared(Shelf& shelf, std::string_view key, Make make)
{
    if (const auto found = shelf.find(key); found != shelf.end() && !found->second.expired())
        return Cached<HandleType>(found->second.lock());
    // This does more than save memory: emplace does not replace an existing key, so a dead entry
    // under the same key has to go before the new one can be stored.
    std::erase_if(shelf, [](const auto& item) { return item.second.expired(); });
    const HandleType handle = make();
    // A failure is not remembered, so the next request tries again.
    if (!handle)
        return {};
    std::shared_ptr<const HandleType> share(new HandleType(handle), [](const HandleType* last) {
        if constexpr (std::is_same_v<HandleType, HICON>)
            DestroyIcon(*last);
        else
            DeleteObject(*last);
        delete last;
    });
    shelf.emplace(key, share);
    return Cached<HandleType>(std::move(share));
}

} // namespace

COLORREF fn_resolve_colour(std::uint32_t color)
{
    if (color & color_window)
        return GetSysColor(COLOR_WINDOW);
    if (color & color_window_text)
        return GetSysColor(COLOR_WINDOWTEXT);
    // What is left after masking is plain RGB: 0x020000FF would have ended above, but 0x200000FF
    // gives 0x000000FF.
    return color & color_app_workspace ? GetSysColor(COLOR_APPWORKSPACE) : color & rgb_bits;
}

HBRUSH fn_make_brush(std::uint32_t color, sys::FillPattern pattern)
{
    if (color & color_transparent)
        return GetStockObject(NULL_BRUSH);
    if (pattern == sys::FillPattern::Solid)
        return CreateSolidBrush(fn_resolve_colour(color));
    // Windows counts its hatch styles from 0, so pattern number 1 becomes style 0, the horizontal
    // lines.
    return CreateHatchBrush(static_cast<int>(pattern) - 1, fn_resolve_colour(color));
}

Cached<HBITMAP> FnGdiCache::bitmap(std::string_view name)
{
    return shared<HBITMAP>(bitmaps_, name, [&] {
        const HBITMAP stock = name.find_first_of("!%") == std::string_view::npos
            ? HBITMAP{}
            : fn_toolbar_services().load_stock_picture(name);
        // A name with "!" or "%" that is no stock picture is still tried as a file.
        return stock ? stock : SHR_PICTURE_LOAD(name, libraries).bitmap;
    });
}

Cached<HBRUSH> FnGdiCache::brush(COLORREF color, sys::FillPattern pattern)
{
    // The key has the colour as given, flags included, so a system colour and an equal RGB value
    // get separate brushes.
    return shared<HBRUSH>(brushes_, fmt::format("{} {}", color, static_cast<int>(pattern)),
        [&] { return fn_make_brush(color, pattern); });
}

Cached<HCURSOR> FnGdiCache::cursor(std::string_view name)
{
    if (const StockName* stock = find_stock(stock_pointers, name))
        return borrowed(LoadCursor({}, stock->id));
    return shared<HCURSOR>(cursors_, name,
        [&] { return ascii_iequals(name, no_symbol_name) ? create_no_symbol() : SHR_CURSOR_LOAD(name, libraries); });
}

Cached<HFONT> FnGdiCache::font(const LOGFONT& description)
{
    // The face name comes last because it may contain spaces. A field that callers begin to vary
    // has to join the key, or two descriptions would share one font.
    const std::string key = fmt::format("{} {} {} {} {} {} {} {}", description.lfHeight, description.lfEscapement,
        description.lfWeight, description.lfItalic, description.lfUnderline, description.lfCharSet,
        description.lfPitchAndFamily, description.lfFaceName);
    return shared<HFONT>(fonts_, key, [&] {
        LOGFONT in_pixels = description;
        // 12 points become 16 pixels: 12 * 96 / 72. The sign is put back because Windows reads a
        // negative height as character height, and a positive one as cell height.
        if (in_pixels.lfHeight < 0)
            in_pixels.lfHeight = -MulDiv(-in_pixels.lfHeight, screen_dots_an_inch, points_an_inch);
        return CreateFontIndirect(in_pixels);
    });
}

Cached<HICON> FnGdiCache::icon(std::string_view name)
{
    // An empty share, which reads as no handle, just as a failed load does.
    if (ascii_iequals(name, "none!"))
        return {};
    if (ascii_iequals(name, "application!"))
        return borrowed(application_icon);
    if (const StockName* stock = find_stock(stock_icons, name))
        return borrowed(LoadIcon({}, stock->id));
    return shared<HICON>(icons_, name,
        [&] { return ascii_iequals(name, no_symbol_name) ? create_no_symbol() : SHR_ICON_LOAD(name, libraries); });
}

} // namespace kv
