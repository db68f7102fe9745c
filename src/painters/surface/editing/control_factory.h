// Making control nodes for the surface, and placing them in its list.
#pragma once

#include "painters/surface/sheet.h"

namespace kv {

// The colours that the colour bar shows: the text colour and the background colour.
struct KvwsColors {
    std::uint32_t text = 0;
    std::uint32_t background = kvws_window_color;
};
KvwsColors kvws_bar_colors(const KvwsSheet& sheet);

// The node and its record as the request describes them, with the bars' colours, font and alignment;
// in no list, without a window, unnamed.
std::unique_ptr<KvwsControl> kvws_make_control(KvwsSheet& sheet, const KvwsNewControl& request);
// Into the control list at its place in the z-order.
void kvws_insert_control(KvwsSheet& sheet, std::unique_ptr<KvwsControl> control);

} // namespace kv
