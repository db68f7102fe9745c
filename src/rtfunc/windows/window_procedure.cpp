// A message with a handler of its own fires its event without the Message object. Whatever a handler
// leaves unanswered is offered to the window's scripts as a raw message, then to the default procedure.

#include "rtfunc/windows/window_procedure.h"

#include "platform/controls/combo_box.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/picture.h"
#include "platform/user/dde.h"
#include "platform/user/input.h"
#include "platform/user/mdi.h"
#include "platform/user/paint.h"
#include "platform/user/system.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"
#include "print/print.h"
#include "rtfunc/windows/application.h"
#include "rtfunc/windows/attribute_feedback.h"
#include "rtfunc/windows/control_colors.h"
#include "rtfunc/windows/control_keyboard.h"
#include "rtfunc/windows/dde_server.h"
#include "rtfunc/windows/drag_drop.h"
#include "rtfunc/windows/drawing_objects.h"
#include "rtfunc/windows/engine_controls.h"
#include "rtfunc/windows/hosted_controls.h"
#include "rtfunc/windows/menus.h"
#include "rtfunc/windows/microhelp.h"
#include "rtfunc/windows/owner_draw.h"
#include "rtfunc/windows/tab_order.h"
#include "rtfunc/windows/toolbar_services.h"
#include "rtfunc/windows/window_closing.h"
#include "rtfunc/windows/window_context.h"
#include "rtfunc/windows/window_opening.h"
#include "rtfunc/windows/window_scrolling.h"
#include "shared/international.h"

#include <algorithm>

namespace kv {
namespace {

// An empty answer means the message is still unanswered, so FN_WINDOWWND carries on with it. That
// differs from an answer of 0, which is a real result and ends the message there.
constexpr FnAnswer go_on = std::nullopt;

// The messages that do nothing but fire one event.
constexpr std::pair<unsigned, SystemEventId> plain_events[] = {
    {WM_TIMER, kvm_timer},
    {WM_MOUSEMOVE, kvm_mousemove},
    {WM_LBUTTONDBLCLK, kvm_lbuttondblclk},
    {WM_RBUTTONDOWN, kvm_rbuttondown},
    {FNM_DRAG_DROP, kvm_dragdrop},
    {FNM_DRAG_ENTER, kvm_dragenter},
    {FNM_DRAG_LEAVE, kvm_dragleave},
    {FNM_DRAG_WITHIN, kvm_dragwithin},
};

// Chooses by the window alone, not by its entry, because messages also arrive before an entry
// exists. The sheet test comes first, since the MDI client relies on its children using
// DefMDIChildProc. A window counts as a frame here only once its MDI client child exists; until
// then its messages go to DefWindowProc.
LRESULT fn_default_window_proc(HWND window, FnMessage message)
{
    if (fn_is_sheet_window(window))
        return DefMDIChildProc(window, message.number, message.wParam, message.lParam);
    if (const HWND client = GetDlgItem(window, mdi_client_id))
        return DefFrameProc(window, client, message.number, message.wParam, message.lParam);
    return DefWindowProc(window, message.number, message.wParam, message.lParam);
}

// Brings the shared context in line with the window that has become active. A hosted window leaves
// the recorded MDI client as it is, while another window that is no frame clears it.
void fn_set_active_window(const FnEntry& window)
{
    FnWindowContext& context = window.context();
    const bool is_frame = window.info.kind == FnWindowKind::Frame;
    const FnEntryRef sheet = is_frame ? fn_active_sheet(window) : nullptr;
    context.active_window = window.window();
    if (!fn_is_hosted_window(window.window()))
        context.mdi_client = is_frame ? GetDlgItem(window.window(), mdi_client_id) : HWND{};
    // A frame with an active sheet takes the sheet's accelerators; a frame without one, like other
    // windows, uses its own.
    context.active_accelerators = sheet ? sheet->info.accelerators : window.info.accelerators;
}

// The active sheet restores its own focus; with none that is open, the client takes it.
void focus_frame(const FnEntry& frame)
{
    const FnEntryRef sheet = fn_active_sheet(frame);
    if (sheet && !IsIconic(sheet->window()))
        fn_restore_focus(*sheet);
    else
        SetFocus(GetDlgItem(frame.window(), mdi_client_id));
}

// Lives for a single message and is built only once the window has an entry, so the handlers use
// entry_ without testing it. A handler that needs the default processing at a certain moment calls
// default_answer() itself and returns the result, which keeps the message from reaching the
// default procedure a second time.
class WindowMessage {
public:
    WindowMessage(FnEntryRef entry, FnMessage message)
        : entry_(std::move(entry))
        , window_(entry_->window())
        , message_(message)
    {
    }

    FnAnswer handle();

private:
    bool is(FnWindowKind kind) const { return entry_->info.kind == kind; }
    void fire(SystemEventId event) const { fn_trigger_hwnd_event(*entry_, event); }
    LRESULT default_answer() const { return fn_default_window_proc(window_, message_); }

    FnAnswer on_size();
    FnAnswer on_activate();
    FnAnswer on_non_client_activate();
    FnAnswer on_set_focus();
    FnAnswer on_paint();
    FnAnswer on_erase();
    FnAnswer on_show();
    FnAnswer on_settings_change();
    FnAnswer on_set_cursor();
    FnAnswer on_draw_item();
    FnAnswer on_non_client_double_click();
    FnAnswer on_command();
    FnAnswer on_scroll();
    FnAnswer on_menu_message();
    FnAnswer on_sheet_activation();
    FnAnswer on_other();

    // Must stay declared before window_: members are initialized in this order, and the
    // constructor reads the handle from entry_ after the parameter has been moved from.
    FnEntryRef entry_;
    HWND window_;
    FnMessage message_;
};

FnAnswer WindowMessage::handle()
{
    switch (message_.number) {
    case WM_DESTROY:
        // WM_DESTROY reaches a window before its children are destroyed, so the destructor events
        // still find the controls in place. The print jobs end afterwards, which includes one that
        // such an event leaves open.
        fn_trigger_tree_event(entry_->run, *entry_->record, kvm_destructor);
        prp_end_jobs_of(window_);
        return go_on;
    case WM_MOVE:
        fn_update_position_attributes(*entry_);
        return go_on;
    case WM_SIZE:
        return on_size();
    case WM_ACTIVATE:
        return on_activate();
    case WM_NCACTIVATE:
        return on_non_client_activate();
    case WM_SETFOCUS:
        return on_set_focus();
    case WM_PAINT:
        return on_paint();
    case WM_ERASEBKGND:
        return on_erase();
    case WM_CLOSE:
        // A second WM_CLOSE while closing is under way is swallowed, so the question whether the
        // window may close is not put again. Otherwise agreement leads to the default procedure,
        // which destroys the window, and a refusal is reported to the sender as close_refused.
        if (entry_->info.closing)
            return 0;
        return fn_agree_to_close(entry_) ? default_answer() : close_refused;
    case WM_QUERYENDSESSION:
        // Only a refusal is an answer here, as 0 stops the session from ending. With agreement the
        // scripts still get the message, and the default procedure consents.
        return fn_agree_to_end_session(*entry_) ? go_on : FnAnswer(false);
    case WM_QUERYOPEN:
        // The platform asks this before it restores an icon. The flag is used up by on_set_focus,
        // which then passes the focus on to a control.
        entry_->info.focus_pending = true;
        return go_on;
    case WM_SHOWWINDOW:
        return on_show();
    case WM_CTLCOLOR:
        return fn_answer_ctlcolor(*entry_, message_);
    case WM_WININICHANGE:
        return on_settings_change();
    case WM_SETCURSOR:
        return on_set_cursor();
    case WM_DRAWITEM:
        return on_draw_item();
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_COMPAREITEM:
    case WM_PARENTNOTIFY:
        // The result is dropped on purpose: these messages go on to the scripts and the default
        // procedure whatever a hosted control made of them. Only on_draw_item lets that result
        // count.
        fn_offer_to_vbx(*entry_, message_);
        return go_on;
    case WM_QUERYDRAGICON:
        return entry_->record->icon.get().value;
    case WM_NCLBUTTONDOWN:
        fn_close_dropdowns(*entry_->record);
        return go_on;
    case WM_NCLBUTTONDBLCLK:
        return on_non_client_double_click();
    case WM_KEYDOWN:
        fire(kvm_keydown);
        return fn_press_default_button(*entry_, message_.wParam);
    case WM_SYSKEYDOWN:
        fire(kvm_syskeydown);
        return is(FnWindowKind::Sheet) && GetFocus() == window_ ? default_answer() : 0;
    case WM_COMMAND:
        return on_command();
    case WM_SYSCOMMAND:
        // Runs before the default procedure turns the command into WM_CLOSE. The mask matters
        // because the low four bits may be set: 0xF063 still gives 0xF060, which is SC_CLOSE.
        if (system_command_of(message_) == SC_CLOSE)
            fn_reset_message_parms(entry_->run);
        return go_on;
    case WM_HSCROLL:
    case WM_VSCROLL:
        return on_scroll();
    case WM_INITMENUPOPUP:
    case WM_MENUSELECT:
        return on_menu_message();
    case WM_LBUTTONDOWN:
        fn_close_dropdowns(*entry_->record);
        fire(kvm_lbuttondown);
        return 0;
    case WM_LBUTTONUP:
        // Both events fire on each release, the button-up first, without a check that the button
        // went down in this window.
        fire(kvm_lbuttonup);
        fire(kvm_lbuttonclk);
        return 0;
    case WM_MDIACTIVATE:
        return on_sheet_activation();
    case FNM_SET_FOCUS:
        SetFocus(HWND{message_.wParam});
        return 0;
    case FNM_POSTED_EVENT:
        fn_run_posted_event(entry_->run, message_.lParam);
        return 0;
    case FNM_VBX_FOCUS:
        fn_vbx_focus_changed(*entry_, message_);
        return 0;
    default:
        return on_other();
    }
}

FnAnswer WindowMessage::on_size()
{
    using enum sys::WindowState;
    const bool minimized = message_.wParam == SIZE_MINIMIZED;
    const sys::WindowState state = minimized ? Minimized : message_.wParam == SIZE_MAXIMIZED ? Maximized : Normal;
    // The first size of a window that has yet to show says nothing of the state it is to show in.
    if (state != Normal || IsWindowVisible(window_)) {
        entry_->fields().set_number(sys::window::WindowState, state);
        entry_->record->data<FnWindowData>().state = state;
    }
    // The attributes are brought up to date before the event, so a script that reads the size in
    // it sees the new one.
    fn_update_size_attributes(*entry_);
    // A menu bar changes the size before the window opens, which is no resize to its script.
    if (!entry_->info.furnishing)
        fire(kvm_size);
    // A minimized window keeps its scroll state. Were the bars recomputed for an empty client with
    // no scroll units set, the line would be 1 pixel and the maximum 100, and a position of 300
    // would be cut to 100 and stay lost after restoring.
    if (!minimized && entry_->is_open()) {
        if (is(FnWindowKind::Frame))
            fn_toolbar_services().frame_resized(*entry_);
        fn_update_window_scrollbars(*entry_);
    }
    // DefMDIChildProc needs WM_SIZE to keep the frame and the other sheets in step when a sheet is
    // maximized or restored.
    return is(FnWindowKind::Sheet) ? default_answer() : 0;
}

FnAnswer WindowMessage::on_activate()
{
    if (entry_->info.closing || is(FnWindowKind::Child))
        return 0;
    if (message_.wParam == WA_INACTIVE) {
        if (entry_->context().drag)
            fn_end_drag_capture(entry_->run);
        fire(kvm_deactivate);
        return 0;
    }
    // Comes before the event so that its script already finds this window recorded as the active
    // one.
    fn_set_active_window(*entry_);
    fire(kvm_activate);
    // The event's script may have closed this window or activated another. Going on regardless
    // would pull the focus back here or, for a response window, disable the others on behalf of a
    // window that is gone.
    if (!entry_->is_open() || GetActiveWindow() != window_)
        return 0;
    if (is(FnWindowKind::Frame))
        focus_frame(*entry_);
    else
        fn_restore_focus(*entry_);
    if (is(FnWindowKind::Response))
        fn_enable_other_windows(*entry_, false);
    return 0;
}

FnAnswer WindowMessage::on_non_client_activate()
{
    // The default procedure draws the title bar in its new state, so it runs before the toolbar or
    // a script reacts.
    const LRESULT answer = default_answer();
    const bool activated = message_.wParam != 0;
    if (is(FnWindowKind::Frame))
        fn_toolbar_services().activate_frame_toolbar(*entry_, activated);
    // Child windows get no WM_ACTIVATE from the platform, so for children and sheets this message
    // stands in for it and fires the two activation events. The other kinds fire theirs in
    // on_activate and would otherwise fire twice.
    if (!is(FnWindowKind::Child) && !is(FnWindowKind::Sheet))
        return answer;
    fire(activated ? kvm_activate : kvm_deactivate);
    if (activated && fn_is_hosted_window(window_)) {
        fn_set_active_window(*entry_);
        fn_restore_focus(*entry_);
    }
    return answer;
}

FnAnswer WindowMessage::on_set_focus()
{
    // The MDI client hands the focus to a sheet itself, which passes it on to its control.
    const bool passes_on =
        std::exchange(entry_->info.focus_pending, false) || (is(FnWindowKind::Sheet) && !IsIconic(window_));
    // When the window itself is recorded as its focus control there is nobody to pass the focus
    // to, and the message takes the ordinary way.
    if (!passes_on || entry_->info.focus_control == window_)
        return go_on;
    // The script and the default procedure get their turn here rather than in FN_WINDOWWND,
    // because the focus may be passed on only after them. If either has already moved it
    // elsewhere, the GetFocus test leaves it there.
    const FnAnswer scripted = fn_fire_message_event(*entry_, message_);
    const LRESULT answer = scripted ? *scripted : default_answer();
    if (GetFocus() == window_)
        fn_restore_focus(*entry_);
    return answer;
}

FnAnswer WindowMessage::on_paint()
{
    // This local is released on return, before go_on takes the message to the scripts and the
    // default procedure. The microhelp is painted last, over the drawing objects.
    const PaintDC dc(window_);
    if (IsIconic(window_)) {
        fn_paint_iconic_window(*entry_, dc);
        return go_on;
    }
    fn_paint_drawing_objects(entry_->run, *entry_->record, dc);
    fn_paint_microhelp(*entry_, dc);
    return go_on;
}

FnAnswer WindowMessage::on_erase()
{
    // For an icon this claims the erasing without painting anything; fn_paint_iconic_window fills
    // the background during WM_PAINT instead.
    return IsIconic(window_) || fn_erase_window_background(*entry_, HDC{message_.wParam}) ? FnAnswer(true) : go_on;
}

FnAnswer WindowMessage::on_show()
{
    const bool shown = message_.wParam != 0;
    fn_update_visible_attribute(*entry_, shown);
    fire(shown ? kvm_showwindow : kvm_hidewindow);
    return default_answer();
}

FnAnswer WindowMessage::on_settings_change()
{
    // The settings are reloaded before the edit masks hear of the change, so that they respond to
    // the new ones.
    SHR_INTL_RELOAD();
    fn_broadcast_class_message(entry_->run, class_edit_mask, message_.number, message_.wParam, message_.lParam);
    RedrawWindow(window_, nullptr, {}, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    return go_on;
}

FnAnswer WindowMessage::on_set_cursor()
{
    const HWND under_pointer{message_.wParam};
    const FnEntryRef entry = fn_get_ctldata(under_pointer);
    // The window under the pointer may be a control inside this one, since a child's default
    // procedure asks its parent first. Answering true ends that search; anything outside the
    // client area, such as a sizing border, keeps its default cursor.
    if (!entry || LOWORD(message_.lParam) != HTCLIENT || !entry->record->cursor)
        return go_on;
    SetCursor(entry->record->cursor.get());
    return true;
}

FnAnswer WindowMessage::on_draw_item()
{
    const auto& item = *from_lparam<const DRAWITEMSTRUCT>(message_.lParam);
    const FnEntryRef control = fn_get_ctldata(item.hwndItem);
    // The object's own drawing comes first, and hosted controls are asked only if it drew nothing.
    const bool drawn = control && FN_OWNERDRAW(control->run, *control->record, item);
    return drawn || fn_offer_to_vbx(*entry_, message_) != 0 ? FnAnswer(true) : go_on;
}

// The system menu of a maximized sheet lies on the frame's menu bar.
FnAnswer WindowMessage::on_non_client_double_click()
{
    const FnEntryRef sheet = is(FnWindowKind::Frame) && message_.wParam == HTMENU ? fn_active_sheet(*entry_) : nullptr;
    // The point arrives in screen coordinates and is measured from the client's left edge. The
    // menu height serves as the width of the system menu's box: at a height of 20, a double click
    // 12 pixels in closes the sheet, and one at 45 is left to the default procedure.
    const int distance = map_point({}, window_, MAKEPOINT(message_.lParam)).x;
    if (!sheet || !IsZoomed(sheet->window()) || distance > GetSystemMetrics(SM_CYMENU))
        return go_on;
    // Sent to the sheet's own procedure, so the sheet may still refuse to close.
    SendMessage(sheet->window(), WM_CLOSE);
    return 0;
}

FnAnswer WindowMessage::on_command()
{
    // The low word holds the control's window and is 0 for menus and accelerators. A control's
    // notification goes on to the scripts after its dispatch, whereas a menu command does so only
    // if the menus leave it unhandled.
    if (LOWORD(message_.lParam) != 0) {
        fn_dispatch_control_notify(*entry_, message_);
        return go_on;
    }
    return entry_->context().menus && fn_dispatch_menu_message(*entry_, message_) ? FnAnswer(true) : go_on;
}

FnAnswer WindowMessage::on_scroll()
{
    // The high word is the scroll bar control that sent the message, or 0 for a bar that belongs
    // to the window itself.
    if (HIWORD(message_.lParam) == 0) {
        fn_scroll_window(*entry_, message_);
        return go_on;
    }
    fn_dispatch_control_notify(*entry_, message_);
    return 0;
}

FnAnswer WindowMessage::on_menu_message()
{
    // Only WM_INITMENUPOPUP marks the system menu in its high word; WM_MENUSELECT carries other
    // data there, so the number is tested first.
    const bool is_system_menu = message_.number == WM_INITMENUPOPUP && HIWORD(message_.lParam) != 0;
    return !is_system_menu && entry_->context().menus && fn_dispatch_menu_message(*entry_, message_);
}

FnAnswer WindowMessage::on_sheet_activation()
{
    if (!is(FnWindowKind::Sheet))
        return go_on;
    fn_sheet_activated(*entry_, message_);
    // A nonzero wParam means that this sheet is the one being activated. While it is still
    // opening, the focus is left alone.
    if (message_.wParam != 0 && entry_->is_open())
        fn_restore_focus(*entry_);
    return go_on;
}

FnAnswer WindowMessage::on_other()
{
    // The DDE messages have consecutive numbers, with these two as the first and the last, so a
    // range test covers them.
    if (message_.number >= WM_DDE_INITIATE && message_.number <= WM_DDE_EXECUTE)
        return fn_dde_on_message(entry_, message_);
    const auto plain = std::ranges::find(plain_events, message_.number, &std::pair<unsigned, SystemEventId>::first);
    if (plain == std::end(plain_events))
        return go_on;
    fire(plain->second);
    return 0;
}

} // namespace

LRESULT FN_WINDOWWND(HWND window, unsigned number, WPARAM wParam, LPARAM lParam)
{
    const FnMessage message{number, wParam, lParam};
    // The entry is looked up only after this case, because WM_CREATE is what sets the window up.
    // Messages that the platform sends even earlier, such as WM_NCCREATE, find no entry and go to
    // the default procedure.
    if (number == WM_CREATE) {
        fn_window_created(window, *from_lparam<const CREATESTRUCT>(lParam));
        return 0;
    }
    const FnEntryRef entry = fn_get_ctldata(window);
    if (!entry)
        return fn_default_window_proc(window, message);
    if (fn_is_input_message(number))
        fn_note_activity(entry->context());
    if (const FnAnswer answer = WindowMessage(entry, message).handle())
        return *answer;

    const FnAnswer scripted = fn_fire_message_event(*entry, message);
    const LRESULT answer = scripted ? *scripted : fn_default_window_proc(window, message);
    // This is the last message a window receives, so the entry is given up only after the scripts
    // and the default procedure have seen it.
    if (number == WM_NCDESTROY)
        fn_window_destroyed(entry);
    return answer;
}

FnAnswer fn_answer_ctlcolor(const FnEntry& parent, FnMessage message)
{
    // The low word of lParam is the control about to be drawn and wParam its device context.
    // Without a brush the message stays unanswered, and the platform's default colors apply.
    const HBRUSH brush =
        fn_ctlcolor_parent_background(HWND{LOWORD(message.lParam)}, parent.window(), HDC{message.wParam});
    return brush ? FnAnswer(brush.value) : go_on;
}

// Looks through the user objects of the whole application rather than just this parent's, and
// answers 0 without sending anything when none of them is a hosted VBX.
LRESULT fn_offer_to_vbx(const FnEntry& parent, FnMessage message)
{
    const bool hosts_any =
        std::ranges::any_of(fn_entries_of_class(parent.run, class_user_object), [](const FnEntryRef& object) {
            return object->record->hosted && object->record->is_user_object(sys::UserObjects::VBXVisual);
        });
    return hosts_any ? fn_reflect_to_vbx(parent.window(), message) : 0;
}

// Goes down through containers of any depth but stops at the two classes that it can close itself.
void fn_close_dropdowns(const FnControlRecord& container)
{
    for (const auto& control : FnRecordList(container.children)) {
        if (control->system_class == class_drop_down_list_box)
            SendMessage(control->window, CB_SHOWDROPDOWN, false);
        else if (control->system_class == class_gridform)
            fn_gridform_close_dropdown(control->window);
        else
            fn_close_dropdowns(*control);
    }
}

void fn_paint_iconic_window(const FnEntry& entry, HDC dc)
{
    DefWindowProc(entry.window(), WM_ICONERASEBKGND, dc.value, 0);
    // Centers the icon: with a client 36 pixels wide and a 32 pixel icon, the left edge is 18 - 16
    // = 2.
    const POINT center = GetClientRect(entry.window()).center();
    DrawIcon(dc, center.x - GetSystemMetrics(SM_CXICON) / 2, center.y - GetSystemMetrics(SM_CYICON) / 2,
        entry.record->icon.get());
}

} // namespace kv
