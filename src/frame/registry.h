// The painters that the environment has. Each painter library registers its create entries, and the
// button of its painter bar, when the program starts; the frame and the other painters reach a
// painter only through here, so that no library links against a painter above it.
//
// A painter that is not registered is not on the bar; opening it fails with a box that says so.
#pragma once

#include "frame/context.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

// A painter's create entry, such as PW_CREATE: (the window of the sheet that opens it, or none; a
// kind or mode; a second value; what to open, of the type that entry takes, or null; the context).
// The request belongs to the caller and lives for the call only. Answers the new sheet, or none.
using SysCreateEntry = HWND (*)(HWND caller, int mode, LPARAM value, const void* request, SysPainterContext& context);

struct SysPainterEntry {
    std::string name; // "PW_CREATE"
    SysCreateEntry create = nullptr;
};

// A painter command (1000 to 1034) that opens a painter from the painter bar, the menus and
// message 1031. The entry is called with (frame, mode, 0, a PlObjectRequest or null, context).
struct SysPainterButton {
    int command = 0;
    std::string entry; // the registered entry that opens it
    int mode = 0;
    std::string label;   // "Window": under the bar's picture and in the Painters menu
    std::string picture; // a stock picture, "Window!"
    std::string help;    // the status line's text while the button is held
};

void sys_register_painter_entry(SysPainterEntry entry);
void sys_register_painter_button(SysPainterButton button);

// Null when no painter registered that name.
SysCreateEntry sys_find_painter_entry(std::string_view name);
const SysPainterButton* sys_find_painter_button(int command);
// In the order of their commands.
std::vector<SysPainterButton> sys_painter_buttons();

// Opens a painter through its entry. When none is registered under that name, says so in a box and
// answers none.
HWND SYS_OPEN_PAINTER(
    SysPainterContext& context, std::string_view entry, HWND caller, int mode, LPARAM value, const void* request);
// Opens the painter of a painter command, on the object of the request if there is one.
HWND sys_open_painter_command(SysPainterContext& context, int command, const struct PlObjectRequest* request);

// A painter's dialog that gives the frame a text: the Gridform painter's Function for Toolbar dialog
// ("PGFTOOLFUNCTIONDLG") and the display-format dialog that lets the user choose the type as well
// ("SHFORMATDLG"), with which the user makes buttons of the painter bar. Each answers the chosen
// text, or nothing after Cancel.
using SysTextPicker = std::function<std::optional<std::string>(HWND owner, SysPainterContext& context)>;
void sys_register_text_picker(std::string name, SysTextPicker picker);
// Empty when none is registered under that name.
SysTextPicker sys_find_text_picker(std::string_view name);

// How the environment signs on for a compile whose embedded SQL needs a session: with the current
// database settings, asking the user nothing. Registered by the painters' shared routines, since the
// connection is theirs; without it a compile has only the connection that a painter holds open.
struct SysCompileSignon {
    std::function<bool(SysPainterContext&)> sign_on; // true when a connection is current afterwards
    std::function<void(SysPainterContext&)> sign_off;
};
void sys_register_compile_signon(SysCompileSignon signon);
// Empty functions when none is registered.
const SysCompileSignon& sys_compile_signon();

// Forgets every registration; for tests.
void sys_clear_painter_registry();

} // namespace kv
