// The cancel dialog of a print. It is modeless, and lives on the messages that the print loop lets through.
#include "gf/window/print_progress.h"
#include "gf/window/control.h"

#include "platform/gdi/printer.h"
#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"
#include "platform/user/menu.h"
#include "platform/user/message_queue.h"

#include <fmt/core.h>

namespace kv {
namespace {

constexpr int page_text = 104;

// Here and not in the print, because the printer's abort procedure is given nothing to find it by.
HWND cancel_dialog;

} // namespace

GfPrintProgress::GfPrintProgress(const GfInstance& instance)
{
    if (is_unattended())
        return;
    using namespace dlg;
    const PrinterName printer = default_printer().value_or(PrinterName{});
    DialogTemplate dialog{fmt::format("Print: {} on {}", printer.device, printer.port),
        above_buttons(output(page_text).width(40).with(SS_CENTER), {cancel()})};
    dialog.style |= WS_VISIBLE;
    cancel_dialog =
        CreateDialogIndirectParam(dialog, top_level_window(instance.window), GFPRTABORTDLG, instance.window.value);
}

GfPrintProgress::~GfPrintProgress()
{
    DestroyWindow(std::exchange(cancel_dialog, {}));
}

bool GfPrintProgress::is_open()
{
    return IsWindow(cancel_dialog);
}

void GfPrintProgress::show_page(int64_t page, int64_t count) const
{
    SetDlgItemText(cancel_dialog, page_text, fmt::format("Preparing page {} of {}.", page, count));
}

bool GFPRTABORTPROC(HDC, int)
{
    MSG message;
    while (PeekMessage(message, {}, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            PostQuitMessage(message.wParam);
            return false;
        }
        if (!cancel_dialog || !IsDialogMessage(cancel_dialog, message)) {
            TranslateMessage(message);
            DispatchMessage(message);
        }
    }
    return true;
}

LRESULT GFPRTABORTDLG(HWND dialog, unsigned message, WPARAM, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        EnableMenuItem(GetSystemMenu(dialog, false), SC_CLOSE, MF_GRAYED);
        return true;
    case WM_COMMAND:
        SendMessage(HWND{LOWORD(dialog_parameter(dialog))}, GFM_CANCEL_PRINT);
        DestroyWindow(dialog);
        return true;
    }
    return false;
}

} // namespace kv
