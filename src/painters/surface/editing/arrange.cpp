// Align, space, size and duplicate.
//
// Each control is moved once, however many are selected, and the surface is repainted once at the end.

#include "painters/surface/editing/arrange.h"

#include "painters/surface/editing/design_mode.h"
#include "painters/surface/editing/selection.h"
#include "painters/surface/editing/services.h"
#include "painters/surface/editing/stacking.h"
#include "painters/surface/editing/tracking.h"
#include "painters/surface/editing/user_object_placing.h"
#include "painters/surface/source_lines.h"
#include "painters/surface/surface_geometry.h"

#include "objmgr/classes.h"
#include "platform/user/paint.h"
#include "platform/user/system.h"
#include "platform/user/window.h"
#include "rtfunc/windows/control_creation.h"
#include "rtfunc/windows/owner_draw.h"

#include <algorithm>

namespace kv {
namespace {

// Moves, sizes and copies the selected controls as a group. kvws_align_selection takes the first
// selected control's box as the reference, has arranged work out each other control's new box, and
// passes a box that changed to apply, which moves the window or the drawn shape and writes the
// record; share_units then evens out the finer stored units. kvws_duplicate_selection has a new
// control made from each source, gives it the source's attributes, and selects all the copies at
// the end. Both walk their own copy of sheet.selection, because duplicating empties the list on
// the way.
bool is_size_command(int command)
{
    return command == kvws_arrange_same_height || command == kvws_arrange_same_width;
}

// Only calculates: it starts from the control's own box r, and the command replaces one coordinate
// or one size, so an unknown command gives r back apart from the clamping at the end. All boxes
// are in surface coordinates.
RECT arranged(int command, const RECT& reference, const RECT& r, const RECT* previous, int gap)
{
    const int w = r.width();
    const int h = r.height();
    int x = r.left;
    int y = r.top;
    int width = w;
    int height = h;
    switch (command) {
    case kvws_arrange_align_left:
        x = reference.left;
        break;
    case kvws_arrange_align_center:
        // Lines up the middles with whole-pixel halves: a reference at left 10 and 100 wide and a
        // control 30 wide give 10 + 50 - 15 = 45.
        x = reference.left + reference.width() / 2 - w / 2;
        break;
    case kvws_arrange_align_right:
        x = reference.right - w;
        break;
    case kvws_arrange_align_top:
        y = reference.top;
        break;
    case kvws_arrange_align_middle:
        y = reference.top + reference.height() / 2 - h / 2;
        break;
    case kvws_arrange_align_bottom:
        y = reference.bottom - h;
        break;
    case kvws_arrange_space_horizontally:
        // The box before this one has already been moved, so the chain builds up: previous right
        // 80 and gap 12 put this control at 92. A negative gap makes the controls overlap by that
        // much.
        if (previous)
            x = previous->right + gap;
        break;
    case kvws_arrange_space_vertically:
        if (previous)
            y = previous->bottom + gap;
        break;
    case kvws_arrange_same_height:
        height = reference.height();
        break;
    case kvws_arrange_same_width:
        width = reference.width();
        break;
    default:
        break;
    }
    // No control leaves the surface at the top or left, and the clamp shifts the box without
    // shrinking it. A control 100 wide centered on a reference at left 10 and 40 wide would land
    // at 10 + 20 - 50 = -20 and is put at 0, still 100 wide.
    return RECT::at({std::max(x, 0), std::max(y, 0)}, {width, height});
}

// A line keeps its course: each end point goes where its side of the box goes.
void store_line(FnControlRecord& record, const RECT& old_box, const RECT& box)
{
    // Maps one end point's coordinate from the old box to the new one. A line running from x 50 to
    // x 20 has the box 20 to 50; moved to 100 to 130, its ends become 130 and 100, so it still
    // runs from right to left. Where the old box has no extent both ends take the high side, so a
    // vertical line stays vertical.
    auto along = [](int value, int old_low, int old_high, int low, int high) {
        return value == old_low && old_low != old_high ? low : value == old_high ? high : low;
    };
    const int x1 = along(record.x, old_box.left, old_box.right, box.left, box.right);
    // A line's record holds its second end point in width and height, not an extent, so these go
    // through the same mapping as x and y.
    const int x2 = along(record.width, old_box.left, old_box.right, box.left, box.right);
    const int y1 = along(record.y, old_box.top, old_box.bottom, box.top, box.bottom);
    const int y2 = along(record.height, old_box.top, old_box.bottom, box.top, box.bottom);
    record.x = x1;
    record.width = x2;
    record.y = y1;
    record.height = y2;
}

// Carries out one change on the screen and in the record. A drawn control has only its record to
// change; one with a window has the window moved first and the record written after it. old_box
// matters to lines alone.
void apply(KvwsSheet& sheet, KvwsControl& control, const RECT& old_box, const RECT& box, bool size_only)
{
    FnControlRecord& record = *control.record;
    if (kvws_is_drawn(control)) {
        // Invalidated once before the record changes and once after, because the area comes from
        // the control's present place: the first call covers where it was, the second where it
        // goes. Painting waits for the single update in kvws_align_selection.
        kvws_invalidate_control(sheet, control, {.update_now = false});
        if (kvws_is_line(control)) {
            store_line(record, old_box, box);
        } else {
            record.x = box.left;
            record.y = box.top;
            record.width = box.width();
            record.height = box.height();
        }
        kvws_invalidate_control(sheet, control, {.update_now = false});
        return;
    }
    kvws_invalidate_control(sheet, control, {.handle_margin_only = true, .hide_selection = true, .update_now = false});
    // kvws_move_group_box takes a position and no size, so a group box that is only being sized
    // goes through SetWindowPos like other windows.
    if (kvws_is_group_box(control) && !size_only) {
        kvws_move_group_box(sheet, control, box.left, box.top);
    } else if (const HWND window = control.window()) {
        // The box is in surface coordinates, but SetWindowPos expects those of the window's
        // parent, which need not be the surface. SWP_NOZORDER keeps the stacking as it is and
        // makes the empty insert-after argument irrelevant.
        const POINT origin = map_point(sheet.surface, GetParent(window), box.origin());
        SetWindowPos(window, {}, origin.x, origin.y, box.width(), box.height(), SWP_NOZORDER | SWP_NOACTIVATE);
    }
    record.x = box.left;
    record.y = box.top;
    record.width = box.width();
    record.height = box.height();
    if (size_only)
        kvws_adjust_after_size(sheet, control);
}

// Controls that a command makes equal in one place or size take the reference's units for it too, which
// the pixels alone would leave apart where four units share a pixel.
void share_units(const KvwsControl& reference, KvwsControl& control, int command)
{
    // One row per command that makes a single stored value equal: the command, the member to
    // write, the length to read it from and its direction. Centering, right and bottom alignment
    // and spacing have no row, so they end at the test below.
    struct Shared {
        int command;
        int FnStoredPlace::* stored;
        KvwsLength KvwsLengths::* length;
        bool vertical;
    };
    constexpr Shared shared[] = {{kvws_arrange_align_left, &FnStoredPlace::x, &KvwsLengths::x, false},
        {kvws_arrange_align_top, &FnStoredPlace::y, &KvwsLengths::y, true},
        {kvws_arrange_same_width, &FnStoredPlace::width, &KvwsLengths::width, false},
        {kvws_arrange_same_height, &FnStoredPlace::height, &KvwsLengths::height, true}};
    const auto rule = std::ranges::find(shared, command, &Shared::command);
    if (rule == std::end(shared) || kvws_is_line(reference) || kvws_is_line(control))
        return;
    FnControlRecord& record = *control.record;
    const KvwsLengths own = kvws_lengths(record);
    const KvwsLength from = kvws_lengths(*reference.record).*rule->length;
    // Units are shared only where the pixels came out equal. They can differ after the clamp in
    // arranged, for instance when the reference lies left of 0 and the control was stopped at 0.
    if ((own.*rule->length).pixels != from.pixels)
        return;
    // A control without a stored place first gets one from its own four lengths, so that writing
    // the one shared value leaves the other three as they were.
    if (!record.stored_place)
        record.stored_place = FnStoredPlace{kvws_units(own.x, false), kvws_units(own.y, true),
            kvws_units(own.width, false), kvws_units(own.height, true)};
    (*record.stored_place).*rule->stored = kvws_units(from, rule->vertical);
}

// Names the window class for a copy. Drawn controls have no window and get an empty name; every
// other kind not listed is made as a button.
const char* window_class_of(const KvwsControl& control)
{
    switch (control.system_class()) {
    case class_gridform:
        return "kvgf030";
    case class_drop_down_list_box:
        return "combobox";
    case class_hscroll_bar:
    case class_vscroll_bar:
        return "scrollbar";
    case class_list_box:
        return "listbox";
    case class_single_line_edit:
    case class_multi_line_edit:
        return "edit";
    case class_edit_mask:
        return "kvedit030";
    case class_user_object:
        return "kvudo030";
    default:
        return kvws_is_drawn(control) ? "" : "button";
    }
}

KvwsNewControl copy_request(const KvwsSheet& sheet, const KvwsControl& source)
{
    const FnControlRecord& record = *source.record;
    KvwsNewControl request;
    request.drag_auto = record.drag_auto;
    request.show = true;
    // The copy is a control of its own: it starts neither with a handle being dragged nor marked
    // as inherited.
    request.attributes = source.attributes & ~kvws_handle_dragged;
    request.state = source.state & ~kvws_inherited;
    request.border_style = record.border_style;
    request.system_class = record.system_class;
    request.window_class = window_class_of(source);
    request.text_color = record.text_color;
    request.style = record.style;
    request.x = record.x;
    const int gap = sheet.handle_size.cy;
    // A line's height is the y of its second end point, so both ends move down by the gap; any
    // other control goes wholly below its source. With a gap of 5, a line from y 40 to 60 is
    // copied to 45 to 65, while a box at y 40 and 20 high is copied to y 65.
    if (kvws_is_line(source)) {
        request.y = record.y + gap;
        request.width = record.width;
        request.height = record.height + gap;
    } else {
        request.y = record.y + gap + record.height;
        request.width = record.width;
        request.height = record.height;
    }
    if (source.system_class() == class_user_object)
        request.copy_of = source.record;
    request.drag_icon_name = source.drag_icon_name;
    if (source.has(kvws_has_pointer))
        request.pointer_name = source.pointer_name;
    return request;
}

// The copy takes every attribute of its source but its place, its tab value and its window.
void copy_attributes(KvwsSheet& sheet, const KvwsControl& source, KvwsControl& copy)
{
    FnControlRecord& record = *copy.record;
    // The place is saved before the whole attribute part is overwritten, then put back field by
    // field. Without it the copy would land exactly on its source and take its tab value.
    const FnControlAttributes place = record;
    static_cast<FnControlAttributes&>(record) = *source.record;
    record.x = place.x;
    record.y = place.y;
    record.width = place.width;
    record.height = place.height;
    record.tab_order = place.tab_order;
    copy.icon_name = source.icon_name;
    copy.tag = source.tag;
    if (kvws_is_drawn(copy) || !copy.window() || !kvws_run(sheet))
        return;
    // The live window is made again from the full record, so that it shows what the source shows.
    DestroyWindow(copy.window());
    // The handle is cleared before the window is made again, so a failed creation does not leave
    // the record pointing at a destroyed window. A new window also needs its subclassing and its
    // stacking place again, which is why both follow a successful creation.
    record.window = {};
    if (FN_CTLCREATE(*kvws_run(sheet), record, sheet.surface)) {
        KVWS_OBJECTSUBCLASS(sheet, record);
        kvws_place_in_z_order(sheet, copy);
    }
}

// A user object's copy is made, as the original was, from an instance of the user object's class.
KvwsControl* duplicate_user_object(KvwsSheet& sheet, const KvwsControl& source)
{
    ObContext* objects = kvws_objects(sheet);
    if (!objects || source.class_id.is_none())
        return nullptr;
    // The control's own class derives from the user object's class, so the parent's name is what
    // gets placed. With no object context, class or parent the result is null and the caller skips
    // this source.
    const ObClassId user_class = OB_GET_PARENT_CLASS(*objects, source.class_id);
    if (user_class.is_none())
        return nullptr;
    const FnControlRecord& record = *source.record;
    const POINT below{record.x, record.y + record.height + sheet.handle_size.cy};
    return kvws_place_user_object(sheet, OB_CLASS_NAME(*objects, user_class), below);
}

void give_stored_size(KvwsSheet& sheet, KvwsControl& copy)
{
    const HWND window = copy.window();
    if (!window || copy.system_class() != class_drop_down_list_box || copy.is(kvws_show_list))
        return;
    // Only a drop-down list box that doesn't keep its list shown gets here. The size and the guard
    // are set before WM_SIZE goes out, and SendMessage returns only once it is handled, so the
    // guard covers just this message.
    sheet.saved_size = {copy.record->width, copy.record->height};
    sheet.sizing_guard = 1;
    SendMessage(window, WM_SIZE, 0, MAKELONG(copy.record->width, copy.record->height));
    sheet.sizing_guard = 0;
}

} // namespace

void kvws_adjust_after_size(KvwsSheet& sheet, KvwsControl& control)
{
    FnControlRecord& record = *control.record;
    const ObTypeWord kind = control.system_class();
    // Only the thickness is compared: the height of a horizontal bar, the width of a vertical one.
    // Other kinds count as standard. The flag is only ever dropped here, so returning to the
    // system's thickness does not set it again.
    const bool standard = kind == class_hscroll_bar ? record.height == GetSystemMetrics(SM_CYHSCROLL)
        : kind == class_vscroll_bar                 ? record.width == GetSystemMetrics(SM_CXVSCROLL)
                                                    : true;
    if (!standard) {
        control.set_state(kvws_standard_size, false);
        if (auto* bar = std::get_if<FnScrollBarData>(&record.class_data))
            bar->standard_thickness = false;
    }
    if (kind != class_picture && kind != class_picture_button)
        return;
    // A picture shown at its own size stops being so once the control's size no longer equals it; a
    // picture button's picture has a 3-pixel frame all round.
    if (RtContext* run = kvws_run(sheet))
        FN_OWNERINIT(*run, record);
    // Read after FN_OWNERINIT, which gets the record's owner-draw data ready. The frame adds 3
    // pixels on both sides, so a 32 by 32 picture fits a picture button of 38 by 38.
    const SIZE picture = record.owner_draw ? record.owner_draw->size : SIZE{};
    const int frame = kind == class_picture_button ? 6 : 0;
    if (record.width != picture.cx + frame || record.height != picture.cy + frame) {
        if (auto* data = std::get_if<FnPictureData>(&record.class_data))
            data->original_size = false;
        if (auto* data = std::get_if<FnButtonData>(&record.class_data))
            data->original_size = false;
    }
    kvws_invalidate_control(sheet, control);
}

void kvws_align_selection(KvwsSheet& sheet, int command)
{
    sheet.modified = true;
    if (sheet.selection.size() < 2)
        return;
    const std::vector<KvwsControl*> selected = sheet.selection;
    const RECT reference = kvws_control_rect(sheet, *selected.front());
    const bool size_only = is_size_command(command);
    int gap = 0;
    RECT previous = reference;
    bool changed = false;
    for (std::size_t i = 1; i < selected.size(); ++i) {
        KvwsControl& control = *selected[i];
        const RECT old_box = kvws_control_rect(sheet, control);
        const bool spacing = command == kvws_arrange_space_horizontally || command == kvws_arrange_space_vertically;
        // The first two controls set the distance and neither moves. If the reference ends at 50
        // and the second runs from 62 to 90, the gap is 12 and the third starts at 102.
        if (spacing && i == 1) {
            gap = command == kvws_arrange_space_horizontally ? old_box.left - reference.right
                                                             : old_box.top - reference.bottom;
            previous = old_box;
            continue;
        }
        const RECT box = arranged(command, reference, old_box, spacing ? &previous : nullptr, gap);
        previous = box;
        if (box != old_box) {
            apply(sheet, control, old_box, box, size_only);
            changed = true;
        }
        // Done even when the box did not change, since controls already equal in pixels can still
        // differ in units.
        share_units(*selected.front(), control, command);
    }
    if (changed) {
        InvalidateRect(sheet.surface, nullptr, false);
        UpdateWindow(sheet.surface);
        // The handles are drawn directly after UpdateWindow has finished the painting; drawn
        // earlier, they would be painted over.
        kvws_draw_selection_handles(sheet);
    }
}

void kvws_duplicate_selection(KvwsSheet& sheet)
{
    if (sheet.selection.empty())
        return;
    const std::vector<KvwsControl*> sources = sheet.selection;
    kvws_clear_selection(sheet, false);
    std::vector<KvwsControl*> copies;
    for (const KvwsControl* source : sources) {
        KvwsControl* copy = source->system_class() == class_user_object
            ? duplicate_user_object(sheet, *source)
            : kvws_new_control(sheet, copy_request(sheet, *source));
        if (!copy)
            continue;
        if (source->system_class() != class_user_object)
            copy_attributes(sheet, *source, *copy);
        // Comes after copy_attributes, because that may have destroyed the first window and made
        // another, which needs the size message itself.
        give_stored_size(sheet, *copy);
        copies.push_back(copy);
        sheet.selection.clear();
    }
    kvws_clear_selection(sheet, false);
    // Selecting waits until all copies exist, so they end up selected together and the sources do
    // not.
    for (KvwsControl* copy : copies) {
        KVWS_UTILSELECTOBJECT(sheet, copy, true);
        if (const HWND window = copy->window())
            ShowWindow(window, SW_SHOW);
        kvws_invalidate_control(sheet, *copy, {.erase = false});
    }
    sheet.modified = true;
    UpdateWindow(sheet.surface);
    kvws_draw_selection_handles(sheet);
}

} // namespace kv
