// Creating a table: the driver generates the table, its keys and its catalog rows into the statement list, which is
// then run, inside a transaction where the DBMS runs DDL in one, or written to the activity log.
#include "dbi/catalog.h"
#include "dbi/statements.h"
#include "painters/table/execution.h"
#include "painters/table/messages.h"
#include "platform/user/input.h"

namespace kv {

// Builds the statements for the sheet's current table from its edit rows: the table first, then
// its primary and foreign keys, then its catalog rows. The session's statement list is the shared
// store that these steps fill and that the run or the log then reads. A failure in the table or
// key steps shows the session's error, empties the list, restores the log width and returns
// NotDone before a statement of the list has run. The list is emptied on the later ways out too,
// so nothing is left for the next command.
PdtOutcome pdt_create_table(PdtSheet& sheet, HWND window, HWND dialog, bool log_only)
{
    if (!pdt_renew_connection(sheet, window))
        return PdtOutcome::NotDone;
    DbiSession& session = sheet.session();
    sheet.keys_changed = false;
    sheet.reload_referencing = false;
    const int saved_width = sheet.log_width;
    const WaitCursor waiting;
    // Statements left from an earlier command would otherwise run along with this table's.
    DBI_DELETESYNTAXLIST(session);

    PdtTableDef& table = *sheet.current_table;
    const auto generation_failed = [&] {
        pdt_session_error(window, session);
        DBI_DELETESYNTAXLIST(session);
        sheet.log_width = saved_width;
        return PdtOutcome::NotDone;
    };

    DbiTableEntry entry = pdt_describe_table_for_ddl(sheet, window, table, sheet.edit_rows);
    if (!pdt_send_description(sheet, window, DBI_REQ_CREATE_TABLE, entry))
        return generation_failed();
    // A key without columns, or a DBMS that cannot create one, is passed over without a message,
    // and the table is created without the key.
    if (table.primary_key && !table.primary_key->columns.empty() && sheet.dbms.can_create_primary_key) {
        pdt_prepare_syntax(sheet, window);
        DBI_CREATEPRIMARYKEYSYNTAX(session, entry, *table.primary_key);
        if (session.result != DBI_RESULT_OK)
            return generation_failed();
        sheet.keys_changed = true;
        pdt_take_syntax_width(sheet);
    }
    if (!table.foreign_keys.empty() && sheet.dbms.can_create_foreign_key) {
        // The driver is handed a local copy, so a change made to the list during the call stays
        // out of the table definition.
        DbiForeignKeyList keys = table.foreign_keys;
        pdt_prepare_syntax(sheet, window);
        DBI_CREATEFOREIGNKEYSYNTAX(session, entry, keys);
        if (session.result != DBI_RESULT_OK)
            return generation_failed();
        sheet.keys_changed = true;
        pdt_take_syntax_width(sheet);
    }
    if (!session.catalog_unavailable) {
        // The catalog rows are a convenience: a table is created without them when they cannot be generated.
        DbiTableEntry attributes =
            pdt_describe_table_with_attributes(sheet, window, table, sheet.edit_rows, false, false);
        pdt_send_description(sheet, window, DBI_REQ_SAVE_TABLE_ATTRIBUTES, attributes);
    }

    if (log_only) {
        const bool logged = pdt_log_only(sheet, window);
        DBI_DELETESYNTAXLIST(session);
        return logged ? PdtOutcome::Done : PdtOutcome::NotDone;
    }

    const bool in_transaction = sheet.dbms.ddl_in_transaction;
    PdtRun run;
    if (in_transaction) {
        DBI_STARTTRAN(session);
        if (session.result != DBI_RESULT_OK)
            run = {.failed = true, .error = session.errtext};
    }
    if (!run.failed)
        run = pdt_run_statement_list(sheet);
    // The commit gets the run record as well, and the record is tested again below: a commit that
    // fails there takes the error path.
    if (!run.failed && in_transaction)
        pdt_commit(sheet, run);
    if (!run.failed) {
        // The log is written after the commit, so it holds statements that took effect, and before
        // the list it reads is emptied.
        if (sheet.log_on)
            pdt_log_statement_list(sheet, window);
        DBI_DELETESYNTAXLIST(session);
        return PdtOutcome::Done;
    }

    DBI_DELETESYNTAXLIST(session);
    pdt_database_error(dialog, run.error);
    if (in_transaction) {
        DBI_ROLLBACK(session);
        run.ran_any = false;
    }
    sheet.log_width = saved_width;
    // Without a transaction, a run that created the table and then failed on a key leaves the
    // table in place and answers PartlyDone; after a rollback the answer is NotDone.
    return run.ran_any ? PdtOutcome::PartlyDone : PdtOutcome::NotDone;
}

} // namespace kv
