// Checking a text against a column, and telling the parent and the user when it fails. Rows are indexes.
#pragma once

#include "gf/definition/instance.h"
#include "gf/definition/item.h"

namespace kv {

struct GfParsedText {
    bool accepted = true;        // the cell may be left, or the import go on
    std::optional<GfItem> value; // nothing when the text was refused or skipped; a null item for no text
};

// Checks type, length and rule, and with an edit style also its code table and `required`.
GfParsedText gf_parse_item_text(
    GfInstance& instance, const GfText& text, int32_t row, int column, const GfEditStyle* style = nullptr);

} // namespace kv
