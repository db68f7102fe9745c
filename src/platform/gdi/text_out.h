// Drawing text in the DC's font, colours, background mode and alignment.
#pragma once

#include "platform/types.h"

#include <span>
#include <string>
#include <string_view>

namespace kv {

inline constexpr unsigned ETO_OPAQUE = 0x0002;
inline constexpr unsigned ETO_CLIPPED = 0x0004;

bool TextOut(HDC dc, int x, int y, std::string_view text);
// `advances`, if given, has the distance from each character to the next.
bool ExtTextOut(HDC dc, int x, int y, unsigned options, const RECT* rect, std::string_view text,
    std::span<const int> advances = {});

// With no stops there is one every eight average characters; a single stop repeats.
SIZE TabbedTextOut(HDC dc, int x, int y, std::string_view text, std::span<const int> stops, int tab_origin);
SIZE GetTabbedTextExtent(HDC dc, std::string_view text, std::span<const int> stops = {});
// Where a tab that stands at `x` leads.
int next_tab_stop(int x, std::span<const int> stops, int average_width);

inline constexpr unsigned DT_TOP = 0x0000;
inline constexpr unsigned DT_LEFT = 0x0000;
inline constexpr unsigned DT_CENTER = 0x0001;
inline constexpr unsigned DT_RIGHT = 0x0002;
inline constexpr unsigned DT_VCENTER = 0x0004; // only with DT_SINGLELINE
inline constexpr unsigned DT_BOTTOM = 0x0008;  // only with DT_SINGLELINE
inline constexpr unsigned DT_WORDBREAK = 0x0010;
inline constexpr unsigned DT_SINGLELINE = 0x0020;
inline constexpr unsigned DT_EXPANDTABS = 0x0040;
inline constexpr unsigned DT_NOCLIP = 0x0100;
inline constexpr unsigned DT_EXTERNALLEADING = 0x0200;
inline constexpr unsigned DT_CALCRECT = 0x0400;
inline constexpr unsigned DT_NOPREFIX = 0x0800;

// Gives the height of the text. With DT_CALCRECT it draws nothing and fits the right and bottom
// edges of `rect` to the text instead; the second form has no rectangle to change.
int DrawText(HDC dc, std::string_view text, RECT& rect, unsigned format);
int DrawText(HDC dc, std::string_view text, const RECT& rect, unsigned format);

// A label as it shows: "&&" becomes '&', and a single '&' goes.
std::string without_prefix(std::string_view label);

} // namespace kv
