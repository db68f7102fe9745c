// Select Declared Cursor: the cursors that the script can see, with the declaration of the chosen one. OK
// builds the statement's table, and for FETCH and UPDATE its columns, from that declaration. A cursor whose
// declaration the compiler cannot give (its object has not been saved since) leaves nothing to build from.
#include "dbi/select_scan.h"
#include "dbi/session.h"
#include "painters/sql/dialogs/clause_dialog.h"
#include "painters/sql/dialogs/declared_statements.h"
#include "painters/sql/link.h"
#include "painters/sql/sql_reader.h"
#include "platform/controls/edit.h"
#include "platform/controls/list_box.h"
#include "platform/user/input.h"

namespace kv {

namespace {

using namespace pdv_dialog;

enum Control : int {
    id_list = 4200,
    id_source = 4352,
};

constexpr std::string_view not_saved =
    "Window/menu must be saved before cursor command\n can be painted for selected cursor.";
// pdv_cursor_build appends a number from 1 to this, so a FETCH of three columns gets Column1,
// Column2 and Column3.
constexpr std::string_view column_word = "Column";

// Keeps the declaration on show in scope_.declared, not in the dialog itself, so that pointer must
// be set before the dialog runs. on_ok lets pdv_cursor_build read the declaration from there.
class CursorDialog final : public ClauseDialog {
public:
    using ClauseDialog::ClauseDialog;

    static DialogTemplate layout()
    {
        using namespace dlg;
        const DialogItem content = row(
            {captioned("Declared &Cursors:", list(id_list).with(WS_VSCROLL | LBS_NOTIFY | LBS_SORT).width(24).lines(8)),
                captioned("&Source:", text_area(id_source).with(ES_READONLY | WS_VSCROLL).width(40).lines(8))});
        // OK starts disabled and on_init enables it once the list holds a cursor, so on_ok is not
        // offered for an empty list.
        return {"Select Declared Cursor", with_buttons(content, {ok().disabled(), cancel(), button(id_help, "&Help")})};
    }

    PdvStepResult result;

private:
    PdvDeclaredStatement& declared() const { return *scope_.declared; }

    void on_init() override
    {
        // show_declaration fills the text box only when the new text differs from this source. A
        // source kept from an earlier showing would equal the same cursor's text and leave the box
        // of the new window blank.
        declared().source.clear();
        for (const std::string& name : pdv_declared_names(scope_, type_cursor))
            list_add(item(id_list), name);
        if (SendDlgItemMessage(window(), id_list, LB_GETCOUNT) > 0) {
            // LB_SETCURSEL sends no LBN_SELCHANGE, so the declaration is shown by a direct call.
            // The list is sorted, so entry 0 is the first name in sort order, not the first that
            // pdv_declared_names gave.
            SendDlgItemMessage(window(), id_list, LB_SETCURSEL, 0);
            show_declaration();
            enable(IDOK, true);
        }
        place();
        SetFocus(item(IDOK));
    }

    void show_declaration()
    {
        const std::string name = list_choice(item(id_list));
        const std::optional<PdvDeclaration> described = pdv_describe_declared(scope_, name);
        if (!described) {
            // Nothing to build from: the previous cursor's declaration must not stand in for this one.
            declared().source.clear();
            declared().declared_column_count = 0;
            set_text(id_source, "");
            return;
        }
        declared().declared_column_count = described->column_count;
        if (described->text != declared().source) {
            declared().source = described->text;
            set_text(id_source, described->text);
        }
    }

    void on_command(int id, int code) override
    {
        if (id == id_list && code == LBN_SELCHANGE)
            show_declaration();
        if (id == id_list && code == LBN_DBLCLK)
            SendMessage(window(), WM_COMMAND, IDOK);
        if (id == id_help)
            help("select declared cursor");
    }

    bool on_ok() override
    {
        declared().name = list_choice(item(id_list));
        // The build refuses before it clears anything, so after a failure the statement is as it
        // was and the dialog stays open for another choice.
        if (!pdv_cursor_build(scope_)) {
            tell(not_saved);
            SetFocus(item(IDOK));
            return false;
        }
        const PdvCallerMode mode = scope_.mode;
        result = {true,
            mode == PdvCallerMode::FetchCursor        ? PdvFollowUp::IntoVariables
                : mode == PdvCallerMode::UpdateCursor ? PdvFollowUp::ColumnValues
                                                      : PdvFollowUp::ReturnToScript};
        return true;
    }
};

} // namespace

PdvStepResult pdv_cursor_dialog(HWND owner, PdvDialogScope& scope)
{
    PdvDeclaredStatement kept;
    // The borrowed record lives on this stack frame. Its name must be copied into the result, and
    // the scope's pointer set back to none, before the function returns.
    const bool borrowed = !scope.declared;
    if (borrowed)
        scope.declared = &kept;
    CursorDialog dialog(scope);
    dialog.run(CursorDialog::layout(), owner);
    if (dialog.result.confirmed)
        dialog.result.name = scope.declared->name;
    if (borrowed)
        scope.declared = nullptr;
    return dialog.result;
}

bool pdv_cursor_build(PdvDialogScope& scope)
{
    // This test must come before the clearing below, or a cursor without a declaration would cost
    // the user the present statement.
    if (!scope.declared || scope.declared->source.empty())
        return false;
    PdvStatementGraph& statement = *scope.statement;
    pdv_clear_statement(statement);
    int columns = scope.declared->declared_column_count;
    // Only a FETCH falls back on the profile's number; a count that the declaration gives is used
    // as it is.
    if (scope.mode == PdvCallerMode::FetchCursor && columns == 0)
        columns = pdv_fetch_columns(scope);
    std::string table_name;
    std::string owner;
    if (scope.session) {
        const DbiFromList from = DBI_PARSEFROM(*scope.session, scope.declared->source);
        if (!from.empty()) {
            owner = from.front().owner;
            // Only the first table of the FROM list is used. With userid "anna", a table "orders"
            // of owner "dbo" becomes "dbo.orders", while one of owner "anna" stays "orders".
            // Without a session or a parsed table the name stays empty, and the table is added all
            // the same.
            table_name =
                !owner.empty() && owner != scope.session->userid ? owner + "." + from.front().name : from.front().name;
        }
    }
    PdvTable& table = statement.add_table(table_name);
    if (scope.mode == PdvCallerMode::FetchCursor) {
        for (int number = 1; number <= columns; ++number) {
            PdvColumn& column = table.add_column(std::string(column_word) + std::to_string(number));
            column.width = 10;
            // The selection points at columns that the table holds; it does not own them.
            statement.selection.push_back(&column);
        }
    } else if (scope.mode == PdvCallerMode::UpdateCursor && scope.session) {
        // A failed load is reported when the session has an error text, but the build still counts
        // as done and the table stays.
        if (!pdv_database_loader(*scope.session)(table) && !scope.session->errtext.empty())
            MessageBox({}, scope.session->errtext, scope.caption, MB_OK | MB_ICONEXCLAMATION);
    }
    return true;
}

} // namespace kv
