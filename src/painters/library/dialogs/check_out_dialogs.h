// The dialogs of check-out: the current user's id, and the status of the entries checked out.
#pragma once

#include "platform/types.h"

#include <string>
#include <vector>

namespace kv {

struct SysPainterContext;

// Asks for the current user's id and keeps it in the profile; false on Cancel.
bool pl_set_user_id_dialog(SysPainterContext& context, HWND owner);

// The lines of the status list: for each entry checked out of a library of the search path, by that
// user or by anyone when `user` is empty.
std::vector<std::string> pl_check_out_status(SysPainterContext& context, std::string_view user);
void pl_check_out_status_dialog(SysPainterContext& context, HWND owner);

} // namespace kv
