// The database session of one operation, and how the operation tells the parent of its statements and errors.
#pragma once

#include "dbi/session.h"
#include "gf/definition/instance.h"
#include "gf/definition/item.h"

namespace kv {

// The session that the application lent, or else one of the Gridform's own that ends with this record.
// A script may take a lent session back and destroy it: after anything that can run one, ask usable() first.
class GfDbConn {
public:
    GfDbConn(GfInstance& instance, DbiSession* lent, DbiSessionPtr own);
    ~GfDbConn();

    bool usable() const;
    bool is_own() const { return own_ != nullptr; }
    DbiSession& main_session() const { return own_ ? *own_ : *lent_; }
    DbiSession& session() const { return cursor_ ? *cursor_ : main_session(); }

    // Moves to a cursor session, so that the lent one stays free for other statements.
    void open_cursor();
    // Closes whatever statement is open. The session's error text is kept.
    void close_statement() const;
    // Nothing more is to be done with the session, which is left in order.
    void release();

    // Reports the session's error, or another text, with `statement`, and closes that.
    void report_select_error(std::string_view caption = {}) const;
    void report(std::string_view text, std::string_view caption = {}) const;

    std::string statement;
    bool cancel_requested = false;

private:
    GfInstance& instance_;
    DbiSession* lent_;
    DbiSessionPtr own_;
    DbiSessionPtr cursor_;
    bool released_ = false;
};

inline constexpr std::string_view gf_columns_mismatch_text = "Select error: Column lists do not match.";

// The code of the errors that the Gridform finds itself: a row that somebody else has changed.
inline constexpr int32_t gf_row_changed_code = -3;

// Null when there is no database to connect to, or after reporting why the connection failed.
std::shared_ptr<GfDbConn> gf_db_connect(GfInstance& instance);

// The session of the retrieve in progress, or else the application's; null when there is neither.
DbiSession* gf_session_to_lend(const GfInstance& instance);

// Sends GFN_DBERROR. True when the parent leaves it to the Gridform to show the error.
bool gf_notify_db_error(GfInstance& instance, int32_t code, std::string_view text, GfText statement);

// Sends GFN_SQL, during which the parent may replace the statement. Gives its answer.
int32_t gf_preview_sql(GfInstance& instance, std::string& statement);

// An item as one token of SQL.
std::string gf_sql_literal(DbiSession& session, const GfItem& item, GfType type);

// The name that a column has within its table.
std::string_view gf_bare_column_name(const GfColumn& column);

} // namespace kv
