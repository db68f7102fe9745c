// What the window layer asks of a frame's toolbars and of the stock pictures, which lie above it.
//
// The toolbars register their answers when the library is loaded, before any run starts; asking
// before that is a fault of the build, and ends the program with a message.
#pragma once

#include "platform/types.h"
#include "rtfunc/windows/events.h"

#include <string_view>

namespace kv {

struct FnBuiltMenu;
struct FnMenuEntry;

class FnToolbarServices {
public:
    virtual void attach_frame_toolbar(const FnEntry& frame, int control_count) = 0;
    // After the frame's size has changed.
    virtual void frame_resized(const FnEntry& frame) = 0;
    virtual void activate_frame_toolbar(const FnEntry& frame, bool active) = 0;
    // A WM_COMMAND from a child that is no control.
    virtual void toolbar_notify(const FnEntry& frame, FnMessage message) = 0;

    // A frame's or a sheet's new menu bar, whose items give its buttons.
    virtual void add_menu_toolitems(FnEntry& window, const FnBuiltMenu& bar) = 0;
    virtual void replace_sheet_tool_group(const FnEntry& sheet) = 0;
    virtual void destroy_window_tool_group(FnEntry& window) = 0;

    // The menu item of the button whose message the window is handling, or no_instance.
    virtual ObInstanceRef toolbar_menu_item_at_cursor(const FnEntry& window) = 0;
    virtual void forget_toolbar_menu_item(const FnEntry& window) = 0;

    // After a script's assignment to a toolbar attribute.
    virtual void update_menu_tool_item(RtContext& run, const FnMenuEntry& entry, int field) = 0;
    virtual void update_window_toolbar(const FnEntry& window, int field) = 0;
    virtual void update_application_toolbar(RtContext& run, int field) = 0;

    // A new bitmap of a stock picture ("Open!", or "Open%" pressed); none when there is no such picture.
    virtual HBITMAP load_stock_picture(std::string_view name) = 0;

protected:
    ~FnToolbarServices() = default;
};

void fn_register_toolbar_services(FnToolbarServices& services);
FnToolbarServices& fn_toolbar_services();

} // namespace kv
