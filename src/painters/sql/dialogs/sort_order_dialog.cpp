// Sort Order: the ORDER BY list, picked from the select list and shown four items at a time, each with its
// direction. A column is listed once; its direction lives in the selected column itself, and the statement
// changes only on OK.
#include "painters/sql/dialogs/clause_dialog.h"
#include "painters/sql/dialogs/column_picker.h"
#include "painters/sql/link.h"
#include "platform/controls/edit.h"
#include "platform/controls/list_box.h"
#include "platform/user/control_messages.h"
#include "platform/user/input.h"
#include "platform/user/scroll_bar.h"

#include <algorithm>

namespace kv {

namespace {

using namespace pdv_dialog;

// An entry of working_ refers to the select list by index, and the same index serves names_, the
// picker's list and the selection. Changes follow one path: the handlers alter working_, show_rows
// brings first_ into range and redraws the grid, and select_row then sets the marker and the
// buttons from what the grid shows. on_ok turns the entries back into column pointers.
constexpr int shown_rows = 4;

enum Control : int {
    id_delete = 4201,
    id_scroll_bar = 4261,
    id_pick_list = 4263,
    id_insert = 4266,
    id_first_row = 4284, // item, Asc and Desc of each row in turn
    id_first_marker = 4300 + 80,
};
enum Part : int { item_part, asc_part, desc_part, parts_per_row };

// The Desc button of row 1 is 4284 + 1 * 3 + 2 = 4289; on_command gets back row 5 / 3 = 1 and part
// 5 % 3 = 2.
constexpr int id_of(int row, int part)
{
    return id_first_row + row * parts_per_row + part;
}

// How the select list names a column: an expression as written, a table column by its qualified reference.
std::string reference_text(const PdvDialogScope& scope, const PdvColumn& column)
{
    // This text is also what the constructor matches by, so an ORDER BY column and its select-list
    // item have to be written by this same function.
    if (column.kind != PdvColumnKind::Table || !column.table)
        return column.name;
    return delimited(scope.session, column.table->name) + "." + delimited(scope.session, column.name);
}

struct Entry {
    int pick = -1; // the select-list item; -1 for a blank entry
    bool ascending = true;
};

class SortOrderDialog final : public ClauseDialog {
public:
    explicit SortOrderDialog(PdvDialogScope& scope)
        : ClauseDialog(scope)
    {
        for (const PdvColumn* column : statement().selection)
            names_.push_back(reference_text(scope_, *column));
        for (const PdvColumn* column : statement().order_by) {
            const auto found = std::ranges::find(names_, reference_text(scope_, *column));
            // An ORDER BY column that is not in the select list gets no entry, and so it is absent
            // from the list that on_ok writes.
            if (found != names_.end())
                working_.push_back({static_cast<int>(found - names_.begin()), column->ascending});
        }
    }

    DialogTemplate layout() const
    {
        using namespace dlg;
        std::vector<Items> rows{{space().fixed(), label("Order Item"), space().fixed(), space().fixed()}};
        for (int row = 0; row < shown_rows; ++row) {
            rows.push_back({output(id_first_marker + row).width(2),
                edit(id_of(row, item_part)).disabled().without(WS_TABSTOP).width(30),
                radio(id_of(row, asc_part), "Asc").with(WS_GROUP), radio(id_of(row, desc_part), "Desc")});
        }
        const DialogItem bar = control(id_scroll_bar, "scrollbar", SBS_VERT).pixels(17, 0).lines(6).without(WS_TABSTOP);
        const DialogItem picks = captioned(
            "&Selection List:", list(id_pick_list).with(WS_VSCROLL | LBS_NOTIFY | LBS_MULTIPLESEL).width(26).lines(7));
        return {"Sort Order",
            with_buttons(row({picks, row({grid(rows), bar})}),
                {ok(), cancel(), button(id_delete, "&Delete"), button(id_insert, "&Insert"),
                    button(id_help, "&Help")})};
    }

private:
    int count() const { return static_cast<int>(working_.size()); }
    // From four entries on, one row more is counted, so that the grid can scroll to an empty row
    // at the end: 3 entries give 3 rows, 4 give 5. Below four an empty row is in view anyway.
    int row_count() const { return count() + (count() >= shown_rows ? 1 : 0); }
    // Null stands for a row past the end of the list. The pointer leads into working_ and is
    // invalid after an insertion or erasure there.
    Entry* entry_at(int row)
    {
        const int index = first_ + row;
        return index < count() ? &working_[static_cast<std::size_t>(index)] : nullptr;
    }

    void on_init() override
    {
        picker_.attach(item(id_pick_list), names_);
        for (const Entry& entry : working_)
            picker_.set_mark(entry.pick, true);
        show_rows();
        place();
        select_row(0);
    }

    void show_rows()
    {
        // A deletion can leave first_ too far down. With 5 entries it may be 2; after one is
        // deleted, 4 entries count as 5 rows and it is drawn back to 1.
        first_ = std::clamp(first_, 0, std::max(0, row_count() - shown_rows));
        for (int row = 0; row < shown_rows; ++row) {
            const Entry* entry = entry_at(row);
            const bool filled = entry && entry->pick >= 0;
            set_text(id_of(row, item_part), filled ? names_[static_cast<std::size_t>(entry->pick)] : "");
            set_checked(id_of(row, asc_part), filled && entry->ascending);
            set_checked(id_of(row, desc_part), filled && !entry->ascending);
            // The item field is shown for the listed rows and for one empty row after them: with 2
            // entries rows 0 to 2 are visible and row 3 is hidden.
            show_dialog_item(window(), id_of(row, item_part), first_ + row <= count() || row == 0);
            show_dialog_item(window(), id_of(row, asc_part), filled);
            show_dialog_item(window(), id_of(row, desc_part), filled);
        }
        show_dialog_item(window(), id_scroll_bar, row_count() > shown_rows);
        SetScrollRange(item(id_scroll_bar), SB_CTL, 0, std::max(0, row_count() - shown_rows), false);
        SetScrollPos(item(id_scroll_bar), SB_CTL, first_, true);
    }

    void select_row(int row)
    {
        current_ = std::clamp(row, 0, shown_rows - 1);
        for (int other = 0; other < shown_rows; ++other)
            set_text(id_first_marker + other, other == current_ ? marker_text : "");
        // Whether the row is filled is read from the control, so show_rows has to run before this.
        const bool filled = !text_of(id_of(current_, item_part)).empty();
        const bool blank_listed = std::ranges::any_of(working_, [](const Entry& entry) { return entry.pick < 0; });
        // Delete is also enabled when a blank entry stands elsewhere in the list, because remove
        // takes that one out when the marked row is not filled.
        enable(id_delete, filled || blank_listed);
        enable(id_insert, filled);
    }

    bool purge_blank()
    {
        const auto blank = std::ranges::find_if(working_, [](const Entry& entry) { return entry.pick < 0; });
        if (blank == working_.end())
            return false;
        working_.erase(blank);
        return true;
    }

    void add(int pick)
    {
        // The search stops at the first visible row without an item. A blank entry there takes the
        // pick in its place and keeps its direction; otherwise the pick is appended as ascending.
        int row = 0;
        while (row < shown_rows && entry_at(row) && entry_at(row)->pick >= 0)
            ++row;
        if (row < shown_rows && entry_at(row))
            entry_at(row)->pick = pick;
        else
            working_.push_back({pick, true});
        const int filled = static_cast<int>(
            std::ranges::find_if(working_, [&](const Entry& entry) { return entry.pick == pick; }) - working_.begin());
        // An item landing in the last visible row scrolls the grid to its end. When the fourth
        // entry is added with first_ at 0, 3 >= 3 holds, first_ becomes 5 - 4 = 1, and the new
        // item is marked in row 2 with an empty row below it.
        if (filled - first_ >= shown_rows - 1)
            first_ = std::max(0, row_count() - shown_rows);
        show_rows();
        select_row(filled - first_);
    }

    void on_command(int id, int code) override
    {
        if (id >= id_first_row && id < id_of(shown_rows, 0)) {
            const int row = (id - id_first_row) / parts_per_row;
            const int part = (id - id_first_row) % parts_per_row;
            if (Entry* entry = entry_at(row); entry && part != item_part) {
                // The part can only be Asc or Desc here, so a single comparison sets the
                // direction; both buttons are then set from it. The column itself is not changed
                // before on_ok.
                entry->ascending = part == asc_part;
                set_checked(id_of(row, asc_part), entry->ascending);
                set_checked(id_of(row, desc_part), !entry->ascending);
                select_row(row);
                SetFocus(item(IDOK));
            }
            return;
        }
        switch (id) {
        case id_pick_list:
            if (code == LBN_SELCHANGE) {
                if (const auto toggle = picker_.toggled()) {
                    // A click that would unmark a listed item is undone with a beep: items leave
                    // the list through Delete, which clears the mark itself.
                    if (!toggle->marked) {
                        picker_.set_mark(toggle->index, true);
                        beep();
                    } else {
                        add(toggle->index);
                    }
                }
            }
            return;
        case id_insert:
            return insert();
        case id_delete:
            return remove();
        case id_help:
            return help("order by list");
        }
    }

    void insert()
    {
        const int row = insert_blank_entry(working_, first_, current_);
        show_rows();
        select_row(row);
        restore_default_button();
    }

    void remove()
    {
        const int index = first_ + current_;
        if (Entry* entry = entry_at(current_); entry && entry->pick >= 0) {
            // The mark is cleared before the erasure because entry points into working_. Once
            // cleared, the item can be picked again.
            picker_.set_mark(entry->pick, false);
            working_.erase(working_.begin() + index);
        } else {
            purge_blank();
        }
        show_rows();
        select_row(0);
        restore_default_button();
    }

    LRESULT on_message(unsigned message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != WM_VSCROLL)
            return ClauseDialog::on_message(message, wParam, lParam);
        const int code = static_cast<int>(wParam);
        const int thumb = static_cast<int16_t>(LOWORD(lParam));
        // The scroll codes up to SB_THUMBPOSITION are the line and page steps and the end of a
        // drag; SB_THUMBTRACK lies above them, so a blank entry stays during the drag. Removing it
        // shortens the list, so this comes before the target is worked out from row_count().
        if (code <= SB_THUMBPOSITION && purge_blank())
            show_rows();
        const int target = grid_scroll_target(code, first_, thumb, std::max(0, row_count() - shown_rows));
        if (target != first_) {
            first_ = target;
            show_rows();
            select_row(0);
        }
        return true;
    }

    bool on_ok() override
    {
        std::vector<PdvColumn*> ordered;
        for (const Entry& entry : working_) {
            // Blank entries are only places held open in the grid and have no column to write.
            if (entry.pick < 0)
                continue;
            PdvColumn* column = statement().selection[static_cast<std::size_t>(entry.pick)];
            column->ascending = entry.ascending;
            ordered.push_back(column);
        }
        // The whole list is replaced in the order of the entries, so an empty working_ leaves the
        // statement without an ORDER BY.
        statement().order_by = std::move(ordered);
        if (scope_.changes)
            scope_.changes->dialogs = true;
        return true;
    }

    std::vector<std::string> names_; // of the select list's items, in order
    std::vector<Entry> working_;
    ColumnPicker picker_;
    // The list index shown in grid row 0; current_ is a grid row from 0 to 3, and their sum is the
    // marked entry.
    int first_ = 0;
    int current_ = 0;
};

} // namespace

bool pdv_sort_order_dialog(HWND owner, PdvDialogScope& scope)
{
    SortOrderDialog dialog(scope);
    return dialog.run(dialog.layout(), owner) == 1;
}

} // namespace kv
