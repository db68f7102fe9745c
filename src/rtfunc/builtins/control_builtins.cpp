// The built-ins that drag a control, draw it elsewhere, or give it a new picture or mask.

#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "rtfunc/builtins/object_arguments.h"
#include "rtfunc/windows/drag_drop.h"
#include "rtfunc/windows/engine_controls.h"
#include "rtfunc/windows/owner_draw.h"
#include "rtfunc/windows/window_context.h"

namespace kv {
namespace {

bool begin_drag(const FnEntry& control)
{
    const HWND window = control.window();
    const POINT middle = GetClientRect(window).center();
    // The cursor is moved only when no drag is under way and the control is visible with the
    // cursor outside it. Both the window rectangle and the cursor position are in screen
    // coordinates, so they compare directly.
    if (!control.context().drag && IsWindowVisible(window) && !GetWindowRect(window).contains(GetCursorPos())) {
        const POINT on_screen = map_point(window, {}, middle);
        SetCursorPos(on_screen.x, on_screen.y);
    }
    // The starting point stays in the control's client coordinates; only SetCursorPos needed the
    // mapped one.
    return fn_begin_drag(control, middle);
}

OtValue fn_drag(const FnEntryRef& target, OtArgList& args)
{
    switch (option_argument<sys::DragMode>(args, 0)) {
    case sys::DragMode::DragBegin:
        return success_if(begin_drag(*target));
    case sys::DragMode::DragEnd:
        return success_if(fn_end_drag(args.run()));
    case sys::DragMode::DragCancel:
        return success_if(fn_cancel_drag(args.run()));
    }
    // Reached only by a value outside the three modes.
    return success_if(false);
}

OtValue fn_dragged_object(OtArgList& args)
{
    return object_result(fn_dragged_control(args.run()), sys::draggablecontrol::type);
}

// The copy lasts until that part of the parent is next painted.
OtValue fn_draw(const FnEntryRef& target, OtArgList& args)
{
    const HWND window = target->window();
    // The device context is the parent's, so `place` counts from the top left of the parent's
    // client area, and the drawing can land outside the control itself.
    const ClientDC dc(GetParent(window));
    const POINT place{x_to_pixels(args.int_value(0)), y_to_pixels(args.int_value(1))};
    FN_OWNERDRAW(args.run(), *target->record,
        {.CtlType = ODT_BUTTON,
            .itemAction = ODA_DRAWENTIRE,
            .hwndItem = window,
            .hDC = dc,
            .rcItem = RECT::at(place, GetClientRect(window).size())});
    return success_if(true);
}

OtValue fn_set_picture(const FnEntryRef& target, OtArgList& args)
{
    FnControlRecord& record = *target->record;
    const Picture picture = SHR_PICTURE_FROM_MEMORY(args.text(0));
    // A failed conversion returns before the control is touched, so it keeps its former picture.
    if (!picture)
        return success_if(false);
    fn_set_control_picture(record, picture);
    // Sizing is given only the record, so the new picture has to be set in it first.
    if (record.data<FnPictureData>().original_size)
        fn_size_to_picture(record);
    // Invalidating without erasing the background avoids a flicker, and UpdateWindow paints now
    // instead of when the message loop next gets to it.
    InvalidateRect(record.window, nullptr, false);
    UpdateWindow(record.window);
    return success_if(true);
}

OtValue fn_set_mask(const FnEntryRef& target, OtArgList& args)
{
    fn_set_edit_mask(*target, option_argument<sys::MaskDataType>(args, 0), args.text(1));
    return success_if(true);
}

// Routines that act on a control are wrapped in on_open_object, which supplies their target;
// DraggedObject has none and is listed bare. No entry asks for ReachRoutine, so a null argument
// gives null without running any of them.
constexpr BuiltinEntry entries[] = {
    {Builtin::Drag, on_open_object<fn_drag>},
    {Builtin::DraggedObject, fn_dragged_object},
    {Builtin::Draw, on_open_object<fn_draw>},
    {Builtin::SetMask, on_open_object<fn_set_mask>},
    {Builtin::SetPicture, on_open_object<fn_set_picture>},
};

} // namespace

BuiltinFamily control_builtins()
{
    return entries;
}

} // namespace kv
