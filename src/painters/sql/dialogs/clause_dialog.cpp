// The pickers beside the expression fields of the clause dialogs, and what the dialogs share.
#include "painters/sql/dialogs/clause_dialog.h"

#include "dbi/literals.h"
#include "dbi/session.h"
#include "frame/services.h"
#include "painters/shared/dialogs/dialog_help.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/controls/list_box.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/scroll_bar.h"
#include "platform/user/system.h"

#include <algorithm>

namespace kv::pdv_dialog {

namespace {

// Label and text are separate because a label may carry an ampersand for its access key, which
// must not reach the expression.
struct OperatorButton {
    int id;
    std::string_view label;
    std::string_view text; // what it inserts
};

constexpr OperatorButton operator_buttons[] = {
    {id_plus, "+", "+"},
    {id_minus, "-", "-"},
    {id_times, "*", "*"},
    {id_divide, "/", "/"},
    {id_open, "(", "("},
    {id_close, ")", ")"},
    {id_distinct, "&Distinct", "distinct"},
    {id_not, "&Not", "not"},
};

// Null means that the id is no operator button; picker_command uses this to tell the operators
// from the other pickers.
const OperatorButton* operator_button(int id)
{
    for (const OperatorButton& button : operator_buttons) {
        if (button.id == id)
            return &button;
    }
    return nullptr;
}

} // namespace

// Lays out the controls that fill_pickers fills and picker_command serves. Select is the
// exception: picker_command answers false for it, so the dialog that asks for this block has to
// handle that button itself.
DialogItem picker_block(const PdvDialogScope& scope, OperatorButtons buttons)
{
    using namespace dlg;
    dlg::Items operators;
    // Relies on the ids from id_plus to id_close being consecutive and each having an entry in
    // operator_buttons, since the result of the lookup is used without a check.
    for (int id = id_plus; id <= id_close; ++id)
        operators.push_back(button(id, std::string(operator_button(id)->label)).width(3));
    const DialogItem extras = buttons == OperatorButtons::Distinct
        ? row({button(id_distinct, "&Distinct")})
        : row({button(id_not, "&Not"), button(id_select, "&Select")});
    dlg::Items block{
        column({drop_list(id_functions).with(CBS_SORT | WS_VSCROLL).lines(8).width(18), row(operators), extras}),
        column({drop_list(id_tables).with(WS_VSCROLL).lines(8).width(20),
            list(id_columns).with(WS_VSCROLL | LBS_NOTIFY).lines(5).width(20)}),
    };
    // The variables list is left out altogether when the scope shows none; fill_pickers notices
    // that by the missing control.
    if (pdv_shows_variables(scope)) {
        block.push_back(captioned(output(id_variables_label, "Program Variables:").width(20),
            list(id_variables).with(WS_VSCROLL | LBS_NOTIFY | LBS_SORT).lines(6).width(22)));
    }
    return row(block);
}

// Without a selection the list box answers a negative index, which becomes an empty string here
// and in combo_choice. Callers test for that.
std::string list_choice(HWND list)
{
    const auto index = static_cast<int>(SendMessage(list, LB_GETCURSEL));
    return index < 0 ? std::string() : list_text(list, index);
}

std::string combo_choice(HWND combo)
{
    const auto index = static_cast<int>(SendMessage(combo, CB_GETCURSEL));
    return index < 0 ? std::string() : combo_text(combo, index);
}

// Gives the new position within 0 to bottom, and takes a negative bottom as 0. From position 4
// with bottom 5, a page down asks for 7 and gets 5; a page up from 2 asks for -1 and gets 0. Codes
// without a case keep the position, and the thumb is followed while it is dragged.
int grid_scroll_target(int code, int position, int thumb, int bottom)
{
    constexpr int page = 3;
    int target = position;
    switch (code) {
    case SB_LINEUP:
        target = position - 1;
        break;
    case SB_LINEDOWN:
        target = position + 1;
        break;
    case SB_PAGEUP:
        target = position - page;
        break;
    case SB_PAGEDOWN:
        target = position + page;
        break;
    case SB_THUMBTRACK:
        target = thumb;
        break;
    }
    return std::clamp(target, 0, std::max(0, bottom));
}

bool holds_characters(const PdvColumn& column)
{
    return column.data_type == DBI_TYPECHAR || column.data_type == DBI_TYPEVCHAR;
}

// Falls back to the plain name when there is no session or when the session's answer is empty, so
// a name is never lost.
std::string delimited(DbiSession* session, std::string_view name)
{
    if (!session)
        return std::string(name);
    std::string quoted = DBI_DELIMITRESERVEDWORD(*session, name);
    return quoted.empty() ? std::string(name) : quoted;
}

// Beeps for every style except a question, and returns the button that the user chose.
int ClauseDialog::tell(std::string_view text, unsigned style) const
{
    if ((style & MB_ICONMASK) != MB_ICONQUESTION)
        MessageBeep(0);
    return MessageBox(window(), text, scope_.caption.empty() ? "SQL Painter" : scope_.caption, style);
}

void ClauseDialog::beep() const
{
    MessageBeep(0);
}

void ClauseDialog::help(std::string_view keyword) const
{
    dav_help_for_dialog(scope_.context, window(), keyword);
}

void ClauseDialog::place() const
{
    if (scope_.context)
        SYS_INIT_DIALOG(scope_.context, window());
}

int ClauseDialog::profile_int(std::string_view section, std::string_view key, int fallback) const
{
    return scope_.context ? SYS_PROFILE_GET_INT(scope_.context, section, key, fallback) : fallback;
}

// A clicked push button can become the default one. This makes OK the default again, so that Enter
// confirms the dialog after an operator was clicked.
void ClauseDialog::restore_default_button() const
{
    SendMessage(window(), DM_SETDEFID, IDOK);
}

// Fills the pickers that the dialog has and skips absent ones, so dialogs with only part of the
// block can call it too. Without a session the function box holds just its prompt.
void ClauseDialog::fill_pickers(FunctionKinds kinds) const
{
    const HWND functions = item(id_functions);
    if (functions && scope_.session) {
        std::vector<std::string> names;
        if (kinds == FunctionKinds::WithAggregates) {
            if (auto defaults = dbi_query<std::vector<std::string>>(*scope_.session, DBI_REQ_DEFAULT_FUNCTIONS))
                names = std::move(*defaults);
        }
        if (auto others = dbi_query<std::vector<std::string>>(*scope_.session, DBI_REQ_FUNCTIONS))
            names.insert(names.end(), others->begin(), others->end());
        for (const std::string& name : names)
            combo_add(functions, name);
    }
    // The box is sorted, so the prompt can land anywhere; the index that combo_add returns is what
    // selects it.
    if (functions)
        SendMessage(functions, CB_SETCURSEL, static_cast<WPARAM>(combo_add(functions, functions_prompt)));
    if (const HWND tables = item(id_tables)) {
        for (const auto& table : statement().tables)
            combo_add(tables, table->name);
        // Selecting from code sends no CBN_SELCHANGE, so the columns of the first table have to be
        // filled directly.
        SendMessage(tables, CB_SETCURSEL, 0);
        fill_columns();
    }
    if (const HWND variables = item(id_variables)) {
        const PdvVariableList listed = pdv_variables_list(scope_);
        SetDlgItemText(window(), id_variables_label, listed.heading);
        for (const std::string& name : listed.names)
            list_add(variables, name);
    }
    for (const int id : {id_columns, id_variables})
        if (const HWND list = item(id))
            take_list_keys(list);
}

namespace {
constexpr std::string_view picker_property = "PDVPICKER";
} // namespace

// Hangs the dialog on the list as a window property, because the static procedure has no other way
// to find it. The dialog must therefore outlive the list's use of that pointer.
void ClauseDialog::take_list_keys(HWND list) const
{
    SetProp(list, picker_property, to_lparam(this));
    list_procedure_ = subclass_window(list, pick_list_procedure);
}

// Lets the user walk through a list by keyboard without inserting each entry passed. Movement keys
// reach the list box with keys_moving_ set, and picker_command ignores the selection changes that
// result. Space then picks the current entry.
LRESULT ClauseDialog::pick_list_procedure(HWND list, unsigned message, WPARAM wParam, LPARAM lParam)
{
    const auto* dialog = from_lparam<const ClauseDialog>(GetProp(list, picker_property));
    if (!dialog || (message != WM_KEYDOWN && message != WM_CHAR))
        return CallWindowProc(list_procedure_, list, message, wParam, lParam);
    if (message == WM_KEYDOWN && wParam == VK_SPACE) {
        // Sends the notification that a click would cause. keys_moving_ is not set on this path,
        // so picker_command takes it as a real choice. With nothing selected, Space does nothing.
        if (SendMessage(list, LB_GETCURSEL) >= 0)
            SendMessage(GetParent(list), WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(list)),
                MAKELONG(list.value, LBN_SELCHANGE));
        return 0;
    }
    // The character that follows the key press is dropped too, or the list box would use it to
    // search for an entry.
    if (message == WM_CHAR && wParam == ' ')
        return 0;
    // The list box sends LBN_SELCHANGE during the call, so the flag need only be set around it.
    // Restoring the old value instead of false keeps an outer call's flag when calls nest.
    const bool was = std::exchange(dialog->keys_moving_, true);
    const LRESULT answer = CallWindowProc(list_procedure_, list, message, wParam, lParam);
    dialog->keys_moving_ = was;
    return answer;
}

bool ClauseDialog::moved_by_keys(int id, int code) const
{
    return (id == id_columns || id == id_variables) && code == LBN_SELCHANGE && keys_moving_;
}

// Null when no table is selected or the statement has none of that name. It looks the table up
// each time, so it follows the current selection.
PdvTable* ClauseDialog::chosen_table() const
{
    const std::string name = combo_choice(item(id_tables));
    return name.empty() ? nullptr : statement().find_table(name);
}

void ClauseDialog::fill_columns() const
{
    const HWND columns = item(id_columns);
    const PdvTable* table = chosen_table();
    // Without a table the list keeps what it had.
    if (!columns || !table)
        return;
    // Redrawing is off while the list is emptied and refilled, which avoids flicker. Turning it on
    // again does not repaint by itself, hence the InvalidateRect.
    SendMessage(columns, WM_SETREDRAW, false);
    SendMessage(columns, LB_RESETCONTENT);
    for (const auto& column : table->columns)
        list_add(columns, column->name);
    SendMessage(columns, WM_SETREDRAW, true);
    InvalidateRect(columns, nullptr, true);
}

// Replaces the selection in the field, or inserts at the caret, and adds a space so that the next
// piece stands apart.
void ClauseDialog::insert_text(int field, std::string_view text, bool function) const
{
    const HWND edit = item(field);
    if (!edit)
        return;
    SetFocus(edit);
    edit_replace_selection(edit, std::string(text) + " ");
    if (function && text.ends_with(" )")) {
        // Puts the caret inside the parentheses, ready for the argument. After "f( )" and the
        // added space in an empty field the caret is at 5; 5 - 2 = 3 is just before the closing
        // parenthesis.
        const int end = HIWORD(SendMessage(edit, EM_GETSEL));
        SendMessage(edit, EM_SETSEL, 0, MAKELONG(end - 2, end - 2));
    }
}

// Answers true for any command of the pickers, even one that inserts nothing, and false for ids
// that the dialog must handle itself. A target of 0 means that no field is there to receive the
// text.
bool ClauseDialog::picker_command(int id, int code, int target, ColumnQualifier qualifier) const
{
    if (const OperatorButton* button = operator_button(id)) {
        if (target) {
            insert_text(target, button->text);
            restore_default_button();
        }
        return true;
    }
    switch (id) {
    case id_tables:
        if (code == CBN_SELCHANGE)
            fill_columns();
        return true;
    case id_functions: {
        const HWND functions = item(id_functions);
        // Searched anew at each use, since the prompt's index changes as it is removed and added;
        // negative when it is not in the box.
        const auto prompt = [&] {
            return static_cast<int>(SendMessage(
                functions, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), to_lparam(functions_prompt.data())));
        };
        // The prompt is taken out while the list is open, so that it cannot be picked as a
        // function.
        if (code == CBN_DROPDOWN && prompt() >= 0)
            SendMessage(functions, CB_DELETESTRING, static_cast<WPARAM>(prompt()));
        if (code == CBN_SELCHANGE && target) {
            const std::string name = combo_choice(functions);
            if (!name.empty() && name != functions_prompt)
                insert_text(target, name, true);
        }
        // Comes after the choice has been read, because it moves the selection to the prompt.
        // Several of these notifications can follow one another, and the test for a missing prompt
        // keeps a second copy from being added.
        if ((code == CBN_SELCHANGE || code == CBN_KILLFOCUS || code == CBN_CLOSEUP) && prompt() < 0)
            SendMessage(functions, CB_SETCURSEL, static_cast<WPARAM>(combo_add(functions, functions_prompt)));
        return true;
    }
    case id_columns:
    case id_variables: {
        if (code != LBN_SELCHANGE || moved_by_keys(id, code))
            return true;
        const HWND list = item(id);
        std::string text = list_choice(list);
        // The text was read first, since clearing the selection would leave list_choice nothing to
        // return. The selection is cleared even when no field takes the text.
        SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(-1));
        if (text.empty() || !target)
            return true;
        if (id == id_columns) {
            text = delimited(scope_.session, text);
            std::string table = combo_choice(item(id_tables));
            // Under ByMode the table stays in front of the column just for the modes listed here;
            // for Update and Delete that also takes multi_table_dml. In other modes the bare
            // column is inserted. Any other qualifier keeps the table.
            if (qualifier == ColumnQualifier::ByMode) {
                const PdvCallerMode mode = scope_.mode;
                const bool several = mode == PdvCallerMode::DeclareCursor || mode == PdvCallerMode::NestedSelect
                    || mode == PdvCallerMode::Select || mode == PdvCallerMode::Query
                    || mode == PdvCallerMode::SingletonSelect || mode == PdvCallerMode::UnionMember
                    || mode == PdvCallerMode::CreateView
                    || ((mode == PdvCallerMode::Update || mode == PdvCallerMode::Delete)
                        && scope_.capabilities.multi_table_dml);
                if (!several)
                    table.clear();
            }
            if (!table.empty()) {
                // Owner and table are delimited separately, so that the dot stays a separator and
                // does not end up inside a quoted name. For "sales.orders" and column "id", with
                // nothing to quote, the text is "sales.orders.id", or "orders.id" when the owner
                // is dropped.
                const std::size_t dot = table.find('.');
                std::string qualified;
                if (dot == std::string::npos) {
                    qualified = delimited(scope_.session, table);
                } else {
                    const std::string owner = delimited(scope_.session, table.substr(0, dot));
                    const std::string bare = delimited(scope_.session, table.substr(dot + 1));
                    const bool drop_owner = qualifier == ColumnQualifier::ByMode
                        ? scope_.capabilities.owner_qualification
                        : scope_.capabilities.strip_owner;
                    qualified = drop_owner ? bare : owner + "." + bare;
                }
                text = qualified + "." + text;
            }
        }
        insert_text(target, text);
        return true;
    }
    default:
        return false;
    }
}

} // namespace kv::pdv_dialog
