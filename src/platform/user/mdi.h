// Frames with sheets. The frame creates a child of class "MDICLIENT" and works it by the WM_MDI
// messages:
//   WM_MDIACTIVATE   to the client: wParam is the sheet. To a sheet: wParam tells whether it
//                    gains; lParam holds the sheet that gains and, high, the one that loses.
//   WM_MDIGETACTIVE  gives the sheet and, in the high word, whether it is maximized.
//   WM_MDISETMENU    lParam holds the frame's menu and, high, the menu that lists the sheets;
//                    either may be 0 to keep it. A nonzero wParam only refreshes the list.
// While a sheet is maximized its system menu is at position 0 of the frame's bar, and its restore
// button at the end.
#pragma once

#include "platform/user/messages.h"

namespace kv {

inline constexpr std::string_view mdi_client_class = "MDICLIENT";

// A style of the client: sheets get exactly the styles they ask for.
inline constexpr uint32_t MDIS_ALLCHILDSTYLES = 0x0001;

inline constexpr unsigned MDITILE_VERTICAL = 0;
inline constexpr unsigned MDITILE_HORIZONTAL = 1;
inline constexpr unsigned MDITILE_SKIPDISABLED = 2;

// The client's creation parameter.
struct CLIENTCREATESTRUCT {
    HMENU hWindowMenu{};
    int idFirstChild = 0;
};

// WM_MDICREATE's lParam, and the sheet's creation parameter.
struct MDICREATESTRUCT {
    std::string_view szClass;
    std::string_view szTitle;
    HINSTANCE hOwner{};
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    uint32_t style = 0;
    LPARAM lParam = 0;
};

LRESULT DefFrameProc(HWND frame, HWND client, unsigned message, WPARAM wParam, LPARAM lParam);
LRESULT DefMDIChildProc(HWND sheet, unsigned message, WPARAM wParam, LPARAM lParam);
// Ctrl+F4 closes the active sheet; Ctrl+F6 and Ctrl+Tab go to the next, with Shift the previous.
bool TranslateMDISysAccel(HWND client, const MSG& message);

} // namespace kv
