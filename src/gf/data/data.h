// What a Gridform knows of its rows at run time. Their description is GfDefinition::table.
#pragma once

#include "gf/data/row_store.h"

namespace kv {

struct GfData {
    std::shared_ptr<GfRowStore> rows = std::make_shared<GfRowStore>(); // never null; the owner's while shared

    // The rows of the data clause, made by `rows`. The window moves them into the primary buffer when it is created.
    GfRows stored_rows;

    // Indexes into the primary buffer; -1 for none.
    int32_t current_row = -1;
    int32_t first_visible_row = -1;
    int32_t last_visible_row = -1;
    int32_t eval_row = -1; // the row that attributes are evaluated for

    bool more_rows_pending = false; // a retrieve as needed is not finished
    bool query_mode = false;
    bool query_sort = false;
    bool query_sort_by_name = false;

    int32_t primary_count() const { return static_cast<int32_t>(rows->primary.size()); }
};

} // namespace kv
