// The SQL painter's clause dialogs: computed columns, grouping, retrieval arguments, aliases, cursors and
// procedures, union members, INTO variables, criteria, column values and sort order.
//
// Each dialog is modal over the window it is given, works on the statement graph of a PdvDialogScope and
// changes it only when the user confirms. What the painter must do next (open another dialog, return to
// the script, paint a nested select) comes back as a typed result; the dialogs post nothing. State that
// outlives one showing of a dialog, while a child painter paints a nested select, lives in a work record
// that the painter's sheet keeps and hands back when it shows the dialog again.
#pragma once

#include "painters/sql/statement.h"
#include "platform/types.h"
#include "typedefs/ids.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kv {

struct CmContext;
struct DbiSession;
struct ObContext;
struct PdvChanges;
struct SysPainterContext;

// What the session answers about the DBMS, asked once when the painter connects.
struct PdvCapabilities {
    bool strip_owner = false;         // table qualifiers leave the owner out
    bool group_by_all = false;        // GROUP BY ALL is offered
    bool multi_table_dml = false;     // UPDATE and DELETE are painted with their whole table list
    bool dml_table_aliases = false;   // UPDATE and DELETE may alias their tables
    bool owner_qualification = false; // column qualifiers leave the table's owner out
    int identifier_length = 30;       // the longest name the DBMS takes
};

// The texts of a FETCH, UPDATE or DELETE on a cursor, or of a procedure, as the script compiler gave them.
struct PdvDeclaredStatement {
    std::string name;   // the cursor or procedure; the painter's title follows it
    std::string source; // the declaration last shown; empty when none
    int declared_column_count = 0;
};

// What the dialogs work on. The painter fills it from its sheet before each dialog.
struct PdvDialogScope {
    SysPainterContext* context = nullptr; // profile, help and dialog placement; none in a bare test
    // The objects whose variables the SQL names, and their compiler; the context's when none is given.
    ObContext* objects = nullptr;
    CmContext* compiler = nullptr;
    DbiSession* session = nullptr;
    PdvStatementGraph* statement = nullptr;
    PdvCallerMode mode = PdvCallerMode::Select;
    // Who opened the painter: CreateView for a painter opened by a view's painter, NoStatement for the
    // database painter's administration.
    PdvCallerMode caller_mode = PdvCallerMode::Select;
    std::optional<PdvArgumentList>* arguments = nullptr; // the painter's retrieval arguments
    ObGroupIndex variable_group = no_group;              // whose script the SQL is pasted into
    PdvCapabilities capabilities;
    // Embedded cursor and procedure statements; the cursor and procedure dialogs keep their own without one.
    PdvDeclaredStatement* declared = nullptr;
    PdvStatementGraph* opener = nullptr; // the opening painter's statement, for a sub-painter
    PdvChanges* changes = nullptr;
    std::string caption; // of the message boxes: the sheet's title up to its first " -"
};

// The command that the painter runs after a dialog, as the user moves on to the next step.
enum class PdvFollowUp : int {
    None = 0,
    ComputedColumn = 2126, // the computed-column dialog, for `PdvComputedListChoice::column` or a new one
    IntoVariables = 2140,
    ColumnValues = 2142,
    SelectCursor = 2144,
    ReturnToScript = 2146,
    Parameters = 2160,
    SelectProcedure = 2170,
    NewUnion = 4038,
};

// Expression pickers and statement reset

// The variables that the SQL may name, as ":name" or ":object.field": the retrieval arguments when the
// painter has some, else the script's variables. The heading of the list comes with them.
struct PdvVariableList {
    std::string heading; // "Retrieval Arguments:" or "Program Variables:"
    std::vector<std::string> names;
};
PdvVariableList pdv_variables_list(const PdvDialogScope& scope);
// Whether the dialogs of this painter show a variable list at all.
bool pdv_shows_variables(const PdvDialogScope& scope);

// True when the statement may be cleared: it is empty, or the user said Yes.
bool pdv_confirm_clear(HWND owner, const PdvDialogScope& scope, bool syntax_text_empty);
// Frees every table, column, clause and union of the statement; its mode stays.
void pdv_clear_statement(PdvStatementGraph& statement);

// Computed columns

// Appends a computed column to the select list. In nested-select mode the one item of the select list
// gives way to it.
PdvColumn& pdv_compute_create(PdvStatementGraph& statement, std::string expression);
// Takes the column out of the select list, the order list and the computed columns, and frees it.
void pdv_compute_delete(PdvStatementGraph& statement, PdvColumn& column);

enum class PdvComputeResult : int { Nothing = 0, Created = 2126, Changed = 4336, DeleteAsked = 4331 };
// Creates a computed column, or changes `current` when it is one. After Created, `current` is the new one.
PdvComputeResult pdv_computed_column_dialog(HWND owner, PdvDialogScope& scope, PdvColumn*& current);

struct PdvComputedListChoice {
    PdvFollowUp follow_up = PdvFollowUp::None; // ComputedColumn for Modify (column set) and New (none)
    PdvColumn* column = nullptr;
    bool deleted = false; // a computed column was deleted
};
PdvComputedListChoice pdv_computed_columns_dialog(HWND owner, PdvDialogScope& scope);

// Grouping: true when the user confirmed a new GROUP BY list.
bool pdv_grouping_dialog(HWND owner, PdvDialogScope& scope);

// Retrieval arguments. The Gridform painter calls this too, with its own caption and help.
struct PdvArgumentsDialogStyle {
    std::string caption = "Specify Retrieval Arguments";
    std::string message_caption; // of the invalid-name message; the dialog's caption when empty
    SysPainterContext* context = nullptr;
    PdvChanges* changes = nullptr;
};
// Nothing when cancelled; an empty list when the user confirmed no arguments.
std::optional<PdvArgumentList> pdv_args_dialog(
    HWND owner, const PdvArgumentList* current, const PdvArgumentsDialogStyle& style = {});
// Whether a name can be a retrieval argument's.
bool pdv_valid_argument_name(std::string_view name);

// Aliases

// Gives the table a generated alias when its table is already in the statement (or in the opener's or a
// union member's); false when no letter is left for it, "Too many aliases for this table.".
bool pdv_table_alias_add(PdvTable& table, const PdvDialogScope& scope);
// Called before a table is removed: the copies that stay are lettered again, or the last one gets its
// own name back.
void pdv_table_alias_remove(const PdvTable& table, const PdvDialogScope& scope);
// Gives a column that joins the select list of a cursor or view a distinct alias, asking the user when
// no generated one is free; false when the user cancelled.
bool pdv_column_alias_default(HWND owner, PdvDialogScope& scope, PdvColumn& column);
void pdv_column_alias_remove(PdvColumn& column);
// The Alias dialog for one column: true with its new alias, false when cancelled.
bool pdv_alias_dialog(HWND owner, PdvDialogScope& scope, PdvColumn& column);
// Modify Column Aliases: true when the user confirmed.
bool pdv_column_aliases_dialog(HWND owner, PdvDialogScope& scope);
// The alias proposed for a computed column: its expression with each character that is no letter or
// digit made "_", without leading blanks and underscores.
std::string pdv_proposed_alias(std::string_view expression);

// Select Declared Cursor: the statement is built from the chosen cursor's declaration.
struct PdvStepResult {
    bool confirmed = false;
    PdvFollowUp follow_up = PdvFollowUp::None;
    std::string name; // the cursor or procedure chosen, which the painter's title follows
};
PdvStepResult pdv_cursor_dialog(HWND owner, PdvDialogScope& scope);
// Builds the statement's table (and for FETCH and UPDATE its columns) from the declared source; false
// when there is no source.
bool pdv_cursor_build(PdvDialogScope& scope);

// Union members

struct PdvUnionChoice {
    PdvFollowUp follow_up = PdvFollowUp::None; // NewUnion for New
    int member = 0;                            // from 1: the member to paint for Modify
    bool deleted = false;
};
PdvUnionChoice pdv_union_dialog(HWND owner, PdvDialogScope& scope);
// Opens a table for the member's painter and gives it back; none when the database has no such table.
using PdvTableOpener = std::function<PdvTable*(std::string_view table_name)>;
// Copies a union member into the (empty) statement of the painter that paints it: tables through the
// opener, then selection, joins, criteria with their nested selects, grouping and HOLDLOCK.
void pdv_open_union_member(const PdvStatementGraph& member, PdvStatementGraph& into, const PdvTableOpener& open_table);
// True when the member may stand beside the main statement; otherwise the user is told.
bool pdv_check_union_compatible(
    HWND owner, const PdvDialogScope& scope, const PdvStatementGraph& member, const PdvStatementGraph& main);

// Into variables

PdvStepResult pdv_into_variables_dialog(HWND owner, PdvDialogScope& scope);
// True when every selected column has a variable, or none needs one; otherwise the user is told.
bool pdv_check_into_variables(HWND owner, const PdvDialogScope& scope);

// Criteria

enum class PdvClause : std::uint8_t { Where, Having };

// One row of a criteria dialog. Its nested select is either the one that the statement's row holds, which
// stays the statement's until the dialog is confirmed, or one painted while the dialog was open.
struct PdvWorkingCriterion {
    PdvCriterion row;                           // `row.nested`: painted in this dialog
    PdvStatementGraph* clause_nested = nullptr; // the statement's, when none was painted

    PdvStatementGraph* nested() const { return row.nested ? row.nested.get() : clause_nested; }
};

// The rows of a criteria dialog, kept while a nested select of one of them is painted.
struct PdvCriteriaWork {
    std::vector<PdvWorkingCriterion> rows;
    bool active = false;                                // the rows are being edited
    int saved_row = -1;                                 // the row that receives the nested select
    int first_shown = 0;                                // the row that heads the grid
    PdvStatementGraph* edited_nested = nullptr;         // the row's present nested select, to paint anew
    std::unique_ptr<PdvStatementGraph> returned_nested; // what the child painter handed back
};

enum class PdvCriteriaOutcome : std::uint8_t {
    Cancelled,
    Accepted,
    // The user asked to paint a nested select for `work.saved_row`: the painter opens a child painter in
    // nested-select mode on `work.edited_nested` (none for a new one), puts what it hands back into
    // `work.returned_nested`, and shows the dialog again with the same work.
    NestedSelect,
};
PdvCriteriaOutcome pdv_criteria_dialog(HWND owner, PdvDialogScope& scope, PdvClause clause, PdvCriteriaWork& work);

// The problem that keeps a typed expression from being written into the statement as the user wrote it:
// a quote or parenthesis left open, a ";", or a comment. Empty when there is none. Given `open_groups`, the text is
// one of a clause's rows: it starts inside that many parentheses that earlier rows opened, may leave some open for
// later rows, and `open_groups` becomes the number open after it; a ")" that closes none is still a problem.
std::string pdv_expression_problem(std::string_view text, int* open_groups = nullptr);

// Column values of INSERT and UPDATE

struct PdvValuesWork {
    std::vector<PdvValueItem> rows; // their columns are the statement's first table's
    bool active = false;
    std::unique_ptr<PdvStatementGraph> returned_nested; // an INSERT's SELECT, painted in a child painter
    PdvStatementGraph* edited_nested = nullptr;
    bool select_dropped = false; // the user cleared the INSERT's SELECT that the statement holds
};
enum class PdvValuesOutcome : std::uint8_t {
    Cancelled,
    Accepted,
    // The painter opens a child painter for a SELECT on `work.edited_nested` (none for a new one), puts
    // what it hands back into `work.returned_nested` and shows the dialog again.
    InsertSelect,
};
struct PdvValuesResult {
    PdvValuesOutcome outcome = PdvValuesOutcome::Cancelled;
    PdvFollowUp follow_up = PdvFollowUp::None;
};
PdvValuesResult pdv_column_values_dialog(HWND owner, PdvDialogScope& scope, PdvValuesWork& work);

// Sort order: true when the user confirmed a new ORDER BY list.
bool pdv_sort_order_dialog(HWND owner, PdvDialogScope& scope);

// Procedures

PdvStepResult pdv_procedure_dialog(HWND owner, PdvDialogScope& scope);
PdvStepResult pdv_parameters_dialog(HWND owner, PdvDialogScope& scope);

} // namespace kv
