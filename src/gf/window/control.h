// The Gridform control as other windows see it: its class, its styles, its messages and what it tells its parent.
// Rows and columns count from 1 here.
#pragma once

#include "gf/data/control_codes.h"
#include "gf/definition/handle.h"
#include "platform/user/messages.h"
#include "print/print.h"

#include <memory>
#include <string_view>

namespace kv {

// Created without a definition, a window of this class loads the one that its text names: "library(name)".
// The creation parameter is a GfInstance*, or null.
inline constexpr std::string_view gf_class_name = "kvgf030";

// On a pop-up Gridform: the handle of the window that gets its notifications, under gf_popup_control_id.
inline constexpr std::string_view gf_owner_property = "gfprop";
inline constexpr int gf_popup_control_id = 10;

inline constexpr uint32_t GFS_SPLIT = 0x0001;       // two panes side by side
inline constexpr uint32_t GFS_LIVE_SCROLL = 0x0002; // scrolls while the thumb is dragged
inline constexpr uint32_t GFS_LIST = 0x0004;        // the current row is the selected one
inline constexpr uint32_t GFS_DROPDOWN = 0x0010;    // the list of a drop-down column; implies GFS_LIST
inline constexpr uint32_t GFS_STAY_OPEN = 0x0020;   // such a list stays when the button is released

// For those who create the control by its class name. Harmless to repeat.
void gf_register_classes();

// The window shares the definition from now on. None for a null one. A definition serves one window only.
HWND GFCREATEWINDOW(std::string_view text, uint32_t style, const RECT& place, HWND parent, int id, GfHandle definition);

LRESULT GFWINPROC(HWND window, unsigned message, WPARAM wParam, LPARAM lParam);

// Answers the notification that is being handled. 0, or -5 for a bad window.
int GFSETRC(HWND window, int32_t code);

// Texts travel as `const char*`. A message whose handling destroys the window is answered with -1.
enum GfMessage : unsigned {
    GFM_REINIT = WM_USER + 1,
    GFM_RESTORE_EDIT_TEXT = WM_USER + 22,
    GFM_PRINT,        // lParam: a GfPrintRequest*, or null
    GFM_UPDATE,       // wParam: do not accept the editor's text first; lParam: keep the status flags
    GFM_SAVE_ROWS_AS, // wParam: format and options, signed; lParam: file name, or null to ask
    GFM_RETRIEVE,     // wParam: options; lParam: the arguments, or null to ask
    GFM_DELETE_ROW,   // lParam: row, or 0 for the current one
    GFM_SORT,
    GFM_SET_SORT, // lParam: text
    GFM_FILTER,
    GFM_SET_FILTER, // lParam: text
    GFM_INSERT_ROW, // lParam: the row before which, or 0 to append
    GFM_GET_ROW,
    GFM_GET_COLUMN,    // wParam: answer a pointer to its name instead of its number
    GFM_SCROLL_TO_ROW, // lParam: row. The scroll messages answer the first visible row.
    GFM_SCROLL_NEXT_ROW,
    GFM_SCROLL_PRIOR_ROW,
    GFM_SCROLL_NEXT_PAGE,
    GFM_SCROLL_PRIOR_PAGE,
    GFM_ROW_COUNT,
    GFM_DELETED_COUNT,
    GFM_FILTERED_COUNT,
    GFM_MODIFIED_COUNT,
    GFM_SCROLL_CTRL_HOME,
    GFM_SCROLL_HOME,
    GFM_SCROLL_CTRL_END,
    GFM_SCROLL_END,
    GFM_IMPORT, // lParam: the import request
    GFM_RESET,
    GFM_SET_TAB_ORDER,             // wParam: column; lParam: tab sequence
    GFM_SELECT_ROW = WM_USER + 53, // wParam: select or deselect; lParam: row, or 0 for all
    GFM_GET_SELECTED_ROW,          // lParam: the row after which to search
    GFM_GET_CLICKED_COLUMN,
    GFM_GET_CLICKED_ROW,
    GFM_IS_SELECTED, // lParam: row
    GFM_ACCEPT_TEXT,
    GFM_GET_SQL_SELECT, // lParam: the std::string* that receives it
    GFM_SQL_RESERVED,
    GFM_SET_SQL_SELECT,          // lParam: text
    GFM_RESELECT_ROW,            // lParam: row
    GFM_GET_BORDER_STYLE,        // wParam: column
    GFM_SET_BORDER_STYLE,        // wParam: column; lParam: style
    GFM_SET_ROW_FOCUS_INDICATOR, // wParam: a gf_indicator_ kind or a bitmap; lParam: MAKELONG(x, y)
    GFM_CLOSE_DROPDOWN,
    GFM_GET_SYSKEY,
    GFM_SCROLL_TO_COLUMN, // wParam: column
    GFM_ACCELERATOR,      // wParam: character
    GFM_RESET_TRANS,      // lParam: the DbiSession* that is going away
    GFM_CANCEL_PRINT,
    GFM_OLE_SAVE_ITEM, // lParam: the item's id
    GFM_GET_EDIT_WINDOW,
    GFM_GET_GRAPH,  // lParam: object name; answers a BgrGraph*
    GFM_GET_CHILD,  // lParam: object name
    GFM_MATCH_NAME, // lParam: definition name
    GFM_GET_TAB_COLUMN_COUNT,
};
static_assert(GFM_SET_TAB_ORDER == WM_USER + 50 && GFM_GET_TAB_COLUMN_COUNT == WM_USER + 77);

struct GfPrintRequest {
    PrpJobHandle job; // an open job to print into; without one the Gridform makes its own document
    HDC dc;           // that job's
    bool cancel_dialog = true;
};

} // namespace kv
