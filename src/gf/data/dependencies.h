// Who depends on what, so that a change redraws only the objects that show it and recomputes only the columns that
// are computed from it. The lists are made from the definition when they are first needed after a change to it.
#pragma once

#include "gf/definition/instance.h"

namespace kv {

using GfDependents = std::vector<GfObjectRef>;

// Objects or columns came or went, or their expressions were replaced.
void gf_definition_changed(GfInstance& instance);

GfDependents gf_column_dependents(GfInstance& instance, int column);
GfDependents gf_row_dependents(GfInstance& instance);  // show aggregates or row numbers; graphs
GfDependents gf_page_dependents(GfInstance& instance); // show the first or last visible row, or the page number
GfDependents gf_time_dependents(GfInstance& instance);
bool gf_has_timed_exprs(GfInstance& instance);
bool gf_uses_selection(GfInstance& instance); // some expression calls IsSelected

// Redraws each object for a row; -1 is every visible row.
constexpr int32_t gf_all_rows = -1;
void gf_refresh_dependents(GfInstance& instance, const GfDependents& objects, int32_t row);
void gf_refresh_computed_objects(GfInstance& instance);

// The timer's interval has passed: recomputes and redraws what shows the date or the time.
void gf_refresh_timed_exprs(GfInstance& instance);

// The computed columns of a row that read a column; with column 0, all of them.
void gf_recalc_computed_columns(GfInstance& instance, int32_t row, int column);
// All computed columns, and only those that depend on the places of rows, from a row to the last.
void gf_compute_rows_from(GfInstance& instance, int32_t row);
void gf_recalc_computes_from_row(GfInstance& instance, int32_t row);

} // namespace kv
