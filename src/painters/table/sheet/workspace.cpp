// The database painter's sheet: PDT_CREATE, the workspace procedure and the dispatch of the sheet's commands. The
// sheet's client area is the workspace: it scrolls over 502 by 502 character cells, holds the table windows and the
// activity log window, and paints the key icons and lines behind them.
#include "painters/table/sheet/workspace.h"

#include "dbi/catalog.h"
#include "dbi/statements.h"
#include "frame/messages.h"
#include "frame/painter_requests.h"
#include "frame/registry.h"
#include "frame/services.h"
#include "painters/shared/activity_log.h"
#include "painters/shared/profiles/connection.h"
#include "painters/shared/profiles/odbc_setup.h"
#include "painters/shared/profiles/profile_dialogs.h"
#include "painters/shared/profiles/profiles.h"
#include "painters/shared/row_caret.h"
#include "painters/table/dialogs/attribute_commands.h"
#include "painters/table/dialogs/index_dialogs.h"
#include "painters/table/dialogs/key_dialogs.h"
#include "painters/table/dialogs/table_dialog.h"
#include "painters/table/execution.h"
#include "painters/table/messages.h"
#include "painters/table/sheet/data_manipulation.h"
#include "painters/table/sheet/drop_table.h"
#include "painters/table/sheet/local_databases.h"
#include "painters/table/sheet/log_commands.h"
#include "painters/table/sheet/table_window.h"
#include "painters/table/sheet/window_routines.h"
#include "platform/display/keys.h"
#include "platform/gdi/bitmap.h"
#include "platform/kernel/module.h"
#include "platform/kernel/text.h"
#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "platform/user/message_box.h"
#include "platform/user/paint.h"
#include "platform/user/scroll_bar.h"
#include "platform/user/system.h"
#include "platform/user/window.h"

#include <fmt/core.h>

#include <array>
#include <charconv>
#include <utility>

namespace kv {
namespace {

// Runs the database sheet from creation to destruction. PDT_CREATE makes the window and signs on;
// PDT_WNDPROC looks up the window's PdtWorkspace and hands messages to helpers. Commands from
// menus, toolbar and keys meet in do_command, which tests the connection before it picks a helper.
// The helpers share the sheet's current table and its selected index or key, and refresh the table
// window and the key lines after a change. A linked painter reports back by messages, first its
// result and then its end, and a view it made gets its window at the end.
constexpr int sheet_menu = 6000;
constexpr int workspace_cells = 502;

// Several of these numbers are also ids in the string table, where some rows repeat them as plain
// numbers, such as 6772 and 6791. A command given a new number needs its row and its menu items
// changed with it.
enum SheetCommand : int {
    cmd_choose_profile = 6019,
    cmd_edit_style_maintenance = 6040,
    cmd_format_maintenance = 6020,
    cmd_validation_maintenance = 6021,
    cmd_synchronize = 6024,
    cmd_new_foreign_key = 6772,
    cmd_primary_key = 6773,
    cmd_show_ref_integrity = 6774,
    cmd_show_index_keys = 6775,
    cmd_open_related = 6790,
    cmd_create_database = 6791,
    cmd_delete_database = 6792,
    cmd_configure_odbc = 6793,
};

// The text of an item that opens a submenu has an id built from the submenu's first command, so
// putting another item first there calls for a new id here.
constexpr StringResource strings[] = {
    {150, "Ready"},
    {1266, "Drop selected table, view or key"},
    {1267, "Drop"},
    {1674, "Select tables"},
    {1675, "Open"},
    {1676, "Create a new table"},
    {1677, "New"},
    {1678, "Create an index"},
    {1679, "Index"},
    {1680, "Create a view"},
    {1681, "View"},
    {1682, "Data manipulation (grid)"},
    {1683, "Preview"},
    {1684, "Go to database administration painter"},
    {1685, "Admin"},
    {1686, "Arrange tables"},
    {1687, "Arrange"},
    {6013, "Display log"},
    {6014, "Start log"},
    {6023, "Export syntax of selected table to the log"},
    {6024, "Synchronize extended attributes repository"},
    {6025, "Save log to disk file"},
    {6026, "Discard contents of log"},
    {6030, "Show definition of selected object"},
    {6361, "Database"},
    {6364, "Connecting to database. . ."},
    {6365, "Retrieving dictionary information. . ."},
    {6368, "Creating profile. . ."},
    {6369, "Synchronizing profiles. . ."},
    {6515, "Opening Referenced Primary Key Table"},
    {6516, "Searching for Dependent Table(s)"},
    {6751, "Set table font"},
    {6752, "Set table comment"},
    {6762, "Set header"},
    {6763, "Choose display format"},
    {6764, "Choose validation rule"},
    {6765, "Set column comment"},
    {6769, "Choose edit style"},
    {6772, "Create foreign key"},
    {6773, "Primary key definition"},
    {6791, "Create a database"},
    {6792, "Delete a database"},
    {6793, "Set up the ODBC data sources"},
    // A primary key's pop-up opens the tables whose foreign keys refer to it, a foreign key's the table it refers to.
    {cmd_open_related, "Open the tables that the key relates to this one"},
    {pdt_command_tabular, "Show and change the table's rows in a tabular form"},
    {pdt_command_freeform, "Show and change the table's rows in a freeform"},
    {pdt_command_setup, "Set up the database profiles"},
    {pdt_command_prompt, "Choose a database profile and connect with it"},
    {pdt_command_more_profiles, "Choose among more database profiles"},
    // The profiles used last, each an item of the Connect submenu.
    {6776, "Connect with this database profile"},
    {6777, "Connect with this database profile"},
    {6778, "Connect with this database profile"},
    {6779, "Connect with this database profile"},
    {6780, "Connect with this database profile"},
    {6781, "Connect with this database profile"},
    {6782, "Connect with this database profile"},
    {6783, "Connect with this database profile"},
    {6784, "Connect with this database profile"},
    {6785, "Connect with this database profile"},
    {cmd_format_maintenance, "Maintain the display formats"},
    {cmd_validation_maintenance, "Maintain the validation rules"},
    {cmd_edit_style_maintenance, "Maintain the edit styles"},
    // The items that open submenus, under the first item of each: Connect starts with the profiles used last, or
    // else with Prompt.
    {sys_submenu_string + 6776, "Connect to the database"},
    {sys_submenu_string + 6789, "Connect to the database"},
    {sys_submenu_string + pdt_command_new_table, "Make a new table, index, view or foreign key"},
    {sys_submenu_string + pdt_command_new_index, "Make a new index or foreign key"},
    {sys_submenu_string + pdt_command_grid, "Show and change the table's rows"},
};

// Each number has its description in the string table and a short label one id higher, such as
// 1674 "Select tables" and 1675 "Open". A button added here needs both rows.
constexpr std::array<std::uint16_t, 8> toolbar_commands{1674, 1676, 1678, 1680, 1682, 1684, 1266, 1686};

constexpr std::string_view select_table_first = "Select a table before proceeding";

// The order of the items matters to init_menu_bar and init_menu_popup: they know a pop-up by the
// command of its first item and reach New as item 1 of Objects. An item put before Tables or
// Start/Stop Log would leave that pop-up without its enabling and graying.
std::vector<MenuTemplate> sheet_menu_items()
{
    return {
        {"&File", 0, 0,
            {{"Clos&e\tCtrl+F4", sys_command_close}, {"&Connect", 0, 0, {{"&Setup...", 6787}}}, {},
                {"Cre&ate Database...", 6791}, {"De&lete Database...", 6792}, {"Configure &ODBC...", 6793}, {},
                {"&Run\tCtrl+R", sys_command_run}, {"&Debug\tCtrl+D", sys_command_debug},
                {"&Vigor Panel...\tCtrl+P", sys_command_vigor_panel}, {},
                {"Pr&inter Setup...", sys_command_printer_setup}, {}, {"E&xit Korvane", sys_command_exit}}},
        {"&Objects", 0, 0,
            {{"&Tables...", pdt_command_tables},
                {"&New", 0, 0,
                    {{"&Table...", pdt_command_new_table}, {"&Index...", pdt_command_new_index},
                        {"&View", pdt_command_new_view}, {"&Foreign Key...", cmd_new_foreign_key}}},
                {"&Primary Key...", cmd_primary_key}, {"&Drop Table/View/Key...", pdt_command_drop},
                {"&Extended Definition...", pdt_command_definition}, {},
                {"Data &Manipulation", 0, 0,
                    {{"&Grid...", pdt_command_grid}, {"&Tabular...", pdt_command_tabular},
                        {"&FreeForm...", pdt_command_freeform}}},
                {}, {"Data&base Administration...", pdt_command_administration}, {},
                {"Edit &Style Maintenance...", cmd_edit_style_maintenance},
                {"Display &Format Maintenance...", cmd_format_maintenance},
                {"&Validation Maintenance...", cmd_validation_maintenance}, {},
                {"E&xport Table/View Syntax To Log...", pdt_command_export_syntax}}},
        {"O&ptions", 0, 0,
            {{"&Start/Stop Log", pdt_command_start_stop_log}, {"S&ave Log As...", pdt_command_save_log},
                {"&Clear Log", pdt_command_clear_log}, {"&Tile Tables", pdt_command_tile},
                {"S&ynchronize KV attributes", cmd_synchronize}}},
    };
}

// A popup menu is the first submenu of its resource.
MenuResource popup(std::vector<MenuTemplate> items)
{
    return {{{"", 0, 0, std::move(items)}}};
}

// The key icons: 20 by 20, a key for the primary key, a key with an arrow for a foreign key, an index card.
constexpr std::string_view primary_key_icon = R"(
....................
....................
..######............
.#gggggg#...........
#gg####gg#..........
#g#....#g#..........
#g#....#g###########
#g#....#gggggggggggg
#g#....#g####g##g#g#
#gg####gg#..#g##g#g#
.#gggggg#...#g#.###.
..######....###.....
....................
.....wwwwwwwwwwww...
.....w##########w...
.....wwwwwwwwwwww...
....................
....................
....................
....................
)";
constexpr std::string_view foreign_key_icon = R"(
....................
....................
..######............
.#bbbbbb#...........
#bb####bb#..........
#b#....#b#..........
#b#....#b###########
#b#....#bbbbbbbbbbbb
#b#....#b####b##b#b#
#bb####bb#..#b##b#b#
.#bbbbbb#...#b#.###.
..######....###.....
.............#......
.............##.....
.............###....
.....#########b##...
.....#bbbbbbbbbbb#..
.....#########b##...
.............###....
.............##.....
)";
constexpr std::string_view unique_index_icon = R"(
....................
..################..
..#wwwwwwwwwwwwww#..
..#w############w#..
..#wwwwwwwwwwwwww#..
..#w##########ww#...
..#wwwwwwwwwwwwww#..
..#w############w#..
..#wwwwwwwwwwwwww#..
..#w########wwwww#..
..#wwwwwwwwwwwwww#..
..#wwwwwwwwwRRRRw#..
..#wwwwwwwwRwwwwR#..
..#wwwwwwwwRwRRwR#..
..#wwwwwwwwRwwwwR#..
..#wwwwwwwwwRRRRw#..
..#wwwwwwwwwwwwww#..
..################..
....................
....................
)";
constexpr std::string_view index_icon = R"(
....................
..################..
..#wwwwwwwwwwwwww#..
..#w############w#..
..#wwwwwwwwwwwwww#..
..#w##########www#..
..#wwwwwwwwwwwwww#..
..#w############w#..
..#wwwwwwwwwwwwww#..
..#w########wwwww#..
..#wwwwwwwwwwwwww#..
..#w##########www#..
..#wwwwwwwwwwwwww#..
..#w############w#..
..#wwwwwwwwwwwwww#..
..#w#######wwwwww#..
..#wwwwwwwwwwwwww#..
..################..
....................
....................
)";

// Goes up with each sheet created and is not lowered when one closes, so a number isn't given
// again to a later sheet.
int sheet_counter = 0;

// Tests the sheet first, so it can also answer for a workspace whose sheet isn't made yet.
// frame_of has no such test and needs the sheet.
bool connected(const PdtWorkspace& workspace)
{
    return workspace.sheet && workspace.sheet->context->connection;
}

HWND frame_of(const PdtWorkspace& workspace)
{
    return workspace.sheet->context->frame;
}

// Returns nothing, so that a void command can refuse and leave in one statement, return
// refuse(...).
void refuse(const PdtWorkspace& workspace, std::string_view text)
{
    MessageBox(frame_of(workspace), text, "Database", MB_OK | MB_ICONSTOP);
}

void reset_toolbar(PdtWorkspace& workspace)
{
    SYS_RESET_TOOLBAR(*workspace.sheet->context, workspace.sheet_window);
}

// The current profile's name wins. Without one the title is put together from the session, as in
// "Database - server1.ODBC.stock.dba", where an empty server, database or user id is left out with
// its dot. With neither profile nor connection it is just "Database".
void set_title(PdtWorkspace& workspace)
{
    std::string title = LoadString(pdt_module(), 6361);
    if (const std::string profile = PDX_DBMSPROFILEGETCURRENT(); !profile.empty()) {
        title += " - " + profile;
    } else if (connected(workspace)) {
        DbiSession& session = workspace.sheet->session();
        std::string where;
        // The option request is sent only when has_server_login is false, since either of the two
        // is enough to show the server's name.
        if ((workspace.sheet->dbms.has_server_login || dbi_ask(session, DBI_REQ_OPTION_187))
            && !session.servername.empty())
            where = session.servername + ".";
        where += session.dbms;
        if (!session.database.empty())
            where += "." + session.database;
        if (!session.userid.empty())
            where += "." + session.userid;
        title += " - " + where;
    }
    SetWindowText(workspace.sheet_window, title);
}

void read_columns_setting(PdtWorkspace& workspace)
{
    // A stored 0 or negative number counts as 8, so columns_shown is at least 1.
    const int columns = SYS_PROFILE_GET_INT(workspace.sheet->context, "Database", "Columns", 8);
    workspace.columns_shown = columns < 1 ? 8 : columns;
}

// Up to three numbers, red, green and blue, each taken modulo 256; a missing one keeps the default's.
COLORREF read_line_color(const PdtWorkspace& workspace, std::string_view key, COLORREF fallback)
{
    std::string value;
    SYS_PROFILE_GET_STRING(workspace.sheet->context, "DATABASE", key, "", value);
    // Text after the first 39 characters is ignored, even if it cuts a number in two.
    std::string_view text = std::string_view(value).substr(0, 39);
    // The parts start as the default's, so a value that is empty or breaks off early changes just
    // the numbers it gives: "10" with a default of 0, 0, 255 gives 10, 0, 255.
    int parts[3] = {GetRValue(fallback), GetGValue(fallback), GetBValue(fallback)};
    for (int& part : parts) {
        const std::size_t start = text.find_first_not_of(' ');
        if (start == std::string_view::npos)
            break;
        // from_chars doesn't skip blanks itself, so they are taken off first; otherwise the second
        // number would fail to parse.
        text.remove_prefix(start);
        long number = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        // Adding 256 brings a negative remainder into range: -1 becomes 255, and 300 becomes 44. A
        // word that is no number leaves its part at the default but still uses up its place, so
        // "10 x 30" sets red and blue.
        if (error == std::errc{})
            part = static_cast<int>(((number % 256) + 256) % 256);
        // Only a blank ends a number. "10,20,30" has none, so red becomes 10 and the loop stops
        // with green and blue from the default.
        const std::size_t blank = text.find(' ');
        if (blank == std::string_view::npos)
            break;
        text.remove_prefix(blank);
    }
    return RGB(parts[0], parts[1], parts[2]);
}

// The 9 passed as the default tells a missing setting from a stored one. It is replaced by 1 and
// written back, so that the entry stands in the settings from the first call on; a stored 9 is
// treated the same way.
int table_dir(PdtWorkspace& workspace)
{
    int value = SYS_PROFILE_GET_INT(workspace.sheet->context, "Database", "TableDir", 9);
    if (value == 9) {
        SYS_PROFILE_SET_STRING(workspace.sheet->context, "Database", "TableDir", "1");
        value = 1;
    }
    return value;
}

// The capabilities are asked for before the title, which reads sheet.dbms. With TableDir at 1 the
// Tables command is posted rather than run here, so that opening the sheet doesn't wait for the
// user to choose tables.
void after_sign_on(PdtWorkspace& workspace)
{
    PdtSheet& sheet = *workspace.sheet;
    pdt_query_capabilities(sheet);
    read_columns_setting(workspace);
    if (table_dir(workspace) == 1)
        SYS_POST_SHEET_COMMAND(*sheet.context, workspace.sheet_window, pdt_command_tables);
    set_title(workspace);
}

// The commands that change the connection run without one; every other asks to sign on again first. The
// local databases and the data sources are the driver manager's and need no connection: a new profile has
// nothing else to connect to before its first database is made.
bool runs_unconnected(int command)
{
    return (command >= pdt_command_first_profile && command <= pdt_command_last_profile)
        || command == cmd_choose_profile || command == pdt_command_setup || command == pdt_command_more_profiles
        || command == pdt_command_prompt || command == cmd_create_database || command == cmd_delete_database
        || command == cmd_configure_odbc;
}

// True lets the command run. Otherwise the user is asked, and OK posts the choice of a profile,
// which passes this test without a connection and so can't bring the question up again. The
// command that was held back isn't repeated after signing on.
bool passes_connection_test(PdtWorkspace& workspace, int command)
{
    if (runs_unconnected(command))
        return true;
    // The order matters: a renewal is tried only for a sheet that has a connection to renew.
    if (connected(workspace)
        && pdx_renew_if_lost(*workspace.sheet->context, GetWindowText(workspace.sheet_window), frame_of(workspace)))
        return true;
    reset_toolbar(workspace);
    if (MessageBox(frame_of(workspace),
            "Cannot continue due to the previous signon failure. Do you want to sign on again?", "Database",
            MB_OKCANCEL | MB_ICONSTOP)
        == IDOK)
        PostMessage(workspace.sheet_window, WM_COMMAND, cmd_choose_profile);
    return false;
}

// Needs a session, so its callers run behind passes_connection_test.
bool read_only(const PdtWorkspace& workspace)
{
    return workspace.sheet->session().read_only;
}

// A table that the table dialog created has a record but no window yet.
void open_new_tables(PdtWorkspace& workspace)
{
    // When several tables lack a window, each gets one and the last of them becomes the selected
    // table.
    PdtTableDef* created = nullptr;
    for (const PdtTablePtr& table : workspace.sheet->tables)
        if (!table->window) {
            pdt_open_table_window(workspace, *table);
            created = table.get();
        }
    if (created)
        pdt_select_table(workspace, *created);
}

// Read only mode is tested before the table, so its message wins when both apply. The dialog is
// given the sheet and no table, so current_table must be set before it opens. Its result decides
// whether the toolbar, the table window and the key lines are brought up to date.
void new_index(PdtWorkspace& workspace)
{
    PdtSheet& sheet = *workspace.sheet;
    if (read_only(workspace))
        return refuse(workspace, "Create database object is not supported in read only mode.");
    if (!sheet.current_table)
        return refuse(workspace, select_table_first);
    if (sheet.current_table->is_view)
        return refuse(workspace, "Cannot create an index for a View");
    const WaitCursor waiting;
    // Drop and Extended Definition act on a selected key or index before the table, so an old
    // selection left here would steer the next of those commands to the wrong object.
    pdt_clear_key_highlights(workspace);
    sheet.selected_index = -1;
    sheet.selected_foreign_key = -1;
    sheet.primary_key_selected = false;
    if (pdt_open_create_index(sheet, workspace.sheet_window)) {
        reset_toolbar(workspace);
        pdt_refresh_table_window(*sheet.current_table);
        pdt_refresh_key_lines(workspace);
    }
}

// Serves both key commands, which differ in the wording of the refusal and in the dialog. The
// dialogs' results aren't tested, so the table window and the key lines are refreshed even if
// nothing was changed.
void key_command(PdtWorkspace& workspace, int command)
{
    PdtSheet& sheet = *workspace.sheet;
    if (!sheet.current_table)
        return refuse(workspace, select_table_first);
    PdtTableDef& table = *sheet.current_table;
    if (table.is_view)
        return refuse(workspace,
            command == cmd_new_foreign_key ? "Cannot create a foreign key for a View"
                                           : "Cannot create a primary key for a View");
    // -1 asks for a new foreign key; extended_definition passes the number of an existing one
    // instead.
    if (command == cmd_new_foreign_key)
        pdt_define_foreign_key(sheet, workspace.sheet_window, table, -1);
    else
        pdt_define_primary_key(sheet, workspace.sheet_window, table);
    // The pointer is tested again, since the dialog had the whole sheet to work on and could have
    // changed the current table.
    if (sheet.current_table)
        pdt_refresh_table_window(*sheet.current_table);
    pdt_refresh_key_lines(workspace);
}

// The pattern holds one {} for the name and is known only at run time, hence fmt::runtime. No is
// the default button, so pressing Enter by habit deletes nothing.
bool confirmed(const PdtWorkspace& workspace, std::string_view pattern, std::string_view name)
{
    return MessageBox(frame_of(workspace), fmt::format(fmt::runtime(pattern), name), "Database",
               MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2)
        == IDYES;
}

// What is dropped depends on the selection, tested in this order: primary key, foreign key, index,
// and otherwise the table or view. A selection is cleared only when its drop function reports
// success, so a refused or cancelled drop leaves it as it was.
void drop(PdtWorkspace& workspace)
{
    PdtSheet& sheet = *workspace.sheet;
    // Runs after refusals too, so the toolbar is reset however the command ends.
    const auto done = [&] {
        if (sheet.current_table)
            pdt_refresh_table_window(*sheet.current_table);
        pdt_refresh_key_lines(workspace);
        reset_toolbar(workspace);
    };
    if (read_only(workspace)) {
        refuse(workspace, "Drop database object is not supported in read only mode.");
        return done();
    }
    if (!sheet.current_table) {
        refuse(workspace, select_table_first);
        return done();
    }
    PdtTableDef& table = *sheet.current_table;
    if (sheet.primary_key_selected && table.primary_key) {
        // The database's ability is looked at before the question, so the user isn't asked to
        // confirm what can't be done.
        if (!sheet.dbms.can_drop_primary_key)
            refuse(workspace, "Database does not allow Primary Keys to be dropped");
        else if (confirmed(workspace, "You are about to delete Primary Key {}. Are you sure?", table.primary_key->name)
            && pdt_drop_primary_key(sheet, workspace.sheet_window, table))
            sheet.primary_key_selected = false;
    } else if (sheet.selected_foreign_key >= 0
        && sheet.selected_foreign_key < static_cast<int>(table.foreign_keys.size())) {
        // One local number serves the question and the drop, so both mean the same key.
        const int key = sheet.selected_foreign_key;
        if (!sheet.dbms.can_drop_foreign_key)
            refuse(workspace, "Database does not allow Foreign Keys to be dropped");
        else if (confirmed(workspace, "You are about to delete Foreign Key {}. Are you sure?",
                     table.foreign_keys[static_cast<std::size_t>(key)].name)
            && pdt_drop_foreign_key(sheet, workspace.sheet_window, table, key))
            sheet.selected_foreign_key = -1;
    } else if (sheet.selected_index >= 0 && sheet.selected_index < static_cast<int>(table.indexes.size())) {
        // The name is copied, because dropping the index may remove its entry from table.indexes
        // and a reference into it would then dangle.
        const std::string name = table.indexes[static_cast<std::size_t>(sheet.selected_index)].name;
        if (confirmed(workspace, "You are about to delete index {}. Are you sure?", name)
            && pdt_drop_index(sheet, workspace.sheet_window, name))
            sheet.selected_index = -1;
    } else {
        pdt_drop_table_command(workspace);
    }
    done();
}

// Opens the definition of what is selected, testing the index first, then a key, and last the
// table itself. The Return key comes here too, by way of the command that key_down posts.
void extended_definition(PdtWorkspace& workspace)
{
    PdtSheet& sheet = *workspace.sheet;
    const WaitCursor waiting;
    if (!sheet.current_table)
        return refuse(workspace, select_table_first);
    PdtTableDef& table = *sheet.current_table;
    // The selected number is kept in the sheet and not with the table, so it is checked against
    // the current table's own list before it is used.
    if (sheet.selected_index >= 0 && sheet.selected_index < static_cast<int>(table.indexes.size())) {
        pdt_open_browse_index(
            sheet, workspace.sheet_window, table.indexes[static_cast<std::size_t>(sheet.selected_index)]);
        return;
    }
    if (sheet.primary_key_selected || sheet.selected_foreign_key >= 0) {
        if (sheet.primary_key_selected)
            pdt_define_primary_key(sheet, workspace.sheet_window, table);
        else
            pdt_define_foreign_key(sheet, workspace.sheet_window, table, sheet.selected_foreign_key);
        if (sheet.current_table)
            pdt_refresh_table_window(*sheet.current_table);
        pdt_refresh_key_lines(workspace);
        return;
    }
    pdt_table_command(workspace, table, pdt_command_definition, 0);
}

// New View opens the SQL painter, Database Administration the script painter, each to work for this sheet.
void open_linked_painter(PdtWorkspace& workspace, int command)
{
    PdtSheet& sheet = *workspace.sheet;
    // Read only mode holds back a new view but not the administration painter.
    if (command == pdt_command_new_view && read_only(workspace))
        return refuse(workspace, "Create database object is not supported in read only mode.");
    reset_toolbar(workspace);
    // One linked painter at a time. With IsWindow, a stored handle whose window is gone counts as
    // no link.
    if (workspace.linked_sheet && IsWindow(workspace.linked_sheet)) {
        MessageBeep(0);
        return;
    }
    // The SQL painter appends the view it creates to the log while logging is on. The script painter takes any
    // request as saying that its caller holds the shared connection.
    PdvCreateRequest view;
    if (sheet.log_on)
        view.log_file = sheet.log_file_name;
    static constexpr int caller_holds_connection = 1;
    const HWND opened = command == pdt_command_new_view
        ? SYS_OPEN_PAINTER(*sheet.context, "PDV_CREATE", workspace.sheet_window, pdt_sql_create_view_mode, 0, &view)
        : SYS_OPEN_PAINTER(*sheet.context, "PS_CREATE", workspace.sheet_window, pdt_script_administration_kind, 0,
              &caller_holds_connection);
    // Without a window no link is recorded, so a later command can try again.
    if (!opened)
        return;
    // The handle is stored before sysm_link is sent, because take_link_result and link_ended
    // accept messages only from linked_sheet, even one that the new painter sends while it handles
    // the link.
    workspace.linked_sheet = opened;
    SendMessage(opened, sysm_link, workspace.sheet_window.value);
}

// The flags say hidden, so the menu's check mark is their opposite. The new state isn't written to
// the settings here; a sheet opened later reads its own in on_create.
void show_lines(PdtWorkspace& workspace, int command)
{
    bool& hidden = command == cmd_show_ref_integrity ? workspace.hide_ref_integrity : workspace.hide_index_keys;
    hidden = !hidden;
    // Without a menu the lines still change, and just the check mark is left out.
    if (const HMENU menu = SYS_GET_SHEET_MENU(*workspace.sheet->context, workspace.sheet_window))
        CheckMenuItem(menu, command, MF_BYCOMMAND | (hidden ? MF_UNCHECKED : MF_CHECKED));
    pdt_refresh_key_lines(workspace);
}

// The catalog request collects statements in session.syntax_list. They are run only after the user
// agrees, then committed or rolled back together, and logged when logging is on. The list belongs
// to the session, so it is emptied again when the work is done.
void synchronize(PdtWorkspace& workspace)
{
    PdtSheet& sheet = *workspace.sheet;
    DbiSession& session = sheet.session();
    // Statements left from an earlier command would otherwise run along with the new ones, and
    // would hide that there is nothing to synchronize.
    DBI_DELETESYNTAXLIST(session);
    pdt_prepare_syntax(sheet, workspace.sheet_window);
    {
        // The block ends the wait cursor before a message box can open; the one around the run
        // does the same.
        const WaitCursor waiting;
        dbi_send(session, DBI_REQ_SYNC_CATALOG);
    }
    pdt_take_syntax_width(sheet);
    // The result is tested before the list, since an empty list after a failed request doesn't
    // mean that nothing needs doing.
    if (session.result != DBI_RESULT_OK) {
        pdt_session_error(frame_of(workspace), session);
        return;
    }
    if (session.syntax_list.empty())
        return refuse(workspace, "Catalog synchronization is not necessary for this database");
    if (MessageBox(frame_of(workspace), "You are about to synchronize the Korvane catalog.  Are you sure?", "Database",
            MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2)
        != IDYES) {
        DBI_DELETESYNTAXLIST(session);
        return;
    }
    PdtRun run;
    {
        const WaitCursor waiting;
        run = pdt_run_statement_list(sheet);
        // Only a run without a failure is committed; a failed one is undone below.
        if (!run.failed)
            pdt_commit(sheet, run);
    }
    if (run.failed) {
        // Rolled back before the message, so that no transaction stays open while the user reads
        // it. The text comes from run.error and so doesn't depend on what the rollback leaves in
        // the session.
        DBI_ROLLBACK(session);
        DBI_DELETESYNTAXLIST(session);
        pdt_database_error(frame_of(workspace), run.error);
        return;
    }
    // Logged after the commit, so a run that was rolled back leaves no statements in the log, and
    // before the list that holds them is deleted.
    if (sheet.log_on && pdt_log_statement_list(sheet, workspace.sheet_window))
        pdt_refresh_log_window(sheet, workspace.sheet_window, false);
    DBI_DELETESYNTAXLIST(session);
    MessageBox(
        frame_of(workspace), "Korvane catalog synchronization is complete", "Database", MB_OK | MB_ICONINFORMATION);
}

void tables_command(PdtWorkspace& workspace)
{
    const WaitCursor waiting;
    // TableDir 1 offers the tables to choose from; other values ask for a table's name.
    if (table_dir(workspace) == 1)
        pdt_select_tables(workspace);
    else
        pdt_enter_table_name(workspace);
    reset_toolbar(workspace);
}

void log_command(PdtWorkspace& workspace, int command)
{
    PdtSheet& sheet = *workspace.sheet;
    switch (command) {
    case pdt_command_display_log:
        pdt_display_log(sheet, workspace.sheet_window);
        break;
    case pdt_command_start_stop_log:
        pdt_start_stop_log(sheet, workspace.sheet_window);
        break;
    case pdt_command_save_log:
        // Only 1 counts as saved. After another result log_not_saved stays as it is.
        if (pdt_save_log_as(sheet, workspace.sheet_window) == 1)
            sheet.log_not_saved = false;
        break;
    case pdt_command_clear_log:
        pdt_clear_log(sheet);
        break;
    case pdt_command_export_syntax:
        // Export alone needs a current table here; the other log commands go ahead without one.
        if (!sheet.current_table)
            return refuse(workspace, select_table_first);
        pdt_export_syntax_to_log(sheet, workspace.sheet_window);
        break;
    default:
        break;
    }
}

// 1 when the command was the painter's.
LRESULT do_command(PdtWorkspace& workspace, int command, LPARAM lParam)
{
    // These commands are answered with 0 before the connection test, so Close and Exit bring up no
    // question about signing on when the connection is lost.
    switch (command) {
    case sys_command_close:
    case sys_command_run:
    case sys_command_debug:
    case sys_command_vigor_panel:
    case sys_command_printer_setup:
    case sys_command_exit:
        return 0;
    default:
        break;
    }
    // Inside this range only the seven commands named here go on; the others get 0. A new case
    // below for a number in the range needs an entry here as well, or it is never reached.
    if (command >= sys_first_painter_command && command <= sys_last_painter_command && command != pdt_command_new_view
        && command != pdt_command_new_table && command != pdt_command_new_index && command != pdt_command_grid
        && command != pdt_command_administration && command != pdt_command_tables && command != pdt_command_tile)
        return 0;
    // Answered with 1 although nothing ran: the command was the painter's, and the user has
    // already been told.
    if (!passes_connection_test(workspace, command))
        return 1;
    PdtSheet& sheet = *workspace.sheet;
    switch (command) {
    case pdt_command_tables:
        tables_command(workspace);
        break;
    case pdt_command_new_table:
        if (read_only(workspace)) {
            refuse(workspace, "Create database object is not supported in read only mode.");
            break;
        }
        // After a result of 1, open_new_tables finds the new records by their missing window, so
        // the dialog needn't say which tables it made.
        if (pdt_create_table_dialog(sheet, workspace.sheet_window) == 1)
            open_new_tables(workspace);
        reset_toolbar(workspace);
        break;
    case pdt_command_new_index:
        new_index(workspace);
        break;
    case cmd_new_foreign_key:
    case cmd_primary_key:
        key_command(workspace, command);
        break;
    case pdt_command_drop:
        drop(workspace);
        break;
    case pdt_command_definition:
        extended_definition(workspace);
        break;
    case pdt_command_new_view:
    case pdt_command_administration:
        open_linked_painter(workspace, command);
        break;
    case pdt_command_grid:
    case pdt_command_tabular:
    case pdt_command_freeform:
        pdt_data_manipulation(sheet, workspace.sheet_window, command, workspace.preview_window);
        reset_toolbar(workspace);
        break;
    case pdt_command_tile:
        pdt_arrange_tables(workspace);
        reset_toolbar(workspace);
        break;
    case pdt_command_display_log:
    case pdt_command_start_stop_log:
    case pdt_command_save_log:
    case pdt_command_clear_log:
    case pdt_command_export_syntax:
        log_command(workspace, command);
        break;
    case cmd_format_maintenance:
        pdt_open_display_dialog(sheet, workspace.sheet_window);
        break;
    case cmd_validation_maintenance:
        // The dialog opens with no current column, so it can't take up one that the user worked on
        // before.
        sheet.current_column = -1;
        pdt_open_column_validation(sheet, workspace.sheet_window);
        break;
    case cmd_edit_style_maintenance:
        pdt_open_edit_style_manager(sheet, workspace.sheet_window);
        break;
    case cmd_synchronize:
        synchronize(workspace);
        break;
    case cmd_show_ref_integrity:
    case cmd_show_index_keys:
        show_lines(workspace, command);
        break;
    case cmd_open_related:
        if (sheet.current_table)
            pdt_open_related_tables(workspace, *sheet.current_table);
        break;
    default:
        // The local database commands get the first chance. What they don't take goes to the
        // current table's window along with its lParam; with no table or no window it is dropped,
        // yet the answer is still 1.
        if (pdt_local_database_command(workspace, command))
            break;
        if (sheet.current_table && sheet.current_table->window)
            SendMessage(sheet.current_table->window, WM_COMMAND, static_cast<WPARAM>(command), lParam);
        break;
    }
    return 1;
}

// Runs on WM_SIZE. The client size is kept because scroll works out the length of a page from it.
void set_scroll_ranges(PdtWorkspace& workspace, int width, int height)
{
    workspace.client_width = width;
    workspace.client_height = height;
    const SIZE cell = workspace.cell();
    // A client 480 high with cells of 16 shows 30 rows, so the maximum is 502 - 30 = 472. The
    // current position is a lower limit too: a window at 472 that grows to 40 rows keeps 472
    // rather than 462, and its contents needn't move.
    workspace.v_scroll_max = std::max({0, workspace_cells - height / cell.cy, workspace.v_scroll_pos});
    workspace.h_scroll_max = std::max({0, workspace_cells - width / cell.cx, workspace.h_scroll_pos});
    const HWND window = workspace.sheet_window;
    // The range is set without redrawing, and setting the position then draws the bar once.
    SetScrollRange(window, SB_VERT, 0, workspace.v_scroll_max, false);
    SetScrollPos(window, SB_VERT, workspace.v_scroll_pos, true);
    SetScrollRange(window, SB_HORZ, 0, workspace.h_scroll_max, false);
    SetScrollPos(window, SB_HORZ, workspace.h_scroll_pos, true);
}

// Works in cells and turns to pixels only at ScrollWindow. SB_TOP and SB_BOTTOM have the same
// values as SB_LEFT and SB_RIGHT; they act on the vertical bar alone, so the horizontal requests
// do nothing.
void scroll(PdtWorkspace& workspace, bool vertical, int code, int position)
{
    const SIZE cell = workspace.cell();
    int& current = vertical ? workspace.v_scroll_pos : workspace.h_scroll_pos;
    const int maximum = vertical ? workspace.v_scroll_max : workspace.h_scroll_max;
    const int page = vertical ? workspace.client_height / cell.cy : workspace.client_width / cell.cx;
    // Codes that are neither a line nor a page give 0 here, and the switch then fills in the thumb
    // and the two ends.
    int step = pdt_line_or_page_step(code, page).value_or(0);
    switch (code) {
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        // The thumb reports a place, not a distance: from 40, a thumb at 100 is a step of 60.
        step = position - current;
        break;
    case SB_TOP:
        if (vertical)
            step = -current;
        break;
    case SB_BOTTOM:
        if (vertical)
            step = maximum - current;
        break;
    default:
        break;
    }
    // Keeps the position from 0 to the maximum: at 460 of 472 a page of 30 becomes 12. std::clamp
    // needs a lower bound that isn't above the upper one, which holds because set_scroll_ranges
    // doesn't put the maximum below the position.
    step = std::clamp(step, -current, maximum - current);
    if (step == 0)
        return;
    // The position changes before the paint, so the uncovered strip is painted for the new place.
    // v_scroll_done or h_scroll_done follows at the end and holds the old position until then.
    current += step;
    const HWND window = workspace.sheet_window;
    workspace.scrolling = true;
    // The contents move against the step: 3 rows down with cells of 16 shift them by -48. As no
    // rectangle is given, the child windows of the sheet move along.
    if (vertical)
        ScrollWindow(window, 0, -step * cell.cy, nullptr, nullptr);
    else
        ScrollWindow(window, -step * cell.cx, 0, nullptr, nullptr);
    // Paints the uncovered strip at once, while scrolling is still set, so the paint code can tell
    // this paint from an ordinary one.
    UpdateWindow(window);
    workspace.scrolling = false;
    SetScrollPos(window, vertical ? SB_VERT : SB_HORZ, current, true);
    (vertical ? workspace.v_scroll_done : workspace.h_scroll_done) = current;
}

// Offers the click to the tables in turn, and the first whose key icon is hit takes it. A press or
// right click that hits none clears the selection. A double click that misses does nothing more,
// as the press before it has done that already.
void click(PdtWorkspace& workspace, PdtIconClick kind, LPARAM lParam)
{
    PdtSheet& sheet = *workspace.sheet;
    // The halves of lParam are signed. Without the cast to 16 bits a point left of or above the
    // client area would come out as a large positive number.
    const POINT point{static_cast<std::int16_t>(LOWORD(lParam)), static_cast<std::int16_t>(HIWORD(lParam))};
    for (std::size_t i = 0; i < sheet.tables.size(); ++i)
        if (pdt_hit_key_icon(workspace, *sheet.tables[i], kind, point))
            return;
    if (kind == PdtIconClick::DoubleClick)
        return;
    // Tested so that a click on empty ground with nothing selected causes no repainting.
    if (sheet.selected_index >= 0 || sheet.selected_foreign_key >= 0 || sheet.primary_key_selected) {
        pdt_clear_key_highlights(workspace);
        sheet.selected_index = -1;
        sheet.selected_foreign_key = -1;
        sheet.primary_key_selected = false;
        pdt_refresh_key_lines(workspace);
    }
}

// The keys go on to the current table's window, or the first, unless they come back from a table window.
void hand_keys_to_table(PdtWorkspace& workspace, HWND from)
{
    const PdtSheet& sheet = *workspace.sheet;
    // Focus that comes from a table window stays on the sheet. Handing it back would mean that the
    // sheet could not keep the keys it needs for choosing key icons with Tab.
    for (const PdtTablePtr& table : sheet.tables)
        if (table->window && table->window == from)
            return;
    // The first table stands in when there is no current one or it has no window.
    const PdtTableDef* table = sheet.current_table && sheet.current_table->window ? sheet.current_table
        : sheet.tables.empty()                                                    ? nullptr
                                                                                  : sheet.tables.front().get();
    // A hidden window isn't given the focus; the keys then stay with the sheet.
    if (table && table->window && IsWindowVisible(table->window))
        SetFocus(table->window);
}

void key_down(PdtWorkspace& workspace, int key)
{
    PdtSheet& sheet = *workspace.sheet;
    // With no current table the keys do nothing here, not even scroll.
    if (!sheet.current_table || sheet.tables.empty())
        return;
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    // The first table stands in for a current one without a window. It may lack a window itself,
    // so table.window is tested before the expanding and collapsing below.
    PdtTableDef& table = sheet.current_table->window ? *sheet.current_table : *sheet.tables.front();
    if (key == VK_TAB) {
        pdt_select_next_key(workspace, table, !shift);
    } else if (key == VK_RETURN) {
        // Posted, so the definition opens after the rest of this function has run and not in the
        // middle of it.
        PostMessage(workspace.sheet_window, WM_COMMAND, pdt_command_definition);
    } else if (shift && (key == VK_UP || key == VK_DOWN) && table.window) {
        // Sent and not posted, so the window has dealt with it before the lines below read
        // table.collapsed.
        SendMessage(table.window, WM_SYSCOMMAND, table.collapsed ? SC_MAXIMIZE : SC_MINIMIZE);
        // A table just expanded or collapsed is worked on next, so its window takes the keys back for its columns:
        // expanded, on the column whose row it frames, whose popup the popup key then opens; collapsed, on none.
        sheet.current_column = table.collapsed || table.columns.empty()
            ? -1
            : pdx_caret_row(table.window, static_cast<int>(table.columns.size()));
        if (IsWindowVisible(table.window))
            SetFocus(table.window);
    } else {
        // The request comes back to this window as WM_VSCROLL or WM_HSCROLL and so passes through
        // scroll and its limits.
        pdt_scroll_by_key(key, workspace.sheet_window);
    }
    // The current table's window sees every key too, as a command numbered by its key code.
    do_command(workspace, key, 0);
}

// The position is the pop-up's place in the menu bar, 1 for Objects and 2 for Options, or -1 when
// init_menu_bar passes the New submenu. A submenu's place can have the same number, so Objects is
// also checked by its first item, and New is known by that alone. Without a connection their items
// are left as they are, since the session decides their state.
void init_menu_popup(PdtWorkspace& workspace, HMENU menu, int position)
{
    const bool has_session = connected(workspace);
    const PdtSheet& sheet = *workspace.sheet;
    if (position == 1 && has_session && GetMenuItemID(menu, 0) == pdt_command_tables) {
        const bool locked = sheet.session().read_only;
        // New opens a submenu and has no command number, so it is reached by position and must
        // stay the second item of Objects.
        EnableMenuItem(menu, 1, MF_BYPOSITION | (locked ? MF_GRAYED : MF_ENABLED));
        for (const int command :
            std::initializer_list<int>{cmd_primary_key, pdt_command_drop, pdt_command_export_syntax})
            EnableMenuItem(menu, command, MF_BYCOMMAND | (locked ? MF_GRAYED : MF_ENABLED));
        // Comes after the loop so that it can only take away: a database with neither ability
        // keeps the item gray even when it is writable.
        if (!sheet.dbms.can_create_primary_key && !sheet.dbms.can_alter_primary_key)
            EnableMenuItem(menu, cmd_primary_key, MF_BYCOMMAND | MF_GRAYED);
        // The three maintenance items need the catalog as well as write access, so either lack
        // grays them.
        const bool no_catalog = locked || sheet.session().catalog_unavailable;
        for (const int command : {cmd_edit_style_maintenance, cmd_format_maintenance, cmd_validation_maintenance})
            EnableMenuItem(menu, command, MF_BYCOMMAND | (no_catalog ? MF_GRAYED : MF_ENABLED));
    } else if (has_session && GetMenuItemID(menu, 0) == pdt_command_new_table) {
        EnableMenuItem(
            menu, cmd_new_foreign_key, MF_BYCOMMAND | (sheet.dbms.can_alter_foreign_key ? MF_ENABLED : MF_GRAYED));
    } else if (position == 2) {
        // Saving and clearing need logging on and something in the log. A file that has no name,
        // can't be opened or is empty leaves both items gray.
        bool has_lines = false;
        if (sheet.log_on && !sheet.log_file_name.empty())
            if (File file = PDX_OPENLOGFILE(sheet.log_file_name))
                has_lines = PDX_FILELENGTH(file) > 0;
        for (const int command : std::initializer_list<int>{pdt_command_save_log, pdt_command_clear_log})
            EnableMenuItem(menu, command, MF_BYCOMMAND | (has_lines ? MF_ENABLED : MF_GRAYED));
    }
}

// The frame hands the sheet its menu bar before it shows; the painter's pop-ups are told apart by their first item.
void init_menu_bar(PdtWorkspace& workspace, HMENU bar)
{
    for (int position = 0; position < GetMenuItemCount(bar); ++position) {
        const HMENU popup = GetSubMenu(bar, position);
        if (!popup)
            continue;
        // A pop-up that begins with another command, as File does with Close, is passed over.
        switch (GetMenuItemID(popup, 0)) {
        case pdt_command_tables:
            init_menu_popup(workspace, popup, 1);
            // New lies inside Objects and not on the bar, so this loop wouldn't meet it otherwise.
            // The -1 keeps it from being taken for a pop-up of the bar.
            if (const HMENU create = GetSubMenu(popup, 1))
                init_menu_popup(workspace, create, -1);
            break;
        case pdt_command_start_stop_log:
            init_menu_popup(workspace, popup, 2);
            break;
        default:
            break;
        }
    }
}

// Logging, links, tables and the connection go before the sheet.
bool close_sheet(PdtWorkspace& workspace)
{
    PdtSheet& sheet = *workspace.sheet;
    // The question comes before anything is taken down, so that a sheet which stays open still has
    // its log, preview and links.
    if (!pdt_log_close_question(sheet, workspace.sheet_window))
        return false;
    if (!sheet.log_file_name.empty()) {
        // The name goes with the file, because a name that isn't empty makes the menu and scroll
        // range code try to open the log.
        PDX_DELETELOGFILE(sheet.log_file_name);
        sheet.log_file_name.clear();
    }
    // The handle can outlive its window, as the preview and the linked sheet can close on their
    // own; IsWindow keeps messages from going to a window that is gone.
    if (workspace.preview_window && IsWindow(workspace.preview_window))
        SendMessage(workspace.preview_window, WM_CLOSE);
    workspace.preview_window = {};
    if (workspace.linked_sheet && IsWindow(workspace.linked_sheet))
        SendMessage(workspace.linked_sheet, WM_CLOSE);
    // Lets the painter that opened this sheet drop its link, as link_ended does here for a painter
    // opened from this sheet.
    if (workspace.caller_sheet && IsWindow(workspace.caller_sheet))
        SendMessage(workspace.caller_sheet, sysm_link_ended, workspace.sheet_window.value);
    return true;
}

// The SQL painter created a view, or logged its statement.
void take_link_result(PdtWorkspace& workspace, HWND sender, const PdvTextResult* result)
{
    // A result counts only if it comes from the painter linked now; one from another sheet is
    // dropped.
    if (!result || sender != workspace.linked_sheet)
        return;
    PdtSheet& sheet = *workspace.sheet;
    if (!result->view_name.empty() && connected(workspace)) {
        DbiSession& session = sheet.session();
        // The result brings just a name. The view's entry is loaded with the session's user id and
        // exploded before a record and its columns are made from it. A name that isn't found adds
        // no record.
        DbiTableList found = DBI_TABLELOAD(session, result->view_name, session.userid);
        if (!found.empty()) {
            DbiTableEntry& entry = found.front();
            DBI_TABLEEXPLODE(session, entry, true);
            PdtTableDef& view = pdt_add_table_def(sheet, workspace.sheet_window, entry);
            pdt_make_columns(sheet, entry, view);
            sheet.current_table = &view;
            // Only a mark: the view has a record now, and link_ended opens its window when the
            // linked painter has gone.
            workspace.reload_after_link = true;
        }
    }
    if (!result->log_file.empty()) {
        // The other painter may have started the log itself, so its file is taken over and logging
        // turned on. The width only grows, as lines already in the log may be wider than the new
        // ones.
        sheet.log_on = true;
        sheet.log_file_name = result->log_file;
        sheet.log_width = std::max(sheet.log_width, result->widest_line);
        pdt_refresh_log_window(sheet, workspace.sheet_window, false);
    }
}

void link_ended(PdtWorkspace& workspace, HWND sender)
{
    if (sender != workspace.linked_sheet)
        return;
    // Cleared before the sheet resumes, so that a new painter can be linked from then on.
    workspace.linked_sheet = {};
    PdtSheet& sheet = *workspace.sheet;
    // The view made is taken before the sheet resumes: giving the keys back to the table window that had them
    // makes that table the current one.
    PdtTableDef* const made = std::exchange(workspace.reload_after_link, false) ? sheet.current_table : nullptr;
    SYS_RESUME_SHEET(*sheet.context, workspace.sheet_window);
    const auto still_there = [&](const PdtTablePtr& table) { return table.get() == made; };
    if (!made || made->window || !std::ranges::any_of(sheet.tables, still_there))
        return;
    sheet.current_table = made;
    // The view is selected and given the keys only if its window was made.
    if (const HWND window = pdt_open_table_window(workspace, *made)) {
        pdt_select_table(workspace, *made);
        SetFocus(window);
    }
}

// A new connection starts the sheet afresh, with no tables open. The connection there was, open again after a
// failed attempt to replace it (a prompt cancelled, a profile that did not connect), is on the same database:
// its tables stay, and the sheet is as the user left it.
void reconnect(PdtWorkspace& workspace, WPARAM change)
{
    if (change != sys_connection_reopened) {
        ++workspace.reconnect_count;
        // The windows close while the records they show still exist. current_table points into the
        // tables, so it is emptied together with them.
        pdt_close_table_windows(workspace);
        workspace.sheet->tables.clear();
        workspace.sheet->current_table = nullptr;
        InvalidateRect(workspace.sheet_window, nullptr, true);
    }
    // The capabilities and the setting are read again for a reopened connection too. Without a
    // connection the old values stay, and the connection test holds back the commands that would
    // use them.
    if (connected(workspace)) {
        pdt_query_capabilities(*workspace.sheet);
        read_columns_setting(workspace);
    }
    // Title and Connect menu are renewed in each case, even with no connection, as the current
    // profile may have changed.
    set_title(workspace);
    pdt_build_connect_menu(workspace);
}

LRESULT on_create(HWND window, LPARAM lParam)
{
    auto* context = from_lparam<SysPainterContext>(lParam);
    // The context is at hand only during creation; later lookups through pdt_workspace_of pass
    // null and rely on the window alone.
    PdtWorkspace* workspace = sys_sheet_data<PdtWorkspace>(context, window);
    // An answer of -1 makes the creation of the window fail, which PDT_CREATE checks for.
    if (!workspace || !context)
        return -1;
    // Made before the calls to SetWindowLong and SetWindowPos, which can send messages to this
    // window at once: until the sheet exists, PDT_WNDPROC answers them with 0 and a WM_SIZE would
    // set no scroll ranges.
    workspace->sheet = std::make_unique<PdtSheet>(*context);
    workspace->sheet->painter_window = window;
    workspace->sheet_window = window;
    workspace->sheet_number = ++sheet_counter;
    // WS_CLIPCHILDREN keeps the painting of key icons and lines off the table windows that lie
    // over them.
    SetWindowLong(window, GWL_STYLE, GetWindowLong(window, GWL_STYLE) | WS_HSCROLL | WS_VSCROLL | WS_CLIPCHILDREN);
    // A changed style takes effect only when the frame is worked out again; the other flags leave
    // place, size and order alone.
    SetWindowPos(window, {}, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    // A missing setting counts as 1, so both kinds of lines show unless 0 is stored.
    workspace->hide_ref_integrity = SYS_PROFILE_GET_INT(context, "DATABASE", "ShowRefInt", 1) == 0;
    workspace->hide_index_keys = SYS_PROFILE_GET_INT(context, "DATABASE", "ShowIndexKeys", 1) == 0;
    workspace->index_key_color = read_line_color(*workspace, "IndexKeyLineColor", RGB(255, 0, 0));
    workspace->foreign_key_color = read_line_color(*workspace, "ForeignKeyLineColor", RGB(0, 0, 255));
    workspace->primary_key_color = read_line_color(*workspace, "PrimaryKeyLineColor", RGB(0, 128, 0));
    // The classes must be there before the first table or log window is made. This runs for each
    // sheet, so registering has to bear being repeated.
    pdt_register_table_class(*workspace);
    pdt_register_log_class();
    return 0;
}

} // namespace

// The result can be null for a window without a workspace, so callers test it before use.
PdtWorkspace* pdt_workspace_of(HWND window)
{
    return sys_sheet_data<PdtWorkspace>(nullptr, window);
}

// The first call registers the module with its strings, menus and bitmaps, and later calls return
// the same handle. Code that needs a resource asks for the handle here, so the resources are in
// place before they are looked for.
HINSTANCE pdt_module()
{
    static const HINSTANCE made = [] {
        const HINSTANCE handle = register_module("kvdtp030", strings);
        add_resource(handle, sheet_menu, sheet_menu_items());
        // Three forms of the table pop-up: 6750 for a table, with New, Primary Key and Drop Table;
        // 6753 for a view, with Drop View; and 6754, which can neither create nor drop.
        add_resource(handle, 6750,
            popup({{"&Definition...", pdt_command_definition}, {"&Comment...", 6752}, {"&Font...", 6751}, {},
                {"&New", 0, 0, {{"&Index...", pdt_command_new_index}, {"&Foreign Key...", cmd_new_foreign_key}}},
                {"&Primary Key...", cmd_primary_key}, {}, {"D&rop Table", pdt_command_drop}, {},
                {"Data &Manipulation...", pdt_command_grid}}));
        add_resource(handle, 6753,
            popup({{"&Definition...", pdt_command_definition}, {"&Comment...", 6752}, {"&Font...", 6751}, {},
                {"D&rop View", pdt_command_drop}, {}, {"Data &Manipulation...", pdt_command_grid}}));
        add_resource(handle, 6754,
            popup({{"&Definition...", pdt_command_definition}, {"&Comment...", 6752}, {"&Font...", 6751}, {},
                {"Data &Manipulation...", pdt_command_grid}}));
        // The column pop-up with Definition; 6755 below has the same items without it.
        add_resource(handle, 6760,
            popup({{"&Definition...", pdt_command_definition}, {"&Comment...", 6765}, {"D&isplay...", 6763},
                {"&Edit Style...", 6769}, {"&Header...", 6762}, {"&Validation...", 6764}}));
        add_resource(handle, 6755,
            popup({{"&Comment...", 6765}, {"D&isplay...", 6763}, {"&Edit Style...", 6769}, {"&Header...", 6762},
                {"&Validation...", 6764}}));
        // This pop-up and the foreign key's below send the same command for opening tables, so the
        // direction has to follow from the selected key and not from the command.
        add_resource(handle, 7014,
            popup({{"&Definition...", pdt_command_definition}, {"&Open Dependent Table(s)", cmd_open_related},
                {"D&rop Primary Key...", pdt_command_drop}}));
        add_resource(handle, 7015,
            popup({{"&Definition...", pdt_command_definition}, {"&Open Referenced Table", cmd_open_related},
                {"D&rop Foreign Key...", pdt_command_drop}}));
        add_resource(
            handle, 6770, popup({{"&Browse...", pdt_command_definition}, {"&Drop Index...", pdt_command_drop}}));
        add_resource(handle, 6035, BitmapResource{primary_key_icon});
        add_resource(handle, 6036, BitmapResource{foreign_key_icon});
        add_resource(handle, 6032, BitmapResource{unique_index_icon});
        add_resource(handle, 6033, BitmapResource{index_icon});
        return handle;
    }();
    return made;
}

// Returns the window even when signing on fails: the sheet stays open, and a profile can still be
// chosen from its menu. An empty handle means that the window wasn't made or went away during the
// sign-on.
HWND PDT_CREATE(HWND, int, LPARAM, const void*, SysPainterContext& context)
{
    SysSheetDescription description;
    description.title = LoadString(pdt_module(), 6361);
    description.menu = sheet_menu;
    description.menu_position = 12;
    // The data made here is what pdt_workspace_of later finds by the window; on_create fills it in
    // while the sheet is being created.
    description.make_data = sys_sheet_data<PdtWorkspace>();
    description.procedure = PDT_WNDPROC;
    description.module = pdt_module();
    description.painter_id = pdt_painter_id;
    // Windows takes a system color as a background brush in the form of its number plus one.
    description.background = HBRUSH{COLOR_APPWORKSPACE + 1};
    const HWND window = SYS_CREATE_SHEET(context, description);
    PdtWorkspace* workspace = window ? pdt_workspace_of(window) : nullptr;
    if (!workspace)
        return {};
    // Done before signing on, so that a usable column count and the Connect menu are there even if
    // no connection comes about.
    read_columns_setting(*workspace);
    pdt_build_connect_menu(*workspace);
    SYS_SET_STATUS_TEXT(&context, pdt_module(), 6364);
    const bool signed_on = PDX_SIGNON(context, LoadString(pdt_module(), 6361), window, PdxSignonMode::current_settings);
    // Set after success and failure alike, or the text about connecting would stay in the status
    // line.
    SYS_SET_STATUS_TEXT(&context, pdt_module(), 150);
    // Signing on can show dialogs, and the window may be destroyed meanwhile along with its
    // workspace, so the window is tested before the pointer is used again.
    if (signed_on && IsWindow(window)) {
        // WM_DESTROY signs off only if this is set, so a failed sign-on here isn't matched by a
        // sign-off.
        workspace->signed_on = true;
        after_sign_on(*workspace);
    }
    return IsWindow(window) ? window : HWND{};
}

// Messages without a case are answered with 0 and not passed to DefWindowProc; only system keys go
// there. The meaning of the answer depends on the message: for WM_COMMAND, 1 says that the painter
// took it, while for WM_CLOSE, 0 lets the closing go on.
LRESULT PDT_WNDPROC(HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    // Handled before the lookup, because the workspace has no sheet until on_create makes it.
    if (message == WM_CREATE)
        return on_create(window, lParam);
    PdtWorkspace* workspace = pdt_workspace_of(window);
    // Covers messages that come while the window is still being created or that find no workspace.
    if (!workspace || !workspace->sheet)
        return 0;
    switch (message) {
    case WM_SIZE:
        set_scroll_ranges(*workspace, LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_PAINT:
        pdt_paint_workspace(*workspace, window);
        return 1;
    case WM_HSCROLL:
    case WM_VSCROLL:
        // The low half of lParam is the thumb's place. pdt_scroll_by_key can send 0 there because
        // its codes make no use of a place.
        scroll(*workspace, message == WM_VSCROLL, static_cast<int>(wParam), LOWORD(lParam));
        return 1;
    case WM_LBUTTONDOWN:
        click(*workspace, PdtIconClick::Press, lParam);
        return 0;
    case WM_RBUTTONDOWN:
        click(*workspace, PdtIconClick::RightButton, lParam);
        return 0;
    case WM_LBUTTONDBLCLK:
        click(*workspace, PdtIconClick::DoubleClick, lParam);
        return 0;
    case WM_KEYDOWN:
        key_down(*workspace, static_cast<int>(wParam));
        return 0;
    case WM_SYSKEYDOWN:
        // The popup key opens what the right button gives on the key icon that a click or Tab chose.
        if (is_popup_key(wParam) && pdt_key_icon_popup_by_key(*workspace))
            return 0;
        // Other system keys must reach DefWindowProc, or Alt with a letter would no longer open a
        // menu.
        return DefWindowProc(window, message, wParam, lParam);
    case WM_MOUSEACTIVATE:
        // Setting the focus brings WM_SETFOCUS, which may pass the keys on to a table window.
        SetFocus(window);
        return 0;
    case WM_SETFOCUS:
        hand_keys_to_table(*workspace, HWND{static_cast<std::uint16_t>(wParam)});
        return 0;
    case WM_COMMAND:
        return do_command(*workspace, static_cast<int>(wParam & 0xFFFF), lParam);
    case WM_INITMENU:
        init_menu_bar(*workspace, HMENU{static_cast<std::uint16_t>(wParam)});
        return 0;
    case WM_INITMENUPOPUP:
        // A nonzero high half marks the window menu, whose position could otherwise be taken for
        // that of a painter's pop-up.
        if (HIWORD(lParam) == 0)
            init_menu_popup(*workspace, HMENU{static_cast<std::uint16_t>(wParam)}, LOWORD(lParam));
        return 0;
    case WM_SYSCOMMAND:
        if (workspace->preview_window && IsWindow(workspace->preview_window)) {
            // Windows uses the low four bits of a system command for itself, so they are masked
            // off before the comparison.
            const unsigned command = static_cast<unsigned>(wParam) & 0xFFF0;
            if (command == SC_MINIMIZE)
                ShowWindow(workspace->preview_window, SW_HIDE);
            else if (command == SC_RESTORE || command == SC_MAXIMIZE)
                ShowWindow(workspace->preview_window, SW_SHOW);
        }
        return 0;
    case WM_CLOSE:
        // 1 keeps the sheet open, the answer when the log question was not passed.
        return close_sheet(*workspace) ? 0 : 1;
    case sysm_toolbar_commands:
        return wParam == 0 ? sys_answer_toolbar_query(lParam, toolbar_commands) : 0;
    case sysm_connection_changed:
        reconnect(*workspace, wParam);
        return 0;
    case sysm_find_sheet:
        // The answer is the window's handle as a number, or 0 when a sheet of another painter is
        // sought.
        return static_cast<int>(wParam) == pdt_painter_id ? workspace->sheet_window.value : 0;
    case sysm_link:
        // Kept so that close_sheet can report the end of the link to the caller.
        workspace->caller_sheet = HWND{static_cast<std::uint16_t>(LOWORD(wParam))};
        SYS_LINK_CALLER_SHEET(*workspace->sheet->context, window, workspace->caller_sheet);
        return 0;
    case sysm_link_ended:
        link_ended(*workspace, HWND{static_cast<std::uint16_t>(LOWORD(wParam))});
        return 0;
    case sysm_link_result:
        take_link_result(
            *workspace, HWND{static_cast<std::uint16_t>(LOWORD(wParam))}, from_lparam<PdvTextResult>(lParam));
        return 1;
    case WM_DESTROY:
        // The table windows close before the records they show are cleared. The sign-off comes
        // last and still needs the sheet for its context; the exchange keeps it from running
        // twice.
        pdt_close_table_windows(*workspace);
        workspace->sheet->tables.clear();
        workspace->objects.clear();
        if (std::exchange(workspace->signed_on, false))
            PDX_SIGNOFF(*workspace->sheet->context);
        return 0;
    default:
        return 0;
    }
}

void pdt_register_painter()
{
    pdt_register_key_dialogs();
    // The button below names its entry by the string "PDT_CREATE", so the two strings have to stay
    // the same.
    sys_register_painter_entry({"PDT_CREATE", PDT_CREATE});
    sys_register_painter_button(
        {pdt_painter_command, "PDT_CREATE", 0, "Database", "Database!", "Maintain database tables and views"});
}

} // namespace kv
