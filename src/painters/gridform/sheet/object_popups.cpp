// The popup menus of the selection, of a band and of the whole Gridform, and the appearance commands they
// and the menus give: colours, borders, line styles, fill patterns, the height autosize and the edit styles.
// A popup is built for the one use and destroyed; its colour items are the kit's, drawn by the sheet.
#include "painters/gridform/sheet/object_popups.h"

#include "bgraph/graph.h"
#include "bgraph/graph_dialogs.h"
#include "frame/messages.h"
#include "painters/gridform/entries/print_specs_dialog.h"
#include "painters/gridform/object_names.h"
#include "painters/gridform/objects/edit_style_command.h"
#include "painters/gridform/objects/graph_objects.h"
#include "painters/gridform/objects/graph_settings_text.h"
#include "painters/gridform/objects/style_dialog.h"
#include "painters/gridform/objects/validation_dialog.h"
#include "painters/gridform/sheet/crosstab_parts.h"
#include "painters/gridform/sheet/data_commands.h"
#include "painters/gridform/sheet/painter_bars.h"
#include "painters/gridform/sheet/status_window.h"
#include "painters/kit/lists.h"
#include "platform/kernel/module.h"
#include "platform/user/message_box.h"
#include "shared/strings.h"

#include "platform/user/focus.h"
#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include <fmt/core.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <span>

namespace kv {
namespace {

// Builds the popup menu for what is selected or was clicked, and carries out the appearance
// commands chosen there or in other menus. track_popup notes in the sheet which band, graph
// element or crosstab part the menu is for, puts the menu together from submenus and shows it. The
// chosen command arrives afterwards at dav_appearance_command, which looks at those notes before
// it turns to the selection. Changes to objects mostly go through dav_change_selection with a
// function that skips unsuitable kinds; graph elements are edited on a copy by dav_edit_graph.
enum Command : int {
    cmd_line_first = 3041, // 3041 solid, 3042 dash, 3043 dot, 3044 dash-dot, 3045 dash-dot-dot, 3046-3054 widths 2-10
    cmd_line_last = 3054,
    cmd_pattern_solid = 3055, // 3056-3061: hatch styles 0 to 5
    cmd_pattern_last = 3061,
    cmd_validation = 3098,
    cmd_format = 3099,
    cmd_border_none = 3108,
    cmd_border_underline = 3109,
    cmd_border_box = 3110,
    cmd_border_shadow = 3111,
    cmd_expression = 3113,
    cmd_border_resize = 3120,
    cmd_background_first = 3121, // 24 colours
    cmd_text_first = 3151,
    cmd_autosize = 3207,
    cmd_band_autosize = 3215,
    cmd_band_color_first = 3216,
    cmd_border_raised = 3246,
    cmd_border_lowered = 3247,
    cmd_name = 3019,
    cmd_gridform_style = dav_cmd_gridform_style,
};
// Each colour submenu owns this many commands in a row: 3121 to 3144, 3151 to 3174, 3216 to 3239
// and 2952 to 2975. cmd_ignore_new at 3150 and cmd_graph_3d at 3175 lie directly beside the second
// range, so a larger count would make commands collide.
constexpr int color_count = 24;

constexpr int cmd_ignore_new = 3150, cmd_ignore_data = 3257;
constexpr int cmd_display_as_bitmap = 2923, cmd_equality_required = 3255, cmd_override_edit = 3256;
// Ties a menu item to the value it gives the model's grid_lines; the menu, its check mark and the
// command handler all read the same table.
struct GridLinesItem {
    std::string_view label;
    int command;
    std::int32_t setting;
};
// The order is that of the menu, and popup_strings refers to the entries by index. Moving an entry
// means moving its status text too.
constexpr GridLinesItem grid_lines_items[] = {
    {"O&n", 2920, 0}, {"O&ff", 2919, 1}, {"&Display Only", 2918, 2}, {"&Print Only", 2917, 3}};

constexpr int cmd_print_specs = 3018, cmd_size_to_display = 2876, cmd_element_axis = 2945, cmd_element_font = 2949;
// These ranges are packed without gaps: five overlaps take 3177 to 3181, four spacings 3182 to
// 3185, and the graph type follows at 3186. A further overlap or spacing would need new numbers.
constexpr int cmd_graph_3d = 3175, cmd_graph_type = 3186, cmd_graph_data = 3200, cmd_overlap_first = 3177,
              cmd_spacing_first = 3182, cmd_shade_first = 2952, cmd_graph_border = 3176;
// The same code as the Box entry of border_codes, so the Border submenu shows Box as current once
// the graph's frame is turned on.
constexpr std::int32_t graph_box_border = 2;
// The code is the value of the graph's "legend" attribute. It counts up while the commands count
// down, so neither can be worked out from the other by adding.
struct LegendItem {
    std::string_view label;
    int command, code;
};
constexpr LegendItem legend_items[] = {
    {"&None", 2947, 0}, {"&Left", 2944, 1}, {"&Right", 2943, 2}, {"&Top", 2942, 3}, {"&Bottom", 2941, 4}};

// Pairs each border command with the code stored in an object. Menus look up the code by command
// and use the result without testing for a miss, so a border command offered in a menu must be
// listed here.
constexpr std::pair<int, std::int32_t> border_codes[] = {{cmd_border_none, 0}, {cmd_border_shadow, 1},
    {cmd_border_box, 2}, {cmd_border_resize, 3}, {cmd_border_underline, 4}, {cmd_border_lowered, 5},
    {cmd_border_raised, 6}};
constexpr std::int32_t resize_border = 3;
// The two fills continue the hatch styles 0 to 5, and no_pen continues the line styles 0 to 4, so
// one number tells both the style and the special case.
constexpr std::int32_t solid_hatch = 6, hollow_hatch = 7, no_pen = 5;

// Decides whether the 3D View and Shade items of a graph's menu can be used. A new 3D type has to
// be added here to get them.
bool type_is_3d(BgrGraphType type)
{
    using T = BgrGraphType;
    return type == T::bar_3d || type == T::solid_bar || type == T::stacked_solid_bar || type == T::column_3d
        || type == T::solid_column || type == T::stacked_solid_column || type == T::pie_3d || type == T::area_3d
        || type == T::line_3d;
}

// These kinds share the text part of the menu: text and background colour, font, border and height
// autosize. toggle_autosize uses the same test to skip the rest of a mixed selection.
bool takes_text(DavObjectKind kind)
{
    return kind == DavObjectKind::Text || kind == DavObjectKind::Column || kind == DavObjectKind::Compute;
}

// For these kinds the colours swap roles: the background commands set the outline and the text
// commands the fill. Code that picks a colour for an object asks this first.
bool is_shape(DavObjectKind kind)
{
    return kind == DavObjectKind::Rectangle || kind == DavObjectKind::Oval || kind == DavObjectKind::RoundRectangle;
}

// Lines and shapes are left out, since they have a pen instead. set_border passes over them when
// they are selected along with others.
bool takes_border(DavObjectKind kind)
{
    return takes_text(kind) || kind == DavObjectKind::Picture || kind == DavObjectKind::Blob
        || kind == DavObjectKind::Graph;
}

// What the status line says of each pop-up item that no menu item shares, under its command; an item that opens a
// submenu under the submenu's first item (or the first item of the submenu it opens with) past sys_submenu_string.
constexpr StringResource popup_strings[] = {{sys_submenu_string + dav_command_edit, "Choose how the column is edited"},
    {dav_command_edit, "Edit the column in a box"},
    {dav_command_list_box, "Edit the column by choosing from a drop-down list"},
    {dav_command_check_box, "Edit the column with a check box"},
    {dav_command_radio_buttons, "Edit the column with radio buttons"},
    {dav_command_drop_down_gridform, "Edit the column by choosing from a drop-down Gridform"},
    {dav_command_edit_mask, "Edit the column through a mask"}, {cmd_validation, "Give the column a validation rule"},
    {cmd_display_as_bitmap, "Show the picture that the column's text names"},
    {sys_submenu_string + cmd_equality_required, "Choose how the column's criteria are asked for"},
    {cmd_equality_required, "Accept only an equal value as the column's criteria"},
    {cmd_override_edit, "Ask for the column's criteria in a plain box"},
    {cmd_expression, "Change the computed field's expression"},
    {sys_submenu_string + sys_submenu_string + cmd_background_first, "Choose the colours of the selection"},
    {sys_submenu_string + sys_submenu_string + cmd_text_first, "Choose the colours of the selection"},
    {sys_submenu_string + cmd_background_first, "Choose the background colour, or a shape's line colour"},
    {sys_submenu_string + cmd_text_first, "Choose the colour of the text or the line, or a shape's fill colour"},
    {sys_submenu_string + cmd_band_color_first, "Choose the background colour"},
    {sys_submenu_string + cmd_shade_first, "Choose the colour of the 3D graph's sides"},
    {sys_submenu_string + cmd_border_none, "Choose the border of the selection"},
    {cmd_border_none, "Give the selection no border"}, {cmd_border_underline, "Underline the selection"},
    {cmd_border_box, "Put a box around the selection"}, {cmd_border_shadow, "Put a shadow box around the selection"},
    {cmd_border_resize, "Give the selection a border to resize it by when run"},
    {cmd_border_raised, "Give the selection a raised 3D border"},
    {cmd_border_lowered, "Give the selection a lowered 3D border"},
    {cmd_autosize, "Let the selection's height follow its text when run"},
    {cmd_band_autosize, "Let the band's height follow its rows when run"},
    {sys_submenu_string + cmd_line_first, "Choose the style and width of the line"},
    {cmd_line_first, "Draw the line solid"}, {cmd_line_first + 1, "Draw the line dashed"},
    {cmd_line_first + 2, "Draw the line dotted"}, {cmd_line_first + 3, "Draw the line dash-dot"},
    {cmd_line_first + 4, "Draw the line dash-dot-dot"}, {cmd_line_first + 5, "Draw the line 2 pixels wide"},
    {cmd_line_first + 6, "Draw the line 3 pixels wide"}, {cmd_line_first + 7, "Draw the line 4 pixels wide"},
    {cmd_line_first + 8, "Draw the line 5 pixels wide"}, {cmd_line_first + 9, "Draw the line 6 pixels wide"},
    {cmd_line_first + 10, "Draw the line 7 pixels wide"}, {cmd_line_first + 11, "Draw the line 8 pixels wide"},
    {cmd_line_first + 12, "Draw the line 9 pixels wide"}, {cmd_line_last, "Draw the line 10 pixels wide"},
    {sys_submenu_string + cmd_pattern_solid, "Choose the pattern that fills the shape"},
    {cmd_pattern_solid, "Fill the shape solid"}, {cmd_pattern_solid + 1, "Fill the shape with horizontal lines"},
    {cmd_pattern_solid + 2, "Fill the shape with vertical lines"},
    {cmd_pattern_solid + 3, "Fill the shape with forward diagonal lines"},
    {cmd_pattern_solid + 4, "Fill the shape with backward diagonal lines"},
    {cmd_pattern_solid + 5, "Fill the shape with squares"}, {cmd_pattern_last, "Fill the shape with diamonds"},
    {3208, "Choose the pointer shown over the Gridform"}, {3214, "Choose the pointer shown over the band"},
    {sys_submenu_string + dav_cmd_units_centimeters, "Choose the units of the Gridform's measures"},
    {dav_cmd_units_centimeters, "Measure the Gridform in thousandths of a centimeter"},
    {dav_cmd_units_centimeters + 1, "Measure the Gridform in thousandths of an inch"},
    {dav_cmd_units_centimeters + 2, "Measure the Gridform in pixels"},
    {dav_cmd_units_own, "Measure the Gridform in the system's own units"},
    {dav_cmd_label, "Change the size and layout of the labels"}, {dav_cmd_crosstab, "Change the crosstab's definition"},
    {cmd_ignore_new, "Leave out the columns that new values of the data would add"},
    {cmd_ignore_data, "Keep the crosstab as designed, whatever data is retrieved"},
    {sys_submenu_string + grid_lines_items[0].command, "Choose where the grid lines show"},
    {grid_lines_items[0].command, "Show the grid lines on the screen and on paper"},
    {grid_lines_items[1].command, "Show no grid lines"},
    {grid_lines_items[2].command, "Show the grid lines on the screen only"},
    {grid_lines_items[3].command, "Show the grid lines on paper only"}, {cmd_graph_type, "Change the graph's type"},
    {cmd_graph_data, "Choose the data that the graph shows"}, {cmd_graph_3d, "Change the view of the 3D graph"},
    {cmd_graph_border, "Frame the graph"}, {cmd_size_to_display, "Size the graph to the display"},
    {cmd_element_font, "Change the font of the graph's text"}, {cmd_element_axis, "Change the axis or its labels"},
    {sys_submenu_string + legend_items[0].command, "Choose where the legend shows"},
    {legend_items[0].command, "Show no legend"}, {legend_items[1].command, "Show the legend at the left"},
    {legend_items[2].command, "Show the legend at the right"}, {legend_items[3].command, "Show the legend at the top"},
    {legend_items[4].command, "Show the legend at the bottom"},
    {sys_submenu_string + cmd_overlap_first, "Choose how far the bars overlap"},
    {sys_submenu_string + cmd_spacing_first, "Choose the space between the bars"}};

// Every item of a colour submenu says the same, one table a submenu, as do the overlaps and the spacings.
template <int Count>
constexpr std::array<StringResource, Count> alike(int first, std::string_view text)
{
    // Gives consecutive commands the same text: alike<5>(3177, text) covers 3177 to 3181. It is
    // worked out at compile time, so `text` has to be a literal.
    std::array<StringResource, Count> made{};
    for (int n = 0; n < Count; ++n)
        made[static_cast<std::size_t>(n)] = {first + n, text};
    return made;
}
// The counts must match the ranges that the menus fill and dav_appearance_command accepts: 24 for
// each set of colours, five overlaps and four spacings.
constexpr auto background_strings = alike<color_count>(cmd_background_first, "Use this colour");
constexpr auto text_strings = alike<color_count>(cmd_text_first, "Use this colour");
constexpr auto band_strings = alike<color_count>(cmd_band_color_first, "Use this colour as the background");
constexpr auto shade_strings = alike<color_count>(cmd_shade_first, "Use this colour for the 3D graph's sides");
constexpr auto overlap_strings = alike<5>(cmd_overlap_first, "Overlap the bars by this much of their width");
constexpr auto spacing_strings = alike<4>(cmd_spacing_first, "Space the bars by this much of their width");

// The surface and the model number objects differently, so the surface's id is translated before
// the lookup. The result is null when nothing is selected or the model has no such object. It
// points into the model, so code that runs a dialog keeps the id and looks the object up again.
DavDesignObject* first_selected(DavSheet& sheet)
{
    const std::vector<int> selection = gfd_selection(sheet.surface);
    return selection.empty() ? nullptr : sheet.painter.model.find(dav_model_object(sheet.view, selection.front()));
}

// A thin wrapper that does not own its handle: copies share one menu, and nothing is freed when a
// Menu goes out of scope. Windows destroys a submenu together with the menu it was appended to, so
// each submenu made must be appended somewhere, and the outermost one destroyed with DestroyMenu.
struct Menu {
    HMENU menu = CreatePopupMenu();

    // Returns the menu itself so that calls can be chained, the items appearing in the order of
    // the calls.
    Menu& item(std::string_view label, int command, bool checked = false)
    {
        AppendMenu(menu, MF_STRING | (checked ? MF_CHECKED : 0), command, label);
        return *this;
    }
    // From here on the submenu belongs to this menu and must be neither destroyed nor appended a
    // second time.
    Menu& popup(std::string_view label, const Menu& sub)
    {
        AppendMenu(menu, MF_POPUP, sub.menu, label);
        return *this;
    }
    Menu& separator()
    {
        AppendMenu(menu, MF_SEPARATOR);
        return *this;
    }
};

// Makes a submenu whose commands run from `first`, with the current colour checked. Its first item
// has to carry `first` itself, because the submenu's status text is registered under that number.
Menu colors(DavSheet& sheet, int first, std::int32_t current)
{
    Menu menu;
    menu.item("", first);
    KVC_APPENDCOLORMENUITEMS(sheet.environment, menu.menu, first, true);
    KVC_CHECKCOLORMENUITEM(sheet.environment, menu.menu, first, static_cast<KvcColorValue>(current));
    return menu;
}

Menu color_pair(DavSheet& sheet, std::string_view first_label, int first, std::string_view second_label, int second)
{
    Menu menu;
    // Picks the colour by the command range, not by the position in the menu: a line's menu lists
    // the text range first and still gets the right check marks. The colours come from the bars,
    // so these must already follow the selection.
    const auto current = [&](int base) { return dav_bar_color(sheet, base == cmd_background_first); };
    menu.popup(first_label, colors(sheet, first, current(first)));
    menu.popup(second_label, colors(sheet, second, current(second)));
    return menu;
}

// Makes the Border submenu with the object's present border checked. A code that none of the items
// stands for leaves all of them unchecked.
Menu borders(std::int32_t border)
{
    constexpr std::pair<std::string_view, int> items[] = {{"&None", cmd_border_none},
        {"&Shadow box", cmd_border_shadow}, {"&Box", cmd_border_box}, {"&Resize", cmd_border_resize},
        {"&Underline", cmd_border_underline}, {"3D &Lowered", cmd_border_lowered}, {"&3D Raised", cmd_border_raised}};
    Menu menu;
    for (const auto& [label, command] : items) {
        const auto code = std::ranges::find(border_codes, command, &std::pair<int, std::int32_t>::first)->second;
        menu.item(label, command, code == border);
    }
    return menu;
}

// A line item's pen: style and width.
std::pair<std::int32_t, std::int32_t> line_pen(int command)
{
    // 3041 gives solid, 1 pixel wide, and 3042 to 3045 give styles 1 to 4 at the same width. From
    // 3046 on the line is solid and the width counts up: 3046 gives 2 and 3054 gives 10.
    if (command >= cmd_line_first + 1 && command <= cmd_line_first + 4)
        return {command - cmd_line_first, 1};
    if (command > cmd_line_first + 4 && command <= cmd_line_last)
        return {0, command - cmd_line_first - 3};
    return {0, 1};
}

// The line styles and widths, each shown as the line it draws. The current one is found as the Line command
// makes it, the width in pixels turned into the Gridform's units.
Menu lines(DavSheet& sheet, const DavPen& pen)
{
    Menu menu;
    for (int command = cmd_line_first; command <= cmd_line_last; ++command) {
        const auto [style, width] = line_pen(command);
        // Both parts must match, so a dashed line with a width other than one pixel's worth of
        // units has no item checked.
        const bool current = pen.style == style && pen.width == gfd_pixels_to_units_x(sheet.surface, width);
        AppendMenu(menu.menu, MF_BITMAP | (current ? MF_CHECKED : 0), command, sheet.menu_bitmaps.line(command));
    }
    return menu;
}

Menu patterns(DavSheet& sheet, const DavFill& fill)
{
    // The order is for the eye and does not follow the numbers; the hatch is still derived from
    // the command.
    constexpr int items[] = {3055, 3057, 3060, 3058, 3056, 3059, 3061};
    Menu menu;
    for (const int command : items) {
        // Solid and hollow share the one plain item, as they differ only in whether the fill
        // colour is transparent.
        const bool solid = fill.hatch == solid_hatch || fill.hatch == hollow_hatch;
        // 3056 stands for hatch 0 and 3061 for hatch 5, so an object with hatch 2 has 3058
        // checked.
        const bool current = command == cmd_pattern_solid ? solid : fill.hatch == command - 3056;
        AppendMenu(menu.menu, MF_BITMAP | (current ? MF_CHECKED : 0), command, sheet.menu_bitmaps.pattern(command));
    }
    return menu;
}

// Adds the items that objects of the various kinds have in common. `object` is the surface's id,
// not the model's, because layer and flags are read from the surface.
void layer_items(DavSheet& sheet, Menu& menu, int object)
{
    const int band = gfd_get_band(sheet.surface, object);
    const std::uint16_t flags = gfd_flags(sheet.surface, object);
    Menu layer;
    // An object in neither of the two special layers belongs to some band, whichever it is, and
    // gets the Band item checked.
    layer.item("Back&ground", dav_cmd_background, band == gfd_background)
        .item("&Foreground", dav_cmd_foreground, band == gfd_foreground)
        .item("&Band", dav_cmd_band, band != gfd_background && band != gfd_foreground);
    menu.separator()
        .item("Bring to &Front", dav_cmd_bring_to_front)
        .item("Send to &Back", dav_cmd_send_to_back)
        .popup("&Layer", layer)
        .item("&Moveable", dav_cmd_moveable, (flags & gfd_moveable) != 0)
        .item("&Resizeable", dav_cmd_resizeable, (flags & gfd_resizeable) != 0)
        .separator()
        .item("&Delete", dav_cmd_delete);
}

// The text part and axis of a graph's element.
BgrTextCode element_text(BgrObjectKind element)
{
    // What is not listed counts as the value axis. Callers therefore have to make sure that the
    // kind is an element at all, which is_element tells.
    switch (element) {
    case BgrObjectKind::title:
        return BgrTextCode::title;
    case BgrObjectKind::series_label:
        return BgrTextCode::series_label;
    case BgrObjectKind::category_label:
        return BgrTextCode::category_label;
    case BgrObjectKind::value_label:
        return BgrTextCode::value_label;
    case BgrObjectKind::legend:
        return BgrTextCode::legend;
    case BgrObjectKind::series_axis:
        return BgrTextCode::series_axis;
    case BgrObjectKind::category_axis:
        return BgrTextCode::category_axis;
    default:
        return BgrTextCode::value_axis;
    }
}

// A label and its axis lead to the same axis. The title and the legend fall under the default, but
// their menu has no Label or Axis item, so the answer is not used to open a dialog from there.
BgrAxisKind element_axis(BgrObjectKind element)
{
    switch (element) {
    case BgrObjectKind::series_label:
    case BgrObjectKind::series_axis:
        return BgrAxisKind::series;
    case BgrObjectKind::category_label:
    case BgrObjectKind::category_axis:
        return BgrAxisKind::category;
    default:
        return BgrAxisKind::value;
    }
}

// Relies on the enumeration keeping the elements together, from the title to the value axis; an
// unrelated kind placed between them would pass as an element.
bool is_element(BgrObjectKind kind)
{
    return kind >= BgrObjectKind::title && kind <= BgrObjectKind::value_axis;
}

// The menu of a graph's title, axis label, legend or axis: its colours, its font, and its axis or label.
Menu element_menu(DavSheet& sheet, const DavDesignObject& object, BgrObjectKind element)
{
    Menu menu;
    BgrDisplayAttributes look;
    // The colours are read from the graph that the surface has built. If there is none, the menu
    // still opens, with the default attributes as the current colours.
    if (BgrGraph* live = gfd_graph_handle(sheet.surface, dav_surface_object(sheet.view, object.id)))
        BGR_GETDISPLAYATTRIBUTES(live, element_text(element), look);
    menu.popup("&Background", colors(sheet, cmd_background_first, static_cast<std::int32_t>(look.background_color)))
        .popup("&Text", colors(sheet, cmd_text_first, static_cast<std::int32_t>(look.text_color)))
        .item("&Font...", cmd_element_font);
    // Depends on the order of the enumeration: the three labels stand together, and the axes begin
    // with the series axis.
    if (element >= BgrObjectKind::series_label && element <= BgrObjectKind::value_label)
        menu.item("&Label...", cmd_element_axis);
    else if (element >= BgrObjectKind::series_axis)
        menu.item("&Axis...", cmd_element_axis);
    if (element == BgrObjectKind::legend) {
        Menu positions;
        // Compares as text, the form in which the attribute is stored. A graph without the
        // attribute shows its legend at the bottom, code 4.
        const std::string text = dav_graph_attribute(object.graph, "legend").value_or("4");
        for (const LegendItem& legend : legend_items)
            positions.item(legend.label, legend.command, text == std::to_string(legend.code));
        menu.popup("&Position", positions);
    }
    return menu;
}

// A placed crosstab's menu, for the part under the click: what does not apply to that part is greyed.
Menu crosstab_menu(DavSheet& sheet, const DavDesignObject& object)
{
    // The part was recorded by track_popup just before. A negative column means that no cell was
    // hit, and the Border submenu then has nothing checked.
    const GfdCrosstabPart part = sheet.crosstab_part;
    const DavCrosstabInfo info = dav_crosstab_info(object, sheet.painter.model.table, part);
    std::int32_t border = object.border;
    // Reads the border of the header or the cell under the click, because a placed crosstab keeps
    // these for each column apart from its own.
    if (const auto column = static_cast<std::size_t>(part.column);
        part.column >= 0 && column < object.crosstab.entries.size()) {
        const DavCrosstabColumn& entry = object.crosstab.entries[column];
        const std::string text =
            dav_attribute(part.area == GfdCrosstabPart::Area::header ? entry.header : entry.cell, "border")
                .value_or("0");
        // Leaves `border` at the crosstab's own value if the attribute is not a number.
        std::from_chars(text.data(), text.data() + text.size(), border);
    }
    constexpr std::pair<std::string_view, int> part_borders[] = {{"&None", cmd_border_none},
        {"&Underline", cmd_border_underline}, {"&Box", cmd_border_box}, {"&Resize", cmd_border_resize},
        {"&Shadow box", cmd_border_shadow}, {"&3D Raised", cmd_border_raised}, {"3D &Lowered", cmd_border_lowered}};
    Menu borders;
    for (const auto& [label, command] : part_borders) {
        const auto code = std::ranges::find(border_codes, command, &std::pair<int, std::int32_t>::first)->second;
        borders.item(label, command, part.column >= 0 && code == border);
    }
    // The border around the crosstab as a whole has commands of its own, so that it is not
    // confused with the border of the part that was clicked. The codes 0, 2 and 3 mean the same as
    // in border_codes.
    Menu whole;
    whole.item("&None", dav_cmd_crosstab_no_border, object.border == 0)
        .item("&Box", dav_cmd_crosstab_box, object.border == 2)
        .item("&Resize", dav_cmd_crosstab_resize, object.border == 3);
    // Menu::item can check an item but not grey it, so the items that may be greyed are appended
    // directly.
    const auto grayed = [](bool off) { return static_cast<unsigned>(off ? MF_GRAYED : 0); };
    Menu menu;
    menu.item("&Change Definition...", dav_cmd_crosstab_define);
    // Summaries need a value column, and are not available when the rows are made of more than one
    // expression.
    AppendMenu(menu.menu, MF_STRING | grayed(!info.value_column || info.row_expressions > 1),
        dav_cmd_crosstab_summaries, "&Summaries...");
    AppendMenu(
        menu.menu, MF_STRING | grayed(!info.value_column && !info.rows_column), dav_cmd_crosstab_header, "&Header...");
    menu.popup("&Border", borders)
        .popup("Cr&osstab Border", whole)
        .popup("&Color", color_pair(sheet, "&Background", cmd_background_first, "&Text", cmd_text_first))
        .item("&Font...", 3086);
    AppendMenu(menu.menu, MF_STRING | grayed(!info.value_column), cmd_format, "Fo&rmat...");
    menu.item("&Name...", cmd_name).item("&Pointer...", 3106).item("&Title", dav_cmd_crosstab_title, info.title_shown);
    menu.separator();
    AppendMenu(
        menu.menu, MF_STRING | grayed(!info.has_summaries), dav_cmd_crosstab_delete_summaries, "&Delete Summaries");
    menu.item("&Delete Crosstab", dav_cmd_delete);
    return menu;
}

// The painter's units, the current one checked.
Menu units_menu(const DavGridformModel& model)
{
    Menu units;
    constexpr std::string_view labels[] = {"1/1000 &centimeter", "1/1000 &inch", "Pi&xels", "&Korvane"};
    // Commands count up while the stored units count down: the first label is units 3 and the last
    // is units 0. dav_appearance_command turns a command back the same way, so both must change
    // together.
    for (int n = 0; n < 4; ++n)
        units.item(labels[n], dav_cmd_units_centimeters + n, model.units == 3 - n);
    return units;
}

// Chooses the menu by kind. A crosstab that fills the whole Gridform gets the general menu, and so
// does a graph that was not hit on one of its elements. `object` is the model's object and
// `surface_object` the same one as the surface numbers it.
Menu object_menu(DavSheet& sheet, const DavDesignObject& object, int surface_object)
{
    if (object.kind == DavObjectKind::Crosstab && !object.crosstab.crosstab_only)
        return crosstab_menu(sheet, object);
    if (object.kind == DavObjectKind::Graph && sheet.graph_element != 0)
        return element_menu(sheet, object, static_cast<BgrObjectKind>(sheet.graph_element));
    Menu menu;
    const bool report = sheet.painter.mode == DavPainterMode::report;
    const bool autosize = (object.flags & dav_height_autosize) != 0;
    switch (object.kind) {
    case DavObjectKind::Column: {
        Menu styles;
        styles.item("&Edit...", dav_command_edit)
            .item("&DropDownListBox...", dav_command_list_box)
            .item("&CheckBox...", dav_command_check_box)
            .item("&RadioButtons...", dav_command_radio_buttons)
            .item("DropDown&Gridform...", dav_command_drop_down_gridform)
            .item("Edit&Mask...", dav_command_edit_mask);
        menu.item("&Name...", cmd_name).popup("&Edit Styles", styles).item("&Format...", cmd_format);
        // A report only shows data, so validation rules are not offered there.
        if (!report)
            menu.item("&Validation...", cmd_validation);
        // A text column may hold the name of a picture file, which it then shows.
        const auto number = static_cast<std::size_t>(object.column.column_number);
        const auto& columns = sheet.painter.model.table.columns;
        // A column number beyond the table counts as not being text, which greys the item instead
        // of reading past the end.
        const bool text_column = number < columns.size() && columns[number].type == 1;
        AppendMenu(menu.menu, MF_STRING | (object.column.bitmap_name ? MF_CHECKED : 0) | (text_column ? 0 : MF_GRAYED),
            cmd_display_as_bitmap, "&Display As Bitmap");
        Menu criteria;
        criteria.item("&Equality Required", cmd_equality_required, object.column.criteria_required)
            .item("&Override Edit", cmd_override_edit, object.column.criteria_override_edit);
        menu.popup("C&riteria", criteria);
        break;
    }
    case DavObjectKind::Compute:
        menu.item("&Expression...", cmd_expression).item("&Format...", cmd_format);
        break;
    case DavObjectKind::Graph: {
        // Reads a graph attribute as a number. The fallback serves both for a missing attribute
        // and for one that cannot be read, since from_chars then leaves the value as it was.
        const auto number = [&](std::string_view name, int fallback) {
            const std::string text = dav_graph_attribute(object.graph, name).value_or(std::to_string(fallback));
            int value = fallback;
            std::from_chars(text.data(), text.data() + text.size(), value);
            return value;
        };
        Menu legend, overlap, spacing;
        for (const auto& [label, command, code] : legend_items)
            legend.item(label, command, number("legend", 4) == code);
        // Offers 0, 25, 50, 75 and 100 percent. A value in between, set elsewhere, leaves all five
        // unchecked.
        for (int n = 0; n < 5; ++n)
            overlap.item(std::to_string(25 * n) + "%", cmd_overlap_first + n, number("overlappercent", 0) == 25 * n);
        for (int n = 0; n < 4; ++n)
            spacing.item(
                std::to_string(50 * (n + 1)) + "%", cmd_spacing_first + n, number("spacing", 100) == 50 * (n + 1));
        const BgrGraphType type = dav_graph_type(object.graph);
        // Relies on the bar and column types standing together in the enumeration; overlap and
        // spacing have no meaning for the other types.
        const bool bars = type >= BgrGraphType::bar && type <= BgrGraphType::stacked_solid_column;
        menu.item("&Graph...", cmd_name)
            .item("&Type...", cmd_graph_type)
            .item("&Data...", cmd_graph_data)
            .popup("&Legend", legend);
        AppendMenu(menu.menu, MF_STRING | (type_is_3d(type) ? 0 : MF_GRAYED), cmd_graph_3d, "&3D View...");
        // The submenu is appended even when it is greyed. That shows the user that it exists, and
        // it also hands the submenu to this menu, so that it is destroyed with it.
        AppendMenu(menu.menu, MF_POPUP | (bars ? 0 : MF_GRAYED), overlap.menu, "&Overlap");
        AppendMenu(menu.menu, MF_POPUP | (bars ? 0 : MF_GRAYED), spacing.menu, "&Spacing");
        // The shade is the colour of a 3D graph's sides.
        Menu graph_colors = color_pair(sheet, "&Background", cmd_background_first, "&Line", cmd_text_first);
        const Menu shade = colors(sheet, cmd_shade_first, number("shadecolor", 0x7F7F7F));
        AppendMenu(graph_colors.menu, MF_POPUP | (type_is_3d(type) ? 0 : MF_GRAYED), shade.menu, "&Shade");
        menu.popup("&Color", graph_colors)
            .popup("&Border", borders(object.border))
            .item("Graph Fra&me", cmd_graph_border, object.border != 0)
            .item("&Size to Display", cmd_size_to_display, (object.flags & dav_size_to_display) != 0);
        // The Graph style's graph is the Gridform, whose units it offers.
        if (dav_style_graph(sheet.painter.model) == &object)
            menu.popup("&Units", units_menu(sheet.painter.model));
        break;
    }
    case DavObjectKind::Blob:
    case DavObjectKind::Picture:
        menu.item("&Properties...", cmd_name).popup("&Border", borders(object.border));
        break;
    default:
        menu.item("&Name...", cmd_name);
        break;
    }
    // The three cases differ in which command range means what. For text the background range is
    // the background; for a shape it is the outline, and the text range is the fill; for a line
    // the text range colours the line itself.
    if (takes_text(object.kind)) {
        menu.popup("&Color", color_pair(sheet, "&Background", cmd_background_first, "&Text", cmd_text_first))
            .popup("&Border", borders(object.border))
            .item("&Autosize Height", cmd_autosize, autosize);
    } else if (is_shape(object.kind)) {
        menu.popup("&Color", color_pair(sheet, "&Line", cmd_background_first, "&Fill", cmd_text_first))
            .popup("&Fill Pattern", patterns(sheet, object.fill))
            .popup("&Line", lines(sheet, object.pen));
    } else if (object.kind == DavObjectKind::Line) {
        menu.popup("&Color", color_pair(sheet, "&Line", cmd_text_first, "&Background", cmd_background_first))
            .popup("&Line", lines(sheet, object.pen));
    }
    if (takes_text(object.kind))
        menu.item("&Font...", 3086);
    menu.item("&Pointer...", 3106);
    // The layer, the moveable flag and the like are the surface's, hence the other id.
    layer_items(sheet, menu, surface_object);
    return menu;
}

// The crosstab that fills a Crosstab-style Gridform.
const DavDesignObject* report_crosstab(const DavGridformModel& model)
{
    // Gives null when no crosstab fills the Gridform. The result is read-only, so a command that
    // changes it looks the object up again through the model.
    const auto found = std::ranges::find_if(model.objects,
        [](const DavDesignObject& o) { return o.kind == DavObjectKind::Crosstab && o.crosstab.crosstab_only; });
    return found == model.objects.end() ? nullptr : &*found;
}

// The band that a band popup was opened on, or the Gridform itself.
Menu band_menu(DavSheet& sheet, int band)
{
    // Band 0 stands for the Gridform itself, here and in set_band_color.
    Menu menu;
    const DavGridformModel& model = sheet.painter.model;
    // Starts from the Gridform's colour, which also stands when the band cannot be found in the
    // model.
    std::int32_t color = model.color;
    const DavBandRef where = dav_model_band(sheet.view, band);
    if (band) {
        if (const DavBand* found = dav_band_of(sheet.painter.model, where))
            color = found->color;
    }
    menu.popup("&Color", colors(sheet, cmd_band_color_first, color)).item("&Pointer...", band ? 3214 : 3208);
    // Only the detail band offers autosize, and the command changes the detail band without asking
    // which one the popup was for.
    if (band && where.kind == DavBandRef::Kind::detail)
        menu.item("&Autosize Height", cmd_band_autosize, model.detail.height_autosize);
    if (!band) {
        menu.popup("&Units", units_menu(model)).separator().item("&Style...", cmd_gridform_style);
        // The settings that fill a Label or Crosstab Gridform.
        if (model.processing == DavProcessing::label)
            menu.item("&Label...", dav_cmd_label);
        if (model.processing == DavProcessing::crosstab) {
            menu.item("&Crosstab...", dav_cmd_crosstab);
            if (const DavDesignObject* crosstab = report_crosstab(model))
                menu.item("&Ignore New Columns", cmd_ignore_new, crosstab->crosstab.ignore_new)
                    .item("Ignore &Data", cmd_ignore_data, crosstab->crosstab.ignore_data);
        }
        // Only these two styles have grid lines to show or hide.
        if (model.processing == DavProcessing::grid || model.processing == DavProcessing::crosstab) {
            Menu lines;
            for (const GridLinesItem& item : grid_lines_items)
                lines.item(item.label, item.command, model.grid_lines == item.setting);
            menu.popup("&Grid Lines", lines);
        }
        menu.item("Select &All", dav_cmd_select_all);
    }
    return menu;
}

// Gathers what the dialogs need. The pointers in it are borrowed from the painter's environment,
// and the connection may be null when the user has not signed on.
DavDialogEnvironment dialog_environment(const DavSheet& sheet)
{
    SysPainterContext* environment = sheet.environment;
    return {sheet.sheet, environment, environment->connection.get(), environment->ob_context.get(),
        sheet.painter.caption()};
}

bool set_border(DavSheet& sheet, std::int32_t code)
{
    // The function given here answers whether it changed the object, so objects of other kinds in
    // a mixed selection are left alone.
    dav_change_selection(sheet, [&](DavDesignObject& object) {
        if (!takes_border(object.kind))
            return false;
        object.border = code;
        // A border to resize by is of no use on an object that cannot be resized, so the flag is
        // set along with it. Choosing another border later does not take the flag away.
        if (code == resize_border)
            object.flags |= dav_resizeable;
        return true;
    });
    // True means that the command was recognised, not that an object was changed. The other
    // handlers here answer the same way.
    return true;
}

bool set_line(DavSheet& sheet, int command)
{
    const auto [style, width] = line_pen(command);
    // The menu speaks of pixels but a pen is stored in the Gridform's units, so the width is
    // converted once for all the selected objects.
    const std::int32_t units = gfd_pixels_to_units_x(sheet.surface, width);
    dav_change_selection(sheet, [&](DavDesignObject& object) {
        if (object.kind != DavObjectKind::Line && !is_shape(object.kind))
            return false;
        // A shape's outline takes the background colour of the bars and a line the text colour, as
        // in their menus.
        const std::int32_t color = dav_bar_color(sheet, is_shape(object.kind));
        // A transparent colour is expressed by the pen style that draws nothing; the colour keeps
        // its transparent bit.
        object.pen = {(color & dav_transparent_bit) ? no_pen : style, units, color};
        return true;
    });
    return true;
}

bool set_pattern(DavSheet& sheet, int command)
{
    const std::int32_t text = dav_bar_color(sheet, false), background = dav_bar_color(sheet, true);
    // The start for a hatch: 3058 gives hatch 2 on the background colour, with the transparent bit
    // removed so that only the colour is left.
    DavFill fill{command - 3056, background & ~dav_transparent_bit};
    // For the solid item the hatch computed above would be -1, so the fill is replaced: solid in
    // the text colour, or hollow when that colour is transparent.
    if (command == cmd_pattern_solid)
        fill = {(text & dav_transparent_bit) ? hollow_hatch : solid_hatch, text};
    // Both colours are given again to the new fill: a hatch is drawn in the line colour, and the fill colour
    // becomes the opaque background between its strokes.
    dav_change_selection(sheet, [&](DavDesignObject& object) {
        if (!is_shape(object.kind))
            return false;
        object.fill = fill;
        dav_take_color(object, background, true);
        dav_take_color(object, text, false);
        return true;
    });
    return true;
}

bool toggle_autosize(DavSheet& sheet)
{
    const DavDesignObject* first = first_selected(sheet);
    if (!first)
        return true;
    // Decided once, before any object changes, because the first object is itself among those
    // changed. A mixed selection thus ends up all on or all off.
    const bool on = (first->flags & dav_height_autosize) == 0;
    dav_change_selection(sheet, [&](DavDesignObject& object) {
        if (!takes_text(object.kind))
            return false;
        object.flags = on ? object.flags | dav_height_autosize : object.flags & ~dav_height_autosize;
        return true;
    });
    return true;
}

// The first selected column's flag decides what every selected column gets.
bool toggle_column_flag(DavSheet& sheet, int command)
{
    const DavDesignObject* first = first_selected(sheet);
    if (!first || first->kind != DavObjectKind::Column)
        return true;
    // Returns a reference, so the same choice serves to read the first column's flag and to set
    // the others. A command that is neither of the two tested means the override flag.
    const auto flag_of = [command](DavDesignObject& object) -> bool& {
        DavColumnPart& column = object.column;
        return command == cmd_display_as_bitmap ? column.bitmap_name
            : command == cmd_equality_required  ? column.criteria_required
                                                : column.criteria_override_edit;
    };
    // first_selected gives a read-only object, and the helper needs one that can be changed, hence
    // the second lookup.
    const bool on = !flag_of(*sheet.painter.model.find(first->id));
    const auto& columns = sheet.painter.model.table.columns;
    dav_change_selection(sheet, [&](DavDesignObject& object) {
        const auto number = static_cast<std::size_t>(object.column.column_number);
        // The kind is tested before the flag is touched. Displaying as a bitmap is further limited
        // to text columns, so a numeric column in the same selection is passed over.
        if (object.kind != DavObjectKind::Column
            || (command == cmd_display_as_bitmap && (number >= columns.size() || columns[number].type != 1)))
            return false;
        flag_of(object) = on;
        return true;
    });
    return true;
}

bool set_band_color(DavSheet& sheet, int command)
{
    const auto color =
        static_cast<std::int32_t>(KVC_GETCOLORMENUITEM(sheet.environment, cmd_band_color_first, command));
    DavGridformModel& model = sheet.painter.model;
    // popup_band was set when the popup opened; 0 means that the colour is for the Gridform.
    if (sheet.popup_band) {
        if (DavBand* band = dav_band_of(model, dav_model_band(sheet.view, sheet.popup_band)))
            band->color = color;
    } else {
        model.color = color;
    }
    // Used up here, so that a later colour command is not applied to a band whose popup is long
    // gone.
    sheet.popup_band = 0;
    // A band is not an object of the selection, so the change is marked and the view refreshed
    // here instead of by dav_change_selection.
    model.modified = true;
    dav_refresh_view(sheet.view);
    return true;
}

// The column commands run on the first selected column.
bool column_command(DavSheet& sheet, int command)
{
    const DavDesignObject* first = first_selected(sheet);
    if (!first || first->kind != DavObjectKind::Column)
        return true;
    DavGridformModel& model = sheet.painter.model;
    // Copied before the dialog runs, because `first` points into a model that the command may
    // change.
    const int id = first->id;
    // Validation has a dialog of its own; the other commands that come here name an edit style and
    // share one function.
    const int changed = command == cmd_validation
        ? dav_column_validation_command(model, id, dialog_environment(sheet))
        : dav_edit_style_command(model, id, command, dialog_environment(sheet));
    if (changed) {
        model.modified = true;
        dav_refresh_view(sheet.view);
    }
    // Returns the keyboard to the surface after the dialog, whether or not something was changed.
    SetFocus(sheet.surface);
    return true;
}

// What graph_name_passes needs, handed through the dialog as an untyped pointer. It holds
// references, so it may be used only while dav_graph_settings_dialog is running.
struct GraphNameCheck {
    const DavGridformModel& model;
    const DavDesignObject& object;
    HWND owner;
    std::string caption;
};

// An empty name, the graph's own, or a valid one that no other object has.
bool graph_name_passes(std::string_view name, void* user_value)
{
    // The pointer must be the GraphNameCheck that the request was given; nothing here can test
    // that.
    const auto& check = *static_cast<const GraphNameCheck*>(user_value);
    // Names are compared in lower case, so a name typed in capitals is still recognised as the
    // graph's own.
    const std::string lower = ascii_lower(name);
    if (lower.empty() || lower == check.object.name || dav_name_is_valid(check.model, lower, true))
        return true;
    MessageBox(
        check.owner, fmt::format("'{}' is not a valid name or is already in use.", name), check.caption, MB_ICONSTOP);
    return false;
}

} // namespace

// The graph engine's definition or 3D dialog on a copy of the graph that the surface paints; what the user
// changed there becomes the object's attributes.
// A change to a copy of the graph that the surface paints; what it changed becomes the object's attributes.
// The edit answers whether to take the change.
int dav_edit_graph(DavSheet& sheet, int surface_object, const std::function<bool(BgrGraph&)>& edit)
{
    DavGridformModel& model = sheet.painter.model;
    const int id = dav_model_object(sheet.view, surface_object);
    const DavDesignObject* object = model.find(id);
    if (!object || object->kind != DavObjectKind::Graph)
        return 0;
    // The attributes alone are not enough to edit: the surface must have built a graph from them,
    // or there is nothing to copy.
    BgrGraph* live = gfd_graph_handle(sheet.surface, surface_object);
    if (!live) {
        MessageBox(sheet.sheet, "The graph could not be built.", sheet.painter.caption(), MB_ICONSTOP);
        return 0;
    }
    // Two copies are taken, one to edit and one to compare with. The graph on the surface is not
    // touched, so leaving without accepting needs nothing undone.
    const BgrGraphPtr before(BGR_COPYGRAPH(live)), working(BGR_COPYGRAPH(live));
    if (!edit(*working))
        return 0;
    // Looked up again, because the edit may have run a dialog and the earlier pointer may no
    // longer hold.
    DavDesignObject* changed = model.find(id);
    if (!changed)
        return 0;
    // Only what differs between the two copies is carried over, so attributes that the user did
    // not touch keep their stored form. The view is not refreshed here; callers do that when they
    // get 1.
    dav_take_graph_changes(before.get(), working.get(), changed->graph);
    changed->modified = model.modified = true;
    return 1;
}

int dav_graph_settings_dialog(DavSheet& sheet, int surface_object, bool three_d)
{
    DavGridformModel& model = sheet.painter.model;
    const int id = dav_model_object(sheet.view, surface_object);
    const DavDesignObject* object = model.find(id);
    if (!object)
        return 0;
    // Holds references to the model and to this object, which serve the name check as long as the
    // dialog is open.
    GraphNameCheck check{model, *object, sheet.sheet, sheet.painter.caption()};
    BgrDialogRequest request;
    request.name = object->name;
    request.environment = sheet.environment;
    request.check_name = graph_name_passes;
    request.user_value = &check;
    request.may_rename = true;
    // The dialog works on the copy that dav_edit_graph supplies, so the request gets its graph
    // only at this point.
    const int changed = dav_edit_graph(sheet, surface_object, [&](BgrGraph& working) {
        request.graph = &working;
        const int answer = three_d ? BGR_GRAPH3DDLG(sheet.sheet, request) : BGR_GRAPHDEFDLG(sheet.sheet, request);
        if (answer == bgr_dialog_failed)
            MessageBox(sheet.sheet, "The graph dialog could not be opened.", sheet.painter.caption(), MB_ICONSTOP);
        // A failure to open counts as not accepted, and the copy is thrown away as if the user had
        // cancelled.
        return answer == bgr_dialog_accepted;
    });
    // Only the definition dialog can rename. The name is applied after the changes were taken, on
    // the object found anew by its id.
    if (changed && !three_d)
        if (DavDesignObject* named = model.find(id))
            dav_name_set(model, *named, request.name);
    return changed;
}

namespace {

// Stores the number as decimal text in every selected graph and passes over other objects.
bool set_graph_attribute(DavSheet& sheet, std::string_view name, int value)
{
    dav_change_selection(sheet, [&](DavDesignObject& object) {
        if (object.kind != DavObjectKind::Graph)
            return false;
        dav_set_graph_attribute(object.graph, name, std::to_string(value));
        return true;
    });
    return true;
}

// The frame of the first selected graph is turned on or off, and every other selected graph follows it.
bool toggle_graph_frame(DavSheet& sheet)
{
    const DavDesignObject* first = first_selected(sheet);
    if (!first || first->kind != DavObjectKind::Graph)
        return true;
    // Any border counts as a frame: a graph with a shadow box, code 1, loses it, and only a graph
    // with none gets the box.
    const std::int32_t border = first->border != 0 ? 0 : graph_box_border;
    dav_change_selection(sheet, [&](DavDesignObject& object) {
        if (object.kind != DavObjectKind::Graph)
            return false;
        object.border = border;
        return true;
    });
    return true;
}

// The first selected graph's dialog; a type chosen there goes to every selected graph.
bool graph_command(
    DavSheet& sheet, const std::function<int(DavGridformModel&, int, const DavDialogEnvironment&)>& dialog)
{
    // Serves both the type and the data dialog, which take the same arguments. The dialog works on
    // the first graph alone.
    const DavDesignObject* first = first_selected(sheet);
    if (!first || first->kind != DavObjectKind::Graph)
        return true;
    DavGridformModel& model = sheet.painter.model;
    const int id = first->id;
    if (dialog(model, id, dialog_environment(sheet))) {
        // Read after the dialog, so it is the type as it now stands. The object is found again by
        // id because the dialog has been at work on the model.
        const std::string type = dav_graph_attribute(model.find(id)->graph, "graphtype").value_or("2");
        dav_change_selection(sheet, [&](DavDesignObject& object) {
            if (object.kind != DavObjectKind::Graph)
                return false;
            // The first graph already has the type, but it is still reported as changed, since the
            // dialog changed it.
            if (object.id != id)
                dav_set_graph_attribute(object.graph, "graphtype", type);
            return true;
        });
    }
    SetFocus(sheet.surface);
    return true;
}

} // namespace

// Returns the model's own band, so the caller can change it in place; the pointer must not be kept
// across changes to the groups. The result is null for a group that does not exist and for a place
// that is no band.
DavBand* dav_band_of(DavGridformModel& model, const DavBandRef& band)
{
    using Kind = DavBandRef::Kind;
    switch (band.kind) {
    case Kind::header:
        return &model.header;
    case Kind::detail:
        return &model.detail;
    case Kind::summary:
        return &model.summary;
    case Kind::footer:
        return &model.footer;
    case Kind::group_header:
    case Kind::group_trailer:
        // Group levels count from 1, so level 1 is entry 0 of group_bands. The first of each pair
        // is the group's header and the second its trailer.
        if (band.level < 1 || band.level > static_cast<int>(model.group_bands.size()))
            return nullptr;
        return band.kind == Kind::group_header ? &model.group_bands[band.level - 1].first
                                               : &model.group_bands[band.level - 1].second;
    default:
        return nullptr;
    }
}

namespace {

// Which element of a graph the last right click hit, as the graph engine's object kind; 0 the graph itself.
int graph_element_at(DavSheet& sheet, int surface_object)
{
    BgrGraph* live = gfd_graph_handle(sheet.surface, surface_object);
    // Without a built graph no element can be told apart, and the popup is then for the graph as a
    // whole.
    if (!live)
        return 0;
    const POINT at = gfd_click_point(sheet.surface);
    const GfdRect place = gfd_get_rect(sheet.surface, surface_object);
    // The engine expects pixels counted from the graph's own corner. The click and the rectangle
    // are both in the surface's units, so the corner is subtracted first and the difference
    // converted.
    const POINT inside{gfd_units_to_pixels_x(sheet.surface, at.x - place.left),
        gfd_units_to_pixels_y(sheet.surface, at.y - place.top)};
    BgrObjectKind kind = BgrObjectKind::none;
    BGR_GETPAINTEROBJECT(live, inside, kind);
    // Hits on parts that have no menu of their own, such as the plot itself, count as the whole
    // graph.
    return is_element(kind) ? static_cast<int>(kind) : 0;
}

// The chosen colour goes to the element's text or background.
bool element_color(DavSheet& sheet, int command, bool background)
{
    // The two ranges start at different commands, and the colour is found by the distance from the
    // start of its own range.
    const int first = background ? cmd_background_first : cmd_text_first;
    const BgrColor color = KVC_GETCOLORMENUITEM(sheet.environment, first, command);
    // Taking the element also clears it, so that the next colour command goes to the selection
    // again.
    const auto element = static_cast<BgrObjectKind>(std::exchange(sheet.graph_element, 0));
    const std::vector<int> selection = gfd_selection(sheet.surface);
    if (selection.size() == 1 && dav_edit_graph(sheet, selection.front(), [&](BgrGraph& graph) {
            BgrDisplayAttributes look;
            // The attributes are read in full before one is replaced, because they are written
            // back as a set and the others must survive.
            BGR_GETDISPLAYATTRIBUTES(&graph, element_text(element), look);
            (background ? look.background_color : look.text_color) = color;
            BGR_SETDISPLAYATTRIBUTES(&graph, element_text(element), look);
            return true;
        }))
        dav_refresh_view(sheet.view);
    return true;
}

// The graph engine's text or axis dialog for the element.
bool element_dialog(DavSheet& sheet, int command)
{
    // Cleared even if no dialog follows, so a stale element cannot catch a later colour command.
    const auto element = static_cast<BgrObjectKind>(std::exchange(sheet.graph_element, 0));
    const std::vector<int> selection = gfd_selection(sheet.surface);
    // The command can also arrive with no element recorded, and 0 is no element; nothing is opened
    // then.
    if (selection.size() != 1 || !is_element(element))
        return true;
    BgrDialogRequest request;
    request.environment = sheet.environment;
    // Both are filled in, though each dialog is for one of them; the command decides which dialog
    // runs.
    request.text = element_text(element);
    request.axis = element_axis(element);
    if (dav_edit_graph(sheet, selection.front(), [&](BgrGraph& graph) {
            request.graph = &graph;
            const int answer = command == cmd_element_axis ? BGR_GRAPHAXDLG(sheet.sheet, request)
                                                           : BGR_GRAPHTEXTDLG(sheet.sheet, request);
            if (answer == bgr_dialog_failed && command == cmd_element_axis)
                MessageBox(sheet.sheet, "The graph dialog could not be opened.", sheet.painter.caption(), MB_ICONSTOP);
            return answer == bgr_dialog_accepted;
        }))
        dav_refresh_view(sheet.view);
    SetFocus(sheet.surface);
    return true;
}

} // namespace

namespace {

// The menu of the selection, of the band clicked or of the Gridform, at a point of the screen. Only a click tells
// which part of a graph or crosstab the menu is for.
void track_popup(DavSheet& sheet, POINT at, bool clicked)
{
    const HWND surface = sheet.surface;
    const std::vector<int> now = gfd_selection(surface);
    const DavDesignObject* object =
        now.empty() ? nullptr : sheet.painter.model.find(dav_model_object(sheet.view, now.front()));
    // Something is selected that the model does not know. Showing the Gridform's menu instead
    // would mislead, so no menu appears.
    if (!now.empty() && !object)
        return;
    // A band is taken only from a click that hit one and only when no object is selected. In the
    // other cases 0 makes the popup, if it is not an object's, the Gridform's.
    sheet.popup_band = object || !sheet.band_clicked || !clicked ? 0 : gfd_clicked_band(surface);
    // The element, like the band and the crosstab part, stays recorded after the menu closes,
    // because the command that needs it arrives later.
    sheet.graph_element =
        clicked && object && object->kind == DavObjectKind::Graph ? graph_element_at(sheet, now.front()) : 0;
    const bool crosstab = object && object->kind == DavObjectKind::Crosstab;
    sheet.crosstab_part =
        crosstab && clicked ? gfd_crosstab_part_at(surface, now.front(), gfd_click_point(surface)) : GfdCrosstabPart{};
    const Menu menu = object ? object_menu(sheet, *object, now.front()) : band_menu(sheet, sheet.popup_band);
    if (crosstab) {
        // Marks the part that the menu is for. UpdateWindow paints the mark at once, so that it is
        // on the screen before the menu opens.
        gfd_crosstab_highlight(surface, now.front(), sheet.crosstab_part);
        UpdateWindow(surface);
    }
    // The popups are put together from shared parts, whose letters give way to those before them.
    make_mnemonics_distinct(menu.menu);
    // Returns when the menu has closed. The choice is not returned here but reaches the sheet's
    // window as a WM_COMMAND message.
    TrackPopupMenu(menu.menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, sheet.sheet);
    // Messages are handled while the menu is open, so the surface may have been destroyed by now.
    if (crosstab && IsWindow(surface))
        gfd_crosstab_highlight(surface, now.front(), {});
    // Frees the submenus too, as each of them was appended to this menu. The pictures in them
    // belong to the sheet and stay.
    DestroyMenu(menu.menu);
    sheet.band_clicked = false;
}

} // namespace

void dav_object_popup(DavSheet& sheet)
{
    const HWND surface = sheet.surface;
    const int clicked = gfd_clicked_object(surface);
    const std::vector<int> selection = gfd_selection(surface);
    // A click on an object outside the selection selects that object alone; a click on one inside
    // it keeps the whole selection, so the menu can act on all of it.
    if (clicked && std::ranges::find(selection, clicked) == selection.end())
        gfd_select(surface, {clicked});
    // The bars, whose colours the menu checks, and the status window show what the menu is for while it is open.
    dav_follow_changed_selection(sheet);
    dav_refresh_status(sheet);
    // The menu opens where the pointer is, and passing true lets it look for the band, element or
    // crosstab part that was hit.
    track_popup(sheet, GetCursorPos(), true);
}

void dav_selection_popup(DavSheet& sheet)
{
    const std::vector<int> selection = gfd_selection(sheet.surface);
    // With no object to place the menu by there is nothing to do; dav_popup_by_keys covers that
    // case before it calls here.
    if (selection.empty())
        return;
    const GfdRect r = gfd_get_rect(sheet.surface, selection.front());
    const POINT scroll = gfd_scroll_position(sheet.surface);
    // Turns the first selected object's rectangle into pixels of the window. The scroll position
    // is subtracted after the conversion because it is already in pixels.
    const RECT place{gfd_units_to_pixels_x(sheet.surface, r.left) - scroll.x,
        gfd_units_to_pixels_y(sheet.surface, r.top) - scroll.y,
        gfd_units_to_pixels_x(sheet.surface, r.right) - scroll.x,
        gfd_units_to_pixels_y(sheet.surface, r.bottom) - scroll.y};
    // No click led here, so the menu is for the whole object even if it is a graph or a placed
    // crosstab.
    track_popup(sheet, shown_popup_point(sheet.surface, place), false);
    SetFocus(sheet.surface);
}

void dav_popup_by_keys(DavSheet& sheet)
{
    if (!gfd_selection(sheet.surface).empty()) {
        dav_selection_popup(sheet);
        return;
    }
    // With no selection and no click, track_popup takes the band as 0 and shows the Gridform's own
    // menu. The empty rectangle means that there is no object to place it by.
    track_popup(sheet, shown_popup_point(sheet.surface, {}), false);
    SetFocus(sheet.surface);
}

void dav_register_popup_strings()
{
    register_module("kvgfp030", popup_strings);
    // The arrays have different lengths and so different types; as spans they can be registered in
    // one loop, all under the same module name.
    for (const std::span<const StringResource> alike_items :
        {std::span<const StringResource>(background_strings), std::span<const StringResource>(text_strings),
            std::span<const StringResource>(band_strings), std::span<const StringResource>(shade_strings),
            std::span<const StringResource>(overlap_strings), std::span<const StringResource>(spacing_strings)})
        register_module("kvgfp030", alike_items);
}

// Carries out one command and tells whether it was an appearance command at all. True is also the
// answer when the selection had nothing to change or a dialog was cancelled.
bool dav_appearance_command(DavSheet& sheet, int command)
{
    if (!sheet.loaded)
        return false;
    // Comes before the general colour tests, which use the same commands: with a graph element
    // recorded, 3121 colours that element's background and not the whole graph's.
    if (sheet.graph_element && command >= cmd_background_first && command < cmd_background_first + color_count)
        return element_color(sheet, command, true);
    if (sheet.graph_element && command >= cmd_text_first && command < cmd_text_first + color_count)
        return element_color(sheet, command, false);
    // Needs no test of the element here; element_dialog does nothing if none is recorded.
    if (command == cmd_element_axis || command == cmd_element_font)
        return element_dialog(sheet, command);
    if (command >= cmd_background_first && command < cmd_background_first + color_count) {
        const auto color =
            static_cast<std::int32_t>(KVC_GETCOLORMENUITEM(sheet.environment, cmd_background_first, command));
        // The bar takes the colour as well, because menus, new pens and new fills read their
        // current colour from there.
        dav_show_bar_color(sheet, color, true);
        dav_apply_color(sheet, color, true);
        return true;
    }
    if (command >= cmd_text_first && command < cmd_text_first + color_count) {
        const auto color = static_cast<std::int32_t>(KVC_GETCOLORMENUITEM(sheet.environment, cmd_text_first, command));
        dav_show_bar_color(sheet, color, false);
        dav_apply_color(sheet, color, false);
        return true;
    }
    if (command >= cmd_band_color_first && command < cmd_band_color_first + color_count)
        return set_band_color(sheet, command);
    if (command >= cmd_line_first && command <= cmd_line_last)
        return set_line(sheet, command);
    if (command >= cmd_pattern_solid && command <= cmd_pattern_last)
        return set_pattern(sheet, command);
    // The border commands are not consecutive, so they are looked up in the table instead of
    // tested as a range.
    for (const auto& [border, code] : border_codes)
        if (command == border)
            return set_border(sheet, code);
    if (command >= dav_cmd_units_centimeters && command <= dav_cmd_units_own) {
        // The last command, the system's own units, gives 0, and the first gives 3, the reverse of
        // the order in the menu.
        dav_set_units(sheet.painter.model, static_cast<std::int16_t>(dav_cmd_units_own - command));
        dav_refresh_view(sheet.view);
        dav_refresh_status(sheet);
        // The whole sheet window is repainted, without erasing, as what it draws around the
        // surface can depend on the units.
        InvalidateRect(sheet.sheet, nullptr, false);
        return true;
    }
    for (const LegendItem& legend : legend_items)
        if (command == legend.command)
            return set_graph_attribute(sheet, "legend", legend.code);
    // Grid lines belong to the model and not to an object, so the change is marked and shown here
    // directly.
    for (const GridLinesItem& item : grid_lines_items)
        if (command == item.command) {
            sheet.painter.model.grid_lines = item.setting;
            sheet.painter.model.modified = true;
            dav_refresh_view(sheet.view);
            return true;
        }
    if (command == cmd_ignore_new || command == cmd_ignore_data) {
        DavGridformModel& model = sheet.painter.model;
        // The lookup gives a read-only object, so the model is asked for it again by id. Without
        // such a crosstab the command does nothing but still counts as handled.
        if (const DavDesignObject* found = report_crosstab(model)) {
            DavCrosstabPart& crosstab = model.find(found->id)->crosstab;
            bool& flag = command == cmd_ignore_new ? crosstab.ignore_new : crosstab.ignore_data;
            flag = !flag;
            model.modified = true;
            dav_refresh_view(sheet.view);
        }
        return true;
    }
    // The distance from the first command gives the step: 3179 is two steps on and sets 50
    // percent.
    if (command >= cmd_overlap_first && command < cmd_overlap_first + 5)
        return set_graph_attribute(sheet, "overlappercent", 25 * (command - cmd_overlap_first));
    // One is added because spacing starts at 50 percent, not at 0: 3182 sets 50, 3183 sets 100 and
    // 3185 sets 200.
    if (command >= cmd_spacing_first && command < cmd_spacing_first + 4)
        return set_graph_attribute(sheet, "spacing", 50 * (command - cmd_spacing_first + 1));
    if (command >= cmd_shade_first && command < cmd_shade_first + color_count)
        return set_graph_attribute(
            sheet, "shadecolor", static_cast<int>(KVC_GETCOLORMENUITEM(sheet.environment, cmd_shade_first, command)));
    if (command == cmd_graph_border)
        return toggle_graph_frame(sheet);
    switch (command) {
    case cmd_size_to_display:
        // Each graph's own flag is reversed, unlike the frame and the autosize, where the first
        // object decides. Graphs that differed before therefore still differ afterwards.
        dav_change_selection(sheet, [](DavDesignObject& object) {
            if (object.kind != DavObjectKind::Graph)
                return false;
            object.flags ^= dav_size_to_display;
            return true;
        });
        return true;
    case cmd_print_specs:
        if (dav_print_specs_dialog(sheet.painter.model, dialog_environment(sheet)))
            dav_refresh_view(sheet.view);
        return true;
    case cmd_graph_3d:
        // The 3D view is edited for a single graph only; with several selected the command passes
        // without a dialog.
        if (const std::vector<int> selection = gfd_selection(sheet.surface);
            selection.size() == 1 && dav_graph_settings_dialog(sheet, selection.front(), true))
            dav_refresh_view(sheet.view);
        SetFocus(sheet.surface);
        return true;
    case cmd_graph_type:
        return graph_command(sheet, dav_graph_type_dialog);
    case cmd_graph_data:
        return graph_command(sheet, dav_graph_data_dialog);
    case dav_cmd_gridform_style:
    case dav_cmd_report_style: {
        // The same dialog serves both kinds of painter and is only told which word to use.
        const std::string_view word = sheet.painter.mode == DavPainterMode::report ? "Report" : "Gridform";
        if (dav_gridform_style_dialog(sheet.painter.model, dialog_environment(sheet), word))
            dav_refresh_view(sheet.view);
        dav_refresh_status(sheet);
        return true;
    }
    case cmd_autosize:
        return toggle_autosize(sheet);
    case cmd_display_as_bitmap:
    case cmd_equality_required:
    case cmd_override_edit:
        return toggle_column_flag(sheet, command);
    case cmd_band_autosize:
        // Acts on the detail band without consulting popup_band, since the menu offers the item
        // for that band alone.
        sheet.painter.model.detail.height_autosize = !sheet.painter.model.detail.height_autosize;
        sheet.painter.model.modified = true;
        dav_refresh_view(sheet.view);
        return true;
    case cmd_validation:
    case dav_command_edit:
    case dav_command_list_box:
    case dav_command_check_box:
    case dav_command_radio_buttons:
    case dav_command_drop_down_gridform:
    case dav_command_edit_mask:
        return column_command(sheet, command);
    // Not an appearance command, so the caller is free to look for another handler.
    default:
        return false;
    }
}

} // namespace kv
