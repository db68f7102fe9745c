// The database painter's own copy of the tables a sheet shows, and the sheet state that creating and altering them
// works on. Nothing here opens a window: the dialogs and the workspace edit these records and call the execution
// routines, which have the connection's driver generate every statement and then run or log them.
//
// A column's `number` is what matches a working row with the column it came from. Loaded columns keep the DBMS's
// number; a new row gets a number above every loaded one and every other row (pdt_next_column_number), so a dropped
// and a re-added column never look like one renamed column. Key columns are positions from 1 in the list they are
// described with: the loaded columns for a table's own keys, the working rows while a table is edited.
#pragma once

#include "dbi/records.h"
#include "platform/types.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

struct DbiSession;
struct SysPainterContext;

// Index and key dialogs refuse a further column.
inline constexpr std::size_t pdt_max_key_columns = 20;
// The longest table, column, index or key name the dialogs take.
inline constexpr std::size_t pdt_max_name_length = 128;

// The string ids the null options, positions and cases are shown with; 0 is unset.
enum PdtAttributeCode : std::uint16_t {
    PDT_POSITION_LEFT = 23,
    PDT_POSITION_RIGHT = 24,
    PDT_POSITION_CENTER = 25,
    PDT_CASE_ANY = 26,
    PDT_CASE_UPPER = 27,
    PDT_CASE_LOWER = 28,
};

struct PdtColumnDef {
    std::string name;
    std::int32_t id = 0; // the DBMS's identifier, 0 until it gave one
    std::string comment;
    std::int32_t width = 0;
    std::int16_t type_id = 0; // the DBMS's type
    DbiType type = DBI_TYPECHAR;
    std::int16_t scale = 0;
    int number = 0;   // see above
    int position = 0; // in the table's list, from 1
    DbiNullCode null_code = DbiNullCode::Nullable;
    std::string label;
    std::uint16_t label_position = 0;
    std::string heading;
    std::uint16_t heading_position = 0;
    std::uint16_t justification = 0;
    std::string display_format;
    std::uint16_t text_case = 0;
    std::uint16_t display_height = 0; // display units
    std::uint16_t display_width = 0;
    std::string validation;
    std::string initial_value;
    std::string edit_style;

    bool checked = false;    // chosen in a key dialog
    bool as_is = false;      // the name is written as it stands
    bool is_new = false;     // not yet in the database
    bool defined = false;    // its definition is complete
    bool has_width = false;  // its type takes a width
    bool is_bitmap = false;  // its values are shown as pictures
    bool is_catalog = false; // a column of the DBMS's catalog
};
using PdtColumnList = std::vector<PdtColumnDef>;

struct PdtIndexDef {
    std::string name;
    std::vector<int> columns; // DBMS column numbers, from 1
    bool ascending = true;
    bool unique = false;
    bool clustered = false;
    bool highlighted = false; // its icon is selected on the workspace
};

// How a table window shows its table, in pixels.
struct PdtTableLayout {
    int text_width = 0; // of the widest of the title and the column names
    int row_height = 0;
    int top_row = 0; // the first column row shown
    int top_row_at_scroll_start = 0;
    int max_top_row = 0;
    int index_strip = 0;       // room left of the table for its index icons
    int foreign_key_strip = 0; // room right of it for its foreign-key icons
    int primary_key_strip = 0; // and for its primary-key icon
    HWND scroll_bar{};
};

struct PdtTableDef {
    std::string name;
    std::int32_t id = 0;
    std::string owner;
    std::string comment;
    RECT rect{}; // of its window, in workspace document coordinates (client coordinates plus the scroll offset)
    PdtTableLayout layout;
    DbiFont data_font;
    DbiFont heading_font;
    DbiFont label_font;
    PdtColumnList columns;
    std::vector<PdtIndexDef> indexes;
    std::optional<OdbPrimaryKeyDef> primary_key; // never one without columns
    DbiForeignKeyList foreign_keys;
    HWND window{};

    bool collapsed = true;
    bool selected = false;
    bool placed = false;
    bool is_new = false; // not yet created in the database
    bool is_view = false;
    bool is_synonym = false;
    bool is_system = false;
    bool attributes_loaded = false;
    bool has_unique_key = false;
};
using PdtTablePtr = std::unique_ptr<PdtTableDef>;

// What the DBMS can do, asked after every sign-on (pdt_query_capabilities).
struct PdtDbmsCapabilities {
    bool names_keep_case = false;
    bool has_database_name = false;
    bool can_modify_column = false; // either of the two modify questions
    bool can_modify_column_2 = false;
    bool can_rename_table = false;
    bool can_rename_column = false;
    bool can_delete_column = false;
    bool can_change_null_option = false;
    bool ddl_in_transaction = false;
    bool descending_index = false;
    bool has_server_login = false;
    bool can_narrow_column = false;
    bool no_add_column = false;
    bool can_create_primary_key = false; // with a new table
    bool can_create_foreign_key = false;
    bool can_alter_primary_key = false;
    bool can_alter_foreign_key = false;
    bool asks_key_name = false;
    bool can_drop_primary_key = false;
    bool can_drop_foreign_key = false;
    std::int16_t max_name_length = 0;
    std::int16_t max_owner_length = 0;
    std::int16_t type_count = 0;
    std::int16_t decimal_precision = 0;
    std::int16_t max_attribute_text = 0;
};

// The result of pdt_create_table and pdt_alter_table.
enum class PdtOutcome : std::int8_t {
    PartlyDone = -1, // statements ran before one failed, and the DBMS could not roll them back
    NotDone = 0,
    Done = 1,
    AttributesNotStored = 2, // the table stands as changed, but its catalog rows were refused and rolled back
};

// The model part of a database painter sheet. The workspace adds its windows.
struct PdtSheet {
    explicit PdtSheet(SysPainterContext& context)
        : context(&context)
    {
    }

    SysPainterContext* context;
    DbiSession& session() const;

    std::vector<PdtTablePtr> tables; // in the order their windows were opened
    PdtTableDef* current_table = nullptr;
    PdtTablePtr new_table;                  // the table being created, until it is in `tables`
    std::optional<PdtTableDef> saved_table; // the current table as the dialog found it
    PdtColumnList edit_rows;                // what the table dialog and the attribute commands edit
    int current_column = -1;                // in the current table's columns
    int selected_index = -1;
    int selected_foreign_key = -1;
    bool primary_key_selected = false;

    PdtDbmsCapabilities dbms;
    bool alter_mode = false;
    bool dialog_open = false;
    bool checks_suspended = false; // while a check's message box moves the focus
    bool cancelling = false;

    // Set by create and alter for their caller, which reads tables back and clears them. `keys_changed` also says
    // that the table's catalog rows could not all be stored, so that what the database has is read back.
    bool keys_changed = false;
    bool reload_referencing = false;

    // The activity log
    bool log_on = false;
    bool log_not_saved = false;
    std::string log_file_name;
    std::int32_t log_top_line = 0;
    std::int32_t log_left_column = 0;
    std::int32_t log_v_max = 0;
    std::int32_t log_h_max = 0;
    int log_window_height = 0;
    int log_window_width = 0;
    int log_width = 0; // the widest generated line, in pixels
    HWND log_window{};
    HWND painter_window{};
};

// The longest name a name box takes: the DBMS's own limit where it has one, so that a name is never cut by it.
inline std::size_t pdt_longest_name(const PdtSheet& sheet)
{
    const auto longest = static_cast<std::size_t>(std::max<std::int16_t>(sheet.dbms.max_name_length, 0));
    return longest > 0 && longest < pdt_max_name_length ? longest : pdt_max_name_length;
}

// Capabilities
void pdt_query_capabilities(PdtSheet& sheet);

// Lookups and key change tests
PdtTableDef* pdt_find_table(std::string_view name, std::string_view owner, PdtSheet& sheet);
PdtTableDef* pdt_find_table_by_window(PdtSheet& sheet, HWND window);
// The owner of the table a foreign key refers to: a key that names none refers to one of its own table's owner.
const std::string& pdt_referenced_owner(const PdtTableDef& table, const OdbForeignKeyDef& key);
// A request description of the altered table when its keys differ from those it had; none when they do not.
std::optional<DbiTableEntry> pdt_primary_key_changed(
    PdtSheet& sheet, HWND window, PdtTableDef& table, const std::optional<OdbPrimaryKeyDef>& before);
std::optional<DbiTableEntry> pdt_foreign_keys_changed(
    PdtSheet& sheet, HWND window, PdtTableDef& table, const DbiForeignKeyList& before);
// The keys the table had, with their columns as positions in the working rows (0 for a dropped column).
DbiForeignKeyList pdt_keys_in_working_positions(
    const PdtSheet& sheet, const PdtTableDef& table, const DbiForeignKeyList& before);
std::optional<OdbPrimaryKeyDef> pdt_key_in_working_positions(
    const PdtSheet& sheet, const PdtTableDef& table, const std::optional<OdbPrimaryKeyDef>& before);

// Table records
PdtTablePtr pdt_make_table_def(PdtSheet& sheet, const DbiTableEntry& entry);
PdtTableDef& pdt_add_table_def(PdtSheet& sheet, HWND window, const DbiTableEntry& entry);
// The new record takes the old one's place, window and state; the old one is handed back.
PdtTablePtr pdt_replace_table_def(PdtSheet& sheet, HWND window, const DbiTableEntry& entry, PdtTableDef& old);
PdtTableDef& pdt_refresh_table_def(PdtSheet& sheet, HWND window, const DbiTableEntry& entry, PdtTableDef& table);
void pdt_make_columns(PdtSheet& sheet, const DbiTableEntry& entry, PdtTableDef& table);
PdtTablePtr pdt_unlink_table_def(PdtSheet& sheet, PdtTableDef& table);
// Reads the current table back. `in_place` refreshes its record, else a new record is added. False when it could
// not be read; the sheet's tables are then as they were.
bool pdt_reload_table(PdtSheet& sheet, HWND window, HWND owner, bool in_place);
bool pdt_reload_partially_updated(PdtSheet& sheet, HWND window, HWND dialog, bool alter);
// Reads back the tables whose foreign keys refer to `table`, by its name or by the name it had before a rename.
void pdt_reload_referencing_tables(PdtSheet& sheet, HWND window, PdtTableDef& table, std::string_view former_name = {});
int pdt_font_line_height(HDC dc, const DbiFont& font);
// The environment's default data, heading and label fonts.
void pdt_apply_default_fonts(PdtSheet& sheet, PdtTableDef& table);
void pdt_apply_table_font(PdtSheet& sheet, HWND window, HWND dialog);

// Request descriptions
DbiTableEntry pdt_describe_table_with_attributes(
    PdtSheet& sheet, HWND window, PdtTableDef& table, PdtColumnList& rows, bool data, bool no_long_text);
DbiTableEntry pdt_describe_table_for_ddl(PdtSheet& sheet, HWND window, PdtTableDef& table, PdtColumnList& rows);
DbiTableEntry pdt_describe_table_only(PdtSheet& sheet, HWND window, PdtTableDef& table);
DbiTableEntry pdt_describe_new_index(PdtSheet& sheet, HWND window, PdtTableDef& table, const PdtIndexDef& index);
DbiTableEntry pdt_describe_index_name(PdtSheet& sheet, HWND window, std::string_view index_name);
void pdt_fill_table_entry(PdtSheet& sheet, HWND window, DbiTableEntry& entry, PdtTableDef& table);
void pdt_fill_table_attributes(PdtSheet& sheet, HWND window, DbiTableEntry& entry, PdtTableDef& table);
void pdt_fill_column_entry(
    PdtSheet& sheet, HWND window, DbiColumnBlock& column, PdtColumnDef& row, const PdtTableDef& table);
void pdt_fill_column_attributes(
    PdtSheet& sheet, HWND window, DbiColumnBlock& column, PdtColumnDef& row, const PdtTableDef& table);
void pdt_fill_index_entries(PdtSheet& sheet, HWND window, DbiTableEntry& entry, const PdtTableDef& table);

// Column rows
void pdt_copy_columns(PdtSheet& sheet, const PdtTableDef& table);
// Above every loaded column of the current table and every working row.
int pdt_next_column_number(const PdtSheet& sheet);
std::uint16_t pdt_default_display_width(PdtSheet& sheet, HWND window, const PdtColumnDef& row);

// Running what the driver generated
PdtOutcome pdt_create_table(PdtSheet& sheet, HWND window, HWND dialog, bool log_only);
bool pdt_execute_statement_list(PdtSheet& sheet, HWND window);
// False, with a message, when there is no log file to write to.
bool pdt_log_statement_list(PdtSheet& sheet, HWND window);
// Log Only: switches logging on and logs the list; the log window shows it, and opens when it is closed.
bool pdt_log_only(PdtSheet& sheet, HWND window);
// After a writer appended to the log: the open window shows it, or the window is opened.
void pdt_refresh_log_window(PdtSheet& sheet, HWND workspace, bool erase);
void pdt_install_rows(PdtSheet& sheet, HWND window);
// After an alter: the rows become the table's columns, and the table is read back, since the painter's copy that
// they were made from may be behind the database (a statement run elsewhere since it read the table).
void pdt_install_altered_rows(PdtSheet& sheet, HWND window, HWND owner);
PdtOutcome pdt_alter_table(PdtSheet& sheet, HWND window, HWND dialog, bool log_only);

// The requests the alter generates, each a table description holding just the columns concerned.
std::optional<DbiTableEntry> pdt_describe_table_rename(PdtSheet& sheet, HWND window, PdtTableDef& table);
std::optional<DbiTableEntry> pdt_describe_dropped_columns(PdtSheet& sheet, HWND window, PdtTableDef& table);
std::optional<DbiTableEntry> pdt_describe_added_columns(PdtSheet& sheet, HWND window, PdtTableDef& table);
std::optional<DbiTableEntry> pdt_describe_renamed_columns(PdtSheet& sheet, HWND window, PdtTableDef& table);
std::optional<DbiTableEntry> pdt_describe_modified_columns(PdtSheet& sheet, HWND window, PdtTableDef& table);
std::optional<DbiTableEntry> pdt_describe_attribute_changes(PdtSheet& sheet, HWND window, PdtTableDef& table);

// The painter's module, which holds its texts, menus and bitmaps.
HINSTANCE pdt_module();

// Display sizes: display units and the thousandths of an inch (measure 1) or centimetre (measure 0) the dialogs show.
std::string pdt_format_thousandths(std::int32_t value);
std::int32_t pdt_parse_thousandths(std::string_view text);
std::int32_t pdt_height_units_to_thousandths(std::int32_t units, int measure, int ppi, int font_height);
std::int32_t pdt_width_units_to_thousandths(std::int32_t units, int measure, int ppi, int average_width);
std::int32_t pdt_thousandths_to_width_units(std::int32_t thousandths, int measure, int ppi, int average_width);
std::int32_t pdt_thousandths_to_height_units(std::int32_t thousandths, int measure, int ppi, int font_height);

} // namespace kv
