// What Modify and Describe ask of the data side. They call these only for an instance that has a window or rows.
#pragma once

#include "gf/data/operations.h"
#include "gf/expr/item_text.h"

#include <span>

namespace kv {

// An object came, changed or is about to go; see dependencies.h.
void gf_register_object_dependencies(GfInstance& instance, GfObject& object);
void gf_unregister_object_dependencies(GfInstance& instance, GfObject& object);
void gf_refresh_dependent_object(GfInstance& instance, GfObject& object, int32_t row, bool with_border);

// The aggregate lists have grown or were replaced.
void gf_refresh_after_modify(GfInstance& instance);

// Flip GfData::query_mode and GfData::query_sort. False when query mode cannot be switched now.
bool gf_toggle_query_mode(GfInstance& instance, bool repaint);
void gf_toggle_query_sort(GfInstance& instance);

// The table was replaced, outside query mode. new_numbers[n] is what old column n became, or 0.
void gf_rebuild_criteria_rows(GfInstance& instance, std::span<const int> new_numbers);

// A statement, still with its argument markers, with the criteria or the order of query mode merged in.
std::string gf_apply_query_where(GfInstance& instance, std::string_view statement);
std::string gf_apply_query_order(GfInstance& instance, std::string_view statement);

} // namespace kv
