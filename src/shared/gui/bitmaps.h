// Making, stretching, recolouring and drawing bitmaps. The caller deletes every bitmap it is given.
#pragma once

#include <string_view>

#include "platform/types.h"

namespace kv {

struct Picture {
    HBITMAP bitmap;
    int width = 0;
    int height = 0;

    explicit operator bool() const { return static_cast<bool>(bitmap); }
};

// From the contents of a picture file. To load by name, see library/picture_files.h.
Picture SHR_PICTURE_FROM_MEMORY(std::string_view bytes);
// A new bitmap; none for an empty size.
HBITMAP SHR_BITMAP_STRETCH(HBITMAP bitmap, int width, int height);
// Stretched to the size, on the screen or on paper.
bool SHR_DRAW_BITMAP(HDC dc, HBITMAP bitmap, int x, int y, int width, int height);
inline constexpr auto& SHR_DRAW_DIB = SHR_DRAW_BITMAP;

// Replaces one of the sixteen standard colours, by its index: 7 is silver and 13 magenta.
bool SHR_BITMAP_RECOLOR_RGB(HBITMAP bitmap, int palette_index, COLORREF color);
bool SHR_BITMAP_RECOLOR_SYS(HBITMAP bitmap, int palette_index, int system_color);

enum class CheckGlyph { check_box = 0, radio_button = 1, third_state = 2 };

// The mark of a check box or radio button, for those who draw their own.
SIZE SHR_CHECKBOX_SIZE();
HBITMAP SHR_CHECKBOX_BITMAP(bool checked, CheckGlyph glyph, COLORREF background, bool three_d);

} // namespace kv
