// Window and class styles.
#pragma once

#include "platform/types.h"

namespace kv {

// Has no bit, so it can't be tested for: it is the absence of WS_POPUP and WS_CHILD.
inline constexpr uint32_t WS_OVERLAPPED = 0x00000000;
inline constexpr uint32_t WS_POPUP = 0x80000000;
inline constexpr uint32_t WS_CHILD = 0x40000000;
// set_show_state never leaves this and WS_MAXIMIZE on together; restores_to_maximized remembers
// the latter for a minimized window.
inline constexpr uint32_t WS_MINIMIZE = 0x20000000;
inline constexpr uint32_t WS_VISIBLE = 0x10000000;
inline constexpr uint32_t WS_DISABLED = 0x08000000;
inline constexpr uint32_t WS_CLIPSIBLINGS = 0x04000000;
inline constexpr uint32_t WS_CLIPCHILDREN = 0x02000000;
inline constexpr uint32_t WS_MAXIMIZE = 0x01000000;
inline constexpr uint32_t WS_BORDER = 0x00800000;
inline constexpr uint32_t WS_DLGFRAME = 0x00400000;
// Two bits, 0x00C00000. A mere test for nonzero would also take a window with just a border for
// one with a caption.
inline constexpr uint32_t WS_CAPTION = WS_BORDER | WS_DLGFRAME;
inline constexpr uint32_t WS_VSCROLL = 0x00200000;
inline constexpr uint32_t WS_HSCROLL = 0x00100000;
inline constexpr uint32_t WS_SYSMENU = 0x00080000;
inline constexpr uint32_t WS_THICKFRAME = 0x00040000;
// These two bits mean one thing in a window with a caption and another in a control.
inline constexpr uint32_t WS_MINIMIZEBOX = 0x00020000;
inline constexpr uint32_t WS_MAXIMIZEBOX = 0x00010000;
inline constexpr uint32_t WS_GROUP = 0x00020000;
inline constexpr uint32_t WS_TABSTOP = 0x00010000;
// Comes to 0x00CF0000.
inline constexpr uint32_t WS_OVERLAPPEDWINDOW =
    WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
inline constexpr uint32_t WS_POPUPWINDOW = WS_POPUP | WS_BORDER | WS_SYSMENU;

// Extended styles are a separate set of bits, to be kept apart from the others: 0x0008 is
// WS_EX_TOPMOST here, CS_DBLCLKS in a class and SBS_SIZEBOX in a scroll bar.
inline constexpr uint32_t WS_EX_DLGMODALFRAME = 0x0001;
inline constexpr uint32_t WS_EX_NOPARENTNOTIFY = 0x0004;
inline constexpr uint32_t WS_EX_TOPMOST = 0x0008;
inline constexpr uint32_t WS_EX_TRANSPARENT = 0x0020;

// These go in the style given to RegisterClass, not in a window's own.
inline constexpr unsigned CS_VREDRAW = 0x0001;
inline constexpr unsigned CS_HREDRAW = 0x0002;
inline constexpr unsigned CS_DBLCLKS = 0x0008;
inline constexpr unsigned CS_OWNDC = 0x0020;
inline constexpr unsigned CS_CLASSDC = 0x0040;
inline constexpr unsigned CS_PARENTDC = 0x0080;
inline constexpr unsigned CS_NOCLOSE = 0x0200;
inline constexpr unsigned CS_SAVEBITS = 0x0800;
inline constexpr unsigned CS_BYTEALIGNCLIENT = 0x1000;
inline constexpr unsigned CS_BYTEALIGNWINDOW = 0x2000;
inline constexpr unsigned CS_GLOBALCLASS = 0x4000;

} // namespace kv
