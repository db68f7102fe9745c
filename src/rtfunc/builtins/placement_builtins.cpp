// The built-ins that show, move, size and stack open windows and controls, and that ask where things are.
// Scripts give and get layout units.

#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "rtfunc/builtins/object_arguments.h"
#include "rtfunc/toolbars/frame_toolbar.h"
#include "rtfunc/windows/drawing_objects.h"
#include "rtfunc/windows/menus.h"
#include "rtfunc/windows/microhelp.h"
#include "rtfunc/windows/tab_order.h"
#include "rtfunc/windows/window_context.h"
#include "rtfunc/windows/window_showing.h"

namespace kv {
namespace {

// Carries out placement requests by finding the open entry behind a script object, turning units
// into pixels and calling the window manager; measurements take the same path back. Drawing
// objects branch off to routines of their own, and Show, Hide and Handle fall back to menu items
// when no open entry is found. Actions answer success or failure, measurements answer
// builtin_failure for an object that is not open, and queries for an object answer a reference to
// nothing. The table at the end decides which routines are guarded by on_open_object.
constexpr unsigned keep_place = SWP_NOMOVE | SWP_NOSIZE;

// Serves Resize as well as Move, where the pair is a width and a height. The two axes convert
// separately, so the order of the arguments matters.
POINT point_argument(const OtArgList& args)
{
    return {x_to_pixels(args.int_value(0)), y_to_pixels(args.int_value(1))};
}

template <bool shown>
OtValue show_or_hide(OtArgList& args)
{
    const FnEntryRef target = target_entry(args);
    // An object without an open entry may still be a menu item, which is tried only if this run
    // has menus.
    if (!target)
        return success_if(fn_context(args.run()).menus && fn_set_menu_item_visible(args.run(), args.object(), shown));
    fn_show_window_object(target, shown);
    return success_if(true);
}

OtValue fn_move(const FnEntryRef& target, OtArgList& args)
{
    const POINT place = point_argument(args);
    if (target->record->is_drawing_object()) {
        fn_move_drawobj(*target, place);
        return success_if(true);
    }
    // Invalidated before the move for the old place and again after it for the new one. Without
    // the first call the old border would stay on the parent.
    fn_invalidate_border(*target->record);
    const bool moved =
        SetWindowPos(target->window(), {}, place.x, place.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    fn_invalidate_border(*target->record);
    return success_if(moved);
}

OtValue fn_resize(const FnEntryRef& target, OtArgList& args)
{
    const auto [width, height] = point_argument(args);
    if (target->record->is_drawing_object()) {
        fn_resize_drawobj(*target, {width, height});
        return success_if(true);
    }
    const HWND window = target->window();
    fn_invalidate_border(*target->record);
    // An unchanged size skips the call, but the border and the contents are still redrawn below.
    if (GetWindowRect(window).size() != SIZE{width, height})
        SetWindowPos(window, {}, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // SetWindowPos sends messages before it returns, and their handlers may close the object, so
    // the entry is checked before its record is used again.
    if (target->is_window() || !target->is_open())
        return success_if(true);
    fn_invalidate_border(*target->record);
    InvalidateRect(window, nullptr, true);
    return success_if(true);
}

OtValue fn_set_focus(const FnEntryRef& target, OtArgList&)
{
    const HWND window = target->window();
    // SetFocus can be refused or redirected, so the answer comes from where the focus is
    // afterwards.
    SetFocus(window);
    // A drop-down list or a Gridform passes the focus on to its editor.
    return success_if(window && (GetFocus() == window || IsChild(window, GetFocus())));
}

OtValue fn_get_focus(OtArgList& args)
{
    // The focus may be in an inner window that has no entry of its own, such as the editor of a
    // drop-down list, hence the nearest entry.
    return object_result(fn_nearest_entry(args.run(), GetFocus()), sys::visualobject::type);
}

OtValue fn_set_position(const FnEntryRef& target, OtArgList& args)
{
    using enum sys::StackPosition;
    const auto position = option_argument<sys::StackPosition>(args, 0);
    // With keep_place the zero position and size are ignored and only the stacking order changes.
    const auto stack_after = [&](HWND after) {
        return success_if(SetWindowPos(target->window(), after, 0, 0, 0, 0, keep_place));
    };
    // The topmost positions apply to top-level windows only; controls and child windows go on to
    // the tests below.
    const bool is_top_level = target->is_window() && !(window_style(target->window()) & WS_CHILD);
    if (position == ToTop || position == ToBottom)
        return stack_after(position == ToTop ? HWND_TOP : HWND_BOTTOM);
    if ((position == TopMost || position == NotTopMost) && is_top_level)
        return stack_after(position == TopMost ? HWND_TOPMOST : HWND_NOTOPMOST);
    if (const FnEntryRef sibling = position == Behind ? argument_entry(args, 1) : nullptr)
        return stack_after(sibling->window());
    // Any other position is taken as the handle of the window to go behind.
    const HWND named{static_cast<std::uint16_t>(args.int_value(0))};
    // Zero and negative numbers are refused before the handle counts, as is a number that names no
    // window.
    return args.int_value(0) > 0 && IsWindow(named) ? stack_after(named) : success_if(false);
}

OtValue fn_set_redraw(const FnEntryRef& target, OtArgList& args)
{
    const bool redraw = args.boolean(0);
    // WM_SETREDRAW works through the window's visible state: true marks the window visible. Sent
    // to a hidden one, it would bring it into view.
    if (target->record->has_style(WS_VISIBLE)) {
        SendMessage(target->window(), WM_SETREDRAW, redraw);
        // Whatever changed while drawing was off has not been painted, so the window, its frame
        // and all its children are repainted at once.
        if (redraw)
            RedrawWindow(target->window(), nullptr, {},
                RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }
    return success_if(true);
}

OtValue fn_handle(OtArgList& args)
{
    const FnWindowContext& context = fn_context(args.run());
    const ObInstanceRef object = args.instance(0);
    // Open objects come first, then the application, then menu items. An object that is none of
    // these answers 0.
    if (const FnEntryRef entry = argument_entry(args, 0))
        return OtValue::of_uint(entry->window().value);
    // Each run is a process of its own, so there is never a previous instance.
    if (object == context.application)
        return OtValue::of_uint(args.boolean(1) ? 0 : context.executable_instance.value);
    return OtValue::of_uint(context.menus ? fn_menu_item_handle(args.run(), object).value : 0);
}

OtValue fn_parent_window(OtArgList& args)
{
    const FnEntryRef target = target_entry(args);
    // An object that is not open, or whose parent has no entry, answers a reference to nothing of
    // the window class.
    return object_result(target ? fn_get_ctldata(target->parent) : nullptr, class_window);
}

OtValue fn_get_active_sheet(OtArgList& args)
{
    const FnEntryRef frame = fn_frame_of(target_entry(args));
    return object_result(frame ? fn_active_sheet(*frame) : nullptr, class_window);
}

void fn_arrange_sheets(HWND client, sys::SheetArrangement arrangement)
{
    using enum sys::SheetArrangement;
    // Layering is done by the runtime itself; the other arrangements are messages to the MDI
    // client. Any value not named here tiles.
    if (arrangement == ArrangeLayer)
        fn_layer_sheets(client);
    else if (arrangement == ArrangeIcons)
        SendMessage(client, WM_MDIICONARRANGE);
    else
        SendMessage(client, arrangement == ArrangeCascade ? WM_MDICASCADE : WM_MDITILE);
}

OtValue arrange_sheets(const FnEntryRef& target, OtArgList& args)
{
    const FnEntryRef frame = fn_frame_of(target);
    if (frame)
        fn_arrange_sheets(GetDlgItem(frame->window(), mdi_client_id), option_argument<sys::SheetArrangement>(args, 0));
    // Success means that a frame was found, not that any sheet moved.
    return success_if(frame != nullptr);
}

// What a frame's toolbars leave of its client area. Without them, the client area on the screen.
RECT work_space(const FnEntry& window)
{
    using enum sys::ToolBarAlignment;
    const RECT client = GetClientRect(window.window());
    if (!window.is_window(FnWindowKind::Frame) || !fn_frame_has_toolbar(window))
        return map_rect(window.window(), {}, client);
    const auto extent = [&](sys::ToolBarAlignment side) { return fn_get_toolbar_extent(window, side); };
    // For a client area of 800 by 600 with toolbars of 40 at the top and 20 at the bottom, this is
    // left 0, top 40, right 800 and bottom 580, so the height is 540.
    return {extent(DockLeft), extent(DockTop), client.right - extent(DockRight), client.bottom - extent(DockBottom)};
}

POINT pointer_in(const FnEntry& entry)
{
    // The cursor is read in screen coordinates and mapped into the entry's client area, so it is
    // negative to the left of or above that area.
    return map_point({}, entry.window(), GetCursorPos());
}

// Takes the measurement as a template argument, so the lambdas in the table must not capture
// anything.
template <std::int16_t (*measure)(const FnEntry&)>
OtValue measured(OtArgList& args)
{
    const FnEntryRef target = target_entry(args);
    return int_result(target ? measure(*target) : builtin_failure);
}

// Routines wrapped in on_open_object can rely on an open target. The others look it up themselves,
// because they have an answer for an object that is not open.
constexpr BuiltinEntry entries[] = {
    {Builtin::ArrangeSheets, on_open_object<arrange_sheets>},
    {Builtin::GetActiveSheet, fn_get_active_sheet},
    {Builtin::GetFocus, fn_get_focus},
    {Builtin::Handle, fn_handle},
    {Builtin::Hide, show_or_hide<false>},
    {Builtin::Move, on_open_object<fn_move>},
    {Builtin::ParentWindow, fn_parent_window},
    {Builtin::PointerX, measured<[](const FnEntry& entry) { return x_to_units(pointer_in(entry).x); }>},
    {Builtin::PointerY, measured<[](const FnEntry& entry) { return y_to_units(pointer_in(entry).y); }>},
    {Builtin::Resize, on_open_object<fn_resize>},
    {Builtin::SetFocus, on_open_object<fn_set_focus>},
    {Builtin::SetMicroHelp,
        [](OtArgList& args) { return success_if(fn_set_microhelp(target_entry(args), args.text(0))); }},
    {Builtin::SetPosition, on_open_object<fn_set_position>},
    {Builtin::SetRedraw, on_open_object<fn_set_redraw>},
    {Builtin::Show, show_or_hide<true>},
    {Builtin::WorkSpaceHeight, measured<[](const FnEntry& entry) { return y_to_units(work_space(entry).height()); }>},
    {Builtin::WorkSpaceWidth, measured<[](const FnEntry& entry) { return x_to_units(work_space(entry).width()); }>},
    {Builtin::WorkSpaceX, measured<[](const FnEntry& entry) { return x_to_units(work_space(entry).left); }>},
    {Builtin::WorkSpaceY, measured<[](const FnEntry& entry) { return y_to_units(work_space(entry).top); }>},
};

} // namespace

BuiltinFamily placement_builtins()
{
    return entries;
}

} // namespace kv
