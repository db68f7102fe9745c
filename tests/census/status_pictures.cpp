// What the status line says of each item of a painter context's menu bar, and how it is painted then, for the
// desktop census, which compares the pixels that the screen shows with these.
//
//   census_status_pictures [--screen WIDTHxHEIGHT] CONTEXT FOLDER [KEY...]
//   census_status_pictures [--screen WIDTHxHEIGHT] --caption CONTEXT
//
// The second form prints the caption of the sheet that the painter of CONTEXT opens, as its title says it, and
// nothing more: what the desktop's sheet should say once the same object is opened there.
//
// opens the environment on the sample as the census does, with the painter that commands.txt names CONTEXT, and
// tells the frame of each item of its menu bar (every menu, the frame's Window and Help too, and each submenu)
// that it is highlighted, with the item's command or submenu and its flags as the menu holds them. The frame's
// status line then says the item's text, and is painted with it: FOLDER/texts.txt has a line
// "path<TAB>picture<TAB>text" for each item, its path as commands.txt names it (a picture item by "#" and its
// command), and FOLDER/N.png is the status line as painted with the text of picture N. Picture 0 is the status
// line's idle text. FOLDER/checked.txt has the path of each item that the menu holds checked, its submenu set up
// as it is when it opens. The Window menu's list of open sheets is left out, as it changes with what is open.
//
// FOLDER/popups.txt tells the pop-ups that the right button opens on the sheet, found as the pop-up census finds
// them: a line "popup NAME<TAB>X<TAB>Y" for each, the point counted from the top left corner of the sheet's caption
// as its highlight is drawn, and below it a line "<TAB>PATH<TAB>EFFECT<TAB>KEYS" for each of its items that asks and
// is not greyed: what commands.txt lists it as doing, and the keys (as xdotool names them) that reach it once the
// pop-up is open, by its letters or else by the arrows. FOLDER/sheet.txt has "X Y", the corner of the sheet's client
// area counted so, where objects are placed; FOLDER/places.txt has "X Y" from that corner for each object that the
// census placed as it opened the painter, in turn. The screen is of 1024x768 unless --screen gives its size.
//
// CONTEXT may name the painter on another object of the sample, as "gridform@d_customers". The keys given after
// FOLDER (as xdotool names them) reach the painter before it is told; among them may come the steps that bring the
// bars into the states that a user meets, each of which makes it a run of the bars alone:
//   click:X,Y  ctrl+click:X,Y  right:X,Y   a button at the point counted from the active sheet's caption's corner
//   button:LABEL  hold:LABEL              a click on the bar button so labelled, or a press let go off it
//   take:NAME                             the painter bar, the text style bar and the colour bar as they stand
//   wait:SECONDS                          nothing here: the desktop waits so long for what the step before opened
// A take writes FOLDER/NAME/held.txt, a line "bar > item<TAB>picture<TAB>state" for each of the three bars' buttons
// and controls: the picture of it as drawn (none for a control that is hidden), and its state as the program holds
// it: "enabled up" or "greyed down" for a button, the words that a box shows, the text and background colours of the
// colour bar.
#include "census/census_walk.h"

#include "frame/frame_state.h"
#include "frame/messages.h"
#include "frame/services.h"
#include "platform/gdi/surface.h"
#include "platform/gdi/text_out.h"
#include "platform/user/menu.h"
#include "platform/user/messages.h"
#include "platform/user/paint.h"
#include "platform/user/screen.h"
#include "platform/user/window.h"
#include "rtfunc/toolbars/toolbar.h"
#include "support/sandbox.h"
#include "support/ui_driver.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace kv::test {
namespace {

class StatusPictures {
public:
    StatusPictures(SampleEnvironment& env, const std::string& folder)
        : env_(env)
        , folder_(folder)
        , texts_(folder + "/texts.txt")
        , checked_(folder + "/checked.txt")
    {
        picture_of(sys_frame_record(*env.context)->idle_text);
    }

    // Each item of the menu, and of its submenus, below `above`.
    void tell(HMENU menu, const std::string& above)
    {
        for (int position = 0; position < GetMenuItemCount(menu); ++position) {
            const HMENU submenu = GetSubMenu(menu, position);
            const unsigned state = GetMenuState(menu, position, MF_BYPOSITION);
            if (!submenu && (state & MF_SEPARATOR))
                continue;
            const int command = submenu ? 0 : GetMenuItemID(menu, position);
            if (above == "Window" && command >= sys_first_sheet_window && command < sys_first_sheet_window + 100)
                continue;
            const std::string text = GetMenuString(menu, position, MF_BYPOSITION);
            std::string label = without_prefix(text.substr(0, text.find('\t')));
            if (label.empty())
                label = "#" + std::to_string(command);
            const std::string path = above + " > " + label;
            // As the menu tells its owner of a highlighted item: a submenu by its handle, with its flags' low byte.
            const WPARAM item = submenu ? static_cast<WPARAM>(submenu.value) : static_cast<WPARAM>(command);
            const unsigned flags = submenu ? MF_POPUP | (state & 0xFF) : state;
            SendMessage(env_.context->frame, WM_MENUSELECT, item, MAKELONG(flags | MF_HILITE, menu.value));
            const std::string said = sys_status_text(*env_.context);
            texts_ << path << '\t' << picture_of(said) << '\t' << said << '\n';
            if (state & MF_CHECKED)
                checked_ << path << '\n';
            if (submenu) {
                // The owner sets up what a submenu holds as it opens, as it does a menu of the bar.
                SendMessage(env_.context->frame, WM_INITMENUPOPUP, submenu.value, MAKELONG(position, 0));
                tell(submenu, path);
            }
        }
    }

    // Each button and control of the bars that are shown, as the walk of the desktop finds them.
    void tell_bars()
    {
        FnToolbar& toolbar = *env_.context->toolbar;
        std::ofstream bars(folder_ + "/bars.txt");
        int controls = 0;
        for (const FnToolGroupRef& group : toolbar.groups) {
            if (!group->visible || !group->window)
                continue;
            for (const FnToolItem& item : group->items) {
                if (item.control && IsWindowVisible(item.control)) {
                    UpdateWindow(item.control);
                    env_.ui.settle();
                    const std::string file = "bar-" + std::to_string(++controls) + ".png";
                    std::ofstream(folder_ + "/" + file, std::ios::binary)
                        << encode_png(capture_screen(GetWindowRect(item.control)));
                    bars << "control\t" << group->name << " > " << item.command << '\t' << file << '\n';
                    continue;
                }
                if (!item.is_shown_button())
                    continue;
                // As the bar tells the frame of a button that is held.
                SendMessage(env_.context->frame, WM_MENUSELECT, LOWORD(item.command));
                const int said = picture_of(sys_status_text(*env_.context));
                const bool greyed = FN_TOOLITEMDISABLED(toolbar, group->id, item.command);
                bars << "button\t" << group->name << " > "
                     << (item.text.empty() ? "#" + std::to_string(item.command) : item.text) << '\t' << said << '\t'
                     << (greyed ? "greyed" : "enabled") << '\t' << (item.pressed ? "down" : "up") << '\n';
            }
        }
        SendMessage(env_.context->frame, WM_MENUSELECT, 0, MAKELONG(0xFFFF, 0));
    }

private:
    // The number of the picture of the status line painted with the text, painted now if it is a new one.
    int picture_of(const std::string& text)
    {
        if (const auto known = pictures_.find(text); known != pictures_.end())
            return known->second;
        const int number = static_cast<int>(pictures_.size());
        pictures_.emplace(text, number);
        sys_show_status(*env_.context, text);
        const HWND status = sys_frame_record(*env_.context)->status;
        UpdateWindow(status);
        env_.ui.settle();
        std::ofstream(folder_ + "/" + std::to_string(number) + ".png", std::ios::binary)
            << encode_png(capture_screen(GetWindowRect(status)));
        return number;
    }

    SampleEnvironment& env_;
    std::string folder_;
    std::ofstream texts_;
    std::ofstream checked_;
    std::map<std::string, int> pictures_;
};

// A key as xdotool names it, with its modifiers before it: "ctrl+a", "Escape", "Delete", "ctrl+F4".
void give_key(SampleEnvironment& env, std::string_view name)
{
    unsigned modifiers = no_modifiers;
    for (std::size_t plus; (plus = name.find('+')) != std::string_view::npos && plus + 1 < name.size();
        name.remove_prefix(plus + 1)) {
        const std::string_view modifier = name.substr(0, plus);
        modifiers |= modifier == "ctrl" ? with_control : modifier == "shift" ? with_shift : with_alt;
    }
    static const std::map<std::string_view, int> named = {{"Escape", VK_ESCAPE}, {"Return", VK_RETURN},
        {"Delete", VK_DELETE}, {"Tab", VK_TAB}, {"Down", VK_DOWN}, {"Up", VK_UP}, {"Left", VK_LEFT},
        {"Right", VK_RIGHT}, {"F4", VK_F4}, {"F6", VK_F6}};
    const auto known = named.find(name);
    const int key = known != named.end() ? known->second : std::toupper(static_cast<unsigned char>(name.front()));
    env.ui.press(key, modifiers);
    env.ui.settle();
}

// Where the highlight of the sheet's caption starts, from the sheet's top left corner: the first row that the
// active caption's colour crosses for 150 pixels or more.
std::optional<POINT> caption_corner(HWND sheet)
{
    const RECT place = GetWindowRect(sheet);
    const Surface take = capture_screen(place);
    const Pixel navy = to_pixel(RGB(0, 0, 128));
    for (int y = 0; y < take.height(); ++y) {
        int run = 0;
        for (int x = 0; x < take.width(); ++x) {
            run = take.row(y)[x] == navy ? run + 1 : 0;
            if (run == 150)
                return POINT{x - run + 1, y};
        }
    }
    return std::nullopt;
}

// The keys that reach the item of an open pop-up, as the pop-up census gives them.
std::string keys_to(const MenuItemFound& item)
{
    std::string keys;
    const auto add = [&keys](const std::string& key) { keys += (keys.empty() ? "" : " ") + key; };
    for (std::size_t level = 0; level < item.path.size(); ++level) {
        if (const char letter = item.letters[level]; letter && !item.letter_shared[level]) {
            add(std::string(1, letter));
            continue;
        }
        for (int down = 0; down < item.places[level] + (level == 0 ? 1 : 0); ++down)
            add("Down");
        add(level + 1 < item.path.size() ? "Right" : "Return");
    }
    return keys;
}

void tell_popups(CensusWalk& census, const CensusPainter& painter, const std::string& folder)
{
    SampleEnvironment& env = census.env;
    const CensusTable table = read_census_table();
    const std::map<int, const Listed*> menu_commands = census.menu_effects(table);
    const HWND sheet = sys_active_sheet(*env.context);
    const std::vector<PopupFound> popups = census.scan_popups(sheet, false);
    const HWND now = sys_active_sheet(*env.context);
    const std::optional<POINT> corner = caption_corner(now);
    std::ofstream lines(folder + "/popups.txt");
    if (!corner)
        return;
    const RECT place = GetWindowRect(now);
    POINT client{};
    ClientToScreen(now, client);
    std::ofstream(folder + "/sheet.txt") << client.x - place.left - corner->x << ' ' << client.y - place.top - corner->y
                                         << '\n';
    for (const PopupFound& popup : popups) {
        POINT at = popup.at;
        ClientToScreen(now, at);
        lines << popup.name << '\t' << at.x - place.left - corner->x << '\t' << at.y - place.top - corner->y << '\n';
        for (const MenuItemFound& item : popup.items) {
            if (item.greyed || item.blocked >= 0 || item.path.back().empty())
                continue;
            const Listed* listed = popup_item_listed(table, painter, menu_commands, popup, item);
            if (listed && listed->effect == "asks")
                lines << '\t' << popup.name << " > " << joined(item.path) << '\t' << listed->effect << '\t'
                      << keys_to(item) << '\n';
        }
    }
}

// The point of a step ("X,Y"), counted from the corner of the active sheet's caption, on the screen.
std::optional<POINT> caption_point(SampleEnvironment& env, std::string_view step)
{
    const HWND sheet = sys_active_sheet(*env.context);
    const std::optional<POINT> corner = sheet ? caption_corner(sheet) : std::nullopt;
    const std::size_t comma = step.find(',');
    if (!corner || comma == std::string_view::npos)
        return std::nullopt;
    const RECT place = GetWindowRect(sheet);
    return POINT{place.left + corner->x + std::stoi(std::string(step.substr(0, comma))),
        place.top + corner->y + std::stoi(std::string(step.substr(comma + 1)))};
}

// The frame's painter bar, text style bar and colour bar as they stand, into the folder: see the top of this file.
void take_bars(SampleEnvironment& env, const std::string& folder)
{
    std::filesystem::create_directories(folder);
    std::ofstream held(folder + "/held.txt");
    FnToolbar& toolbar = *env.context->toolbar;
    const auto frame = sys_frame_record(*env.context);
    int pictures = 0;
    const auto picture = [&](const RECT& place) {
        const std::string file = std::to_string(++pictures) + ".png";
        std::ofstream(folder + "/" + file, std::ios::binary) << encode_png(capture_screen(place));
        return file;
    };
    for (const FnToolGroupRef& group : toolbar.groups) {
        if (group->id != frame->painter_bar && group->id != frame->style_bar && group->id != frame->color_bar)
            continue;
        if (!group->visible || !group->window) {
            held << group->name << "\t\thidden\n";
            continue;
        }
        UpdateWindow(group->window);
        env.ui.settle();
        for (const FnToolItem& item : group->items) {
            if (item.control) {
                held << group->name << " > " << item.command << '\t';
                if (!IsWindowVisible(item.control)) {
                    held << "\thidden\n";
                    continue;
                }
                UpdateWindow(item.control);
                env.ui.settle();
                held << picture(GetWindowRect(item.control)) << '\t';
                if (group->id == frame->color_bar)
                    held << "text " << SendMessage(item.control, WM_USER + 1) << " background "
                         << SendMessage(item.control, WM_USER + 3) << '\n';
                else
                    held << '"' << GetWindowText(item.control) << "\"\n";
                continue;
            }
            if (!item.is_shown_button())
                continue;
            RECT place = item.place;
            POINT corner{place.left, place.top};
            ClientToScreen(group->window, corner);
            place = {corner.x, corner.y, corner.x + item.place.width(), corner.y + item.place.height()};
            held << group->name << " > " << item.text << '\t' << picture(place) << '\t'
                 << (FN_TOOLITEMDISABLED(toolbar, group->id, item.command) ? "greyed" : "enabled") << ' '
                 << (item.pressed ? "down" : "up") << '\n';
        }
    }
}

// The bar button so labelled, clicked in its middle, or pressed there and let go off it, below the bars.
bool click_bar_button(SampleEnvironment& env, std::string_view label, bool let_go_off = false)
{
    for (const FnToolGroupRef& group : env.context->toolbar->groups) {
        if (!group->visible || !group->window)
            continue;
        for (const FnToolItem& item : group->items) {
            if (item.is_shown_button() && item.text == label) {
                const POINT middle{(item.place.left + item.place.right) / 2, (item.place.top + item.place.bottom) / 2};
                if (let_go_off) {
                    env.ui.move_mouse(group->window, middle);
                    env.ui.mouse_down();
                    env.ui.move_mouse(group->window, {middle.x, middle.y + 200});
                    env.ui.mouse_up();
                } else {
                    env.ui.click(group->window, middle);
                }
                env.ui.settle();
                return true;
            }
        }
    }
    return false;
}

// A step of the states that the keys may bring the bars to; false for a plain key.
bool give_step(SampleEnvironment& env, const std::string& folder, const std::string& step)
{
    const std::size_t colon = step.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == step.size())
        return false;
    const std::string kind = step.substr(0, colon);
    const std::string given = step.substr(colon + 1);
    // The desktop waits there for what a step opened to be drawn; here each step is settled before the next.
    if (kind == "wait")
        return true;
    if (kind == "take") {
        take_bars(env, folder + "/" + given);
        return true;
    }
    if (kind == "button" || kind == "hold") {
        if (!click_bar_button(env, given, kind == "hold"))
            throw std::runtime_error("no bar button " + given);
        return true;
    }
    if (kind != "click" && kind != "ctrl+click" && kind != "right")
        return false;
    const std::optional<POINT> at = caption_point(env, given);
    if (!at)
        throw std::runtime_error("no active sheet's caption for " + step);
    if (kind == "right")
        env.ui.right_click({}, *at);
    else
        env.ui.click({}, *at, kind == "click" ? no_modifiers : with_control);
    env.ui.settle();
    return true;
}

// The painter context that the census names so, on the object named after "@" where there is one.
std::optional<CensusPainter> painter_named(const std::string& context)
{
    const std::size_t at = context.find('@');
    const auto painter = std::ranges::find(census_painters, context.substr(0, at), &CensusPainter::name);
    if (painter == census_painters.end()) {
        std::cerr << "no painter context " << context << " in the census\n";
        return std::nullopt;
    }
    CensusPainter opened = *painter;
    if (at != std::string::npos)
        opened.object = context.substr(at + 1);
    return opened;
}

// The caption of the sheet that the painter of the context opens, before anything is placed on it.
int tell_caption(const std::string& context)
{
    const std::optional<CensusPainter> painter = painter_named(context);
    if (!painter)
        return 2;
    CensusWalk census{*painter};
    const HWND sheet = census.open_painter(false);
    if (!sheet) {
        std::cerr << "the painter of " << context << " opened no sheet\n";
        return 1;
    }
    std::cout << GetWindowText(sheet) << '\n';
    census.env.close();
    return 0;
}

int run(const std::string& context, const std::string& folder, const std::vector<std::string>& keys)
{
    const std::optional<CensusPainter> painter = painter_named(context);
    if (!painter)
        return 2;
    CensusWalk census{*painter};
    census.open_painter();
    SampleEnvironment& env = census.env;
    bool states = false;
    for (const std::string& key : keys) {
        if (give_step(env, folder, key))
            states = true;
        else
            give_key(env, key);
    }
    if (states) {
        env.close();
        return 0;
    }
    StatusPictures pictures(env, folder);
    const HMENU bar = GetMenu(env.context->frame);
    for (int position = 0; position < GetMenuItemCount(bar); ++position) {
        const std::string label = without_prefix(GetMenuString(bar, position, MF_BYPOSITION));
        // What each menu holds is settled as it opens: its pictures go in then.
        env.ui.choose_menu(env.context->frame, {label});
        env.escape_to_frame();
        pictures.tell(GetSubMenu(bar, position), label);
    }
    pictures.tell_bars();
    if (painter->command)
        tell_popups(census, *painter, folder);
    std::ofstream placed(folder + "/places.txt");
    for (const POINT at : census_places())
        placed << at.x << ' ' << at.y << '\n';
    env.close();
    return 0;
}

} // namespace
} // namespace kv::test

int main(int argc, char** argv)
{
    std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments.size() >= 2 && arguments[0] == "--screen") {
        kv::SIZE screen{};
        if (std::sscanf(arguments[1].c_str(), "%dx%d", &screen.cx, &screen.cy) != 2 || screen.cx <= 0
            || screen.cy <= 0) {
            std::cerr << "census_status_pictures: the screen is WIDTHxHEIGHT, not " << arguments[1] << '\n';
            return 2;
        }
        kv::test::set_driven_screen(screen);
        arguments.erase(arguments.begin(), arguments.begin() + 2);
    }
    if (arguments.size() == 2 && arguments[0] == "--caption") {
        const kv::test::Sandbox sandbox;
        return kv::test::tell_caption(arguments[1]);
    }
    if (arguments.size() < 2) {
        std::cerr << "usage: census_status_pictures [--screen WIDTHxHEIGHT] CONTEXT FOLDER [KEY...]\n"
                     "       census_status_pictures [--screen WIDTHxHEIGHT] --caption CONTEXT\n";
        return 2;
    }
    const kv::test::Sandbox sandbox;
    return kv::test::run(arguments[0], arguments[1], {arguments.begin() + 2, arguments.end()});
}
