// The function painter. While a global function is open its group is locked, so that a second
// function painter cannot open it too; the lock moves with every load and goes when the sheet closes.
//
// A function is only ever replaced by source that has compiled: a declaration that changes, or a save
// under another name, takes effect when the new source is stored, so that a failed compile or a No
// when closing leaves the stored function as it was.
#include "painters/script/routines/function_painter.h"

#include "compiler/compiler.h"
#include "frame/messages.h"
#include "frame/objects/object_dialogs.h"
#include "frame/services.h"
#include "objmgr/basic_types.h"
#include "objmgr/class_queries.h"
#include "objmgr/classes.h"
#include "objmgr/group_editing.h"
#include "objmgr/group_table.h"
#include "objmgr/library_list.h"
#include "objmgr/object_source.h"
#include "painters/script/commands.h"
#include "painters/script/editor/error_list.h"
#include "painters/script/editor/file_commands.h"
#include "painters/script/routines/event_scripts.h"
#include "painters/script/routines/object_choices.h"
#include "painters/script/strings.h"
#include "platform/controls/combo_box.h"
#include "platform/kernel/text.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "platform/user/system.h"
#include "platform/user/window.h"

#include <fmt/format.h>
#include <utility>

namespace kv {
namespace {

ObContext& objects(PsSheet& sheet)
{
    return *sheet.context->ob_context;
}

// The kind of painter steers most branches here: a global function brings its own library, group
// and lock, while an object's function lives in a class that the sheet was given.
bool is_global(const PsSheet& sheet)
{
    return sheet.kind == PsPainterKind::function;
}

PsPassing passing_of(ObArgPassMode mode)
{
    switch (mode) {
    case ObArgPassMode::Reference:
        return PsPassing::reference;
    case ObArgPassMode::ReadOnly:
        return PsPassing::readonly;
    default:
        return PsPassing::value;
    }
}

PsAccess access_of(ObAccess access)
{
    switch (access) {
    case ObAccess::Private:
        return PsAccess::private_access;
    case ObAccess::Protected:
        return PsAccess::protected_access;
    default:
        return PsAccess::public_access;
    }
}

// The object manager names some types shorter than the declaration dialog offers them.
std::string offered_type_name(std::string_view type)
{
    return std::string(ot_offered_type_name(type, ps_argument_type_names));
}

// Turns the object manager's description into the declaration the sheet edits, and keeps an
// identical copy in stored_declaration, so that redeclared finds no difference until the
// declaration is edited.
void take_declaration(PsSheet& sheet, const ObFuncInfo& info)
{
    PsFunctionDeclaration& declaration = sheet.declaration;
    declaration.name = info.name;
    // A return type name that starts with character 1 means no return value, and
    // ps_function_source then writes a subroutine. Other names are cut to 40 characters.
    declaration.return_type = info.return_type_name.starts_with('\1')
        ? std::string(no_return_type)
        : offered_type_name(info.return_type_name).substr(0, 40);
    declaration.access = access_of(info.access);
    declaration.global = is_global(sheet);
    declaration.arguments.clear();
    // Name and bounds become one text: an argument named list with the bounds text [5] is shown as
    // list[5]. The joined text is cut to 40 characters.
    for (const ObArgInfo& argument : info.arguments)
        declaration.arguments.push_back({(argument.name + argument.bounds).substr(0, 40),
            offered_type_name(argument.type_name), passing_of(argument.pass_mode)});
    sheet.stored_declaration = declaration;
}

// Tells whether the declaration differs from the one last loaded, created or stored. The global
// flag is made equal first so that it alone cannot count as a change, and a sheet without a
// function, at index -1, is never redeclared.
bool redeclared(const PsSheet& sheet)
{
    PsFunctionDeclaration now = sheet.declaration;
    now.global = sheet.stored_declaration.global;
    return sheet.function_index >= 0 && now != sheet.stored_declaration;
}

// The object manager knows a function by its declaration, so a changed one is declared anew for its
// source to compile; the function is put back as it was afterwards, and replaced only when stored.
bool compile_redeclared(PsSheet& sheet, const std::string& source)
{
    ObContext& context = objects(sheet);
    const ObClassId id = sheet.object_class;
    // Source and name are read before the delete, because afterwards the index no longer stands
    // for this function.
    const std::string old_source = OB_GET_FUNCTION_SRC(context, id, sheet.function_index);
    const std::string old_name = OB_GET_FUNCTION_NAME(context, id, sheet.function_index);
    OB_DELETE_FUNCTION(context, id, sheet.function_index);
    const int trial = OB_NEW_FUNCTION(context, id, sheet.declaration.name);
    // The result is only kept here, since the trial has to go and the old function has to return
    // whether or not the source compiled.
    const bool compiled = CM_COMPILE_SCRIPT(*sheet.context->compiler, id.type, id.group, source);
    OB_DELETE_FUNCTION(context, id, trial);
    // The function put back is a new entry to the object manager, so the sheet takes the index
    // returned instead of relying on the old one.
    sheet.function_index = OB_NEW_FUNCTION(context, id, old_name);
    OB_STORE_FUNCTION_SRC(context, id, sheet.function_index, old_source);
    return compiled;
}

bool library_in_path(PsSheet& sheet)
{
    // An object's function has no library of its own to look for, so it passes. Library names are
    // compared without regard to case.
    if (!is_global(sheet))
        return true;
    const std::vector<std::string> libraries = OB_GET_LIBLIST(objects(sheet));
    return std::ranges::any_of(
        libraries, [&](const std::string& library) { return lstrcmpi(library, sheet.library) == 0; });
}

// Lets go of the present lock before asking for the new one, so the sheet holds one group at most.
// When the lock is refused, locked_group stays at no_group.
void lock_group(PsSheet& sheet, ObGroupIndex group)
{
    ps_unlock_function_group(sheet);
    if (OB_LOCK_GROUP(objects(sheet), group, true))
        sheet.locked_group = group;
}

// The function's own group in the library, which the object manager keeps under the function's name.
void declare_global_function(PsSheet& sheet)
{
    ObContext& context = objects(sheet);
    ps_unlock_function_group(sheet);
    const std::string& name = sheet.declaration.name;
    const ObGroupIndex group = OB_GROUP_DECLARE(context, sheet.library, name, class_function);
    sheet.object_class = OB_CLASS_DECLARE(context, group, name, class_function);
    lock_group(sheet, group);
    sheet.function_index = OB_NEW_FUNCTION(context, sheet.object_class, name);
    // For the name f_add this gives the lines "global type f_add from function_object" and "end
    // type". The group and the class both receive this text.
    const std::string definition = fmt::format("global type {} from function_object\r\nend type\r\n", name);
    OB_INIT_SOURCE(context, group, definition);
    OB_STORE_SOURCE(context, sheet.object_class, definition);
}

} // namespace

void ps_fill_argument_list(PsSheet& sheet)
{
    const HWND list = sheet.lists[0];
    if (!list)
        return;
    // Each load fills the list again, so the arguments of the function shown before have to go
    // first.
    SendMessage(list, CB_RESETCONTENT);
    for (const PsArgument& argument : sheet.declaration.arguments)
        combo_add(list, argument.type + " " + argument.name);
    ps_show_list_heading(sheet, ps_list_events);
}

// A global function with a request is loaded or declared straight away. Every other sheet starts
// with its headings and the open dialog.
void ps_start_function_sheet(PsSheet& sheet, const PlObjectRequest* request)
{
    if (is_global(sheet) && request) {
        ps_show_list_heading(sheet, ps_list_events);
        ps_show_list_heading(sheet, ps_list_1);
        if (request->mode == PlOpenMode::New) {
            sheet.library = request->library;
            // Name, library and return type are in place before the declaration dialog opens in
            // mode 0, the mode for a new function.
            sheet.declaration.name = request->name;
            sheet.declaration.return_type = "integer";
            ps_function_declaration(sheet, 0);
        } else if (!ps_load_function(sheet, request->library, request->name) && sheet.object_class.is_none()) {
            // Reached when the load failed and the sheet holds no class. Posting the command lets
            // this function return before the dialog opens.
            PostMessage(sheet.sheet, WM_COMMAND, ps_cmd_open_function);
        }
    } else {
        ps_fill_argument_list(sheet);
        for (int list = ps_list_1; list <= ps_list_3; ++list)
            ps_show_list_heading(sheet, list);
        PostMessage(sheet.sheet, WM_COMMAND, ps_cmd_open_function);
    }
}

void ps_start_object_function_sheet(PsSheet& sheet, std::string_view name)
{
    const std::vector<std::string> names = OB_GET_FUNCTION_NAMES(objects(sheet), sheet.object_class);
    const auto named = std::ranges::find_if(names, [&](const std::string& each) { return lstrcmpi(each, name) == 0; });
    if (named == names.end())
        return ps_start_function_sheet(sheet, nullptr);
    for (int list = ps_list_1; list <= ps_list_3; ++list)
        ps_show_list_heading(sheet, list);
    // The position among the names serves as the function index, so the third name gives 2. It
    // must be set before the load, which does not search for an object's function by name.
    sheet.function_index = static_cast<int>(named - names.begin());
    ps_load_function(sheet, {}, *named);
}

// A global function is looked up by name and library, and the lock moves to its group. For an
// object's function the caller must have set object_class and function_index; name and library are
// not read. A false return comes before the sheet's function, declaration or text is touched.
bool ps_load_function(PsSheet& sheet, std::string_view library, std::string_view name)
{
    ObContext& context = objects(sheet);
    if (is_global(sheet)) {
        const ObFuncLocation found = OB_GET_FUNC_INDEX_IN_LIB(context, name, library);
        if (found.function_index == not_found) {
            ps_show_open_error(sheet, name, library);
            return false;
        }
        // When the function is in the group this sheet already holds, no second lock is asked for.
        if (found.owner.group != sheet.locked_group) {
            // The new group is locked before the old one is released, so a refusal leaves the
            // sheet with its old function and its old lock.
            if (!OB_LOCK_GROUP(context, found.owner.group, true)) {
                ps_message_box(sheet, MB_ICONEXCLAMATION, ps_text_function_in_use, {std::string(name)});
                return false;
            }
            ps_unlock_function_group(sheet);
            sheet.locked_group = found.owner.group;
        }
        sheet.library = library;
        sheet.object_class = found.owner;
        sheet.function_index = found.function_index;
    }
    const std::string stored = OB_GET_FUNCTION_SRC(context, sheet.object_class, sheet.function_index);
    if (const std::optional<ObFuncInfo> info = OB_GET_FUNCARG_INFO(context, sheet.object_class, sheet.function_index))
        take_declaration(sheet, *info);
    ps_set_title(sheet);
    ps_fill_argument_list(sheet);
    ps_hide_errors(sheet);
    // The editor holds the body alone. Head and closing line are written anew from the declaration
    // by ps_sheet_function_source.
    ps_put_editor_text(sheet, ps_declaration_body(stored));
    ps_set_modified(sheet, false);
    sheet.file_title.clear();
    // A library text that is not empty keeps save_function from turning to Save As for an object's
    // function that was loaded.
    if (!is_global(sheet))
        sheet.library = "*";
    return true;
}

void ps_open_function(PsSheet& sheet)
{
    const PsFunctionChoice choice = ps_choose_function_to_open(sheet);
    switch (choice.status) {
    case PsFunctionChoice::Status::chosen:
        if (is_global(sheet)) {
            // Choosing the function that is already open does nothing, so text being edited is not
            // replaced by the stored source.
            if (lstrcmpi(choice.name, sheet.declaration.name) != 0 || lstrcmpi(choice.library, sheet.library) != 0)
                ps_load_function(sheet, choice.library, choice.name);
        } else if (lstrcmpi(choice.name, sheet.declaration.name) != 0) {
            // The load goes by this index, so it has to be set first.
            sheet.function_index = choice.function_index;
            ps_load_function(sheet, {}, choice.name);
        }
        break;
    case PsFunctionChoice::Status::cancelled:
        // Cancelling closes an object function's sheet in any case, but a global one only when it
        // has no function open.
        if (!is_global(sheet) || sheet.object_class.is_none())
            PostMessage(sheet.sheet, WM_CLOSE);
        break;
    case PsFunctionChoice::Status::new_function:
        if (is_global(sheet))
            sheet.library = sys_profile_string(sheet.context, "Application", "DefLib").substr(0, 160);
        ps_function_declaration(sheet, 0);
        break;
    case PsFunctionChoice::Status::changed:
        // A function was deleted in the dialog: none is opened, yet the object now differs from
        // its saved state.
        ps_mark_object_changed(sheet);
        break;
    }
}

std::string ps_sheet_function_source(const PsSheet& sheet)
{
    PsFunctionDeclaration declaration = sheet.declaration;
    // The flag follows the kind of painter, whatever the declaration holds, because it decides
    // whether the head begins with "global" or with an access word.
    declaration.global = is_global(sheet);
    return ps_function_source(declaration, ps_editor_text(sheet));
}

bool ps_compile_function(PsSheet& sheet)
{
    if (sheet.object_class.is_none())
        return false;
    const WaitCursor hourglass;
    // Errors of the compile before are dropped first, so that they do not mix with those of this
    // one.
    ps_free_errors(sheet);
    ps_clear_error_items(sheet);
    const std::string source = ps_sheet_function_source(sheet);
    const ObClassId id = sheet.object_class;
    // A changed declaration compiles through a trial function, an unchanged one against the
    // function as declared. After a failure ps_judge_failed_compile decides, and true from it
    // counts as compiled.
    const bool compiled = (redeclared(sheet) ? compile_redeclared(sheet, source)
                                             : CM_COMPILE_SCRIPT(*sheet.context->compiler, id.type, id.group, source))
        || ps_judge_failed_compile(sheet, true);
    if (compiled)
        ps_hide_errors(sheet);
    return compiled;
}

// Expects source that ps_compile_function has accepted. An object's function ends in the object
// manager; a global one is also compiled as a group, saved into its library, looked up again and
// locked again.
bool ps_store_function(PsSheet& sheet)
{
    ObContext& context = objects(sheet);
    const std::string name = sheet.declaration.name;
    // A function whose declaration changed is replaced only now, by the source that compiled.
    if (redeclared(sheet)) {
        OB_DELETE_FUNCTION(context, sheet.object_class, sheet.function_index);
        sheet.function_index = OB_NEW_FUNCTION(context, sheet.object_class, name);
    }
    OB_STORE_FUNCTION_SRC(context, sheet.object_class, sheet.function_index, ps_sheet_function_source(sheet));
    sheet.function_unstored = false;
    // An object's function is stored in the object, which its painter has yet to save: a rename under Save As
    // changes the object even when the text was never touched.
    if (!is_global(sheet))
        ps_mark_object_changed(sheet);
    // From here on the declaration counts as stored, so the next compile needs no trial function
    // unless it is edited again.
    sheet.stored_declaration = sheet.declaration;
    sheet.stored_declaration.global = is_global(sheet);
    if (is_global(sheet)) {
        const ObGroupIndex group = sheet.object_class.group;
        // The group has to compile before it is written to the library. A failure here or in the
        // save returns early, without clearing the modified mark.
        if (!CM_GROUP_COMPILE(*sheet.context->compiler, group)) {
            ps_judge_failed_compile(sheet, false);
            MessageBeep();
            return false;
        }
        if (!OB_GROUP_SAVE(context, group, sheet.library, sheet.comment)) {
            ps_message_box(sheet, MB_ICONEXCLAMATION, ps_text_function_save_failed);
            return false;
        }
        // A comment chosen in the save dialog serves one save. With none set, later saves keep the
        // entry's comment.
        sheet.comment.reset();
        ps_unlock_function_group(sheet);
        if (sheet.context)
            pl_notify_saved(*sheet.context, PlObjectType::function,
                {.name = sheet.declaration.name, .library = sheet.library, .status = PlSaveStatus::saved});
        // Owner and index are taken afresh after the save, and the lock below goes to the group of
        // that owner.
        const ObFuncLocation found = OB_GET_FUNC_INDEX_IN_LIB(context, name, sheet.library);
        if (found.function_index != not_found) {
            sheet.function_index = found.function_index;
            sheet.object_class = found.owner;
        }
        lock_group(sheet, sheet.object_class.group);
    }
    ps_set_modified(sheet, false);
    return true;
}

namespace {

// A save that fails leaves the status line idle, whatever the compile put there.
bool unless_failed(PsSheet& sheet, bool saved)
{
    if (!saved && sheet.context)
        SYS_SET_STATUS_TEXT(sheet.context, sheet.context->module, sys_string_idle);
    return saved;
}

bool save_function(PsSheet& sheet)
{
    // For a changed global function that has a library, the dialog only checks the given name and
    // library. Any answer but chosen stops the save before anything is compiled.
    if (is_global(sheet) && sheet.modified && !sheet.library.empty()
        && ps_choose_function_save(sheet, false).status != PsFunctionChoice::Status::chosen)
        return false;
    if (!ps_compile_function(sheet) || !ps_file_save_question(sheet))
        return false;
    // A global function without a library has to be given one, so the user is asked. For a new
    // object function the call goes straight on to compile and store.
    if (sheet.library.empty())
        return ps_save_function_as(sheet, false);
    if (library_in_path(sheet))
        return ps_store_function(sheet);
    // Yes does not save to this library at once but opens Save As, where another can be chosen.
    // Any other answer gives up the save.
    if (ps_message_box(sheet, MB_YESNO | MB_ICONQUESTION, ps_text_library_not_in_path, {sheet.library}) != IDYES)
        return false;
    return ps_save_function_as(sheet, true);
}

bool save_function_as(PsSheet& sheet, bool ask)
{
    if (is_global(sheet) || ask) {
        const PsFunctionChoice choice = ps_choose_function_save(sheet, true);
        if (choice.status != PsFunctionChoice::Status::chosen)
            return false;
        const bool renamed = lstrcmpi(choice.name, sheet.declaration.name) != 0;
        sheet.declaration.name = choice.name;
        if (is_global(sheet)) {
            sheet.comment = choice.comment;
            const bool moved = lstrcmpi(choice.library, sheet.library) != 0;
            sheet.library = choice.library;
            // A new name needs a group of its own. A change of library alone keeps the present
            // class, and ps_store_function then saves its group into the library chosen.
            if (renamed || (moved && sheet.object_class.is_none()))
                declare_global_function(sheet);
        }
        ps_set_title(sheet);
    }
    // A new name differs from stored_declaration, so the compile uses a trial function and the
    // store replaces the old entry.
    return ps_compile_function(sheet) && ps_store_function(sheet);
}

} // namespace

bool ps_save_function(PsSheet& sheet)
{
    return unless_failed(sheet, save_function(sheet));
}

bool ps_save_function_as(PsSheet& sheet, bool ask)
{
    return unless_failed(sheet, save_function_as(sheet, ask));
}

// Yes goes on only if the save succeeds, No goes on without saving, and Cancel stops. An
// unmodified sheet goes on unasked.
bool ps_ask_save_function(PsSheet& sheet, bool with_cancel)
{
    if (!sheet.modified)
        return true;
    const unsigned buttons = (with_cancel ? MB_YESNOCANCEL : MB_YESNO) | MB_ICONQUESTION;
    const int answer = is_global(sheet) && !sheet.library.empty()
        ? ps_message_box(sheet, buttons, ps_text_save_library_function, {sheet.library, sheet.declaration.name})
        : ps_message_box(sheet, buttons, ps_text_save_function, {sheet.declaration.name});
    if (answer == IDYES)
        return ps_save_function(sheet);
    return answer == IDNO;
}

void ps_unlock_function_group(PsSheet& sheet)
{
    // With no lock held, or no object manager left, only the field is reset, so repeated calls do
    // no harm.
    if (sheet.locked_group != no_group && sheet.context && sheet.context->ob_context) {
        OB_UNLOCK_GROUP(objects(sheet), sheet.locked_group);
        // A run compiles every changed group: a function declared and never stored would otherwise
        // go on taking part in every run.
        ob_discard_unsaved_group(objects(sheet), sheet.locked_group);
    }
    sheet.locked_group = no_group;
}

void ps_create_function(PsSheet& sheet)
{
    if (is_global(sheet))
        declare_global_function(sheet);
    else
        sheet.function_index = OB_NEW_FUNCTION(objects(sheet), sheet.object_class, sheet.declaration.name);
    // The object has the function only once it is stored.
    sheet.function_unstored = !is_global(sheet);
    // Nothing is stored yet, but the object manager already knows the function under this
    // declaration, so the first compile needs no trial.
    sheet.stored_declaration = sheet.declaration;
    sheet.stored_declaration.global = is_global(sheet);
    ps_set_title(sheet);
    // Marked as changed so that closing the sheet asks about saving the new function, even when
    // nothing was typed.
    ps_set_modified(sheet, true);
}

void ps_leave_function(PsSheet& sheet)
{
    // The flag is cleared as it is read, so a second call cannot delete another function.
    if (!std::exchange(sheet.function_unstored, false) || sheet.function_index < 0)
        return;
    OB_DELETE_FUNCTION(objects(sheet), sheet.object_class, sheet.function_index);
    // At -1 the sheet has no function, and redeclared answers false.
    sheet.function_index = -1;
}

} // namespace kv
