/*
 * Holds the program's one arguments dialog callback, which registration stores and each request
 * calls with its own arguments, showing a warning box while the slot is empty.
 */
#include "painters/gridform/source/arguments_dialog.h"

#include "platform/user/message_box.h"

namespace kv {
namespace {

// Set once at start-up, before any sheet opens.
DavArgumentsDialog& registered()
{
    // Built on first use, so a registration during start-up cannot run ahead of its construction.
    static DavArgumentsDialog dialog;
    return dialog;
}

} // namespace

void dav_register_arguments_dialog(DavArgumentsDialog dialog)
{
    registered() = std::move(dialog);
}

std::optional<DbiArgumentList> dav_arguments_dialog(
    HWND owner, const DbiArgumentList* current, std::string_view caption)
{
    if (!registered()) {
        MessageBox(owner, "The retrieval arguments dialog is not part of this installation.", caption,
            MB_OK | MB_ICONEXCLAMATION);
        return std::nullopt;
    }
    return registered()(owner, current, caption);
}

} // namespace kv
