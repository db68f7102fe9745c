// The block scanner finds where the blocks of an object's source begin and end, without
// understanding what they hold.
#pragma once

#include "objmgr/compiler_services.h"

#include <optional>
#include <string_view>
#include <vector>

namespace kv {

struct ObTrace;

// The blocks in text order. Nothing when the text is not a sequence of blocks; `failed_line` then
// gets the line of the block that was never closed, or else the line at which the scan stopped.
std::optional<std::vector<ScnBlock>> SCN_SOURCE(ObTrace* trace, std::string_view text, int* failed_line = nullptr);

// Writes the block grammar's tables to "scandump" when the trace asks for them. False on failure.
bool SCN_INIT(ObTrace* trace);

} // namespace kv
