// The styles, messages, answers and notifications of the standard controls, class by class: what a
// window or the dialog manager sends them and hears from them. The controls themselves, and the helpers
// that wrap these messages, are in platform/controls. Each class numbers its messages from WM_USER.
#pragma once

#include "platform/user/messages.h"

namespace kv {

// BUTTON: push buttons, check boxes, radio buttons and group boxes.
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

// STATIC: labels, icons, frames and plain rectangles.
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

// EDIT. Messages carry 16-bit positions, which count the CR LF that ends each line.
inline constexpr uint32_t ES_LEFT = 0x0000;
inline constexpr uint32_t ES_CENTER = 0x0001;
inline constexpr uint32_t ES_RIGHT = 0x0002;
inline constexpr uint32_t ES_MULTILINE = 0x0004;
inline constexpr uint32_t ES_UPPERCASE = 0x0008;
inline constexpr uint32_t ES_LOWERCASE = 0x0010;
inline constexpr uint32_t ES_PASSWORD = 0x0020;
inline constexpr uint32_t ES_AUTOVSCROLL = 0x0040;
inline constexpr uint32_t ES_AUTOHSCROLL = 0x0080;
inline constexpr uint32_t ES_NOHIDESEL = 0x0100;
inline constexpr uint32_t ES_OEMCONVERT = 0x0400;
inline constexpr uint32_t ES_READONLY = 0x0800;
inline constexpr uint32_t ES_WANTRETURN = 0x1000;

// lParam holds the anchor and, in the high word, the caret. An anchor of -1 drops the selection; a
// caret of -1 or 32767 is the end. A wParam other than 0 keeps a multi-line edit from scrolling.
inline constexpr unsigned EM_SETSEL = WM_USER + 1;

inline constexpr unsigned EM_GETSEL = WM_USER + 0;  // the start and, in the high word, the end
inline constexpr unsigned EM_GETRECT = WM_USER + 2; // lParam: RECT*
inline constexpr unsigned EM_SETRECT = WM_USER + 3;
inline constexpr unsigned EM_SETRECTNP = WM_USER + 4;  // the same
inline constexpr unsigned EM_SCROLL = WM_USER + 5;     // wParam: an SB_ code
inline constexpr unsigned EM_LINESCROLL = WM_USER + 6; // lParam: lines and, in the high word, characters
inline constexpr unsigned EM_GETMODIFY = WM_USER + 8;
inline constexpr unsigned EM_SETMODIFY = WM_USER + 9;
inline constexpr unsigned EM_GETLINECOUNT = WM_USER + 10;
inline constexpr unsigned EM_LINEINDEX = WM_USER + 11;  // wParam: a line, or -1 for the caret's
inline constexpr unsigned EM_LINELENGTH = WM_USER + 17; // wParam: a position, or -1
inline constexpr unsigned EM_REPLACESEL = WM_USER + 18; // lParam: const char*
inline constexpr unsigned EM_GETLINE = WM_USER + 20;    // lParam: a buffer that starts with its 16-bit size
inline constexpr unsigned EM_LIMITTEXT = WM_USER + 21;  // wParam: 0 for no limit
inline constexpr unsigned EM_CANUNDO = WM_USER + 22;
inline constexpr unsigned EM_UNDO = WM_USER + 23;
inline constexpr unsigned EM_LINEFROMCHAR = WM_USER + 25; // wParam: a position, or -1 for the selection's start
inline constexpr unsigned EM_SETTABSTOPS = WM_USER + 27;  // wParam: the count; lParam: const int*, in dialog units
inline constexpr unsigned EM_SETPASSWORDCHAR = WM_USER + 28;
inline constexpr unsigned EM_EMPTYUNDOBUFFER = WM_USER + 29;
inline constexpr unsigned EM_GETFIRSTVISIBLELINE = WM_USER + 30;
inline constexpr unsigned EM_SETREADONLY = WM_USER + 31;
inline constexpr unsigned EM_GETPASSWORDCHAR = WM_USER + 34;

inline constexpr int EN_SETFOCUS = 0x0100;
inline constexpr int EN_KILLFOCUS = 0x0200;
inline constexpr int EN_CHANGE = 0x0300;
inline constexpr int EN_UPDATE = 0x0400;
inline constexpr int EN_ERRSPACE = 0x0500;
inline constexpr int EN_MAXTEXT = 0x0501;
inline constexpr int EN_HSCROLL = 0x0601;
inline constexpr int EN_VSCROLL = 0x0602;

// LISTBOX. wParam is the index of an item, where -1 is none, all or the end. Texts go in as
// const char* in lParam; an owner-drawn list without LBS_HASSTRINGS takes item data there instead.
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

// COMBOBOX. Items are passed as to a list box.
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

} // namespace kv
