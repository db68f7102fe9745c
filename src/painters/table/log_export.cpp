// Export Table/View Syntax To Log: the statements that make the current table again (the table, its primary and
// foreign keys, its indexes, then its catalog rows), or a view's CREATE VIEW and its catalog rows, appended to the
// activity log. The driver generates them on the shared session with its connection set aside, so that it writes
// what it would run without looking anything up in the database.
#include "dbi/catalog.h"
#include "dbi/statements.h"
#include "frame/services.h"
#include "painters/shared/activity_log.h"
#include "painters/table/catalog_access.h"
#include "painters/table/execution.h"
#include "painters/table/log_commands.h"
#include "painters/table/messages.h"
#include "painters/table/workspace.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"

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
    std::string statement = "CREATE VIEW " + view.name + " AS ";
    statement.append(line_width - statement.size() % line_width, ' ');
    statement += as_log_lines(text);
    session.syntax_list.insert(session.syntax_list.begin(), std::move(statement));
    return true;
}

void export_table(PdtSheet& sheet, HWND workspace, PdtTableDef& table)
{
    DbiSession& session = sheet.session();
    DbiTableEntry entry = pdt_describe_table_for_ddl(sheet, workspace, table, table.columns);
    const SyntaxOnly syntax_only(session);
    pdt_send_description(sheet, workspace, DBI_REQ_CREATE_TABLE, entry);
    if (table.primary_key && !table.primary_key->columns.empty() && sheet.dbms.can_create_primary_key) {
        pdt_prepare_syntax(sheet, workspace);
        DBI_CREATEPRIMARYKEYSYNTAX(session, entry, *table.primary_key);
        pdt_take_syntax_width(sheet);
    }
    if (!table.foreign_keys.empty() && sheet.dbms.can_create_foreign_key) {
        DbiForeignKeyList keys = table.foreign_keys;
        pdt_prepare_syntax(sheet, workspace);
        DBI_CREATEFOREIGNKEYSYNTAX(session, entry, keys);
        pdt_take_syntax_width(sheet);
    }
    for (const PdtIndexDef& index : table.indexes) {
        if (is_primary_key_index(table, index))
            continue;
        DbiTableEntry described = pdt_describe_new_index(sheet, workspace, table, index);
        pdt_send_description(sheet, workspace, DBI_REQ_CREATE_INDEX, described);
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
    if (!table.is_new && !table.attributes_loaded && !session.catalog_unavailable) {
        SYS_SET_STATUS_TEXT(sheet.context, pdt_module(), 6365);
        pdt_load_table_attributes(sheet, workspace);
        SYS_SET_STATUS_TEXT(sheet.context, pdt_module(), 150);
    }
    DBI_DELETESYNTAXLIST(session);
    if (table.is_view) {
        if (!export_view(sheet, workspace, table))
            return DBI_DELETESYNTAXLIST(session);
    } else {
        export_table(sheet, workspace, table);
    }
    if (!session.catalog_unavailable) {
        DbiTableEntry attributes =
            pdt_describe_table_with_attributes(sheet, workspace, table, table.columns, false, false);
        const SyntaxOnly syntax_only(session);
        pdt_send_description(sheet, workspace, DBI_REQ_SAVE_TABLE_ATTRIBUTES, attributes);
    }
    pdt_log_statement_list(sheet, workspace);
    DBI_DELETESYNTAXLIST(session);
    pdt_refresh_log_window(sheet, workspace, false);
}

} // namespace kv
