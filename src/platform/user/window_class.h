// Window classes. Names ignore case and are shared by all modules.
#pragma once

#include "platform/user/messages.h"
#include "platform/user/styles.h"

#include <optional>
#include <string>

namespace kv {

struct WNDCLASS {
    unsigned style = 0;
    WNDPROC lpfnWndProc = nullptr;
    int cbClsExtra = 0;
    int cbWndExtra = 0;
    HINSTANCE hInstance{};
    HICON hIcon{};
    HCURSOR hCursor{};
    HBRUSH hbrBackground{}; // a brush, or a COLOR_ index plus one
    std::string lpszClassName;
};

inline constexpr int GCW_HBRBACKGROUND = -10;
inline constexpr int GCW_HCURSOR = -12;
inline constexpr int GCW_HICON = -14;
inline constexpr int GCW_HMODULE = -16;
inline constexpr int GCW_CBWNDEXTRA = -18;
inline constexpr int GCW_STYLE = -26;

// Fails for a name that is taken.
bool RegisterClass(const WNDCLASS& window_class);
// Fails while windows of the class exist.
bool UnregisterClass(std::string_view name, HINSTANCE instance = {});
std::optional<WNDCLASS> GetClassInfo(HINSTANCE instance, std::string_view name);
std::string GetClassName(HWND window);
uint16_t GetClassWord(HWND window, int index);
uint16_t SetClassWord(HWND window, int index, uint16_t value);

// The standard controls lie above the window manager. They hand over their registration when the
// library is loaded, and it runs with that of the system's own classes when the table is first used.
void set_standard_controls_registration(void (*register_controls)());

} // namespace kv
