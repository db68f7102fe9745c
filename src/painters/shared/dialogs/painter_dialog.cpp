#include "painters/shared/dialogs/painter_dialog.h"

#include "painters/kit/kit.h"
#include "platform/user/input.h"

namespace kv {

void PainterDialog::show(int id, bool shown) const
{
    KVC_SHOWWINDOW(item(id), shown ? SW_SHOW : SW_HIDE);
}

int PainterDialog::run(const DialogTemplate& dialog, HWND owner)
{
    WaitCursor hourglass;
    return KVC_DIALOGBOXPARAM(dialog, owner, procedure, to_lparam(this));
}

LRESULT PainterDialog::procedure(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
{
    auto* handler = from_lparam<PainterDialog>(dialog_parameter(dialog));
    if (!handler)
        return false;
    handler->window_ = dialog;
    return handler->on_message(message, wParam, lParam);
}

LRESULT PainterDialog::on_message(unsigned message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        on_init();
        return !IsChild(window_, GetFocus());
    }
    if (message != WM_COMMAND)
        return false;
    if (wParam != IDOK && wParam != IDCANCEL)
        on_command(static_cast<int>(wParam), static_cast<int16_t>(HIWORD(lParam)));
    else if (wParam == IDOK ? on_ok() : on_cancel())
        EndDialog(window_, wParam == IDOK);
    return true;
}

} // namespace kv
