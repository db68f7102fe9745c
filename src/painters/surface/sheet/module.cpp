// The surface library as a module.

#include "painters/surface/sheet/module.h"

#include "painters/surface/editing/menus.h"
#include "painters/surface/sheet/surface_window.h"
#include "painters/surface/style/style_dialogs.h"
#include "painters/surface/style/style_popups.h"

#include "painters/kit/kit.h"
#include "platform/kernel/module.h"

namespace kv {

HINSTANCE kvws_module()
{
    static const HINSTANCE module = [] {
        const HINSTANCE made = register_module("kvctl030");
        // The menus' words stand where a pop-up item shares a menu item's command.
        kvws_register_popup_strings();
        kvws_register_sheet_menus(made);
        kvws_register_surface_classes(made);
        kvws_register_style_dialogs();
        return made;
    }();
    return module;
}

namespace {

const struct SurfaceSetup {
    SurfaceSetup()
    {
        kvc_register_surface_setup([] { kvws_module(); });
    }
} setup;

} // namespace

} // namespace kv
