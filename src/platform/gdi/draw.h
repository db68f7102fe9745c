// Lines, shapes and fills, in logical units. On pixels nothing is smoothed and no operation touches
// a pixel twice, so an inverting mode drawn twice undoes itself exactly. A line leaves out its last
// pixel, and a shape stays inside the right and bottom edges of its box.
#pragma once

#include "platform/types.h"

#include <span>

namespace kv {

// Gives the position before.
POINT MoveTo(HDC dc, int x, int y);
void MoveToEx(HDC dc, int x, int y, POINT* previous = nullptr);
bool LineTo(HDC dc, int x, int y);
bool Polyline(HDC dc, std::span<const POINT> points);

// Outlined with the pen and filled with the brush.
bool Polygon(HDC dc, std::span<const POINT> points);
bool Rectangle(HDC dc, int left, int top, int right, int bottom);
bool Rectangle(HDC dc, const RECT& box);
bool RoundRect(HDC dc, int left, int top, int right, int bottom, int corner_width, int corner_height);
bool Ellipse(HDC dc, int left, int top, int right, int bottom);
bool Ellipse(HDC dc, const RECT& box);
// Anticlockwise, from the ray through the start point to the ray through the end point.
bool Arc(HDC dc, int left, int top, int right, int bottom, int start_x, int start_y, int end_x, int end_y);
bool Pie(HDC dc, int left, int top, int right, int bottom, int start_x, int start_y, int end_x, int end_y);

bool FillRect(HDC dc, const RECT& rect, HBRUSH brush);
// The same in a plain colour, without making a brush.
bool fill_color(HDC dc, const RECT& rect, COLORREF color);
bool FrameRect(HDC dc, const RECT& rect, HBRUSH brush);
bool InvertRect(HDC dc, const RECT& rect);
// A dotted frame that inverts.
void DrawFocusRect(HDC dc, const RECT& rect);
bool FillRgn(HDC dc, HRGN region, HBRUSH brush);
bool InvertRgn(HDC dc, HRGN region);

inline constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

void SetPixel(HDC dc, int x, int y, COLORREF color);
COLORREF GetPixel(HDC dc, int x, int y);

// Raster operations. Bits 16 to 23 are the truth table of pattern, source and destination, and all
// 256 work on pixels. Paper gets the nearest that blending can do.
inline constexpr uint32_t BLACKNESS = 0x00000042;
inline constexpr uint32_t NOTSRCERASE = 0x001100A6;
inline constexpr uint32_t NOTSRCCOPY = 0x00330008;
inline constexpr uint32_t SRCERASE = 0x00440328;
inline constexpr uint32_t DSTINVERT = 0x00550009;
inline constexpr uint32_t PATINVERT = 0x005A0049;
inline constexpr uint32_t SRCINVERT = 0x00660046;
inline constexpr uint32_t SRCAND = 0x008800C6;
inline constexpr uint32_t MERGEPAINT = 0x00BB0226;
inline constexpr uint32_t MERGECOPY = 0x00C000CA;
inline constexpr uint32_t SRCCOPY = 0x00CC0020;
inline constexpr uint32_t SRCPAINT = 0x00EE0086;
inline constexpr uint32_t PATCOPY = 0x00F00021;
inline constexpr uint32_t WHITENESS = 0x00FF0062;
// The brush where the source is black (or white); the rest is left alone.
inline constexpr uint32_t rop_brush_where_black = 0x00B8074A;
inline constexpr uint32_t rop_brush_where_white = 0x00E20746;

bool PatBlt(HDC dc, int x, int y, int width, int height, uint32_t rop);
// A monochrome source takes the destination's text (0) and background (1) colours. A monochrome
// destination gets 1 where the source has its own background colour. Negative sizes mirror.
bool BitBlt(HDC dc, int x, int y, int width, int height, HDC source, int source_x, int source_y, uint32_t rop);
bool StretchBlt(HDC dc, int x, int y, int width, int height, HDC source, int source_x, int source_y, int source_width,
    int source_height, uint32_t rop);
// Moves the pixels of `scrolled` that stay within `clip` and reports, in device units, what is left
// to paint. Null stands for everything.
bool ScrollDC(HDC dc, int dx, int dy, const RECT* scrolled, const RECT* clip, HRGN uncovered, RECT* uncovered_bounds);

} // namespace kv
