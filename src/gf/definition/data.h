// What a Gridform knows of its rows at run time. Their description is GfDefinition::table.
// An instance keeps one GfData for life, so a reference to it is good as long as the instance is held.
#pragma once

#include "gf/definition/expr.h"
#include "gf/definition/row_store.h"

#include <cassert>

namespace kv {

class GfDbConn;
class GfRetrieval;
struct DbiSession;
struct GfAggregateResults;
struct GfDependencyLists;
struct GfFormatCache;
struct GfInstance;
struct GfObject;

// What a Gridform connects with by itself. All but the last must be set, though they may be empty.
struct GfLogin {
    GfText dbms, logid, logpass, server, database, userid, dbpass, dbparm;
};

// A value on its way into a row: while it is checked, the rule and the message of its column read it in place of
// the item stored there. Other columns, and other rows, read the rows as they stand.
struct GfCandidateItem {
    int32_t row = -1;
    int column = -1;
    const GfItem* value = nullptr; // none while nothing is being checked
};

struct GfData {
    std::shared_ptr<GfRowStore> rows = std::make_shared<GfRowStore>(); // never null; the owner's while shared

    // The rows of the data clause, made by `rows`. The window moves them into the primary buffer when it is created.
    GfRows stored_rows;

    // Indexes into the primary buffer; -1 for none.
    int32_t current_row = -1;
    int32_t first_visible_row = -1;
    int32_t last_visible_row = -1;
    int32_t eval_row = -1; // the row that attributes are evaluated for

    // Raised, in every window that shares them, by whatever moves or removes rows.
    uint32_t change_count = 0;

    bool query_mode = false;
    bool query_sort = false;
    bool query_sort_by_name = false;
    bool filter_changed = false; // it was set and not yet applied

    // What expressions read besides the rows.
    GfText item_text;                          // GetText, while a text is being validated or offered to the parent
    GfCandidateItem candidate;                 // the value of that text, while its column's rule or message reads it
    std::optional<ShrDateTime> print_datetime; // Today and Now, while printing
    std::vector<bool> selected_ids;            // by GfRow::id

    // The database
    GfLogin login;
    DbiSession* trans_session = nullptr;    // lent by the application
    std::weak_ptr<GfDbConn> update;         // the connection of the update in progress
    std::shared_ptr<GfRetrieval> retrieval; // while one runs or has rows pending
    bool more_rows_pending = false;         // a retrieve as needed is not finished
    bool fetching = false;                  // the fetch loop is running

    // What the parent may ask for while it is being notified.
    int32_t db_error_code = 0;
    std::string db_error_text;
    GfText sql_preview_text;
    int32_t update_row = 0; // from 1
    GfBuffer update_buffer = GfBuffer::Primary;

    // Sharing: a window has an owner or a chain, never both.
    std::weak_ptr<GfInstance> share_owner;
    std::vector<std::weak_ptr<GfInstance>> share_chain;

    // Made when first needed, each by the file that knows the type.
    std::shared_ptr<GfAggregateResults> aggregates;
    std::shared_ptr<const GfDependencyLists> dependencies;
    std::shared_ptr<GfFormatCache> formats;
    GfAttrRef find_expr;
    std::vector<std::weak_ptr<GfObject>> computed_objects; // from number 1001 on

    int outside_calls = 0;       // how deep expressions are in Describe and script functions
    uint32_t last_row_paint = 0; // the tick at which a change of one row last painted the window

    int32_t primary_count() const { return static_cast<int32_t>(rows->primary.size()); }
    bool has_row(int32_t row) const { return row >= 0 && row < primary_count(); }
    GfRow& row(int32_t index) const
    {
        assert(has_row(index));
        return rows->primary[static_cast<size_t>(index)];
    }

    bool is_selected(const GfRow& row) const { return row.id() < selected_ids.size() && selected_ids[row.id()]; }
    bool is_selected(int32_t index) const { return has_row(index) && is_selected(row(index)); }
};

} // namespace kv
