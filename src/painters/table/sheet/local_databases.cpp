// The File menu's connection commands: the Connect submenu of the profiles used last, the profile prompt and setup,
// and the local databases, each a database file with a data source and a profile of its own.
#include "painters/table/sheet/local_databases.h"

#include "frame/services.h"
#include "painters/shared/profiles/connection.h"
#include "painters/shared/profiles/odbc_setup.h"
#include "painters/shared/profiles/profile_dialogs.h"
#include "painters/shared/profiles/profiles.h"
#include "painters/table/messages.h"
#include "platform/commdlg/common_dialogs.h"
#include "platform/kernel/file.h"
#include "platform/kernel/text.h"
#include "platform/user/menu.h"
#include "platform/user/message_box.h"
#include "platform/user/window.h"

#include <fmt/core.h>

namespace kv {
namespace {

// Rebuilds the Connect submenu from the profile history and carries out the commands chosen there
// and for local databases. pdt_local_database_command is the entry point: it signs on, opens the
// profile setup, or creates or deletes a database, and most of these paths end in
// pdt_build_connect_menu. The submenu itself holds state, because a profile command carries only
// an id and the profile's name is read back from the menu item. Creating over an existing file
// goes through the same deletion as the delete command, and both first refuse the database in use.
constexpr int connect_position = 1; // in the File menu
// Item ids run from 6776 to 6785, so ten names fill the range exactly; an eleventh would get 6786,
// which the command handler does not take as a profile.
constexpr int history_shown = 10;

enum LocalCommand : int {
    cmd_choose_profile = 6019,
    cmd_create_database = 6791,
    cmd_delete_database = 6792,
    cmd_configure_odbc = 6793,
};

// Every step may come back null, as when the sheet has no menu, and the callers test the result
// before they use it.
HMENU connect_menu(PdtWorkspace& workspace)
{
    const HMENU bar = SYS_GET_SHEET_MENU(*workspace.sheet->context, workspace.sheet_window);
    const HMENU file = bar ? GetSubMenu(bar, 0) : HMENU{};
    return file ? GetSubMenu(file, connect_position) : HMENU{};
}

// Only the value 1 opens the tables. The default 9 marks a preference that has not been set; it is
// written back as 1, so the first connection opens them and the setting is then there to change.
void open_tables_if_asked(PdtWorkspace& workspace)
{
    int value = SYS_PROFILE_GET_INT(workspace.sheet->context, "Database", "TableDir", 9);
    if (value == 9) {
        SYS_PROFILE_SET_STRING(workspace.sheet->context, "Database", "TableDir", "1");
        value = 1;
    }
    if (value == 1)
        SYS_POST_SHEET_COMMAND(*workspace.sheet->context, workspace.sheet_window, pdt_command_tables);
}

// Runs after a sign-on whether it succeeded or not, so that the idle text (150) and the toolbar
// return in both cases.
void after_profile_command(PdtWorkspace& workspace)
{
    SYS_SET_STATUS_TEXT(workspace.sheet->context, pdt_module(), 150);
    SYS_RESET_TOOLBAR(*workspace.sheet->context, workspace.sheet_window);
}

// The save dialog serves creating and deleting alike; the flags make the difference, as only
// creating asks before an overwrite. No value means that no file was chosen, and the callers then
// stop without a message.
std::optional<std::string> choose_database_file(PdtWorkspace& workspace, std::string_view title, std::uint32_t flags)
{
    OPENFILENAME request;
    request.hwndOwner = workspace.sheet_window;
    request.lpstrTitle = std::string(title);
    request.lpstrDefExt = "db";
    request.lpstrFilter = {{"Database Files (*.db)", "*.db"}};
    request.Flags = flags;
    if (!GetSaveFileName(request))
        return std::nullopt;
    return request.lpstrFile;
}

void show_error(PdtWorkspace& workspace, const std::string& error)
{
    MessageBox(workspace.sheet_window, error, "Database", MB_OK | MB_ICONSTOP);
}

// The database that the painters are connected to stays: replacing or deleting it would take every table away
// from under the sheets that show them.
bool refused_as_connected(PdtWorkspace& workspace, const std::string& path, std::string_view done)
{
    // True means that the user has already been told, so a caller just returns. The word passed in
    // completes the sentence, as in "cannot be replaced".
    if (!pdx_is_connected_database(*workspace.sheet->context, path))
        return false;
    show_error(workspace,
        fmt::format("The database {} is the one you are connected to and cannot be {}. Connect to another database "
                    "first.",
            path, done));
    return true;
}

// Answers 1 once a profile has been made for the new data source, whatever the sign-on returns,
// since the menu then has to be rebuilt.
int create_local_database(PdtWorkspace& workspace)
{
    SysPainterContext& context = *workspace.sheet->context;
    const std::optional<std::string> path = choose_database_file(workspace, "Create Local Database",
        OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_EXTENSIONDIFFERENT | OFN_CREATEPROMPT);
    if (!path)
        return 0;
    const std::string log_file = pdt_local_log_file_name(*path);
    if (refused_as_connected(workspace, *path, "replaced"))
        return 0;
    // The connected database has to be ruled out before this point, because an existing file is
    // deleted here. A failed deletion shows its own message, so nothing is added.
    if (file_exists(*path) && !pdt_delete_local_database(workspace, *path, true))
        return 0;
    std::string error;
    int answer = 0;
    if (std::optional<std::string> source =
            PDX_DONEWDATABASE(workspace.sheet_window, context, *path, log_file, error)) {
        SYS_SET_STATUS_TEXT(&context, pdt_module(), 6368);
        // The local engine has no login: the profile names the data source alone.
        const std::optional<std::string> dbparm = pdx_data_source_dbparm(*source);
        std::optional<std::string> profile =
            dbparm ? PDX_DEFAULTPROFILESETUP(*source, error, *dbparm) : std::optional<std::string>{};
        if (!dbparm)
            error = fmt::format("The data source {} cannot be named in a profile.", *source);
        if (profile) {
            error.clear();
            SYS_SET_STATUS_TEXT(&context, pdt_module(), 6364);
            PDX_PROFILESIGNON(context, "Database", workspace.sheet_window, *profile, nullptr, false, false);
            answer = 1;
        }
        SYS_SET_STATUS_TEXT(&context, pdt_module(), 150);
    }
    // A step that gave no profile and left no error text ends silently.
    if (answer == 0 && !error.empty())
        show_error(workspace, error);
    return answer;
}

int delete_local_database_command(PdtWorkspace& workspace)
{
    const std::optional<std::string> path = choose_database_file(
        workspace, "Delete Local Database", OFN_HIDEREADONLY | OFN_EXTENSIONDIFFERENT | OFN_CREATEPROMPT);
    if (!path || refused_as_connected(workspace, *path, "deleted"))
        return 0;
    // No is the default button, so pressing Enter at once deletes nothing.
    if (MessageBox(workspace.sheet->context->frame,
            fmt::format("You are about to delete database {}. Are you sure?", *path), "Database",
            MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2)
        != IDYES)
        return 0;
    return pdt_delete_local_database(workspace, *path, true) ? 1 : 0;
}

} // namespace

std::string pdt_local_log_file_name(std::string_view path)
{
    std::string_view name = path;
    if (const std::size_t slash = name.find_last_of("/\\"); slash != std::string_view::npos)
        name.remove_prefix(slash + 1);
    // The name is cut at its first dot, not its last: "north.2.db" gives "north.log". The folders
    // are removed beforehand, so a dot in a folder name does not count.
    if (const std::size_t dot = name.find('.'); dot != std::string_view::npos)
        name = name.substr(0, dot);
    return std::string(name) + ".log";
}

// Asks nothing and does not check for the connected database; the commands do both before they
// call it.
bool pdt_delete_local_database(PdtWorkspace& workspace, std::string_view path, bool show_status)
{
    SysPainterContext& context = *workspace.sheet->context;
    std::string error;
    const bool deleted = PDX_DODELETEDATABASE(workspace.sheet_window, context, path, error, show_status);
    if (deleted) {
        if (show_status)
            SYS_SET_STATUS_TEXT(&context, pdt_module(), 6369);
        PDX_SYNCPROFILES(context);
        if (show_status)
            SYS_SET_STATUS_TEXT(&context, pdt_module(), 150);
    }
    // Rebuilt after a failure too, and after the profiles are synchronized, so that the history is
    // read in its new state.
    pdt_build_connect_menu(workspace);
    if (deleted)
        return true;
    // A deletion that failed is a failure, with a reason or without one.
    show_error(workspace, error.empty() ? fmt::format("The database {} could not be deleted.", path) : error);
    return false;
}

void pdt_build_connect_menu(PdtWorkspace& workspace)
{
    const HMENU menu = connect_menu(workspace);
    if (!menu)
        return;
    const std::vector<std::string> history = PDX_GETDBMSPROFILEHISTORY();
    const std::string current = PDX_DBMSPROFILEGETCURRENT();
    // Deleting by position moves the later items down, so the loop runs from the last to the
    // first; counting upwards would skip every second item.
    for (int item = GetMenuItemCount(menu) - 1; item >= 0; --item)
        DeleteMenu(menu, item, MF_BYPOSITION);
    int added = 0;
    for (const std::string& name : history) {
        if (added == history_shown)
            break;
        const unsigned checked = equals_ignoring_case(name, current) ? MF_CHECKED : MF_UNCHECKED;
        AppendMenu(menu, MF_STRING | checked, pdt_command_first_profile + added, name);
        ++added;
    }
    // With exactly ten profiles all are listed and this item is left out; with twelve, ten names
    // are followed by it.
    if (history.size() > history_shown)
        AppendMenu(menu, MF_STRING, pdt_command_more_profiles, "&More Profile Selections...");
    workspace.history_count = added;
    if (added)
        AppendMenu(menu, MF_SEPARATOR);
    AppendMenu(menu, MF_STRING, pdt_command_prompt, "&Prompt...");
    AppendMenu(menu, MF_STRING, pdt_command_setup, "&Setup...");
    DrawMenuBar(workspace.sheet->context->frame);
}

bool pdt_local_database_command(PdtWorkspace& workspace, int command)
{
    SysPainterContext& context = *workspace.sheet->context;
    const HWND window = workspace.sheet_window;
    if (command >= pdt_command_first_profile && command <= pdt_command_last_profile) {
        const HMENU menu = connect_menu(workspace);
        // The name comes from the item that was clicked, not from the history, whose order may
        // have changed since the menu was built. Without a menu or an item the name is empty and
        // no sign-on is tried.
        const std::string name = menu ? GetMenuString(menu, command, MF_BYCOMMAND) : std::string();
        if (!name.empty() && PDX_PROFILESIGNON(context, "Database", window, name, nullptr, false, false)) {
            pdt_build_connect_menu(workspace);
            open_tables_if_asked(workspace);
        }
        after_profile_command(workspace);
        return true;
    }
    switch (command) {
    case cmd_choose_profile:
    case pdt_command_prompt:
        if (PDX_PROFILESIGNON(context, "Database", window, std::nullopt, nullptr, false, true))
            open_tables_if_asked(workspace);
        after_profile_command(workspace);
        return true;
    case pdt_command_setup:
    case pdt_command_more_profiles: {
        // The setup's own outcome is not used here; a count that changed while it was open shows
        // that a reconnection took place.
        const int before = workspace.reconnect_count;
        PDX_PROFILESETUP(context, "Database", window, std::nullopt);
        pdt_build_connect_menu(workspace);
        if (workspace.reconnect_count != before)
            open_tables_if_asked(workspace);
        return true;
    }
    case cmd_create_database:
        // The command counts as handled even when the user cancels; only the menu rebuild depends
        // on the answer.
        if (create_local_database(workspace))
            pdt_build_connect_menu(workspace);
        return true;
    case cmd_delete_database:
        if (delete_local_database_command(workspace))
            pdt_build_connect_menu(workspace);
        return true;
    case cmd_configure_odbc:
        PDX_DOCONFIGODBCDLG(context, window);
        pdt_build_connect_menu(workspace);
        return true;
    default:
        return false;
    }
}

} // namespace kv
