// Leads each clause command to its dialog, on the painter's statement, and brings the canvas into line
// with what the dialog changed: new boxes in the strip, rows marked anew, Show SQL written again. What a
// dialog asks for next (another dialog, a computed column to edit) is posted as that command.
//
// A nested select, a union member and the SELECT of an INSERT are painted by a sub-painter; the dialog
// that asked for one opens again, with its rows, when that painter closes.
#include "painters/sql/sheet/dialog_entries.h"

#include "painters/sql/sheet/painter.h"
#include "platform/user/message_box.h"
#include "platform/user/window.h"

namespace kv {
namespace {

using enum PdvCallerMode;

} // namespace

// The scope points into the painter (its statement, arguments, changes and declared names), so it
// must not outlive the painter or a replacement of its statement. pdv_run_clause_dialog() builds a
// new one for each command.
PdvDialogScope pdv_dialog_scope(PdvPainterRecord& painter)
{
    PdvDialogScope scope;
    scope.context = painter.context;
    scope.session = painter.session();
    scope.statement = painter.statement.get();
    scope.mode = painter.mode;
    // A caller kind of 0 means there is no caller, and Select stands in for its mode.
    scope.caller_mode = painter.caller_kind ? pdv_caller_mode(static_cast<std::uint16_t>(painter.caller_kind)) : Select;
    scope.arguments = &painter.arguments;
    scope.variable_group = static_cast<ObGroupIndex>(painter.variable_group);
    scope.capabilities.strip_owner = painter.dbms.owner_strip;
    scope.capabilities.group_by_all = painter.dbms.group_all;
    scope.capabilities.multi_table_dml = painter.dbms.dml_aliases;
    scope.capabilities.dml_table_aliases = painter.dbms.dml_aliases;
    // Without a positive length from the DBMS the scope keeps its own default.
    if (painter.dbms.longest_name > 0)
        scope.capabilities.identifier_length = painter.dbms.longest_name;
    scope.changes = &painter.changes;
    scope.declared = &painter.declared;
    // Set in a sub-painter alone, where it gives the dialogs the statement that the sub-painter
    // was opened from.
    if (painter.parent && painter.parent->opener)
        scope.opener = painter.parent->opener->statement.get();
    scope.caption = pdv_caption(painter);
    return scope;
}

namespace {

// Members count from 1, and a number outside the list asks for a new one. With two members, 2
// opens the second with its graph, while 0 or 3 opens an empty member number 3.
void open_union(PdvPainterRecord& painter, int member)
{
    auto& unions = painter.statement->unions;
    const int count = unions ? static_cast<int>(unions->size()) : 0;
    const PdvStatementGraph* start =
        member >= 1 && member <= count ? (*unions)[static_cast<std::size_t>(member - 1)].get() : nullptr;
    pdv_open_subpainter(
        painter, PdvCallerMode::UnionMember, PdvPendingChild::union_member, start ? member : count + 1, start);
}

// Apart from NewUnion, the values are command numbers. They are posted, not run here, so the
// present command ends first and the next dialog gets a fresh scope.
void follow(PdvPainterRecord& painter, PdvFollowUp follow_up)
{
    if (follow_up == PdvFollowUp::NewUnion)
        open_union(painter, 0);
    else if (follow_up != PdvFollowUp::None)
        PostMessage(painter.sheet, WM_COMMAND, static_cast<WPARAM>(follow_up));
}

PdvDialogAnswer answered(bool changed)
{
    return changed ? PdvDialogAnswer::changed : PdvDialogAnswer::unchanged;
}

PdvDialogAnswer computed_column(PdvPainterRecord& painter, PdvDialogScope& scope)
{
    // Set when the user picked a column in the list of computed columns; see
    // pdv_cmd_existing_computed below.
    PdvColumn* current = painter.current_computed;
    const PdvComputeResult result = pdv_computed_column_dialog(painter.sheet, scope, current);
    // Cleared whatever the result, or the next computed column command would edit this column
    // again.
    painter.current_computed = nullptr;
    switch (result) {
    case PdvComputeResult::Created:
    case PdvComputeResult::Changed:
        return PdvDialogAnswer::changed;
    case PdvComputeResult::DeleteAsked:
        if (current) {
            // The box goes first, while the column it belongs to is still in the statement.
            pdv_destroy_box(*current);
            pdv_compute_delete(*painter.statement, *current);
        }
        return PdvDialogAnswer::changed;
    default:
        return PdvDialogAnswer::unchanged;
    }
}

// The dialog opens again, with its rows, when the nested select's painter closes.
PdvDialogAnswer criteria(PdvPainterRecord& painter, PdvDialogScope& scope, PdvClause clause)
{
    // The work is kept in the painter and not here, because it must last while the sub-painter is
    // open. It is made only when absent, so the dialog that opens again finds its rows.
    if (!painter.criteria_work)
        painter.criteria_work = std::make_unique<PdvCriteriaWork>();
    const PdvCriteriaOutcome outcome = pdv_criteria_dialog(painter.sheet, scope, clause, *painter.criteria_work);
    if (outcome != PdvCriteriaOutcome::NestedSelect) {
        // Accepted or cancelled, the rows have served, and the next call starts from the
        // statement.
        painter.criteria_work.reset();
        return answered(outcome == PdvCriteriaOutcome::Accepted);
    }
    const PdvPendingChild target =
        clause == PdvClause::Where ? PdvPendingChild::nested_where : PdvPendingChild::nested_having;
    // If no sub-painter opened, none will close to bring the dialog back, so its rows are dropped.
    if (!pdv_open_subpainter(painter, PdvCallerMode::NestedSelect, target, 0, painter.criteria_work->edited_nested))
        painter.criteria_work.reset();
    // The dialog has not been accepted yet, so the canvas has nothing to show.
    return PdvDialogAnswer::unchanged;
}

PdvDialogAnswer column_values(PdvPainterRecord& painter, PdvDialogScope& scope)
{
    if (!painter.values_work)
        painter.values_work = std::make_unique<PdvValuesWork>();
    const PdvValuesResult result = pdv_column_values_dialog(painter.sheet, scope, *painter.values_work);
    // The same course as in criteria(), with the SELECT of the INSERT in the role of the nested
    // select. A follow-up is taken up only when no SELECT was asked for.
    if (result.outcome != PdvValuesOutcome::InsertSelect) {
        painter.values_work.reset();
        follow(painter, result.follow_up);
        return answered(result.outcome == PdvValuesOutcome::Accepted);
    }
    if (!pdv_open_subpainter(
            painter, PdvCallerMode::Select, PdvPendingChild::insert_select, 0, painter.values_work->edited_nested))
        painter.values_work.reset();
    return PdvDialogAnswer::unchanged;
}

// A confirmed step without a name keeps the old name and title. The follow-up is taken up even if
// the step was not confirmed.
PdvDialogAnswer step(PdvPainterRecord& painter, const PdvStepResult& result)
{
    // The statement is named after the cursor or procedure it works on, and so is the title.
    if (result.confirmed && !result.name.empty()) {
        painter.name = result.name;
        pdv_set_title(painter);
    }
    follow(painter, result.follow_up);
    return answered(result.confirmed);
}

} // namespace

PdvDialogAnswer pdv_run_clause_dialog(PdvPainterRecord& painter, int command)
{
    PdvDialogScope scope = pdv_dialog_scope(painter);
    const HWND owner = painter.sheet;
    switch (command) {
    case pdv_cmd_computed:
        return computed_column(painter, scope);
    case pdv_cmd_existing_computed: {
        const PdvComputedListChoice choice = pdv_computed_columns_dialog(owner, scope);
        // The column is left in current_computed for the posted command, where computed_column()
        // picks it up. The canvas is redrawn for a deletion alone, as the edit reports its own
        // change.
        if (choice.follow_up == PdvFollowUp::ComputedColumn) {
            painter.current_computed = choice.column;
            PostMessage(painter.sheet, WM_COMMAND, pdv_cmd_computed);
        }
        return answered(choice.deleted);
    }
    case pdv_cmd_group:
        return answered(pdv_grouping_dialog(owner, scope));
    case pdv_cmd_sort:
        return answered(pdv_sort_order_dialog(owner, scope));
    case pdv_cmd_where:
        return criteria(painter, scope, PdvClause::Where);
    case pdv_cmd_having:
        return criteria(painter, scope, PdvClause::Having);
    case pdv_cmd_into:
        return step(painter, pdv_into_variables_dialog(owner, scope));
    case pdv_cmd_values:
        return column_values(painter, scope);
    case pdv_cmd_cursors:
        return step(painter, pdv_cursor_dialog(owner, scope));
    case pdv_cmd_procedures:
        return step(painter, pdv_procedure_dialog(owner, scope));
    case pdv_cmd_parameters:
        return step(painter, pdv_parameters_dialog(owner, scope));
    case pdv_cmd_aliases:
        return answered(pdv_column_aliases_dialog(owner, scope));
    case pdv_cmd_unions: {
        const PdvUnionChoice choice = pdv_union_dialog(owner, scope);
        // An existing member is opened here, and a new one through follow() with NewUnion.
        if (choice.member > 0)
            open_union(painter, choice.member);
        follow(painter, choice.follow_up);
        return answered(choice.deleted);
    }
    case pdv_cmd_arguments: {
        PdvArgumentsDialogStyle style;
        style.context = painter.context;
        style.changes = &painter.changes;
        std::optional<PdvArgumentList> chosen =
            pdv_args_dialog(owner, painter.arguments ? &*painter.arguments : nullptr, style);
        // No list means the dialog was cancelled, which differs from an empty list: that one
        // removes the painter's arguments.
        if (!chosen)
            return PdvDialogAnswer::unchanged;
        // An empty list is stored as none, so "no arguments" has a single form in the painter.
        painter.arguments = chosen->empty() ? std::nullopt : std::move(chosen);
        painter.changes.dialogs = true;
        return PdvDialogAnswer::changed;
    }
    default:
        return PdvDialogAnswer::unchanged;
    }
}

} // namespace kv
