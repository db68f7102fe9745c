// What the painter shows around the design surface: its own text-style toolbar and colour bar, or the
// frame's while they are placed there; the rulers; and the placing of the child windows. The bars follow
// the selection, and what is chosen on them goes to the selected objects.
#pragma once

#include "painters/gridform/sheet/sheet.h"
#include "platform/user/owner_draw.h"

#include <functional>
#include <string>
#include <string_view>

namespace kv {

// The painter's own controls, by id.
enum DavBarControl : int {
    dav_bar_text_box = 2,
    dav_bar_face_box = 4,
    dav_bar_size_box = 5,
    dav_bar_bold = 6, // to 11: bold, italic, underline, left, right, centre
    dav_bar_center = 11,
    dav_bar_color_bar = 3032,
};

// Commands of the bars and rulers.
enum DavBarCommand : int {
    dav_cmd_style_bar_painter = 2925,
    dav_cmd_style_bar_frame = 2926,
    dav_cmd_style_bar_hidden = 2927,
    dav_cmd_color_bar_painter = 2938,
    dav_cmd_color_bar_frame = 2939,
    dav_cmd_color_bar_hidden = 2940,
    dav_cmd_grid_ruler = 3027,
    dav_cmd_focus_text_box = 3087,
    dav_cmd_focus_surface = 3088,
    dav_cmd_focus_face_box = 3259,
    dav_cmd_focus_size_box = 3260,
};

// The rulers' strips, in pixels: the same across and down at the screen's 96 dots an inch.
int dav_ruler_size();

// At creation: the bars, their fonts and the placements the frame keeps, and the grid and rulers of the profile.
void dav_create_bars(DavSheet& sheet);
void dav_destroy_bars(DavSheet& sheet);
void dav_lay_out(DavSheet& sheet);
// The Selected Object Status window keeps to the surface's bottom right corner, inside its scroll bars.
void dav_place_status_window(DavSheet& sheet);
void dav_paint_sheet(DavSheet& sheet);

// After a change of the selection: the text box, the style and the colours show those of the first selected.
void dav_follow_selection(DavSheet& sheet);
// The same, only when the selection is not the one the bars last followed.
void dav_follow_changed_selection(DavSheet& sheet);
// The style buttons of both bars show the sheet's text style and alignment.
void dav_show_style_buttons(DavSheet& sheet);
// On the sheet made active: the frame's bars, which the sheet active before may have changed, show this sheet's
// text style, then its selection.
void dav_show_on_bars_again(DavSheet& sheet);
// The check marks of the placement commands.
void dav_check_bar_items(DavSheet& sheet, HMENU menu);
// A text's size in pixels when drawn in a font of the model.
SIZE dav_measure_text(const DavFont& font, std::string_view text);
// A new object takes the text style and the colours of the bars.
void dav_take_bar_style(DavSheet& sheet, DavDesignObject& object);

// The faces are listed anew, and the text style starts again from 8 points with no emphasis.
void dav_refresh_faces(DavSheet& sheet);

// The face and size boxes' lists close, the painter's own and the frame's.
void dav_close_bar_lists(DavSheet& sheet);

// The face box lists each face in the face itself. False for another control.
bool dav_measure_bar_item(DavSheet& sheet, MEASUREITEMSTRUCT& item);
bool dav_draw_bar_item(DavSheet& sheet, const DRAWITEMSTRUCT& item);

// A notice from a bar or a bar command; false when it is none of theirs.
bool dav_bar_notice(DavSheet& sheet, int id, HWND sender, int code, LPARAM lParam);
bool dav_bar_command(DavSheet& sheet, int command);
// A character typed on the surface starts the text box's text over with it, and the box takes the focus, so
// that the rest of what is typed goes there too.
void dav_type_into_text_box(DavSheet& sheet, char typed);
// The frame moved a bar (its messages 1059 and 1060).
void dav_bar_moved(DavSheet& sheet, bool style_bar, SysBarPlacement placement);

// Every selected object that the change takes is marked modified and painted anew.
void dav_change_selection(DavSheet& sheet, const std::function<bool(DavDesignObject&)>& change);
// A colour chosen as a background or text colour goes to an object as its kind takes it; false when the kind
// takes no such colour.
bool dav_take_color(DavDesignObject& object, std::int32_t color, bool background);
// The same for each selected object.
void dav_apply_color(DavSheet& sheet, std::int32_t color, bool background);
// The colour bars show a colour, and what they hold.
void dav_show_bar_color(DavSheet& sheet, std::int32_t color, bool background);
std::int32_t dav_bar_color(DavSheet& sheet, bool background);

// The text box's form of a text: control characters and the tilde written with a tilde, and back.
std::string dav_text_to_box(std::string_view text);
std::string dav_text_from_box(std::string_view shown);

} // namespace kv
