// Create Computed Column (or Modify, for the current one) and the list of computed columns to choose from.
// An expression is taken as typed, trailing blanks aside, unless it would reach beyond its place in the
// select list; in a view every computed column needs an alias, and without one nothing changes.
#include "painters/sql/dialogs/clause_dialog.h"
#include "painters/sql/link.h"
#include "platform/controls/edit.h"
#include "platform/controls/list_box.h"
#include "platform/kernel/text.h"
#include "platform/user/input.h"

#include <algorithm>

namespace kv {

namespace {

using namespace pdv_dialog;

// on_command tells the controls apart by these numbers. Both dialogs use id_delete, whereas
// id_expression belongs to the entry dialog, and id_list and id_new belong to the list.
enum Control : int {
    id_list = 4200,
    id_expression = 4301,
    id_new = 4330,
    id_delete = 4331,
};

constexpr std::string_view create_caption = "Create Computed Column";
constexpr std::string_view modify_caption = "Modify Computed Column";
constexpr std::string_view list_caption = "Computed Columns";

// Edits one computed column. The caller's pointer decides the case: null creates a column,
// anything else modifies that one. Deleting is not done here; the dialog ends with DeleteAsked and
// leaves the column in place for the caller to act on.
class ComputedColumnDialog final : public ClauseDialog {
public:
    ComputedColumnDialog(PdvDialogScope& scope, PdvColumn*& current)
        : ClauseDialog(scope)
        , current_(current)
    {
    }

    // Delete starts out disabled and on_init enables it when there is a current column, so a
    // column that does not exist yet cannot be deleted.
    DialogTemplate layout() const
    {
        using namespace dlg;
        const DialogItem content = column({captioned("&Expression:", text_area(id_expression).width(60).lines(4)),
            picker_block(scope_, OperatorButtons::Distinct)});
        return {std::string(current_ ? modify_caption : create_caption),
            with_buttons(content, {ok(), cancel(), button(id_delete, "De&lete").disabled(), button(id_help, "&Help")})};
    }

    // Read by pdv_computed_column_dialog once the dialog has ended, so each way out that does
    // something must set it first. Nothing stands when no column was touched.
    PdvComputeResult result = PdvComputeResult::Nothing;

private:
    void on_init() override
    {
        if (current_) {
            SetFocus(item(id_expression));
            // The blank after the old expression keeps text picked or typed next from running into
            // it. on_ok trims it off again, so confirming at once stores the expression without
            // it.
            edit_replace_selection(item(id_expression), current_->name + " ");
            enable(id_delete, true);
        }
        fill_pickers(FunctionKinds::WithAggregates);
        place();
        SetFocus(item(id_expression));
    }

    void on_command(int id, int code) override
    {
        switch (id) {
        case id_delete:
            result = PdvComputeResult::DeleteAsked;
            EndDialog(window(), static_cast<int>(result));
            return;
        case id_help:
            return help("computed columns");
        }
        picker_command(id, code, id_expression, ColumnQualifier::TableWithoutOwner);
    }

    bool on_ok() override
    {
        // Trailing blanks and line ends go, leading ones stay: "a * 12 \r\n" is stored as "a *
        // 12". The full trim below serves just to find out whether anything was typed.
        const std::string text(trim_right(text_of(id_expression), " \t\r\n"));
        if (trim(text).empty()) {
            // Emptying the expression of an existing column counts as asking for its deletion.
            // With no current column there is nothing to delete, so OK then ends the dialog
            // without effect.
            result = current_ ? PdvComputeResult::DeleteAsked : PdvComputeResult::Nothing;
            return true;
        }
        // Checked before the statement is touched, so a refused text leaves the column as it was
        // and the dialog open with the focus back in the field.
        if (const std::string problem = pdv_expression_problem(text); !problem.empty()) {
            tell("The expression cannot be used as it stands: " + problem + ".", MB_OK | MB_ICONSTOP);
            SetFocus(item(id_expression));
            return false;
        }
        // Holds the previous expression because the new one is written before the alias is asked
        // for, and must be put back if no alias is given.
        std::string saved;
        if (current_) {
            saved = current_->name;
            current_->name = text;
            result = PdvComputeResult::Changed;
        } else {
            // current_ refers to the caller's own pointer, so the caller sees the new column after
            // the dialog ends.
            current_ = &pdv_compute_create(statement(), text);
            result = PdvComputeResult::Created;
        }
        if (scope_.changes)
            scope_.changes->statement = true;
        // The alias dialog works on the column itself, which is why the column is created or
        // changed before this call and undone after a refusal. Other modes do not ask for an alias
        // here.
        if (scope_.mode == PdvCallerMode::CreateView && !pdv_alias_dialog(window(), scope_, *current_)) {
            SetFocus(item(IDOK));
            if (result == PdvComputeResult::Changed) {
                current_->name = saved;
            } else {
                // The new column is deleted and the pointer set back to null, since it would
                // otherwise refer to a deleted column. The dialog stays open, and with a null
                // pointer the next OK creates a column afresh instead of modifying.
                pdv_compute_delete(statement(), *current_);
                current_ = nullptr;
            }
            result = PdvComputeResult::Nothing;
            return false;
        }
        return true;
    }

    bool on_cancel() override
    {
        result = PdvComputeResult::Nothing;
        return true;
    }

    // A reference to the caller's pointer, not a copy: on_ok assigns through it, so the pointer
    // must outlive the dialog.
    PdvColumn*& current_;
};

// Lists the computed columns and ends with a choice for the caller to carry out. New and Modify
// both ask for the entry dialog as a follow-up, without and with a column; Delete is done here at
// once.
class ComputedColumnsDialog final : public ClauseDialog {
public:
    using ClauseDialog::ClauseDialog;

    static DialogTemplate layout()
    {
        using namespace dlg;
        return {std::string(list_caption),
            with_buttons(
                captioned("&Computed Columns:", list(id_list).with(WS_VSCROLL | LBS_NOTIFY).width(50).lines(8)),
                {default_button(IDOK, "&Modify"), cancel(), button(id_new, "&New"), button(id_delete, "&Delete"),
                    button(id_help, "&Help")})};
    }

    // Read after the dialog ends. Its last member is true just when a column was deleted here, and
    // the column pointer is set for Modify alone.
    PdvComputedListChoice choice;

private:
    void on_init() override
    {
        // Entries go in by the order of statement().computed, and chosen() uses the list position
        // as an index into it, so the two orders must stay the same.
        for (const auto& column : statement().computed)
            list_add(item(id_list), column->name);
        SendDlgItemMessage(window(), id_list, LB_SETCURSEL, 0);
        place();
    }

    PdvColumn* chosen() const
    {
        // With nothing selected LB_GETCURSEL answers LB_ERR, which is -1. As an unsigned size it
        // becomes the largest value, fails the range test and gives null, as it does for an empty
        // list.
        const auto index = static_cast<std::size_t>(SendDlgItemMessage(window(), id_list, LB_GETCURSEL));
        return index < statement().computed.size() ? statement().computed[index].get() : nullptr;
    }

    void on_command(int id, int code) override
    {
        switch (id) {
        case id_list:
            // A double click sends the command of the Modify button, so both take the same path
            // through on_ok. LBS_NOTIFY in the layout is what makes the list report it.
            if (code == LBN_DBLCLK && chosen())
                SendMessage(window(), WM_COMMAND, IDOK);
            return;
        case id_new:
            choice = {PdvFollowUp::ComputedColumn, nullptr, false};
            EndDialog(window(), 1);
            return;
        case id_delete:
            if (PdvColumn* column = chosen()) {
                // The column is gone after this call, so the choice below carries null and not the
                // pointer.
                pdv_compute_delete(statement(), *column);
                if (scope_.changes)
                    scope_.changes->statement = true;
                choice = {PdvFollowUp::None, nullptr, true};
                EndDialog(window(), 1);
            }
            return;
        case id_help:
            return help("computed columns");
        }
    }

    bool on_ok() override
    {
        PdvColumn* column = chosen();
        // With no column selected Modify does nothing and the dialog stays open.
        if (!column)
            return false;
        choice = {PdvFollowUp::ComputedColumn, column, false};
        return true;
    }

    bool on_cancel() override
    {
        choice = {};
        return true;
    }
};

} // namespace

// Runs the entry dialog for current, or for a new column if it is null. After Created, current
// points to the new column; after DeleteAsked the column still exists and deleting it is left to
// the caller.
PdvComputeResult pdv_computed_column_dialog(HWND owner, PdvDialogScope& scope, PdvColumn*& current)
{
    ComputedColumnDialog dialog(scope, current);
    dialog.run(dialog.layout(), owner);
    return dialog.result;
}

// Runs the list and returns what to do next. The column pointer in a Modify choice refers into the
// statement and is good as long as that column is not deleted.
PdvComputedListChoice pdv_computed_columns_dialog(HWND owner, PdvDialogScope& scope)
{
    ComputedColumnsDialog dialog(scope);
    dialog.run(ComputedColumnsDialog::layout(), owner);
    return dialog.choice;
}

} // namespace kv
