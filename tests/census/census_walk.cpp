#include "census/census_walk.h"

#include "frame/frame.h"
#include "frame/frame_state.h"
#include "frame/messages.h"
#include "frame/registry.h"
#include "platform/gdi/text_out.h"
#include "platform/user/control_messages.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "platform/user/menu_popup.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"
#include "rtfunc/toolbars/toolbar.h"
#include "shared/strings.h"
#include "support/sandbox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <sstream>
#include <stdexcept>

namespace kv::test {

namespace {

// Select Tables: the first two tables of the sample, opened.
void open_two_tables(SampleEnvironment& env)
{
    env.ui.type(" ");
    env.ui.press(VK_DOWN);
    env.ui.type(" ");
    env.ui.press('O', with_alt);
}

// The painter of a painter command, on an object of the sample's library or, with none named, on a new one.
void open_object(SampleEnvironment& env, int command, const std::string& object)
{
    const PlObjectRequest request{.name = object,
        .library = object.empty() ? std::string() : env.library,
        .mode = object.empty() ? PlOpenMode::New : PlOpenMode::Open};
    env.ui.start([&env, command, &request] { sys_open_painter_command(*env.context, command, &request); });
    env.ui.settle();
}

// The Database painter's tables open collapsed; each is expanded by its Maximize box, so that its columns and its
// keys show.
void expand_tables(SampleEnvironment& env)
{
    const HWND sheet = sys_active_sheet(*env.context);
    for (const HWND window : descendant_windows(sheet)) {
        const unsigned style = GetWindowLong(window, GWL_STYLE);
        if ((style & WS_CAPTION) == WS_CAPTION && (style & WS_MAXIMIZEBOX)) {
            const RECT place = GetWindowRect(window);
            env.ui.click({}, {place.right - 9, place.top + 8});
        }
    }
}

void open_two_tables_expanded(SampleEnvironment& env)
{
    open_two_tables(env);
    expand_tables(env);
}

// The sample has no view; one is made in the database before the Database painter opens, and is the last that Select
// Tables lists.
void make_view(SampleEnvironment& env)
{
    env.run_sql("create view if not exists v_cities as select id, name, city from customers");
    open_object(env, 1012, {});
}

void open_view_expanded(SampleEnvironment& env)
{
    env.ui.press(VK_END);
    env.ui.type(" ");
    env.ui.press('O', with_alt);
    expand_tables(env);
}

std::vector<POINT> places;

// Places an object at the point of the sheet's client area, from the item of the menu that the painter's frame has
// just been given: the item leaves the sheet waiting for the click.
void place_at(SampleEnvironment& env, POINT at)
{
    env.ui.click(sys_active_sheet(*env.context), at);
    places.push_back(at);
}

// A click where nothing lies on the Gridform, below its bands, as far as the smallest screen's sheet shows it.
constexpr POINT beside_objects{440, 240};

// A new window with one control of each kind named, placed from the Controls menu, four in a row. The rows fit the
// new window of the smallest screen, which takes a size from the screen's. The first place lies where the pop-up
// census right-clicks along the diagonal of a line.
void place_controls(SampleEnvironment& env, std::initializer_list<const char*> kinds)
{
    int place = 0;
    for (const char* kind : kinds) {
        env.ui.choose_menu(env.context->frame, {"Controls", kind});
        place_at(env, {20 + place % 4 * 110, 20 + place / 4 * 100});
        env.escape_to_frame();
        ++place;
    }
}

// The drawing objects that the sample's Gridforms lack, placed on d_order from the Objects menu, in its header at the
// right of its fields, which the sheet of the smallest screen shows.
void place_objects(SampleEnvironment& env)
{
    int place = 0;
    for (const char* kind : {"Rectangle", "Oval", "Round Rectangle"}) {
        env.ui.choose_menu(env.context->frame, {"Objects", kind});
        place_at(env, {440 + place % 2 * 80, 40 + place / 2 * 60});
        env.escape_to_frame();
        ++place;
    }
    // Nothing stays selected, as after any click beside the objects.
    env.ui.click(sys_active_sheet(*env.context), beside_objects);
}

// The blob's dialog: the column it stores in, its OLE class, and the expression that names it to its server.
enum BlobItem : int { blob_column = 111, blob_client_name = 115, blob_ole_class = 116 };

// A bitmap file of two by two pixels, 24 bits each, its rows padded to four bytes.
std::string small_bitmap()
{
    std::string bytes;
    const auto put = [&bytes](std::uint32_t value, int size) {
        for (int byte = 0; byte < size; ++byte)
            bytes += static_cast<char>(value >> (8 * byte) & 0xFF);
    };
    constexpr std::uint32_t headers = 14 + 40;
    constexpr std::uint32_t row = 8;
    bytes += "BM";
    put(headers + 2 * row, 4), put(0, 4), put(headers, 4);
    put(40, 4), put(2, 4), put(2, 4), put(1, 2), put(24, 2), put(0, 4), put(2 * row, 4), put(3780, 4), put(3780, 4),
        put(0, 4), put(0, 4);
    for (const auto [left, right] : {std::pair{0x0000FFu, 0x00FF00u}, {0xFF0000u, 0xFFFFFFu}})
        put(left, 3), put(right, 3), put(0, 2);
    return bytes;
}

// A picture and a database blob placed on d_order, which each ask for what they show as they are placed: the picture
// for a bitmap file, the blob for its column, its source and its client's name.
void place_picture_and_blob(SampleEnvironment& env)
{
    const std::string bitmap = scratch_path("census.bmp");
    write_file(bitmap, small_bitmap());
    env.ui.choose_menu(env.context->frame, {"Objects", "Picture"});
    place_at(env, {440, 40});
    env.ui.type(bitmap + "\n"); // the file dialog
    env.ui.press(VK_RETURN);    // its definition, as it is
    env.ui.choose_menu(env.context->frame, {"Objects", "OLE Database Blob"});
    place_at(env, {520, 40});
    const HWND blob = env.active();
    for (const auto& [control, text] :
        {std::pair{blob_column, "note"}, {blob_ole_class, "Paint"}, {blob_client_name, "'Order'"}}) {
        focus_dialog_item(blob, control);
        env.ui.type(text);
    }
    env.ui.press(VK_RETURN);
    env.escape_to_frame();
    env.ui.click(sys_active_sheet(*env.context), beside_objects);
}

} // namespace

const std::vector<POINT>& census_places()
{
    return places;
}

const std::vector<CensusPainter> census_painters = {
    {"frame"},
    {"application", sys_painter_application, "orders"},
    {"window", sys_painter_window, "w_orders"},
    {"menu", sys_painter_menu, "m_main"},
    {"gridform", sys_painter_gridform, "d_order"},
    {"library", 1010},
    {"database", 1012, {}, open_two_tables_expanded},
    {"function", sys_painter_function, {}, [](SampleEnvironment& env) { env.ui.type("f_census\n"); }},
    {"userobject", sys_painter_user_object, {}, [](SampleEnvironment& env) { env.ui.press(VK_RETURN); }},
    {"query", sys_painter_query, {}, open_two_tables},
    {"structure", sys_painter_structure, {}, {}, {}, true},
    // The debugger starts by asking for a script, since the sample keeps no stops.
    {"debugger", sys_command_debug, {}, [](SampleEnvironment& env) { env.ui.press(VK_RETURN); },
        [](SampleEnvironment& env) { env.ui.press('D', with_control); }},
    // The Gridform painter's preview of the sample's customers, which it retrieves as it opens.
    {"preview", sys_painter_gridform, "d_customers", {},
        [](SampleEnvironment& env) {
            open_object(env, sys_painter_gridform, "d_customers");
            env.ui.choose_menu(env.context->frame, {"Design", "Preview..."});
        }},
    // The script painter on the events of a window; the other objects' events open the same sheet.
    {"script", sys_painter_window, "w_orders", {},
        [](SampleEnvironment& env) {
            open_object(env, sys_painter_window, "w_orders");
            env.ui.choose_menu(env.context->frame, {"Edit", "Script..."});
        }},
    // The script painter as the Database painter's Database Administration.
    {"administration", 1012, {}, {},
        [](SampleEnvironment& env) {
            open_object(env, 1012, {});
            open_two_tables(env);
            env.ui.choose_menu(env.context->frame, {"Objects", "Database Administration..."});
        }},
    // The preview in a sheet of its own, as the Database painter shows the rows of a table.
    {"manipulation", 1012, {}, {},
        [](SampleEnvironment& env) {
            open_object(env, 1012, {});
            open_two_tables(env);
            env.ui.choose_menu(env.context->frame, {"Objects", "Data Manipulation", "Grid..."});
        }},
    // The SQL painter drawing a new view of the sample's first two tables.
    {"view", 1012, {}, open_two_tables,
        [](SampleEnvironment& env) {
            open_object(env, 1012, {});
            open_two_tables(env);
            env.ui.choose_menu(env.context->frame, {"Objects", "New", "View"});
        }},
    // The window painter on the sample's static texts and graphs.
    {.name = "window_about", .command = sys_painter_window, .object = "w_about", .popups_of = "window"},
    {.name = "window_analysis", .command = sys_painter_window, .object = "w_analysis", .popups_of = "window"},
    // The window painter on the kinds of control that the sample's windows lack, in parts that run side by side.
    {.name = "window_controls",
        .command = sys_painter_window,
        .first_answer =
            [](SampleEnvironment& env) {
                place_controls(env, {"PictureButton", "ListBox", "CheckBox", "RadioButton"});
            },
        .popups_of = "window"},
    {.name = "window_edits",
        .command = sys_painter_window,
        .first_answer =
            [](SampleEnvironment& env) {
                place_controls(env, {"SingleLineEdit", "EditMask", "MultiLineEdit", "DropDownListBox"});
            },
        .popups_of = "window"},
    {.name = "window_shapes",
        .command = sys_painter_window,
        .first_answer =
            [](SampleEnvironment& env) {
                place_controls(env,
                    {"Line", "Picture", "GroupBox", "Rectangle", "Oval", "RoundRectangle", "HScrollBar", "VScrollBar"});
            },
        .popups_of = "window"},
    // The Gridform painter on drawing objects, and on the sample's lines, computed fields, graph and crosstab.
    {.name = "gridform_shapes",
        .command = sys_painter_gridform,
        .object = "d_order",
        .first_answer = place_objects,
        .popups_of = "gridform"},
    {.name = "gridform_pictures",
        .command = sys_painter_gridform,
        .object = "d_order",
        .first_answer = place_picture_and_blob,
        .popups_of = "gridform"},
    {.name = "gridform_sales", .command = sys_painter_gridform, .object = "d_sales", .popups_of = "gridform"},
    {.name = "gridform_graph", .command = sys_painter_gridform, .object = "d_sales_graph", .popups_of = "gridform"},
    {.name = "gridform_crosstab", .command = sys_painter_gridform, .object = "d_crosstab", .popups_of = "gridform"},
    // The Database painter on a view of the sample's customers. SQLite, the sample's database, has no synonyms.
    {.name = "database_views",
        .command = 1012,
        .first_answer = open_view_expanded,
        .reach = make_view,
        .popups_of = "database"},
    // The SQL painter on the data source of a Gridform.
    {"sql", sys_painter_gridform, "d_customers", {},
        [](SampleEnvironment& env) {
            open_object(env, sys_painter_gridform, "d_customers");
            env.ui.choose_menu(env.context->frame, {"Rows", "Data Source"});
        }},
};

std::vector<CensusPainter> census_sheets()
{
    std::vector<CensusPainter> sheets;
    std::ranges::copy_if(census_painters, std::back_inserter(sheets),
        [](const CensusPainter& painter) { return painter.popups_of.empty(); });
    return sheets;
}

// painter|path|effect[|reason]
CensusTable read_census_table()
{
    CensusTable table;
    std::istringstream lines(read_file(source_path("tests/census/commands.txt")));
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        if (line.empty() || line.starts_with('#'))
            continue;
        std::vector<std::string> fields;
        for (std::size_t start = 0;;) {
            const std::size_t bar = line.find('|', start);
            fields.push_back(line.substr(start, bar - start));
            if (bar == std::string::npos)
                break;
            start = bar + 1;
        }
        if (fields.size() < 3)
            throw std::runtime_error("commands.txt: " + line);
        table[{fields[0], fields[1]}] = {fields[2], fields.size() > 3 ? fields[3] : std::string(), number};
    }
    return table;
}

bool is_sheet_list(const MenuItemFound& item)
{
    return item.path.front() == "Window" && item.command >= sys_first_sheet_window
        && item.command < sys_first_sheet_window + 100;
}

void add_letters(HMENU menu, const std::string& path, std::vector<std::string>& lines)
{
    std::string letters;
    std::vector<std::pair<HMENU, std::string>> submenus;
    std::map<std::string, int> labels;
    for (int position = 0; position < GetMenuItemCount(menu); ++position) {
        const HMENU submenu = GetSubMenu(menu, position);
        if (!submenu && (GetMenuState(menu, position, MF_BYPOSITION) & MF_SEPARATOR))
            continue;
        MenuItemFound item;
        item.path = {path};
        item.command = submenu ? 0 : GetMenuItemID(menu, position);
        if (is_sheet_list(item))
            continue;
        const std::string text = GetMenuString(menu, position, MF_BYPOSITION);
        const char letter = mnemonic_of(text);
        letters += letter ? letter : '-';
        if (!submenu)
            continue;
        // Two submenus of one label, as a control's Border and its Border colour, are told apart by their count.
        const std::string label = without_prefix(text.substr(0, text.find('\t')));
        const int same = ++labels[label];
        submenus.emplace_back(submenu, path + " > " + label + (same > 1 ? " (" + std::to_string(same) + ")" : ""));
    }
    lines.push_back("letters of " + path + "|" + letters);
    for (const auto& [submenu, inner] : submenus)
        add_letters(submenu, inner, lines);
}

std::string tab_stops_of(HWND dialog)
{
    int stops = 0;
    bool radio_group_counted = false;
    for (const HWND control : child_windows(dialog)) {
        const auto style = static_cast<unsigned>(GetWindowLong(control, GWL_STYLE));
        if (style & WS_GROUP)
            radio_group_counted = false;
        if (!(style & WS_VISIBLE) || (style & WS_DISABLED))
            continue;
        const auto code = SendMessage(control, WM_GETDLGCODE);
        if (code & (DLGC_WANTTAB | DLGC_WANTALLKEYS | DLGC_WANTMESSAGE))
            return "own";
        if (code & DLGC_RADIOBUTTON) {
            stops += radio_group_counted ? 0 : 1;
            radio_group_counted = true;
        } else if (style & WS_TABSTOP) {
            ++stops;
        }
    }
    return std::to_string(stops);
}

std::string enter_button_of(HWND dialog)
{
    const HWND focus = GetFocus();
    const bool pushed = focus && IsChild(dialog, focus) && equals_ignoring_case(GetClassName(focus), "Button")
        && (SendMessage(focus, WM_GETDLGCODE) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON));
    const auto defined = SendMessage(dialog, DM_GETDEFID);
    const int id = pushed ? GetDlgCtrlID(focus) : LOWORD(defined) != 0 ? LOWORD(defined) : IDOK;
    const HWND button = GetDlgItem(dialog, id);
    const std::string label = button ? without_prefix(GetWindowText(button)) : std::string();
    return label.empty() ? "#" + std::to_string(id) : label;
}

HWND CensusWalk::open_painter(bool answered)
{
    env.open();
    return reach_painter(answered);
}

HWND CensusWalk::reach_painter(bool answered)
{
    if (!painter_.command)
        return {};
    if (painter_.reach)
        painter_.reach(env);
    else
        open_object(env, painter_.command, painter_.object);
    if (painter_.first_answer) {
        if (!answered)
            return sys_active_sheet(*env.context);
        painter_.first_answer(env);
    }
    if (painter_.behind_dialog)
        return sys_active_sheet(*env.context);
    const HWND sheet = sys_active_sheet(*env.context);
    EXPECT_TRUE(sheet) << painter_.name << " did not open";
    EXPECT_EQ(env.active(), env.context->frame)
        << GetWindowText(env.active()) << " is open: " << env.ui.screenshot("census-" + painter_.name);
    return sheet;
}

FolderBytes CensusWalk::untouched()
{
    open_painter();
    env.close();
    return sandbox_bytes();
}

std::string CensusWalk::walk(const std::function<bool()>& give, const Listed& listed, bool greyed,
    const FolderBytes& before, const std::function<void(HWND sheet)>& prepare)
{
    const std::string& effect = listed.effect;
    // A fault not mended yet: the command is given, but what it leaves is only reported.
    const bool known = effect == "known";
    const HWND sheet = open_painter();
    const std::size_t sheets = sys_all_sheets(*env.context).size();
    if (prepare)
        prepare(sheet);
    if (!give()) {
        if (!known)
            ADD_FAILURE() << "not reached";
        env.close();
        return {};
    }
    const HWND shown = env.active();
    const bool asked = env.context && IsWindow(env.context->frame) && shown && shown != env.context->frame;
    const bool ended = !IsWindow(env.context->frame) || (sheet && !IsWindow(sheet))
        || (!sheet && sys_all_sheets(*env.context).size() < sheets);
    const std::string caption = asked ? GetWindowText(shown) : std::string();
    if (known) {
    } else if (greyed) {
        EXPECT_FALSE(asked) << "a greyed command opened " << caption;
        EXPECT_FALSE(ended) << "a greyed command ended its sheet";
    } else if (effect == "asks") {
        EXPECT_TRUE(asked) << "nothing asked";
    } else if (effect == "shows") {
        EXPECT_TRUE(asked) << "no window of its own shows";
        if (asked)
            env.ui.close(shown);
    } else if (effect == "acts") {
        EXPECT_FALSE(asked) << caption << " waits for the user";
        EXPECT_FALSE(ended);
    } else if (effect == "ends") {
        EXPECT_TRUE(ended) << "its sheet stayed";
        // A sheet that ends is gone from the frame, which opens the same painter again.
        if (ended && sheet && IsWindow(env.context->frame) && !painter_.behind_dialog) {
            EXPECT_EQ(std::ranges::count(sys_all_sheets(*env.context), sheet), 0) << "the frame still lists the sheet";
            env.escape_to_frame();
            const HWND again = reach_painter();
            EXPECT_TRUE(again && IsWindow(again)) << "the painter does not open again";
        }
    } else {
        ADD_FAILURE() << "commands.txt: no such effect";
    }
    const bool escaped = env.escape_to_frame();
    EXPECT_TRUE(escaped || known) << GetWindowText(env.active()) << " does not close";
    env.close();
    if (!known && (greyed || effect == "asks" || effect == "shows"))
        EXPECT_EQ(changed_files(before, sandbox_bytes()), "");
    return caption;
}

std::vector<MenuItemFound> CensusWalk::menu_bar_items()
{
    std::vector<MenuItemFound> items;
    const HMENU bar = GetMenu(env.context->frame);
    for (int position = 0; position < GetMenuItemCount(bar); ++position) {
        const std::string text = GetMenuString(bar, position, MF_BYPOSITION);
        const std::string label = without_prefix(text);
        if (painter_.command && (label == "Window" || label == "Help"))
            continue;
        env.ui.choose_menu(env.context->frame, {label});
        MenuItemFound top;
        top.path = {label};
        top.letters = {mnemonic_of(text)};
        top.places = {position};
        top.letter_turns = {0};
        top.letter_shared = {false};
        for (const MenuItemFound& item : menu_items(GetSubMenu(bar, position), top)) {
            if (!is_sheet_list(item))
                items.push_back(item);
        }
        env.escape_to_frame();
    }
    return items;
}

bool CensusWalk::choose(const MenuItemFound& item)
{
    const std::size_t levels = item.blocked >= 0 ? item.blocked + 1 : item.path.size();
    return env.ui.choose_menu(env.context->frame, {item.path.begin(), item.path.begin() + levels});
}

std::map<int, const Listed*> CensusWalk::menu_effects(const CensusTable& table)
{
    std::map<int, const Listed*> menu_commands;
    const HMENU bar = GetMenu(env.context->frame);
    for (int position = 0; position < GetMenuItemCount(bar); ++position) {
        const std::string label = without_prefix(GetMenuString(bar, position, MF_BYPOSITION));
        const std::string& painter = painter_.popups_of.empty() ? painter_.name : painter_.popups_of;
        const std::string owner = painter_.command && label != "Window" && label != "Help" ? painter : "frame";
        env.ui.choose_menu(env.context->frame, {label});
        MenuItemFound top;
        top.path = {label};
        for (const MenuItemFound& item : menu_items(GetSubMenu(bar, position), top)) {
            std::vector<std::string> path = item.path;
            if (path.back().empty())
                path.back() = "#" + std::to_string(item.command);
            if (const auto listed = table.find({owner, joined(path)}); listed != table.end())
                menu_commands.try_emplace(item.command, &listed->second);
        }
        env.escape_to_frame();
    }
    return menu_commands;
}

std::string item_path(const MenuItemFound& item)
{
    std::vector<std::string> path = item.path;
    if (path.back().empty())
        path.back() = "#" + std::to_string(item.command);
    return joined(path);
}

const Listed* popup_item_listed(const CensusTable& table, const CensusPainter& painter,
    const std::map<int, const Listed*>& menu_commands, const PopupFound& popup, const MenuItemFound& item)
{
    const std::string name = popup.name + " > " + item_path(item);
    if (const auto own = table.find({painter.name, name}); own != table.end())
        return &own->second;
    if (const auto same = table.find({painter.popups_of, name}); same != table.end())
        return &same->second;
    if (const auto menu = menu_commands.find(item.command); !popup.group && menu != menu_commands.end())
        return menu->second;
    return nullptr;
}

HWND CensusWalk::popup_window(HWND sheet, int group) const
{
    if (group) {
        for (const FnToolGroupRef& found : env.context->toolbar->groups) {
            if (found->id == group)
                return found->window;
        }
        return {};
    }
    return sheet ? sheet : env.context->mdi_client;
}

bool CensusWalk::open_popup(HWND sheet, int group, POINT at)
{
    const HWND window = popup_window(sheet, group);
    if (!window)
        return false;
    env.ui.right_click(window, at);
    return !open_popup_menus().empty();
}

std::vector<PopupFound> CensusWalk::scan_popups(HWND sheet, bool with_bars)
{
    // Where the right button is tried, in steps over the window's client area.
    constexpr int step = 24;
    std::vector<int> groups = {0};
    for (const FnToolGroupRef& group : env.context->toolbar->groups) {
        if (with_bars && group->window && group->visible)
            groups.push_back(group->id);
    }
    std::vector<PopupFound> found;
    std::set<std::string> seen;
    std::map<std::string, int> names;
    for (const int group : groups) {
        const RECT area = GetClientRect(popup_window(sheet, group));
        for (int y = step / 2; y < area.bottom; y += step) {
            for (int x = step / 2; x < area.right; x += step) {
                if (!IsWindow(popup_window(sheet, 0)))
                    sheet = open_painter();
                if (open_popup(sheet, group, {x, y})) {
                    std::vector<MenuItemFound> items = menu_items(open_popup_menus().front(), {});
                    std::string signature;
                    for (const MenuItemFound& item : items)
                        signature += joined(item.path) + "\n";
                    if (!items.empty() && seen.insert(signature).second) {
                        const std::string first = items.front().path.front();
                        const int count = ++names[first];
                        found.push_back({"popup " + first + (count > 1 ? " (" + std::to_string(count) + ")" : ""),
                            group, {x, y}, std::move(items)});
                    }
                }
                env.escape_to_frame();
            }
        }
    }
    return found;
}

std::string CensusWalk::observed(const std::function<bool()>& give, bool greyed)
{
    const HWND sheet = open_painter();
    const std::size_t sheets = sys_all_sheets(*env.context).size();
    if (!give()) {
        env.close();
        return "skip|not reached by the mouse";
    }
    const HWND shown = env.active();
    std::string effect = "acts";
    if (!IsWindow(env.context->frame) || (sheet && !IsWindow(sheet)) || sys_all_sheets(*env.context).size() < sheets)
        effect = "ends";
    else if (shown && shown != env.context->frame)
        effect = "asks|" + GetWindowText(shown);
    env.close();
    return effect + (greyed ? "|greyed" : "");
}

} // namespace kv::test
