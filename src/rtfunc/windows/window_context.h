// All that the window layer and the built-ins keep for one run.
#pragma once

#include "interp/runtime.h"
#include "rtfunc/windows/address_tokens.h"
#include "rtfunc/windows/open_files.h"
#include "rtfunc/windows/posted_events.h"
#include "rtfunc/windows/registry.h"

namespace kv {

struct FnDdeState;
struct FnDrag;
struct FnMailLibrary;
struct FnMenuRegistry;
struct FnToolbar;

inline constexpr std::uint32_t default_dde_timeout = 10000;

struct FnIdleState {
    unsigned timer = 0;
    std::uint32_t last_input = 0;
    int seconds = 0;
};

struct FnWindowContext {
    // The run
    bool active = false; // from the application's start to its stop; attributes reach windows only then
    bool restart = false;
    bool events_suppressed = false;
    int message_loop_depth = 0;
    bool loop_is_ending = false; // the window that the innermost loop waits for has just gone
    int response_window_count = 0;
    std::uint32_t start_tick = 0;
    std::string command_line;
    HINSTANCE executable_instance;         // none in the environment
    std::optional<int> first_show_command; // of an executable's first window
    ObClassId application_class;
    ObInstanceRef application;
    ObInstanceRef message_object; // none when the application has no global "message"

    // Windows
    FnWindowRegistry registry;
    FnGdiCache gdi_cache;
    HWND current_window; // whose event is being dispatched
    HWND active_window;
    HWND mdi_client; // of the active window
    HACCEL active_accelerators;
    bool mnemonic_taken = false; // the last Alt+letter moved the focus, so it must not open a menu
    bool menu_popup = false;     // a menu's script runs because its drop-down is opening
    FnIdleState idle;
    FnPostedEvents posted_events;
    AddressTokens addresses;
    std::shared_ptr<FnMenuRegistry> menus;
    std::shared_ptr<FnToolbar> frame_toolbar;
    std::shared_ptr<FnDrag> drag; // set while something is being dragged
    FnEntryRef dropped;           // what was dragged, while the event of its drop runs

    // Built-ins
    std::uint32_t random_seed = 1;
    FnOpenFiles open_files;
    bool in_message_box = false;
    sys::PointerShape last_pointer{};
    std::uint32_t dde_timeout = default_dde_timeout; // milliseconds
    std::shared_ptr<FnDdeState> dde;
    std::shared_ptr<FnMailLibrary> mail;
};

inline FnWindowContext& fn_context(const RtContext& run)
{
    return *run.window_context;
}

// Gives the run its window layer and its built-ins, and takes them away again.
FnWindowContext& FN_INIT(RtContext& run);
void FN_UNINIT(RtContext& run);

// The built-ins, which lie above the window layer, register their routines here when the library is
// loaded; a run started without them raises an error at its first call of one.
void fn_register_builtins(RtBuiltins& builtins);

} // namespace kv
