// Pens and brushes, the stock objects, and selecting into a DC. An object that is deleted while
// selected goes on working there. Deleting a stock object does nothing.
#pragma once

#include "platform/types.h"

namespace kv {

// Dashes and dots apply to pens one pixel wide on the screen; a wider pen is solid.
inline constexpr int PS_SOLID = 0;
inline constexpr int PS_DASH = 1;
inline constexpr int PS_DOT = 2;
inline constexpr int PS_DASHDOT = 3;
inline constexpr int PS_DASHDOTDOT = 4;
inline constexpr int PS_NULL = 5;
inline constexpr int PS_INSIDEFRAME = 6;

struct LOGPEN {
    int lopnStyle = PS_SOLID;
    int lopnWidth = 0; // logical units; 0 is one pixel
    COLORREF lopnColor = 0;
};

HPEN CreatePen(int style, int width, COLORREF color);
HPEN CreatePenIndirect(const LOGPEN& pen);

inline constexpr int BS_SOLID = 0;
inline constexpr int BS_NULL = 1;
inline constexpr int BS_HOLLOW = BS_NULL;
inline constexpr int BS_HATCHED = 2;
inline constexpr int BS_PATTERN = 3;

inline constexpr int HS_HORIZONTAL = 0;
inline constexpr int HS_VERTICAL = 1;
inline constexpr int HS_FDIAGONAL = 2; // falls to the right
inline constexpr int HS_BDIAGONAL = 3; // rises to the right
inline constexpr int HS_CROSS = 4;
inline constexpr int HS_DIAGCROSS = 5;

struct LOGBRUSH {
    int lbStyle = BS_SOLID;
    COLORREF lbColor = 0;
    int lbHatch = 0; // an HS_ style, or the handle of a pattern's bitmap
};

HBRUSH CreateSolidBrush(COLORREF color);
// The gaps take the background colour when the background mode is OPAQUE.
HBRUSH CreateHatchBrush(int hatch, COLORREF color);
// Copies the bitmap. A monochrome one draws its 0 bits in the text colour, its 1 bits in the background's.
HBRUSH CreatePatternBrush(HBITMAP bitmap);
HBRUSH CreateBrushIndirect(const LOGBRUSH& brush);

enum StockBrush {
    WHITE_BRUSH,
    LTGRAY_BRUSH,
    GRAY_BRUSH,
    DKGRAY_BRUSH,
    BLACK_BRUSH,
    NULL_BRUSH,
    HOLLOW_BRUSH = NULL_BRUSH
};
enum StockPen { WHITE_PEN, BLACK_PEN, NULL_PEN };
enum StockFont { ANSI_FIXED_FONT, ANSI_VAR_FONT, SYSTEM_FONT, DEVICE_DEFAULT_FONT, SYSTEM_FIXED_FONT, OEM_FIXED_FONT };

HBRUSH GetStockObject(StockBrush which);
HPEN GetStockObject(StockPen which);
HFONT GetStockObject(StockFont which);

// These give the object that was selected before, or none on failure. Only a memory DC takes a bitmap.
HPEN SelectObject(HDC dc, HPEN pen);
HBRUSH SelectObject(HDC dc, HBRUSH brush);
HFONT SelectObject(HDC dc, HFONT font);
HBITMAP SelectObject(HDC dc, HBITMAP bitmap);

bool DeleteObject(HPEN pen);
bool DeleteObject(HBRUSH brush);
bool DeleteObject(HFONT font);
bool DeleteObject(HBITMAP bitmap);

bool GetObject(HPEN pen, LOGPEN& description);
bool GetObject(HBRUSH brush, LOGBRUSH& description);

} // namespace kv
