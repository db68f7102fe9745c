// The workspace's commands that define or drop one key of a table outside the table dialog. The keys' columns are
// positions in the table's own columns, so the working rows are put aside while the statements are generated.
#include "dbi/catalog.h"
#include "dbi/statements.h"
#include "painters/table/dialogs/key_dialogs.h"
#include "painters/table/execution.h"
#include "painters/table/messages.h"
#include "painters/table/sheet/window_routines.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"

namespace kv {
namespace {

// Puts the sheet's working rows and saved table aside, so that the table's own columns are what keys refer to.
class OwnColumns {
public:
    // The two exchanges leave the sheet with no working rows and no saved table while this object
    // lives. What they held waits in rows_ and saved_ until the destructor puts it back.
    OwnColumns(PdtSheet& sheet, PdtTableDef& table)
        : sheet_(sheet)
        , rows_(std::exchange(sheet.edit_rows, {}))
        , saved_(std::exchange(sheet.saved_table, std::nullopt))
    {
        // This is not undone by the destructor: after the command the sheet's current table is the
        // one the key belongs to.
        sheet.current_table = &table;
    }
    // Runs on each way out of a command, after read_back too, so whatever the command put into
    // edit_rows or saved_table meanwhile is overwritten by the rows set aside.
    ~OwnColumns()
    {
        sheet_.edit_rows = std::move(rows_);
        sheet_.saved_table = std::move(saved_);
    }
    OwnColumns(const OwnColumns&) = delete;
    OwnColumns& operator=(const OwnColumns&) = delete;

private:
    PdtSheet& sheet_;
    PdtColumnList rows_;
    std::optional<PdtTableDef> saved_;
};

// NotDone means that no statement took effect, so the caller can put its old key back in memory.
// Partly means that the run failed after at least one statement ran: neither the old nor the new
// key can be relied on, and the table has to be read back.
enum class Ran : std::uint8_t { Done, NotDone, Partly };

// Runs the generated list; a failure is rolled back where a transaction was started, and shown.
Ran run_list(PdtSheet& sheet, HWND window)
{
    DbiSession& session = sheet.session();
    const PdtRun run = pdt_run_statement_list_in_transaction(sheet);
    if (run.failed) {
        DBI_DELETESYNTAXLIST(session);
        pdt_database_error(window, run.error);
        return run.ran_any ? Ran::Partly : Ran::NotDone;
    }
    // The log is written from the session's statement list, so this has to come before the list is
    // cleared.
    if (sheet.log_on) {
        pdt_log_statement_list(sheet, window);
    }
    DBI_DELETESYNTAXLIST(session);
    return Ran::Done;
}

// After generation: logs only, or runs. Answers whether the database changed.
Ran log_or_run(PdtSheet& sheet, HWND window, bool log_only)
{
    DbiSession& session = sheet.session();
    if (log_only) {
        pdt_log_only(sheet, window);
        DBI_DELETESYNTAXLIST(session);
        return Ran::NotDone;
    }
    return run_list(sheet, window);
}

// Shared ending for a failed generation. It returns false so that a caller can return its result
// directly; a caller that has already changed the table's key puts that back first.
bool generation_failed(PdtSheet& sheet, HWND window, int saved_width)
{
    pdt_session_error(window, sheet.session());
    DBI_DELETESYNTAXLIST(sheet.session());
    sheet.log_width = saved_width;
    return false;
}

// `referencing` is for a change of the primary key, which the foreign keys of other open tables
// may refer to. The second reload takes the table from the sheet again after the first one.
void read_back(PdtSheet& sheet, HWND window, PdtTableDef& table, bool referencing)
{
    sheet.current_table = &table;
    pdt_reload_table(sheet, window, window, true);
    if (referencing)
        pdt_reload_referencing_tables(sheet, window, *sheet.current_table);
}

} // namespace

// Answers true also when nothing was to be done: on Cancel, for an unchanged key and for a
// log-only run. False means that the connection, the generation or the run failed, or that the run
// stopped partway.
bool pdt_define_primary_key(PdtSheet& sheet, HWND window, PdtTableDef& table)
{
    const OwnColumns own(sheet, table);
    if (!pdt_renew_connection(sheet, window))
        return false;
    DbiSession& session = sheet.session();
    // The dialog edits the table's key in place. Each exit below that leaves the database as it
    // was must put this copy back, or the table would show a key it does not have.
    const std::optional<OdbPrimaryKeyDef> backup = table.primary_key;
    const PdtKeyResult result = pdt_primary_key_dialog(sheet, window, table.name, table.columns, table.primary_key,
        sheet.dbms.can_alter_primary_key ? PdtKeyMode::WithLogOnly : PdtKeyMode::ViewOnly);
    // A key whose columns were all removed counts as no key, so the generator gets an empty new
    // key next to the old one.
    if (table.primary_key && table.primary_key->columns.empty())
        table.primary_key.reset();
    if (result == PdtKeyResult::Cancel) {
        table.primary_key = backup;
        return true;
    }
    const int saved_width = sheet.log_width;
    const WaitCursor waiting;
    DBI_DELETESYNTAXLIST(session);
    std::optional<DbiTableEntry> entry = pdt_primary_key_changed(sheet, window, table, backup);
    if (!entry) {
        table.primary_key = backup;
        return true;
    }
    pdt_prepare_syntax(sheet, window);
    DBI_ALTERPRIMARYKEYSYNTAX(session, *entry, table.primary_key, backup);
    pdt_take_syntax_width(sheet);
    if (session.result != DBI_RESULT_OK) {
        table.primary_key = backup;
        return generation_failed(sheet, window, saved_width);
    }
    if (session.syntax_list.empty()) {
        table.primary_key = backup;
        return true;
    }
    const Ran ran = log_or_run(sheet, window, result == PdtKeyResult::LogOnly);
    // After a partial run the table is read back too, since its key in memory may no longer match
    // the database, yet the command still answers false.
    if (ran == Ran::Done || ran == Ran::Partly) {
        read_back(sheet, window, table, backup.has_value());
        return ran == Ran::Done;
    }
    table.primary_key = backup;
    // A log-only run keeps the width taken from the new syntax, as its text is now in the log; a
    // failed run goes back to the old one.
    if (result != PdtKeyResult::LogOnly)
        sheet.log_width = saved_width;
    return result == PdtKeyResult::LogOnly;
}

bool pdt_define_foreign_key(PdtSheet& sheet, HWND window, PdtTableDef& table, int index)
{
    const OwnColumns own(sheet, table);
    if (!pdt_renew_connection(sheet, window))
        return false;
    DbiSession& session = sheet.session();
    const DbiForeignKeyList before = table.foreign_keys;
    std::optional<OdbForeignKeyDef> key;
    // An index outside the list means a new key. With two keys, 0 and 1 edit an existing one,
    // while 2 or -1 start with an empty `key` and append.
    if (index >= 0 && index < std::ssize(table.foreign_keys))
        key = table.foreign_keys[static_cast<std::size_t>(index)];
    else
        index = -1;
    const PdtKeyResult result = pdt_foreign_key_dialog(sheet, window, table, table.columns, key,
        sheet.dbms.can_alter_foreign_key ? PdtKeyMode::WithLogOnly : PdtKeyMode::ViewOnly);
    // The table's list has not been touched yet, so there is nothing to put back here.
    if (result == PdtKeyResult::Cancel || !key)
        return true;
    if (index < 0)
        table.foreign_keys.push_back(std::move(*key));
    else
        table.foreign_keys[static_cast<std::size_t>(index)] = std::move(*key);

    const int saved_width = sheet.log_width;
    const WaitCursor waiting;
    DBI_DELETESYNTAXLIST(session);
    std::optional<DbiTableEntry> entry = pdt_foreign_keys_changed(sheet, window, table, before);
    if (!entry) {
        table.foreign_keys = before;
        return true;
    }
    pdt_prepare_syntax(sheet, window);
    DBI_ALTERFOREIGNKEYSYNTAX(session, *entry, table.foreign_keys, before);
    pdt_take_syntax_width(sheet);
    if (session.result != DBI_RESULT_OK) {
        table.foreign_keys = before;
        return generation_failed(sheet, window, saved_width);
    }
    if (session.syntax_list.empty()) {
        table.foreign_keys = before;
        return true;
    }
    const Ran ran = log_or_run(sheet, window, result == PdtKeyResult::LogOnly);
    if (ran == Ran::Done || ran == Ran::Partly) {
        read_back(sheet, window, table, false);
        return ran == Ran::Done;
    }
    table.foreign_keys = before;
    if (result != PdtKeyResult::LogOnly)
        sheet.log_width = saved_width;
    return result == PdtKeyResult::LogOnly;
}

// The table's key stays in memory until the drop has run, so a failure needs no restoring;
// read_back brings in the new state.
bool pdt_drop_primary_key(PdtSheet& sheet, HWND window, PdtTableDef& table)
{
    if (!table.primary_key)
        return false;
    const OwnColumns own(sheet, table);
    if (!pdt_renew_connection(sheet, window))
        return false;
    DbiSession& session = sheet.session();
    const int saved_width = sheet.log_width;
    const WaitCursor waiting;
    DBI_DELETESYNTAXLIST(session);
    DbiTableEntry entry = pdt_describe_table_for_ddl(sheet, window, table, table.columns);
    pdt_prepare_syntax(sheet, window);
    // No new key beside the present one as the old key is what asks for the drop.
    DBI_ALTERPRIMARYKEYSYNTAX(session, entry, std::nullopt, table.primary_key);
    pdt_take_syntax_width(sheet);
    if (session.result != DBI_RESULT_OK)
        return generation_failed(sheet, window, saved_width);
    const Ran ran = run_list(sheet, window);
    sheet.log_width = saved_width;
    if (ran != Ran::NotDone)
        read_back(sheet, window, table, true);
    return ran == Ran::Done;
}

bool pdt_drop_foreign_key(PdtSheet& sheet, HWND window, PdtTableDef& table, int index)
{
    if (index < 0 || index >= std::ssize(table.foreign_keys))
        return false;
    const OwnColumns own(sheet, table);
    if (!pdt_renew_connection(sheet, window))
        return false;
    DbiSession& session = sheet.session();
    const int saved_width = sheet.log_width;
    const WaitCursor waiting;
    DBI_DELETESYNTAXLIST(session);
    // The erase works on a copy, because the full list is still needed as the old state. With
    // three keys and index 1, the first and third remain.
    DbiForeignKeyList remaining = table.foreign_keys;
    remaining.erase(remaining.begin() + index);
    DbiTableEntry entry = pdt_describe_table_for_ddl(sheet, window, table, table.columns);
    pdt_prepare_syntax(sheet, window);
    DBI_ALTERFOREIGNKEYSYNTAX(session, entry, remaining, table.foreign_keys);
    pdt_take_syntax_width(sheet);
    if (session.result != DBI_RESULT_OK)
        return generation_failed(sheet, window, saved_width);
    const Ran ran = run_list(sheet, window);
    sheet.log_width = saved_width;
    if (ran != Ran::NotDone)
        read_back(sheet, window, table, false);
    return ran == Ran::Done;
}

} // namespace kv
