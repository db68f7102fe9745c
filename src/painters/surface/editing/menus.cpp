// The sheet menus of the surface's painters.
//
// The Edit menu holds Align, Space and Size at positions 11 to 13, and the Design menu stands at
// position 3, where the painters look for them.

#include "painters/surface/editing/menus.h"

#include "frame/messages.h"
#include "painters/surface/editing/commands.h"
#include "painters/surface/frame_calls.h"
#include "painters/surface/surface_geometry.h"

#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/kernel/module.h"
#include "platform/user/accelerator.h"
#include "platform/user/menu.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"

#include <fmt/format.h>

namespace kv {
namespace {

constexpr int edit_menu = 1;
constexpr int design_menu = 3;
constexpr int align_submenu = 11;
constexpr int align_placeholder = 5566;
constexpr int space_placeholder = 5572;
constexpr int size_placeholder = 5582;

using Items = std::vector<MenuTemplate>;

Items control_tools()
{
    return {
        {"&Select Control", 1386},
        {},
        {"Command&Button", 1392},
        {"P&ictureButton", 1406},
        {"Static&Text", 1420},
        {"SingleLine&Edit", 1418},
        {"EditMas&k", 1440},
        {"&MultiLineEdit", 1402},
        {"&ListBox", 1400},
        {"CheckBo&x", 1388},
        {"Ra&dioButton", 1408},
        {"Grid&form", 1424},
        {"DropDo&wnListBox", 1390},
        {"&Picture", 1436},
        {"&GroupBox", 1394},
        {"User&Object...", 1426},
        {"G&raph", 1432},
        {},
        {"Re&ctangle", 1410},
        {"Li&ne", 1398},
        {"Ov&al", 1404},
        {"Ro&undRectangle", 1412},
        {"&HScrollBar", 1396},
        {"&VScrollBar", 1422},
    };
}

Items edit_items()
{
    return {
        {"&Script...\tCtrl+S", 1414},
        {},
        {"&Delete\tDel", 1266},
        {"Select &All\tCtrl+A", 5008},
        {"Duplica&te\tCtrl+T", 5007},
        {},
        {"&Bring to Front", 5039},
        {"S&end to Back", 5040},
        {"&Control Style...", 5013},
        {"&Reset Attributes", 5026},
        {},
        {"Al&ign Controls", 0, 0, {{"(none)", align_placeholder}}},
        {"S&pace Controls", 0, 0, {{"(none)", space_placeholder}}},
        {"Si&ze Controls", 0, 0, {{"(none)", size_placeholder}}},
        {},
        {"Control &List...", 5041},
        {"Ta&g List...", 5042},
    };
}

Items options_items()
{
    return {
        {"&Color Bar", 0, 0, {{"Show on &Painter", 5137}, {"Show on &Frame", 5147}, {"&Hide", 5148}}},
        {"&Style Bar", 0, 0, {{"Show on &Painter", 5138}, {"Show on &Frame", 5145}}},
    };
}

Items window_menu()
{
    return {
        {"&File", 0, 0,
            {{"&New", 5003}, {"&Open...", 5002}, {"&Inherit...", 5024}, {"&Close\tCtrl+F4", 5006}, {}, {"&Save", 5004},
                {"Save &As...", 5005}, {}, {"&Print...", 102}, {}, {"&Run\tCtrl+R", 1024}, {"&Debug\tCtrl+D", 1026},
                {"&Vigor Panel\tCtrl+P", 101}, {}, {"Printer Set&up...", 103}, {}, {"E&xit Korvane", 104}}},
        {"&Edit", 0, 0, edit_items()},
        {"&Controls", 0, 0, control_tools()},
        {"&Design", 0, 0,
            {{"Pre&view\tCtrl+Shift+W", 5010}, {}, {"&Window Style...", 5011}, {"Window &Position...", 5012},
                {"&Tab Order", 5014}, {"Show &Invisibles", 5015}, {"&Grid...", 5016}, {"Control &Status", 5070},
                {"&Default to 3D", 5195}, {}, {"User &Events...", 5038}}},
        {"Dec&lare", 0, 0,
            {{"&Global Variables...", 5027}, {"&Shared Variables...", 5028}, {"&Instance Variables...", 5029}, {},
                {"&Window Functions...", 5031}, {"Global E&xternal Functions...", 5032},
                {"&Local External Functions...", 5198}, {"Window S&tructures...", 5034}}},
        {"&Options", 0, 0, options_items()},
    };
}

Items user_object_menu()
{
    return {
        {"&File", 0, 0,
            {{"&New...", 5021}, {"&Open...", 5020}, {"&Inherit...", 5025}, {"&Close\tCtrl+F4", 5006}, {},
                {"&Save", 5022}, {"Save &As...", 5023}, {}, {"&Print...", 5043}, {}, {"&Run\tCtrl+R", 1024},
                {"&Debug\tCtrl+D", 1026}, {"&Vigor Panel\tCtrl+P", 101}, {}, {"Printer Set&up...", 103}, {},
                {"E&xit Korvane", 104}}},
        {"&Edit", 0, 0, edit_items()},
        {"&Controls", 0, 0, control_tools()},
        {"&Design", 0, 0,
            {{"&User Object Style...", 5019}, {}, {"&Tab Order", 5014}, {"Show &Invisibles", 5015}, {"&Grid...", 5016},
                {"Control &Status", 5070}, {"&Default to 3D", 5195}, {}, {"User &Events...", 5038}}},
        {"Dec&lare", 0, 0,
            {{"&Global Variables...", 5027}, {"&Shared Variables...", 5028}, {"&Instance Variables...", 5029}, {},
                {"&User Object Functions...", 5030}, {"Global E&xternal Functions...", 5032},
                {"&Local External Functions...", 5198}, {"User Object S&tructures...", 5033}}},
        {"&Options", 0, 0, options_items()},
    };
}

// A small picture of what the command does to three boxes: the first one is the reference.
HBITMAP arrange_bitmap(int command)
{
    constexpr int width = 40;
    constexpr int height = 20;
    const HDC screen = GetDC({});
    const HDC dc = CreateCompatibleDC(screen);
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    ReleaseDC({}, screen);
    SelectObject(dc, bitmap);
    FillRect(dc, {0, 0, width, height}, GetStockObject(WHITE_BRUSH));
    SelectObject(dc, GetStockObject(BLACK_PEN));
    std::vector<RECT> boxes;
    switch (command) {
    case 5560:
        boxes = {{4, 2, 20, 7}, {4, 8, 14, 12}, {4, 14, 28, 18}};
        break;
    case 5561:
        boxes = {{12, 2, 28, 7}, {15, 8, 25, 12}, {8, 14, 32, 18}};
        break;
    case 5562:
        boxes = {{20, 2, 36, 7}, {26, 8, 36, 12}, {12, 14, 36, 18}};
        break;
    case 5563:
        boxes = {{3, 3, 11, 17}, {15, 3, 23, 11}, {27, 3, 35, 14}};
        break;
    case 5564:
        boxes = {{3, 3, 11, 17}, {15, 6, 23, 14}, {27, 4, 35, 16}};
        break;
    case 5565:
        boxes = {{3, 3, 11, 17}, {15, 9, 23, 17}, {27, 6, 35, 17}};
        break;
    case 5570:
        boxes = {{2, 6, 10, 14}, {16, 6, 24, 14}, {30, 6, 38, 14}};
        break;
    case 5571:
        boxes = {{14, 1, 26, 5}, {14, 8, 26, 12}, {14, 15, 26, 19}};
        break;
    case 5580:
        boxes = {{4, 3, 12, 17}, {16, 3, 24, 17}, {28, 3, 36, 17}};
        break;
    default:
        boxes = {{6, 3, 34, 7}, {6, 8, 34, 12}, {6, 13, 34, 17}};
        break;
    }
    bool first = true;
    for (const RECT& box : boxes) {
        SelectObject(dc, GetStockObject(first ? BLACK_BRUSH : WHITE_BRUSH));
        Rectangle(dc, box);
        first = false;
    }
    DeleteDC(dc);
    return bitmap;
}

// The Edit menu: the second of the bar, or the third while a maximised sheet's system menu comes first.
HMENU edit_menu_of(const KvwsSheet& sheet, HMENU menu)
{
    const bool maximized = sheet.sheet_window && IsZoomed(sheet.sheet_window);
    for (const int position : {edit_menu + (maximized ? 1 : 0), edit_menu, edit_menu + 1}) {
        const HMENU edit = GetSubMenu(menu, position);
        const int first = GetMenuItemID(edit, 0);
        if (edit && (first == 1414 || first == 1416))
            return edit;
    }
    return {};
}

void fill_bitmap_submenu(KvwsSheet& sheet, HMENU submenu, std::initializer_list<int> commands, int placeholder)
{
    if (!submenu)
        return;
    bool first = true;
    const bool separate_each = commands.size() > 2;
    std::size_t index = 0;
    for (const int command : commands) {
        if (!first && (separate_each || index == 1))
            AppendMenu(submenu, MF_SEPARATOR);
        const HBITMAP picture = arrange_bitmap(command);
        sheet.edit.menu_bitmaps.push_back(picture);
        AppendMenu(submenu, MF_BITMAP, command, picture);
        first = false;
        ++index;
    }
    DeleteMenu(submenu, placeholder, MF_BYCOMMAND);
}

void enable(HMENU menu, int command, bool on)
{
    EnableMenuItem(menu, command, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED));
}

// The letter keys are characters: Ctrl+I arrives as character 9, as Tab does, which is why the text
// style commands look at the Tab key's state.
constexpr std::uint16_t control_key(char letter)
{
    return static_cast<std::uint16_t>(letter - 'A' + 1);
}

std::vector<ACCEL> sheet_keys(KvwsPainterKind kind)
{
    std::vector<ACCEL> keys{{0, control_key('A'), kvws_cmd_select_all}, {0, control_key('B'), kvws_cmd_bold},
        {0, control_key('E'), kvws_cmd_focus_text_box}, {0, control_key('F'), kvws_cmd_focus_face_box},
        {0, control_key('G'), kvws_cmd_align_right_text}, {0, control_key('I'), kvws_cmd_italic},
        {0, control_key('L'), kvws_cmd_align_left_text}, {0, control_key('N'), kvws_cmd_align_center_text},
        {0, control_key('O'), kvws_cmd_focus_surface}, {0, control_key('U'), kvws_cmd_underline},
        {0, control_key('Z'), kvws_cmd_focus_size_box}, {0, control_key('S'), kvws_cmd_script},
        {0, control_key('T'), kvws_cmd_duplicate}};
    if (kind == KvwsPainterKind::Window)
        keys.push_back({FVIRTKEY | FCONTROL | FSHIFT, 'W', kvws_cmd_preview});
    return keys;
}

void enable_all(HMENU menu, bool on)
{
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        EnableMenuItem(menu, i, MF_BYPOSITION | (on ? MF_ENABLED : MF_GRAYED));
        if (const HMENU sub = GetSubMenu(menu, i))
            enable_all(sub, on);
    }
}

} // namespace

namespace {

// What the status line says of each item of the sheets' menus, under the item's command.
constexpr StringResource menu_strings[] = {{5003, "Start a new window"}, {5002, "Open a window of the library"},
    {5024, "Start a window inherited from another"}, {5006, "Close painter"}, {5004, "Save the window"},
    {5005, "Save the window under another name"}, {102, "Print the window's definition"},
    {5021, "Start a new user object"}, {5020, "Open a user object of the library"},
    {5025, "Start a user object inherited from another"}, {5022, "Save the user object"},
    {5023, "Save the user object under another name"}, {5043, "Print the user object's definition"},
    {1414, "Edit the scripts of the selection"}, {1416, "Edit the scripts of the selection"},
    {1266, "Delete the selected controls"}, {5008, "Select every control"},
    {5007, "Place a copy of the selected controls"}, {5039, "Bring the selection in front of the other controls"},
    {5040, "Send the selection behind the other controls"}, {5013, "Change the selected control's style"},
    {5026, "Give the selection its ancestor's attributes again"}, {5041, "List the controls to select them"},
    {5042, "Give the selection a tag"}, {1386, "Select controls"}, {1392, "Place a command button"},
    {1406, "Place a picture button"}, {1420, "Place a static text"}, {1418, "Place a single line edit"},
    {1440, "Place an edit mask"}, {1402, "Place a multi-line edit"}, {1400, "Place a list box"},
    {1388, "Place a check box"}, {1408, "Place a radio button"}, {1424, "Place a Gridform"},
    {1390, "Place a drop-down list box"}, {1436, "Place a picture"}, {1394, "Place a group box"},
    {1426, "Place a user object"}, {1432, "Place a graph"}, {1410, "Place a rectangle"}, {1398, "Place a line"},
    {1404, "Place an oval"}, {1412, "Place a round rectangle"}, {1396, "Place a horizontal scroll bar"},
    {1422, "Place a vertical scroll bar"}, {5010, "Show the window as it runs"},
    {5011, "Change the window's type and look"}, {5012, "Set where the window opens and its size"},
    {5019, "Change the user object's look"}, {5014, "Set the order in which Tab moves between the controls"},
    {5015, "Show the controls that are not visible"}, {5016, "Set the alignment grid"},
    {5070, "Show the place and size of the selection"}, {5195, "Give new controls a 3D look"},
    {5038, "Declare the user events"}, {5027, "Declare the global variables"}, {5028, "Declare the shared variables"},
    {5029, "Declare the instance variables"}, {5031, "Declare the window's functions"},
    {5030, "Declare the user object's functions"}, {5032, "Declare the global external functions"},
    {5198, "Declare the local external functions"}, {5034, "Declare the window's structures"},
    {5033, "Declare the user object's structures"}, {5137, "Show the colour bar in the painter"},
    {5147, "Show the colour bar on the frame"}, {5148, "Hide the colour bar"},
    {5138, "Show the style bar in the painter"}, {5145, "Show the style bar on the frame"},
    {5560, "Align the left edges to the first selected"}, {5561, "Align the centers across to the first selected"},
    {5562, "Align the right edges to the first selected"}, {5563, "Align the top edges to the first selected"},
    {5564, "Align the centers down to the first selected"}, {5565, "Align the bottom edges to the first selected"},
    {5570, "Space the selected controls evenly across"}, {5571, "Space the selected controls evenly down"},
    {5580, "Give the selected controls the height of the first"},
    {5581, "Give the selected controls the width of the first"},
    // The items that open submenus, under the first item of each, pictures or the word that stands for them.
    {sys_submenu_string + 5560, "Align the selected controls"},
    {sys_submenu_string + align_placeholder, "Align the selected controls"},
    {sys_submenu_string + 5570, "Space the selected controls evenly"},
    {sys_submenu_string + space_placeholder, "Space the selected controls evenly"},
    {sys_submenu_string + 5580, "Give the selected controls the same size"},
    {sys_submenu_string + size_placeholder, "Give the selected controls the same size"},
    {sys_submenu_string + 5137, "Show or hide the colour bar"},
    {sys_submenu_string + 5138, "Show or hide the style bar"}};

} // namespace

void kvws_register_sheet_menus(HINSTANCE module)
{
    register_module("kvctl030", menu_strings);
    add_resource(module, kvws_window_menu, window_menu());
    add_resource(module, kvws_user_object_menu, user_object_menu());
    add_resource(module, kvws_window_keys, sheet_keys(KvwsPainterKind::Window));
    add_resource(module, kvws_user_object_keys, sheet_keys(KvwsPainterKind::UserObject));
}

void kvws_build_menu_bitmaps(KvwsSheet& sheet, HMENU menu)
{
    if (!menu)
        return;
    const HMENU edit = edit_menu_of(sheet, menu);
    fill_bitmap_submenu(
        sheet, GetSubMenu(edit, align_submenu), {5560, 5561, 5562, 5563, 5564, 5565}, align_placeholder);
    fill_bitmap_submenu(sheet, GetSubMenu(edit, align_submenu + 1), {5570, 5571}, space_placeholder);
    fill_bitmap_submenu(sheet, GetSubMenu(edit, align_submenu + 2), {5580, 5581}, size_placeholder);
}

void kvws_free_menu_bitmaps(KvwsSheet& sheet)
{
    for (const HBITMAP picture : sheet.edit.menu_bitmaps)
        DeleteObject(picture);
    sheet.edit.menu_bitmaps.clear();
}

void kvws_init_menu(KvwsSheet& sheet, HMENU menu)
{
    if (!menu)
        return;
    if (sheet.preview) {
        for (const int command : {5011, 5012, 5013, 5014, 5015, 5016})
            enable(menu, command, false);
        return;
    }
    if (sheet.tab_order_mode)
        return;
    const HMENU edit = edit_menu_of(sheet, menu);
    // The pictures go in the first time the menu opens, when the frame has merged it into its bar.
    if (GetMenuState(GetSubMenu(edit, align_submenu), align_placeholder, MF_BYCOMMAND) != -1)
        kvws_build_menu_bitmaps(sheet, menu);
    const bool frozen = kvws_is_frozen(sheet);
    const std::size_t selected = sheet.selection.size();
    const unsigned two = (selected >= 2 && !frozen) ? MF_ENABLED : MF_GRAYED;
    const unsigned three = (selected >= 3 && !frozen) ? MF_ENABLED : MF_GRAYED;
    EnableMenuItem(edit, align_submenu, MF_BYPOSITION | two);
    EnableMenuItem(edit, align_submenu + 1, MF_BYPOSITION | three);
    EnableMenuItem(edit, align_submenu + 2, MF_BYPOSITION | two);
    enable(menu, 5038, true);

    const bool empty_handed = selected == 0 || frozen;
    for (const int command : {5039, 1266, 5007, 5040, 5013})
        enable(menu, command, !empty_handed);
    if (!empty_handed) {
        const bool any_window =
            std::ranges::any_of(sheet.selection, [](const KvwsControl* c) { return !kvws_is_drawn(*c); });
        const bool all_inherited =
            std::ranges::all_of(sheet.selection, [](const KvwsControl* c) { return kvws_is_inherited(*c); });
        enable(menu, 5038, any_window);
        for (const int command : {5039, 1266, 5040})
            enable(menu, command, !all_inherited);
    }

    const bool inherited_object = sheet.main_object.is_inherited();
    const bool user_control = std::ranges::any_of(sheet.selection, [](const KvwsControl* c) {
        return c->system_class() == class_user_object || c->is(kvws_user_class) || kvws_is_inherited(*c);
    });
    bool reset = user_control;
    if (inherited_object)
        reset = !sheet.main_object.has(kvws_object_non_visual) && (selected == 0 || user_control);
    enable(menu, 5026, reset);

    const bool no_controls = sheet.controls.empty() || frozen;
    for (const int command : {5041, 5042, 5008})
        enable(menu, command, !no_controls);
    const bool invisibles_checked = GetMenuState(menu, 5015, MF_BYCOMMAND) & MF_CHECKED;
    if (!invisibles_checked) {
        const bool all_visible =
            std::ranges::all_of(sheet.controls, [](const auto& c) { return c->has(kvws_visible); });
        enable(menu, 5015, !all_visible);
    }
    const int print = sheet.is_user_object_sheet() ? 5043 : 102;
    enable(menu, print, !sheet.main_object.entry_name.empty() || sheet.modified);
    enable(menu, 5014, !frozen);
    enable(menu, 5016, !frozen);
    if (sheet.is_user_object_sheet()) {
        for (const int tool : {1420, 1388, 1408, 1418, 1390, 1424, 1410, 1404, 1426, 1396, 1406, 1386, 1392, 1432, 1394,
                 1440, 1402, 1400, 1436, 1398, 1412, 1422})
            enable(menu, tool, !frozen);
    }
}

int kvws_set_script_command(KvwsSheet& sheet, bool has_scripts)
{
    const int wanted = has_scripts ? 1416 : 1414;
    if (wanted == sheet.script_command)
        return wanted;
    kvws_replace_toolbar_command(sheet, sheet.script_command, wanted);
    if (const HMENU menu = kvws_sheet_menu(sheet)) {
        const std::string text = GetMenuString(menu, sheet.script_command, MF_BYCOMMAND);
        ModifyMenu(menu, sheet.script_command, MF_BYCOMMAND | MF_STRING, wanted, text);
    }
    sheet.script_command = wanted;
    return wanted;
}

void kvws_set_sheet_title(KvwsSheet& sheet, std::string_view name, std::string_view ancestor)
{
    const std::string shown = name.empty() ? std::string("(Untitled)") : std::string(name);
    std::string object = shown;
    if (!ancestor.empty() && sheet.kind != KvwsPainterKind::Form)
        object = fmt::format("{} inherited from {}", shown, ancestor);
    const std::string_view format = sheet.kind == KvwsPainterKind::UserObject ? "User Object - {}"
        : sheet.kind == KvwsPainterKind::Form                                 ? "Form - {}"
                                                                              : "Window - {}";
    const std::string title = fmt::format(fmt::runtime(format), object);
    if (sheet.sheet_window && GetWindowText(sheet.sheet_window) != title)
        SetWindowText(sheet.sheet_window, title);
}

void kvws_check_popup_item(KvwsSheet& sheet, int command, bool on)
{
    if (sheet.edit.popup_menu)
        CheckMenuItem(sheet.edit.popup_menu, command, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
}

void kvws_menus_for_tab_order(KvwsSheet& sheet, bool entering)
{
    const HMENU menu = kvws_sheet_menu(sheet);
    if (menu) {
        enable_all(menu, !entering);
        if (entering) {
            const bool maximized = sheet.sheet_window && IsZoomed(sheet.sheet_window);
            const int design = design_menu + (maximized ? 1 : 0);
            EnableMenuItem(menu, design, MF_BYPOSITION | MF_ENABLED);
            enable(menu, 5014, true);
            enable(menu, 5015, true);
        }
        CheckMenuItem(menu, 5014, MF_BYCOMMAND | (entering ? MF_CHECKED : MF_UNCHECKED));
        if (sheet.sheet_window)
            DrawMenuBar(GetParent(GetParent(sheet.sheet_window)));
    }
    for (const HWND window : {sheet.toolbar, sheet.text_box, sheet.face_box, sheet.size_box, sheet.color_bar,
             sheet.frame_style_controls[0], sheet.frame_style_controls[1], sheet.frame_style_controls[2]}) {
        if (window)
            EnableWindow(window, !entering);
    }
}

namespace {

// Takes the bar into its new place, unchecking the items of the others, and makes room on the sheet
// when the bar comes onto the painter or leaves it.
void move_bar(
    KvwsSheet& sheet, bool colour, KvwsBarPlacement place, std::initializer_list<int> unchecked, auto tell_frame)
{
    if (const HMENU menu = kvws_sheet_menu(sheet)) {
        for (const int other : unchecked)
            CheckMenuItem(menu, other, MF_BYCOMMAND | MF_UNCHECKED);
    }
    KvwsBarPlacement& placement = colour ? sheet.color_bar_placement : sheet.style_bar_placement;
    const bool moved_on_or_off_painter =
        (placement == KvwsBarPlacement::Painter) != (place == KvwsBarPlacement::Painter);
    placement = place;
    tell_frame();
    if (moved_on_or_off_painter && sheet.main_window) {
        const RECT client = GetClientRect(sheet.main_window);
        SendMessage(sheet.main_window, WM_SIZE, 0, MAKELONG(client.width(), client.height()));
    }
}

} // namespace

namespace {

// The Options menu's items that place the two bars, each with the items it unchecks.
struct Placement {
    int command;
    bool colour;
    KvwsBarPlacement place;
    int frame_value;
    std::initializer_list<int> unchecked;
};
const Placement placements[] = {
    {5137, true, KvwsBarPlacement::Painter, 0, {5147, 5148}},
    {5147, true, KvwsBarPlacement::Frame, 1, {5148, 5137}},
    {5148, true, KvwsBarPlacement::Hidden, -1, {5147, 5137}},
    {5138, false, KvwsBarPlacement::Painter, 0, {5145}},
    {5145, false, KvwsBarPlacement::Frame, 1, {5138}},
};

} // namespace

void kvws_check_toolbar_placements(const KvwsSheet& sheet)
{
    const HMENU menu = kvws_sheet_menu(sheet);
    if (!menu)
        return;
    for (const Placement& item : placements) {
        const KvwsBarPlacement now = item.colour ? sheet.color_bar_placement : sheet.style_bar_placement;
        CheckMenuItem(menu, item.command, MF_BYCOMMAND | (now == item.place ? MF_CHECKED : MF_UNCHECKED));
    }
}

void kvws_set_toolbar_placement(KvwsSheet& sheet, int command)
{
    const HMENU menu = kvws_sheet_menu(sheet);
    if (menu && (GetMenuState(menu, command, MF_BYCOMMAND) & MF_CHECKED))
        return;
    const auto found = std::ranges::find(placements, command, &Placement::command);
    if (found == std::end(placements))
        return;
    if (menu)
        CheckMenuItem(menu, command, MF_BYCOMMAND | MF_CHECKED);
    move_bar(sheet, found->colour, found->place, found->unchecked, [&] {
        sheet.toolbar_move_busy = true;
        kvws_tell_frame_placement(sheet, found->colour, found->frame_value);
        sheet.toolbar_move_busy = false;
    });
}

void kvws_hide_style_bar(KvwsSheet& sheet)
{
    move_bar(sheet, false, KvwsBarPlacement::Hidden, {5138, 5145}, [] {});
}

} // namespace kv
