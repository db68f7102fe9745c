// Paste SQL: the user picks the kind of statement, and the SQL painter, opened as this sheet's
// child painter through the frame's registry, builds it.
#include "painters/script/dialogs/object_dialogs.h"

#include "frame/messages.h"
#include "frame/painter_requests.h"
#include "frame/registry.h"
#include "frame/services.h"
#include "painters/kit/kit.h"
#include "painters/script/dialogs/icon_buttons.h"
#include "platform/user/control_messages.h"
#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"
#include "platform/user/input.h"
#include "platform/user/window.h"

#include <span>

namespace kv {
namespace {

// Asks for a statement kind in a modal box of picture buttons and opens the SQL painter for it.
// The tables below drive the whole flow: each id is a button's control id, the dialog's result and
// the mode handed to the painter, so an id must be unique within one dialog. The template comes in
// two forms, one for database administration and one for other sheets, and a single dialog
// procedure serves both. The child is linked to the sheet after it has opened.
struct StatementKind {
    int id; // the SQL painter's caller mode
    std::string_view caption;
};

constexpr StatementKind cursor_kinds[] = {
    {1000, " Declare "}, {1001, " Fetch "}, {1002, " Update "}, {1003, " Delete "}};
constexpr StatementKind plain_kinds[] = {
    {1004, " Select "}, {1005, " Insert "}, {1006, " Update "}, {1007, " Delete "}};
constexpr StatementKind procedure_kinds[] = {{1020, " Declare "}, {1021, " Fetch "}};
// Ids 1005 to 1007 also occur in plain_kinds, which is possible because the two tables are never
// put in the same template.
constexpr StatementKind database_kinds[] = {
    {1009, " Select "}, {1005, " Insert "}, {1006, " Update "}, {1007, " Delete "}};
constexpr int database_administration_mode = 1016;

DialogItem picture_buttons(std::span<const StatementKind> kinds)
{
    dlg::Items buttons;
    for (const StatementKind& kind : kinds)
        buttons.push_back(ps_icon_button(kind.id, 64, 48));
    return dlg::row(buttons);
}

DialogTemplate statement_kinds(bool database)
{
    using namespace dlg;
    if (database)
        return {"SQL Statement Type", with_buttons(picture_buttons(database_kinds), {cancel()})};
    return {"SQL Statement Type",
        with_buttons(
            column({group("Cursor", picture_buttons(cursor_kinds)), group("Non-Cursor", picture_buttons(plain_kinds)),
                group("Procedure", picture_buttons(procedure_kinds))}),
            {cancel()})};
}

LRESULT statement_kind_dialog(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        // Goes through all four tables whichever template is open; GetDlgItem gives null for a
        // button the dialog lacks, and that entry is skipped.
        for (const std::span<const StatementKind> kinds :
            {std::span<const StatementKind>(cursor_kinds), std::span<const StatementKind>(plain_kinds),
                std::span<const StatementKind>(procedure_kinds), std::span<const StatementKind>(database_kinds)})
            for (const StatementKind& kind : kinds)
                if (const HWND button = GetDlgItem(dialog, kind.id)) {
                    SetWindowText(button, kind.caption);
                    ps_icon_button_keys(button);
                }
        return 1;
    case WM_DRAWITEM:
        ps_draw_icon_button(*from_lparam<DRAWITEMSTRUCT>(lParam));
        return 1;
    case WM_COMMAND:
        // A single click just moves the focus. Enter arrives as IDOK, though no button has that
        // id, and takes the focused button: with the focus on 1005 the dialog ends with 1005.
        if (wParam == IDCANCEL)
            EndDialog(dialog, 0);
        else if (wParam == IDOK)
            EndDialog(dialog, GetDlgCtrlID(GetFocus()));
        else if (HIWORD(lParam) == BN_DOUBLECLICKED)
            EndDialog(dialog, static_cast<int>(wParam));
        return 1;
    }
    return 0;
}

} // namespace

bool ps_paste_sql(PsSheet& sheet)
{
    const bool database = sheet.kind == PsPainterKind::database_administration;
    const int mode = KVC_DIALOGBOXPARAM(statement_kinds(database), sheet.sheet, statement_kind_dialog, 0);
    // Cancel ends the dialog with 0, and a dialog that cannot be created gives -1; neither is a
    // mode.
    if (mode <= 0)
        return false;
    SYS_RESET_TOOLBAR(*sheet.context, sheet.sheet);
    PdvCreateRequest request;
    request.caller_kind = database ? database_administration_mode : 0;
    const LPARAM value = database ? 0 : sheet.object_class.group;
    const HWND child = SYS_OPEN_PAINTER(*sheet.context, "PDV_CREATE", sheet.sheet, mode, value, &request);
    sheet.child_painter = child;
    if (child)
        SendMessage(child, sysm_link, sheet.sheet.value);
    // True means that a kind was chosen; child_painter may still be null here.
    return true;
}

} // namespace kv
