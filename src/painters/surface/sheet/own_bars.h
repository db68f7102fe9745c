// The sheet's own text style bar and colour bar, which stand on the painter when the user puts them
// there instead of on the frame: a text box, a face box, a size box and six style buttons above the
// painter window, and a colour bar below it. Their notices go to the sheet as the frame's do.
#pragma once

#include "painters/surface/sheet.h"

namespace kv {

inline constexpr std::string_view kvws_toolbutton_class = "kvwstoolbutton030";

// Makes the bars' windows on the sheet's toolbar and main window; the layout gives them their places.
void kvws_create_own_bars(KvwsSheet& sheet);
// The height of the colour bar when it stands on the painter, else 0.
int kvws_own_color_bar_height(const KvwsSheet& sheet);
// Places the controls of the toolbar, which is `height` high, and the colour bar along the bottom of
// the main window's client area of `width` by `client_height`.
void kvws_place_own_bars(KvwsSheet& sheet, int width, int client_height);

} // namespace kv
