// Deleting an object's entries, and the Delete dialog that browses the objects of a kind in any
// library and deletes the one chosen.
//
// Gridforms, reports and queries are plain entries (source, and compiled except for a query);
// the other kinds are groups, which the object manager deletes. A form's reports are stored beside
// it as "form@1", "form@2" and so on, and go with it up to the first one missing.
#include "frame/objects/control_kit.h"
#include "frame/objects/environment.h"
#include "frame/objects/library_helpers.h"
#include "frame/objects/object_dialogs.h"
#include "frame/objects/object_kinds.h"
#include "frame/objects/object_list.h"
#include "frame/objects/object_strings.h"
#include "frame/objects/object_templates.h"
#include "library/check_out.h"
#include "library/library.h"
#include "objmgr/group_editing.h"
#include "platform/controls/edit.h"
#include "platform/controls/list_box.h"
#include "platform/kernel/path.h"
#include "platform/kernel/text.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"

namespace kv {

namespace {

using namespace pl_control;

// No kind is both plain here and given a class by group_class, so delete_entries takes exactly one
// of the two roads for a kind it accepts.
bool is_plain_entry_kind(PlObjectType type)
{
    using enum PlObjectType;
    return type == gridform || type == report || type == query;
}

// The system class under which the object manager deletes the group. Forms share class_window with
// windows; a kind without a value here must be a plain one, or delete_entries refuses it.
std::optional<ObTypeWord> group_class(PlObjectType type)
{
    switch (type) {
    case PlObjectType::function:
        return class_function;
    case PlObjectType::menu:
        return class_menu;
    case PlObjectType::user_object:
        return class_user_object;
    case PlObjectType::window:
    case PlObjectType::form:
        return class_window;
    default:
        return std::nullopt;
    }
}

// 0 when the entries may go, else the message that says why not.
int check_out_refusal(Library& library, const std::string& source_entry)
{
    // The mark is filled by the call but not looked at, as the result code alone decides. The
    // message ids returned must not be 0, because 0 means that nothing stands in the way.
    LmiCheckOut mark;
    switch (LMI_GET_CHECKOUT_STATE(library, source_entry, mark)) {
    case LmiResult::ok:
        return 0;
    case LmiResult::checked_out:
        return pl_string::delete_checked_out;
    default:
        return pl_string::delete_registered;
    }
}

// The source goes first, and a failure there returns before the compiled entry is touched. A query
// stops after its source, since asking for a compiled entry it does not have would turn a good
// deletion into a failure.
int delete_plain_entries(Library& library, const std::string& name, PlObjectType type)
{
    const char letter = pl_type_letter(type);
    if (LMI_DELETE_ENTRY(library, name + '.' + pl_entry_suffix(letter, PlSuffixForm::source)) != LmiResult::ok)
        return pl_string::delete_failed;
    if (type != PlObjectType::query
        && LMI_DELETE_ENTRY(library, name + '.' + pl_entry_suffix(letter, PlSuffixForm::compiled)) != LmiResult::ok)
        return pl_string::delete_failed;
    return 0;
}

// 0 when deleted, else the message of the failure.
int delete_entries(SysPainterContext& context, const std::string& library, const std::string& name, PlObjectType type)
{
    // A kind in neither set, such as structure, fails here before the library is opened.
    const std::optional<ObTypeWord> system_class = group_class(type);
    if (!system_class && !is_plain_entry_kind(type))
        return pl_string::delete_failed;
    {
        LibraryHandle opened = LMI_OPEN_LIBRARY(library, LibraryMode::write);
        if (!opened)
            return pl_string::delete_failed;
        // The check-out state is read from the source entry for groups as well as for plain
        // entries, and nothing is deleted when it gives a refusal.
        const std::string source = name + '.' + pl_entry_suffix(pl_type_letter(type), PlSuffixForm::source);
        int failure = check_out_refusal(*opened, source);
        if (failure == 0 && is_plain_entry_kind(type))
            failure = delete_plain_entries(*opened, name, type);
        // The write handle is closed on success and on failure, and before
        // OB_DELETE_GROUP_WITH_NAME, which is given the library by name and so does not run while
        // this handle is open.
        LMI_CLOSE_LIBRARY(opened);
        if (failure != 0 || !system_class)
            return failure;
    }
    if (!OB_DELETE_GROUP_WITH_NAME(pl_object_manager(context), library, name, *system_class))
        return pl_string::delete_failed;
    if (type == PlObjectType::form) {
        // For a form "orders" this deletes "orders@1", "orders@2" and so on. With neither question
        // nor message the answer can only be deleted or failed, and the first failure ends the
        // loop without changing the form's own success. The reports go as gridforms, so the calls
        // do not come back into this loop.
        for (int part = 1;; ++part) {
            const std::string report = name + '@' + std::to_string(part);
            if (pl_delete_object_entries(context, {}, library, report, false, false, PlObjectType::gridform)
                != PlDeleteResult::deleted)
                break;
        }
    }
    return 0;
}

} // namespace

// Asks if confirm is set, deletes, then tells the frame. Without confirm the answer is never
// declined; without report a failure shows only in the result.
PlDeleteResult pl_delete_object_entries(SysPainterContext& context, HWND owner, std::string_view library,
    std::string_view name, bool confirm, bool report, PlObjectType type)
{
    // An empty name counts as deleted, with no question and no notice to the frame.
    if (name.empty())
        return PlDeleteResult::deleted;
    // The owner may be null, as it is for a form's reports; the caption is then empty.
    const std::string caption = owner ? GetWindowText(owner) : std::string();
    if (confirm
        && pl_message_box(context, owner, caption, pl_format(pl_load_string(pl_string::delete_question), {name}),
               MB_YESNO | MB_ICONQUESTION)
            != IDYES)
        return PlDeleteResult::declined;
    const int failure = delete_entries(context, std::string(library), std::string(name), type);
    if (failure != 0) {
        if (report)
            pl_message_box(context, owner, caption, pl_load_string(failure), MB_OK | MB_ICONEXCLAMATION);
        return PlDeleteResult::failed;
    }
    // Sent only once the entries are gone. For a form the notices of its reports come before its
    // own, since they are deleted inside delete_entries.
    pl_notify_frame(context, SysObjectNotice::Deleted, type, name, library);
    return PlDeleteResult::deleted;
}

namespace {

// Lives on the stack of PL_DELETEOBJECTDLG while the dialog runs; the dialog holds only a pointer
// to it.
struct DeleteState {
    SysPainterContext& context;
    // Already passed through shown_kind, so it is never form or application.
    PlObjectType type;
    // The kind's listed suffix, handed to the calls that fill the object list and show comments.
    std::string suffix;
};

// The kinds that the dialog tells apart; any other is a window.
PlObjectType shown_kind(PlObjectType type)
{
    using enum PlObjectType;
    for (const PlObjectType known : {gridform, function, menu, structure, user_object, report, query}) {
        if (type == known)
            return type;
    }
    return window;
}

// A file name typed without its folder is in the folder on show.
std::string dialog_library(HWND dialog)
{
    // An empty library stays empty instead of being made into a path.
    const std::string library = pl_common_dialog_library(dialog);
    return library.empty() ? library : full_path(library);
}

void on_init(HWND dialog, DeleteState& state)
{
    pl_init_dialog(state.context, dialog);
    SendDlgItemMessage(dialog, name_edit, EM_LIMITTEXT, pl_name_limit);
    SetWindowText(dialog, pl_load_string(pl_string::delete_prefix) + pl_kind_word(state.type));
    // OK deletes and leaves the dialog open, so this button is only the way out and there is
    // nothing for it to cancel.
    SetDlgItemText(dialog, IDCANCEL, "Close");
    show_dialog_item(dialog, file_dialog::type_label, false);
    pl_make_comments_read_only(dialog);
    show_dialog_item(dialog, file_dialog::type_combo, false);
    // A star means that the file name field still holds a pattern such as "*.kvl" and not a
    // library, so there are no objects to list yet.
    if (GetDlgItemText(dialog, file_dialog::name_edit).find('*') != std::string::npos)
        return;
    const std::string library = pl_common_dialog_library(dialog);
    pl_fill_object_list(dialog, library, std::nullopt, state.suffix, true, state.type);
    pl_show_selected_comments(dialog, library, state.suffix);
}

// OK deletes the object named, after the question, and keeps the dialog open for the next one.
void on_ok(HWND dialog, DeleteState& state)
{
    const std::string name(trim(GetDlgItemText(dialog, name_edit)));
    if (name.empty())
        return;
    const std::string library = dialog_library(dialog);
    if (pl_delete_object_entries(state.context, dialog, library, name, true, true, state.type)
        != PlDeleteResult::deleted)
        return;
    // Reached only after a deletion. The list is read again so that the deleted name leaves it;
    // after a refusal or a failure the list and the typed name stay as they were.
    pl_fill_object_list(dialog, library, std::nullopt, state.suffix, true, state.type);
    pl_show_selected_comments(dialog, library, state.suffix);
}

// True keeps the command from the common dialog, false lets it act on the command itself.
bool on_command(HWND dialog, DeleteState& state, int id, int code)
{
    switch (id) {
    case IDOK:
        // OK serves two purposes here: when it belongs to the common dialog it is passed on,
        // otherwise it deletes the named object.
        if (pl_ok_is_common_dialogs(dialog))
            return false;
        on_ok(dialog, state);
        return true;
    case common_help_button:
        pl_help(state.context, pl_string::help_select_object);
        return true;
    case object_list:
        pl_object_list_notify(dialog, code, state.suffix, [dialog] { return dialog_library(dialog); });
        return true;
    default:
        // An id that the library handler does not know gives no value, which becomes false and
        // leaves the command to the common dialog.
        return pl_library_files_command(dialog, id, code, state.suffix, state.type, true).value_or(false);
    }
}

} // namespace

LRESULT PL_DELETEOBJECTDLGTAMSKPROC(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        // As a hook of the common dialog this receives the OPENFILENAME in lParam, and the state
        // travels in its lCustData. The property must be set before pl_dialog_state can find the
        // state.
        SetProp(dialog, pl_state_property, from_lparam<OPENFILENAME>(lParam)->lCustData);
        on_init(dialog, *pl_dialog_state<DeleteState>(dialog));
        return true;
    }
    // Messages that arrive before WM_INITDIALOG find no state and are left to the default
    // handling.
    DeleteState* state = pl_dialog_state<DeleteState>(dialog);
    if (!state || message != WM_COMMAND)
        return false;
    return on_command(dialog, *state, static_cast<int>(wParam), HIWORD(lParam));
}

void PL_DELETEOBJECTDLG(SysPainterContext& context, PlObjectType type, HWND owner)
{
    // Done first, because the state, the suffix and the template's label must all be of the same
    // kind.
    type = shown_kind(type);
    DeleteState state{context, type, std::string(pl_object_kind(type).listed_suffix)};
    const PlLibraryStart start = pl_split_library(pl_get_default_library(context));
    const DialogTemplate dialog = pl_common_template(PlCommonPurpose::erase, pl_kind_label(type));
    // The request points at the state and the template, both locals that must outlive the call.
    // OFN_ENABLEHOOK and OFN_ENABLETEMPLATE make the common dialog use lpfnHook and lpTemplate;
    // without them it would be an ordinary file dialog that deletes nothing.
    OPENFILENAME request{.hwndOwner = owner,
        .lpstrFilter = {{"*.kvl", "*.kvl"}},
        .lpstrFile = start.file_name,
        .lpstrInitialDir = start.folder,
        .Flags = OFN_HIDEREADONLY | OFN_SHOWHELP | OFN_ENABLEHOOK | OFN_ENABLETEMPLATE,
        .lpstrDefExt = pl_load_string(pl_string::library_extension),
        .lCustData = to_lparam(&state),
        .lpfnHook = PL_DELETEOBJECTDLGTAMSKPROC,
        .lpTemplate = &dialog};
    // The answer is not needed: each deletion has already been done from the hook while the dialog
    // was open.
    pl_get_open_file_name(request);
    UpdateWindow(pl_frame_window(context));
}

} // namespace kv
