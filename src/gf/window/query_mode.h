// Query mode: criteria rows take the place of the data rows, and what is typed into them narrows every later
// retrieve.
#pragma once

#include "gf/definition/instance.h"

#include <span>
#include <string>
#include <string_view>

namespace kv {

// Flip GfData::query_mode and GfData::query_sort. False when query mode cannot be switched now.
bool gf_toggle_query_mode(GfInstance& instance, bool repaint);
void gf_toggle_query_sort(GfInstance& instance);

// The table was replaced, outside query mode. new_numbers[n] is what old column n became, or 0.
void gf_rebuild_criteria_rows(GfInstance& instance, std::span<const int> new_numbers);

// A statement, still with its argument markers, with the criteria or the order of query mode merged in.
std::string gf_apply_query_where(GfInstance& instance, std::string_view statement);
std::string gf_apply_query_order(GfInstance& instance, std::string_view statement);

// Leaves query mode, and forgets the criteria.
void gf_free_criteria_rows(GfInstance& instance);

// Asks the user for criteria, and gives the SQL statement with them merged in; nothing when the user cancels.
GfText gf_criteria_dialog(GfInstance& instance, std::string_view sql);

// The first column, from this one on, that requires criteria and has none that will do; or 0.
int gf_find_required_criteria(GfInstance& instance, int first_column);

} // namespace kv
