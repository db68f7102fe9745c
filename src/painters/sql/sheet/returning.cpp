// Returning the statement to the painter that asked for it: checked as that caller needs it, written as
// SQL (or, for a Gridform's data source, as KVSELECT text), and sent with sysm_link_result. A view is first
// created in the database, or only written to the activity log, and recorded in the catalogue.
//
// The catalogue rows of a view are written in one transaction where the DBMS takes one; a failure rolls
// it back, so the shared connection never carries half of them into the next commit.
#include "painters/sql/sheet/painter.h"

#include "dbi/catalog.h"
#include "dbi/requests.h"
#include "dbi/session.h"
#include "dbi/statements.h"
#include "frame/messages.h"
#include "frame/services.h"
#include "gf/definition/generate.h"
#include "painters/kit/kit.h"
#include "painters/shared/activity_log.h"
#include "painters/shared/format_checks.h"
#include "painters/sql/kvselect_text.h"
#include "painters/sql/sheet/strings.h"
#include "platform/controls/edit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/font.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text_out.h"
#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "platform/user/paint.h"
#include "platform/user/system.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"

#include <algorithm>

namespace kv {
namespace {

using enum PdvCallerMode;

constexpr int id_name = 4304;
constexpr int id_log_only = 4302;
constexpr int id_help = 4397;

// Decides two things for the return: whether check_data_source runs before anything is sent, and
// whether statement_text hands back KVSELECT text or the typed text instead of generated SQL. Any
// mode other than Select answers false, whatever the caller kind.
bool for_gridform(const PdvPainterRecord& painter)
{
    return painter.mode == Select && (painter.caller_kind == 0 || painter.caller_kind == 1027);
}

// Shows the error text the session still holds. Nothing appears without a session or when its last
// result is OK, so the result must not be reset between the failure and this call.
void show_session_error(PdvPainterRecord& painter)
{
    DbiSession* session = painter.session();
    if (session && session->result != DBI_RESULT_OK)
        pdv_message_box(painter, 0, MB_OK | MB_ICONEXCLAMATION, session->errtext);
}

// Create and Log Only start disabled. The dialog procedure enables them once the name field has
// text, or at once for a procedure, whose buttons do not depend on the name.
DialogTemplate exit_box_template()
{
    using namespace dlg;
    return {"Save View Definition",
        with_buttons(captioned("&Name:", edit(id_name).width(30)),
            {default_button(IDOK, "Create").disabled(), button(id_log_only, "&Log Only").disabled(), cancel(),
                button(id_help, "&Help")})};
}

// Runs the name dialog for views, cursors and procedures. The ID given to EndDialog is the answer
// pdv_exit_box returns: IDOK, id_log_only or IDCANCEL. An accepted name is left in the painter's
// record, where create_view later reads it.
LRESULT exit_box(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
{
    // WM_INITDIALOG brings the painter in lParam; later messages find it in the window property. A
    // message that arrives before the property is set gets a null painter, which is harmless as
    // long as the default branch does not use it.
    auto* painter = from_lparam<PdvPainterRecord>(message == WM_INITDIALOG ? lParam : GetProp(dialog, "KVDATA030"));
    switch (message) {
    case WM_INITDIALOG: {
        // The property must be set before the fields are filled: setting the name below sends
        // EN_CHANGE back into this procedure, and that branch reads the painter through the
        // property.
        SetProp(dialog, "KVDATA030", lParam);
        if (painter->mode == DeclareCursor)
            SetWindowText(dialog, LoadString(pdv_module(), 4406));
        else if (painter->mode == DeclareProcedure)
            SetWindowText(dialog, LoadString(pdv_module(), 4487));
        // Cursors and procedures get 40 characters. A view gets the DBMS's own limit when one is
        // known, so longest_name 30 gives 30, while 0 means no answer and falls back to 128.
        const int limit = painter->mode == DeclareCursor || painter->mode == DeclareProcedure ? 40
            : painter->dbms.longest_name > 0 ? painter->dbms.longest_name
                                             : 128;
        SendDlgItemMessage(dialog, id_name, EM_LIMITTEXT, static_cast<WPARAM>(limit));
        // For a procedure the box asks a Yes or No question, so both buttons are usable even with
        // an empty name, and the EN_CHANGE branch leaves them alone in this mode.
        if (painter->mode == DeclareProcedure) {
            SetDlgItemText(dialog, IDOK, "Yes");
            SetDlgItemText(dialog, id_log_only, "No");
            EnableWindow(GetDlgItem(dialog, IDOK), true);
            EnableWindow(GetDlgItem(dialog, id_log_only), true);
        } else if (painter->mode != CreateView) {
            ShowWindow(GetDlgItem(dialog, id_log_only), SW_HIDE);
            SetDlgItemText(dialog, IDOK, "OK");
        }
        // The untitled placeholder is not offered as a name: the field stays empty and the buttons
        // stay disabled. A real name fills the field, and the EN_CHANGE that follows enables them.
        if (painter->name != LoadString(pdv_module(), pdv_str_untitled))
            SetDlgItemText(dialog, id_name, painter->name);
        SYS_INIT_DIALOG(painter->context, dialog);
        return 1;
    }
    case WM_COMMAND: {
        const int id = static_cast<int>(wParam & 0xFFFF);
        if (id == id_name && HIWORD(lParam) == EN_CHANGE) {
            // Blanks count as typed here, so a name of spaces enables the buttons; where the name
            // is checked, it is refused after IDOK trims it.
            const bool typed = !GetDlgItemText(dialog, id_name).empty();
            if (painter->mode != DeclareProcedure) {
                EnableWindow(GetDlgItem(dialog, IDOK), typed);
                EnableWindow(GetDlgItem(dialog, id_log_only), typed);
            }
            return 1;
        }
        if (id == IDOK || id == id_log_only) {
            // No for a procedure ends the dialog without reading the field, so the painter keeps
            // its earlier name and title.
            if (painter->mode == DeclareProcedure && id == id_log_only) {
                EndDialog(dialog, id_log_only);
                return 1;
            }
            std::string name = GetDlgItemText(dialog, id_name);
            // Without owner_strip, trailing blanks go first and then the DBMS judges the rest:
            // "totals  " is checked as "totals", and a name of blanks becomes empty and is
            // refused. With no session any nonempty name passes. With owner_strip the name is
            // taken exactly as typed.
            if (!painter->dbms.owner_strip) {
                while (name.ends_with(' '))
                    name.pop_back();
                DbiSession* session = painter->session();
                bool valid = !name.empty();
                if (valid && session) {
                    valid = dbi_send<DBI_REQ_CHECK_IDENTIFIER>(*session, name);
                    // The check's result is cleared so that a refused name does not linger as a
                    // session error that show_session_error would report later.
                    session->result = DBI_RESULT_OK;
                }
                // A refused name leaves the dialog open with the focus back in the field; the
                // painter's name and title are still the old ones.
                if (!valid) {
                    pdv_message_box(*painter, pdv_str_invalid_name, MB_OK | MB_ICONEXCLAMATION);
                    SetFocus(GetDlgItem(dialog, id_name));
                    return 1;
                }
            }
            painter->name = name;
            pdv_set_title(*painter);
            EndDialog(dialog, id);
            return 1;
        }
        if (id == IDCANCEL) {
            EndDialog(dialog, IDCANCEL);
            return 1;
        }
        if (id == id_help) {
            KV_HelpForDialog(painter->context, pdv_module(),
                painter->mode == DeclareCursor          ? 4578
                    : painter->mode == DeclareProcedure ? 4579
                                                        : 4566);
            return 1;
        }
        return 0;
    }
    // The property is the dialog's own entry and has to be removed before the window is gone. It
    // holds a plain pointer, so the painter itself is not affected.
    case WM_DESTROY:
        RemoveProp(dialog, "KVDATA030");
        return 1;
    default:
        return 0;
    }
}

// Folds the case of the text but not of the word, so the word must be given in lower case. The
// callers' words end in a blank: "INSERT INTO t" matches "insert ", while "inserted" does not.
bool starts_with_word(std::string_view text, std::string_view word)
{
    return text.size() >= word.size() && std::ranges::equal(text.substr(0, word.size()), word, [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == b;
    });
}

// A Gridform's data source must be a SELECT that the database can prepare, using the arguments it names.
PdvReturnAnswer check_data_source(PdvPainterRecord& painter)
{
    std::string text;
    if (painter.syntax_mode) {
        text = pdv_editor_text(painter);
        if (text.empty())
            return PdvReturnAnswer::leave;
        const auto start = text.find_first_not_of(" \t\r\n");
        // Leading blanks and line ends are skipped so that they cannot hide the first word. Text
        // made of nothing else gives an empty body, which the length test refuses.
        const std::string_view body =
            start == std::string::npos ? std::string_view() : std::string_view(text).substr(start);
        // Six characters is the length of "select" alone, so a body that short cannot name any
        // column. Longer text is refused by its first word.
        const bool refused = body.size() <= 6
            || std::ranges::any_of(std::initializer_list<std::string_view>{"insert ", "delete ", "update ", "create ",
                                       "execute ", "drop "},
                [&](std::string_view word) { return starts_with_word(body, word); });
        if (refused) {
            if (pdv_message_box(painter, pdv_str_not_a_select, MB_YESNO | MB_ICONQUESTION) == IDYES)
                return PdvReturnAnswer::stay;
            painter.no_result = true;
            return PdvReturnAnswer::leave;
        }
    } else {
        if (!painter.statement || painter.statement->selection.empty()) {
            if (pdv_message_box(painter, pdv_str_columns_required, MB_YESNO | MB_ICONQUESTION) == IDYES)
                return PdvReturnAnswer::stay;
            painter.no_result = true;
            return PdvReturnAnswer::leave;
        }
        text = pdv_generate_sql(painter);
    }
    DbiSession* session = painter.session();
    // Without a connection nothing can be prepared, so the statement goes on unchecked.
    if (!session)
        return PdvReturnAnswer::sent;
    // This condensed copy serves the checks alone. What the caller receives is built again by
    // statement_text.
    PDV_UTILITYCONDENSESYNTAX(text, true);
    int unused = -1;
    const DbiArgumentList arguments = painter.arguments.value_or(DbiArgumentList{});
    // No text back means that the statement names an argument that is not defined. Otherwise
    // `unused` holds the index of a defined argument that the statement does not name, or stays
    // -1.
    const GfText prepared = GFDEFAULTARGS(text, *session, arguments, &unused);
    if (!prepared) {
        pdv_message_box(painter, pdv_str_undefined_argument, MB_OK | MB_ICONEXCLAMATION);
        return PdvReturnAnswer::stay;
    }
    // An unused argument is a question, not an error: No returns to the painter, and any other
    // answer goes on to the prepare. The range test guards the index into the list.
    if (unused >= 0 && unused < static_cast<int>(arguments.size())) {
        const std::string question = sys_format_text(LoadString(pdv_module(), pdv_str_unreferenced_argument),
            {arguments[static_cast<std::size_t>(unused)].name});
        if (pdv_message_box(painter, 0, MB_YESNO | MB_ICONQUESTION, question) == IDNO)
            return PdvReturnAnswer::stay;
    }
    DBI_PREPARE(*session, *prepared, DbiPrepareMode::Open);
    PdvReturnAnswer answer = PdvReturnAnswer::sent;
    if (session->result != DBI_RESULT_OK) {
        // The question copies the session's error text before DBI_CANCEL runs, since a later call
        // on the session may replace it.
        const std::string question = session->errtext + LoadString(pdv_module(), pdv_str_correct_errors);
        if (pdv_message_box(painter, 0, MB_YESNO | MB_ICONQUESTION, question) == IDYES) {
            answer = PdvReturnAnswer::stay;
        } else {
            painter.no_result = true;
            answer = PdvReturnAnswer::leave;
        }
    }
    // Reached after a failed prepare as well as a good one, so the shared session is not left with
    // this trial statement open.
    DBI_CANCEL(*session);
    return answer;
}

// Measures the text in pieces of 120 bytes, not by its line ends: 250 bytes are measured as 120,
// 120 and 10. Trailing blanks of a piece do not count, and the width of one "X" is added as a
// margin. Empty text gives 0.
int widest_line(PdvPainterRecord& painter, std::string_view text)
{
    const HDC dc = GetDC(painter.sheet);
    const HFONT old = SelectObject(dc, painter.font);
    const int character = GetTextExtent(dc, "X").cx;
    int widest = 0;
    for (std::size_t at = 0; at < text.size(); at += 120) {
        std::string_view piece = text.substr(at, 120);
        while (piece.ends_with(' '))
            piece.remove_suffix(1);
        widest = std::max(widest, GetTextExtent(dc, piece).cx + character);
    }
    // The old font goes back before the DC is released, because the painter's font must not stay
    // selected in it.
    SelectObject(dc, old);
    ReleaseDC(painter.sheet, dc);
    return widest;
}

// Records the created view in the catalogue tables, as the database painter shows tables.
void catalogue_view(PdvPainterRecord& painter, bool log_only, const std::string& log_file, int& width)
{
    DbiSession& session = *painter.session();
    if (session.catalog_unavailable || painter.statement->tables.empty())
        return;
    DbiTableEntry view;
    const PdvTable& base = *painter.statement->tables.front();
    std::string owner = session.userid;
    std::string table = base.own_name();
    // A qualified name is split at its first dot: "sales.orders" gives owner "sales" and table
    // "orders". Without a dot the signed-on user is taken as the owner.
    if (const auto dot = table.find('.'); dot != std::string::npos) {
        owner = table.substr(0, dot);
        table = table.substr(dot + 1);
    }
    // The view takes its fonts from the first table of the statement. When that table is not
    // found, they keep their defaults.
    if (DbiTableList found = DBI_TABLELOAD(session, table, owner); !found.empty()) {
        view.data_font = found.front().data_font;
        view.heading_font = found.front().heading_font;
        view.label_font = found.front().label_font;
        view.attributes_loaded = found.front().attributes_loaded;
    }
    view.name = painter.name;
    view.owner = session.userid;
    view.is_view = true;
    int position = 0;
    for (const PdvColumn* column : painter.statement->selection) {
        // Counted before any column is skipped, so each number is the column's place in the view.
        // With a computed column second of three, the recorded columns are numbered 1 and 3.
        ++position;
        if (column->kind != PdvColumnKind::Table || !column->table)
            continue;
        DbiTableList described = DBI_TABLELOAD(session, column->table->own_name(), column->table->owner);
        if (described.empty())
            continue;
        DBI_TABLEEXPLODE(session, described.front(), false);
        const auto found = std::ranges::find(described.front().columns, column->name, &DbiColumnBlock::name);
        if (found == described.front().columns.end())
            continue;
        DbiColumnBlock block = *found;
        block.number = position;
        // The view shows the column under its alias, so the catalogue has to record that name and
        // not the base table's.
        if (!column->alias.empty())
            block.name = column->alias;
        view.columns.push_back(std::move(block));
    }
    // The request leaves its statements in the session's syntax list instead of a result of its
    // own, so the list must be empty beforehand, or older statements would be run with these.
    session.syntax_list.clear();
    session.syntax_window = painter.sheet;
    if (!dbi_send_table(session, DBI_REQ_SAVE_TABLE_ATTRIBUTES, view)) {
        const std::string message = session.errtext;
        DBI_DELETESYNTAXLIST(session);
        pdv_message_box(painter, 0, MB_OK | MB_ICONEXCLAMATION, message);
        return;
    }
    width = std::max(width, session.syntax_width);
    // The statements are moved out before the list is deleted; from here on they belong to this
    // function.
    std::vector<std::string> statements = std::move(session.syntax_list);
    DBI_DELETESYNTAXLIST(session);
    if (log_only) {
        for (const std::string& statement : statements)
            PDX_WRITELOGFILE(statement, log_file);
        return;
    }
    // Start, commit and rollback are all tied to this one answer. When it is 0, none of the three
    // is called.
    const bool transaction = dbi_ask(session, DBI_REQ_MANUAL_COMMIT) != 0;
    if (transaction)
        DBI_STARTTRAN(session);
    bool failed = false;
    for (const std::string& statement : statements) {
        // The squeezed text is what the database runs; the log gets the statement as it was
        // generated.
        const std::string squeezed = PDX_SQUISHSYNTAX(statement).value_or(statement);
        if (DBI_STEP(session, squeezed)) {
            failed = true;
            break;
        }
    }
    if (failed) {
        // Half the rows must not stay on the shared connection for whoever commits next.
        const std::string message = session.errtext;
        if (transaction)
            DBI_ROLLBACK(session);
        pdv_message_box(painter, 0, MB_OK | MB_ICONEXCLAMATION, message);
        return;
    }
    if (transaction)
        DBI_COMMIT(session);
    // Logged after the loop has succeeded, so a failed run leaves none of these statements in the
    // log.
    if (!log_file.empty())
        for (const std::string& statement : statements)
            PDX_WRITELOGFILE(statement, log_file);
}

// The view is created (unless only logged); the text that goes back is its name.
bool create_view(PdvPainterRecord& painter, bool log_only, std::string& text, std::string& log_file, int& width)
{
    DbiSession& session = *painter.session();
    std::string view_text = text;
    if (dbi_ask(session, DBI_REQ_OPTION_100) != 0) {
        // DBI_STEP and DBI_COMMAND answer true when the statement failed.
        if (!log_only && DBI_STEP(session, view_text)) {
            show_session_error(painter);
            return false;
        }
    } else {
        PDV_UTILITYCONDENSESYNTAX(view_text, true);
        if (!log_only) {
            const bool failed = dbi_ask(session, DBI_REQ_MANUAL_COMMIT) != 0 ? DBI_COMMAND(session, view_text)
                                                                             : DBI_STEP(session, view_text);
            if (failed) {
                show_session_error(painter);
                return false;
            }
        }
    }
    // The request's log file wins, even when the view is also created. Without one, a file is made
    // for Log Only; otherwise the name stays empty and nothing is logged.
    if (painter.request && !painter.request->log_file.empty())
        log_file = painter.request->log_file;
    else if (log_only)
        log_file = PDX_CREATELOGFILE().value_or("");
    if (!log_file.empty())
        PDX_WRITELOGFILE(view_text, log_file);
    width = widest_line(painter, view_text);
    catalogue_view(painter, log_only, log_file, width);
    text = painter.name;
    return true;
}

// The statement as the caller takes it; nothing when there is none, or it may not go yet.
std::optional<std::string> statement_text(PdvPainterRecord& painter)
{
    if (painter.mode == FetchCursor || painter.mode == SingletonSelect || painter.mode == FetchProcedure) {
        // An empty selection passes this test, since there is no column without a variable.
        const bool all = std::ranges::all_of(
            painter.statement->selection, [](const PdvColumn* column) { return !column->into_variable.empty(); });
        if (!all) {
            pdv_message_box(painter, 0, MB_OK | MB_ICONEXCLAMATION, "Each selected column requires an into variable.");
            // Posted, not sent, so the Into command runs after this return has been given up and
            // its callers have unwound.
            if (painter.mode != SingletonSelect)
                PostMessage(painter.sheet, WM_COMMAND, pdv_cmd_into);
            return std::nullopt;
        }
    }
    if (painter.mode == FetchCursor || painter.mode == FetchProcedure)
        std::erase_if(
            painter.statement->selection, [](const PdvColumn* column) { return column->into_variable.empty(); });
    if (!for_gridform(painter)) {
        std::string sql = pdv_generate_sql(painter);
        return sql.empty() ? std::nullopt : std::optional(sql);
    }
    if (painter.syntax_mode) {
        std::string typed = pdv_editor_text(painter);
        return typed.empty() ? std::nullopt : std::optional(typed);
    }
    return pdv_write_kvselect(*painter.statement, painter.arguments ? &*painter.arguments : nullptr);
}

} // namespace

int pdv_exit_box(PdvPainterRecord& painter)
{
    return KVC_DIALOGBOXPARAM(exit_box_template(), painter.sheet, exit_box, to_lparam(&painter));
}

// `answer` is the button from pdv_exit_box and matters for a view alone. After stay the painter
// remains open for more work; sent is also the answer when there is no caller to send to.
PdvReturnAnswer pdv_return_statement(PdvPainterRecord& painter, int answer)
{
    if (!painter.caller)
        return PdvReturnAnswer::sent;
    // These modes hand their statement to the painter that opened them, so they skip the data
    // source check and the text result below.
    if (painter.mode == NestedSelect || painter.mode == UnionMember
        || (painter.mode == Select && painter.caller_kind == static_cast<int>(Insert)))
        return pdv_return_to_opener(painter);
    if (for_gridform(painter)) {
        const PdvReturnAnswer checked = check_data_source(painter);
        if (checked != PdvReturnAnswer::sent)
            return checked;
    }
    WaitCursor wait;
    std::optional<std::string> text = statement_text(painter);
    if (!text)
        return PdvReturnAnswer::stay;
    PdvTextResult result;
    const bool log_only = answer == id_log_only;
    using enum PdvCallerMode;
    // The range test relies on the order of the PdvCallerMode values between DeclareCursor and
    // Delete. CreateView lies outside the script rule because its text becomes the view's name.
    const bool to_script = (painter.mode >= DeclareCursor && painter.mode <= Delete && painter.mode != CreateView)
        || painter.mode == DeclareProcedure || painter.mode == FetchProcedure || painter.caller_kind == 1016;
    // The byte before the last carriage return is overwritten, so the length stays the same: a
    // statement ending in blank, CR, LF then ends in ";", CR, LF. Text without a carriage return
    // is left as it is.
    if (to_script) {
        // A statement pasted into a script ends with ";" before its last line end.
        if (const auto cr = text->rfind('\r'); cr != std::string::npos && cr > 0)
            (*text)[cr - 1] = ';';
    } else if (painter.mode == Select) {
        PDV_UTILITYCONDENSESYNTAX(*text, true);
    }
    // For a view `statement` stays empty. The name is given when the view was really created;
    // after Log Only the caller gets the log file and no view name.
    if (painter.mode == CreateView) {
        if (!painter.session() || !create_view(painter, log_only, *text, result.log_file, result.widest_line))
            return PdvReturnAnswer::stay;
        if (!log_only)
            result.view_name = *text;
    } else {
        result.statement = *text;
    }
    result.arguments = painter.arguments;
    result.changes = {painter.changes.statement, painter.changes.options, painter.changes.dialogs,
        painter.changes.closed_for_gridform};
    const HWND sheet = painter.sheet;
    const HWND caller = painter.caller;
    // The send is synchronous and `result` lives on this stack, so the caller must copy what it
    // wants to keep before it returns. The painter's record is not touched after the send.
    SendMessage(caller, sysm_link_result, sheet.value, to_lparam(&result));
    return PdvReturnAnswer::sent;
}

} // namespace kv
