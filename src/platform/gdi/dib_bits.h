// A bitmap's pixels as the rows of a device-independent bitmap, out and back in: how a program
// changes one palette entry of a picture. Rows are padded to four bytes and run from the bottom
// unless the height is negative.
#pragma once

#include "platform/types.h"

#include <array>
#include <cstdint>

namespace kv {

inline constexpr unsigned DIB_RGB_COLORS = 0;
inline constexpr uint32_t BI_RGB = 0;

struct RGBQUAD {
    uint8_t rgbBlue = 0;
    uint8_t rgbGreen = 0;
    uint8_t rgbRed = 0;
    uint8_t rgbReserved = 0;

    bool operator==(const RGBQUAD&) const = default;
};

struct BITMAPINFOHEADER {
    uint32_t biSize = 40;
    int32_t biWidth = 0;
    int32_t biHeight = 0;
    uint16_t biPlanes = 1;
    uint16_t biBitCount = 0; // 1, 4, 8, 24 or 32
    uint32_t biCompression = BI_RGB;
    uint32_t biSizeImage = 0;
    int32_t biXPelsPerMeter = 0;
    int32_t biYPelsPerMeter = 0;
    uint32_t biClrUsed = 0;
    uint32_t biClrImportant = 0;
};

struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    std::array<RGBQUAD, 256> bmiColors{};
};

// Copies `scan_count` rows from scan line `start_scan` (counted from the bottom) into `bits`, which
// must hold that many rows of the header's width and depth, and gives the rows copied, 0 on failure.
// A header without a size takes the bitmap's. A depth of 0 only fills in the header; no bits, the
// header and the colour table. The colours are the sixteen of the standard palette (then a colour
// cube for 8 bits), and each pixel takes the nearest of them.
int GetDIBits(HDC dc, HBITMAP bitmap, int start_scan, int scan_count, void* bits, BITMAPINFO& info, unsigned usage);
// The way back: each index takes its colour from the header's table. Gives the rows copied.
int SetDIBits(
    HDC dc, HBITMAP bitmap, int start_scan, int scan_count, const void* bits, const BITMAPINFO& info, unsigned usage);

// The bytes of one row of a DIB of this width and depth.
int dib_row_bytes(int width, int depth);

} // namespace kv
