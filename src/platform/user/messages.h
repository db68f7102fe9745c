// Window messages, the codes they carry and the records they point to. Numbers and packing are
// those of Win16; a pointer travels whole in lParam.
#pragma once

#include "platform/types.h"

#include <string_view>

namespace kv {

// A default MSG carries this number.
inline constexpr unsigned WM_NULL = 0x0000;
inline constexpr unsigned WM_CREATE = 0x0001;
inline constexpr unsigned WM_DESTROY = 0x0002;
inline constexpr unsigned WM_MOVE = 0x0003;
inline constexpr unsigned WM_SIZE = 0x0005;
inline constexpr unsigned WM_ACTIVATE = 0x0006;
inline constexpr unsigned WM_SETFOCUS = 0x0007;
inline constexpr unsigned WM_KILLFOCUS = 0x0008;
inline constexpr unsigned WM_ENABLE = 0x000A;
inline constexpr unsigned WM_SETREDRAW = 0x000B;
// WM_SETTEXT: lParam is a const char*. WM_GETTEXT: wParam is the room, lParam a char*.
inline constexpr unsigned WM_SETTEXT = 0x000C;
inline constexpr unsigned WM_GETTEXT = 0x000D;
inline constexpr unsigned WM_GETTEXTLENGTH = 0x000E;
// The queue makes this message itself when no posted message, quit or input comes first.
// DispatchMessage hands it to send_paint instead of sending it like the others.
inline constexpr unsigned WM_PAINT = 0x000F;
inline constexpr unsigned WM_CLOSE = 0x0010;
inline constexpr unsigned WM_QUERYENDSESSION = 0x0011;
// PostQuitMessage stores only an exit code, and the message is made from it when a loop looks for
// one. The code travels in wParam.
inline constexpr unsigned WM_QUIT = 0x0012;
inline constexpr unsigned WM_QUERYOPEN = 0x0013;
inline constexpr unsigned WM_ERASEBKGND = 0x0014;
inline constexpr unsigned WM_SYSCOLORCHANGE = 0x0015;
inline constexpr unsigned WM_ENDSESSION = 0x0016;
inline constexpr unsigned WM_SHOWWINDOW = 0x0018;
// wParam is the DC; lParam holds the control and, in the high word, a CTLCOLOR_ type.
inline constexpr unsigned WM_CTLCOLOR = 0x0019;
inline constexpr unsigned WM_WININICHANGE = 0x001A;
inline constexpr unsigned WM_DEVMODECHANGE = 0x001B;
inline constexpr unsigned WM_ACTIVATEAPP = 0x001C;
inline constexpr unsigned WM_FONTCHANGE = 0x001D;
inline constexpr unsigned WM_TIMECHANGE = 0x001E;
inline constexpr unsigned WM_CANCELMODE = 0x001F;
inline constexpr unsigned WM_SETCURSOR = 0x0020;
inline constexpr unsigned WM_MOUSEACTIVATE = 0x0021;
inline constexpr unsigned WM_CHILDACTIVATE = 0x0022;
inline constexpr unsigned WM_GETMINMAXINFO = 0x0024;
inline constexpr unsigned WM_PAINTICON = 0x0026;
inline constexpr unsigned WM_ICONERASEBKGND = 0x0027;
inline constexpr unsigned WM_NEXTDLGCTL = 0x0028;
inline constexpr unsigned WM_DRAWITEM = 0x002B;
inline constexpr unsigned WM_MEASUREITEM = 0x002C;
inline constexpr unsigned WM_DELETEITEM = 0x002D;
inline constexpr unsigned WM_VKEYTOITEM = 0x002E;
inline constexpr unsigned WM_CHARTOITEM = 0x002F;
inline constexpr unsigned WM_SETFONT = 0x0030;
inline constexpr unsigned WM_GETFONT = 0x0031;
inline constexpr unsigned WM_QUERYDRAGICON = 0x0037;
inline constexpr unsigned WM_COMPAREITEM = 0x0039;
inline constexpr unsigned WM_WINDOWPOSCHANGING = 0x0046;
inline constexpr unsigned WM_WINDOWPOSCHANGED = 0x0047;

inline constexpr unsigned WM_NCCREATE = 0x0081;
inline constexpr unsigned WM_NCDESTROY = 0x0082;
// lParam is a RECT*: the window's rectangle going in, its client area coming out.
inline constexpr unsigned WM_NCCALCSIZE = 0x0083;
// The answer is one of the HT codes below, some of which are negative.
inline constexpr unsigned WM_NCHITTEST = 0x0084;
inline constexpr unsigned WM_NCPAINT = 0x0085;
inline constexpr unsigned WM_NCACTIVATE = 0x0086;
inline constexpr unsigned WM_GETDLGCODE = 0x0087;
// These run in the same order as the client messages from WM_MOUSEMOVE, 0x0160 lower:
// WM_NCLBUTTONDOWN is 0x0201 - 0x0160 = 0x00A1. They lie outside WM_MOUSEFIRST to WM_MOUSELAST, so
// a filter on that range misses them, and track_input dispatches them rather than passing them to
// its callback.
inline constexpr unsigned WM_NCMOUSEMOVE = 0x00A0;
inline constexpr unsigned WM_NCLBUTTONDOWN = 0x00A1;
inline constexpr unsigned WM_NCLBUTTONUP = 0x00A2;
inline constexpr unsigned WM_NCLBUTTONDBLCLK = 0x00A3;
inline constexpr unsigned WM_NCRBUTTONDOWN = 0x00A4;
inline constexpr unsigned WM_NCRBUTTONUP = 0x00A5;
inline constexpr unsigned WM_NCRBUTTONDBLCLK = 0x00A6;
inline constexpr unsigned WM_NCMBUTTONDOWN = 0x00A7;
inline constexpr unsigned WM_NCMBUTTONUP = 0x00A8;
inline constexpr unsigned WM_NCMBUTTONDBLCLK = 0x00A9;

// The queue treats every number from here to WM_KEYLAST as input, and track_input passes it to its
// callback. A message that is not input must not be given a number in between. The name shares its
// value with WM_KEYDOWN, so the two cannot both be cases of one switch.
inline constexpr unsigned WM_KEYFIRST = 0x0100;
inline constexpr unsigned WM_KEYDOWN = 0x0100;
inline constexpr unsigned WM_KEYUP = 0x0101;
inline constexpr unsigned WM_CHAR = 0x0102;
inline constexpr unsigned WM_DEADCHAR = 0x0103;
// The four system messages are the plain ones plus 4: WM_SYSCHAR is 0x0102 + 4 = 0x0106.
inline constexpr unsigned WM_SYSKEYDOWN = 0x0104;
inline constexpr unsigned WM_SYSKEYUP = 0x0105;
inline constexpr unsigned WM_SYSCHAR = 0x0106;
inline constexpr unsigned WM_SYSDEADCHAR = 0x0107;
inline constexpr unsigned WM_KEYLAST = 0x0108;

inline constexpr unsigned WM_INITDIALOG = 0x0110;
// wParam is the id; lParam holds the control (0 for a menu) and, in the high word, the code.
inline constexpr unsigned WM_COMMAND = 0x0111;
inline constexpr unsigned WM_SYSCOMMAND = 0x0112;
// wParam is the timer's id. A nonzero lParam means that DispatchMessage calls the timer's
// procedure and the window does not see the message.
inline constexpr unsigned WM_TIMER = 0x0113;
// wParam is an SB_ code; lParam holds the position and, in the high word, the bar control or 0.
inline constexpr unsigned WM_HSCROLL = 0x0114;
inline constexpr unsigned WM_VSCROLL = 0x0115;
inline constexpr unsigned WM_INITMENU = 0x0116;
inline constexpr unsigned WM_INITMENUPOPUP = 0x0117;
inline constexpr unsigned WM_MENUSELECT = 0x011F;
inline constexpr unsigned WM_MENUCHAR = 0x0120;
inline constexpr unsigned WM_ENTERIDLE = 0x0121;

// As with the keys, this range decides what counts as mouse input, and its first name has the
// value of WM_MOUSEMOVE.
inline constexpr unsigned WM_MOUSEFIRST = 0x0200;
inline constexpr unsigned WM_MOUSEMOVE = 0x0200;
// Each button has down, up and double-click in that order, so the same event of the next button is
// 3 higher: 0x0201 left, 0x0204 right, 0x0207 middle.
inline constexpr unsigned WM_LBUTTONDOWN = 0x0201;
inline constexpr unsigned WM_LBUTTONUP = 0x0202;
inline constexpr unsigned WM_LBUTTONDBLCLK = 0x0203;
inline constexpr unsigned WM_RBUTTONDOWN = 0x0204;
inline constexpr unsigned WM_RBUTTONUP = 0x0205;
inline constexpr unsigned WM_RBUTTONDBLCLK = 0x0206;
inline constexpr unsigned WM_MBUTTONDOWN = 0x0207;
inline constexpr unsigned WM_MBUTTONUP = 0x0208;
inline constexpr unsigned WM_MBUTTONDBLCLK = 0x0209;
// wParam is the signed number of lines to scroll down; lParam the pointer on the screen. The
// default procedure works the window's vertical scroll bar, or asks the parent if there is none.
inline constexpr unsigned WM_MOUSEWHEEL = 0x020A;
// The range has to reach the wheel message, or track_input would dispatch the wheel instead of
// giving it to its callback.
inline constexpr unsigned WM_MOUSELAST = 0x020A;
inline constexpr unsigned WM_PARENTNOTIFY = 0x0210;

inline constexpr unsigned WM_MDICREATE = 0x0220;
inline constexpr unsigned WM_MDIDESTROY = 0x0221;
inline constexpr unsigned WM_MDIACTIVATE = 0x0222;
inline constexpr unsigned WM_MDIRESTORE = 0x0223;
inline constexpr unsigned WM_MDINEXT = 0x0224;
inline constexpr unsigned WM_MDIMAXIMIZE = 0x0225;
inline constexpr unsigned WM_MDITILE = 0x0226;
inline constexpr unsigned WM_MDICASCADE = 0x0227;
inline constexpr unsigned WM_MDIICONARRANGE = 0x0228;
inline constexpr unsigned WM_MDIGETACTIVE = 0x0229;
// The numbers are hexadecimal, so this does not directly follow 0x0229: 0x022A to 0x022F lie
// between.
inline constexpr unsigned WM_MDISETMENU = 0x0230;

inline constexpr unsigned WM_CUT = 0x0300;
inline constexpr unsigned WM_COPY = 0x0301;
inline constexpr unsigned WM_PASTE = 0x0302;
inline constexpr unsigned WM_CLEAR = 0x0303;
inline constexpr unsigned WM_UNDO = 0x0304;
// Private messages count up from here. They must stay below 0xC000, where RegisterWindowMessage
// starts handing out numbers.
inline constexpr unsigned WM_USER = 0x0400;

// WM_SIZE
inline constexpr int SIZE_RESTORED = 0;
// These values come in wParam. A minimized window reports its size too, so a handler that lays out
// its contents should look at this before using the size.
inline constexpr int SIZE_MINIMIZED = 1;
inline constexpr int SIZE_MAXIMIZED = 2;

// WM_ACTIVATE and WM_MOUSEACTIVATE
inline constexpr int WA_INACTIVE = 0;
inline constexpr int WA_ACTIVE = 1;
inline constexpr int WA_CLICKACTIVE = 2;
inline constexpr int MA_ACTIVATE = 1;
// The two codes that end in EAT also discard the click that caused the question; the other two let
// it through to the window.
inline constexpr int MA_ACTIVATEANDEAT = 2;
inline constexpr int MA_NOACTIVATE = 3;
inline constexpr int MA_NOACTIVATEANDEAT = 4;

// wParam of the mouse messages
inline constexpr unsigned MK_LBUTTON = 0x01;
inline constexpr unsigned MK_RBUTTON = 0x02;
inline constexpr unsigned MK_SHIFT = 0x04;
inline constexpr unsigned MK_CONTROL = 0x08;
inline constexpr unsigned MK_MBUTTON = 0x10;

// The high word of lParam in the key messages
inline constexpr unsigned KF_ALTDOWN = 0x2000;
inline constexpr unsigned KF_REPEAT = 0x4000;
inline constexpr unsigned KF_UP = 0x8000;

// WM_CTLCOLOR
inline constexpr int CTLCOLOR_MSGBOX = 0;
inline constexpr int CTLCOLOR_EDIT = 1;
inline constexpr int CTLCOLOR_LISTBOX = 2;
inline constexpr int CTLCOLOR_BTN = 3;
inline constexpr int CTLCOLOR_DLG = 4;
inline constexpr int CTLCOLOR_SCROLLBAR = 5;
inline constexpr int CTLCOLOR_STATIC = 6;

// WM_NCHITTEST
inline constexpr int HTERROR = -2;
// The negative codes must be kept in a signed type; compared as unsigned they would be larger than
// every other code.
inline constexpr int HTTRANSPARENT = -1;
inline constexpr int HTNOWHERE = 0;
inline constexpr int HTCLIENT = 1;
inline constexpr int HTCAPTION = 2;
inline constexpr int HTSYSMENU = 3;
inline constexpr int HTSIZE = 4;
inline constexpr int HTMENU = 5;
inline constexpr int HTHSCROLL = 6;
inline constexpr int HTVSCROLL = 7;
inline constexpr int HTMINBUTTON = 8;
inline constexpr int HTMAXBUTTON = 9;
// The eight sizing edges and corners are consecutive, from 10 to 17, so a range test from HTLEFT
// to HTBOTTOMRIGHT finds them all. HTBORDER lies just outside, being a border that does not size.
inline constexpr int HTLEFT = 10;
inline constexpr int HTRIGHT = 11;
inline constexpr int HTTOP = 12;
inline constexpr int HTTOPLEFT = 13;
inline constexpr int HTTOPRIGHT = 14;
inline constexpr int HTBOTTOM = 15;
inline constexpr int HTBOTTOMLEFT = 16;
inline constexpr int HTBOTTOMRIGHT = 17;
inline constexpr int HTBORDER = 18;

// WM_SYSCOMMAND. The low four bits of wParam are the system's own: mask with SC_MASK.
inline constexpr unsigned SC_MASK = 0xFFF0;
inline constexpr unsigned SC_SIZE = 0xF000;
// A wParam of 0xF012 is still a move: 0xF012 & SC_MASK = 0xF010. Compared unmasked, it would match
// no command here.
inline constexpr unsigned SC_MOVE = 0xF010;
inline constexpr unsigned SC_MINIMIZE = 0xF020;
inline constexpr unsigned SC_MAXIMIZE = 0xF030;
inline constexpr unsigned SC_NEXTWINDOW = 0xF040;
inline constexpr unsigned SC_PREVWINDOW = 0xF050;
inline constexpr unsigned SC_CLOSE = 0xF060;
inline constexpr unsigned SC_VSCROLL = 0xF070;
inline constexpr unsigned SC_HSCROLL = 0xF080;
inline constexpr unsigned SC_MOUSEMENU = 0xF090;
inline constexpr unsigned SC_KEYMENU = 0xF100;
inline constexpr unsigned SC_RESTORE = 0xF120;
inline constexpr unsigned SC_TASKLIST = 0xF130;

// WM_GETDLGCODE
inline constexpr unsigned DLGC_WANTARROWS = 0x0001;
inline constexpr unsigned DLGC_WANTTAB = 0x0002;
inline constexpr unsigned DLGC_WANTALLKEYS = 0x0004;
// This is the same bit as DLGC_WANTALLKEYS, so whoever reads the answer cannot tell which of the
// two was meant.
inline constexpr unsigned DLGC_WANTMESSAGE = 0x0004;
inline constexpr unsigned DLGC_HASSETSEL = 0x0008;
// The codes are bits to be combined: a default push button answers with DLGC_BUTTON as well,
// giving 0x2010.
inline constexpr unsigned DLGC_DEFPUSHBUTTON = 0x0010;
inline constexpr unsigned DLGC_UNDEFPUSHBUTTON = 0x0020;
inline constexpr unsigned DLGC_RADIOBUTTON = 0x0040;
inline constexpr unsigned DLGC_WANTCHARS = 0x0080;
inline constexpr unsigned DLGC_STATIC = 0x0100;
inline constexpr unsigned DLGC_BUTTON = 0x2000;

using WNDPROC = LRESULT (*)(HWND, unsigned, WPARAM, LPARAM);

// The queue fills this record by position, so the order of the fields must stay as it is.
struct MSG {
    // Empty for WM_QUIT, for messages from PostAppMessage and for timers without a window.
    // DispatchMessage drops such a message unless it is a timer with a procedure.
    HWND hwnd{};
    unsigned message = WM_NULL;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    // A count of milliseconds in 32 bits, which wraps after about 49.7 days. Compare two times by
    // unsigned subtraction, not by which is larger.
    uint32_t time = 0;
    // The pointer's place when the message was stamped, which may differ from where it is when the
    // message is handled.
    POINT pt{};
};

// WM_NCCREATE and WM_CREATE. Only -1 from WM_CREATE, or 0 from WM_NCCREATE, refuses the window.
struct CREATESTRUCT {
    void* lpCreateParams = nullptr;
    HINSTANCE hInstance{};
    HMENU hMenu{};
    HWND hwndParent{};
    // Height comes before width, and y before x, the reverse of WINDOWPOS. Values given by
    // position are easily swapped, and the compiler will not notice, as all four are int.
    int cy = 0;
    int cx = 0;
    int y = 0;
    int x = 0;
    uint32_t style = 0;
    // Both names are views that own no text. A handler that needs one later must copy it, and
    // neither view promises a closing zero.
    std::string_view lpszName;
    std::string_view lpszClass;
    uint32_t dwExStyle = 0;
};

// WM_WINDOWPOSCHANGING and WM_WINDOWPOSCHANGED
struct WINDOWPOS {
    // While the change is still pending, in WM_WINDOWPOSCHANGING, the receiver may alter these
    // fields to change the outcome. By WM_WINDOWPOSCHANGED they only report it.
    HWND hwnd{};
    HWND hwndInsertAfter{};
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    // The flags say which of the other fields count; a change that keeps the position, for
    // example, leaves x and y without meaning.
    unsigned flags = 0;
};

// WM_GETMINMAXINFO
struct MINMAXINFO {
    // In the three sizes x is a width and y a height; only ptMaxPosition is a place. The receiver
    // changes the fields it cares about and leaves the rest as they came.
    POINT ptMaxSize{};
    POINT ptMaxPosition{};
    POINT ptMinTrackSize{};
    POINT ptMaxTrackSize{};
};

} // namespace kv
