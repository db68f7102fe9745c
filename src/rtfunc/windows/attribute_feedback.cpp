/*
 * Stores the present state of a live window twice, in its control record and in the fields of its
 * object. For place and size the record takes pixels and the fields take units, so both are
 * written together to stay in step. The radio group function differs: it changes the buttons on
 * the screen and writes neither store.
 */
#include "rtfunc/windows/attribute_feedback.h"

#include "platform/user/control_messages.h"
#include "platform/user/dialog.h"
#include "platform/user/window.h"

namespace kv {
namespace {

// Windows, controls and the MDI client number these fields alike.
using Placed = sys::draggablecontrol;

// These shift only the size given to the fields; the record keeps the true one. A list box of 100
// by 50 pixels is converted as 98 by 56.
constexpr int list_box_right_correction = -2;
constexpr int list_box_bottom_correction = 6;

} // namespace

void fn_update_position_attributes(const FnEntry& entry)
{
    const HWND window = entry.window();
    // A child is placed relative to its parent, any other window on the screen.
    const RECT place = window_style(window) & WS_CHILD ? window_rect_in_parent(window) : GetWindowRect(window);
    entry.record->x = place.left;
    entry.record->y = place.top;
    entry.fields().set_number(Placed::X, x_to_units(place.left));
    entry.fields().set_number(Placed::Y, y_to_units(place.top));
}

void fn_update_size_attributes(const FnEntry& entry)
{
    RECT place = GetWindowRect(entry.window());
    entry.record->width = place.width();
    entry.record->height = place.height();
    if (entry.system_class() == class_list_box) {
        place.right += list_box_right_correction;
        place.bottom += list_box_bottom_correction;
    }
    // Each edge is converted before subtracting, so rounding can make this differ from a converted
    // pixel width.
    entry.fields().set_number(Placed::Width, x_to_units(place.right) - x_to_units(place.left));
    entry.fields().set_number(Placed::Height, y_to_units(place.bottom) - y_to_units(place.top));
}

void fn_update_visible_attribute(const FnEntry& entry, bool shown)
{
    entry.record->set_style(WS_VISIBLE, shown);
    entry.fields().set_number(Placed::Visible, shown);
}

void fn_set_check_attribute(const FnEntry& button, int state)
{
    const bool is_check_box = button.system_class() == class_check_box;
    // An indeterminate check box counts as checked too; a radio button gets no third state.
    const FnCheckData data{state != BST_UNCHECKED, is_check_box && state == BST_INDETERMINATE};
    button.record->data<FnCheckData>() = data;
    button.fields().set_number(is_check_box ? sys::checkbox::Checked : sys::radiobutton::Checked, data.checked);
    if (is_check_box)
        button.fields().set_number(sys::checkbox::ThirdState, data.third_state);
}

void fn_set_text_attribute(const FnEntry& control, std::string text)
{
    control.record->text = text;
    control.fields().set_text(sys::statictext::Text, std::move(text));
}

bool fn_check_radio_group(const FnControlRecord& radio_button)
{
    const FnRadioGroup& group = radio_button.radio_group;
    if (group.first_id == not_found || group.last_id == not_found)
        return false;
    CheckRadioButton(GetParent(radio_button.window), group.first_id, group.last_id, GetDlgCtrlID(radio_button.window));
    return true;
}

} // namespace kv
