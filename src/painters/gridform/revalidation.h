// After the table's columns changed: columns follow their new numbers or go, and every expression that no
// longer verifies is commented out or dropped, with a warning that names it.
#pragma once

#include "painters/gridform/model.h"
#include "platform/types.h"

#include <string_view>
#include <vector>

namespace kv {

// `new_index` gives each old column's index in the new table, or -1 for one that is gone.
void dav_revalidate_definition(
    DavGridformModel& model, const std::vector<int>& new_index, HWND owner, std::string_view caption);

} // namespace kv
