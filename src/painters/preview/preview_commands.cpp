// The preview's commands: retrieving with a Cancel button, saving changes in a transaction of their
// own, rows, paging, filter, sort, import, Save Rows As, copy and print, and the status line that
// says where the user is.
#include "dbi/session.h"
#include "dbi/statements.h"
#include "frame/context.h"
#include "frame/frame_state.h"
#include "frame/services.h"
#include "frame/sheets.h"
#include "gf/data/interface.h"
#include "gf/definition/language.h"
#include "gf/dialogs/dialogs.h"
#include "gf/window/control.h"
#include "gf/window/notify.h"
#include "painters/preview/preview_sheet.h"
#include "painters/shared/profiles/connection.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/text.h"
#include "platform/user/clipboard.h"
#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "platform/user/message_box.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"

#include <fmt/core.h>

namespace kv {
namespace {

constexpr int32_t last_row = 99999999;

// The count is shown at every fifth row, but no more often than the eye can follow: the status line
// paints itself at once, and painting it for every fifth of 100,000 rows would double the retrieve.
constexpr std::int64_t progress_interval_ms = 40;

void show_retrieve_progress(PgftSheet& sheet, bool force)
{
    // The clock is read first: within the interval, the rows need not be counted.
    const std::int64_t now = tick_count();
    if (!force && sheet.progress_shown_at >= 0 && now - sheet.progress_shown_at < progress_interval_ms)
        return;
    const auto rows = SendMessage(sheet.gridform, GFM_ROW_COUNT);
    if (!force && rows % 5 != 0)
        return;
    sheet.progress_shown_at = now;
    SYS_SET_STATUS_TEXT(sheet.context, pgft_module(), pgft_text_retrieving, 0, {fmt::format("{}", rows)});
}

void redraw(HWND window, bool on)
{
    SendMessage(window, WM_SETREDRAW, on);
    if (on)
        InvalidateRect(window, nullptr, true);
}

void focus(const PgftSheet& sheet)
{
    if (sheet.gridform && IsWindow(sheet.gridform))
        SetFocus(sheet.gridform);
}

void release_toolbar(PgftSheet& sheet)
{
    SYS_RESET_TOOLBAR(*sheet.context, sheet.sheet);
}

void show_session_error(const PgftSheet& sheet)
{
    MessageBox(sheet.sheet, sheet.session ? sheet.session->errtext : std::string(), sheet.title, MB_OK | MB_ICONSTOP);
}

void retrieve(PgftSheet& sheet)
{
    if (sheet.no_data_source || !pgft_make_sure_of_connection(sheet))
        return;
    GFSETTRANS(sheet.gridform, sheet.session);
    SYS_SET_STATUS_TEXT(sheet.context, pgft_module(), pgft_text_retrieving, 0, {"0"});
    sheet.retrieving = true;
    sheet.progress_shown_at = -1;
    const HWND sheet_window = sheet.sheet;
    const GfRetrievalArguments* arguments = sheet.arguments ? &*sheet.arguments : nullptr;
    const LRESULT answer = SendMessage(sheet.gridform, GFM_RETRIEVE, 1, to_lparam(arguments));
    // The Gridform says nothing when it refuses to start; the sheet must not stay "retrieving" then.
    PgftSheet* still = IsWindow(sheet_window) ? pgft_sheet(sheet_window) : nullptr;
    if (!still || still->closed)
        return;
    if (answer < 0 && still->retrieving)
        pgft_cancel_retrieve(*still);
    focus(*still);
}

// With AutoCommit on and a driver that honours it, no transaction is used.
bool uses_transaction(PgftSheet& sheet)
{
    const std::string value = sys_profile_string(sheet.context, "database", "AutoCommit", "0").substr(0, 100);
    const bool auto_commit = equals_ignoring_case(value, "true") || equals_ignoring_case(value, "yes") || value == "1";
    if (!auto_commit)
        return true;
    return dbi_ask(*sheet.session, DBI_REQ_AUTO_COMMIT) == 0;
}

void insert_row(PgftSheet& sheet)
{
    redraw(sheet.gridform, false);
    const auto current = SendMessage(sheet.gridform, GFM_GET_ROW);
    const auto row = SendMessage(sheet.gridform, GFM_INSERT_ROW, 0, std::max<LRESULT>(current, 0));
    if (row > 0) {
        GFGROUPCALC(sheet.gridform);
        SendMessage(sheet.gridform, GFM_SCROLL_TO_ROW, 0, row);
    }
    redraw(sheet.gridform, true);
}

// A dialog message (filter or sort) and then the operation, unless the user cancelled.
void ask_then(PgftSheet& sheet, unsigned ask, unsigned operation)
{
    if (SendMessage(sheet.gridform, ask, 0, 0) < 0)
        return;
    redraw(sheet.gridform, false);
    SendMessage(sheet.gridform, operation);
    GFGROUPCALC(sheet.gridform);
    redraw(sheet.gridform, true);
}

void import_rows(PgftSheet& sheet)
{
    const LRESULT answer = SendMessage(sheet.gridform, GFM_IMPORT);
    redraw(sheet.gridform, false);
    SendMessage(sheet.gridform, GFM_SORT);
    GFGROUPCALC(sheet.gridform);
    redraw(sheet.gridform, true);
    if (answer < 0)
        pgft_message(sheet, pgft_text_import_failed);
}

void save_rows_as(PgftSheet& sheet)
{
    if (!pgft_make_sure_of_connection(sheet))
        return;
    GFSETTRANS(sheet.gridform, sheet.session);
    if (SendMessage(sheet.gridform, GFM_ACCEPT_TEXT) < 0)
        return;
    // The file and its format are asked for here rather than by the Gridform, whose answer is the same for a
    // cancelled choice as for a failed save: a cancel is no failure to report.
    const GfHandle gridform = gf_instance_of(sheet.gridform);
    if (!gridform)
        return;
    std::optional<GfSaveRequest> chosen;
    try {
        chosen = gf_run_save_rows_dialog(*gridform, {});
    } catch (const GfEscape&) {
        return; // the Gridform went while the dialog was open
    }
    if (!chosen)
        return;
    const int format = static_cast<int>(chosen->format);
    const LRESULT saved = SendMessage(sheet.gridform, GFM_SAVE_ROWS_AS,
        static_cast<WPARAM>(static_cast<std::uint16_t>(chosen->headers ? -format : format)),
        to_lparam(chosen->file_name.c_str()));
    if (saved < 0)
        pgft_message(sheet, pgft_text_save_rows_failed);
}

void print(PgftSheet& sheet)
{
    sheet.printing = true;
    const HWND sheet_window = sheet.sheet;
    SendMessage(sheet.gridform, GFM_PRINT);
    if (PgftSheet* still = IsWindow(sheet_window) ? pgft_sheet(sheet_window) : nullptr) {
        still->printing = false;
        focus(*still);
    }
}

void copy_selection(const PgftSheet& sheet)
{
    const std::string text = pgft_describe(sheet, "gridform.selected.data");
    if (!text.empty())
        set_clipboard_text(text);
}

void open_another_report(PgftSheet& sheet)
{
    if (sheet.printing || sheet.retrieving) {
        pgft_message(sheet, sheet.printing ? pgft_text_printing : pgft_text_retrieving_close);
        return;
    }
    if (pgft_open_report(sheet, std::nullopt, std::nullopt))
        SetWindowText(sheet.sheet, sheet.title + " - " + sheet.report_name);
}

void on_gridform_notice(PgftSheet& sheet, int code)
{
    switch (code) {
    case GFN_RETRIEVESTART:
        SYS_REPLACE_TOOLBAR_COMMAND(*sheet.context, sheet.sheet, pgft_cmd_retrieve, pgft_cmd_cancel);
        release_toolbar(sheet);
        break;
    case GFN_RETRIEVEROW:
        show_retrieve_progress(sheet, false);
        break;
    case GFN_RETRIEVEEND:
        show_retrieve_progress(sheet, true);
        pgft_cancel_retrieve(sheet);
        release_toolbar(sheet);
        pgft_update_status(sheet);
        // A retrieve that the sheet started itself ends outside any frame command, so the bar is drawn
        // anew here for what the rows now allow (Delete, once there is a row).
        SYS_REFRESH_TOOLBAR_STATES(*sheet.context);
        break;
    case GFN_VSCROLL:
        PostMessage(sheet.sheet, WM_COMMAND, pgft_cmd_status);
        break;
    }
}

// Focus, toolbar release and the status line, as each command has them afterwards.
enum After : unsigned { after_none = 0, after_focus = 1, after_release = 2, after_status = 4 };

} // namespace

bool pgft_make_sure_of_connection(PgftSheet& sheet)
{
    if (sheet.context->connection && !pdx_renew_if_lost(*sheet.context, sheet.title, sheet.sheet))
        return false;
    if (!sheet.context->connection) {
        if (!PDX_SIGNON(*sheet.context, sheet.title, sheet.sheet, PdxSignonMode::current_settings))
            return false;
        sheet.signed_on = true;
    }
    sheet.session = sheet.context->connection.get();
    return sheet.session != nullptr;
}

void pgft_cancel_retrieve(PgftSheet& sheet)
{
    if (!sheet.gridform)
        return;
    GFDBCANCEL(sheet.gridform);
    // Only a connection there is can be rolled back; none is made for it.
    if (sheet.context->connection) {
        sheet.session = sheet.context->connection.get();
        DBI_ROLLBACK(*sheet.session);
    }
    if (sheet.retrieving) {
        sheet.retrieving = false;
        SYS_REPLACE_TOOLBAR_COMMAND(*sheet.context, sheet.sheet, pgft_cmd_cancel, pgft_cmd_retrieve);
    }
    SYS_SET_STATUS_TEXT(sheet.context, pgft_module(), pgft_text_ready);
}

// An update that cannot start, or whose commit fails, answers -1 so that no caller takes the edits
// as saved.
int pgft_update(PgftSheet& sheet)
{
    if (!pgft_make_sure_of_connection(sheet))
        return -1;
    GFSETTRANS(sheet.gridform, sheet.session);
    if (SendMessage(sheet.gridform, GFM_ACCEPT_TEXT) < 0)
        return -1;
    DbiSession& session = *sheet.session;
    const bool transaction = uses_transaction(sheet);
    if (transaction) {
        DBI_STARTTRAN(session);
        if (session.sqlcode == DBI_SQLCODE_ERROR) {
            show_session_error(sheet);
            return -1;
        }
    }
    const HWND sheet_window = sheet.sheet;
    int answer = static_cast<int>(SendMessage(sheet.gridform, GFM_UPDATE));
    if (!IsWindow(sheet_window) || !sheet.session)
        return -1;
    // A failed update the Gridform has reported itself, with the words that no changes were made.
    const bool reported = answer < 0;
    if (transaction) {
        if (answer >= 0) {
            DBI_COMMIT(session);
            if (session.sqlcode == DBI_SQLCODE_ERROR)
                answer = -1;
        }
        // A commit that fails is rolled back too, so that the next save starts a transaction of its own; what is
        // shown is why the commit failed.
        if (answer < 0) {
            const bool commit_failed = !reported && session.sqlcode == DBI_SQLCODE_ERROR;
            const std::string why = session.errtext;
            DBI_ROLLBACK(session);
            if (commit_failed && !DBI_ERRORSQL(session)) {
                session.sqlcode = DBI_SQLCODE_ERROR;
                session.errtext = why;
            } else if (reported) {
                // After the report a rollback that fails has nothing to add: it leaves no transaction behind, and
                // one that found the connection lost has marked it to be made anew by the next command. A second
                // box would be taken for the answer to the next save.
                session.sqlcode = DBI_SQLCODE_OK;
                session.errtext.clear();
            }
        }
    } else if (answer < 0) {
        pgft_message(sheet, pgft_text_no_rollback);
        session.sqlcode = DBI_SQLCODE_OK;
        session.errtext.clear();
    }
    if (session.sqlcode == DBI_SQLCODE_ERROR)
        show_session_error(sheet);
    focus(sheet);
    return answer;
}

bool pgft_ask_save_changes(PgftSheet& sheet)
{
    if (sheet.read_only || sheet.changes_answered || (sheet.flags & pgft_report_layout) || !sheet.gridform)
        return false;
    SendMessage(sheet.gridform, GFM_ACCEPT_TEXT);
    if (SendMessage(sheet.gridform, GFM_DELETED_COUNT) <= 0 && SendMessage(sheet.gridform, GFM_MODIFIED_COUNT) <= 0)
        return false;
    switch (MessageBox(sheet.sheet, pgft_text(pgft_text_save_changes), sheet.title, MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES:
        if (pgft_update(sheet) < 0)
            return true;
        sheet.changes_answered = true;
        return false;
    case IDNO:
        sheet.changes_answered = true;
        return false;
    default:
        return true;
    }
}

LRESULT pgft_command(PgftSheet& sheet, WPARAM wParam, LPARAM lParam)
{
    const HWND gf = sheet.gridform;
    unsigned after = after_none;
    switch (static_cast<int>(wParam)) {
    case pgft_cmd_retrieve:
    case pgft_cmd_cancel:
        if (sheet.retrieving) {
            pgft_cancel_retrieve(sheet);
            after = after_release;
        } else {
            retrieve(sheet);
        }
        break;
    case pgft_cmd_update:
        pgft_update(sheet);
        after = after_release;
        break;
    case pgft_cmd_insert:
        insert_row(sheet);
        after = after_focus | after_release | after_status;
        break;
    case pgft_cmd_delete:
        SendMessage(gf, GFM_DELETE_ROW);
        after = after_focus | after_release | after_status;
        break;
    case pgft_cmd_first_page:
        SendMessage(gf, GFM_SCROLL_TO_ROW, 0, 1);
        after = after_focus | after_release | after_status;
        break;
    case pgft_cmd_next_page:
        SendMessage(gf, GFM_SCROLL_NEXT_PAGE);
        after = after_focus | after_release | after_status;
        break;
    case pgft_cmd_prior_page:
        SendMessage(gf, GFM_SCROLL_PRIOR_PAGE);
        after = after_focus | after_release | after_status;
        break;
    case pgft_cmd_last_page:
        SendMessage(gf, GFM_SCROLL_TO_ROW, 0, last_row);
        after = after_focus | after_release | after_status;
        break;
    case pgft_cmd_filter:
        ask_then(sheet, GFM_SET_FILTER, GFM_FILTER);
        after = after_focus | after_release | after_status;
        break;
    case pgft_cmd_sort:
        ask_then(sheet, GFM_SET_SORT, GFM_SORT);
        after = after_focus | after_release;
        break;
    case pgft_cmd_import:
        import_rows(sheet);
        after = after_focus | after_release | after_status;
        break;
    case pgft_cmd_save_rows_as:
        save_rows_as(sheet);
        after = after_focus | after_release;
        break;
    case pgft_cmd_print:
        print(sheet);
        after = after_release;
        break;
    case pgft_cmd_copy:
        copy_selection(sheet);
        after = after_release;
        break;
    case pgft_cmd_describe:
    case pgft_cmd_zoom:
    case pgft_cmd_print_preview:
    case pgft_cmd_preview_zoom:
    case pgft_cmd_rulers:
        pgft_display_command(sheet, static_cast<int>(wParam));
        break;
    case pgft_cmd_open_report:
        open_another_report(sheet);
        break;
    case pgft_cmd_close:
        PostMessage(sheet.sheet, WM_CLOSE);
        break;
    case pgft_cmd_save_as_gridform:
        after = after_focus | after_release;
        break;
    case pgft_cmd_status:
        after = after_status;
        break;
    case pgft_cmd_gridform_notice:
        on_gridform_notice(sheet, HIWORD(lParam));
        return 0;
    default:
        return 0;
    }
    // A command may have ended the sheet.
    if (sheet.closed)
        return 1;
    if (after & after_focus)
        focus(sheet);
    if (after & after_release)
        release_toolbar(sheet);
    if (after & after_status)
        pgft_update_status(sheet);
    return 1;
}

void pgft_menu_state(PgftSheet& sheet, HMENU menu)
{
    const auto grey = [&](int command, bool greyed) {
        EnableMenuItem(menu, command, MF_BYCOMMAND | (greyed ? MF_GRAYED : MF_ENABLED));
    };
    for (const int command : {int{pgft_cmd_greyed_c}, int{pgft_cmd_greyed_b}, int{pgft_cmd_greyed_a}})
        grey(command, true);
    grey(pgft_cmd_copy, pgft_describe(sheet, "gridform.selected").empty());
    grey(pgft_cmd_print_preview, sheet.preview_forced || (sheet.flags & pgft_report_layout));
    grey(pgft_cmd_zoom, sheet.preview_forced);
    grey(pgft_cmd_update, sheet.read_only || sheet.retrieving);
    grey(pgft_cmd_retrieve, sheet.no_data_source);
    grey(pgft_cmd_insert, sheet.no_insert);
    grey(pgft_cmd_delete, SendMessage(sheet.gridform, GFM_ROW_COUNT) == 0);
}

void pgft_update_status(PgftSheet& sheet)
{
    // A sheet that is not the active one, repainted or resized behind it, leaves the active one's word.
    if (!sheet.gridform || !sheet.context || sys_active_sheet(*sheet.context) != sheet.sheet)
        return;
    const auto number = [&](std::string_view request, long fallback) {
        const std::string text = pgft_describe(sheet, request).substr(0, 50);
        const long value = std::atol(text.c_str());
        return text.empty() || value == 0 ? fallback : value;
    };
    const auto status = [&](const std::string& text) {
        SYS_SET_STATUS_TEXT(sheet.context, pgft_module(), pgft_text_status, 0, {text});
    };
    const long rows = static_cast<long>(SendMessage(sheet.gridform, GFM_ROW_COUNT));
    const std::string page_format = pgft_text(pgft_text_page);
    if (rows <= 0) {
        if (sheet.print_preview)
            status(sys_format_text(page_format, {1, 1}));
        else
            SYS_SET_STATUS_TEXT(sheet.context, pgft_module(), pgft_text_ready);
        return;
    }
    const long first = number("gridform.firstrowonpage", 1);
    if (sheet.print_preview) {
        const long page = number(fmt::format("evaluate('page()', {})", first), 1);
        const long pages = number(fmt::format("evaluate('pagecount()', {})", first), 1);
        status(sys_format_text(page_format, {page, pages}));
        return;
    }
    const long last = number("gridform.lastrowonpage", 1);
    if (last == first)
        status(sys_format_text(pgft_text(pgft_text_row), {first, rows}));
    else
        status(sys_format_text(pgft_text(pgft_text_rows), {first, last, rows}));
}

} // namespace kv
