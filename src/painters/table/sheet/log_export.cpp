// Export Table/View Syntax To Log: the statements that make the current table again (the table, its primary and
// foreign keys, its indexes, then its catalog rows), or a view's CREATE VIEW and its catalog rows, appended to the
// activity log. The driver generates them with its connection set aside, so that it writes what it would run
// without looking anything up in the database. A table may be exported for another DBMS of [Database] Vendors, or
// for another ODBC data source: its statements are then generated on a session of its own, which the export opens
// and ends.
#include "dbi/catalog.h"
#include "dbi/literals.h"
#include "dbi/statements.h"
#include "frame/services.h"
#include "painters/shared/activity_log.h"
#include "painters/shared/profiles/profile_dialogs.h"
#include "painters/table/catalog_access.h"
#include "painters/table/execution.h"
#include "painters/table/messages.h"
#include "painters/table/sheet/log_commands.h"
#include "painters/table/sheet/workspace.h"
#include "platform/kernel/text.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace kv {
namespace {

constexpr std::size_t line_width = 120;

// Sets the session's connection aside while syntax is generated, and puts it back.
class SyntaxOnly {
public:
    explicit SyntaxOnly(DbiSession& session)
        : session_(session)
        , connection_(std::exchange(session.connection, 0))
        , reuse_(std::exchange(session.reuse_flag, true))
    {
    }
    ~SyntaxOnly()
    {
        session_.connection = connection_;
        session_.reuse_flag = reuse_;
    }
    SyntaxOnly(const SyntaxOnly&) = delete;
    SyntaxOnly& operator=(const SyntaxOnly&) = delete;

private:
    DbiSession& session_;
    std::int32_t connection_;
    bool reuse_;
};

// The session that a table's statements are generated on: the shared one, or one of the DBMS or data source that
// the user chose for the export, connected only while the export runs.
class ExportSession {
public:
    explicit ExportSession(DbiSession& shared)
        : shared_(shared)
    {
    }
    ~ExportSession()
    {
        if (!separate_)
            return;
        if (reconnected_)
            dbi_send<DBI_REQ_FORCE_DISCONNECT>(*separate_);
        DBI_TERMINATESQL(std::move(separate_));
    }
    ExportSession(const ExportSession&) = delete;
    ExportSession& operator=(const ExportSession&) = delete;

    DbiSession& in_use() { return separate_ ? *separate_ : shared_; }
    bool is_shared() const { return !separate_; }

    // False when no driver serves the DBMS.
    bool open_separate(std::string_view dbms)
    {
        separate_ = DBI_DUMMYCONNECT(0, dbms);
        return separate_ != nullptr;
    }
    void mark_reconnected() { reconnected_ = true; }

private:
    DbiSession& shared_;
    DbiSessionPtr separate_;
    bool reconnected_ = false;
};

constexpr std::string_view export_caption = "Database";
constexpr int status_connecting = 6364;
constexpr int status_idle = 150;

// The DBMS to generate for: the shared session's, unless [Database] Vendors names several and the user picks
// another. False when the user cancelled or the DBMS's session cannot be opened.
bool choose_dbms(PdtSheet& sheet, HWND workspace, ExportSession& session, std::string& dbms)
{
    const std::string vendors = sys_profile_string(sheet.context, "Database", "Vendors");
    if (vendors.find(',') == std::string::npos)
        return true;
    if (!PDX_DBMSDLG(*sheet.context, workspace, dbms, export_caption))
        return false;
    if (equals_ignoring_case(dbms, sheet.session().dbms))
        return true;
    if (session.open_separate(dbms))
        return true;
    pdt_database_error(workspace, "The " + dbms + " interface could not be loaded.");
    return false;
}

// An ODBC export asks which data source to generate for; one other than the shared session's is connected on a
// session of its own. False ends the export.
bool choose_data_source(PdtSheet& sheet, HWND workspace, ExportSession& session, const std::string& dbms)
{
    if (!starts_with_ignoring_case(dbms, "odb"))
        return true;
    DbiSession& asked = session.in_use();
    asked.errtext.clear();
    // A shared session connected by a connect string may have no data source listed to choose from: the export
    // then generates for the database it is connected to.
    if (session.is_shared()) {
        dbi_call<DBI_REQ_DATA_SOURCES>(asked);
        const bool listed = dbi_take_answer<DBI_REQ_DATA_SOURCES>(asked).has_value();
        asked.errtext.clear();
        if (!listed)
            return true;
    }
    dbi_call<DBI_REQ_DATA_SOURCE_DIALOG>(asked);
    const std::optional<std::string> chosen = dbi_take_answer<DBI_REQ_DATA_SOURCE_DIALOG>(asked);
    if (!chosen) {
        // Cancel leaves no text; a driver that has no data source to offer says so.
        if (!asked.errtext.empty())
            pdt_session_error(workspace, asked);
        return false;
    }
    if (session.is_shared()) {
        if (equals_ignoring_case(*chosen, sheet.session().data_source))
            return true;
        if (!session.open_separate(dbms)) {
            pdt_database_error(workspace, "The " + dbms + " interface could not be loaded.");
            return false;
        }
    }
    DbiSession& separate = session.in_use();
    SYS_SET_STATUS_TEXT(sheet.context, pdt_module(), status_connecting);
    dbi_call<DBI_REQ_RECONNECT>(separate, *chosen);
    SYS_SET_STATUS_TEXT(sheet.context, pdt_module(), status_idle);
    if (separate.result != DBI_RESULT_OK) {
        if (separate.errtext.empty())
            pdt_database_error(workspace, "The data source " + *chosen + " could not be connected.");
        else
            pdt_session_error(workspace, separate);
        return false;
    }
    session.mark_reconnected();
    return true;
}

// Sends a syntax request to the session in use, measuring its lines on the workspace.
void send_for_syntax(PdtSheet& sheet, HWND workspace, DbiSession& session, DbiRequest request, DbiTableEntry& entry)
{
    session.syntax_window = workspace;
    session.syntax_width = sheet.log_width;
    dbi_send_table(session, request, entry);
    sheet.log_width = std::max(sheet.log_width, session.syntax_width);
}

// The text in lines of 120 characters, each of its lines starting a log line of its own.
std::string as_log_lines(std::string_view text)
{
    std::string lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view piece = text.substr(0, end);
        if (piece.ends_with('\r'))
            piece.remove_suffix(1);
        lines += piece;
        if (piece.empty() || lines.size() % line_width != 0)
            lines.append(line_width - lines.size() % line_width, ' ');
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

// The unique index that the DBMS keeps for the primary key comes back with the key itself.
bool is_primary_key_index(const PdtTableDef& table, const PdtIndexDef& index)
{
    if (!index.unique || !table.primary_key || table.primary_key->columns.size() != index.columns.size())
        return false;
    for (std::size_t i = 0; i < index.columns.size(); ++i) {
        const auto position = static_cast<std::size_t>(table.primary_key->columns[i]);
        if (position < 1 || position > table.columns.size() || table.columns[position - 1].number != index.columns[i])
            return false;
    }
    return true;
}

bool export_view(PdtSheet& sheet, HWND workspace, PdtTableDef& view)
{
    DbiSession& session = sheet.session();
    const std::string text = DBI_VIEWTEXT(session, view.name, view.owner);
    // A driver that cannot give the text says why in a message, which is no view's body.
    if (session.result != DBI_RESULT_OK || session.sqlcode == DBI_SQLCODE_NO_DEFINITION) {
        pdt_session_error(workspace, session);
        return false;
    }
    if (text.empty())
        return false;
    std::string statement = "CREATE VIEW " + dbi_sql_name(session, view.name) + " AS ";
    statement.append(line_width - statement.size() % line_width, ' ');
    statement += as_log_lines(text);
    session.syntax_list.insert(session.syntax_list.begin(), std::move(statement));
    return true;
}

void export_table(PdtSheet& sheet, HWND workspace, DbiSession& session, PdtTableDef& table)
{
    DbiTableEntry entry = pdt_describe_table_for_ddl(sheet, workspace, table, table.columns);
    const SyntaxOnly syntax_only(session);
    send_for_syntax(sheet, workspace, session, DBI_REQ_CREATE_TABLE, entry);
    if (table.primary_key && !table.primary_key->columns.empty() && sheet.dbms.can_create_primary_key) {
        session.syntax_window = workspace;
        session.syntax_width = sheet.log_width;
        DBI_CREATEPRIMARYKEYSYNTAX(session, entry, *table.primary_key);
        sheet.log_width = std::max(sheet.log_width, session.syntax_width);
    }
    if (!table.foreign_keys.empty() && sheet.dbms.can_create_foreign_key) {
        DbiForeignKeyList keys = table.foreign_keys;
        session.syntax_window = workspace;
        session.syntax_width = sheet.log_width;
        DBI_CREATEFOREIGNKEYSYNTAX(session, entry, keys);
        sheet.log_width = std::max(sheet.log_width, session.syntax_width);
    }
    for (const PdtIndexDef& index : table.indexes) {
        if (is_primary_key_index(table, index))
            continue;
        DbiTableEntry described = pdt_describe_new_index(sheet, workspace, table, index);
        send_for_syntax(sheet, workspace, session, DBI_REQ_CREATE_INDEX, described);
    }
}

} // namespace

void pdt_export_syntax_to_log(PdtSheet& sheet, HWND workspace)
{
    if (!sheet.current_table)
        return;
    PdtTableDef& table = *sheet.current_table;
    DbiSession& session = sheet.session();
    sheet.log_on = true;
    if (sheet.log_file_name.empty()) {
        if (std::optional<std::string> created = PDX_CREATELOGFILE())
            sheet.log_file_name = std::move(*created);
        else
            return pdt_database_error(workspace, "The activity log file could not be created.");
    }
    const WaitCursor waiting;
    ExportSession export_session(session);
    std::string dbms = session.dbms;
    if (!table.is_view
        && (!choose_dbms(sheet, workspace, export_session, dbms)
            || !choose_data_source(sheet, workspace, export_session, dbms)))
        return;
    DbiSession& in_use = export_session.in_use();
    if (!table.is_new && !table.attributes_loaded && !session.catalog_unavailable) {
        SYS_SET_STATUS_TEXT(sheet.context, pdt_module(), 6365);
        pdt_load_table_attributes(sheet, workspace);
        SYS_SET_STATUS_TEXT(sheet.context, pdt_module(), status_idle);
    }
    DBI_DELETESYNTAXLIST(session);
    DBI_DELETESYNTAXLIST(in_use);
    if (table.is_view) {
        if (!export_view(sheet, workspace, table))
            return DBI_DELETESYNTAXLIST(session);
    } else {
        export_table(sheet, workspace, in_use, table);
    }
    if (!in_use.catalog_unavailable) {
        DbiTableEntry attributes =
            pdt_describe_table_with_attributes(sheet, workspace, table, table.columns, false, false);
        const SyntaxOnly syntax_only(in_use);
        send_for_syntax(sheet, workspace, in_use, DBI_REQ_SAVE_TABLE_ATTRIBUTES, attributes);
    }
    if (&in_use != &session)
        session.syntax_list = std::exchange(in_use.syntax_list, {});
    pdt_log_statement_list(sheet, workspace);
    DBI_DELETESYNTAXLIST(session);
    pdt_refresh_log_window(sheet, workspace, false);
}

} // namespace kv
