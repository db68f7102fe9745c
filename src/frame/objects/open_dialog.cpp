// The Select dialog: the common open dialog over the library files, with the objects of the chosen
// library and their comments. It ends on an object, on New, on an ancestor from Inherit..., or on an
// application of release 2 that the user agreed to migrate.
#include "frame/application_profile.h"
#include "frame/held_objects.h"
#include "frame/objects/control_kit.h"
#include "frame/objects/environment.h"
#include "frame/objects/library_helpers.h"
#include "frame/objects/object_dialogs.h"
#include "frame/objects/object_kinds.h"
#include "frame/objects/object_list.h"
#include "frame/objects/object_strings.h"
#include "frame/objects/object_templates.h"
#include "frame/services.h"
#include "frame/sheets.h"
#include "library/library.h"
#include "objmgr/migration.h"
#include "platform/controls/edit.h"
#include "platform/controls/list_box.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"

namespace kv {

namespace {

using namespace pl_control;

// Runs the Select dialog from the choice of a starting library to the bookkeeping after it closes.
// PL_OPENOBJECTDLG keeps this state in its own frame and passes its address through the common
// dialog to the hook, which stores it as a window property and finds it there for each later
// command. A command that settles the matter writes the result and ends the dialog. The caller
// then judges by the status in the result, not by what the common dialog returns, and updates the
// default library, the record of which sheet holds the object, and the frame.
struct OpenState {
    SysPainterContext& context;
    PlObjectType type;
    std::string suffix;
    std::string name_to_select;
    // Emptied when it names no library file, which tells on_init to leave the object list
    // unfilled.
    std::string library_to_start;
    // Starts as cancelled, so a dialog that closes without end_with counts as cancelled.
    PlObjectSelection result;
    // True while on_ok runs. Its message boxes process messages, and a second OK arriving then
    // must not start the checks again.
    bool validating = false;
};

// Comparing the addresses of the kind records lets in window and each type that shares its record,
// without naming them.
bool offers_inherit(PlObjectType type)
{
    using enum PlObjectType;
    return type == menu || type == user_object || type == form || &pl_object_kind(type) == &pl_object_kind(window);
}

void on_init(HWND dialog, OpenState& state)
{
    pl_init_dialog(state.context, dialog);
    SendDlgItemMessage(dialog, name_edit, EM_LIMITTEXT, pl_name_limit);
    SetWindowText(dialog, pl_load_string(pl_string::select_prefix) + pl_kind_word(state.type));
    show_dialog_item(dialog, inherit_button, offers_inherit(state.type));
    if (state.type == PlObjectType::query_without_new)
        enable_dialog_item(dialog, new_button, false);
    // For a preview, OK reads Preview, and only a report from the lists can be taken, as New and
    // Browse are disabled.
    if (state.type == PlObjectType::report_to_preview) {
        SetDlgItemText(dialog, IDOK, pl_load_string(pl_string::preview_button));
        enable_dialog_item(dialog, new_button, false);
        enable_dialog_item(dialog, browse_button, false);
    }
    show_dialog_item(dialog, file_dialog::type_label, false);
    pl_make_comments_read_only(dialog);
    show_dialog_item(dialog, file_dialog::type_combo, false);
    if (state.library_to_start.empty())
        return;
    // Read back from the dialog's fields, not from the state, so the list matches the library the
    // dialog shows.
    const std::string library = pl_common_dialog_library(dialog);
    pl_fill_object_list(dialog, library, state.name_to_select, state.suffix, true, state.type);
    // The list box answers a negative index when nothing is selected, as with an empty library;
    // there are no comments to fetch then.
    if (SendDlgItemMessage(dialog, object_list, LB_GETCURSEL) >= 0)
        pl_show_comments(dialog, library, GetDlgItemText(dialog, name_edit), state.suffix);
}

// The result has to be in place before the dialog ends, as the caller reads it next. The 1 is the
// same for every outcome; the status tells them apart.
void end_with(HWND dialog, OpenState& state, PlSelectionStatus status, std::string name, std::string library)
{
    state.result = {std::move(name), std::move(library), status};
    EndDialog(dialog, 1);
}

// The application entry is of release 2, or migrated but not yet regenerated.
bool is_older_application(OpenState& state, const std::string& library, const std::string& name)
{
    // Stays false when the library has no such entry, so a missing application does not count as
    // an older one.
    bool found = false;
    const bool current = OB_IS_VERS2_OBJ(pl_object_manager(state.context), library, name + ".apl", &found);
    return found && !current;
}

// Checks the name, then the library, then whether the entry may be opened, and ends the dialog
// only when all three pass. A failure puts the focus on the field to correct and leaves the dialog
// open.
void on_ok(HWND dialog, OpenState& state)
{
    std::string name = GetDlgItemText(dialog, name_edit);
    const std::string library = pl_common_dialog_library(dialog);
    const std::string title = pl_dialog_title(dialog);
    if (!PL_VALIDATEOBJECTNAME(state.context, name, true)) {
        pl_message_box(state.context, dialog, title, pl_format(pl_load_string(pl_string::invalid_name), {name}),
            MB_OK | MB_ICONEXCLAMATION);
        pl_focus_selected(dialog, name_edit);
        return;
    }
    LibraryHandle opened = LMI_OPEN_LIBRARY(library, LibraryMode::read);
    if (!opened) {
        pl_message_box(state.context, dialog, title, pl_format(pl_load_string(pl_string::invalid_library), {library}),
            MB_OK | MB_ICONEXCLAMATION);
        pl_focus_selected(dialog, file_dialog::name_edit);
        return;
    }
    const bool may_open = pl_check_open(state.context, dialog, *opened, name, state.suffix, nullptr, true);
    // Closed before the result is looked at, so neither the early return nor the migration
    // question leaves the library open.
    LMI_CLOSE_LIBRARY(opened);
    if (!may_open) {
        pl_focus_selected(dialog, name_edit);
        return;
    }
    // Asked last, once the entry is known to be open to the user. Yes ends the dialog with migrate
    // in place of chosen; No returns to the dialog with nothing chosen.
    if (state.type == PlObjectType::application && is_older_application(state, library, name)) {
        if (pl_message_box(
                state.context, dialog, title, pl_load_string(pl_string::migrate_question), MB_YESNO | MB_ICONQUESTION)
            == IDYES)
            end_with(dialog, state, PlSelectionStatus::migrate, name, library);
        return;
    }
    end_with(dialog, state, PlSelectionStatus::chosen, name, library);
}

// The nested dialog hides this one while it is active. Anything but a picked ancestor leaves this
// dialog open to go on with.
void on_inherit(HWND dialog, OpenState& state)
{
    PlObjectSelection ancestor = pl_inherit_dialog(state.context, state.type, dialog, true);
    if (ancestor.status == PlSelectionStatus::ancestor)
        end_with(dialog, state, ancestor.status, std::move(ancestor.name), std::move(ancestor.library));
}

// Answers true for what the common dialog is not to see.
bool on_command(HWND dialog, OpenState& state, int id, int code)
{
    switch (id) {
    case IDOK:
        // False passes OK on to the common dialog, which then opens the folder or applies the
        // pattern; the object checks are not run for it.
        if (pl_ok_is_common_dialogs(dialog))
            return false;
        if (!state.validating) {
            state.validating = true;
            on_ok(dialog, state);
            state.validating = false;
        }
        return true;
    case IDCANCEL:
        state.result.status = PlSelectionStatus::cancelled;
        // Cancel is passed on because closing the window is left to the common dialog.
        return false;
    case new_button:
        end_with(dialog, state, PlSelectionStatus::new_object, {}, {});
        return true;
    case browse_button:
        // The search answers none after Cancel, and this dialog then stays open.
        if (auto chosen = pl_browse_objects(state.context, state.type, dialog))
            end_with(dialog, state, PlSelectionStatus::chosen, chosen->name, chosen->library);
        return true;
    case inherit_button:
        on_inherit(dialog, state);
        return true;
    case common_help_button:
    case help_button:
        pl_help(state.context, pl_string::help_select_object);
        return true;
    case object_list:
        // The library is passed as a function so that it is read from the fields when asked for,
        // not at each notification.
        pl_object_list_notify(dialog, code, state.suffix, [dialog] { return pl_common_dialog_library(dialog); });
        return true;
    default:
        // A control that is not one of the library file controls gives none, which becomes false
        // and leaves the command to the common dialog.
        return pl_library_files_command(dialog, id, code, state.suffix, state.type, true).value_or(false);
    }
}

} // namespace

LRESULT PL_OPENOBJECTDLGTAMSKPROC(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        // At this message lParam points to the request, whose lCustData is the state's address.
        // The property must be set before on_init, which is given the state read back from it.
        SetProp(dialog, pl_state_property, from_lparam<OPENFILENAME>(lParam)->lCustData);
        on_init(dialog, *pl_dialog_state<OpenState>(dialog));
        return true;
    }
    // Null for messages that come before WM_INITDIALOG; those go to the common dialog untouched.
    OpenState* state = pl_dialog_state<OpenState>(dialog);
    if (!state || message != WM_COMMAND)
        return false;
    return on_command(dialog, *state, static_cast<int>(wParam), HIWORD(lParam));
}

void pl_withdraw_open_notice(const SysPainterContext* context)
{
    // Whatever the status line said of the open, it did not happen.
    if (context)
        SYS_SET_STATUS_TEXT(context, {}, sys_string_idle);
}

// Answers the object with its library, or a record with both texts empty for New and Cancel. The
// calling painter still has to load the object itself.
PlObjectSelection PL_OPENOBJECTDLG(SysPainterContext& context, PlObjectType type, HWND owner)
{
    OpenState state{context, type, std::string(pl_object_kind(type).listed_suffix)};
    if (type == PlObjectType::application) {
        // The application dialog starts on the application now open, or else on the one the
        // profile names; other kinds start in the default library with no name to look for.
        if (const PaCurrentApplication* application = pl_current_application(context)) {
            state.library_to_start = application->library;
            state.name_to_select = application->name;
        } else {
            state.library_to_start = pa_get_application_library(context);
            state.name_to_select = pa_get_application_name(context);
        }
    } else {
        state.library_to_start = pl_get_default_library(context);
    }
    const PlLibraryStart start = pl_split_library(state.library_to_start);
    if (start.file_name.empty())
        state.library_to_start.clear();

    const DialogTemplate dialog = pl_common_template(PlCommonPurpose::open, pl_kind_label(type));
    // The request points to the state and the template, both locals here, which is enough because
    // the call returns only after the dialog has closed.
    OPENFILENAME request{.hwndOwner = owner,
        .lpstrFilter = {{"*.kvl", "*.kvl"}},
        .lpstrFile = start.file_name,
        .lpstrInitialDir = start.folder,
        .Flags = OFN_HIDEREADONLY | OFN_SHOWHELP | OFN_ENABLEHOOK | OFN_ENABLETEMPLATE,
        .lpstrDefExt = pl_load_string(pl_string::library_extension),
        .lCustData = to_lparam(&state),
        .lpfnHook = PL_OPENOBJECTDLGTAMSKPROC,
        .lpTemplate = &dialog};
    pl_get_open_file_name(request);
    // Repaints the frame where the dialog stood before the slower work that follows.
    UpdateWindow(pl_frame_window(context));

    PlObjectSelection result = state.result;
    // Only these three statuses carry a library, and it becomes the default for the next dialog.
    switch (result.status) {
    case PlSelectionStatus::chosen:
    case PlSelectionStatus::ancestor:
    case PlSelectionStatus::migrate:
        pl_set_default_library(context, result.library);
        break;
    default:
        result.name.clear();
        result.library.clear();
        break;
    }
    if (pl_is_changed_in_painter(type)) {
        if (result.status == PlSelectionStatus::chosen) {
            // An object is changed in one sheet: the one that has it comes forward, and this open ends.
            const std::string source = pl_source_entry(result.name, pl_object_kind(type).listed_suffix);
            const HWND holder = sys_sheet_holding(context, result.library, source);
            // Opening again what the owner's own sheet holds is allowed. With another sheet as
            // holder the answer is a default record, cancelled, and the frame is not told of an
            // opening.
            if (holder && holder != sys_sheet_of(owner)) {
                sys_bring_sheet_forward(context, holder);
                return {};
            }
            sys_hold_object(context, owner, result.library, source);
        } else if (result.status != PlSelectionStatus::cancelled) {
            // With New, an ancestor or a migration the sheet gives up the object it held; after
            // Cancel it keeps it.
            sys_release_object(context, owner);
        }
    }
    if (result.status == PlSelectionStatus::chosen)
        pl_notify_frame(context, SysObjectNotice::Opened, type, result.name, result.library);
    return result;
}

} // namespace kv
