// The message boxes that the model shows, all captioned "Database".
#pragma once

#include "platform/types.h"

#include <string_view>

namespace kv {

struct DbiSession;

void pdt_database_error(HWND owner, std::string_view text);
// The session's message text, as the driver left it.
void pdt_session_error(HWND owner, const DbiSession& session);
// True for OK.
bool pdt_ask_ok_cancel(HWND owner, std::string_view text);

} // namespace kv
