// The SQL painter's commands: the dispatch of its menus and tools, the enabled state of its items after
// each change, the DBMS's capabilities, the tool lists of the painter bar and the sheet's title.
//
// The clause dialogs are reached through their own interface; what is not there yet says so.
#include "painters/sql/sheet/painter.h"

#include "dbi/session.h"
#include "frame/messages.h"
#include "frame/objects/object_dialogs.h"
#include "frame/services.h"
#include "painters/shared/profiles/connection.h"
#include "painters/shared/profiles/profiles.h"
#include "painters/sql/sheet/dialog_entries.h"
#include "painters/sql/sheet/strings.h"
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
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/system.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"

#include <array>
#include <string_view>

namespace kv {
namespace {

using enum PdvCallerMode;

// Decides whether Run, Debug and Convert apply: a Select opened with caller kind 0 or 1027.
// pdv_update_commands() repeats the test of the kind on its own, because Arguments is open to
// Query mode too.
bool for_gridform(const PdvPainterRecord& painter)
{
    return painter.mode == Select && (painter.caller_kind == 0 || painter.caller_kind == 1027);
}

bool is_one_of(PdvCallerMode mode, std::initializer_list<PdvCallerMode> modes)
{
    return std::ranges::find(modes, mode) != modes.end();
}

// The result can be null; pdv_update_commands() and pdv_enable_by_capabilities() then leave the
// items alone.
HMENU sheet_menu(const PdvPainterRecord& painter)
{
    return SYS_GET_SHEET_MENU(*painter.context, painter.sheet);
}

// Sets the state in both directions, so an item enabled for an earlier statement is grayed again
// as soon as its condition fails.
void enable(HMENU menu, int command, bool on)
{
    EnableMenuItem(menu, command, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED));
}

// Raises the two buttons but leaves painter.tool as it is, so that pdv_update_commands() can press
// the same tool again after a dialog.
void release_tools(PdvPainterRecord& painter)
{
    SYS_SET_TOOLBAR_BUTTON_STATE(*painter.context, painter.sheet, pdv_cmd_columns, 0);
    SYS_SET_TOOLBAR_BUTTON_STATE(*painter.context, painter.sheet, pdv_cmd_joins, 0);
}

// Choosing a tool again, as the user would from the bar, so that its button goes down as well.
void choose_tool(PdvPainterRecord& painter, int command)
{
    // The reset comes first, so that it cannot raise the button pressed below.
    SYS_RESET_TOOLBAR(*painter.context, painter.sheet);
    // The columns and joins tools have their command's number as value, which is why a command can
    // be cast to a tool here and a tool to a command in pdv_update_commands().
    pdv_set_tool(painter, static_cast<PdvTool>(command));
    SYS_SET_TOOLBAR_BUTTON_STATE(*painter.context, painter.sheet, command, 1);
}

bool confirm_clear(PdvPainterRecord& painter)
{
    // Without tables there is nothing to lose, so the user is not asked.
    if (!painter.statement || painter.statement->tables.empty())
        return true;
    return pdv_message_box(painter, pdv_str_clear_statement, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// Posted, so the dialog opens after the running command has finished with the painter.
void first_dialog(PdvPainterRecord& painter)
{
    SYS_POST_SHEET_COMMAND(
        *painter.context, painter.sheet, painter.mode == DeclareProcedure ? pdv_cmd_procedures : pdv_cmd_tables);
}

// A connection that a request found lost is made anew first.
bool connection_usable(PdvPainterRecord& painter)
{
    // The session is asked for twice, since renewing a lost connection may leave none.
    return painter.session()
        && pdx_renew_if_lost(*painter.context, GetWindowText(painter.sheet), painter.context->frame)
        && painter.session();
}

bool offer_sign_on(PdvPainterRecord& painter)
{
    const int answer = pdv_message_box(painter, pdv_str_sign_on_again, MB_YESNO | MB_ICONQUESTION);
    bool done = false;
    if (answer == IDYES) {
        SYS_SET_STATUS_TEXT(painter.context, pdv_module(), pdv_str_connecting);
        // Signs on with the settings already in use, while change_connection() asks for them.
        done = PDX_SIGNON(
            *painter.context, GetWindowText(painter.sheet), painter.context->frame, PdxSignonMode::current_settings);
        SYS_SET_STATUS_TEXT(painter.context, painter.context->module, 150);
        if (done && pdv_record_of(painter.sheet)) {
            painter.signed_on = true;
            // The answers belong to the connection, so they are read again after a sign-on, and
            // the title follows because it names the server and database.
            pdv_read_capabilities(painter);
            pdv_set_title(painter);
        }
    }
    release_tools(painter);
    return done;
}

// A new statement in place of the one painted, after the user agreed to lose it.
void new_statement(PdvPainterRecord& painter)
{
    // In Query mode the user is asked about saving, in the other modes about clearing.
    if (painter.mode == Query) {
        if (pdv_unsaved(painter)) {
            const int answer = pdv_ask_save_changes(painter);
            if (answer == IDCANCEL)
                return;
            // A failed or cancelled save keeps the statement, as closing does.
            if (answer == IDYES && !pdv_save_query(painter, painter.query_name.empty()))
                return;
        }
        // Without a name, the next Save is handled as Save As; see pdv_cmd_save.
        painter.query_name.clear();
        painter.query_library.clear();
    } else if (!confirm_clear(painter)) {
        return;
    }
    pdv_clear_statement(painter);
    // The empty statement starts with no changes, or the user would be asked to save what is gone.
    painter.changes = {};
    pdv_set_title(painter);
    // Syntax mode has its text in the editor and no table dialog, so the editor is emptied and
    // given the focus instead.
    if (painter.syntax_mode) {
        pdv_set_editor_text(painter, "");
        SetFocus(painter.edit);
    } else {
        first_dialog(painter);
    }
}

void open_query(PdvPainterRecord& painter)
{
    // The same questions as in new_statement(), but the name and statement stay until an object is
    // chosen, so that a cancelled dialog leaves the painter as it was.
    if (painter.mode == Query) {
        if (pdv_unsaved(painter)) {
            const int answer = pdv_ask_save_changes(painter);
            if (answer == IDCANCEL)
                return;
            if (answer == IDYES && !pdv_save_query(painter, painter.query_name.empty()))
                return;
        }
    } else if (!confirm_clear(painter)) {
        return;
    }
    // Kept apart from the painter, because the sheet may be closed while the dialog is up. After
    // the dialog the record is looked up by this handle and used through still.
    const HWND sheet = painter.sheet;
    const PlObjectSelection selection = PL_OPENOBJECTDLG(*painter.context, PlObjectType::query, painter.sheet);
    const PlObjectSelection* chosen = &selection;
    PdvPainterRecord* still = pdv_record_of(sheet);
    if (!still)
        return;
    if (chosen->status == PlSelectionStatus::cancelled) {
        // A cancelled dialog over a query sheet with no name, no change and no table leaves
        // nothing to work on, so the sheet closes. In any other state it stays as it was.
        if (still->mode == Query && !pdv_unsaved(*still) && still->query_name.empty()
            && (!still->statement || still->statement->tables.empty()))
            PostMessage(sheet, WM_CLOSE);
        return;
    }
    // Goes the way of new_statement(), without asking again.
    if (chosen->status == PlSelectionStatus::new_object) {
        pdv_clear_statement(*still);
        still->changes = {};
        still->query_name.clear();
        still->query_library.clear();
        pdv_set_title(*still);
        if (still->syntax_mode)
            pdv_set_editor_text(*still, "");
        else
            first_dialog(*still);
        return;
    }
    pdv_clear_statement(*still);
    // In Query mode a loaded query starts unchanged. Elsewhere it replaces what the painter held
    // and so counts as a change of the statement.
    still->changes = {.statement = still->mode != Query};
    // The title is set after loading and in Query mode alone, since only there does it carry the
    // query's name.
    if (pdv_load_query(*still, chosen->library, chosen->name) && still->mode == Query) {
        pdv_set_title(*still);
    }
}

void change_connection(PdvPainterRecord& painter)
{
    if (!confirm_clear(painter))
        return;
    // The statement goes before the sign-on, as its tables belong to the old connection. A sign-on
    // that fails therefore leaves an empty canvas.
    pdv_clear_statement(painter);
    SYS_SET_STATUS_TEXT(painter.context, pdv_module(), pdv_str_connecting);
    // The shared sign-on asks for the database, the login or the DBMS in one prompt.
    const PdxSignonMode kind = PdxSignonMode::prompt;
    const bool done = PDX_SIGNON(*painter.context, GetWindowText(painter.sheet), painter.context->frame, kind);
    SYS_SET_STATUS_TEXT(painter.context, painter.context->module, 150);
    if (done && pdv_record_of(painter.sheet)) {
        pdv_read_capabilities(painter);
        pdv_set_title(painter);
        // The user starts again by choosing tables, now from the new connection.
        first_dialog(painter);
    }
}

LRESULT do_return(PdvPainterRecord& painter)
{
    // An empty graphic statement has nothing to return and ends without a question. Syntax mode is
    // left out of the test because its statement is in the editor, not in the graph.
    if (!painter.syntax_mode && painter.statement && painter.statement->procedures.empty()
        && painter.statement->tables.empty()) {
        pdv_end_statement(painter);
        return 1;
    }
    // Stays 0 in the modes that have no exit box.
    int answer = 0;
    if (painter.mode == DeclareCursor || painter.mode == DeclareProcedure || painter.mode == CreateView) {
        answer = pdv_exit_box(painter);
        // On cancel the tool is pressed again. A procedure declaration also goes back to its
        // dialog, which is where it is painted from.
        if (answer == IDCANCEL) {
            pdv_update_commands(painter, true);
            if (painter.mode == DeclareProcedure)
                PostMessage(painter.sheet, WM_COMMAND, pdv_cmd_procedures);
            return 1;
        }
    }
    // Returning the statement may close the sheet, so the painter is found again by its handle
    // before it is used.
    const HWND sheet = painter.sheet;
    // The statement was not accepted for return, and the user goes on painting with the tool
    // chosen before.
    if (pdv_return_statement(painter, answer) == PdvReturnAnswer::stay) {
        if (PdvPainterRecord* still = pdv_record_of(sheet))
            pdv_update_commands(*still, true);
        return 1;
    }
    // No record means the sheet has already closed, and there is nothing left to end.
    if (PdvPainterRecord* still = pdv_record_of(sheet)) {
        SYS_SET_STATUS_TEXT(still->context, still->context->module, 150);
        pdv_end_statement(*still);
    }
    return 1;
}

// The commands whose work belongs to the clause dialogs.
LRESULT clause_dialog(PdvPainterRecord& painter, int command)
{
    // The buttons are up while the dialog is open; the update of the commands below presses the
    // tool again.
    release_tools(painter);
    const HWND sheet = painter.sheet;
    const PdvDialogAnswer answer = pdv_run_clause_dialog(painter, command);
    // The sheet may have been closed during the dialog, in which case the old reference must not
    // be used.
    PdvPainterRecord* still = pdv_record_of(sheet);
    if (!still)
        return 1;
    // Rows and Show SQL are brought up to date only for a change, which spares a redraw after a
    // cancelled dialog.
    if (answer == PdvDialogAnswer::changed) {
        pdv_show_statement(*still);
        pdv_refresh_show_sql(*still);
    }
    // Needed even when nothing changed, because the buttons were released above.
    pdv_update_commands(*still, true);
    return 1;
}

// Covers the commands that pdv_return_command() can give, and pdv_cmd_return_design besides. One
// added there must be added here too, or pdv_command() would not take it for a return.
bool is_return(int command)
{
    switch (command) {
    case pdv_cmd_return_design:
    case pdv_cmd_design:
    case pdv_cmd_return_script:
    case pdv_cmd_return_administration:
    case pdv_cmd_return_cursor:
    case pdv_cmd_return_select:
    case pdv_cmd_return_view:
    case pdv_cmd_return_insert:
    case pdv_cmd_return_delete:
    case pdv_cmd_return_nested:
    case pdv_cmd_return_union:
    case pdv_cmd_return_update:
    case pdv_cmd_return_singleton:
    case pdv_cmd_return_database:
        return true;
    default:
        return false;
    }
}

} // namespace

// Changes the tool without touching the buttons, which are the business of choose_tool() and of
// the commands.
void pdv_set_tool(PdvPainterRecord& painter, PdvTool tool)
{
    // Choosing the same tool again costs no redraw.
    if (painter.tool == tool)
        return;
    painter.tool = tool;
    // The rows are drawn anew for the new tool, except when that is the sort tool.
    if (tool != PdvTool::sort)
        pdv_redraw_rows(painter);
}

// The canvas and its table windows show the current tool's cursor. The sheet's class is the frame's, shared
// with other sheets, so the cursor is set for each WM_SETCURSOR rather than in the class.
HCURSOR pdv_tool_cursor(const PdvPainterRecord& painter)
{
    if (painter.tool == PdvTool::joins)
        return pdv_cursor(pdv_cursor_join);
    if (painter.tool == PdvTool::columns)
        return pdv_cursor(pdv_cursor_column);
    // The arrow stands for the tools without a cursor of their own, and for no tool.
    return LoadCursor({}, IDC_ARROW);
}

// Leaves an empty graph, not a null one, so that code reading the statement's lists still finds
// them. The name, the title and the change words are left to the caller.
void pdv_clear_statement(PdvPainterRecord& painter)
{
    // Show SQL and the table windows go first, since they show the statement that the new graph
    // replaces.
    pdv_close_show_sql(painter);
    pdv_destroy_windows(painter);
    painter.statement = std::make_unique<PdvStatementGraph>(painter.mode);
    // The strip returns to its start, as a place in the old selection means nothing in an empty
    // one.
    painter.strip_position = 0;
    pdv_layout_selection(painter);
    InvalidateRect(painter.sheet, nullptr, true);
    // Paints at once, so that a dialog opened next stands over an empty canvas.
    UpdateWindow(painter.sheet);
    // With no tables the tool becomes none and the items that need a table are grayed, whatever
    // the flag says.
    pdv_update_commands(painter, false);
}

// Clears much as pdv_clear_statement() does, but skips the strip and the commands, since the sheet
// is about to close.
void pdv_end_statement(PdvPainterRecord& painter)
{
    pdv_close_show_sql(painter);
    pdv_destroy_windows(painter);
    painter.statement = std::make_unique<PdvStatementGraph>(painter.mode);
    InvalidateRect(painter.sheet, nullptr, true);
    UpdateWindow(painter.sheet);
    // Whatever was to be returned has been: closing asks nothing more.
    painter.no_result = true;
    // Posted, so that the callers can finish before the painter goes.
    PostMessage(painter.sheet, WM_CLOSE);
}

void pdv_read_capabilities(PdvPainterRecord& painter)
{
    DbiSession* session = painter.session();
    // Without a connection the earlier answers stay in force.
    if (!session)
        return;
    PdvDbmsAnswers& dbms = painter.dbms;
    dbms.change_database = dbi_ask(*session, DBI_REQ_CAN_CHANGE_DATABASE) != 0;
    dbms.check_option = dbi_ask(*session, DBI_REQ_HAS_CHECK_OPTION) != 0;
    dbi_ask(*session, DBI_REQ_SQL_OPTION_80);
    dbms.group_all = dbi_ask(*session, DBI_REQ_SQL_OPTION_82) != 0;
    dbms.holdlock = dbi_ask(*session, DBI_REQ_SQL_OPTION_79) != 0;
    dbms.dml_aliases = dbi_ask(*session, DBI_REQ_SQL_OPTION_83) != 0;
    dbms.unions = dbi_ask(*session, DBI_REQ_SQL_OPTION_77) != 0;
    dbms.change_login = dbi_ask(*session, DBI_REQ_CAN_CHANGE_LOGIN) != 0;
    // Kept as a number, unlike the yes and no answers. pdv_dialog_scope() uses it as the longest
    // identifier if it is above 0.
    dbms.longest_name = dbi_ask(*session, DBI_REQ_MAX_TABLE_NAME);
    dbms.owner_strip = dbi_ask(*session, DBI_REQ_QUALIFY_WITH_OWNER) != 0;
    // Some menu items depend on these answers alone, so they are set as soon as the answers are
    // in.
    pdv_enable_by_capabilities(painter);
}

void pdv_enable_by_capabilities(PdvPainterRecord& painter)
{
    const HMENU menu = sheet_menu(painter);
    if (!menu || !painter.session())
        return;
    const PdvDbmsAnswers& dbms = painter.dbms;
    // True for a painter opened neither by a caller's request nor by another painter. Only such a
    // painter may change its connection.
    const bool own = !painter.request && !painter.parent;
    // Check Option needs both a view and a DBMS that knows it.
    enable(menu, pdv_cmd_check_option, painter.mode == CreateView && dbms.check_option);
    enable(menu, pdv_cmd_change_database, own && dbms.change_database);
    enable(menu, pdv_cmd_change_login, own && dbms.change_login);
    enable(menu, pdv_cmd_change_type, own);
}

// To be called after each change of the statement, since it derives the tool, the buttons and the
// menu from the counts below. With activate_tool false the tool's button is not pressed again,
// while a tool that no longer fits is still dropped.
void pdv_update_commands(PdvPainterRecord& painter, bool activate_tool)
{
    // The menu items below describe the graph, which syntax mode does not paint, so the tools are
    // released and nothing more.
    if (painter.syntax_mode) {
        release_tools(painter);
        return;
    }
    const PdvStatementGraph* statement = painter.statement.get();
    const std::size_t tables = statement ? statement->tables.size() : 0;
    const std::size_t selected = statement ? statement->selection.size() : 0;
    const std::size_t computed = statement ? statement->computed.size() : 0;
    const std::size_t unions = statement && statement->unions ? statement->unions->size() : 0;
    if (tables > 0) {
        // A join needs two tables. With one table left and the joins tool chosen, the tool becomes
        // none here, and a Select then gets the columns tool below if activation was asked for.
        if (tables < 2 && painter.tool == PdvTool::joins)
            pdv_set_tool(painter, PdvTool::none);
        if (activate_tool) {
            // While a sub-painter is open no tool is pressed: the bar is reset, but painter.tool
            // is kept for later.
            if (painter.tool != PdvTool::none && !painter.child_sheet) {
                choose_tool(painter, static_cast<int>(painter.tool));
            } else if (painter.tool == PdvTool::none && !painter.child_sheet
                && !is_one_of(
                    painter.mode, {FetchCursor, UpdateCursor, DeleteCursor, Insert, Update, Delete, FetchProcedure})) {
                // Columns is the tool to start with, except in the modes listed above, which go
                // without one until the user chooses.
                choose_tool(painter, pdv_cmd_columns);
            } else {
                SYS_RESET_TOOLBAR(*painter.context, painter.sheet);
            }
        }
    } else {
        // Without tables there is nothing to choose, join or show, so the bar, the tool and Show
        // SQL are all put away.
        SYS_RESET_TOOLBAR(*painter.context, painter.sheet);
        pdv_set_tool(painter, PdvTool::none);
        pdv_close_show_sql(painter);
    }
    const HMENU menu = sheet_menu(painter);
    if (!menu)
        return;
    const PdvCallerMode mode = painter.mode;
    // The modes that paint a SELECT of some kind. Items for the other modes are set one by one
    // further down.
    const bool selecting =
        is_one_of(mode, {DeclareCursor, SingletonSelect, CreateView, Select, NestedSelect, UnionMember, Query});
    const bool gridform_kind = painter.caller_kind == 0 || painter.caller_kind == 1027;
    enable(menu, pdv_cmd_aliases, mode == CreateView && selected > 0);
    enable(menu, pdv_cmd_arrange, tables > 0);
    enable(menu, pdv_cmd_show_sql, tables > 0);
    if (selecting)
        for (const int command : {pdv_cmd_computed, pdv_cmd_group, pdv_cmd_having, pdv_cmd_columns})
            enable(menu, command, tables > 0);
    // The same limit of two tables as for the joins tool above.
    if (selecting || is_one_of(mode, {Insert, Update, Delete}))
        enable(menu, pdv_cmd_joins, tables >= 2);
    if (selecting) {
        enable(menu, pdv_cmd_existing_computed, computed > 0);
        // Sorting is for whole results: nested selects, union members, views and singleton selects
        // have none, and neither does a Select with caller kind 1005.
        enable(menu, pdv_cmd_sort,
            is_one_of(mode, {DeclareCursor, Select, Query}) && painter.caller_kind != 1005 && selected > 0);
        enable(menu, pdv_cmd_into, mode == SingletonSelect && selected > 0);
        // A new union needs a table in the first SELECT, whereas the list of unions below needs at
        // least one member.
        enable(menu, pdv_cmd_create_union,
            !is_one_of(mode, {SingletonSelect, CreateView, NestedSelect, UnionMember}) && painter.dbms.unions
                && painter.caller_kind != 1005 && tables > 0);
        enable(menu, pdv_cmd_unions, !is_one_of(mode, {CreateView, UnionMember}) && painter.dbms.unions && unions > 0);
        enable(menu, pdv_cmd_arguments, (mode == Select || mode == Query) && gridform_kind && tables > 0);
    }
    // These statements work on a single table, so Tables is open only until one is chosen. An
    // UPDATE or DELETE is held to this only when the DBMS takes no aliases there.
    if (mode == Insert || ((mode == Update || mode == Delete) && !painter.dbms.dml_aliases))
        enable(menu, pdv_cmd_tables, tables == 0);
    if (mode == DeclareProcedure)
        enable(menu, pdv_cmd_parameters, statement && !statement->procedures.empty());
    if (is_one_of(mode, {UpdateCursor, Insert, Update}))
        enable(menu, pdv_cmd_values, tables > 0);
    // The modes listed here go without a WHERE of their own, so the item keeps its state in them.
    if (!is_one_of(mode, {FetchCursor, UpdateCursor, DeleteCursor, Insert, DeclareProcedure, FetchProcedure}))
        enable(menu, pdv_cmd_where, tables > 0);
    if (is_one_of(mode, {DeclareCursor, SingletonSelect, CreateView, Select, NestedSelect, Query}))
        enable(menu, pdv_cmd_preview, selected > 0);
    // Going to syntax needs either an empty canvas or a selected column; tables with nothing
    // selected do not make a statement.
    if (for_gridform(painter))
        enable(menu, pdv_cmd_convert, painter.syntax_mode || tables == 0 || selected > 0);
    // The mark is taken from the graph, so it goes away with a statement that was cleared or
    // replaced.
    CheckMenuItem(
        menu, pdv_cmd_distinct, MF_BYCOMMAND | (statement && statement->distinct ? MF_CHECKED : MF_UNCHECKED));
    CheckMenuItem(menu, pdv_cmd_show_sql, MF_BYCOMMAND | (painter.show_sql ? MF_CHECKED : MF_UNCHECKED));
}

// Returns 1 for a command dealt with here and 0 for one that is not. Run and Debug also give 0
// after the statement has been sent.
LRESULT pdv_command(PdvPainterRecord& painter, int command, LPARAM)
{
    // In syntax mode the editing commands go to the editor as messages. In graphic mode they fall
    // through to the cases below.
    if (painter.syntax_mode && painter.edit) {
        constexpr std::array<std::pair<int, unsigned>, 6> edit_commands{
            {{pdv_cmd_cut, WM_CUT}, {pdv_cmd_copy, WM_COPY}, {pdv_cmd_paste, WM_PASTE}, {pdv_cmd_clear, WM_CLEAR},
                {pdv_cmd_undo, EM_UNDO}, {pdv_cmd_select_all, EM_SETSEL}}};
        for (const auto& [id, message] : edit_commands)
            if (command == id) {
                if (message == EM_SETSEL) // the first character to the last, as 0 to 32767
                    SendMessage(painter.edit, EM_SETSEL, 0, MAKELONG(0, INT16_MAX));
                else
                    SendMessage(painter.edit, message);
                return 1;
            }
    }
    // Tested before the switch, as the return commands share one course whatever their caller.
    if (is_return(command))
        return do_return(painter);
    switch (command) {
    case pdv_cmd_close:
        PostMessage(painter.sheet, WM_CLOSE);
        return 1;
    case pdv_cmd_run:
    case pdv_cmd_debug: {
        // Run and Debug send the statement back before anything runs. A statement that was not
        // sent gives 1 and the painter stays open; one that was sent ends the painter and gives 0.
        if (!for_gridform(painter))
            return 0;
        const HWND sheet = painter.sheet;
        if (pdv_return_statement(painter, 6) != PdvReturnAnswer::sent)
            return 1;
        if (PdvPainterRecord* still = pdv_record_of(sheet))
            pdv_end_statement(*still);
        return 0;
    }
    case pdv_cmd_tables:
        // The table list comes from the database. Without a connection the command ends with the
        // offer to sign on, and the user chooses it again afterwards.
        if (!connection_usable(painter)) {
            offer_sign_on(painter);
            return 1;
        }
        release_tools(painter);
        pdv_select_tables(painter);
        if (PdvPainterRecord* still = pdv_record_of(painter.sheet))
            pdv_update_commands(*still, true);
        return 1;
    // From the menu as from the bar, the chosen tool's button is drawn down and the other one's up.
    case pdv_cmd_columns:
        SYS_SET_TOOLBAR_BUTTON_STATE(*painter.context, painter.sheet, pdv_cmd_joins, 0);
        SYS_SET_TOOLBAR_BUTTON_STATE(*painter.context, painter.sheet, pdv_cmd_columns, 1);
        pdv_set_tool(painter, PdvTool::columns);
        return 1;
    case pdv_cmd_joins:
        SYS_SET_TOOLBAR_BUTTON_STATE(*painter.context, painter.sheet, pdv_cmd_columns, 0);
        SYS_SET_TOOLBAR_BUTTON_STATE(*painter.context, painter.sheet, pdv_cmd_joins, 1);
        pdv_set_tool(painter, PdvTool::joins);
        return 1;
    case pdv_cmd_computed:
    case pdv_cmd_where:
    case pdv_cmd_having:
    case pdv_cmd_group:
    case pdv_cmd_sort:
    case pdv_cmd_into:
    case pdv_cmd_values:
    case pdv_cmd_cursors:
    case pdv_cmd_parameters:
    case pdv_cmd_procedures:
    case pdv_cmd_aliases:
    case pdv_cmd_existing_computed:
    case pdv_cmd_unions:
    case pdv_cmd_arguments:
        // Of these dialogs, only the one for procedures is held back until the connection has been
        // tested.
        if ((command == pdv_cmd_procedures) && !connection_usable(painter)) {
            offer_sign_on(painter);
            return 1;
        }
        return clause_dialog(painter, command);
    case pdv_cmd_create_union: {
        // One more than the members there are: the first union is number 1, and with two members
        // the new one is 3.
        const int number = painter.statement->unions ? static_cast<int>(painter.statement->unions->size()) + 1 : 1;
        pdv_open_subpainter(painter, UnionMember, PdvPendingChild::union_member, number, nullptr);
        return 1;
    }
    case pdv_cmd_arrange:
        pdv_arrange_tables(painter);
        return 1;
    case pdv_cmd_check_option:
    case pdv_cmd_distinct:
    case pdv_cmd_browse_cursor: {
        const HMENU menu = sheet_menu(painter);
        // The menu's check mark holds the state, and the new state is its opposite. Of the three
        // commands, only Distinct is also copied into the statement.
        const bool checked = (GetMenuState(menu, command, MF_BYCOMMAND) & MF_CHECKED) == 0;
        CheckMenuItem(menu, command, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
        if (command == pdv_cmd_distinct && painter.statement)
            painter.statement->distinct = checked;
        painter.changes.options = true;
        // Distinct shows in the text, so an open Show SQL must be written again.
        pdv_refresh_show_sql(painter);
        return 1;
    }
    case pdv_cmd_convert:
        if (painter.syntax_mode)
            pdv_to_graphic_mode(painter);
        else
            pdv_to_syntax_mode(painter);
        return 1;
    case pdv_cmd_change_database:
    case pdv_cmd_change_type:
    case pdv_cmd_change_login:
        // The three commands lead to the same prompt, which asks for whichever part is to change.
        change_connection(painter);
        return 1;
    case pdv_cmd_new:
        new_statement(painter);
        return 1;
    case pdv_cmd_show_sql:
        if (painter.show_sql)
            pdv_close_show_sql(painter);
        else
            pdv_open_show_sql(painter);
        return 1;
    case pdv_cmd_open:
        open_query(painter);
        return 1;
    case pdv_cmd_save:
        // A query without a name is saved as if Save As had been chosen.
        pdv_save_query(painter, painter.query_name.empty());
        return 1;
    case pdv_cmd_save_as:
        pdv_save_query(painter, true);
        return 1;
    case pdv_cmd_delete_query:
        PL_DELETEOBJECTDLG(*painter.context, PlObjectType::query, painter.sheet);
        return 1;
    case pdv_cmd_preview:
        pdv_preview(painter);
        return 1;
    case pdv_cmd_undo_all:
        pdv_undo_all(painter);
        return 1;
    default:
        return 0;
    }
}

// Chooses the one button that leads back, from the painter's mode and the kind of its caller. The
// result is 0 for a mode not listed, such as Query, and the bar then has no return button.
int pdv_return_command(const PdvPainterRecord& painter)
{
    const int kind = painter.caller_kind;
    switch (painter.mode) {
    case DeclareCursor:
    case FetchCursor:
    case UpdateCursor:
    case DeleteCursor:
    case SingletonSelect:
    case Insert:
    case Update:
    case Delete:
    case DeclareProcedure:
    case FetchProcedure:
        return kind == 1016 ? pdv_cmd_return_administration : pdv_cmd_return_script;
    case CreateView:
        return pdv_cmd_return_database;
    case Select:
        return kind == 1005 ? pdv_cmd_return_insert : kind == 1016 ? pdv_cmd_return_administration : pdv_cmd_design;
    case NestedSelect:
        // A nested select goes back to the statement around it, so the caller's kind decides: 1006
        // gives the return to an UPDATE, 1010 the return to another nested select. Kinds not
        // listed give the return to a view.
        switch (kind) {
        case 1000:
            return pdv_cmd_return_cursor;
        case 1004:
            return pdv_cmd_return_singleton;
        case 1006:
            return pdv_cmd_return_update;
        case 1007:
            return pdv_cmd_return_delete;
        case 1009:
        case 1029:
            return pdv_cmd_return_select;
        case 1010:
            return pdv_cmd_return_nested;
        case 1011:
            return pdv_cmd_return_union;
        default:
            return pdv_cmd_return_view;
        }
    case UnionMember:
        return kind == 1000                ? pdv_cmd_return_cursor
            : kind == 1009 || kind == 1029 ? pdv_cmd_return_select
                                           : pdv_cmd_return_view;
    default:
        return 0;
    }
}

LRESULT pdv_toolbar_commands(const PdvPainterRecord& painter, WPARAM list, LPARAM query)
{
    if (static_cast<SysToolbarList>(list) == SysToolbarList::Return) {
        // In syntax mode the button leads to the design, whatever the mode and caller.
        const int command = painter.syntax_mode ? pdv_cmd_design : pdv_return_command(painter);
        if (command == 0)
            return 0;
        const std::array<std::uint16_t, 1> one{static_cast<std::uint16_t>(command)};
        return sys_answer_toolbar_query(query, one);
    }
    // Lists other than Return and Main are not answered.
    if (static_cast<SysToolbarList>(list) != SysToolbarList::Main)
        return 0;
    // One list of command numbers per kind of painter. A command that is to stand on a mode's bar
    // needs its number in that mode's list.
    static constexpr std::uint16_t syntax[] = {1258, 1260, 1262, 1264, 1266, 1268, 1};
    static constexpr std::uint16_t fetch_cursor[] = {2122, 2144, 2140, 1};
    static constexpr std::uint16_t update_cursor[] = {2122, 2144, 2142, 1};
    static constexpr std::uint16_t delete_cursor[] = {2122, 2144, 1};
    static constexpr std::uint16_t singleton[] = {2122, 2124, 2126, 2140, 2128, 2130, 2132, 2134, 2136, 1};
    static constexpr std::uint16_t insert[] = {2122, 2142, 1};
    static constexpr std::uint16_t update[] = {2122, 2130, 2142, 1};
    static constexpr std::uint16_t remove[] = {2122, 2130, 1};
    static constexpr std::uint16_t view[] = {2122, 2124, 2126, 2128, 2130, 2132, 2134, 1};
    static constexpr std::uint16_t declare_procedure[] = {2170, 2160, 1};
    static constexpr std::uint16_t fetch_procedure[] = {2170, 2140, 1};
    static constexpr std::uint16_t query_tools[] = {2122, 2124, 2126, 2128, 2130, 2132, 2134, 2136, 1746};
    static constexpr std::uint16_t select[] = {2122, 2124, 2126, 2128, 2130, 2132, 2134, 2136, 1};
    // Syntax mode comes before the painter's mode, since its bar serves the editor and not the
    // graph.
    if (painter.syntax_mode)
        return sys_answer_toolbar_query(query, syntax);
    switch (painter.mode) {
    case FetchCursor:
        return sys_answer_toolbar_query(query, fetch_cursor);
    case UpdateCursor:
        return sys_answer_toolbar_query(query, update_cursor);
    case DeleteCursor:
        return sys_answer_toolbar_query(query, delete_cursor);
    case SingletonSelect:
        return sys_answer_toolbar_query(query, singleton);
    case Insert:
        return sys_answer_toolbar_query(query, insert);
    case Update:
        return sys_answer_toolbar_query(query, update);
    case Delete:
        return sys_answer_toolbar_query(query, remove);
    case CreateView:
        return sys_answer_toolbar_query(query, view);
    case DeclareProcedure:
        return sys_answer_toolbar_query(query, declare_procedure);
    case FetchProcedure:
        return sys_answer_toolbar_query(query, fetch_procedure);
    case Query:
        return sys_answer_toolbar_query(query, query_tools);
    // DeclareCursor, Select, NestedSelect and UnionMember share this list.
    default:
        return sys_answer_toolbar_query(query, select);
    }
}

int pdv_message_box(PdvPainterRecord& painter, int text, unsigned style, std::string_view given)
{
    MessageBeep(0);
    // A text number of 0 means that the caller gives the words itself; otherwise given is ignored.
    const std::string message = text ? LoadString(pdv_module(), text) : std::string(given);
    return MessageBox(painter.sheet, message, pdv_caption(painter), style);
}

// The sheet's title cut before the blank that comes before its first "-".
std::string pdv_caption(const PdvPainterRecord& painter)
{
    std::string title = GetWindowText(painter.sheet);
    // From "Select - sales" the dash at 7 leaves the first 6 characters, "Select". A title without
    // a dash, or one that begins with it, is kept whole.
    if (const auto dash = title.find('-'); dash != std::string::npos && dash > 0)
        title.resize(dash - 1);
    return title;
}

std::string pdv_build_title(const PdvPainterRecord& painter)
{
    // Says for a mode which string starts the title, and whether the connection and the name
    // follow it.
    struct Prefix {
        PdvCallerMode mode;
        int text;
        bool database;
        bool name;
    };
    static constexpr Prefix prefixes[] = {{DeclareCursor, 4407, true, true}, {FetchCursor, 4419, true, true},
        {UpdateCursor, 4480, true, true}, {DeleteCursor, 4410, true, true}, {DeclareProcedure, 4483, true, true},
        {FetchProcedure, 4491, true, true}, {SingletonSelect, 4436, true, false}, {Insert, 4424, true, false},
        {Update, 4481, true, false}, {Delete, 4411, true, false}, {Select, 4433, true, false},
        {NestedSelect, 4428, false, false}, {UnionMember, 4477, false, false}, {Query, 4535, false, true}};
    // Stands for a mode missing from the table, which is the case for CreateView.
    Prefix prefix{painter.mode, 4482, true, true};
    if (const auto* found = std::ranges::find(prefixes, painter.mode, &Prefix::mode); found != std::end(prefixes))
        prefix = *found;
    // A Select with caller kind 1005 has its own text and shows neither connection nor name.
    if (painter.mode == Select && painter.caller_kind == 1005)
        prefix = {Select, 4420, false, false};
    // For the default text, the name of the current profile is the whole title. The parts below
    // are used only when there is no profile.
    if (prefix.text == 4482)
        if (const std::string profile = PDX_DBMSPROFILEGETCURRENT(); !profile.empty())
            return profile;
    std::string title;
    // The row that waits for the nested select comes first: exp1 "dept_id" and operator "in" put
    // "dept_id in " before the text.
    if (painter.mode == NestedSelect && painter.parent && painter.parent->receiver)
        title = painter.parent->receiver->exp1 + " " + painter.parent->receiver->op + " ";
    title += LoadString(pdv_module(), prefix.text);
    // Numbers start at 1, and 0 means that no union is painted, so nothing is added for it.
    if (painter.parent && painter.parent->union_number)
        title += " " + std::to_string(painter.parent->union_number);
    // Remembers whether the connection was written, as only then does a dot have to part it from
    // the name.
    bool database = false;
    if (prefix.database && painter.session()) {
        DbiSession& session = *painter.session();
        std::string part;
        // The server is named only if it is known and the DBMS answers yes to one of the two
        // questions. With server s1, DBMS d1, database sales and user u1 the part reads
        // "s1.d1.sales.u1"; an empty database or user is left out with its dot.
        if (!session.servername.empty()
            && (dbi_ask(session, DBI_REQ_OPTION_187) != 0 || dbi_ask(session, DBI_REQ_CAN_CHANGE_LOGIN) != 0))
            part = session.servername + ".";
        part += session.dbms;
        if (!session.database.empty())
            part += "." + session.database;
        if (!session.userid.empty())
            part += "." + session.userid;
        title += part;
        database = true;
    }
    if (prefix.name) {
        if (database)
            title += ".";
        // A query goes by the name it is saved under, the other modes by the cursor or procedure
        // they work on. Without a name the word for untitled stands in the parentheses.
        const std::string& name = painter.mode == Query ? painter.query_name : painter.name;
        title += "(" + (name.empty() ? LoadString(pdv_module(), pdv_str_untitled) : name) + ")";
    }
    return title;
}

void pdv_set_title(PdvPainterRecord& painter)
{
    // pdv_caption() reads the title back from the window, so this also changes the caption of
    // later message boxes and dialogs.
    SetWindowText(painter.sheet, pdv_build_title(painter));
}

} // namespace kv
