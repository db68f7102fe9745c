// The script painter's entries: PS_CREATE, the sheets' procedure, and the registration with the frame.
#pragma once

#include "painters/script/sheet.h"

namespace kv {

// (caller sheet, kind, caller kind, request, context). The request is a PsCreateRequest, or for a
// global function the PlObjectRequest that names it. Answers the sheet, or none.
HWND PS_CREATE(HWND caller, int kind, LPARAM caller_kind, const void* request, SysPainterContext& context);
LRESULT PS_MAINWND(HWND sheet, unsigned message, WPARAM wParam, LPARAM lParam);

// Registers PS_CREATE and the function painter's button with the frame, and the editor's class.
void ps_register_painter();

bool ps_can_close(PsSheet& sheet);

} // namespace kv
