// Grouping Columns: the GROUP BY list, built from the columns of the statement's tables in a grid of four
// read-only rows over a working list. Insert leaves a blank entry, which a picked column fills and which goes
// when the grid moves; the statement changes only on OK.
#include "painters/sql/dialogs/clause_dialog.h"
#include "painters/sql/link.h"
#include "platform/controls/edit.h"
#include "platform/controls/list_box.h"
#include "platform/user/input.h"
#include "platform/user/scroll_bar.h"

#include <algorithm>

namespace kv {

namespace {

using namespace pdv_dialog;

constexpr int shown_rows = 4;

enum Control : int {
    id_delete = 4201,
    id_scroll_bar = 4261,
    id_insert = 4266,
    // The ids of the rows run from 4307 to 4310 and those of the markers from 4311 to 4314. A
    // fifth row would take the first marker's id, so shown_rows cannot grow without moving these.
    id_first_row = 4307, // the four rows
    id_first_marker = 4311,
    id_group_all = 4349,
};

// Cuts the owner at the first dot before delimiting, so with strip_owner "dbo.orders" gives the
// qualifier "orders". A column without a table is shown by its bare name.
std::string qualified(const PdvDialogScope& scope, const PdvColumn& column)
{
    if (!column.table)
        return column.name;
    std::string table = column.table->name;
    if (scope.capabilities.strip_owner && table.find('.') != std::string::npos)
        table = table.substr(table.find('.') + 1);
    return delimited(scope.session, table) + "." + delimited(scope.session, column.name);
}

// Edits a list of pointers to the statement's own columns; the columns themselves are neither
// copied nor owned. A null pointer is the blank entry. The text in the grid is part of the state:
// select_row, add and remove read it to tell filled rows from empty ones, so show_rows must run
// after each change of the list and before them.
class GroupingDialog final : public ClauseDialog {
public:
    explicit GroupingDialog(PdvDialogScope& scope)
        : ClauseDialog(scope)
    {
        if (statement().group_by)
            working_ = *statement().group_by;
    }

    DialogTemplate layout() const
    {
        using namespace dlg;
        std::vector<Items> rows;
        for (int row = 0; row < shown_rows; ++row) {
            rows.push_back({output(id_first_marker + row).width(2),
                edit(id_first_row + row).with(ES_READONLY | ES_AUTOHSCROLL).without(WS_TABSTOP).width(36)});
        }
        const DialogItem bar = control(id_scroll_bar, "scrollbar", SBS_VERT).pixels(17, 0).lines(6).without(WS_TABSTOP);
        const DialogItem pickers = row({captioned("&Tables:", drop_list(id_tables).with(WS_VSCROLL).lines(8).width(24)),
            captioned("&Columns:", list(id_columns).with(WS_VSCROLL | LBS_NOTIFY).lines(6).width(24))});
        const DialogItem content =
            column({captioned("Group By:", row({grid(rows), bar})), pickers, check(id_group_all, "&Group By All")});
        return {"Grouping Columns",
            with_buttons(content,
                {ok(), cancel(), button(id_insert, "&Insert"), button(id_delete, "&Delete"),
                    button(id_help, "&Help")})};
    }

private:
    int count() const { return static_cast<int>(working_.size()); }
    // One row more than the entries once the grid is full, for the next addition.
    int row_count() const { return count() + (count() > shown_rows - 1 ? 1 : 0); }

    void on_init() override
    {
        fill_pickers(FunctionKinds::Plain);
        show_dialog_item(window(), id_group_all, scope_.capabilities.group_by_all);
        // Where the DBMS does not offer it, the hidden box is unchecked, and on_ok then clears
        // group_all.
        set_checked(id_group_all, scope_.capabilities.group_by_all && statement().group_all);
        show_rows();
        place();
        select_row(0);
        SetFocus(item(IDOK));
    }

    void show_rows()
    {
        // Keeps the grid within the list after entries come or go. Six entries make seven rows, so
        // first_ may be 0 to 3; three entries make three rows, and first_ must be 0.
        first_ = std::clamp(first_, 0, std::max(0, row_count() - shown_rows));
        for (int row = 0; row < shown_rows; ++row) {
            const int index = first_ + row;
            const PdvColumn* entry = index < count() ? working_[static_cast<std::size_t>(index)] : nullptr;
            set_text(id_first_row + row, entry ? qualified(scope_, *entry) : "");
            // The rows hold the entries and the free row after them.
            show_dialog_item(window(), id_first_row + row, index <= count() || row == 0);
        }
        const bool scrolls = row_count() > shown_rows;
        show_dialog_item(window(), id_scroll_bar, scrolls);
        SetScrollRange(item(id_scroll_bar), SB_CTL, 0, std::max(0, row_count() - shown_rows), false);
        SetScrollPos(item(id_scroll_bar), SB_CTL, first_, true);
    }

    void select_row(int row)
    {
        current_ = std::clamp(row, 0, shown_rows - 1);
        for (int other = 0; other < shown_rows; ++other)
            set_text(id_first_marker + other, other == current_ ? marker_text : "");
        const bool filled = !text_of(id_first_row + current_).empty();
        // A blank can be inserted only at a filled row. Delete also works from an empty row as
        // long as a blank entry is left anywhere in the list.
        enable(id_insert, filled);
        enable(id_delete, filled || std::ranges::find(working_, nullptr) != working_.end());
    }

    // The result tells the caller whether the list changed and the rows must be shown again.
    bool drop_blank()
    {
        const auto blank = std::ranges::find(working_, nullptr);
        if (blank == working_.end())
            return false;
        working_.erase(blank);
        return true;
    }

    void add(PdvColumn& column)
    {
        // A column can be grouped only once; a second pick beeps and leaves the list, with any
        // blank entry, as it is.
        if (std::ranges::find(working_, &column) != working_.end()) {
            beep();
            return;
        }
        int row = 0;
        // Stops at the first row on show that is empty, which is either a blank entry or the free
        // row after the last one. If all four are filled, row ends as 4.
        while (row < shown_rows && !text_of(id_first_row + row).empty() && IsWindowVisible(item(id_first_row + row)))
            ++row;
        const int index = first_ + row;
        // A blank entry is filled where it stands; otherwise the column goes to the end.
        if (row < shown_rows && index < count() && !working_[static_cast<std::size_t>(index)])
            working_[static_cast<std::size_t>(index)] = &column;
        else
            working_.push_back(&column);
        const int filled = static_cast<int>(std::ranges::find(working_, &column) - working_.begin());
        // Filling the last row scrolls down so that a free row shows again. With three entries and
        // first_ 0, the fourth lands in row 3; there are now five rows, first_ becomes 1, and the
        // new entry is selected in row 2.
        if (row >= shown_rows - 1)
            first_ = std::max(0, row_count() - shown_rows);
        row = filled - first_;
        show_rows();
        select_row(row);
    }

    void on_command(int id, int code) override
    {
        // Rows are read-only, so focus on one means that the user chose it. The blank goes first,
        // which may move later entries up by one, and the rows are shown again before select_row
        // reads their text.
        if (id >= id_first_row && id < id_first_row + shown_rows && code == EN_SETFOCUS) {
            if (drop_blank())
                show_rows();
            select_row(id - id_first_row);
            SetFocus(item(IDOK));
            return;
        }
        switch (id) {
        case id_columns:
            if (code == LBN_SELCHANGE && !moved_by_keys(id, code)) {
                const std::string name = list_choice(item(id_columns));
                // The name is read before the selection is cleared. Clearing it lets a click on
                // the same column count as a new change.
                SendDlgItemMessage(window(), id_columns, LB_SETCURSEL, static_cast<WPARAM>(-1));
                SetFocus(item(IDOK));
                PdvTable* table = chosen_table();
                if (PdvColumn* column = table ? table->find_column(name) : nullptr)
                    add(*column);
            }
            return;
        case id_insert:
            return insert();
        case id_delete:
            return remove();
        case id_group_all:
            return;
        case id_help:
            return help("grouping columns");
        }
        picker_command(id, code, 0, ColumnQualifier::TableWithoutOwner);
    }

    void insert()
    {
        const int row = insert_blank_entry<PdvColumn*>(working_, first_, current_, nullptr);
        show_rows();
        select_row(row);
        restore_default_button();
    }

    void remove()
    {
        const int index = first_ + current_;
        // A filled row loses its own entry; on an empty row the blank entry goes instead, wherever
        // it stands.
        if (index < count() && !text_of(id_first_row + current_).empty())
            working_.erase(working_.begin() + index);
        else
            drop_blank();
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
        // The blank must go before bottom is worked out, since the list may get shorter.
        // SB_THUMBPOSITION sets only the bar and leaves the list and first_ alone.
        if (code != SB_THUMBPOSITION && drop_blank())
            show_rows();
        const int bottom = std::max(0, row_count() - shown_rows);
        if (code == SB_THUMBPOSITION) {
            SetScrollPos(item(id_scroll_bar), SB_CTL, thumb, true);
            return true;
        }
        const int target = grid_scroll_target(code, first_, thumb, bottom);
        // A scroll that moves nothing, such as one at either end, keeps the chosen row; a real
        // move selects the top row.
        if (target != first_) {
            first_ = target;
            show_rows();
            select_row(0);
        }
        return true;
    }

    bool on_ok() override
    {
        std::vector<PdvColumn*> grouped;
        // Blank entries are null and are filtered out here, so none reaches the statement.
        std::ranges::copy_if(working_, std::back_inserter(grouped), [](const PdvColumn* column) { return column; });
        // With nothing left, the statement gets no GROUP BY list at all, not an empty one.
        if (grouped.empty())
            statement().group_by.reset();
        else
            statement().group_by = std::move(grouped);
        statement().group_all = checked(id_group_all);
        if (scope_.changes)
            scope_.changes->dialogs = true;
        return true;
    }

    std::vector<PdvColumn*> working_; // a blank entry is none
    // Index in working_ of the entry in the top row.
    int first_ = 0;
    // Row of the grid, 0 to 3, not an index in the list; the chosen entry is at first_ + current_.
    int current_ = 0;
};

} // namespace

bool pdv_grouping_dialog(HWND owner, PdvDialogScope& scope)
{
    GroupingDialog dialog(scope);
    return dialog.run(dialog.layout(), owner) == 1;
}

} // namespace kv
