// Every push button and check box of every dialog or box that an item of the menu bars opens, or that a painter
// asks as it opens, clicked once on a fresh copy of the sample, after which what is open is answered with Esc or
// Cancel. A check box, and a button that only cancels, shows help or opens a further dialog, leaves every file as
// it was; commands.txt lists each other button as "dialog ITEM > BUTTON", ITEM being the menu item that opens the
// dialog or "opening": keeps (it stores nothing that Cancel afterwards does not throw away) or commits (it may
// store). A button that opens a further dialog over its own has that one's buttons walked too, one level deep, as
// "dialog ITEM > BUTTON > BUTTON"; and Help never answers that there is none. Nothing may hang or crash.
#include "census/census_walk.h"

#include "frame/frame.h"
#include "frame/frame_state.h"
#include "platform/gdi/text_out.h"
#include "platform/user/control_messages.h"
#include "platform/user/message_box.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"
#include "shared/strings.h"

#include <gtest/gtest.h>

#include <iostream>

namespace kv::test {
namespace {

struct Control {
    int id = 0;
    std::string text;
    bool check_box = false;
};

// The push buttons and check boxes that the user can click now.
std::vector<Control> controls_of(HWND dialog)
{
    std::vector<Control> controls;
    for (const HWND window : descendant_windows(dialog)) {
        if (!equals_ignoring_case(GetClassName(window), "Button") || !IsWindowVisible(window)
            || !IsWindowEnabled(window))
            continue;
        const unsigned type = GetWindowLong(window, GWL_STYLE) & button_type_mask;
        const bool check_box =
            type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE;
        if (check_box || type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON)
            controls.push_back({GetDlgCtrlID(window), without_prefix(GetWindowText(window)), check_box});
    }
    return controls;
}

// What a button that cancels, explains or closes does is known without asking.
bool only_cancels(const Control& control)
{
    return control.id == IDCANCEL || control.text == "Cancel" || control.text == "Help" || control.text == "Close";
}

class DialogCensus : public testing::TestWithParam<CensusPainter> {
protected:
    // On a fresh copy: shows the dialog, by the item that opens it or, with none, as the painter opens, and clicks
    // through the buttons of `path`, each of which opens the next dialog over the one before; the dialog shown
    // last, or none.
    HWND show(const MenuItemFound* item, const std::vector<Control>& path = {})
    {
        census.open_painter(item != nullptr);
        if (item && !census.choose(*item))
            return {};
        HWND dialog = env.active();
        for (const Control& through : path) {
            const HWND button = dialog && dialog != env.context->frame ? GetDlgItem(dialog, through.id) : HWND{};
            if (!button)
                return {};
            env.ui.click(button);
            if (!IsWindow(dialog) || env.active() == dialog)
                return {};
            dialog = env.active();
        }
        return dialog && dialog != env.context->frame ? dialog : HWND{};
    }

    // Shows the dialog and clicks the control; whether both were there. A further dialog that the control opens
    // over its own, which stays, is noted.
    bool click(const MenuItemFound* item, const std::vector<Control>& path, const Control& control)
    {
        const HWND dialog = show(item, path);
        const HWND window = dialog ? GetDlgItem(dialog, control.id) : HWND{};
        if (!window)
            return false;
        env.ui.click(window);
        if (control.check_box)
            EXPECT_EQ(env.active(), dialog) << "a check box closed its dialog";
        const HWND shown = env.active();
        further = IsWindow(dialog) && shown && shown != dialog && shown != env.context->frame;
        // Help leads to a page of the reference, never to a box saying that there is none.
        for (const HWND text : further ? descendant_windows(shown) : std::vector<HWND>{})
            if (GetWindowText(text).starts_with("There is no help"))
                ADD_FAILURE() << control.text << ": " << GetWindowText(text);
        return true;
    }

    // Every control of the dialog, clicked once on a fresh copy, "dialog OPENER > BUTTON" in commands.txt; then,
    // for the dialog that the menu item or the painter opens, every control of each further dialog that one of its
    // buttons opens, "dialog OPENER > BUTTON > BUTTON".
    void walk_controls(const std::string& opener, const MenuItemFound* item, const std::vector<Control>& path = {})
    {
        const CensusPainter& painter = GetParam();
        std::vector<Control> controls;
        if (const HWND dialog = show(item, path)) {
            controls = controls_of(dialog);
            if (path.empty())
                tab_stops.push_back("tab stops of " + opener + "|" + tab_stops_of(dialog));
        }
        env.close();
        ++(path.empty() ? dialogs : further_dialogs);
        (path.empty() ? buttons : further_buttons) += static_cast<int>(controls.size());
        std::vector<std::pair<Control, std::string>> openers;
        for (const Control& control : controls) {
            const bool shared = std::ranges::count(controls, control.text, &Control::text) > 1;
            const std::string label =
                control.text + (control.text.empty() || shared ? "#" + std::to_string(control.id) : std::string());
            const std::string name = "dialog " + opener + " > " + label;
            Listed effect;
            if (const auto own = table.find({painter.name, name}); own != table.end())
                effect = own->second;
            else if (control.check_box || only_cancels(control))
                effect = {"keeps"};
            further = false;
            if (effect.effect.empty()) {
                click(item, path, control);
                if (further && path.empty())
                    openers.emplace_back(control, opener + " > " + label);
                env.escape_to_frame();
                env.close();
                unlisted.push_back(painter.name + "|" + name + "|"
                    + (changed_files(before, sandbox_bytes()).empty() ? "keeps" : "commits"));
                continue;
            }
            if (effect.effect == "skip")
                continue;
            if (effect.effect == "known")
                std::cout << "known: " << name << ": " << effect.reason << "\n";
            SCOPED_TRACE(painter.name + ": " + name + " (" + effect.effect + ")");
            ++walked;
            EXPECT_TRUE(click(item, path, control)) << "not reached";
            if (further && path.empty())
                openers.emplace_back(control, opener + " > " + label);
            const bool escaped = env.escape_to_frame();
            EXPECT_TRUE(escaped || effect.effect == "known") << GetWindowText(env.active()) << " does not close";
            env.close();
            if (effect.effect == "keeps")
                EXPECT_EQ(changed_files(before, sandbox_bytes()), "");
            else if (effect.effect != "commits" && effect.effect != "known")
                ADD_FAILURE() << "commands.txt: a dialog's button keeps or commits";
        }
        for (const auto& [control, name] : openers)
            walk_controls(name, item, {control});
    }

    CensusWalk census{GetParam()};
    SampleEnvironment& env = census.env;
    const CensusTable table = read_census_table();
    FolderBytes before;
    int dialogs = 0;
    int buttons = 0;
    int further_dialogs = 0;
    int further_buttons = 0;
    int walked = 0;
    bool further = false; // the control last clicked opened a further dialog
    std::vector<std::string> unlisted;
    std::vector<std::string> tab_stops; // "tab stops of OPENER|N" of each dialog that a menu item opens
};

TEST_P(DialogCensus, EveryButtonAndCheckBoxIsListedClickedAndAnswered)
{
    const CensusPainter& painter = GetParam();
    before = census.untouched();

    census.open_painter();
    const std::vector<MenuItemFound> items = census.menu_bar_items();
    env.close();

    // What a painter asks as it opens is a dialog of its own.
    if (painter.first_answer || painter.behind_dialog)
        walk_controls("opening", nullptr);
    for (const MenuItemFound& item : items) {
        const auto listed = table.find({painter.name, joined(item.path)});
        if (item.greyed || item.path.back().empty() || listed == table.end() || listed->second.effect != "asks")
            continue;
        walk_controls(joined(item.path), &item);
    }
    // The table lists how many stops each dialog's Tab round has, "tab stops of ITEM|N", so that a walk that sees
    // only the screen (desktop_walk.py) counts them against it.
    std::vector<std::string> listed_stops;
    for (const auto& [key, listed] : table)
        if (key.first == painter.name && key.second.starts_with("tab stops of ")
            && !key.second.starts_with("tab stops of popup "))
            listed_stops.push_back(key.second + "|" + listed.effect);
    std::ranges::sort(listed_stops);
    std::ranges::sort(tab_stops);
    std::string listed_text, shown_text;
    for (const std::string& line : listed_stops)
        listed_text += line + "\n";
    for (const std::string& line : tab_stops)
        shown_text += line + "\n";
    EXPECT_EQ(listed_text, shown_text) << painter.name << ": the stops of each dialog's Tab round";
    EXPECT_TRUE(unlisted.empty()) << "buttons that commands.txt does not list, with what they were seen to do:\n"
                                  << [&] {
                                         std::string lines;
                                         for (const std::string& line : unlisted)
                                             lines += line + "\n";
                                         return lines;
                                     }();
    std::cout << painter.name << ": " << dialogs << " dialogs, " << buttons << " buttons and check boxes; "
              << further_dialogs << " further dialogs, " << further_buttons << " buttons and check boxes; " << walked
              << " walked\n";
}

INSTANTIATE_TEST_SUITE_P(, DialogCensus, testing::ValuesIn(census_sheets()),
    [](const testing::TestParamInfo<CensusPainter>& info) { return info.param.name; });

} // namespace
} // namespace kv::test
