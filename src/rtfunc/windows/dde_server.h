// A runtime window's side of the DDE protocol.
#pragma once

#include "rtfunc/windows/events.h"

namespace kv {

// For the messages WM_DDE_INITIATE to WM_DDE_EXECUTE.
FnAnswer fn_dde_on_message(const FnEntryRef& window, FnMessage message);
// Ends the conversations of a window that is closing.
void fn_dde_terminate_clients(const FnEntryRef& window);

} // namespace kv
