// The operations on a Gridform's rows that stand behind its private messages.
//
// Each may be called on any window that shares the rows: it runs in their owner where it must, and brings every
// sharing window up to date. Each may notify the parent, so the caller holds the instance and is ready for the
// exception that says the window is gone. "Number" means a row counted from 1, "row" an index.
#pragma once

#include "gf/data/requests.h"
#include "gf/definition/instance.h"

namespace kv {

// The window was created: takes over the rows of the data clause, then sorts, filters and groups them.
void gf_open_data(GfInstance& instance);
// It is being destroyed: ends sharing and any retrieve.
void gf_close_data(GfInstance& instance);

// The number of rows, or -1. Without arguments the user is asked for those that the statement needs.
int32_t gf_retrieve(GfInstance& instance, bool asynchronous, const GfRetrievalArguments* arguments);
// Reads the next batch of a retrieve as needed, or all that is left. False when it fails or nothing is pending.
bool gf_fetch_more_rows(GfInstance& instance, bool all);
void gf_cancel_retrieve(GfInstance& instance);

// 0, or -1.
int gf_update_database(GfInstance& instance, bool keep_flags, bool skip_accept);
// 1, or -1.
int gf_reselect_row(GfInstance& instance, int32_t number);

// Nothing unless the source is a SELECT. The criteria of query mode are merged in.
GfText gf_get_sql_select(GfInstance& instance);
// 1, or -1.
int gf_set_sql_select(GfInstance& instance, std::string_view text);

// Before that row, or else at the end. Answers the new row's number.
int32_t gf_insert_row(GfInstance& instance, int32_t number);
// 0 is the current row. 1, or -1.
int gf_delete_row(GfInstance& instance, int32_t number);
int gf_reset(GfInstance& instance);
void gf_free_all_rows(GfInstance& instance, bool repaint);

// Stores an item as an edit, and recomputes and redraws what depends on it in every window that shares the rows.
// The editors of other windows that stand on the cell get its new text; this window's is left to the caller.
void gf_change_item(GfInstance& instance, int32_t row, int column, GfItem item);

// Without a text the user is asked. 1 and 0 respectively, or -1.
int gf_set_sort_spec(GfInstance& instance, std::optional<std::string_view> text);
int gf_set_filter(GfInstance& instance, std::optional<std::string_view> text);
// 1 sorted, 0 nothing to sort, -1 when the pending edit is refused.
int gf_sort_rows(GfInstance& instance);
// The number of rows in the filter buffer, or -1 when the pending edit is refused.
int32_t gf_filter_rows(GfInstance& instance);

// Without a request the user is asked for a file. The number of rows imported, or a negative code.
int32_t gf_import_file(GfInstance& instance, const GfImportRequest* request);
// `format` is a RowFormat, negative for column headers. Without a name or a format the user is asked.
// The number of rows, or -1.
int32_t gf_save_rows_as(GfInstance& instance, std::string_view file_name, int format);

int32_t gf_modified_count(const GfInstance& instance);

// Each window has its own selection. Number 0 is every row. 0, or -1.
int gf_select_row(GfInstance& instance, bool select, int32_t number);
int32_t gf_get_selected_row(const GfInstance& instance, int32_t after_number); // a number, or 0
int gf_is_selected(const GfInstance& instance, int32_t number);                // 1, 0, or -1 for no such row

// These answer as the functions of interface.h do.
int gf_get_border_style(GfInstance& instance, int column);
int gf_set_border_style(GfInstance& instance, int column, int style);

// The window that owns the rows; the instance itself unless it shares another's.
GfHandle gf_share_owner(GfInstance& instance);
// The owner, then the windows that share its rows.
std::vector<GfHandle> gf_sharing_windows(GfInstance& instance);

} // namespace kv
