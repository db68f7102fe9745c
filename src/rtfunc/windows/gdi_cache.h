// The bitmaps, brushes, cursors, fonts and icons of a run's controls, shared by what they were made
// from. An object lives as long as somebody holds it. The cache also knows the stock names, which
// end in "!", and the colour values that stand for system colours.
#pragma once

#include "platform/gdi/font.h"
#include "platform/types.h"
#include "typedefs/system_types.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kv {

// Flags of a colour attribute, above its 24 bits of RGB.
inline constexpr std::uint32_t color_window = 0x40000000;
inline constexpr std::uint32_t color_transparent = 0x20000000;
inline constexpr std::uint32_t color_app_workspace = 0x10000000;
inline constexpr std::uint32_t color_window_text = 0x02000000;

COLORREF fn_resolve_colour(std::uint32_t color);

// A new brush, for the caller to delete; the stock null brush for a transparent colour.
HBRUSH fn_make_brush(std::uint32_t color, sys::FillPattern pattern = sys::FillPattern::Solid);

// One share in a cached object. It reads as no handle when nothing could be made.
template <typename HandleType>
class Cached {
public:
    Cached() = default;
    explicit Cached(std::shared_ptr<const HandleType> share)
        : share_(std::move(share))
    {
    }

    HandleType get() const { return share_ ? *share_ : HandleType{}; }
    explicit operator bool() const { return static_cast<bool>(get()); }

private:
    std::shared_ptr<const HandleType> share_;
};

class FnGdiCache {
public:
    // A stock picture ("Open!"), its pressed form ("Open%") or a file.
    Cached<HBITMAP> bitmap(std::string_view name);
    Cached<HBRUSH> brush(COLORREF color, sys::FillPattern pattern = sys::FillPattern::Solid);
    Cached<HCURSOR> cursor(std::string_view name);
    // A negative height is a size in points.
    Cached<HFONT> font(const LOGFONT& description);
    Cached<HICON> icon(std::string_view name);

    HICON application_icon;
    // Searched for pictures before the file system; a deployed run's libraries.
    std::vector<std::string> libraries;

private:
    template <typename HandleType>
    using Shelf = std::map<std::string, std::weak_ptr<const HandleType>, std::less<>>;

    Shelf<HBITMAP> bitmaps_;
    Shelf<HBRUSH> brushes_;
    Shelf<HCURSOR> cursors_;
    Shelf<HFONT> fonts_;
    Shelf<HICON> icons_;
};

} // namespace kv
