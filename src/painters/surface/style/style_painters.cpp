// A painter opened to work for the sheet is linked to it, so that it can say when it closes.

#include "painters/surface/style/style_painters.h"

#include "painters/surface/editing/commands.h"
#include "painters/surface/editing/menus.h"
#include "painters/surface/editing/selection.h"
#include "painters/surface/editing/services.h"
#include "painters/surface/frame_calls.h"
#include "painters/surface/strings.h"
#include "painters/surface/style/surface_dialogs.h"

#include "frame/current_application.h"
#include "frame/held_objects.h"
#include "frame/messages.h"
#include "frame/objects/tag_dialog.h"
#include "frame/painter_requests.h"
#include "frame/registry.h"
#include "library/library.h"
#include "objmgr/classes.h"
#include "objmgr/library_list.h"
#include "objmgr/validation.h"
#include "platform/kernel/text.h"
#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "platform/user/message_box.h"
#include "platform/user/system.h"
#include "platform/user/window.h"

namespace kv {
namespace {

// What a painter opened from the sheet is asked to edit, and for which kind of painter.
enum OpenedPart : int { object_functions = 1019, structures = 1023 };
enum CallingPainter : int { window_painter = 1013, user_object_painter = 1024, form_painter = 1027 };
// How the SQL painter is opened to paste into declared variables.
enum SqlPasteMode : int { sql_declare_cursor = 1000, sql_declare_procedure = 1020 };
// What the declaration dialogs answer when they stored something.
enum DialogAnswer : std::uint16_t {
    // These are the answers of three different dialogs, which is why three names share the value
    // 1. An answer means something only when compared with the names of the dialog that gave it.
    // It arrives in the value of the HWND that SYS_OPEN_PAINTER returns and is not a window there.
    external_functions_stored = 1,
    user_events_saved = 1,
    variables_stored = 1,
    variables_paste_cursor = 3,
    variables_paste_procedure = 4,
};

constexpr std::string_view duplicate_names =
    "This object contains duplicate control names. All controls within an ancestor and descendant must have "
    "unique names. Do you want to reset them now?";
constexpr std::string_view orphaned_controls =
    "This object contained references to controls that have been deleted from its ancestor. All of these "
    "references have been removed. These changes will take effect when you save the object.";

int painter_id(const KvwsSheet& sheet)
{
    // The user object test comes first and wins over the sheet's kind; whatever is neither a user
    // object nor a form counts as a window.
    if (sheet.is_user_object_sheet())
        return user_object_painter;
    return sheet.kind == KvwsPainterKind::Form ? form_painter : window_painter;
}

void link(KvwsSheet& sheet, HWND opened)
{
    // A painter that did not open leaves an earlier link as it was.
    if (!opened)
        return;
    // Stored before the message goes out, because SendMessage returns only after the opened
    // painter has handled it, and that handler may already rely on the link.
    sheet.linked_sheet = opened;
    SendMessage(opened, sysm_link, sheet.main_window.value);
}

KvwsControl* current_control(KvwsSheet& sheet)
{
    // The sheet's current control counts only while it is still selected. Otherwise the first
    // selected control stands in, and null means that nothing is selected.
    KvwsControl* current = sheet.edit.current_control;
    if (current && std::ranges::find(sheet.selection, current) != sheet.selection.end())
        return current;
    return sheet.selection.empty() ? nullptr : sheet.selection.front();
}

// The first library of the list that holds the object's source, which is what the painter opens. The
// object manager's listings name compiled entries only, and a source may be stored without one.
std::optional<std::string> library_with_source(const KvwsSheet& sheet, std::string_view object)
{
    const std::string entry = std::string(object) + ".srd";
    // The order of the list decides: if two libraries hold the source, the earlier one is
    // returned. A library that cannot be opened is passed over and does not end the search.
    for (const std::string& path : OB_GET_LIBLIST(sheet.objects())) {
        LibraryHandle library = LMI_OPEN_LIBRARY(path, LibraryMode::read);
        if (!library)
            continue;
        // The result is kept in a variable so that the library is closed on both paths, before the
        // early return as well.
        const bool found = LMI_FIND_ENTRY(*library, entry) == LmiResult::ok;
        LMI_CLOSE_LIBRARY(library);
        if (found)
            return path;
    }
    return std::nullopt;
}

} // namespace

void kvws_open_functions(KvwsSheet& sheet, std::string_view function)
{
    if (!sheet.painter_context)
        return;
    const WaitCursor hourglass;
    const HWND main_window = sheet.main_window;
    PsCreateRequest request;
    request.object_class = sheet.main_object.class_id;
    // The callback keeps the window handle and not the sheet, because it can run after this
    // function has returned. If the sheet has closed by then, the lookup finds nothing and nothing
    // is marked.
    request.mark_caller_modified = [main_window] {
        if (KvwsSheet* painted = kvws_find_sheet(main_window))
            painted->modified = true;
    };
    request.function_name = function;
    link(sheet,
        SYS_OPEN_PAINTER(
            *sheet.painter_context, "PS_CREATE", sheet.sheet_window, object_functions, painter_id(sheet), &request));
}

void kvws_open_structures(KvwsSheet& sheet)
{
    if (!sheet.painter_context)
        return;
    ObClassId painted = sheet.main_object.class_id;
    // A form passes the window painter's id here, whereas painter_id would give it a number of its
    // own.
    const int id = sheet.is_user_object_sheet() ? user_object_painter : window_painter;
    link(sheet, SYS_OPEN_PAINTER(*sheet.painter_context, "PST_CREATE", sheet.sheet_window, structures, id, &painted));
    sheet.modified = true;
}

// A dialog that the user left to paste SQL comes back with its text as he left it and the statement
// the SQL painter made; the SQL painter works for the sheet meanwhile and says when it closes. Should
// it not open, the dialog comes back at once.
void kvws_declare_variables(KvwsSheet& sheet, PsVariableScope scope)
{
    if (!sheet.painter_context)
        return;
    const auto& application = sheet.painter_context->application;
    // Moving the state out empties sheet.declaring, so it is used once at most. It is kept only
    // when it is marked as returning; any other call starts with a fresh one.
    std::unique_ptr<PsVariablesWaiting> waiting = std::move(sheet.declaring);
    if (!waiting || !waiting->returning)
        waiting = std::make_unique<PsVariablesWaiting>();
    // Global variables belong to the application's class, the other scopes to the painted object.
    // With no current application the id stays none and the check below stops the call. The
    // request only borrows waiting, which this function still owns while the dialog runs.
    const PsVariablesRequest request{.scope = scope,
        .class_id = scope == PsVariableScope::global ? (application ? application->class_id : ObClassId{})
                                                     : sheet.main_object.class_id,
        .waiting = waiting.get()};
    if (request.class_id.is_none()) {
        MessageBeep();
        return;
    }
    const HWND main_window = sheet.main_window;
    const HWND owner = sheet.sheet_window ? sheet.sheet_window : main_window;
    const HWND answer = SYS_OPEN_PAINTER(*sheet.painter_context, "PS_DECLVARIABLEDLG", owner, 0, 0, &request);
    // The sheet may be closed while the dialog is up, so it is looked up again by its window. From
    // here on the sheet parameter must not be used, as it may refer to a destroyed object.
    KvwsSheet* still = kvws_find_sheet(main_window);
    if (!still)
        return;
    // Stored globals change the application and not the painted object, so they leave the sheet
    // unmodified.
    if (answer.value == variables_stored && scope != PsVariableScope::global)
        still->modified = true;
    if (answer.value != variables_paste_cursor && answer.value != variables_paste_procedure)
        return;
    // The addition works only while the three variable commands follow each other in the order of
    // the scopes: a scope numbered 1 gives the command right after kvws_cmd_global_variables.
    const int command = kvws_cmd_global_variables + static_cast<int>(scope);
    const int mode = answer.value == variables_paste_cursor ? sql_declare_cursor : sql_declare_procedure;
    // The dialog's state is parked in the sheet before the SQL painter opens, so that the next
    // call for these variables can pick it up. After the move, waiting is empty here.
    still->declaring = std::move(waiting);
    const HWND sql = SYS_OPEN_PAINTER(
        *still->painter_context, "PDV_CREATE", owner, mode, static_cast<LPARAM>(request.class_id.group), nullptr);
    // Opening a painter can also end the sheet, so the earlier lookup is no longer good enough.
    still = kvws_find_sheet(main_window);
    if (!still)
        return;
    if (!sql) {
        // The command is posted and not called directly, so this call finishes before the dialog
        // comes up again through kvws_painter_command.
        PostMessage(main_window, WM_COMMAND, static_cast<WPARAM>(command));
        return;
    }
    // Set before link, since the SQL painter handles the link message before link returns. It
    // carries the command that leads back to the same scope's dialog.
    still->pending_link = std::make_unique<KvwsPendingLink>(KvwsPendingLink{.command = command});
    link(*still, sql);
}

void kvws_declare_external_functions(KvwsSheet& sheet, bool global)
{
    if (!sheet.painter_context)
        return;
    const auto& application = sheet.painter_context->application;
    // As with variables, global functions are declared on the application's class and local ones
    // on the painted object. Without an application the id is none, and the user hears a beep
    // instead of seeing a dialog.
    const ObClassId class_id =
        global ? (application ? application->class_id : ObClassId{}) : sheet.main_object.class_id;
    if (class_id.is_none()) {
        MessageBeep();
        return;
    }
    const HWND main_window = sheet.main_window;
    const HWND answer = SYS_OPEN_PAINTER(*sheet.painter_context, "PS_DECLEXTFUNCDLG",
        sheet.sheet_window ? sheet.sheet_window : main_window, 0, 0, &class_id);
    // Only local declarations change the painted object. The sheet is looked up again because it
    // may have closed while the dialog was open.
    if (answer.value == external_functions_stored && !global)
        if (KvwsSheet* still = kvws_find_sheet(main_window))
            still->modified = true;
}

void kvws_edit_user_events(KvwsSheet& sheet)
{
    if (!sheet.painter_context)
        return;
    ObClassId class_id = sheet.main_object.class_id;
    // The events edited are those of the first selected control that has a window and is not
    // windowless, and otherwise those of the painted object. With a windowless control and then a
    // button selected, the button's class is taken.
    for (const KvwsControl* control : sheet.selection) {
        if (control->window() && !control->has(kvws_windowless)) {
            class_id = control->class_id;
            break;
        }
    }
    if (class_id.is_none()) {
        MessageBeep();
        return;
    }
    const HWND main_window = sheet.main_window;
    const HWND answer = SYS_OPEN_PAINTER(*sheet.painter_context, "PU_EVENTEDITDLG",
        sheet.sheet_window ? sheet.sheet_window : main_window, 0, 0, &class_id);
    // No distinction is needed here between control and painted object: either belongs to this
    // sheet, so saving modifies it.
    if (answer.value == user_events_saved)
        if (KvwsSheet* still = kvws_find_sheet(main_window))
            still->modified = true;
}

void kvws_edit_tags(KvwsSheet& sheet)
{
    if (!sheet.painter_context)
        return;
    // An empty tag is handed over as no tag at all; value_or("") turns it back into an empty
    // string afterwards.
    const auto item = [](std::string_view name, const std::string& tag) {
        return PlTagItem{std::string(name), tag.empty() ? std::nullopt : std::optional(tag)};
    };
    // The painted object has a Tag of its own, which is listed with its controls'.
    std::vector<PlTagItem> items{item(sheet.main_object.class_name, sheet.main_object.tag)};
    for (const auto& control : sheet.controls)
        items.push_back(item(control->name, control->tag));
    // Any answer but ok returns before a tag is written, even if the dialog has altered the items.
    if (PL_TAGEDITDLG(*sheet.painter_context, 0, sheet.main_window, items) != PlTagResult::ok)
        return;
    sheet.main_object.tag = items.front().tag.value_or("");
    // Items and controls are matched by position, one apart because the painted object takes item
    // 0. With three controls there are four items, and items[3] goes to controls[2]. Both bounds
    // are tested, so a list that changed length cannot run past either end.
    for (std::size_t i = 1; i < items.size() && i <= sheet.controls.size(); ++i) {
        KvwsControl& control = *sheet.controls[i - 1];
        control.tag = items[i].tag.value_or("");
        // The tag is held twice, in the control and in its record, and the two must stay equal.
        if (control.record)
            control.record->tag = control.tag;
    }
    sheet.modified = true;
}

void kvws_modify_gf_object(KvwsSheet& sheet)
{
    KvwsControl* control = current_control(sheet);
    if (!sheet.painter_context || !control || control->system_class() != class_gridform)
        return;
    const std::string name = control->record->data<FnGridformData>().data_object;
    PlObjectRequest request;
    // The request is filled only when the Gridform is named and a library holds its source.
    // Otherwise it stays empty and the painter is opened without an object. An empty name skips
    // the library search.
    if (const std::optional<std::string> library = name.empty() ? std::nullopt : library_with_source(sheet, name)) {
        request.name = name;
        request.library = *library;
    }
    const WaitCursor hourglass;
    // A Gridform that a sheet already has open for change comes forward rather than into a second sheet.
    const std::string source =
        request.name.empty() ? std::string() : sys_source_entry_of_command(sys_painter_gridform, request.name);
    // The source entry serves to recognise a Gridform that is already open; it is empty when the
    // request names none.
    sys_open_object(*sheet.painter_context, "DAV_CREATE", sheet.sheet_window, 0, &request, source);
}

void kvws_toggle_default_3d(KvwsSheet& sheet)
{
    sheet.default_3d = !sheet.default_3d;
    // The setting goes to the profile at once, so it does not wait for the object to be saved.
    kvws_profile_set(sheet, "Window", "Default3D", sheet.default_3d ? "1" : "0");
    if (const HMENU menu = kvws_sheet_menu(sheet))
        CheckMenuItem(menu, kvws_cmd_default_3d, MF_BYCOMMAND | (sheet.default_3d ? MF_CHECKED : MF_UNCHECKED));
}

namespace {

// The descendant's own controls that have an inherited control's name, in the surface's order.
std::vector<KvwsControl*> clashing_names(const KvwsSheet& sheet)
{
    // Inherited controls are gathered in a pass of their own, since one may come after the control
    // it clashes with. Two of the descendant's own controls with the same name are not reported;
    // only a clash with an inherited name counts, and case is ignored.
    std::vector<const KvwsControl*> inherited;
    for (const auto& control : sheet.controls)
        if (control->is(kvws_inherited))
            inherited.push_back(control.get());
    std::vector<KvwsControl*> clashing;
    for (const auto& control : sheet.controls) {
        if (control->is(kvws_inherited))
            continue;
        if (std::ranges::any_of(
                inherited, [&](const KvwsControl* other) { return equals_ignoring_case(other->name, control->name); }))
            clashing.push_back(control.get());
    }
    return clashing;
}

// Controls that the ancestor lost leave classes behind in the descendant's group, which the next
// save would write against ancestors that no longer exist.
void remove_orphaned_classes(KvwsSheet& sheet)
{
    const KvwsMainObject& object = sheet.main_object;
    // An object without a group has no classes that could have been left behind.
    if (!sheet.painter_context || object.group == no_group)
        return;
    ObContext& objects = sheet.objects();
    const std::vector<ObClassId> orphans = OB_GET_ORPHANED_CLASSES(objects, object.group);
    if (orphans.empty())
        return;
    // The message has only an OK button: it informs and does not ask. The ids are in a vector of
    // this function's own, so deleting classes does not disturb the loop.
    kvws_sheet_message_box(sheet, sheet.main_window, orphaned_controls, MB_OK | MB_ICONEXCLAMATION);
    for (const ObClassId orphan : orphans)
        OB_CLASS_DELETE(objects, orphan);
    sheet.modified = true;
}

} // namespace

void kvws_check_control_names(KvwsSheet& sheet, bool on_opening)
{
    const std::vector<KvwsControl*> clashing = clashing_names(sheet);
    // The function has two parts. On opening it asks about clashes and clears orphaned classes;
    // when called for kvws_cmd_reset_names it selects the clashing controls for renaming.
    if (on_opening) {
        // The question appears only when there is a clash. A yes posts the command, which
        // kvws_painter_command answers by calling this function again with on_opening false.
        if (!clashing.empty()
            && kvws_sheet_message_box(sheet, sheet.main_window, duplicate_names, MB_YESNO | MB_ICONQUESTION) == IDYES)
            PostMessage(sheet.main_window, WM_COMMAND, kvws_cmd_reset_names);
        // Runs whatever the user answered. Because the reset was only posted, the orphaned classes
        // are gone before it starts.
        remove_orphaned_classes(sheet);
        return;
    }
    if (clashing.empty())
        return;
    // The old selection is dropped first, so that exactly the clashing controls are selected when
    // the posted name command arrives.
    kvws_clear_selection(sheet);
    for (KvwsControl* control : clashing) {
        KVWS_UTILSELECTOBJECT(sheet, control, true);
        kvws_draw_handles(sheet, *control);
    }
    PostMessage(sheet.main_window, WM_COMMAND, kvws_cmd_name);
}

bool kvws_painter_command(KvwsSheet& sheet, int command)
{
    // The answer tells whether the command belongs here, not whether it had an effect: a call that
    // stops early, for want of a painter context for example, still returns true.
    switch (command) {
    case kvws_cmd_functions_of_user_object:
    case kvws_cmd_functions_of_window:
    case kvws_cmd_functions_of_form:
        kvws_open_functions(sheet);
        return true;
    case kvws_cmd_structures_of_user_object:
    case kvws_cmd_structures_of_window:
        kvws_open_structures(sheet);
        return true;
    case kvws_cmd_global_variables:
        kvws_declare_variables(sheet, PsVariableScope::global);
        return true;
    case kvws_cmd_shared_variables:
        kvws_declare_variables(sheet, PsVariableScope::shared);
        return true;
    case kvws_cmd_instance_variables:
        kvws_declare_variables(sheet, PsVariableScope::instance);
        return true;
    case kvws_cmd_global_external_functions:
    case kvws_cmd_local_external_functions:
        // Both commands share one call; the comparison yields true for the global one and false
        // for the local one.
        kvws_declare_external_functions(sheet, command == kvws_cmd_global_external_functions);
        return true;
    case kvws_cmd_user_events:
        kvws_edit_user_events(sheet);
        return true;
    case kvws_cmd_tags:
        kvws_edit_tags(sheet);
        return true;
    case kvws_cmd_reset_names:
        kvws_check_control_names(sheet, false);
        return true;
    case kvws_cmd_modify_gridform:
        kvws_modify_gf_object(sheet);
        return true;
    case kvws_cmd_default_3d:
        kvws_toggle_default_3d(sheet);
        return true;
    case kvws_cmd_grid:
    case kvws_cmd_grid_form:
        kvws_run_grid_dialog(sheet);
        return true;
    case kvws_cmd_control_list:
        kvws_run_control_list_dialog(sheet);
        return true;
    case kvws_cmd_title:
    case kvws_cmd_object_title:
        kvws_run_title_dialog(sheet, nullptr);
        return true;
    case kvws_cmd_control_title:
    case kvws_cmd_report_title:
        // Only a Gridform has its title edited this way. With another control, or none selected,
        // the command does nothing but still counts as handled.
        if (KvwsControl* control = current_control(sheet); control && control->system_class() == class_gridform)
            kvws_run_title_dialog(sheet, control);
        return true;
    default:
        return false;
    }
}

} // namespace kv
