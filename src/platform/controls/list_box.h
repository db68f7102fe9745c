// The LISTBOX class. wParam is the index of an item, where -1 is none, all or the end. Texts go in
// as const char* in lParam; an owner-drawn list without LBS_HASSTRINGS takes item data there instead.
#pragma once

#include "platform/user/messages.h"

#include <string>
#include <vector>

namespace kv {

inline constexpr uint32_t LBS_NOTIFY = 0x0001;
inline constexpr uint32_t LBS_SORT = 0x0002;
inline constexpr uint32_t LBS_NOREDRAW = 0x0004;
inline constexpr uint32_t LBS_MULTIPLESEL = 0x0008;
inline constexpr uint32_t LBS_OWNERDRAWFIXED = 0x0010;
inline constexpr uint32_t LBS_HASSTRINGS = 0x0040;
inline constexpr uint32_t LBS_USETABSTOPS = 0x0080;
inline constexpr uint32_t LBS_NOINTEGRALHEIGHT = 0x0100;
inline constexpr uint32_t LBS_WANTKEYBOARDINPUT = 0x0400;
inline constexpr uint32_t LBS_EXTENDEDSEL = 0x0800;
inline constexpr uint32_t LBS_DISABLENOSCROLL = 0x1000;

inline constexpr unsigned LB_ADDSTRING = WM_USER + 1;
inline constexpr unsigned LB_INSERTSTRING = WM_USER + 2;
inline constexpr unsigned LB_DELETESTRING = WM_USER + 3;
inline constexpr unsigned LB_RESETCONTENT = WM_USER + 5;
inline constexpr unsigned LB_SETSEL = WM_USER + 6; // wParam: select; lParam: the index
inline constexpr unsigned LB_SETCURSEL = WM_USER + 7;
inline constexpr unsigned LB_GETSEL = WM_USER + 8;
inline constexpr unsigned LB_GETCURSEL = WM_USER + 9;
inline constexpr unsigned LB_GETTEXT = WM_USER + 10; // lParam: char*, or LPARAM* without strings
inline constexpr unsigned LB_GETTEXTLEN = WM_USER + 11;
inline constexpr unsigned LB_GETCOUNT = WM_USER + 12;
inline constexpr unsigned LB_SELECTSTRING = WM_USER + 13; // by prefix, after the index and round
inline constexpr unsigned LB_DIR = WM_USER + 14;          // wParam: DDL_ flags; lParam: the path and pattern
inline constexpr unsigned LB_GETTOPINDEX = WM_USER + 15;
inline constexpr unsigned LB_FINDSTRING = WM_USER + 16;
inline constexpr unsigned LB_GETSELCOUNT = WM_USER + 17;
inline constexpr unsigned LB_GETSELITEMS = WM_USER + 18; // wParam: the room; lParam: int*
inline constexpr unsigned LB_SETTABSTOPS = WM_USER + 19; // wParam: the count; lParam: const int*, in dialog units
inline constexpr unsigned LB_GETHORIZONTALEXTENT = WM_USER + 20;
inline constexpr unsigned LB_SETHORIZONTALEXTENT = WM_USER + 21;
inline constexpr unsigned LB_SETTOPINDEX = WM_USER + 24;
inline constexpr unsigned LB_GETITEMRECT = WM_USER + 25; // lParam: RECT*
inline constexpr unsigned LB_GETITEMDATA = WM_USER + 26;
inline constexpr unsigned LB_SETITEMDATA = WM_USER + 27;
inline constexpr unsigned LB_SELITEMRANGE = WM_USER + 28; // wParam: select; lParam: the first and last
inline constexpr unsigned LB_SETCARETINDEX = WM_USER + 31;
inline constexpr unsigned LB_GETCARETINDEX = WM_USER + 32;
inline constexpr unsigned LB_SETITEMHEIGHT = WM_USER + 33; // lParam: the height
inline constexpr unsigned LB_GETITEMHEIGHT = WM_USER + 34;
inline constexpr unsigned LB_FINDSTRINGEXACT = WM_USER + 35;

inline constexpr int LB_OKAY = 0;
inline constexpr int LB_ERR = -1;
inline constexpr int LB_ERRSPACE = -2;

inline constexpr int LBN_ERRSPACE = -2;
inline constexpr int LBN_SELCHANGE = 1;
inline constexpr int LBN_DBLCLK = 2;
inline constexpr int LBN_SELCANCEL = 3;
inline constexpr int LBN_SETFOCUS = 4;
inline constexpr int LBN_KILLFOCUS = 5;

// What LB_DIR and CB_DIR list beside plain files. Folders show as "[name]". There are no drive
// letters; DDL_DRIVES lists the places of drive_roots() as "[-/home/ann-]".
inline constexpr unsigned DDL_READWRITE = 0x0000;
inline constexpr unsigned DDL_HIDDEN = 0x0002;
inline constexpr unsigned DDL_DIRECTORY = 0x0010;
inline constexpr unsigned DDL_DRIVES = 0x4000;
inline constexpr unsigned DDL_EXCLUSIVE = 0x8000; // no plain files

// Adding gives the index of the item.
int list_add(HWND list, std::string_view text);
int list_insert(HWND list, int index, std::string_view text);
std::string list_text(HWND list, int index);
// Ascending; for a single-selection list, at most one.
std::vector<int> list_selection(HWND list);
// Which of WS_HSCROLL and WS_VSCROLL it is to show from now on, whenever it needs them.
void list_set_scroll_bars(HWND list, uint32_t bars);

} // namespace kv
