// The built-ins of menu items, and a window's ChangeMenu.

#include "interp/errors.h"
#include "platform/user/menu.h"
#include "platform/user/message_queue.h"
#include "platform/user/window.h"
#include "rtfunc/builtins/object_arguments.h"
#include "rtfunc/windows/menu_builder.h"
#include "rtfunc/windows/menus.h"
#include "rtfunc/windows/window_context.h"

namespace kv {
namespace {

// Checks, enables and pops up menu items, and swaps the menu of an open window. The item states
// share this template, which fixes the setter and its value for each table entry. PopMenu builds a
// temporary menu, tracks it, delivers the chosen command and only then takes the menu down.
// ChangeMenu creates the new menu object first and destroys it again if the window does not take
// it.
template <bool (*set)(RtContext&, ObInstanceRef, bool), bool value>
OtValue set_state(OtArgList& args)
{
    return success_if(set(args.run(), args.object(), value));
}

OtValue null_object_error(OtArgList& args)
{
    RT_ERROR(args.run(), RtError::NullObject);
    return success_if(false);
}

OtValue fn_pop_menu(OtArgList& args)
{
    RtContext& run = args.run();
    // A menu object without items has nothing to pop up and is reported like a null object.
    if (ObjectFields(run.ob_context, args.object()).objects(sys::menu::Item).empty())
        return null_object_error(args);
    const HWND owner = fn_context(run).active_window;
    const FnBuiltMenuRef menu = IsWindow(owner) ? fn_build_pop_up_menu(run, args.object(), owner) : nullptr;
    if (!menu)
        return success_if(false);

    // The script's position is relative to the owner's client area, while TrackPopupMenu expects
    // screen coordinates.
    const POINT place = map_point(owner, {}, {x_to_pixels(args.int_value(0)), y_to_pixels(args.int_value(1))});
    TrackPopupMenu(menu->handle, TPM_RIGHTBUTTON, place.x, place.y, owner);
    // The chosen command means something only while the pop-up is registered.
    if (MSG command; IsWindow(owner) && PeekMessage(command, owner, WM_COMMAND, WM_COMMAND, PM_REMOVE))
        DispatchMessage(command);
    // Comes after the dispatch above, which needs the registration. The local reference keeps the
    // handle available for DestroyMenu.
    fn_unregister_menu(run, menu);
    DestroyMenu(menu->handle);
    return success_if(true);
}

OtValue fn_change_menu(const FnEntryRef& window, OtArgList& args)
{
    if (!window->record->has_style(WS_CAPTION))
        return success_if(false);
    // Scripts count items from 1, so item 2 becomes index 1 and a missing argument becomes -1.
    const int window_list = int_argument_or(args, 1, 0) - 1;
    // The instance is of the variable's own class and is owned by the window's instance.
    const ObInstanceRef menu = fn_create_into_argument(args, 0, not_found, window->record->instance);
    if (menu.is_none())
        return null_object_error(args);
    const bool changed = !window->context().menu_popup && fn_replace_window_menu(window, menu, window_list);
    // The instance already exists at this point, so a refused change has to destroy it or it would
    // linger under the window.
    if (!changed)
        OB_DESTROY_OBINST(args.context(), menu);
    return success_if(changed);
}

constexpr BuiltinEntry entries[] = {
    {Builtin::ChangeMenu, on_open_object<fn_change_menu>},
    {Builtin::Check, set_state<fn_check_menu_item, true>},
    {Builtin::Disable, set_state<fn_enable_menu_item, false>},
    {Builtin::Enable, set_state<fn_enable_menu_item, true>},
    {Builtin::PopMenu, fn_pop_menu},
    {Builtin::UnCheck, set_state<fn_check_menu_item, false>},
};

} // namespace

BuiltinFamily menu_builtins()
{
    return entries;
}

} // namespace kv
