// Which attribute takes which action. A class's own rules come before those that it shares with
// others, and an attribute without a rule has no effect on the screen.

#include "rtfunc/windows/field_update.h"

#include "dbi/dbparm.h"
#include "interp/errors.h"
#include "interp/transactions.h"
#include "objmgr/value_queries.h"
#include "rtfunc/windows/field_actions.h"
#include "rtfunc/windows/graph_control.h"
#include "rtfunc/windows/hosted_controls.h"
#include "rtfunc/windows/menus.h"
#include "rtfunc/windows/toolbar_services.h"
#include "rtfunc/windows/window_context.h"

#include <algorithm>

namespace kv {
namespace {

// One field, or with `last` a run of them.
struct Rule {
    // The field number picks the rule and the action does the work, so one action can serve
    // several classes and several fields.
    FieldAction* action;
    // Both ends belong to the run: X to Height takes X, Height and whatever numbers lie between
    // them. A run therefore rests on the numbering in sys, and an attribute inserted between the
    // ends would get the same action without a word here.
    int first;
    // A rule that names one field becomes a run of one, so find_action needs a single range test
    // for both forms.
    int last = first;
};

using Rules = std::span<const Rule>;

// Wherever this table is used it is the last layer, so that a class can overrule it for the same
// field. Windows, MDI clients, lines and shapes do without it and name their own Visible rule.
constexpr Rule control_rules[] = {
    {fn_update_visible, sys::draggablecontrol::Visible},
    {fn_update_position, sys::draggablecontrol::X, sys::draggablecontrol::Height},
    {fn_update_tab_order, sys::draggablecontrol::TabOrder},
    {fn_update_drag_icon, sys::draggablecontrol::DragIcon},
    {fn_update_bring_to_top, sys::draggablecontrol::BringToTop},
};

// The classes with a font number these fields as the static text does.
constexpr Rule text_rules[] = {
    {fn_update_font, sys::statictext::TextSize, sys::statictext::Underline},
    {fn_update_pointer, sys::statictext::Pointer},
    {fn_update_colors, sys::statictext::TextColor, sys::statictext::BackColor},
    {fn_update_enabled, sys::statictext::Enabled},
    {fn_update_text, sys::statictext::Text},
};

// Checked and ThirdState share an action because together they describe one state of the box.
constexpr Rule check_box_rules[] = {
    {fn_update_by_recreation, sys::checkbox::Automatic},
    {fn_update_checked, sys::checkbox::Checked},
    {fn_update_by_recreation, sys::checkbox::LeftText, sys::checkbox::ThreeState},
    {fn_update_checked, sys::checkbox::ThirdState},
    {fn_update_look, sys::checkbox::BorderStyle},
};

constexpr Rule radio_button_rules[] = {
    {fn_update_checked, sys::radiobutton::Checked},
    {fn_update_by_recreation, sys::radiobutton::Automatic, sys::radiobutton::LeftText},
    {fn_update_look, sys::radiobutton::BorderStyle},
};

constexpr Rule group_box_rules[] = {
    {fn_update_look, sys::groupbox::BorderStyle},
};

// The command button does not use text_rules: it names its own fields and has no rule for colours.
// The picture button takes this table as its second layer, so a change here reaches both classes.
constexpr Rule command_button_rules[] = {
    {fn_update_font, sys::commandbutton::TextSize, sys::commandbutton::Underline},
    {fn_update_pointer, sys::commandbutton::Pointer},
    {fn_update_enabled, sys::commandbutton::Enabled},
    {fn_update_text, sys::commandbutton::Text},
    {fn_update_cancel, sys::commandbutton::Cancel},
    {fn_update_default, sys::commandbutton::Default},
};

// Only what a picture button adds stands here. Its Text matches nothing in this table and falls
// through to fn_update_text in command_button_rules, which works as long as both classes number
// the field alike.
constexpr Rule picture_button_rules[] = {
    {fn_update_original_size, sys::picturebutton::OriginalSize},
    {fn_update_picture, sys::picturebutton::PictureName, sys::picturebutton::DisabledName},
    {fn_update_look, sys::picturebutton::HTextAlign, sys::picturebutton::VTextAlign},
};

// Pictures have no text layer, so Pointer and Enabled need rules of their own, as they do for
// graphs and user objects.
constexpr Rule picture_rules[] = {
    {fn_update_pointer, sys::picture::Pointer},
    {fn_update_enabled, sys::picture::Enabled},
    {fn_update_original_size, sys::picture::OriginalSize},
    {fn_update_picture, sys::picture::PictureName},
    {fn_update_look, sys::picture::Invert},
    {fn_update_style, sys::picture::Border},
    {fn_update_border_style, sys::picture::BorderStyle},
    {fn_update_look, sys::picture::FocusRectangle},
};

// FillPattern goes with the colours, since a brush is made from a colour and a pattern together,
// as in fn_make_brush.
constexpr Rule static_text_rules[] = {
    {fn_update_look, sys::statictext::Alignment, sys::statictext::BorderColor},
    {fn_update_colors, sys::statictext::FillPattern},
    {fn_update_border_style, sys::statictext::BorderStyle},
    {fn_update_look, sys::statictext::FocusRectangle},
};

constexpr Rule drop_down_rules[] = {
    {fn_update_by_recreation, sys::dropdownlistbox::AllowEdit, sys::dropdownlistbox::AutoHScroll},
    {fn_update_by_recreation, sys::dropdownlistbox::Sorted},
    {fn_update_show_list, sys::dropdownlistbox::ShowList},
    {fn_update_list_scroll_bar, sys::dropdownlistbox::VScrollBar},
    {fn_update_limit, sys::dropdownlistbox::Limit},
    {fn_refuse_update, sys::dropdownlistbox::Item},
    {fn_update_record_only, sys::dropdownlistbox::Accelerator},
    {fn_update_border_style, sys::dropdownlistbox::BorderStyle},
};

// fn_update_record_only is not the same as having no rule. With a rule, update_open_object makes a
// FieldChange, which reads the new Accelerator into the record; without one, the record would keep
// the old value.
constexpr Rule list_box_rules[] = {
    {fn_update_style, sys::listbox::Border},
    {fn_update_list_scroll_bar, sys::listbox::HScrollBar, sys::listbox::VScrollBar},
    {fn_update_by_recreation, sys::listbox::Sorted, sys::listbox::TabStop},
    {fn_refuse_update, sys::listbox::Item},
    {fn_update_record_only, sys::listbox::Accelerator},
    {fn_update_border_style, sys::listbox::BorderStyle},
};

// These rules also serve the edit mask, as its second layer, wherever edit_mask_rules has not
// spoken first.
constexpr Rule multi_line_edit_rules[] = {
    {fn_update_by_recreation, sys::multilineedit::Border, sys::multilineedit::VScrollBar},
    {fn_update_style, sys::multilineedit::AutoHScroll, sys::multilineedit::AutoVScroll},
    {fn_update_by_recreation, sys::multilineedit::Alignment, sys::multilineedit::TextCase},
    {fn_update_limit, sys::multilineedit::Limit},
    {fn_update_by_recreation, sys::multilineedit::TabStop},
    {fn_update_record_only, sys::multilineedit::Accelerator, sys::multilineedit::DisplayOnly},
    {fn_update_border_style, sys::multilineedit::BorderStyle},
};

// The refusals have to come before multi_line_edit_rules. AutoVScroll shows why: a multi-line edit
// takes it through fn_update_style, but on an edit mask the first layer matches and refuses it.
constexpr Rule edit_mask_rules[] = {
    {fn_refuse_update, sys::editmask::HScrollBar, sys::editmask::AutoVScroll},
    {fn_refuse_update, sys::editmask::MaskDataType, sys::editmask::Mask},
    {fn_update_edit_mask, sys::editmask::AutoSkip, sys::editmask::UseCodeTable},
};

constexpr Rule single_line_edit_rules[] = {
    {fn_update_by_recreation, sys::singlelineedit::Border},
    {fn_update_style, sys::singlelineedit::AutoHScroll},
    {fn_update_by_recreation, sys::singlelineedit::Password, sys::singlelineedit::TextCase},
    {fn_update_limit, sys::singlelineedit::Limit},
    {fn_update_record_only, sys::singlelineedit::Accelerator, sys::singlelineedit::DisplayOnly},
    {fn_update_border_style, sys::singlelineedit::BorderStyle},
};

// Both kinds of scroll bar use this table, though it is written with the horizontal one's names.
// The vertical class has to keep the same numbers for its matching fields.
constexpr Rule scroll_bar_rules[] = {
    {fn_update_pointer, sys::hscrollbar::Pointer},
    {fn_update_by_recreation, sys::hscrollbar::StdHeight},
    {fn_update_scroll, sys::hscrollbar::MinPosition, sys::hscrollbar::Position},
};

constexpr Rule gridform_rules[] = {
    {fn_update_enabled, sys::gridform::Enabled},
    {fn_update_style, sys::gridform::TitleBar},
    {fn_update_text, sys::gridform::Title},
    {fn_update_by_recreation, sys::gridform::DataObject},
    {fn_update_style, sys::gridform::ControlMenu, sys::gridform::Border},
    {fn_update_icon, sys::gridform::Icon},
    {fn_update_border_style, sys::gridform::BorderStyle},
};

// The single fields stand above the run because the first match wins. A field inside the run that
// needs another action must likewise get its rule above it.
constexpr Rule graph_rules[] = {
    {fn_update_pointer, sys::graph::Pointer},
    {fn_update_enabled, sys::graph::Enabled},
    {fn_update_border_style, sys::graph::BorderStyle},
    {fn_update_graph, sys::graph::Border, sys::graph::FocusRectangle},
};

constexpr Rule user_object_rules[] = {
    {fn_update_enabled, sys::userobject::Enabled},
    {fn_update_style, sys::userobject::HScrollBar, sys::userobject::Border},
    {fn_refuse_update, sys::userobject::ObjectType, sys::userobject::Control},
    {fn_update_colors, sys::userobject::BackColor},
    {fn_update_pointer, sys::userobject::Pointer},
    {fn_update_external_window, sys::userobject::ClassName, sys::userobject::LibraryName},
    {fn_update_user_object_text, sys::userobject::Text},
    {fn_update_external_window, sys::userobject::Style},
    {fn_update_scroll_steps, sys::userobject::UnitsPerLine, sys::userobject::ColumnsPerPage},
    {fn_update_border_style, sys::userobject::BorderStyle},
};

constexpr Rule mdi_client_rules[] = {
    {fn_update_visible, sys::mdiclient::Visible},
    {fn_update_position, sys::mdiclient::X, sys::mdiclient::Height},
    {fn_update_colors, sys::mdiclient::BackColor},
    {fn_update_bring_to_top, sys::mdiclient::BringToTop},
};

// A window has this one layer and nothing to fall back on, so a window attribute missing here
// changes nothing on the screen. TitleBar is refused, although a gridform takes it as a change of
// style.
constexpr Rule window_rules[] = {
    {fn_update_visible, sys::window::Visible},
    {fn_update_position, sys::window::X, sys::window::Height},
    {fn_update_enabled, sys::window::Enabled},
    {fn_refuse_update, sys::window::TitleBar},
    {fn_update_text, sys::window::Title},
    {fn_update_menu_name, sys::window::MenuName},
    {fn_refuse_update, sys::window::MenuID},
    {fn_update_style, sys::window::ControlMenu, sys::window::MaxBox},
    {fn_update_window_scroll_bar, sys::window::HScrollBar, sys::window::VScrollBar},
    {fn_update_style, sys::window::Resizable, sys::window::Border},
    {fn_refuse_update, sys::window::WindowType},
    {fn_update_window_state, sys::window::WindowState},
    {fn_refuse_update, sys::window::Control},
    {fn_update_colors, sys::window::BackColor},
    {fn_update_icon, sys::window::Icon},
    {fn_update_pointer, sys::window::Pointer},
    {fn_update_scroll_steps, sys::window::UnitsPerLine, sys::window::ColumnsPerPage},
    {fn_update_bring_to_top, sys::window::BringToTop},
    {fn_update_toolbar, sys::window::ToolBarVisible, sys::window::ToolBarHeight},
};

// The place of a line is part of its drawing, so the run up to EndY goes to
// fn_update_drawing_object and fn_update_position has no part in it. The shapes do the same up to
// Height.
constexpr Rule line_rules[] = {
    {fn_update_visible, sys::line::Visible},
    {fn_update_drawing_object, sys::line::LineColor, sys::line::EndY},
};

constexpr Rule shape_rules[] = {
    {fn_update_visible, sys::rectangle::Visible},
    {fn_update_drawing_object, sys::rectangle::LineColor, sys::rectangle::Height},
};

// Just the corners are special. The other fields of a round rectangle are found in shape_rules,
// the layer behind this one.
constexpr Rule round_rectangle_rules[] = {
    {fn_update_drawing_object, sys::roundrectangle::CornerHeight, sys::roundrectangle::CornerWidth},
};

struct ClassRules {
    // The edit mask uses all four. A class with a fifth layer will not compile until this number
    // is raised.
    static constexpr int most_layers = 4;

    ObTypeWord system_class;
    // Searched from front to back, from the most particular table to the most general. Places left
    // out of a row are empty spans, which the search passes over.
    Rules layers[most_layers];
};

// One row for a class: the search stops at the first row with the class, so a second one would
// never be read.
constexpr ClassRules class_rules[] = {
    {class_check_box, {check_box_rules, text_rules, control_rules}},
    {class_command_button, {command_button_rules, control_rules}},
    {class_drop_down_list_box, {drop_down_rules, text_rules, control_rules}},
    {class_edit_mask, {edit_mask_rules, multi_line_edit_rules, text_rules, control_rules}},
    {class_graph, {graph_rules, control_rules}},
    {class_gridform, {gridform_rules, control_rules}},
    {class_group_box, {group_box_rules, text_rules, control_rules}},
    {class_hscroll_bar, {scroll_bar_rules, control_rules}},
    {class_line, {line_rules}},
    {class_list_box, {list_box_rules, text_rules, control_rules}},
    {class_mdi_client, {mdi_client_rules}},
    {class_multi_line_edit, {multi_line_edit_rules, text_rules, control_rules}},
    {class_oval, {shape_rules}},
    {class_picture, {picture_rules, control_rules}},
    {class_picture_button, {picture_button_rules, command_button_rules, control_rules}},
    {class_radio_button, {radio_button_rules, text_rules, control_rules}},
    {class_rectangle, {shape_rules}},
    {class_round_rectangle, {round_rectangle_rules, shape_rules}},
    {class_single_line_edit, {single_line_edit_rules, text_rules, control_rules}},
    {class_static_text, {static_text_rules, text_rules, control_rules}},
    {class_user_object, {user_object_rules, control_rules}},
    {class_vscroll_bar, {scroll_bar_rules, control_rules}},
    {class_window, {window_rules}},
};

// Gives the action of the first rule that covers the field, going through the layers in order.
// Null means that the attribute has no effect on the screen, which is no error.
FieldAction* find_action(ObTypeWord system_class, int field)
{
    const auto rules = std::ranges::find(class_rules, system_class, &ClassRules::system_class);
    if (rules == std::end(class_rules))
        return nullptr;
    for (const Rules layer : rules->layers) {
        for (const Rule& rule : layer) {
            // For the Visible field of a check box, check_box_rules and text_rules have no rule,
            // and control_rules then yields fn_update_visible.
            if (field >= rule.first && field <= rule.last)
                return rule.action;
        }
    }
    return nullptr;
}

void update_open_object(const FnEntryRef& entry, int field)
{
    // FieldChange is made only when there is an action, because making it reads the object into
    // the record again. An attribute without a rule leaves the record as it was.
    if (FieldAction* action = find_action(entry->system_class(), field))
        action(FieldChange(entry, field));
    // A VBX control hears of the change in addition to the action, and also when no rule was
    // found. It comes second, so the record is already up to date when an action has run.
    if (entry->record->hosts_vbx())
        fn_vbx_field_changed(*entry, field);
}

// Serves the application object of this run alone; any other application instance is left without
// effect. Fields between SheetBarTitle and DDETimeOut match no branch and change nothing either.
void fn_update_application(RtContext& run, const ObjectFields& application, int field)
{
    constexpr std::uint32_t milliseconds_a_second = 1000;
    FnWindowContext& context = fn_context(run);
    if (application.instance() != context.application || field > sys::application::DDETimeOut)
        return;
    if (field == sys::application::AppName)
        fn_report_field_not_supported(run, application.instance(), field);
    else if (field == sys::application::DDETimeOut)
        context.dde_timeout = static_cast<std::uint32_t>(application.number(field)) * milliseconds_a_second;
    else if (field <= sys::application::SheetBarTitle)
        fn_toolbar_services().update_application_toolbar(run, field);
}

// AutoCommit needs a binding, while DBParm also needs a session in it. Without them the new value
// just stays in the object.
void fn_update_transaction(RtContext& run, const ObjectFields& transaction, int field)
{
    // Tested first, so that assignments to the other transaction fields do not resolve a binding
    // at all.
    if (field != sys::transaction::AutoCommit && field != sys::transaction::DBParm)
        return;
    RtTransBinding* binding = RTDB_TRANSACTION_RESOLVE(run, transaction.instance());
    if (binding && field == sys::transaction::AutoCommit)
        RTDB_RESET_AUTOCOMMIT(run, *binding, transaction.flag(field));
    else if (binding && binding->session)
        DBI_NEWDBPARM(*binding->session, transaction.text(field));
}

} // namespace

// An object with an entry goes to the rule tables. The others are told apart by system class,
// since menus, parts of a graph, the application and transactions are handled without those
// tables. Classes not listed in the switch end here silently.
void FN_FIELDUPDATE(RtContext& run, ObInstanceRef instance, int field)
{
    if (!fn_context(run).active)
        return;
    if (const FnEntryRef entry = fn_find_entry_by_object(run, instance))
        return update_open_object(entry, field);
    const ObjectFields object(run.ob_context, instance);
    switch (object.system_class()) {
    case class_menu:
        // The order of the two tests matters: with no menus in the context nothing is tried and
        // nothing is reported, while a false from fn_update_menu_item becomes a runtime error.
        if (fn_context(run).menus && !fn_update_menu_item(run, instance, field))
            fn_report_field_not_supported(run, instance, field);
        break;
    case sys::grAxis::type:
    case sys::grDispAttr::type:
        // The field is not passed on, because the part is read and sent to the graph as a whole.
        fn_update_graph_part(run, instance);
        break;
    case class_application:
        fn_update_application(run, object, field);
        break;
    case class_transaction:
        fn_update_transaction(run, object, field);
        break;
    }
}

void FN_FIELDITEMUPDATE(RtContext& run, ObInstanceRef instance, int field, std::int32_t element)
{
    // The lookup is made only during an active run; otherwise the entry is null and the assignment
    // is ignored.
    const FnEntryRef entry = fn_context(run).active ? fn_find_entry_by_object(run, instance) : nullptr;
    if (entry && entry->record->hosts_vbx())
        fn_vbx_item_changed(*entry, field, element);
}

void fn_report_field_not_supported(RtContext& run, ObInstanceRef instance, int field)
{
    std::string name = ObjectFields(run.ob_context, instance).class_name();
    const std::vector<ObVarInfo> fields = OB_GET_OBINST_FIELD_INFO(run.ob_context, instance);
    // The error names class and attribute, joined by a dot. If the number is not among the
    // object's fields, the class name stands alone.
    if (const auto found = std::ranges::find(fields, field, &ObVarInfo::number); found != fields.end())
        name += '.' + found->name;
    RT_FORMATTED_ERROR(run, RtError::FieldAssignment, {name});
}

} // namespace kv
