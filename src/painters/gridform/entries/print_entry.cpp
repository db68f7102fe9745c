/*
 * Prints a library entry on a printer context supplied by the requester, without a visible
 * painter. The entry is loaded into a model and shown on a hidden design surface, from which the
 * listing code prints. Cancelling works through window lifetime: the abort dialog destroys itself,
 * and printing asks whether the requester's cancel window still exists.
 */
#include "painters/gridform/entries/print_entry.h"

#include "painters/gridform/definition_loader.h"
#include "painters/gridform/entries/definition_listing.h"
#include "painters/gridform/library_entries.h"
#include "painters/gridform/surface/design_view.h"
#include "platform/gdi/dc.h"
#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"
#include "platform/user/menu.h"
#include "platform/user/window.h"
#include "shared/date_time.h"

namespace kv {
namespace {

// Any command destroys the dialog, without a look at which control sent it. It is modeless, so
// DestroyWindow is used, not EndDialog. Close is greyed, which leaves the button as the way out.
LRESULT abort_procedure(HWND dialog, unsigned message, WPARAM, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        EnableMenuItem(GetSystemMenu(dialog, false), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
        return 1;
    case WM_COMMAND:
        DestroyWindow(dialog);
        return 1;
    default:
        return 0;
    }
}

} // namespace

HWND dav_create_abort_dialog(HWND owner, std::string_view caption)
{
    using namespace dlg;
    const DialogTemplate dialog{std::string(caption),
        above_buttons(label("Printing current definition."), {default_button(IDCANCEL, "Cancel")})};
    const HWND window = CreateDialogIndirectParam(dialog, owner, abort_procedure);
    if (window)
        ShowWindow(window, SW_SHOW);
    return window;
}

int DAV_PRINTLIBRARYENTRY(SysPainterContext& context, const DavPrintEntryRequest& request)
{
    std::string entry = request.entry;
    // Whatever follows the first point is dropped, so "orders.x" is opened and printed as
    // "orders".
    if (const std::size_t point = entry.find('.'); point != std::string::npos)
        entry.resize(point);
    const DavObjectName name{request.library, entry};
    const GfHandle compiled = dav_open_compiled(name, false, {context.frame, "Gridform", context.ob_context.get(), {}});
    if (!compiled)
        return 0;
    DavGridformModel model = dav_load_definition(*compiled);
    const HWND surface = gfd_create(context.frame, 0, RECT{0, 0, 0, 0});
    ShowWindow(surface, SW_HIDE);
    DavDesignView view;
    dav_show_model(view, surface, model);
    // No cancel window means the job cannot be cancelled; one that is already gone means it was,
    // and nothing is printed.
    if (!request.cancel || IsWindow(request.cancel)) {
        DavPrintJob job{.printer = request.printer};
        job.object = entry;
        job.library = request.library;
        const DateAndTimeText now = SHR_DATETIME_NOW_TEXT();
        job.date = now.date;
        job.time = now.time;
        const HWND cancel = request.cancel;
        job.cancelled = [cancel] { return cancel && !IsWindow(cancel); };
        // MM_TEXT makes one logical unit one device pixel. The context belongs to the requester,
        // so its former mapping mode is put back.
        const int mode = SetMapMode(request.printer, MM_TEXT);
        dav_print_definition(job, surface, model);
        SetMapMode(request.printer, mode);
    }
    DestroyWindow(surface);
    return 1;
}

HWND dav_print_entry_point(HWND caller, int, LPARAM, const void* request, SysPainterContext& context)
{
    const auto* printing = static_cast<const DavPrintEntryRequest*>(request);
    if (!printing)
        return {};
    // Success is told by a window that is not null, hence the frame stands in when there is no
    // caller.
    return DAV_PRINTLIBRARYENTRY(context, *printing) ? (caller ? caller : context.frame) : HWND{};
}

} // namespace kv
