/*
 * Opens window objects as windows of their own or as sheets of an MDI frame. Both ways turn the
 * instance into a control record and pass it, inside creation parameters on the caller's stack, to
 * the window being created. fn_window_created reads them back while the create call is still
 * running, registers the window, makes its controls, toolbar and menu, and fires the first events.
 * Only then is a window from fn_open_window shown, and a response window runs its message loop
 * before that call returns.
 */
#include "rtfunc/windows/window_opening.h"

#include "platform/user/input.h"
#include "platform/user/mdi.h"
#include "platform/user/menu.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"
#include "rtfunc/windows/application.h"
#include "rtfunc/windows/attribute_reader.h"
#include "rtfunc/windows/buttons_3d.h"
#include "rtfunc/windows/control_colors.h"
#include "rtfunc/windows/control_creation.h"
#include "rtfunc/windows/control_keyboard.h"
#include "rtfunc/windows/control_procedures.h"
#include "rtfunc/windows/menus.h"
#include "rtfunc/windows/microhelp.h"
#include "rtfunc/windows/tab_order.h"
#include "rtfunc/windows/toolbar_services.h"
#include "rtfunc/windows/window_context.h"
#include "rtfunc/windows/window_scrolling.h"
#include "shared/strings.h"

#include <algorithm>

namespace kv {
namespace {

constexpr std::uint32_t scroll_bars = WS_HSCROLL | WS_VSCROLL;

// The stored type is the index: 3 gives Response, 4 and 5 both give Frame, and 6 or more falls
// back to Main. Sheet is not in the table, since it depends on how the window is opened;
// fn_window_created sets it.
FnWindowKind kind_of(const FnControlRecord& record)
{
    using enum FnWindowKind;
    // By sys::WindowType.
    constexpr FnWindowKind kinds[] = {Main, Child, Popup, Response, Frame, Frame};
    const auto type = static_cast<std::size_t>(record.data<FnWindowData>().type);
    return type < std::size(kinds) ? kinds[type] : Main;
}

std::shared_ptr<FnControlRecord> window_record_of(RtContext& run, ObInstanceRef instance)
{
    auto record = fn_init_control_record(run.ob_context, instance);
    return record && record->system_class == class_window ? record : nullptr;
}

FnEntryRef create_window(RtContext& run, std::shared_ptr<FnControlRecord> record, HWND parent)
{
    const FnWindowKind kind = kind_of(*record);
    // The record keeps WS_VISIBLE, and fn_show_window looks for it there. The window itself starts
    // hidden, so it does not appear before its controls exist.
    std::uint32_t style = record->style & ~WS_VISIBLE;
    if (kind == FnWindowKind::Response)
        style &= ~(WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | scroll_bars);
    if (kind == FnWindowKind::Frame)
        style &= ~scroll_bars;
    // Lives only until this function returns, so nothing may keep a pointer to it after the window
    // is created.
    FnWindowCreateParams parameters{run, record};
    return fn_get_ctldata(CreateWindowEx(kind == FnWindowKind::Response ? WS_EX_DLGMODALFRAME : 0, record->window_class,
        record->text, style, record->x, record->y, record->width, record->height, parent, {}, {}, &parameters));
}

void fn_show_opened_window(const FnEntryRef& window)
{
    BringWindowToTop(window->window());
    fn_show_window(*window);
    if (window->info.kind == FnWindowKind::Child) {
        SetFocus(window->info.focus_control);
        return;
    }
    // Must be set before the loop starts, because fn_window_destroyed ends a loop only for an
    // opened window. The window can go while it is being shown, so is_open is asked again before
    // the loop.
    window->info.opened = true;
    if (window->info.kind == FnWindowKind::Response && window->is_open())
        fn_run_response_loop(*window);
}

// A window has one cancel and one default button; later claims are withdrawn.
void assign_button_roles(FnWindowInfo& info, const FnEntry& button)
{
    // IsWindow, rather than a test for null, lets a new button take over a role whose former
    // holder has been destroyed.
    FnButtonData& data = button.record->data<FnButtonData>();
    if (data.is_cancel && !IsWindow(info.cancel_button)) {
        info.cancel_button = button.window();
    } else if (std::exchange(data.is_cancel, false)) {
        button.fields().set_number(sys::commandbutton::Cancel, false);
    }
    if (data.is_default && !IsWindow(info.default_button))
        info.default_button = info.current_default_button = button.window();
    else if (data.is_default)
        fn_set_button_default(button, false);
}

int next_control_id(HWND parent)
{
    // Takes the first number that no child of the parent uses. The MDI client's number is passed
    // over even when the parent has no such client.
    int id = first_control_id;
    while (id == mdi_client_id || GetDlgItem(parent, id))
        ++id;
    return id;
}

// Works through the tree together with fn_register_window_control, which calls back here for the
// children of each control. The count therefore covers all levels: a line beside a user object
// with two buttons gives 1 + 3 = 4. Control numbers start afresh in each container, and drawing
// objects and radio buttons use none up.
int fn_register_window_controls(FnEntry& window, const FnControlRecord& container)
{
    int count = 0;
    int id = first_control_id;
    for (const auto& control : container.children) {
        if (control->system_class == class_mdi_client)
            SetWindowWord(control->window, GWW_ID, mdi_client_id);
        else if (!control->is_drawing_object() && control->system_class != class_radio_button)
            SetWindowWord(control->window, GWW_ID, LOWORD(id++));
        // Steps over the number reserved for the MDI client.
        id += id == mdi_client_id;
        count += fn_register_window_control(window, control);
    }
    // Radio buttons were left without a number above; they get theirs together, once all of them
    // are registered.
    if (std::ranges::count(container.children, class_radio_button, &FnControlRecord::system_class) != 0)
        fn_number_radio_groups(window.run, container.window);
    return count;
}

// Only Move and Close are left.
void trim_system_menu(HWND response_window)
{
    const HMENU menu = GetSystemMenu(response_window, false);
    // Goes from the end, because deleting an item moves those after it down by one. Separators
    // have the number 0 and are deleted too.
    for (int position = GetMenuItemCount(menu) - 1; position >= 0; --position) {
        const auto command = static_cast<unsigned>(GetMenuItemID(menu, position));
        if (command != SC_MOVE && command != SC_CLOSE)
            DeleteMenu(menu, position, MF_BYPOSITION);
    }
}

FnWindowCreateParams& parameters_of(HWND window, const CREATESTRUCT& creation)
{
    // For a sheet the creation data is the MDICREATESTRUCT that was sent to the client, and the
    // parameters sit one step further, in its lParam.
    if (fn_is_sheet_window(window))
        return *from_lparam<FnWindowCreateParams>(static_cast<const MDICREATESTRUCT*>(creation.lpCreateParams)->lParam);
    return *static_cast<FnWindowCreateParams*>(creation.lpCreateParams);
}

bool furnish_window(const FnEntryRef& window, const FnWindowCreateParams& parameters)
{
    RtContext& run = window->run;
    FnControlRecord& record = *window->record;
    FN_CTLRESCREATE(run, record);
    auto controls = FN_CTLCREATEALL(run, record.instance, record.window);
    if (!controls)
        return false;
    // The children must be in the record before they are registered and before the tab order is
    // built, as both walk this list.
    record.children = std::move(*controls);
    const int control_count = fn_register_window_controls(*window, record);
    window->info.focus_control = fn_build_tab_order(*window);

    const FnWindowKind kind = window->info.kind;
    if (kind == FnWindowKind::Response)
        trim_system_menu(record.window);
    if (kind == FnWindowKind::Frame) {
        fn_init_microhelp(*window);
        fn_toolbar_services().attach_frame_toolbar(*window, control_count);
    }
    // A sheet goes through this step even when it has no menu of its own.
    if (kind == FnWindowKind::Sheet || !fn_get_window_menu(run.ob_context, record.instance).is_none())
        fn_attach_window_menu(window, parameters);
    return true;
}

} // namespace

bool fn_open_window(RtContext& run, ObInstanceRef instance, HWND parent)
{
    const auto record = window_record_of(run, instance);
    if (!record)
        return false;
    FnWindowContext& context = fn_context(run);
    const FnWindowKind kind = kind_of(*record);
    // A child, popup or response window without a parent goes under the active window, provided
    // this run still has an entry for it. Failing that, popup and response windows open without a
    // parent, but a child window cannot.
    if (!parent && kind != FnWindowKind::Main && kind != FnWindowKind::Frame
        && fn_find_entry_by_hwnd(run, context.active_window))
        parent = context.active_window;
    if (!parent && kind == FnWindowKind::Child)
        return false;

    const int responses = kind == FnWindowKind::Response ? 1 : 0;
    // Raised before creation, so that scripts run by the creation events already see this window
    // counted. It is lowered only after the response loop has ended, and also when creation
    // failed.
    context.response_window_count += responses;
    const FnEntryRef window = create_window(run, record, parent);
    if (window)
        fn_show_opened_window(window);
    context.response_window_count -= responses;
    // The reference outlives the window, so a response window that has closed by now still counts
    // as opened.
    return window != nullptr;
}

bool fn_open_sheet(RtContext& run, ObInstanceRef instance, const FnEntryRef& frame_or_sheet, int window_menu_position,
    sys::SheetPlacement placement)
{
    const FnEntryRef frame = fn_frame_of(frame_or_sheet);
    const auto record = window_record_of(run, instance);
    if (!frame || !record || kind_of(*record) == FnWindowKind::Frame)
        return false;
    // Found by the number that fn_register_window_controls gave it when the frame was furnished.
    const HWND client = GetDlgItem(frame->window(), mdi_client_id);
    FnWindowCreateParams parameters{run, record, window_menu_position};
    constexpr POINT next_place{CW_USEDEFAULT, CW_USEDEFAULT};

    // Layered sheets cover the whole client area. Every other placement except SheetOwnSize leaves
    // both place and size to the MDI client.
    if (placement == sys::SheetPlacement::SheetLayered)
        return IsWindow(fn_create_sheet(parameters, client, {0, 0}, GetClientRect(client).size()));
    if (placement != sys::SheetPlacement::SheetOwnSize)
        return IsWindow(fn_create_sheet(parameters, client, next_place, {CW_USEDEFAULT, CW_USEDEFAULT}));

    const sys::WindowState state = record->data<FnWindowData>().state;
    // Minimized can be asked for as a style at creation, while maximizing takes a message to the
    // client once the sheet exists.
    const HWND sheet = fn_create_sheet(parameters, client, next_place, {record->width, record->height},
        state == sys::WindowState::Minimized ? WS_MINIMIZE : 0);
    if (sheet && state == sys::WindowState::Maximized)
        SendMessage(client, WM_MDIMAXIMIZE, sheet.value);
    // A sheet that could not be furnished is destroyed during its own creation, so the handle has
    // to be checked.
    return IsWindow(sheet);
}

HWND fn_create_sheet(FnWindowCreateParams& parameters, HWND client, POINT origin, SIZE size, std::uint32_t style)
{
    const std::string title = parameters.record->text;
    // Of the record's style only the scroll bars carry over to a sheet.
    MDICREATESTRUCT creation{main_window_class, title, {}, origin.x, origin.y, size.cx, size.cy,
        style | (parameters.record->style & scroll_bars) | WS_CLIPCHILDREN, to_lparam(&parameters)};
    return HWND{LOWORD(SendMessage(client, WM_MDICREATE, 0, to_lparam(&creation)))};
}

void fn_window_created(HWND window, const CREATESTRUCT& creation)
{
    const FnWindowCreateParams& parameters = parameters_of(window, creation);
    RtContext& run = parameters.run;
    FnWindowContext& context = fn_context(run);
    const bool is_sheet = fn_is_sheet_window(window);

    // The record needs its window before anything below, since registering and furnishing both
    // work from it.
    context.current_window = parameters.record->window = window;
    // A sheet's direct parent is the MDI client, so its entry is registered under the window
    // around that, the frame.
    const FnEntryRef entry =
        fn_register_control(run, parameters.record, is_sheet ? GetParent(creation.hwndParent) : creation.hwndParent);
    entry->info.kind = is_sheet ? FnWindowKind::Sheet : kind_of(*entry->record);
    if (!is_sheet && entry->info.kind != FnWindowKind::Child)
        context.active_window = window;
    entry->info.furnishing = true;
    const bool furnished = furnish_window(entry, parameters);
    entry->info.furnishing = false;
    // A window that could not be furnished goes without its constructor and create events.
    if (!furnished) {
        DestroyWindow(window);
        return;
    }
    fn_trigger_tree_event(run, *entry->record, kvm_constructor);
    fn_trigger_hwnd_event(*entry, kvm_create);
}

// Judged by the parent's class, so it already works during creation, before the window has an
// entry or a kind.
bool fn_is_sheet_window(HWND window)
{
    return (window_style(window) & WS_CHILD) && ascii_iequals(GetClassName(GetParent(window)), "mdiclient");
}

int fn_register_window_control(FnEntry& window, const std::shared_ptr<FnControlRecord>& control)
{
    const FnEntryRef entry = fn_register_control(window.run, control, window.window());
    // The steps below all work on a control's window, so a drawing object is only registered and
    // counted.
    if (control->is_drawing_object())
        return 1;
    // A control that comes through fn_register_window_controls usually has its number by now; one
    // added singly gets a free one here.
    if (GetDlgCtrlID(control->window) == 0 && control->system_class != class_radio_button)
        SetWindowWord(control->window, GWW_ID, LOWORD(next_control_id(GetParent(control->window))));
    if (control->is_push_button())
        assign_button_roles(window.info, *entry);
    const int inner_count = fn_register_window_controls(window, *control);
    if (control->is_user_object(sys::UserObjects::CustomVisual))
        fn_update_window_scrollbars(*entry);
    // Comes last, when the control's entry, number and inner controls are in place.
    fn_subclass_control(*control);
    return inner_count + 1;
}

void fn_show_window(const FnEntry& window)
{
    if (!window.is_open() || !window.record->has_style(WS_VISIBLE))
        return;
    const auto state = window.fields().option<sys::WindowState>(sys::window::WindowState);
    int command = state == sys::WindowState::Minimized ? SW_SHOWMINIMIZED
        : state == sys::WindowState::Maximized         ? SW_SHOWMAXIMIZED
                                                       : SW_SHOW;
    // The command given to the executable overrides the object's own state, but only while this is
    // the run's sole window. With SW_SHOWMINIMIZED, say, a first window whose state is Maximized
    // starts minimized; SW_SHOWNORMAL or no command leaves the state in force.
    const int first_command = window.context().first_show_command.value_or(SW_SHOWNORMAL);
    if (first_command != SW_SHOWNORMAL && fn_entries_of_class(window.run, class_window).size() == 1)
        command = first_command;
    ShowWindow(window.window(), command);
    UpdateWindow(window.window());
}

} // namespace kv
