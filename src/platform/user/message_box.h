// Message boxes. When nobody can answer, the box is written to standard error and takes its
// default button.
#pragma once

#include "platform/types.h"

#include <functional>
#include <string_view>
#include <vector>

namespace kv {

inline constexpr unsigned MB_OK = 0x0000;
inline constexpr unsigned MB_OKCANCEL = 0x0001;
inline constexpr unsigned MB_ABORTRETRYIGNORE = 0x0002;
inline constexpr unsigned MB_YESNOCANCEL = 0x0003;
inline constexpr unsigned MB_YESNO = 0x0004;
inline constexpr unsigned MB_RETRYCANCEL = 0x0005;
inline constexpr unsigned MB_TYPEMASK = 0x000F;

inline constexpr unsigned MB_ICONHAND = 0x0010;
inline constexpr unsigned MB_ICONSTOP = MB_ICONHAND;
inline constexpr unsigned MB_ICONERROR = MB_ICONHAND;
inline constexpr unsigned MB_ICONQUESTION = 0x0020;
inline constexpr unsigned MB_ICONEXCLAMATION = 0x0030;
inline constexpr unsigned MB_ICONWARNING = MB_ICONEXCLAMATION;
inline constexpr unsigned MB_ICONASTERISK = 0x0040;
inline constexpr unsigned MB_ICONINFORMATION = MB_ICONASTERISK;
inline constexpr unsigned MB_ICONMASK = 0x00F0;

inline constexpr unsigned MB_DEFBUTTON1 = 0x0000;
inline constexpr unsigned MB_DEFBUTTON2 = 0x0100;
inline constexpr unsigned MB_DEFBUTTON3 = 0x0200;
inline constexpr unsigned MB_DEFMASK = 0x0F00;

inline constexpr unsigned MB_APPLMODAL = 0x0000;
inline constexpr unsigned MB_SYSTEMMODAL = 0x1000;
inline constexpr unsigned MB_TASKMODAL = 0x2000;

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// Gives the id of the button that was chosen.
int MessageBox(HWND owner, std::string_view text, std::string_view caption, unsigned type = MB_OK);

// The box as a window, which MessageBox opens when somebody is there to answer it.
int run_message_box(HWND owner, std::string_view text, std::string_view caption, unsigned type);

// The ids of a box's buttons, from left to right.
std::vector<int> message_box_buttons(unsigned type);
// The id of the button that Enter chooses in a box of this type.
int default_message_box_button(unsigned type);

// Sees every box before it shows. It gives a button's id to answer the box, or 0 to let it show.
using MessageBoxHook = std::function<int(std::string_view text, std::string_view caption, unsigned type)>;
void set_message_box_hook(MessageBoxHook hook);

} // namespace kv
