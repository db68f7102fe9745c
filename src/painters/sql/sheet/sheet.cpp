// The SQL painter's sheet: its module with the strings and the four menus, the two create entries, the
// sheet's procedure, closing with its prompts, and the release of what the painter holds.
//
// The sheet is the canvas. The selection list lies across its top; the table windows, the join labels
// and Show SQL are its children below it, and the join lines are drawn on it.
#include "painters/sql/sheet/painter.h"

#include "dbi/session.h"
#include "dbi/text.h"
#include "frame/messages.h"
#include "frame/registry.h"
#include "frame/services.h"
#include "frame/sheets.h"
#include "painters/shared/edit_tool_strings.h"
#include "painters/shared/profiles/connection.h"
#include "painters/sql/sheet/strings.h"
#include "platform/controls/edit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/font.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text_out.h"
#include "platform/kernel/module.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "platform/user/message_box.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/scroll_bar.h"
#include "platform/user/system.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace kv {
namespace {

// Goes up with each sheet created and never down, so two painters open together have different
// instance numbers.
int instance_counter = 0;

// An empty entry is a separator. The Return item is a placeholder: pdv_edit_menu replaces its text
// and its command once the caller is known.
std::vector<MenuTemplate> file_menu(bool with_return)
{
    std::vector<MenuTemplate> items{
        {"&New...", pdv_cmd_new, MF_GRAYED}, {"&Open Query...", pdv_cmd_open}, {"&Close\tCtrl+F4", pdv_cmd_close}};
    if (with_return)
        items.push_back({"R&eturn", pdv_cmd_return});
    items.insert(items.end(),
        {{}, {"&Save Query", pdv_cmd_save}, {"Save Query &As...", pdv_cmd_save_as},
            {"&Delete Query...", pdv_cmd_delete_query}, {}, {"&Run\tCtrl+R", pdv_cmd_run},
            {"&Debug\tCtrl+D", pdv_cmd_debug}, {"&VigorPanel\tCtrl+P", sys_command_vigor_panel}, {},
            {"Change Data&base...", pdv_cmd_change_database, MF_GRAYED},
            {"Change &Login...", pdv_cmd_change_login, MF_GRAYED},
            {"Change Database &Type...", pdv_cmd_change_type, MF_GRAYED},
            {"Pr&inter Setup...", sys_command_printer_setup}, {}, {"E&xit Korvane", sys_command_exit}});
    return items;
}

// Most object commands start grayed and are enabled later by mode, capabilities and state.
// pdv_edit_menu reaches Options by its position, 2, and expects a separator at position 2 inside
// it, so moving entries here means changing that code too.
std::vector<MenuTemplate> graphic_menu()
{
    return {{"&File", 0, 0, file_menu(true)},
        {"&Objects", 0, 0,
            {{"&Tables...", pdv_cmd_tables, MF_GRAYED}, {"Cu&rsors...", pdv_cmd_cursors, MF_GRAYED},
                {"Display &Columns", pdv_cmd_columns, MF_GRAYED},
                {"Create Co&mputed Column...", pdv_cmd_computed, MF_GRAYED},
                {"&Existing Computed Columns...", pdv_cmd_existing_computed, MF_GRAYED},
                {"&Into Variables...", pdv_cmd_into, MF_GRAYED}, {"&Joins", pdv_cmd_joins, MF_GRAYED},
                {"Column &Values...", pdv_cmd_values, MF_GRAYED}, {"&Where Criteria...", pdv_cmd_where, MF_GRAYED},
                {"&Grouping Columns...", pdv_cmd_group, MF_GRAYED}, {"&Having Criteria...", pdv_cmd_having, MF_GRAYED},
                {"Sort &Order...", pdv_cmd_sort, MF_GRAYED}, {"Create &Union...", pdv_cmd_create_union, MF_GRAYED},
                {"Existing U&nions...", pdv_cmd_unions, MF_GRAYED},
                {"Modify Column &Aliases...", pdv_cmd_aliases, MF_GRAYED},
                {"Retrieval Arguments...", pdv_cmd_arguments, MF_GRAYED},
                {"&Procedures...", pdv_cmd_procedures, MF_GRAYED}, {"Parameter&s...", pdv_cmd_parameters, MF_GRAYED}}},
        {"O&ptions", 0, 0,
            {{"&Check Option", pdv_cmd_check_option, MF_GRAYED}, {"&Distinct", pdv_cmd_distinct, MF_GRAYED}, {},
                {"&Undo All", pdv_cmd_undo_all}, {}, {"&Arrange Tables", pdv_cmd_arrange, MF_GRAYED},
                {"Pre&view", pdv_cmd_preview, MF_GRAYED}, {"&Show SQL Syntax", pdv_cmd_show_sql, MF_GRAYED},
                {"Con&vert To Syntax", pdv_cmd_convert, MF_GRAYED}}}};
}

// Used while the statement is edited as text. pdv_edit_menu finds Options here at position 3,
// because of the extra Edit menu, and relies on Undo All being its last item with a separator
// before it.
std::vector<MenuTemplate> syntax_menu()
{
    return {
        {"&File", 0, 0,
            {{"&New...", pdv_cmd_new}, {"&Open Query...", pdv_cmd_open}, {"&Close\tCtrl+F4", pdv_cmd_close},
                {"&Design", pdv_cmd_design}, {}, {"&Save Query", pdv_cmd_save}, {"Save Query &As...", pdv_cmd_save_as},
                {"&Delete Query...", pdv_cmd_delete_query}, {}, {"&Run\tCtrl+R", pdv_cmd_run},
                {"&Debug\tCtrl+D", pdv_cmd_debug}, {"&VigorPanel\tCtrl+P", sys_command_vigor_panel}, {},
                {"Pr&inter Setup...", sys_command_printer_setup}, {}, {"E&xit Korvane", sys_command_exit}}},
        {"&Edit", 0, 0,
            {{"&Undo\tCtrl+Z", pdv_cmd_undo}, {}, {"Cu&t\tCtrl+X", pdv_cmd_cut}, {"&Copy\tCtrl+C", pdv_cmd_copy},
                {"&Paste\tCtrl+V", pdv_cmd_paste}, {"C&lear\tDel", pdv_cmd_clear}, {},
                {"Select &All\tCtrl+A", pdv_cmd_select_all}}},
        {"&Objects", 0, 0, {{"Retrieval Arguments...", pdv_cmd_arguments}}},
        {"O&ptions", 0, 0, {{"Con&vert To Graphics", pdv_cmd_convert}, {}, {"&Undo All", pdv_cmd_undo_all}}}};
}

// Has neither a Return item nor an Options menu, so pdv_edit_menu must cope with the absence of
// both.
std::vector<MenuTemplate> procedure_menu()
{
    return {{"&File", 0, 0,
                {{"&Run\tCtrl+R", pdv_cmd_run}, {"&Debug\tCtrl+D", pdv_cmd_debug},
                    {"&VigorPanel\tCtrl+P", sys_command_vigor_panel}, {}, {"E&xit Korvane", sys_command_exit}}},
        {"&Objects", 0, 0,
            {{"&Procedures...", pdv_cmd_procedures, MF_GRAYED}, {"Parameter&s...", pdv_cmd_parameters, MF_GRAYED}}}};
}

// A query is saved under a name and not handed back to a caller, so this menu has save commands
// but no Return item.
std::vector<MenuTemplate> query_menu()
{
    return {{"&File", 0, 0,
                {{"&New...", pdv_cmd_new}, {"&Open...", pdv_cmd_open}, {"&Close\tCtrl+F4", pdv_cmd_close}, {},
                    {"&Save", pdv_cmd_save}, {"Save &As...", pdv_cmd_save_as}, {"&Delete...", pdv_cmd_delete_query}, {},
                    {"&Run\tCtrl+R", pdv_cmd_run}, {"&Debug\tCtrl+D", pdv_cmd_debug},
                    {"&VigorPanel\tCtrl+P", sys_command_vigor_panel}, {},
                    {"Pr&inter Setup...", sys_command_printer_setup}, {}, {"E&xit Korvane", sys_command_exit}}},
        {"&Objects", 0, 0,
            {{"&Tables...", pdv_cmd_tables, MF_GRAYED}, {"Display &Columns", pdv_cmd_columns, MF_GRAYED},
                {"Create Co&mputed Column...", pdv_cmd_computed, MF_GRAYED},
                {"&Existing Computed Columns...", pdv_cmd_existing_computed, MF_GRAYED},
                {"&Joins", pdv_cmd_joins, MF_GRAYED}, {"&Where Criteria...", pdv_cmd_where, MF_GRAYED},
                {"&Grouping Columns...", pdv_cmd_group, MF_GRAYED}, {"&Having Criteria...", pdv_cmd_having, MF_GRAYED},
                {"Sort &Order...", pdv_cmd_sort, MF_GRAYED}, {"Create &Union...", pdv_cmd_create_union, MF_GRAYED},
                {"Existing U&nions...", pdv_cmd_unions, MF_GRAYED},
                {"Modify Column &Aliases...", pdv_cmd_aliases, MF_GRAYED},
                {"Retrieval Arguments...", pdv_cmd_arguments, MF_GRAYED}}},
        {"O&ptions", 0, 0,
            {{"&Check Option", pdv_cmd_check_option, MF_GRAYED}, {"&Distinct", pdv_cmd_distinct, MF_GRAYED}, {},
                {"&Arrange Tables", pdv_cmd_arrange, MF_GRAYED}, {"Pre&view", pdv_cmd_preview, MF_GRAYED},
                {"&Show SQL Syntax", pdv_cmd_show_sql, MF_GRAYED}}}};
}

// In the modes named here list, strip and strip_scroll are never created; code that uses those
// handles has to test them first.
bool has_selection_list(PdvCallerMode mode)
{
    using enum PdvCallerMode;
    return mode != FetchCursor && mode != UpdateCursor && mode != DeleteCursor && mode != Delete
        && mode != DeclareProcedure && mode != FetchProcedure;
}

// Such a painter opens with the statement in its request, gets an editor from the start, and
// returns its result on closing without asking. create makes the same test before a record exists,
// so the two conditions must stay alike.
bool for_gridform(const PdvPainterRecord& painter)
{
    return painter.mode == PdvCallerMode::Select && (painter.caller_kind == 0 || painter.caller_kind == 1027);
}

// Chooses the painter id for the sheet description. caller_kind matters only for FetchProcedure
// and for modes without a case of their own: Select, for example, gives 1010 for caller kind 1027
// and pdv_id_select otherwise.
int frame_painter_id(PdvCallerMode mode, int caller_kind)
{
    using enum PdvCallerMode;
    switch (mode) {
    case FetchCursor:
        return 1020;
    case UpdateCursor:
        return 1021;
    case DeleteCursor:
        return 1022;
    case SingletonSelect:
        return 1023;
    case Insert:
        return 1024;
    case Update:
        return 1025;
    case Delete:
        return 1026;
    case CreateView:
        return 1027;
    case NestedSelect:
        return pdv_id_nested;
    case UnionMember:
        return pdv_id_union;
    case NoStatement:
        return pdv_id_no_statement;
    case DeclareProcedure:
        return 1031;
    case FetchProcedure:
        return caller_kind == 1027 ? 1010 : pdv_id_select;
    case Query:
        return pdv_id_query;
    default:
        return caller_kind == 1027 ? 1010 : pdv_id_select;
    }
}

// Deletes by command id, so an item is found in whichever popup holds it, and an id that the menu
// lacks is passed over.
void delete_items(HMENU menu, std::initializer_list<int> commands)
{
    for (const int command : commands)
        DeleteMenu(menu, command, MF_BYCOMMAND);
}

// Sets up the font, pens, measurements, window classes and selection list, in that order: the
// measurements need the font, and the list needs both the measurements and the classes. The pens
// belong to the painter and are deleted in release; the font comes from the frame and is not.
void create_painter_windows(PdvPainterRecord& painter)
{
    painter.font = SYS_GET_FONT(*painter.context, static_cast<int>(SysFontNumber::Dialog));
    painter.dotted_pen = CreatePen(PS_DOT, 1, RGB(0, 0, 0));
    painter.join_pen = CreatePen(PS_SOLID, 3, RGB(255, 0, 0));
    if (const HDC dc = GetDC(painter.sheet)) {
        const HFONT old = SelectObject(dc, painter.font);
        painter.text_height = GetTextExtent(dc, "Xg").cy;
        SelectObject(dc, old);
        ReleaseDC(painter.sheet, dc);
    }
    const int h = painter.text_height;
    // With a text height of 16, row_height is 16 + 3 + 2 = 21, row_pitch is 18 and list_height is
    // 32 + 15 + 3 = 50. The strip starts at 22 and is 26 high, so it ends at 48, above the list's
    // bottom line.
    painter.row_height = h + h / 5 + 2;
    painter.row_pitch = h + 2;
    painter.list_height = 2 * h + (h / 5) * 5 + 3;
    SetScrollRange(painter.sheet, SB_HORZ, 0, 0, false);
    SetScrollRange(painter.sheet, SB_VERT, 0, 0, false);
    pdv_register_classes(painter);
    if (has_selection_list(painter.mode))
        pdv_create_selection_list(painter);
}

// Runs on WM_DESTROY, while the child windows still exist. Windows go before their classes, since
// a class cannot be unregistered while a window uses it, and the connection is given up last.
void release(PdvPainterRecord& painter)
{
    pdv_close_show_sql(painter);
    if (painter.comment_window && IsWindow(painter.comment_window))
        DestroyWindow(painter.comment_window);
    pdv_destroy_windows(painter);
    // With the statement gone column_of_box returns null, so a box still alive gives its remaining
    // messages to the default procedure instead of reading a freed column.
    painter.statement.reset();
    // The strip and its scroll bar come before the list, their parent. Each handle is cleared
    // before DestroyWindow runs, so messages sent during the call no longer find it in the record.
    for (HWND* window : {&painter.strip_scroll, &painter.strip, &painter.list, &painter.editor})
        if (*window && IsWindow(*window))
            DestroyWindow(std::exchange(*window, {}));
    pdv_unregister_classes(painter);
    DeleteObject(std::exchange(painter.dotted_pen, {}));
    DeleteObject(std::exchange(painter.join_pen, {}));
    // Only a sign-on made by this painter is ended here. The flag is cleared first, so that a
    // second pass cannot sign off again.
    if (painter.signed_on && painter.context) {
        painter.signed_on = false;
        WaitCursor wait;
        PDX_SIGNOFF(*painter.context);
    }
}

bool has_tables(const PdvPainterRecord& painter)
{
    return painter.statement && !painter.statement->tables.empty();
}

// Tells whether the statement has content beyond its tables; what counts depends on the mode. An
// INSERT fed by a SELECT counts even with an empty value list, and a procedure counts as a
// selection.
bool has_selection(const PdvPainterRecord& painter)
{
    if (!painter.statement)
        return false;
    const PdvStatementGraph& statement = *painter.statement;
    using enum PdvCallerMode;
    if (painter.mode == Insert)
        return !statement.insert_values.empty() || statement.insert_select;
    if (painter.mode == Update || painter.mode == UpdateCursor)
        return !statement.set_values.empty();
    return !statement.selection.empty() || !statement.procedures.empty();
}

// Builds the closing question from two strings, one saying where the statement goes and one saying
// what it is. The answer comes back in text; the return value is 0 on every path.
int question_text(const PdvPainterRecord& painter, std::string& text)
{
    using enum PdvCallerMode;
    const auto with = [&](int first, int second) {
        text = LoadString(pdv_module(), first) + LoadString(pdv_module(), second);
        return 0;
    };
    const bool administration = painter.caller_kind == 1016;
    switch (painter.mode) {
    case DeclareCursor:
    case FetchCursor:
    case UpdateCursor:
    case DeleteCursor:
    case SingletonSelect:
    case DeclareProcedure:
    case FetchProcedure:
        return with(pdv_str_return_script, pdv_str_with_statement);
    case Insert:
    case Update:
        return with(administration ? pdv_str_return_administration : pdv_str_return_script, pdv_str_with_statement);
    case Delete:
        return administration ? with(pdv_str_return_administration, pdv_str_with_statement_delete)
                              : with(pdv_str_return_script, pdv_str_with_statement);
    case Select:
        return with(painter.caller_kind == 1005 ? pdv_str_return_insert
                : administration                ? pdv_str_return_administration
                                                : pdv_str_design,
            pdv_str_with_select);
    // The value of pdv_return_command serves both as the Return item's command and as a string id,
    // so the question names the same target as the menu.
    case NestedSelect:
        return with(pdv_return_command(painter), pdv_str_with_nested);
    case UnionMember:
        return with(pdv_return_command(painter), pdv_str_with_union);
    default:
        text = LoadString(pdv_module(), pdv_str_save_view);
        return 0;
    }
}

// The answer that WM_CLOSE gets: 1 refuses.
LRESULT close_steps(PdvPainterRecord& painter)
{
    // In syntax mode the content is the editor's text, which counts even when the graph holds no
    // tables.
    const bool typed = painter.syntax_mode && !pdv_editor_text(painter).empty();
    if (painter.mode == PdvCallerMode::Query) {
        if (has_tables(painter) || typed) {
            if (pdv_unsaved(painter)) {
                const int answer = pdv_ask_save_changes(painter);
                if (answer == IDCANCEL)
                    return 1;
                // A save that fails or is called off keeps the sheet open, so the query is not
                // lost. The second argument is true while the query has no name.
                if (answer == IDYES && !pdv_save_query(painter, painter.query_name.empty()))
                    return 1;
            }
        }
        return 0;
    }
    if (painter.statement || typed) {
        bool prompt = false;
        // Tables alone are enough for INSERT, UPDATE and DELETE. A SELECT with tables but no
        // columns chosen closes without a question and without returning anything.
        if ((has_tables(painter) && has_selection(painter)) || typed)
            prompt = true;
        else if (has_tables(painter))
            prompt = painter.mode == PdvCallerMode::Insert || painter.mode == PdvCallerMode::Update
                || painter.mode == PdvCallerMode::Delete;
        // Without a linked caller there is nobody to return to, so nothing is asked.
        if (prompt && painter.caller) {
            // For a Gridform the answer stays at yes and no box appears. A no in the box skips the
            // return, but the sheet still closes.
            int answer = IDYES;
            if (!for_gridform(painter)) {
                std::string text;
                question_text(painter, text);
                MessageBeep(0);
                answer =
                    MessageBox(painter.context->frame, text, pdv_caption(painter), MB_YESNOCANCEL | MB_ICONQUESTION);
            }
            if (answer == IDCANCEL) {
                SYS_RESET_TOOLBAR(*painter.context, painter.sheet);
                return 1;
            }
            if (answer == IDYES) {
                using enum PdvCallerMode;
                int box = 0;
                // These modes ask once more through pdv_exit_box. Its answer is handed on to
                // pdv_return_statement; for the other modes that argument is 0.
                if (painter.mode == DeclareCursor || painter.mode == DeclareProcedure || painter.mode == CreateView) {
                    box = pdv_exit_box(painter);
                    if (box == IDCANCEL)
                        return 1;
                }
                const bool skip = (painter.mode == DeclareProcedure && box == 4302) || painter.no_result;
                // A Gridform learns from the result itself that its painter is closing.
                if (for_gridform(painter))
                    painter.changes.closed_for_gridform = true;
                // When the return ends in stay, the closing flag set just before is taken back, or
                // a later result would wrongly announce that the painter is closing.
                if (!skip && pdv_return_statement(painter, box) == PdvReturnAnswer::stay) {
                    painter.changes.closed_for_gridform = false;
                    return 1;
                }
            }
        }
        pdv_close_show_sql(painter);
    }
    // The handle is cleared before the message goes out, because the child reports back with
    // sysm_link_ended while this call is still running.
    if (painter.child_sheet && IsWindow(painter.child_sheet))
        SendMessage(std::exchange(painter.child_sheet, {}), WM_CLOSE);
    if (painter.caller) {
        if (for_gridform(painter))
            painter.changes.closed_for_gridform = true;
        // Sent after the result, so that the caller has the statement before it learns of the end.
        // Clearing caller first keeps a repeated close from asking or reporting again.
        SendMessage(std::exchange(painter.caller, {}), sysm_link_ended, painter.sheet.value);
    }
    return 0;
}

// The statement of a caller, rebuilt; on failure the user chooses between what could be read and syntax.
void first_command(PdvPainterRecord& painter, const PlObjectRequest* entry)
{
    using enum PdvCallerMode;
    if (painter.mode == Query) {
        // Without an object request the painter offers the open dialog; a request for a new query
        // starts with choosing tables instead; any other is loaded by library and name.
        if (!entry) {
            PostMessage(painter.sheet, WM_COMMAND, pdv_cmd_open);
            return;
        }
        if (entry->mode == PlOpenMode::New) {
            SYS_POST_SHEET_COMMAND(*painter.context, painter.sheet, pdv_cmd_tables);
            return;
        }
        if (pdv_load_query(painter, entry->library, entry->name))
            pdv_set_title(painter);
        return;
    }
    if (for_gridform(painter) && painter.request && !painter.request->statement.empty()) {
        const std::string& text = painter.request->statement;
        // Text that starts with select is shown in the editor as it is, laid out; other text is
        // read into the graph.
        if (DBI_DOCOMPAREFIRST(text, "select")) {
            pdv_to_syntax_mode(painter);
            pdv_set_editor_text(painter, pdv_layout_syntax(text));
            // Filling the painter sets change marks. They are cleared here so that a statement
            // just loaded does not count as edited.
            painter.changes = {};
            return;
        }
        std::string error;
        // On failure, yes goes on with the part that was read. No starts an empty graph and puts
        // the text, converted to SQL, into the editor; the conversion needs a connection, so
        // without one the editor is not filled.
        if (!pdv_read_statement(painter, text, error)) {
            const int answer = pdv_message_box(
                painter, 0, MB_YESNO | MB_ICONQUESTION, error + LoadString(pdv_module(), pdv_str_continue_graphic));
            if (answer == IDNO) {
                painter.statement = std::make_unique<PdvStatementGraph>(painter.mode);
                pdv_destroy_windows(painter);
                pdv_to_syntax_mode(painter);
                if (painter.session())
                    pdv_set_editor_text(painter, pdv_layout_syntax(DBI_KVTOSQL(text, *painter.session())));
            }
        }
        painter.changes = {};
        pdv_update_commands(painter, true);
        return;
    }
    // With tables already there, or without a connection to list any from, no first dialog is
    // offered.
    if (has_tables(painter) || !painter.session())
        return;
    if (painter.mode == FetchCursor || painter.mode == UpdateCursor || painter.mode == DeleteCursor)
        PostMessage(painter.sheet, WM_COMMAND, pdv_cmd_cursors);
    else if (painter.mode == DeclareProcedure || painter.mode == FetchProcedure)
        PostMessage(painter.sheet, WM_COMMAND, pdv_cmd_procedures);
    else
        SYS_POST_SHEET_COMMAND(*painter.context, painter.sheet, pdv_cmd_tables);
}

// Shared by both create entries. The type behind request depends on the mode: PlObjectRequest for
// Query, PdvCreateRequest for the others. The cast is unchecked, so a caller that pairs them
// wrongly gets undefined behaviour. Returns a null handle when the sheet could not be made or
// ended while it was being opened.
HWND create(HWND caller, int mode_code, LPARAM value, const void* request, SysPainterContext& context, bool toggle)
{
    const PdvCallerMode mode = pdv_caller_mode(static_cast<std::uint16_t>(mode_code));
    const PlObjectRequest* entry =
        mode == PdvCallerMode::Query ? static_cast<const PlObjectRequest*>(request) : nullptr;
    const auto* create_request = mode == PdvCallerMode::Query ? nullptr : static_cast<const PdvCreateRequest*>(request);
    const int caller_kind = create_request ? create_request->caller_kind : 0;
    const bool gridform = mode == PdvCallerMode::Select && (caller_kind == 0 || caller_kind == 1027);
    // A Gridform statement that is plain SQL text opens in syntax mode, so it needs the syntax
    // menu and painter id from the start.
    const bool typed = gridform && create_request && DBI_DOCOMPAREFIRST(create_request->statement, "select");

    int menu = mode == PdvCallerMode::Query       ? pdv_menu_query
        : mode == PdvCallerMode::DeclareProcedure ? pdv_menu_procedure
                                                  : pdv_menu_graphic;
    if (typed)
        menu = pdv_menu_syntax;
    // Only a painter that nobody handed a connection to signs on for itself, and before its sheet comes up: what
    // the sign-on asks is asked with no menu of the painter's on the frame's bar before the painter has edited it.
    using enum PdvCallerMode;
    // The range test depends on the order of PdvCallerMode: a mode added between DeclareCursor and
    // Delete will sign on for itself unless it is excluded here.
    const bool own_connection = (mode >= DeclareCursor && mode <= Delete && mode != CreateView)
        || mode == DeclareProcedure || mode == FetchProcedure || mode == Query;
    bool signed_on = false;
    if (own_connection && !gridform) {
        PdvPainterRecord titled; // the sign-on's caption is the title that the sheet will have
        titled.context = &context;
        titled.mode = mode;
        titled.caller_kind = caller_kind;
        WaitCursor wait;
        SYS_SET_STATUS_TEXT(&context, pdv_module(), pdv_str_connecting);
        signed_on = PDX_SIGNON(context, pdv_build_title(titled), context.frame, PdxSignonMode::current_settings);
        SYS_SET_STATUS_TEXT(&context, context.module, 150);
    }

    SysSheetDescription description;
    description.menu = menu;
    description.menu_position = 12;
    description.make_data = sys_sheet_data<PdvPainterRecord>();
    description.procedure = PDV_MAIN;
    description.module = pdv_module();
    description.painter_id = typed ? pdv_id_syntax : frame_painter_id(mode, caller_kind);
    // WM_CREATE runs inside this call and fills in only context, sheet and instance. The mode and
    // everything else are set below, so code that runs before then sees a record without them.
    const HWND sheet = toggle && caller ? SYS_CREATE_TOGGLE_SHEET(context, caller, description)
                                        : SYS_CREATE_SHEET(context, description);
    PdvPainterRecord* painter = sheet ? pdv_record_of(sheet) : nullptr;
    if (!painter) {
        // No record exists to carry the sign-on to release, so it has to be undone here.
        if (signed_on)
            PDX_SIGNOFF(context);
        return {};
    }
    // These fields come before pdv_edit_menu, which decides from mode, caller_kind,
    // in_callers_place and menu which items to keep.
    painter->signed_on = signed_on;
    painter->mode = mode;
    painter->caller_kind = caller_kind;
    painter->in_callers_place = toggle;
    painter->menu = menu;
    painter->variable_group = static_cast<std::int32_t>(value);
    if (create_request) {
        // Kept in the record, as first_command reads the statement from there and not from the
        // caller's pointer.
        painter->request = *create_request;
        painter->arguments = create_request->arguments;
    }
    pdv_edit_menu(*painter);
    painter->statement = std::make_unique<PdvStatementGraph>(mode);
    painter->max_table_rows = SYS_PROFILE_GET_INT(&context, "database", "Columns", 8);
    // A setting of 0 or less would leave table windows without rows, so it falls back to the
    // default of 8.
    if (painter->max_table_rows < 1)
        painter->max_table_rows = 8;
    create_painter_windows(*painter);
    if (gridform)
        pdv_create_editor(*painter);
    // The frame asked for the sheet's tools as the sheet came up, before the painter knew its statement.
    sys_refresh_painter_toolbar(context);

    if (create_request && !create_request->title.empty() && gridform)
        SetWindowText(sheet, create_request->title);
    else
        pdv_set_title(*painter);
    // Without a connection a separate sheet cannot work, for instance after a sign-on that was
    // given up. The close is posted, so the caller still receives the handle and the sheet goes
    // afterwards. A sheet in its caller's place stays open.
    if (!context.connection && !toggle) {
        PostMessage(sheet, WM_CLOSE);
        return sheet;
    }
    if (context.connection)
        pdv_read_capabilities(*painter);
    pdv_size_canvas(*painter);
    first_command(*painter, entry);
    // first_command can show message boxes and load a statement, during which the sheet may end;
    // the record is therefore looked up again before it is used.
    if (!(painter = pdv_record_of(sheet)))
        return {};
    pdv_update_commands(*painter, false);
    return sheet;
}

// Draws the join lines, which lie on the sheet itself and not in child windows. Joins without a
// label are passed over, and in syntax mode only the background is painted.
void on_paint(PdvPainterRecord& painter)
{
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(painter.sheet, paint);
    if (painter.statement && !painter.syntax_mode) {
        const HPEN old = SelectObject(dc, painter.join_pen);
        for (const auto& join : painter.statement->joins)
            if (join->label)
                pdv_join_draw(painter, dc, *join);
        SelectObject(dc, old);
    }
    EndPaint(painter.sheet, paint);
    // The sheet's background is drawn over the selection list, and the list clips its own children, so
    // its strip, boxes and scroll bar are drawn again with it.
    if (painter.list && !painter.syntax_mode) {
        const RECT list = GetClientRect(painter.list);
        // The list lies at the sheet's origin, so the paint rectangle can be used in the list's
        // coordinates unchanged. A repaint below the list, or an empty one, does not disturb it.
        if (paint.rcPaint.top < list.bottom && paint.rcPaint.left < paint.rcPaint.right)
            RedrawWindow(painter.list, &paint.rcPaint, {}, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    }
}

// Moves the canvas by moving its child windows. Positions count system font cells: with a client
// height of 480 and cells of 16 a page is 30, so a page down from 10 goes to 40 and shifts the
// children by (10 - 40) * 16 = -480 pixels.
void on_scroll(PdvPainterRecord& painter, int bar, int code, int thumb)
{
    const RECT client = GetClientRect(painter.sheet);
    const int unit = bar == SB_HORZ ? painter.context->system_font_cell.cx : painter.context->system_font_cell.cy;
    const int page = (bar == SB_HORZ ? client.right : client.bottom) / std::max(unit, 1);
    const int position = GetScrollPos(painter.sheet, bar);
    int minimum = 0;
    int maximum = 0;
    GetScrollRange(painter.sheet, bar, minimum, maximum);
    int next = position;
    switch (code) {
    case SB_LINEUP:
        next = position - 1;
        break;
    case SB_LINEDOWN:
        next = position + 1;
        break;
    case SB_PAGEUP:
        next = position - page;
        break;
    case SB_PAGEDOWN:
        next = position + page;
        break;
    case SB_THUMBPOSITION:
        next = thumb;
        break;
    default:
        return;
    }
    // Clamped to the range that pdv_size_canvas set. At either end the position does not change,
    // and the return below saves a needless repaint.
    next = std::clamp(next, minimum, maximum);
    if (next == position)
        return;
    SetScrollPos(painter.sheet, bar, next, true);
    // Set only while the children are being moved, so that code run by those moves can tell them
    // from others.
    painter.scrolling = true;
    const int delta = (position - next) * unit;
    // The selection list stays where it is: only what lies below it scrolls.
    for (const HWND child : child_windows(painter.sheet)) {
        if (child == painter.list || child == painter.editor)
            continue;
        const RECT rect = window_rect_in_parent(child).moved(bar == SB_HORZ ? delta : 0, bar == SB_HORZ ? 0 : delta);
        MoveWindow(child, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, true);
    }
    painter.scrolling = false;
    // The join lines are drawn on the sheet and do not move with the windows, so the whole canvas
    // is painted again, and at once.
    InvalidateRect(painter.sheet, nullptr, true);
    UpdateWindow(painter.sheet);
}

} // namespace

PdvPainterRecord::~PdvPainterRecord() = default;

// Null without a context or a connection, so callers test it. The session stays owned by the
// context's connection.
DbiSession* PdvPainterRecord::session() const
{
    return context ? context->connection.get() : nullptr;
}

// Takes the sheet or one of its windows: the list and box procedures pass their own handles. Null
// means that there is no record, which callers also use to learn whether a painter survived a
// dialog.
PdvPainterRecord* pdv_record_of(HWND window)
{
    return sys_sheet_data<PdvPainterRecord>(nullptr, window);
}

// Registers the module on the first call and returns the same handle afterwards. Both string
// tables go under one module name, and the menus and cursors are added to the handle before anyone
// can receive it.
HINSTANCE pdv_module()
{
    static const HINSTANCE made = [] {
        register_module("kvsql030", edit_tool_strings());
        const HINSTANCE handle = register_module("kvsql030", pdv_strings());
        add_resource(handle, pdv_menu_graphic, graphic_menu());
        add_resource(handle, pdv_menu_syntax, syntax_menu());
        add_resource(handle, pdv_menu_procedure, procedure_menu());
        add_resource(handle, pdv_menu_query, query_menu());
        pdv_add_cursors(handle);
        return handle;
    }();
    return made;
}

// Trims a fresh menu to the painter's mode and enables the items that do not depend on the
// statement. It must run after each change of menu, since a new menu starts from its full
// template, and only once the record's mode, caller and menu are set.
void pdv_edit_menu(PdvPainterRecord& painter)
{
    const HMENU menu = SYS_GET_SHEET_MENU(*painter.context, painter.sheet);
    if (!menu)
        return;
    using enum PdvCallerMode;
    if (painter.in_callers_place) {
        // A painter in its caller's place works on its caller's connection, and keeps Undo All.
        delete_items(menu, {pdv_cmd_change_database, pdv_cmd_change_login, pdv_cmd_change_type});
        if (painter.mode == Select && painter.caller_kind == 0)
            delete_items(menu, {pdv_cmd_preview});
    } else if (painter.menu != pdv_menu_procedure) {
        // Undo All goes, with the separator that set it apart.
        const HMENU options = GetSubMenu(menu, painter.menu == pdv_menu_syntax ? 3 : 2);
        if (options) {
            delete_items(options, {pdv_cmd_undo_all});
            // Looked up after Undo All is gone. In the syntax menu Convert and the separator
            // remain, so last is 1, and an item id of 0 marks it as a separator.
            const int last = GetMenuItemCount(options) - 1;
            if (painter.menu == pdv_menu_syntax && last >= 0 && GetMenuItemID(options, last) == 0)
                DeleteMenu(options, last, MF_BYPOSITION);
            else if (painter.menu != pdv_menu_syntax && GetMenuItemID(options, 2) == 0)
                DeleteMenu(options, 2, MF_BYPOSITION);
        }
    }
    delete_items(menu, {pdv_cmd_delete_query});
    if (painter.mode != DeclareProcedure)
        delete_items(menu, {pdv_cmd_parameters, pdv_cmd_procedures});
    if (for_gridform(painter) || painter.mode == NestedSelect || painter.mode == UnionMember)
        delete_items(menu, {pdv_cmd_aliases, pdv_cmd_into, pdv_cmd_values, pdv_cmd_cursors});

    // The Return item names whom it returns to, and carries that string's id as its command.
    const int return_command = pdv_return_command(painter);
    // GetMenuState gives -1 for an item that does not exist, as in the query and procedure menus.
    // After the change the item answers to return_command and can no longer be found by
    // pdv_cmd_return.
    if (return_command != 0 && GetMenuState(menu, pdv_cmd_return, MF_BYCOMMAND) >= 0)
        ModifyMenu(menu, pdv_cmd_return, MF_BYCOMMAND | MF_STRING, return_command,
            "&" + LoadString(pdv_module(), return_command));

    const auto enable = [&](int command) { EnableMenuItem(menu, command, MF_BYCOMMAND | MF_ENABLED); };
    switch (painter.mode) {
    case DeclareCursor:
    case SingletonSelect:
    case CreateView:
    case Select:
    case NestedSelect:
    case UnionMember:
    case Query:
        enable(pdv_cmd_distinct);
        break;
    default:
        break;
    }
    // Enables the one command that the mode starts from: choosing a cursor, a procedure or tables.
    // first_command posts the command by the same split.
    if (painter.mode == FetchCursor || painter.mode == UpdateCursor || painter.mode == DeleteCursor)
        enable(pdv_cmd_cursors);
    else if (painter.mode == DeclareProcedure || painter.mode == FetchProcedure)
        enable(pdv_cmd_procedures);
    else
        enable(pdv_cmd_tables);
    if (painter.mode != UnionMember)
        enable(pdv_cmd_new);
    // Runs last, when the items that this mode does not have are already gone.
    pdv_enable_by_capabilities(painter);
}

// Switches between menus, for example between the graphic and the syntax one. The menu field is
// set first because pdv_edit_menu reads it to find the Options popup.
void pdv_set_menu(PdvPainterRecord& painter, int menu)
{
    painter.menu = menu;
    SYS_SET_SHEET_MENU(*painter.context, painter.sheet, pdv_module(), menu);
    pdv_edit_menu(painter);
}

// Opens the painter as a sheet of its own, beside its caller.
HWND PDV_CREATE(HWND caller, int mode, LPARAM value, const void* request, SysPainterContext& context)
{
    return create(caller, mode, value, request, context, false);
}

// Opens a painter for a nested select or a union member. It follows the steps of create but
// neither signs on nor runs a first command: it shares the opener's context, and with it the
// connection, and takes over its arguments and row limit.
HWND pdv_create_subpainter(PdvPainterRecord& opener, PdvCallerMode mode, const PdvSubpainterRequest& request)
{
    SysPainterContext& context = *opener.context;
    SysSheetDescription description;
    description.menu = pdv_menu_graphic;
    description.menu_position = 12;
    description.make_data = sys_sheet_data<PdvPainterRecord>();
    description.procedure = PDV_MAIN;
    description.module = pdv_module();
    description.painter_id = frame_painter_id(mode, static_cast<int>(opener.mode));
    const HWND sheet = SYS_CREATE_SHEET(context, description);
    PdvPainterRecord* painter = sheet ? pdv_record_of(sheet) : nullptr;
    if (!painter)
        return {};
    painter->mode = mode;
    // Here caller_kind holds the opener's mode, while for painters made by create it holds the
    // kind given in the request.
    painter->caller_kind = static_cast<int>(opener.mode);
    painter->menu = pdv_menu_graphic;
    painter->parent = request;
    painter->arguments = opener.arguments;
    pdv_edit_menu(*painter);
    painter->statement = std::make_unique<PdvStatementGraph>(mode);
    painter->max_table_rows = opener.max_table_rows;
    create_painter_windows(*painter);
    sys_refresh_painter_toolbar(context);
    pdv_set_title(*painter);
    if (context.connection)
        pdv_read_capabilities(*painter);
    pdv_size_canvas(*painter);
    pdv_update_commands(*painter, false);
    return sheet;
}

// Opens the painter in its caller's place. With a null caller an ordinary sheet is made, but the
// painter still keeps Undo All and loses the commands that change the connection.
HWND PDV_CREATETOGGLE(HWND caller, int mode, LPARAM value, const void* request, SysPainterContext& context)
{
    return create(caller, mode, value, request, context, true);
}

// The sheet's procedure. WM_CREATE comes first and ties the record to the window; later messages
// are handled only once that record has its context.
LRESULT PDV_MAIN(HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE) {
        auto* context = from_lparam<SysPainterContext>(lParam);
        // The context is passed only here, where lParam carries it; pdv_record_of looks up with
        // null. Returning -1 makes the creation fail, which create sees as a null sheet.
        PdvPainterRecord* painter = sys_sheet_data<PdvPainterRecord>(context, window);
        if (!painter || !context)
            return -1;
        painter->context = context;
        painter->sheet = window;
        painter->instance = ++instance_counter;
        return 0;
    }
    PdvPainterRecord* painter = pdv_record_of(window);
    // Messages can arrive before the record is filled or for a window that is not the sheet
    // itself; neither may reach the cases below.
    if (!painter || !painter->context || sys_sheet_of(window) != window)
        return 0;
    switch (message) {
    case WM_DESTROY:
        release(*painter);
        return 0;
    case WM_SIZE:
        // A size of 0 by 0, as when minimized, is not worth a layout.
        if (lParam)
            pdv_size_canvas(*painter);
        return 0;
    case WM_PAINT:
        on_paint(*painter);
        return 1;
    case WM_CLOSE:
    case WM_QUERYENDSESSION:
        return close_steps(*painter);
    case WM_COMMAND:
        // A control packs its handle into the low word of lParam and its notification code into
        // the high word. A menu command has no control handle, so it goes on to pdv_command.
        if (lParam && HWND{LOWORD(lParam)} && HWND{LOWORD(lParam)} != window) {
            // The syntax editor's notification: the text changed, so the kept statement no longer matches.
            if (painter->syntax_mode && HIWORD(lParam) == EN_UPDATE) {
                painter->changes.statement = true;
                painter->kept_kvselect.reset();
            }
            return 1;
        }
        return pdv_command(*painter, static_cast<int>(wParam & 0xFFFF), lParam);
    case WM_SETFOCUS:
    case sysm_focus_sheet:
        // The keys go to the editor in syntax mode, as when a dialog has closed over it; otherwise to the tables,
        // one of which takes the focus.
        if (painter->syntax_mode) {
            if (!painter->edit || !IsWindowVisible(painter->edit))
                return 0;
            SetFocus(painter->edit);
            return 1;
        }
        if (painter->statement)
            for (const auto& table : painter->statement->tables)
                if (table->window && IsWindowVisible(table->window)) {
                    SetFocus(table->window);
                    return 1;
                }
        return 0;
    case WM_SETCURSOR:
        // Sets the tool cursor only over the sheet's own client area; for a child window or the
        // frame parts the message is left to others.
        if (LOWORD(lParam) != HTCLIENT || HWND{static_cast<std::uint16_t>(wParam)} != window)
            return 0;
        SetCursor(pdv_tool_cursor(*painter));
        return 1;
    case WM_HSCROLL:
    case WM_VSCROLL:
        on_scroll(*painter, message == WM_HSCROLL ? SB_HORZ : SB_VERT, static_cast<int>(wParam),
            static_cast<int>(LOWORD(lParam)));
        return 1;
    case sysm_link:
        // create does not store its caller argument; this message sets it. Until it arrives
        // close_steps asks nothing, returns nothing and reports to nobody.
        painter->caller = HWND{LOWORD(wParam)};
        SYS_LINK_CALLER_SHEET(*painter->context, painter->sheet, painter->caller);
        return 0;
    case sysm_link_ended:
        // A preview that took this sheet's place names this sheet as it goes.
        if (const HWND ended{LOWORD(wParam)}; ended == window) {
            SYS_RESUME_SHEET(*painter->context, window);
            pdv_update_commands(*painter, true);
        } else {
            pdv_child_ended(*painter, ended);
        }
        return 0;
    case sysm_link_result:
        // lParam points to the result block of a child painter; a message without one is ignored.
        if (lParam)
            pdv_take_child_statement(*painter, HWND{LOWORD(wParam)}, *from_lparam<PdvResultBlock>(lParam));
        return 0;
    case sysm_toolbar_commands:
        return pdv_toolbar_commands(*painter, wParam, lParam);
    case sysm_connection_changed:
        // The capabilities can differ on the new connection, so they are read again before the
        // title is renewed. Without a session only the title changes.
        if (painter->session())
            pdv_read_capabilities(*painter);
        pdv_set_title(*painter);
        return 0;
    default:
        return 0;
    }
}

// Makes the painter known to the frame. The module comes first, so that strings, menus and cursors
// exist before an entry can be called. The button refers to its entry by name, so that text must
// match the registered one.
void pdv_register_painter()
{
    pdv_module();
    sys_register_painter_entry({"PDV_CREATE", PDV_CREATE});
    sys_register_painter_entry({"PDV_CREATETOGGLE", PDV_CREATETOGGLE});
    sys_register_painter_button({sys_painter_query, "PDV_CREATE", 1029, "Query", "Query!", "Define a query"});
}

} // namespace kv
