// What the data side asks of the editors, beyond what the window itself asks of them.
#pragma once

#include "gf/definition/instance.h"

namespace kv {

// The text of the in-place editor; nothing when there is none. Called only while GfWindowState::editing is set.
GfText gf_get_editor_text(GfInstance& instance);

// Takes a text as the criteria of a cell in query mode. False when it is refused. `row` is an index.
bool gf_set_criteria_from_text(GfInstance& instance, std::string_view text, int column, int32_t row);

} // namespace kv
