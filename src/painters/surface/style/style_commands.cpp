// The style commands: one table row per boolean style says which kinds it concerns and which
// flags follow it along; the borders, text cases, alignments, line styles and fill patterns are
// value commands. Each selected control is changed and applied in turn, and one whose window
// cannot be made again is put back as it was.
//
// A toggle's new state is the opposite of what the current control shows, which is what its
// popup menu's check mark shows.

#include "painters/surface/style/style_commands.h"

#include "frame/application/application.h"
#include "painters/surface/editing/selection.h"
#include "painters/surface/frame_calls.h"
#include "painters/surface/style/style_apply.h"
#include "painters/surface/style/style_dialogs.h"
#include "painters/surface/style_services.h"
#include "painters/surface/surface_geometry.h"

#include "platform/user/message_box.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "rtfunc/windows/control_colors.h"

#include <algorithm>

namespace kv {
namespace {

// Where a boolean style is kept. The first two are bits in the control's attributes and state
// words; the other four are plain bools inside the class data of the record, which class_value
// finds.
enum class Holder { attribute, state, display_only, invert, original_size, focus_rectangle };

// One boolean style as a place to read or write. The bit means nothing without its holder, since
// attributes and state are two separate words; for the class data holders it stays 0 and is not
// read.
struct Flag {
    Holder holder;
    std::uint32_t bit = 0;
};

using Kinds = std::vector<ObTypeWord>;

// One row of the toggle table. The kinds limit both whose state is read and who is changed; the
// three follower lists name other flags that must move with the main one so that the combination
// stays valid.
struct Toggle {
    int command;
    Kinds kinds;
    Flag flag;
    std::vector<Flag> set_with_on;
    std::vector<Flag> cleared_with_off;
    // Has a default so that the rows without such flags can leave it out. It is for pairs that
    // exclude each other, such as checked and third state.
    std::vector<Flag> cleared_with_on = {};
};

constexpr Flag attr(std::uint32_t bit)
{
    return {Holder::attribute, bit};
}
constexpr Flag state(std::uint32_t bit)
{
    return {Holder::state, bit};
}

// Followers are written directly and their own rows are not consulted, so a row must list
// everything that has to change with it. Title bar off, for example, names the maximize box, the
// control menu and the minimize box itself.
const std::vector<Toggle>& toggles()
{
    // Built on the first call and kept, so the reference and the iterators taken from it in
    // kvws_apply_style_command stay valid.
    static const std::vector<Toggle> table = {
        {kvws_style_default, {class_command_button, class_picture_button}, attr(kvws_default_button), {}, {}},
        {kvws_style_picture_default, {class_picture_button}, attr(kvws_default_button), {}, {}},
        {kvws_style_cancel, {class_command_button, class_picture_button}, attr(kvws_cancel_button), {}, {}},
        {kvws_style_picture_cancel, {class_picture_button}, attr(kvws_cancel_button), {}, {}},
        {kvws_style_standard_height, {class_hscroll_bar}, state(kvws_standard_size), {}, {}},
        {kvws_style_standard_width, {class_vscroll_bar}, state(kvws_standard_size), {}, {}},
        {kvws_style_user_object_border, {class_user_object}, attr(kvws_border), {}, {}},
        {kvws_style_automatic, {class_check_box, class_radio_button}, attr(kvws_automatic), {}, {}},
        {kvws_style_checked, {class_check_box, class_radio_button}, attr(kvws_checked), {}, {},
            {state(kvws_third_state)}},
        {kvws_style_left_text, {class_check_box, class_radio_button}, attr(kvws_left_text), {}, {}},
        {kvws_style_three_state, {class_check_box}, state(kvws_three_state), {}, {state(kvws_third_state)}},
        {kvws_style_third_state, {class_check_box}, state(kvws_third_state), {}, {}, {attr(kvws_checked)}},
        {kvws_style_resizable, {class_gridform}, attr(kvws_resizable), {attr(kvws_border)}, {}},
        {kvws_style_max_box, {class_gridform}, attr(kvws_max_box), {attr(kvws_title_bar)}, {}},
        {kvws_style_min_box, {class_gridform}, attr(kvws_min_box), {attr(kvws_title_bar)}, {}},
        {kvws_style_hscroll_bar, {class_gridform, class_list_box, class_multi_line_edit, class_user_object},
            attr(kvws_hscroll_bar), {}, {state(kvws_split_scroll)}},
        {kvws_style_vscroll_bar,
            {class_gridform, class_drop_down_list_box, class_list_box, class_multi_line_edit, class_user_object},
            attr(kvws_vscroll_bar), {}, {}},
        {kvws_style_live_scroll, {class_gridform}, state(kvws_live_scroll), {}, {}},
        {kvws_style_split_scroll, {class_gridform}, state(kvws_split_scroll), {attr(kvws_hscroll_bar)}, {}},
        {kvws_style_title_bar, {class_gridform}, attr(kvws_title_bar), {},
            {attr(kvws_max_box), attr(kvws_control_menu), attr(kvws_min_box)}},
        {kvws_style_control_menu, {class_gridform}, attr(kvws_control_menu), {attr(kvws_title_bar)}, {}},
        {kvws_style_sorted, {class_drop_down_list_box, class_list_box}, attr(kvws_sorted), {}, {}},
        {kvws_style_auto_hscroll, {class_drop_down_list_box, class_multi_line_edit, class_single_line_edit},
            attr(kvws_auto_hscroll), {}, {}},
        {kvws_style_allow_edit, {class_drop_down_list_box}, state(kvws_allow_edit), {}, {}},
        {kvws_style_show_list, {class_drop_down_list_box}, state(kvws_show_list), {state(kvws_allow_edit)}, {}},
        {kvws_style_multi_select, {class_list_box}, state(kvws_multi_select), {}, {}},
        {kvws_style_auto_vscroll, {class_multi_line_edit}, attr(kvws_auto_vscroll), {}, {}},
        {kvws_style_display_only, {class_multi_line_edit, class_single_line_edit, class_edit_mask},
            {Holder::display_only}, {}, {}},
        {kvws_style_invert, {class_picture}, {Holder::invert}, {}, {}},
        {kvws_style_original_size, {class_picture, class_picture_button}, {Holder::original_size}, {}, {}},
        {kvws_style_password, {class_single_line_edit}, attr(kvws_password), {}, {}},
        {kvws_style_focus_rectangle, {class_picture, class_static_text, class_graph}, {Holder::focus_rectangle}, {},
            {}},
    };
    return table;
}

// Compares the system class, so a control counts by its built-in kind. An empty list matches
// nothing here; change_selected is where empty means every kind.
bool concerns(const Kinds& kinds, const KvwsControl& control)
{
    return std::ranges::find(kinds, control.system_class()) != kinds.end();
}

// Gives the address of the bool inside the class data, so that value_of and set_value share one
// lookup. The result is null when the class data holds another alternative, and it must not be
// kept after class_data is assigned anew.
bool* class_value(KvwsControl& control, Holder holder)
{
    FnClassData& data = control.record->class_data;
    switch (holder) {
    case Holder::display_only:
        if (auto* edit = std::get_if<FnEditData>(&data))
            return &edit->display_only;
        return nullptr;
    case Holder::invert:
        if (auto* picture = std::get_if<FnPictureData>(&data))
            return &picture->invert;
        return nullptr;
    // Pictures and picture buttons share this style but keep it in different structures, so both
    // alternatives are tried.
    case Holder::original_size:
        if (auto* picture = std::get_if<FnPictureData>(&data))
            return &picture->original_size;
        if (auto* button = std::get_if<FnButtonData>(&data))
            return &button->original_size;
        return nullptr;
    case Holder::focus_rectangle:
        if (auto* text = std::get_if<FnStaticTextData>(&data))
            return &text->focus_rectangle;
        if (auto* picture = std::get_if<FnPictureData>(&data))
            return &picture->focus_rectangle;
        if (auto* graph = std::get_if<FnGraphData>(&data))
            return &graph->focus_rectangle;
        return nullptr;
    // Attribute and state flags are bits and have no bool to point at; their callers handle them
    // before coming here.
    default:
        return nullptr;
    }
}

// A control whose class data lacks the bool reads as off, so a toggle started from it would turn
// the style on.
bool value_of(KvwsControl& control, Flag flag)
{
    switch (flag.holder) {
    case Holder::attribute:
        return control.has(flag.bit);
    case Holder::state:
        return control.is(flag.bit);
    default: {
        const bool* value = class_value(control, flag.holder);
        return value && *value;
    }
    }
}

// Writes the flag in memory only; the window follows when change_control applies the control. A
// class data flag that the control does not have is passed over silently.
void set_value(KvwsControl& control, Flag flag, bool on)
{
    switch (flag.holder) {
    case Holder::attribute:
        control.set(flag.bit, on);
        return;
    case Holder::state:
        control.set_state(flag.bit, on);
        return;
    default:
        if (bool* value = class_value(control, flag.holder))
            *value = on;
    }
}

// The control that the popup was opened on, else the first selected one that the command concerns.
KvwsControl* current_of(KvwsSheet& sheet, const Kinds& kinds)
{
    // The popup's control may have been deselected since, or be of a kind the command does not
    // concern. In both cases it is ignored, since its state must not decide for a selection it has
    // no part in.
    KvwsControl* current = sheet.edit.current_control;
    if (current && kvws_is_selected(sheet, *current) && concerns(kinds, *current))
        return current;
    for (KvwsControl* control : sheet.selection)
        if (concerns(kinds, *control))
            return control;
    return nullptr;
}

// Like current_of, but for commands that are not tied to a kind. Null means the selection is
// empty.
KvwsControl* current_of_any(KvwsSheet& sheet)
{
    KvwsControl* current = sheet.edit.current_control;
    if (current && kvws_is_selected(sheet, *current))
        return current;
    return sheet.selection.empty() ? nullptr : sheet.selection.front();
}

// Changes one control and brings its window into line; a failed re-creation puts it back.
template <typename Change>
void change_control(KvwsSheet& sheet, KvwsControl& control, Change&& change)
{
    // The copy serves twice: the apply routine gets it as the state before the change, and a
    // failure is undone from it. It must therefore be taken before the change runs.
    const FnControlRecord before = *control.record;
    // Attributes and state live in the control and not in the record, so the record's copy does
    // not cover them.
    const std::uint32_t attributes = control.attributes;
    const std::uint32_t state_flags = control.state;
    change(control);
    if (kvws_apply_control_attrs(sheet, control, before)) {
        kvws_invalidate_control(sheet, control);
        return;
    }
    // Assigns the attributes part of the record alone; whatever the record adds to that base keeps
    // its present value.
    static_cast<FnControlAttributes&>(*control.record) = before;
    control.attributes = attributes;
    control.state = state_flags;
    kvws_sheet_message_box(sheet, sheet.main_window, "The control could not be made again; it is left as it was.",
        MB_OK | MB_ICONEXCLAMATION);
}

// Walks the selection as it is now; an apply may re-create a control but never drops it.
template <typename Change>
void change_selected(KvwsSheet& sheet, const Kinds& kinds, Change&& change)
{
    // The loop walks a copy because applying a control may touch sheet.selection, which would
    // invalidate iterators into it.
    const std::vector<KvwsControl*> selected = sheet.selection;
    for (KvwsControl* control : selected) {
        // The pointer is looked up in the live selection before it is dereferenced, so a control
        // that has left the selection meanwhile is skipped without being touched.
        if (std::ranges::find(sheet.selection, control) == sheet.selection.end() || !control->record)
            continue;
        // An empty list of kinds means every control; apply_border uses this and sorts out the
        // kinds itself.
        if (kinds.empty() || concerns(kinds, *control))
            change_control(sheet, *control, change);
    }
}

void apply_toggle(KvwsSheet& sheet, const Toggle& toggle)
{
    KvwsControl* current = current_of(sheet, toggle.kinds);
    if (!current)
        return;
    // Worked out once, before anything changes, so a mixed selection ends up uniform. With two
    // check boxes, the current one checked and the other not, both end unchecked. Reading each
    // control inside the loop would merely swap them.
    const bool on = !value_of(*current, toggle.flag);
    change_selected(sheet, toggle.kinds, [&](KvwsControl& control) {
        set_value(control, toggle.flag, on);
        // Turning split scrolling on also turns the horizontal scroll bar on, as it depends on it.
        // Turning it off again leaves the scroll bar alone.
        if (on)
            for (const Flag& follower : toggle.set_with_on)
                set_value(control, follower, true);
        // Just one of the two lists applies. Checked going on clears third state; three state
        // going off clears third state too, because a two-state box cannot show it.
        for (const Flag& follower : on ? toggle.cleared_with_on : toggle.cleared_with_off)
            set_value(control, follower, false);
    });
}

// One border choice: whether the border attribute is set, and the style code stored beside it. The
// two are separate because some kinds take only the code.
struct BorderCommand {
    int command;
    bool on;
    sys::BorderStyle code;
};

// No Border shares its code with the plain box and differs by its false flag, so the code alone
// does not tell the two apart.
constexpr BorderCommand border_commands[] = {
    {kvws_style_no_border, false, sys::BorderStyle::StyleBox},
    {kvws_style_shadow_box, true, sys::BorderStyle::StyleShadowBox},
    {kvws_style_box, true, sys::BorderStyle::StyleBox},
    {kvws_style_raised, true, sys::BorderStyle::StyleRaised},
    {kvws_style_lowered, true, sys::BorderStyle::StyleLowered},
};

// Kinds differ in how they hold a border, so the whole selection is walked and the switch decides
// for each control. The kinds under default keep their values.
void apply_border(KvwsSheet& sheet, const BorderCommand& border)
{
    const bool none = border.command == kvws_style_no_border;
    change_selected(sheet, {}, [&](KvwsControl& control) {
        switch (control.system_class()) {
        case class_check_box:
        // These take the style code alone; their border attribute is left as it is.
        case class_radio_button:
            control.record->border_style = border.code;
            return;
        case class_drop_down_list_box:
        case class_group_box:
            // Drop-down list boxes and group boxes ignore No Border and keep the style they have.
            if (!none)
                control.record->border_style = border.code;
            return;
        case class_picture:
        case class_static_text:
        case class_gridform:
        case class_list_box:
        case class_multi_line_edit:
        case class_single_line_edit:
        case class_edit_mask:
        case class_graph:
            control.set(kvws_border, border.on);
            control.record->border_style = border.code;
            // A graph holds its border in its class data as well, and the two must agree.
            if (auto* graph = std::get_if<FnGraphData>(&control.record->class_data))
                graph->border = border.on;
            return;
        default:
            return;
        }
    });
}

// Both bits are written every time, so at most one stays set. Lower case sets the first and clears
// the second; any case matches neither comparison and clears both.
void apply_case(KvwsSheet& sheet, int command)
{
    change_selected(sheet, {class_multi_line_edit, class_single_line_edit, class_edit_mask}, [&](KvwsControl& control) {
        control.set(kvws_lower_case, command == kvws_style_lower_case);
        control.set(kvws_upper_case, command == kvws_style_upper_case);
    });
}

void apply_vertical_alignment(KvwsSheet& sheet, int command)
{
    using V = sys::VTextAlign;
    // Multi-line is what remains after the three tests. That holds because
    // kvws_apply_style_command lets only the four ids from bottom to top through.
    const V alignment = command == kvws_style_bottom ? V::Bottom
        : command == kvws_style_vcenter              ? V::VCenter
        : command == kvws_style_top                  ? V::Top
                                                     : V::MultiLine;
    change_selected(sheet, {class_picture_button},
        [&](KvwsControl& control) { control.record->data<FnButtonData>().vertical_alignment = alignment; });
}

void apply_line_style(KvwsSheet& sheet, int command)
{
    // One menu carries both styles and widths, so the position decides which is meant. Positions 0
    // to 4 are the five styles, one pixel wide; the later ones are continuous lines of growing
    // width.
    const int index = command - kvws_style_first_line_style;
    // The cast relies on the line style values 1 to 4 being in the menu's order, dash first.
    // Position 0 and the width entries give a continuous line.
    const auto style = index >= 1 && index <= 4 ? static_cast<sys::LineStyle>(index) : sys::LineStyle::Continuous;
    // Position 5, command 5305, gives 5 - 3 = 2 pixels, and the last, 5313, gives 13 - 3 = 10.
    const int thickness = index <= 4 ? 1 : index - 3;
    change_selected(sheet, {class_line, class_oval, class_rectangle, class_round_rectangle}, [&](KvwsControl& control) {
        auto& shape = control.record->data<FnShapeData>();
        // A thinner line leaves the thicker one's pixels unless they are wiped first.
        if (thickness < shape.line_thickness && sheet.surface) {
            // Width and height may be negative for a line drawn leftwards or upwards, so the
            // corners are put in order first. With x 50 and width -20 the rectangle runs from 30
            // to 50.
            const FnControlRecord& r = *control.record;
            const RECT ends{std::min(r.x, r.x + r.width), std::min(r.y, r.y + r.height), std::max(r.x, r.x + r.width),
                std::max(r.y, r.y + r.height)};
            const RECT wiped = ends.inflated(shape.line_thickness + 1, shape.line_thickness + 1);
            InvalidateRect(sheet.surface, &wiped, true);
        }
        shape.line_style = style;
        shape.line_thickness = thickness;
    });
}

void apply_fill_pattern(KvwsSheet& sheet, int command)
{
    // The order must match the fill pattern commands, as the command's offset is the index.
    static constexpr sys::FillPattern patterns[] = {sys::FillPattern::Solid, sys::FillPattern::BDiagonal,
        sys::FillPattern::FDiagonal, sys::FillPattern::Vertical, sys::FillPattern::Horizontal, sys::FillPattern::Square,
        sys::FillPattern::Diamond};
    // Command 5543 gives index 3, vertical. There is no range check here; the caller admits only
    // 5540 to 5546, which are the seven entries.
    const sys::FillPattern pattern = patterns[command - kvws_style_first_fill_pattern];
    change_selected(
        sheet, {class_static_text, class_oval, class_rectangle, class_round_rectangle}, [&](KvwsControl& control) {
            // Static text has its own fill pattern field, while the other three kinds share the
            // shape data. Fetching shape data from a static text would ask for the wrong
            // alternative.
            if (auto* text = std::get_if<FnStaticTextData>(&control.record->class_data)) {
                text->fill_pattern = pattern;
                if (sheet.painter_context)
                    FN_CTLRESCREATE(sheet.runtime(), *control.record);
            } else {
                control.record->data<FnShapeData>().fill_pattern = pattern;
            }
        });
}

// Sets the bit on each control directly instead of going through change_control, so there is no
// saved copy and nothing is put back.
void set_enabled_visible(KvwsSheet& sheet, int command)
{
    const bool enabled = command == kvws_style_enabled;
    const std::uint32_t bit = enabled ? kvws_enabled : kvws_visible;
    KvwsControl* current = sheet.edit.current_control;
    if (!current || !kvws_is_selected(sheet, *current))
        current = sheet.selection.empty() ? nullptr : sheet.selection.front();
    if (!current)
        return;
    // As with the toggles, the current control's state decides for all, so a mixed selection
    // becomes uniform.
    const bool on = !current->has(bit);
    std::vector<KvwsControl*> hidden;
    for (KvwsControl* control : std::vector<KvwsControl*>(sheet.selection)) {
        // Applies to the enabled command alone; Visible concerns every selected control.
        if (enabled && !control->has(kvws_has_enabled))
            continue;
        // Must be read before the bit is set, since a windowless control's answer comes from that
        // very bit. For a control with its own window the real window is asked.
        const bool shown = control->window() && !control->has(kvws_windowless)
            ? IsWindowVisible(control->window()) != 0
            : control->has(kvws_visible) || sheet.show_invisibles;
        control->set(bit, on);
        // Only a control that was on view and is now to vanish is put aside. While invisible
        // controls are being shown it stays where it is and is merely updated.
        if (!enabled && !on && shown && !sheet.show_invisibles)
            hidden.push_back(control);
        else
            kvws_show_enabled_state(sheet, *control);
    }
    // A second pass, so that no selection call is made while the first loop is still setting
    // states. The control's area is invalidated before its shown state changes.
    for (KvwsControl* control : hidden) {
        kvws_invalidate_control(sheet, *control, {.hide_selection = true});
        kvws_show_enabled_state(sheet, *control);
        KVWS_UTILSELECTOBJECT(sheet, control, false);
    }
}

void change_pictures(KvwsSheet& sheet, int command)
{
    const bool disabled = command == kvws_style_change_disabled_picture;
    // Only the plain picture command is for picture controls; the disabled, enabled and new button
    // commands are for picture buttons.
    const Kinds kinds = command == kvws_style_change_picture ? Kinds{class_picture} : Kinds{class_picture_button};
    KvwsControl* current = current_of(sheet, kinds);
    if (!current)
        return;
    // Returns a reference, so the same choice of field serves to read the old name and to write
    // the new one. The disabled name is used for its own command; the other two button commands
    // use the normal picture name.
    const auto name_of = [&](KvwsControl& control) -> std::string& {
        if (auto* picture = std::get_if<FnPictureData>(&control.record->class_data))
            return picture->picture_name;
        auto& button = control.record->data<FnButtonData>();
        return disabled ? button.disabled_name : button.picture_name;
    };
    const std::string old = name_of(*current);
    const auto chosen = kvws_browse_picture_file(sheet, sheet.surface ? sheet.surface : sheet.main_window, old);
    // A cancelled dialog or an unchanged name ends here, before the sheet is marked as modified.
    if (!chosen || *chosen == old)
        return;
    sheet.modified = true;
    change_selected(sheet, kinds, [&](KvwsControl& control) { name_of(control) = *chosen; });
}

void change_gridform(KvwsSheet& sheet)
{
    KvwsControl* current = current_of(sheet, {class_gridform});
    if (!current)
        return;
    const std::string old = current->record->data<FnGridformData>().data_object;
    // An empty name is passed as no name at all. The view points into the local copy, which
    // outlives the call.
    const auto chosen = kvws_choose_gf_object(sheet, sheet.painter_window ? sheet.painter_window : sheet.main_window,
        old.empty() ? std::nullopt : std::optional<std::string_view>(old));
    if (!chosen || *chosen == old)
        return;
    sheet.modified = true;
    // Each control takes its own copy of the name.
    change_selected(sheet, {class_gridform},
        [&](KvwsControl& control) { control.record->data<FnGridformData>().data_object = *chosen; });
}

// The flag is written to the record without an apply, so no window is made again. Windowless
// controls are skipped, and the current control's value decides for the rest.
void set_drag_auto(KvwsSheet& sheet)
{
    KvwsControl* current = current_of_any(sheet);
    if (!current)
        return;
    const bool on = !current->record->drag_auto;
    for (KvwsControl* control : sheet.selection)
        if (control->record && !control->has(kvws_windowless))
            control->record->drag_auto = on;
}

// The icon and pointer chooser on the current control's name; each chosen control gets its own copy.
void choose_picture_name(KvwsSheet& sheet, int command)
{
    KvwsControl* current = current_of_any(sheet);
    if (!current || !sheet.painter_context)
        return;
    const bool pointer = command == kvws_style_pointer;
    const bool gridform_icon = command == kvws_style_gridform_icon;
    // A pointer to member lets one path serve all three commands; it is picked here and used both
    // for the old name and for storing the new one.
    std::string KvwsControl::* name = pointer ? &KvwsControl::pointer_name
        : gridform_icon                       ? &KvwsControl::icon_name
                                              : &KvwsControl::drag_icon_name;
    const PaPictureMode mode = pointer ? PaPictureMode::pointer
        : gridform_icon                ? PaPictureMode::icon
                                       : PaPictureMode::drag_icon;
    const std::string old = (*current).*name;
    const auto chosen = PA_ICONCURSORDLG(*sheet.painter_context, sheet.main_window, mode, old, false);
    if (!chosen || *chosen == old)
        return;
    sheet.modified = true;
    for (KvwsControl* control : sheet.selection) {
        // Each command has its own test for who takes part: pointers need the has-pointer
        // attribute, the icon needs a Gridform control, and a drag icon needs a control that is
        // not windowless.
        if (pointer && !control->has(kvws_has_pointer))
            continue;
        if (gridform_icon && control->system_class() != class_gridform)
            continue;
        if (!pointer && !gridform_icon && control->has(kvws_windowless))
            continue;
        (*control).*name = *chosen;
        // The name is held in the control and in its record, and both must be written or they
        // would disagree.
        if (pointer)
            control->record->pointer_name = *chosen;
        else if (gridform_icon)
            control->record->icon_name = *chosen;
        else
            control->record->drag_icon_name = *chosen;
    }
}

// Two commands share one path. kvws_apply_style_command asks this three times: to accept the
// command, to leave marking the sheet to the chooser, and to dispatch.
bool changes_gridform(int command)
{
    return command == kvws_style_change_gridform || command == kvws_style_change_report;
}

bool changes_picture(int command)
{
    return command == kvws_style_change_picture || command == kvws_style_change_disabled_picture
        || command == kvws_style_change_enabled_picture || command == kvws_style_change_new_button_picture;
}

// The drag icon, the pointer and a Gridform control's icon, each chosen by its name.
bool chooses_picture_name(int command)
{
    return command == kvws_style_drag_icon || command == kvws_style_pointer || command == kvws_style_gridform_icon;
}

} // namespace

// Runs as one change, so a failed re-creation restores the target's record attributes and both
// flag words. The target's identity bits, tab order and window style are not taken from the
// source.
void kvws_copy_attributes(KvwsSheet& sheet, KvwsControl& control, const KvwsControl& source, bool with_place)
{
    change_control(sheet, control, [&](KvwsControl& target) {
        FnControlRecord& record = *target.record;
        // The target's own values have to be saved before the next assignment overwrites them.
        const FnControlAttributes kept = record;
        static_cast<FnControlAttributes&>(record) = *source.record;
        // The window keeps its style until the apply routine works out the new one.
        record.style = kept.style;
        // The tab order belongs to the control's position among its neighbours, so the source's
        // number is not taken.
        record.tab_order = kept.tab_order;
        // Without the place, the four values are put back after the wholesale copy. With it, the
        // source's position and size stay in the record.
        if (!with_place) {
            record.x = kept.x;
            record.y = kept.y;
            record.width = kept.width;
            record.height = kept.height;
        }
        target.attributes = source.attributes;
        // All state bits come from the source except the inherited and user class ones, which say
        // where the target itself comes from. A source with three state and a target marked
        // inherited give both bits.
        target.state =
            (source.state & ~(kvws_inherited | kvws_user_class)) | (target.state & (kvws_inherited | kvws_user_class));
        target.drag_icon_name = source.drag_icon_name;
        target.icon_name = source.icon_name;
        target.pointer_name = source.pointer_name;
        target.tag = source.tag;
        // The window's text is set only when it differs, and only for a control with a window of
        // its own.
        if (record.text != kept.text && target.window() && !target.has(kvws_windowless))
            SetWindowText(target.window(), record.text);
    });
    // Runs after the apply, so that it works on the control as that left it, whether changed or
    // put back.
    kvws_refill_list(control);
    if (control.record && control.window() && !control.has(kvws_windowless) && sheet.painter_context)
        FN_CTLRESCREATE(sheet.runtime(), *control.record);
}

void kvws_reset_attributes(KvwsSheet& sheet)
{
    sheet.modified = true;
    // Copied because the calls in the loop may alter the selection; the test below then skips a
    // control that has left it.
    const std::vector<KvwsControl*> selected = sheet.selection;
    for (KvwsControl* control : selected) {
        if (std::ranges::find(sheet.selection, control) == sheet.selection.end())
            continue;
        // Holding a share keeps the ancestor alive while its record is referred to below.
        const std::shared_ptr<KvwsControl> ancestor = control->ancestor;
        // An ancestor alone is not enough: the control must be inherited, come from a user class
        // or be a user object.
        const bool resets =
            control->is(kvws_inherited) || control->is(kvws_user_class) || control->system_class() == class_user_object;
        if (!ancestor || !ancestor->record || !resets)
            continue;
        const FnControlRecord& from = *ancestor->record;
        FnControlRecord& record = *control->record;
        // A control of the ancestor object goes back to its place; a control of a class keeps its own.
        const bool moves = control->is(kvws_inherited) && from.x >= 0 && from.y >= 0;
        // Both measures must be positive, otherwise the ancestor's size counts as not set. An
        // ancestor of width 0 and height 40 leaves the control's size alone.
        const bool sizes = from.width > 0 && from.height > 0;
        if ((moves && (from.x != record.x || from.y != record.y))
            || (sizes && (from.width != record.width || from.height != record.height))) {
            // Has to come before the record changes, while it still gives the old place that must
            // be repainted.
            kvws_invalidate_control(sheet, *control, {.handle_margin_only = true, .hide_selection = true});
            if (moves) {
                record.x = from.x;
                record.y = from.y;
            }
            if (sizes) {
                record.width = from.width;
                record.height = from.height;
            }
            // A windowless control has no window to move; its record alone gives its place.
            if (control->window() && !control->has(kvws_windowless))
                MoveWindow(control->window(), record.x, record.y, record.width, record.height, true);
            if (sheet.surface)
                UpdateWindow(sheet.surface);
        }
        // Position and size were settled above, so they are left out here. Passing true would also
        // move a control of a class, which is to keep its own place.
        kvws_copy_attributes(sheet, *control, *ancestor, false);
        kvws_invalidate_control(sheet, *control);
    }
    if (sheet.selection.size() == 1)
        KVWS_UTILSELECTOBJECT(sheet, nullptr, false, true);
}

bool kvws_apply_style_command(KvwsSheet& sheet, int command)
{
    // Handled apart from the rest: it marks the sheet and makes the closing selection call itself.
    // With nothing selected it returns false, where the other known commands return true.
    if (command == kvws_style_reset_attributes) {
        if (sheet.selection.empty())
            return false;
        kvws_reset_attributes(sheet);
        return true;
    }
    const auto& table = toggles();
    const auto toggle = std::ranges::find(table, command, &Toggle::command);
    const auto border = std::ranges::find(border_commands, command, &BorderCommand::command);
    // The whole set of known commands is tested before anything happens, so an unknown one leaves
    // the sheet unmarked and unpainted. A new command needs a place both here and in the chain
    // below.
    const bool handled = toggle != table.end() || border != std::end(border_commands)
        || (command >= kvws_style_any_case && command <= kvws_style_upper_case)
        || (command >= kvws_style_bottom && command <= kvws_style_top)
        || (command >= kvws_style_first_line_style && command <= kvws_style_last_line_style)
        || (command >= kvws_style_first_fill_pattern && command <= kvws_style_last_fill_pattern)
        || command == kvws_style_enabled || command == kvws_style_visible || command == kvws_style_drag_auto
        || changes_gridform(command) || changes_picture(command) || chooses_picture_name(command);
    // A known command with an empty selection counts as handled but does nothing.
    if (!handled || sheet.selection.empty())
        return handled;
    // Paints what is already pending, so the surface is up to date before the controls change.
    if (sheet.surface)
        UpdateWindow(sheet.surface);
    // The choosers open a dialog that can be cancelled, so they mark the sheet themselves once a
    // new name is chosen. The other commands are marked here.
    const bool chooses = changes_gridform(command) || changes_picture(command) || chooses_picture_name(command);
    if (!chooses)
        sheet.modified = true;
    // The final branch takes whatever is left as a picture command. It is right only because the
    // test above has already turned unknown commands away.
    if (toggle != table.end())
        apply_toggle(sheet, *toggle);
    else if (border != std::end(border_commands))
        apply_border(sheet, *border);
    else if (command >= kvws_style_any_case && command <= kvws_style_upper_case)
        apply_case(sheet, command);
    else if (command >= kvws_style_bottom && command <= kvws_style_top)
        apply_vertical_alignment(sheet, command);
    else if (command >= kvws_style_first_line_style && command <= kvws_style_last_line_style)
        apply_line_style(sheet, command);
    else if (command >= kvws_style_first_fill_pattern && command <= kvws_style_last_fill_pattern)
        apply_fill_pattern(sheet, command);
    else if (command == kvws_style_enabled || command == kvws_style_visible)
        set_enabled_visible(sheet, command);
    else if (changes_gridform(command))
        change_gridform(sheet);
    else if (command == kvws_style_drag_auto)
        set_drag_auto(sheet);
    else if (chooses_picture_name(command))
        choose_picture_name(sheet, command);
    else
        change_pictures(sheet, command);
    // The size is read after the command, since hiding controls can shorten the selection.
    if (sheet.selection.size() == 1)
        KVWS_UTILSELECTOBJECT(sheet, nullptr, false, true);
    return true;
}

} // namespace kv
