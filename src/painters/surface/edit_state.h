// What a sheet keeps while the user works its surface by hand: the drag under way, the rubber band,
// the handle under the mouse, the tab-order mode's current control and typed digits, what the status
// window painted last, and the popup menu of the last right click.
//
// Every pointer to a node here is cleared when that node goes (kvws_forget_control), so no mode keeps a
// control that was deleted.
#pragma once

#include "platform/types.h"
#include "typedefs/ids.h"

#include <string>
#include <vector>

namespace kv {

struct KvwsControl;

// The tracking state of the surface: what the mouse is doing with the controls.
enum KvwsTrackState : int {
    kvws_tracking_idle = -1,
    kvws_tracking_move = 0,
    // 1 to 8: sizing through a handle (1 top left, 2 left, 3 bottom left, 4 top, 5 top right, 6 right,
    // 7 bottom right, 8 bottom); a line's first end point moves with 1 and its second with 7.
    kvws_tracking_top_left = 1,
    kvws_tracking_left,
    kvws_tracking_bottom_left,
    kvws_tracking_top,
    kvws_tracking_top_right,
    kvws_tracking_right,
    kvws_tracking_bottom_right,
    kvws_tracking_bottom,
    kvws_tracking_band = 9,
};

struct KvwsEditState {
    int tracking = kvws_tracking_idle;
    HCURSOR current_cursor;                // the cross, or the size cursor of the handle under the mouse
    POINT anchor{};                        // where the rubber band started
    RECT band{};                           // the rubber band as last drawn; empty when none is drawn
    KvwsControl* handle_control = nullptr; // whose handle is under the mouse
    int handle_state = kvws_tracking_idle; // and which: 1 to 8
    bool no_rubber_band = false;           // the next empty-surface click starts no band
    bool resizing_surface = false;         // the surface's edge is being dragged
    int edge_cursor = 0;                   // IDC_SIZE* while the mouse is on the surface's edge; 0 inside

    KvwsControl* tab_control = nullptr; // the current control of the tab-order mode
    std::string typed_digits;           // at most three

    KvwsControl* current_control = nullptr; // of the last right click or double click
    HMENU popup_menu;
    int pending_popup_command = 0;

    int status_count = -1; // what the status window painted last
    ObTypeWord status_kind = no_type;

    std::vector<HBITMAP> menu_bitmaps; // of the Align, Space and Size items, freed with the sheet
};

} // namespace kv
