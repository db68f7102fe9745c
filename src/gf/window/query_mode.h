// Query mode: criteria rows take the place of the data rows, and what is typed into them narrows every later
// retrieve. Switching and merging are declared with the other services in gf/data/definition_services.h.
#pragma once

#include "gf/data/definition_services.h"

namespace kv {

// Leaves query mode, and forgets the criteria.
void gf_free_criteria_rows(GfInstance& instance);

// Asks the user for criteria, and gives the SQL statement with them merged in; nothing when the user cancels.
GfText gf_criteria_dialog(GfInstance& instance, std::string_view sql);

// The first column, from this one on, that requires criteria and has none that will do; or 0.
int gf_find_required_criteria(GfInstance& instance, int first_column);

} // namespace kv
