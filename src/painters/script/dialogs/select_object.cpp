// Select Object: switches an event-script sheet to another control or menu item of its object. The
// sheet keeps telling its caller of changes, whichever of the object's parts it shows.
#include "painters/script/dialogs/object_dialogs.h"

#include "objmgr/class_queries.h"
#include "objmgr/classes.h"
#include "objmgr/group_table.h"
#include "objmgr/value_queries.h"
#include "painters/kit/kit.h"
#include "painters/script/commands.h"
#include "painters/script/editor/error_list.h"
#include "painters/script/menu_items.h"
#include "painters/script/routines/event_scripts.h"
#include "painters/script/sheet_host.h"
#include "platform/controls/list_box.h"
#include "platform/kernel/text.h"
#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"
#include "platform/user/system.h"
#include "platform/user/window.h"

namespace kv {
namespace {

// Lists the other parts of the object that a sheet is editing and moves the sheet to the one
// chosen. The sheet's pointer travels as the dialog's parameter and is kept as a window property
// for later messages. The list's text is the sole link between filling and choosing, so whatever
// is added to a name for display has to be taken off again before the name is looked up in the
// sheet's group. The script is committed before the dialog opens and again at the choice.
constexpr int id_objects = 106;
constexpr ObTypeWord class_draw_object = 16445; // every control of a window descends from it

// An inherited part is shown with the ancestor of the class that contains it: cb_ok inside a
// descendant of w_base becomes "w_base::cb_ok". An ancestor's name is cut at its first backtick;
// one without a backtick is kept whole.
std::string item_text(ObContext& context, ObClassId id, const std::string& name)
{
    if (!OB_IS_CLASS_INHERITED(context, id))
        return name;
    std::string ancestor = OB_CLASS_NAME(context, OB_GET_PARENT_CLASS(context, OB_GET_WITHIN_CLASS(context, id)));
    return ancestor.substr(0, ancestor.find('`')) + "::" + name;
}

// True for one character followed by one digit, so "w1" passes and "w10" does not. The cast is
// needed because isdigit is undefined for negative char values.
bool is_default_name(std::string_view name)
{
    return name.size() == 2 && std::isdigit(static_cast<unsigned char>(name[1]));
}

void add_menu_items(ObContext& context, HWND list, ObClassId menu, const std::string& current)
{
    for (const PsMenuItem& item : ps_menu_items(context, menu)) {
        // Separator lines have names that start with "m_-" and are left out, as is the item
        // already shown.
        const bool separator = lstrcmpi(std::string_view(item.name).substr(0, 3), "m_-") == 0;
        if (lstrcmpi(item.name, current) != 0 && !separator)
            list_add(list, item_text(context, item.id, item.name));
    }
}

void fill(HWND dialog, PsSheet& sheet)
{
    ObContext& context = *sheet.context->ob_context;
    const HWND list = GetDlgItem(dialog, id_objects);
    const std::string current = OB_CLASS_NAME(context, sheet.object_class);
    const std::string group_name = OB_GET_GROUP_NAME(context, sheet.object_class.group);
    // The class that bears the group's own name is the object itself; its controls or menu items
    // fill the list.
    const ObClassId main = OB_CLASS_REFERENCE(context, sheet.object_class.group, group_name);
    if (sheet.kind == PsPainterKind::menu_scripts) {
        add_menu_items(context, list, main, current);
    } else {
        for (const ObClassField& field : OB_GET_FIELDS_OF_CLASS(context, main, class_draw_object)) {
            const ObTypeWord system_class = OB_GET_SYSTEM_CLASS(context, field.type);
            // Skips fields without a system class, group boxes, and the control whose script the
            // sheet already shows.
            if (system_class == no_type || system_class == class_group_box || lstrcmpi(field.name, current) == 0)
                continue;
            list_add(list, item_text(context, field.type, field.name));
        }
        // The object itself is offered too, unless it is the part on show. This applies to sheets
        // other than menu scripts.
        if (lstrcmpi(group_name, current) != 0)
            list_add(list, is_default_name(group_name) ? std::string("(Untitled)") : group_name);
    }
    SendMessage(list, LB_SETCURSEL, 0);
    // With no other part to go to, Select stays disabled.
    EnableWindow(GetDlgItem(dialog, IDOK), SendMessage(list, LB_GETCOUNT) > 0);
}

// Switches the sheet to the chosen part; false while the dialog stays. The script in the editor is stored first
// under the part that it was written for, as it may have changed while the dialog opened; when it fails to compile
// the sheet stays on that part with its errors, and the dialog closes.
bool choose(HWND dialog, PsSheet& sheet)
{
    if (!ps_commit_if_modified(sheet))
        return true;
    const HWND list = GetDlgItem(dialog, id_objects);
    const LRESULT chosen = SendMessage(list, LB_GETCURSEL);
    if (chosen < 0) {
        MessageBeep();
        return false;
    }
    ObContext& context = *sheet.context->ob_context;
    std::string name = list_text(list, static_cast<int>(chosen));
    // Undoes the display forms made by fill. "(Untitled)" stands for the object, whose real name
    // comes from the group; "w_base::cb_ok" has its colons at 6, so the name starts at 8 and is
    // "cb_ok".
    if (name.starts_with('('))
        name = OB_GET_GROUP_NAME(context, sheet.object_class.group);
    else if (const std::size_t colons = name.find("::"); colons != std::string::npos)
        name = name.substr(colons + 2);
    const ObClassId id = OB_CLASS_REFERENCE(context, sheet.object_class.group, name);
    if (id.is_none()) {
        MessageBeep();
        return false;
    }
    // The target changes first, since the menus and the event list are then rebuilt for the new
    // part; the event is selected last, once the list has been refilled.
    ps_set_target(sheet, id);
    if (const HMENU menu = ps_sheet_menu(*sheet.context, sheet.sheet))
        ps_build_menus(sheet, menu);
    ps_fill_event_list(sheet);
    ps_select_event(sheet, sheet.event_index);
    return true;
}

LRESULT select_object_dialog(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        KVC_PROPSET(dialog, lParam);
        fill(dialog, *from_lparam<PsSheet>(lParam));
        SYS_INIT_DIALOG(from_lparam<PsSheet>(lParam)->context, dialog);
        return 1;
    case WM_COMMAND: {
        PsSheet& sheet = *from_lparam<PsSheet>(KVC_PROPGET(dialog));
        const bool double_click = wParam == id_objects && HIWORD(lParam) == LBN_DBLCLK;
        // When choose answers false, neither branch ends the dialog, and the user can pick again.
        if ((wParam == IDOK || double_click) && choose(dialog, sheet))
            EndDialog(dialog, 1);
        else if (wParam == IDCANCEL)
            EndDialog(dialog, 0);
        return 1;
    }
    // The last message a window gets, so no later one can need the property.
    case WM_NCDESTROY:
        KVC_PROPRELEASE(dialog, message);
        return 0;
    }
    return 0;
}

} // namespace

void ps_select_object(PsSheet& sheet)
{
    // A script that does not commit keeps the dialog from opening at all.
    if (!ps_commit_if_modified(sheet))
        return;
    ps_hide_errors(sheet);
    using namespace dlg;
    // LBS_SORT makes an item's index differ from the order of adding, which is why choose reads
    // the text back. LBS_NOTIFY is needed for the double click to be reported.
    const DialogTemplate dialog{"Select Object",
        with_buttons(captioned("&Objects:", list(id_objects).with(LBS_SORT | LBS_NOTIFY).width(30).lines(10)),
            {default_button(IDOK, "&Select"), cancel()})};
    KVC_DIALOGBOXPARAM(dialog, sheet.sheet, select_object_dialog, to_lparam(&sheet));
}

} // namespace kv
