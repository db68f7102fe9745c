// Where input goes (activation, focus, capture), the keys' state, the pointer and the caret.
#pragma once

#include "platform/display/keys.h"
#include "platform/types.h"

namespace kv {

// The setters give the window that had the role before.
HWND GetActiveWindow();
HWND SetActiveWindow(HWND window);
HWND GetFocus();
HWND SetFocus(HWND window);
HWND GetCapture();
HWND SetCapture(HWND window);
void ReleaseCapture();

// As of the last input message taken from the queue: negative while down, odd while toggled.
int GetKeyState(int key);
// As of now.
int GetAsyncKeyState(int key);
bool is_key_down(int key);
// Whether a WM_SYSKEYDOWN's key asks for the popup of what has the focus, as the right button does:
// Shift+F10, or the context key, which comes as a system key for that.
bool is_popup_key(WPARAM key);
// What the key types on a US keyboard, or 0.
char us_character(int key, bool shifted);
unsigned GetDoubleClickTime();

inline constexpr int IDC_ARROW = 32512;
inline constexpr int IDC_IBEAM = 32513;
inline constexpr int IDC_WAIT = 32514;
inline constexpr int IDC_CROSS = 32515;
inline constexpr int IDC_UPARROW = 32516;
inline constexpr int IDC_SIZE = 32640;
inline constexpr int IDC_ICON = 32641;
inline constexpr int IDC_SIZENWSE = 32642;
inline constexpr int IDC_SIZENESW = 32643;
inline constexpr int IDC_SIZEWE = 32644;
inline constexpr int IDC_SIZENS = 32645;

// With no instance, one of the IDC_ cursors; otherwise the module's resource.
HCURSOR LoadCursor(HINSTANCE instance, int id);
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();

// Shows the hourglass for a scope.
class WaitCursor {
public:
    WaitCursor()
        : previous_(SetCursor(LoadCursor({}, IDC_WAIT)))
    {
    }
    ~WaitCursor() { SetCursor(previous_); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    HCURSOR previous_;
};

// Counts up or down; the pointer shows while the count is not negative.
int ShowCursor(bool show);

// Shows the hourglass for a scope, and the pointer with it, even where it was hidden.
class ShownWaitCursor {
public:
    ShownWaitCursor() { ShowCursor(true); }
    ~ShownWaitCursor() { ShowCursor(false); }
    ShownWaitCursor(const ShownWaitCursor&) = delete;
    ShownWaitCursor& operator=(const ShownWaitCursor&) = delete;

private:
    WaitCursor hourglass_;
};

POINT GetCursorPos();
void SetCursorPos(int x, int y);
// Keeps reported positions inside a screen rectangle; null lifts the limit.
void ClipCursor(const RECT* bounds);

// There is one caret. It starts hidden, and hiding nests.
void CreateCaret(HWND window, HBITMAP shape, int width, int height);
void DestroyCaret();
void SetCaretPos(int x, int y);
POINT GetCaretPos();
void ShowCaret(HWND window);
void HideCaret(HWND window);

} // namespace kv
