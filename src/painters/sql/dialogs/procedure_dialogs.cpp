// Select Procedure, for DECLARE ... PROCEDURE (the database's stored procedures) and FETCH FROM PROCEDURE
// (the procedures the script has declared), and Parameters, which gives each parameter of the declared
// procedure its value. Names and tokens are read into strings of any length.
#include "dbi/catalog.h"
#include "dbi/session.h"
#include "painters/sql/dialogs/clause_dialog.h"
#include "painters/sql/dialogs/declared_statements.h"
#include "painters/sql/link.h"
#include "platform/controls/edit.h"
#include "platform/controls/list_box.h"
#include "platform/kernel/text.h"
#include "platform/user/input.h"
#include "platform/user/scroll_bar.h"

#include <algorithm>

namespace kv {

namespace {

using namespace pdv_dialog;

// ProcedureDialog lets the user pick a procedure, rebuilds the statement around it and leaves its
// name in scope_.declared. Its result names the next step: Parameters when a procedure to declare
// has parameters, Into Variables for a fetch, or straight back to the script. ParametersDialog
// edits a copy of the first procedure's parameters and puts it back on OK, while its Cancel drops
// the procedure and leads back to the selection. The two dialogs share the statement in the scope,
// so the procedure has to be there before the parameters can be edited.
constexpr int shown_rows = 4;

enum Control : int {
    id_list = 4200,
    id_system = 4351,
    id_source = 4352,
    id_first_parameter = 4353, // box, name, "=" and value of each row in turn
    id_scroll_bar = 4261,
    id_first_marker = 4360 + 40,
};
enum Part : int { box_part, name_part, equals_part, value_part, parts_per_row };

// The value field of row 1 is 4353 + 1 * 4 + 3 = 4360. The four rows end at 4368, and
// id_of(shown_rows, 0) = 4369 is the first id past them, which on_command uses as its upper bound.
constexpr int id_of(int row, int part)
{
    return id_first_parameter + row * parts_per_row + part;
}

constexpr std::string_view not_saved =
    "Window/menu must be saved before procedure command\n  can be painted for selected procedure.";
constexpr std::string_view column_word = "Column";

bool fetches(const PdvDialogScope& scope)
{
    return scope.mode == PdvCallerMode::FetchProcedure;
}

std::string display_name(const PdvDialogScope& scope, const DbiProcedure& procedure)
{
    // The owner is left out when it is the session's user, is empty, or there is no session to
    // compare it with. For user "dba", a procedure "totals" of owner "sales" shows as
    // "sales.totals" and one of "dba" as "totals". entry_of compares against this same text, so
    // the list and the lookup have to go on using this one function.
    const bool own = !scope.session || procedure.owner.empty() || procedure.owner == scope.session->userid;
    return own ? procedure.name : procedure.owner + "." + procedure.name;
}

// The tokens of a declaration: blanks separate them, and "." and ";" stand alone.
std::vector<std::string> declaration_tokens(std::string_view text)
{
    // "execute sales.totals;2" gives six tokens: "execute", "sales", ".", "totals", ";" and "2".
    std::vector<std::string> tokens;
    std::size_t at = 0;
    while (at < text.size()) {
        if (text[at] == ' ' || text[at] == '\t' || text[at] == '\r' || text[at] == '\n') {
            ++at;
            continue;
        }
        if (text[at] == '.' || text[at] == ';') {
            tokens.emplace_back(1, text[at++]);
            continue;
        }
        // The character at this position is no separator, so the end found lies beyond it: the
        // token is not empty and the loop moves on. Without a further separator the token takes
        // the rest of the text.
        const std::size_t end = text.find_first_of(" \t\r\n.;", at);
        tokens.emplace_back(text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
        at = end == std::string_view::npos ? text.size() : end;
    }
    return tokens;
}

// The procedure that a declaration executes: "execute [owner.]name[;number] ...".
DbiProcedure declared_procedure(const PdvDialogScope& scope, std::string_view declaration)
{
    DbiProcedure procedure;
    // The session's user stands as owner until an explicit one is found in the declaration.
    procedure.owner = scope.session ? scope.session->userid : "";
    const std::vector<std::string> tokens = declaration_tokens(declaration);
    // With no second token there is no name to take, and the procedure goes back with an empty
    // one.
    if (tokens.size() < 2)
        return procedure;
    procedure.name = tokens[1];
    std::size_t next = 2;
    // In "execute sales.totals;2" token 2 is ".", so the owner is "sales", the name is token 3 and
    // next becomes 4. For "execute totals;2" next stays 2. The size test comes first because
    // tokens[3] is read below.
    if (tokens.size() > 3 && tokens[2] == ".") {
        procedure.owner = tokens[1];
        procedure.name = tokens[3];
        next = 4;
    }
    // A ";" counts only when a token follows it: with 6 tokens and next = 4, 6 > 5 holds and
    // tokens[4] is ";". The number itself is not kept.
    procedure.has_group_number = tokens.size() > next + 1 && tokens[next] == ";";
    return procedure;
}

class ProcedureDialog final : public ClauseDialog {
public:
    using ClauseDialog::ClauseDialog;

    DialogTemplate layout() const
    {
        using namespace dlg;
        const bool fetch = fetches(scope_);
        const DialogItem content = column({
            row({captioned(fetch ? "Declared &Procedures:" : "&Procedures:",
                     list(id_list).with(WS_VSCROLL | LBS_NOTIFY).width(28).lines(8)),
                captioned(fetch ? "Actual Procedure Source:" : "Source:",
                    text_area(id_source).with(ES_READONLY | WS_VSCROLL).without(WS_TABSTOP).width(40).lines(8))}),
            check(id_system, "&Show system procedures").hidden(),
        });
        // OK starts disabled; on_init enables it once the list has an entry to accept.
        return {fetch ? "Select Declared Procedure" : "Select Procedure",
            with_buttons(content, {ok().disabled(), cancel(), button(id_help, "&Help")})};
    }

    PdvStepResult result;

private:
    void on_init() override
    {
        // scope_.declared is used without a test here and in on_ok, so it has to be set before the
        // dialog runs; pdv_procedure_dialog sees to that. Clearing the source keeps the text of an
        // earlier choice from staying behind.
        scope_.declared->source.clear();
        if (fetches(scope_)) {
            for (const std::string& name : pdv_declared_names(scope_, type_dbproc))
                list_add(item(id_list), name);
        } else if (scope_.session) {
            WaitCursor hourglass;
            // directory_ is filled for a declaration only. In a fetch it stays empty, and
            // source_of goes by the declared names instead of entry_of.
            directory_ = DBI_PROCINFO(*scope_.session);
            for (const DbiProcedure& procedure : directory_)
                list_add(item(id_list), display_name(scope_, procedure));
        }
        place();
        if (SendDlgItemMessage(window(), id_list, LB_GETCOUNT) > 0) {
            SendDlgItemMessage(window(), id_list, LB_SETCURSEL, 0);
            // LB_SETCURSEL sends no LBN_SELCHANGE, so the source of the first entry has to be
            // shown by hand.
            show_source();
            enable(IDOK, true);
            SetFocus(item(IDOK));
        } else {
            SetFocus(item(IDCANCEL));
        }
    }

    // The list box holds text alone, so the entry is found again by its display name; the first
    // match wins. The pointer leads into directory_ and holds as long as that vector is not
    // changed.
    const DbiProcedure* entry_of(std::string_view shown) const
    {
        const auto found = std::ranges::find_if(
            directory_, [&](const DbiProcedure& procedure) { return display_name(scope_, procedure) == shown; });
        return found == directory_.end() ? nullptr : &*found;
    }

    // No value means that the source could not be looked up: there is no session, no such
    // declaration or no such entry. An empty string is a different result, a lookup that returned
    // no text, and accept_fetch takes it as a success.
    std::optional<std::string> source_of(std::string_view shown) const
    {
        if (!scope_.session)
            return std::nullopt;
        if (fetches(scope_)) {
            const std::optional<PdvDeclaration> declared = pdv_describe_declared(scope_, shown);
            if (!declared)
                return std::nullopt;
            // A fetch knows only the declared name, so the procedure it executes is first read out
            // of the text of the declaration.
            return DBI_PROCTEXT(*scope_.session, declared_procedure(scope_, declared->text));
        }
        const DbiProcedure* entry = entry_of(shown);
        return entry ? std::optional(DBI_PROCTEXT(*scope_.session, *entry)) : std::nullopt;
    }

    void show_source()
    {
        WaitCursor hourglass;
        if (const std::optional<std::string> source = source_of(list_choice(item(id_list))))
            set_text(id_source, *source);
    }

    void on_command(int id, int code) override
    {
        if (id == id_list && code == LBN_SELCHANGE)
            show_source();
        // A double click goes through the same IDOK command as the button, so both run the same
        // checks.
        if (id == id_list && code == LBN_DBLCLK)
            SendMessage(window(), WM_COMMAND, IDOK);
        if (id == id_help)
            help(fetches(scope_) ? "database stored procedures, declaring" : "database stored procedures, selecting");
    }

    bool on_ok() override
    {
        const std::string chosen = list_choice(item(id_list));
        if (chosen.empty())
            return false;
        pdv_clear_statement(statement());
        if (fetches(scope_))
            return accept_fetch(chosen);
        const DbiProcedure* entry = entry_of(chosen);
        if (!entry)
            return false;
        // ParametersDialog works on procedures.front(), so the procedure appended here has to be
        // the first one in the statement.
        PdvProcedure& procedure = statement().procedures.emplace_back();
        procedure.name = chosen;
        if (scope_.session) {
            DBI_PROCDESCRIBE(*scope_.session, entry->name);
            // The parameters are read from the session's describe_list after the describe call,
            // and each starts with an empty value for the Parameters dialog to fill.
            for (const DbiColumnBlock& parameter : scope_.session->describe_list)
                procedure.parameters.push_back({parameter.name, {}});
        }
        scope_.declared->name = chosen;
        if (scope_.changes)
            scope_.changes->statement = true;
        // Without parameters the Parameters dialog would have nothing to show, so that step is
        // passed over.
        result = {true, procedure.parameters.empty() ? PdvFollowUp::ReturnToScript : PdvFollowUp::Parameters};
        return true;
    }

    // The result of the procedure is modelled as a table with the declared name, so that Into
    // Variables can pair its columns as it does those of a select. If the source is not found, the
    // user is told and no table is added.
    bool accept_fetch(const std::string& chosen)
    {
        const std::optional<std::string> source = source_of(chosen);
        if (!source) {
            tell(not_saved);
            SetFocus(item(IDOK));
            return false;
        }
        scope_.declared->source = *source;
        scope_.declared->name = chosen;
        PdvTable& table = statement().add_table(chosen);
        const int columns = pdv_fetch_columns(scope_);
        // Three fetched columns become "Column1", "Column2" and "Column3"; a count of zero leaves
        // the selection without additions. The selection holds pointers to the table's columns, so
        // a column must keep its address while later ones are added.
        for (int number = 1; number <= columns; ++number) {
            PdvColumn& column = table.add_column(std::string(column_word) + std::to_string(number));
            column.width = 10;
            statement().selection.push_back(&column);
        }
        if (scope_.changes)
            scope_.changes->statement = true;
        result = {true, PdvFollowUp::IntoVariables};
        return true;
    }

    std::vector<DbiProcedure> directory_;
};

class ParametersDialog final : public ClauseDialog {
public:
    explicit ParametersDialog(PdvDialogScope& scope)
        : ClauseDialog(scope)
    {
        // Editing a copy lets a failed check leave the statement as it was. With no procedure the
        // copy stays empty, count() is 0 and on_init hides the four rows.
        if (!statement().procedures.empty())
            working_ = statement().procedures.front().parameters;
    }

    DialogTemplate layout() const
    {
        using namespace dlg;
        std::vector<Items> rows{{space().fixed(), label("Parameter Name"), space().fixed(), label("Value")}};
        for (int row = 0; row < shown_rows; ++row) {
            rows.push_back({output(id_first_marker + row).width(2), output(id_of(row, name_part)).width(20),
                output(id_of(row, equals_part), "=").width(1),
                edit(id_of(row, value_part)).with(ES_AUTOHSCROLL).width(26)});
        }
        const DialogItem bar = control(id_scroll_bar, "scrollbar", SBS_VERT).pixels(17, 0).lines(6).without(WS_TABSTOP);
        const DialogItem variables = captioned(output(id_variables_label, "Program Variables:").width(20),
            list(id_variables).with(WS_VSCROLL | LBS_NOTIFY | LBS_SORT).width(24).lines(6));
        return {"Parameters",
            with_buttons(column({row({grid(rows), bar}), variables}), {ok(), cancel(), button(id_help, "&Help")})};
    }

    PdvStepResult result;

private:
    int count() const { return static_cast<int>(working_.size()); }

    void on_init() override
    {
        place();
        const PdvVariableList listed = pdv_variables_list(scope_);
        set_text(id_variables_label, listed.heading);
        for (const std::string& name : listed.names)
            list_add(item(id_variables), name);
        show_dialog_item(window(), id_scroll_bar, count() > shown_rows);
        // With 9 parameters first_ runs from 0 to 5; with four or fewer the range is 0 to 0 and
        // the bar is hidden.
        SetScrollRange(item(id_scroll_bar), SB_CTL, 0, std::max(0, count() - shown_rows), false);
        for (int row = count(); row < shown_rows; ++row) {
            for (const int part : {name_part, equals_part, value_part})
                show_dialog_item(window(), id_of(row, part), false);
        }
        show_rows();
        select_row(0, true);
    }

    void show_rows()
    {
        for (int row = 0; row < shown_rows && first_ + row < count(); ++row) {
            const PdvProcedureParameter& parameter = working_[static_cast<std::size_t>(first_ + row)];
            set_text(id_of(row, name_part), parameter.name);
            set_text(id_of(row, value_part), parameter.value);
        }
    }

    // Values are matched to parameters through the present first_, so this has to run before
    // first_ changes. Trailing blanks go here, which means that on_ok checks and saves the trimmed
    // text.
    void store_rows()
    {
        for (int row = 0; row < shown_rows && first_ + row < count(); ++row)
            working_[static_cast<std::size_t>(first_ + row)].value =
                std::string(trim_right(text_of(id_of(row, value_part)), " "));
    }

    void select_row(int row, bool focus)
    {
        current_ = row;
        for (int other = 0; other < shown_rows; ++other)
            set_text(id_first_marker + other, other == row ? marker_text : "");
        // Without parameters row 0 is still marked, but its value field is hidden; the count test
        // keeps the focus from going there.
        if (focus && row < count())
            SetFocus(item(id_of(row, value_part)));
    }

    void on_command(int id, int code) override
    {
        if (id >= id_first_parameter && id < id_of(shown_rows, 0)) {
            if ((id - id_first_parameter) % parts_per_row == value_part && code == EN_SETFOCUS)
                select_row((id - id_first_parameter) / parts_per_row, false);
            return;
        }
        if (id == id_variables && code == LBN_SELCHANGE) {
            const std::string chosen = list_choice(item(id_variables));
            // The choice is read before -1 clears the selection. LB_SETCURSEL sends no
            // LBN_SELCHANGE, so the clearing does not start a second insertion.
            SendDlgItemMessage(window(), id_variables, LB_SETCURSEL, static_cast<WPARAM>(-1));
            if (!chosen.empty() && current_ < count())
                insert_text(id_of(current_, value_part), chosen);
            return;
        }
        if (id == id_help)
            help("database stored procedure parameters");
    }

    LRESULT on_message(unsigned message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != WM_VSCROLL)
            return ClauseDialog::on_message(message, wParam, lParam);
        // Storing comes before the target is worked out, while first_ still matches what is on the
        // screen. When the target equals first_, the same items are simply written again.
        store_rows();
        const int code = static_cast<int>(wParam);
        const int bottom = std::max(0, count() - shown_rows);
        const int target = grid_scroll_target(code, first_, static_cast<int16_t>(LOWORD(lParam)), bottom);
        if (target != first_) {
            first_ = target;
            SetScrollPos(item(id_scroll_bar), SB_CTL, first_, true);
            show_rows();
            select_row(0, true);
        }
        return true;
    }

    bool on_ok() override
    {
        store_rows();
        // Parameters scrolled out of view are checked as well, so the message gives the name of
        // the parameter and not a grid row.
        for (int index = 0; index < count(); ++index) {
            const std::string& value = working_[static_cast<std::size_t>(index)].value;
            if (const std::string problem = pdv_expression_problem(value); !problem.empty()) {
                tell("The value of " + working_[static_cast<std::size_t>(index)].name
                        + " cannot be used as it stands: " + problem + ".",
                    MB_OK | MB_ICONSTOP);
                return false;
            }
        }
        if (!statement().procedures.empty())
            statement().procedures.front().parameters = working_;
        if (scope_.changes)
            scope_.changes->statement = true;
        result = {true, PdvFollowUp::ReturnToScript};
        return true;
    }

    bool on_cancel() override
    {
        // The procedure added by ProcedureDialog is taken out again, since the user returns to the
        // selection and may choose another.
        statement().procedures.clear();
        result = {false, PdvFollowUp::SelectProcedure};
        return true;
    }

    std::vector<PdvProcedureParameter> working_;
    int first_ = 0;
    int current_ = 0;
};

} // namespace

PdvStepResult pdv_procedure_dialog(HWND owner, PdvDialogScope& scope)
{
    PdvDeclaredStatement kept;
    // A caller without a declared statement gets the local one for the length of the dialog. The
    // name is copied into the result before the pointer is set back to null; left in the scope, it
    // would point to a dead local after the return.
    const bool borrowed = !scope.declared;
    if (borrowed)
        scope.declared = &kept;
    ProcedureDialog dialog(scope);
    dialog.run(dialog.layout(), owner);
    if (dialog.result.confirmed)
        dialog.result.name = scope.declared->name;
    if (borrowed)
        scope.declared = nullptr;
    return dialog.result;
}

PdvStepResult pdv_parameters_dialog(HWND owner, PdvDialogScope& scope)
{
    ParametersDialog dialog(scope);
    dialog.run(dialog.layout(), owner);
    return dialog.result;
}

} // namespace kv
