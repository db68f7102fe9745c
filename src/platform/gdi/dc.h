// Device contexts: their life, attributes, coordinates and clipping. Every call takes a stale handle
// and fails cleanly. A setter gives the value that it replaces.
#pragma once

#include "platform/types.h"

namespace kv {

// Draws on the bitmap selected into it, and has the resolution of `like` (the screen's, if none).
HDC CreateCompatibleDC(HDC like);
bool DeleteDC(HDC dc);

// RestoreDC takes what SaveDC gave, or -1 for the latest.
int SaveDC(HDC dc);
bool RestoreDC(HDC dc, int saved);

inline constexpr int TECHNOLOGY = 2;
inline constexpr int HORZSIZE = 4; // millimetres
inline constexpr int VERTSIZE = 6;
inline constexpr int HORZRES = 8; // pixels
inline constexpr int VERTRES = 10;
inline constexpr int BITSPIXEL = 12;
inline constexpr int PLANES = 14;
inline constexpr int NUMCOLORS = 24;
inline constexpr int RASTERCAPS = 38;
inline constexpr int ASPECTX = 40;
inline constexpr int ASPECTY = 42;
inline constexpr int LOGPIXELSX = 88;
inline constexpr int LOGPIXELSY = 90;

inline constexpr int DT_RASDISPLAY = 1;
inline constexpr int DT_RASPRINTER = 2;
inline constexpr int RC_BITBLT = 0x0001;
inline constexpr int RC_STRETCHBLT = 0x0800;

inline constexpr int screen_dpi = 96;
inline constexpr int points_per_inch = 72;

int GetDeviceCaps(HDC dc, int index);

// Attributes

inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;

// How pens, and the brushes that fill shapes, combine with what is there.
inline constexpr int R2_BLACK = 1;
inline constexpr int R2_NOTCOPYPEN = 4;
inline constexpr int R2_NOT = 6;
inline constexpr int R2_XORPEN = 7;
inline constexpr int R2_MASKPEN = 9;
inline constexpr int R2_NOTXORPEN = 10;
inline constexpr int R2_NOP = 11;
inline constexpr int R2_COPYPEN = 13;
inline constexpr int R2_MERGEPEN = 15;
inline constexpr int R2_WHITE = 16;

// What shrinking does with the pixels it merges.
inline constexpr int BLACKONWHITE = 1;
inline constexpr int WHITEONBLACK = 2;
inline constexpr int COLORONCOLOR = 3;

inline constexpr unsigned TA_LEFT = 0x00;
inline constexpr unsigned TA_TOP = 0x00;
inline constexpr unsigned TA_NOUPDATECP = 0x00;
inline constexpr unsigned TA_UPDATECP = 0x01;
inline constexpr unsigned TA_RIGHT = 0x02;
inline constexpr unsigned TA_CENTER = 0x06;
inline constexpr unsigned TA_BOTTOM = 0x08;
inline constexpr unsigned TA_BASELINE = 0x18;

COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF GetTextColor(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF GetBkColor(HDC dc);
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);
int SetROP2(HDC dc, int mode);
int GetROP2(HDC dc);
int SetPolyFillMode(HDC dc, int mode);
int SetStretchBltMode(HDC dc, int mode);
unsigned SetTextAlign(HDC dc, unsigned align);
unsigned GetTextAlign(HDC dc);
int SetTextCharacterExtra(HDC dc, int extra);
// Where hatches and patterns start, in device units.
POINT SetBrushOrg(HDC dc, int x, int y);

// Coordinates. In the metric and English modes y grows upward.

inline constexpr int MM_TEXT = 1;
inline constexpr int MM_LOMETRIC = 2;
inline constexpr int MM_HIMETRIC = 3;
inline constexpr int MM_LOENGLISH = 4;
inline constexpr int MM_HIENGLISH = 5;
inline constexpr int MM_TWIPS = 6;
inline constexpr int MM_ANISOTROPIC = 8;

int SetMapMode(HDC dc, int mode);
int GetMapMode(HDC dc);
POINT SetWindowOrg(HDC dc, int x, int y);
POINT GetWindowOrg(HDC dc);
POINT SetViewportOrg(HDC dc, int x, int y);
POINT GetViewportOrg(HDC dc);
void SetViewportOrgEx(HDC dc, int x, int y, POINT* previous = nullptr);
POINT OffsetViewportOrg(HDC dc, int dx, int dy);
// Only in MM_ANISOTROPIC.
SIZE SetWindowExt(HDC dc, int x, int y);
SIZE SetViewportExt(HDC dc, int x, int y);

POINT LPtoDP(HDC dc, POINT point);
POINT DPtoLP(HDC dc, POINT point);
RECT LPtoDP(HDC dc, const RECT& rect);
RECT DPtoLP(HDC dc, const RECT& rect);

// Clipping. These give the kind of region that is left (region.h).

// Takes a copy of the region, which is in device units; none lifts the clipping.
int SelectClipRgn(HDC dc, HRGN region);
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
int IntersectClipRect(HDC dc, const RECT& rect);
int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom);
int ExcludeClipRect(HDC dc, const RECT& rect);
int GetClipBox(HDC dc, RECT& bounds);
bool RectVisible(HDC dc, const RECT& rect);

} // namespace kv
