// Bitmaps, which are in full colour or monochrome, and icons and cursors, which have transparency.
#pragma once

#include "platform/gdi/surface.h"
#include "platform/kernel/module.h"

#include <span>
#include <string_view>

namespace kv {

struct BITMAP {
    int bmWidth = 0;
    int bmHeight = 0;
    int bmWidthBytes = 0;
    int bmPlanes = 1;
    int bmBitsPixel = 0; // 1 or 32
};

// One plane of one bit makes a monochrome bitmap, whose rows in `bits` are padded to two bytes and
// have 1 for white. Any other depth makes a black colour bitmap.
HBITMAP CreateBitmap(int width, int height, int planes, int bits_per_pixel, std::span<const uint8_t> bits = {});
// Like the bitmap selected into a memory DC, which starts with a monochrome one; otherwise in colour.
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
// What is transparent in the picture takes the background colour.
HBITMAP create_bitmap(Surface picture, COLORREF background = RGB(192, 192, 192));
bool GetObject(HBITMAP bitmap, BITMAP& description);
// Null for a stale handle.
const Surface* bitmap_pixels(HBITMAP bitmap);
// Gives every pixel of one colour another, as swapping a palette entry would.
bool replace_bitmap_color(HBITMAP bitmap, COLORREF from, COLORREF to);
// StretchBlt of a whole bitmap, without a memory DC.
bool draw_bitmap(HDC dc, const RECT& place, HBITMAP bitmap, uint32_t rop);

// A module declares its pictures with add_resource. `data` is anything decode_picture reads.
struct BitmapResource {
    std::string_view data;
};

struct IconResource {
    std::string_view data;
    POINT hotspot; // of a cursor
};

// The system's bitmaps, with no module.
inline constexpr int OBM_COMBO = 32738;
inline constexpr int OBM_CHECK = 32760;

// A new bitmap each time.
HBITMAP LoadBitmap(HINSTANCE module, const ResourceId& id);

struct IconImage {
    Surface picture;
    POINT hotspot;
    int system_cursor = 0; // the IDC_ id of a cursor that the desktop draws itself
};

// The system's icons, with no module.
inline constexpr int IDI_APPLICATION = 32512;
inline constexpr int IDI_HAND = 32513;
inline constexpr int IDI_QUESTION = 32514;
inline constexpr int IDI_EXCLAMATION = 32515;
inline constexpr int IDI_ASTERISK = 32516;

HICON create_icon(IconImage image);
// Null for a stale handle.
const IconImage* icon_image(HICON icon);
// The same handle each time, which DestroyIcon leaves alone. It loads a module's cursors too.
HICON LoadIcon(HINSTANCE module, const ResourceId& id);
// Two monochrome planes, rows padded to two bytes. A pixel that would invert the screen is black.
HCURSOR CreateCursor(HINSTANCE module, int hot_x, int hot_y, int width, int height, std::span<const uint8_t> and_plane,
    std::span<const uint8_t> xor_plane);
bool DestroyIcon(HICON icon);
bool DestroyCursor(HCURSOR cursor);
// At its own size, or stretched over `place`.
bool DrawIcon(HDC dc, int x, int y, HICON icon);
bool draw_icon(HDC dc, const RECT& place, HICON icon);

} // namespace kv
