// Drawing on windows. Pixels are retained per top-level window, so what is drawn outside WM_PAINT
// stays until it is painted over. The caret is laid over them and never disturbs drawing.
#pragma once

#include "platform/types.h"

namespace kv {

struct PAINTSTRUCT {
    HDC hdc{};
    bool fErase = false; // the background still needs erasing
    RECT rcPaint{};
};

HDC BeginPaint(HWND window, PAINTSTRUCT& paint);
void EndPaint(HWND window, const PAINTSTRUCT& paint);
// With no window, a DC that measures like the screen and draws nowhere.
HDC GetDC(HWND window);
// Covers the frame too, and draws over the children.
HDC GetWindowDC(HWND window);
bool ReleaseDC(HWND window, HDC dc);

// A null rectangle or region stands for the whole client area.
void InvalidateRect(HWND window, const RECT* rect, bool erase);
void InvalidateRgn(HWND window, HRGN region, bool erase);
void ValidateRect(HWND window, const RECT* rect);
void ValidateRgn(HWND window, HRGN region);
// Both tell whether anything waits to be painted.
bool GetUpdateRect(HWND window, RECT* bounds, bool erase);
bool GetUpdateRgn(HWND window, HRGN region, bool erase);
// Paints the window and its descendants now, if they need it.
void UpdateWindow(HWND window);

inline constexpr unsigned RDW_INVALIDATE = 0x0001;
inline constexpr unsigned RDW_ERASE = 0x0004;
inline constexpr unsigned RDW_VALIDATE = 0x0008;
inline constexpr unsigned RDW_NOCHILDREN = 0x0040;
inline constexpr unsigned RDW_ALLCHILDREN = 0x0080;
inline constexpr unsigned RDW_UPDATENOW = 0x0100;
inline constexpr unsigned RDW_ERASENOW = 0x0200;
inline constexpr unsigned RDW_FRAME = 0x0400;

bool RedrawWindow(HWND window, const RECT* rect, HRGN region, unsigned flags);
// With no `rect` the children move along.
void ScrollWindow(HWND window, int dx, int dy, const RECT* rect, const RECT* clip);

// Asks the control's parent, by WM_CTLCOLOR, to set the DC's colours and name the background.
HBRUSH control_brush(HWND control, HDC dc, int ctlcolor_type);

// GetDC and ReleaseDC for a scope.
class ClientDC {
public:
    explicit ClientDC(HWND window)
        : window_(window)
        , dc_(GetDC(window))
    {
    }
    ~ClientDC() { ReleaseDC(window_, dc_); }
    ClientDC(const ClientDC&) = delete;
    ClientDC& operator=(const ClientDC&) = delete;

    operator HDC() const { return dc_; }

private:
    HWND window_;
    HDC dc_;
};

// BeginPaint and EndPaint for a scope.
class PaintDC {
public:
    explicit PaintDC(HWND window)
        : window_(window)
    {
        BeginPaint(window, paint_);
    }
    ~PaintDC() { EndPaint(window_, paint_); }
    PaintDC(const PaintDC&) = delete;
    PaintDC& operator=(const PaintDC&) = delete;

    operator HDC() const { return paint_.hdc; }
    const RECT& area() const { return paint_.rcPaint; }

private:
    HWND window_;
    PAINTSTRUCT paint_;
};

} // namespace kv
