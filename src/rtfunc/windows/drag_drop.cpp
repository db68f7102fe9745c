// Every notification runs a script, which may end the drag or close either party; so the state is
// shared, and is only gone on with while it is still the context's.

#include "rtfunc/windows/drag_drop.h"

#include "platform/gdi/bitmap.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/scoped.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/system.h"
#include "platform/user/window.h"
#include "rtfunc/windows/hosted_controls.h"
#include "rtfunc/windows/window_context.h"

namespace kv {

// The context holds the running drag, and the functions below take their own reference. A script
// that ends the drag therefore cannot destroy the state under its caller.
struct FnDrag {
    FnEntryRef dragged;
    FnEntryRef target;   // under the pointer
    FnEntryRef notified; // the latest target, even when the pointer has left all windows
    // Goes false once and stays so. The drag itself can outlive it, but then shows no cursor or
    // outline.
    bool has_mouse = true;
    Cached<HCURSOR> icon_cursor; // without one, an outline follows the pointer
    Cached<HCURSOR> no_drop_cursor;
    // A control at (100, 200) to (180, 230) seized at (110, 205) gives (-10, -5) to (70, 25).
    RECT outline;        // from the pointer
    HWND outline_window; // where it shows now, if it does
    // Relative to the corner of outline_window, frame included, as its window DC counts. With that
    // window at (50, 60) and the pointer at (310, 205), the outline above lands on (250, 140) to
    // (330, 170).
    RECT outline_place;
};

namespace {

struct Notices {
    SystemEventId enter, leave, within, drop;
};

// A control kind without a row here gets no drag event through its parent.
constexpr std::pair<FnControlKind, Notices> control_notices[] = {
    {FnControlKind::Button, {kvm_bndragenter, kvm_bndragleave, kvm_bndragwithin, kvm_bndragdrop}},
    {FnControlKind::Gridform, {kvm_gfndragenter, kvm_gfndragleave, kvm_gfndragwithin, kvm_gfndragdrop}},
    {FnControlKind::DropDown, {kvm_cbndragenter, kvm_cbndragleave, kvm_cbndragwithin, kvm_cbndragdrop}},
    {FnControlKind::Edit, {kvm_endragenter, kvm_endragleave, kvm_endragwithin, kvm_endragdrop}},
    {FnControlKind::ListBox, {kvm_lbndragenter, kvm_lbndragleave, kvm_lbndragwithin, kvm_lbndragdrop}},
    {FnControlKind::ScrollBar, {kvm_sbndragenter, kvm_sbndragleave, kvm_sbndragwithin, kvm_sbndragdrop}},
    {FnControlKind::UserObject, {kvm_uondragenter, kvm_uondragleave, kvm_uondragwithin, kvm_uondragdrop}},
};

// One step of a drag in the three forms that notify sends: a message for a window, a member of the
// Notices row for a control, and a number for a hosted VBX.
struct Phase {
    unsigned window_message;
    SystemEventId Notices::* control_event;
    int vbx_state;
};

constexpr Phase enter{FNM_DRAG_ENTER, &Notices::enter, 0};
constexpr Phase leave{FNM_DRAG_LEAVE, &Notices::leave, 1};
constexpr Phase within{FNM_DRAG_WITHIN, &Notices::within, 2};
constexpr Phase drop{FNM_DRAG_DROP, &Notices::drop, 3};

// The target is taken by value so that its entry stays alive while the script runs, even when the
// drag's own references change. A null or closed target is passed over, which lets callers notify
// without checking.
void notify(const FnEntryRef target, const Phase& phase)
{
    if (!target || !target->is_open())
        return;
    if (target->is_window())
        SendMessage(target->window(), phase.window_message);
    for (const auto& [kind, notices] : control_notices) {
        if (kind == target->record->kind())
            fn_notify_parent_of(*target, notices.*phase.control_event);
    }
    if (target->record->hosts_vbx())
        fn_vbx_drag_notify(*target, phase.vbx_state);
}

// The control's DragIcon, held by its middle; none when it has no such icon.
Cached<HCURSOR> fn_create_drag_cursor(const FnEntry& control)
{
    const std::string name = control.fields().text(sys::draggablecontrol::DragIcon);
    const Cached<HICON> icon = name.empty() ? Cached<HICON>{} : control.context().gdi_cache.icon(name);
    const IconImage* image = icon_image(icon.get());
    if (!image)
        return {};
    // The cursor is created here rather than taken from the cache, so the last reference to it
    // must destroy it.
    const auto destroy = [](const HCURSOR* cursor) {
        DestroyCursor(*cursor);
        delete cursor;
    };
    return Cached<HCURSOR>({new HCURSOR(create_icon({image->picture, image->picture.bounds().center()})), destroy});
}

bool accepts_drop(const FnEntry& target, POINT on_screen)
{
    // The default procedure is called directly, so the window's own handling of the hit test has
    // no say. Client areas accept; otherwise a window accepts only when minimized, and a control
    // where the test finds nothing.
    const LRESULT part = DefWindowProc(target.window(), WM_NCHITTEST, 0, MAKELONG(on_screen.x, on_screen.y));
    return part == HTCLIENT || (target.is_window() ? IsIconic(target.window()) : part == HTNOWHERE);
}

// Doing it again undoes it.
void invert_outline(const FnDrag& drag)
{
    constexpr COLORREF grey = RGB(128, 128, 128);
    const HDC dc = GetWindowDC(drag.outline_window);
    {
        // The order of these two matters: the saved DC is restored first, which deselects the pen
        // before it is deleted. The inner block ends both before the DC is released.
        const Owned pen{CreatePen(PS_INSIDEFRAME, 2 * GetSystemMetrics(SM_CXBORDER), grey)};
        const SavedDC saved(dc);
        SelectObject(dc, pen.get());
        SelectObject(dc, GetStockObject(NULL_BRUSH));
        // XOR makes the drawing reversible: a colour byte of 0xFF becomes 0x7F with the grey 0x80,
        // and 0xFF again the second time.
        SetROP2(dc, R2_XORPEN);
        Rectangle(dc, drag.outline_place);
    }
    ReleaseDC(drag.outline_window, dc);
}

// A timer's script may have painted over part of it, so the place is also painted afresh.
void hide_outline(FnDrag& drag)
{
    const HWND window = drag.outline_window;
    if (!window)
        return;
    // This must come before outline_window is cleared, since it draws in that window at the stored
    // place.
    invert_outline(drag);
    drag.outline_window = {};
    const POINT corner = GetWindowRect(window).origin();
    // The stored place counts from the window's corner, but RedrawWindow expects client
    // coordinates, so it goes through screen coordinates.
    const RECT place = map_rect({}, window, drag.outline_place.moved(corner.x, corner.y));
    RedrawWindow(window, &place, {}, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

// After the scripts have run and their changes are painted, so that the outline lies on top.
void show_feedback(FnDrag& drag, POINT on_screen)
{
    if (drag.target)
        UpdateWindow(top_level_window(drag.target->window()));
    // A script that cancelled the drag has cleared this flag in the shared state, so no outline is
    // drawn for a finished drag.
    if (!drag.has_mouse)
        return;
    const bool can_drop = drag.target && accepts_drop(*drag.target, on_screen);
    const HCURSOR usual = drag.icon_cursor ? drag.icon_cursor.get() : LoadCursor({}, IDC_ARROW);
    SetCursor(can_drop ? usual : drag.no_drop_cursor.get());
    // An outline that already shows must not be drawn again, as that would erase it.
    if (!can_drop || drag.icon_cursor || drag.outline_window)
        return;
    drag.outline_window = top_level_window(drag.target->window());
    const POINT pointer = on_screen - GetWindowRect(drag.outline_window).origin();
    drag.outline_place = drag.outline.moved(pointer.x, pointer.y);
    invert_outline(drag);
}

} // namespace

bool fn_begin_drag(const FnEntry& control, POINT point)
{
    FnWindowContext& context = control.context();
    const FnEntryRef dragged = fn_get_ctldata(control.window());
    // One drag runs at a time in a context, and a second start is refused without disturbing the
    // first.
    if (context.drag || !dragged)
        return false;
    const POINT on_screen = map_point(control.window(), {}, point);
    const auto drag = std::make_shared<FnDrag>(FnDrag{
        .dragged = dragged,
        .target = dragged,
        .notified = dragged,
        .icon_cursor = fn_create_drag_cursor(control),
        .no_drop_cursor = context.gdi_cache.cursor("nosymbol!"),
        .outline = GetWindowRect(control.window()).moved(-on_screen.x, -on_screen.y),
    });
    // Stored before the first notification, so that the script can already find the dragged
    // control or cancel the drag. The result is true even if it cancels.
    context.drag = drag;
    SetCapture(control.window());
    notify(dragged, enter);
    show_feedback(*drag, on_screen);
    return true;
}

bool fn_drag_move(const FnEntry& control, POINT point)
{
    const std::shared_ptr<FnDrag> drag = control.context().drag;
    if (drag && !drag->dragged->is_open())
        fn_cancel_drag(control.run);
    // The context is read again because the local reference survives the cancelling above.
    if (!control.context().drag)
        return false;
    const POINT on_screen = map_point(control.window(), {}, point);
    const FnEntryRef target = fn_nearest_entry(control.run, WindowFromPoint(on_screen));
    // Taken away before any script runs, since scripts may repaint or close the window it lies on.
    hide_outline(*drag);
    drag->target = target;
    if (target == drag->notified) {
        notify(target, within);
    } else {
        // From A to B, A gets leave and B gets enter. From B to no window, B gets leave on each
        // move and stays the notified one, so a return to B gives within, not enter.
        notify(target ? std::exchange(drag->notified, target) : drag->notified, leave);
        // The script for leave may have ended this drag, or even begun another; enter is sent only
        // if this one still runs.
        if (control.context().drag == drag)
            notify(target, enter);
    }
    show_feedback(*drag, on_screen);
    return true;
}

// The drag is over before the drop's script runs, so that a window which it opens can be worked.
bool fn_end_drag(RtContext& run)
{
    FnWindowContext& context = fn_context(run);
    const std::shared_ptr<FnDrag> drag = context.drag;
    if (!drag)
        return false;
    fn_cancel_drag(run);
    // During the drop's script fn_dragged_control finds the control here, as the drag is already
    // gone. The outer value is put back afterwards for a drop made inside another drop's script.
    const FnEntryRef outer = std::exchange(context.dropped, drag->dragged);
    if (drag->dragged->is_open())
        notify(drag->target, drop);
    context.dropped = outer;
    return true;
}

bool fn_end_drag_capture(RtContext& run)
{
    const std::shared_ptr<FnDrag> drag = fn_context(run).drag;
    // The flag is cleared before anything else happens, so a repeated or nested call returns false
    // and does nothing.
    if (!drag || !std::exchange(drag->has_mouse, false))
        return false;
    hide_outline(*drag);
    SetCursor(LoadCursor({}, IDC_ARROW));
    // Another window may have taken the capture meanwhile, and it must keep it. The result says
    // whether the capture was still the dragged control's.
    const bool held = GetCapture() == drag->dragged->window();
    if (held)
        ReleaseCapture();
    return held;
}

bool fn_cancel_drag(RtContext& run)
{
    // This goes first because it looks the drag up in the context, which the next line empties.
    const bool held = fn_end_drag_capture(run);
    fn_context(run).drag.reset();
    return held;
}

FnEntryRef fn_dragged_control(RtContext& run)
{
    const FnWindowContext& context = fn_context(run);
    // A running drag takes precedence over a drop whose script is still at work. A control closed
    // meanwhile is reported as none.
    const FnEntryRef control = context.drag ? context.drag->dragged : context.dropped;
    return control && control->is_open() ? control : nullptr;
}

void fn_drag_icon_changed(const FnEntry& control)
{
    const std::shared_ptr<FnDrag> drag = control.context().drag;
    if (!drag || drag->dragged.get() != &control)
        return;
    // An icon replaces the outline. If the icon was removed instead, the outline returns with the
    // next fn_drag_move.
    hide_outline(*drag);
    drag->icon_cursor = fn_create_drag_cursor(control);
    if (drag->has_mouse && drag->icon_cursor)
        SetCursor(drag->icon_cursor.get());
}

} // namespace kv
