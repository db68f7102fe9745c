// Dialogs that this version of the painter does not have yet. Each tells the user so and changes nothing.
#include "painters/sql/dialogs/dialogs.h"
#include "platform/user/message_box.h"

#include <string>

namespace kv {

namespace {

void tell_unbuilt(HWND owner, std::string_view dialog)
{
    MessageBox(owner, "The " + std::string(dialog) + " dialog is not available in this version.", "SQL Painter",
        MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

bool pdv_column_aliases_dialog(HWND owner, PdvDialogScope&)
{
    tell_unbuilt(owner, "Modify Column Aliases");
    return false;
}

} // namespace kv
