// The EDIT class. Lines end in CR LF, and positions count both. Messages carry 16-bit positions; the
// functions at the end reach the whole of a longer text.
#pragma once

#include "platform/user/messages.h"

#include <string>

namespace kv {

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

struct EditSelection {
    int start = 0;
    int end = 0;

    bool operator==(const EditSelection&) const = default;
};

EditSelection edit_selection(HWND edit);
// Positions beyond the text stand for its end. Scrolls the caret into view.
void edit_select(HWND edit, int anchor, int caret);
int edit_line_from_position(HWND edit, int position);
// Without its line end.
std::string edit_line_text(HWND edit, int line);
// The whole text, of any length, copied once.
std::string edit_text(HWND edit);
// Sends EM_REPLACESEL.
void edit_replace_selection(HWND edit, std::string_view text);

} // namespace kv
