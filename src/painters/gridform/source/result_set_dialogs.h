// The result set of a source without a SELECT (an external source or a stored procedure) described by hand, one
// row a column in an embedded Gridform: its name, type, length and decimal places.
#pragma once

#include "gf/definition/generate.h"
#include "platform/types.h"

#include <optional>
#include <vector>

namespace kv {

struct DavPainterContext;

inline constexpr int dav_max_result_rows = 1000;

// The Result Set Description dialog of New; nothing when cancelled.
std::optional<std::vector<GfColumnDescription>> dav_describe_result_set(HWND owner, DavPainterContext& context);

// The Modify Result Set Description dialog on the description of the definition being designed; true when it
// changed.
bool dav_modify_result_set(DavPainterContext& context);

} // namespace kv
