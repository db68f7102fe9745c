/*
 * Creates the brush, cursor, font and icon of a control record and uses them to answer colour
 * requests and erase backgrounds. The handles come from the run's GDI cache and are kept in the
 * record, so a brush returned from there is not the caller's to delete. FN_CTLRESCREATE has to
 * fill the record before its brush can be used. Colour requests pass through control_color and
 * erasing through erase_with; both take the control and the record that supplies its background
 * separately, because a control may show its parent's colour.
 */
#include "rtfunc/windows/control_colors.h"

#include "platform/controls/combo_box.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/user/paint.h"
#include "platform/user/system.h"
#include "platform/user/window.h"
#include "rtfunc/windows/drawing_objects.h"
#include "rtfunc/windows/engine_controls.h"
#include "rtfunc/windows/hosted_controls.h"
#include "rtfunc/windows/window_context.h"

#include <algorithm>

namespace kv {
namespace {

constexpr ObTypeWord classes_with_text[] = {class_static_text, class_check_box, class_command_button,
    class_drop_down_list_box, class_group_box, class_list_box, class_multi_line_edit, class_radio_button,
    class_single_line_edit, class_edit_mask, class_picture_button};
constexpr ObTypeWord container_classes[] = {class_window, class_mdi_client, class_user_object};

bool shows_text(const FnControlRecord& record)
{
    return std::ranges::count(classes_with_text, record.system_class) != 0;
}

// Push buttons show text but get no brush of their own, which is why fn_ctlcolor_parent_background
// turns to their parent.
bool has_background(const FnControlRecord& record)
{
    return (shows_text(record) && !record.is_push_button())
        || std::ranges::count(container_classes, record.system_class) != 0;
}

bool is_combo_of_kind(const FnControlRecord& record, std::uint32_t kind)
{
    // CBS_DROPDOWNLIST (3) is the two bits of CBS_SIMPLE (1) and CBS_DROPDOWN (2) together, so it
    // serves as the mask. Testing the bit of one kind alone would also match a drop-down list.
    return record.system_class == class_drop_down_list_box && (record.style & CBS_DROPDOWNLIST) == kind;
}

const FnControlRecord& parent_record_or(const FnControlRecord& record)
{
    // Falls back to the record itself when the parent has no entry, so callers need no null check.
    const FnEntryRef parent = fn_get_ctldata(GetParent(record.window));
    return parent ? *parent->record : record;
}

// A parent never paints under its controls, so a transparent one has to paint the parent's colour itself.
const FnControlRecord& visible_background(const FnControlRecord& record)
{
    // Looks one level up only. If the parent is transparent too, its record is still returned, and
    // the callers then meet a transparent colour or an empty brush.
    const bool is_clear = record.system_class != class_window && (record.back_color & color_transparent);
    return is_clear ? parent_record_or(record) : record;
}

HBRUSH text_control_color(const FnControlRecord& record, const FnControlRecord& background, HDC dc)
{
    // A push button keeps the text colour that the DC already has.
    if (!record.is_push_button())
        SetTextColor(dc,
            record.text_color & color_transparent ? GetSysColor(COLOR_WINDOWTEXT)
                                                  : fn_resolve_colour(record.text_color));
    // Leaves before SetBkColor, as a transparent background has no colour to set.
    if (background.back_color & color_transparent)
        return GetStockObject(NULL_BRUSH);

    const COLORREF color = fn_resolve_colour(background.back_color);
    SetBkColor(dc, color);
    if (record.system_class == class_edit_mask)
        fn_set_edit_mask_spin_color(record.window, color);
    return background.brush.get();
}

HBRUSH control_color(RtContext& run, const FnControlRecord& record, const FnControlRecord& background, HDC dc)
{
    HBRUSH brush;
    // `background` may already be the parent of a push button; if that parent is clear,
    // visible_background goes on to the parent's parent.
    if (shows_text(record))
        brush = text_control_color(record, visible_background(background), dc);
    else if (record.hosted && record.is_user_object(sys::UserObjects::VBXVisual))
        brush = fn_vbx_control_color(record, dc);
    if (record.has_style(WS_BORDER) && record.border_style != sys::BorderStyle::StyleBox)
        fn_draw_inner_edge(run, record);
    return brush;
}

bool erase_with(const FnControlRecord& record, const FnControlRecord& background, HDC dc)
{
    // False tells the caller that nothing was painted. Transparent records end here, since
    // fn_create_control_brush gives them no brush.
    if (!background.brush)
        return false;
    const bool drops_down = record.system_class == class_drop_down_list_box && !is_combo_of_kind(record, CBS_SIMPLE);
    // Leaves a rim of one pixel around combo boxes that drop down: a client of 100 by 20 is filled
    // from (1,1) to (99,19).
    const int inset = drops_down ? 1 : 0;
    FillRect(dc, GetClientRect(record.window).inflated(-inset, -inset), background.brush.get());
    return true;
}

} // namespace

void fn_create_control_brush(RtContext& run, FnControlRecord& record)
{
    const auto* static_text = std::get_if<FnStaticTextData>(&record.class_data);
    const sys::FillPattern pattern = static_text ? static_text->fill_pattern : sys::FillPattern::Solid;
    // A patterned static text is filled in its text colour, a solid background in its back colour.
    const std::uint32_t color = pattern == sys::FillPattern::Solid ? record.back_color : record.text_color;
    const bool paints_itself = record.system_class == class_mdi_client && (color & color_app_workspace);
    // Checks both colours, so a pattern gets no brush if either its lines or its ground are
    // transparent.
    const bool is_clear = ((color | record.back_color) & color_transparent) != 0;
    record.brush = paints_itself || is_clear ? Cached<HBRUSH>{}
                                             : fn_context(run).gdi_cache.brush(fn_resolve_colour(color), pattern);
}

void fn_create_control_cursor(RtContext& run, FnControlRecord& record)
{
    record.cursor =
        record.pointer_name.empty() ? Cached<HCURSOR>{} : fn_context(run).gdi_cache.cursor(record.pointer_name);
}

void fn_create_control_font(RtContext& run, FnControlRecord& record, bool redraw)
{
    // The window uses the old font until it has been told of the new one.
    const Cached<HFONT> old_font = record.font;
    record.font = record.font_description ? fn_context(run).gdi_cache.font(*record.font_description) : Cached<HFONT>{};
    // SendMessage returns only after the window has taken the new font, and old_font is held until
    // then. Without a description the handle is null, which selects the system font.
    SendMessage(record.window, WM_SETFONT, record.font.get().value, redraw);
}

void fn_create_control_icon(RtContext& run, FnControlRecord& record)
{
    record.icon = record.icon_name.empty() ? Cached<HICON>{} : fn_context(run).gdi_cache.icon(record.icon_name);
}

void FN_CTLRESCREATE(RtContext& run, FnControlRecord& record)
{
    if (has_background(record))
        fn_create_control_brush(run, record);
    fn_create_control_cursor(run, record);
    // The font asks for a redraw only where no background exists, as with push buttons; otherwise
    // the InvalidateRect below repaints the control once for all changes.
    if (shows_text(record))
        fn_create_control_font(run, record, !has_background(record));
    fn_create_control_icon(run, record);
    if (has_background(record))
        InvalidateRect(record.window, nullptr, true);
}

void FN_CTLRESFREE(RtContext&, FnControlRecord& record)
{
    // Gives up the record's hold on the handles without sending the window anything.
    // FN_CTLRESCREATE can fill them again.
    record.brush = {};
    record.cursor = {};
    record.font = {};
    record.icon = {};
}

HBRUSH FN_CTLCOLOR(RtContext& run, const FnControlRecord& record, HDC dc)
{
    return control_color(run, record, record, dc);
}

HBRUSH fn_ctlcolor_parent_background(HWND child, HWND receiver, HDC dc)
{
    const FnEntryRef entry = fn_get_ctldata(child ? child : receiver);
    if (!entry)
        return {};
    const FnControlRecord& record = *entry->record;
    // A null child means the receiver asks for itself; an editable drop-down combo box then takes
    // its parent's background, as push buttons do in either case.
    const bool shows_parent = record.is_push_button() || (!child && is_combo_of_kind(record, CBS_DROPDOWN));
    return control_color(entry->run, record, shows_parent ? parent_record_or(record) : record, dc);
}

bool FN_WNDERASEBKGND(RtContext&, const FnControlRecord& record, HDC dc)
{
    // Uses the control's own brush alone, so a transparent control answers false here, whereas
    // fn_erase_window_background tries the parent's.
    return erase_with(record, record, dc);
}

bool fn_erase_window_background(const FnEntry& entry, HDC dc)
{
    const FnControlRecord& record = *entry.record;
    // A simple combo box is erased with its parent's brush even when its own colour is not
    // transparent.
    return erase_with(
        record, is_combo_of_kind(record, CBS_SIMPLE) ? parent_record_or(record) : visible_background(record), dc);
}

} // namespace kv
