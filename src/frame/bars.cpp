// The frame's bars, groups of the runtime's MDI toolbar: the painter bar, the painter toolbar that
// each active sheet fills (message 1054), the drawing tools beside it, the text-style bar and the
// colour bar. A bar's button sends its command to the frame, which passes a painter's on to the
// active sheet. A tool of the painter toolbar stays down once chosen, until the sheet releases it
// (SYS_RESET_TOOLBAR) or another is chosen, on either of the sheet's two bars; Select Control is the absence of a
// tool, and brings up at once whatever is down.
#include "frame/frame_state.h"
#include "frame/messages.h"
#include "frame/registry.h"
#include "frame/services.h"
#include "frame/sheets.h"

#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/kernel/module.h"
#include "platform/user/window.h"
#include "rtfunc/toolbars/stock_pictures.h"
#include "rtfunc/toolbars/toolbar.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace kv {
namespace {

constexpr int painter_bar_class = 1;
constexpr int painter_tools_class = 2;
constexpr int drawing_tools_class = 3;
constexpr int style_bar_class = 4;
constexpr int color_bar_class = 5;

constexpr int style_text_width = 150;
constexpr int style_face_width = 140;
constexpr int style_size_width = 48;
constexpr int combo_drop_height = 200;
constexpr int style_height = 22;
constexpr int color_bar_width = 460; // the sample and 26 swatches
constexpr int color_bar_height = 22;

struct StyleButton {
    int id;
    std::string_view picture;
    std::string_view label;
    std::string_view help;
};

constexpr StyleButton style_buttons[] = {
    {sys_style_bold, "Bold!", "Bold", "Make the text of the selection bold"},
    {sys_style_italic, "Italic!", "Italic", "Make the text of the selection italic"},
    {sys_style_underline, "Underline!", "Underline", "Underline the text of the selection"},
    {sys_style_left, "Left!", "Left", "Align the text of the selection left"},
    {sys_style_center, "Center!", "Center", "Center the text of the selection"},
    {sys_style_right, "Right!", "Right", "Align the text of the selection right"},
};

// The stock pictures of the painters' tools, by command; a command not here has the runtime's picture
// for its number (sys_tool_picture).
constexpr std::pair<int, std::string_view> tool_pictures[] = {{1024, "Run!"}, {1026, "Debug!"}, {1258, "Undo!"},
    {1260, "Cut!"}, {1262, "Copy!"}, {1264, "Paste!"}, {1266, "Clear!"}, {1268, "SelectAll!"}, {1270, "Comment!"},
    {1272, "Uncomment!"}, {1274, "PasteSQL!"}, {1276, "PasteStatement!"}, {1278, "Browse!"}, {1290, "ExecuteSQL!"},
    {1292, "Start!"}, {1294, "Step!"}, {1296, "Continue!"}, {1298, "SelectScript!"}, {1300, "EditStops!"},
    {1302, "ShowWatch!"}, {1304, "AddWatch!"}, {1306, "DeleteWatch!"}, {1308, "ShowVariables!"},
    {1316, "EditFuncDeclare!"}, {1386, "Arrow!"}, {1388, "CheckBox!"}, {1390, "DropDownListBox!"},
    {1392, "CommandButton!"}, {1394, "GroupBox!"}, {1396, "HScrollBar!"}, {1398, "Line!"}, {1400, "ListBox!"},
    {1402, "MultiLineEdit!"}, {1404, "Oval!"}, {1406, "PictureButton!"}, {1408, "RadioButton!"}, {1410, "Rectangle!"},
    {1412, "RoundRectangle!"}, {1414, "ScriptNo!"}, {1416, "ScriptYes!"}, {1418, "SingleLineEdit!"},
    {1420, "StaticText!"}, {1422, "VScrollBar!"}, {1424, "Gridform!"}, {1426, "UserObject!"}, {1432, "Graph!"},
    {1436, "Picture!"}, {1440, "EditMask!"}, {1738, "Compute!"}, {1740, "CrossTab!"}, {1742, "PlaceColumn!"},
    {1744, "ComputeSum!"}, {1748, "ComputePage!"}, {1750, "ComputeToday!"}, {1752, "FormatDollar!"},
    {1754, "FormatPercent!"}, {1546, "Insert!"}, {1548, "Next!"}, {1550, "Prior!"}, {1552, "Move!"},
    {1610, "CreateLibrary!"}, {1612, "Browse!"}, {1614, "Export!"}, {1616, "Import!"}, {1618, "Move!"},
    {1620, "Regenerate!"}, {1622, "CheckIn!"}, {1624, "CheckOut!"}, {1626, "CheckStatus!"}, {1628, "RegistrationDir!"},
    {1674, "SelectTable!"}, {1676, "CreateTable!"}, {1678, "CreateIndex!"}, {1680, "ViewPainter!"},
    {1682, "DataManip!"}, {1684, "DBAdmin!"}, {1686, "ArrangeTables!"}, {1994, "Retrieve!"}, {1996, "Update!"},
    {1998, "RetrieveCancel!"}, {2000, "VCRFirst!"}, {2002, "VCRNext!"}, {2004, "VCRPrior!"}, {2006, "VCRLast!"},
    {2008, "DesignMode!"}, {2122, "Tables!"}, {2124, "PlaceColumn!"}, {2126, "Compute!"}, {2128, "Join!"},
    {2130, "Where!"}, {2132, "Group!"}, {2134, "Having!"}, {2136, "Sort!"}, {2138, "DesignMode!"},
    {2140, "DeclareVariable!"}, {2142, "SetVariable!"}, {2144, "Cursor!"}, {2146, "ScriptYes!"}, {2148, "DBAdmin!"},
    {2150, "Cursor!"}, {2152, "SelectReturn!"}, {2154, "ViewPainter!"}, {2156, "InsertReturn!"}, {2160, "Parameter!"},
    {2162, "UpdateReturn!"}, {2164, "NestedReturn!"}, {2166, "UnionReturn!"}, {2168, "UpdateReturn!"},
    {2170, "DeclareProcedure!"}, {2172, "SingletonReturn!"}, {2174, "Database!"}, {1746, "DataManip!"},
    {2282, "ApplicationIcon!"}, {2284, "LibraryList!"}, {2286, "DefaultFonts!"}, {2288, "CreateRuntime!"}};

// Where each bar was left, kept in the profile as "side left top width height", the last four those
// of its floating window.
struct BarKey {
    int group_class;
    std::string_view key;
};

constexpr BarKey bar_keys[] = {{painter_bar_class, "PainterBarPlace"}, {painter_tools_class, "PainterToolbarPlace"},
    {drawing_tools_class, "DrawingToolbarPlace"}, {style_bar_class, "StyleBarPlace"},
    {color_bar_class, "ColorBarPlace"}};

std::string_view place_key(int group_class)
{
    const auto found = std::ranges::find(bar_keys, group_class, &BarKey::group_class);
    return found == std::end(bar_keys) ? std::string_view() : found->key;
}

void stored_place(const SysPainterContext& context, int group_class, unsigned flags, FnToolGroupDesc& description)
{
    const std::string stored = sys_profile_string(&context, "kv", place_key(group_class));
    int side = 0, left = 0, top = 0, width = 0, height = 0;
    if (std::sscanf(stored.c_str(), "%d %d %d %d %d", &side, &left, &top, &width, &height) != 5)
        return;
    const auto alignment = static_cast<FnToolAlignment>(side);
    const bool horizontal = alignment == FnToolAlignment::DockTop || alignment == FnToolAlignment::DockBottom;
    if (side < 0 || side > static_cast<int>(FnToolAlignment::Floating)
        || ((flags & tool_group_has_control) && !horizontal))
        return;
    description.alignment = alignment;
    if (alignment != FnToolAlignment::Floating || width <= 0 || height <= 0)
        return;
    // A bar left floating in a larger frame, or on a larger screen, is brought back into the frame.
    const RECT room = GetClientRect(context.frame);
    left = std::clamp(left, 0, std::max(room.right - width, 0));
    top = std::clamp(top, 0, std::max(room.bottom - height, 0));
    description.floating_rect = {left, top, left + width, top + height};
}

void store_place(const SysPainterContext& context, FnToolbar& toolbar, int group)
{
    const FnToolGroupDesc place = FN_TOOLGROUPINFO(toolbar, group);
    const std::string_view key = place_key(place.group_class);
    if (key.empty())
        return;
    const RECT& floating = place.floating_rect;
    SYS_PROFILE_SET_STRING(&context, "kv", key,
        sys_format_text("%d %d %d %d %d",
            {static_cast<int>(place.alignment), floating.left, floating.top, floating.width(), floating.height()}));
}

int make_group(const SysPainterContext& context, FnToolbar& toolbar, int group_class, std::string_view name,
    unsigned flags, bool visible)
{
    FnToolGroupDesc description{.group_class = group_class,
        .visible = visible,
        .alignment = FnToolAlignment::DockTop,
        .docked_alignment = FnToolAlignment::DockTop,
        .name = std::string(name),
        .flags = flags};
    stored_place(context, group_class, flags, description);
    return FN_TOOLGROUPCREATE(toolbar, description);
}

void fill_painter_bar(FnToolbar& toolbar, const SysFrameRecord& frame)
{
    for (const SysBarItem& item : frame.bar_items) {
        if (item.command == sys_bar_gap) {
            FN_TOOLITEMADDBITMAP(toolbar, frame.painter_bar, tool_space, "");
            continue;
        }
        FnToolItem* button = FN_TOOLITEMADDBITMAP(
            toolbar, frame.painter_bar, item.command, sys_bar_item_label(item), sys_bar_item_picture(item));
        if (button && item.is_custom())
            button->disabled = !frame.custom_buttons_enabled;
    }
}

void fill_style_bar(FnToolbar& toolbar, int group)
{
    FN_TOOLITEMADDCONTROL(toolbar, group,
        {"edit", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, {style_text_width, style_height}, sys_style_text});
    FN_TOOLITEMADDCONTROL(toolbar, group,
        {"combobox", WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWN | CBS_SORT,
            {style_face_width, combo_drop_height}, sys_style_face});
    FN_TOOLITEMADDCONTROL(toolbar, group,
        {"combobox", WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWN, {style_size_width, combo_drop_height},
            sys_style_size});
    for (const StyleButton& button : style_buttons)
        FN_TOOLITEMADDBITMAP(toolbar, group, button.id, button.label, button.picture);
}

// A placement kept in the profile, as its number.
SysBarPlacement stored_placement(std::string_view key)
{
    const int stored = SYS_PROFILE_GET_INT(nullptr, "kv", key, static_cast<int>(SysBarPlacement::Frame));
    return stored < -1 || stored > 1 ? SysBarPlacement::Frame : static_cast<SysBarPlacement>(stored);
}

void show_placed(FnToolbar& toolbar, int group, SysBarPlacement placement)
{
    FN_TOOLGROUPSHOW(toolbar, group, placement == SysBarPlacement::Frame, false);
}

std::shared_ptr<SysFrameRecord> frame_of(SysPainterContext& context)
{
    return context.toolbar ? sys_frame_record(context) : nullptr;
}

// A sheet that asks for the text style bar or the colour bar works with it: from now on the bar is
// shown, where it is placed, while that sheet is active.
void note_bar_user(SysPainterContext& context, HWND window, bool style_bar)
{
    const HWND sheet = sys_sheet_of(window);
    const auto record = sys_sheet_record(sheet);
    if (!record)
        return;
    bool& uses = style_bar ? record->uses_style_bar : record->uses_color_bar;
    if (uses)
        return;
    uses = true;
    const auto frame = frame_of(context);
    if (frame && sheet == sys_active_sheet(context)) {
        sys_show_bars(context, *frame);
        FN_TOOLBARSIZE(*context.toolbar, tool_size_redraw);
    }
}

// Showing a bar appends it to the bars docked on its side, so bars that come back when a sheet is
// activated would line up in the order they happened to come back. The frame's bars keep one order
// instead: the painter bar, the text style and colour bars, then the active sheet's tools. When the
// docked bars stand otherwise, those from the first one out of place on are taken off and docked again
// in that order. Floating bars have windows of their own and stay as they are.
void keep_bar_order(FnToolbar& toolbar, const SysFrameRecord& frame)
{
    const int order[] = {frame.painter_bar, frame.style_bar, frame.color_bar, frame.painter_tools, frame.drawing_tools};
    std::vector<FnToolGroupRef> wanted;
    for (const int id : order) {
        const auto group = std::ranges::find(toolbar.groups, id, &FnToolGroup::id);
        if (group != toolbar.groups.end() && (*group)->visible && (*group)->window && !(*group)->floats())
            wanted.push_back(*group);
    }
    std::vector<FnToolGroupRef> standing = toolbar.stacked;
    std::erase_if(
        standing, [&](const FnToolGroupRef& group) { return std::ranges::find(wanted, group) == wanted.end(); });
    const auto first_out_of_place = std::ranges::mismatch(standing, wanted).in2;
    if (first_out_of_place == wanted.end())
        return;
    const std::vector<FnToolGroupRef> again(first_out_of_place, wanted.end());
    for (const FnToolGroupRef& group : again)
        FN_TOOLGROUPSHOW(toolbar, group->id, false, false);
    for (const FnToolGroupRef& group : again)
        FN_TOOLGROUPSHOW(toolbar, group->id, true, false);
}

} // namespace

std::string_view sys_tool_picture(int command)
{
    const auto found = std::ranges::find(tool_pictures, command, &std::pair<int, std::string_view>::first);
    return found == std::end(tool_pictures) ? fn_command_picture_name(command) : found->second;
}

void sys_create_bars(SysPainterContext& context, SysFrameRecord& frame)
{
    FnToolbar& toolbar = *context.toolbar;
    FN_TOOLBARSETFLAGS(toolbar, toolbar_customizable);
    frame.bar_items = sys_stored_bar_items(context);
    frame.painter_bar = make_group(context, toolbar, painter_bar_class, "Painter Bar", tool_group_momentary, true);
    fill_painter_bar(toolbar, frame);
    // A bar that floats had its window before its buttons, and is placed now that it has them.
    FN_TOOLBARSIZEFLOAT(toolbar, frame.painter_bar);
    frame.painter_tools =
        make_group(context, toolbar, painter_tools_class, "Painter Toolbar", tool_group_exclusive, false);
    frame.drawing_tools =
        make_group(context, toolbar, drawing_tools_class, "Drawing Toolbar", tool_group_exclusive, false);

    frame.style_placement = stored_placement("StyleBar");
    frame.style_bar = make_group(context, toolbar, style_bar_class, "Text Style Bar", tool_group_has_control, false);
    fill_style_bar(toolbar, frame.style_bar);
    frame.color_placement = stored_placement("ColorBar");
    frame.color_bar = make_group(context, toolbar, color_bar_class, "Color Bar", tool_group_has_control, false);
    FN_TOOLITEMADDCONTROL(toolbar, frame.color_bar,
        {std::string(sys_colorbar_class), WS_CHILD | WS_VISIBLE, {color_bar_width, color_bar_height}, sys_colorbar_id});
}

void sys_show_bars(SysPainterContext& context, SysFrameRecord& frame)
{
    FnToolbar& toolbar = *context.toolbar;
    const auto active = sys_sheet_record(sys_active_sheet(context));
    const bool custom_enabled = sys_custom_buttons_apply(context);
    if (custom_enabled != frame.custom_buttons_enabled) {
        frame.custom_buttons_enabled = custom_enabled;
        if (std::ranges::any_of(frame.bar_items, &SysBarItem::is_custom))
            sys_refill_painter_bar(context, frame);
    }
    FN_TOOLGROUPSHOW(toolbar, frame.painter_bar, frame.painter_bar_shown, false);
    show_placed(
        toolbar, frame.style_bar, active && active->uses_style_bar ? frame.style_placement : SysBarPlacement::Hidden);
    show_placed(
        toolbar, frame.color_bar, active && active->uses_color_bar ? frame.color_placement : SysBarPlacement::Hidden);
    keep_bar_order(toolbar, frame);
    frame.color_window = FN_TOOLITEMHANDLE(toolbar, frame.color_bar, sys_colorbar_id);
    sys_offer_window_colors(frame.color_window, active && active->window_colors);
}

void sys_refill_painter_bar(SysPainterContext& context, SysFrameRecord& frame)
{
    FnToolbar& toolbar = *context.toolbar;
    FN_TOOLGROUPREMOVE(toolbar, frame.painter_bar);
    fill_painter_bar(toolbar, frame);
    FN_TOOLBARREFITFLOAT(toolbar, frame.painter_bar);
    FN_TOOLBARSIZE(toolbar, tool_size_redraw);
}

void sys_fill_painter_toolbar(SysPainterContext& context, HWND sheet)
{
    const auto frame = frame_of(context);
    if (!frame)
        return;
    FnToolbar& toolbar = *context.toolbar;
    // The bar is filled anew for each sheet that becomes active: the tools that the sheet left down, which are
    // still its tools, are noted, and go down again once it is active again.
    const bool another = frame->tools_sheet != sheet;
    if (const auto left = another ? sys_sheet_record(frame->tools_sheet) : nullptr) {
        left->tools_down.clear();
        for (const bool drawing : {false, true}) {
            for (const std::uint16_t command : drawing ? left->drawing_tools : left->tools) {
                if (FN_TOOLITEMGETSTATE(toolbar, drawing ? frame->drawing_tools : frame->painter_tools, command) > 0)
                    left->tools_down.emplace_back(drawing, command);
            }
        }
    }
    FN_TOOLGROUPREMOVE(toolbar, frame->painter_tools);
    FN_TOOLGROUPREMOVE(toolbar, frame->drawing_tools);
    frame->tools_sheet = sheet;
    const auto record = sys_sheet_record(sheet);
    if (!record) {
        FN_TOOLGROUPSHOW(toolbar, frame->painter_tools, false, false);
        FN_TOOLGROUPSHOW(toolbar, frame->drawing_tools, false, false);
        FN_TOOLBARSIZE(toolbar, tool_size_redraw);
        return;
    }
    const auto ask = [&](SysToolbarList list) {
        SysToolbarQuery query;
        const auto count = SendMessage(sheet, sysm_toolbar_commands, static_cast<WPARAM>(list), to_lparam(&query));
        const auto size = static_cast<std::size_t>(std::clamp<LRESULT>(count, 0, SysToolbarQuery::capacity));
        return std::vector<std::uint16_t>(query.commands.begin(), query.commands.begin() + size);
    };
    record->tools = ask(SysToolbarList::Main);
    record->drawing_tools = ask(SysToolbarList::Drawing);
    const std::vector<std::uint16_t> returns = ask(SysToolbarList::Return);

    const auto fill = [&](int group, bool shown, const std::vector<std::uint16_t>& commands) {
        for (std::uint16_t command : commands) {
            if (command == sys_toolbar_return) {
                if (returns.empty())
                    continue;
                command = returns.front();
            }
            if (command == sys_toolbar_gap) {
                FN_TOOLITEMADDBITMAP(toolbar, group, tool_space, "");
                continue;
            }
            FN_TOOLITEMADDBITMAP(
                toolbar, group, command, LoadString(record->module, command + 1), sys_tool_picture(command));
        }
        FN_TOOLGROUPSHOW(toolbar, group, shown && !commands.empty(), false);
        FN_TOOLBARREFITFLOAT(toolbar, group);
    };
    fill(frame->painter_tools, frame->painter_tools_shown, record->tools);
    fill(frame->drawing_tools, frame->drawing_tools_shown, record->drawing_tools);
    if (another) {
        for (const auto& [drawing, command] : std::exchange(record->tools_down, {}))
            FN_TOOLITEMSETSTATE(toolbar, drawing ? frame->drawing_tools : frame->painter_tools, command, true);
    }
    keep_bar_order(toolbar, *frame);
    FN_TOOLBARSIZE(toolbar, tool_size_redraw);
}

void sys_painter_tool_chosen(SysPainterContext& context, int command)
{
    const auto frame = frame_of(context);
    if (!frame || command != sys_tool_select_control)
        return;
    FN_TOOLGROUPRESET(*context.toolbar, frame->painter_tools);
    FN_TOOLGROUPRESET(*context.toolbar, frame->drawing_tools);
}

void sys_refresh_painter_toolbar(SysPainterContext& context)
{
    sys_fill_painter_toolbar(context, sys_active_sheet(context));
}

namespace {

// The group of the sheet's tools that has the command, or 0.
int group_with(SysPainterContext& context, HWND sheet, int command)
{
    const auto frame = frame_of(context);
    if (!frame || sys_sheet_of(sheet) != frame->tools_sheet || !frame->tools_sheet)
        return 0;
    for (const int group : {frame->painter_tools, frame->drawing_tools}) {
        if (FN_TOOLITEMGETSTATE(*context.toolbar, group, command) >= 0)
            return group;
    }
    return 0;
}

} // namespace

void SYS_RESET_TOOLBAR(SysPainterContext& context, HWND sheet)
{
    const auto frame = frame_of(context);
    if (!frame)
        return;
    // A sheet that is not active releases the tools that go down again as it becomes active.
    if (sys_sheet_of(sheet) != frame->tools_sheet) {
        if (const auto record = sys_sheet_record(sys_sheet_of(sheet)))
            record->tools_down.clear();
        return;
    }
    FN_TOOLGROUPRESET(*context.toolbar, frame->painter_tools);
    FN_TOOLGROUPRESET(*context.toolbar, frame->drawing_tools);
}

void SYS_REFRESH_TOOLBAR_STATES(SysPainterContext& context)
{
    if (context.toolbar)
        FN_TOOLBARREDRAWSTATES(*context.toolbar);
}

void SYS_REPLACE_TOOLBAR_COMMAND(SysPainterContext& context, HWND sheet, int old_command, int new_command)
{
    const auto record = sys_sheet_record(sys_sheet_of(sheet));
    if (!record)
        return;
    for (auto* list : {&record->tools, &record->drawing_tools})
        std::ranges::replace(*list, static_cast<std::uint16_t>(old_command), static_cast<std::uint16_t>(new_command));
    if (const int group = group_with(context, sheet, old_command))
        FN_TOOLITEMREPLACE(*context.toolbar, group, old_command, new_command,
            LoadString(record->module, new_command + 1), sys_tool_picture(new_command));
}

int SYS_GET_TOOLBAR_BUTTON_STATE(SysPainterContext& context, HWND sheet, int command)
{
    const int group = group_with(context, sheet, command);
    return group ? FN_TOOLITEMGETSTATE(*context.toolbar, group, command) : -1;
}

void SYS_SET_TOOLBAR_BUTTON_STATE(SysPainterContext& context, HWND sheet, int command, int state)
{
    const int group = group_with(context, sheet, command);
    if (!group)
        return;
    // One tool at most is down on the sheet's two bars: a button pressed on one brings up the other's.
    if (const auto frame = frame_of(context); state != 0)
        FN_TOOLGROUPRESET(
            *context.toolbar, group == frame->painter_tools ? frame->drawing_tools : frame->painter_tools);
    FN_TOOLITEMSETSTATE(*context.toolbar, group, command, state != 0);
}

HWND SYS_GET_STYLEBAR_CONTROL(SysPainterContext& context, HWND sheet, int control)
{
    note_bar_user(context, sheet, true);
    const auto frame = frame_of(context);
    return frame ? FN_TOOLITEMHANDLE(*context.toolbar, frame->style_bar, control) : HWND{};
}

int SYS_GET_STYLEBAR_PLACEMENT(SysPainterContext& context, HWND sheet, int)
{
    note_bar_user(context, sheet, true);
    const auto frame = frame_of(context);
    return static_cast<int>(frame ? frame->style_placement : SysBarPlacement::Hidden);
}

void sys_place_bar(SysPainterContext& context, bool style_bar, SysBarPlacement placement, bool tell_sheets, HWND mover)
{
    const auto frame = frame_of(context);
    if (!frame)
        return;
    (style_bar ? frame->style_placement : frame->color_placement) = placement;
    SYS_PROFILE_SET_STRING(
        &context, "kv", style_bar ? "StyleBar" : "ColorBar", std::to_string(static_cast<int>(placement)));
    sys_show_bars(context, *frame);
    FN_TOOLBARSIZE(*context.toolbar, tool_size_redraw);
    if (!tell_sheets)
        return;
    const unsigned message = style_bar ? sysm_stylebar_moved : sysm_colorbar_moved;
    for (const HWND sheet : sys_all_sheets(context)) {
        if (sheet != mover)
            SendMessage(sheet, message, sys_bar_placement_word(placement));
    }
}

namespace {

// A sheet moved a bar: the frame keeps one place for each, so the other sheets follow it there. A move to where
// the bar already is tells nobody, which also ends the round of a sheet that moves it again as it follows.
void place_for_sheet(SysPainterContext& context, HWND sheet, bool style_bar, SysBarPlacement placement)
{
    const auto frame = frame_of(context);
    if (!frame)
        return;
    const bool moved = placement != (style_bar ? frame->style_placement : frame->color_placement);
    sys_place_bar(context, style_bar, placement, moved, sys_sheet_of(sheet));
}

} // namespace

void SYS_SET_STYLEBAR_BUTTON(SysPainterContext& context, HWND sheet, int button, int down)
{
    const auto frame = frame_of(context);
    if (!frame)
        return;
    if (button == 0) {
        place_for_sheet(context, sheet, true, static_cast<SysBarPlacement>(std::clamp(down, -1, 1)));
        return;
    }
    FN_TOOLITEMSETSTATE(*context.toolbar, frame->style_bar, button, down != 0);
}

HWND SYS_GET_COLORBAR_WINDOW(SysPainterContext& context, HWND sheet)
{
    note_bar_user(context, sheet, false);
    const auto frame = frame_of(context);
    if (!frame)
        return {};
    frame->color_bar_taker = sys_sheet_of(sheet);
    return FN_TOOLITEMHANDLE(*context.toolbar, frame->color_bar, sys_colorbar_id);
}

int SYS_GET_COLORBAR_PLACEMENT(SysPainterContext& context, HWND sheet)
{
    note_bar_user(context, sheet, false);
    const auto frame = frame_of(context);
    return frame ? static_cast<int>(frame->color_placement) : static_cast<int>(SysBarPlacement::Hidden);
}

void SYS_SET_COLORBAR_PLACEMENT(SysPainterContext& context, HWND sheet, int placement)
{
    if (placement >= -1 && placement <= 1)
        place_for_sheet(context, sheet, false, static_cast<SysBarPlacement>(placement));
}

std::string_view sys_style_button_help(int command)
{
    const auto found = std::ranges::find(style_buttons, command, &StyleButton::id);
    return found == std::end(style_buttons) ? std::string_view() : found->help;
}

} // namespace kv

namespace kv {

void sys_bar_notice(SysPainterContext& context, SysFrameRecord& frame, int notice, int group)
{
    using enum FnToolbarNotice;
    if (!context.toolbar)
        return;
    switch (static_cast<FnToolbarNotice>(notice)) {
    case Customize:
    case DoubleClick:
        sys_customize_painter_bar(context);
        return;
    case DockedLeft:
    case DockedRight:
    case DockedTop:
    case DockedBottom:
    case FloatPlaced:
        store_place(context, *context.toolbar, group);
        return;
    case MenuSelection: {
        // The word is the kind of item highlighted in the bar's pop-up; None as the pop-up closes.
        const std::string help = group == static_cast<int>(FnToolbarMenuSelection::None)
            ? std::string()
            : LoadString(context.module, sys_string_bar_popup + group);
        sys_show_status(context, help.empty() ? frame.idle_text : help);
        return;
    }
    case Shown:
    case Hidden:
        break;
    default:
        return;
    }
    // Shown or hidden from the bar's own popup menu or its close box.
    const bool shown = notice == static_cast<int>(Shown);
    // Each of these bars is shown or hidden on its own.
    const struct {
        int group;
        bool& flag;
        std::string_view key;
    } bars[] = {{frame.painter_bar, frame.painter_bar_shown, "PainterBar"},
        {frame.painter_tools, frame.painter_tools_shown, "PainterToolbar"},
        {frame.drawing_tools, frame.drawing_tools_shown, "DrawingToolbar"}};
    if (const auto bar = std::ranges::find(bars, group, [](const auto& one) { return one.group; });
        bar != std::end(bars)) {
        if (bar->flag == shown)
            return;
        bar->flag = shown;
        SYS_PROFILE_SET_STRING(&context, "kv", bar->key, shown ? "1" : "0");
        if (group != frame.painter_bar)
            sys_fill_painter_toolbar(context, sys_active_sheet(context));
        return;
    }
    if (group == frame.style_bar || group == frame.color_bar) {
        const bool style_bar = group == frame.style_bar;
        const SysBarPlacement now = style_bar ? frame.style_placement : frame.color_placement;
        if (shown != (now == SysBarPlacement::Frame))
            sys_place_bar(context, style_bar, shown ? SysBarPlacement::Frame : SysBarPlacement::Hidden, true);
    }
}

} // namespace kv
