// A changed SELECT of an SQL data source: verified against the database, then the table description rebuilt
// from its result set, keeping every column that still exists with its attributes and deriving the update
// rules anew. The Modify SQL Select dialog edits the statement as text; the SQL painter hands one back.
#pragma once

#include "painters/gridform/model.h"
#include "platform/types.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kv {

struct DbiColumnBlock;
struct DbiSession;
struct DavPainterContext;

// One pending change of the statement.
struct DavSelectEdit {
    std::string statement;
    std::optional<std::vector<DavArgument>> arguments; // none while the old ones stand
    bool from_sql_painter = false;                     // then a KVSELECT text, converted before use
    std::string message;                               // what the verification found
    std::string converted;                             // the SQL made from a KVSELECT text
    int from_tables = 0;
};

enum class DavVerifyResult { valid = 0, column_limit = 4, invalid = 8 };

inline constexpr int dav_max_columns = 1000;

// The Gridform column type of a described result column that holds a number, a date or a time;
// `otherwise` for any other.
std::uint8_t dav_result_column_type(const DbiColumnBlock& block, std::uint8_t otherwise);

DavVerifyResult dav_verify_select(
    HWND owner, DbiSession& session, const DavPainterContext& context, DavSelectEdit& edit, bool with_extras);

// Rebuilds the description from the statement; false, having said why, when it is refused (the old one stays).
bool dav_apply_select(HWND owner, DbiSession& session, DavPainterContext& context, DavSelectEdit& edit);

// What the SQL painter handed back, when its statement or options changed.
bool dav_apply_sql_painter_result(DavPainterContext& context, DbiSession& session, std::string statement,
    std::optional<std::vector<DavArgument>> arguments);

// The update rules of a description whose statement is `sql`: one table, no computed expression and the whole
// unique key among the columns, else no updates.
void dav_derive_update_spec(DbiSession& session, DavTableDesc& table, std::string_view sql,
    const std::vector<bool>& computed, bool report_mode, int from_tables);

// The Modify SQL Select dialog on the current statement; true when the change was applied.
bool dav_modify_select_dialog(DavPainterContext& context, DbiSession& session);

} // namespace kv
