// The Gridform control as other windows see it: its class, its styles, its messages and what it tells its parent.
// Rows and columns count from 1 here.
#pragma once

#include "gf/data/control_codes.h"
#include "gf/definition/handle.h"
#include "platform/user/messages.h"
#include "print/print.h"

#include <memory>
#include <string_view>

namespace kv {

// Created without a definition, a window of this class loads the one that its text names: "library(name)".
// The creation parameter is a GfInstance*, or null.
inline constexpr std::string_view gf_class_name = "kvgf030";

// On a pop-up Gridform: the handle of the window that gets its notifications, under gf_popup_control_id.
inline constexpr std::string_view gf_owner_property = "gfprop";
inline constexpr int gf_popup_control_id = 10;

inline constexpr uint32_t GFS_SPLIT = 0x0001;       // two panes side by side
inline constexpr uint32_t GFS_LIVE_SCROLL = 0x0002; // scrolls while the thumb is dragged
inline constexpr uint32_t GFS_LIST = 0x0004;        // the current row is the selected one
inline constexpr uint32_t GFS_DROPDOWN = 0x0010;    // the list of a drop-down column; implies GFS_LIST
inline constexpr uint32_t GFS_STAY_OPEN = 0x0020;   // such a list stays when the button is released

// For those who create the control by its class name. Harmless to repeat.
void gf_register_classes();

// The window shares the definition from now on. None for a null one. A definition serves one window only.
HWND GFCREATEWINDOW(std::string_view text, uint32_t style, const RECT& place, HWND parent, int id, GfHandle definition);

LRESULT GFWINPROC(HWND window, unsigned message, WPARAM wParam, LPARAM lParam);

// Answers the notification that is being handled. 0, or -5 for a bad window.
int GFSETRC(HWND window, int32_t code);

struct GfPrintRequest {
    PrpJobHandle job; // an open job to print into; without one the Gridform makes its own document
    HDC dc;           // that job's
    bool cancel_dialog = true;
};

} // namespace kv
