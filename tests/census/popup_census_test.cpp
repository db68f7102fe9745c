// Every pop-up menu that the right button opens on what each painter shows of the sample, and every item of
// it, given once on a fresh copy by the mouse and once by its letters. The pop-ups are found by right-clicking
// over the whole sheet, one kind of object after another as they lie there, so that a kind added later is
// walked too. An item does what commands.txt lists for "popup NAME > ITEM", NAME being the pop-up's first
// item, or else what the menu item with its command does; the bars' pop-up lists all its items. Each pop-up is
// opened once more by Shift+F10 and by the menu key, after a click on what it is for, and must be the same; and the
// dialog of each item that asks counted for its Tab round and given Enter.
#include "census/census_walk.h"

#include "frame/frame.h"
#include "frame/frame_state.h"
#include "frame/sheets.h"
#include "platform/kernel/module.h"
#include "platform/user/menu.h"
#include "platform/user/menu_popup.h"
#include "platform/user/window.h"
#include "rtfunc/toolbars/toolbar.h"
#include "support/keyboard_reach.h"
#include "support/menu_hints.h"

#include <gtest/gtest.h>

#include <cctype>
#include <iostream>
#include <set>

namespace kv::test {
namespace {

std::string signature_of(const std::vector<MenuItemFound>& items)
{
    std::string signature;
    for (const MenuItemFound& item : items)
        signature += joined(item.path) + "\n";
    return signature;
}

class PopupCensus : public testing::TestWithParam<CensusPainter> {
protected:
    HWND scanned(HWND sheet, int group) const { return census.popup_window(sheet, group); }
    bool open_popup(HWND sheet, int group, POINT at) { return census.open_popup(sheet, group, at); }
    std::vector<PopupFound> scan(HWND sheet, bool with_bars) { return census.scan_popups(sheet, with_bars); }

    // By the mouse, or by its letters: a letter of one item chooses it, and an item whose letter others share,
    // or that has none, is reached with the arrows. Nothing is selected in a pop-up that the mouse opened.
    bool give(HWND sheet, const PopupFound& popup, const MenuItemFound& item, bool by_keys)
    {
        if (!open_popup(sheet, popup.group, popup.at))
            return false;
        const std::size_t levels = item.blocked >= 0 ? item.blocked + 1 : item.path.size();
        if (!by_keys)
            return env.ui.choose_menu({}, {item.path.begin(), item.path.begin() + levels});
        for (std::size_t level = 0; level < levels; ++level) {
            const char letter = item.letters[level];
            if (letter && !item.letter_shared[level]) {
                env.ui.press(std::toupper(static_cast<unsigned char>(letter)));
                continue;
            }
            for (int down = 0; down < item.places[level] + (level == 0 ? 1 : 0); ++down)
                env.ui.press(VK_DOWN);
            env.ui.press(level + 1 < levels ? VK_RIGHT : VK_RETURN);
        }
        return true;
    }

    CensusWalk census{GetParam()};
    SampleEnvironment& env = census.env;
};

TEST_P(PopupCensus, EveryItemOfEveryPopupIsListedReachedAndAnswered)
{
    const CensusPainter& painter = GetParam();
    const CensusTable table = read_census_table();
    const FolderBytes before = census.untouched();

    HWND sheet = census.open_painter();
    const std::map<int, const Listed*> menu_commands = census.menu_effects(table);
    // The bars are the frame's, and their pop-up is walked with it.
    const std::vector<PopupFound> popups = scan(sheet, !painter.command);
    // Two items of one pop-up on one letter leave one of them out of reach. Every item, a greyed one, one that
    // opens a submenu and a colour or line picture too, says on the status line what it does while the arrows go
    // down the pop-up and through its submenus.
    // The table lists each pop-up's letters as it lists a menu's, "letters of popup NAME|LETTERS", so that a walk
    // that sees only the screen (desktop_walk.py) knows a pop-up that the keys open by its items.
    std::string silent;
    std::vector<std::string> letters;
    for (const PopupFound& popup : popups) {
        sheet = census.open_painter();
        if (open_popup(sheet, popup.group, popup.at)) {
            const HMENU menu = open_popup_menus().front();
            add_letters(menu, popup.name, letters);
            for (const std::string& clash : menu_mnemonic_clashes(menu, popup.name))
                ADD_FAILURE() << clash;
            for (const auto& [item, hint] : popup_hints(env.ui, menu, [&] { return env.status(); }))
                if (hint.empty() || hint == "Ready")
                    silent += popup.name + " > " + item + "\n";
        }
        env.escape_to_frame();
    }
    EXPECT_TRUE(silent.empty()) << painter.name << ": pop-up items that leave the status line idle:\n" << silent;
    std::vector<std::pair<int, std::string>> listed_letters;
    for (const auto& [key, listed] : table)
        if (key.first == painter.name && key.second.starts_with("letters of popup "))
            listed_letters.emplace_back(listed.line, key.second + "|" + listed.effect);
    std::ranges::sort(listed_letters);
    std::string listed_text, shown_text;
    for (const auto& [number, line] : listed_letters)
        listed_text += line + "\n";
    for (const std::string& line : letters)
        shown_text += line + "\n";
    EXPECT_EQ(listed_text, shown_text) << painter.name << ": each pop-up's letters";
    // While a pop-up item is highlighted, the status line says what the menu item of the same command says.
    // The bars' pop-up is the toolbar's own.
    const auto record = sys_sheet_record(sheet);
    const HINSTANCE texts = record ? record->module : env.context->module;
    int with_status = 0;
    for (const PopupFound& popup : popups) {
        for (const MenuItemFound& item : popup.items) {
            const std::string expected =
                popup.group || !menu_commands.contains(item.command) ? std::string() : LoadString(texts, item.command);
            if (expected.empty() || item.greyed || item.blocked >= 0 || item.path.back().empty())
                continue;
            SCOPED_TRACE(painter.name + ": status of " + popup.name + " > " + item_path(item));
            ++with_status;
            sheet = census.open_painter();
            if (!open_popup(sheet, popup.group, popup.at)
                || (item.path.size() > 1 && !env.ui.choose_menu({}, {item.path.begin(), item.path.end() - 1}))) {
                ADD_FAILURE() << "the pop-up does not open as far as the item";
            } else if (const auto place = find_menu_item({}, item.path.back())) {
                env.ui.move_mouse({}, {(place->left + place->right) / 2, (place->top + place->bottom) / 2});
                EXPECT_EQ(env.status(), expected);
            }
            env.escape_to_frame();
        }
    }
    env.close();
    int by_keys = 0;
    // The pop-up keys open, on the object that a click selects, the pop-up that the right button opens on it. The
    // bars take no keys; "keys: popup NAME" in commands.txt says why the keys cannot reach a pop-up.
    for (const PopupFound& popup : popups) {
        // Listed for each painter apart, since one name may stand for another pop-up on another object.
        const auto listed = table.find({painter.name, "keys: " + popup.name});
        if (popup.group || (listed != table.end() && listed->second.effect == "skip"))
            continue;
        ++by_keys;
        for (const auto& [key, modifiers] : {std::pair{VK_F10, with_shift}, {VK_APPS, no_modifiers}}) {
            SCOPED_TRACE(popup.name + (key == VK_APPS ? " by the menu key" : " by Shift+F10"));
            sheet = census.open_painter();
            env.ui.click(scanned(sheet, 0), popup.at);
            EXPECT_EQ(env.active(), env.context->frame) << GetWindowText(env.active()) << " opened on a click";
            env.ui.press(key, modifiers);
            const std::vector<HMENU> menus = open_popup_menus();
            if (menus.empty())
                ADD_FAILURE() << "no pop-up opens";
            else
                EXPECT_EQ(signature_of(menu_items(menus.front(), {})), signature_of(popup.items));
            env.escape_to_frame();
        }
    }
    env.close();

    int items = 0;
    int walked = 0;
    std::vector<std::string> unlisted;
    for (const PopupFound& popup : popups) {
        for (const MenuItemFound& item : popup.items) {
            ++items;
            const std::string name = popup.name + " > " + item_path(item);
            const Listed* listed = popup_item_listed(table, painter, menu_commands, popup, item);
            if (!listed) {
                unlisted.push_back(painter.name + "|" + name + "|"
                    + census.observed(
                        [&] { return give(sys_active_sheet(*env.context), popup, item, false); }, item.greyed));
                continue;
            }
            if (listed->effect == "skip")
                continue;
            if (listed->effect == "known")
                std::cout << "known: " << name << ": " << listed->reason << "\n";
            SCOPED_TRACE(painter.name + ": " + name + " (" + listed->effect + ")");
            ++walked;
            std::string by_mouse;
            if (!item.path.back().empty()) { // a picture item has no label to click on
                SCOPED_TRACE("by the mouse");
                by_mouse = census.walk([&] { return give(sys_active_sheet(*env.context), popup, item, false); },
                    *listed, item.greyed, before);
            }
            SCOPED_TRACE("by its letters");
            const std::string by_keys = census.walk(
                [&] { return give(sys_active_sheet(*env.context), popup, item, true); }, *listed, item.greyed, before);
            if (!item.path.back().empty() && listed->effect == "asks")
                EXPECT_EQ(by_keys, by_mouse) << "the letters reached another item";
        }
    }
    // Each dialog that an item of a pop-up opens, by the mouse on a fresh copy: how many stops its Tab round has, and
    // what the button that Enter presses as it opens leaves once the rest is answered with Esc or Cancel, as
    // commands.txt lists them, "tab stops of popup NAME > ITEM|N" and "dialog popup NAME > ITEM > BUTTON|keeps" (or
    // commits, for one that may store), so that a walk that sees only the screen (desktop_walk.py) holds the screen
    // against them.
    std::vector<std::string> dialog_lines;
    for (const PopupFound& popup : popups) {
        for (const MenuItemFound& item : popup.items) {
            const Listed* listed = popup_item_listed(table, painter, menu_commands, popup, item);
            if (!listed || listed->effect != "asks" || item.greyed || item.blocked >= 0 || item.path.back().empty())
                continue;
            const std::string name = popup.name + " > " + item_path(item);
            SCOPED_TRACE(painter.name + ": Enter in the dialog of " + name);
            census.open_painter();
            const bool given = give(sys_active_sheet(*env.context), popup, item, false);
            const HWND dialog = env.active();
            if (!given || !dialog || dialog == env.context->frame) {
                ADD_FAILURE() << "no dialog opens";
                env.close();
                continue;
            }
            dialog_lines.push_back("tab stops of " + name + "|" + tab_stops_of(dialog));
            const std::string button = enter_button_of(dialog);
            env.ui.press(VK_RETURN);
            EXPECT_TRUE(env.escape_to_frame()) << GetWindowText(env.active()) << " does not close";
            env.close();
            const std::string changed = changed_files(before, sandbox_bytes());
            const auto line = table.find({painter.name, "dialog " + name + " > " + button});
            if (line != table.end() && line->second.effect == "keeps")
                EXPECT_EQ(changed, "") << button << " keeps, as commands.txt lists it";
            dialog_lines.push_back("dialog " + name + " > " + button + "|"
                + (changed.empty() && (line == table.end() || line->second.effect != "commits") ? "keeps" : "commits"));
        }
    }
    std::vector<std::string> listed_dialogs;
    for (const auto& [key, listed] : table)
        if (key.first == painter.name
            && (key.second.starts_with("tab stops of popup ") || key.second.starts_with("dialog popup ")))
            listed_dialogs.push_back(key.second + "|" + listed.effect);
    std::ranges::sort(listed_dialogs);
    std::ranges::sort(dialog_lines);
    std::string listed_dialog_text, shown_dialog_text;
    for (const std::string& line : listed_dialogs)
        listed_dialog_text += painter.name + "|" + line + "\n";
    for (const std::string& line : dialog_lines)
        shown_dialog_text += painter.name + "|" + line + "\n";
    EXPECT_EQ(listed_dialog_text, shown_dialog_text) << "the Tab round and the Enter of each pop-up item's dialog";
    EXPECT_TRUE(unlisted.empty()) << "pop-up items that commands.txt does not list, with what they were seen to do:\n"
                                  << [&] {
                                         std::string lines;
                                         for (const std::string& line : unlisted)
                                             lines += line + "\n";
                                         return lines;
                                     }();
    std::cout << painter.name << ": " << popups.size() << " pop-ups, " << by_keys << " of them by the keys too, "
              << items << " pop-up items, " << walked << " walked, " << with_status << " with a status text, "
              << dialog_lines.size() / 2 << " dialogs given Tab and Enter\n";
    for (const PopupFound& popup : popups)
        std::cout << "  " << popup.name << ": " << popup.items.size() << " items\n";
}

INSTANTIATE_TEST_SUITE_P(, PopupCensus, testing::ValuesIn(census_painters),
    [](const testing::TestParamInfo<CensusPainter>& info) { return info.param.name; });

} // namespace
} // namespace kv::test
