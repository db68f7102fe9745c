// The MDI client's record. Its sheets are its children; their ids count up from `first_id` in the
// order they were made, and serve as the commands of the window list. Only the active sheet is ever
// maximized.
#pragma once

#include "platform/user/window_tree.h"

namespace kv::user {

enum class Direction { next, previous };

struct MdiClient {
    // Living sheets, in the order they were made.
    std::vector<WindowRef> sheets() const;
    WindowRef maximized_sheet() const;

    // With no sheet, none is active afterwards. The keyboard goes to `focus` when given, else it
    // stays where it is within the sheet, or goes to the sheet.
    void activate(const WindowRef& sheet, HWND focus = {});
    // Activates another, if the sheet is the active one.
    void leave(const Window& sheet);
    void cycle(Direction direction);

    // Makes the frame's title and menu bar, and the window list, show the sheets as they are.
    void refresh_frame();
    void withdraw_from_menus();

    RECT next_cascade_rect();
    void cascade(unsigned flags);
    void tile(unsigned flags);
    // Shows the client's scroll bars while sheets reach beyond it.
    void update_scroll_bars();
    void scroll(int bar, int code);

    HWND handle;
    HWND active;
    int first_id = 0;
    HMENU window_menu;
    HMENU decorated_menu; // the bar that holds a maximized sheet's buttons
    std::string frame_title;
    uint32_t scroll_styles = 0;
    int cascade_count = 0;
};

// Posted to the client when sheets have moved.
inline constexpr unsigned mdi_sheets_moved = 0x003F;

void register_mdi_client_class();

} // namespace kv::user
