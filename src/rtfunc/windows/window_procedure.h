// The window procedure of every window that an application opens.
#pragma once

#include "rtfunc/windows/events.h"

namespace kv {

LRESULT FN_WINDOWWND(HWND window, unsigned message, WPARAM wParam, LPARAM lParam);

// What windows share with the controls that hold others or can be minimized.
FnAnswer fn_answer_ctlcolor(const FnEntry& parent, FnMessage message);
LRESULT fn_offer_to_vbx(const FnEntry& parent, FnMessage message);
void fn_close_dropdowns(const FnControlRecord& container);
void fn_paint_iconic_window(const FnEntry& entry, HDC dc);

// The command of a WM_SYSCOMMAND, without the bits that the platform keeps for itself.
constexpr unsigned system_command_of(FnMessage message)
{
    return message.wParam & 0xFFF0;
}

} // namespace kv
