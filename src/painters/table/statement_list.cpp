// The statement list: what the driver generated for a change, run in order or written to the activity log.
#include "painters/table/execution.h"

#include "dbi/catalog.h"
#include "dbi/statements.h"
#include "frame/context.h"
#include "painters/shared/activity_log.h"
#include "painters/shared/format_checks.h"
#include "painters/shared/profiles/connection.h"
#include "painters/table/messages.h"
#include "painters/table/strings.h"
#include "platform/user/window.h"

#include <algorithm>

namespace kv {

bool pdt_renew_connection(PdtSheet& sheet, HWND window)
{
    return sheet.context->connection && pdx_renew_if_lost(*sheet.context, GetWindowText(window), window);
}

bool pdt_send_description(PdtSheet& sheet, HWND window, DbiRequest request, DbiTableEntry& entry)
{
    DbiSession& session = sheet.session();
    pdt_prepare_syntax(sheet, window);
    const bool sent = dbi_send_table(session, request, entry);
    pdt_take_syntax_width(sheet);
    return sent;
}

void pdt_prepare_syntax(PdtSheet& sheet, HWND window)
{
    DbiSession& session = sheet.session();
    session.syntax_window = window;
    session.syntax_width = sheet.log_width;
}

void pdt_take_syntax_width(PdtSheet& sheet)
{
    sheet.log_width = std::max(sheet.log_width, sheet.session().syntax_width);
}

PdtRun pdt_run_statement_list(PdtSheet& sheet)
{
    DbiSession& session = sheet.session();
    PdtRun run;
    for (const std::string& statement : session.syntax_list) {
        const std::string condensed = PDX_SQUISHSYNTAX(statement).value_or(statement);
        if (DBI_STEP(session, condensed)) {
            run.failed = true;
            run.error = session.errtext;
            return run;
        }
        run.ran_any = true;
    }
    return run;
}

bool pdt_execute_statement_list(PdtSheet& sheet, HWND)
{
    return pdt_run_statement_list(sheet).ran_any;
}

bool pdt_commit(PdtSheet& sheet, PdtRun& run)
{
    DbiSession& session = sheet.session();
    DBI_COMMIT(session);
    if (session.result == DBI_RESULT_OK)
        return true;
    run.failed = true;
    run.error = session.errtext;
    return false;
}

PdtRun pdt_run_statement_list_in_transaction(PdtSheet& sheet)
{
    DbiSession& session = sheet.session();
    const bool in_transaction = sheet.dbms.ddl_in_transaction;
    PdtRun run;
    if (in_transaction) {
        DBI_STARTTRAN(session);
        if (session.result != DBI_RESULT_OK)
            run = {.failed = true, .error = session.errtext};
    }
    if (!run.failed)
        run = pdt_run_statement_list(sheet);
    if (!run.failed && in_transaction)
        pdt_commit(sheet, run);
    if (run.failed && in_transaction) {
        const std::string error = run.error;
        DBI_ROLLBACK(session);
        run = {.failed = true, .error = error};
    }
    return run;
}

bool pdt_log_statement_list(PdtSheet& sheet, HWND window)
{
    if (sheet.log_file_name.empty()) {
        std::optional<std::string> created = PDX_CREATELOGFILE();
        if (!created) {
            pdt_database_error(window, pdt_text::no_log_file);
            return false;
        }
        sheet.log_file_name = std::move(*created);
    }
    for (const std::string& statement : sheet.session().syntax_list) {
        if (PDX_WRITELOGFILE(statement, sheet.log_file_name) == 0) {
            pdt_database_error(window, pdt_text::log_not_written);
            return false;
        }
        sheet.log_not_saved = true;
    }
    if (sheet.log_window)
        pdt_refresh_log_window(sheet, sheet.painter_window, true);
    return true;
}

bool pdt_log_only(PdtSheet& sheet, HWND window)
{
    sheet.log_on = true;
    const bool logged = pdt_log_statement_list(sheet, window);
    if (!sheet.log_window && sheet.painter_window)
        pdt_refresh_log_window(sheet, sheet.painter_window, true);
    return logged;
}

void pdt_install_rows(PdtSheet& sheet, HWND)
{
    if (!sheet.current_table)
        return;
    PdtTableDef& table = *sheet.current_table;
    int position = 0;
    for (PdtColumnDef& row : sheet.edit_rows) {
        row.position = ++position;
        if (!sheet.alter_mode)
            row.number = position;
        row.is_new = false;
        row.defined = true;
    }
    table.columns = std::move(sheet.edit_rows);
    sheet.edit_rows.clear();
    table.is_new = false;
    if (!sheet.alter_mode && sheet.new_table.get() == &table)
        sheet.tables.push_back(std::move(sheet.new_table));
}

void pdt_install_altered_rows(PdtSheet& sheet, HWND window, HWND owner)
{
    pdt_install_rows(sheet, window);
    if (sheet.current_table)
        pdt_reload_table(sheet, window, owner, true);
}

} // namespace kv
