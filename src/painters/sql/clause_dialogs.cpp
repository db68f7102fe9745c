// Leads each clause command to its dialog. A dialog that this installation does not have says so.
#include "painters/sql/dialog_entries.h"

#include "painters/sql/painter.h"
#include "platform/user/menu.h"
#include "platform/user/message_box.h"

namespace kv {

PdvDialogAnswer pdv_run_clause_dialog(PdvPainterRecord& painter, int command)
{
    std::string name = GetMenuString(SYS_GET_SHEET_MENU(*painter.context, painter.sheet), command, MF_BYCOMMAND);
    std::erase(name, '&');
    while (name.ends_with('.'))
        name.pop_back();
    if (name.empty())
        name = "This dialog";
    pdv_message_box(painter, 0, MB_OK | MB_ICONEXCLAMATION, name + " is not available in this version.");
    return PdvDialogAnswer::unchanged;
}

} // namespace kv
