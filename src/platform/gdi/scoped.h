// Owners that undo, when they go, what they did when they came.
#pragma once

#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"

#include <utility>

namespace kv {

bool DeleteObject(HRGN region);

// Owns a pen, brush, font, bitmap or region: `Owned pen{CreatePen(PS_DOT, 0, color)};`
template <typename HandleType>
class Owned {
public:
    Owned() = default;
    explicit Owned(HandleType handle)
        : handle_(handle)
    {
    }
    Owned(Owned&& other) noexcept
        : handle_(other.release())
    {
    }
    Owned& operator=(Owned other) noexcept
    {
        std::swap(handle_, other.handle_);
        return *this;
    }
    ~Owned() { DeleteObject(handle_); }

    HandleType get() const { return handle_; }
    operator HandleType() const { return handle_; }
    explicit operator bool() const { return static_cast<bool>(handle_); }
    HandleType release() { return std::exchange(handle_, {}); }

private:
    HandleType handle_;
};

// Keeps an object selected: `Selected use_pen{dc, pen};` With no object the DC keeps what it has.
template <typename HandleType>
class Selected {
public:
    Selected(HDC dc, HandleType object)
        : dc_(dc)
        , previous_(SelectObject(dc, object))
    {
    }
    ~Selected() { SelectObject(dc_, previous_); }
    Selected(const Selected&) = delete;
    Selected& operator=(const Selected&) = delete;

private:
    HDC dc_;
    HandleType previous_;
};

template <typename HandleType>
Selected(HDC, const Owned<HandleType>&) -> Selected<HandleType>;

// Brings back the DC's attributes, objects, mapping and clipping.
class SavedDC {
public:
    explicit SavedDC(HDC dc)
        : dc_(dc)
        , saved_(SaveDC(dc))
    {
    }
    ~SavedDC() { RestoreDC(dc_, saved_); }
    SavedDC(const SavedDC&) = delete;
    SavedDC& operator=(const SavedDC&) = delete;

private:
    HDC dc_;
    int saved_;
};

// Owns what CreateDC or CreateCompatibleDC made.
class OwnedDC {
public:
    OwnedDC() = default;
    explicit OwnedDC(HDC dc)
        : dc_(dc)
    {
    }
    OwnedDC(OwnedDC&& other) noexcept
        : dc_(other.release())
    {
    }
    OwnedDC& operator=(OwnedDC other) noexcept
    {
        std::swap(dc_, other.dc_);
        return *this;
    }
    ~OwnedDC() { DeleteDC(dc_); }

    HDC get() const { return dc_; }
    operator HDC() const { return dc_; }
    explicit operator bool() const { return static_cast<bool>(dc_); }
    HDC release() { return std::exchange(dc_, {}); }

private:
    HDC dc_;
};

// A memory DC with a colour bitmap of its own, black at first, to draw on and then copy from. Windows
// that paint off-screen make one for every paint, so the bitmap's memory is kept for the next when it
// goes; see bitmap.cpp.
class MemoryDC {
public:
    MemoryDC(HDC like, SIZE size);
    ~MemoryDC();
    MemoryDC(const MemoryDC&) = delete;
    MemoryDC& operator=(const MemoryDC&) = delete;

    operator HDC() const { return dc_; }
    HBITMAP bitmap() const { return bitmap_; }

private:
    Owned<HBITMAP> bitmap_;
    OwnedDC dc_;
};

} // namespace kv
