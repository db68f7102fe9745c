// Repeating value suppression: the columns and objects that show their value only where it differs from the row
// above, kept as the sparse names of the definition.
#pragma once

#include "painters/gridform/model.h"

#include <string>
#include <vector>

namespace kv {

struct DavPainterContext;

// What the list offers: every object outside the header, footer and summary bands that has a display name (a
// column's is its table column's name), in drawing order.
std::vector<std::string> dav_sparse_candidates(const DavGridformModel& model);

// The Specify Repeating Value Suppression List dialog; true when confirmed.
bool dav_edit_sparse(DavPainterContext& context);

// After objects or columns went: the sparse names keep only those still offered.
void dav_refresh_sparse(DavGridformModel& model);

} // namespace kv
