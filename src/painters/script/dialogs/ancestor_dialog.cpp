// Display Ancestor Script: the same event's script in each ancestor of the object, nearest first,
// read-only, to read or copy what an extending or overriding script inherits.
#include "painters/script/dialogs/object_dialogs.h"

#include "objmgr/classes.h"
#include "objmgr/global_search.h"
#include "objmgr/object_source.h"
#include "objmgr/script_index.h"
#include "painters/kit/kit.h"
#include "painters/script/editor/script_editor.h"
#include "painters/script/routines/event_scripts.h"
#include "painters/script/strings.h"
#include "platform/controls/edit.h"
#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "platform/user/window.h"

#include <fmt/format.h>

namespace kv {
namespace {

enum : int {
    id_title = 100,
    id_view = 101,
    id_ancestor = 102,
    id_descendant = 103,
    id_select_all = 104,
    id_copy = 105,
    id_view_changed = 106
};

// Lives on the stack of ps_show_ancestor_dialog for as long as the modal dialog runs; the window
// property holds a bare pointer to it. `shown` indexes `ancestors` and stays -1 until show runs
// for the first time.
struct AncestorDialog {
    PsSheet* sheet = nullptr;
    std::vector<ObClassId> ancestors; // nearest first
    int shown = -1;
};

struct ViewSubclass {
    WNDPROC original = nullptr;
};

// Usable once WM_INITDIALOG has put the pointer in the dialog's property, since the result is
// dereferenced without a test.
AncestorDialog& data_of(HWND dialog)
{
    return *from_lparam<AncestorDialog>(KVC_PROPGET(dialog));
}

// Copy is enabled when the view's selection is not empty: a caret at 5 to 5 disables it, 5 to 9
// enables it.
void update_copy(HWND dialog)
{
    const EditSelection selection = edit_selection(GetDlgItem(dialog, id_view));
    EnableWindow(GetDlgItem(dialog, id_copy), selection.start != selection.end);
}

// Within an object the first accent in the name becomes "::", so "w_main`cb_ok" reads
// "w_main::cb_ok". Otherwise an inherited class also names its parent, as in "w_child inherited
// from w_base".
std::string class_text(PsSheet& sheet, ObClassId id)
{
    ObContext& context = *sheet.context->ob_context;
    std::string name = OB_CLASS_NAME(context, id);
    if (sheet.inheritance & ps_within_object) {
        if (const std::size_t accent = name.find('`'); accent != std::string::npos)
            name.replace(accent, 1, "::");
        return name;
    }
    if (OB_IS_CLASS_INHERITED(context, id))
        return fmt::format("{} inherited from {}", name, OB_CLASS_NAME(context, OB_GET_PARENT_CLASS(context, id)));
    return name;
}

// `position` must be a valid index into `ancestors`; the callers check it, this method does not.
void show(HWND dialog, AncestorDialog& data, int position)
{
    PsSheet& sheet = *data.sheet;
    ObContext& context = *sheet.context->ob_context;
    data.shown = position;
    const ObClassId id = data.ancestors[position];
    SetDlgItemText(dialog, id_title,
        fmt::format("{} for {}", ps_event_name(context, id, sheet.event_index), class_text(sheet, id)));
    PsEventTarget target = ps_event_target(sheet);
    target.ancestor = OB_CLASS_NAME(context, OB_GET_PARENT_CLASS(context, id));
    // A class that is neither inherited itself nor from a user class has its parent's name cleared
    // again, so ps_script_body gets an empty ancestor for it.
    if (!OB_IS_CLASS_INHERITED(context, id) && !OB_IS_INH_FROM_USER_CLASS(context, id))
        target.ancestor.clear();
    const std::string stored = OB_GET_ROUTINE_SRC(context, id, sheet.event_index);
    const HWND view = GetDlgItem(dialog, id_view);
    SetWindowText(view, ps_script_body(stored, target).text);
    // The focus moves to the view before the buttons are enabled or disabled. The button just
    // pressed may be one that gets disabled, and a disabled window that keeps the focus would
    // leave the keyboard without a target.
    SetFocus(view);
    EnableWindow(GetDlgItem(dialog, id_copy), false);
    // With three ancestors, position 0 enables Ancestor alone, position 1 enables both buttons,
    // and position 2 enables Descendant alone.
    EnableWindow(GetDlgItem(dialog, id_descendant), position > 0);
    EnableWindow(GetDlgItem(dialog, id_ancestor), position + 1 < static_cast<int>(data.ancestors.size()));
}

LRESULT view_procedure(HWND view, unsigned message, WPARAM wParam, LPARAM lParam)
{
    // In on_init, subclass_window installs this procedure before set_window_record stores its
    // result, so a message that arrives between the two finds no record and gets the default
    // handling.
    const auto subclass = window_record<ViewSubclass>(view);
    if (!subclass)
        return DefWindowProc(view, message, wParam, lParam);
    switch (message) {
    // Swallows typed characters, including control characters such as Ctrl+C that arrive as
    // WM_CHAR; copying goes through the Copy button.
    case WM_CHAR:
        return 0;
    case WM_KEYUP:
    case WM_LBUTTONUP: {
        // The edit handles the key or mouse release first, so that the selection is settled when
        // the dialog, told by the synchronous message below, reads it in update_copy.
        const LRESULT answer = CallWindowProc(subclass->original, view, message, wParam, lParam);
        SendMessage(GetParent(view), WM_COMMAND, id_view_changed);
        return answer;
    }
    case WM_DESTROY:
        // Takes the sheet's editor font out of the edit before the window goes; the destroy
        // message itself then still reaches the original procedure.
        CallWindowProc(subclass->original, view, WM_SETFONT, 0, 0);
        break;
    }
    return CallWindowProc(subclass->original, view, message, wParam, lParam);
}

void on_init(HWND dialog, AncestorDialog& data)
{
    PsSheet& sheet = *data.sheet;
    ObContext& context = *sheet.context->ob_context;
    const HWND view = GetDlgItem(dialog, id_view);
    set_window_record(view, std::make_shared<ViewSubclass>(ViewSubclass{subclass_window(view, view_procedure)}));
    SendMessage(view, WM_SETFONT, sheet.editor_font.value);
    // Edit tab stops are measured in quarters of an average character width, hence the factor: the
    // default of 3 gives 12 units, or three characters. One stop passed with a count of 1 repeats
    // across the line.
    const int tab_stop = SYS_PROFILE_GET_INT(sheet.context, "script", "TabWidth", 3) * 4;
    SendMessage(view, EM_SETTABSTOPS, 1, to_lparam(&tab_stop));
    // Starts at the parent, so the object's own script is not listed, and ends at the first class
    // that is none, nameless or a system class.
    for (ObClassId at = OB_GET_PARENT_CLASS(context, sheet.object_class); !at.is_none();
        at = OB_GET_PARENT_CLASS(context, at)) {
        const std::string name = OB_CLASS_NAME(context, at);
        if (name.empty() || OB_IS_A_SYSTEM_CLASS(context, name))
            break;
        // An ancestor that does not know the event is left out, but the walk goes on past it to
        // the classes above.
        if (OB_IS_VALID_EVENT_INDEX(context, at, sheet.event_index))
            data.ancestors.push_back(at);
    }
    // Must end here, because show would index an empty vector. `shown` stays -1, which the range
    // tests in ancestor_dialog also withstand: -1 + 1 < 0 is false.
    if (data.ancestors.empty()) {
        ps_message_box(sheet, MB_ICONHAND, ps_text_no_ancestor_script);
        EndDialog(dialog, 0);
        return;
    }
    show(dialog, data, 0);
    SYS_INIT_DIALOG(sheet.context, dialog);
}

LRESULT ancestor_dialog(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        KVC_PROPSET(dialog, lParam);
        on_init(dialog, *from_lparam<AncestorDialog>(lParam));
        // Answering 0 tells the dialog manager to leave the focus where show put it, in the view.
        return 0;
    case WM_COMMAND: {
        AncestorDialog& data = data_of(dialog);
        switch (wParam) {
        case id_ancestor:
            if (data.shown + 1 < static_cast<int>(data.ancestors.size()))
                show(dialog, data, data.shown + 1);
            break;
        case id_descendant:
            if (data.shown > 0)
                show(dialog, data, data.shown - 1);
            break;
        case id_select_all:
            // The end lies beyond any text, so the whole script is selected. This change comes
            // from code, not from a key or mouse release in the view, so update_copy has to be
            // called here.
            edit_select(GetDlgItem(dialog, id_view), 0, INT32_MAX);
            SetFocus(GetDlgItem(dialog, id_view));
            update_copy(dialog);
            break;
        case id_copy:
            // Copies while the view still exists, then closes the dialog; its caller does not use
            // the result.
            SendDlgItemMessage(dialog, id_view, WM_COPY);
            EndDialog(dialog, 1);
            break;
        case id_view_changed:
            update_copy(dialog);
            break;
        case IDCANCEL:
            EndDialog(dialog, 0);
            break;
        }
        return 1;
    }
    case WM_NCDESTROY:
        KVC_PROPRELEASE(dialog, message);
        return 0;
    }
    return 0;
}

} // namespace

void ps_show_ancestor_dialog(PsSheet& sheet)
{
    using namespace dlg;
    const DialogTemplate dialog{"Display Ancestor Script",
        with_buttons(
            column({output(id_title).width(50),
                text_area(id_view).with(ES_READONLY | ES_AUTOHSCROLL | ES_NOHIDESEL | WS_HSCROLL).width(60).lines(14)}),
            {button(id_ancestor, "&Ancestor"), button(id_descendant, "&Descendant"),
                button(id_select_all, "&Select All"), button(id_copy, "&Copy"), cancel()})};
    // ES_NOHIDESEL in the template above keeps the selection visible while a button has the focus.
    // The data may live on the stack because the call below is modal.
    AncestorDialog data{&sheet, {}, -1};
    KVC_DIALOGBOXPARAM(dialog, sheet.sheet, ancestor_dialog, to_lparam(&data));
}

} // namespace kv
