// The application's one message queue, its timers and the descriptors it watches. Messages come
// out in this order: posted ones, WM_QUIT, input, WM_PAINT, WM_TIMER.
#pragma once

#include "platform/user/messages.h"

#include <functional>

namespace kv {

inline constexpr unsigned PM_NOREMOVE = 0;
inline constexpr unsigned PM_REMOVE = 1;
inline constexpr unsigned PM_NOYIELD = 2;

// Waits for a message; false for WM_QUIT, which is taken out and so ends only the innermost loop.
// `window` keeps to that window and its descendants, `first` and `last` to a range of messages.
// With no display, a wait that nothing could ever end gives WM_QUIT too.
bool GetMessage(MSG& message, HWND window = {}, unsigned first = 0, unsigned last = 0);
bool PeekMessage(MSG& message, HWND window, unsigned first, unsigned last, unsigned flags);
void WaitMessage();
// Posts the WM_CHAR or WM_SYSCHAR of a key-down.
bool TranslateMessage(const MSG& message);
LRESULT DispatchMessage(const MSG& message);
// Posts a message that has no window.
bool PostAppMessage(unsigned message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exit_code);
// The same name always gives the same message.
unsigned RegisterWindowMessage(std::string_view name);
uint32_t GetMessageTime();
POINT GetMessagePos();

using TIMERPROC = void (*)(HWND window, unsigned message, unsigned id, uint32_t time);

// Setting a window's timer again restarts it. With no window the id is chosen here. Gives the id,
// or 0 on failure.
unsigned SetTimer(HWND window, unsigned id, unsigned milliseconds, TIMERPROC procedure = nullptr);
bool KillTimer(HWND window, unsigned id);

// `on_ready` is called from inside GetMessage, PeekMessage and WaitMessage whenever the descriptor
// can be read or has been closed by its peer. It should read and post, not run scripts.
void watch_descriptor(int descriptor, std::function<void()> on_ready);
void unwatch_descriptor(int descriptor);

// True when nobody can work the windows: there is no display and no test driver. Boxes and
// dialogs then answer themselves.
bool is_unattended();

} // namespace kv
