// The Select dialog of the painting surface, for the object that a control refers to (the Gridform
// of a Gridform control, a user object placed as a control), from the library search path; and the
// message that says why an object could not be opened.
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
#include "objmgr/context.h"
#include "objmgr/migration.h"
#include "platform/controls/edit.h"
#include "platform/controls/list_box.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"

namespace kv {

namespace {

using namespace pl_control;

struct InObjectState {
    SysPainterContext& context;
    PlObjectType type;
    std::string suffix;
    std::string name_to_select;
    bool without_new = false;
    PlObjectSelection result;
};

PlObjectType listed_kind(PlObjectType type)
{
    if (type == PlObjectType::query_in_object)
        return PlObjectType::query_without_new;
    if (type == PlObjectType::user_object_in_object)
        return PlObjectType::user_object_for_window;
    return type;
}

// A Gridform control may be left without an object.
bool may_be_empty(PlObjectType type)
{
    return type == PlObjectType::gridform_for_user_object || type == PlObjectType::gridform_for_window;
}

// The first library of the search path that holds the name, else the default library.
std::string library_to_show(HWND dialog, InObjectState& state)
{
    const HWND libraries = GetDlgItem(dialog, library_list);
    if (!state.name_to_select.empty()) {
        const int count = static_cast<int>(SendMessage(libraries, LB_GETCOUNT));
        for (int index = 0; index < count; ++index) {
            const std::string library = list_text(libraries, index);
            if (pl_fill_object_list(dialog, library, state.name_to_select, state.suffix, true, state.type)) {
                SendMessage(libraries, LB_SETCURSEL, static_cast<WPARAM>(index));
                SetDlgItemText(dialog, library_edit, library);
                return library;
            }
        }
    }
    const std::string library = pl_fill_library_list(state.context, dialog, pl_get_default_library(state.context));
    pl_fill_object_list(dialog, library, std::nullopt, state.suffix, true, state.type);
    return library;
}

void on_init(HWND dialog, InObjectState& state)
{
    pl_init_dialog(state.context, dialog);
    SendDlgItemMessage(dialog, name_edit, EM_LIMITTEXT, pl_name_limit);
    SetWindowText(dialog, pl_load_string(pl_string::select_prefix) + pl_kind_word(state.type));
    if (state.type == PlObjectType::query_without_new || state.without_new)
        enable_dialog_item(dialog, new_button, false);
    pl_make_comments_read_only(dialog);
    pl_fill_library_list(state.context, dialog, {});
    pl_show_selected_comments(dialog, library_to_show(dialog, state), state.suffix);
}

void end_with(HWND dialog, InObjectState& state, PlSelectionStatus status)
{
    state.result.status = status;
    if (status == PlSelectionStatus::chosen) {
        state.result.name = GetDlgItemText(dialog, name_edit);
        state.result.library = GetDlgItemText(dialog, library_edit);
    }
    EndDialog(dialog, 1);
}

void on_command(HWND dialog, InObjectState& state, int id, int code)
{
    switch (id) {
    case IDOK:
        end_with(dialog, state, PlSelectionStatus::chosen);
        break;
    case IDCANCEL:
        end_with(dialog, state, PlSelectionStatus::cancelled);
        break;
    case new_button:
        end_with(dialog, state, PlSelectionStatus::new_object);
        break;
    case name_edit:
        if (code == EN_CHANGE && !may_be_empty(state.type))
            enable_dialog_item(dialog, IDOK, !GetDlgItemText(dialog, name_edit).empty());
        break;
    case library_list:
        pl_library_list_notify(dialog, code, state.suffix, state.type);
        break;
    case object_list:
        pl_object_list_notify(dialog, code, state.suffix, [dialog] { return GetDlgItemText(dialog, library_edit); });
        break;
    case browse_button:
        if (pl_browse_into_fields(state.context, state.type, dialog))
            end_with(dialog, state, PlSelectionStatus::chosen);
        break;
    case help_button:
        pl_help(state.context, pl_string::help_select_object);
        break;
    }
}

} // namespace

LRESULT PL_OPENOBJECTINOBJECTDLGPROC(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        SetProp(dialog, pl_state_property, lParam);
        on_init(dialog, *pl_dialog_state<InObjectState>(dialog));
        return true;
    }
    InObjectState* state = pl_dialog_state<InObjectState>(dialog);
    if (!state || message != WM_COMMAND)
        return false;
    on_command(dialog, *state, static_cast<int>(wParam), HIWORD(lParam));
    return true;
}

PlObjectSelection PL_OPENOBJECTINOBJECTDLG(SysPainterContext& context, PlObjectType type, HWND owner,
    std::optional<std::string_view> name, std::optional<std::string_view>, bool without_new)
{
    type = listed_kind(type);
    InObjectState state{context, type, std::string(pl_object_kind(type).listed_suffix), std::string(name.value_or(""))};
    state.without_new = without_new;
    pl_dialog_box_param(pl_own_template(PlOwnPurpose::open_in_object, pl_kind_label(type)), owner,
        PL_OPENOBJECTINOBJECTDLGPROC, to_lparam(&state));
    UpdateWindow(owner);
    PlObjectSelection result = state.result;
    if (result.status == PlSelectionStatus::chosen && type != PlObjectType::query_without_new)
        pl_set_default_library(context, result.library);
    return result;
}

namespace {

struct OpenErrorKind {
    PlObjectType type;
    std::string_view suffix;
};

std::string_view error_suffix(PlObjectType type)
{
    using enum PlObjectType;
    constexpr OpenErrorKind kinds[] = {
        {application, ".apl"}, {function, ".fun"}, {menu, ".men"}, {structure, ".str"}, {user_object, ".udo"}};
    for (const auto& kind : kinds) {
        if (kind.type == type)
            return kind.suffix;
    }
    return ".win";
}

PlObjectType error_kind(PlObjectType type)
{
    using enum PlObjectType;
    for (const PlObjectType known : {application, function, menu, structure, user_object, form}) {
        if (type == known)
            return type;
    }
    return window;
}

// The entry of the object, compiled or source, whose stored bytes no longer match their checksum.
std::optional<std::string> damaged_entry(std::string_view library, std::string_view name, std::string_view suffix)
{
    LibraryHandle handle = LMI_OPEN_LIBRARY(library, LibraryMode::read);
    if (!handle)
        return std::nullopt;
    const std::string source = std::string(name) + ".sr" + std::string(suffix.substr(suffix.size() - 1));
    for (const std::string& entry : {std::string(name) + std::string(suffix), source}) {
        Bytes contents;
        if (lmi_load_entry(*handle, entry, contents) == LmiResult::not_a_library)
            return entry;
    }
    return std::nullopt;
}

} // namespace

void PL_OPENOBJECTERROR(
    SysPainterContext* context, PlObjectType type, HWND owner, std::string_view name, std::string_view library)
{
    if (!context || name.empty() || library.empty())
        return;
    type = error_kind(type);
    ObContext& objects = pl_object_manager(*context);
    bool found = false;
    const bool current = OB_IS_VERS2_OBJ(objects, library, std::string(name) + std::string(error_suffix(type)), &found);
    int cause = pl_string::open_failure_causes;
    if (found && !current) {
        cause = objects.search_status == ObIoStatus::TypesOnly ? pl_string::must_be_regenerated
                                                               : pl_string::must_be_migrated;
    }
    std::string reason = pl_load_string(cause);
    if (const auto damaged = damaged_entry(library, name, error_suffix(type)))
        reason = pl_format(pl_load_string(pl_string::entry_damaged), {*damaged, std::string(library)});
    const std::string word = pl_kind_word(type);
    const std::string text = pl_format(pl_load_string(pl_string::open_failed), {word, name, reason});
    pl_withdraw_open_notice(context);
    pl_message_box(*context, owner, pl_load_string(pl_string::select_prefix) + word, text, MB_OK | MB_ICONEXCLAMATION);
}

} // namespace kv
