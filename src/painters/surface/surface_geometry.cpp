// Where the controls on a surface lie.

#include "painters/surface/surface_geometry.h"

#include "platform/user/input.h"
#include "platform/user/window.h"

#include <algorithm>

namespace kv {

// Answers where a control lies and how it stands on the sheet, reading the sheet and control
// without changing them; only kvws_forget_control writes. A place is taken from the live window
// when there is one and from the record otherwise, and kvws_control_rect then normalises it. The
// context accessors return null for a sheet without a painter context, so callers must test the
// result.
RtContext* kvws_run(const KvwsSheet& sheet)
{
    return sheet.painter_context ? sheet.painter_context->runtime.get() : nullptr;
}

ObContext* kvws_objects(const KvwsSheet& sheet)
{
    return sheet.painter_context ? sheet.painter_context->ob_context.get() : nullptr;
}

bool kvws_is_frozen(const KvwsSheet& sheet)
{
    const KvwsMainObject& object = sheet.main_object;
    return object.has(kvws_object_standard_visual) || object.has(kvws_object_external_visual)
        || object.has(kvws_object_non_visual) || object.has(kvws_object_vbx);
}

// Controls are matched by address, not by name or content.
bool kvws_is_selected(const KvwsSheet& sheet, const KvwsControl& control)
{
    return std::ranges::find(sheet.selection, &control) != sheet.selection.end();
}

bool kvws_is_shown(const KvwsSheet& sheet, const KvwsControl& control)
{
    return sheet.show_invisibles || control.has(kvws_visible);
}

int kvws_grid_x(const KvwsSheet& sheet)
{
    return sheet.grid_x < 1 ? 8 : sheet.grid_x;
}

int kvws_grid_y(const KvwsSheet& sheet)
{
    return sheet.grid_y < 1 ? 8 : sheet.grid_y;
}

RECT kvws_record_place(const KvwsControl& control)
{
    const FnControlRecord& record = *control.record;
    // A line's width and height fields hold its second end point, not an extent. With x 10, y 20,
    // width 5, height 60, a line runs from (10,20) to (5,60), while another control spans (10,20)
    // to (15,80).
    if (kvws_is_line(control))
        return {record.x, record.y, record.width, record.height};
    return {record.x, record.y, record.x + record.width, record.y + record.height};
}

RECT kvws_current_place(const KvwsSheet& sheet, const KvwsControl& control)
{
    // A control whose window does not exist yet is placed by its record as well.
    if (kvws_is_drawn(control) || !control.window())
        return kvws_record_place(control);
    // The window's rectangle is relative to its own parent, which need not be the surface, so it
    // is mapped across.
    return map_rect(GetParent(control.window()), sheet.surface, window_rect_in_parent(control.window()));
}

RECT kvws_control_rect(const KvwsSheet& sheet, const KvwsControl& control)
{
    // A line may run leftwards or upwards: ends (10,20) and (5,60) become the box 5, 20, 10, 60.
    const RECT place = kvws_current_place(sheet, control);
    return {std::min(place.left, place.right), std::min(place.top, place.bottom), std::max(place.left, place.right),
        std::max(place.top, place.bottom)};
}

// Metrics are fixed, and the system font's cell with them.
SIZE kvws_char_size()
{
    return {8, 16};
}

bool kvws_key_down(int key)
{
    // GetKeyState sets the high bit while the key is down, which makes the result negative; the
    // toggle bit does not affect the sign.
    return GetKeyState(key) < 0;
}

unsigned kvws_key_flags()
{
    return (kvws_key_down(VK_SHIFT) ? MK_SHIFT : 0) | (kvws_key_down(VK_CONTROL) ? MK_CONTROL : 0);
}

// Only addresses are compared, and the sheet's list of controls is left alone, so the owner still
// has to remove the node.
void kvws_forget_control(KvwsSheet& sheet, const KvwsControl& control)
{
    auto forget = [&](KvwsControl*& pointer) {
        if (pointer == &control)
            pointer = nullptr;
    };
    forget(sheet.current_drawing_object);
    forget(sheet.styled_control);
    forget(sheet.sized_control);
    // With the control whose handle was under the mouse goes the size cursor: a press there is a click on what
    // lies beneath, not the start of a sizing.
    if (sheet.edit.handle_control == &control) {
        sheet.edit.handle_control = nullptr;
        sheet.edit.handle_state = kvws_tracking_idle;
        sheet.edit.current_cursor = sheet.cross_cursor;
    }
    forget(sheet.edit.current_control);
    // The digits typed so far belong to this control's tab number and must not carry over to the
    // next one.
    if (sheet.edit.tab_control == &control) {
        sheet.edit.tab_control = nullptr;
        sheet.edit.typed_digits.clear();
    }
    std::erase(sheet.selection, &control);
}

int kvws_index_of(const KvwsSheet& sheet, const KvwsControl& control)
{
    const auto found = std::ranges::find_if(sheet.controls, [&](const auto& node) { return node.get() == &control; });
    return found == sheet.controls.end() ? -1 : static_cast<int>(found - sheet.controls.begin());
}

} // namespace kv
