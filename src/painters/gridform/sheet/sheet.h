// The Gridform painter's sheet: its create entry, its window procedure and what it keeps. The sheet shows the
// design surface over its whole client area, answers the surface's notifications and runs the commands of its
// menus (built here, addressed by position like the frame's) and of the frame's bars.
#pragma once

#include "frame/sheets.h"
#include "painters/gridform/painter_context.h"
#include "painters/gridform/sheet/menu_bitmaps.h"
#include "painters/gridform/surface/design_view.h"
#include "platform/user/messages.h"

#include <array>

namespace kv {

struct PlObjectRequest;

// The tools of the Objects menu.
enum DavTool : int {
    dav_tool_select = 1,
    dav_tool_text = 2,
    dav_tool_column = 3,
    dav_tool_rectangle = 4,
    dav_tool_line = 5,
    dav_tool_picture = 7,
    dav_tool_compute = 8,
    dav_tool_oval = 9,
    dav_tool_round_rectangle = 10,
    dav_tool_blob = 13,
    dav_tool_graph = 14,
    dav_tool_crosstab = 15,
    dav_tool_today = 16,
    dav_tool_page = 17,
};

// Commands of the painter's menus.
enum DavCommand : int {
    dav_cmd_delete = 1266,
    dav_cmd_select_object = 1386,
    dav_cmd_line = 1398,
    dav_cmd_oval = 1404,
    dav_cmd_rectangle = 1410,
    dav_cmd_round_rectangle = 1412,
    dav_cmd_text = 1420,
    dav_cmd_preview = 1682,
    dav_cmd_sum = 1744,
    dav_cmd_compute = 1738,
    dav_cmd_picture = 1436,
    dav_cmd_graph = 1432,
    dav_cmd_place_crosstab = 1740,
    dav_cmd_blob = 3017,
    dav_cmd_object_style = 3015,
    dav_cmd_name = 3019,
    dav_cmd_expression = 3113,
    dav_cmd_column = 1742,
    dav_cmd_page = 1748,
    dav_cmd_today = 1750,
    dav_cmd_currency = 1752,
    dav_cmd_percent = 1754,
    dav_cmd_format = 3099,
    dav_cmd_average = 2915,
    dav_cmd_count = 2916,
    dav_cmd_copy = 3002,
    dav_cmd_cut = 3003,
    dav_cmd_new = 3005,
    dav_cmd_open = 3006,
    dav_cmd_save_as = 3009,
    dav_cmd_save = 3010,
    dav_cmd_select_all = 3011,
    dav_cmd_bring_to_front = 3028,
    dav_cmd_send_to_back = 3029,
    dav_cmd_select_columns = 3036,
    dav_cmd_select_text = 3037,
    dav_cmd_tab_order = 3062,
    dav_cmd_object_status = 3016,
    dav_cmd_show_edges = 3064,
    dav_cmd_bold = 3068,
    dav_cmd_underline = 3069,
    dav_cmd_italic = 3070,
    dav_cmd_align_text_left = 3071,
    dav_cmd_align_text_right = 3072,
    dav_cmd_align_text_center = 3073,
    dav_cmd_print = 3075,
    dav_cmd_align_dialog = 3035,
    dav_cmd_align_left = 3076, // to 3081: left, vertical centre, right, top, horizontal centre, bottom
    dav_cmd_align_bottom = 3081,
    dav_cmd_space_horizontally = 3082,
    dav_cmd_space_vertically = 3083,
    dav_cmd_same_width = 3084,
    dav_cmd_same_height = 3085,
    dav_cmd_zoom = 3107,
    dav_cmd_select_left = 3116,
    dav_cmd_select_right = 3117,
    dav_cmd_select_above = 3118,
    dav_cmd_select_below = 3119,
    dav_cmd_background = 3201,
    dav_cmd_foreground = 3202,
    dav_cmd_band = 3203,
    dav_cmd_moveable = 3204,
    dav_cmd_resizeable = 3205,
    dav_cmd_report_preview = 1746,
    dav_cmd_report_print = 2980,
    dav_cmd_report_save_as = 2981,
    dav_cmd_report_save = 2982,
    dav_cmd_report_open = 2983,
    dav_cmd_report_new = 2984,
    dav_cmd_report_delete = 2977,
    dav_cmd_gridform_options = 2928, // to 2932: tabular, N-up, label, freeform, grid
    dav_cmd_report_options = 2933,   // to 2937
    dav_cmd_gridform_style = 2978,
    dav_cmd_report_style = 3014,
    dav_cmd_units_centimeters = 3209, // to 3212: 1/1000 centimetre, 1/1000 inch, pixels, the system's own
    dav_cmd_units_own = 3212,
};

inline constexpr int dav_menu = 3000;
inline constexpr int dav_report_menu = 2985;
inline constexpr int dav_report_mode = 1028; // DAV_CREATE's mode for Report mode
inline constexpr int dav_surface_id = 1;

// What the frame tells the sheet besides its own messages.
inline constexpr unsigned dav_msg_fonts_changed = WM_USER + 5; // 1029: the installed fonts changed
inline constexpr unsigned dav_msg_typed_format = WM_USER + 8; // 1032: wParam 1, lParam "kind,format" for the selection;
                                                              // wParam 2, lParam an aggregate ("sum") to make fields of

// The painter's own text-style toolbar and colour bar, which stand in for the frame's while they are placed
// on the painter, and the rulers.
struct DavBars {
    HWND color_bar, text_box, face_box, size_box;
    std::array<HWND, 6> buttons;             // bold, italic, underline, left, right, centre
    std::array<HBITMAP, 12> button_pictures; // each button's up picture, then its down one
    HFONT painter_font, bold_font, italic_font, underline_font, ruler_font;
    int style_bar_height = 20; // the painter font's line height and half of it, and 1
    int char_width = 8;
    SysBarPlacement style_placement = SysBarPlacement::Painter;
    SysBarPlacement color_placement = SysBarPlacement::Painter;
    bool rulers = false;
    std::string face = "Arial"; // the current text style's face and size (negative: points)
    int size = -8;
    bool following = false;    // while the bars are set from the selection, their notices change nothing
    std::vector<int> followed; // the selection the bars last showed
};

struct DavSheet : SysSheetData {
    DavPainterContext painter;
    SysPainterContext* environment = nullptr;
    HWND sheet;
    HWND surface;
    HWND status; // the Selected Object Status window
    DavDesignView view;
    bool loaded = false;
    int tool = dav_tool_select;
    int last_tool = dav_tool_text;
    bool band_clicked = false;
    int popup_band = 0;            // the band whose popup menu was opened last, for its commands
    int graph_element = 0;         // the part of a graph that its popup menu was opened on, as the engine names it
    GfdCrosstabPart crosstab_part; // the part of a crosstab under the last right click, for its popup's commands
    bool signed_on = false;        // counted among the shared connection's users through the Connect menu
    bool show_edges = false;
    bool bold = false, italic = false, underline = false; // the text style
    int alignment = 0;                                    // 0 left, 1 right, 2 centre
    DavBars bars;
    DavMenuBitmaps menu_bitmaps;
};

HWND DAV_CREATE(HWND caller, int mode, LPARAM value, const void* request, SysPainterContext& context);
LRESULT DAV_MAINWND(HWND window, unsigned message, WPARAM wParam, LPARAM lParam);
DavSheet* dav_sheet(HWND sheet);

// Loads a stored Gridform into the sheet; false, having said why, when it cannot be read.
bool dav_open_object(DavSheet& sheet, const DavObjectName& name);
// Shows a model that was built elsewhere, as New does.
void dav_show_new(DavSheet& sheet, DavGridformModel model);

// The surface's notifications and the menu commands; answers as the surface and the frame expect.
LRESULT dav_on_surface(DavSheet& sheet, int code);
LRESULT dav_on_command(DavSheet& sheet, int command);
// One computed field of the aggregate ("sum", "avg") for each selected column or computed field, in the
// band that summarises it; a box when the selection has none.
void dav_aggregate(DavSheet& sheet, std::string_view function);

void dav_add_menu_resources();

} // namespace kv
