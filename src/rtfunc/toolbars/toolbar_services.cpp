// Registers the toolbars and the stock pictures with the window layer below them.
#include "rtfunc/windows/toolbar_services.h"

#include "rtfunc/toolbars/frame_toolbar.h"
#include "rtfunc/toolbars/stock_pictures.h"

namespace kv {
namespace {

// Lets the window layer reach the toolbars through the FnToolbarServices interface, without naming
// their functions itself. The one object of this class registers itself when it is constructed,
// and from then on its overrides pass their calls straight on to the free functions of the toolbar
// and stock picture code. It keeps no state of its own.
class ToolbarServices final : public FnToolbarServices {
public:
    ToolbarServices() { fn_register_toolbar_services(*this); }

    void attach_frame_toolbar(const FnEntry& frame, int control_count) override
    {
        fn_attach_frame_toolbar(frame, control_count);
    }
    void frame_resized(const FnEntry& frame) override { fn_frame_resized(frame); }
    void activate_frame_toolbar(const FnEntry& frame, bool active) override
    {
        fn_activate_frame_toolbar(frame, active);
    }
    void toolbar_notify(const FnEntry& frame, FnMessage message) override { fn_toolbar_notify(frame, message); }
    void add_menu_toolitems(FnEntry& window, const FnBuiltMenu& bar) override { fn_add_menu_toolitems(window, bar); }
    void replace_sheet_tool_group(const FnEntry& sheet) override { fn_replace_sheet_tool_group(sheet); }
    void destroy_window_tool_group(FnEntry& window) override { fn_destroy_window_tool_group(window); }
    ObInstanceRef toolbar_menu_item_at_cursor(const FnEntry& window) override
    {
        return fn_toolbar_menu_item_at_cursor(window);
    }
    void forget_toolbar_menu_item(const FnEntry& window) override { fn_forget_toolbar_menu_item(window); }
    void update_menu_tool_item(RtContext& run, const FnMenuEntry& entry, int field) override
    {
        fn_update_menu_tool_item(run, entry, field);
    }
    void update_window_toolbar(const FnEntry& window, int field) override { fn_update_window_toolbar(window, field); }
    void update_application_toolbar(RtContext& run, int field) override { fn_update_application_toolbar(run, field); }
    HBITMAP load_stock_picture(std::string_view name) override { return fn_load_stock_picture(name); }
};

// Constructing this object is what performs the registration. Nothing refers to it by name, so it
// must not be removed as unused, and a linker that takes only referenced objects from a static
// library would leave it out.
ToolbarServices services;

} // namespace
} // namespace kv
