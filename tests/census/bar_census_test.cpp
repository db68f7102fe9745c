// Every button of the bars that the frame shows with each painter, clicked once on a fresh copy of the sample.
// A button gives a command of the menus as a rule, and then does what commands.txt says that item does; a
// button that no menu item has is listed there as "bar NAME > TEXT". A button is greyed when the menu greys
// its command, and a greyed one does nothing.
#include "census/census_walk.h"

#include "frame/frame.h"
#include "frame/frame_state.h"
#include "platform/gdi/text_out.h"
#include "platform/user/menu.h"
#include "rtfunc/toolbars/toolbar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>

namespace kv::test {
namespace {

struct Button {
    int group = 0;
    std::string bar;
    int command = 0;
    std::string text;
    bool greyed = false;
};

const FnToolGroup* group_of(const SysPainterContext& context, int id)
{
    for (const FnToolGroupRef& group : context.toolbar->groups) {
        if (group->id == id)
            return group.get();
    }
    return nullptr;
}

class BarCensus : public testing::TestWithParam<CensusPainter> {
protected:
    bool click(const Button& button)
    {
        const FnToolGroup* group = group_of(*env.context, button.group);
        if (!group || !group->window)
            return false;
        for (const FnToolItem& item : group->items) {
            if (item.command == button.command && item.is_shown_button()) {
                env.ui.click(group->window, item.place.center());
                return true;
            }
        }
        return false;
    }

    CensusWalk census{GetParam()};
    SampleEnvironment& env = census.env;
};

TEST_P(BarCensus, EveryButtonIsListedAndGivenByTheMouse)
{
    const CensusPainter& painter = GetParam();
    const CensusTable table = read_census_table();
    const FolderBytes before = census.untouched();

    census.open_painter();
    const std::map<int, const Listed*> menu_commands = census.menu_effects(table);
    SYS_REFRESH_TOOLBAR_STATES(*env.context);
    env.ui.settle();
    std::vector<Button> buttons;
    const int painter_bar = sys_frame_record(*env.context)->painter_bar;
    for (const FnToolGroupRef& group : env.context->toolbar->groups) {
        // The painter bar is the same with every painter, and walked with the frame.
        if (!group->window || !group->visible || (painter.command && group->id == painter_bar))
            continue;
        for (const FnToolItem& item : group->items) {
            if (!item.is_shown_button())
                continue;
            // The environment's buttons are greyed with their commands on the menu.
            buttons.push_back({group->id, group->name, item.command, item.text,
                FN_TOOLITEMDISABLED(*env.context->toolbar, group->id, item.command)});
        }
    }
    env.close();

    int walked = 0;
    std::vector<std::string> unlisted;
    for (const Button& button : buttons) {
        // Two buttons of a bar with one text are told apart by their commands.
        const bool shared = std::ranges::count_if(buttons, [&](const Button& other) {
            return other.group == button.group && other.text == button.text;
        }) > 1;
        const std::string name = "bar " + button.bar + " > " + button.text
            + (button.text.empty() || shared ? "#" + std::to_string(button.command) : std::string());
        const Listed* listed = nullptr;
        if (const auto own = table.find({painter.name, name}); own != table.end())
            listed = &own->second;
        else if (const auto menu = menu_commands.find(button.command); menu != menu_commands.end())
            listed = menu->second;
        if (!listed) {
            unlisted.push_back(
                painter.name + "|" + name + "|" + census.observed([&] { return click(button); }, button.greyed));
            continue;
        }
        if (listed->effect == "skip")
            continue;
        if (listed->effect == "known")
            std::cout << "known: " << name << ": " << listed->reason << "\n";
        SCOPED_TRACE(painter.name + ": " + name + " (" + listed->effect + ")");
        ++walked;
        census.walk([&] { return click(button); }, *listed, button.greyed, before);
    }
    EXPECT_TRUE(unlisted.empty()) << "buttons that commands.txt does not list, with what they were seen to do:\n"
                                  << [&] {
                                         std::string lines;
                                         for (const std::string& line : unlisted)
                                             lines += line + "\n";
                                         return lines;
                                     }();
    std::cout << painter.name << ": " << buttons.size() << " bar buttons, " << walked << " walked\n";
}

INSTANTIATE_TEST_SUITE_P(, BarCensus, testing::ValuesIn(census_sheets()),
    [](const testing::TestParamInfo<CensusPainter>& info) { return info.param.name; });

} // namespace
} // namespace kv::test
