// Making and loading bitmaps, icons and cursors.
#include "platform/gdi/bitmap.h"

#include "platform/gdi/device_context.h"
#include "platform/gdi/picture.h"
#include "platform/gdi/scoped.h"
#include "platform/gdi/stock_pictures.h"

#include <map>
#include <memory>
#include <vector>

namespace kv {
namespace {

// Bitmaps live in the shared object tables and icons in a table kept here, and each call looks its
// handle up again, so a stale one gives null, false or an empty handle. Pixels come from raw
// planes, a module's resources or the stock pictures, become a Surface and enter a table under a
// new handle. MemoryDC borrows its bitmap from a small pool instead, and its destructor gives it
// back once the DC is gone. Cursors are icons with a hotspot, so they share the icons' table,
// lookup and destruction.
struct Icon {
    IconImage image;
    bool shared = false;
};

HandleTable<HICON, Icon>& icons()
{
    // Allocated and never freed, so icon handles stay usable while other statics are destroyed at
    // exit.
    static auto& table = *new HandleTable<HICON, Icon>;
    return table;
}

bool is_possible(int width, int height)
{
    // A side of 0 counts as 1. The product is taken in 64 bits, since 65,536 by 65,536 is more
    // than an int can hold.
    return width >= 0 && height >= 0 && int64_t{std::max(width, 1)} * std::max(height, 1) <= max_picture_pixels;
}

HBITMAP add_bitmap(Surface pixels, bool monochrome)
{
    return object_tables().bitmaps.add(std::make_shared<Bitmap>(Bitmap{std::move(pixels), monochrome}));
}

// A new picture the size of a window costs a page fault for every 1,024 pixels as it is first written,
// which was near half the time of a window's first paints. So the pictures of memory DCs that have gone
// are kept, a few and none larger than a large screen, and handed out again all black, as a new bitmap
// is. Nothing else holds one by then unless it was selected elsewhere, and then it is not kept.
constexpr std::size_t most_kept_pictures = 2;
constexpr int64_t largest_kept_picture = int64_t{2560} * 1600; // pixels

std::vector<std::shared_ptr<Bitmap>>& kept_pictures()
{
    static auto& kept = *new std::vector<std::shared_ptr<Bitmap>>;
    return kept;
}

// Reuses the picture kept last, whatever its size was, and enters it in the table again under the
// handle that add returns.
HBITMAP lend_picture(SIZE size)
{
    if (!is_possible(size.cx, size.cy))
        return {};
    const SIZE shown{std::max(size.cx, 1), std::max(size.cy, 1)};
    auto& kept = kept_pictures();
    if (kept.empty())
        return add_bitmap(Surface(shown), false);
    std::shared_ptr<Bitmap> bitmap = std::move(kept.back());
    kept.pop_back();
    bitmap->pixels.reset(shown);
    return object_tables().bitmaps.add(std::move(bitmap));
}

void take_back_picture(HBITMAP handle)
{
    std::shared_ptr<Bitmap> bitmap = object_tables().bitmaps.remove(handle);
    auto& kept = kept_pictures();
    // The pointer just taken from the table must be the only owner left. The limit is on area, not
    // on the sides: 1920 by 1080 is 2,073,600 pixels and passes, 3840 by 2160 is 8,294,400 and is
    // freed.
    const bool is_fit = bitmap && bitmap.use_count() == 1
        && int64_t{bitmap->pixels.width()} * bitmap->pixels.height() <= largest_kept_picture;
    if (is_fit && kept.size() < most_kept_pictures)
        kept.push_back(std::move(bitmap));
}

int plane_row_bytes(int width)
{
    // Rounds up to whole 16-bit words: 16 pixels take 2 bytes, and 17 take (17 + 15) / 16 * 2 = 4.
    return (width + 15) / 16 * 2;
}

// Bits that the plane lacks are 0.
bool plane_bit(std::span<const uint8_t> plane, int width, int x, int y)
{
    // The leftmost pixel is the top bit of its byte: x = 10 lies in byte 1 under the mask 0x80 >>
    // 2 = 0x20.
    const std::size_t index = static_cast<std::size_t>(y) * plane_row_bytes(width) + x / 8;
    return index < plane.size() && (plane[index] & 0x80 >> x % 8) != 0;
}

} // namespace

HBITMAP CreateBitmap(int width, int height, int planes, int bits_per_pixel, std::span<const uint8_t> bits)
{
    if (!is_possible(width, height))
        return {};
    const bool monochrome = planes == 1 && bits_per_pixel == 1;
    // A side of 0 is stored as one pixel, but the loops below still run over the size that was
    // asked for.
    Surface pixels({std::max(width, 1), std::max(height, 1)});
    for (int y = 0; monochrome && y < height; ++y) {
        for (int x = 0; x < width; ++x)
            pixels.row(y)[x] = plane_bit(bits, width, x, y) ? white_pixel : black_pixel;
    }
    return add_bitmap(std::move(pixels), monochrome);
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height)
{
    const DeviceContext* context = find_dc(dc);
    const auto* raster = context ? context->device_as<RasterDevice>() : nullptr;
    return CreateBitmap(width, height, 1, raster && raster->holds_only_black_and_white() ? 1 : 32);
}

HBITMAP create_bitmap(Surface picture, COLORREF background)
{
    if (picture.bounds().empty())
        return {};
    for (Pixel& pixel : picture.pixels()) {
        // Alpha is the top byte, so this comparison picks the pixels that are not fully opaque.
        if (pixel < opaque_alpha)
            pixel = blended(pixel, to_pixel(background));
    }
    return add_bitmap(std::move(picture), false);
}

bool GetObject(HBITMAP handle, BITMAP& description)
{
    const Bitmap* bitmap = object_tables().bitmaps.find(handle);
    if (!bitmap)
        return false;
    const int width = bitmap->pixels.width();
    const int depth = bitmap->monochrome ? 1 : 32;
    // A colour row 10 pixels wide is 320 bits, which makes 40 bytes; a monochrome one takes 2.
    description = {width, bitmap->pixels.height(), plane_row_bytes(width * depth), 1, depth};
    return true;
}

const Surface* bitmap_pixels(HBITMAP handle)
{
    const Bitmap* bitmap = object_tables().bitmaps.find(handle);
    return bitmap ? &bitmap->pixels : nullptr;
}

bool replace_bitmap_color(HBITMAP handle, COLORREF from, COLORREF to)
{
    Bitmap* bitmap = object_tables().bitmaps.find(handle);
    if (!bitmap || bitmap->monochrome)
        return false;
    std::ranges::replace(bitmap->pixels.pixels(), to_pixel(from), to_pixel(to));
    return true;
}

HBITMAP LoadBitmap(HINSTANCE module, const ResourceId& id)
{
    if (!module) {
        std::optional<Bitmap> stock = stock_bitmap_picture(id);
        return stock ? add_bitmap(std::move(stock->pixels), stock->monochrome) : HBITMAP{};
    }
    // A missing resource and one that cannot be decoded both end in an empty handle. A module's
    // picture is always stored in colour, even if it has only black and white.
    const auto* resource = FindResource<BitmapResource>(module, id);
    std::optional<Surface> picture = resource ? decode_picture(resource->data) : std::nullopt;
    return picture ? create_bitmap(std::move(*picture)) : HBITMAP{};
}

MemoryDC::MemoryDC(HDC like, SIZE size)
    : bitmap_(lend_picture(size))
    , dc_(CreateCompatibleDC(like))
{
    SelectObject(dc_, bitmap_);
}

MemoryDC::~MemoryDC()
{
    // The DC goes first: while it has the bitmap selected it is a second owner, and
    // take_back_picture would then not keep the picture.
    DeleteDC(dc_.release());
    take_back_picture(bitmap_.release());
}

HICON create_icon(IconImage image)
{
    return icons().add(std::make_shared<Icon>(Icon{std::move(image)}));
}

const IconImage* icon_image(HICON handle)
{
    const Icon* icon = icons().find(handle);
    return icon ? &icon->image : nullptr;
}

HICON LoadIcon(HINSTANCE module, const ResourceId& id)
{
    static std::map<std::pair<HINSTANCE, std::string>, HICON> loaded;
    // An id that fails to load leaves an empty handle here, so the next call tries it again.
    HICON& handle = loaded[{module, id.key()}];
    if (handle)
        return handle;

    const auto* resource = FindResource<IconResource>(module, id);
    std::optional<Surface> picture = module ? std::nullopt : stock_icon_picture(id);
    if (resource)
        picture = decode_picture(resource->data);
    if (picture)
        handle = icons().add(
            std::make_shared<Icon>(Icon{{std::move(*picture), resource ? resource->hotspot : POINT{}}, true}));
    return handle;
}

HCURSOR CreateCursor(HINSTANCE, int hot_x, int hot_y, int width, int height, std::span<const uint8_t> and_plane,
    std::span<const uint8_t> xor_plane)
{
    if (!is_possible(width, height))
        return {};
    Surface picture({width, height});
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool keeps = plane_bit(and_plane, width, x, y);
            const bool flips = plane_bit(xor_plane, width, x, y);
            // A pixel kept by the AND plane and not flipped by the XOR plane is transparent, and
            // one only flipped is white. Equal bits leave the black of the new surface.
            if (keeps != flips)
                picture.row(y)[x] = keeps ? clear_pixel : white_pixel;
        }
    }
    return create_icon({std::move(picture), {hot_x, hot_y}});
}

bool DestroyIcon(HICON handle)
{
    const Icon* icon = icons().find(handle);
    // A shared icon stays in the table, because LoadIcon will hand out the same handle again, yet
    // the call still succeeds.
    return icon && (icon->shared || icons().remove(handle));
}

bool DestroyCursor(HCURSOR cursor)
{
    return DestroyIcon(cursor);
}

bool DrawIcon(HDC dc, int x, int y, HICON icon)
{
    const IconImage* image = icon_image(icon);
    // The corner is logical but the icon's size is in device pixels, so the rectangle is built in
    // device units and mapped back for draw_icon, which maps it again. Otherwise a DC that doubles
    // its units would draw a 32-pixel icon 64 pixels wide.
    return image && draw_icon(dc, DPtoLP(dc, RECT::at(LPtoDP(dc, POINT{x, y}), image->picture.size())), icon);
}

bool draw_icon(HDC dc, const RECT& place, HICON icon)
{
    const DeviceContext* context = find_dc(dc);
    const IconImage* image = icon_image(icon);
    if (!context || !image || image->picture.bounds().empty())
        return false;
    context->device->blend_image(context->state.clip, {image->picture, context->device_rect(place)});
    return true;
}

} // namespace kv
