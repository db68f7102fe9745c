// The procedure that the kit puts in front of a dialog's own, and the calls that start such dialogs.
#include "painters/kit/kit.h"
#include "platform/gdi/draw.h"
#include "platform/user/paint.h"
#include "platform/user/system.h"

#include <utility>

namespace kv {
namespace {

struct CallerProcedure {
    DLGPROC procedure;
};

// Set just before a dialog is made and taken by its first message, so nested dialogs each get their own.
DLGPROC pending_procedure = nullptr;

DLGPROC caller_procedure(HWND dialog)
{
    auto caller = window_record<CallerProcedure>(dialog);
    if (!caller) {
        caller = std::make_shared<CallerProcedure>(CallerProcedure{std::exchange(pending_procedure, nullptr)});
        set_window_record(dialog, caller);
    }
    return caller->procedure;
}

LRESULT kvc_erase_dialog_background(HWND dialog, HDC dc)
{
    FillRect(dc, GetClientRect(dialog), GetSysColorBrush(COLOR_BTNFACE));
    KVC_DIALOGPAINT(dialog, false);
    SetWindowLong(dialog, DWL_MSGRESULT, true);
    return true;
}

// The kit's own procedure in the hook field is what an earlier call left there, and counts as no hook.
template <typename Request>
Request& hooked(Request& request, uint32_t hook_flag)
{
    const bool has_hook = (request.Flags & hook_flag) && request.lpfnHook != KVC_DIALOGBOXPROC;
    pending_procedure = has_hook ? request.lpfnHook : nullptr;
    request.lpfnHook = KVC_DIALOGBOXPROC;
    request.Flags |= hook_flag;
    return request;
}

} // namespace

LRESULT KVC_DIALOGBOXPROC(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
{
    const DLGPROC caller = caller_procedure(dialog);
    HBRUSH brush;
    switch (message) {
    case WM_INITDIALOG:
        KVC_DIALOGSUBCLASS(dialog);
        break;
    case WM_ERASEBKGND:
        return kvc_erase_dialog_background(dialog, HDC{wParam});
    case WM_PAINT:
        // Erasing comes first, or it would wipe the frames again.
        GetUpdateRect(dialog, nullptr, true);
        KVC_DIALOGPAINT(dialog, true);
        break;
    case WM_CTLCOLOR:
        brush = KVC_DIALOGCTLCOLOR(dialog, HDC{wParam}, HIWORD(lParam), HWND{LOWORD(lParam)});
        break;
    }
    const LRESULT answer = caller ? caller(dialog, message, wParam, lParam) : 0;
    return brush ? brush.value : answer;
}

int KVC_DIALOGBOX(HINSTANCE module, const ResourceId& id, HWND owner, DLGPROC procedure)
{
    return KVC_DIALOGBOXPARAM(module, id, owner, procedure, 0);
}

int KVC_DIALOGBOXPARAM(HINSTANCE module, const ResourceId& id, HWND owner, DLGPROC procedure, LPARAM parameter)
{
    pending_procedure = procedure;
    return DialogBoxParam(module, id, owner, KVC_DIALOGBOXPROC, parameter);
}

int KVC_DIALOGBOXPARAM(const DialogTemplate& dialog, HWND owner, DLGPROC procedure, LPARAM parameter)
{
    pending_procedure = procedure;
    return DialogBoxIndirectParam(dialog, owner, KVC_DIALOGBOXPROC, parameter);
}

bool KVC_CHOOSECOLOR(CHOOSECOLOR& request)
{
    return ChooseColor(request);
}

bool KVC_CHOOSEFONT(CHOOSEFONT& request)
{
    return ChooseFont(hooked(request, CF_ENABLEHOOK));
}

bool KVC_GETOPENFILENAME(OPENFILENAME& request)
{
    return GetOpenFileName(hooked(request, OFN_ENABLEHOOK));
}

bool KVC_GETSAVEFILENAME(OPENFILENAME& request)
{
    return GetSaveFileName(hooked(request, OFN_ENABLEHOOK));
}

} // namespace kv
