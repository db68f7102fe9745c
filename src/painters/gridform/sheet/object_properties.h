// Commands on the selection's font, pointer and tags: the Font dialog, the Pointer dialog of objects, of a
// band and of the Gridform, and the Tag List of every named object.
#pragma once

#include "painters/gridform/sheet/sheet.h"

#include <optional>

namespace kv {

enum DavPropertyCommand : int {
    dav_cmd_font = 3086,
    dav_cmd_tag_list = 3090,
    dav_cmd_pointer = 3106,
    dav_cmd_gridform_pointer = 3208,
    dav_cmd_band_pointer = 3214,
};

struct DavChosenFont {
    DavFont font;
    std::int32_t color = 0;
};
// The font dialog on the text style; OK makes the choice the text style and the colour bar's text colour.
std::optional<DavChosenFont> dav_choose_font(DavSheet& sheet);

// False when the command is none of these.
bool dav_property_command(DavSheet& sheet, int command);

} // namespace kv
