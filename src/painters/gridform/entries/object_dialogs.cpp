/*
 * Links the painter to the environment's open and save dialogs, with the painter's mode deciding
 * which kind of object they handle. Opening only turns the dialog's answer into a choice and a
 * name. Saving runs in a fixed order: settle the target, write the definition, notify the
 * environment, then take over the name and retitle the sheet.
 */
#include "painters/gridform/entries/object_dialogs.h"

#include "frame/context.h"
#include "frame/objects/object_dialogs.h"
#include "painters/gridform/library_entries.h"
#include "platform/user/window.h"

namespace kv {
namespace {

PlObjectType object_type(const DavPainterContext& context)
{
    return context.mode == DavPainterMode::report ? PlObjectType::report : PlObjectType::gridform;
}

} // namespace

DavOpenChoice dav_open_dialog(DavPainterContext& context, SysPainterContext& environment, DavObjectName& chosen)
{
    const PlObjectSelection selection = PL_OPENOBJECTDLG(environment, object_type(context), context.painter_window);
    switch (selection.status) {
    case PlSelectionStatus::chosen:
        chosen = {selection.library, selection.name};
        return DavOpenChoice::open;
    case PlSelectionStatus::new_object:
        return DavOpenChoice::new_object;
    default:
        return DavOpenChoice::cancelled;
    }
}

bool dav_save(DavPainterContext& context, SysPainterContext& environment, bool save_as)
{
    const bool asks = save_as || context.untitled();
    // The current entry is proposed even for Save As, but the library goes along only when no name
    // is asked for. An object without a name proposes neither.
    const std::optional<std::string> proposal =
        context.object_name ? std::optional<std::string>(context.object_name->entry) : std::nullopt;
    const std::optional<std::string> library =
        !asks && context.object_name ? std::optional<std::string>(context.object_name->library) : std::nullopt;
    const PlSaveSelection selection =
        PL_SAVEOBJECTDLG(environment, object_type(context), context.painter_window, proposal, library, !asks);
    if (selection.status != PlSaveStatus::saved)
        return false;
    const DavObjectName target{selection.library, selection.name};
    const DavSaveRequest request{.owner = context.painter_window,
        .caption = context.caption(),
        .object_manager = environment.ob_context.get(),
        .comment = selection.comments};
    // The name, save target and title change only after this write succeeds, so a cancelled dialog
    // or a failed save leaves the painter on its former object.
    if (!dav_save_definition(context.model, target, request))
        return false;
    pl_notify_saved(environment, object_type(context), selection);
    context.object_name = target;
    context.save_target = target;
    dav_set_title(context);
    return true;
}

void dav_set_title(const DavPainterContext& context)
{
    if (context.painter_window)
        SetWindowText(context.painter_window, dav_sheet_title(context));
}

} // namespace kv
