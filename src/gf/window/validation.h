// Checking a text against a column, and telling the parent and the user when it fails. Rows are indexes.
#pragma once

#include "gf/data/window_services.h"

namespace kv {

// Checks type, length and rule, and with an edit style also its code table and `required`.
GfParsedText gf_parse_item_text(
    GfInstance& instance, const GfText& text, int32_t row, int column, const GfEditStyle* style = nullptr);

// Takes a text as the criteria of a cell in query mode. False when it is refused.
bool gf_set_criteria_from_text(GfInstance& instance, std::string_view text, int column, int32_t row);

} // namespace kv
