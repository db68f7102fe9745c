// The STATIC class: labels, icons, frames and plain rectangles. The mouse passes through them.
#pragma once

#include "platform/user/messages.h"

namespace kv {

inline constexpr uint32_t SS_LEFT = 0x00;
inline constexpr uint32_t SS_CENTER = 0x01;
inline constexpr uint32_t SS_RIGHT = 0x02;
inline constexpr uint32_t SS_ICON = 0x03; // the text names the icon resource
inline constexpr uint32_t SS_BLACKRECT = 0x04;
inline constexpr uint32_t SS_GRAYRECT = 0x05;
inline constexpr uint32_t SS_WHITERECT = 0x06;
inline constexpr uint32_t SS_BLACKFRAME = 0x07;
inline constexpr uint32_t SS_GRAYFRAME = 0x08;
inline constexpr uint32_t SS_WHITEFRAME = 0x09;
inline constexpr uint32_t SS_SIMPLE = 0x0B;
inline constexpr uint32_t SS_LEFTNOWORDWRAP = 0x0C;
inline constexpr uint32_t static_type_mask = 0x0F;
inline constexpr uint32_t SS_NOPREFIX = 0x80;

inline constexpr unsigned STM_SETICON = WM_USER + 0; // wParam: the icon
inline constexpr unsigned STM_GETICON = WM_USER + 1;

} // namespace kv
