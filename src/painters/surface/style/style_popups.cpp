// The popups are declared as data: a kind's own items, then the groups it shares with others, then
// the items every control has. Check marks are set from the node when the menu is made, so a
// toggle's new state is the opposite of what the control shows.
//
// A shape's colour submenus are named for its line and its fill and set just that, while the colour
// bar keeps showing a shape's fill as its text colour and its line as its background.

#include "painters/surface/style/style_popups.h"

#include "painters/kit/lists.h"
#include "painters/surface/editing/commands.h"
#include "painters/surface/editing/selection.h"
#include "painters/surface/editing/services.h"
#include "painters/surface/frame_calls.h"
#include "painters/surface/style/style_apply.h"
#include "painters/surface/style/style_bars.h"
#include "painters/surface/style/style_commands.h"
#include "painters/surface/style/style_graph.h"

#include "bgraph/graph.h"
#include "rtfunc/windows/graph_control.h"

#include "frame/messages.h"
#include "platform/kernel/module.h"
#include "platform/user/menu.h"
#include "platform/user/message_box.h"
#include "platform/user/window.h"

#include <algorithm>
#include <array>
#include <span>

namespace kv {
namespace {

// These three bases are menu command numbers, and each one also serves as the key by which
// submenu_with finds its colour submenu. Adding color_count gives the ranges 5321 to 5344, 5351 to
// 5374 and 5401 to 5424. Raising the count above 30 would make the text range run into the
// background range, and kvws_popup_color_command would then read a background command as a text
// one.
constexpr int text_colors = 5321;
constexpr int back_colors = 5351;
constexpr int border_colors = 5401; // a static text's border, a graph's shade
// The size of each colour range, used both for the status line strings and for the range tests in
// kvws_popup_color_command. It has to agree with the number of colours that the kit appends to a
// submenu, or the last ones would have neither a string nor a handler.
constexpr int color_count = 24;

using Items = std::vector<MenuTemplate>;

// A flat item, a text and its command, from which toggles makes a menu entry. It carries no state,
// in spite of its name: the check mark is set later from the command number.
struct CheckedItem {
    std::string_view text;
    int command;
};

// The painted object's own commands, by the numbers its popups give them.
enum ObjectPopupCommand : int {
    // A window and a user object have separate numbers for the same style bit: WS_HSCROLL is shown
    // by 5156 in the window's popup and by 5158 in the user object's. This lets the status line
    // name the right kind of object, and it means that a change to one style has to be made in
    // both check functions.
    object_hscroll = 5156,
    object_vscroll = 5157,
    user_object_hscroll = 5158,
    user_object_vscroll = 5159,
    object_title_bar = 5161,
    object_enabled = 5162,
    object_visible = 5163,
    user_object_enabled = 5164,
    object_control_menu = 5169,
    object_max_box = 5170,
    object_min_box = 5171,
    object_border = 5172,
    object_resizable = 5173,
    user_object_border = 5174,
    object_drag_auto = 5176,
    object_drag_icon = 5177,
};

// What the status line says of each pop-up item, under its command; an item that opens a submenu under the
// submenu's first item past sys_submenu_string.
constexpr StringResource popup_strings[] = {{kvws_style_default, "Make the button the one that Enter presses"},
    {kvws_style_cancel, "Make the button the one that Esc presses"},
    {kvws_style_picture_default, "Make the button the one that Enter presses"},
    {kvws_style_picture_cancel, "Make the button the one that Esc presses"},
    {kvws_style_enabled, "Let the control take input when run"}, {kvws_style_visible, "Show the control when run"},
    {kvws_style_drag_auto, "Drag the control as soon as the mouse is pressed on it when run"},
    {kvws_style_drag_icon, "Choose the icon shown while the control is dragged"},
    {kvws_style_pointer, "Choose the pointer shown over the control"}, {kvws_cmd_name, "Name the selected control"},
    {kvws_style_standard_height, "Give the scroll bar the system's height"},
    {kvws_style_standard_width, "Give the scroll bar the system's width"},
    {kvws_style_user_object_border, "Give the user object a border"},
    {kvws_style_automatic, "Check the control when it is clicked"},
    {kvws_style_checked, "Show the control checked when it opens"},
    {kvws_style_left_text, "Put the text at the left of the button"},
    {kvws_style_three_state, "Give the check box a third state"},
    {kvws_style_third_state, "Show the check box in its third state when it opens"},
    {kvws_style_resizable, "Let the Gridform be resized when run"},
    {kvws_style_max_box, "Give the Gridform a maximize box"}, {kvws_style_min_box, "Give the Gridform a minimize box"},
    {kvws_style_hscroll_bar, "Give the control a horizontal scroll bar"},
    {kvws_style_vscroll_bar, "Give the control a vertical scroll bar"},
    {kvws_style_live_scroll, "Scroll the rows while the scroll box is dragged"},
    {kvws_style_split_scroll, "Let the Gridform be split into two parts that scroll apart"},
    {kvws_style_title_bar, "Give the Gridform a title bar"},
    {kvws_style_control_menu, "Give the Gridform a control menu"},
    {kvws_style_change_gridform, "Choose the Gridform that the control shows"},
    {kvws_cmd_modify_gridform, "Change the Gridform in the Gridform painter"},
    {kvws_style_sorted, "Keep the list's items in order"},
    {kvws_style_auto_hscroll, "Scroll the text sideways as it is typed"},
    {kvws_style_allow_edit, "Let the user type into the box"}, {kvws_style_show_list, "Keep the list shown"},
    {kvws_style_multi_select, "Let the user select more than one item"},
    {kvws_style_auto_vscroll, "Scroll the text up as it is typed"},
    {sys_submenu_string + kvws_style_any_case, "Choose the case that the typed text takes"},
    {kvws_style_any_case, "Keep the text as it is typed"},
    {kvws_style_lower_case, "Change the text to lower case as it is typed"},
    {kvws_style_upper_case, "Change the text to upper case as it is typed"},
    {kvws_style_display_only, "Show the text without letting it be changed"},
    {kvws_style_invert, "Show the picture in inverted colours"},
    {kvws_style_original_size, "Show the picture at its own size"},
    {kvws_style_change_picture, "Choose the picture that the control shows"},
    {kvws_style_change_enabled_picture, "Choose the picture shown while the button is enabled"},
    {kvws_style_change_disabled_picture, "Choose the picture shown while the button is disabled"},
    {sys_submenu_string + kvws_style_bottom, "Choose where the button's text stands"},
    {kvws_style_bottom, "Put the text at the bottom of the button"},
    {kvws_style_vcenter, "Put the text in the middle of the button"},
    {kvws_style_multi_line, "Let the text take more than one line"},
    {kvws_style_top, "Put the text at the top of the button"},
    {kvws_style_password, "Show the typed text as asterisks"},
    {kvws_style_focus_rectangle, "Frame the control while it has the focus"},
    {sys_submenu_string + kvws_style_no_border, "Choose the border of the selection"},
    {kvws_style_no_border, "Give the selection no border"},
    {kvws_style_shadow_box, "Put a shadow box around the selection"},
    {kvws_style_box, "Put a box around the selection"}, {kvws_style_raised, "Give the selection a raised 3D border"},
    {kvws_style_lowered, "Give the selection a lowered 3D border"},
    {sys_submenu_string + kvws_cmd_left, "Choose how the text is aligned"}, {kvws_cmd_left, "Align the text left"},
    {kvws_cmd_center, "Center the text"}, {kvws_cmd_right, "Align the text right"},
    {sys_submenu_string + kvws_line_continuous, "Choose the style and width of the line"},
    {kvws_line_continuous, "Draw the line continuous"}, {kvws_line_dash, "Draw the line dashed"},
    {kvws_line_dot, "Draw the line dotted"}, {kvws_line_dash_dot, "Draw the line dash-dot"},
    {kvws_line_dash_dot_dot, "Draw the line dash-dot-dot"}, {kvws_line_two_pixels, "Draw the line 2 pixels wide"},
    {kvws_line_two_pixels + 1, "Draw the line 3 pixels wide"},
    {kvws_line_two_pixels + 2, "Draw the line 4 pixels wide"},
    {kvws_line_two_pixels + 3, "Draw the line 5 pixels wide"},
    {kvws_line_two_pixels + 4, "Draw the line 6 pixels wide"},
    {kvws_line_two_pixels + 5, "Draw the line 7 pixels wide"},
    {kvws_line_two_pixels + 6, "Draw the line 8 pixels wide"},
    {kvws_line_two_pixels + 7, "Draw the line 9 pixels wide"},
    {kvws_line_two_pixels + 8, "Draw the line 10 pixels wide"},
    {sys_submenu_string + kvws_fill_solid, "Choose the pattern that fills the control"},
    {kvws_fill_solid, "Fill solid"}, {kvws_fill_backward_diagonal, "Fill with backward diagonal lines"},
    {kvws_fill_forward_diagonal, "Fill with forward diagonal lines"}, {kvws_fill_vertical, "Fill with vertical lines"},
    {kvws_fill_horizontal, "Fill with horizontal lines"}, {kvws_fill_square, "Fill with squares"},
    {kvws_fill_diamond, "Fill with diamonds"},
    {sys_submenu_string + text_colors, "Choose the colour of the text, the line or a shape's fill"},
    {sys_submenu_string + back_colors, "Choose the background colour, or a shape's line colour"},
    {sys_submenu_string + border_colors, "Choose the colour of the border, or of a 3D graph's sides"},
    {kvws_graph_type, "Change the graph's type"}, {kvws_graph_3d_view, "Change the view of the 3D graph"},
    {sys_submenu_string + kvws_graph_first_overlap, "Choose how far the bars overlap"},
    {sys_submenu_string + kvws_graph_first_spacing, "Choose the space between the bars"},
    // The painted window's and user object's own.
    {kvws_cmd_object_title, "Change the window's title"}, {kvws_cmd_object_icon, "Choose the window's icon"},
    {kvws_cmd_object_pointer, "Choose the pointer shown over the window"},
    {kvws_cmd_object_pointer_of_user_object, "Choose the pointer shown over the user object"},
    {kvws_cmd_object_position, "Set the window's place and size"}, {object_title_bar, "Give the window a title bar"},
    {object_control_menu, "Give the window a control menu"}, {object_max_box, "Give the window a maximize box"},
    {object_min_box, "Give the window a minimize box"}, {object_resizable, "Let the window be resized when run"},
    {object_border, "Give the window a border"}, {object_hscroll, "Give the window a horizontal scroll bar"},
    {object_vscroll, "Give the window a vertical scroll bar"}, {object_enabled, "Let the window take input when run"},
    {object_visible, "Show the window when it opens"}, {user_object_border, "Give the user object a border"},
    {user_object_hscroll, "Give the user object a horizontal scroll bar"},
    {user_object_vscroll, "Give the user object a vertical scroll bar"},
    {user_object_enabled, "Let the user object take input when run"},
    {object_drag_auto, "Drag the user object as soon as the mouse is pressed on it when run"},
    {object_drag_icon, "Choose the icon shown while the user object is dragged"},
    {sys_submenu_string + kvws_type_child, "Choose the type of the window"},
    {kvws_type_child, "Make the window a child of another"}, {kvws_type_popup, "Make the window a pop-up"},
    {kvws_type_main, "Make the window a main window"}, {kvws_type_response, "Make the window a response window"},
    {kvws_type_mdi, "Make the window an MDI frame"},
    {kvws_type_mdi_help, "Make the window an MDI frame with a help line"}};

// Every item of a colour submenu says the same, as do the overlaps and the spacings.
template <int Count>
constexpr std::array<StringResource, Count> alike(int first, std::string_view text)
{
    // The array starts out empty so that the loop can run in a constant expression. Entry n gets
    // the command first + n, so alike<24>(5321, ...) covers 5321 to 5344, all with the same text.
    std::array<StringResource, Count> made{};
    for (int n = 0; n < Count; ++n)
        made[static_cast<std::size_t>(n)] = {first + n, text};
    return made;
}
constexpr auto text_color_strings = alike<color_count>(text_colors, "Use this colour");
constexpr auto back_color_strings = alike<color_count>(back_colors, "Use this colour");
constexpr auto border_color_strings = alike<color_count>(border_colors, "Use this colour");
// The last command is part of the range, hence the + 1 in the count. Adding a step at the end of
// the range lengthens this table by itself, but not the label table in overlap_spacing_groups.
constexpr auto overlap_strings = alike<kvws_graph_last_overlap - kvws_graph_first_overlap + 1>(
    kvws_graph_first_overlap, "Overlap the bars by this much of their width");
constexpr auto spacing_strings = alike<kvws_graph_last_spacing - kvws_graph_first_spacing + 1>(
    kvws_graph_first_spacing, "Space the bars by this much of their width");

// Like the other group functions, this returns a list of one item that opens a submenu, so that
// kind_groups can append every group in the same way. The items exclude one another, and
// set_checks marks the one that matches the control.
Items border_group()
{
    return {{"&Border", 0, 0,
        {{"&None", kvws_style_no_border}, {"&Shadow Box", kvws_style_shadow_box}, {"&Box", kvws_style_box},
            {"3D &Raised", kvws_style_raised}, {"&3D Lowered", kvws_style_lowered}}}};
}

Items alignment_group()
{
    // Left has no flag of its own in the control: set_checks marks it when neither center nor
    // right is set.
    return {{"&Alignment", 0, 0, {{"&Left", kvws_cmd_left}, {"&Center", kvws_cmd_center}, {"&Right", kvws_cmd_right}}}};
}

Items case_group()
{
    // As with alignment, the first choice stands for the absence of the other two, so Any is
    // marked when the control has neither the lower nor the upper case flag.
    return {{"Ca&se", 0, 0,
        {{"&Any", kvws_style_any_case}, {"&lower", kvws_style_lower_case}, {"&UPPER", kvws_style_upper_case}}}};
}

Items line_style_group()
{
    // set_checks finds the item of a line style by adding the style's code, 1 to 4, to
    // kvws_line_continuous. The dash, dot, dash-dot and dash-dot-dot commands therefore have to
    // follow it without a gap and in the order of the codes.
    Items styles{{"&Continuous", kvws_line_continuous}, {"&Dash", kvws_line_dash}, {"D&ot", kvws_line_dot},
        {"Dash-Do&t", kvws_line_dash_dot}, {"Dash-Dot-Dot", kvws_line_dash_dot_dot}};
    // The mnemonics are the digits themselves. Ten pixels takes the 0, which none of the other
    // widths uses.
    static constexpr std::string_view widths[] = {"&2 Pixels", "&3 Pixels", "&4 Pixels", "&5 Pixels", "&6 Pixels",
        "&7 Pixels", "&8 Pixels", "&9 Pixels", "1&0 Pixels"};
    // Entry w stands for a width of w + 2 pixels: w = 0 gives "2 Pixels" and w = 8 gives "10
    // Pixels". set_checks does the reverse when it subtracts 2 from the thickness, so the two have
    // to change together.
    for (int w = 0; w < 9; ++w)
        styles.push_back({widths[w], kvws_line_two_pixels + w});
    return {{"Line St&yle", 0, 0, styles}};
}

Items fill_pattern_group()
{
    // The menu's order is not the order of the stored pattern codes. set_checks goes from code to
    // command through a table, so items can be moved here without changing which one is marked.
    return {{"&Fill Pattern", 0, 0,
        {{"&Solid", kvws_fill_solid}, {"&Backward Diagonal", kvws_fill_backward_diagonal},
            {"&Forward Diagonal", kvws_fill_forward_diagonal}, {"&Vertical", kvws_fill_vertical},
            {"&Horizontal", kvws_fill_horizontal}, {"S&quare", kvws_fill_square}, {"&Diamond", kvws_fill_diamond}}}};
}

Items overlap_spacing_groups()
{
    // The labels are indexed by the distance from the first command, so each table needs one entry
    // for every command in its range; a longer range would read past its end. The percentages
    // compared in set_graph_checks come from the step constants, not from these texts, so a
    // changed step needs new labels here.
    static constexpr std::string_view overlaps[] = {"0%", "25%", "50%", "75%", "100%"};
    static constexpr std::string_view spacings[] = {"50%", "100%", "150%", "200%"};
    Items overlap, spacing;
    for (int command = kvws_graph_first_overlap; command <= kvws_graph_last_overlap; ++command)
        overlap.push_back({overlaps[command - kvws_graph_first_overlap], command});
    for (int command = kvws_graph_first_spacing; command <= kvws_graph_last_spacing; ++command)
        spacing.push_back({spacings[command - kvws_graph_first_spacing], command});
    return {{"&Overlap", 0, 0, overlap}, {"S&pacing", 0, 0, spacing}};
}

// A colour submenu: one placeholder, which the kit replaces with its colours.
MenuTemplate colors(std::string_view text, int first)
{
    // The placeholder bears the first command of its range because submenu_with recognises a
    // submenu by its first item. With another number here, fill_colors would not find the submenu
    // and the placeholder would stay in the menu.
    return {text, 0, 0, {{"color", first}}};
}

Items toggles(std::initializer_list<CheckedItem> items)
{
    // The order of the list is the order in the menu. It also decides who keeps a letter when two
    // items ask for the same mnemonic, since the earlier item has precedence.
    Items made;
    for (const CheckedItem& item : items)
        made.push_back({item.text, item.command});
    return made;
}

// The kind's own part of its popup.
Items kind_items(const KvwsControl& control)
{
    // Kinds share a command where they share an attribute, such as the vertical scroll bar of a
    // list box and of a Gridform. set_checks can therefore set most marks by command without
    // asking for the kind. A group box, a line and the other shapes have no case here and get an
    // empty list.
    switch (control.system_class()) {
    case class_picture:
        return toggles({{"&Focus Rectangle", kvws_style_focus_rectangle}, {"&Invert", kvws_style_invert},
            {"&Original Size", kvws_style_original_size}, {"&Change Picture...", kvws_style_change_picture}});
    case class_static_text:
        return toggles({{"&Focus Rectangle", kvws_style_focus_rectangle}});
    case class_check_box:
        return toggles({{"A&utomatic", kvws_style_automatic}, {"C&hecked", kvws_style_checked},
            {"Left Te&xt", kvws_style_left_text}, {"Three &State", kvws_style_three_state},
            {"Thi&rd State", kvws_style_third_state}});
    case class_command_button:
        return toggles({{"&Default", kvws_style_default}, {"&Cancel", kvws_style_cancel}});
    // Change sets another Gridform in the control, while Modify opens the one it has in its
    // painter. set_checks grays Modify as long as the control names no Gridform.
    case class_gridform:
        return toggles({{"&Change Gridform...", kvws_style_change_gridform},
            {"&Modify Gridform...", kvws_cmd_modify_gridform}, {"&Title Bar", kvws_style_title_bar},
            {"&Control Menu", kvws_style_control_menu}, {"&Maximize Box", kvws_style_max_box},
            {"Minimize Bo&x", kvws_style_min_box}, {"&Resizable", kvws_style_resizable},
            {"&HScroll Bar", kvws_style_hscroll_bar}, {"VScroll B&ar", kvws_style_vscroll_bar},
            {"H &Split Scrolling", kvws_style_split_scroll}, {"&Live Scrolling", kvws_style_live_scroll}});
    // Two items ask for the letter W, Allow Editing and Always Show List. This is settled in
    // KVWS_RIGHTMOUSE, where make_mnemonics_distinct runs over the finished popup, so letters need
    // not be unique here.
    case class_drop_down_list_box:
        return toggles({{"&Sorted", kvws_style_sorted}, {"&Auto HScroll", kvws_style_auto_hscroll},
            {"Allo&w Editing", kvws_style_allow_edit}, {"Always Sho&w List", kvws_style_show_list},
            {"VScroll &Bar", kvws_style_vscroll_bar}});
    case class_hscroll_bar:
        return toggles({{"Standard &Height", kvws_style_standard_height}});
    case class_vscroll_bar:
        return toggles({{"Standard &Width", kvws_style_standard_width}});
    case class_list_box:
        return toggles({{"&Sorted", kvws_style_sorted}, {"&Multiple Selections", kvws_style_multi_select},
            {"&HScroll Bar", kvws_style_hscroll_bar}, {"VScroll B&ar", kvws_style_vscroll_bar}});
    case class_multi_line_edit:
        return toggles({{"&Auto HScroll", kvws_style_auto_hscroll}, {"A&uto VScroll", kvws_style_auto_vscroll},
            {"&Display Only", kvws_style_display_only}, {"&HScroll Bar", kvws_style_hscroll_bar},
            {"VScroll B&ar", kvws_style_vscroll_bar}});
    case class_radio_button:
        return toggles({{"A&utomatic", kvws_style_automatic}, {"C&hecked", kvws_style_checked},
            {"Left Te&xt", kvws_style_left_text}});
    case class_single_line_edit:
        return toggles({{"&Auto HScroll", kvws_style_auto_hscroll}, {"&Display Only", kvws_style_display_only},
            {"&Password", kvws_style_password}});
    case class_user_object:
        return toggles({{"B&order", kvws_style_user_object_border}, {"&HScroll Bar", kvws_style_hscroll_bar},
            {"VScroll B&ar", kvws_style_vscroll_bar}});
    case class_edit_mask:
        return toggles({{"&Display Only", kvws_style_display_only}});
    case class_graph:
        return toggles({{"T&ype...", kvws_graph_type}, {"3D &View...", kvws_graph_3d_view},
            {"&Focus Rectangle", kvws_style_focus_rectangle}});
    // Default and Cancel have other commands here than on a plain command button, although both
    // pairs show the same two flags. set_checks marks both pairs, and a new use of these flags has
    // to handle both as well.
    case class_picture_button:
        return toggles({{"&Default", kvws_style_picture_default}, {"&Cancel", kvws_style_picture_cancel},
            {"&Original Size", kvws_style_original_size}, {"Change &Enabled...", kvws_style_change_enabled_picture},
            {"C&hange Disabled...", kvws_style_change_disabled_picture}});
    default:
        return {};
    }
}

// The shared groups and colour submenus of the kind.
Items kind_groups(const KvwsControl& control)
{
    Items groups;
    // The group is taken by value, so its items can be moved out of it, submenus included, without
    // touching anything of the caller's.
    const auto add = [&](Items more) { std::ranges::move(more, std::back_inserter(groups)); };
    switch (control.system_class()) {
    case class_static_text:
        add(alignment_group());
        add(fill_pattern_group());
        add(border_group());
        groups.push_back(colors("&Text", text_colors));
        groups.push_back(colors("Bac&kground", back_colors));
        groups.push_back(colors("B&order", border_colors));
        break;
    // Five kinds share this case, and the single line edit alone gets the case group in front of
    // the border. A kind that also needs an alignment belongs with the multi-line edit below.
    case class_check_box:
    case class_radio_button:
    case class_drop_down_list_box:
    case class_list_box:
    case class_single_line_edit:
        if (control.system_class() == class_single_line_edit)
            add(case_group());
        add(border_group());
        groups.push_back(colors("&Text", text_colors));
        groups.push_back(colors("Bac&kground", back_colors));
        break;
    case class_multi_line_edit:
    case class_edit_mask:
        add(alignment_group());
        add(case_group());
        add(border_group());
        groups.push_back(colors("&Text", text_colors));
        groups.push_back(colors("Bac&kground", back_colors));
        break;
    case class_group_box:
        add(border_group());
        groups.push_back(colors("&Text", text_colors));
        groups.push_back(colors("Bac&kground", back_colors));
        break;
    case class_picture:
    case class_gridform:
        add(border_group());
        break;
    // The vertical alignment submenu is built in place because no other kind has it. Its order
    // differs from the stored codes, which set_checks translates through by_code.
    case class_picture_button:
        add(alignment_group());
        groups.push_back({"&Vertical Alignment", 0, 0,
            {{"&Bottom", kvws_style_bottom}, {"&Center", kvws_style_vcenter}, {"&MultiLine", kvws_style_multi_line},
                {"&Top", kvws_style_top}}});
        break;
    // A line has one colour, and it goes under the text commands. The shapes below have their line
    // colour under the background commands instead, so the same label "Line" leads to different
    // command ranges. set_checks makes the same distinction when it chooses the current colour to
    // mark.
    case class_line:
        add(line_style_group());
        groups.push_back(colors("&Line", text_colors));
        break;
    case class_oval:
    case class_rectangle:
    case class_round_rectangle:
        add(fill_pattern_group());
        add(line_style_group());
        groups.push_back(colors("&Line", back_colors));
        groups.push_back(colors("F&ill", text_colors));
        break;
    case class_user_object:
        groups.push_back(colors("Bac&kground", back_colors));
        break;
    // The shade submenu reuses the range that a static text uses for its border.
    // kvws_set_border_colour tells the two apart by the kind of each selected control, not by the
    // command.
    case class_graph:
        add(overlap_spacing_groups());
        add(border_group());
        groups.push_back(colors("&Text", text_colors));
        groups.push_back(colors("Bac&kground", back_colors));
        groups.push_back(colors("&Shade", border_colors));
        break;
    default:
        break;
    }
    return groups;
}

bool is_separator(const MenuTemplate& item)
{
    // A default-made entry, written {} in the lists, passes this test. All three parts are
    // checked, because an item that opens a submenu also has the command 0.
    return item.text.empty() && item.command == 0 && item.items.empty();
}

// A kind with no items of its own, or no groups, leaves no empty section between two separators.
Items control_popup(const KvwsControl& control)
{
    // The popup is put together from the script item, the kind's items, its groups and the general
    // items, with separators between them. The general list brings its own leading separator, so
    // none is added after the groups.
    Items items{{"&Script...", kvws_cmd_script}, {}};
    std::ranges::move(kind_items(control), std::back_inserter(items));
    items.push_back({});
    std::ranges::move(kind_groups(control), std::back_inserter(items));
    const Items general{{}, {"&Enabled", kvws_style_enabled}, {"&Visible", kvws_style_visible},
        {"&Drag Auto", kvws_style_drag_auto}, {"&Pointer...", kvws_style_pointer}, {},
        {"Duplica&te", kvws_cmd_duplicate}, {"Bring to &Front", kvws_cmd_bring_to_front},
        {"Send to Bac&k", kvws_cmd_send_to_back}, {"De&lete", kvws_cmd_delete}, {}, {"Na&me...", kvws_cmd_name}};
    std::ranges::copy(general, std::back_inserter(items));
    // Neighbours are merged when both are separators, so two ordinary items are never taken for
    // duplicates. A group box has no items of its own and gives Script, separator, separator,
    // Border, of which one separator remains. A scroll bar has no groups, and there the pair in
    // front of Enabled becomes one.
    const auto doubled = std::ranges::unique(
        items, [](const MenuTemplate& a, const MenuTemplate& b) { return is_separator(a) && is_separator(b); });
    items.erase(doubled.begin(), doubled.end());
    return items;
}

// Finding the item by command also reaches into submenus, and a command that the popup does not
// contain changes nothing. set_checks relies on this: it goes through the commands of many kinds
// for one control and leaves it to the menu which of them exist.
void check(HMENU menu, int command, bool on)
{
    CheckMenuItem(menu, command, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
}

// With grayed false the item is enabled, not left as it was. When two conditions can gray the same
// item they have to be joined in one call, because the last call decides.
void gray(HMENU menu, int command, bool grayed)
{
    EnableMenuItem(menu, command, MF_BYCOMMAND | (grayed ? MF_GRAYED : MF_ENABLED));
}

// The submenu that holds the command, at any depth.
HMENU submenu_with(HMENU menu, int command)
{
    // The search goes depth first and compares the command with the first item of each submenu, so
    // a command further down in a submenu is not found. Items directly in the given menu are not
    // matched either. The result is a null handle when nothing fits, which callers have to test.
    for (int position = 0; position < GetMenuItemCount(menu); ++position) {
        const HMENU sub = GetSubMenu(menu, position);
        if (!sub)
            continue;
        if (GetMenuItemID(sub, 0) == command)
            return sub;
        if (const HMENU deeper = submenu_with(sub, command))
            return deeper;
    }
    return {};
}

void fill_colors(KvwsSheet& sheet, HMENU popup, int first, KvcColorValue current)
{
    // A popup without this colour submenu is left as it is, so callers need not know which kinds
    // have which colours. A picture, for example, has none, and set_checks still calls this for
    // its text and background colours.
    const HMENU sub = submenu_with(popup, first);
    if (!sub)
        return;
    // The colours have to be in the submenu before the current one can be marked. The same first
    // command is passed to both calls, so that the kit counts the items from the number that the
    // menu uses.
    KVC_APPENDCOLORMENUITEMS(sheet.painter_context, sub, first, false);
    KVC_CHECKCOLORMENUITEM(sheet.painter_context, sub, first, current);
}

// A graph shows its overlap and spacing checked where the menu has them; the graph types without
// bars or columns side by side gray what does not apply to them.
void set_graph_checks(HMENU popup, const BgrGraph* graph)
{
    // The two conditions are independent: type 1 has both an overlap and a spacing, type 2 has a
    // spacing but no overlap, and type 0 has neither. A type without the attribute gets no check
    // mark either, even if the graph still holds a value that matches an item.
    const int type = static_cast<int>(BGR_GETGRAPHTYPE(graph));
    const bool has_overlap = type == 1 || type == 6;
    const bool has_spacing = type != 0 && type != 11 && type != 12 && type != 13;
    for (int command = kvws_graph_first_overlap; command <= kvws_graph_last_overlap; ++command) {
        // Overlaps start at zero, so the third command stands for two steps. A graph whose overlap
        // lies between two steps, set elsewhere than in this menu, shows no item checked.
        const int percent = (command - kvws_graph_first_overlap) * kvws_graph_overlap_step;
        check(popup, command, has_overlap && BGR_GETOVERLAP(graph) == percent);
        gray(popup, command, !has_overlap);
    }
    for (int command = kvws_graph_first_spacing; command <= kvws_graph_last_spacing; ++command) {
        // Spacings have no zero entry, hence the + 1: the first command stands for one step and
        // the fourth for four.
        const int percent = (command - kvws_graph_first_spacing + 1) * kvws_graph_spacing_step;
        check(popup, command, has_spacing && BGR_GETGAP(graph) == percent);
        gray(popup, command, !has_spacing);
    }
    // The view can be changed for a 3D graph alone. This and the shade submenu, which set_checks
    // grays, follow the same property of the graph.
    gray(popup, kvws_graph_3d_view, !BGR_GET3D(graph));
}

// Marks a freshly made popup with the state of one control, the one under the mouse, even when
// several are selected. The menu starts without marks, so exclusive groups need a check on the
// chosen item and no clearing of the others. The control must have its record, since it is read
// without a test.
void set_checks(KvwsSheet& sheet, HMENU popup, const KvwsControl& control)
{
    const FnControlRecord& record = *control.record;
    const auto flag = [&](int command, bool on) { check(popup, command, on); };
    // The flag lies in three different alternatives of the class data, so the lambda is called on
    // the spot to get one value from whichever is present. A control with other data gives false,
    // and its popup has no such item to mark.
    flag(kvws_style_focus_rectangle, [&] {
        if (const auto* t = std::get_if<FnStaticTextData>(&record.class_data))
            return t->focus_rectangle;
        if (const auto* p = std::get_if<FnPictureData>(&record.class_data))
            return p->focus_rectangle;
        if (const auto* g = std::get_if<FnGraphData>(&record.class_data))
            return g->focus_rectangle;
        return false;
    }());
    // Original Size is also set from the button data further down. The class data holds one
    // alternative at a time, so the two places never work on the same control.
    if (const auto* picture = std::get_if<FnPictureData>(&record.class_data)) {
        flag(kvws_style_invert, picture->invert);
        flag(kvws_style_original_size, picture->original_size);
    }
    flag(kvws_style_automatic, control.has(kvws_automatic));
    flag(kvws_style_checked, control.has(kvws_checked));
    flag(kvws_style_left_text, control.has(kvws_left_text));
    flag(kvws_style_three_state, control.is(kvws_three_state));
    flag(kvws_style_third_state, control.is(kvws_third_state));
    // The third state makes sense for a check box that has three, so the item stays gray until
    // Three State is on. Its check mark is still set from the flag, whether gray or not.
    gray(popup, kvws_style_third_state, !control.is(kvws_three_state));
    for (const int command : {kvws_style_default, kvws_style_picture_default})
        flag(command, control.has(kvws_default_button));
    for (const int command : {kvws_style_cancel, kvws_style_picture_cancel})
        flag(command, control.has(kvws_cancel_button));
    // One flag serves both scroll bar kinds. The horizontal bar's popup has the height item and
    // the vertical bar's the width item, so one of these two calls takes effect.
    flag(kvws_style_standard_height, control.is(kvws_standard_size));
    flag(kvws_style_standard_width, control.is(kvws_standard_size));
    flag(kvws_style_user_object_border, control.has(kvws_border));
    flag(kvws_style_resizable, control.has(kvws_resizable));
    flag(kvws_style_max_box, control.has(kvws_max_box));
    flag(kvws_style_min_box, control.has(kvws_min_box));
    flag(kvws_style_hscroll_bar, control.has(kvws_hscroll_bar));
    flag(kvws_style_vscroll_bar, control.has(kvws_vscroll_bar));
    flag(kvws_style_live_scroll, control.is(kvws_live_scroll));
    flag(kvws_style_split_scroll, control.is(kvws_split_scroll));
    flag(kvws_style_title_bar, control.has(kvws_title_bar));
    flag(kvws_style_control_menu, control.has(kvws_control_menu));
    if (const auto* gridform = std::get_if<FnGridformData>(&record.class_data))
        gray(popup, kvws_cmd_modify_gridform, gridform->data_object.empty());
    flag(kvws_style_sorted, control.has(kvws_sorted));
    flag(kvws_style_auto_hscroll, control.has(kvws_auto_hscroll));
    flag(kvws_style_allow_edit, control.is(kvws_allow_edit));
    flag(kvws_style_show_list, control.is(kvws_show_list));
    flag(kvws_style_multi_select, control.is(kvws_multi_select));
    flag(kvws_style_auto_vscroll, control.has(kvws_auto_vscroll));
    if (const auto* edit = std::get_if<FnEditData>(&record.class_data))
        flag(kvws_style_display_only, edit->display_only);
    flag(kvws_style_password, control.has(kvws_password));
    if (const auto* button = std::get_if<FnButtonData>(&record.class_data)) {
        flag(kvws_style_original_size, button->original_size);
        // Indexed by the stored alignment: 0 is multi-line, 1 top, 2 center and 3 bottom. The
        // clamp keeps an unexpected code inside the table, so a 7 would be shown as bottom.
        static constexpr int by_code[] = {kvws_style_multi_line, kvws_style_top, kvws_style_vcenter, kvws_style_bottom};
        flag(by_code[std::clamp(static_cast<int>(button->vertical_alignment), 0, 3)], true);
    }
    // fn_graph_of is asked for a graph control alone, and a null result skips the graph's marks,
    // leaving its items unchecked and enabled.
    if (const BgrGraph* graph = control.system_class() == class_graph ? fn_graph_of(record) : nullptr)
        set_graph_checks(popup, graph);
    // The shared groups.
    flag(kvws_cmd_center, control.has(kvws_align_center));
    flag(kvws_cmd_right, control.has(kvws_align_right));
    flag(kvws_cmd_left, !control.has(kvws_align_center) && !control.has(kvws_align_right));
    flag(kvws_style_lower_case, control.has(kvws_lower_case));
    flag(kvws_style_upper_case, control.has(kvws_upper_case));
    flag(kvws_style_any_case, !control.has(kvws_lower_case) && !control.has(kvws_upper_case));
    // A drop-down list and a group box count as bordered whatever their border flag says, so None
    // is never marked for them and the border style decides the item.
    const bool always_bordered =
        control.system_class() == class_drop_down_list_box || control.system_class() == class_group_box;
    // Check boxes and radio buttons do not use the border flag here. For them the style StyleBox
    // means no border, so it marks None, and every other style marks its own item.
    const bool buttons = control.system_class() == class_check_box || control.system_class() == class_radio_button;
    const bool bordered =
        always_bordered || (buttons ? record.border_style != sys::BorderStyle::StyleBox : control.has(kvws_border));
    // The table follows the codes of the border style, 0 for box to 3 for shadow box, and not the
    // order of the menu, where the shadow box stands before the box.
    const int by_border[] = {kvws_style_box, kvws_style_raised, kvws_style_lowered, kvws_style_shadow_box};
    flag(kvws_style_no_border, !bordered);
    if (bordered)
        flag(by_border[std::clamp(static_cast<int>(record.border_style), 0, 3)], true);
    if (const auto* shape = std::get_if<FnShapeData>(&record.class_data)) {
        // A style of 1 to 4 wins over the thickness: style 2 with thickness 5 marks
        // kvws_line_continuous + 2. Otherwise a thickness of 4 marks kvws_line_two_pixels + 2,
        // which is "4 Pixels", and a very thick line is held at the last width item. Thickness 0
        // or 1 marks Continuous. The braces around the limit give std::min two arguments of the
        // same type.
        const int style = static_cast<int>(shape->line_style);
        const int line_item = style >= 1 && style <= 4 ? kvws_line_continuous + style
            : shape->line_thickness >= 2
            ? std::min(kvws_line_two_pixels + shape->line_thickness - 2, int{kvws_style_last_line_style})
            : kvws_line_continuous;
        flag(line_item, true);
        // The order is that of the pattern codes: 0 solid, 1 horizontal, 2 vertical, 3 forward
        // diagonal, 4 backward diagonal, 5 square and 6 diamond. A line also has shape data but no
        // pattern submenu, so the mark has no effect there.
        static constexpr int fill_items[] = {kvws_fill_solid, kvws_fill_horizontal, kvws_fill_vertical,
            kvws_fill_forward_diagonal, kvws_fill_backward_diagonal, kvws_fill_square, kvws_fill_diamond};
        flag(fill_items[std::clamp(static_cast<int>(shape->fill_pattern), 0, 6)], true);
    }
    if (const auto* text = std::get_if<FnStaticTextData>(&record.class_data)) {
        // A static text keeps its pattern in its own data but with the same codes as a shape. A
        // new pattern has to be added to both tables, and both clamps have to be raised with them.
        static constexpr int fill_items[] = {kvws_fill_solid, kvws_fill_horizontal, kvws_fill_vertical,
            kvws_fill_forward_diagonal, kvws_fill_backward_diagonal, kvws_fill_square, kvws_fill_diamond};
        flag(fill_items[std::clamp(static_cast<int>(text->fill_pattern), 0, 6)], true);
    }
    // What every control has.
    flag(kvws_style_enabled, control.has(kvws_enabled));
    // Some controls have no enabled attribute at all; for them the item is shown gray instead of
    // being left out.
    gray(popup, kvws_style_enabled, !control.has(kvws_has_enabled));
    flag(kvws_style_visible, control.has(kvws_visible));
    flag(kvws_style_drag_auto, record.drag_auto);
    // In a standard visual user object the control cannot be hidden, copied, moved in the order or
    // deleted from this popup. An inherited control in another object loses the last two, order
    // and deletion, but can still be duplicated and hidden.
    const bool standard_visual = sheet.main_object.has(kvws_object_standard_visual);
    gray(popup, kvws_style_visible, standard_visual);
    gray(popup, kvws_cmd_duplicate, standard_visual);
    for (const int command : {kvws_cmd_bring_to_front, kvws_cmd_send_to_back, kvws_cmd_delete})
        gray(popup, command, standard_visual || control.is(kvws_inherited));
    // The colours.
    const std::uint32_t text = control.record->text_color;
    // These two are used for controls without shape data. A shape's colours come from its own
    // data, since its submenus are named for its line and its fill.
    const std::uint32_t back = control.record->back_color;
    if (const auto* shape = std::get_if<FnShapeData>(&record.class_data)) {
        fill_colors(
            sheet, popup, text_colors, control.system_class() == class_line ? shape->line_color : shape->fill_color);
        fill_colors(sheet, popup, back_colors, shape->line_color);
    } else {
        fill_colors(sheet, popup, text_colors, text);
        fill_colors(sheet, popup, back_colors, back);
    }
    // The third colour submenu is filled here or for the graph below, never for both, since a
    // control is one or the other.
    if (const auto* static_text = std::get_if<FnStaticTextData>(&record.class_data))
        fill_colors(sheet, popup, border_colors, static_text->border_color);
    if (const BgrGraph* graph = control.system_class() == class_graph ? fn_graph_of(record) : nullptr) {
        // The submenu is filled first and then looked up again by the same command, so its first
        // colour must still bear the number border_colors. An item that opens a submenu has no
        // command to find it by, so the loop compares handles and grays the item by its position.
        fill_colors(sheet, popup, border_colors, BGR_GETSHADECOLOR(graph));
        // The shade shows only in three dimensions.
        if (const HMENU shade = submenu_with(popup, border_colors))
            for (int position = 0; position < GetMenuItemCount(popup); ++position)
                if (GetSubMenu(popup, position) == shade)
                    EnableMenuItem(popup, position, MF_BYPOSITION | (BGR_GET3D(graph) ? MF_ENABLED : MF_GRAYED));
    }
}

Items window_popup()
{
    // The items are the same for each window type; set_window_checks grays those that the type
    // does not allow. The colour submenu at the end is filled by KVWS_RIGHTMOUSE with the object's
    // background colour.
    return {{"&Script...", kvws_cmd_script}, {}, {"T&itle...", kvws_cmd_object_title},
        {"&Icon...", kvws_cmd_object_icon}, {"&Pointer...", kvws_cmd_object_pointer},
        {"P&osition...", kvws_cmd_object_position}, {}, {"&Title Bar", object_title_bar},
        {"&Control Menu", object_control_menu}, {"Ma&ximize Box", object_max_box}, {"&Minimize Box", object_min_box},
        {"&Resizable", object_resizable}, {"&Border", object_border}, {"&HScroll Bar", object_hscroll},
        {"&VScroll Bar", object_vscroll}, {"&Enabled", object_enabled}, {"&Visible", object_visible}, {},
        {"Window &Type", 0, 0,
            {{"&Child", kvws_type_child}, {"&Popup", kvws_type_popup}, {"&Main", kvws_type_main},
                {"&Response", kvws_type_response}, {"MDI &Frame", kvws_type_mdi},
                {"MDI Frame with Micro&help", kvws_type_mdi_help}}},
        colors("&Background", back_colors)};
}

// A user object's popup by its kind. Style goes to the user-object painter, which opens the kind's
// own dialog.
Items user_object_popup(const KvwsMainObject& object)
{
    // A non-visual object gets no style, pointer or colour items. The later calls that fill the
    // colours and set the checks still run for it and find nothing to change.
    if (object.has(kvws_object_non_visual))
        return {{"&Script...", kvws_cmd_script}, {}, {"&Instance Variables...", kvws_cmd_instance_variables},
            {"User Object &Functions...", kvws_cmd_functions_of_user_object},
            {"User Object S&tructures...", kvws_cmd_structures_of_user_object},
            {"&Local External Functions...", kvws_cmd_local_external_functions},
            {"User &Events...", kvws_cmd_user_events}};
    Items items{{"&Script...", kvws_cmd_script}, {"St&yle...", kvws_cmd_user_object_style}, {},
        {"&Pointer...", kvws_cmd_object_pointer_of_user_object}, {"Drag &Icon...", object_drag_icon},
        {"&Drag Auto", object_drag_auto}};
    // For this kind the popup ends after the drag items. The window styles and the background are
    // left out, so of the checks in set_user_object_checks the one for Drag Auto takes effect.
    if (object.has(kvws_object_vbx))
        return items;
    const Items styles{{}, {"&Border", user_object_border}, {"&HScroll Bar", user_object_hscroll},
        {"V&Scroll Bar", user_object_vscroll}, {"&Enabled", user_object_enabled}, colors("Bac&kground", back_colors)};
    std::ranges::copy(styles, std::back_inserter(items));
    return items;
}

// Shows the window's style bits and grays the items that its type or its other styles rule out.
// The conditions depend on one another through caption, border and frame, so a new rule should be
// checked against each window type.
void set_window_checks(HMENU popup, const KvwsMainObject& object)
{
    const std::uint32_t style = object.style;
    // WS_CAPTION is made of two bits, one of which is WS_BORDER. Testing for a nonzero result
    // would give a window with just a border a checked title bar, so the whole mask is compared.
    const bool caption = (style & WS_CAPTION) == WS_CAPTION;
    const bool response = object.has(kvws_object_response);
    const bool mdi = object.has(kvws_object_mdi) || object.has(kvws_object_mdi_help);
    // Neither bit set means an overlapped window, which here is a main window or an MDI frame
    // unless the response flag is set.
    const bool child_or_popup = (style & (WS_CHILD | WS_POPUP)) != 0;
    check(popup, object_border, (style & WS_BORDER) != 0);
    check(popup, object_enabled, (style & WS_DISABLED) == 0);
    check(popup, object_hscroll, (style & WS_HSCROLL) != 0);
    check(popup, object_vscroll, (style & WS_VSCROLL) != 0);
    check(popup, object_resizable, (style & WS_THICKFRAME) != 0);
    check(popup, object_title_bar, caption);
    check(popup, object_control_menu, (style & WS_SYSMENU) != 0);
    check(popup, object_max_box, (style & WS_MAXIMIZEBOX) != 0);
    check(popup, object_min_box, (style & WS_MINIMIZEBOX) != 0);
    check(popup, object_visible, object.has(kvws_object_visible));
    gray(popup, kvws_cmd_object_title, !caption);
    // The control menu stands in the title bar, so it cannot be chosen without one. The title text
    // is grayed for the same reason.
    gray(popup, object_control_menu, !caption);
    // Gray for a main window and an MDI frame, whose title bar cannot be switched here. A
    // response, child or pop-up window can have it or not.
    gray(popup, object_title_bar, !response && !child_or_popup);
    gray(popup, object_hscroll, response || mdi);
    gray(popup, object_vscroll, response || mdi);
    // The border can be switched for a child or pop-up window with neither a title bar nor a
    // sizing frame. A child with a title bar already has the border bit as part of its caption, so
    // there the item is checked and gray.
    gray(popup, object_border, !child_or_popup || caption || (style & WS_THICKFRAME) != 0);
    // A response window is never resizable, and a child or pop-up needs a border first. For a main
    // window the item stays enabled with or without a border.
    gray(popup, object_resizable, response || (child_or_popup && (style & WS_BORDER) == 0));
    for (const int box : {object_max_box, object_min_box})
        gray(popup, box, response || (child_or_popup && !caption));
    // The object's flags are asked before the style bits, so a response window that also has
    // WS_POPUP is shown as Response and not as Popup. Main is what remains when no test applies,
    // and exactly one type is marked.
    int type = kvws_type_main;
    if (response)
        type = kvws_type_response;
    else if (object.has(kvws_object_mdi))
        type = kvws_type_mdi;
    else if (object.has(kvws_object_mdi_help))
        type = kvws_type_mdi_help;
    else if (style & WS_POPUP)
        type = kvws_type_popup;
    else if (style & WS_CHILD)
        type = kvws_type_child;
    check(popup, type, true);
}

// Nothing is grayed here, unlike for a window: these styles do not depend on one another. Enabled
// is the absence of WS_DISABLED, so its test is the reverse of the others.
void set_user_object_checks(HMENU popup, const KvwsMainObject& object)
{
    check(popup, user_object_border, (object.style & WS_BORDER) != 0);
    check(popup, user_object_enabled, (object.style & WS_DISABLED) == 0);
    check(popup, user_object_hscroll, (object.style & WS_HSCROLL) != 0);
    check(popup, user_object_vscroll, (object.style & WS_VSCROLL) != 0);
    check(popup, object_drag_auto, object.has(kvws_object_drag_auto));
}

} // namespace

void kvws_register_popup_strings()
{
    // The strings go in under one module name in several calls, because the tables for colours,
    // overlaps and spacings are generated apart from the written one.
    register_module("kvctl030", popup_strings);
    // The arrays differ in length and so in type; as spans they can stand in one list. A new table
    // made with alike has to be added here, or its items have no text in the status line.
    for (const std::span<const StringResource> alike_items : {std::span<const StringResource>(text_color_strings),
             std::span<const StringResource>(back_color_strings), std::span<const StringResource>(border_color_strings),
             std::span<const StringResource>(overlap_strings), std::span<const StringResource>(spacing_strings)})
        register_module("kvctl030", alike_items);
}

// Opens the popup for a click with the right button: the control's when one is given, the painted
// object's when control is null. It makes the menu, marks it, records in the sheet which control
// it is for, and shows it. The chosen command arrives later as a message to the owner window, so
// the menu and the current control have to outlive this call.
void KVWS_RIGHTMOUSE(KvwsSheet& sheet, KvwsControl* control, POINT on_screen)
{
    if (sheet.preview)
        return;
    // The menu of the previous click is released here and not after it was shown. The handle is
    // cleared as it is taken, so a return further down leaves no handle to a destroyed menu in the
    // sheet.
    if (sheet.edit.popup_menu)
        DestroyMenu(std::exchange(sheet.edit.popup_menu, {}));
    const KvwsMainObject& object = sheet.main_object;
    // In these three kinds of user object a click on the control is treated as a click on the
    // object, so the control argument is ignored even when it is set.
    const bool object_popup = !control || object.has(kvws_object_external_visual) || object.has(kvws_object_non_visual)
        || object.has(kvws_object_vbx);
    // A form's own attributes belong to the form, which has no popup of its own here.
    if (object_popup && sheet.kind == KvwsPainterKind::Form)
        return;
    const bool user_object = sheet.is_user_object_sheet();
    Items items = !object_popup ? control_popup(*control) : (user_object ? user_object_popup(object) : window_popup());
    // The items are wrapped in one outer entry because a menu is shown through a submenu handle.
    // The outer menu owns the popup, so destroying it releases both.
    const HMENU menu = LoadMenuIndirect({{"popup", 0, 0, std::move(items)}});
    const HMENU popup = GetSubMenu(menu, 0);
    if (!popup)
        return;
    // The kind's items come first and keep their letters; the shared groups and the general items
    // give way.
    make_mnemonics_distinct(popup);
    // The colours are filled in after the mnemonics have been settled, so the colour items take no
    // part in that.
    if (object_popup) {
        fill_colors(sheet, popup, back_colors, object.background_color);
        if (user_object)
            set_user_object_checks(popup, object);
        else
            set_window_checks(popup, object);
        // A user object that is all one control makes that control the popup's.
        const bool one_control = object.has(kvws_object_external_visual) || object.has(kvws_object_vbx);
        // A null current control tells the later command that the popup was for the object itself.
        // The list is tested first, since the object may have no control yet.
        sheet.edit.current_control = one_control && !sheet.controls.empty() ? sheet.controls.front().get() : nullptr;
    } else {
        // Set before the menu is shown, so that the command chosen from it finds the control it
        // was opened for.
        sheet.edit.current_control = control;
        set_checks(sheet, popup, *control);
    }
    // The outer handle is kept, not the popup's, because it is the one to be destroyed on the next
    // click.
    sheet.edit.popup_menu = menu;
    // The owner receives the chosen command and the status line messages. That is the frame when
    // the sheet runs in one, and otherwise the sheet's main window.
    const HWND owner =
        sheet.painter_context && sheet.painter_context->frame ? sheet.painter_context->frame : sheet.main_window;
    TrackPopupMenu(popup, TPM_RIGHTBUTTON, on_screen.x, on_screen.y, owner);
}

// A static text takes the colour as its border's, a graph as its shade's; the high flag byte of a
// colour item, which marks a system colour, is dropped as the colour is stored.
void kvws_set_border_colour(KvwsSheet& sheet, std::uint32_t colour)
{
    // A system colour such as 0x01000005 is stored as 0x00000005; a plain colour has the bit clear
    // and passes unchanged.
    colour &= ~std::uint32_t{0x01000000};
    // The colour goes to the whole selection, not just to the control that the popup was opened
    // on. Selected controls of other kinds are passed over, and the sheet is marked as modified if
    // at least one control took the colour.
    for (KvwsControl* control : sheet.selection) {
        FnControlRecord& record = *control->record;
        if (auto* text = std::get_if<FnStaticTextData>(&record.class_data)) {
            // The copy has to be made before the assignment, because record refers to the live
            // data. kvws_apply_control_attrs gets it as the state to compare with or start from,
            // and would otherwise be handed the new colour twice.
            const FnControlRecord before = record;
            text->border_color = colour;
            kvws_apply_control_attrs(sheet, *control, before);
            kvws_invalidate_control(sheet, *control, {.update_now = true});
            sheet.modified = true;
        } else if (BgrGraph* graph = control->system_class() == class_graph ? fn_graph_of(record) : nullptr) {
            // The shade is kept in two places, the live graph that draws it and the control's
            // record. Both are set, so that they do not drift apart.
            BGR_SETSHADECOLOR(graph, colour);
            if (auto* data = std::get_if<FnGraphData>(&record.class_data))
                data->shade_color = colour;
            kvws_invalidate_control(sheet, *control, {.update_now = true});
            sheet.modified = true;
        }
    }
}

// Answers true when the command lies in one of the three colour ranges, so that the caller can try
// other handlers when it is false. Each range excludes its end: 5424 is the last border colour and
// 5425 is not handled.
bool kvws_popup_color_command(KvwsSheet& sheet, int command)
{
    // The colour bars know a text and a background colour but no border colour, so this range is
    // applied to the selection directly and returns before the bars are involved.
    if (command >= border_colors && command < border_colors + color_count) {
        kvws_set_border_colour(
            sheet, static_cast<std::uint32_t>(KVC_GETCOLORMENUITEM(sheet.painter_context, border_colors, command)));
        return true;
    }
    const bool text = command >= text_colors && command < text_colors + color_count;
    const bool back = command >= back_colors && command < back_colors + color_count;
    if (!text && !back)
        return false;
    // The kit turns the command back into a colour by its place after the range's base. Command
    // 5330, for example, is the tenth colour of the text range, so the base passed must be that of
    // the range the command is in.
    const KvcColorValue color = KVC_GETCOLORMENUITEM(sheet.painter_context, text ? text_colors : back_colors, command);
    const unsigned message = text ? sysm_color_set_text : sysm_color_set_background;
    // Either bar may be missing, and each one that exists gets the colour. SendMessage returns
    // after the bar has handled the message, so both show the new colour by the time
    // KVWS_UTILRESETCOLOR runs.
    for (const HWND bar : {sheet.color_bar, sheet.frame_color_bar})
        if (bar)
            SendMessage(bar, message, 0, static_cast<LPARAM>(color));
    KVWS_UTILRESETCOLOR(sheet);
    return true;
}

} // namespace kv
