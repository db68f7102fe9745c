// Help for the painters' dialogs. The frame, which owns help, registers the handler when it starts; without
// one, asking for help says so.
#pragma once

#include "platform/types.h"

#include <functional>
#include <string_view>

namespace kv {

struct SysPainterContext;

using DavHelpHandler = std::function<void(const SysPainterContext* environment, std::string_view keyword)>;
void dav_register_help(DavHelpHandler handler);

void dav_help_for_dialog(const SysPainterContext* environment, HWND dialog, std::string_view keyword);

} // namespace kv
