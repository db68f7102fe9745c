// The commands on the whole selection: aligning to the first selected control, spacing evenly,
// giving the first one's width or height, and duplicating. Alignment works on bounding boxes, so a
// line lines up by the box of its two end points.
#pragma once

#include "painters/surface/sheet.h"

namespace kv {

enum KvwsArrangeCommand : int {
    kvws_arrange_align_left = 5560,
    kvws_arrange_align_center = 5561,
    kvws_arrange_align_right = 5562,
    kvws_arrange_align_top = 5563,
    kvws_arrange_align_middle = 5564,
    kvws_arrange_align_bottom = 5565,
    kvws_arrange_space_horizontally = 5570,
    kvws_arrange_space_vertically = 5571,
    kvws_arrange_same_height = 5580,
    kvws_arrange_same_width = 5581,
};

void kvws_align_selection(KvwsSheet& sheet, int command);
// After a control's size changed: a scroll bar that no longer has the system's thickness drops its
// standard size, and a picture or picture button no longer at its picture's size its original size.
void kvws_adjust_after_size(KvwsSheet& sheet, KvwsControl& control);
void kvws_duplicate_selection(KvwsSheet& sheet);

} // namespace kv
