// What the data side asks of the editors, query mode, crosstabs and blobs, beyond what the window itself asks.
// Rows are indexes. They are called only for an instance that has a window.
#pragma once

#include "gf/data/row_store.h"
#include "gf/definition/instance.h"

namespace kv {

struct DbiSession;

// The text of the in-place editor; nothing when there is none. Called only while GfWindowState::editing is set.
GfText gf_get_editor_text(GfInstance& instance);

// Checks an imported text like a typed one, for its type, its length and the column's rule, and reports a failure
// as a validation error. Nothing when it is rejected; a null item when the row is to keep the value it has.
std::optional<GfItem> gf_parse_imported_text(GfInstance& instance, std::string_view text, int32_t row, int column);

// Query mode
bool gf_set_criteria_from_text(GfInstance& instance, std::string_view text, int column, int32_t row);
void gf_free_criteria_rows(GfInstance& instance);                      // outside query mode; forgets all criteria
GfText gf_criteria_dialog(GfInstance& instance, std::string_view sql); // the statement to use; nothing on Cancel

// The search of GFFINDREQUIRED among the criteria. Both count from 1, and are left as 0 when nothing is missing.
void gf_find_required_criteria(GfInstance& instance, int32_t& row, int& column);

// Fills the crosstab style's own rows from `source`, an instance without a window that holds the rows as fetched.
void gf_build_crosstab_data(GfInstance& instance, GfInstance& source);

// Every blob column of a row. False on failure, with the session's result and text set.
bool gf_read_blob(GfInstance& instance, DbiSession& session, int32_t row);
// Writes the changed blobs, or all of them. A failure leaves its statement in `statement`.
bool gf_write_blob(GfInstance& instance, DbiSession& session, const GfRow& row, bool all, std::string& statement);

} // namespace kv
