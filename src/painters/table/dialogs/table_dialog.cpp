// The Create Table and Alter Table dialog. The grid shows a window of eight rows onto the sheet's working rows;
// below the last row there is always an empty name cell, and typing into it appends a column. Every typed name and
// number is checked when its cell loses the focus: a refused one keeps the focus, with the check's message, and
// until the focus is back no button acts.
#include "painters/table/dialogs/table_dialog.h"

#include "dbi/catalog.h"
#include "dbi/dialogs.h"
#include "dbi/session.h"
#include "frame/services.h"
#include "painters/kit/kit.h"
#include "painters/table/catalog_access.h"
#include "painters/table/definition_checks.h"
#include "painters/table/dialogs/attribute_panel.h"
#include "painters/table/dialogs/key_dialogs.h"
#include "painters/table/messages.h"
#include "painters/table/strings.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/display/keys.h"
#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "platform/user/scroll_bar.h"
#include "platform/user/system.h"
#include "platform/user/window.h"
#include "shared/strings.h"

#include <algorithm>
#include <map>

namespace kv {
namespace {

// Edits a table as a list of working rows, sheet.edit_rows, and turns them into a create or an
// alter on acceptance. The grid's cells are only a view: grid row plus state.top gives the working
// row, refresh_grid writes rows into cells, read_grid takes list choices back, and check_control
// takes typed values as a cell loses the focus. Buttons and scrolling settle the focused cell
// through commit_focus and read the lists before they change or move rows. A refused value raises
// check_failed until the posted cmd_refocus arrives. execute installs the result, and restore
// undoes the editing.
enum ControlId : int {
    id_table_name = 6050,
    id_owner = 6059,
    id_insert = 6051,
    id_delete = 6052,
    id_scroll = 6054,
    id_create = 6060,
    id_log_only = 6061,
    id_fonts = 6057,
    id_comment = 6058,
    id_foreign = 6510,
    id_primary = 6511,
    id_help = 6512,
    first_cell = 6600,
};

// Posted after a failed check: the control in lParam gets the focus back.
constexpr int cmd_refocus = 6055;

// The grid's cells have the ids 6600 to 6639, which no other control of the dialog may use:
// is_cell tells cells from the rest by this range alone.
constexpr int grid_rows = 8;
constexpr int cells_a_row = 5;
// The order is that of the cells in a row and gives their offsets in the ids, so cells_a_row must
// stay the number of names here.
enum CellColumn : int { name_cell, type_cell, width_cell, scale_cell, null_cell };

constexpr int help_altering = 15007;
constexpr int help_defining = 15016;

// pdt_register_table_dialogs replaces the whole set, and a member may be null, so the code that
// opens one tests it first.
PdtTableDialogs table_dialogs = pdt_key_dialog_set();

int cell_id(int grid_row, int column)
{
    // Row 2 and column 3 give 6600 + 2 * 5 + 3 = 6613. The handlers go back the same way: 13 / 5 =
    // 2 is the row and 13 % 5 = 3 the column.
    return first_cell + grid_row * cells_a_row + column;
}

bool is_cell(int id)
{
    return id >= first_cell && id < first_cell + grid_rows * cells_a_row;
}

struct TableDialog {
    PdtSheet& sheet;
    HWND painter{};
    // What sheet.current_table pointed to on opening; restore goes back to it when a create is
    // given up, as the new table is then destroyed.
    PdtTableDef* remembered = nullptr;
    int top = 0;      // the working row in grid row 0
    int current = -1; // the working row whose cell last had the focus
    PdtPanel panel;
    // Set while refresh_grid writes cells, because setting a name cell's text sends the same
    // EN_CHANGE as typing, and name_changed would take it for a new column.
    bool filling = false;
    // Up from a refused value until cmd_refocus has moved the focus back. Meanwhile check_control
    // accepts anything, so that one refusal does not bring on another.
    bool check_failed = false;
    bool entering = false;     // a row made by Insert waits for its name
    bool help_pressed = false; // the table name is not checked on the way to Help
    // By control id: the window procedure that the subclassed control had before.
    std::map<int, WNDPROC> previous;
};

DialogTemplate table_dialog_template(bool alter)
{
    using namespace dlg;
    std::vector<Items> rows{{label("Name"), label("Type"), label("Width"), label("Dec"), label("Null")}};
    for (int r = 0; r < grid_rows; ++r) {
        rows.push_back({edit(cell_id(r, name_cell)).width(22), drop_list(cell_id(r, type_cell)).width(17).lines(10),
            edit(cell_id(r, width_cell)).width(6), edit(cell_id(r, scale_cell)).width(4),
            drop_list(cell_id(r, null_cell)).width(7).lines(2)});
    }
    // The table's name and owner share a row, and the column tools stand with the dialog's buttons,
    // so that the dialog fits a screen of 600 lines with room to spare.
    const DialogItem header =
        row({label("&Table:"), edit(id_table_name).width(24), label("Owner:"), output(id_owner).width(14)});
    const DialogItem columns =
        row({grid(rows), scroll_bar(id_scroll).with(SBS_VERT).pixels(17, 0).fixed().without(WS_TABSTOP)});
    const DialogItem attributes = group("Extended Attributes",
        column({grid({{label("For&mat:"), drop_list(pdt_id_format).with(CBS_SORT).width(16), label("&Justify:"),
                          drop_list(pdt_id_justify).width(8).lines(3)},
            {label("Edit:"), drop_list(pdt_id_edit_style).with(CBS_SORT).width(16), label("Hei&ght:"),
                row({edit(pdt_id_height).width(6), output(pdt_id_height_unit, "in").width(2)})},
            {label("&Valid:"), drop_list(pdt_id_validation).with(CBS_SORT).width(16), label("&Width:"),
                row({edit(pdt_id_width).width(6), output(pdt_id_width_unit, "in").width(2)})},
            {label("Header:"), text_area(pdt_id_heading).width(16).lines(2), label("I&nitial:"),
                combo(pdt_id_initial).width(18)},
            {label("La&bel:"), edit(pdt_id_label).width(16), space(), button(pdt_id_reset, "&Reset")},
            {label("Comment:"), text_area(pdt_id_comment).width(30).lines(2)}})}));
    return {std::string(alter ? pdt_text::alter_table_caption : pdt_text::create_table_caption),
        with_buttons(column({header, group("Columns", columns), attributes}),
            {default_button(id_create, alter ? "&Alter" : "&Create"), cancel(), button(id_log_only, "&Log Only"),
                button(id_help, "&Help"), space().fixed(), button(id_insert, "&Insert"), button(id_delete, "&Delete"),
                button(id_fonts, "&Font..."), button(id_comment, "C&omment..."), button(id_primary, "&Primary..."),
                button(id_foreign, "For&eign...")})};
}

std::shared_ptr<TableDialog> state_of(HWND dialog)
{
    return window_record<TableDialog>(dialog);
}

DbiSession& session_of(const TableDialog& state)
{
    return state.sheet.session();
}

// The pointer leads into the vector of rows and must not be kept across an insert or erase. An
// index outside the list gives null, which the entry row and a current of -1 rely on.
PdtColumnDef* row_at(TableDialog& state, int index)
{
    PdtColumnList& rows = state.sheet.edit_rows;
    return index >= 0 && index < std::ssize(rows) ? &rows[static_cast<std::size_t>(index)] : nullptr;
}

// A cell's own visibility, not whether it shows: the grid is filled before the dialog itself is shown.
void show_cell(HWND dialog, int id, bool shown)
{
    const HWND cell = GetDlgItem(dialog, id);
    if (((GetWindowLong(cell, GWL_STYLE) & WS_VISIBLE) != 0) != shown)
        KVC_SHOWWINDOW(cell, shown ? SW_SHOW : SW_HIDE);
}

bool type_takes_scale(DbiType type)
{
    return type == DBI_TYPEDECIMAL;
}

// The type cell's list holds the DBMS's types; the null cell's the two answers.
void fill_lists(TableDialog& state, HWND dialog, int grid_row)
{
    const HWND types = GetDlgItem(dialog, cell_id(grid_row, type_cell));
    if (SendMessage(types, CB_GETCOUNT) == 0) {
        dbi_send<DBI_REQ_TYPE_COMBO>(session_of(state), {cell_id(grid_row, type_cell), dialog});
    }
    if (SendMessage(GetDlgItem(dialog, cell_id(grid_row, null_cell)), CB_GETCOUNT) == 0)
        DBI_COMBOLIST(cell_id(grid_row, null_cell), dialog);
}

void show_row(TableDialog& state, HWND dialog, int grid_row, PdtColumnDef* row)
{
    const PdtSheet& sheet = state.sheet;
    const bool read_only = session_of(state).read_only;
    const bool is_new = row && row->is_new;
    const bool defined = row && row->defined;
    // Unless the session is read-only, a new column can be renamed freely, an existing one only
    // where the DBMS allows it and it is not a catalog column.
    EnableWindow(GetDlgItem(dialog, cell_id(grid_row, name_cell)),
        !read_only && (!row || is_new || (sheet.dbms.can_rename_column && !row->is_catalog)));
    // Writing the text resets the caret of an edit, so it is written only when it differs. While a
    // name is being typed the cell already holds it and the caret stays.
    if (row && GetDlgItemText(dialog, cell_id(grid_row, name_cell)) != row->name)
        SetDlgItemText(dialog, cell_id(grid_row, name_cell), row->name);
    show_cell(dialog, cell_id(grid_row, name_cell), true);

    if (defined)
        fill_lists(state, dialog, grid_row);
    // The type can be chosen for new columns only; for the rest the list merely shows it.
    EnableWindow(GetDlgItem(dialog, cell_id(grid_row, type_cell)), !read_only && is_new);
    if (defined) {
        const DbiDialogItem item{cell_id(grid_row, type_cell), dialog};
        dbi_send<DBI_REQ_TYPE_COMBO_SELECT>(session_of(state), {item, row->type_id});
    }
    show_cell(dialog, cell_id(grid_row, type_cell), defined);

    const bool sized = defined && row->has_width;
    if (sized)
        SetDlgItemText(dialog, cell_id(grid_row, width_cell), std::to_string(static_cast<std::uint32_t>(row->width)));
    EnableWindow(GetDlgItem(dialog, cell_id(grid_row, width_cell)),
        !read_only && sized && !row->is_catalog && (is_new || sheet.dbms.can_modify_column));
    show_cell(dialog, cell_id(grid_row, width_cell), sized);

    const bool scaled = defined && type_takes_scale(row->type);
    if (scaled)
        SetDlgItemText(dialog, cell_id(grid_row, scale_cell), std::to_string(row->scale));
    EnableWindow(GetDlgItem(dialog, cell_id(grid_row, scale_cell)),
        !read_only && scaled && (is_new || sheet.dbms.can_modify_column));
    show_cell(dialog, cell_id(grid_row, scale_cell), scaled);

    // In a new table the null option is open for each column. In alter mode only a column that is
    // now NOT NULL can be changed, and only where the DBMS can do it, so the option can be
    // loosened but not tightened.
    EnableWindow(GetDlgItem(dialog, cell_id(grid_row, null_cell)),
        !read_only && defined
            && ((is_new && !sheet.alter_mode)
                || (sheet.dbms.can_change_null_option && !row->is_catalog && row->null_code == DbiNullCode::NotNull)));
    if (defined)
        DBI_FINDCOMBOSTRING(cell_id(grid_row, null_cell), static_cast<int>(row->null_code), dialog);
    show_cell(dialog, cell_id(grid_row, null_cell), defined);
}

void set_scroll_range(TableDialog& state, HWND dialog)
{
    // One grid row is kept free for the entry row, hence 7 and not 8. With 7 rows the maximum is
    // 0, as they and the entry row fill the grid; with 10 it is 3, which shows rows 3 to 9 and the
    // entry row below them.
    const int maximum = std::max<int>(0, static_cast<int>(state.sheet.edit_rows.size()) - (grid_rows - 1));
    state.top = std::clamp(state.top, 0, maximum);
    const HWND bar = GetDlgItem(dialog, id_scroll);
    SetScrollRange(bar, SB_CTL, 0, maximum, false);
    SetScrollPos(bar, SB_CTL, state.top, true);
}

bool can_add_columns(const TableDialog& state)
{
    return !session_of(state).read_only && !(state.sheet.alter_mode && state.sheet.dbms.no_add_column);
}

// Shows the rows from the top one, and the empty entry row below the last.
void refresh_grid(TableDialog& state, HWND dialog)
{
    state.filling = true;
    int grid_row = 0;
    for (; grid_row < grid_rows; ++grid_row) {
        PdtColumnDef* row = row_at(state, state.top + grid_row);
        if (!row)
            break;
        show_row(state, dialog, grid_row, row);
    }
    // The entry row shows its name cell only, as there is no column yet to have a type. It is left
    // out while an inserted row waits for its name, so that there is one place to type a name.
    if (grid_row < grid_rows && can_add_columns(state) && !state.entering) {
        SetDlgItemText(dialog, cell_id(grid_row, name_cell), "");
        EnableWindow(GetDlgItem(dialog, cell_id(grid_row, name_cell)), true);
        show_cell(dialog, cell_id(grid_row, name_cell), true);
        for (int c = type_cell; c < cells_a_row; ++c)
            show_cell(dialog, cell_id(grid_row, c), false);
        ++grid_row;
    }
    for (; grid_row < grid_rows; ++grid_row) {
        for (int c = 0; c < cells_a_row; ++c)
            show_cell(dialog, cell_id(grid_row, c), false);
    }
    // Until a row made by Insert has a name, only that row can be worked.
    EnableWindow(GetDlgItem(dialog, id_insert), can_add_columns(state) && !state.entering);
    for (const int id : {id_delete, id_create})
        EnableWindow(GetDlgItem(dialog, id), !session_of(state).read_only && !state.entering);
    set_scroll_range(state, dialog);
    state.filling = false;
}

// Takes what the user chose in the lists; the typed cells are taken by their checks.
void read_grid(TableDialog& state, HWND dialog)
{
    // show_row writes the lists from the rows, so a choice that is not read back before a redraw
    // would be lost.
    for (int grid_row = 0; grid_row < grid_rows; ++grid_row) {
        PdtColumnDef* row = row_at(state, state.top + grid_row);
        if (!row || !row->defined)
            continue;
        if (row->type == DBI_TYPEMONEY && (row->is_new || state.sheet.dbms.can_modify_column))
            row->scale = static_cast<std::int16_t>(dbi_ask(session_of(state), DBI_REQ_DEFAULT_SCALE));
        if (row->is_new || state.sheet.dbms.can_change_null_option) {
            const int code = DBI_MATCHCOMBO(cell_id(grid_row, null_cell), dialog);
            if (code == static_cast<int>(DbiNullCode::Nullable) || code == static_cast<int>(DbiNullCode::NotNull))
                row->null_code = static_cast<DbiNullCode>(code);
        }
    }
}

std::uint16_t justification_of(DbiType type)
{
    static constexpr DbiType left_types[] = {DBI_TYPECHAR, DBI_TYPEVCHAR, DBI_TYPEDATE, DBI_TYPETIME, DBI_TYPEDATETIME,
        DBI_TYPESTRINGLONG, DBI_TYPEBLOB, DBI_TYPETIMESTAMP};
    return std::ranges::count(left_types, type) ? PDT_POSITION_LEFT : PDT_POSITION_RIGHT;
}

void apply_type(TableDialog& state, PdtColumnDef& row, std::int16_t type_id)
{
    DbiSession& session = session_of(state);
    row.type_id = type_id;
    row.type = static_cast<DbiType>(dbi_ask<DBI_REQ_TYPE_FLAGS>(session, {type_id}));
    // A default width of 0 marks a type that takes none: has_width is then false and show_row
    // hides the width cell.
    const std::int32_t width = dbi_ask<DBI_REQ_TYPE_DEFAULT>(session, {type_id});
    row.has_width = width != 0;
    row.width = width;
    row.scale = row.type == DBI_TYPEMONEY ? static_cast<std::int16_t>(dbi_ask(session, DBI_REQ_DEFAULT_SCALE)) : 0;
    row.justification = justification_of(row.type);
    // Bit columns start as NOT NULL in a new table; in alter mode the option the row has is kept.
    if (!state.sheet.alter_mode && row.type == DBI_TYPEBIT)
        row.null_code = DbiNullCode::NotNull;
}

// A new row takes the type of the row before it. The first is the DBMS's char(10), the type known by the
// standard's id for char, and not whichever type the DBMS happens to list first among those it reads as text;
// a DBMS without it gets its varchar.
void set_row_defaults(TableDialog& state, PdtColumnDef& row, const PdtColumnDef* before)
{
    // Only the type, its sizes and the null option are copied; heading and label are not. A column
    // added to an existing table starts as nullable, whatever the row before it has.
    if (before) {
        row.type_id = before->type_id;
        row.type = before->type;
        row.width = before->width;
        row.scale = before->scale;
        row.has_width = before->has_width;
        row.null_code = state.sheet.alter_mode ? DbiNullCode::Nullable : before->null_code;
    } else {
        constexpr std::int16_t char_type_id = 1;
        DbiSession& session = session_of(state);
        if (dbi_ask<DBI_REQ_TYPE_FLAGS>(session, {char_type_id}) != 0) {
            apply_type(state, row, char_type_id);
            // apply_type has just stored the DBMS's default width, so the 10 has to come after it.
            row.has_width = true;
            row.width = 10;
        } else {
            apply_type(state, row, static_cast<std::int16_t>(dbi_default_type_id(session, DBI_TYPEVCHAR)));
        }
        row.null_code = DbiNullCode::NotNull;
    }
    row.justification = justification_of(row.type);
    row.label_position = PDT_POSITION_LEFT;
    row.heading_position = PDT_POSITION_CENTER;
    row.text_case = PDT_CASE_ANY;
    row.defined = true;
    row.display_height = pdt_data_font_height_units(state.sheet, state.painter);
    // The default display width is worked out from the row, so its type, width and scale must be
    // in place before this.
    row.display_width = pdt_default_display_width(state.sheet, state.painter, row);
}

void focus_cell(HWND dialog, int id)
{
    // Walks on to the first cell that can take the focus, into later rows if need be. From the
    // greyed name cell of an existing column, 6600, it passes the type, 6601, which is greyed as
    // well, and may stop at the width, 6602. If no cell qualifies the focus stays where it is.
    for (; is_cell(id); ++id) {
        const HWND cell = GetDlgItem(dialog, id);
        if (IsWindowVisible(cell) && IsWindowEnabled(cell)) {
            SetFocus(cell);
            return;
        }
    }
}

// A refused value: the focus goes back once the message box has gone.
void refuse(TableDialog& state, HWND dialog, int id)
{
    // The refocus is posted and not sent: the focus is in the middle of moving when WM_KILLFOCUS
    // brings the check here, and setting it then would upset the move. The id travels in lParam,
    // where on_command reads its low word.
    state.check_failed = true;
    PostMessage(dialog, WM_COMMAND, cmd_refocus, static_cast<LPARAM>(id));
}

void scroll_by(TableDialog& state, HWND dialog, int step)
{
    const int before = state.top;
    // set_scroll_range clamps top, so a step too far stops at the end, and the grid is redrawn
    // only if top really moved. A page up from row 3 gives 3 - 8 = -5, then 0.
    state.top += step;
    set_scroll_range(state, dialog);
    if (state.top != before)
        refresh_grid(state, dialog);
}

// Typing the first character into the entry row appends a column.
void name_changed(TableDialog& state, HWND dialog, int id)
{
    if (state.filling)
        return;
    const int grid_row = (id - first_cell) / cells_a_row;
    const int index = state.top + grid_row;
    const std::string text = GetDlgItemText(dialog, id);
    // A row made by Insert takes its type from the row before once its name has a first character.
    if (PdtColumnDef* inserted = row_at(state, index)) {
        // A row that is already defined is not updated on each keystroke: check_control takes its
        // name when the cell is left.
        if (inserted->defined || text.empty())
            return;
        inserted->name = text;
        set_row_defaults(state, *inserted, index > 0 ? row_at(state, index - 1) : nullptr);
        // entering goes off before the redraw, which then enables the buttons and shows the entry
        // row again if there is room.
        state.entering = false;
        refresh_grid(state, dialog);
        pdt_show_panel(state.sheet, state.panel, dialog, inserted);
        return;
    }
    if (text.empty() || text.front() == ' ')
        return;
    read_grid(state, dialog);
    PdtColumnDef row{.name = text, .is_new = true};
    row.number = pdt_next_column_number(state.sheet);
    // The pointer is used up before push_back, which may move the rows and leave it dangling.
    const PdtColumnDef* before = state.sheet.edit_rows.empty() ? nullptr : &state.sheet.edit_rows.back();
    set_row_defaults(state, row, before);
    state.sheet.edit_rows.push_back(std::move(row));
    state.current = index;
    pdt_show_panel(state.sheet, state.panel, dialog, row_at(state, index));
    const HWND cell = GetDlgItem(dialog, id);
    const LRESULT caret = SendMessage(cell, EM_GETSEL);
    // A column typed into the last grid row leaves no room for an entry row, so the view moves
    // down by one: the new column goes from grid row 7 to 6. The focus follows it and the caret is
    // put back where the typing left it, or the next letter would land in the entry row.
    if (grid_row == grid_rows - 1) {
        scroll_by(state, dialog, 1);
        const HWND moved = GetDlgItem(dialog, cell_id(grid_row - 1, name_cell));
        SetFocus(moved);
        SendMessage(moved, EM_SETSEL, 0, static_cast<LPARAM>(caret));
    } else {
        refresh_grid(state, dialog);
    }
}

void type_changed(TableDialog& state, HWND dialog, int id)
{
    const int grid_row = (id - first_cell) / cells_a_row;
    PdtColumnDef* row = row_at(state, state.top + grid_row);
    if (!row || state.filling)
        return;
    DbiSession& session = session_of(state);
    dbi_call<DBI_REQ_TYPE_FROM_COMBO>(session, {id, dialog});
    const std::optional<DbiNumber> type_id = dbi_take_answer<DBI_REQ_TYPE_FROM_COMBO>(session);
    if (!type_id)
        return;
    // The redraw below rewrites the null lists from the rows, so their choices are read first. No
    // row is added or removed in between, so the pointer stays valid.
    read_grid(state, dialog);
    apply_type(state, *row, static_cast<std::int16_t>(*type_id));
    if (row->is_new)
        row->display_width = pdt_default_display_width(state.sheet, state.painter, *row);
    refresh_grid(state, dialog);
    pdt_show_panel(state.sheet, state.panel, dialog, row);
}

// Deletes a working row after its checks, moving the key columns after it up one place. False when it stays.
bool remove_row(TableDialog& state, HWND dialog, int index)
{
    PdtSheet& sheet = state.sheet;
    PdtColumnDef* row = row_at(state, index);
    if (!row)
        return false;
    // The last column of an existing table has to stay; a new table may be emptied, and execute
    // refuses it then.
    if (sheet.edit_rows.size() == 1 && !sheet.current_table->is_new) {
        pdt_database_error(dialog, pdt_text::columns_required);
        return false;
    }
    if (row->is_catalog) {
        pdt_database_error(dialog, pdt_text::cannot_drop_system);
        return false;
    }
    if (!row->is_new && !sheet.dbms.can_delete_column) {
        pdt_database_error(dialog, pdt_text::cannot_delete_existing);
        return false;
    }
    // A primary key always has an index, even where the catalog lists none for it (SQLite's rowid key). The
    // indexes name columns by their numbers, the key by their places in the working list.
    const PdtTableDef& table = *sheet.current_table;
    const bool indexed = std::ranges::any_of(table.indexes, [&](const PdtIndexDef& index_def) {
        return std::ranges::count(index_def.columns, row->number) > 0;
    }) || (table.primary_key && std::ranges::count(table.primary_key->columns, index + 1) > 0);
    // A new row can go even when the key names it, as it is not in the database yet; drop below
    // takes it out of the key.
    if (!row->is_new && indexed) {
        pdt_database_error(dialog, pdt_text::cannot_delete_index_column);
        return false;
    }
    if (sheet.alter_mode) {
        std::string question(pdt_text::confirm_delete_column);
        question.replace(question.find("%s"), 2, row->name);
        // While the question is up check_control takes whatever it is given and the buttons other
        // than Cancel do nothing. The flag has to come down again on both answers.
        sheet.checks_suspended = true;
        const int answer =
            MessageBox(dialog, question, pdt_text::database_caption, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
        sheet.checks_suspended = false;
        if (answer != IDYES)
            return false;
    }
    read_grid(state, dialog);
    const int position = index + 1;
    // Deleting index 2 means position 3: from the key columns {1, 3, 4} the 3 goes and the 4
    // becomes 3. The result {1, 3} names the same remaining columns in the shortened list.
    const auto drop = [&](std::vector<int>& columns) {
        if (const auto found = std::ranges::find(columns, position); found != columns.end())
            columns.erase(found);
        for (int& column : columns)
            column -= column > position ? 1 : 0;
    };
    if (sheet.current_table->primary_key) {
        drop(sheet.current_table->primary_key->columns);
        if (sheet.current_table->primary_key->columns.empty())
            sheet.current_table->primary_key.reset();
    }
    for (OdbForeignKeyDef& key : sheet.current_table->foreign_keys)
        drop(key.columns);
    sheet.edit_rows.erase(sheet.edit_rows.begin() + index);
    if (state.top > 0 && sheet.edit_rows.size() > 6)
        --state.top;
    // The row that followed becomes the current one.
    state.current = row_at(state, index) ? index : -1;
    pdt_show_panel(sheet, state.panel, dialog, row_at(state, state.current));
    return true;
}

// Checks the cell that loses the focus. False when it refused what was typed.
bool check_control(TableDialog& state, HWND dialog, int id)
{
    PdtSheet& sheet = state.sheet;
    // Each flag means that leaving the cell is no reason to check it: a question or message is up,
    // the dialog is being given up, or an earlier refusal is not settled yet and a second message
    // would follow the first.
    if (sheet.checks_suspended || sheet.cancelling || state.check_failed)
        return true;
    const std::string text = GetDlgItemText(dialog, id);
    bool taken = true;
    if (id == id_table_name) {
        if (state.help_pressed)
            return true;
        taken = pdt_check_table_name(sheet, dialog, *sheet.current_table, text);
    } else if (is_cell(id)) {
        const int grid_row = (id - first_cell) / cells_a_row;
        const int index = state.top + grid_row;
        PdtColumnDef* row = row_at(state, index);
        if (!row)
            return true;
        // A row made by Insert and left without a name goes again.
        if (!row->defined) {
            if ((id - first_cell) % cells_a_row == name_cell && remove_row(state, dialog, index)) {
                state.entering = false;
                refresh_grid(state, dialog);
            }
            return true;
        }
        switch ((id - first_cell) % cells_a_row) {
        case name_cell: {
            // A new column's heading and label are made from its name, and follow it while they are as made.
            const std::string made_heading = row->name.empty() ? std::string() : SHR_STR_MAKE_LABEL(row->name);
            // made_heading comes from the old name, before the check takes the new one into the
            // row. A heading or label that still equals what the old name made is remade from the
            // new name; one that was edited stays.
            const bool heading_made = row->heading.empty() || row->heading == made_heading;
            const bool label_made = row->label.empty() || row->label == made_heading + ':';
            taken = pdt_check_column_name(sheet, dialog, *row, text);
            if (taken && row->is_new && (heading_made || label_made)) {
                if (heading_made)
                    row->heading = SHR_STR_MAKE_LABEL(row->name);
                if (label_made)
                    row->label = SHR_STR_MAKE_LABEL(row->name) + ':';
                if (state.current == state.top + grid_row)
                    pdt_show_panel(sheet, state.panel, dialog, row);
            }
            break;
        }
        case width_cell:
            if (!IsWindowVisible(GetDlgItem(dialog, id)))
                break;
            taken = pdt_check_column_width(sheet, dialog, *row, text);
            // A new column is as wide on a Gridform as its new width makes it.
            if (taken && row->is_new) {
                row->display_width = pdt_default_display_width(sheet, state.painter, *row);
                if (state.current == state.top + grid_row)
                    pdt_show_panel(sheet, state.panel, dialog, row);
            }
            break;
        case scale_cell:
            if (!IsWindowVisible(GetDlgItem(dialog, id)))
                break;
            taken = pdt_check_column_scale(sheet, dialog, *row, text);
            // A decimal point among the digits widens the column.
            if (taken && row->is_new) {
                row->display_width = pdt_default_display_width(sheet, state.painter, *row);
                if (state.current == state.top + grid_row)
                    pdt_show_panel(sheet, state.panel, dialog, row);
            }
            break;
        default:
            break;
        }
    }
    if (!taken)
        refuse(state, dialog, id);
    return taken;
}

LRESULT cell_procedure(HWND control, unsigned message, WPARAM wParam, LPARAM lParam);

void subclass(TableDialog& state, HWND dialog, int id)
{
    state.previous[id] = subclass_window(GetDlgItem(dialog, id), cell_procedure);
}

bool key_in_cell(TableDialog& state, HWND dialog, int id, int key)
{
    if (!is_cell(id))
        return false;
    const int grid_row = (id - first_cell) / cells_a_row;
    // Between rows the move of the focus itself triggers the check. At the edge the focus stays in
    // its cell, which will show another row after the scroll, so the check is made by hand first
    // and a refusal stops the scroll. Up works the same way.
    if (key == VK_DOWN) {
        if (grid_row < grid_rows - 1)
            focus_cell(dialog, id + cells_a_row);
        else if (check_control(state, dialog, id))
            scroll_by(state, dialog, 1);
        return true;
    }
    if (key == VK_UP) {
        if (grid_row > 0)
            focus_cell(dialog, id - cells_a_row);
        else if (check_control(state, dialog, id))
            scroll_by(state, dialog, -1);
        return true;
    }
    return false;
}

LRESULT cell_procedure(HWND control, unsigned message, WPARAM wParam, LPARAM lParam)
{
    const HWND dialog = GetParent(control);
    const int id = GetDlgCtrlID(control);
    const std::shared_ptr<TableDialog> state = state_of(dialog);
    if (!state)
        return 0;
    const WNDPROC previous = state->previous[id];
    switch (message) {
    case WM_KEYDOWN:
        if (static_cast<int>(wParam) == VK_RETURN) {
            // Posted, so that this procedure has returned before execute can end the dialog.
            PostMessage(dialog, WM_COMMAND, id_create);
            return 0;
        }
        if (key_in_cell(*state, dialog, id, static_cast<int>(wParam)))
            return 0;
        break;
    case WM_KILLFOCUS:
        // A cell is left for another control of the dialog; the focus going to another window, as the
        // desktop moves it while the dialog comes up, leaves the cell as it is.
        if (id != IDCANCEL && id != id_help && IsChild(dialog, HWND{static_cast<std::uint16_t>(wParam)}))
            check_control(*state, dialog, id);
        break;
    case WM_LBUTTONDOWN:
        // The press must be noted before it is passed on: the button then takes the focus, the
        // cell loses it, and check_control would complain about a value that is about to be thrown
        // away.
        if (id == IDCANCEL)
            state->sheet.cancelling = true;
        if (id == id_help)
            state->help_pressed = true;
        break;
    case WM_LBUTTONUP:
        if (id == id_help)
            state->help_pressed = false;
        break;
    default:
        break;
    }
    return CallWindowProc(previous, control, message, wParam, lParam);
}

// A letter typed in a type cell chooses the first type that starts with it, whatever type the cell shows: the list
// looks from its top. Letters typed in quick succession still spell the start of a type.
LRESULT type_cell_procedure(HWND control, unsigned message, WPARAM wParam, LPARAM lParam)
{
    const std::shared_ptr<TableDialog> state = state_of(GetParent(control));
    if (!state)
        return 0;
    const WNDPROC previous = state->previous[GetDlgCtrlID(control)];
    const auto letter = static_cast<char>(wParam);
    // Only printable characters start a search; keys such as Tab, Escape and Space go through
    // unchanged.
    if (message != WM_CHAR || static_cast<unsigned char>(letter) <= ' ')
        return CallWindowProc(previous, control, message, wParam, lParam);
    const int shown = static_cast<int>(SendMessage(control, CB_GETCURSEL));
    SendMessage(control, CB_SETCURSEL, static_cast<WPARAM>(-1));
    const LRESULT result = CallWindowProc(previous, control, message, wParam, lParam);
    // No type starts with the letter: the choice taken away above comes back.
    if (SendMessage(control, CB_GETCURSEL) < 0)
        SendMessage(control, CB_SETCURSEL, static_cast<WPARAM>(shown));
    return result;
}

void init_dialog(HWND dialog, TableDialog& state)
{
    PdtSheet& sheet = state.sheet;
    DbiSession& session = sheet.session();
    sheet.cancelling = false;
    sheet.checks_suspended = false;
    state.remembered = sheet.current_table;
    subclass(state, dialog, id_table_name);
    subclass(state, dialog, IDCANCEL);
    subclass(state, dialog, id_help);
    for (int r = 0; r < grid_rows; ++r) {
        // The type and null cells are not given cell_procedure, so the arrow keys keep choosing
        // within their lists.
        for (const int c : {name_cell, width_cell, scale_cell})
            subclass(state, dialog, cell_id(r, c));
        state.previous[cell_id(r, type_cell)] =
            subclass_window(GetDlgItem(dialog, cell_id(r, type_cell)), type_cell_procedure);
        SendMessage(GetDlgItem(dialog, cell_id(r, name_cell)), EM_LIMITTEXT, pdt_longest_name(sheet));
    }
    if (sheet.alter_mode) {
        if (!sheet.current_table->attributes_loaded && !session.catalog_unavailable)
            pdt_load_table_attributes(sheet, dialog);
        // This copy is what restore puts back. It is taken after the attributes are loaded, so
        // that Cancel does not lose them.
        sheet.saved_table = *sheet.current_table;
        pdt_copy_columns(sheet, *sheet.current_table);
        EnableWindow(GetDlgItem(dialog, id_table_name), sheet.dbms.can_rename_table && !session.read_only);
    } else {
        // The sheet owns the new table and current_table only points to it, so from here on the
        // same code works for both modes. attributes_loaded is set because the catalog has nothing
        // to load for a table not yet made.
        sheet.new_table = std::make_unique<PdtTableDef>();
        sheet.new_table->owner = session.userid;
        sheet.new_table->is_new = true;
        sheet.new_table->attributes_loaded = true;
        pdt_apply_default_fonts(sheet, *sheet.new_table);
        sheet.current_table = sheet.new_table.get();
        sheet.edit_rows.clear();
    }
    SetDlgItemText(dialog, id_owner, sheet.current_table->owner);
    SetDlgItemText(dialog, id_table_name, sheet.current_table->name);
    SendMessage(GetDlgItem(dialog, id_table_name), EM_LIMITTEXT, pdt_longest_name(sheet));
    EnableWindow(GetDlgItem(dialog, id_primary),
        sheet.alter_mode ? sheet.dbms.can_alter_primary_key : sheet.dbms.can_create_primary_key);
    EnableWindow(GetDlgItem(dialog, id_foreign),
        sheet.alter_mode ? sheet.dbms.can_alter_foreign_key : sheet.dbms.can_create_foreign_key);
    EnableWindow(GetDlgItem(dialog, id_log_only), !session.read_only);
    for (const int id : {id_fonts, id_comment})
        EnableWindow(GetDlgItem(dialog, id), !session.catalog_unavailable);

    // The scroll bar spans the grid's rows.
    const RECT first = window_rect_in_parent(GetDlgItem(dialog, cell_id(0, null_cell)));
    const RECT last = window_rect_in_parent(GetDlgItem(dialog, cell_id(grid_rows - 1, null_cell)));
    // Only the left edge and the width are used from the bar's own place; top and height come from
    // the first and the last null cell.
    const RECT bar = window_rect_in_parent(GetDlgItem(dialog, id_scroll));
    MoveWindow(GetDlgItem(dialog, id_scroll), bar.left, first.top, bar.right - bar.left, last.bottom - first.top, true);

    pdt_init_panel(sheet, state.panel, dialog);
    refresh_grid(state, dialog);
    state.current = sheet.alter_mode && !sheet.edit_rows.empty() ? 0 : -1;
    pdt_show_panel(sheet, state.panel, dialog, row_at(state, state.current));
    if (sheet.alter_mode && !sheet.edit_rows.empty())
        focus_cell(dialog, cell_id(0, name_cell));
    else
        SetFocus(GetDlgItem(dialog, id_table_name));
}

// Puts the table back as the dialog found it.
void restore(TableDialog& state)
{
    PdtSheet& sheet = state.sheet;
    sheet.edit_rows.clear();
    if (sheet.alter_mode) {
        // Assigning into the existing object keeps current_table, and any other pointer to that
        // table, valid.
        if (sheet.saved_table && sheet.current_table)
            *sheet.current_table = std::move(*sheet.saved_table);
    } else {
        // current_table points to the table destroyed here, so it must be set back at once or it
        // would dangle.
        sheet.new_table.reset();
        sheet.current_table = state.remembered;
    }
    sheet.saved_table.reset();
}

bool commit_focus(TableDialog& state, HWND dialog)
{
    const HWND focus = GetFocus();
    // Return or an access key can start a button's work without moving the focus, so the cell
    // being typed in has not been checked yet. A failure still waiting for cmd_refocus blocks the
    // command as well.
    if (focus && GetParent(focus) == dialog && !check_control(state, dialog, GetDlgCtrlID(focus)))
        return false;
    return !state.check_failed && !state.sheet.checks_suspended;
}

// Create, Alter or Log Only.
void execute(TableDialog& state, HWND dialog, bool log_only)
{
    PdtSheet& sheet = state.sheet;
    if (!commit_focus(state, dialog))
        return;
    // The field's own check is passed over on the way to Help, so a new table's name is checked
    // once more before it is used.
    if (!sheet.alter_mode
        && !pdt_check_table_name(sheet, dialog, *sheet.current_table, GetDlgItemText(dialog, id_table_name))) {
        refuse(state, dialog, id_table_name);
        return;
    }
    if (sheet.edit_rows.empty()) {
        // Raised for the message and left up: the posted cmd_refocus lowers it together with
        // check_failed.
        sheet.checks_suspended = true;
        pdt_database_error(dialog, pdt_text::columns_required);
        refuse(state, dialog, cell_id(0, name_cell));
        return;
    }
    const bool has_key = sheet.current_table->primary_key && !sheet.current_table->primary_key->columns.empty();
    // The question comes only where the DBMS can make a key with the table, which is what the
    // enabled button stands for.
    if (!sheet.alter_mode && !has_key && IsWindowEnabled(GetDlgItem(dialog, id_primary))) {
        const int answer = MessageBox(
            dialog, pdt_text::define_primary_key, pdt_text::database_caption, MB_YESNOCANCEL | MB_ICONEXCLAMATION);
        if (answer == IDCANCEL)
            return;
        if (answer == IDYES) {
            // SendMessage returns only when the key dialog has closed, so the next line sees its
            // outcome. If no key was chosen there, the user is back in this dialog.
            SendMessage(dialog, WM_COMMAND, id_primary);
            if (!sheet.current_table->primary_key || sheet.current_table->primary_key->columns.empty())
                return;
        }
    }
    read_grid(state, dialog);
    // Rows of a new table are numbered as they stand, since inserting and deleting may have left
    // gaps or a mixed order. In alter mode the numbers stay, because the table's indexes name
    // columns by them, and only the positions are counted anew: numbers 1, 2, 4 get positions 1,
    // 2, 3.
    if (!sheet.alter_mode) {
        int number = 0;
        for (PdtColumnDef& row : sheet.edit_rows)
            row.number = ++number;
    }
    int position = 0;
    for (PdtColumnDef& row : sheet.edit_rows)
        row.position = ++position;

    const PdtOutcome outcome = sheet.alter_mode ? pdt_alter_table(sheet, state.painter, dialog, log_only)
                                                : pdt_create_table(sheet, state.painter, dialog, log_only);
    if (outcome == PdtOutcome::NotDone) {
        // The dialog stays open with its rows, and the flags are lowered so that the next attempt
        // starts without them.
        sheet.keys_changed = false;
        sheet.reload_referencing = false;
        return;
    }
    if (log_only) {
        sheet.log_on = true;
        // Nothing is installed after Log Only: the table in memory goes back to what it was, and
        // the dialog ends with 0 as it does for Cancel.
        restore(state);
        EndDialog(dialog, 0);
        return;
    }
    // After a partial change or a change of keys the working rows may not match the database, so
    // the table is reloaded; otherwise the working rows are installed as they are.
    if (outcome == PdtOutcome::PartlyDone) {
        MessageBox(dialog, pdt_text::partially_updated, pdt_text::database_caption, MB_OK | MB_ICONSTOP);
        pdt_reload_partially_updated(sheet, state.painter, dialog, sheet.alter_mode);
    } else if (sheet.keys_changed) {
        pdt_reload_table(sheet, state.painter, dialog, sheet.alter_mode);
    } else if (sheet.alter_mode) {
        pdt_install_altered_rows(sheet, state.painter, dialog);
    } else {
        pdt_install_rows(sheet, state.painter);
    }
    // The old name comes from saved_table, so this must run before that copy is dropped below. It
    // is empty when there is no copy.
    if (sheet.reload_referencing && sheet.current_table)
        pdt_reload_referencing_tables(sheet, state.painter, *sheet.current_table,
            sheet.saved_table ? std::string_view(sheet.saved_table->name) : std::string_view());
    sheet.keys_changed = false;
    sheet.reload_referencing = false;
    if (sheet.current_table)
        sheet.current_table->is_new = false;
    sheet.saved_table.reset();
    sheet.edit_rows.clear();
    EndDialog(dialog, 1);
}

void insert_row(TableDialog& state, HWND dialog)
{
    if (!commit_focus(state, dialog) || !can_add_columns(state))
        return;
    // The button has the focus once it is clicked: the row is the current one, not the focused cell's.
    const int index = state.current;
    PdtColumnDef* current = row_at(state, index);
    // A new row can go before another new row, but before an existing column the insert is
    // refused. Without a current row it goes to the end.
    if (current && !current->is_new) {
        pdt_database_error(dialog, pdt_text::only_append);
        return;
    }
    read_grid(state, dialog);
    // The row has no type until its name gets a first character.
    PdtColumnDef row{.is_new = true};
    row.number = pdt_next_column_number(state.sheet);
    const int at = current ? index : static_cast<int>(state.sheet.edit_rows.size());
    PdtColumnList& rows = state.sheet.edit_rows;
    rows.insert(rows.begin() + at, std::move(row));
    // Key columns at or after the new row move down one place.
    const auto shift = [&](std::vector<int>& columns) {
        // With the new row at index 1, which is position 2, the key {1, 2, 3} becomes {1, 3, 4}.
        for (int& column : columns)
            column += column >= at + 1 ? 1 : 0;
    };
    if (state.sheet.current_table->primary_key)
        shift(state.sheet.current_table->primary_key->columns);
    for (OdbForeignKeyDef& key : state.sheet.current_table->foreign_keys)
        shift(key.columns);
    // Set before the redraw, which greys Insert, Delete and Create and leaves out the entry row
    // while it holds.
    state.entering = true;
    state.current = at;
    pdt_show_panel(state.sheet, state.panel, dialog, row_at(state, at));
    refresh_grid(state, dialog);
    focus_cell(dialog, cell_id(at - state.top, name_cell));
}

void delete_row(TableDialog& state, HWND dialog)
{
    if (!commit_focus(state, dialog))
        return;
    const int index = state.current;
    if (!remove_row(state, dialog, index))
        return;
    refresh_grid(state, dialog);
    // The index now means the row that followed, or the entry row if there was none. It may lie
    // above the view, where the difference is negative and 0 takes its place.
    focus_cell(dialog, cell_id(std::max(0, index - state.top), name_cell));
}

void run_key_dialog(TableDialog& state, HWND dialog, void (*open)(PdtSheet&, HWND), std::string_view what)
{
    if (!commit_focus(state, dialog))
        return;
    read_grid(state, dialog);
    if (!open) {
        std::string text(pdt_text::no_key_dialog);
        text.replace(text.find("%s"), 2, what);
        pdt_database_error(dialog, text);
        return;
    }
    open(state.sheet, dialog);
    PdtTableDef& table = *state.sheet.current_table;
    if (table.primary_key && table.primary_key->columns.empty())
        table.primary_key.reset();
}

void on_command(HWND dialog, TableDialog& state, int id, int code, LPARAM lParam)
{
    if (id == cmd_refocus) {
        // The focus goes back while the flags still hold, so that the control it leaves, which may hold a value
        // the checks refuse as well, is not checked on the way: two such controls would give the focus and a
        // message to each other without end.
        if (const HWND control = GetDlgItem(dialog, LOWORD(lParam)))
            SetFocus(control);
        state.check_failed = false;
        state.sheet.checks_suspended = false;
        return;
    }
    if (is_cell(id) && (code == EN_SETFOCUS || code == CBN_SETFOCUS)) {
        const int index = state.top + (id - first_cell) / cells_a_row;
        // The entry row has no working row, so with the focus there the current row and the panel
        // stay as they were.
        if (row_at(state, index) && index != state.current) {
            state.current = index;
            pdt_show_panel(state.sheet, state.panel, dialog, row_at(state, index));
        }
        return;
    }
    // Commands that the panel takes as its own stop here, even while a failed check is pending.
    if (pdt_panel_command(state.sheet, state.panel, dialog, row_at(state, state.current), id, code))
        return;
    if (is_cell(id)) {
        const int column = (id - first_cell) % cells_a_row;
        if (column == name_cell && code == EN_CHANGE)
            name_changed(state, dialog, id);
        else if (column == type_cell && code == CBN_SELCHANGE)
            type_changed(state, dialog, id);
        return;
    }
    if (state.check_failed || state.sheet.checks_suspended) {
        // Cancel must work even with a refused value, or the user could not leave.
        if (id != IDCANCEL)
            return;
    }
    // Return in a cell asks for Create even while the button is greyed.
    if ((id == id_create || id == id_insert || id == id_delete) && !IsWindowEnabled(GetDlgItem(dialog, id)))
        return;
    switch (id) {
    case id_create:
        execute(state, dialog, false);
        break;
    case id_log_only:
        execute(state, dialog, true);
        break;
    case IDCANCEL:
        // Escape comes without a press of the button, so the flag is set here too, before the
        // closing dialog takes the focus from a cell.
        state.sheet.cancelling = true;
        restore(state);
        EndDialog(dialog, 0);
        break;
    case id_insert:
        insert_row(state, dialog);
        break;
    case id_delete:
        delete_row(state, dialog);
        break;
    case id_primary:
        run_key_dialog(state, dialog, table_dialogs.primary_key, "primary key");
        break;
    case id_foreign:
        run_key_dialog(state, dialog, table_dialogs.foreign_keys, "foreign key");
        break;
    case id_fonts:
        if (!commit_focus(state, dialog))
            break;
        read_grid(state, dialog);
        if (!table_dialogs.fonts) {
            pdt_database_error(dialog, pdt_text::no_font_dialog);
            break;
        }
        if (table_dialogs.fonts(state.sheet, dialog)) {
            pdt_apply_table_font(state.sheet, state.painter, dialog);
            pdt_show_panel(state.sheet, state.panel, dialog, row_at(state, state.current));
        }
        state.sheet.cancelling = false;
        break;
    case id_comment:
        if (!table_dialogs.comment)
            pdt_database_error(dialog, pdt_text::no_comment_dialog);
        else
            table_dialogs.comment(state.sheet, dialog);
        break;
    case id_help:
        state.help_pressed = false;
        SYS_HELP_COMMAND(
            state.sheet.context, HELP_CONTEXT, std::to_string(state.sheet.alter_mode ? help_altering : help_defining));
        break;
    default:
        break;
    }
}

void on_scroll(HWND dialog, TableDialog& state, int code)
{
    // A refused cell must not scroll away, and the lists must be read before the cells are given
    // other rows.
    if (!commit_focus(state, dialog))
        return;
    read_grid(state, dialog);
    const int maximum = std::max<int>(0, static_cast<int>(state.sheet.edit_rows.size()) - (grid_rows - 1));
    switch (code) {
    case SB_LINEUP:
        scroll_by(state, dialog, -1);
        break;
    case SB_LINEDOWN:
        scroll_by(state, dialog, 1);
        break;
    case SB_PAGEUP:
        scroll_by(state, dialog, -grid_rows);
        break;
    case SB_PAGEDOWN:
        scroll_by(state, dialog, grid_rows);
        break;
    case SB_TOP:
        scroll_by(state, dialog, -state.top);
        break;
    case SB_BOTTOM:
        scroll_by(state, dialog, maximum - state.top);
        break;
    case SB_THUMBPOSITION:
        scroll_by(state, dialog, GetScrollPos(GetDlgItem(dialog, id_scroll), SB_CTL) - state.top);
        break;
    default:
        break;
    }
}

LRESULT PDT_TBLCREATEPROC(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        // run_dialog keeps the state on its stack, so the deleter does nothing.
        auto state = std::shared_ptr<TableDialog>(reinterpret_cast<TableDialog*>(lParam), [](TableDialog*) {});
        set_window_record(dialog, state);
        init_dialog(dialog, *state);
        // 0 tells the dialog manager to leave the focus where init_dialog put it.
        return 0;
    }
    case WM_COMMAND:
        // The code is in the high word of lParam and the id is the whole of wParam, the 16-bit
        // form of WM_COMMAND. The commands posted here carry a small lParam or none, so their code
        // reads as 0.
        if (const auto state = state_of(dialog))
            on_command(dialog, *state, static_cast<int>(wParam), HIWORD(lParam), lParam);
        return 1;
    case WM_VSCROLL:
        if (const auto state = state_of(dialog))
            on_scroll(dialog, *state, LOWORD(wParam));
        return 1;
    default:
        return 0;
    }
}

int run_dialog(PdtSheet& sheet, HWND parent, bool alter)
{
    // A sheet has one table dialog at a time, since edit_rows, saved_table and the mode are kept
    // in it; altering also needs a table to alter.
    if (sheet.dialog_open || (alter && !sheet.current_table))
        return 0;
    sheet.dialog_open = true;
    sheet.alter_mode = alter;
    TableDialog state{.sheet = sheet, .painter = parent};
    const int result =
        KVC_DIALOGBOXPARAM(table_dialog_template(alter), parent, PDT_TBLCREATEPROC, reinterpret_cast<LPARAM>(&state));
    sheet.dialog_open = false;
    sheet.alter_mode = false;
    return result;
}

} // namespace

void pdt_register_table_dialogs(const PdtTableDialogs& dialogs)
{
    table_dialogs = dialogs;
}

int pdt_create_table_dialog(PdtSheet& sheet, HWND parent)
{
    return run_dialog(sheet, parent, false);
}

int pdt_alter_table_dialog(PdtSheet& sheet, HWND parent)
{
    return run_dialog(sheet, parent, true);
}

} // namespace kv
