// Column objects: placing a column of the table, by the Select Column dialog or by its number, and what the
// design surface needs to draw its field part in the look of its edit style.
#pragma once

#include "painters/gridform/model.h"
#include "painters/gridform/objects/edit_style_command.h"

#include <optional>

namespace kv {

// The decoration of a column's field: 7 a drop-down arrow, 8 one that can be typed beside, 9 an open list,
// 10 spin buttons; 0 none.
int dav_field_decoration(std::uint32_t style_word);
// A check box's or radio buttons' look: 2 three-dimensional, 1 scaled, 3 plain.
int dav_button_look(std::uint32_t style_word);

// The largest right edge of the objects, and `start` when that is larger. A crosstab that fills the
// Gridform counts as 0.
std::int32_t dav_objects_right_edge(const DavGridformModel& model, std::int32_t start = 0);

struct DavColumnPick {
    int column_number = 0; // from 0
    int row_in_detail = 0; // from 1 when there are several rows per detail, else 0
    std::string name;
};

// The Select Column dialog; nothing when cancelled.
std::optional<DavColumnPick> dav_select_column(const DavGridformModel& model, const DavDialogEnvironment& where);

// Places a column in the detail band right of every other object, in the font and measures given; in the
// Grid and Crosstab styles also its heading in the header band. The new object's id, or 0 when the
// dialog was cancelled. A column number of -1 asks for it.
struct DavColumnPlace {
    int column_number = -1;
    DavFont font;
    std::int32_t char_width = 0, char_height = 0; // of the font, in the definition's units
    std::int32_t text_color = 0;
    DavBackground background;
};
int dav_place_column(DavGridformModel& model, const DavColumnPlace& place, const DavDialogEnvironment& where);

} // namespace kv
