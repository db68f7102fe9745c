// The Save dialog: the name, library and comments under which a painter is to store an object. It
// stores nothing itself. Applications, Gridforms, reports and queries may go into any library file;
// every other kind into a library of the search path.
//
// Saving over an existing object asks first, and is refused while the object's source entry is
// checked out to someone else, held here as the master copy, or registered and not checked out. A
// name that an object of another kind holds is refused: the application knows one type by it.
//
// OK stores the comment the box shows, so the box never keeps the comment of an entry the name box no
// longer names: it starts with the object's own, follows the entry named while it shows a looked-up one,
// and keeps what was typed. Choosing a library proposes its first entry only in place of a name that
// an earlier proposal put there; a name that was typed or given stays.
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
#include "library/library.h"
#include "platform/controls/edit.h"
#include "platform/controls/list_box.h"
#include "platform/kernel/file.h"
#include "platform/kernel/path.h"
#include "platform/kernel/text.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"

namespace kv {

namespace {

using namespace pl_control;

constexpr std::size_t proposed_library_characters = 8;

struct SaveState {
    SysPainterContext& context;
    PlObjectType type;
    std::string suffix;
    std::string name;
    std::string library;
    bool common_dialog = false;
    bool validating = false;
    bool initialised = false;
    // The name last put into the name box from a list, and the comment last looked up for the name box;
    // none while the box holds the object's own comment or a typed one.
    std::string listed_name;
    std::optional<std::string> looked_up_comment;
    PlSaveSelection result;
};

bool saves_anywhere(PlObjectType type)
{
    using enum PlObjectType;
    return type == application || type == gridform || type == report || type == query;
}

std::string save_title(PlObjectType type)
{
    return pl_load_string(pl_string::save_prefix) + pl_kind_word(type);
}

int library_field(const SaveState& state)
{
    return state.common_dialog ? file_dialog::name_edit : library_edit;
}

std::string chosen_library(HWND dialog, const SaveState& state)
{
    return state.common_dialog ? pl_common_dialog_library(dialog) : GetDlgItemText(dialog, library_edit);
}

// A new application may go into a library that does not exist yet.
bool is_new_library_path(const std::string& path)
{
    return !path_file_name(path).empty() && !has_wildcard(path) && folder_exists(path_folder(full_path(path)));
}

void propose_application_library(HWND dialog, SaveState& state)
{
    std::string name = GetDlgItemText(dialog, name_edit);
    if (state.type != PlObjectType::application || !GetDlgItemText(dialog, file_dialog::name_edit).empty()
        || name.find('@') != std::string::npos || !PL_VALIDATEOBJECTNAME(state.context, name, false))
        return;
    SetDlgItemText(dialog, file_dialog::name_edit, AnsiLower(name.substr(0, proposed_library_characters)) + ".kvl");
    // A click that gives the field the focus puts the caret where it fell once this returns, so the
    // proposal is selected again after it: what is typed next replaces it.
    const HWND field = GetDlgItem(dialog, file_dialog::name_edit);
    SendMessage(field, EM_SETSEL, 0, MAKELONG(0, -1));
    PostMessage(field, EM_SETSEL, 0, MAKELONG(0, -1));
}

// The comment box follows the entry the name box names, unless it holds a comment of the user's or of
// the object being saved.
void follow_named_entry(HWND dialog, SaveState& state)
{
    const std::string shown = GetDlgItemText(dialog, comments);
    if (!state.initialised
        || !(shown.empty() || (state.looked_up_comment && equals_ignoring_case(shown, *state.looked_up_comment))))
        return;
    const std::string name(trim(GetDlgItemText(dialog, name_edit)));
    if (name.empty())
        SetDlgItemText(dialog, comments, "");
    else
        pl_show_comments(dialog, chosen_library(dialog, state), name, state.suffix);
    state.looked_up_comment = GetDlgItemText(dialog, comments);
}

bool keeps_name(HWND dialog, const SaveState& state)
{
    const std::string name(trim(GetDlgItemText(dialog, name_edit)));
    return !name.empty() && !equals_ignoring_case(name, state.listed_name);
}

// After a library is chosen, the list shows that library and the name box still holds what it held.
void restore_name(HWND dialog, SaveState& state, const std::string& name, const std::string& comment,
    const std::optional<std::string>& looked_up)
{
    SetDlgItemText(dialog, comments, comment);
    state.looked_up_comment = looked_up;
    SetDlgItemText(dialog, name_edit, name);
    const int found = static_cast<int>(
        SendDlgItemMessage(dialog, object_list, LB_FINDSTRINGEXACT, WPARAM(-1), to_lparam(name.c_str())));
    SendDlgItemMessage(dialog, object_list, LB_SETCURSEL, static_cast<WPARAM>(found));
}

void note_listed(HWND dialog, SaveState& state)
{
    state.listed_name = GetDlgItemText(dialog, name_edit);
    state.looked_up_comment = GetDlgItemText(dialog, comments);
}

bool on_library_files(HWND dialog, SaveState& state, int id, int code)
{
    const bool keep = keeps_name(dialog, state);
    const std::string name = GetDlgItemText(dialog, name_edit);
    const std::string comment = GetDlgItemText(dialog, comments);
    const std::optional<std::string> looked_up = state.looked_up_comment;
    const std::optional<bool> handled = pl_library_files_command(dialog, id, code, state.suffix, state.type, false);
    if (!handled || !*handled)
        return handled.value_or(false);
    if (keep)
        restore_name(dialog, state, name, comment, looked_up);
    else
        note_listed(dialog, state);
    return true;
}

void on_init(HWND dialog, SaveState& state)
{
    pl_init_dialog(state.context, dialog);
    SendDlgItemMessage(dialog, name_edit, EM_LIMITTEXT, pl_name_limit);
    SendDlgItemMessage(dialog, comments, EM_LIMITTEXT, pl_comment_limit);
    SetWindowText(dialog, save_title(state.type));
    if (state.common_dialog) {
        show_dialog_item(dialog, file_dialog::type_label, false);
        show_dialog_item(dialog, file_dialog::type_combo, false);
        if (state.type == PlObjectType::application) {
            // A new application gets a library of its own, unless the one it was asked for is yet to be made.
            if (state.library.empty() || file_exists(state.library))
                SetDlgItemText(dialog, file_dialog::name_edit, "");
        } else if (!state.library.empty()) {
            pl_fill_object_list(
                dialog, pl_common_dialog_library(dialog), state.name, state.suffix, !state.name.empty(), state.type);
        }
    } else {
        const std::string library = pl_fill_library_list(state.context, dialog, state.library);
        pl_fill_object_list(dialog, library, std::nullopt, state.suffix, false, state.type);
    }
    // OK stores the comment the box shows, so it starts with the stored one of the object being saved.
    if (!state.name.empty()) {
        SetDlgItemText(dialog, name_edit, state.name);
        pl_show_comments(dialog, chosen_library(dialog, state), state.name, state.suffix);
        pl_focus_selected(dialog, name_edit);
    }
    state.initialised = true;
}

void on_ok(HWND dialog, SaveState& state)
{
    const std::string title = pl_dialog_title(dialog);
    propose_application_library(dialog, state);
    std::string name = GetDlgItemText(dialog, name_edit);
    const std::string library = chosen_library(dialog, state);
    if (const PlNameCheck check = pl_check_object_name(state.context, state.type, name, library); !check) {
        pl_message_box(state.context, dialog, title, pl_name_refusal_text(check, name), MB_OK | MB_ICONEXCLAMATION);
        pl_focus_selected(dialog, name_edit);
        return;
    }
    LibraryHandle opened = LMI_OPEN_LIBRARY(library, LibraryMode::write);
    if (!opened && !(state.type == PlObjectType::application && is_new_library_path(library))) {
        pl_message_box(state.context, dialog, title, pl_format(pl_load_string(pl_string::invalid_library), {library}),
            MB_OK | MB_ICONEXCLAMATION);
        pl_focus_selected(dialog, library_field(state));
        return;
    }
    if (opened && LMI_FIND_ENTRY(*opened, name + '.' + state.suffix) == LmiResult::ok) {
        const bool replace = pl_check_save(state.context, dialog, title, *opened, name, state.type)
            && pl_message_box(state.context, dialog, title,
                   pl_format(pl_load_string(pl_string::replace_question), {name}),
                   MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2)
                == IDYES;
        if (!replace) {
            LMI_CLOSE_LIBRARY(opened);
            pl_focus_selected(dialog, name_edit);
            return;
        }
    }
    if (opened)
        LMI_CLOSE_LIBRARY(opened);
    state.result = {GetDlgItemText(dialog, comments), name, library, PlSaveStatus::saved};
    EndDialog(dialog, 1);
}

bool on_command(HWND dialog, SaveState& state, int id, int code)
{
    switch (id) {
    case IDOK:
        if (state.common_dialog && pl_ok_is_common_dialogs(dialog))
            return false;
        if (!state.validating) {
            state.validating = true;
            on_ok(dialog, state);
            state.validating = false;
        }
        return true;
    case IDCANCEL:
        state.result.status = PlSaveStatus::cancelled;
        if (!state.common_dialog)
            EndDialog(dialog, 0);
        return !state.common_dialog;
    case common_help_button:
    case help_button:
        pl_help(state.context, pl_string::help_save_object);
        return true;
    case object_list:
        pl_object_list_notify(dialog, code, state.suffix, [dialog, &state] { return chosen_library(dialog, state); });
        if (code == LBN_SELCHANGE)
            note_listed(dialog, state);
        return true;
    case library_list:
        if (code == LBN_SELCHANGE) {
            pl_on_library_chosen(dialog, state.suffix, state.type, false);
            follow_named_entry(dialog, state);
        }
        return true;
    case name_edit:
        if (code == EN_CHANGE)
            follow_named_entry(dialog, state);
        return false;
    case file_dialog::name_edit:
        if (code == EN_SETFOCUS)
            propose_application_library(dialog, state);
        return false;
    case comments:
        // Reached by its letter or by Tab, the comment shown is selected, so that what is typed replaces it.
        if (code == EN_SETFOCUS)
            SendDlgItemMessage(dialog, comments, EM_SETSEL, 0, MAKELONG(0, -1));
        return false;
    default:
        return on_library_files(dialog, state, id, code);
    }
}

PlSaveSelection check_without_dialog(SaveState& state, HWND owner)
{
    const std::string title = save_title(state.type);
    if (!saves_anywhere(state.type) && !pl_is_in_library_list(state.context, state.library)) {
        pl_message_box(
            state.context, owner, title, pl_load_string(pl_string::not_in_library_list), MB_OK | MB_ICONEXCLAMATION);
        return {};
    }
    LibraryHandle opened = LMI_OPEN_LIBRARY(state.library, LibraryMode::read);
    if (!opened) {
        pl_message_box(state.context, owner, pl_load_string(pl_string::library_caption),
            pl_load_string(pl_string::check_out_test_failed), MB_OK | MB_ICONEXCLAMATION);
        return {};
    }
    const bool allowed = pl_check_save(state.context, owner, title, *opened, state.name, state.type);
    LMI_CLOSE_LIBRARY(opened);
    if (!allowed)
        return {};
    return {{}, state.name, state.library, PlSaveStatus::saved};
}

PlSaveSelection run_dialog(SaveState& state, HWND owner)
{
    const std::string label = pl_kind_label(state.type);
    if (!state.common_dialog) {
        pl_dialog_box_param(
            pl_own_template(PlOwnPurpose::save, label), owner, PL_SAVEOBJECTDLGTAMSKPROC, to_lparam(&state));
        return state.result;
    }
    const PlLibraryStart start = pl_split_library(state.library);
    const DialogTemplate dialog = pl_common_template(PlCommonPurpose::save, label);
    OPENFILENAME request{.hwndOwner = owner,
        .lpstrFilter = {{"*.kvl", "*.kvl"}},
        .lpstrFile = start.file_name,
        .lpstrInitialDir = start.folder,
        .Flags = OFN_HIDEREADONLY | OFN_SHOWHELP | OFN_ENABLEHOOK | OFN_ENABLETEMPLATE,
        .lpstrDefExt = pl_load_string(pl_string::library_extension),
        .lCustData = to_lparam(&state),
        .lpfnHook = PL_SAVEOBJECTDLGTAMSKPROC,
        .lpTemplate = &dialog};
    pl_get_open_file_name(request);
    return state.result;
}

} // namespace

LRESULT PL_SAVEOBJECTDLGTAMSKPROC(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        // The common dialog hands over its request; the own template the state itself.
        const bool common = GetDlgItem(dialog, file_dialog::file_list) != HWND{};
        SetProp(dialog, pl_state_property, common ? from_lparam<OPENFILENAME>(lParam)->lCustData : lParam);
        on_init(dialog, *pl_dialog_state<SaveState>(dialog));
        return true;
    }
    SaveState* state = pl_dialog_state<SaveState>(dialog);
    if (!state || message != WM_COMMAND)
        return false;
    return on_command(dialog, *state, static_cast<int>(wParam), HIWORD(lParam));
}

PlSaveSelection PL_SAVEOBJECTDLG(SysPainterContext& context, PlObjectType type, HWND owner,
    std::optional<std::string_view> name, std::optional<std::string_view> library, bool without_dialog)
{
    SaveState state{context, type, std::string(pl_object_kind(type).listed_suffix)};
    state.name = name.value_or("");
    state.library = library ? std::string(*library) : pl_get_default_library(context);
    state.common_dialog = saves_anywhere(type);

    PlSaveSelection result = without_dialog ? check_without_dialog(state, owner) : run_dialog(state, owner);
    if (!without_dialog)
        UpdateWindow(pl_frame_window(context));
    // What an earlier save reported is no word on this one, which pl_notify_saved gives once it is stored.
    SYS_SET_STATUS_TEXT(&context, context.module, sys_string_idle);
    if (result.status != PlSaveStatus::saved)
        return {};
    if (!pl_may_replace_held(context, type, owner, owner, result.name, result.library))
        return {};
    sys_note_saving(context, owner, result.library, pl_source_entry(result.name, pl_object_kind(type).listed_suffix));
    pl_set_default_library(context, result.library);
    return result;
}

bool pl_may_replace_held(SysPainterContext& context, PlObjectType type, HWND owner, HWND holder, std::string_view name,
    std::string_view library)
{
    const std::string source = pl_source_entry(name, pl_object_kind(type).listed_suffix);
    const SysHeldChange change = sys_stored_since_held(context, holder, library, source);
    return change == SysHeldChange::none
        || pl_message_box(context, owner, save_title(type),
               pl_format(pl_load_string(change == SysHeldChange::stored ? pl_string::stored_meanwhile
                                                                        : pl_string::deleted_meanwhile),
                   {name, library}),
               MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2)
        == IDYES;
}

void pl_notify_saved(SysPainterContext& context, PlObjectType type, const PlSaveSelection& saved)
{
    sys_note_object_saved(context, saved.library, pl_source_entry(saved.name, pl_object_kind(type).listed_suffix));
    pl_notify_frame(context, SysObjectNotice::Saved, type, saved.name, saved.library);
}

} // namespace kv
