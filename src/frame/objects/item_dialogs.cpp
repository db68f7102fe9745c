// The dialogs for the functions and structures of an object in memory: choosing, creating or
// deleting one, and the name to save one under. They work on the object through the object manager,
// not on library entries.
#include "frame/objects/control_kit.h"
#include "frame/objects/environment.h"
#include "frame/objects/object_dialogs.h"
#include "frame/objects/object_kinds.h"
#include "frame/objects/object_list.h"
#include "frame/objects/object_strings.h"
#include "frame/objects/object_templates.h"
#include "objmgr/class_queries.h"
#include "objmgr/classes.h"
#include "objmgr/object_source.h"
#include "platform/controls/edit.h"
#include "platform/controls/list_box.h"
#include "platform/kernel/text.h"
#include "platform/user/control_messages.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"

namespace kv {

namespace {

using namespace pl_control;

// What an item code says, split in two: functions or structures, and whose. The flag steers the
// object manager calls and the messages, while owner serves the title only.
struct ItemKind {
    bool functions;
    PlObjectType owner; // whose kind word the title names
};

// For example menu_structures gives {false, menu}. Any code not listed is taken as the functions
// of a window.
ItemKind item_kind(PlObjectType code)
{
    using enum PlObjectType;
    switch (code) {
    case application_functions:
        return {true, application};
    case menu_functions:
        return {true, menu};
    case user_object_functions:
        return {true, user_object};
    case form_functions:
        return {true, form};
    case application_structures:
        return {false, application};
    case function_structures:
        return {false, function};
    case menu_structures:
        return {false, menu};
    case user_object_structures:
        return {false, user_object};
    case window_structures:
        return {false, window};
    default:
        return {true, window};
    }
}

// Shared by the open and the save dialog, and kept on the caller's stack while one of them runs.
// Opening answers through result, saving through saved.
struct ItemState {
    SysPainterContext& context;
    ItemKind kind;
    ObClassId object;
    // Kept in the object manager's order, because a place in it is also the index given to
    // OB_DELETE_FUNCTION. It is read once before the dialog opens; a deletion ends the dialog, so
    // the list is not used after it has gone stale.
    std::vector<ObClassEntry> items; // functions have no class of their own
    std::string proposed_name;
    PlItemSelection result;
    PlItemSaveSelection saved;
};

// Structures are classes within the object's group and bring their class ids. Functions come from
// the object itself by name, and get an empty class id so that both fit one list.
std::vector<ObClassEntry> items_of(SysPainterContext& context, const ItemKind& kind, ObClassId object)
{
    ObContext& objects = pl_object_manager(context);
    if (!kind.functions)
        return OB_GET_CLASSES_WITHIN_GROUP(objects, object.group, class_structure);
    std::vector<ObClassEntry> functions;
    for (std::string& name : OB_GET_FUNCTION_NAMES(objects, object))
        functions.push_back({std::move(name), {}});
    return functions;
}

// Joins prefix, item word, infix and owner word; for menu_structures these are the words for
// structure and menu.
std::string item_title(int prefix, const ItemKind& kind)
{
    return pl_load_string(prefix) + pl_kind_word(kind.functions ? PlObjectType::function : PlObjectType::structure)
        + pl_load_string(pl_string::in_infix) + pl_kind_word(kind.owner);
}

std::string item_label(const ItemKind& kind)
{
    return pl_kind_label(kind.functions ? PlObjectType::function : PlObjectType::structure);
}

// The list is sorted; each line keeps the item's place in the object manager's list.
void fill_items(HWND dialog, const ItemState& state)
{
    const HWND list = GetDlgItem(dialog, object_list);
    for (std::size_t index = 0; index < state.items.size(); ++index) {
        const int line = list_add(list, state.items[index].name);
        SendMessage(list, LB_SETITEMDATA, static_cast<WPARAM>(line), static_cast<LPARAM>(index));
    }
}

// The place of the first item of that name, whatever its case: "TOTAL" finds "total". It searches
// the items and not the list box, so a typed name works as well as a chosen one.
int find_item(const ItemState& state, std::string_view name)
{
    for (std::size_t index = 0; index < state.items.size(); ++index) {
        if (equals_ignoring_case(state.items[index].name, name))
            return static_cast<int>(index);
    }
    return not_found;
}

void on_list(HWND dialog, int code)
{
    const HWND list = GetDlgItem(dialog, object_list);
    const int selected = static_cast<int>(SendMessage(list, LB_GETCURSEL));
    // With nothing selected LB_GETCURSEL is negative, and the name field is left alone. A double
    // click needs no copying, as its first click has already changed the selection; the OK is
    // posted so that it runs after the list box has finished its notification.
    if (code == LBN_SELCHANGE && selected >= 0)
        SetDlgItemText(dialog, name_edit, list_text(list, selected));
    else if (code == LBN_DBLCLK)
        PostMessage(dialog, WM_COMMAND, IDOK, 0);
}

void init_common(HWND dialog, ItemState& state, int title_prefix)
{
    pl_init_dialog(state.context, dialog);
    SendDlgItemMessage(dialog, name_edit, EM_LIMITTEXT, pl_name_limit);
    SetWindowText(dialog, item_title(title_prefix, state.kind));
    fill_items(dialog, state);
}

void on_open_init(HWND dialog, ItemState& state)
{
    init_common(dialog, state, pl_string::select_prefix);
    // With nothing to open or delete, New becomes the default button. The styles change only how
    // the buttons look; DM_SETDEFID is what makes Enter press New.
    if (state.items.empty()) {
        SendDlgItemMessage(dialog, IDOK, BM_SETSTYLE, BS_PUSHBUTTON, true);
        SendDlgItemMessage(dialog, new_button, BM_SETSTYLE, BS_DEFPUSHBUTTON, true);
        SendMessage(dialog, DM_SETDEFID, new_button);
        enable_dialog_item(dialog, IDOK, false);
        enable_dialog_item(dialog, delete_button, false);
        SetFocus(GetDlgItem(dialog, new_button));
        return;
    }
    SendDlgItemMessage(dialog, object_list, LB_SETCURSEL, 0);
    SetDlgItemText(dialog, name_edit, list_text(GetDlgItem(dialog, object_list), 0));
    SetFocus(GetDlgItem(dialog, object_list));
}

// Serves both OK and Delete. The typed name decides, not the selected line, and an unknown name
// gets a message and leaves the dialog open with the name selected for retyping.
void on_open_chosen(HWND dialog, ItemState& state, bool deleting)
{
    const std::string name = GetDlgItemText(dialog, name_edit);
    const int index = find_item(state, name);
    const std::string title = pl_dialog_title(dialog);
    if (index == not_found) {
        const int message = state.kind.functions ? pl_string::function_not_found : pl_string::structure_not_found;
        pl_message_box(
            state.context, dialog, title, pl_format(pl_load_string(message), {name}), MB_OK | MB_ICONEXCLAMATION);
        pl_focus_selected(dialog, name_edit);
        return;
    }
    const ObClassEntry& item = state.items[static_cast<std::size_t>(index)];
    if (!deleting) {
        // The name is the item's own spelling, not the one typed, and index is its place in the
        // object manager's order.
        state.result = {item.name, PlItemStatus::chosen, item.class_id, index};
        EndDialog(dialog, 1);
        return;
    }
    // MB_DEFBUTTON2 makes No the default, so pressing Enter does not delete. Any answer but Yes
    // returns to the open dialog.
    const int question =
        state.kind.functions ? pl_string::delete_function_question : pl_string::delete_structure_question;
    if (pl_message_box(state.context, dialog, title, pl_format(pl_load_string(question), {item.name}),
            MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2)
        != IDYES)
        return;
    ObContext& objects = pl_object_manager(state.context);
    // A function has no class id and goes by its index, which holds only while items matches the
    // object manager's list. A structure goes by its class id.
    if (state.kind.functions)
        OB_DELETE_FUNCTION(objects, state.object, index);
    else
        OB_CLASS_DELETE(objects, item.class_id);
    // Only the status is set; the caller gets no name, class or index for a deleted item.
    state.result.status = PlItemStatus::deleted;
    EndDialog(dialog, 1);
}

void end_item(HWND dialog, ItemState& state, PlItemStatus status)
{
    state.result.status = status;
    EndDialog(dialog, 1);
}

} // namespace

LRESULT PL_OPENOBJECTITEMDLGPROC(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        SetProp(dialog, pl_state_property, lParam);
        on_open_init(dialog, *pl_dialog_state<ItemState>(dialog));
        // False because on_open_init has set the focus itself; true would let the dialog manager
        // move it to the default control.
        return false;
    }
    ItemState* state = pl_dialog_state<ItemState>(dialog);
    if (!state || message != WM_COMMAND)
        return false;
    const int code = HIWORD(lParam);
    switch (static_cast<int>(wParam)) {
    case IDOK:
        on_open_chosen(dialog, *state, false);
        break;
    case delete_button:
        on_open_chosen(dialog, *state, true);
        break;
    case IDCANCEL:
        end_item(dialog, *state, PlItemStatus::cancelled);
        break;
    case new_button:
        end_item(dialog, *state, PlItemStatus::new_item);
        break;
    case name_edit:
        // Any text enables both buttons. Whether such an item exists is found out only when one of
        // them is pressed.
        if (code == EN_CHANGE) {
            const bool named = !GetDlgItemText(dialog, name_edit).empty();
            enable_dialog_item(dialog, IDOK, named);
            enable_dialog_item(dialog, delete_button, named);
        }
        break;
    case object_list:
        on_list(dialog, code);
        break;
    case help_button:
        pl_help(state->context, pl_string::help_opening_item);
        break;
    }
    return true;
}

LRESULT PL_SAVEOBJECTITEMDLGPROC(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        SetProp(dialog, pl_state_property, lParam);
        ItemState& state = *pl_dialog_state<ItemState>(dialog);
        init_common(dialog, state, pl_string::save_prefix);
        SetDlgItemText(dialog, name_edit, state.proposed_name);
        // Without a proposed name OK starts disabled, and the change of text in the name field
        // then enables it.
        enable_dialog_item(dialog, IDOK, !state.proposed_name.empty());
        pl_focus_selected(dialog, name_edit);
        return false;
    }
    ItemState* state = pl_dialog_state<ItemState>(dialog);
    if (!state || message != WM_COMMAND)
        return false;
    const int code = HIWORD(lParam);
    switch (static_cast<int>(wParam)) {
    case IDOK: {
        std::string name = GetDlgItemText(dialog, name_edit);
        // A structure is a type of its own, which a function is not.
        const bool valid = state->kind.functions
            ? PL_VALIDATEOBJECTNAME(state->context, name, false)
            : static_cast<bool>(pl_check_object_name(state->context, PlObjectType::structure, name, std::nullopt));
        // A refused name keeps the dialog open and is selected for retyping; saved is written only
        // once a name has passed.
        if (!valid) {
            pl_message_box(state->context, dialog, pl_dialog_title(dialog),
                pl_format(pl_load_string(pl_string::invalid_name), {name}), MB_OK | MB_ICONEXCLAMATION);
            pl_focus_selected(dialog, name_edit);
            break;
        }
        state->saved = {name, PlSaveStatus::saved};
        EndDialog(dialog, 1);
        break;
    }
    case IDCANCEL:
        // Cancelling leaves saved as it was initialised, so the caller learns of it from those
        // starting values.
        EndDialog(dialog, 0);
        break;
    case name_edit:
        if (code == EN_CHANGE)
            enable_dialog_item(dialog, IDOK, !GetDlgItemText(dialog, name_edit).empty());
        break;
    case object_list:
        on_list(dialog, code);
        break;
    case help_button:
        pl_help(state->context, pl_string::help_saving_item);
        break;
    }
    return true;
}

PlItemSelection PL_OPENOBJECTITEMDLG(SysPainterContext& context, PlObjectType item_code, HWND owner, ObClassId object)
{
    const ItemKind kind = item_kind(item_code);
    // The items are collected before the dialog exists, since its initialisation already fills the
    // list from them.
    ItemState state{context, kind, object, items_of(context, kind, object)};
    pl_dialog_box_param(pl_item_template(true, item_label(kind)), owner, PL_OPENOBJECTITEMDLGPROC, to_lparam(&state));
    UpdateWindow(pl_frame_window(context));
    return state.result;
}

PlItemSaveSelection PL_SAVEOBJECTITEMDLG(SysPainterContext& context, PlObjectType item_code, HWND owner,
    std::optional<std::string_view> proposed_name, ObClassId object)
{
    const ItemKind kind = item_kind(item_code);
    ItemState state{context, kind, object, items_of(context, kind, object)};
    // No proposal and an empty one are the same from here on.
    state.proposed_name = proposed_name.value_or("");
    // The false picks the save form of the item template, where opening passes true.
    pl_dialog_box_param(pl_item_template(false, item_label(kind)), owner, PL_SAVEOBJECTITEMDLGPROC, to_lparam(&state));
    UpdateWindow(pl_frame_window(context));
    return state.saved;
}

} // namespace kv
