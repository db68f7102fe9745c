// The criteria of query mode. A cell holds its criterion as the text that was typed, which is read again whenever
// it is needed; so criteria rows can be inserted, deleted and imported like any others.
#pragma once

#include "gf/definition/instance.h"
#include "gf/definition/row_store.h"

namespace kv {

// The choices of the sort row.
constexpr const char* gf_sort_ascending = "Ascending";
constexpr const char* gf_sort_descending = "Descending";
constexpr const char* gf_not_sorted = "(not sorted)";

// "or >= 5", "like A%", "in (1, 2)". Nothing in it is SQL yet: numbers are plain, and other values unquoted.
struct GfCriterion {
    std::string connector; // "and" or "or" as typed; empty for none
    std::string comparison = "=";
    std::vector<std::string> values;
    bool is_list = false;
};

// Nothing when the text is empty or no criterion for a column of that type.
std::optional<GfCriterion> gf_read_criterion(std::string_view text, GfType type);

// Whether the text may go into this cell of the criteria rows, given what the others hold.
bool gf_parse_criteria_text(const GfInstance& instance, std::string_view text, int column, int32_t row);

// In or out of query mode, with the sort row first when there is one; null when the mode was never entered.
GfRows* gf_criteria_rows(const GfInstance& instance);

// The text in double quotes, as Gridform source and KVSELECT statements write it.
std::string gf_tilde_quoted(std::string_view text);

} // namespace kv
