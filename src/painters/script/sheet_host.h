// How the script painter's sheets are made: by the frame, or, where there is no frame, by a host
// that stands in for it. The host makes the window, calls PS_MAINWND with WM_CREATE and the context,
// and keeps the sheet's menu.
#pragma once

#include "frame/sheets.h"

#include <functional>

namespace kv {

struct PsSheetHost {
    std::function<HWND(SysPainterContext&, const SysSheetDescription&)> create_sheet;
    std::function<HMENU(SysPainterContext&, HWND)> sheet_menu;
};

// An empty host brings back the frame.
void ps_set_sheet_host(PsSheetHost host);
HWND ps_create_sheet_window(SysPainterContext& context, const SysSheetDescription& description);
HMENU ps_sheet_menu(SysPainterContext& context, HWND sheet);

} // namespace kv
