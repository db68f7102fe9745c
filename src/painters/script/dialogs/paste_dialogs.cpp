// Paste Statement and Paste Function, and the selection of the first argument after a paste.
// Statements travel through the clipboard and stay there afterwards.
#include "painters/script/dialogs/object_dialogs.h"

#include "objmgr/class_queries.h"
#include "objmgr/global_search.h"
#include "painters/kit/kit.h"
#include "painters/script/editor/script_editor.h"
#include "painters/script/routines/event_scripts.h"
#include "platform/controls/edit.h"
#include "platform/controls/list_box.h"
#include "platform/user/clipboard.h"
#include "platform/user/control_messages.h"
#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/system.h"
#include "platform/user/window.h"
#include "typedefs/builtins.h"

#include <algorithm>

namespace kv {
namespace {

// Inserts a chosen statement or function call at the caret of the script editor, and selects
// arguments to be typed over. ps_paste_statement maps the dialog's result, a radio button id,
// through the statements table to a skeleton and the placeholder to select; ps_paste_function
// inserts the name that its dialog left in the FunctionChoice. Both dialogs get their choice
// structure through lParam and keep it as a window property until WM_NCDESTROY. The last statement
// is remembered in a variable shared by all sheets, the kind of function in the sheet itself.
struct Statement {
    int id;
    std::string_view button;
    std::string_view skeleton;
    int offset; // of the placeholder that is selected after pasting
    int length;
};

// offset and length count characters, a line end as two. In Do Loop Until the placeholder follows
// DO with its line end (4), a tab (1), the statement block (16), a line end (2) and LOOP UNTIL
// with its blank (11), which makes 34. The ids must run in table order without a gap, because
// statement_template walks them by range and CheckRadioButton is given the first and the last.
constexpr Statement statements[] = {
    {4642, "&If Then", "IF <condition> THEN\r\n\t<action>\r\nEND IF\r\n", 3, 11},
    {4643, "If Then &Else", "IF <condition> THEN\r\n\t<action1>\r\nELSE\r\n\t<action2>\r\nEND IF\r\n", 3, 11},
    {4644, "If Then E&lseIf",
        "IF <condition1> THEN\r\n\t<action1>\r\nELSEIF <condition2> THEN\r\n\t<action2>\r\nEND IF\r\n", 3, 12},
    {4645, "If Then El&seIf Else",
        "IF <condition1> THEN\r\n\t<action1>\r\nELSEIF <condition2> THEN\r\n\t<action2>\r\nELSE\r\n\t<action3>\r\nEND "
        "IF\r\n",
        3, 12},
    {4646, "&Do Until", "DO UNTIL <condition>\r\n\t<statementblock>\r\nLOOP\r\n", 9, 11},
    {4647, "D&o While", "DO WHILE <condition>\r\n\t<statementblock>\r\nLOOP\r\n", 9, 11},
    {4648, "Do Loop &Until", "DO\r\n\t<statementblock>\r\nLOOP UNTIL <condition>\r\n", 34, 11},
    {4649, "Do Loop &While", "DO\r\n\t<statementblock>\r\nLOOP WHILE <condition>\r\n", 34, 11},
    {4650, "&For Next", "FOR <varname>=<start> TO <end>\r\n\t<statementblock>\r\nNEXT\r\n", 4, 9},
    {4651, "For &Next Step", "FOR <varname>=<start> TO <end> STEP <increment>\r\n\t<statementblock>\r\nNEXT\r\n", 4, 9},
    {4652, "&Choose Case", "CHOOSE CASE <expression>\r\n\tCASE <item>\r\n\t\t<statementblock>\r\nEND CHOOSE\r\n", 12,
        12},
    {4653, "Choose C&ase Else",
        "CHOOSE CASE <expression>\r\n\tCASE <item>\r\n\t\t<statementblock>\r\n\tCASE ELSE\r\n\t\t<statementblock>\r\nEND "
        "CHOOSE\r\n",
        12, 12},
};

enum : int { id_functions = 100, id_built_in = 101, id_user_defined = 102, id_external = 103 };

// The statement chosen last is offered first in every sheet, while the library is loaded.
int remembered_statement = 0;

struct StatementChoice {
    int chosen = 0;
};

struct FunctionChoice {
    PsSheet* sheet = nullptr;
    std::string name;
};

// Null for an id that is not in the table, which is how OK without a choice (0) and Cancel (2) end
// up pasting nothing.
const Statement* statement(int id)
{
    const auto found = std::ranges::find(statements, id, &Statement::id);
    return found == std::end(statements) ? nullptr : found;
}

LRESULT statement_dialog(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        KVC_PROPSET(dialog, lParam);
        if (const int chosen = from_lparam<StatementChoice>(lParam)->chosen)
            CheckRadioButton(dialog, statements[0].id, statements[std::size(statements) - 1].id, chosen);
        return 1;
    case WM_COMMAND: {
        auto& choice = *from_lparam<StatementChoice>(KVC_PROPGET(dialog));
        if (statement(static_cast<int>(wParam))) {
            choice.chosen = static_cast<int>(wParam);
            // The range covers all four group boxes, so choosing in one clears the radio button in
            // another.
            CheckRadioButton(dialog, statements[0].id, statements[std::size(statements) - 1].id, choice.chosen);
        } else if (wParam == IDOK) {
            EndDialog(dialog, choice.chosen);
        } else if (wParam == IDCANCEL) {
            EndDialog(dialog, 2);
        }
        return 1;
    }
    case WM_NCDESTROY:
        KVC_PROPRELEASE(dialog, message);
        return 0;
    }
    return 0;
}

void fill_functions(HWND dialog, FunctionChoice& choice, int type)
{
    PsSheet& sheet = *choice.sheet;
    CheckRadioButton(dialog, id_built_in, id_external, type);
    // Remembered as soon as it is shown, so the sheet's next dialog opens on the same kind even if
    // this one is cancelled.
    sheet.paste_function_type = type;
    const HWND list = GetDlgItem(dialog, id_functions);
    SendMessage(list, WM_SETREDRAW, 0);
    SendMessage(list, LB_RESETCONTENT);
    std::vector<std::string> names;
    if (type == id_built_in) {
        for (int number = 0; number < FN_SYSFUNCCOUNT(); ++number)
            names.emplace_back(FN_SYSFUNCNAME(number));
    } else {
        ObContext& context = *sheet.context->ob_context;
        names = type == id_user_defined ? OB_GET_OBJNAMES_OF_CLASS(context, class_function)
                                        : OB_GET_DLL_FUNC_NAMES(context);
    }
    // Empty names are skipped, and the exact search, which ignores case, keeps a name from being
    // listed twice.
    for (const std::string& name : names)
        if (!name.empty()
            && SendMessage(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), to_lparam(name.c_str())) < 0)
            list_add(list, name);
    // An empty list gets neither selection nor focus, and OK then just beeps.
    if (SendMessage(list, LB_GETCOUNT) > 0) {
        SendMessage(list, LB_SETCURSEL, 0);
        SetFocus(list);
    }
    SendMessage(list, WM_SETREDRAW, 1);
    InvalidateRect(list, nullptr, true);
}

LRESULT function_dialog(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        KVC_PROPSET(dialog, lParam);
        auto& choice = *from_lparam<FunctionChoice>(lParam);
        const int type = choice.sheet->paste_function_type ? choice.sheet->paste_function_type : id_built_in;
        fill_functions(dialog, choice, type);
        SYS_INIT_DIALOG(choice.sheet->context, dialog);
        return 0;
    }
    case WM_COMMAND: {
        auto& choice = *from_lparam<FunctionChoice>(KVC_PROPGET(dialog));
        const int id = static_cast<int>(wParam);
        if (id >= id_built_in && id <= id_external) {
            fill_functions(dialog, choice, id);
        } else if (id == IDOK || (id == id_functions && HIWORD(lParam) == LBN_DBLCLK)) {
            const HWND list = GetDlgItem(dialog, id_functions);
            const LRESULT chosen = SendMessage(list, LB_GETCURSEL);
            if (chosen < 0) {
                MessageBeep();
            } else {
                choice.name = list_text(list, static_cast<int>(chosen));
                EndDialog(dialog, 1);
            }
        } else if (id == IDCANCEL) {
            EndDialog(dialog, 2);
        }
        return 1;
    }
    case WM_NCDESTROY:
        KVC_PROPRELEASE(dialog, message);
        return 0;
    }
    return 0;
}

DialogTemplate statement_template()
{
    using namespace dlg;
    const auto radios = [](int first, int last) {
        Items items;
        for (int id = first; id <= last; ++id)
            items.push_back(radio(id, std::string(statement(id)->button)));
        // WS_GROUP on the first button of each box keeps the arrow keys within that box. The range
        // must not be empty, or there would be no front item.
        items.front() = items.front().with(WS_GROUP);
        return column(items);
    };
    return {"Paste Statement",
        with_buttons(row({column({group("If...Then:", radios(4642, 4645)), group("Choose Case:", radios(4652, 4653))}),
                         column({group("Do...Loop:", radios(4646, 4649)), group("For...Next:", radios(4650, 4651))})}),
            {ok(), cancel()})};
}

DialogTemplate function_template()
{
    using namespace dlg;
    // LBS_NOTIFY is what makes the list report the double click that function_dialog treats as OK.
    return {"Paste Function",
        with_buttons(row({list(id_functions).with(LBS_SORT | LBS_NOTIFY).width(30).lines(12),
                         group("Type",
                             column({radio(id_built_in, "&Built-in").with(WS_GROUP),
                                 radio(id_user_defined, "&User-defined"), radio(id_external, "&External")}))}),
            {ok(), cancel()})};
}

} // namespace

void ps_paste_statement(PsSheet& sheet)
{
    StatementChoice choice{remembered_statement};
    const int id = KVC_DIALOGBOXPARAM(statement_template(), sheet.sheet, statement_dialog, to_lparam(&choice));
    // Taken before the result is looked at, so a button chosen before Cancel is offered next time
    // too.
    remembered_statement = choice.chosen;
    const Statement* chosen = statement(id);
    if (!chosen)
        return;
    set_clipboard_text(chosen->skeleton);
    // Read before the paste, which replaces the selection and moves the caret. With start 120, Do
    // Loop Until then selects 154 to 165.
    const int start = edit_selection(sheet.editor).start;
    SendMessage(sheet.editor, WM_PASTE);
    ps_editor_select(sheet.editor, start + chosen->offset, start + chosen->offset + chosen->length);
    ps_set_modified(sheet, true);
}

void ps_paste_function(PsSheet& sheet)
{
    FunctionChoice choice{&sheet, {}};
    if (KVC_DIALOGBOXPARAM(function_template(), sheet.sheet, function_dialog, to_lparam(&choice)) != 1)
        return;
    edit_replace_selection(sheet.editor, choice.name + " ()");
    // The selection now ends behind the closing parenthesis, so one less puts the caret between
    // the two: Abs () inserted at 10 ends at 16, and the caret goes to 15.
    const int caret = edit_selection(sheet.editor).end - 1;
    ps_editor_select(sheet.editor, caret, caret);
    ps_set_modified(sheet, true);
}

// Expects the caret right behind a closing bracket or parenthesis and does nothing behind another
// character.
void ps_select_first_argument(PsSheet& sheet)
{
    const std::string text = ps_editor_text(sheet);
    const int caret = edit_selection(sheet.editor).start;
    if (caret < 1 || caret > static_cast<int>(text.size()))
        return;
    const char closing = text[caret - 1];
    if (closing != ']' && closing != ')')
        return;
    const char opening = closing == ']' ? '[' : '(';
    int start = caret - 1;
    // Takes the nearest opening character to the left, without counting nested pairs. If none is
    // found, start stays on the closing one.
    for (int at = caret - 2; at >= 1; --at)
        if (text[at] == opening) {
            start = at + 1;
            break;
        }
    const int end = caret - 1;
    if (closing == ']') {
        // Empty brackets just get the caret between them.
        if (text[start] == ']') {
            ps_editor_select(sheet.editor, start, start);
            return;
        }
        int stop = start;
        // For a[x,y] with the caret at 6, start is 2 and stop ends at 3, so x is selected.
        while (stop < end && text[stop] != ',')
            ++stop;
        ps_editor_select(sheet.editor, start, stop);
        return;
    }
    // A pair that holds nothing or a single blank has no argument, and the caret stays where it
    // is.
    if (end - start < 2)
        return;
    ++start;
    // A type and its name are selected together. In f ( integer n, string s ) start is 4; the
    // first loop stops at the blank at 11, the step moves to 12, and the last loop ends at the
    // comma at 13, which selects integer n.
    int stop = start;
    while (stop < end && text[stop] != ' ')
        ++stop;
    if (stop < end)
        ++stop;
    if (stop < end && text[stop] == ')') {
        ps_editor_select(sheet.editor, start, stop);
        return;
    }
    while (stop < end && text[stop] != ',' && text[stop] != ' ' && text[stop] != ')')
        ++stop;
    ps_editor_select(sheet.editor, start, stop);
}

} // namespace kv
