// Into Variables: pairs every item of the select list of a singleton select or a fetch with the program
// variable that receives it. The texts go to the columns only on OK; after a failed check every row keeps what
// was typed, so that a second OK sees it all again.
#include "painters/sql/dialogs/clause_dialog.h"
#include "painters/sql/link.h"
#include "platform/controls/edit.h"
#include "platform/controls/list_box.h"
#include "platform/kernel/text.h"
#include "platform/user/input.h"
#include "platform/user/scroll_bar.h"
#include "platform/user/system.h"

#include <algorithm>

namespace kv {

namespace {

using namespace pdv_dialog;

// The grid has four sets of controls for a list of any length: grid row 2, for example, shows list
// item first_ + 2. What is typed stays in the edit fields until store_rows copies it to texts_, so
// that copy has to come before first_ moves and before on_ok checks the values. on_ok then writes
// texts_ to the selected columns and sets the step that follows.
constexpr int shown_rows = 4;

enum Control : int {
    id_first_row = 4337, // box, label and variable of each row in turn
    id_scroll_bar = 4261,
    id_source = 4352,
    id_source_label = 4369,
    id_first_marker = 4384 + 8,
};
enum Part : int { box_part, label_part, variable_part, parts_per_row };

// Ids run row by row: the variable field of row 2 is 4337 + 2 * 3 + 2 = 4345. on_command reverses
// this, since 4345 - 4337 = 8, 8 / 3 gives row 2 and 8 % 3 gives variable_part. A new part changes
// both directions through parts_per_row.
constexpr int id_of(int row, int part)
{
    return id_first_row + row * parts_per_row + part;
}

constexpr std::string_view needs_variables = "Each selected column requires an into variable.";

bool fetches(PdvCallerMode mode)
{
    return mode == PdvCallerMode::FetchCursor || mode == PdvCallerMode::FetchProcedure;
}

class IntoVariablesDialog final : public ClauseDialog {
public:
    explicit IntoVariablesDialog(PdvDialogScope& scope)
        : ClauseDialog(scope)
    {
        // texts_ runs parallel to the selection and on_ok writes back by the same index, so the
        // selection has to keep its length and order while the dialog is open.
        for (const PdvColumn* column : statement().selection)
            texts_.push_back(column->into_variable);
    }

    DialogTemplate layout() const
    {
        using namespace dlg;
        std::vector<Items> rows{{space().fixed(), label("Selected Column"), label("Program Variable")}};
        for (int row = 0; row < shown_rows; ++row) {
            rows.push_back({output(id_first_marker + row).width(2), output(id_of(row, label_part)).width(28),
                edit(id_of(row, variable_part)).with(ES_AUTOHSCROLL).width(26)});
        }
        const DialogItem bar = control(id_scroll_bar, "scrollbar", SBS_VERT).pixels(17, 0).lines(6).without(WS_TABSTOP);
        const std::string source_label =
            scope_.mode == PdvCallerMode::FetchProcedure ? "Procedure Source:" : "Cursor Source:";
        const DialogItem source = captioned(output(id_source_label, source_label).width(20),
            text_area(id_source).with(ES_READONLY | WS_VSCROLL).without(WS_TABSTOP).width(34).lines(5));
        const DialogItem variables = captioned(output(id_variables_label, "Program Variables:").width(20),
            list(id_variables).with(WS_VSCROLL | LBS_NOTIFY | LBS_SORT).width(24).lines(6));
        // A singleton select gets no source box, which is why on_init asks whether item(id_source)
        // exists before it fills it.
        const Items lower = scope_.mode == PdvCallerMode::SingletonSelect ? Items{variables} : Items{source, variables};
        return {"Into Variables",
            with_buttons(column({row({grid(rows), bar}), row(lower)}), {ok(), cancel(), button(id_help, "&Help")})};
    }

    PdvStepResult result;

private:
    int count() const { return static_cast<int>(texts_.size()); }

    void on_init() override
    {
        const PdvVariableList listed = pdv_variables_list(scope_);
        set_text(id_variables_label, listed.heading);
        for (const std::string& name : listed.names)
            list_add(item(id_variables), name);
        show_dialog_item(window(), id_scroll_bar, count() > shown_rows);
        // The scroll position is the value of first_: with 6 columns it runs from 0 to 2, and at 2
        // the grid shows the last four.
        SetScrollRange(item(id_scroll_bar), SB_CTL, 0, std::max(0, count() - shown_rows), false);
        // With 2 columns, rows 2 and 3 are hidden here. They need not be shown again later,
        // because a list this short has a scroll range of 0 to 0.
        for (int row = count(); row < shown_rows; ++row) {
            for (const int part : {label_part, variable_part})
                show_dialog_item(window(), id_of(row, part), false);
        }
        show_rows();
        place();
        if (scope_.declared && !scope_.declared->source.empty() && item(id_source))
            set_text(id_source, scope_.declared->source);
        select_row(0, true);
    }

    std::string label_of(const PdvColumn& column) const
    {
        // The table name is put in front only for a table column of a singleton select, as in
        // "customer.id". The test of column.table also guards the dereference below.
        if (column.kind != PdvColumnKind::Table || fetches(scope_.mode) || !column.table)
            return column.name;
        return column.table->name + "." + column.name;
    }

    void show_rows()
    {
        // While this is set, on_command lets an EN_SETFOCUS pass without moving the marker.
        showing_ = true;
        for (int row = 0; row < shown_rows && first_ + row < count(); ++row) {
            const std::size_t index = static_cast<std::size_t>(first_ + row);
            set_text(id_of(row, label_part), label_of(*statement().selection[index]));
            set_text(id_of(row, variable_part), texts_[index]);
        }
        showing_ = false;
    }

    // Rows are matched to columns through the present first_. Called after first_ has moved, this
    // would store the text of one column under another.
    void store_rows()
    {
        for (int row = 0; row < shown_rows && first_ + row < count(); ++row)
            texts_[static_cast<std::size_t>(first_ + row)] = text_of(id_of(row, variable_part));
    }

    // With focus true, SetFocus brings an EN_SETFOCUS to on_command, which calls back here with
    // focus false, so the round ends there.
    void select_row(int row, bool focus)
    {
        current_ = row;
        for (int other = 0; other < shown_rows; ++other)
            set_text(id_first_marker + other, other == row ? marker_text : "");
        if (focus) {
            const HWND field = item(id_of(row, variable_part));
            SetFocus(field);
            SendMessage(field, EM_SETSEL, 0, MAKELONG(32767, 32767));
        }
    }

    void on_command(int id, int code) override
    {
        if (id >= id_first_row && id < id_of(shown_rows, 0)) {
            const int row = (id - id_first_row) / parts_per_row;
            if ((id - id_first_row) % parts_per_row == variable_part && code == EN_SETFOCUS && !showing_)
                select_row(row, false);
            return;
        }
        if (id == id_variables && code == LBN_SELCHANGE) {
            const std::string chosen = list_choice(item(id_variables)).substr(0, 41);
            // The choice is read first, because -1 clears the selection. LB_SETCURSEL sends no
            // LBN_SELCHANGE, so this does not come back as a second pick.
            SendDlgItemMessage(window(), id_variables, LB_SETCURSEL, static_cast<WPARAM>(-1));
            if (!chosen.empty()) {
                // The name replaces the whole text of the marked row. current_ still holds that
                // row although the focus has gone to the list.
                set_text(id_of(current_, variable_part), chosen);
                select_row(current_, true);
            }
            return;
        }
        if (id == id_help)
            help("Select painter variable list");
    }

    LRESULT on_message(unsigned message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != WM_VSCROLL)
            return ClauseDialog::on_message(message, wParam, lParam);
        const int code = static_cast<int>(wParam);
        const int thumb = static_cast<int16_t>(LOWORD(lParam));
        const int bottom = std::max(0, count() - shown_rows);
        // This code only moves the thumb to the reported position; first_ and the shown rows stay
        // as they are, so nothing has to be stored.
        if (code == SB_THUMBPOSITION) {
            SetScrollPos(item(id_scroll_bar), SB_CTL, thumb, true);
            return true;
        }
        const int target = grid_scroll_target(code, first_, thumb, bottom);
        if (target != first_) {
            // The order matters: when first_ goes from 0 to 1, row 0 is first saved to texts_[0]
            // and only then filled from texts_[1].
            store_rows();
            first_ = target;
            SetScrollPos(item(id_scroll_bar), SB_CTL, first_, true);
            show_rows();
            select_row(0, false);
        }
        return true;
    }

    bool on_ok() override
    {
        store_rows();
        // The whole list is checked before any column is written, so one bad text leaves the
        // columns untouched. The row number in the message counts from 1 through the list, not
        // through the four visible rows.
        for (int index = 0; index < count(); ++index) {
            const std::string text(trim_right(texts_[static_cast<std::size_t>(index)], " "));
            if (const std::string problem = pdv_expression_problem(text); !problem.empty()) {
                tell("The variable of row " + std::to_string(index + 1) + " cannot be used as it stands: " + problem
                        + ".",
                    MB_OK | MB_ICONSTOP);
                return false;
            }
        }
        // The columns are written before pdv_check_into_variables runs because that check reads
        // into_variable from them. Trimming turns a text of blanks into an empty one, which the
        // check then counts as missing.
        for (std::size_t index = 0; index < texts_.size(); ++index)
            statement().selection[index]->into_variable = std::string(trim_right(texts_[index], " "));
        if (scope_.changes)
            scope_.changes->statement = true;
        if (fetches(scope_.mode)) {
            if (!pdv_check_into_variables(window(), scope_)) {
                SetFocus(item(IDOK));
                return false;
            }
            result = {true, PdvFollowUp::ReturnToScript};
            return true;
        }
        result = {true, PdvFollowUp::None};
        return true;
    }

    // Cancelling a fetch leads back to the choice of its cursor or procedure; a singleton select
    // has no earlier step to return to.
    bool on_cancel() override
    {
        result = {false,
            scope_.mode == PdvCallerMode::FetchCursor          ? PdvFollowUp::SelectCursor
                : scope_.mode == PdvCallerMode::FetchProcedure ? PdvFollowUp::SelectProcedure
                                                               : PdvFollowUp::None};
        return true;
    }

    std::vector<std::string> texts_; // the variable of each selected column
    int first_ = 0;
    // A grid row from 0 to 3, not a list index; the column it stands for is first_ + current_.
    int current_ = 0;
    bool showing_ = false;
};

} // namespace

PdvStepResult pdv_into_variables_dialog(HWND owner, PdvDialogScope& scope)
{
    IntoVariablesDialog dialog(scope);
    dialog.run(dialog.layout(), owner);
    return dialog.result;
}

bool pdv_check_into_variables(HWND owner, const PdvDialogScope& scope)
{
    const PdvStatementGraph& statement = *scope.statement;
    if (statement.tables.empty())
        return true;
    // A fetch whose declaration is absent or has no known column count is accepted, as there is
    // nothing to compare the variables with.
    if (fetches(scope.mode) && (!scope.declared || scope.declared->declared_column_count == 0))
        return true;
    // all_of is true for an empty range, so an empty selection needs its own test to count as
    // incomplete.
    const bool complete = !statement.selection.empty()
        && std::ranges::all_of(
            statement.selection, [](const PdvColumn* column) { return !column->into_variable.empty(); });
    if (!complete) {
        MessageBeep(0);
        MessageBox(owner, needs_variables, scope.caption, MB_OK | MB_ICONEXCLAMATION);
    }
    return complete;
}

} // namespace kv
