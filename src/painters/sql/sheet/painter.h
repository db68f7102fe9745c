// The SQL painter's sheet: one statement at a time, painted as tables on a canvas, or typed as SQL.
//
// The sheet's block is the painter's record; every window of the painter (the canvas, which is the sheet
// itself, the selection list and its boxes, the table windows, the join labels, Show SQL, the dialogs)
// finds it from the sheet it lives in. The statement graph is the record's; the windows that show its
// tables, columns and joins are kept in those records and go with them.
#pragma once

#include "frame/painter_requests.h"
#include "frame/sheets.h"
#include "painters/sql/dialogs/dialogs.h"
#include "painters/sql/link.h"
#include "painters/sql/sql_text.h"
#include "painters/sql/statement.h"

#include <array>
#include <optional>
#include <string>

namespace kv {

// The painter's commands: its menus, its tools and its private messages' commands.
enum PdvCommand : int {
    pdv_cmd_close = 100,
    pdv_cmd_run = 1024,
    pdv_cmd_debug = 1026,
    pdv_cmd_undo = 1258,
    pdv_cmd_cut = 1260,
    pdv_cmd_copy = 1262,
    pdv_cmd_paste = 1264,
    pdv_cmd_clear = 1266,
    pdv_cmd_select_all = 1268,
    pdv_cmd_return_design = 1314,
    pdv_cmd_preview = 1746,
    pdv_cmd_tables = 2122,
    pdv_cmd_columns = 2124,
    pdv_cmd_computed = 2126,
    pdv_cmd_joins = 2128,
    pdv_cmd_where = 2130,
    pdv_cmd_group = 2132,
    pdv_cmd_having = 2134,
    pdv_cmd_sort = 2136,
    pdv_cmd_design = 2138,
    pdv_cmd_into = 2140,
    pdv_cmd_values = 2142,
    pdv_cmd_cursors = 2144,
    pdv_cmd_return_script = 2146,
    pdv_cmd_return_administration = 2148,
    pdv_cmd_return_cursor = 2150,
    pdv_cmd_return_select = 2152,
    pdv_cmd_return_view = 2154,
    pdv_cmd_return_insert = 2156,
    pdv_cmd_parameters = 2160,
    pdv_cmd_return_delete = 2162,
    pdv_cmd_return_nested = 2164,
    pdv_cmd_return_union = 2166,
    pdv_cmd_return_update = 2168,
    pdv_cmd_procedures = 2170,
    pdv_cmd_return_singleton = 2172,
    pdv_cmd_return_database = 2174,
    pdv_cmd_aliases = 4021,
    pdv_cmd_arrange = 4022,
    pdv_cmd_existing_computed = 4023,
    pdv_cmd_check_option = 4025,
    pdv_cmd_convert = 4026,
    pdv_cmd_change_database = 4027,
    pdv_cmd_change_type = 4028,
    pdv_cmd_distinct = 4029,
    pdv_cmd_browse_cursor = 4030,
    pdv_cmd_new = 4033,
    pdv_cmd_return = 4035,
    pdv_cmd_change_login = 4036,
    pdv_cmd_show_sql = 4037,
    pdv_cmd_create_union = 4038,
    pdv_cmd_unions = 4039,
    pdv_cmd_arguments = 4047,
    pdv_cmd_open = 4538,
    pdv_cmd_save = 4539,
    pdv_cmd_save_as = 4550,
    pdv_cmd_delete_query = 4551,
    pdv_cmd_undo_all = 4552,
    // A table window's system menu
    pdv_cmd_select_all_columns = 4305,
    pdv_cmd_deselect_all_columns = 4306,
    pdv_cmd_holdlock = 4350,
};

// The four menus.
enum PdvMenu : int {
    pdv_menu_graphic = 4032,
    pdv_menu_procedure = 4034,
    pdv_menu_syntax = 4048,
    pdv_menu_query = 4540
};

// The module's cursors: the join tool's, the selection strip's and its boxes', the column tool's.
enum PdvCursor : int { pdv_cursor_join = 4160, pdv_cursor_strip = 4161, pdv_cursor_column = 4162 };

// The frame's painter ids of the statements.
enum PdvPainterId : int {
    pdv_id_select = 1028,
    pdv_id_nested = 1029,
    pdv_id_union = 1030,
    pdv_id_query = 1033,
    pdv_id_no_statement = 1038,
    pdv_id_syntax = 1039,
};

// What the DBMS allows, asked whenever a connection is there.
struct PdvDbmsAnswers {
    bool change_database = false; // 103
    bool check_option = false;    // 78
    bool group_all = false;       // 82
    bool holdlock = false;        // 79
    bool dml_aliases = false;     // 83: aliases in UPDATE and DELETE
    bool unions = false;          // 77
    bool change_login = false;    // 135
    int longest_name = 0;         // 122
    bool owner_strip = false;     // 239
};

// What a sub-painter that this painter opened is painting, and where its statement goes.
enum class PdvPendingChild : int { none, union_member, nested_where, nested_having, insert_select };

enum class PdvTool : int { none = 0, columns = pdv_cmd_columns, joins = pdv_cmd_joins, sort = pdv_cmd_sort };

struct PdvPainterRecord : SysSheetData {
    ~PdvPainterRecord() override;

    SysPainterContext* context = nullptr;
    HWND sheet; // also the canvas: the tables and the join lines are drawn on it
    PdvCallerMode mode = PdvCallerMode::Select;
    int caller_kind = 0;
    std::int32_t variable_group = 0;
    HWND caller;      // the sheet that results and the unlink go to
    HWND child_sheet; // a painter that this one opened
    PdvPendingChild pending_child = PdvPendingChild::none;
    int pending_union = 0; // from 1: the member being painted
    std::optional<PdvCreateRequest> request;
    std::optional<PdvSubpainterRequest> parent; // set for a union member or a nested select
    bool in_callers_place = false;              // opened in its caller's sheet, which it hides
    int menu = 0;                               // the menu resource that the sheet shows

    std::unique_ptr<PdvStatementGraph> statement;
    std::optional<PdvArgumentList> arguments;
    std::string name = "Untitled"; // the cursor, procedure, view or query
    std::string query_name;        // the query entry, without its suffix
    std::string query_library;

    bool syntax_mode = false;
    PdvChanges changes;
    bool no_result = false;
    bool signed_on = false; // this painter signed on, and signs off when it goes
    std::optional<std::string> kept_kvselect;

    PdvDbmsAnswers dbms;
    PdvTool tool = PdvTool::none;
    int instance = 0;
    int max_table_rows = 8;
    int next_box_id = 1;
    int next_table_id = 1;

    // Layout from the painter font's text height.
    HFONT font;
    HPEN dotted_pen;
    HPEN join_pen;
    int text_height = 16;
    int row_height = 21;
    int row_pitch = 18;
    int list_height = 0;

    HWND list;  // the selection list across the top of the canvas
    HWND strip; // inside it: the boxes
    HWND strip_scroll;
    int strip_position = 0;
    RECT drag{}; // a box being dragged, in the strip's coordinates
    POINT drag_mouse{};
    HWND show_sql;
    std::string show_sql_text;
    HWND editor; // the syntax editor, of the script editor class
    HWND edit;   // its edit control
    HWND comment_window;
    PdvTable* picked_table = nullptr; // while a comment shows
    PdvColumn* comment_column = nullptr;
    PdvJoin* current_join = nullptr; // while the Join dialog is open
    bool scrolling = false;

    DbiSession* session() const;
    // The criteria and values dialogs' rows, kept while a child painter paints a nested select.
    std::unique_ptr<PdvCriteriaWork> criteria_work;
    std::unique_ptr<PdvValuesWork> values_work;
    PdvColumn* current_computed = nullptr;
    PdvDeclaredStatement declared; // the cursor or procedure that a FETCH, UPDATE or DELETE works on
    std::string class_name(std::string_view base) const { return std::string(base) + std::to_string(instance); }
};

// Whether the statement, its options or its dialogs changed since it was saved or started.
inline bool pdv_unsaved(const PdvPainterRecord& painter)
{
    return painter.changes.statement || painter.changes.options || painter.changes.dialogs;
}

// The record of the painter whose sheet the window is, or is inside of.
PdvPainterRecord* pdv_record_of(HWND window);

HINSTANCE pdv_module();
void pdv_register_painter();

// The registered entries. The value is the group whose variables a statement may name; the request a
// PdvCreateRequest, or for a query entry (mode 1029) a PlObjectRequest, or none.
HWND PDV_CREATE(HWND caller, int mode, LPARAM value, const void* request, SysPainterContext& context);
HWND PDV_CREATETOGGLE(HWND caller, int mode, LPARAM value, const void* request, SysPainterContext& context);
LRESULT PDV_MAIN(HWND window, unsigned message, WPARAM wParam, LPARAM lParam);

// Sub-painters. `start` is copied into the new painter; without it the new painter asks for tables.
HWND pdv_open_subpainter(PdvPainterRecord& opener, PdvCallerMode mode, PdvPendingChild target, int union_number,
    const PdvStatementGraph* start);
HWND pdv_create_subpainter(PdvPainterRecord& opener, PdvCallerMode mode, const PdvSubpainterRequest& request);
void pdv_take_child_statement(PdvPainterRecord& painter, HWND child, PdvResultBlock& result);
void pdv_child_ended(PdvPainterRecord& painter, HWND child);

// Messages and titles.
int pdv_message_box(PdvPainterRecord& painter, int text, unsigned style, std::string_view given = {});
std::string pdv_caption(const PdvPainterRecord& painter);
std::string pdv_build_title(const PdvPainterRecord& painter);
void pdv_set_title(PdvPainterRecord& painter);

// Commands and menu state.
LRESULT pdv_command(PdvPainterRecord& painter, int command, LPARAM lParam);
void pdv_update_commands(PdvPainterRecord& painter, bool activate_tool);
void pdv_read_capabilities(PdvPainterRecord& painter);
// The items that the DBMS's answers enable, as they were read last.
void pdv_enable_by_capabilities(PdvPainterRecord& painter);
// The sheet's menu as the painter's opening edits it: what the mode and the caller have no use for deleted, the
// Return item named for whom it returns to, the items usable from the start enabled. Every menu that the sheet
// is given comes here at once, since the frame shows it as soon as the sheet has it.
void pdv_edit_menu(PdvPainterRecord& painter);
// The sheet's menu becomes the resource, edited.
void pdv_set_menu(PdvPainterRecord& painter, int menu);
void pdv_set_tool(PdvPainterRecord& painter, PdvTool tool);
HCURSOR pdv_tool_cursor(const PdvPainterRecord& painter);
HCURSOR pdv_cursor(PdvCursor id);
void pdv_add_cursors(HINSTANCE module);
void pdv_clear_statement(PdvPainterRecord& painter);
void pdv_end_statement(PdvPainterRecord& painter);
LRESULT pdv_toolbar_commands(const PdvPainterRecord& painter, WPARAM list, LPARAM query);
int pdv_return_command(const PdvPainterRecord& painter);

// Tables and their windows.
void pdv_select_tables(PdvPainterRecord& painter);
bool pdv_add_table(PdvPainterRecord& painter, const DbiTableEntry& entry, bool autojoin);
void pdv_remove_table(PdvPainterRecord& painter, PdvTable& table);
void pdv_register_classes(PdvPainterRecord& painter);
// The procedures of the painter's classes: a box of the selection strip, the list and its strip, a join's
// label, Show SQL.
LRESULT pdv_box_procedure(HWND window, unsigned message, WPARAM wParam, LPARAM lParam);
LRESULT pdv_list_procedure(HWND window, unsigned message, WPARAM wParam, LPARAM lParam);
LRESULT pdv_join_label_procedure(HWND window, unsigned message, WPARAM wParam, LPARAM lParam);
LRESULT pdv_show_sql_procedure(HWND window, unsigned message, WPARAM wParam, LPARAM lParam);
void pdv_unregister_classes(PdvPainterRecord& painter);
bool pdv_table_window_create(PdvPainterRecord& painter, PdvTable& table);
void pdv_destroy_windows(PdvPainterRecord& painter);
void pdv_show_statement(PdvPainterRecord& painter);
void pdv_redraw_rows(PdvPainterRecord& painter);
void pdv_arrange_tables(PdvPainterRecord& painter);
PdvTable* pdv_table_of_window(PdvPainterRecord& painter, HWND window);
PdvColumn* pdv_column_at(PdvPainterRecord& painter, PdvTable& table, int y);
// The database's table directory entry of a name the statement shows, or none.
bool pdv_column_type_allowed(PdvPainterRecord& painter, const PdvColumn& column);

// The selection list.
void pdv_create_selection_list(PdvPainterRecord& painter);
void pdv_layout_selection(PdvPainterRecord& painter);
void pdv_toggle_selection(PdvPainterRecord& painter, PdvColumn& column, bool relayout);
// Gives each selected table column without an alias the one selecting it gives, where the statement needs them.
void pdv_default_column_aliases(PdvPainterRecord& painter);
void pdv_destroy_box(PdvColumn& column);
void pdv_size_canvas(PdvPainterRecord& painter);

// Joins.
void pdv_join_pick(PdvPainterRecord& painter, PdvColumn& column);
PdvJoin& pdv_add_join(PdvPainterRecord& painter, PdvColumn& left, PdvColumn& right);
void pdv_join_show(PdvPainterRecord& painter, PdvJoin& join);
// The join's line, in the canvas's coordinates, from its first column's row to its second's; none while it
// cannot be drawn.
std::vector<POINT> pdv_join_route(const PdvPainterRecord& painter, const PdvJoin& join);
void pdv_join_draw(PdvPainterRecord& painter, HDC dc, PdvJoin& join);
void pdv_remove_join(PdvPainterRecord& painter, PdvJoin& join);
int pdv_join_operator_id(std::string_view op);

// Show SQL.
void pdv_open_show_sql(PdvPainterRecord& painter);
void pdv_close_show_sql(PdvPainterRecord& painter);
void pdv_refresh_show_sql(PdvPainterRecord& painter);
std::string pdv_generate_sql(PdvPainterRecord& painter, PdvLineBreaks breaks = PdvLineBreaks::CrLf);

// Returning, saving and the syntax mode.
enum class PdvReturnAnswer : int { stay = 0, sent = 1, leave = 2 };
PdvReturnAnswer pdv_return_statement(PdvPainterRecord& painter, int answer);
PdvReturnAnswer pdv_return_to_opener(PdvPainterRecord& painter);
int pdv_exit_box(PdvPainterRecord& painter);
bool pdv_save_query(PdvPainterRecord& painter, bool always_ask);
// Asks whether to save the changed statement before it is left: Yes, No or Cancel, the query named by its entry
// and its library, or "Untitled" while it has no entry.
int pdv_ask_save_changes(PdvPainterRecord& painter);
bool pdv_load_query(PdvPainterRecord& painter, std::string_view library, std::string_view name);
void pdv_preview(PdvPainterRecord& painter);
std::string pdv_layout_syntax(std::string_view sql);
void pdv_to_syntax_mode(PdvPainterRecord& painter);
void pdv_to_graphic_mode(PdvPainterRecord& painter);
void pdv_undo_all(PdvPainterRecord& painter);
bool pdv_create_editor(PdvPainterRecord& painter);
std::string pdv_editor_text(const PdvPainterRecord& painter);
void pdv_set_editor_text(PdvPainterRecord& painter, std::string_view text);
// Rebuilds the statement from KVSELECT text; false after telling the user why it could not.
bool pdv_read_statement(PdvPainterRecord& painter, std::string_view text, std::string& error);

// PDV_UTILITYCONDENSESYNTAX: blanks squeezed outside quotes, and with `drop_line_breaks` line ends too.
void PDV_UTILITYCONDENSESYNTAX(std::string& text, bool drop_line_breaks);

} // namespace kv
