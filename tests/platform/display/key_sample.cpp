// The window that key_test.sh types into from outside. It prints each key message it gets, a line each: the
// message, the key or character in hexadecimal, and "repeat" for a key that was already down.

#include "platform/user/input.h"
#include "platform/user/message_queue.h"
#include "platform/user/system.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"

#include <cstdio>
#include <fmt/core.h>

using namespace kv;

namespace {

const char* name_of(unsigned message)
{
    switch (message) {
    case WM_KEYDOWN:
        return "down";
    case WM_KEYUP:
        return "up";
    case WM_SYSKEYDOWN:
        return "sysdown";
    case WM_SYSKEYUP:
        return "sysup";
    case WM_CHAR:
        return "char";
    case WM_SYSCHAR:
        return "syschar";
    default:
        return nullptr;
    }
}

LRESULT procedure(HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    if (const char* name = name_of(message)) {
        const bool again = message != WM_KEYUP && message != WM_SYSKEYUP && (HIWORD(lParam) & KF_REPEAT);
        fmt::print("{} {:02X}{}\n", name, wParam, again ? " repeat" : "");
        std::fflush(stdout);
        return 0;
    }
    if (message == WM_SETFOCUS) {
        fmt::print("ready\n");
        std::fflush(stdout);
    }
    if (message == WM_DESTROY)
        PostQuitMessage(0);
    return DefWindowProc(window, message, wParam, lParam);
}

} // namespace

int main()
{
    RegisterClass({.lpfnWndProc = procedure,
        .hCursor = LoadCursor({}, IDC_ARROW),
        .hbrBackground = HBRUSH{COLOR_WINDOW + 1},
        .lpszClassName = "keys"});
    CreateWindow("keys", "Keys", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200, {});
    for (MSG message; GetMessage(message);) {
        TranslateMessage(message);
        DispatchMessage(message);
    }
}
