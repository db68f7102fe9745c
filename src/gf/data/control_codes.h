// The codes of the Gridform control that its rows and its window both use: what it tells its parent, and the kinds
// of row indicator that GFM_SET_ROW_FOCUS_INDICATOR takes.
#pragma once

#include "platform/types.h"

#include <cstdint>

namespace kv {

inline constexpr WPARAM gf_indicator_none = 0;
inline constexpr WPARAM gf_indicator_rectangle = 1;
inline constexpr WPARAM gf_indicator_hand = 2;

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
