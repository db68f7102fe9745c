// Windows: their life, family, data, text, place and state. Every call takes a stale handle and
// fails cleanly. Any call that sends a message may destroy any window.
#pragma once

#include "platform/user/messages.h"
#include "platform/user/styles.h"

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace kv {

inline constexpr int CW_USEDEFAULT = -32768;

// What a child passes for `menu`.
constexpr HMENU child_id(int id)
{
    return HMENU{static_cast<uint16_t>(id)};
}

HWND CreateWindowEx(uint32_t ex_style, std::string_view class_name, std::string_view text, uint32_t style, int x, int y,
    int width, int height, HWND parent, HMENU menu = {}, HINSTANCE instance = {}, void* param = nullptr);
HWND CreateWindow(std::string_view class_name, std::string_view text, uint32_t style, int x, int y, int width,
    int height, HWND parent, HMENU menu = {}, HINSTANCE instance = {}, void* param = nullptr);

bool DestroyWindow(HWND window);
bool IsWindow(HWND window);

LRESULT SendMessage(HWND window, unsigned message, WPARAM wParam = 0, LPARAM lParam = 0);
bool PostMessage(HWND window, unsigned message, WPARAM wParam = 0, LPARAM lParam = 0);
LRESULT DefWindowProc(HWND window, unsigned message, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProc(WNDPROC procedure, HWND window, unsigned message, WPARAM wParam, LPARAM lParam);
// Sends WM_COMMAND with the control's id and this code to its parent.
LRESULT notify_parent(HWND control, int code);

// Family

inline constexpr int GW_HWNDFIRST = 0;
inline constexpr int GW_HWNDLAST = 1;
inline constexpr int GW_HWNDNEXT = 2;
inline constexpr int GW_HWNDPREV = 3;
inline constexpr int GW_OWNER = 4;
inline constexpr int GW_CHILD = 5;

HWND GetDesktopWindow();
// A child's parent, a pop-up's owner, otherwise none.
HWND GetParent(HWND window);
HWND SetParent(HWND window, HWND new_parent);
HWND GetWindow(HWND window, int relation);
HWND GetTopWindow(HWND parent);
HWND GetLastActivePopup(HWND owner);
bool IsChild(HWND ancestor, HWND window);
// The window itself, or its ancestor that lies on the desktop.
HWND top_level_window(HWND window);
// Front to back; with no parent, the top-level windows.
std::vector<HWND> child_windows(HWND parent);
// Children, their children and so on, each parent before its own.
std::vector<HWND> descendant_windows(HWND parent);
// An empty class name or title matches any.
HWND FindWindow(std::string_view class_name, std::string_view title);
HWND GetDlgItem(HWND parent, int id);
int GetDlgCtrlID(HWND window);
HWND WindowFromPoint(POINT on_screen);
// Hidden and disabled children count; the parent itself if no child is there.
HWND ChildWindowFromPoint(HWND parent, POINT in_client);

// Data. Every offset in the class's extra bytes is a pointer-wide slot of its own.

inline constexpr int GWL_WNDPROC = -4;
inline constexpr int GWW_HINSTANCE = -6;
inline constexpr int GWW_HWNDPARENT = -8;
inline constexpr int GWW_ID = -12;
inline constexpr int GWL_STYLE = -16;
inline constexpr int GWL_EXSTYLE = -20;

LPARAM GetWindowLong(HWND window, int index);
LPARAM SetWindowLong(HWND window, int index, LPARAM value);
uint16_t GetWindowWord(HWND window, int index);
uint16_t SetWindowWord(HWND window, int index, uint16_t value);
uint32_t window_style(HWND window);
// Sets GWL_WNDPROC and gives the procedure it replaces.
WNDPROC subclass_window(HWND window, WNDPROC procedure);

bool SetProp(HWND window, std::string_view name, LPARAM value);
LPARAM GetProp(HWND window, std::string_view name);
LPARAM RemoveProp(HWND window, std::string_view name);

// A window owns at most one record of each type, until after WM_NCDESTROY. A procedure that holds
// the pointer keeps the record alive even if the window is destroyed under it.
void set_window_record(HWND window, const std::type_info& type, std::shared_ptr<void> record);
std::shared_ptr<void> window_record(HWND window, const std::type_info& type);

template <class T>
void set_window_record(HWND window, std::shared_ptr<T> record)
{
    set_window_record(window, typeid(T), std::move(record));
}

template <class T>
std::shared_ptr<T> window_record(HWND window)
{
    return std::static_pointer_cast<T>(window_record(window, typeid(T)));
}

// Text

void SetWindowText(HWND window, std::string_view text);
std::string GetWindowText(HWND window);
int GetWindowTextLength(HWND window);

// As the room of WM_GETTEXT, this promises a buffer for all that WM_GETTEXTLENGTH has just told.
inline constexpr WPARAM room_for_whole_text = 0xFFFF;
// Fills the buffer of a WM_GETTEXT and gives that message's result.
LRESULT answer_get_text(std::string_view text, WPARAM room, LPARAM buffer);

// Place

inline constexpr unsigned SWP_NOSIZE = 0x0001;
inline constexpr unsigned SWP_NOMOVE = 0x0002;
inline constexpr unsigned SWP_NOZORDER = 0x0004;
inline constexpr unsigned SWP_NOREDRAW = 0x0008;
inline constexpr unsigned SWP_NOACTIVATE = 0x0010;
inline constexpr unsigned SWP_FRAMECHANGED = 0x0020;
inline constexpr unsigned SWP_DRAWFRAME = SWP_FRAMECHANGED;
inline constexpr unsigned SWP_SHOWWINDOW = 0x0040;
inline constexpr unsigned SWP_HIDEWINDOW = 0x0080;
inline constexpr unsigned SWP_NOCOPYBITS = 0x0100;
inline constexpr unsigned SWP_NOOWNERZORDER = 0x0200;

inline constexpr HWND HWND_TOP{0};
inline constexpr HWND HWND_BOTTOM{1};
inline constexpr HWND HWND_TOPMOST{0xFFFF};
inline constexpr HWND HWND_NOTOPMOST{0xFFFE};
// For SendMessage and PostMessage: every top-level window.
inline constexpr HWND HWND_BROADCAST{0xFFFF};

bool SetWindowPos(HWND window, HWND insert_after, int x, int y, int width, int height, unsigned flags);
bool MoveWindow(HWND window, int x, int y, int width, int height, bool repaint = true);
bool BringWindowToTop(HWND window);
RECT GetWindowRect(HWND window);
RECT GetClientRect(HWND window);
// The window's rectangle in its parent's client coordinates, as MoveWindow takes it.
RECT window_rect_in_parent(HWND window);
// The same for the place that a minimized or maximized window returns to.
RECT restored_rect(HWND window);
void ClientToScreen(HWND window, POINT& point);
void ScreenToClient(HWND window, POINT& point);
// No window stands for the screen.
POINT map_point(HWND from, HWND to, POINT point);
RECT map_rect(HWND from, HWND to, RECT rect);
// Grows a client rectangle into the window's.
void AdjustWindowRect(RECT& rect, uint32_t style, bool has_menu);
void AdjustWindowRectEx(RECT& rect, uint32_t style, bool has_menu, uint32_t ex_style);

// State

inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOWMINIMIZED = 2;
inline constexpr int SW_SHOWMAXIMIZED = 3;
inline constexpr int SW_MAXIMIZE = 3;
inline constexpr int SW_SHOWNOACTIVATE = 4;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_MINIMIZE = 6;
inline constexpr int SW_SHOWMINNOACTIVE = 7;
inline constexpr int SW_SHOWNA = 8;
inline constexpr int SW_RESTORE = 9;

// Tells whether the window was visible before. A pop-up with neither caption nor sizing frame
// that is shown without activation is a drop-down, until it is activated: the desktop keeps it in
// front and leaves the keyboard where it is.
bool ShowWindow(HWND window, int command);
bool IsWindowVisible(HWND window);
bool IsIconic(HWND window);
bool IsZoomed(HWND window);
// Lines up the minimized children; gives the height that they take.
int ArrangeIconicWindows(HWND parent);
// Tells whether the window was disabled before.
bool EnableWindow(HWND window, bool enable);
bool IsWindowEnabled(HWND window);

} // namespace kv
