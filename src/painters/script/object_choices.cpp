// The function painter's use of the object dialogs.
#include "painters/script/object_choices.h"

#include "frame/objects/object_dialogs.h"
#include "objmgr/class_queries.h"
#include "painters/script/strings.h"
#include "platform/user/message_box.h"

namespace kv {
namespace {

// Answers which function a sheet is to open and under what name and library it is to be saved. A
// sheet of the function painter asks through the PL_ dialogs, whose results are translated into a
// PsFunctionChoice. given() passes an empty text on as no value, so that a dialog can tell an
// unset name from a set one; the view points into its argument, which must outlive it.
std::optional<std::string_view> given(const std::string& text)
{
    return text.empty() ? std::nullopt : std::optional<std::string_view>(text);
}

} // namespace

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
        // Any other result leaves the status at its default. Name and library are copied all the
        // same, so callers have to go by the status.
        default:
            break;
        }
        return choice;
    }
    // The dialog of an object's functions is not part of the environment yet.
    ps_message_box(sheet, MB_ICONEXCLAMATION, ps_text_unavailable, {"The dialog of an object's functions"});
    return choice;
}

PsFunctionChoice ps_choose_function_save(PsSheet& sheet, bool ask)
{
    PsFunctionChoice choice;
    if (sheet.kind == PsPainterKind::function) {
        const PlSaveSelection chosen = PL_SAVEOBJECTDLG(*sheet.context, PlObjectType::function, sheet.sheet,
            given(sheet.declaration.name), given(sheet.library), !ask);
        // An empty name or library in the answer stands for the one the sheet already has. Unless
        // the dialog reports a save, the choice stays as constructed.
        if (chosen.status == PlSaveStatus::saved)
            choice = {PsFunctionChoice::Status::chosen, chosen.name.empty() ? sheet.declaration.name : chosen.name,
                chosen.library.empty() ? sheet.library : chosen.library, chosen.comments};
        return choice;
    }
    // Without a question the sheet's present name, library and comment count as chosen.
    if (!ask)
        return {PsFunctionChoice::Status::chosen, sheet.declaration.name, sheet.library, sheet.comment};
    ps_message_box(sheet, MB_ICONEXCLAMATION, ps_text_unavailable, {"The dialog of an object's functions"});
    return choice;
}

void ps_show_open_error(PsSheet& sheet, std::string_view name, std::string_view library)
{
    PL_OPENOBJECTERROR(sheet.context, PlObjectType::function, sheet.sheet, name, library);
}

} // namespace kv
