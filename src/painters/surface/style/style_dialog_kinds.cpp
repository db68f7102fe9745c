// One row per control kind says which fields its style dialog has and which check boxes, and what
// each box stands for; the dialogs' texts and Help keywords are the surface library's strings.
#include "painters/surface/style/style_dialog_parts.h"

#include "painters/surface/style/style_dialogs.h"

#include <algorithm>

namespace kv::style_dialog {
namespace {

using H = Holder;

// Each row drives both the layout and the reading of a dialog. The feature bits decide which
// fields layout_of adds, the border choice decides between a list, a check box and nothing, and
// each box ties an item id to the flag or value that box_value and set_box_value work on. Boxes
// appear in the order of the row, after Visible and, where the kind has it, Enabled. Boxes that
// stand for class data give no bit, which then stays 0 and is not read. An id may appear only once
// in a row, since items are found by id.
const std::vector<KindDialog>& kind_dialogs()
{
    // Built on the first call and kept until the program ends. The access keys are shared out
    // between these texts and the labels in layout_of, so a new "&" has to be checked against
    // both: the Gridform's "&Title Bar" takes T, and its title field is therefore "T&itle:". The
    // two scroll bar rows have the same template id, 3214, and differ in their system class, so
    // the template id cannot serve as a key. Rows without with_enabled, such as Rectangle and
    // Line, get Visible as their only box unless they list more.
    static const std::vector<KindDialog> kinds = {
        {class_command_button, 3200, "CommandButton", kvws_help_command_button, with_text | with_enabled | with_script,
            BorderChoice::none,
            {{id_default, "&Default", H::attribute, kvws_default_button},
                {id_cancel, "Cance&l", H::attribute, kvws_cancel_button}}},
        {class_gridform, 3201, "Gridform", kvws_help_gridform, with_text | with_enabled | with_script | with_gridform,
            BorderChoice::all,
            {{id_title_bar, "&Title Bar", H::attribute, kvws_title_bar},
                {id_control_menu, "C&ontrol Menu", H::attribute, kvws_control_menu},
                {id_max_box, "Ma&ximize Box", H::attribute, kvws_max_box},
                {id_min_box, "Minimi&ze Box", H::attribute, kvws_min_box},
                {id_resizable, "Re&sizable", H::attribute, kvws_resizable},
                {id_hscroll, "HScroll &Bar", H::attribute, kvws_hscroll_bar},
                {id_vscroll, "VScroll B&ar", H::attribute, kvws_vscroll_bar},
                {id_split_scroll, "H S&plit Scrolling", H::state, kvws_split_scroll},
                {id_live_scroll, "&Live Scrolling", H::state, kvws_live_scroll}}},
        {class_multi_line_edit, 3202, "MultiLineEdit", kvws_help_multi_line_edit,
            with_text | with_enabled | with_script | with_align | with_case | with_limit | with_tab_stops
                | with_accelerator,
            BorderChoice::all,
            {{id_display_only, "&Display Only", H::display_only},
                {id_hscroll, "HScroll &Bar", H::attribute, kvws_hscroll_bar},
                {id_vscroll, "VScroll B&ar", H::attribute, kvws_vscroll_bar},
                {id_auto_hscroll, "A&uto HScroll", H::attribute, kvws_auto_hscroll},
                {id_auto_vscroll, "Auto VScro&ll", H::attribute, kvws_auto_vscroll}}},
        {class_single_line_edit, 3203, "SingleLineEdit", kvws_help_single_line_edit,
            with_text | with_enabled | with_script | with_case | with_limit | with_accelerator, BorderChoice::all,
            {{id_password, "&Password", H::attribute, kvws_password},
                {id_auto_hscroll, "A&uto HScroll", H::attribute, kvws_auto_hscroll},
                {id_display_only, "&Display Only", H::display_only}}},
        {class_picture, 3205, "Picture", kvws_help_picture, with_enabled | with_script | with_picture,
            BorderChoice::all,
            {{id_focus_rectangle, "&Focus Rectangle", H::focus_rectangle},
                {id_original_size, "&Original Size", H::original_size}, {id_invert, "Invert I&mage", H::invert}}},
        {class_list_box, 3206, "ListBox", kvws_help_list_box,
            with_enabled | with_script | with_items | with_tab_stops | with_accelerator, BorderChoice::all,
            {{id_sorted, "Sorte&d", H::attribute, kvws_sorted},
                {id_hscroll, "HScroll &Bar", H::attribute, kvws_hscroll_bar},
                {id_vscroll, "VScroll B&ar", H::attribute, kvws_vscroll_bar},
                {id_multi_select, "&Multiple Selections", H::state, kvws_multi_select}}},
        {class_static_text, 3207, "StaticText", kvws_help_static_text,
            with_text | with_enabled | with_script | with_align, BorderChoice::all,
            {{id_focus_rectangle, "&Focus Rectangle", H::focus_rectangle}}},
        {class_check_box, 3208, "CheckBox", kvws_help_check_box, with_text | with_enabled | with_script,
            BorderChoice::buttons,
            {{id_automatic, "A&utomatic", H::attribute, kvws_automatic},
                {id_checked, "Chec&ked", H::attribute, kvws_checked},
                {id_left_text, "&Left Text", H::attribute, kvws_left_text},
                {id_three_state, "Three &State", H::state, kvws_three_state},
                {id_third_state, "Thir&d State", H::state, kvws_third_state}}},
        {class_radio_button, 3209, "RadioButton", kvws_help_radio_button, with_text | with_enabled | with_script,
            BorderChoice::buttons,
            {{id_automatic, "A&utomatic", H::attribute, kvws_automatic},
                {id_left_text, "&Left Text", H::attribute, kvws_left_text},
                {id_checked, "Chec&ked", H::attribute, kvws_checked}}},
        {class_drop_down_list_box, 3210, "DropDownListBox", kvws_help_drop_down,
            with_text | with_enabled | with_script | with_items | with_limit | with_accelerator, BorderChoice::boxed,
            {{id_sorted, "Sorte&d", H::attribute, kvws_sorted},
                {id_vscroll, "VScroll B&ar", H::attribute, kvws_vscroll_bar},
                {id_auto_hscroll, "A&uto HScroll", H::attribute, kvws_auto_hscroll},
                {id_allow_edit, "Allo&w Editing", H::state, kvws_allow_edit},
                {id_show_list, "Alwa&ys Show List", H::state, kvws_show_list}}},
        {class_rectangle, 3211, "Rectangle", kvws_help_rectangle, with_thickness, BorderChoice::none, {}},
        {class_round_rectangle, 3212, "RoundRectangle", kvws_help_round_rectangle, with_thickness | with_corners,
            BorderChoice::none, {}},
        {class_hscroll_bar, 3214, "HScrollBar", kvws_help_hscroll_bar, with_script | with_positions, BorderChoice::none,
            {{id_standard_size, "S&tandard Height", H::state, kvws_standard_size}}},
        {class_vscroll_bar, 3214, "VScrollBar", kvws_help_vscroll_bar, with_script | with_positions, BorderChoice::none,
            {{id_standard_size, "S&tandard Width", H::state, kvws_standard_size}}},
        {class_group_box, 3215, "GroupBox", kvws_help_group_box, with_text | with_enabled, BorderChoice::boxed, {}},
        {class_oval, 3216, "Oval", kvws_help_oval, with_thickness, BorderChoice::none, {}},
        {class_line, 3217, "Line", kvws_help_line, with_thickness, BorderChoice::none, {}},
        {class_picture_button, 3219, "PictureButton", kvws_help_picture_button,
            with_text | with_enabled | with_script | with_button_pictures | with_align | with_vertical,
            BorderChoice::none,
            {{id_original_size, "&Original Size", H::original_size},
                {id_default, "&Default", H::attribute, kvws_default_button},
                {id_cancel, "Cance&l", H::attribute, kvws_cancel_button}}},
        {class_user_object, 3204, "User Object", kvws_help_custom_user_object, with_enabled | with_script,
            BorderChoice::check_box,
            {{id_hscroll, "HScroll &Bar", H::attribute, kvws_hscroll_bar},
                {id_vscroll, "VScroll B&ar", H::attribute, kvws_vscroll_bar}}},
    };
    // Returned by reference, so that the pointers kind_dialog hands out lead into this one table
    // and not into a copy.
    return kinds;
}

// The texts that style_module registers under their ids. In the first two messages '%s' stands for
// the object's name, so it must stay in the wording. A KindDialog's help member holds an id from
// this table, not a text, and each help id used by the rows above has its entry here; a new kind
// needs both a row and a keyword. The keywords are not formed by one pattern: Line has "lines,
// naming" where the other kinds have a "style" keyword. The ids from 4520 on are written as plain
// numbers, with gaps at 4523 and 4526.
constexpr StringResource style_strings[] = {
    {kvws_text_invalid_name, "'%s' is an invalid object name."},
    {kvws_text_duplicate_name, "'%s' is a duplicate object name."},
    {kvws_text_invalid_tab_stops, "Invalid tab stops."},
    {kvws_help_command_button, "CommandButton style"},
    {kvws_help_hscroll_bar, "HScrollBar style"},
    {kvws_help_vscroll_bar, "VScrollBar style"},
    {kvws_help_static_text, "StaticText style"},
    {kvws_help_check_box, "CheckBox style"},
    {kvws_help_gridform, "Gridform style"},
    {kvws_help_drop_down, "DropDownListBox style"},
    {kvws_help_group_box, "GroupBox style"},
    {kvws_help_line, "lines, naming"},
    {kvws_help_list_box, "ListBox style"},
    {kvws_help_multi_line_edit, "MultiLineEdit style"},
    {kvws_help_oval, "Oval style"},
    {kvws_help_rectangle, "Rectangle style"},
    {kvws_help_round_rectangle, "RoundRectangle style"},
    {kvws_help_picture, "Picture style"},
    {kvws_help_picture_button, "PictureButton style"},
    {kvws_help_single_line_edit, "SingleLineEdit style"},
    {kvws_help_radio_button, "RadioButton style"},
    {kvws_help_custom_user_object, "Custom User Object control style"},
    {kvws_help_external_user_object, "External User Object control style"},
    {4520, "Control List"},
    {4521, "Grid"},
    {4522, "window title, setting"},
    {4524, "Gridform control title, setting"},
    {4525, "pictures, selecting"},
    {4527, "setting the form title"},
};

} // namespace

// Gives the row for a system class, or null if the class has none, so the result must be tested
// before use. The row is const and shared; a StyleRun holds its KindDialog by value, so one run
// can adjust its own without touching the table.
const KindDialog* kind_dialog(ObTypeWord system_class)
{
    const auto& kinds = kind_dialogs();
    // Compares the class with the system_class member of each row in turn and stops at the first
    // match. A second row for the same class would never be found.
    const auto found = std::ranges::find(kinds, system_class, &KindDialog::system_class);
    // The iterator becomes a plain pointer, which stays valid because the table is never changed
    // after it is built.
    return found == kinds.end() ? nullptr : &*found;
}

// Must be called before the handle is needed for loading these strings, since the first call is
// what registers them.
HINSTANCE style_module()
{
    // As a static local it registers the module once; later calls return the same handle. The
    // string table has static storage too, so it lasts as long as the handle does.
    static const HINSTANCE module = register_module("kvctl030", style_strings);
    return module;
}

} // namespace kv::style_dialog
