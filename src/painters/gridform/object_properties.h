// Commands on the selection's font, pointer and tags: the Font dialog, the Pointer dialog of objects, of a
// band and of the Gridform, and the Tag List of every named object.
#pragma once

#include "painters/gridform/sheet.h"

namespace kv {

enum DavPropertyCommand : int {
    dav_cmd_font = 3086,
    dav_cmd_tag_list = 3090,
    dav_cmd_pointer = 3106,
    dav_cmd_gridform_pointer = 3208,
    dav_cmd_band_pointer = 3214,
};

// False when the command is none of these.
bool dav_property_command(DavSheet& sheet, int command);

} // namespace kv
