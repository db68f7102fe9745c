// The Inherit From dialog: an object of the same kind, from a library of the search path, to be the
// ancestor of a new one. What is typed is taken as it stands, since the painter then looks it up.
#include "frame/objects/control_kit.h"
#include "frame/objects/environment.h"
#include "frame/objects/library_helpers.h"
#include "frame/objects/object_dialogs.h"
#include "frame/objects/object_kinds.h"
#include "frame/objects/object_list.h"
#include "frame/objects/object_strings.h"
#include "frame/objects/object_templates.h"
#include "platform/controls/edit.h"
#include "platform/controls/list_box.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"

namespace kv {

namespace {

using namespace pl_control;

// Lives on the stack of pl_inherit_dialog; the dialog reaches it through a window property. Only
// result goes back to the caller.
struct InheritState {
    SysPainterContext& context;
    PlObjectType type;
    std::string suffix;
    // Set up from the nested flag and told of activation and of cancelling.
    PlNesting nesting;
    PlObjectSelection result;
};

// Menus and user objects inherit from their own kind; everything else is a window.
PlObjectType ancestor_kind(PlObjectType type)
{
    return type == PlObjectType::menu || type == PlObjectType::user_object ? type : PlObjectType::window;
}

void on_init(HWND dialog, InheritState& state)
{
    pl_init_dialog(state.context, dialog);
    SendDlgItemMessage(dialog, name_edit, EM_LIMITTEXT, pl_name_limit);
    SetWindowText(dialog, pl_load_string(pl_string::inherit_prefix) + pl_kind_word(state.type));
    pl_make_comments_read_only(dialog);
    // The library list comes first, because it answers with the library whose objects are then
    // listed.
    const std::string library = pl_fill_library_list(state.context, dialog, pl_get_default_library(state.context));
    pl_fill_object_list(dialog, library, std::nullopt, state.suffix, true, state.type);
    pl_show_selected_comments(dialog, library, state.suffix);
}

// The one way out of the dialog. The fields are read before EndDialog, and only for an ancestor;
// any other status tells the nesting of the cancel and leaves name and library unset. The dialog's
// own result is 1 either way, so the status is what tells the outcomes apart.
void end_with(HWND dialog, InheritState& state, PlSelectionStatus status)
{
    state.result.status = status;
    if (status == PlSelectionStatus::ancestor) {
        state.result.name = GetDlgItemText(dialog, name_edit);
        state.result.library = GetDlgItemText(dialog, library_edit);
    } else {
        state.nesting.on_cancel(dialog);
    }
    EndDialog(dialog, 1);
}

void on_command(HWND dialog, InheritState& state, int id, int code)
{
    switch (id) {
    case IDOK:
        end_with(dialog, state, PlSelectionStatus::ancestor);
        break;
    case IDCANCEL:
        end_with(dialog, state, PlSelectionStatus::cancelled);
        break;
    case name_edit:
    case library_edit:
        if (code == EN_CHANGE)
            enable_dialog_item(dialog, IDOK, !GetDlgItemText(dialog, id).empty());
        break;
    case library_list:
        pl_library_list_notify(dialog, code, state.suffix, state.type);
        break;
    case object_list:
        // The library is read from its field when the callback runs, so it is the one typed or
        // chosen by then.
        pl_object_list_notify(dialog, code, state.suffix, [dialog] { return GetDlgItemText(dialog, library_edit); });
        break;
    case browse_button:
        // A successful browse has put its choice into the two fields, so ending as an ancestor
        // reads it from there just as OK does. When nothing is chosen the dialog stays open.
        if (pl_browse_ancestor_into_fields(state.context, state.type, dialog))
            end_with(dialog, state, PlSelectionStatus::ancestor);
        break;
    case help_button:
        pl_help(state.context, pl_string::help_inheriting);
        break;
    }
}

} // namespace

LRESULT PL_INHERITDLGPROC(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        // Here lParam is the state itself, not a request that carries it as in the Delete dialog.
        SetProp(dialog, pl_state_property, lParam);
        on_init(dialog, *pl_dialog_state<InheritState>(dialog));
        return true;
    }
    InheritState* state = pl_dialog_state<InheritState>(dialog);
    if (!state)
        return false;
    // The nesting only looks on: the message still gets false below, so the default activation
    // handling goes ahead.
    if (message == WM_ACTIVATE)
        state->nesting.on_activate(dialog, wParam);
    if (message != WM_COMMAND)
        return false;
    on_command(dialog, *state, static_cast<int>(wParam), HIWORD(lParam));
    return true;
}

PlObjectSelection pl_inherit_dialog(SysPainterContext& context, PlObjectType type, HWND owner, bool nested)
{
    // Converted before the state is built, so the list, title and template agree. A form, for
    // example, is offered windows as ancestors.
    type = ancestor_kind(type);
    InheritState state{context, type, std::string(pl_object_kind(type).listed_suffix), {nested}};
    pl_dialog_box_param(
        pl_own_template(PlOwnPurpose::inherit, pl_kind_label(type)), owner, PL_INHERITDLGPROC, to_lparam(&state));
    // Repaints the frame at once where the dialog covered it.
    UpdateWindow(pl_frame_window(context));
    return state.result;
}

// The dialog as opened on its own, not from within another one.
PlObjectSelection PL_INHERITOBJECTDLG(SysPainterContext& context, PlObjectType type, HWND owner)
{
    return pl_inherit_dialog(context, type, owner, false);
}

} // namespace kv
