// The function painter's use of the object dialogs.
#include "painters/script/routines/object_choices.h"

#include "frame/objects/object_dialogs.h"
#include "objmgr/class_queries.h"

namespace kv {
namespace {

// The item dialogs' code for the functions of the sheet's object.
PlObjectType function_items_of(PsSheet& sheet)
{
    // The class of the object decides whose functions the dialog lists. Anything but an
    // application, a window or a menu is treated as a user object.
    switch (OB_GET_SYSTEM_CLASS(*sheet.context->ob_context, sheet.object_class)) {
    case class_application:
        return PlObjectType::application_functions;
    case class_window:
        return PlObjectType::window_functions;
    case class_menu:
        return PlObjectType::menu_functions;
    default:
        return PlObjectType::user_object_functions;
    }
}

// Turns an empty text into none for the save dialogs. The view points into the text passed in,
// which must outlive the call; the sheet's own strings do.
std::optional<std::string_view> given(const std::string& text)
{
    return text.empty() ? std::nullopt : std::optional<std::string_view>(text);
}

} // namespace

// Brings the answers of two different dialogs into one form. A status that the switches do not
// name leaves the choice cancelled, its starting value.
PsFunctionChoice ps_choose_function_to_open(PsSheet& sheet)
{
    PsFunctionChoice choice;
    if (sheet.kind == PsPainterKind::function) {
        const PlObjectSelection chosen = PL_OPENOBJECTDLG(*sheet.context, PlObjectType::function, sheet.sheet);
        choice.name = chosen.name;
        choice.library = chosen.library;
        switch (chosen.status) {
        case PlSelectionStatus::chosen:
            choice.status = PsFunctionChoice::Status::chosen;
            break;
        case PlSelectionStatus::new_object:
            choice.status = PsFunctionChoice::Status::new_function;
            break;
        default:
            break;
        }
        return choice;
    }
    const PlItemSelection chosen =
        PL_OPENOBJECTITEMDLG(*sheet.context, function_items_of(sheet), sheet.sheet, sheet.object_class);
    choice.name = chosen.name;
    // Only an object's function is opened by index. For a global function it stays -1, and
    // ps_load_function finds the index by name and library.
    choice.function_index = chosen.index;
    switch (chosen.status) {
    case PlItemStatus::chosen:
        choice.status = PsFunctionChoice::Status::chosen;
        break;
    case PlItemStatus::new_item:
        choice.status = PsFunctionChoice::Status::new_function;
        break;
    case PlItemStatus::deleted:
        // A deletion picks no function but alters the object, which ps_open_function then marks as
        // changed.
        choice.status = PsFunctionChoice::Status::changed;
        break;
    default:
        break;
    }
    return choice;
}

PsFunctionChoice ps_choose_function_save(PsSheet& sheet, bool ask)
{
    PsFunctionChoice choice;
    if (sheet.kind == PsPainterKind::function) {
        const PlSaveSelection chosen = PL_SAVEOBJECTDLG(*sheet.context, PlObjectType::function, sheet.sheet,
            given(sheet.declaration.name), given(sheet.library), !ask);
        // An empty name or library in the answer keeps the sheet's own: with f_old in the sheet
        // and no name returned, the choice says f_old. Any status but saved comes back as
        // cancelled.
        if (chosen.status == PlSaveStatus::saved)
            choice = {PsFunctionChoice::Status::chosen, chosen.name.empty() ? sheet.declaration.name : chosen.name,
                chosen.library.empty() ? sheet.library : chosen.library, chosen.comments};
        return choice;
    }
    // An object's function has no library entry to check, so without asking the sheet's own values
    // are the answer.
    if (!ask)
        return {PsFunctionChoice::Status::chosen, sheet.declaration.name, sheet.library, sheet.comment};
    const PlItemSaveSelection chosen = PL_SAVEOBJECTITEMDLG(
        *sheet.context, function_items_of(sheet), sheet.sheet, given(sheet.declaration.name), sheet.object_class);
    // The item dialog supplies only a name, so library and comment are carried over from the
    // sheet.
    if (chosen.status == PlSaveStatus::saved)
        choice = {PsFunctionChoice::Status::chosen, chosen.name, sheet.library, sheet.comment};
    return choice;
}

void ps_show_open_error(PsSheet& sheet, std::string_view name, std::string_view library)
{
    PL_OPENOBJECTERROR(sheet.context, PlObjectType::function, sheet.sheet, name, library);
}

} // namespace kv
