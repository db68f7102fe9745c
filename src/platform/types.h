// The vocabulary of the platform layer: handles, message parameters, points, rectangles and colours.
#pragma once

#include <cstdint>

namespace kv {

// A handle is an index in 33..32767 into the table of its kind, so it fits a script's integer and
// half of a message parameter. 0 is "none". Each kind is a type of its own.
template <typename Kind>
struct Handle {
    uint16_t value = 0;

    constexpr Handle() = default;
    constexpr explicit Handle(uint16_t index)
        : value(index)
    {
    }

    constexpr explicit operator bool() const { return value != 0; }
    constexpr bool operator==(const Handle&) const = default;
    constexpr bool operator<(const Handle& other) const { return value < other.value; }
};

using HWND = Handle<struct WindowKind>;
using HMENU = Handle<struct MenuKind>;
using HACCEL = Handle<struct AcceleratorKind>;
using HINSTANCE = Handle<struct ModuleKind>;
using HGLOBAL = Handle<struct GlobalBlockKind>;
using HDC = Handle<struct DeviceContextKind>;
using HPEN = Handle<struct PenKind>;
using HBRUSH = Handle<struct BrushKind>;
using HFONT = Handle<struct FontKind>;
using HBITMAP = Handle<struct BitmapKind>;
using HRGN = Handle<struct RegionKind>;
using HICON = Handle<struct IconKind>;
using HCURSOR = HICON;

// Messages keep their 16-bit packing, but LPARAM and LRESULT are wide enough for a pointer.
using WPARAM = uint16_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;

constexpr uint16_t LOWORD(intptr_t packed)
{
    return static_cast<uint16_t>(packed);
}

constexpr uint16_t HIWORD(intptr_t packed)
{
    return static_cast<uint16_t>(packed >> 16);
}

// Two halves as one signed 32-bit number, which is how a script sees it.
constexpr LPARAM MAKELONG(int low, int high)
{
    return static_cast<int32_t>(LOWORD(low) | uint32_t{LOWORD(high)} << 16);
}

template <typename T>
LPARAM to_lparam(T* pointer)
{
    return reinterpret_cast<LPARAM>(pointer);
}

template <typename T>
T* from_lparam(LPARAM parameter)
{
    return reinterpret_cast<T*>(parameter);
}

struct POINT {
    int x = 0;
    int y = 0;

    constexpr bool operator==(const POINT&) const = default;
    constexpr POINT operator+(POINT other) const { return {x + other.x, y + other.y}; }
    constexpr POINT operator-(POINT other) const { return {x - other.x, y - other.y}; }
};

// The signed coordinates that a mouse or move message packs into its LPARAM.
constexpr POINT MAKEPOINT(LPARAM packed)
{
    return {static_cast<int16_t>(LOWORD(packed)), static_cast<int16_t>(HIWORD(packed))};
}

struct SIZE {
    int cx = 0;
    int cy = 0;

    constexpr bool operator==(const SIZE&) const = default;
};

// Holds its left and top edges but not its right and bottom ones.
struct RECT {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    static constexpr RECT at(POINT origin, SIZE size)
    {
        return {origin.x, origin.y, origin.x + size.cx, origin.y + size.cy};
    }

    constexpr bool operator==(const RECT&) const = default;
    constexpr int width() const { return right - left; }
    constexpr int height() const { return bottom - top; }
    constexpr POINT origin() const { return {left, top}; }
    constexpr SIZE size() const { return {width(), height()}; }
    constexpr POINT center() const { return {left + width() / 2, top + height() / 2}; }
    constexpr bool empty() const { return right <= left || bottom <= top; }
    constexpr bool contains(POINT p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    constexpr RECT moved(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    constexpr RECT inflated(int dx, int dy) const { return {left - dx, top - dy, right + dx, bottom + dy}; }

    // All zero when the two do not meet.
    constexpr RECT intersected(const RECT& other) const
    {
        const RECT common{left > other.left ? left : other.left, top > other.top ? top : other.top,
            right < other.right ? right : other.right, bottom < other.bottom ? bottom : other.bottom};
        return common.empty() ? RECT{} : common;
    }

    // The smallest rectangle around both; an empty one counts for nothing.
    constexpr RECT united(const RECT& other) const
    {
        if (empty() || other.empty())
            return empty() ? other : *this;
        return {left < other.left ? left : other.left, top < other.top ? top : other.top,
            right > other.right ? right : other.right, bottom > other.bottom ? bottom : other.bottom};
    }
};

// 0x00BBGGRR.
using COLORREF = uint32_t;

constexpr COLORREF RGB(int red, int green, int blue)
{
    return static_cast<COLORREF>((red & 0xFF) | (green & 0xFF) << 8 | (blue & 0xFF) << 16);
}

constexpr int GetRValue(COLORREF color)
{
    return color & 0xFF;
}

constexpr int GetGValue(COLORREF color)
{
    return color >> 8 & 0xFF;
}

constexpr int GetBValue(COLORREF color)
{
    return color >> 16 & 0xFF;
}

} // namespace kv
