// Insert Column Values and Update Column Values: the columns that an INSERT fills or an UPDATE sets, each
// with its value, four rows at a time over the painter's work record. An INSERT may take its rows from a
// SELECT painted in a child painter instead. Values reach the statement only on OK; a blank one becomes null.
//
// The SQL writer puts a plain value of a character column in quotes as it stands, so such a value may not
// hold a quote of its own: it must then be written as a literal.
#include "painters/sql/dialogs/clause_dialog.h"
#include "painters/sql/dialogs/column_picker.h"
#include "painters/sql/link.h"
#include "painters/sql/sql_text.h"
#include "platform/controls/edit.h"
#include "platform/controls/list_box.h"
#include "platform/display/keys.h"
#include "platform/kernel/text.h"
#include "platform/user/input.h"
#include "platform/user/scroll_bar.h"

#include <algorithm>

namespace kv {

namespace {

using namespace pdv_dialog;

// Must equal grid_rows in clause_dialog.h: insert_blank_entry scrolls by that constant, while the
// rest of this dialog counts rows by this one.
constexpr int shown_rows = 4;

// The four rows of four parts take up 4268 to 4283 from id_first_row, and the row markers 4390 to
// 4393. A new id must stay clear of both blocks and of the PickerControl ids used here.
enum Control : int {
    id_delete = 4201,
    id_scroll_bar = 4261,
    id_pick_list = 4263,
    id_null = 4264,
    id_insert = 4266,
    id_first_row = 4268, // box, name, "=" and value of each row in turn
    id_clear = 4332,
    id_header = 4335,
    id_first_marker = 4300 + 90,
};
// The order is the order of ids within a row, and parts_per_row counts the parts by standing last.
enum Part : int { box_part, name_part, equals_part, value_part, parts_per_row };

// For row 2 and value_part this gives 4268 + 2 * 4 + 3 = 4279. Dividing 4279 - 4268 = 11 by 4
// gives back row 2, remainder part 3, which is how on_command and value_field_procedure find the
// row.
constexpr int id_of(int row, int part)
{
    return id_first_row + row * parts_per_row + part;
}

constexpr std::string_view null_text = "null";
constexpr std::string_view value_header = "Value";
constexpr std::string_view select_header = "Select Column";
constexpr std::string_view clear_select = "About to clear current select, are you sure?";
constexpr std::string_view clear_values = "About to clear current values, are you sure?";
constexpr std::string_view not_compatible = "This insert and select are not compatible.";

// Why a value cannot go into the statement as typed; empty when it can.
std::string value_problem(const PdvColumn& column, std::string_view value)
{
    if (std::string problem = pdv_expression_problem(value); !problem.empty())
        return problem;
    const std::string_view lead = trim_left(value, " ");
    // These forms are exempt from the quote check below: nothing at all, the word null in lower
    // case, a variable after a colon, and text that already opens with a quote.
    const bool written_as_is =
        lead.empty() || lead == null_text || lead.starts_with(':') || lead.starts_with('\'') || lead.starts_with('"');
    // For a character column O'Brien is refused here, while 'O''Brien' passes because it starts
    // with a quote. Columns that hold no characters skip this check.
    if (holds_characters(column) && !written_as_is && value.find('\'') != std::string_view::npos)
        return "a text with a quote must be written as a quoted literal, such as 'O''Brien'";
    return {};
}

// Edits the rows of the work record, not the statement. The record outlives the dialog object, so
// a dialog closed by start_select can be followed by another that goes on with the same rows.
class ColumnValuesDialog final : public ClauseDialog {
public:
    ColumnValuesDialog(PdvDialogScope& scope, PdvValuesWork& work)
        : ClauseDialog(scope)
        , work_(work)
    {
    }

    // Any mode other than Insert, UpdateCursor among them, is handled as an update.
    bool inserting() const { return scope_.mode == PdvCallerMode::Insert; }

    DialogTemplate layout() const
    {
        using namespace dlg;
        // The value heading needs an id of its own when inserting, because set_header changes its
        // text once a SELECT supplies the values.
        std::vector<Items> rows{{space().fixed(), label("Column"), space().fixed(),
            inserting() ? output(id_header, std::string(value_header)).width(20) : label("Value")}};
        for (int row = 0; row < shown_rows; ++row) {
            // The name field is read-only and no tab stop, but a mouse click still gives it the
            // focus; on_command uses that notification to select the row.
            rows.push_back({output(id_first_marker + row).width(2),
                edit(id_of(row, name_part)).with(ES_READONLY).without(WS_TABSTOP).width(18),
                output(id_of(row, equals_part), "=").width(1),
                edit(id_of(row, value_part)).with(ES_AUTOHSCROLL).width(28)});
        }
        const DialogItem bar = control(id_scroll_bar, "scrollbar", SBS_VERT).pixels(17, 0).lines(6).without(WS_TABSTOP);
        Items tools{button(id_null, "&Null"), button(id_clear, "&Clear")};
        if (inserting()) {
            tools.push_back(button(id_select, "&Select"));
        } else {
            // Operators are offered for updates alone, where put_value and the pickers build an
            // expression at the caret; when inserting, a pick replaces the whole value.
            for (const auto& [id, text] : {std::pair{id_plus, "+"}, {id_minus, "-"}, {id_times, "*"}, {id_divide, "/"},
                     {id_open, "("}, {id_close, ")"}})
                tools.push_back(button(id, text).width(3));
        }
        // Multiple selection lets one click flip one column and leave the others as they are,
        // which ColumnPicker::toggled depends on. LBS_SORT is left off here because the picker
        // addresses entries by their index in the table's column order.
        Items lower{captioned(
            "C&olumns:", list(id_pick_list).with(WS_VSCROLL | LBS_NOTIFY | LBS_MULTIPLESEL).width(22).lines(6))};
        // Without a calling statement the variables list is not created at all, so code that
        // touches it first has to check that the control exists. Sorting is harmless here, since a
        // pick is read by its text.
        if (scope_.caller_mode != PdvCallerMode::NoStatement) {
            lower.push_back(captioned(output(id_variables_label, "Program Variables:").width(20),
                list(id_variables).with(WS_VSCROLL | LBS_NOTIFY | LBS_SORT).width(22).lines(6)));
        }
        return {inserting() ? "Insert Column Values" : "Update Column Values",
            with_buttons(column({row({grid(rows), bar}), row(tools), row(lower)}),
                {ok(), cancel(), button(id_delete, "&Delete"), button(id_insert, "&Insert"),
                    button(id_help, "&Help")})};
    }

    PdvValuesResult result;

private:
    // The statement's first table is the one whose columns are listed; null when the statement has
    // no table yet.
    PdvTable* table() const { return statement().tables.empty() ? nullptr : statement().tables.front().get(); }
    std::vector<PdvValueItem>& statement_list() const
    {
        return inserting() ? statement().insert_values : statement().set_values;
    }
    int count() const { return static_cast<int>(work_.rows.size()); }
    // From four entries on, one blank row is counted after them, so that the user can scroll to a
    // free row. Three entries give 3 and no scrolling; four give 5, which lets the grid move down
    // by one.
    int row_count() const { return count() + (count() >= shown_rows ? 1 : 0); }
    // Null means the row lies past the last entry. A blank entry is not null but has a null
    // column, so callers test both. The pointer goes stale as soon as an entry is added to or
    // erased from work_.rows.
    PdvValueItem* entry_at(int row)
    {
        const int index = first_ + row;
        return index < count() ? &work_.rows[static_cast<std::size_t>(index)] : nullptr;
    }

    // The SELECT that feeds the INSERT, if any: painted in this dialog, or the statement's own.
    const PdvStatementGraph* attached_select() const
    {
        // A SELECT brought back from the child painter takes precedence over the statement's own.
        // The latter is hidden by select_dropped but stays in the statement until OK.
        if (work_.returned_nested)
            return work_.returned_nested.get();
        return inserting() && !work_.select_dropped ? statement().insert_select.get() : nullptr;
    }

    void on_init() override
    {
        std::vector<std::string> names;
        if (PdvTable* shown = table()) {
            for (const auto& column : shown->columns)
                names.push_back(column->name);
        }
        picker_.attach(item(id_pick_list), names);
        // The item is missing when layout left the variables out.
        if (item(id_variables)) {
            const PdvVariableList listed = pdv_variables_list(scope_);
            set_text(id_variables_label, listed.heading);
            for (const std::string& name : listed.names)
                list_add(item(id_variables), name);
            take_list_keys(item(id_variables));
        }
        // An active record still holds the rows of a dialog that start_select closed, and
        // refilling it would lose them. Only a fresh record is filled from the statement.
        if (!work_.active) {
            work_.active = true;
            // A new INSERT starts with each column of the table listed and its value empty;
            // otherwise the rows follow the statement's own list.
            if (inserting() && statement_list().empty() && table()) {
                for (const auto& column : table()->columns)
                    work_.rows.push_back({"", column.get()});
            } else {
                // The trailing space keeps text added at the end apart from the old value. It does
                // not reach the statement: "5" is edited as "5 " and on_ok trims it back to "5".
                for (const PdvValueItem& value : statement_list())
                    work_.rows.push_back({value.value.empty() ? "" : value.value + " ", value.column});
            }
        }
        // Columns already listed start out marked, so a click on one of them arrives in pick as an
        // unmarking. A name the picker does not know gives index -1, which set_mark ignores.
        for (const PdvValueItem& entry : work_.rows) {
            if (entry.column && table())
                picker_.set_mark(picker_.index_of(entry.column->name), true);
        }
        set_header();
        show_rows();
        place();
        select_row(0, true);
        // The field procedure finds its dialog through this window word, so it is set before the
        // fields are subclassed.
        SetWindowLong(window(), DWL_USER, to_lparam(this));
        // Each pass stores the same procedure again, since the fields are all edit controls of one
        // class; a single static therefore serves the four of them.
        for (int row = 0; row < shown_rows; ++row)
            value_procedure_ = subclass_window(item(id_of(row, value_part)), value_field_procedure);
    }

    bool row_shows_value(int row) const { return row < shown_rows && IsWindowVisible(item(id_of(row, value_part))); }

    void focus_value(int row)
    {
        // The row becomes current before the focus moves, so the EN_SETFOCUS that follows finds it
        // already current and does not select it a second time.
        select_row(row, false);
        const HWND field = item(id_of(row, value_part));
        SetFocus(field);
        SendMessage(field, EM_SETSEL, 0, MAKELONG(32767, 32767));
    }

    // One row down from the last row shown, while entries remain below it; the blank row after them is not
    // entered by the keyboard.
    bool scroll_down()
    {
        // With six entries row_count is 7 and bottom is 3, so first_ stops at 2: rows 2 to 5 are
        // on show and the blank row 6 stays out of reach of the keys.
        const int bottom = std::max(0, row_count() - shown_rows);
        if (first_ >= bottom - 1)
            return false;
        // Typed text has to be stored before first_ changes, because entry_at maps rows through
        // first_ and the text would otherwise land in the neighbouring entries.
        store_rows();
        ++first_;
        show_rows();
        focus_value(shown_rows - 1);
        return true;
    }

    bool scroll_up()
    {
        if (first_ == 0)
            return false;
        store_rows();
        --first_;
        show_rows();
        focus_value(0);
        return true;
    }

    // The keys of the value fields; false for one that is the field's own.
    bool on_value_key(int row, WPARAM key)
    {
        const bool backwards = key == VK_TAB && GetKeyState(VK_SHIFT) < 0;
        // Down and Tab go to the next filled row, or scroll when already in the last one. When
        // neither is possible, Tab leaves the grid for the control after the last value field,
        // while Down stays put.
        if (key == VK_DOWN || (key == VK_TAB && !backwards)) {
            if (row < shown_rows - 1 && row_shows_value(row + 1))
                focus_value(row + 1);
            else if (!(row == shown_rows - 1 && scroll_down()) && key == VK_TAB)
                SetFocus(GetNextDlgTabItem(window(), item(id_of(shown_rows - 1, value_part))));
            return true;
        }
        // The mirror of the case above: from the top row the grid scrolls up, and once it is at
        // the first entry Shift+Tab goes to the Insert button while Up stays put.
        if (key == VK_UP || backwards) {
            if (row > 0)
                focus_value(row - 1);
            else if (!scroll_up() && backwards)
                SetFocus(item(id_insert));
            return true;
        }
        return false;
    }

    static LRESULT value_field_procedure(HWND field, unsigned message, WPARAM wParam, LPARAM lParam)
    {
        // Static, as a window procedure must be; until the window word is set, messages go
        // straight to the edit control's own procedure.
        auto* dialog = from_lparam<ColumnValuesDialog>(GetWindowLong(GetParent(field), DWL_USER));
        if (!dialog)
            return CallWindowProc(value_procedure_, field, message, wParam, lParam);
        const int row = (GetDlgCtrlID(field) - id_first_row) / parts_per_row;
        const bool moving = wParam == VK_DOWN || wParam == VK_UP || wParam == VK_TAB;
        switch (message) {
        case WM_GETDLGCODE:
            // Without these codes the dialog manager would use Tab and the arrows for its own
            // navigation and WM_KEYDOWN would not reach the field.
            return DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTCHARS | DLGC_HASSETSEL;
        case WM_KEYDOWN:
            if (moving && dialog->on_value_key(row, wParam))
                return 0;
            break;
        case WM_KEYUP:
            if (moving)
                return 0;
            break;
        case WM_CHAR:
            // Asking for Tab also brings its WM_CHAR, which is dropped here so that the edit
            // control does not treat it as typed text.
            if (wParam == VK_TAB)
                return 0;
            break;
        }
        return CallWindowProc(value_procedure_, field, message, wParam, lParam);
    }

    void set_header()
    {
        const bool selecting = attached_select() != nullptr;
        if (inserting())
            set_text(id_header, selecting ? select_header : value_header);
        // While a SELECT supplies the values the fields merely show its columns, so they cannot be
        // typed in.
        for (int row = 0; row < shown_rows; ++row)
            enable(id_of(row, value_part), !selecting);
    }

    void show_rows()
    {
        // Entries may have been removed since first_ was set, so it is brought back into range
        // before any row is mapped.
        first_ = std::clamp(first_, 0, std::max(0, row_count() - shown_rows));
        const PdvStatementGraph* select = attached_select();
        for (int row = 0; row < shown_rows; ++row) {
            const int index = first_ + row;
            const PdvValueItem* entry = entry_at(row);
            const bool filled = entry && entry->column;
            set_text(id_of(row, name_part), filled ? entry->column->name : "");
            std::string value = entry ? entry->value : "";
            // Columns pair with the SELECT's by position: the entry at index 2 shows the third
            // selected column. An entry beyond the end of the selection shows an empty value.
            if (select) {
                value.clear();
                if (index < static_cast<int>(select->selection.size())) {
                    const PdvColumn& selected = *select->selection[static_cast<std::size_t>(index)];
                    value = selected.table ? selected.table->name + "." + selected.name : selected.name;
                }
            }
            set_text(id_of(row, value_part), value);
            // One empty name box follows the last entry as the place for the next column. With two
            // entries rows 0 and 1 are full, row 2 shows just its name box and row 3 is hidden;
            // row 0 is shown even when nothing is listed.
            const bool listed = index <= count() || row == 0;
            show_dialog_item(window(), id_of(row, name_part), listed);
            show_dialog_item(window(), id_of(row, equals_part), filled);
            show_dialog_item(window(), id_of(row, value_part), filled);
        }
        show_dialog_item(window(), id_scroll_bar, row_count() > shown_rows);
        // The range is set without redrawing, as setting the position right after it redraws the
        // bar.
        SetScrollRange(item(id_scroll_bar), SB_CTL, 0, std::max(0, row_count() - shown_rows), false);
        SetScrollPos(item(id_scroll_bar), SB_CTL, first_, true);
    }

    void store_rows()
    {
        // With a SELECT attached the fields hold the names of its columns, and storing those would
        // overwrite the values in the work record.
        if (attached_select())
            return;
        for (int row = 0; row < shown_rows; ++row) {
            if (PdvValueItem* entry = entry_at(row); entry && entry->column)
                entry->value = text_of(id_of(row, value_part));
        }
    }

    void select_row(int row, bool focus)
    {
        current_ = std::clamp(row, 0, shown_rows - 1);
        for (int other = 0; other < shown_rows; ++other)
            set_text(id_first_marker + other, other == current_ ? marker_text : "");
        const PdvValueItem* entry = entry_at(current_);
        const bool filled = entry && entry->column;
        // The blank may be scrolled out of view. Delete stays enabled for it from an unfilled row
        // too, since remove then takes the blank out wherever it is.
        const bool blank_listed =
            std::ranges::any_of(work_.rows, [](const PdvValueItem& item) { return !item.column; });
        enable(id_delete, filled || blank_listed);
        enable(id_insert, filled);
        enable(id_null, filled && !attached_select());
        // Relies on the operator and parenthesis ids running without a gap from 4208 to 4213, as
        // does the range test at the end of on_command.
        for (int id = id_plus; id <= id_close; ++id)
            enable(id, filled);
        enable(id_select, count() > 0 || filled);
        enable(id_clear, count() > 0 || filled);
        if (!focus)
            return;
        // The value field is disabled while a SELECT is attached and cannot take the focus, so OK
        // gets it instead.
        if (filled && !attached_select()) {
            const HWND field = item(id_of(current_, value_part));
            SetFocus(field);
            SendMessage(field, EM_SETSEL, 0, MAKELONG(32767, 32767));
        } else {
            SetFocus(item(IDOK));
        }
    }

    void put_value(std::string_view text)
    {
        const HWND field = item(id_of(current_, value_part));
        // For an INSERT the text replaces the whole value; for an UPDATE it goes in at the caret,
        // so a pick can become part of an expression. Either way only the field changes, and the
        // work record follows at the next store_rows.
        if (inserting()) {
            SetWindowText(field, text);
            SendMessage(field, EM_SETSEL, 0, MAKELONG(32767, 32767));
            SetFocus(field);
        } else {
            insert_text(id_of(current_, value_part), text);
        }
    }

    bool purge_blank()
    {
        // Takes out the first blank entry and no more. The result tells the caller that later
        // entries moved up and the rows need showing again.
        const auto blank = std::ranges::find_if(work_.rows, [](const PdvValueItem& entry) { return !entry.column; });
        if (blank == work_.rows.end())
            return false;
        work_.rows.erase(blank);
        return true;
    }

    void pick(const ColumnPicker::Toggle& toggle)
    {
        PdvColumn* column = table() ? table()->find_column(picker_.name(toggle.index)) : nullptr;
        if (!column)
            return;
        // In an update with a filled row current, a click names the column inside that row's
        // value. The click has flipped the column's mark, so the mark is put back, and the list of
        // columns being set stays the same.
        if (!inserting()) {
            const PdvValueItem* entry = entry_at(current_);
            if (entry && entry->column) {
                picker_.set_mark(toggle.index, !toggle.marked);
                insert_text(id_of(current_, value_part), column->name);
                return;
            }
        }
        // An unmarking means the column is already listed. It is marked again and refused, so no
        // column gets in twice by a pick; taking one out is left to Delete.
        if (!toggle.marked) {
            picker_.set_mark(toggle.index, true);
            beep();
            return;
        }
        store_rows();
        int row = 0;
        // Finds the first shown row without a column. If a blank entry stands there it receives
        // the column in place; otherwise the column is appended, even if a blank exists out of
        // view.
        while (row < shown_rows && entry_at(row) && entry_at(row)->column)
            ++row;
        if (row < shown_rows && entry_at(row))
            entry_at(row)->column = column;
        else
            work_.rows.push_back({"", column});
        const int filled = static_cast<int>(std::ranges::find_if(work_.rows, [&](const PdvValueItem& entry) {
            return entry.column == column;
        }) - work_.rows.begin());
        // A column that would land in the last row or below moves the grid to its end. With four
        // entries and first_ at 0, a fifth has index 4 and row_count becomes 6, so first_ becomes
        // 2 and the new column shows in row 2 above the blank row.
        if (filled - first_ >= shown_rows - 1)
            first_ = std::max(0, row_count() - shown_rows);
        show_rows();
        select_row(filled - first_, true);
    }

    void on_command(int id, int code) override
    {
        // The upper limit is the id just past the last row's value field, 4268 + 4 * 4 = 4284.
        if (id >= id_first_row && id < id_of(shown_rows, 0)) {
            const int row = (id - id_first_row) / parts_per_row;
            const int part = (id - id_first_row) % parts_per_row;
            if (part == value_part && code == EN_SETFOCUS && row != current_)
                select_row(row, false);
            if (part == name_part && code == EN_SETFOCUS) {
                // Stored before the purge, because erasing the blank moves the entries after it to
                // other rows.
                store_rows();
                if (purge_blank())
                    show_rows();
                select_row(row, false);
                SetFocus(item(IDOK));
            }
            return;
        }
        switch (id) {
        case id_pick_list:
            if (code == LBN_SELCHANGE) {
                if (const auto toggle = picker_.toggled())
                    pick(*toggle);
            }
            return;
        case id_null:
            put_value(null_text);
            restore_default_button();
            return;
        case id_variables:
            if (code == LBN_SELCHANGE && !moved_by_keys(id, code)) {
                // The choice is read before the next line clears the selection.
                const std::string chosen = list_choice(item(id_variables));
                SendDlgItemMessage(window(), id_variables, LB_SETCURSEL, static_cast<WPARAM>(-1));
                const PdvValueItem* entry = entry_at(current_);
                // A variable needs a row that has a column and takes typed values; otherwise the
                // pick is refused with a beep.
                if (!entry || !entry->column || attached_select()) {
                    beep();
                    SetFocus(item(IDOK));
                } else if (!chosen.empty()) {
                    put_value(chosen);
                }
            }
            return;
        case id_insert:
            return insert_blank();
        case id_delete:
            return remove();
        case id_clear:
            return clear();
        case id_select:
            return start_select();
        case id_help:
            return help(inserting() ? "insert column values" : "update column values");
        }
        if (id >= id_plus && id <= id_close) {
            picker_command(id, code, id_of(current_, value_part), ColumnQualifier::TableWithoutOwner);
            restore_default_button();
        }
    }

    void insert_blank()
    {
        store_rows();
        // May also advance first_. With first_ at 0 and row 3 current, the blank goes in at index
        // 3, first_ becomes 1 and the blank is in row 2, the row returned here.
        const int row = insert_blank_entry(work_.rows, first_, current_);
        show_rows();
        select_row(row, true);
        restore_default_button();
    }

    void remove()
    {
        store_rows();
        PdvValueItem* entry = entry_at(current_);
        if (entry && entry->column) {
            // The mark goes with the entry, so that the next click on the column counts as adding
            // it again.
            picker_.set_mark(picker_.index_of(entry->column->name), false);
            work_.rows.erase(work_.rows.begin() + first_ + current_);
        } else {
            purge_blank();
        }
        show_rows();
        select_row(0, true);
        restore_default_button();
        // Has to follow select_row, which enables Insert for a filled row; the button stays off
        // until a row is selected again.
        enable(id_insert, false);
    }

    void clear()
    {
        store_rows();
        restore_default_button();
        const bool selecting = attached_select() != nullptr;
        if (work_.rows.empty() && !selecting)
            return;
        // No is the default button, so Enter alone discards nothing.
        if (tell(selecting ? clear_select : clear_values, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDNO) {
            SetFocus(item(IDOK));
            return;
        }
        if (selecting) {
            // A SELECT from the child painter is destroyed at once, but the statement's own is
            // merely flagged, so Cancel still leaves it in place.
            work_.returned_nested.reset();
            work_.select_dropped = true;
        } else {
            // The columns stay listed; only their values are emptied.
            for (PdvValueItem& entry : work_.rows)
                entry.value.clear();
        }
        set_header();
        first_ = 0;
        show_rows();
        select_row(0, true);
    }

    void start_select()
    {
        restore_default_button();
        if (purge_blank())
            show_rows();
        store_rows();
        // Values of white space alone do not count, so no question is asked about them.
        const bool any_value =
            std::ranges::any_of(work_.rows, [](const PdvValueItem& entry) { return !trim(entry.value).empty(); });
        if (!attached_select() && any_value) {
            if (tell(clear_values, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDNO) {
                SetFocus(item(IDOK));
                return;
            }
            for (PdvValueItem& entry : work_.rows)
                entry.value.clear();
        }
        // Lends the SELECT to be edited without handing over ownership; null when none is attached
        // yet.
        work_.edited_nested = const_cast<PdvStatementGraph*>(attached_select());
        result = {PdvValuesOutcome::InsertSelect, PdvFollowUp::None};
        // Closes the dialog without passing through on_ok or on_cancel, so release is not called
        // and the work record stays active with its rows for the next dialog.
        EndDialog(window(), 0);
    }

    LRESULT on_message(unsigned message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != WM_VSCROLL)
            return ClauseDialog::on_message(message, wParam, lParam);
        const int code = static_cast<int>(wParam);
        store_rows();
        // Line, page and thumb-release codes remove a blank entry first; thumb tracking and the
        // end-of-scroll code are numbered higher and leave it alone. The scroll limit is worked
        // out afterwards, as the purge may shorten the list.
        if (code <= SB_THUMBPOSITION && purge_blank())
            show_rows();
        const int target = grid_scroll_target(
            code, first_, static_cast<int16_t>(LOWORD(lParam)), std::max(0, row_count() - shown_rows));
        if (target != first_) {
            first_ = target;
            show_rows();
            select_row(0, false);
        }
        return true;
    }

    bool on_ok() override
    {
        if (purge_blank())
            show_rows();
        store_rows();
        const PdvStatementGraph* select = attached_select();
        // Columns and selected columns are matched one to one, so three columns against a SELECT
        // of two are refused and the dialog stays open.
        if (select && select->selection.size() != work_.rows.size()) {
            tell(not_compatible);
            SetFocus(item(IDOK));
            return false;
        }
        if (!select) {
            // The values are checked before the statement is touched, so a refusal leaves it as it
            // was. With a SELECT attached the stored values go unused and are not checked.
            for (const PdvValueItem& entry : work_.rows) {
                const std::string value(trim(entry.value, " "));
                if (const std::string problem = entry.column ? value_problem(*entry.column, value) : "";
                    !problem.empty()) {
                    tell("The value of " + entry.column->name + " cannot be used as it stands: " + problem + ".",
                        MB_OK | MB_ICONSTOP);
                    return false;
                }
            }
        }
        std::vector<PdvValueItem> values;
        for (const PdvValueItem& entry : work_.rows) {
            if (!entry.column)
                continue;
            const std::string value(trim_right(entry.value, " "));
            // With a SELECT attached each column is listed with null as its value, since the
            // SELECT supplies the data; the list then still says which columns are filled.
            values.push_back({select || value.empty() ? std::string(null_text) : value, entry.column});
        }
        statement_list() = std::move(values);
        if (inserting()) {
            // Only here does the statement gain, replace or lose its SELECT. This has to precede
            // release, which resets both the returned SELECT and the dropped flag.
            if (work_.returned_nested)
                statement().insert_select = std::move(work_.returned_nested);
            else if (work_.select_dropped)
                statement().insert_select.reset();
        }
        if (scope_.changes)
            scope_.changes->statement = true;
        release();
        result = {PdvValuesOutcome::Accepted,
            scope_.mode == PdvCallerMode::UpdateCursor ? PdvFollowUp::ReturnToScript : PdvFollowUp::None};
        return true;
    }

    bool on_cancel() override
    {
        // The statement has not been changed up to this point, so discarding the work record is
        // enough to undo the edits.
        release();
        result = {PdvValuesOutcome::Cancelled,
            scope_.mode == PdvCallerMode::UpdateCursor ? PdvFollowUp::SelectCursor : PdvFollowUp::None};
        return true;
    }

    void release()
    {
        work_.rows.clear();
        // An inactive record makes the next dialog read its rows from the statement again.
        work_.active = false;
        work_.returned_nested.reset();
        work_.edited_nested = nullptr;
        work_.select_dropped = false;
    }

    static inline WNDPROC value_procedure_ = nullptr; // of the edit class
    // Owned by the caller; it must outlive the dialog.
    PdvValuesWork& work_;
    ColumnPicker picker_;
    // Index in work_.rows of the entry shown in the top row.
    int first_ = 0;
    // A screen row from 0 to 3, not an index of an entry; the entry it stands for is at first_ +
    // current_.
    int current_ = 0;
};

} // namespace

PdvValuesResult pdv_column_values_dialog(HWND owner, PdvDialogScope& scope, PdvValuesWork& work)
{
    ColumnValuesDialog dialog(scope, work);
    dialog.run(dialog.layout(), owner);
    // Read once the dialog has run: on_ok, on_cancel and start_select each set the result on their
    // way out.
    return dialog.result;
}

} // namespace kv
