// Where the controls on a surface lie, and the small questions about them that every editing routine
// asks: drawn or windowed, selected, shown, and the grid steps.
//
// Rectangles are in the surface's client coordinates. A line's place is its two end points; its
// rectangle is their bounding box.
#pragma once

#include "painters/surface/sheet.h"

namespace kv {

inline bool kvws_is_drawn(const KvwsControl& control)
{
    return control.has(kvws_windowless);
}
inline bool kvws_is_line(const KvwsControl& control)
{
    return control.system_class() == class_line;
}
inline bool kvws_is_group_box(const KvwsControl& control)
{
    return control.system_class() == class_group_box;
}
inline bool kvws_is_inherited(const KvwsControl& control)
{
    return control.is(kvws_inherited);
}

// The sheet's run and object manager; none for a sheet made without the frame's context.
RtContext* kvws_run(const KvwsSheet& sheet);
ObContext* kvws_objects(const KvwsSheet& sheet);

// A painted object that is one control, or none: nothing on its surface is moved, sized or marked.
bool kvws_is_frozen(const KvwsSheet& sheet);
bool kvws_is_selected(const KvwsSheet& sheet, const KvwsControl& control);
// Whether the control counts on the surface: it is visible, or invisible ones are shown.
bool kvws_is_shown(const KvwsSheet& sheet, const KvwsControl& control);

// The grid's steps. A step below 1, from the profile or anywhere, reads as 8.
int kvws_grid_x(const KvwsSheet& sheet);
int kvws_grid_y(const KvwsSheet& sheet);

// The control's normalised rectangle: a windowed control's window, a drawn one's record.
RECT kvws_control_rect(const KvwsSheet& sheet, const KvwsControl& control);
// Where a drag starts from: the rectangle, or for a line its two end points as left-top and right-bottom.
RECT kvws_current_place(const KvwsSheet& sheet, const KvwsControl& control);
// The record's place in the same form.
RECT kvws_record_place(const KvwsControl& control);

// The environment's character cell, by which the tab-order boxes are measured.
SIZE kvws_char_size();

// Shift and Ctrl as mouse key flags, read from the keyboard.
unsigned kvws_key_flags();
bool kvws_key_down(int key);

// Clears every pointer of the sheet's modes that names the control, before it goes.
void kvws_forget_control(KvwsSheet& sheet, const KvwsControl& control);

// The node that owns the list entry, and its index; -1 when not in the list.
int kvws_index_of(const KvwsSheet& sheet, const KvwsControl& control);

} // namespace kv
