// Where a finished document goes: into a file for the printer "PDF", otherwise to a print queue.
#pragma once

#include "platform/gdi/printer.h"

namespace kv {

// Gives what went wrong, in words for the user, or nothing.
std::optional<std::string> deliver_document(const DEVMODE& mode, std::string_view name, std::string_view pdf);

} // namespace kv
