// The BUTTON class: push buttons, check boxes, radio buttons and group boxes.
#pragma once

#include "platform/user/messages.h"

namespace kv {

inline constexpr uint32_t BS_PUSHBUTTON = 0x00;
inline constexpr uint32_t BS_DEFPUSHBUTTON = 0x01;
inline constexpr uint32_t BS_CHECKBOX = 0x02;
inline constexpr uint32_t BS_AUTOCHECKBOX = 0x03;
inline constexpr uint32_t BS_RADIOBUTTON = 0x04;
inline constexpr uint32_t BS_3STATE = 0x05;
inline constexpr uint32_t BS_AUTO3STATE = 0x06;
inline constexpr uint32_t BS_GROUPBOX = 0x07;
inline constexpr uint32_t BS_AUTORADIOBUTTON = 0x09;
inline constexpr uint32_t BS_OWNERDRAW = 0x0B;
inline constexpr uint32_t button_type_mask = 0x0F;
inline constexpr uint32_t BS_LEFTTEXT = 0x20;

inline constexpr unsigned BM_GETCHECK = WM_USER + 0;
inline constexpr unsigned BM_SETCHECK = WM_USER + 1;
inline constexpr unsigned BM_GETSTATE = WM_USER + 2;
inline constexpr unsigned BM_SETSTATE = WM_USER + 3; // wParam: show it pushed
inline constexpr unsigned BM_SETSTYLE = WM_USER + 4; // wParam: the BS_ style; lParam: redraw

// The check state, and the further bits of BM_GETSTATE
inline constexpr int BST_UNCHECKED = 0;
inline constexpr int BST_CHECKED = 1;
inline constexpr int BST_INDETERMINATE = 2;
inline constexpr int BST_PUSHED = 0x04;
inline constexpr int BST_FOCUS = 0x08;

inline constexpr int BN_CLICKED = 0;
inline constexpr int BN_DOUBLECLICKED = 5; // from radio and owner-drawn buttons

} // namespace kv
