// Dropping the current table or view from the workspace: the driver generates the drop of its catalog rows and of the
// table itself, which run inside a transaction where the DBMS runs DDL in one or catalog rows are dropped too. The
// table's window closes only after the drop succeeded; where dropping cascades to views, the views that went with it
// leave the workspace too.
#include "painters/table/sheet/drop_table.h"

#include "dbi/catalog.h"
#include "dbi/statements.h"
#include "painters/table/execution.h"
#include "painters/table/messages.h"
#include "painters/table/sheet/log_commands.h"
#include "painters/table/sheet/table_window.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "platform/user/window.h"

#include <fmt/core.h>

namespace kv {

bool pdt_drop_table(PdtSheet& sheet, HWND window)
{
    if (!sheet.context->connection || !sheet.current_table)
        return false;
    if (!pdt_renew_connection(sheet, window))
        return false;
    DbiSession& session = sheet.session();
    PdtTableDef& table = *sheet.current_table;
    const int saved_width = sheet.log_width;
    const WaitCursor waiting;
    // The catalog rows go first: they share a transaction with the drop, so that a drop the DBMS refuses leaves
    // them, even on a connection that commits each statement by itself.
    const bool in_transaction = sheet.dbms.ddl_in_transaction || !session.catalog_unavailable;
    PdtRun run;
    if (in_transaction) {
        DBI_STARTTRAN(session);
        if (session.result != DBI_RESULT_OK) {
            pdt_session_error(window, session);
            return false;
        }
    }
    DBI_DELETESYNTAXLIST(session);
    DbiTableEntry entry = pdt_describe_table_only(sheet, window, table);
    bool generated = true;
    if (!session.catalog_unavailable)
        generated = pdt_send_description(sheet, window, DBI_REQ_DROP_TABLE_ATTRIBUTES, entry);
    if (generated)
        generated = pdt_send_description(sheet, window, DBI_REQ_DROP_TABLE, entry);
    if (!generated) {
        run = {.failed = true, .error = session.errtext};
    } else {
        run = pdt_run_statement_list(sheet);
        if (!run.failed && in_transaction)
            pdt_commit(sheet, run);
    }
    if (run.failed) {
        DBI_DELETESYNTAXLIST(session);
        if (in_transaction)
            DBI_ROLLBACK(session);
        sheet.log_width = saved_width;
        pdt_database_error(window, run.error);
        return false;
    }
    if (sheet.log_on && pdt_log_statement_list(sheet, window))
        pdt_refresh_log_window(sheet, window, false);
    DBI_DELETESYNTAXLIST(session);
    return true;
}

void pdt_drop_table_command(PdtWorkspace& workspace)
{
    PdtSheet& sheet = *workspace.sheet;
    if (!sheet.current_table)
        return;
    PdtTableDef& table = *sheet.current_table;
    if (table.is_system) {
        pdt_database_error(workspace.sheet_window, "Cannot drop system information");
        return;
    }
    const std::string question =
        fmt::format(fmt::runtime(table.is_view ? "You are about to delete view {}. Are you sure?"
                                               : "You are about to delete table {}. Are you sure?"),
            table.name);
    if (MessageBox(sheet.context->frame, question, "Database", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return;
    if (!pdt_drop_table(sheet, workspace.sheet_window))
        return;
    pdt_close_table(workspace, table);
    sheet.current_table = nullptr;
    sheet.current_column = -1;
    sheet.selected_index = -1;
    sheet.selected_foreign_key = -1;
    sheet.primary_key_selected = false;
    if (!dbi_ask(sheet.session(), DBI_REQ_RELOAD_TABLES))
        return;
    // The views that went with the table.
    std::vector<PdtTableDef*> gone;
    for (const PdtTablePtr& other : sheet.tables)
        if (other->is_view && DBI_TABLELOAD(sheet.session(), other->name, other->owner).empty())
            gone.push_back(other.get());
    for (PdtTableDef* view : gone)
        pdt_close_table(workspace, *view);
}

} // namespace kv
