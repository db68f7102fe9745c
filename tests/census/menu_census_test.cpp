// Every item of the menu bar of the frame and of each painter, given once on a fresh copy of the sample by
// the mouse and once by its letters. commands.txt says what each does: asks (a dialog or a box, which Esc
// or Cancel answers leaving every file as it was), acts (does its work at once, leaving nothing open that
// waits for the user), ends (closes its sheet or the environment), or skip with the reason it is not given
// here. An item that the table does not name fails the test, so that a command added later is walked too.
#include "census/census_walk.h"

#include "frame/frame.h"
#include "frame/frame_state.h"
#include "frame/messages.h"
#include "frame/registry.h"
#include "frame/services.h"
#include "platform/gdi/text_out.h"
#include "platform/kernel/module.h"
#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "platform/user/menu_popup.h"
#include "platform/user/window.h"
#include "support/keyboard_reach.h"
#include "support/menu_hints.h"
#include "support/sandbox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <sstream>

namespace kv::test {
namespace {

std::string path_text(const MenuItemFound& item)
{
    std::vector<std::string> path = item.path;
    // A picture item has no label: its command names it.
    if (path.back().empty())
        path.back() = "#" + std::to_string(item.command);
    return joined(path);
}

char letter_of(const std::string& label)
{
    const auto mark = label.find('&');
    return mark != std::string::npos && mark + 1 < label.size()
        ? static_cast<char>(std::tolower(static_cast<unsigned char>(label[mark + 1])))
        : 0;
}

class MenuCensus : public testing::TestWithParam<CensusPainter> {
protected:
    // Gives the item by the mouse, or by its letters from the bar. Whether it was reached.
    bool give(const MenuItemFound& item, bool by_keys)
    {
        // A greyed submenu stops the user on its way to the item.
        const std::size_t levels = item.blocked >= 0 ? item.blocked + 1 : item.path.size();
        if (!by_keys)
            return env.ui.choose_menu(env.context->frame, {item.path.begin(), item.path.begin() + levels});
        // The bar's letter opens its menu, and in a menu the letter of one item chooses it. An item whose
        // letter others share too, or that has none, is reached with the arrows from the first item.
        env.ui.press(std::toupper(static_cast<unsigned char>(item.letters[0])), with_alt);
        for (std::size_t level = 1; level < levels; ++level) {
            const char letter = item.letters[level];
            if (letter && !item.letter_shared[level]) {
                env.ui.press(std::toupper(static_cast<unsigned char>(letter)));
                continue;
            }
            for (int down = 0; down < item.places[level]; ++down)
                env.ui.press(VK_DOWN);
            env.ui.press(level + 1 < levels ? VK_RIGHT : VK_RETURN);
        }
        return true;
    }

    CensusWalk census{GetParam()};
    SampleEnvironment& env = census.env;
};

TEST_P(MenuCensus, EveryItemOfTheMenuBarIsListedReachedAndAnswered)
{
    const CensusPainter& painter = GetParam();
    const CensusTable table = read_census_table();
    const FolderBytes before = census.untouched();

    census.open_painter();
    std::vector<MenuItemFound> items;
    const HMENU bar = GetMenu(env.context->frame);
    for (int position = 0; position < GetMenuItemCount(bar); ++position) {
        const std::string label = GetMenuString(bar, position, MF_BYPOSITION);
        // The frame's menus come with every painter; they are walked once, with the frame.
        if (painter.command && (label == "&Window" || label == "&Help"))
            continue;
        // What the menu greys is settled as it opens.
        env.ui.choose_menu(env.context->frame, {without_prefix(label)});
        MenuItemFound top;
        top.path = {without_prefix(label)};
        top.letters = {letter_of(label)};
        top.places = {position};
        top.letter_turns = {0};
        top.letter_shared = {false};
        for (MenuItemFound item : menu_items(GetSubMenu(bar, position), top)) {
            if (!is_sheet_list(item))
                items.push_back(item);
        }
        env.escape_to_frame();
    }
    // Two items of one menu on one letter leave one of them out of reach.
    for (int position = 0; position < GetMenuItemCount(bar); ++position) {
        const std::string label = GetMenuString(bar, position, MF_BYPOSITION);
        if (!painter.command || (label != "&Window" && label != "&Help")) {
            for (const std::string& clash : menu_mnemonic_clashes(GetSubMenu(bar, position), without_prefix(label)))
                if (const auto known = table.find({painter.name, "letters: " + clash});
                    known == table.end() || known->second.effect != "known")
                    ADD_FAILURE() << clash;
                else
                    std::cout << "known: " << clash << ": " << known->second.reason << "\n";
        }
    }
    env.close();

    int walked = 0;
    std::vector<std::string> unlisted;
    for (const MenuItemFound& item : items) {
        const auto listed = table.find({painter.name, path_text(item)});
        if (listed != table.end() && listed->second.effect == "skip")
            continue;
        if (listed == table.end()) {
            unlisted.push_back(painter.name + "|" + path_text(item) + "|"
                + census.observed([&] { return !item.path.back().empty() && give(item, false); }, item.greyed));
            continue;
        }
        const std::string& effect = listed->second.effect;
        if (effect == "known")
            std::cout << "known: " << path_text(item) << ": " << listed->second.reason << "\n";
        SCOPED_TRACE(painter.name + ": " + path_text(item) + " (" + effect + ")");
        ++walked;
        // Its status text shows while the item is highlighted.
        const auto status = [&](HWND sheet) {
            const std::string expected =
                LoadString(sheet ? sys_sheet_record(sheet)->module : env.context->module, item.command);
            if (item.greyed || expected.empty())
                return;
            env.ui.choose_menu(env.context->frame, {item.path.begin(), item.path.end() - 1});
            if (const auto place = find_menu_item({}, item.path.back())) {
                env.ui.move_mouse({}, {(place->left + place->right) / 2, (place->top + place->bottom) / 2});
                EXPECT_EQ(env.status(), expected);
            }
            env.escape_to_frame();
        };
        std::string by_mouse;
        if (!item.path.back().empty()) { // a picture item has no label to click on
            SCOPED_TRACE("by the mouse");
            by_mouse = census.walk([&] { return give(item, false); }, listed->second, item.greyed, before, status);
        }
        SCOPED_TRACE("by its letters");
        const std::string by_keys = census.walk([&] { return give(item, true); }, listed->second, item.greyed, before);
        if (!item.path.back().empty() && effect == "asks")
            EXPECT_EQ(by_keys, by_mouse) << "the letters reached another item";
    }
    EXPECT_TRUE(unlisted.empty()) << "items that commands.txt does not list, with what they were seen to do:\n"
                                  << [&] {
                                         std::string lines;
                                         for (const std::string& line : unlisted)
                                             lines += line + "\n";
                                         return lines;
                                     }();
    std::cout << painter.name << ": " << items.size() << " menu items, " << walked << " walked\n";
}

// Every item of the painter's menus says on the status line what it does while it is highlighted, a greyed one and
// a submenu's too, as the user moves down them with the arrows: none leaves the line idle.
TEST_P(MenuCensus, EveryItemSaysWhatItDoesOnTheStatusLine)
{
    const CensusPainter& painter = GetParam();
    if (painter.behind_dialog)
        GTEST_SKIP() << "its dialog holds the menus";
    census.open_painter();
    std::vector<std::string> menus;
    const HMENU bar = GetMenu(env.context->frame);
    for (int position = 0; position < GetMenuItemCount(bar); ++position) {
        const std::string label = without_prefix(GetMenuString(bar, position, MF_BYPOSITION));
        if (!painter.command || (label != "Window" && label != "Help"))
            menus.push_back(label);
    }
    std::string silent;
    for (const std::string& menu : menus) {
        for (const auto& [item, hint] : menu_hints(env.ui, env.context->frame, menu, [&] { return env.status(); }))
            if (hint.empty() || hint == "Ready")
                silent += menu + " > " + item + "\n";
    }
    env.close();
    EXPECT_TRUE(silent.empty()) << painter.name << ": items that leave the status line idle:\n" << silent;
}

// An item of the table's that is a menu item of its painter, and not a button, a pop-up item, a dialog's or a key's.
bool is_menu_item_line(const std::string& path)
{
    return !path.empty() && std::isupper(static_cast<unsigned char>(path.front()));
}

// An accelerator's line says why the key does otherwise on the desktop than its item here, after the keys that put
// back what it did, if any: "put back by KEYS; why".
bool gives_why(const std::string& reason)
{
    return reason.starts_with("put back by ") ? reason.find("; ") != std::string::npos : !reason.empty();
}

std::string one_a_line(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// The table lists each painter's menu items in the order that its menus show them, each menu's letters, and each
// accelerator that a label shows, so that a walk that sees only the screen (desktop_walk.py) names what it finds by
// its place, reaches it by its letters and gives its accelerator: "painter|accelerator KEY > Menu > Item|kind", the
// kind being its item's (asks, acts, shows or ends), or skip with the reason the key is not given there.
TEST_P(MenuCensus, TheTableListsTheMenusInTheirOrderWithTheirLettersAndAccelerators)
{
    const CensusPainter& painter = GetParam();
    const CensusTable table = read_census_table();
    census.open_painter();
    const std::vector<MenuItemFound> items = census.menu_bar_items();
    std::vector<std::string> letters;
    // The bar as it shows, the frame's Window and Help menus where the painter puts them.
    std::string titles;
    const HMENU bar = GetMenu(env.context->frame);
    for (int position = 0; position < GetMenuItemCount(bar); ++position) {
        const std::string text = GetMenuString(bar, position, MF_BYPOSITION);
        const std::string label = without_prefix(text);
        titles += (titles.empty() ? "" : ", ") + text;
        if (painter.command && (label == "Window" || label == "Help"))
            continue;
        env.ui.choose_menu(env.context->frame, {label});
        add_letters(GetSubMenu(bar, position), label, letters);
        env.escape_to_frame();
    }
    letters.insert(letters.begin(), "menus of the bar|" + titles);
    env.close();

    std::vector<std::pair<int, std::string>> listed_items, listed_letters, listed_accelerators;
    for (const auto& [key, listed] : table) {
        if (key.first != painter.name)
            continue;
        const std::string line = key.second + "|" + listed.effect;
        if (is_menu_item_line(key.second))
            listed_items.emplace_back(listed.line, key.second);
        else if ((key.second.starts_with("letters of ") && !key.second.starts_with("letters of popup "))
            || key.second == "menus of the bar")
            listed_letters.emplace_back(listed.line, line);
        else if (key.second.starts_with("accelerator "))
            listed_accelerators.emplace_back(listed.line, key.second);
    }
    const auto in_order = [](std::vector<std::pair<int, std::string>> lines) {
        std::ranges::sort(lines);
        std::vector<std::string> texts;
        for (const auto& [number, text] : lines)
            texts.push_back(text);
        return texts;
    };
    std::vector<std::string> shown_items, shown_accelerators;
    std::string unlisted;
    for (const MenuItemFound& item : items) {
        shown_items.push_back(path_text(item));
        if (item.accelerator.empty())
            continue;
        const std::string key = "accelerator " + item.accelerator + " > " + path_text(item);
        shown_accelerators.push_back(key);
        const auto accelerator = table.find({painter.name, key});
        const auto listed = table.find({painter.name, path_text(item)});
        const std::string effect = listed == table.end() ? "?" : listed->second.effect;
        if (accelerator == table.end())
            unlisted += painter.name + "|" + key + "|" + effect + "\n";
        else if (accelerator->second.effect == "skip")
            EXPECT_NE(accelerator->second.reason, "") << key << " is left out for no reason";
        else if (!gives_why(accelerator->second.reason))
            EXPECT_EQ(accelerator->second.effect, effect) << key << " does what its item does";
    }
    EXPECT_EQ(one_a_line(in_order(listed_items)), one_a_line(shown_items)) << "the table's items in the menus' order";
    EXPECT_EQ(one_a_line(in_order(listed_letters)), one_a_line(letters)) << "each menu's letters";
    EXPECT_EQ(unlisted, "") << "accelerators that the table does not list";
    std::ranges::sort(shown_accelerators);
    for (const std::string& listed : in_order(listed_accelerators))
        EXPECT_TRUE(std::ranges::binary_search(shown_accelerators, listed)) << listed << " is shown by no item";
}

INSTANTIATE_TEST_SUITE_P(, MenuCensus, testing::ValuesIn(census_sheets()),
    [](const testing::TestParamInfo<CensusPainter>& info) { return info.param.name; });

} // namespace
} // namespace kv::test
