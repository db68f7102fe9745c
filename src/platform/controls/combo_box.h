// The COMBOBOX class: a field over a list. Items are passed as to a list box. The height that a
// drop-down is given includes its list; the window itself shrinks to the field.
#pragma once

#include "platform/user/messages.h"

#include <string>

namespace kv {

inline constexpr uint32_t CBS_SIMPLE = 0x0001;
inline constexpr uint32_t CBS_DROPDOWN = 0x0002;
inline constexpr uint32_t CBS_DROPDOWNLIST = 0x0003;
inline constexpr uint32_t combo_type_mask = 0x0003;
inline constexpr uint32_t CBS_OWNERDRAWFIXED = 0x0010;
inline constexpr uint32_t CBS_AUTOHSCROLL = 0x0040;
inline constexpr uint32_t CBS_OEMCONVERT = 0x0080;
inline constexpr uint32_t CBS_SORT = 0x0100;
inline constexpr uint32_t CBS_HASSTRINGS = 0x0200;
inline constexpr uint32_t CBS_NOINTEGRALHEIGHT = 0x0400;
inline constexpr uint32_t CBS_DISABLENOSCROLL = 0x0800;

inline constexpr unsigned CB_GETEDITSEL = WM_USER + 0;
inline constexpr unsigned CB_LIMITTEXT = WM_USER + 1;
inline constexpr unsigned CB_SETEDITSEL = WM_USER + 2;
inline constexpr unsigned CB_ADDSTRING = WM_USER + 3;
inline constexpr unsigned CB_DELETESTRING = WM_USER + 4;
inline constexpr unsigned CB_DIR = WM_USER + 5;
inline constexpr unsigned CB_GETCOUNT = WM_USER + 6;
inline constexpr unsigned CB_GETCURSEL = WM_USER + 7;
inline constexpr unsigned CB_GETLBTEXT = WM_USER + 8;
inline constexpr unsigned CB_GETLBTEXTLEN = WM_USER + 9;
inline constexpr unsigned CB_INSERTSTRING = WM_USER + 10;
inline constexpr unsigned CB_RESETCONTENT = WM_USER + 11;
inline constexpr unsigned CB_FINDSTRING = WM_USER + 12;
inline constexpr unsigned CB_SELECTSTRING = WM_USER + 13;
inline constexpr unsigned CB_SETCURSEL = WM_USER + 14;
inline constexpr unsigned CB_SHOWDROPDOWN = WM_USER + 15;
inline constexpr unsigned CB_GETITEMDATA = WM_USER + 16;
inline constexpr unsigned CB_SETITEMDATA = WM_USER + 17;
inline constexpr unsigned CB_GETDROPPEDCONTROLRECT = WM_USER + 18; // lParam: RECT*, on the screen
inline constexpr unsigned CB_SETITEMHEIGHT = WM_USER + 19;         // wParam: -1 for the field; lParam: the height
inline constexpr unsigned CB_GETITEMHEIGHT = WM_USER + 20;
inline constexpr unsigned CB_GETDROPPEDSTATE = WM_USER + 23;
inline constexpr unsigned CB_FINDSTRINGEXACT = WM_USER + 24;

inline constexpr int CB_OKAY = 0;
inline constexpr int CB_ERR = -1;
inline constexpr int CB_ERRSPACE = -2;

inline constexpr int CBN_ERRSPACE = -1;
inline constexpr int CBN_SELCHANGE = 1; // before the field shows the new item
inline constexpr int CBN_DBLCLK = 2;
inline constexpr int CBN_SETFOCUS = 3;
inline constexpr int CBN_KILLFOCUS = 4;
inline constexpr int CBN_EDITCHANGE = 5;
inline constexpr int CBN_EDITUPDATE = 6;
inline constexpr int CBN_DROPDOWN = 7;
inline constexpr int CBN_CLOSEUP = 8;
inline constexpr int CBN_SELENDOK = 9;
inline constexpr int CBN_SELENDCANCEL = 10;

// Adding gives the index of the item.
int combo_add(HWND combo, std::string_view text);
int combo_insert(HWND combo, int index, std::string_view text);
std::string combo_text(HWND combo, int index);
// The parts: no edit for CBS_DROPDOWNLIST.
HWND combo_edit(HWND combo);
HWND combo_list(HWND combo);

} // namespace kv
