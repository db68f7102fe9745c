// What a Gridform window keeps beside its definition and its rows. GfInstance::view is made when the window is
// created and outlives it, so that an operation which is being abandoned can still tidy up.
//
// Measures are pixels of the device in use. Those that grow with the number of rows are 64 bits wide.
#pragma once

#include "gf/data/control_codes.h"
#include "gf/definition/instance.h"

#include <array>
#include <optional>

namespace kv {

using GfPixels = int64_t;

// Each is defined, made on first use and kept by the part of the window that it serves.
struct GfRowLayout;
struct GfDrawingCache;
struct GfMoveDrag;
struct GfEditing;
struct GfSelection;
struct GfQueryState;
struct GfGridColumns;
struct GfLabelState;
struct GfPrintState;
struct GfOleDocument;
struct GfObjectDrawing;
struct GfObjectEditor;
struct GfObjectGraphs;

enum class GfPane : uint8_t { Left, Right }; // a window that is not split has only the left one

struct GfPaneScroll {
    GfPixels position = 0;
    GfPixels extent = 0; // the largest position
    GfPixels page = 0;
    HWND bar; // with GFS_SPLIT
};

enum class GfDrag : uint8_t { None, GridColumn, SplitBar, Selection, Object, List };

// Which edges of an object follow the mouse.
enum class GfZone : uint8_t { None, Top, TopLeft, TopRight, Left, Right, Bottom, BottomLeft, BottomRight, Move };

struct GfRowIndicator {
    WPARAM kind = gf_indicator_none;
    HBITMAP bitmap; // ours for the hand, otherwise the caller's
    POINT offset;
    SIZE size;
};

struct GfWindowState {
    uint32_t window_style = 0;
    int32_t return_code = 0;
    std::string ddgf_name; // of a drop-down child: the definition it was loaded as

    // The device. While printing, the client size is that of the printable area.
    int dpi_x = 96;
    int dpi_y = 96; // the printer's while printing and in the preview
    int client_width = 0;
    int client_height = 0;
    int origin_x = 0; // the left and top margins of a page; 0 on the screen
    int origin_y = 0;
    int right_margin = 0;
    int bottom_margin = 0;
    int page_width = 0; // preview: the paper on the screen, zoomed and with its rulers
    int page_height = 0;
    SIZE paper_size;          // preview: the same at full size, without rulers
    int printable_height = 0; // preview: printer pixels that a page has for rows
    int preview_zoom = 0;     // preview: the percentage in force, also when it was fitted; 0 for none
    bool printing = false;
    bool print_cancel = false;
    int32_t print_page = 0;
    HBITMAP print_snapshot; // shown in the window while printing

    // Scrolling
    std::array<GfPaneScroll, 2> panes;
    GfPixels vscroll_pos = 0;    // the top of the view among the rows
    GfPixels vscroll_subpos = 0; // within a row that is taller than the view
    GfPixels page_vpos = 0;      // within the page of the preview
    GfPixels vscroll_extent = 0;
    GfPixels vscroll_line = 0;
    GfPixels view_height = 0; // between header and footer
    bool row_taller_than_view = false;
    bool vertical_range_set = false;
    bool horizontal_range_set = false;
    bool updating_scroll_bars = false;
    int hsplit_x = 0; // 0 when not split
    int split_drag_x = -1;
    GfPane active_pane = GfPane::Left; // where the current cell is edited
    HWND split_bar, pane_scroll_vert, pane_corner;
    // Where the split children were last put: rows that come in move none of them, and need not look at each.
    struct SplitPlaces {
        std::array<RECT, 5> rects;
        std::array<bool, 5> shown;
        bool operator==(const SplitPlaces&) const = default;
    };
    std::optional<SplitPlaces> split_places;

    bool has_focus = false;
    bool redraw_held = false;
    bool layout_stale = false;
    uint32_t paint_count = 0;
    uint32_t timer_last_tick = 0;
    GfRowIndicator indicator;
    std::vector<GfObjectRef> sparse_objects;

    // Every column object by tab sequence, the tab stops first. The current row is in GfData.
    std::vector<GfObject*> tab_order;
    int tab_stop_count = 0;
    int current_column = -1; // an index into tab_order

    // The in-place editor, as far as the message handlers need it
    HWND editor;
    bool editor_hidden = true; // it is shown when it is next placed
    bool editor_text_changed = false;
    bool ignore_editor_changes = false;
    bool alt_key_consumed = false;
    WPARAM syskey = 0;

    // The mouse. The clicked row counts from 1; it and the object are set only during the click notifications.
    uint32_t clicked_time = 0;
    int32_t clicked_row = 0;
    GfObject* clicked_object = nullptr;
    GfDrag drag = GfDrag::None; // anything else means that the mouse is captured
    GfObject* move_object = nullptr;
    GfZone move_zone = GfZone::None;

    std::shared_ptr<GfRowLayout> row_layout;
    std::shared_ptr<GfDrawingCache> drawing;
    std::shared_ptr<GfMoveDrag> move_drag;
    std::shared_ptr<GfEditing> editing;     // null in a report that has nothing to edit
    std::shared_ptr<GfSelection> selection; // null while no cell is selected
    std::shared_ptr<GfQueryState> query;
    std::shared_ptr<GfGridColumns> grid_columns;
    std::shared_ptr<GfLabelState> label;
    std::shared_ptr<GfPrintState> print;
    std::shared_ptr<GfOleDocument> ole;

    GfPaneScroll& pane(GfPane which) { return panes[static_cast<size_t>(which)]; }
    const GfPaneScroll& pane(GfPane which) const { return panes[static_cast<size_t>(which)]; }
    bool has_style(uint32_t bits) const { return (window_style & bits) != 0; }
    bool captured() const { return drag != GfDrag::None; }
};

struct GfObjectState {
    bool suppressed = false; // a sparse column that repeats the row above
    bool hidden = false;     // the master of label copies
    std::shared_ptr<GfObjectDrawing> drawing;
    std::shared_ptr<GfObjectEditor> editor;
    std::shared_ptr<GfObjectGraphs> graphs;
    HWND crosstab_window;
    bool crosstab_building = false;
};

inline GfObjectState& gf_object_state(GfObject& object)
{
    if (!object.state)
        object.state = std::make_shared<GfObjectState>();
    return *object.state;
}

// The preview is switched off for as long as the window prints.
inline bool gf_in_preview(const GfInstance& instance)
{
    return instance.print.preview && instance.view && !instance.view->printing;
}

} // namespace kv
