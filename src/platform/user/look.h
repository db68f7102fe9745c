// The pieces that frames, menus, scroll bars and controls are drawn from, so that all look alike.
// Each leaves the DC's pen, brush and colours as it found them.
#pragma once

#include "platform/types.h"

#include <string_view>

namespace kv {

enum class Edge {
    raised,      // two pixels: a button, a frame, a menu
    pressed,     // two pixels: a button held down
    sunken,      // two pixels: a field, a check box
    etched,      // two pixels: a group box
    thin_raised, // one pixel
    thin_sunken, // one pixel
};

enum class Arrow { up, down, left, right };

void fill_solid(HDC dc, const RECT& rect, COLORREF color);
// A one-pixel line just inside the rectangle.
void frame_solid(HDC dc, const RECT& rect, COLORREF color);
// Gives what lies inside the edge.
RECT draw_edge(HDC dc, const RECT& rect, Edge edge);
// Edge and face; gives the place for the label, which shifts when pressed.
RECT draw_button_face(HDC dc, const RECT& rect, bool pressed);

// Glyphs are centred in the rectangle.
void draw_arrow(HDC dc, const RECT& rect, Arrow arrow, COLORREF color);
void draw_check_mark(HDC dc, const RECT& rect, COLORREF color);
// The button of a scroll bar, a combo box or a spin control.
void draw_arrow_button(HDC dc, const RECT& rect, Arrow arrow, bool pressed, bool enabled);

// DrawText on a transparent background: in the DC's text colour, or embossed when disabled.
void draw_label(HDC dc, std::string_view text, const RECT& rect, unsigned format, bool enabled);
// The upper-case character after a label's single '&', or 0.
char mnemonic_of(std::string_view label);

} // namespace kv
