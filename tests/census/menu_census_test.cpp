// Every item of the menu bar of the frame and of each painter, given once on a fresh copy of the sample by
// the mouse and once by its letters. commands.txt says what each does: asks (a dialog or a box, which Esc
// or Cancel answers leaving every file as it was), acts (does its work at once, leaving nothing open that
// waits for the user), ends (closes its sheet or the environment), or skip with the reason it is not given
// here. An item that the table does not name fails the test, so that a command added later is walked too.
#include "census/census_fixture.h"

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
#include "support/sandbox.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>
#include <sstream>

namespace kv::test {
namespace {

// How a painter is opened on the sample, and what it then asks first.
struct Painter {
    std::string name; // as in commands.txt
    int command = 0;  // none for the frame alone
    std::string object;
    std::string first_answer; // typed into what the painter asks as it opens; "Esc" presses Esc
};

const Painter painters[] = {
    {"frame"},
    {"application", sys_painter_application, "orders"},
    {"window", sys_painter_window, "w_orders"},
    {"menu", sys_painter_menu, "m_main"},
    {"gridform", sys_painter_gridform, "d_order"},
    {"library", 1010},
    {"database", 1012, {}, "Esc"},
    {"function", sys_painter_function, {}, "f_census\n"},
    {"userobject", sys_painter_user_object, {}, "\n"},
    {"query", sys_painter_query, {}, "Esc"},
};

struct Expected {
    std::string effect; // asks, acts, ends, skip
    std::string reason;
};

// painter|path|effect[|reason]
std::map<std::pair<std::string, std::string>, Expected> read_table()
{
    std::map<std::pair<std::string, std::string>, Expected> table;
    std::istringstream lines(read_file(source_path("tests/census/commands.txt")));
    for (std::string line; std::getline(lines, line);) {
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
        table[{fields[0], fields[1]}] = {fields[2], fields.size() > 3 ? fields[3] : std::string()};
    }
    return table;
}

std::string path_text(const MenuItemFound& item)
{
    std::vector<std::string> path = item.path;
    // A picture item has no label: its command names it.
    if (path.back().empty())
        path.back() = "#" + std::to_string(item.command);
    return joined(path);
}

// The Window menu's list of sheets changes with what is open; it is the frame's, walked with the frame.
bool is_sheet_list(const MenuItemFound& item)
{
    return item.command >= sys_first_sheet_window && item.command < sys_first_sheet_window + 100;
}

char letter_of(const std::string& label)
{
    const auto mark = label.find('&');
    return mark != std::string::npos && mark + 1 < label.size()
        ? static_cast<char>(std::tolower(static_cast<unsigned char>(label[mark + 1])))
        : 0;
}

class MenuCensus : public testing::TestWithParam<Painter> {
protected:
    // Opens the environment on a fresh copy and the painter on its object; the painter's sheet.
    HWND open_painter()
    {
        env.open();
        const Painter& painter = GetParam();
        if (!painter.command)
            return {};
        const PlObjectRequest request{.name = painter.object,
            .library = painter.object.empty() ? std::string() : env.library,
            .mode = painter.object.empty() ? PlOpenMode::New : PlOpenMode::Open};
        env.ui.start(
            [this, &request, command = painter.command] { sys_open_painter_command(*env.context, command, &request); });
        env.ui.settle();
        if (painter.first_answer == "Esc")
            env.ui.press(VK_ESCAPE);
        else if (!painter.first_answer.empty())
            env.ui.type(painter.first_answer);
        const HWND sheet = sys_active_sheet(*env.context);
        EXPECT_TRUE(sheet) << painter.name << " did not open";
        EXPECT_EQ(env.active(), env.context->frame) << GetWindowText(env.active()) << " is open";
        return sheet;
    }

    // The files as the environment leaves them when it is closed with nothing done.
    FolderBytes untouched()
    {
        open_painter();
        env.close();
        return sandbox_bytes();
    }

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

    // What an item not yet listed does, given by the mouse: asks, acts or ends.
    std::string observed(const MenuItemFound& item)
    {
        const HWND sheet = open_painter();
        const std::size_t sheets = sys_all_sheets(*env.context).size();
        if (item.path.back().empty() || !give(item, false)) {
            env.close();
            return "skip|not reached by the mouse";
        }
        const HWND shown = env.active();
        std::string effect = "acts";
        if (!IsWindow(env.context->frame) || (sheet && !IsWindow(sheet))
            || sys_all_sheets(*env.context).size() < sheets)
            effect = "ends";
        else if (shown && shown != env.context->frame)
            effect = "asks|" + GetWindowText(shown);
        env.close();
        return effect + (item.greyed ? "|greyed" : "");
    }

    SampleEnvironment env;
};

TEST_P(MenuCensus, EveryItemOfTheMenuBarIsListedReachedAndAnswered)
{
    const Painter& painter = GetParam();
    const auto table = read_table();
    const FolderBytes before = untouched();

    open_painter();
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
            unlisted.push_back(painter.name + "|" + path_text(item) + "|" + observed(item));
            continue;
        }
        const std::string& effect = listed->second.effect;
        // A fault not mended yet: the command is walked, but what it leaves is only reported.
        const bool known = effect == "known";
        if (known)
            std::cout << "known: " << path_text(item) << ": " << listed->second.reason << "\n";
        SCOPED_TRACE(painter.name + ": " + path_text(item) + " (" + effect + ")");
        ++walked;
        std::string caption;
        for (const bool by_keys : {false, true}) {
            SCOPED_TRACE(by_keys ? "by its letters" : "by the mouse");
            if (item.path.back().empty() && !by_keys)
                continue; // a picture item has no label to click on
            const HWND sheet = open_painter();
            const std::size_t sheets = sys_all_sheets(*env.context).size();
            if (!by_keys && !item.greyed && !item.path.back().empty()) {
                // Its status text shows while the item is highlighted.
                const std::string expected =
                    LoadString(sheet ? sys_sheet_record(sheet)->module : env.context->module, item.command);
                if (!expected.empty()) {
                    std::vector<std::string> above(item.path.begin(), item.path.end() - 1);
                    env.ui.choose_menu(env.context->frame, above);
                    if (const auto place = find_menu_item({}, item.path.back())) {
                        env.ui.move_mouse({}, {(place->left + place->right) / 2, (place->top + place->bottom) / 2});
                        EXPECT_EQ(env.status(), expected);
                    }
                    env.escape_to_frame();
                }
            }
            if (!give(item, by_keys)) {
                if (!known)
                    ADD_FAILURE() << "not reached";
                env.close();
                continue;
            }
            const HWND shown = env.active();
            const bool asked = env.context && IsWindow(env.context->frame) && shown && shown != env.context->frame;
            const bool ended = !IsWindow(env.context->frame) || (sheet && !IsWindow(sheet))
                || (!sheet && sys_all_sheets(*env.context).size() < sheets);
            if (known) {
            } else if (item.greyed) {
                EXPECT_FALSE(asked) << "a greyed item opened " << GetWindowText(shown);
                EXPECT_FALSE(ended) << "a greyed item ended its sheet";
            } else if (effect == "asks") {
                EXPECT_TRUE(asked) << "nothing asked";
                if (asked && by_keys)
                    EXPECT_EQ(GetWindowText(shown), caption) << "the letters reached another item";
                if (asked)
                    caption = GetWindowText(shown);
            } else if (effect == "shows") {
                EXPECT_TRUE(asked) << "no window of its own shows";
                if (asked)
                    env.ui.close(shown);
            } else if (effect == "acts") {
                EXPECT_FALSE(asked) << GetWindowText(shown) << " waits for the user";
                EXPECT_FALSE(ended);
            } else if (effect == "ends") {
                EXPECT_TRUE(ended) << "its sheet stayed";
            } else {
                ADD_FAILURE() << "commands.txt: no such effect";
            }
            const bool escaped = env.escape_to_frame();
            EXPECT_TRUE(escaped || known) << GetWindowText(env.active()) << " does not close";
            env.close();
            if (!known && (item.greyed || effect == "asks" || effect == "shows"))
                EXPECT_EQ(changed_files(before, sandbox_bytes()), "");
        }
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

INSTANTIATE_TEST_SUITE_P(, MenuCensus, testing::ValuesIn(painters),
    [](const testing::TestParamInfo<Painter>& info) { return info.param.name; });

} // namespace
} // namespace kv::test
