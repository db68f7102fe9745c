// The database painter's sheet: its create entry, the workspace that holds the table windows, and the
// sheet's menu and toolbar commands.
#pragma once

#include "frame/context.h"
#include "frame/sheets.h"
#include "painters/table/model.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kv {

inline constexpr int pdt_painter_id = 1005;
inline constexpr int pdt_painter_command = 1012;            // the painter bar's button
inline constexpr int pdt_sql_create_view_mode = 1008;       // the SQL painter's mode for a new view
inline constexpr int pdt_script_administration_kind = 1016; // the script painter as Database Administration

enum PdtCommand : int {
    pdt_command_tables = 1674,
    pdt_command_new_table = 1676,
    pdt_command_new_index = 1678,
    pdt_command_new_view = 1680,
    pdt_command_grid = 1682,
    pdt_command_administration = 1684,
    pdt_command_tile = 1686,
    pdt_command_drop = 1266,
    pdt_command_definition = 6030, // of the current table: its Alter Table dialog
};

// A drawing object of the workspace: a key icon or the lines of a key, drawn behind the table windows. The table
// windows own the geometry and hand it over in workspace document coordinates; an object that a request leaves
// unchanged is kept, so it costs no repaint.
using PdtObjectId = std::uint32_t; // 0 is none

enum class PdtLineMode : std::uint8_t {
    Polyline = 0, // through all the points
    Pairs = 1,    // separate segments from point 0 to 1, 2 to 3, ...
};

struct PdtWorkspaceObject {
    enum class Kind : std::uint8_t { Line, Icon } kind = Kind::Line;
    bool changed = false; // the area it covered must be repainted
    bool to_draw = false;
    bool deleted = false; // dropped at the next paint
    // A line
    COLORREF color = 0;
    int pen_width = 1;
    PdtLineMode mode = PdtLineMode::Polyline;
    std::vector<POINT> points;
    RECT bounds{}; // what its segments' repaint covers, which a paint tests before anything else
    // An icon
    int bitmap = 0;
    RECT rect{};
    bool selected = false;
};

struct PdtLineRequest {
    COLORREF color = 0;
    int pen_width = 1;
    PdtLineMode mode = PdtLineMode::Pairs;
    std::vector<POINT> points;
    PdtObjectId previous = 0;
};

struct PdtIconRequest {
    int bitmap = 0;
    RECT rect{};
    bool selected = false;
    PdtObjectId previous = 0;
};

// What the frame keeps for each database painter sheet.
struct PdtWorkspace : SysSheetData {
    std::unique_ptr<PdtSheet> sheet;
    HWND sheet_window{};
    int sheet_number = 0;
    int columns_shown = 8;
    bool signed_on = false; // this sheet counts as a user of the shared connection

    // The workspace scrolls over 502 by 502 character cells.
    int v_scroll_pos = 0;
    int h_scroll_pos = 0;
    int v_scroll_max = 0;
    int h_scroll_max = 0;
    int v_scroll_done = 0; // the positions at which the key lines were last computed
    int h_scroll_done = 0;
    int client_width = 0;
    int client_height = 0;
    bool scrolling = false;       // the workspace moves its children: their moves are not the user's
    bool table_scrolling = false; // a table scrolls or is selected from a key icon: no key lines while it repaints
    bool arranging = false;       // Tile Tables: placement sees placed tables only, key lines wait

    std::map<PdtObjectId, PdtWorkspaceObject> objects; // in the order they were made
    std::vector<PdtObjectId> dirty;                    // objects changed since they were last invalidated
    PdtObjectId last_object = 0;

    bool hide_ref_integrity = false;
    bool hide_index_keys = false;
    COLORREF index_key_color = RGB(255, 0, 0);
    COLORREF primary_key_color = RGB(0, 128, 0);
    COLORREF foreign_key_color = RGB(0, 0, 255);

    HWND linked_sheet{};   // the SQL or script painter this sheet opened to work for it
    HWND caller_sheet{};   // the sheet this one works for
    HWND preview_window{}; // Data Manipulation
    bool reload_after_link = false;
    int reconnect_count = 0;
    int history_count = 0;

    SIZE cell() const { return sheet->context->system_font_cell; }
    POINT scroll_offset() const { return {h_scroll_pos * cell().cx, v_scroll_pos * cell().cy}; }
};

PdtWorkspace* pdt_workspace_of(HWND window);

// The workspace's drawing objects
PdtObjectId pdt_put_line(PdtWorkspace& workspace, PdtLineRequest request);
PdtObjectId pdt_put_icon(PdtWorkspace& workspace, const PdtIconRequest& request);
void pdt_delete_object(PdtWorkspace& workspace, PdtObjectId& object); // and forgets it
const PdtWorkspaceObject* pdt_find_object(const PdtWorkspace& workspace, PdtObjectId object);
// The rectangle of an icon object; none for a line or a missing one.
std::optional<RECT> pdt_object_rect(const PdtWorkspace& workspace, PdtObjectId object);
void pdt_invalidate_changed_objects(PdtWorkspace& workspace);
void pdt_paint_workspace(PdtWorkspace& workspace, HWND window);
// The rectangle a segment's repaint covers.
RECT pdt_segment_rect(POINT from, POINT to);

HWND PDT_CREATE(HWND caller, int mode, LPARAM value, const void* request, SysPainterContext& context);
LRESULT PDT_WNDPROC(HWND window, unsigned message, WPARAM wParam, LPARAM lParam);
void pdt_register_painter();

// Table windows: one captioned child of the workspace per open table, its name over its column names. Tables open
// collapsed, showing the title row only; maximizing expands them.
HWND pdt_open_table_window(PdtWorkspace& workspace, PdtTableDef& table);
// After the table's record changed: measured again and resized, as collapsed or expanded as it was.
void pdt_refresh_table_window(PdtTableDef& table);
void pdt_close_table_windows(PdtWorkspace& workspace);
// Closes one table window and frees its table; the last table of the sheet becomes the selected one.
void pdt_close_table(PdtWorkspace& workspace, PdtTableDef& table);
void pdt_measure_table(PdtWorkspace& workspace, PdtTableDef& table);
void pdt_expand_table_window(PdtWorkspace& workspace, PdtTableDef& table);
void pdt_collapse_table_window(PdtWorkspace& workspace, PdtTableDef& table);
void pdt_select_table(PdtWorkspace& workspace, PdtTableDef& table);
// The table's title: its owner and a period before its name when another user owns it.
std::string pdt_table_title(const PdtSheet& sheet, const PdtTableDef& table);
// Where a new table window of that width goes, in workspace client coordinates.
POINT pdt_place_table_window(PdtWorkspace& workspace, const PdtTableDef& table, int width);
int pdt_table_window_width(const PdtWorkspace& workspace, const PdtTableDef& table);
// Tile Tables: every table window placed anew, in the order the tables were opened.
void pdt_arrange_tables(PdtWorkspace& workspace);
// Scrolls the workspace so that a point at `y` of its client area shows, when it does not.
void pdt_scroll_into_view(PdtWorkspace& workspace, int y);

// Key icons and lines around the expanded table windows
void pdt_refresh_key_lines(PdtWorkspace& workspace);
void pdt_clear_key_highlights(PdtWorkspace& workspace);
// A click on the workspace, in its client coordinates: true when an icon of some table took it.
enum class PdtIconClick : std::uint8_t { Press = 0, DoubleClick = 1, RightButton = 2, SelectOnly = 3 };
bool pdt_hit_key_icon(PdtWorkspace& workspace, PdtTableDef& table, PdtIconClick click, POINT point);
void pdt_select_next_key(PdtWorkspace& workspace, PdtTableDef& table, bool forward);
// The popup key on the workspace: the popup of the key icon chosen, below it; false when none is chosen.
bool pdt_key_icon_popup_by_key(PdtWorkspace& workspace);
void pdt_open_related_tables(PdtWorkspace& workspace, PdtTableDef& table);
void pdt_reset_key_icons(PdtTableDef& table);
void pdt_forget_key_objects(PdtWorkspace& workspace, PdtTableDef& table);

// The Select Tables dialog: the database's tables, several chosen at once; each chosen one opens.
void pdt_select_tables(PdtWorkspace& workspace);
// The Enter Table Name dialog: a table named by hand, as owner.name or name.
void pdt_enter_table_name(PdtWorkspace& workspace);
// "owner.name" or "name", up to a blank, a comma or a line end; the owner is empty when none is given.
std::pair<std::string, std::string> pdt_split_table_name(std::string_view text);
// Reads a table of the database and opens its window; the table opened, or none after a message.
PdtTableDef* pdt_open_table(PdtWorkspace& workspace, const DbiTableEntry& entry, HWND owner);

} // namespace kv
