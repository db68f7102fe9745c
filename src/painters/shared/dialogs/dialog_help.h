// Help for the painters' dialogs: the keyword's page, through the frame.
#pragma once

#include "platform/types.h"

#include <string_view>

namespace kv {

struct SysPainterContext;

void dav_help_for_dialog(const SysPainterContext* environment, HWND dialog, std::string_view keyword);

} // namespace kv
