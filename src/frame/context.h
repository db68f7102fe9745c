// The environment's state, which the frame hands to every painter it opens and which the painters
// pass back on each call of the frame's services.
//
// There is one context for the environment. It owns the development object manager, its compiler and
// its run context, and the painters' shared database connection; the frame owns the context.
// Painters keep no copy of what it holds: after any call that may pump messages they read it again.
#pragma once

#include "compiler/compiler.h"
#include "platform/gdi/font.h"
#include "platform/types.h"

#include <array>
#include <cstdint>
#include <memory>

namespace kv {

struct DbiSession;
struct FnToolbar;
struct FnWindowContext;
struct ObContext;
struct PaCurrentApplication;
struct PlObjectRequest;
struct PlSourcePlugin;
struct RtContext;

// The environment's fonts by number, as SYS_GET_FONT takes them.
enum class SysFontNumber : int {
    Dialog = 8, // dialogs and the status line
    Sheet = 13, // the painters' toolbars, boxes and the text metrics of their layout
};

// The default fonts of a new table's columns, as the database painter offers them.
enum class SysTableFont : int { Data, Heading, Label };
inline constexpr int sys_table_font_count = 3;

struct SysPainterContext {
    SysPainterContext();
    ~SysPainterContext();
    SysPainterContext(const SysPainterContext&) = delete;
    SysPainterContext& operator=(const SysPainterContext&) = delete;

    // The frame's windows
    HWND frame;
    HWND mdi_client;
    HINSTANCE module;                   // the environment's own: string 150 is the idle status text
    HACCEL accelerators;                // the frame's current table, for message loops of painters
    bool mdi_system_keys = true;        // Ctrl+F4 and Ctrl+F6 apply in those loops too
    std::shared_ptr<FnToolbar> toolbar; // the frame's bars, for the FN_TOOL functions

    // The development object manager, its compiler and its run context. Declared in the order in
    // which they are made, so that they go in the reverse one.
    std::unique_ptr<ObContext> ob_context;
    CmContextPtr compiler;
    std::unique_ptr<RtContext> runtime;        // RT_INIT of ob_context; the debugger's
    FnWindowContext* window_context = nullptr; // the runtime's window layer
    RtContext* run = nullptr;                  // the application's run, while one is in progress

    // The painters' shared connection; only signing on and off changes it.
    std::unique_ptr<DbiSession> connection;
    std::int32_t connection_uses = 0;
    // Of those uses, the ones that compiles hold; each is given back when its compile ends.
    std::int32_t compile_signons = 0;

    // lmi_change_count when the sheets were last told of what the libraries hold.
    std::uint64_t library_changes_told = 0;

    // The current application: none until one is chosen or restored from the profile.
    std::shared_ptr<PaCurrentApplication> application;
    // The source-management plug-in that the libraries are checked in and out through, if any.
    std::shared_ptr<PlSourcePlugin> plugin;

    // Metrics and fonts. The system font's cell is fixed, so units convert the same everywhere.
    SIZE system_font_cell{8, 16};
    LOGFONT dialog_font;
    LOGFONT sheet_font;
    std::array<LOGFONT, sys_table_font_count> table_fonts;

    // While an object dialog tells the frame what it opened, saved or deleted (message 1033), the
    // object it names. It belongs to the dialog, and is cleared again when the message returns.
    const PlObjectRequest* notice = nullptr;
};

// The fonts and metrics that a context starts with.
void sys_init_context_fonts(SysPainterContext& context);

} // namespace kv
