// The Gridform painter's design surface: a child window of class "kvdraw030" that shows a definition's bands
// and objects as the Gridform window paints them, and lets the developer select, move, size and lasso them.
// The surface keeps each object's place and the painter's record of it; the painter keeps everything else and
// answers the surface's notifications (WM_COMMAND to the parent, the code in the high word of lParam).
//
// Places are in the definition's units. An object's place is kept relative to the top of its band, as the
// source gives it, so an object that nobody moved keeps its numbers exactly. GfdRect values that operations
// take and give are on the whole surface: the top of the header is 0, and each band's bar lies below it.
//
// Objects are painted from a compiled definition (gfd_set_definition) whose objects are, in order, the
// surface's objects: the painter hands a fresh one whenever what the surface shows must change, and the
// surface asks for one through its rebuild procedure after every change that it makes itself.
#pragma once

#include "gf/definition/instance.h"
#include "platform/types.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

struct BgrGraph;

inline constexpr std::string_view gfd_class = "kvdraw030";

// Band ids. The two layers span the whole Gridform; real bands are numbered from 33.
inline constexpr int gfd_background = 1;
inline constexpr int gfd_foreground = 2;
inline constexpr int gfd_first_band = 33;

enum class GfdKind : std::uint8_t {
    text = 2,
    column = 3,
    rectangle = 4,
    line = 5,
    picture = 7,
    compute = 8,
    oval = 9,
    round_rectangle = 10,
    blob = 13,
    graph = 14,
    crosstab = 15,
};

// Object flags: whether the running Gridform lets its user move or size the object. The developer always can.
inline constexpr std::uint16_t gfd_resizeable = 0x8000;
inline constexpr std::uint16_t gfd_moveable = 0x4000;

// A line's rectangle holds its two ends: (left, top) the first, (right, bottom) the second.
struct GfdRect {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    friend bool operator==(const GfdRect&, const GfdRect&) = default;
};

// The notifications, WM_COMMAND's code. The answer to gfdn_moved is the painter's: 1 refuses the move, and
// the objects go back to where they were.
enum GfdNotification : int {
    gfdn_click = 1,        // on the empty surface: gfd_click_point
    gfdn_object_click = 2, // gfd_clicked_object
    gfdn_double_click = 3, // on the selection
    gfdn_drag_done = 4,    // a move, a size or a lasso ended
    gfdn_moved = 5,        // gfd_drag_delta; answer 1 to refuse
    gfdn_resized = 6,      // gfd_drag_delta
    gfdn_band_click = 7,   // on a band's bar: gfd_clicked_band
    gfdn_next = 8,         // Tab
    gfdn_previous = 9,     // Shift+Tab
    gfdn_object_action = 10,
    gfdn_deselect = 11,    // Escape
    gfdn_band_sized = 12,  // a bar was dragged: gfd_clicked_band
    gfdn_delete = 13,      // the Delete key
    gfdn_changed = 14,     // the tab order changed
    gfdn_right_click = 15, // gfd_clicked_object (0 on the empty surface), gfd_click_point
    gfdn_lasso = 16,       // gfd_lasso
    gfdn_scrolled = 17,
    gfdn_zoomed = 18,
    gfdn_may_lasso = 19, // answer 1 when a drag on the empty surface draws a selection rectangle
    gfdn_typed = 21,     // gfd_typed_char
    gfdn_popup_key = 22, // the last: Shift+F10 or the context key, for the selection's popup or the Gridform's
};

// Creating, and what the surface shows.
void gfd_register_class(HINSTANCE module);
HWND gfd_create(HWND parent, int id, const RECT& place);
// Gives the compiled definition to paint from; its i-th object is the surface's i-th object in drawing order.
// Units and zoom are the definition's.
void gfd_set_definition(HWND surface, GfHandle definition);
GfHandle gfd_definition(HWND surface);
// Called after each change the surface made itself, to hand it a new definition (gfd_set_definition).
void gfd_set_rebuild(HWND surface, std::function<void()> rebuild);

// Units, as the engine converts them with the zoom in force.
std::int32_t gfd_units_to_pixels_x(HWND surface, std::int32_t units);
std::int32_t gfd_units_to_pixels_y(HWND surface, std::int32_t units);
std::int32_t gfd_pixels_to_units_x(HWND surface, std::int32_t pixels);
std::int32_t gfd_pixels_to_units_y(HWND surface, std::int32_t pixels);

// Bands, top to bottom in the order they were made. Heights in units.
int gfd_band_create(HWND surface, std::string_view label, std::int32_t height, std::int32_t color = 0x20000000);
int gfd_band_insert(HWND surface, int before, std::string_view label, std::int32_t height);
void gfd_band_delete(HWND surface, int band); // with its objects
void gfd_band_clear(HWND surface);            // every band and object
std::vector<int> gfd_bands(HWND surface);
std::int32_t gfd_band_top(HWND surface, int band);    // on the surface
std::int32_t gfd_band_bottom(HWND surface, int band); // its lower edge, where its bar starts
std::int32_t gfd_band_height(HWND surface, int band);
void gfd_set_band_height(HWND surface, int band, std::int32_t height);
std::int32_t gfd_band_bar_height(HWND surface); // units
std::string gfd_band_label(HWND surface, int band);
// The band at a height: with bars excluded a y on a bar or below the last band is in none (0); included, it
// is in the band above. Layers are never found.
int gfd_band_at(HWND surface, std::int32_t y, bool bars_included);
// A height on the Gridform as it runs, where the bars take no room, and on the surface, in units. A height on a
// bar is the bottom of its band.
std::int32_t gfd_surface_y(HWND surface, std::int32_t gridform_y);
std::int32_t gfd_gridform_y(HWND surface, std::int32_t surface_y);

// Objects. `record` is the painter's and comes back unchanged; the surface never frees it. Creating appends to
// the drawing order. Ids are never reused.
int gfd_object_create(HWND surface, GfdKind kind, int band, const GfdRect& rect, void* record,
    std::uint16_t flags = gfd_moveable | gfd_resizeable);
void gfd_delete(HWND surface, int object);
void gfd_delete_all(HWND surface);
void* gfd_record(HWND surface, int object);
GfdKind gfd_kind(HWND surface, int object);
std::uint16_t gfd_flags(HWND surface, int object);
void gfd_set_flags(HWND surface, int object, std::uint16_t flags);
// Drawing order; 0 past either end.
int gfd_first_object(HWND surface);
int gfd_last_object(HWND surface);
int gfd_next_object(HWND surface, int object);
int gfd_prev_object(HWND surface, int object);
std::vector<int> gfd_objects(HWND surface);
std::size_t gfd_object_index(HWND surface, int object); // its place in the drawing order

GfdRect gfd_get_rect(HWND surface, int object); // on the surface; a layer's from the surface's top
// Where the object lies relative to its band, as the source writes it; a layer's from the Gridform's top.
GfdRect gfd_band_rect(HWND surface, int object);
// Moves and sizes an object to a rectangle on the surface, keeping its band. Marks it modified.
void gfd_move(HWND surface, int object, const GfdRect& rect);
int gfd_get_band(HWND surface, int object);
void gfd_set_band(HWND surface, int object, int band); // keeps its place on the surface
void gfd_bring_to_front(HWND surface, int object);
void gfd_send_to_back(HWND surface, int object);
bool gfd_object_modified(HWND surface, int object);

// What a column's field shows beside its text in the look of its edit style: 7 a drop-down arrow, 8 one that
// stands apart from a field that can be typed in, 9 an open list; 0 none.
void gfd_set_decoration(HWND surface, int object, int decoration);

// The graph engine's graph that a graph object is painted with; none for another kind or while it cannot be
// built. The surface keeps it; it lasts until the next definition.
BgrGraph* gfd_graph_handle(HWND surface, int object);

// A crosstab is laid out from its data when it runs; here it shows a column for what makes its rows and one for
// each of its values, each with a heading over its cell and, when any column has summaries, a row of them below,
// and above all its title when it has one. Column n takes the n-th of the definition's crosstab columns.
struct GfdCrosstabPart {
    enum class Area : std::uint8_t { none, title, header, cell, summary };
    Area area = Area::none;
    int column = -1; // 0 the rows' column, then one for each value
    friend bool operator==(const GfdCrosstabPart&, const GfdCrosstabPart&) = default;
};
// The part of a crosstab object at a point on the surface (units).
GfdCrosstabPart gfd_crosstab_part_at(HWND surface, int object, POINT units);
// Shows a part in the selection's colours until another part, or none, is highlighted.
void gfd_crosstab_highlight(HWND surface, int object, GfdCrosstabPart part);
GfdCrosstabPart gfd_crosstab_highlighted(HWND surface, int object);

// The object at a point on the surface (units), the topmost first; 0 for none.
int gfd_hit_test(HWND surface, POINT units);

// Scrolling, in pixels. The surface's client points are those of the whole surface less this.
POINT gfd_scroll_position(HWND surface);
void gfd_scroll_into_view(HWND surface, int object);

// The selection: none, one object, or several that move together.
void gfd_select(HWND surface, const std::vector<int>& objects);
std::vector<int> gfd_selection(HWND surface);

// What a notification reports.
POINT gfd_click_point(HWND surface); // units
int gfd_clicked_object(HWND surface);
int gfd_clicked_band(HWND surface);
std::optional<GfdRect> gfd_lasso(HWND surface);
GfdRect gfd_drag_delta(HWND surface); // how far each edge moved: dx1, dy1, dx2, dy2 (units)
char gfd_typed_char(HWND surface);

// Settings of the view. A grid snaps places to its steps (units) when snapping is on.
struct GfdGrid {
    bool show = false, snap = false;
    std::int32_t x = 8, y = 8;
};
void gfd_set_grid(HWND surface, const GfdGrid& grid);
GfdGrid gfd_grid(HWND surface);
void gfd_set_zoom(HWND surface, int percent); // 10 to 400
int gfd_zoom(HWND surface);
void gfd_set_show_edges(HWND surface, bool show); // a dotted frame around every object
// In tab-order mode each column shows its tab sequence, and a click on one gives it the next number.
void gfd_set_tab_order_mode(HWND surface, bool on);
bool gfd_tab_order_mode(HWND surface);
std::int32_t gfd_tab_sequence(HWND surface, int object);
void gfd_set_tab_sequence(HWND surface, int object, std::int32_t sequence);

// Grid columns, of the Grid and Crosstab styles: each column or computed field of the detail band owns the
// column of the grid between its left and right edges, which the heading above shares. The surface draws the
// dividers through both bands; dragging one widens or narrows its column and moves the columns to its right.
// A detail band of 0 turns them off.
void gfd_set_grid_columns(HWND surface, int header_band, int detail_band);
std::vector<std::int32_t> gfd_grid_column_edges(HWND surface); // the right edges, left to right

// The Label style's label, outlined at the top left of the detail band: its size in units and its shape.
struct GfdLabelOutline {
    enum class Shape : std::uint8_t { rectangle, round_rectangle, oval };
    std::int32_t width = 0, height = 0;
    Shape shape = Shape::rectangle;
    std::int32_t ellipse_width = 0, ellipse_height = 0;
};
void gfd_set_label_outline(HWND surface, int detail_band, std::optional<GfdLabelOutline> outline);

// The Graph style's graph, a layer object that fills the surface as it fills its window when it runs; 0 for
// none. Its place and size in the definition stay as they are.
void gfd_set_style_graph(HWND surface, int object);

bool gfd_is_modified(HWND surface);
void gfd_clear_modified(HWND surface); // also each object's

// The whole surface on pages of a printer DC, each with the header procedure's band at its top (it is given
// the DC, the page number from 1 and the page's rectangle, and answers the height it used). Answers the number
// of pages printed, 0 on failure.
using GfdPageHeader = std::function<int(HDC dc, int page, const RECT& page_rect)>;
int gfd_print(HWND surface, HDC printer, const GfdPageHeader& header);

} // namespace kv
