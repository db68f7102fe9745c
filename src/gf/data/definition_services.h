// What Modify and Describe ask of the data side. They call these only for an instance that has a window or rows.
#pragma once

#include "gf/data/item.h"
#include "gf/definition/instance.h"

#include <span>

namespace kv {

// Dependency lists. Compiling and loading register nothing; the window does when it prepares the definition.
void gf_register_object_dependencies(GfInstance& instance, GfObject& object);
void gf_unregister_object_dependencies(GfInstance& instance, GfObject& object);
void gf_refresh_dependent_object(GfInstance& instance, GfObject& object, int32_t row, bool with_border);

// The aggregate lists have grown or were replaced.
void gf_refresh_after_modify(GfInstance& instance);

// Negative when the text does not compile. An empty text clears the filter.
int gf_set_filter(GfInstance& instance, std::string_view text);

void gf_fetch_more_rows(GfInstance& instance, bool all);
void gf_free_all_rows(GfInstance& instance, bool repaint);

// Flip GfData::query_mode and GfData::query_sort. False when query mode cannot be switched now.
bool gf_toggle_query_mode(GfInstance& instance, bool repaint);
void gf_toggle_query_sort(GfInstance& instance);

// The table was replaced, outside query mode. new_numbers[n] is what old column n became, or 0.
void gf_rebuild_criteria_rows(GfInstance& instance, std::span<const int> new_numbers);

// A statement, still with its argument markers, with the criteria or the order of query mode merged in.
std::string gf_apply_query_where(GfInstance& instance, std::string_view statement);
std::string gf_apply_query_order(GfInstance& instance, std::string_view statement);

// gf_get_select_text with merging, as SQL when a session can convert it. Nothing when that fails.
GfText gf_get_sql_select(GfInstance& instance);

// An item as it is displayed, through the format of `object` when one is given. Nothing for a null.
GfText gf_format_item_text(GfInstance& instance, const GfItem& item, GfType type, const GfObject* object);

} // namespace kv
