// The command dispatch of every script painter sheet, the menus' state and adaptation, and titles.
#include "painters/script/commands.h"
#include "painters/script/database/database_sheet.h"
#include "painters/script/debugger/debugger.h"

#include "frame/messages.h"
#include "frame/painter_requests.h"
#include "frame/registry.h"
#include "objmgr/class_queries.h"
#include "objmgr/classes.h"
#include "objmgr/group_table.h"
#include "objmgr/object_source.h"
#include "painters/script/dialogs/declarations.h"
#include "painters/script/dialogs/object_dialogs.h"
#include "painters/script/editor/error_list.h"
#include "painters/script/editor/file_commands.h"
#include "painters/script/editor/find_replace.h"
#include "painters/script/editor/print_help.h"
#include "painters/script/editor/script_editor.h"
#include "painters/script/routines/event_scripts.h"
#include "painters/script/routines/function_painter.h"
#include "painters/script/sheet/painter.h"
#include "painters/script/sheet_host.h"
#include "painters/script/strings.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/kernel/module.h"
#include "platform/user/clipboard.h"
#include "platform/user/input.h"
#include "platform/user/mdi.h"
#include "platform/user/menu.h"
#include "platform/user/message_box.h"
#include "platform/user/system.h"
#include "platform/user/window.h"

#include <fmt/format.h>

namespace kv {
namespace {

// One row ties a painter kind to the command of its Return item and to the word that the Declare
// menu's items carry. `kind` is a plain int because it is compared with PsSheet::caller_kind as
// well as with PsPainterKind values.
struct ObjectKind {
    int kind;
    int return_command;
    std::string_view label;
};

// The numbers are PsPainterKind values. A kind with no row, such as 1016 or 1017, makes
// object_kind answer null. The empty label of 1018 means that the kind cannot name the object, so
// object_label goes on to the class. A new return command also needs a case in is_return_command,
// or ps_command will not treat it as a Return.
constexpr ObjectKind object_kinds[] = {
    {1012, ps_cmd_return_application, "Application"},
    {1013, ps_cmd_return_window, "Window"},
    {1014, ps_cmd_return_menu, "Menu"},
    {1024, ps_cmd_return_user_object, "User Object"},
    {1027, ps_cmd_return_form, "Form"},
    {1018, ps_cmd_return_script, ""},
    {1015, ps_cmd_update, "Function"},
};

// An object's function sheet goes by the kind of its caller, other sheets by their own. With kind
// 1019 and caller_kind 1013 the result is 1013, so the sheet gets the window's Return command and
// the label "Window".
int object_kind_of(const PsSheet& sheet)
{
    return sheet.kind == PsPainterKind::object_function ? sheet.caller_kind : static_cast<int>(sheet.kind);
}

// Null when the table has no row for the kind, so callers test the pointer before they use it.
const ObjectKind* object_kind(const PsSheet& sheet)
{
    const auto found = std::ranges::find(object_kinds, object_kind_of(sheet), &ObjectKind::kind);
    return found == std::end(object_kinds) ? nullptr : found;
}

std::string object_label(PsSheet& sheet)
{
    const ObjectKind* kind = object_kind(sheet);
    if (kind && !kind->label.empty())
        return std::string(kind->label);
    // Reached when the table gives no word. A sheet without a class must not be looked up, so 0
    // stands in for its system class. A function sheet with caller_kind 1018 on a window class
    // gets "Window" here.
    switch (sheet.object_class.is_none() ? 0 : OB_GET_SYSTEM_CLASS(*sheet.context->ob_context, sheet.object_class)) {
    case class_window:
        return "Window";
    case class_menu:
        return "Menu";
    case class_application:
        return "Application";
    default:
        return "User Object";
    }
}

// These commands share one path in ps_command, whatever the object: the toolbar is reset and
// do_return decides whether the sheet may close. ps_cmd_return_database is left out because it
// closes its sheet without storing anything.
bool is_return_command(int command)
{
    switch (command) {
    case ps_cmd_return_application:
    case ps_cmd_return_window:
    case ps_cmd_return_menu:
    case ps_cmd_return_user_object:
    case ps_cmd_update:
    case ps_cmd_return_script:
    case ps_cmd_return_form:
        return true;
    default:
        return false;
    }
}

// The name that an untitled window, menu or user object goes by until it is saved. A class within another, as a
// menu's item, is never untitled, whatever its name.
bool is_default_name(ObContext& context, ObClassId id, std::string_view name)
{
    // The size test comes first so that name[1] exists. "w1" can pass, "w12" and "wa" cannot. The
    // cast matters because isdigit is undefined for negative char values.
    if (name.size() != 2 || !std::isdigit(static_cast<unsigned char>(name[1]))
        || !OB_GET_WITHIN_CLASS(context, id).is_none())
        return false;
    const ObTypeWord system_class = OB_GET_SYSTEM_CLASS(context, id);
    // The letter has to fit the class: "w1" is untitled for a window but an ordinary name for a
    // menu, which needs "m". Classes that are neither are matched with "u". Capitals count too, so
    // "W1" is the same as "w1".
    const char letter = system_class == class_window ? 'w' : system_class == class_menu ? 'm' : 'u';
    return std::tolower(static_cast<unsigned char>(name[0])) == letter;
}

void on_editor_notice(PsSheet& sheet, int code)
{
    // The editor's mark says whether the text differs from the stored one, also after an undo.
    if (code == EN_UPDATE && !sheet.loading) {
        sheet.modified = SendMessage(sheet.editor, EM_GETMODIFY) != 0;
    } else if (code == EN_ERRSPACE) {
        ps_message_box(sheet, MB_ICONHAND, ps_text_out_of_memory);
    }
}

bool control_notify(PsSheet& sheet, int id, LPARAM lParam)
{
    // The notice code sits in the high word of lParam and the control in the low word, the way
    // 16-bit Windows packs WM_COMMAND. ps_command relies on the same packing to tell a notice from
    // a menu command.
    const int code = HIWORD(lParam);
    if (id == script_edit_id)
        on_editor_notice(sheet, code);
    else if (id >= ps_list_events && id <= ps_list_3)
        ps_list_notify(sheet, id, code);
    // An id that is neither the edit nor one of the lists 200 to 203 is taken as well and ignored,
    // so it never goes on to be read as a menu command.
    return true;
}

void release_toolbar(PsSheet& sheet)
{
    SYS_RESET_TOOLBAR(*sheet.context, sheet.sheet);
}

void focus_editor(PsSheet& sheet)
{
    if (sheet.editor)
        SetFocus(sheet.editor);
}

void do_return(PsSheet& sheet)
{
    if (sheet.mode == PsMode::event_scripts) {
        // The sheet closes only if its script could be committed; otherwise it stays open with the
        // text. WM_CLOSE is posted, not sent, because the PsSheet lives only as long as its window
        // and the callers still hold a reference to it until the command is done.
        if (ps_commit_script(sheet))
            PostMessage(sheet.sheet, WM_CLOSE);
        return;
    }
    // A save is tried only for a changed text that belongs to a class. When it fails, the sheet
    // stays open and keeps its modified flag.
    if (sheet.modified && !sheet.object_class.is_none() && !ps_save_function(sheet))
        return;
    // Saved or unchanged: nothing is left to ask when it closes.
    sheet.modified = false;
    PostMessage(sheet.sheet, WM_CLOSE);
}

// The answer is 0 when this sheet does not stand in the way and 1 when it does: a function whose
// save question was not passed, or an event script sheet, which shows a box first.
LRESULT on_run(PsSheet& sheet)
{
    if (sheet.mode == PsMode::function)
        return ps_ask_save_function(sheet, false) ? 0 : 1;
    if (sheet.mode != PsMode::event_scripts)
        return 0;
    ps_message_box(sheet, MB_ICONEXCLAMATION, ps_text_cannot_run);
    // A hidden sheet is left alone. Activating and restoring an MDI child are messages to the MDI
    // client, its parent, with the child's handle as wParam. An iconic sheet is activated first
    // and then restored, so that the user sees what the box was about.
    if (IsWindowVisible(sheet.sheet)) {
        const HWND client = GetParent(sheet.sheet);
        SendMessage(client, WM_MDIACTIVATE, sheet.sheet.value);
        if (IsIconic(sheet.sheet))
            SendMessage(client, WM_MDIRESTORE, sheet.sheet.value);
    }
    return 1;
}

void not_available(PsSheet& sheet, std::string_view what)
{
    ps_message_box(sheet, MB_ICONEXCLAMATION, ps_text_unavailable, {what});
}

// A function sheet for the object's own functions, linked with this one, which it tells of changes.
void open_object_functions(PsSheet& sheet)
{
    if (sheet.object_class.is_none()) {
        MessageBeep();
        return;
    }
    ObContext& objects = *sheet.context->ob_context;
    // The main class is the one that bears its group's name. From a control inside w_main, in a
    // group named w_main, this gives w_main itself, so the functions are declared on the object
    // and not on the control.
    const ObClassId main =
        OB_CLASS_REFERENCE(objects, sheet.object_class.group, OB_GET_GROUP_NAME(objects, sheet.object_class.group));
    const HWND window = sheet.sheet;
    // The callback holds the window handle, not the sheet, because the function sheet can outlive
    // this one. It looks the sheet up at each call and does nothing once the window has no sheet.
    const PsCreateRequest request{[window] {
                                      if (PsSheet* caller = ps_sheet(window))
                                          ps_object_changed_from_sheet(*caller);
                                  },
        main};
    const HWND functions =
        PS_CREATE(window, static_cast<int>(PsPainterKind::object_function), 1018, &request, *sheet.context);
    // The new window may already be gone when PS_CREATE returns, hence IsWindow. After the link
    // this sheet is also looked up again before it is touched. An event script sheet is not
    // marked, since its script is stored apart from the object's functions.
    if (functions && IsWindow(functions)) {
        SendMessage(functions, sysm_link, window.value);
        if (PsSheet* still = ps_sheet(window); still && still->mode != PsMode::event_scripts)
            ps_set_modified(*still, true);
    }
}

// The object's class, for what the Declare menu opens on it.
ObClassId object_main_class(PsSheet& sheet)
{
    // The sheet must have a class, because the group is read from it; callers test is_none first.
    ObContext& objects = *sheet.context->ob_context;
    return OB_CLASS_REFERENCE(objects, sheet.object_class.group, OB_GET_GROUP_NAME(objects, sheet.object_class.group));
}

// The structure painter on the structures declared within the object, linked with this sheet.
void open_object_structures(PsSheet& sheet)
{
    if (sheet.object_class.is_none()) {
        MessageBeep();
        return;
    }
    const ObClassId main = object_main_class(sheet);
    const HWND window = sheet.sheet;
    const HWND structures = SYS_OPEN_PAINTER(*sheet.context, "PST_CREATE", window, 1023, 1018, &main);
    if (structures && IsWindow(structures)) {
        SendMessage(structures, sysm_link, window.value);
        // What it declares goes into the object, which its painter then has to save, as after its own
        // Structures command.
        ps_mark_object_changed(sheet);
    }
}

// A command of the database administration sheet's Objects menu that the DBMS put there.
bool is_driver_command(PsSheet& sheet, int command)
{
    if (sheet.kind != PsPainterKind::database_administration)
        return false;
    const HMENU menu = ps_sheet_menu(*sheet.context, sheet.sheet);
    // The Objects menu is found by its place, the fourth pop-up of the sheet's own menu, so moving
    // pop-ups there breaks this test. GetMenuState answers -1 for a command that the menu does not
    // hold.
    const HMENU objects = menu ? GetSubMenu(menu, 3) : HMENU{};
    return objects && GetMenuState(objects, command, MF_BYCOMMAND) != -1;
}

// The object browser, through the library painter; Paste puts what it chose into the script.
void browse_objects(PsSheet& sheet)
{
    if (sheet.kind == PsPainterKind::file_editor) {
        MessageBeep();
        return;
    }
    const ObClassId edited = sheet.object_class.is_none() ? ObClassId{} : object_main_class(sheet);
    const HWND window = sheet.sheet;
    // The browser lives in the sheet; a copy keeps it alive should the sheet go while it runs.
    std::shared_ptr<void> browser = sheet.object_browser;
    const PlBrowserRequest request{edited, &browser};
    const HWND answer = SYS_OPEN_PAINTER(*sheet.context, "PL_BROWSER", window, 0, 0, &request);
    // The sheet may have closed while the browser ran, so from here on `sheet` must not be used,
    // only what the lookup gives.
    PsSheet* still = ps_sheet(window);
    if (!still)
        return;
    // The first run may have built the browser, so the pointer goes back into the sheet before the
    // answer is looked at. This way it is kept also when nothing is pasted.
    still->object_browser = std::move(browser);
    // For this entry the returned handle is a result code rather than a window. With 5 the chosen
    // text is on the clipboard, and WM_PASTE brings it in at the caret or over the selection.
    if (answer.value != 5)
        return;
    SendMessage(still->editor, WM_PASTE);
    ps_select_first_argument(*still);
    ps_set_modified(*still, true);
}

// The User Events dialog on the object; after OK the event list shows the new events.
void declare_user_events(PsSheet& sheet)
{
    if (sheet.object_class.is_none()) {
        MessageBeep();
        return;
    }
    const ObClassId main = object_main_class(sheet);
    const HWND answer = SYS_OPEN_PAINTER(*sheet.context, "PU_EVENTEDITDLG", sheet.sheet, 0, 0, &main);
    if (answer.value != 1)
        return;
    if (PsSheet* still = ps_sheet(sheet.sheet)) {
        ps_fill_event_list(*still);
        // Two marks are needed: this one is for the sheet itself, and the next tells the painter
        // that opened it that the object has to be saved.
        ps_set_modified(*still, true);
        ps_mark_object_changed(*still);
    }
}

// `n` indexes PsSheet::lists, so it must be 0 to 3, for ids 200 to 203. The case labels in
// ps_command keep it in that range. A sheet without that list ignores the command.
void open_list(PsSheet& sheet, int n)
{
    const HWND list = sheet.lists[n];
    if (!list)
        return;
    SetFocus(list);
    SendMessage(list, CB_SHOWDROPDOWN, 1);
}

} // namespace

int ps_return_command(const PsSheet& sheet)
{
    const ObjectKind* kind = object_kind(sheet);
    return kind ? kind->return_command : 0;
}

LRESULT ps_command(PsSheet& sheet, int command, LPARAM lParam)
{
    // Notices must be sorted out first: a control's id comes in the same parameter as a command
    // number and could otherwise match a case below.
    if (LOWORD(lParam) != 0)
        return control_notify(sheet, command, lParam) ? 0 : 0;
    if (is_return_command(command)) {
        release_toolbar(sheet);
        do_return(sheet);
        return 0;
    }
    // How a case ends matters. `break` leads to the common end, which resets the toolbar and puts
    // the focus back into the editor; `return` leaves the focus where the command put it, as in a
    // list or the error window. The save commands return their result to the sender.
    switch (command) {
    case sys_command_run:
    case sys_command_debug:
        return on_run(sheet);
    case ps_cmd_undo:
        SendMessage(sheet.editor, EM_UNDO);
        break;
    case ps_cmd_cut:
        SendMessage(sheet.editor, WM_CUT);
        break;
    case ps_cmd_copy:
        SendMessage(sheet.editor, WM_COPY);
        break;
    case ps_cmd_paste:
        SendMessage(sheet.editor, WM_PASTE);
        break;
    case ps_cmd_clear:
        SendMessage(sheet.editor, WM_CLEAR);
        break;
    case ps_cmd_select_all:
        ps_editor_select(sheet.editor, 0, INT32_MAX);
        break;
    case ps_cmd_return_database:
        PostMessage(sheet.sheet, WM_CLOSE);
        break;
    case ps_cmd_find:
        ps_find_command(sheet);
        return 0;
    case ps_cmd_find_next:
        ps_find_next_command(sheet);
        return 0;
    case ps_cmd_replace:
        ps_replace_command(sheet);
        return 0;
    case ps_cmd_goto_line:
        ps_goto_command(sheet);
        return 0;
    case ps_cmd_delete_lines:
        ps_delete_lines(sheet);
        return 0;
    case ps_cmd_compile_script:
        // The error list is hidden only after a compile that succeeded, so the errors of a failed
        // one stay in view.
        if (sheet.mode == PsMode::event_scripts && ps_compile_script(sheet, false))
            ps_hide_errors(sheet);
        return 0;
    case ps_cmd_compile_function:
        if (sheet.mode == PsMode::function)
            ps_compile_function(sheet);
        return 0;
    case ps_cmd_compiler_warnings:
        // XOR flips one bit and leaves the other: from 3, both on, this gives 2, and a second time
        // 3 again. The check marks follow when ps_init_menu next runs.
        sheet.warnings ^= ps_compiler_warnings;
        return 0;
    case ps_cmd_database_warnings:
        sheet.warnings ^= ps_database_warnings;
        return 0;
    case ps_cmd_extend_ancestor:
        // The choice is not part of the editor's text, so no EN_UPDATE reports it and the sheet
        // has to be marked by hand. With an ancestor, inheritance goes from 1 to 3 here and back
        // to 1 under Override.
        sheet.inheritance |= ps_extends_ancestor;
        ps_set_modified(sheet, true);
        return 0;
    case ps_cmd_override_ancestor:
        sheet.inheritance &= ~ps_extends_ancestor;
        ps_set_modified(sheet, true);
        return 0;
    case ps_cmd_new_function:
        // The question comes before ps_leave_function, so that a refusal leaves the present
        // function open and untouched.
        if (ps_ask_save_function(sheet, true)) {
            ps_leave_function(sheet);
            ps_function_declaration(sheet, 0);
        }
        return 0;
    case ps_cmd_open_function:
        if (ps_ask_save_function(sheet, true)) {
            ps_leave_function(sheet);
            ps_open_function(sheet);
        }
        return 0;
    case ps_cmd_save_function:
        return ps_save_function(sheet);
    case ps_cmd_save_function_as:
        return ps_save_function_as(sheet, true);
    case ps_cmd_function_declaration:
        release_toolbar(sheet);
        ps_function_declaration(sheet, 1);
        break;
    case ps_cmd_select_object:
        if (sheet.mode != PsMode::event_scripts)
            MessageBeep();
        else
            ps_select_object(sheet);
        return 0;
    case ps_cmd_display_ancestor:
        ps_show_ancestor_dialog(sheet);
        return 0;
    case ps_cmd_global_variables:
    case ps_cmd_shared_variables:
    case ps_cmd_instance_variables:
        // The scope comes from the distance between command numbers, so the three commands must
        // stay consecutive and in the order of PsScope: global + 1 gives shared, global + 2 gives
        // instance.
        ps_declare_variables(sheet, static_cast<PsScope>(command - ps_cmd_global_variables));
        return 0;
    case ps_cmd_global_externals:
    case ps_cmd_local_externals:
        ps_declare_external_functions(sheet, command == ps_cmd_global_externals);
        return 0;
    case ps_cmd_paste_statement:
        ps_paste_statement(sheet);
        break;
    case ps_cmd_paste_function:
        ps_paste_function(sheet);
        return 0;
    case ps_cmd_open_list:
    case ps_cmd_open_list + 1:
    case ps_cmd_open_list + 2:
    case ps_cmd_open_list + 3:
        open_list(sheet, command - ps_cmd_open_list);
        return 0;
    case ps_cmd_focus_editor:
        if (!sheet.editor)
            MessageBeep();
        focus_editor(sheet);
        return 0;
    case ps_cmd_switch_errors:
        // The command goes back and forth: from within the error window to the editor, from
        // elsewhere to the errors. The beep means that ps_focus_errors could not take the focus.
        if (sheet.error_window && IsChild(sheet.error_window, GetFocus()))
            focus_editor(sheet);
        else if (!ps_focus_errors(sheet))
            MessageBeep();
        return 0;
    case ps_cmd_comment:
    case ps_cmd_uncomment:
        ps_comment_lines(sheet, command == ps_cmd_comment);
        break;
    case ps_cmd_dos_new:
        ps_new_file(sheet);
        return 0;
    case ps_cmd_dos_open:
        // The present text is offered for saving before it is replaced. Only the file editor's
        // title names the file; other sheets keep the title of their script or function.
        if (ps_file_save_question(sheet)) {
            ps_open_file(sheet, false);
            if (sheet.kind == PsPainterKind::file_editor)
                ps_set_title(sheet);
        }
        return 0;
    case ps_cmd_paste_from:
        ps_open_file(sheet, true);
        return 0;
    case ps_cmd_dos_save:
        return ps_save_file(sheet);
    case ps_cmd_dos_save_as:
        return ps_save_file_as(sheet, false);
    case ps_cmd_copy_to:
        return ps_save_file_as(sheet, true);
    case ps_cmd_print:
        ps_print(sheet);
        return 0;
    case ps_cmd_help_on_word:
        if (const std::optional<PsWordRange> word = ps_word_at_caret(sheet))
            ps_help_on_word(sheet, *word);
        return 0;
    case ps_cmd_paste_sql:
        // The file editor ignores the command without calling ps_paste_sql. A true result ends the
        // command here; a false one goes on to the common end, which gives the focus back to the
        // editor.
        if (sheet.kind == PsPainterKind::file_editor || ps_paste_sql(sheet))
            return 0;
        break;
    case ps_cmd_object_functions:
        open_object_functions(sheet);
        return 0;
    case ps_cmd_object_structures:
        release_toolbar(sheet);
        open_object_structures(sheet);
        return 0;
    case ps_cmd_user_events:
        release_toolbar(sheet);
        declare_user_events(sheet);
        return 0;
    case ps_cmd_browse:
        release_toolbar(sheet);
        browse_objects(sheet);
        return 0;
    case ps_cmd_execute_sql:
    case ps_cmd_explain_sql:
        release_toolbar(sheet);
        ps_dba_run(sheet, command == ps_cmd_explain_sql);
        return 0;
    case ps_cmd_view_syntax:
    case ps_cmd_procedure_syntax:
        ps_syntax_dialog(sheet, command == ps_cmd_procedure_syntax);
        return 0;
    case ps_cmd_strip_comments:
        sheet.sql_strip_comments = !sheet.sql_strip_comments;
        // The setting is written to the profile at once, so it does not depend on how the sheet is
        // closed.
        SYS_PROFILE_SET_STRING(sheet.context, "database", "StripComments", sheet.sql_strip_comments ? "1" : "0");
        return 0;
    case ps_cmd_start:
    case ps_cmd_step:
    case ps_cmd_continue:
    case ps_cmd_select_script:
    case ps_cmd_edit_stops:
    case ps_cmd_watch_window:
    case ps_cmd_add_watch:
    case ps_cmd_remove_watch:
    case ps_cmd_variables_window:
    case ps_cmd_print_watch:
    case ps_cmd_print_variables: {
        // Only the debugger, which takes these first, offers them; reaching a script sheet they say so.
        std::string label = LoadString(ps_module(), command);
        not_available(sheet, label.empty() ? fmt::format("Command {}", command) : label);
        return 0;
    }
    default:
        // The DBMS adds its commands at run time, so they cannot be case labels and are looked for
        // in the menu. A number that is not there either is ignored.
        if (is_driver_command(sheet, command))
            ps_dba_driver_dialog(sheet, command);
        return 0;
    }
    release_toolbar(sheet);
    focus_editor(sheet);
    return 0;
}

void ps_init_menu(PsSheet& sheet, HMENU menu)
{
    if (!menu)
        return;
    if (sheet.kind == PsPainterKind::debugger)
        return ps_debug_init_menu(sheet, menu);
    // Both helpers address items by command. Windows ignores a command that the menu does not
    // hold, so items that ps_build_menus took out need no test here.
    const auto enable = [&](int command, bool on) { EnableMenuItem(menu, command, on ? MF_ENABLED : MF_GRAYED); };
    const auto check = [&](int command, bool on) { CheckMenuItem(menu, command, on ? MF_CHECKED : MF_UNCHECKED); };
    if (sheet.mode == PsMode::function)
        enable(ps_cmd_save_function, sheet.modified || !sheet.file_title.empty());
    else
        enable(ps_cmd_dos_save, sheet.modified);
    const bool empty = GetWindowTextLength(sheet.editor) == 0;
    for (const int command :
        {ps_cmd_copy_to, ps_cmd_print, ps_cmd_comment, ps_cmd_uncomment, ps_cmd_find, ps_cmd_goto_line})
        enable(command, !empty);
    if (sheet.mode != PsMode::function)
        enable(ps_cmd_replace, !empty);
    // Equal ends mean a bare caret, with nothing to cut, copy or clear.
    const EditSelection selection = edit_selection(sheet.editor);
    enable(ps_cmd_undo, SendMessage(sheet.editor, EM_CANUNDO) != 0);
    enable(ps_cmd_paste, IsClipboardFormatAvailable(CF_TEXT));
    for (const int command : {ps_cmd_cut, ps_cmd_copy, ps_cmd_clear})
        enable(command, selection.start != selection.end);
    enable(ps_cmd_find_next, !sheet.find_text.empty());
    // The administration sheet edits no object, so it has no mode of its own and its items come first.
    if (sheet.kind == PsPainterKind::database_administration)
        check(ps_cmd_strip_comments, sheet.sql_strip_comments);
    if (sheet.mode == PsMode::other)
        return;
    enable(sheet.mode == PsMode::event_scripts ? ps_cmd_compile_script : ps_cmd_compile_function,
        !empty || !sheet.file_title.empty());
    check(ps_cmd_compiler_warnings, sheet.warnings & ps_compiler_warnings);
    check(ps_cmd_database_warnings, sheet.warnings & ps_database_warnings);
    // Just one of the two items is checked: with inheritance 3 it is Extend, with 1 Override.
    if (sheet.inheritance & ps_has_ancestor) {
        check(ps_cmd_extend_ancestor, sheet.inheritance & ps_extends_ancestor);
        check(ps_cmd_override_ancestor, !(sheet.inheritance & ps_extends_ancestor));
    }
}

// The pop-up of the bar that holds the command. A maximized sheet's own menu stands first on the frame's bar,
// so the pop-ups are found by what they hold rather than by their place.
static HMENU pop_up_holding(HMENU menu, int command)
{
    // For an invalid menu the count is -1, so the loop does not run and the result is a null menu.
    const int count = GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        const HMENU pop_up = GetSubMenu(menu, position);
        if (pop_up && GetMenuState(pop_up, command, MF_BYCOMMAND) != -1)
            return pop_up;
    }
    return {};
}

void ps_build_menus(PsSheet& sheet, HMENU menu)
{
    if (sheet.mode == PsMode::other)
        return;
    // A menu that lacks either pop-up is left as it is. This runs again on menus that it has
    // already changed, so each step below has to allow for its own earlier result.
    const HMENU declare = pop_up_holding(menu, ps_cmd_global_variables);
    const HMENU compile = pop_up_holding(menu, ps_cmd_compiler_warnings);
    if (!declare || !compile)
        return;
    // Only the first building finds the Return that the menu is made with.
    if (const HMENU file = pop_up_holding(menu, ps_cmd_return); file && sheet.kind == PsPainterKind::function)
        ModifyMenu(file, ps_cmd_return, MF_BYCOMMAND | MF_STRING, ps_cmd_update, "&Update\tCtrl+T");
    else if (file)
        ModifyMenu(file, ps_cmd_return, MF_BYCOMMAND | MF_STRING, ps_return_command(sheet), "R&eturn\tCtrl+T");
    const std::string label = object_label(sheet);
    if (sheet.mode == PsMode::event_scripts) {
        if (sheet.kind == PsPainterKind::application_scripts)
            EnableMenuItem(menu, ps_cmd_select_object, MF_GRAYED);
        ModifyMenu(declare, ps_cmd_object_functions, MF_BYCOMMAND | MF_STRING, ps_cmd_object_functions,
            fmt::format("&{} Functions...", label));
        // Takes back what an earlier run added. With nine items in front, the separator stands at
        // position 9 and User Events at 10; once User Events is deleted, position 9 is the
        // separator. The second deletion depends on the first, so a menu without User Events does
        // not lose its tenth item.
        if (GetMenuItemCount(declare) > 9 && DeleteMenu(declare, ps_cmd_user_events, MF_BYCOMMAND))
            DeleteMenu(declare, 9, MF_BYPOSITION);
        if (sheet.kind == PsPainterKind::application_scripts)
            DeleteMenu(declare, ps_cmd_local_externals, MF_BYCOMMAND);
        if (sheet.kind == PsPainterKind::window_scripts || sheet.kind == PsPainterKind::user_object_scripts) {
            AppendMenu(declare, MF_SEPARATOR);
            AppendMenu(declare, MF_STRING, ps_cmd_user_events, "User &Events...");
        }
        // The same for the ancestor items: with four items in front, the separator is at position
        // 4 and the three commands follow it. They are appended again below if the present script
        // has any inheritance flag, so switching objects does not pile them up.
        if (GetMenuItemCount(compile) > 4) {
            DeleteMenu(compile, 4, MF_BYPOSITION);
            for (const int command : {ps_cmd_extend_ancestor, ps_cmd_override_ancestor, ps_cmd_display_ancestor})
                DeleteMenu(compile, command, MF_BYCOMMAND);
        }
        if (sheet.inheritance != 0) {
            AppendMenu(compile, MF_SEPARATOR);
            AppendMenu(compile, MF_STRING, ps_cmd_extend_ancestor, "&Extend Ancestor Script");
            AppendMenu(compile, MF_STRING, ps_cmd_override_ancestor, "&Override Ancestor Script");
            AppendMenu(compile, MF_STRING, ps_cmd_display_ancestor, "Display &Ancestor Script...");
        }
    }
    // This is for the function painter proper; an object's function sheet, kind 1019, keeps its
    // local externals, shared and instance variables.
    if (sheet.kind == PsPainterKind::function) {
        DeleteMenu(declare, ps_cmd_local_externals, MF_BYCOMMAND);
        EnableMenuItem(menu, ps_cmd_shared_variables, MF_GRAYED);
        EnableMenuItem(menu, ps_cmd_instance_variables, MF_GRAYED);
    }
    ModifyMenu(declare, ps_cmd_object_structures, MF_BYCOMMAND | MF_STRING, ps_cmd_object_structures,
        fmt::format("{} S&tructures...", label));
}

void ps_set_title(PsSheet& sheet)
{
    // A sheet without a context gets null here, which does no harm to the titles that name no
    // class. Event scripts, and functions of an object, need a context.
    ObContext* context = sheet.context ? sheet.context->ob_context.get() : nullptr;
    std::string title;
    const auto class_name = [&](ObClassId id) {
        std::string name = OB_CLASS_NAME(*context, id);
        return is_default_name(*context, id, name) ? std::string("(Untitled)") : name;
    };
    switch (sheet.mode) {
    case PsMode::event_scripts: {
        std::string object = OB_CLASS_NAME(*context, sheet.object_class);
        if (sheet.kind != PsPainterKind::application_scripts && is_default_name(*context, sheet.object_class, object))
            object = "(Untitled)";
        // Tested before the other flags: a control inside an object is named by its place even if
        // it also has an ancestor.
        if (sheet.inheritance & ps_within_object) {
            const ObClassId enclosing = OB_GET_WITHIN_CLASS(*context, sheet.object_class);
            std::string outer = OB_CLASS_NAME(*context, OB_GET_PARENT_CLASS(*context, enclosing));
            // The outer name is cut at the first backquote; without one, find gives npos and the
            // name stays whole. "w_main`x" becomes "w_main", and with the control cb_ok the title
            // names "w_main::cb_ok".
            outer = outer.substr(0, outer.find('`'));
            object = outer + "::" + object;
        } else if (sheet.inheritance != 0) {
            object = fmt::format("{} inherited from {}", object,
                OB_CLASS_NAME(*context, OB_GET_PARENT_CLASS(*context, sheet.object_class)));
        }
        title =
            fmt::format("Script - {} for {}", ps_event_name(*context, sheet.object_class, sheet.event_index), object);
        break;
    }
    case PsMode::function: {
        const std::string name = sheet.declaration.name.empty() ? "(Untitled)" : sheet.declaration.name;
        if (sheet.kind == PsPainterKind::object_function && !sheet.object_class.is_none())
            title = fmt::format("Function - {} for {}", name, class_name(sheet.object_class));
        else
            title = fmt::format("Function - {}", name);
        break;
    }
    default:
        switch (sheet.kind) {
        case PsPainterKind::database_administration:
            title = "Database Administration";
            break;
        case PsPainterKind::debugger:
            title = "Debug";
            break;
        default:
            title = fmt::format("DOS File Editor - {}", sheet.file_title.empty() ? "(Untitled)" : sheet.file_title);
        }
    }
    sheet.title = title;
    SetWindowText(sheet.sheet, title);
}

} // namespace kv
