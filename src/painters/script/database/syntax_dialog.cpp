// View Syntax and Procedure Syntax: the source of a view or stored procedure of the database, read
// from the catalog and pasted into the database administration sheet as a statement.
#include "painters/script/database/database_sheet.h"

#include "dbi/catalog.h"
#include "painters/kit/kit.h"
#include "painters/script/commands.h"
#include "platform/controls/edit.h"
#include "platform/controls/list_box.h"
#include "platform/gdi/objects.h"
#include "platform/kernel/text.h"
#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"

namespace kv {
namespace {

// Lets the user pick a view or procedure by name, shows its source and pastes that into the
// sheet's editor. The catalog list is read once, when the dialog opens, and show_source then
// fetches the text of the chosen name. One SyntaxDialog, on the stack of ps_syntax_dialog, carries
// the state and hangs on the window as a property. That property must be set before on_init runs,
// because the subclassed source pane looks up its former window procedure through it.
enum : int { id_source = 100, id_names = 101, id_label = 102, id_system = 103 };

// Only one of the two lists is filled, as `procedures` decides; the other stays empty.
struct SyntaxDialog {
    PsSheet* sheet = nullptr;
    bool procedures = false;
    DbiTableList views;
    std::vector<DbiProcedure> procedure_list;
    WNDPROC edit_procedure = nullptr;
};

SyntaxDialog& data_of(HWND dialog)
{
    return *from_lparam<SyntaxDialog>(KVC_PROPGET(dialog));
}

// Dereferences the connection unchecked: ps_syntax_dialog has made sure of it before the dialog
// opens.
DbiSession& session_of(const SyntaxDialog& data)
{
    return *data.sheet->context->connection;
}

// Serves as label and as key: show_source finds an entry by comparing this name with the list's
// text, so both must build it here. For userid "ann", owner "ANN" and name "orders" give "orders",
// owner "bob" gives "bob.orders".
std::string display_name(const DbiSession& session, const std::string& owner, const std::string& name)
{
    return owner.empty() || equals_ignoring_case(owner, session.userid) ? name : owner + "." + name;
}

// The source pane scrolls but takes no keys or clicks.
LRESULT read_only_edit(HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_LBUTTONDOWN:
        return 0;
    default:
        break;
    }
    const HWND dialog = GetParent(window);
    return CallWindowProc(data_of(dialog).edit_procedure, window, message, wParam, lParam);
}

void show_source(HWND dialog, SyntaxDialog& data)
{
    WaitCursor hourglass;
    DbiSession& session = session_of(data);
    const HWND list = GetDlgItem(dialog, id_names);
    const LRESULT at = SendMessage(list, LB_GETCURSEL);
    if (at == LB_ERR)
        return;
    const std::string chosen = list_text(list, static_cast<int>(at));
    std::string text;
    if (data.procedures) {
        for (const DbiProcedure& procedure : data.procedure_list)
            if (display_name(session, procedure.owner, procedure.name) == chosen)
                text = std::string(trim_right(DBI_PROCTEXT(session, procedure)));
    } else {
        for (DbiTableEntry& view : data.views) {
            if (display_name(session, view.owner, view.name) != chosen)
                continue;
            // The entry is held by reference, so columns loaded here stay in data.views and
            // choosing the view again needs no second load.
            if (view.columns.empty())
                DBI_TABLEEXPLODE(session, view, false);
            const std::string body(trim_right(DBI_VIEWTEXT(session, view.name, view.owner)));
            // On a database error the pane keeps the text it had.
            if (DBI_ERRORSQL(session))
                return;
            std::string columns;
            // The separator goes before each name but the first: id and name become "id,\r\nname".
            for (const DbiColumnBlock& column : view.columns)
                columns += (columns.empty() ? "" : ",\r\n") + column.name;
            text = "CREATE VIEW " + chosen + "\r\n( " + columns + " )\r\nAS " + body;
        }
    }
    if (DBI_ERRORSQL(session))
        return;
    SetDlgItemText(dialog, id_source, text);
}

void on_init(HWND dialog, SyntaxDialog& data)
{
    SYS_INIT_DIALOG(data.sheet->context, dialog);
    const HWND source = GetDlgItem(dialog, id_source);
    data.edit_procedure = subclass_window(source, read_only_edit);
    WaitCursor hourglass;
    DbiSession& session = session_of(data);
    const HWND list = GetDlgItem(dialog, id_names);
    ShowWindow(GetDlgItem(dialog, id_system), SW_HIDE);
    if (data.procedures) {
        SetWindowText(dialog, "Procedures");
        SetDlgItemText(dialog, id_label, "Select &Procedure:");
        data.procedure_list = DBI_PROCINFO(session);
        for (const DbiProcedure& procedure : data.procedure_list)
            list_add(list, display_name(session, procedure.owner, procedure.name));
    } else {
        data.views = DBI_DATABASELOAD(session);
        // Tables and system views stay in data.views; they are only left out of the list.
        for (const DbiTableEntry& entry : data.views)
            if (entry.is_view && !entry.is_system)
                list_add(list, display_name(session, entry.owner, entry.name));
    }
    // OK starts disabled, so with an empty list the dialog can only be cancelled.
    if (SendMessage(list, LB_GETCOUNT) > 0) {
        EnableWindow(GetDlgItem(dialog, IDOK), true);
        SendMessage(list, LB_SETCURSEL, 0);
        // LB_SETCURSEL sends no LBN_SELCHANGE, so the first source is shown by hand.
        show_source(dialog, data);
    }
}

// Line by line into the editor's selection; the statement ends with ";".
void paste(HWND dialog, SyntaxDialog& data)
{
    const HWND editor = data.sheet->editor;
    std::string text = GetDlgItemText(dialog, id_source);
    if (text.empty())
        return;
    SendMessage(editor, WM_SETREDRAW, 0);
    const std::vector<std::string_view> lines = split(text, '\n');
    for (std::size_t n = 0; n < lines.size(); ++n) {
        // Splitting at "\n" leaves a "\r" on the pieces; it is trimmed so that each line gets
        // exactly one "\r\n". "a\r\nb" goes in as "a\r\n" and "b;\r\n" when the sheet's terminator
        // is ";".
        std::string line(trim_right(lines[n], "\r"));
        if (n + 1 == lines.size())
            line += std::string(1, data.sheet->sql_terminator);
        line += "\r\n";
        // The first insertion replaces the user's selection and leaves the caret behind it, where
        // the next line goes.
        edit_replace_selection(editor, line);
    }
    SendMessage(editor, WM_SETREDRAW, 1);
    // Switching redraw on again paints nothing by itself.
    InvalidateRect(editor, nullptr, true);
}

LRESULT syntax_dialog(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        KVC_PROPSET(dialog, lParam);
        on_init(dialog, *from_lparam<SyntaxDialog>(lParam));
        return 0;
    case WM_COMMAND: {
        SyntaxDialog& data = data_of(dialog);
        if (wParam == id_names && HIWORD(lParam) == LBN_SELCHANGE)
            show_source(dialog, data);
        else if ((wParam == id_names && HIWORD(lParam) == LBN_DBLCLK) || wParam == IDOK) {
            // A double-click pastes what the pane holds, which its first click has already filled
            // by LBN_SELCHANGE.
            paste(dialog, data);
            EndDialog(dialog, 0);
        } else if (wParam == IDCANCEL)
            EndDialog(dialog, 0);
        return 1;
    }
    case WM_NCDESTROY:
        KVC_PROPRELEASE(dialog, message);
        return 0;
    }
    return 0;
}

} // namespace

void ps_syntax_dialog(PsSheet& sheet, bool procedures)
{
    if (!sheet.context->connection || !sheet.context->connection->connection) {
        MessageBeep();
        return;
    }
    using namespace dlg;
    // Worded for views; on_init changes the title and label for procedures.
    const DialogTemplate dialog{"Views",
        with_buttons(
            column(
                {captioned(label("Select &View:").named(id_label), list(id_names).with(LBS_NOTIFY).width(40).lines(6)),
                    check(id_system, "&Show system procedures"),
                    captioned("Syn&tax:", text_area(id_source).with(WS_VSCROLL | WS_HSCROLL).width(60).lines(10))}),
            {ok().disabled(), cancel()})};
    // May live on the stack because the dialog is modal: the call below returns after it has
    // closed.
    SyntaxDialog data{&sheet, procedures, {}, {}, nullptr};
    KVC_DIALOGBOXPARAM(dialog, sheet.sheet, syntax_dialog, to_lparam(&data));
}

} // namespace kv
