// Syntax mode: a Gridform's data source shown as SQL in the script editor, and the switches between it
// and the painted graph. Going to syntax keeps the graph's KVSELECT text, so that going straight back
// rebuilds the very graph; an edit of the text drops it, and the SQL is read instead.
//
// The editor is the script painter's window class, created by its name; an installation without it
// says so when the switch is asked for.
#include "painters/sql/sheet/painter.h"

#include "dbi/select_scan.h"
#include "dbi/session.h"
#include "dbi/text.h"
#include "frame/services.h"
#include "painters/sql/kvselect_text.h"
#include "painters/sql/sheet/strings.h"
#include "painters/sql/sql_reader.h"
#include "platform/controls/edit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/font.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text_out.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "platform/user/message_box.h"
#include "platform/user/paint.h"
#include "platform/user/scroll_bar.h"
#include "platform/user/system.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"

#include <algorithm>

namespace kv {
namespace {

// Moves a painter between its graph of table windows and the text of an SQL editor, and restores
// the statement it was opened with. Going to syntax writes the graph out twice, as SQL for the
// editor and as KVSELECT text in kept_kvselect, and then empties it. Coming back, kept text wins
// over the editor's SQL. In each direction the windows are destroyed before the statement is
// replaced, because their handles are stored in the statement's own tables, columns and joins.
constexpr std::string_view editor_class = "kvscr030";
constexpr int editor_edit_id = 100;
// The break is the carriage return and line feed pair that a multi-line edit control expects; the
// eight blanks indent the clause.
constexpr std::string_view line_break = "\r\n        ";

// The graph's controls and the editor take turns on the same sheet. Table windows are not handled
// here, so the callers that go to syntax destroy them first.
void show_graphic_windows(PdvPainterRecord& painter, bool show)
{
    for (const HWND window : {painter.list, painter.strip, painter.strip_scroll})
        if (window)
            ShowWindow(window, show ? SW_SHOW : SW_HIDE);
    if (painter.editor)
        ShowWindow(painter.editor, show ? SW_HIDE : SW_SHOW);
}

// Changes the sheet's surroundings but neither the statement nor the text, which the callers set.
// The editor has to exist by now.
void enter_syntax(PdvPainterRecord& painter)
{
    painter.syntax_mode = true;
    // An empty range hides a window's standard scroll bar; pdv_to_graphic_mode brings both back
    // with 0 to 1000.
    SetScrollRange(painter.sheet, SB_HORZ, 0, 0, true);
    SetScrollRange(painter.sheet, SB_VERT, 0, 0, true);
    pdv_set_menu(painter, pdv_menu_syntax);
    SYS_SET_SHEET_PAINTER_ID(*painter.context, painter.sheet, pdv_id_syntax);
    show_graphic_windows(painter, false);
    pdv_size_canvas(painter);
    if (painter.edit)
        SetFocus(painter.edit);
    sys_refresh_painter_toolbar(*painter.context);
}

// The graphic menu is left out on purpose: pdv_to_graphic_mode sets it once the conversion has
// been accepted, since the user may still go back to syntax.
void enter_graphic(PdvPainterRecord& painter)
{
    painter.syntax_mode = false;
    SYS_SET_SHEET_PAINTER_ID(*painter.context, painter.sheet, pdv_id_select);
    show_graphic_windows(painter, true);
    pdv_size_canvas(painter);
}

// Creates the editor at the first switch and finds it again at later ones. False means that the
// user has already been told.
bool need_editor(PdvPainterRecord& painter)
{
    if (painter.editor || pdv_create_editor(painter))
        return true;
    pdv_message_box(painter, 0, MB_OK | MB_ICONEXCLAMATION,
        "The script editor is not part of this installation: the statement cannot be shown as SQL.");
    return false;
}

} // namespace

bool pdv_create_editor(PdvPainterRecord& painter)
{
    const RECT client = GetClientRect(painter.sheet);
    // Created without WS_VISIBLE, so it stays hidden until show_graphic_windows shows it. The size
    // is at least 10 by 10, even when the sheet has no client area yet.
    painter.editor = CreateWindow(editor_class, "", WS_CHILD | WS_CLIPSIBLINGS, 0, 0, std::max(client.right, 10),
        std::max(client.bottom, 10), painter.sheet, child_id(3));
    if (!painter.editor)
        return false;
    // The result is true even if this control is not found; painter.edit is then null, reading
    // gives an empty text and filling does nothing.
    painter.edit = GetDlgItem(painter.editor, editor_edit_id);
    return true;
}

std::string pdv_editor_text(const PdvPainterRecord& painter)
{
    return painter.edit ? GetWindowText(painter.edit) : std::string();
}

void pdv_set_editor_text(PdvPainterRecord& painter, std::string_view text)
{
    if (!painter.edit)
        return;
    // Filling the editor is no edit of the user's: the kept statement still matches.
    const std::optional<std::string> kept = painter.kept_kvselect;
    // Both values are copied before the text is set and written back after it, so whatever changes
    // them during the call has no lasting effect.
    const bool changed = painter.changes.statement;
    SetWindowText(painter.edit, text);
    painter.kept_kvselect = kept;
    painter.changes.statement = changed;
}

// The SQL with a line break before each clause: the select list, then from, where, group, having and
// order on lines of their own. A text that is no basic select gets only the break before from.
std::string pdv_layout_syntax(std::string_view sql)
{
    const std::optional<DbiTextSpan> from = DBI_LOOKFORKEYWORD(sql, "from");
    if (!from)
        return std::string(sql);
    std::string out(sql.substr(0, from->offset));
    // The blanks before the keyword go, or they would trail at the end of the line above the
    // break.
    while (out.ends_with(' '))
        out.pop_back();
    if (!DBI_PARSEBASICSELECT(sql)) {
        out += line_break;
        out += sql.substr(from->offset);
        return out;
    }
    // Offsets at which a new line begins. For "select a from t where b = 1" they are 9 and 16,
    // which gives "select a", "from t" and "where b = 1".
    std::vector<std::size_t> starts{from->offset};
    for (const std::string_view keyword : {"where", "group", "having", "order"})
        if (const std::optional<DbiTextSpan> found = DBI_LOOKFORKEYWORD(sql, keyword))
            starts.push_back(found->offset);
    // Each part ends where the next one starts, so the offsets have to rise; out of order, end -
    // starts[i] would wrap around.
    std::ranges::sort(starts);
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const std::size_t end = i + 1 < starts.size() ? starts[i + 1] : sql.size();
        std::string_view part = sql.substr(starts[i], end - starts[i]);
        while (part.ends_with(' '))
            part.remove_suffix(1);
        out += line_break;
        out += part;
    }
    return out;
}

// Replaces the statement whether or not the reading succeeds: the painter ends with what the
// reader could build, or with an empty graph. The result is false when there is an error text,
// even if a statement came with it and is now showing.
bool pdv_read_statement(PdvPainterRecord& painter, std::string_view text, std::string& error)
{
    DbiSession* session = painter.session();
    PdvReadResult read =
        pdv_read_kvselect(text, painter.mode, session ? pdv_database_loader(*session) : PdvTableLoader{});
    // This has to come before the assignment below, which frees the graph that holds the window
    // handles.
    pdv_destroy_windows(painter);
    if (read.statement)
        painter.statement = std::move(read.statement);
    else
        painter.statement = std::make_unique<PdvStatementGraph>(painter.mode);
    painter.statement->mode = painter.mode;
    // A text without arguments leaves those the painter already has.
    if (!read.arguments.empty())
        painter.arguments = read.arguments;
    pdv_show_statement(painter);
    error = read.error;
    return read.error.empty();
}

void pdv_to_syntax_mode(PdvPainterRecord& painter)
{
    // Asked first, so that a missing editor leaves the graph untouched.
    if (!need_editor(painter))
        return;
    std::string sql;
    if (painter.statement && !painter.statement->tables.empty()) {
        sql = pdv_generate_sql(painter);
        // Both texts are taken from the graph before it is emptied below.
        painter.kept_kvselect =
            pdv_write_kvselect(*painter.statement, painter.arguments ? &*painter.arguments : nullptr);
    } else {
        painter.kept_kvselect.reset();
    }
    pdv_close_show_sql(painter);
    pdv_destroy_windows(painter);
    // An empty graph rather than a null pointer, because other code reads through
    // painter.statement without testing it.
    painter.statement = std::make_unique<PdvStatementGraph>(painter.mode);
    enter_syntax(painter);
    pdv_set_editor_text(painter, sql);
    painter.changes.dialogs = true;
    SYS_SET_STATUS_TEXT(painter.context, painter.context->module, 150);
}

void pdv_to_graphic_mode(PdvPainterRecord& painter)
{
    // Three sources are tried in turn: the kept KVSELECT text, the editor's SQL if there is a
    // session to read it with, and otherwise a cleared statement. The editor is just hidden
    // meanwhile, so its text is still there if the user turns back.
    const std::string text = pdv_editor_text(painter);
    enter_graphic(painter);
    SetScrollRange(painter.sheet, SB_HORZ, 0, 1000, true);
    SetScrollRange(painter.sheet, SB_VERT, 0, 1000, true);
    bool back_to_syntax = false;
    std::optional<DbiTextSpan> lost_part;
    if (painter.kept_kvselect) {
        std::string error;
        // Yes keeps as much of the graph as could be read. No returns to syntax with kept_kvselect
        // still in place.
        if (!pdv_read_statement(painter, *painter.kept_kvselect, error))
            back_to_syntax = pdv_message_box(painter, 0, MB_YESNO | MB_ICONEXCLAMATION, error) == IDNO;
    } else if (!text.empty() && painter.session()) {
        DbiSession& session = *painter.session();
        PdvSqlReadResult read = pdv_sql_to_graph(
            text, session, painter.arguments.value_or(DbiArgumentList{}), pdv_database_loader(session));
        pdv_destroy_windows(painter);
        painter.statement =
            read.statement ? std::move(read.statement) : std::make_unique<PdvStatementGraph>(painter.mode);
        painter.statement->mode = painter.mode;
        pdv_show_statement(painter);
        if (!read.message.empty())
            back_to_syntax = pdv_message_box(painter, 0, MB_YESNO | MB_ICONQUESTION, read.message) == IDNO;
        lost_part = read.error_position;
    } else {
        pdv_clear_statement(painter);
    }
    // The graph built for the attempt is thrown away, windows first, and the editor shows again
    // with its text unchanged.
    if (back_to_syntax) {
        pdv_destroy_windows(painter);
        painter.statement = std::make_unique<PdvStatementGraph>(painter.mode);
        enter_syntax(painter);
        // The part of the text that could not be converted is selected.
        if (lost_part && painter.edit)
            SendMessage(painter.edit, EM_SETSEL, 0,
                MAKELONG(static_cast<std::uint16_t>(lost_part->offset),
                    static_cast<std::uint16_t>(lost_part->offset + lost_part->length)));
        return;
    }
    // Dropped now that the graph is accepted; a later switch to syntax writes a fresh one.
    painter.kept_kvselect.reset();
    pdv_set_menu(painter, pdv_menu_graphic);
    // Back from the SQL, the graph offers no preview of its own, whichever Gridform asked for it.
    if (const HMENU menu = SYS_GET_SHEET_MENU(*painter.context, painter.sheet))
        DeleteMenu(menu, pdv_cmd_preview, MF_BYCOMMAND);
    pdv_layout_selection(painter);
    pdv_update_commands(painter, true);
    painter.changes.dialogs = true;
    sys_refresh_painter_toolbar(*painter.context);
    SYS_SET_STATUS_TEXT(painter.context, painter.context->module, 150);
}

// Undo All: the statement as the Gridform handed it over, in the mode its text calls for.
void pdv_undo_all(PdvPainterRecord& painter)
{
    if (painter.mode != PdvCallerMode::Select)
        return;
    pdv_close_show_sql(painter);
    pdv_destroy_windows(painter);
    painter.statement = std::make_unique<PdvStatementGraph>(painter.mode);
    const std::string text = painter.request ? painter.request->statement : std::string();
    if (text.empty()) {
        if (painter.syntax_mode)
            pdv_set_editor_text(painter, "");
        else
            SYS_POST_SHEET_COMMAND(*painter.context, painter.sheet, pdv_cmd_tables);
        return;
    }
    // Otherwise an older kept text would win over the restored one at the next switch.
    painter.kept_kvselect.reset();
    // The text comes in one of two forms: SQL, which begins with "select" and belongs in the
    // editor, or KVSELECT text, which is painted.
    if (DBI_DOCOMPAREFIRST(text, "select")) {
        if (!painter.syntax_mode) {
            if (!need_editor(painter))
                return;
            enter_syntax(painter);
        }
        pdv_set_editor_text(painter, text);
    } else {
        if (painter.syntax_mode) {
            pdv_set_editor_text(painter, "");
            // With this in place, pdv_to_graphic_mode rebuilds the graph from the restored text
            // and does not look at the emptied editor.
            painter.kept_kvselect = text;
            pdv_to_graphic_mode(painter);
        } else {
            std::string error;
            // The tests run from left to right: the question is asked just after a failed reading,
            // and the editor is created just after the answer No.
            if (!pdv_read_statement(painter, text, error)
                && pdv_message_box(painter, 0, MB_YESNO | MB_ICONQUESTION, error) == IDNO && need_editor(painter)) {
                pdv_destroy_windows(painter);
                painter.statement = std::make_unique<PdvStatementGraph>(painter.mode);
                enter_syntax(painter);
                if (painter.session())
                    pdv_set_editor_text(painter, pdv_layout_syntax(DBI_KVTOSQL(text, *painter.session())));
            }
        }
    }
    // Comes after the steps above, since the switch to graphic mode sets a change flag of its own.
    painter.changes = {};
    pdv_update_commands(painter, true);
    SYS_SET_STATUS_TEXT(painter.context, painter.context->module, 150);
}

} // namespace kv
