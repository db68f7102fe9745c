// The codes of the Gridform control that its rows and its window both use: its messages, what it tells its parent,
// the kinds of row indicator and the border styles that its messages take.
#pragma once

#include "platform/user/messages.h"

#include <cstdint>

namespace kv {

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

inline constexpr WPARAM gf_indicator_none = 0;
inline constexpr WPARAM gf_indicator_rectangle = 1;
inline constexpr WPARAM gf_indicator_hand = 2;

// GFM_SET_BORDER_STYLE, and the border attribute of a column object.
enum class GfBorder : int32_t { None, Shadow, Box, Resize, Underline, Lowered, Raised };

// The high word of lParam in the parent's WM_COMMAND.
enum GfNotification : uint16_t {
    GFN_ITEMCHANGE = 0x0100,
    GFN_ITEMVALIDATIONERROR = 0x0200,
    GFN_RETRIEVESTART = 0x0300,
    GFN_RETRIEVEEND,
    GFN_RETRIEVEROW,
    GFN_UPDATESTART = 0x0400,
    GFN_UPDATEEND,
    GFN_LBUTTONDBLCLK = 0x0500,
    GFN_LBUTTONCLK,
    GFN_RBUTTONDBLCLK,
    GFN_RBUTTONCLK,
    GFN_MBUTTONDBLCLK,
    GFN_MBUTTONCLK,
    GFN_DBERROR = 0x0600,
    GFN_ITEMCHANGEFOCUS = 0x0700,
    GFN_ROWCHANGE = 0x0800,
    GFN_DROPDOWNROWCHANGE,
    GFN_TABOUT = 0x0900,
    GFN_BACKTABOUT,
    GFN_TABUPOUT,
    GFN_TABDOWNOUT,
    GFN_PROCESSENTER,
    GFN_KILLFOCUS,
    GFN_SETFOCUS,
    GFN_MOUSEMOVE,
    GFN_LBUTTONDOWN,
    GFN_LBUTTONUP,
    GFN_RBUTTONDOWN,
    GFN_RBUTTONUP,
    GFN_CHANGING,
    GFN_HSCROLL,
    GFN_VSCROLL,
    GFN_SQL,
    GFN_RESIZE,
    GFN_MOVE,
    GFN_SYSKEY,
    GFN_PRINTSTART,
    GFN_PRINTPAGE,
    GFN_PRINTEND,
    GFN_KEY,
    GFN_DROPDOWN,
    GFN_GRAPHCREATE,
    GFN_DRAGDROP = 0x0A00,
    GFN_DRAGENTER,
    GFN_DRAGLEAVE,
    GFN_DRAGWITHIN,
};
static_assert(GFN_GRAPHCREATE == 0x0918);

} // namespace kv
