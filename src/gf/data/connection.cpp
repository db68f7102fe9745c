// Connecting, and reporting database errors.
#include "gf/data/connection.h"

#include "dbi/literals.h"
#include "dbi/statements.h"
#include "gf/data/retrieval.h"
#include "gf/data/window_services.h"
#include "gf/definition/data.h"
#include "gf/definition/guard.h"
#include "gf/expr/item_text.h"
#include "platform/user/message_box.h"

#include <utility>

namespace kv {

namespace {

constexpr std::string_view no_login_text =
    "Database transaction information not available.\r\n\r\nCall SetTrans or SetTransObject function.";
constexpr std::string_view cannot_connect_text = "Cannot connect!\r\n\r\n";
constexpr std::string_view select_error_text = "Select error: ";
constexpr std::string_view error_caption = "Gridform Error";

// Gives a field a value for one notification, which may lie within another.
template <typename T>
class Lend {
public:
    Lend(T& field, T value)
        : field_(field)
        , outer_(std::exchange(field, std::move(value)))
    {
    }
    ~Lend() { field_ = std::move(outer_); }

private:
    T& field_;
    T outer_;
};

void report_error(GfInstance& instance, int32_t code, std::string_view text, GfText statement, std::string_view caption)
{
    if (!gf_notify_db_error(instance, code, text, std::move(statement)))
        return;
    const std::string title = instance.message_title.value_or(std::string(caption.empty() ? error_caption : caption));
    MessageBox({}, text, title, MB_TASKMODAL | MB_ICONEXCLAMATION);
    gf_escape_if_destroyed(instance);
}

DbiSessionPtr log_in(GfInstance& instance)
{
    const GfLogin login = instance.data->login;
    if (!login.dbms || !login.logid || !login.logpass || !login.server || !login.database || !login.userid
        || !login.dbpass) {
        report_error(instance, DBI_SQLCODE_ERROR, no_login_text, {}, {});
        return nullptr;
    }
    DbiSessionPtr session =
        DBI_LOGIN(*login.dbms, *login.server, *login.logid, *login.logpass, login.dbparm.value_or(""));
    if (session->result == DBI_RESULT_OK)
        DBI_CONNECT(*session, *login.database, *login.userid, *login.dbpass, {});
    gf_escape_if_destroyed(instance);
    if (session->result == DBI_RESULT_OK)
        return session;
    report_error(instance, session->result, std::string(cannot_connect_text) + session->errtext, {}, {});
    return nullptr;
}

} // namespace

GfDbConn::GfDbConn(GfInstance& instance, DbiSession* lent, DbiSessionPtr own)
    : instance_(instance)
    , lent_(lent)
    , own_(std::move(own))
{
}

GfDbConn::~GfDbConn()
{
    if (cursor_)
        DBI_DISCONNECT(std::move(cursor_));
    if (own_)
        DBI_DISCONNECT(std::move(own_));
}

bool GfDbConn::usable() const
{
    return !released_ && (own_ || instance_.data->trans_session == lent_);
}

void GfDbConn::open_cursor()
{
    cursor_ = DBI_GFCURSORCONNECT(main_session());
    main_session().result = DBI_RESULT_OK;
}

void GfDbConn::close_statement() const
{
    if (!usable())
        return;
    session().async = false;
    if (session().pending == DbiPending::Rows)
        session().pending = DbiPending::None;
    DBI_CANCEL(session());
}

void GfDbConn::release()
{
    close_statement();
    released_ = true;
}

void GfDbConn::report_select_error(std::string_view caption) const
{
    report(std::string(select_error_text) + session().errtext, caption);
}

// The statement is closed first, so that the parent's script may use the session.
void GfDbConn::report(std::string_view text, std::string_view caption) const
{
    const int32_t code = usable() ? session().result : DBI_RESULT_OK;
    close_statement();
    report_error(instance_, code, text, statement, caption);
}

std::shared_ptr<GfDbConn> gf_db_connect(GfInstance& instance)
{
    if (DbiSession* lent = instance.data->trans_session)
        return std::make_shared<GfDbConn>(instance, lent, nullptr);
    DbiSessionPtr own = instance.table.source_kind == GfSourceKind::None ? nullptr : log_in(instance);
    return own ? std::make_shared<GfDbConn>(instance, nullptr, std::move(own)) : nullptr;
}

DbiSession* gf_session_to_lend(const GfInstance& instance)
{
    const GfData& data = *instance.data;
    if (data.retrieval && data.retrieval->connection().usable())
        return &data.retrieval->connection().main_session();
    return data.trans_session;
}

bool gf_notify_db_error(GfInstance& instance, int32_t code, std::string_view text, GfText statement)
{
    GfData& data = *instance.data;
    const Lend error_code(data.db_error_code, code);
    const Lend error_text(data.db_error_text, std::string(text));
    const Lend preview(data.sql_preview_text, std::move(statement));
    return gf_window_services().notify_parent(instance, GFN_DBERROR) == 0;
}

int32_t gf_preview_sql(GfInstance& instance, std::string& statement)
{
    const Lend preview(instance.data->sql_preview_text, GfText(statement));
    const int32_t answer = gf_window_services().notify_parent(instance, GFN_SQL);
    statement = instance.data->sql_preview_text.value_or(statement);
    return answer;
}

std::string gf_sql_literal(DbiSession& session, const GfItem& item, GfType type)
{
    switch (item.kind()) {
    case GfItem::Kind::Text:
        return dbi_string_literal(session, item.text());
    case GfItem::Kind::Number:
        return dbi_double_literal(item.number());
    case GfItem::Kind::Decimal:
        if (dbi_ask(session, DBI_REQ_NUMBER_OPTION) != 0)
            return DBI_DECIMALSTRING(session, dbi_decimal_literal(item.decimal()));
        return dbi_decimal_literal(item.decimal());
    case GfItem::Kind::DateTime:
        return DBI_DATESTRING(session, gf_normalize_item(item, type).datetime());
    default:
        return std::string(DBI_NULL_LITERAL);
    }
}

std::string_view gf_bare_column_name(const GfColumn& column)
{
    const std::string_view name = column.db_name && !column.db_name->empty() ? *column.db_name : column.name;
    return name.substr(name.rfind('.') + 1);
}

} // namespace kv
