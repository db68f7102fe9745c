// The Primary Key Definition, Foreign Key Selection and Foreign Key Definition dialogs. They edit the keys of the
// sheet's current table, with key columns as positions from 1 in the rows they are given; they send nothing to the
// database, their callers apply or log what they changed.
#pragma once

#include "painters/table/model.h"
#include "painters/table/table_dialog.h"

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
// Edits an existing foreign key of the table; it is changed only by OK and Log Only.
PdtKeyResult pdt_foreign_key_dialog(
    PdtSheet& sheet, HWND owner, PdtTableDef& table, PdtColumnList& rows, OdbForeignKeyDef& key, PdtKeyMode mode);

// Connects the key dialogs to the Create and Alter Table dialog.
void pdt_register_key_dialogs();
void pdt_register_foreign_key_dialogs(PdtTableDialogs& dialogs);

} // namespace kv
