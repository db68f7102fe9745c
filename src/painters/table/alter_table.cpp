// Altering a table. Every change is first generated into the statement list, so that nothing reaches the database
// while a request can still be refused; then the DDL runs, and the changed catalog rows are stored in a transaction
// of their own. Working rows are matched with loaded columns by number.
#include "dbi/catalog.h"
#include "dbi/statements.h"
#include "painters/table/execution.h"
#include "painters/table/messages.h"
#include "platform/user/input.h"

#include <algorithm>

namespace kv {
namespace {

// Turns the difference between a table as loaded and as edited into database statements, and runs
// or logs them. The describe functions each pick out one kind of change and return nothing when
// there is none; pdt_alter_table sends their results in a fixed order, adds key changes, and then
// executes the list. Because rows are matched by number, a column with a new name counts as
// renamed, not as dropped and added. The session's statement list is shared by both phases, so it
// is emptied between the DDL and the catalog rows.
const PdtColumnDef* numbered(const PdtColumnList& rows, int number)
{
    const auto found = std::ranges::find(rows, number, &PdtColumnDef::number);
    return found == rows.end() ? nullptr : &*found;
}

// A description of the live table holding the columns that `column_of` gives one for.
template <typename Rows, typename ColumnOf>
std::optional<DbiTableEntry> describe_columns(
    PdtSheet& sheet, HWND window, PdtTableDef& table, Rows& rows, ColumnOf column_of)
{
    // The entry is made only when the first column qualifies, so an empty result means no such
    // change and no request is sent for it.
    std::optional<DbiTableEntry> entry;
    for (PdtColumnDef& row : rows) {
        std::optional<DbiColumnBlock> column = column_of(row);
        if (!column)
            continue;
        if (!entry) {
            entry.emplace();
            pdt_fill_table_entry(sheet, window, *entry, table);
        }
        entry->columns.push_back(std::move(*column));
    }
    return entry;
}

DbiColumnBlock core_of(PdtSheet& sheet, HWND window, PdtColumnDef& row, const PdtTableDef& table)
{
    DbiColumnBlock column;
    pdt_fill_column_entry(sheet, window, column, row, table);
    return column;
}

bool fonts_differ(const PdtTableDef& a, const PdtTableDef& b)
{
    return a.data_font != b.data_font || a.heading_font != b.heading_font || a.label_font != b.label_font;
}

// Width, scale and null option are left out on purpose: they are table definition, compared in
// pdt_describe_modified_columns, while these fields decide whether a column's attributes are
// stored again.
bool attributes_differ(const PdtColumnDef& a, const PdtColumnDef& b)
{
    return a.name != b.name || a.comment != b.comment || a.heading != b.heading || a.label != b.label
        || a.display_format != b.display_format || a.validation != b.validation || a.initial_value != b.initial_value
        || a.edit_style != b.edit_style || a.label_position != b.label_position
        || a.heading_position != b.heading_position || a.justification != b.justification || a.text_case != b.text_case
        || a.display_height != b.display_height || a.display_width != b.display_width || a.is_bitmap != b.is_bitmap;
}

} // namespace

std::optional<DbiTableEntry> pdt_describe_table_rename(PdtSheet& sheet, HWND window, PdtTableDef& table)
{
    if (!sheet.dbms.can_rename_table || !sheet.saved_table || table.name == sheet.saved_table->name)
        return std::nullopt;
    DbiTableEntry entry;
    pdt_fill_table_entry(sheet, window, entry, table);
    // The table already carries its new name, so the old one has to come from the saved copy.
    entry.previous_name = sheet.saved_table->name;
    return entry;
}

std::optional<DbiTableEntry> pdt_describe_dropped_columns(PdtSheet& sheet, HWND window, PdtTableDef& table)
{
    // Goes through the loaded columns, not the working rows, since a dropped column is found only
    // there.
    return describe_columns(sheet, window, table, table.columns, [&](PdtColumnDef& loaded) {
        return numbered(sheet.edit_rows, loaded.number) ? std::nullopt
                                                        : std::optional(core_of(sheet, window, loaded, table));
    });
}

std::optional<DbiTableEntry> pdt_describe_added_columns(PdtSheet& sheet, HWND window, PdtTableDef& table)
{
    // The reverse of the dropped case: a working row counts as new when no loaded column has its
    // number.
    return describe_columns(sheet, window, table, sheet.edit_rows, [&](PdtColumnDef& row) {
        return numbered(table.columns, row.number) ? std::nullopt : std::optional(core_of(sheet, window, row, table));
    });
}

std::optional<DbiTableEntry> pdt_describe_renamed_columns(PdtSheet& sheet, HWND window, PdtTableDef& table)
{
    if (!sheet.dbms.can_rename_column)
        return std::nullopt;
    return describe_columns(sheet, window, table, sheet.edit_rows, [&](PdtColumnDef& row) {
        const PdtColumnDef* loaded = numbered(table.columns, row.number);
        std::optional<DbiColumnBlock> column;
        if (loaded && loaded->name != row.name) {
            column = core_of(sheet, window, row, table);
            column->previous_name = loaded->name;
        }
        return column;
    });
}

std::optional<DbiTableEntry> pdt_describe_modified_columns(PdtSheet& sheet, HWND window, PdtTableDef& table)
{
    const PdtDbmsCapabilities& dbms = sheet.dbms;
    // Any one of these abilities is enough to go on; only a database with none of them stops here.
    if (!dbms.can_modify_column && !dbms.can_change_null_option && !dbms.can_narrow_column)
        return std::nullopt;
    return describe_columns(sheet, window, table, sheet.edit_rows, [&](PdtColumnDef& row) {
        const PdtColumnDef* loaded = numbered(table.columns, row.number);
        std::optional<DbiColumnBlock> column;
        if (!loaded)
            return column;
        // Sizes count only if the loaded column has a width. A loaded width of 10 against 20 in
        // the row is a resize; for a type without width, a difference in these fields is ignored.
        const bool resized = loaded->has_width && (loaded->width != row.width || loaded->scale != row.scale);
        if (loaded->null_code != row.null_code || resized) {
            column = core_of(sheet, window, row, table);
            // Filled in for a pure resize too, in which case it equals the row's own null code.
            column->previous_null_code = loaded->null_code;
        }
        return column;
    });
}

std::optional<DbiTableEntry> pdt_describe_attribute_changes(PdtSheet& sheet, HWND window, PdtTableDef& table)
{
    if (!sheet.saved_table)
        return std::nullopt;
    const PdtTableDef& saved = *sheet.saved_table;
    const bool renamed = table.name != saved.name;
    // Dropped columns do not set this, as the loop below sees only working rows; their catalog
    // rows are handled by the drop step.
    bool changed = renamed || table.comment != saved.comment || fonts_differ(table, saved);
    DbiTableEntry entry;
    pdt_fill_table_attributes(sheet, window, entry, table);
    for (PdtColumnDef& row : sheet.edit_rows) {
        const PdtColumnDef* before = numbered(saved.columns, row.number);
        // An unchanged column is skipped unless the table was renamed, because the rename also
        // requests deletion of the table's catalog rows and all columns must then be stored again.
        // Of five columns with one new label, one is sent; after a rename, all five are. A row
        // with no saved counterpart is new and is sent in either case.
        if (before && !renamed && !attributes_differ(row, *before))
            continue;
        DbiColumnBlock column;
        pdt_fill_column_attributes(sheet, window, column, row, table);
        entry.columns.push_back(std::move(column));
        changed = true;
    }
    if (!changed)
        return std::nullopt;
    return entry;
}

// The result tells the caller what the database now holds: NotDone, PartlyDone when some DDL ran
// outside a transaction before a failure, AttributesNotStored when only the catalog rows failed,
// or Done. In log-only mode the statements go to the log instead of being run.
PdtOutcome pdt_alter_table(PdtSheet& sheet, HWND window, HWND dialog, bool log_only)
{
    if (!pdt_renew_connection(sheet, window))
        return PdtOutcome::NotDone;
    DbiSession& session = sheet.session();
    sheet.keys_changed = false;
    sheet.reload_referencing = false;
    const int saved_width = sheet.log_width;
    const WaitCursor waiting;
    // Statements left from an earlier request would otherwise be run along with this alteration.
    DBI_DELETESYNTAXLIST(session);
    if (!sheet.current_table || !sheet.saved_table)
        return PdtOutcome::NotDone;
    PdtTableDef& live = *sheet.current_table;
    const PdtTableDef& saved = *sheet.saved_table;

    // Used only before any DDL has run, so there is nothing to roll back: dropping the list and
    // restoring the log width is enough.
    const auto generation_failed = [&] {
        pdt_session_error(window, session);
        DBI_DELETESYNTAXLIST(session);
        sheet.log_width = saved_width;
        return PdtOutcome::NotDone;
    };
    // The catalog requests that follow a rename or a drop have nothing to do without a catalog.
    const auto step = [&](std::optional<DbiTableEntry> entry, DbiRequest request, DbiRequest catalog_request) {
        // No change of this kind counts as success, so the chain of steps goes on.
        if (!entry)
            return true;
        if (!pdt_send_description(sheet, window, request, *entry))
            return false;
        // The result of the catalog request is not looked at; only a refused table request stops
        // the alteration.
        if (catalog_request != DBI_REQ_NONE && !session.catalog_unavailable)
            pdt_send_description(sheet, window, catalog_request, *entry);
        return true;
    };
    // The database names a renamed table anew in the foreign keys that refer to it, so the tables shown that hold
    // them are read back.
    std::optional<DbiTableEntry> rename = pdt_describe_table_rename(sheet, window, live);
    sheet.reload_referencing = rename.has_value();
    // The first refusal ends the chain. The table rename leads because the later entries are
    // filled from the live table, which has the new name. Drops come before adds so that a name
    // can be reused: if column 3, "city", is dropped and a new column 7 is also called "city",
    // adding first would clash.
    if (!step(std::move(rename), DBI_REQ_RENAME_TABLE, DBI_REQ_DELETE_TABLE_CATALOG)
        || !step(
            pdt_describe_dropped_columns(sheet, window, live), DBI_REQ_DELETE_COLUMN, DBI_REQ_DELETE_COLUMN_CATALOG)
        || !step(pdt_describe_added_columns(sheet, window, live), DBI_REQ_ADD_COLUMN, DBI_REQ_NONE)
        || !step(
            pdt_describe_renamed_columns(sheet, window, live), DBI_REQ_RENAME_COLUMN, DBI_REQ_DELETE_OLD_COLUMN_CATALOG)
        || !step(pdt_describe_modified_columns(sheet, window, live), DBI_REQ_MODIFY_COLUMN, DBI_REQ_NONE))
        return generation_failed();

    if (std::optional<DbiTableEntry> entry = pdt_primary_key_changed(sheet, window, live, saved.primary_key)) {
        std::optional<OdbPrimaryKeyDef> key = live.primary_key;
        // A key left without columns is passed as no key at all. The change is made on a copy, so
        // the live table keeps what the user entered.
        if (key && key->columns.empty())
            key.reset();
        pdt_prepare_syntax(sheet, window);
        DBI_ALTERPRIMARYKEYSYNTAX(session, *entry, key, pdt_key_in_working_positions(sheet, live, saved.primary_key));
        if (session.result != DBI_RESULT_OK)
            return generation_failed();
        pdt_take_syntax_width(sheet);
        sheet.keys_changed = true;
        // Foreign keys elsewhere can refer only to a key that existed before, so a table gaining
        // its first primary key leaves the flag as the rename set it.
        sheet.reload_referencing = sheet.reload_referencing || saved.primary_key.has_value();
    }
    if (std::optional<DbiTableEntry> entry = pdt_foreign_keys_changed(sheet, window, live, saved.foreign_keys)) {
        DbiForeignKeyList keys = live.foreign_keys;
        pdt_prepare_syntax(sheet, window);
        DBI_ALTERFOREIGNKEYSYNTAX(
            session, *entry, keys, pdt_keys_in_working_positions(sheet, live, saved.foreign_keys));
        if (session.result != DBI_RESULT_OK)
            return generation_failed();
        pdt_take_syntax_width(sheet);
        sheet.keys_changed = true;
    }

    const bool in_transaction = sheet.dbms.ddl_in_transaction;
    PdtRun run;
    // Within a transaction the rollback undoes everything, hence NotDone. Without one, statements
    // that ran stay in force: if the second of three fails, the first remains and the answer is
    // PartlyDone.
    const auto error_exit = [&] {
        DBI_DELETESYNTAXLIST(session);
        pdt_database_error(dialog, run.error);
        sheet.log_width = saved_width;
        if (in_transaction) {
            DBI_ROLLBACK(session);
            return PdtOutcome::NotDone;
        }
        return run.ran_any ? PdtOutcome::PartlyDone : PdtOutcome::NotDone;
    };
    const auto start = [&] {
        DBI_STARTTRAN(session);
        if (session.result == DBI_RESULT_OK)
            return true;
        // The session's error text is copied into the run because error_exit reports from there;
        // ran_any starts again as false, since nothing has been executed.
        run = {.failed = true, .error = session.errtext};
        return false;
    };

    // Remembered now because the list is emptied before the attributes are generated, and the
    // log-only result at the end depends on it.
    const bool had_ddl = !session.syntax_list.empty();
    if (had_ddl) {
        if (log_only) {
            const bool logged = pdt_log_only(sheet, window);
            DBI_DELETESYNTAXLIST(session);
            if (!logged)
                return PdtOutcome::NotDone;
        } else {
            if (in_transaction && !start())
                return error_exit();
            run = pdt_run_statement_list(sheet);
            if (!run.failed && in_transaction)
                pdt_commit(sheet, run);
            // Tested after the commit, so that a commit that fails is handled like a failed
            // statement.
            if (run.failed)
                return error_exit();
            // Logged only after success, and before the list is emptied, as the log is written
            // from it.
            if (sheet.log_on)
                pdt_log_statement_list(sheet, window);
            DBI_DELETESYNTAXLIST(session);
        }
    }

    // Without a catalog there is nowhere to store attributes, so the table change alone completes
    // the work.
    if (session.catalog_unavailable)
        return PdtOutcome::Done;
    std::optional<DbiTableEntry> attributes = pdt_describe_attribute_changes(sheet, window, live);
    if (!attributes)
        return PdtOutcome::Done;
    // The list is empty at this point, so the transaction below holds only catalog statements; any
    // DDL still in it would run a second time.
    pdt_send_description(sheet, window, DBI_REQ_SAVE_TABLE_ATTRIBUTES, *attributes);
    if (log_only) {
        const bool logged = pdt_log_only(sheet, window);
        DBI_DELETESYNTAXLIST(session);
        // If the DDL was already logged, failing to log the attributes does not turn the result
        // into NotDone.
        return logged || had_ddl ? PdtOutcome::Done : PdtOutcome::NotDone;
    }
    // The table change stands whatever becomes of its catalog rows: on a failure they are rolled back, the user is
    // told, and the caller reads back what the database has, so that a retry does not repeat the DDL.
    PdtRun catalog_run;
    // Started whatever ddl_in_transaction says, because that setting concerns only the DDL.
    DBI_STARTTRAN(session);
    if (session.result != DBI_RESULT_OK)
        catalog_run = {.failed = true, .error = session.errtext};
    if (!catalog_run.failed)
        catalog_run = pdt_run_statement_list(sheet);
    if (!catalog_run.failed)
        pdt_commit(sheet, catalog_run);
    if (catalog_run.failed) {
        DBI_DELETESYNTAXLIST(session);
        pdt_database_error(dialog, catalog_run.error);
        DBI_ROLLBACK(session);
        sheet.keys_changed = true;
        return PdtOutcome::AttributesNotStored;
    }
    if (sheet.log_on)
        pdt_log_statement_list(sheet, window);
    DBI_DELETESYNTAXLIST(session);
    return PdtOutcome::Done;
}

} // namespace kv
