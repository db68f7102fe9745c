// The new-control factory: a node and its runtime record for a control the user places, made to look
// exactly like a saved control of that kind at its defaults.
//
// Making the node needs nothing but the sheet; showing it needs the surface, where the runtime makes
// the live window from the record.

#include "painters/surface/editing/control_factory.h"

#include "objmgr/classes.h"
#include "painters/surface/editing/selection.h"
#include "painters/surface/editing/services.h"
#include "painters/surface/editing/stacking.h"
#include "painters/surface/editing/tab_order.h"
#include "platform/controls/edit.h"
#include "platform/user/control_messages.h"
#include "platform/user/paint.h"
#include "platform/user/system.h"
#include "platform/user/window.h"
#include "rtfunc/windows/control_creation.h"
#include "rtfunc/windows/graph_control.h"

#include <algorithm>

namespace kv {
namespace {

// Starting texts that kvws_make_control gives a request with kvws_has_text. They are provisional,
// since prepare clears the text again for kinds such as edits, lists and gridforms.
constexpr std::string_view none_text = "none";
constexpr std::string_view graph_none_text = "(None)";

// The environment's character cell, from which a round rectangle's corners are taken.
constexpr SIZE environment_character{8, 16};

// The buttons are tested in the order left, right, center, so the first pressed one wins. With
// none pressed the caller's default counts: Center for static texts and picture buttons, Left for
// multi-line edits and edit masks.
sys::Alignment alignment_from_buttons(const KvwsSheet& sheet, sys::Alignment otherwise)
{
    if (sheet.style_pressed[kvws_button_left])
        return sys::Alignment::Left;
    if (sheet.style_pressed[kvws_button_right])
        return sys::Alignment::Right;
    if (sheet.style_pressed[kvws_button_center])
        return sys::Alignment::Center;
    return otherwise;
}

// Both flags are written on each call, so a flag left from an earlier alignment is cleared. Left
// has no flag here: it is the state in which both are off.
void set_alignment_flags(KvwsControl& control, sys::Alignment alignment)
{
    control.set(kvws_align_center, alignment == sys::Alignment::Center);
    control.set(kvws_align_right, alignment == sys::Alignment::Right);
}

// A graph's display attributes start with the window's background, as the system class has them. The spacing of
// -1 has the graph made with the graph engine's own settings, which are then read back.
FnGraphData new_graph()
{
    FnGraphData graph{.spacing = -1, .focus_rectangle = true};
    for (FnTextAttributes* text : {&graph.title_text, &graph.legend_text, &graph.series.text, &graph.series.label_text,
             &graph.category.text, &graph.category.label_text, &graph.values.text, &graph.values.label_text})
        text->back_color = kvws_window_color;
    return graph;
}

// The class data and the colours, font and alignment that each kind takes from the bars.
void prepare(KvwsSheet& sheet, KvwsControl& control)
{
    FnControlRecord& record = *control.record;
    const KvwsColors colors = kvws_bar_colors(sheet);
    const auto take_colors = [&] {
        record.text_color = colors.text;
        record.back_color = colors.background;
    };
    const auto take_font = [&] { KVWS_OBJECTINITFONTS(sheet, record, true); };
    switch (record.system_class) {
    case class_picture:
        record.class_data = FnPictureData{.focus_rectangle = true};
        break;
    case class_static_text: {
        take_colors();
        take_font();
        // The alignment is kept twice, in the record's class data and in the control's flags, and
        // both are set from the same value so that they agree.
        const sys::Alignment alignment = alignment_from_buttons(sheet, sys::Alignment::Center);
        record.class_data = FnStaticTextData{.alignment = alignment, .focus_rectangle = true};
        set_alignment_flags(control, alignment);
        break;
    }
    case class_check_box:
    case class_radio_button:
        take_colors();
        take_font();
        record.class_data = FnCheckData{};
        // For check boxes and radio buttons the left button doesn't align the text but puts it on
        // the left of the box. The control's flag and the window style have to change together.
        if (sheet.style_pressed[kvws_button_left]) {
            control.set(kvws_left_text, true);
            record.style |= BS_LEFTTEXT;
        }
        break;
    case class_command_button:
        take_font();
        record.class_data = FnButtonData{};
        break;
    case class_gridform:
        record.text.clear();
        record.icon_name = "application!";
        record.class_data = FnGridformData{};
        break;
    case class_drop_down_list_box:
    case class_list_box:
        // A drop-down's text is the item chosen or typed, so a new one has none.
        take_colors();
        take_font();
        record.text.clear();
        record.class_data = FnListData{};
        break;
    case class_graph:
        take_colors();
        record.class_data = new_graph();
        break;
    case class_group_box:
        take_colors();
        take_font();
        break;
    case class_hscroll_bar:
    case class_vscroll_bar:
        record.class_data = FnScrollBarData{.standard_thickness = true};
        break;
    case class_line:
        // A line has no fill, so it is drawn in the text colour. The filled shapes below use the
        // colours the other way round: outline in the background colour, inside in the text
        // colour.
        record.class_data = FnShapeData{.line_thickness = 1, .line_color = colors.text};
        break;
    case class_oval:
    case class_rectangle:
    case class_round_rectangle: {
        FnShapeData shape{.line_thickness = 1, .line_color = colors.background, .fill_color = colors.text};
        // Only the round rectangle needs corners. The divisions come first and are exact for the 8
        // by 16 cell: 8 / 2 * 3 = 12 wide and 16 / 8 * 5 = 10 high.
        if (record.system_class == class_round_rectangle)
            shape.corner = {environment_character.cx / 2 * 3, environment_character.cy / 8 * 5};
        record.class_data = shape;
        break;
    }
    case class_multi_line_edit:
    case class_single_line_edit:
    case class_edit_mask: {
        take_colors();
        take_font();
        record.text.clear();
        FnEditData edit;
        if (record.system_class == class_edit_mask)
            edit.mask.data_type = sys::MaskDataType::NumericMask;
        record.class_data = edit;
        // A single-line edit takes no alignment from the buttons. For the other two kinds the
        // flags and the ES_ style bits are derived from one value; Left adds no bit, and bits
        // already in the requested style stay, as the style is only added to.
        if (record.system_class != class_single_line_edit) {
            const sys::Alignment alignment = alignment_from_buttons(sheet, sys::Alignment::Left);
            set_alignment_flags(control, alignment);
            record.style |= alignment == sys::Alignment::Center ? ES_CENTER : 0;
            record.style |= alignment == sys::Alignment::Right ? ES_RIGHT : 0;
        }
        break;
    }
    case class_user_object: {
        // The type is decided by the painted object, not by the request. If neither flag below is
        // set, the data keeps the type it is constructed with.
        FnUserObjectData data;
        if (sheet.main_object.has(kvws_object_external_visual))
            data.type = sys::UserObjects::ExternalVisual;
        else if (sheet.main_object.has(kvws_object_vbx)) {
            data.type = sys::UserObjects::VBXVisual;
            // The names are moved out of the sheet, which is left with empty ones. They serve one
            // control only and must be set again before another VBX control is made.
            data.library_name = std::exchange(sheet.vbx_library_name, {});
            data.class_name = std::exchange(sheet.vbx_class_name, {});
        }
        // Any type but CustomVisual starts without text and with the bar's text colour; a custom
        // one keeps the text and colour set from the request.
        if (data.type != sys::UserObjects::CustomVisual) {
            record.text.clear();
            record.text_color = colors.text;
        }
        record.class_data = std::move(data);
        break;
    }
    case class_picture_button: {
        take_font();
        const sys::Alignment alignment = alignment_from_buttons(sheet, sys::Alignment::Center);
        record.class_data =
            FnButtonData{.horizontal_alignment = alignment, .vertical_alignment = sys::VTextAlign::Bottom};
        set_alignment_flags(control, alignment);
        break;
    }
    // Kinds not listed keep what kvws_make_control put in the record and get no class data here.
    default:
        break;
    }
}

// Group boxes lie behind the other controls, and inherited controls before the new ones.
std::size_t z_order_place(const KvwsSheet& sheet, const KvwsControl& control)
{
    const auto& controls = sheet.controls;
    const auto in_front = [&](const std::unique_ptr<KvwsControl>& other) {
        // The first windowless control stops the search for every kind, which keeps windowed
        // controls ahead of the windowless ones at the end of the list.
        if (other->has(kvws_windowless))
            return true;
        if (control.system_class() == class_group_box)
            return !other->is(kvws_inherited) && other->system_class() != class_group_box;
        return false;
    };
    const auto found = std::ranges::find_if(controls, in_front);
    return static_cast<std::size_t>(found - controls.begin());
}

} // namespace

// The colours are asked from the bar's window on each call, so they are those it shows at that
// moment. Without a bar window the defaults of KvwsColors apply: text 0 on the window colour.
KvwsColors kvws_bar_colors(const KvwsSheet& sheet)
{
    constexpr unsigned current_text_color = 1025;
    constexpr unsigned current_back_color = 1027;
    const HWND bar = sheet.color_bar_placement == KvwsBarPlacement::Frame ? sheet.frame_color_bar : sheet.color_bar;
    if (!bar)
        return {};
    return {static_cast<std::uint32_t>(SendMessage(bar, current_text_color, 0, 0)),
        static_cast<std::uint32_t>(SendMessage(bar, current_back_color, 0, 0))};
}

// Works in a fixed order: first the fields copied from the request, then prepare with what depends
// on the kind, last the icon and pointer names, which are kept both in the node and in the record.
// Apart from the VBX names that prepare takes out of it, the sheet is not changed here.
std::unique_ptr<KvwsControl> kvws_make_control(KvwsSheet& sheet, const KvwsNewControl& request)
{
    auto control = std::make_unique<KvwsControl>();
    auto record = std::make_shared<FnControlRecord>();
    // A longer class name is cut to its first 32 characters; a shorter or empty one is taken
    // whole.
    record->window_class = request.window_class.substr(0, 32);
    record->drag_auto = request.drag_auto;
    record->system_class = request.system_class;
    record->x = request.x;
    record->y = request.y;
    record->width = request.width;
    record->height = request.height;
    record->text_color = request.text_color;
    record->back_color = kvws_window_color;
    record->style = request.style | WS_VISIBLE;
    record->border_style = request.border_style;
    if (request.attributes & kvws_has_text)
        record->text = request.system_class == class_graph ? graph_none_text : none_text;
    // The local pointer is empty after this move, so the rest of the function reaches the record
    // through the control.
    control->record = std::move(record);
    control->attributes = request.attributes | kvws_visible;
    control->state = request.state;
    prepare(sheet, *control);

    control->drag_icon_name = request.drag_icon_name.value_or("none!");
    control->record->drag_icon_name = control->drag_icon_name;
    if (control->has(kvws_has_icon))
        control->icon_name = "application!";
    // A pointer name in the request wins over the default of the class. A control without
    // kvws_has_pointer keeps its initial name, which is still copied to the record below.
    if (control->has(kvws_has_pointer))
        control->pointer_name = request.pointer_name.value_or(std::string(kvws_default_pointer(request.system_class)));
    control->record->pointer_name = control->pointer_name;
    return control;
}

void kvws_insert_control(KvwsSheet& sheet, std::unique_ptr<KvwsControl> control)
{
    // The place is worked out before the insertion because the control is moved away there.
    // Windowless controls go to the very end; z_order_place puts the others before the first of
    // these.
    const std::size_t place = control->has(kvws_windowless) ? sheet.controls.size() : z_order_place(sheet, *control);
    sheet.controls.insert(sheet.controls.begin() + static_cast<std::ptrdiff_t>(place), std::move(control));
}

namespace {

// A user object that is all one control is as big as that control, with the surface's border.
void fit_surface_to(const KvwsSheet& sheet, const KvwsControl& control)
{
    const KvwsMainObject& object = sheet.main_object;
    const bool one_control = object.has(kvws_object_external_visual) || object.has(kvws_object_standard_visual)
        || object.has(kvws_object_vbx);
    if (!one_control || !sheet.surface || !control.record)
        return;
    // The control's size plus one border on each side: with a border of 1, a control 100 wide
    // needs a surface 102 wide. The flags leave the position, z-order and activation as they were.
    const int width = control.record->width + 2 * GetSystemMetrics(SM_CXBORDER);
    const int height = control.record->height + 2 * GetSystemMetrics(SM_CYBORDER);
    SetWindowPos(sheet.surface, {}, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace

namespace {

// A new graph takes the graph engine's own settings, but not its frame: the graph class has no border
// unless it says so, so the control keeps the border it was made with, and is drawn as it will run.
void take_engine_graph_settings(KvwsControl& control)
{
    FnControlRecord& record = *control.record;
    kvws_read_graph_attrs(record);
    auto& graph = record.data<FnGraphData>();
    // Reading the settings back may have replaced the border in the record. It is set to the
    // control's flag again, and applied to the graph only if the two differ.
    if (graph.border != control.has(kvws_border)) {
        graph.border = control.has(kvws_border);
        fn_apply_graph_attribute(record, sys::graph::Border);
    }
}

} // namespace

// The returned pointer is owned by the sheet's list. It is null if the live window can't be made;
// the node is then taken out again, before the selection or the modified mark is touched.
KvwsControl* kvws_new_control(KvwsSheet& sheet, const KvwsNewControl& request)
{
    std::unique_ptr<KvwsControl> made = kvws_make_control(sheet, request);
    // The reference outlives the move into the list, because only the owning pointer moves and the
    // node stays where it is in memory.
    KvwsControl& control = *made;
    kvws_insert_control(sheet, std::move(made));
    // A windowed control goes where the stacking rule puts it, so that the list and the windows agree.
    if (!control.has(kvws_windowless))
        kvws_insert_node(sheet, control);
    if (kvws_takes_tab_order(control.system_class()))
        kvws_tab_order_of_new(sheet, control);
    // Without a surface or a painter context the control is still listed, named and selected; it
    // just has no live window.
    if (sheet.surface && sheet.painter_context) {
        // The function must return at once after the removal, since the steps below work on a
        // control that is in the list.
        if (!FN_CTLCREATE(sheet.runtime(), *control.record, sheet.surface)) {
            kvws_remove_control(sheet, control);
            return nullptr;
        }
        if (control.system_class() == class_graph)
            take_engine_graph_settings(control);
        // Only a control with a window of its own can be subclassed, shown and stacked. SW_SHOWNA
        // shows it without activating it, so the focus stays where it was.
        if (!control.has(kvws_windowless)) {
            KVWS_OBJECTSUBCLASS(sheet, *control.record);
            if (request.show)
                ShowWindow(control.window(), SW_SHOWNA);
            kvws_place_in_z_order(sheet, control);
        }
        fit_surface_to(sheet, control);
    }
    // When the painted object is itself one control, the new control stands for that object: it
    // takes the object's class id and a placeholder name. Otherwise it gets a name of its own.
    const KvwsMainObject& object = sheet.main_object;
    if (object.has(kvws_object_external_visual) || object.has(kvws_object_standard_visual)
        || object.has(kvws_object_vbx)) {
        control.class_id = object.class_id;
        control.name = "(Untitled)";
    } else {
        KVWS_OBJECTNAME(sheet, control);
        // Follows the naming, because the class is declared under control.name.
        if (sheet.painter_context && object.group != no_group)
            control.class_id = OB_CLASS_DECLARE(
                sheet.objects(), object.group, control.name, control.system_class(), object.class_id.type);
    }
    // The old selection goes first, so that the new control is the one selected afterwards.
    kvws_clear_selection(sheet, false);
    KVWS_UTILSELECTOBJECT(sheet, &control, true);
    sheet.modified = true;
    if (sheet.surface)
        InvalidateRect(sheet.surface, nullptr, true);
    return &control;
}

} // namespace kv
