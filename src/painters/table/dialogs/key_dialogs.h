// The Primary Key Definition, Foreign Key Selection and Foreign Key Definition dialogs. They edit the keys of the
// sheet's current table, with key columns as positions from 1 in the rows they are given; they send nothing to the
// database, their callers apply or log what they changed.
#pragma once

#include "painters/table/dialogs/table_dialog.h"
#include "painters/table/model.h"

namespace kv {

enum class PdtKeyMode : std::uint8_t {
    WithLogOnly = 1,
    InTableDialog = 2, // no Log Only
    ViewOnly = 3,      // no Log Only, no OK
};
enum class PdtKeyResult : std::uint8_t { Cancel = 0, Ok = 1, LogOnly = 2 };

// Edits `key` over the columns in `rows`; it is changed only by OK and Log Only.
PdtKeyResult pdt_primary_key_dialog(PdtSheet& sheet, HWND owner, std::string_view table_name, PdtColumnList& rows,
    std::optional<OdbPrimaryKeyDef>& key, PdtKeyMode mode);

// Lists the table's foreign keys, whose columns are positions in `rows`, and edits or adds them.
void pdt_foreign_key_selection(PdtSheet& sheet, HWND owner, PdtTableDef& table, PdtColumnList& rows);
// Edits a foreign key of the table, or defines one when `key` is empty; it is changed only by OK and Log Only.
PdtKeyResult pdt_foreign_key_dialog(PdtSheet& sheet, HWND owner, PdtTableDef& table, PdtColumnList& rows,
    std::optional<OdbForeignKeyDef>& key, PdtKeyMode mode);

// The workspace's key commands on a table of the sheet, which becomes the current one. Each runs what the driver
// generates, inside a transaction where the DBMS runs DDL in one, logs it when logging is on, and reads the table
// back. A failure is rolled back and shown, and the table keeps the keys it had. The define commands open their
// dialog; Log Only there writes the statements to the log and changes nothing.
bool pdt_define_primary_key(PdtSheet& sheet, HWND window, PdtTableDef& table);
// `index` is in the table's foreign keys; -1 defines a new key.
bool pdt_define_foreign_key(PdtSheet& sheet, HWND window, PdtTableDef& table, int index);
bool pdt_drop_primary_key(PdtSheet& sheet, HWND window, PdtTableDef& table);
bool pdt_drop_foreign_key(PdtSheet& sheet, HWND window, PdtTableDef& table, int index);

// The key, font and comment dialogs as the Create and Alter Table dialog opens them; it starts with these, and
// pdt_register_key_dialogs connects them again.
PdtTableDialogs pdt_key_dialog_set();
void pdt_register_key_dialogs();
void pdt_register_foreign_key_dialogs(PdtTableDialogs& dialogs);

} // namespace kv
