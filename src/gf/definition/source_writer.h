// Writing a definition, its statement and its rows as source text.
#pragma once

#include "gf/definition/instance.h"

namespace kv {

// The statement with its host variables written out; nothing when there is no data source.
// With `merge`, the criteria and the order of query mode are in it.
GfText gf_get_select_text(GfInstance& instance, bool merge);

// "salary D, name A"
std::string gf_sort_text(const GfSortKeys& keys);

// "data(...) " for the rows of the primary buffer, or for the stored rows of a Gridform that has no window yet.
std::string gf_write_data_clause(const GfInstance& instance);

} // namespace kv
