/*
 * Carries a changed attribute of a script's object over to the live window. A FieldChange holds
 * the state before the change, the state the object now asks for, and the record, which has taken
 * over everything except what still describes the existing window. The update functions compare
 * these, bring style or place into the record themselves where that is their task, and then tell
 * the platform. Changes that a live window cannot take are made by creating the control again, or
 * are refused with a report to the script.
 */
#include "rtfunc/windows/field_actions.h"

#include "interp/runtime.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/controls/list_box.h"
#include "platform/user/control_messages.h"
#include "platform/user/menu.h"
#include "platform/user/paint.h"
#include "platform/user/scroll_bar.h"
#include "platform/user/window.h"
#include "rtfunc/windows/attribute_feedback.h"
#include "rtfunc/windows/attribute_reader.h"
#include "rtfunc/windows/buttons_3d.h"
#include "rtfunc/windows/control_colors.h"
#include "rtfunc/windows/control_creation.h"
#include "rtfunc/windows/control_keyboard.h"
#include "rtfunc/windows/drag_drop.h"
#include "rtfunc/windows/drawing_objects.h"
#include "rtfunc/windows/engine_controls.h"
#include "rtfunc/windows/field_update.h"
#include "rtfunc/windows/graph_control.h"
#include "rtfunc/windows/menus.h"
#include "rtfunc/windows/owner_draw.h"
#include "rtfunc/windows/tab_order.h"
#include "rtfunc/windows/toolbar_services.h"
#include "rtfunc/windows/window_scrolling.h"
#include "rtfunc/windows/window_showing.h"

#include <algorithm>

namespace kv {
namespace {

// Does not include SWP_NOZORDER, because fn_update_bring_to_top uses it to change just the order.
// Other callers must add that flag.
constexpr unsigned keep_place = SWP_NOMOVE | SWP_NOSIZE;
constexpr std::uint32_t scroll_bars = WS_HSCROLL | WS_VSCROLL;
constexpr std::uint32_t frame_styles = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

// In the order of the X, Y, Width and Height fields of every class.
constexpr int FnControlAttributes::* place_members[] = {
    &FnControlAttributes::x, &FnControlAttributes::y, &FnControlAttributes::width, &FnControlAttributes::height};

// At once, so that a script which is busy can show how far it has come.
void repaint(HWND window)
{
    // RedrawWindow takes a null window for the desktop, so a control without a window must stop
    // here.
    if (window)
        RedrawWindow(window, nullptr, {}, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

// Takes one of the four from the object, and leaves the window's own for the others.
void take_place(const FieldChange& change, int x_field)
{
    // Relies on the four field numbers following one another: x_field + 2 picks the width. The
    // caller must make sure that the field is one of the four.
    const auto member = place_members[change.field - x_field];
    change.record().*member = change.wanted.*member;
}

// The window keeps the bits that the platform or the runtime have given it meanwhile.
void take_style(const FieldChange& change, std::uint32_t bits)
{
    const HWND window = change.window();
    // Only bits that differ between the two states are touched. If before has WS_HSCROLL
    // (0x00100000) and wanted has both bars (0x00300000), changed is 0x00200000, and the window's
    // horizontal bit stays as it is.
    const std::uint32_t changed = (change.before.style ^ change.wanted.style) & bits;
    // The record still has the old style here, so flipping the changed bits gives them their
    // wanted values.
    change.record().style ^= changed;
    SetWindowLong(window, GWL_STYLE, (window_style(window) & ~changed) | (change.wanted.style & changed));
    // The platform keeps a window's frame as last calculated, so new frame bits show only after
    // SWP_FRAMECHANGED.
    SetWindowPos(window, {}, 0, 0, 0, 0, keep_place | SWP_FRAMECHANGED | SWP_NOACTIVATE | SWP_NOZORDER);
}

void set_drop_down_text(HWND combo, const std::string& text)
{
    constexpr WPARAM whole_list = 0xFFFF;
    // A combo box without an edit field can show only an entry of its list, so the text is
    // searched for there. The search goes by the beginning of the entries, and without a match the
    // selection stays.
    if (const HWND edit = combo_edit(combo))
        SetWindowText(edit, text);
    else
        SendMessage(combo, CB_SELECTSTRING, whole_list, to_lparam(text.c_str()));
}

// Anything that does not hold picture data is read as a button, so call it only for these two
// kinds.
bool has_original_size(const FnControlAttributes& attributes)
{
    const auto* picture = std::get_if<FnPictureData>(&attributes.class_data);
    return picture ? picture->original_size : attributes.data<FnButtonData>().original_size;
}

} // namespace

FieldChange::FieldChange(FnEntryRef changed, int changed_field)
    : entry(std::move(changed))
    , field(changed_field)
    , before(record())
{
    // Overwrites the record in place, so the copy in before has to be taken first.
    fn_fill_control_record(run().ob_context, record());
    wanted = record();
    // The window still has its old class, style and place, and the record must go on describing it
    // until an update function acts. When a script sets Width from 100 to 200, before has 100,
    // wanted has 200, and the record has 100 until fn_update_position takes the new value. A
    // refused change thus leaves these parts of the record matching the window.
    record().window_class = before.window_class;
    record().style = before.style;
    for (const auto member : place_members)
        record().*member = before.*member;
    // A refused ObjectType stays in the object, but the window is still of the old kind.
    if (auto* user_object = std::get_if<FnUserObjectData>(&record().class_data))
        user_object->type = before.data<FnUserObjectData>().type;
}

void fn_update_visible(const FieldChange& change)
{
    fn_show_window_object(change.entry, change.flag());
}

void fn_update_position(const FieldChange& change)
{
    const FnControlRecord& record = change.record();
    // Only the changed value comes from the object. MoveWindow needs all four and gets the other
    // three as the record had them.
    take_place(change, sys::draggablecontrol::X);
    fn_invalidate_border(record);
    MoveWindow(record.window, record.x, record.y, record.width, record.height);
    fn_invalidate_border(record);
    repaint(record.window);
}

void fn_update_tab_order(const FieldChange& change)
{
    fn_rebuild_tab_order_around(change.entry);
}

void fn_update_drag_icon(const FieldChange& change)
{
    fn_drag_icon_changed(*change.entry);
}

void fn_update_bring_to_top(const FieldChange& change)
{
    // False does more than give up the top place: it sends the window behind its siblings.
    SetWindowPos(change.window(), change.flag() ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0, keep_place);
}

void fn_update_font(const FieldChange& change)
{
    fn_create_control_font(change.run(), change.record(), true);
}

void fn_update_pointer(const FieldChange& change)
{
    fn_create_control_cursor(change.run(), change.record());
}

// The brush depends on both colours and on the pattern, which a static text draws in its text colour.
void fn_update_colors(const FieldChange& change)
{
    fn_create_control_brush(change.run(), change.record());
    repaint(change.window());
}

void fn_update_icon(const FieldChange& change)
{
    fn_create_control_icon(change.run(), change.record());
    // The icon is visible only while the window is minimized, so otherwise there is nothing to
    // repaint.
    if (IsIconic(change.window()))
        repaint(change.window());
}

void fn_update_enabled(const FieldChange& change)
{
    const bool enabled = change.flag();
    // The record is changed before FN_OWNERINIT, which is given the record and must find the new
    // state there.
    change.record().set_style(WS_DISABLED, !enabled);
    if (change.entry->system_class() == class_picture_button)
        FN_OWNERINIT(change.run(), change.record());
    EnableWindow(change.window(), enabled);
    // A control with tab order 0 has no place in the order, so enabling or disabling it needs no
    // rebuilding.
    if (change.record().tab_order != 0)
        fn_rebuild_tab_order_around(change.entry);
}

void fn_update_text(const FieldChange& change)
{
    const HWND window = change.window();
    if (change.entry->system_class() == class_drop_down_list_box)
        set_drop_down_text(window, change.wanted.text);
    else if (change.entry->system_class() == class_edit_mask)
        fn_set_edit_mask_text(window, change.wanted.text);
    else
        SetWindowText(window, change.wanted.text);
    // Paints what is pending at once, without waiting for the message loop, which a busy script
    // keeps from running.
    UpdateWindow(window);
}

void fn_update_border_style(const FieldChange& change)
{
    fn_invalidate_control_shadow(change.record(), true);
    repaint(change.window());
}

// A sheet's frame is the same whatever its attributes say.
void fn_update_style(const FieldChange& change)
{
    std::uint32_t bits = scroll_bars;
    if (!change.entry->is_window(FnWindowKind::Sheet))
        bits |= frame_styles;
    // The low style bits have a meaning of their own in each window class, so these two may be
    // touched only on an edit control.
    if (change.record().kind() == FnControlKind::Edit)
        bits |= ES_AUTOHSCROLL | ES_AUTOVSCROLL;
    take_style(change, bits);
    fn_invalidate_border(change.record());
    fn_update_scroll_steps(change);
}

void fn_update_scroll_steps(const FieldChange& change)
{
    // Windows other than frames, and custom visual user objects, scroll their own contents. For
    // everything else a changed step has no effect here.
    const bool scrolls_itself = change.entry->is_window()
        ? change.entry->info.kind != FnWindowKind::Frame
        : change.record().is_user_object(sys::UserObjects::CustomVisual);
    if (scrolls_itself)
        fn_update_window_scrollbars(*change.entry);
}

void fn_update_look(const FieldChange& change)
{
    fn_invalidate_border(change.record());
    repaint(change.window());
}

void fn_update_by_recreation(const FieldChange& change)
{
    fn_invalidate_border(change.record());
    // The groups are numbered again only if the new control was made. The window is asked for
    // after that, because the handle from before may no longer be the control's.
    if (fn_recreate_control(change.entry) && change.entry->system_class() == class_radio_button)
        fn_number_radio_groups(change.run(), GetParent(change.window()));
}

// The record was brought up to date when the change was made, and the window has nothing to show.
void fn_update_record_only(const FieldChange&) {}

void fn_refuse_update(const FieldChange& change)
{
    fn_report_field_not_supported(change.run(), change.record().instance, change.field);
}

void fn_update_checked(const FieldChange& change)
{
    const bool is_radio = change.entry->system_class() == class_radio_button;
    const bool on = change.flag();
    // Switching a radio button on goes through its group first. The direct message below is left
    // for switching off and for a button that the group call did not handle.
    if (is_radio && on && fn_check_radio_group(change.record()))
        return;
    // The field is compared only when the control is not a radio button, since a field number has
    // its meaning only within its own class.
    const int mark = !is_radio && change.field == sys::checkbox::ThirdState ? BST_INDETERMINATE : BST_CHECKED;
    SendMessage(change.window(), BM_SETCHECK, LOWORD(on ? mark : BST_UNCHECKED));
}

void fn_update_cancel(const FieldChange& change)
{
    const FnEntryRef window = fn_owning_window(change.entry);
    // Nothing to do if the button already is what the flag says, which includes clearing the flag
    // on a button that is not the window's cancel button.
    if (!window || change.flag() == (window->info.cancel_button == change.window()))
        return;
    // A window has one cancel button. If A holds the place and B is switched on, B takes it and A
    // loses the flag in both its object and its record. If A is switched off, previous is A itself
    // and the place stays empty.
    const HWND previous = std::exchange(window->info.cancel_button, change.flag() ? change.window() : HWND{});
    if (const FnEntryRef button = fn_get_ctldata(previous)) {
        button->fields().set_number(sys::commandbutton::Cancel, false);
        button->record->data<FnButtonData>().is_cancel = false;
    }
}

void fn_update_default(const FieldChange& change)
{
    const FnEntryRef window = fn_owning_window(change.entry);
    if (!window)
        return;
    FnWindowInfo& info = window->info;
    const HWND button = change.window();
    const bool is_default = change.flag();
    // Clearing the flag on a button that is neither the default nor the current default must not
    // take the place from the one that is.
    if (is_default || info.default_button == button || info.current_default_button == button) {
        if (const FnEntryRef previous = fn_get_ctldata(info.current_default_button))
            fn_set_button_default(*previous, false);
        info.default_button = info.current_default_button = is_default ? button : HWND{};
    }
    // Comes last, because a button that was already the current default has just been switched off
    // as the previous one and needs its state back.
    fn_set_button_default(*change.entry, is_default);
}

void fn_update_picture(const FieldChange& change)
{
    FN_OWNERINIT(change.run(), change.record());
    repaint(change.window());
}

void fn_update_original_size(const FieldChange& change)
{
    // Acts only when the flag goes from false to true. Clearing it leaves the control at the size
    // it has.
    if (change.flag() && !has_original_size(change.before))
        fn_size_to_picture(change.record());
}

void fn_update_limit(const FieldChange& change)
{
    constexpr WPARAM longest_edit_limit = 32768;
    // The limit is a 16-bit word: 40000 reaches a drop-down list box as it is but is cut to 32768
    // for an edit control. Zero is passed on, and the platform takes it for the longest text it
    // allows.
    const WPARAM limit = LOWORD(change.entry->fields().number(change.field));
    if (change.entry->system_class() == class_drop_down_list_box)
        SendMessage(change.window(), CB_LIMITTEXT, limit);
    else
        SendMessage(change.window(), EM_LIMITTEXT, std::min(limit, longest_edit_limit));
}

void fn_update_show_list(const FieldChange& change)
{
    // Posted and not sent, so the list opens or closes when messages are next processed and not in
    // the middle of the script's statement.
    PostMessage(change.window(), CB_SHOWDROPDOWN, change.flag());
}

// The bar of a drop-down list box belongs to its list.
void fn_update_list_scroll_bar(const FieldChange& change)
{
    const bool is_list_box = change.entry->system_class() == class_list_box;
    const HWND list = is_list_box ? change.window() : combo_list(change.window());
    // The record takes the bits by itself here, because take_style would set them on the control's
    // window, and for a drop-down list box that is not the window with the bar.
    change.record().style = (change.record().style & ~scroll_bars) | (change.wanted.style & scroll_bars);
    list_set_scroll_bars(list, change.record().style & scroll_bars);
    // A list box scrolls sideways only as far as the width it has been told, so a new horizontal
    // bar needs the extent worked out.
    if (is_list_box && change.record().has_style(WS_HSCROLL))
        fn_update_listbox_extent(change.record());
}

void fn_update_scroll(const FieldChange& change)
{
    // Position and range are not among the values held back when the change was made, so the
    // record already has the new ones.
    const auto& data = change.record().data<FnScrollBarData>();
    if (change.field == sys::hscrollbar::Position)
        SetScrollPos(change.window(), SB_CTL, data.position, true);
    else
        SetScrollRange(change.window(), SB_CTL, data.minimum, data.maximum, true);
}

void fn_update_edit_mask(const FieldChange& change)
{
    // The record already has the new mask, so the old one has to come from before.
    fn_apply_edit_mask_options(change.record(), change.before.data<FnEditData>().mask);
}

// A menu bar can be taken away, but changing it is ChangeMenu's work.
void fn_update_menu_name(const FieldChange& change)
{
    const FnEntryRef window = change.entry;
    // A name of nothing but spaces counts as blank, just like an empty one.
    const bool is_blank = change.wanted.data<FnWindowData>().menu_name.find_first_not_of(' ') == std::string::npos;
    const bool is_mdi = window->is_window(FnWindowKind::Frame) || window->is_window(FnWindowKind::Sheet);
    if (!is_blank || is_mdi || !GetMenu(window->window()))
        return fn_refuse_update(change);
    fn_remove_menu_bar(*window);
}

void fn_update_window_state(const FieldChange& change)
{
    const HWND window = change.window();
    // ShowWindow would make a hidden window appear. The wanted state stays in the record.
    if (!IsWindowVisible(window))
        return;
    const sys::WindowState state = change.wanted.data<FnWindowData>().state;
    if (state == sys::WindowState::Minimized)
        ShowWindow(window, SW_SHOWMINIMIZED);
    else if (state == sys::WindowState::Maximized)
        ShowWindow(window, SW_SHOWMAXIMIZED);
    else
        ShowWindow(window, IsIconic(window) || IsZoomed(window) ? SW_RESTORE : SW_SHOW);
    repaint(window);
}

void fn_update_window_scroll_bar(const FieldChange& change)
{
    if (change.entry->is_window(FnWindowKind::Frame))
        fn_refuse_update(change);
    else
        fn_update_style(change);
}

void fn_update_toolbar(const FieldChange& change)
{
    if (change.entry->info.tool_group != 0)
        fn_toolbar_services().update_window_toolbar(*change.entry, change.field);
}

void fn_update_drawing_object(const FieldChange& change)
{
    const FnControlRecord& record = change.record();
    const int x_field = record.system_class == class_line ? sys::line::BeginX : sys::rectangle::X;
    // A drawing object has no window of its own: record.window is the one it is drawn on. The area
    // it covered must be worked out from before and invalidated too, or a rectangle moved from 10
    // to 50 would stay visible at 10.
    const RECT old_area = fn_drawobj_area(record.system_class, change.before);
    // Other fields, such as a colour, leave the place alone; the object is then simply drawn again
    // where it was.
    if (change.field >= x_field && change.field < x_field + std::ssize(place_members))
        take_place(change, x_field);
    InvalidateRect(record.window, &old_area, true);
    fn_invalidate_drawobj(record);
    UpdateWindow(record.window);
}

void fn_update_graph(const FieldChange& change)
{
    fn_apply_graph_attribute(change.record(), change.field);
    repaint(change.window());
}

void fn_update_external_window(const FieldChange& change)
{
    // The record keeps the type that the window was created with, while wanted has the type the
    // object now asks for. Both must be external, or the window would be recreated for a type
    // change that was refused.
    if (change.record().is_user_object(sys::UserObjects::ExternalVisual)
        && change.wanted.data<FnUserObjectData>().type == sys::UserObjects::ExternalVisual)
        fn_update_by_recreation(change);
}

void fn_update_user_object_text(const FieldChange& change)
{
    // For a custom visual user object the new text stays in the record and is not passed to the
    // window.
    if (!change.record().is_user_object(sys::UserObjects::CustomVisual))
        fn_update_text(change);
}

} // namespace kv
