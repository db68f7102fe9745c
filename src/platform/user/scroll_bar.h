// A window's own scroll bars and the SCROLLBAR control. Ranges and positions may use all 32 bits;
// a scroll message carries only the low 16 of the thumb's, and scroll_track_position the whole.
#pragma once

#include "platform/types.h"

namespace kv {

// Which bar
inline constexpr int SB_HORZ = 0;
inline constexpr int SB_VERT = 1;
inline constexpr int SB_CTL = 2;
inline constexpr int SB_BOTH = 3;

// wParam of WM_HSCROLL and WM_VSCROLL
inline constexpr int SB_LINEUP = 0;
inline constexpr int SB_LINELEFT = 0;
inline constexpr int SB_LINEDOWN = 1;
inline constexpr int SB_LINERIGHT = 1;
inline constexpr int SB_PAGEUP = 2;
inline constexpr int SB_PAGELEFT = 2;
inline constexpr int SB_PAGEDOWN = 3;
inline constexpr int SB_PAGERIGHT = 3;
inline constexpr int SB_THUMBPOSITION = 4;
inline constexpr int SB_THUMBTRACK = 5;
inline constexpr int SB_TOP = 6;
inline constexpr int SB_LEFT = 6;
inline constexpr int SB_BOTTOM = 7;
inline constexpr int SB_RIGHT = 7;
inline constexpr int SB_ENDSCROLL = 8;

// Styles of the control. An aligned bar takes the standard thickness at that side of its place.
inline constexpr uint32_t SBS_HORZ = 0x0000;
inline constexpr uint32_t SBS_VERT = 0x0001;
inline constexpr uint32_t SBS_TOPALIGN = 0x0002;
inline constexpr uint32_t SBS_LEFTALIGN = 0x0002;
inline constexpr uint32_t SBS_BOTTOMALIGN = 0x0004;
inline constexpr uint32_t SBS_RIGHTALIGN = 0x0004;
inline constexpr uint32_t SBS_SIZEBOX = 0x0008;

inline constexpr unsigned ESB_ENABLE_BOTH = 0;
inline constexpr unsigned ESB_DISABLE_LTUP = 1;
inline constexpr unsigned ESB_DISABLE_RTDN = 2;
inline constexpr unsigned ESB_DISABLE_BOTH = 3;

// An empty range hides a window's own bar and any other shows it, which sends WM_SIZE.
void SetScrollRange(HWND window, int bar, int minimum, int maximum, bool redraw);
void GetScrollRange(HWND window, int bar, int& minimum, int& maximum);
// Keeps the position in range; gives the one before.
int SetScrollPos(HWND window, int bar, int position, bool redraw);
int GetScrollPos(HWND window, int bar);
// Where the thumb has been dragged to, during SB_THUMBTRACK and SB_THUMBPOSITION.
int scroll_track_position(HWND window, int bar);
void ShowScrollBar(HWND window, int bar, bool show);
bool EnableScrollBar(HWND window, int bar, unsigned arrows);

} // namespace kv
