// Running typed SQL. Each statement goes to the connection as it stands; a select is checked by the
// DBMS and then shown in a preview that retrieves it, numbered within one run.
#include "painters/script/database/database_sheet.h"

#include "dbi/catalog.h"
#include "dbi/requests.h"
#include "dbi/statements.h"
#include "frame/painter_requests.h"
#include "frame/registry.h"
#include "gf/data/interface.h"
#include "gf/definition/generate.h"
#include "gf/definition/language.h"
#include "gf/window/control.h"
#include "painters/kit/kit.h"
#include "painters/script/commands.h"
#include "painters/script/sheet_host.h"
#include "painters/script/sql_statements.h"
#include "painters/script/strings.h"
#include "painters/shared/profiles/connection.h"
#include "platform/controls/edit.h"
#include "platform/gdi/objects.h"
#include "platform/kernel/module.h"
#include "platform/kernel/text.h"
#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"
#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "platform/user/message_box.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"

#include <fmt/core.h>

namespace kv {
namespace {

constexpr std::string_view grid_style = "style(type=grid)";
constexpr int preview_in_own_sheet = 1030;
constexpr std::uint16_t preview_retrieves_at_once = 0x400;
constexpr int objects_menu_position = 3;

DbiSession* connection(const PsSheet& sheet)
{
    return sheet.context ? sheet.context->connection.get() : nullptr;
}

std::string first_word(std::string_view statement)
{
    const std::size_t start = statement.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos)
        return {};
    const std::size_t end = statement.find_first_of(" \t\r\n", start);
    return std::string(statement.substr(start, end == std::string_view::npos ? end : end - start));
}

void set_connection_title(PsSheet& sheet, DbiSession& session)
{
    std::string title = "Database Administration - ";
    const bool server_names = dbi_ask(session, DBI_REQ_OPTION_187) || dbi_ask(session, DBI_REQ_CAN_CHANGE_LOGIN);
    if (server_names && !session.servername.empty())
        title += session.servername + ".";
    title += session.dbms;
    if (!session.database.empty())
        title += "." + session.database;
    if (!session.userid.empty())
        title += "." + session.userid;
    sheet.title = title;
    SetWindowText(sheet.sheet, title);
}

// A preview in a sheet of its own; none when the Gridform could not be made, the reason then being
// the session's error.
HWND open_preview(
    PsSheet& sheet, DbiSession& session, std::string_view statement, std::string title, std::uint16_t flags)
{
    std::string error;
    const GfText source = GFSYNTAXFROMSQL(session, statement, {}, grid_style, error);
    GfHandle definition = source && error.empty() ? GFCOMPILE(*source, &error) : GfHandle{};
    if (!definition) {
        dbi_fail(session, error.empty() ? "The select cannot be shown." : error);
        return {};
    }
    const PgftPreviewRequest request{std::move(definition), std::move(title), flags};
    return SYS_OPEN_PAINTER(*sheet.context, "PGFT_CREATE", sheet.sheet, preview_in_own_sheet, 0, &request);
}

// The preview of one select, which retrieves it.
void preview_select(PsSheet& sheet, DbiSession& session, std::string_view statement, int number)
{
    open_preview(sheet, session, statement, fmt::format("Select {}", number), preview_retrieves_at_once);
}

HWND gridform_in(HWND preview)
{
    for (HWND child = GetWindow(preview, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (GetClassName(child) == gf_class_name)
            return child;
    return {};
}

// The result set that the procedure left open, shown as it stands: a Gridform is made from its
// description and reads its rows from the session before the next result set is asked for.
void preview_results(PsSheet& sheet, DbiSession& session, int number)
{
    DBI_DESCRIBE(session, DbiPrepareMode::Open);
    if (DBI_ERRORSQL(session))
        return;
    const bool described = std::exchange(session.already_described, true);
    const HWND preview = open_preview(sheet, session, {}, fmt::format("Procedure Results {}", number), 0);
    session.already_described = described;
    const HWND gridform = preview ? gridform_in(preview) : HWND{};
    if (!gridform) {
        if (!DBI_ERRORSQL(session))
            dbi_fail(session, "The procedure's results cannot be shown.");
        return;
    }
    GFSETTRANS(gridform, &session);
    GFRETRIEVE(gridform);
}

// Each result set of a stored procedure in a preview of its own.
void preview_procedure_results(PsSheet& sheet, DbiSession& session, std::string_view statement, int& procedures)
{
    if (DBI_STEP(session, statement))
        return;
    for (int items = DBI_GETSELECTITEMS(session); items > 0; items = DBI_GETSELECTITEMS(session)) {
        preview_results(sheet, session, ++procedures);
        if (DBI_ERRORSQL(session))
            return;
        DBI_GETNEXTRESULTSET(session);
        if (session.result != DBI_RESULT_OK) {
            session.answer = {};
            session.result = DBI_RESULT_OK;
            session.sqlcode = 0;
            return;
        }
    }
}

bool report_problem(PsSheet& sheet, const PsSqlScan& scan)
{
    if (scan.problem == PsSqlProblem::none)
        return false;
    const std::string error = scan.problem == PsSqlProblem::open_comment
        ? std::string("Error: Comment requires ending '*/'")
        : fmt::format("Error: Statement requires '{}'", sheet.sql_terminator);
    ps_message_box(sheet, MB_ICONHAND, ps_text_sql_line, {std::to_string(scan.problem_line), error});
    return true;
}

} // namespace

void ps_dba_connect(PsSheet& sheet, bool caller_holds_connection)
{
    sheet.sql_strip_comments = SYS_PROFILE_GET_INT(sheet.context, "database", "StripComments", 1) != 0;
    const std::string terminator = sys_profile_string(sheet.context, "database", "TerminatorCharacter", ";");
    sheet.sql_terminator = terminator.empty() || terminator[0] == ' ' ? ';' : terminator[0];
    if (!caller_holds_connection) {
        WaitCursor hourglass;
        const std::string caption = GetWindowText(sheet.sheet).substr(0, 120);
        sheet.signed_on = PDX_SIGNON(*sheet.context, caption, sheet.context->frame, PdxSignonMode::current_settings);
    }
    DbiSession* session = connection(sheet);
    if (!session || !session->connection)
        return;
    set_connection_title(sheet, *session);
    const HMENU menu = ps_sheet_menu(*sheet.context, sheet.sheet);
    // The DBMS adds its own security items to the Objects menu; their commands come back to it.
    if (menu)
        DBI_SECURITYPOPUP(*session, GetSubMenu(menu, objects_menu_position));
    if (menu && dbi_ask(*session, DBI_REQ_HAS_PROCEDURES))
        EnableMenuItem(menu, ps_cmd_procedure_syntax, MF_ENABLED);
}

void ps_dba_driver_dialog(PsSheet& sheet, int command)
{
    DbiSession* session = connection(sheet);
    if (!session || !session->connection) {
        MessageBeep();
        return;
    }
    DBI_DIALOGBOX(*session, GetParent(sheet.editor).value, command);
}

void ps_dba_disconnect(PsSheet& sheet)
{
    if (DbiSession* session = connection(sheet))
        DBI_COMMIT(*session);
    // The connection is shared and counted: signing off lets the other painters keep it.
    if (std::exchange(sheet.signed_on, false))
        PDX_SIGNOFF(*sheet.context);
}

int ps_dba_execute(PsSheet& sheet, std::string statement, int line, PsRunNumbers& numbers)
{
    DbiSession* session = connection(sheet);
    if (!session)
        return 0;
    const std::string word = first_word(statement);
    bool previewed = false;
    if (equals_ignoring_case(word, "execute") || equals_ignoring_case(word, "exec")) {
        preview_procedure_results(sheet, *session, statement, numbers.procedures);
    } else if (equals_ignoring_case(word, "select")) {
        DBI_PARSE(*session, statement);
        if (!DBI_ERRORSQL(*session)) {
            preview_select(sheet, *session, statement, ++numbers.selects);
            previewed = !DBI_ERRORSQL(*session);
        }
    } else if (equals_ignoring_case(word, "set") || equals_ignoring_case(word, "use")) {
        dbi_fail(*session, LoadString(ps_module(), ps_text_invalid_database_command));
    } else {
        DBI_STEP(*session, statement);
    }
    int answer = 1;
    if (!previewed && DBI_ERRORSQL(*session)) {
        const std::string text = session->errtext;
        if (ps_message_box(sheet, MB_ICONQUESTION | MB_YESNO, ps_text_sql_continue, {std::to_string(line), text})
            == IDNO)
            answer = 0;
        if (sheet.editor)
            SetFocus(sheet.editor);
    }
    if ((session = connection(sheet)))
        DBI_CANCEL(*session);
    return answer;
}

int ps_dba_explain(PsSheet& sheet, const std::string& statement, int line)
{
    DbiSession* session = connection(sheet);
    if (!session)
        return 0;
    session->sql_text = statement;
    DBI_EXECPLAN(*session);
    const std::optional<std::string> plan = dbi_take_answer<DBI_REQ_EXEC_PLAN>(*session);
    if (DBI_ERRORSQL(*session)) {
        const std::string text = session->errtext;
        const int answer =
            ps_message_box(sheet, MB_ICONQUESTION | MB_YESNO, ps_text_sql_continue, {std::to_string(line), text});
        return answer == IDNO ? 0 : 1;
    }
    using namespace dlg;
    constexpr int id_plan = 100;
    const DialogTemplate dialog{"SQL Statement Execution Plan",
        with_buttons(text_area(id_plan).with(ES_READONLY | WS_VSCROLL | WS_HSCROLL).width(70).lines(14), {ok()})};
    const std::string shown = plan.value_or("");
    KVC_DIALOGBOXPARAM(
        dialog, sheet.sheet,
        [](HWND window, unsigned message, WPARAM wParam, LPARAM lParam) -> LRESULT {
            if (message == WM_INITDIALOG) {
                SendDlgItemMessage(window, id_plan, WM_SETFONT, GetStockObject(SYSTEM_FIXED_FONT).value);
                SetDlgItemText(window, id_plan, *from_lparam<const std::string>(lParam));
                SetFocus(GetDlgItem(window, IDOK));
                return 0;
            }
            if (message == WM_COMMAND && (wParam == IDOK || wParam == IDCANCEL))
                EndDialog(window, 1);
            return message == WM_COMMAND;
        },
        to_lparam(&shown));
    return 1;
}

void ps_dba_run(PsSheet& sheet, bool explain)
{
    if (sheet.context && sheet.context->connection
        && !pdx_renew_if_lost(*sheet.context, GetWindowText(sheet.sheet), sheet.sheet)) {
        MessageBeep();
        return;
    }
    DbiSession* session = connection(sheet);
    if (!session || !session->connection) {
        MessageBeep();
        return;
    }
    WaitCursor hourglass;
    PsSqlOptions options;
    options.terminator = sheet.sql_terminator;
    options.strip_comments = sheet.sql_strip_comments;
    options.keep_line_ends = dbi_ask(*session, DBI_REQ_OPTION_100) != 0;
    const PsSqlScan scan = ps_split_sql(ps_editor_text(sheet), options);
    PsRunNumbers numbers;
    for (const PsSqlStatement& statement : scan.statements) {
        const int answer = explain ? ps_dba_explain(sheet, statement.text, statement.line)
                                   : ps_dba_execute(sheet, statement.text, statement.line, numbers);
        if (answer == 0)
            return;
    }
    if (report_problem(sheet, scan) && sheet.editor)
        SetFocus(sheet.editor);
}

} // namespace kv
