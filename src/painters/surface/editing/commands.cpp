// The command dispatcher of a painter sheet.

#include "painters/surface/editing/commands.h"

#include "painters/surface/editing/arrange.h"
#include "painters/surface/editing/menus.h"
#include "painters/surface/editing/selection.h"
#include "painters/surface/editing/services.h"
#include "painters/surface/editing/stacking.h"
#include "painters/surface/editing/status_window.h"
#include "painters/surface/editing/tab_order.h"
#include "painters/surface/editing/tools.h"
#include "painters/surface/frame_calls.h"
#include "painters/surface/style_services.h"
#include "painters/surface/surface_geometry.h"

#include "platform/controls/edit.h"
#include "platform/kernel/text.h"
#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "platform/user/message_box.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"

#include <algorithm>

namespace kv {
namespace {

// Carries out the commands sent to a painter sheet. kvws_sheet_command finishes pending painting,
// lets dispatch act, and then drops the popup menu of the last right click. dispatch tries the
// groups in a fixed order: tools, arranging, the two sets of style button ids, toolbar placement,
// then single commands. What is left goes to the style service if is_style_command knows its id,
// and is otherwise ignored. Style buttons, wherever the command came from, are pressed through
// press_style_button.
constexpr std::string_view style_commands_missing = "The style commands are not available in this painter.";

bool is_tool(int command)
{
    // Ruled out before the lookup, so these two are not taken as tools even if kvws_tool_kind
    // knows them, and go on through the rest of dispatch.
    if (command == kvws_tool_external_user_object || command == kvws_tool_vbx_user_object)
        return false;
    return command == kvws_tool_select || kvws_tool_kind(command) != nullptr || command == 1738 || command == 1742
        || command == 1430;
}

bool is_arrange(int command)
{
    // The six alignment ids run without a break from 5560 to 5565; the spacing and size ids have
    // gaps before them and are tested one by one.
    return (command >= kvws_arrange_align_left && command <= kvws_arrange_align_bottom)
        || command == kvws_arrange_space_horizontally || command == kvws_arrange_space_vertically
        || command == kvws_arrange_same_height || command == kvws_arrange_same_width;
}

bool is_toolbar_placement(int command)
{
    // These ids fall between the ranges of is_style_command, such as 5135 to 5136 and 5139, so no
    // command belongs to both groups. A new id must keep them apart.
    return command == 5137 || command == 5138 || command == 5145 || command == 5147 || command == 5148;
}

// The commands that the style dialogs, popups and bars carry out (the ranges of the sheet's menus).
bool is_style_command(int command)
{
    static constexpr std::pair<int, int> ranges[] = {
        {600, 602},
        {650, 650},
        {3000, 3000},
        {3032, 3032},
        {5016, 5016},
        {5026, 5034},
        {5038, 5038},
        {5041, 5042},
        {5045, 5045},
        {5052, 5052},
        {5055, 5069},
        {5075, 5079},
        {5082, 5107},
        {5110, 5110},
        {5117, 5129},
        {5135, 5136},
        {5139, 5139},
        {5143, 5144},
        {5150, 5151},
        {5156, 5164},
        {5166, 5178},
        {5180, 5182},
        {5185, 5190},
        {5192, 5195},
        {5198, 5198},
        {5201, 5201},
        {5225, 5234},
        {5240, 5245},
        {5260, 5265},
        {5270, 5278},
        {5300, 5313},
        {5321, 5424},
        {5540, 5546},
    };
    // Both ends belong to a range, and a single id is written twice: 5110 matches {5110, 5110},
    // while 5109 matches nothing and dispatch drops it.
    for (const auto& [low, high] : ranges) {
        if (command >= low && command <= high)
            return true;
    }
    return false;
}

// Without a button of its own on the painter, the press goes straight to the bar's handling.
void press_style_button(KvwsSheet& sheet, int index)
{
    // An index outside the button table is ignored here, so callers may pass a computed one. With
    // no button window, the index is turned back into its command: index 2 becomes kvws_cmd_bold +
    // 2.
    if (index < 0 || index >= kvws_style_button_count)
        return;
    if (sheet.style_buttons[index])
        SendMessage(sheet.style_buttons[index], WM_LBUTTONDOWN);
    else if (auto& style = kvws_style_services().command)
        style(sheet, kvws_cmd_bold + index, {}, 0);
}

// which is 0 for the text box, 1 for the face box and 2 for the size box. They are taken from the
// painter or from the frame, depending on where the bar is placed; the result can be null.
HWND text_bar_control(const KvwsSheet& sheet, int which)
{
    const bool on_painter = sheet.style_bar_placement == KvwsBarPlacement::Painter;
    const HWND own[] = {sheet.text_box, sheet.face_box, sheet.size_box};
    return on_painter ? own[which] : sheet.frame_style_controls[which];
}

// Typing over a placeholder text replaces it; any other text is typed on at its end.
void focus_text_box(KvwsSheet& sheet)
{
    const HWND boxes[] = {sheet.text_box, sheet.frame_style_controls[0]};
    // Does nothing unless at least one of the two text boxes is visible, so the focus never goes
    // to a hidden bar from here.
    if (std::ranges::none_of(boxes, [](HWND box) { return box && IsWindowVisible(box); }))
        return;
    const std::string text = sheet.text_box ? GetWindowText(sheet.text_box) : std::string();
    const int length = static_cast<int>(text.size());
    // For "none" the selection runs from 0 to 4 and the first key replaces it; for "Total" it is 5
    // to 5, a caret behind the last letter. Both boxes get the same range, though the text is read
    // from the painter's own box.
    const bool placeholder = equals_ignoring_case(text, "none");
    for (const HWND box : boxes)
        if (box)
            edit_select(box, placeholder ? 0 : length, length);
    if (const HWND box = text_bar_control(sheet, 0))
        SetFocus(box);
}

// Ctrl+A in the text box, or in the edit field of the size box, selects what is typed there, as in any
// edit field; on the surface it selects every control.
bool select_typed_text(const KvwsSheet& sheet)
{
    const HWND focus = GetFocus();
    if (!focus)
        return false;
    // The face box, 1, is left out, so with the focus there the command selects the controls.
    for (const int which : {0, 2}) {
        const HWND box = text_bar_control(sheet, which);
        // The focus may be on the box itself or on an edit field inside it, as in a combo box,
        // hence the IsChild test. The message goes to the focused window, with start 0 and end -1
        // packed together to mean the whole text.
        if (box && (focus == box || IsChild(box, focus))) {
            SendMessage(focus, EM_SETSEL, 0, MAKELONG(0, -1));
            return true;
        }
    }
    return false;
}

// The kinds open_script passes over when it looks for a control whose script to open; a group box
// counts among them although it has a window.
bool is_shape(const KvwsControl& control)
{
    switch (control.system_class()) {
    case class_group_box:
    case class_line:
    case class_oval:
    case class_rectangle:
    case class_round_rectangle:
        return true;
    default:
        return false;
    }
}

void open_script(KvwsSheet& sheet)
{
    ObClassId target;
    // The main object's script opens when nothing is selected, and also whenever the main object
    // is a standard visual one, whatever is selected.
    if (sheet.selection.empty() || sheet.main_object.has(kvws_object_standard_visual)) {
        target = sheet.main_object.class_id;
    } else {
        const KvwsControl* current = sheet.edit.current_control;
        // The control last right-clicked or double-clicked wins only while it is still selected,
        // since the selection may have changed since then. Otherwise the first selected control
        // that is no shape is taken. With only shapes selected the target stays none and no script
        // opens, but the tool button is still released.
        if (current && kvws_is_selected(sheet, *current) && !is_shape(*current)) {
            target = current->class_id;
        } else {
            for (const KvwsControl* control : sheet.selection) {
                if (!is_shape(*control)) {
                    target = control->class_id;
                    break;
                }
            }
        }
    }
    if (!target.is_none())
        KVWS_SCRIPTINVOKE(sheet, target);
    kvws_release_tool_button(sheet);
}

void run_style_dialogs(KvwsSheet& sheet)
{
    // Walks a copy, so a dialog that changes the selection cannot disturb the loop.
    const std::vector<KvwsControl*> selected = sheet.selection;
    for (KvwsControl* control : selected) {
        if (control->has(kvws_holds_drawn_objects))
            continue;
        const int answer = kvws_run_style_dialog(sheet, *control);
        // Cancel ends the whole series, not just this dialog: with three controls selected,
        // canceling the second means the third is not asked about. What the first dialog did
        // stays.
        if (answer == IDCANCEL)
            return;
        if (answer == kvws_style_dialog_script) {
            KVWS_SCRIPTINVOKE(sheet, control->class_id);
            return;
        }
    }
}

void open_control_popup(KvwsSheet& sheet)
{
    if (sheet.selection.empty())
        return;
    KvwsControl& control = *sheet.selection.front();
    // Goes through the right-click handler with the first selected control and a point derived
    // from its box, so the keyboard or menu command gives the same popup as the mouse.
    kvws_right_mouse(sheet, &control, shown_popup_point(sheet.surface, kvws_control_rect(sheet, control)));
}

void drop_popup(KvwsSheet& sheet)
{
    if (!sheet.edit.popup_menu)
        return;
    sheet.edit.pending_popup_command = -1;
    // The field is emptied before the menu is destroyed, so the state never holds a dead handle
    // and a second call returns at the top.
    DestroyMenu(std::exchange(sheet.edit.popup_menu, {}));
}

void dispatch(KvwsSheet& sheet, int command, HWND sender, int code)
{
    if (is_tool(command)) {
        sheet.current_tool = command;
        // The bars draw the tool's button down, as a click on it does, when the menu or a key chose it.
        if (command != kvws_tool_select)
            kvws_press_tool_button(sheet, command);
        return;
    }
    if (is_arrange(command)) {
        kvws_align_selection(sheet, command);
        return;
    }
    if (command >= 610 && command <= 622) {
        // The frame's style buttons stand two ids apart; the odd ones and 616 have no twin.
        static constexpr int twins[] = {0, -1, 1, -1, 2, -1, -1, -1, 3, -1, 4, -1, 5};
        // The table has one entry for each id from 610 to 622: 614 gives entry 4 and so button 2,
        // while 616 gives -1. An id without a twin presses nothing but still ends here.
        if (const int twin = twins[command - 610]; twin >= 0)
            press_style_button(sheet, twin);
        return;
    }
    if (command >= kvws_cmd_bold && command <= kvws_cmd_align_right_text) {
        // While the Tab key is down the command counts as handled but presses no button.
        if (!kvws_key_down(VK_TAB))
            press_style_button(sheet, command - kvws_cmd_bold);
        return;
    }
    if (is_toolbar_placement(command)) {
        kvws_set_toolbar_placement(sheet, command);
        return;
    }
    switch (command) {
    // The two delete commands differ only in the flag passed on.
    case kvws_cmd_delete:
        kvws_delete_selection(sheet, true);
        return;
    case kvws_cmd_delete_item:
        kvws_delete_selection(sheet, false);
        return;
    case kvws_cmd_script:
    case kvws_cmd_script_with_scripts:
        open_script(sheet);
        return;
    case kvws_cmd_close:
        // Posted, not sent, so the sheet closes only after this command has returned;
        // kvws_sheet_command still uses the sheet to drop the popup.
        PostMessage(sheet.sheet_window, WM_CLOSE);
        return;
    case kvws_cmd_duplicate:
        kvws_duplicate_selection(sheet);
        return;
    case kvws_cmd_select_all:
        if (!select_typed_text(sheet))
            kvws_select_in_rect(sheet, nullptr);
        return;
    case kvws_cmd_focus_size_box:
        SetFocus(text_bar_control(sheet, 2));
        return;
    case kvws_cmd_focus_face_box:
        SetFocus(text_bar_control(sheet, 1));
        return;
    case kvws_cmd_focus_text_box:
        focus_text_box(sheet);
        return;
    case kvws_cmd_focus_surface:
        SetFocus(sheet.surface);
        return;
    case kvws_cmd_preview:
        // Each control keeps the procedure it had before design mode, so the preview finds it there.
        return;
    case kvws_cmd_control_style:
        open_control_popup(sheet);
        return;
    case kvws_cmd_tab_order:
        kvws_toggle_tab_order(sheet);
        return;
    case kvws_cmd_show_invisibles:
        kvws_toggle_invisibles(sheet);
        return;
    case kvws_cmd_bring_to_front:
        kvws_bring_selection_to_front(sheet);
        return;
    case kvws_cmd_send_to_back:
        kvws_send_to_back(sheet);
        return;
    case kvws_cmd_control_status:
        kvws_status_window_switch(sheet, false);
        return;
    case kvws_cmd_name:
        run_style_dialogs(sheet);
        return;
    case kvws_cmd_object_position:
        PostMessage(sheet.main_window, WM_COMMAND, kvws_cmd_window_position);
        return;
    case kvws_cmd_center:
        press_style_button(sheet, kvws_button_center);
        return;
    case kvws_cmd_right:
        press_style_button(sheet, kvws_button_right);
        return;
    case kvws_cmd_left:
        press_style_button(sheet, kvws_button_left);
        return;
    default:
        break;
    }
    // Ids that nobody claimed end here without a message.
    if (!is_style_command(command))
        return;
    // Without a style handler the user is told so only for code 0, which menu items carry.
    // Notifications from controls usually have another code and would otherwise bring up the box
    // again and again.
    if (auto& style = kvws_style_services().command)
        style(sheet, command, sender, code);
    else if (code == 0)
        kvws_sheet_message_box(sheet, sheet.main_window, style_commands_missing, MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

void kvws_sheet_command(KvwsSheet& sheet, int command, HWND control, int code)
{
    // Finishes painting that is still due while the controls are as they were, before the command
    // changes them.
    if (sheet.surface)
        UpdateWindow(sheet.surface);
    dispatch(sheet, command, control, code);
    drop_popup(sheet);
}

} // namespace kv
