// What query mode keeps for a window.
#pragma once

#include "gf/data/window_state.h"
#include "gf/definition/row_store.h"

namespace kv {

// The rows that are out of sight, and where the user stood in them: the data in query mode, otherwise the criteria.
struct GfParkedRows {
    std::shared_ptr<GfRowStore> rows; // null until query mode is first entered
    std::vector<bool> selected_ids;
    int32_t current_row = 0;
    int current_column = 0;
    GfPixels vscroll_pos = 0;
};

struct GfQueryState {
    GfParkedRows parked;
    std::shared_ptr<GfRowStore> dialog_rows; // what the criteria dialog was last left with
};

inline GfQueryState& gf_query_state(GfInstance& instance)
{
    if (!instance.view->query)
        instance.view->query = std::make_shared<GfQueryState>();
    return *instance.view->query;
}

} // namespace kv
