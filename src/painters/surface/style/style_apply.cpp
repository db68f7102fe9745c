// The apply side of the style dialogs and commands: one style rule per kind, and two ways to bring
// the window into line, in place or by re-creation.
//
// A re-created window is made before the old one goes, so a failure leaves the control whole. The
// new record is a copy of the old, so items, tab stops, the tab order and colours come along.

#include "painters/surface/style/style_apply.h"

#include "painters/surface/editing/selection.h"
#include "painters/surface/editing/services.h"
#include "painters/surface/editing/stacking.h"
#include "painters/surface/editing/status_window.h"
#include "painters/surface/surface_geometry.h"

#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/controls/list_box.h"
#include "platform/kernel/text.h"
#include "platform/user/control_messages.h"
#include "platform/user/paint.h"
#include "platform/user/scroll_bar.h"
#include "platform/user/system.h"
#include "platform/user/window.h"
#include "rtfunc/windows/control_colors.h"
#include "rtfunc/windows/control_creation.h"
#include "rtfunc/windows/graph_control.h"
#include "rtfunc/windows/owner_draw.h"

namespace kv {
namespace {

constexpr std::uint32_t child = WS_CHILD | WS_CLIPSIBLINGS;

// With show_invisibles on, an invisible control still gets WS_VISIBLE so that it can be seen on
// the surface. The bit in a style built from this therefore does not prove that the control is
// visible at run time; kvws_visible tells that. A control without kvws_has_enabled gets no
// WS_DISABLED, whatever its enabled flag says.
std::uint32_t common_bits(const KvwsSheet& sheet, const KvwsControl& control)
{
    std::uint32_t style = 0;
    if (control.has(kvws_visible) || sheet.show_invisibles)
        style |= WS_VISIBLE;
    if (control.has(kvws_has_enabled) && !control.has(kvws_enabled))
        style |= WS_DISABLED;
    return style;
}

std::uint32_t scroll_bits(const KvwsControl& control)
{
    return (control.has(kvws_hscroll_bar) ? WS_HSCROLL : 0) | (control.has(kvws_vscroll_bar) ? WS_VSCROLL : 0);
}

// Lower case wins when both flags are set, so the two exclusive edit styles are not combined.
std::uint32_t edit_case_bits(const KvwsControl& control)
{
    if (control.has(kvws_lower_case))
        return ES_LOWERCASE;
    return control.has(kvws_upper_case) ? ES_UPPERCASE : 0;
}

std::uint32_t check_box_style(const KvwsControl& control)
{
    // The type is reached by adding, which relies on the order of the Windows button types:
    // BS_CHECKBOX is 2, plus 1 for automatic gives BS_AUTOCHECKBOX (3), plus 3 for three states
    // gives BS_3STATE (5), and both give BS_AUTO3STATE (6).
    std::uint32_t type = BS_CHECKBOX;
    type += control.has(kvws_automatic) ? 1 : 0;
    type += control.is(kvws_three_state) ? 3 : 0;
    return child | type | (control.has(kvws_left_text) ? BS_LEFTTEXT : 0);
}

std::uint32_t radio_button_style(const KvwsControl& control)
{
    const std::uint32_t type = control.has(kvws_automatic) ? BS_AUTORADIOBUTTON : BS_RADIOBUTTON;
    return child | type | (control.has(kvws_left_text) ? BS_LEFTTEXT : 0);
}

std::uint32_t drop_down_style(const KvwsControl& control)
{
    std::uint32_t style = child | WS_BORDER | CBS_NOINTEGRALHEIGHT | scroll_bits(control);
    style |= control.has(kvws_auto_hscroll) ? CBS_AUTOHSCROLL : 0;
    style |= control.has(kvws_sorted) ? CBS_SORT : 0;
    // A list that stays open takes precedence over Allow Edit, since CBS_SIMPLE, CBS_DROPDOWN and
    // CBS_DROPDOWNLIST are values of one field and must not be joined.
    if (control.is(kvws_show_list))
        return style | CBS_SIMPLE;
    return style | (control.is(kvws_allow_edit) ? CBS_DROPDOWN : CBS_DROPDOWNLIST);
}

std::uint32_t list_box_style(const KvwsControl& control)
{
    // The runtime's list boxes take tab stops, so the painted one does too.
    std::uint32_t style = child | LBS_NOINTEGRALHEIGHT | LBS_NOTIFY | LBS_USETABSTOPS | scroll_bits(control);
    style |= control.is(kvws_multi_select) ? LBS_MULTIPLESEL : 0;
    style |= control.has(kvws_sorted) ? LBS_SORT : 0;
    style |= control.has(kvws_border) ? WS_BORDER : 0;
    return style;
}

// Serves edit masks as well as multi-line edits. Center wins over right, and with neither flag the
// text stands left, as ES_LEFT is 0. Without ES_AUTOHSCROLL a multi-line edit wraps its text at
// the right edge, so that flag changes the layout and not just the scrolling.
std::uint32_t multi_line_style(const KvwsControl& control)
{
    std::uint32_t style = child | ES_MULTILINE | scroll_bits(control) | edit_case_bits(control);
    style |= control.has(kvws_border) ? WS_BORDER : 0;
    if (control.has(kvws_align_center))
        style |= ES_CENTER;
    else if (control.has(kvws_align_right))
        style |= ES_RIGHT;
    style |= control.has(kvws_auto_hscroll) ? ES_AUTOHSCROLL : 0;
    style |= control.has(kvws_auto_vscroll) ? ES_AUTOVSCROLL : 0;
    return style;
}

std::uint32_t single_line_style(const KvwsControl& control)
{
    std::uint32_t style = child | edit_case_bits(control);
    style |= control.has(kvws_password) ? ES_PASSWORD : 0;
    style |= control.has(kvws_border) ? WS_BORDER : 0;
    style |= control.has(kvws_auto_hscroll) ? ES_AUTOHSCROLL : 0;
    return style;
}

void repaint(KvwsSheet& sheet, KvwsControl& control)
{
    kvws_invalidate_control(sheet, control, {.update_now = false});
}

// A window style that the window can take in place.
void restyle_in_place(KvwsSheet& sheet, KvwsControl& control, std::uint32_t style)
{
    FnControlRecord& record = *control.record;
    // The record's style is taken to be what the window already has, so whoever changes one must
    // change the other; otherwise this return skips a window that still needs the new style.
    if (record.style == style)
        return;
    record.style = style;
    if (const HWND window = record.window) {
        // Writing the style does not make Windows recompute the window's frame; SWP_FRAMECHANGED
        // does that for borders and scroll bars. The other flags make the call ignore its HWND_TOP
        // and zeros, so place, size and stacking stay.
        SetWindowLong(window, GWL_STYLE, static_cast<LPARAM>(style));
        SetWindowPos(
            window, HWND_TOP, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
        // Changing WS_VISIBLE through the style word paints and uncovers nothing by itself, so the
        // window is shown or hidden explicitly. SW_SHOWNA shows it without taking the activation.
        ShowWindow(window, (style & WS_VISIBLE) ? SW_SHOWNA : SW_HIDE);
    }
    if (sheet.surface)
        UpdateWindow(sheet.surface);
}

// Fonts, brushes and the border again, when the border or a colour changed.
void refresh_colors(KvwsSheet& sheet, KvwsControl& control, const FnControlRecord& before)
{
    // `before` has to be a copy made before the attributes changed. Handed the live record itself,
    // the comparison would find no difference and the old brushes would stay in use.
    FnControlRecord& record = *control.record;
    if (record.border_style == before.border_style && record.back_color == before.back_color
        && record.text_color == before.text_color)
        return;
    if (record.border_style != before.border_style)
        kvws_invalidate_control(sheet, control, {.update_now = false});
    if (sheet.painter_context)
        FN_CTLRESCREATE(sheet.runtime(), record);
    if (record.window)
        InvalidateRect(record.window, nullptr, true);
}

// Checked wins over the third state, so the two are not both true in the record: with both flags
// set, checked is true, third_state is false and 1 is sent. Third state alone sends 2, and neither
// sends 0. A radio button passes three_state as false and so never gets 2.
void set_check(const KvwsControl& control, bool three_state)
{
    auto& check = control.record->data<FnCheckData>();
    check.checked = control.has(kvws_checked);
    check.third_state = three_state && !check.checked && control.is(kvws_third_state);
    const int shown = check.checked ? 1 : (check.third_state ? 2 : 0);
    if (const HWND window = control.window())
        SendMessage(window, BM_SETCHECK, static_cast<WPARAM>(shown));
}

void apply_button_look(KvwsControl& control)
{
    // A button takes a new type and redraws itself on BM_SETSTYLE, with 1 as the request to
    // redraw. The low byte holds both the type and BS_LEFTTEXT (0x20), so the mask keeps the side
    // of the text too.
    if (const HWND window = control.window())
        SendMessage(window, BM_SETSTYLE, control.record->style & 0xFF, 1);
}

bool apply_check_box(KvwsSheet& sheet, KvwsControl& control, const FnControlRecord& before)
{
    // The button's type is set before its check, because a button shows the third state only when
    // its type has three states.
    restyle_in_place(sheet, control, kvws_control_window_style(sheet, control));
    apply_button_look(control);
    set_check(control, control.system_class() == class_check_box);
    refresh_colors(sheet, control, before);
    return true;
}

// Used for command buttons and picture buttons. Unlike the other kinds with a window, these do not
// have their style rebuilt: kvws_show_enabled_state changes just the visible and disabled bits, in
// the record and in the window.
bool apply_command_button(KvwsSheet& sheet, KvwsControl& control, const FnControlRecord& before)
{
    kvws_show_enabled_state(sheet, control);
    auto& button = control.record->data<FnButtonData>();
    button.is_default = control.has(kvws_default_button);
    button.is_cancel = control.has(kvws_cancel_button);
    // BM_SETSTYLE replaces the button's type, so it goes to command buttons alone; a picture
    // button keeps the type it was made with and is repainted instead.
    if (control.system_class() == class_command_button && control.window())
        SendMessage(control.window(), BM_SETSTYLE, button.is_default ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, 1);
    if (control.system_class() == class_picture_button) {
        button.horizontal_alignment = control.has(kvws_align_center) ? sys::Alignment::Center
            : control.has(kvws_align_right)                          ? sys::Alignment::Right
                                                                     : sys::Alignment::Left;
        if (control.window())
            InvalidateRect(control.window(), nullptr, true);
    }
    refresh_colors(sheet, control, before);
    return true;
}

// Whether what a picture or picture button shows, or how, differs from before: its pictures, by name
// in any case, Original Size and Invert Image, and a picture button's enabled state, which picks the
// picture it shows.
bool picture_changed(const FnControlRecord& record, const FnControlRecord& before)
{
    // If `before` holds another kind of data there is nothing to compare with, and the picture
    // counts as changed.
    if (const auto* picture = std::get_if<FnPictureData>(&record.class_data)) {
        const auto* old = std::get_if<FnPictureData>(&before.class_data);
        return !old || !equals_ignoring_case(picture->picture_name, old->picture_name)
            || picture->original_size != old->original_size || picture->invert != old->invert;
    }
    const auto* button = std::get_if<FnButtonData>(&record.class_data);
    const auto* old = std::get_if<FnButtonData>(&before.class_data);
    if (!button)
        return false;
    return !old || !equals_ignoring_case(button->picture_name, old->picture_name)
        || !equals_ignoring_case(button->disabled_name, old->disabled_name)
        || button->original_size != old->original_size || (record.style & WS_DISABLED) != (before.style & WS_DISABLED);
}

// The live control loads its picture again; at its original size it takes the picture's size, a
// picture button's with its frame of three pixels all round.
void reload_picture(KvwsSheet& sheet, KvwsControl& control, const FnControlRecord& before)
{
    FnControlRecord& record = *control.record;
    RtContext* run = kvws_run(sheet);
    // Loading needs a running context, and is left out when nothing about the picture differs, so
    // that setting some other attribute does not load the file again or undo a size.
    if (!run || !picture_changed(record, before))
        return;
    FN_OWNERINIT(*run, record);
    const auto* picture = std::get_if<FnPictureData>(&record.class_data);
    const auto* button = std::get_if<FnButtonData>(&record.class_data);
    const bool original = picture ? picture->original_size : button && button->original_size;
    // The size comes from owner_draw, which is read after FN_OWNERINIT so that it belongs to the
    // new picture. If there is no owner_draw, the control keeps its size.
    if (original && record.owner_draw) {
        // Three pixels on each side make 6 in each direction: a picture of 32 by 32 gives a
        // picture button of 38 by 38, and a plain picture stays 32 by 32.
        const int frame = button ? 6 : 0;
        const SIZE size{record.owner_draw->size.cx + frame, record.owner_draw->size.cy + frame};
        if (record.width != size.cx || record.height != size.cy) {
            // The old area is invalidated while the record still has the old size. After the
            // assignment a shrinking control would leave its former edge and selection marks on
            // the surface.
            kvws_invalidate_control(sheet, control, {.hide_selection = true});
            record.width = size.cx;
            record.height = size.cy;
            if (record.window)
                MoveWindow(record.window, record.x, record.y, record.width, record.height, true);
        }
    }
    if (record.window)
        InvalidateRect(record.window, nullptr, false);
}

bool apply_static(KvwsSheet& sheet, KvwsControl& control, const FnControlRecord& before)
{
    // Pictures pass through here too and carry FnPictureData, so the data is read as static text
    // only for that class. Border and alignment go into the data because the window style of a
    // static text takes nothing but visibility and enabling from the flags.
    if (control.system_class() == class_static_text) {
        auto& text = control.record->data<FnStaticTextData>();
        text.border = control.has(kvws_border);
        text.alignment = control.has(kvws_align_center) ? sys::Alignment::Center
            : control.has(kvws_align_right)             ? sys::Alignment::Right
                                                        : sys::Alignment::Left;
    }
    restyle_in_place(sheet, control, kvws_control_window_style(sheet, control));
    refresh_colors(sheet, control, before);
    repaint(sheet, control);
    return true;
}

bool apply_list(KvwsSheet& sheet, KvwsControl& control, const FnControlRecord& before)
{
    refresh_colors(sheet, control, before);
    const std::uint32_t style = kvws_control_window_style(sheet, control);
    // Windows takes sorting, multiple selection and the kind of a drop-down when the window is
    // made, so any difference in style, even in visibility alone, leads to a new window. If that
    // fails, the old window and its style stay and the caller gets false.
    if (style != control.record->style && !kvws_recreate_control(sheet, control, style))
        return false;
    // The limit is a setting of the window and not part of its style, so it is sent after a
    // possible re-creation, to the window that the control has by then.
    if (control.system_class() == class_drop_down_list_box && control.window())
        SendMessage(control.window(), CB_LIMITTEXT, static_cast<WPARAM>(control.record->data<FnListData>().limit));
    return true;
}

bool apply_edit(KvwsSheet& sheet, KvwsControl& control, const FnControlRecord& before)
{
    refresh_colors(sheet, control, before);
    const std::uint32_t style = kvws_control_window_style(sheet, control);
    // An edit mask always starts again, since its mask is fixed when its window is made.
    const bool again = style != control.record->style || control.system_class() == class_edit_mask;
    if (again && !kvws_recreate_control(sheet, control, style))
        return false;
    // Sent last for the same reason as in apply_list: a new edit window starts with its own limit.
    // A limit of 0 stands for the largest text the edit control allows.
    if (control.window())
        SendMessage(control.window(), EM_LIMITTEXT, static_cast<WPARAM>(control.record->data<FnEditData>().limit));
    return true;
}

bool apply_gridform(KvwsSheet& sheet, KvwsControl& control, const FnControlRecord& before)
{
    const std::uint32_t style = kvws_control_window_style(sheet, control);
    // `now` refers into the control's present record, which a re-creation replaces, so it must not
    // be used after that call. The new style needs no step of its own there, as the new window is
    // made with it.
    const auto& now = control.record->data<FnGridformData>().data_object;
    const auto& was = before.data<FnGridformData>().data_object;
    if (now != was)
        return kvws_recreate_control(sheet, control, style);
    restyle_in_place(sheet, control, style);
    refresh_colors(sheet, control, before);
    return true;
}

// A bar given its standard thickness again takes the system's at once, so that the surface, Control
// Status and the saved size agree with what it will be at run time.
void take_standard_thickness(KvwsSheet& sheet, KvwsControl& control)
{
    FnControlRecord& record = *control.record;
    const bool vertical = control.system_class() == class_vscroll_bar;
    // Thickness is the width of a vertical bar and the height of a horizontal one; the length
    // stays as painted. If the system's vertical bar is 17 wide, one of 40 by 200 becomes 17 by
    // 200.
    const int standard = GetSystemMetrics(vertical ? SM_CXVSCROLL : SM_CYHSCROLL);
    if ((vertical ? record.width : record.height) == standard)
        return;
    // Invalidated once with the old size, to clear the strip the bar gives up, and again below
    // with the new one.
    kvws_invalidate_control(sheet, control, {.hide_selection = true});
    (vertical ? record.width : record.height) = standard;
    if (record.window)
        SetWindowPos(record.window, {}, record.x, record.y, record.width, record.height, SWP_NOZORDER | SWP_NOACTIVATE);
    kvws_invalidate_control(sheet, control);
    kvws_refresh_status_window(sheet);
}

bool apply_scroll_bar(KvwsSheet& sheet, KvwsControl& control, const FnControlRecord& before)
{
    auto& bar = control.record->data<FnScrollBarData>();
    bar.standard_thickness = control.is(kvws_standard_size);
    // The size is taken only when the attribute goes from off to on. A bar that had it before
    // keeps its present size when some other attribute is applied.
    if (bar.standard_thickness && !before.data<FnScrollBarData>().standard_thickness)
        take_standard_thickness(sheet, control);
    restyle_in_place(sheet, control, kvws_control_window_style(sheet, control));
    if (const HWND window = control.window()) {
        // The range comes first because Windows holds a position within the range it knows: with a
        // range of 0 to 1 still in force, position 50 would become 1. The range is set without
        // redrawing, so the bar is painted once, by the position.
        SetScrollRange(window, SB_CTL, bar.minimum, bar.maximum, false);
        SetScrollPos(window, SB_CTL, bar.position, true);
    }
    refresh_colors(sheet, control, before);
    return true;
}

// Lines, ovals and rectangles are handled through the record and the surface alone: the visible
// bit is changed and the area is painted again. The bit follows the flag itself here, without
// regard to show_invisibles.
bool apply_drawing(KvwsSheet& sheet, KvwsControl& control, const FnControlRecord& /*before*/)
{
    control.record->set_style(WS_VISIBLE, control.has(kvws_visible));
    kvws_invalidate_control(sheet, control, {.update_now = true});
    return true;
}

bool apply_user_object(KvwsSheet& sheet, KvwsControl& control, const FnControlRecord& before)
{
    const auto& now = control.record->data<FnUserObjectData>();
    const auto& was = before.data<FnUserObjectData>();
    const std::uint32_t style = kvws_control_window_style(sheet, control);
    // A window cannot change its class once made, so an external user object whose library or
    // class name differs needs a new window. As in apply_gridform, `now` must not be read after
    // the re-creation.
    if (control.is(kvws_external) && (now.library_name != was.library_name || now.class_name != was.class_name))
        return kvws_recreate_control(sheet, control, style);
    restyle_in_place(sheet, control, style);
    refresh_colors(sheet, control, before);
    return true;
}

// The graph engine draws a graph's frame and colours itself, so it is handed each that changed, as a
// running window hands them over when a script sets them.
bool apply_graph(KvwsSheet& sheet, KvwsControl& control, const FnControlRecord& before)
{
    restyle_in_place(sheet, control, kvws_control_window_style(sheet, control));
    const FnControlRecord& record = *control.record;
    // When `before` holds no graph data, the border counts as changed and is handed over, so the
    // engine is not left with a frame of its own.
    const auto* was = std::get_if<FnGraphData>(&before.class_data);
    if (const auto* graph = std::get_if<FnGraphData>(&record.class_data);
        graph && (!was || was->border != graph->border))
        fn_apply_graph_attribute(record, sys::graph::Border);
    if (record.text_color != before.text_color)
        fn_apply_graph_attribute(record, sys::graph::TextColor);
    if (record.back_color != before.back_color)
        fn_apply_graph_attribute(record, sys::graph::BackColor);
    refresh_colors(sheet, control, before);
    return true;
}

} // namespace

// Works out the style the flags call for and changes nothing, so callers can compare the result
// with the record's style and choose between restyling and a new window. The kinds with a builder
// start from nothing, and a bit whose flag is off drops out; the remaining kinds start from the
// style they have.
std::uint32_t kvws_control_window_style(const KvwsSheet& sheet, const KvwsControl& control)
{
    const FnControlRecord& record = *control.record;
    const std::uint32_t common = common_bits(sheet, control);
    switch (control.system_class()) {
    case class_check_box:
        return check_box_style(control) | common;
    case class_radio_button:
        return radio_button_style(control) | common;
    case class_drop_down_list_box:
        return drop_down_style(control) | common;
    case class_list_box:
        return list_box_style(control) | common;
    case class_multi_line_edit:
    case class_edit_mask:
        return multi_line_style(control) | common;
    case class_single_line_edit:
        return single_line_style(control) | common;
    case class_gridform:
        // Of the common bits just visibility is passed on; WS_DISABLED is masked out, whatever the
        // enabled flag says.
        return KVWS_SETGFSTYLE(control) | (common & WS_VISIBLE);
    case class_user_object: {
        // The other bits of such a style have no flag here that could rebuild them, so they are
        // kept from the record. The five bits that do follow flags are cleared first; without
        // that, a border or scroll bar once set could not be turned off.
        if (control.is(kvws_external) || control.is(kvws_vbx)) {
            std::uint32_t style = record.style & ~(WS_VISIBLE | WS_DISABLED | WS_BORDER | WS_HSCROLL | WS_VSCROLL);
            return style | common | (control.has(kvws_border) ? WS_BORDER : 0) | scroll_bits(control);
        }
        // WS_CLIPCHILDREN keeps the user object from painting over the controls that stand inside
        // it.
        std::uint32_t style = child | WS_CLIPCHILDREN | common | scroll_bits(control);
        return style | (control.has(kvws_border) ? WS_BORDER : 0);
    }
    default:
        // The kinds whose window style no flag changes keep theirs, with visibility and enabling.
        return (record.style & ~(WS_VISIBLE | WS_DISABLED)) | common;
    }
}

// On true the control has the new style. When it had a window on a live surface, it also has a
// different record and window, so references into the old record and copies of its handle must be
// fetched again. On false the control still has its old record, style and window.
bool kvws_recreate_control(KvwsSheet& sheet, KvwsControl& control, std::uint32_t style)
{
    // This holds the old record alive after control.record is pointed elsewhere, as its window and
    // resources are released further down.
    const std::shared_ptr<FnControlRecord> old = control.record;
    // With no surface, context or window there is nothing to replace, so storing the style is
    // enough.
    if (!sheet.surface || !sheet.painter_context || !old->window) {
        old->style = style;
        return true;
    }
    auto fresh = std::make_shared<FnControlRecord>();
    // The assignment copies the FnControlAttributes part alone. A field declared in
    // FnControlRecord itself does not come along and has to be copied by hand, as system_class is.
    static_cast<FnControlAttributes&>(*fresh) = static_cast<const FnControlAttributes&>(*old);
    fresh->system_class = old->system_class;
    fresh->style = style;
    // Up to here the control has not been touched, so returning leaves it working with its old
    // window, and the fresh record goes with its pointer.
    if (!FN_CTLCREATE(sheet.runtime(), *fresh, sheet.surface))
        return false;
    const HWND old_window = old->window;
    // The control is switched to the new record before the stacking call, which is given only the
    // control and has to find the new window through it.
    control.record = fresh;
    KVWS_OBJECTSUBCLASS(sheet, *fresh);
    if (control.has(kvws_windowless) == false)
        kvws_place_in_z_order(sheet, control);
    // Each bar the style has starts with a range, so that it shows; a bar the style lacks gets none.
    if (control.system_class() != class_list_box && control.system_class() != class_drop_down_list_box) {
        if (style & WS_HSCROLL)
            SetScrollRange(fresh->window, SB_HORZ, 0, 1, false);
        if (style & WS_VSCROLL)
            SetScrollRange(fresh->window, SB_VERT, 0, 1, false);
    }
    // The new window shows only once the surface has painted over the old one, so that a control that
    // paints no background of its own shows nothing of what the old one showed.
    ShowWindow(fresh->window, SW_HIDE);
    DestroyWindow(old_window);
    UpdateWindow(sheet.surface);
    InvalidateRect(fresh->window, nullptr, true);
    if (style & WS_VISIBLE)
        ShowWindow(fresh->window, SW_SHOWNA);
    UpdateWindow(fresh->window);
    // Freed last, when the old window is destroyed and the control no longer refers to the record,
    // so nothing still on screen depends on what is released.
    FN_CTLFREE(sheet.runtime(), *old);
    return true;
}

// Empties the window's list and fills it from the record; a control without a window or list data
// is left alone. In a sorted list the window places the items itself: items "b", "a" show as "a",
// "b" while the record keeps its order, so an index in one need not fit the other.
void kvws_refill_list(const KvwsControl& control)
{
    const HWND window = control.window();
    const auto* list = control.record ? std::get_if<FnListData>(&control.record->class_data) : nullptr;
    if (!window || !list)
        return;
    const bool combo = control.system_class() == class_drop_down_list_box;
    // Drawing is off while the items go in, so that a long list does not flicker. Turning it on
    // again paints nothing by itself, hence the InvalidateRect at the end.
    SendMessage(window, WM_SETREDRAW, 0);
    SendMessage(window, combo ? CB_RESETCONTENT : LB_RESETCONTENT);
    for (const std::string& item : list->items)
        SendMessage(window, combo ? CB_ADDSTRING : LB_ADDSTRING, 0, to_lparam(item.c_str()));
    SendMessage(window, WM_SETREDRAW, 1);
    InvalidateRect(window, nullptr, true);
}

void kvws_show_enabled_state(KvwsSheet& sheet, KvwsControl& control)
{
    FnControlRecord& record = *control.record;
    const bool visible = control.has(kvws_visible) || sheet.show_invisibles;
    // A control that has no enabled attribute counts as enabled for its window, and the disabled
    // bit in its record is left as it was.
    const bool enabled = !control.has(kvws_has_enabled) || control.has(kvws_enabled);
    record.set_style(WS_VISIBLE, visible);
    if (control.has(kvws_has_enabled))
        record.set_style(WS_DISABLED, !enabled);
    // The record is already up to date at this point, so a control without a window of its own
    // still carries the right bits.
    const HWND window = record.window;
    if (!window || control.has(kvws_windowless))
        return;
    // The window is asked for its state first, so one that already agrees is not repainted.
    // Comparing with 0 turns the BOOL into a bool, as Windows promises only nonzero for true.
    if ((IsWindowEnabled(window) != 0) != enabled) {
        EnableWindow(window, enabled);
        InvalidateRect(window, nullptr, control.system_class() == class_group_box);
    }
    if ((IsWindowVisible(window) != 0) != visible)
        ShowWindow(window, visible ? SW_SHOWNA : SW_HIDE);
}

// Expects the control's flags and record data to hold the new values already, and `before` to be a
// separate copy of the record from before the change. False means that there was no record or that
// a needed new window could not be made. List boxes, edits, gridforms and external user objects
// may have another record afterwards.
bool kvws_apply_control_attrs(KvwsSheet& sheet, KvwsControl& control, const FnControlRecord& before)
{
    if (!control.record)
        return false;
    switch (control.system_class()) {
    case class_check_box:
    case class_radio_button:
        return apply_check_box(sheet, control, before);
    case class_command_button:
        return apply_command_button(sheet, control, before);
    case class_picture_button:
        // This comes before reload_picture, which compares the disabled bit with the earlier one
        // to see whether the button now shows its other picture. In the reverse order, a change of
        // the enabled state alone would load nothing.
        apply_command_button(sheet, control, before);
        reload_picture(sheet, control, before);
        return true;
    case class_static_text:
    case class_group_box:
        return apply_static(sheet, control, before);
    case class_picture:
        apply_static(sheet, control, before);
        reload_picture(sheet, control, before);
        return true;
    case class_drop_down_list_box:
    case class_list_box:
        return apply_list(sheet, control, before);
    case class_multi_line_edit:
    case class_single_line_edit:
    case class_edit_mask:
        return apply_edit(sheet, control, before);
    case class_gridform:
        return apply_gridform(sheet, control, before);
    case class_hscroll_bar:
    case class_vscroll_bar:
        return apply_scroll_bar(sheet, control, before);
    case class_line:
    case class_oval:
    case class_rectangle:
    case class_round_rectangle:
        return apply_drawing(sheet, control, before);
    case class_user_object:
        return apply_user_object(sheet, control, before);
    case class_graph:
        return apply_graph(sheet, control, before);
    default:
        restyle_in_place(sheet, control, kvws_control_window_style(sheet, control));
        refresh_colors(sheet, control, before);
        return true;
    }
}

} // namespace kv
