// The menus and accelerator tables of the script painter's sheets, as resources of its module.
#include "painters/script/commands.h"

#include "frame/messages.h"
#include "platform/display/keys.h"
#include "platform/kernel/module.h"
#include "platform/user/accelerator.h"
#include "platform/user/menu.h"

namespace kv {
namespace {

// Builds the menus and accelerator tables as vectors of templates and registers them with the
// module. Small builders return runs of items that several menus share, joined() strings such runs
// together, and a builder per sheet kind arranges them into popups, which carry id 0 and MF_POPUP.
// ps_add_menu_resources() is the way in. The text after a tab in a caption merely displays a
// shortcut; the key works through an accelerator, so a change to one usually needs the same change
// to the other.
const MenuTemplate separator{{}, 0, MF_SEPARATOR};

// With dos_items the three DOS file commands follow Close and Return, behind a separator; without
// it the list is just those two.
std::vector<MenuTemplate> file_items(bool dos_items)
{
    // Close has id 100 in each menu built here, so one handler can serve it whichever sheet sends
    // it.
    std::vector<MenuTemplate> items{{"&Close\tCtrl+F4", 100}, {"Ret&urn", ps_cmd_return}};
    if (dos_items)
        items.insert(items.end(),
            {separator, {"DOS &Open...", ps_cmd_dos_open}, {"DOS &Save", ps_cmd_dos_save},
                {"DOS Save &As...", ps_cmd_dos_save_as}});
    return items;
}

// The tail of a File menu. It starts with a separator, so it can be joined straight onto a list
// that ends in an ordinary item.
std::vector<MenuTemplate> run_and_exit(bool grayed, bool print)
{
    const unsigned run_flags = grayed ? MF_GRAYED : 0;
    std::vector<MenuTemplate> items{separator, {"&Run\tCtrl+R", 1024, run_flags}, {"&Debug\tCtrl+D", 1026, run_flags},
        {"&Vigor Panel...\tCtrl+P", 101}, separator};
    // Print belongs above Printer Setup, so it has to be added before the closing items go in.
    if (print)
        items.push_back({"Prin&t", ps_cmd_print});
    items.insert(items.end(), {{"Pr&inter Setup...", 103}, separator, {"E&xit Korvane", 104}});
    return items;
}

// The callers give the captions of Select All and Paste From, because the underlined letters
// differ between sheets while the commands stay the same. Both arguments are literals at each
// call, so the views stay valid however long the templates live.
std::vector<MenuTemplate> edit_items(std::string_view select_all, std::string_view paste_from)
{
    return {{"&Undo\tCtrl+Z", ps_cmd_undo}, separator, {"Cu&t\tCtrl+X", ps_cmd_cut}, {"&Copy\tCtrl+C", ps_cmd_copy},
        {"&Paste\tCtrl+V", ps_cmd_paste}, {"C&lear\tDel", ps_cmd_clear}, separator, {select_all, ps_cmd_select_all},
        separator, {"C&opy To...", ps_cmd_copy_to}, {paste_from, ps_cmd_paste_from}, separator,
        {"Co&mment Selection", ps_cmd_comment}, {"U&ncomment Selection", ps_cmd_uncomment}};
}

// The flags go to Find, Find Next and Go to Line. 0 leaves them enabled; the file editor's menu
// passes MF_GRAYED.
std::vector<MenuTemplate> search_items(unsigned flags)
{
    return {{"&Find Text...\tCtrl+F", ps_cmd_find, flags}, {"Find &Next Text\tCtrl+N", ps_cmd_find_next, flags},
        {"&Replace Text...", ps_cmd_replace}, separator, {"&Go to Line...\tCtrl+G", ps_cmd_goto_line, flags}};
}

// Starts with a separator because it is joined behind edit_items() in the script and function
// menus.
std::vector<MenuTemplate> paste_items()
{
    return {separator, {"Paste &Function...", ps_cmd_paste_function}, {"Paste S&QL...\tCtrl+Q", ps_cmd_paste_sql},
        {"Paste &Statement...", ps_cmd_paste_statement}, separator, {"&Browse Objects...\tCtrl+B", ps_cmd_browse}};
}

// The Script item sends the command given here, so event and function sheets share a caption and
// Ctrl+L but compile by different commands. The accelerator table of the same sheet must get the
// same id, as it does in ps_add_menu_resources().
std::vector<MenuTemplate> compile_items(int compile)
{
    return {{"&Script\tCtrl+L", compile}, separator, {"Display &Compiler Warnings", ps_cmd_compiler_warnings},
        {"Display &Database Warnings", ps_cmd_database_warnings}};
}

// Appends the lists in the order of the arguments; the fold over the comma operator runs from left
// to right. `first` is a copy that grows into the result, so the caller's list is untouched.
template <typename... Lists>
std::vector<MenuTemplate> joined(std::vector<MenuTemplate> first, Lists... rest)
{
    (first.insert(first.end(), rest.begin(), rest.end()), ...);
    return first;
}

// Run and Debug are grayed while event scripts are edited, and the File menu has the DOS commands
// for moving text to and from files.
std::vector<MenuTemplate> script_menu()
{
    std::vector<MenuTemplate> edit = joined(edit_items("Select &All\tCtrl+A", "Paste F&rom..."), paste_items());
    // Lands directly below Browse Objects, the last of the paste items, without a separator
    // between them.
    edit.push_back({"S&elect Object...\tCtrl+S", ps_cmd_select_object});
    return {
        {"&File", 0, MF_POPUP, joined(file_items(true), run_and_exit(true, true))},
        {"&Edit", 0, MF_POPUP, edit},
        {"&Search", 0, MF_POPUP, search_items(0)},
        {"&Declare", 0, MF_POPUP,
            {{"&Global Variables...", ps_cmd_global_variables}, {"&Shared Variables...", ps_cmd_shared_variables},
                {"&Instance Variables...", ps_cmd_instance_variables}, separator,
                {"&Functions...", ps_cmd_object_functions}, {"S&tructures...", ps_cmd_object_structures}, separator,
                {"Global E&xternal Functions...", ps_cmd_global_externals},
                {"&Local External Functions...", ps_cmd_local_externals}}},
        {"&Compile", 0, MF_POPUP, compile_items(ps_cmd_compile_script)},
    };
}

// Differs from the script menu in that File opens and saves functions, Run and Debug are enabled,
// and Declare has no Functions item. The File list is written out here because file_items() has
// neither New nor Save.
std::vector<MenuTemplate> function_menu()
{
    std::vector<MenuTemplate> edit = joined(edit_items("Select &All\tCtrl+A", "Paste F&rom..."), paste_items());
    edit.insert(edit.end(), {separator, {"Function &Declaration...", ps_cmd_function_declaration}});
    std::vector<MenuTemplate> file{{"&New...", ps_cmd_new_function}, {"&Open...\tCtrl+O", ps_cmd_open_function},
        {"&Close\tCtrl+F4", 100}, {"R&eturn\tCtrl+T", ps_cmd_return}, separator, {"&Save", ps_cmd_save_function},
        {"Save &As...", ps_cmd_save_function_as}};
    return {
        {"&File", 0, MF_POPUP, joined(file, run_and_exit(false, true))},
        {"&Edit", 0, MF_POPUP, edit},
        {"&Search", 0, MF_POPUP, search_items(0)},
        {"&Declare", 0, MF_POPUP,
            {{"&Global Variables...", ps_cmd_global_variables}, {"&Shared Variables...", ps_cmd_shared_variables},
                {"&Instance Variables...", ps_cmd_instance_variables}, separator,
                {"S&tructures...", ps_cmd_object_structures}, separator,
                {"Global E&xternal Functions...", ps_cmd_global_externals},
                {"&Local External Functions...", ps_cmd_local_externals}}},
        {"&Compile", 0, MF_POPUP, compile_items(ps_cmd_compile_function)},
    };
}

// Return sends a command of its own here, so it can be told apart from the Return of the script
// and function menus. There are no Declare and Compile popups; Objects takes their place.
std::vector<MenuTemplate> database_menu()
{
    std::vector<MenuTemplate> file{{"&Close\tCtrl+F4", 100}, {"Ret&urn", ps_cmd_return_database}, separator,
        {"DOS &Open...", ps_cmd_dos_open}, {"DOS &Save", ps_cmd_dos_save}, {"DOS Save &As...", ps_cmd_dos_save_as}};
    std::vector<MenuTemplate> edit = edit_items("&Select All\tCtrl+A", "Pa&ste From...");
    edit.insert(edit.end(), {separator, {"Paste S&QL...\tCtrl+Q", ps_cmd_paste_sql}});
    return {
        {"&File", 0, MF_POPUP, joined(file, run_and_exit(false, true))},
        {"&Edit", 0, MF_POPUP, edit},
        {"&Search", 0, MF_POPUP, search_items(0)},
        {"&Objects", 0, MF_POPUP,
            {{"E&xecute SQL\tCtrl+U", ps_cmd_execute_sql}, {"Explai&n SQL", ps_cmd_explain_sql}, separator,
                {"&Procedure Syntax...", ps_cmd_procedure_syntax, MF_GRAYED}, {"&View Syntax...", ps_cmd_view_syntax},
                separator, {"&Strip Comments", ps_cmd_strip_comments}}},
    };
}

// The shortcuts shown under Run and Debug match debugger_keys() and mean something else than in
// the editing menus: Ctrl+C continues here and copies there, Ctrl+V shows the variables instead of
// pasting.
std::vector<MenuTemplate> debugger_menu()
{
    std::vector<MenuTemplate> file{{"&Close\tCtrl+F4", 100}, separator, {"&Run\tCtrl+R", 1024, MF_GRAYED},
        {"&Debug\tCtrl+D", 1026, MF_GRAYED}, {"&Vigor Panel...\tCtrl+P", 101}, separator, {"Pr&inter Setup...", 103},
        separator, {"E&xit Korvane", 104}};
    return {
        {"&File", 0, MF_POPUP, file},
        {"&Run", 0, MF_POPUP,
            {{"S&tart\tCtrl+T", ps_cmd_start}, {"&Step\tCtrl+S", ps_cmd_step}, {"&Continue\tCtrl+C", ps_cmd_continue}}},
        {"&Debug", 0, MF_POPUP,
            {{"Se&lect Script...", ps_cmd_select_script}, separator, {"&Edit &Stops...\tCtrl+E", ps_cmd_edit_stops},
                separator, {"Show &Watch\tCtrl+W", ps_cmd_watch_window}, {"&Add Watch", ps_cmd_add_watch},
                {"&Remove Watch", ps_cmd_remove_watch}, {"&Print Watch", ps_cmd_print_watch}, separator,
                {"Show &Variables\tCtrl+V", ps_cmd_variables_window}, {"Pri&nt Variables", ps_cmd_print_variables}}},
    };
}

// New, Open and Save use the DOS commands, since the text belongs to a file and not to an object.
std::vector<MenuTemplate> file_editor_menu()
{
    std::vector<MenuTemplate> file{{"&New", ps_cmd_dos_new}, {"&Open...", ps_cmd_dos_open}, {"&Close\tCtrl+F4", 100},
        separator, {"&Save", ps_cmd_dos_save}, {"Save &As...", ps_cmd_dos_save_as}};
    return {
        {"&File", 0, MF_POPUP, joined(file, run_and_exit(false, true))},
        {"&Edit", 0, MF_POPUP, edit_items("&Select All\tCtrl+A", "Pa&ste From...")},
        {"&Search", 0, MF_POPUP, search_items(MF_GRAYED)},
    };
}

// The character that Ctrl and a letter type together: 'A' gives 1, 'S' gives 19, 'Z' gives 26. The
// letter must be upper case; 'a' would give 33, which is an exclamation mark.
constexpr uint16_t control_key(char letter)
{
    return static_cast<uint16_t>(letter - 'A' + 1);
}

// The keys common to event scripts and functions, with `compile` as the command for Ctrl+L.
// `scripts` then adds Ctrl+S and Ctrl+U, or without it Ctrl+O for opening a function.
std::vector<ACCEL> editing_keys(int compile, bool scripts)
{
    // An entry whose first field is 0 is matched against the typed character, which is why it
    // holds a control_key() value. The function keys type no character and need FVIRTKEY.
    std::vector<ACCEL> keys{{0, control_key('A'), ps_cmd_select_all}, {0, control_key('B'), ps_cmd_browse},
        {0, control_key('E'), ps_cmd_focus_editor}, {0, control_key('F'), ps_cmd_find},
        {0, control_key('G'), ps_cmd_goto_line}, {0, control_key('L'), static_cast<uint16_t>(compile)},
        {0, control_key('N'), ps_cmd_find_next}, {0, control_key('Q'), ps_cmd_paste_sql},
        {0, control_key('T'), ps_cmd_return_application}, {0, control_key('Y'), ps_cmd_delete_lines},
        {FVIRTKEY | FSHIFT, VK_F1, ps_cmd_help_on_word}, {FVIRTKEY, VK_F6, ps_cmd_switch_errors}};
    // Ctrl+1 to Ctrl+4 open the four lists. For n = 2 the key is '3' and the command
    // ps_cmd_open_list + 2, so the commands must stay consecutive and in the order of the lists.
    // The virtual key code of a digit equals its character, so '1' + n serves as one.
    for (uint16_t n = 0; n < 4; ++n)
        keys.push_back(
            {FVIRTKEY | FCONTROL, static_cast<uint16_t>('1' + n), static_cast<uint16_t>(ps_cmd_open_list + n)});
    if (scripts) {
        keys.push_back({0, control_key('S'), ps_cmd_select_object});
        keys.push_back({0, control_key('U'), ps_cmd_execute_sql});
    } else {
        keys.push_back({0, control_key('O'), ps_cmd_open_function});
    }
    return keys;
}

// A separate table, because its letters clash with the editing keys: Ctrl+E edits the stops here
// and goes to the editor there.
std::vector<ACCEL> debugger_keys()
{
    return {{0, control_key('C'), ps_cmd_continue}, {0, control_key('E'), ps_cmd_edit_stops},
        {0, control_key('S'), ps_cmd_step}, {0, control_key('T'), ps_cmd_start},
        {0, control_key('V'), ps_cmd_variables_window}, {0, control_key('W'), ps_cmd_watch_window},
        {FVIRTKEY, VK_F1, sys_command_help_contents}};
}

} // namespace

// The initialiser of the static runs on the first call, and later calls do nothing, so this may be
// called before each use of the resources without adding them twice. Should the initialiser throw,
// the next call runs it again from the start.
void ps_add_menu_resources()
{
    static const bool added = [] {
        const HINSTANCE module = ps_module();
        add_resource(module, ps_menu_scripts, script_menu());
        add_resource(module, ps_menu_functions, function_menu());
        add_resource(module, ps_menu_database, database_menu());
        add_resource(module, ps_menu_debugger, debugger_menu());
        add_resource(module, ps_menu_file_editor, file_editor_menu());
        add_resource(module, ps_keys_debugger, debugger_keys());
        add_resource(module, ps_keys_scripts, editing_keys(ps_cmd_compile_script, true));
        add_resource(module, ps_keys_functions, editing_keys(ps_cmd_compile_function, false));
        return true;
    }();
    (void)added;
}

} // namespace kv
