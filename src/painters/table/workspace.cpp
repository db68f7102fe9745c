// The database painter's sheet: PDT_CREATE, the workspace procedure and the dispatch of the sheet's
// commands. The tables open as captioned child windows of the workspace.
#include "painters/table/workspace.h"

#include "dbi/catalog.h"
#include "frame/messages.h"
#include "frame/registry.h"
#include "frame/services.h"
#include "painters/shared/connection.h"
#include "painters/shared/profiles.h"
#include "painters/table/key_dialogs.h"
#include "painters/table/table_dialog.h"
#include "platform/kernel/module.h"
#include "platform/user/menu.h"
#include "platform/user/message_box.h"
#include "platform/user/window.h"

#include <array>
#include <utility>

namespace kv {
namespace {

// Puts the database painter into the frame and runs its sheet: PDT_CREATE makes the sheet window,
// whose WM_CREATE builds the PdtSheet, and then signs on. Menu, popup and posted commands arrive
// at PDT_WNDPROC as WM_COMMAND and go to do_command, which answers 0 for those it leaves to the
// frame. A sheet can exist without a connection, so commands that need the database go through
// ensure_connected first. The signed_on flag remembers a sign-on made here until WM_DESTROY undoes
// it.
constexpr int sheet_menu = 6000;

// Toolbar texts come in pairs: the command's own number holds the long text and the next number
// the short one, as with 1674 "Select tables" and 1675 "Open". Keep both when a command is
// renumbered.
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
    {1682, "Data manipulation"},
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
    {6361, "Database"},
    {6364, "Connecting to database. . ."},
};

// Returned for the frame's sysm_toolbar_commands query. A number here needs its case in
// do_command, or it ends in the default branch there.
constexpr std::array<std::uint16_t, 8> toolbar_commands{1674, 1676, 1678, 1680, 1682, 1684, 1266, 1686};

// The texts are also a data source: not_available reads them back to name a command in its
// message. An entry without a case in do_command can therefore stay in the menu and still get an
// answer.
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
                        {"&View", pdt_command_new_view}, {"&Foreign Key...", 6772}}},
                {"&Primary Key...", 6773}, {"&Drop Table/View/Key...", pdt_command_drop},
                {"&Extended Definition...", 6030}, {},
                {"Data &Manipulation", 0, 0,
                    {{"&Grid...", pdt_command_grid}, {"&Tabular...", 6016}, {"&FreeForm...", 6022}}},
                {}, {"Data&base Administration...", pdt_command_administration}, {},
                {"Edit &Style Maintenance...", 6040}, {"Display &Format Maintenance...", 6020},
                {"&Validation Maintenance...", 6021}, {}, {"E&xport Table/View Syntax To Log...", 6023}}},
        {"O&ptions", 0, 0,
            {{"&Start/Stop Log", 6014}, {"S&ave Log As...", 6025}, {"&Clear Log", 6026},
                {"&Tile Tables", pdt_command_tile}, {"S&ynchronize KV attributes", 6024}}},
    };
}

PdtWorkspace* workspace_of(HWND window)
{
    return sys_sheet_data<PdtWorkspace>(nullptr, window);
}

// Goes up with each sheet created and never down, so the number of a closed sheet, and the window
// class named after it, is not used again in the same run.
int sheet_counter = 0;

bool connected(const PdtWorkspace& workspace)
{
    // Looks at the context's connection, not at signed_on, which tells just whether this sheet has
    // a sign-on to give back.
    return workspace.sheet && workspace.sheet->context->connection;
}

void set_title(PdtWorkspace& workspace)
{
    std::string title = LoadString(pdt_module(), 6361);
    // A current profile names the title by itself. Otherwise the session's non-empty parts are
    // joined by dots: dbms "ODBC", no database and user "dba" give "Database - ODBC.dba". With
    // neither, the title is just "Database".
    if (const std::string profile = PDX_DBMSPROFILEGETCURRENT(); !profile.empty()) {
        title += " - " + profile;
    } else if (connected(workspace)) {
        const DbiSession& session = workspace.sheet->session();
        std::string where = session.dbms;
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
    const int columns = SYS_PROFILE_GET_INT(workspace.sheet->context, "Database", "Columns", 8);
    // A setting of 0 or -3 falls back to 8 like a missing one, so the height computed for a table
    // window covers at least one line.
    workspace.columns_shown = columns < 1 ? 8 : columns;
}

void after_sign_on(PdtWorkspace& workspace)
{
    PdtSheet& sheet = *workspace.sheet;
    pdt_query_capabilities(sheet);
    read_columns_setting(workspace);
    int table_dir = SYS_PROFILE_GET_INT(sheet.context, "Database", "TableDir", 9);
    // The default 9 marks a setting that is absent. It is then stored as 1 and treated as 1, so
    // the first sign-on offers the table list, while a stored 0 keeps it from appearing.
    if (table_dir == 9) {
        SYS_PROFILE_SET_STRING(sheet.context, "Database", "TableDir", "1");
        table_dir = 1;
    }
    if (table_dir == 1)
        SYS_POST_SHEET_COMMAND(*sheet.context, workspace.sheet_window, pdt_command_tables);
    set_title(workspace);
}

// Commands that need the connection first ask to sign on again.
bool ensure_connected(PdtWorkspace& workspace)
{
    if (connected(workspace))
        return true;
    // A sign-on that is refused or fails gives false, and the callers then drop the command.
    if (!PDX_SIGNON(*workspace.sheet->context, LoadString(pdt_module(), 6361), workspace.sheet_window,
            PdxSignonMode::current_settings))
        return false;
    // Set as soon as the sign-on succeeds, so that WM_DESTROY signs off even if the steps after
    // this fail.
    workspace.signed_on = true;
    after_sign_on(workspace);
    return connected(workspace);
}

// A table that the table dialog created has a record but no window yet.
void open_new_tables(PdtWorkspace& workspace)
{
    // A table whose window could not be created keeps an empty handle, so a later call tries it
    // again.
    for (const PdtTablePtr& table : workspace.sheet->tables)
        if (!table->window)
            pdt_open_table_window(workspace, *table);
}

void not_available(PdtWorkspace& workspace, int command)
{
    // The message takes its wording from the menu text: "E&xport Table/View Syntax To Log..."
    // becomes "Export Table/View Syntax To Log". A command with no text in the sheet's menu, such
    // as 6751 from the popup, is called "This command".
    std::string name =
        GetMenuString(SYS_GET_SHEET_MENU(*workspace.sheet->context, workspace.sheet_window), command, MF_BYCOMMAND);
    std::erase(name, '&');
    // The shortcut after the tab has to be cut off first; otherwise the trailing dots would not be
    // at the end of the string and would stay.
    if (const auto tab = name.find('\t'); tab != std::string::npos)
        name.resize(tab);
    while (name.ends_with('.'))
        name.pop_back();
    if (name.empty())
        name = "This command";
    MessageBox(workspace.sheet_window, name + " is not available in this version of the database painter.",
        LoadString(pdt_module(), 6361), MB_OK | MB_ICONINFORMATION);
}

// 1 when the command was the painter's.
LRESULT do_command(PdtWorkspace& workspace, int command)
{
    switch (command) {
    // These belong to the frame although they stand in this sheet's menu; 0 tells it that the
    // painter did not take them.
    case sys_command_close:
    case sys_command_run:
    case sys_command_debug:
    case sys_command_vigor_panel:
    case sys_command_printer_setup:
    case sys_command_exit:
        return 0;
    case pdt_command_tables:
        if (ensure_connected(workspace))
            pdt_select_tables(workspace);
        return 1;
    case pdt_command_new_table:
        // The dialog answers 1 when a table was made; its record is then in the sheet without a
        // window, which open_new_tables supplies.
        if (ensure_connected(workspace) && pdt_create_table_dialog(*workspace.sheet, workspace.sheet_window) == 1)
            open_new_tables(workspace);
        return 1;
    // Needs no connection, as it just moves windows that are already open.
    case pdt_command_tile:
        pdt_arrange_tables(workspace);
        return 1;
    case pdt_command_definition: {
        PdtSheet& sheet = *workspace.sheet;
        // Checked before the connection, so nobody is asked to sign on for a command that will not
        // run. Double clicks on a view's window also end here.
        if (!sheet.current_table || sheet.current_table->is_view || sheet.current_table->is_synonym) {
            not_available(workspace, command);
            return 1;
        }
        if (!ensure_connected(workspace))
            return 1;
        if (pdt_alter_table_dialog(sheet, workspace.sheet_window) == 1) {
            // Every open table is refreshed, not just the current one, so the windows show
            // whatever the dialog changed in the sheet's records.
            for (const PdtTablePtr& open : sheet.tables)
                if (open->window)
                    pdt_refresh_table_window(*open);
            open_new_tables(workspace);
        }
        return 1;
    }
    default:
        // Numbers in the frame's painter range are passed back to it; other unhandled numbers get
        // the message.
        if (command >= sys_first_painter_command && command <= sys_last_painter_command)
            return 0;
        not_available(workspace, command);
        return 1;
    }
}

} // namespace

HINSTANCE pdt_module()
{
    // Runs once, on the first call, and later calls return the same handle. Strings and menus are
    // loaded through this function, so they are registered before the first use.
    static const HINSTANCE made = [] {
        const HINSTANCE handle = register_module("kvdtp030", strings);
        add_resource(handle, sheet_menu, sheet_menu_items());
        // Resource 6750 is the popup for tables and 6753 the one for views, without index and key
        // commands. Each has a single nameless top entry because show_popup displays submenu 0.
        add_resource(handle, 6750,
            std::vector<MenuTemplate>{{"", 0, 0,
                {{"&Definition...", pdt_command_definition}, {"&Comment...", 6752}, {"&Font...", 6751}, {},
                    {"&New", 0, 0, {{"&Index...", pdt_command_new_index}, {"&Foreign Key...", 6772}}},
                    {"&Primary Key...", 6773}, {}, {"D&rop Table", pdt_command_drop}, {},
                    {"Data &Manipulation...", pdt_command_grid}}}});
        add_resource(handle, 6753,
            std::vector<MenuTemplate>{{"", 0, 0,
                {{"&Definition...", pdt_command_definition}, {"&Comment...", 6752}, {"&Font...", 6751}, {},
                    {"D&rop View", pdt_command_drop}, {}, {"Data &Manipulation...", pdt_command_grid}}}});
        return handle;
    }();
    return made;
}

HWND PDT_CREATE(HWND, int, LPARAM, const void*, SysPainterContext& context)
{
    SysSheetDescription description;
    description.title = LoadString(pdt_module(), 6361);
    description.menu = sheet_menu;
    description.menu_position = 12;
    description.make_data = sys_sheet_data<PdtWorkspace>();
    description.procedure = PDT_WNDPROC;
    description.module = pdt_module();
    description.painter_id = pdt_painter_id;
    const HWND window = SYS_CREATE_SHEET(context, description);
    // The workspace data belongs to the window and is filled in by WM_CREATE; the calls below rely
    // on its sheet being there.
    PdtWorkspace* workspace = window ? workspace_of(window) : nullptr;
    if (!workspace)
        return {};
    // Read before the sign-on too, so columns_shown is valid even when the user declines to
    // connect.
    read_columns_setting(*workspace);
    SYS_SET_STATUS_TEXT(&context, pdt_module(), 6364);
    const bool signed_on = PDX_SIGNON(context, LoadString(pdt_module(), 6361), window, PdxSignonMode::current_settings);
    // Put back whether or not the sign-on worked, or the connecting text would stay in the status
    // bar.
    SYS_SET_STATUS_TEXT(&context, pdt_module(), 150);
    // The sheet may be closed while the sign-on runs, and the workspace pointer goes with it;
    // hence the window is checked before the workspace is touched again, and once more before its
    // handle is returned.
    if (signed_on && IsWindow(window)) {
        workspace->signed_on = true;
        after_sign_on(*workspace);
    }
    return IsWindow(window) ? window : HWND{};
}

LRESULT PDT_WNDPROC(HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    // Handled ahead of the general check below, which needs a sheet that is made here. Answering
    // -1 makes the window creation fail.
    if (message == WM_CREATE) {
        auto* context = from_lparam<SysPainterContext>(lParam);
        PdtWorkspace* workspace = sys_sheet_data<PdtWorkspace>(context, window);
        if (!workspace || !context)
            return -1;
        workspace->sheet = std::make_unique<PdtSheet>(*context);
        workspace->sheet->painter_window = window;
        workspace->sheet_window = window;
        workspace->sheet_number = ++sheet_counter;
        return 0;
    }
    PdtWorkspace* workspace = workspace_of(window);
    // Messages that come before WM_CREATE has built the sheet have nothing to work on and are
    // answered with 0.
    if (!workspace || !workspace->sheet)
        return 0;
    switch (message) {
    case WM_COMMAND:
        return do_command(*workspace, static_cast<int>(wParam & 0xFFFF));
    case sysm_toolbar_commands:
        return wParam == 0 ? sys_answer_toolbar_query(lParam, toolbar_commands) : 0;
    case sysm_connection_changed:
        // The order matters: closing walks the records to find the windows, so they can be cleared
        // just afterwards, and current_table would then point to a record that is gone.
        pdt_close_table_windows(*workspace);
        workspace->sheet->tables.clear();
        workspace->sheet->current_table = nullptr;
        if (connected(*workspace)) {
            pdt_query_capabilities(*workspace->sheet);
            read_columns_setting(*workspace);
        }
        // Done with or without a connection, so a lost one also disappears from the title.
        set_title(*workspace);
        return 0;
    case sysm_find_sheet:
        // Answers with the sheet's window handle when the frame looks for this painter's id,
        // otherwise 0.
        return static_cast<int>(wParam) == pdt_painter_id ? workspace->sheet_window.value : 0;
    case WM_DESTROY:
        pdt_close_table_windows(*workspace);
        // The exchange clears the flag as it is read, so one sign-on is matched by one sign-off,
        // and a sheet that never signed on does not sign off.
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
    // The button below refers to this entry by the same string, "PDT_CREATE"; change both
    // together.
    sys_register_painter_entry({"PDT_CREATE", PDT_CREATE});
    sys_register_painter_button(
        {pdt_painter_command, "PDT_CREATE", 0, "Database", "Database!", "Maintain database tables and views"});
}

} // namespace kv
