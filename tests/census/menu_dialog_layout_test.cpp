// Every dialog that an item of a painter's menu bar opens, in every painter context that the census walks, on a
// screen of 1024x768 and on one of 800x600, held to the layout checks (census/dialog_layout.h); the screenshots are
// in menu-dialogs/CONTEXT-SIZE/.
#include "census/census_walk.h"
#include "census/dialog_layout.h"

#include "platform/user/window.h"

#include <gtest/gtest.h>

#include <iostream>

namespace kv::test {
namespace {

class MenuDialogLayout : public DialogLayoutTest {};

TEST_P(MenuDialogLayout, EveryMenuItemsDialogLiesOnTheScreenWithItsFieldsApartAndNamed)
{
    const auto& [painter, screen] = GetParam();
    CensusWalk census{painter};
    SampleEnvironment& env = census.env;
    const CensusTable table = read_census_table();

    census.open_painter();
    const std::vector<MenuItemFound> items = census.menu_bar_items();
    env.close();

    DialogLayoutSheet sheet_of_dialogs{"menu-dialogs/" + painter.name + "-" + size_name(screen), screen};
    for (const MenuItemFound& item : items) {
        const auto listed = table.find({painter.name, joined(item.path)});
        if (item.greyed || item.path.back().empty() || listed == table.end() || listed->second.effect != "asks")
            continue;
        const std::string name = joined(item.path);
        SCOPED_TRACE(painter.name + " on " + size_name(screen) + ": " + name);
        census.open_painter();
        const bool opened = census.choose(item);
        const HWND dialog = env.active();
        if (!opened || !dialog || dialog == env.context->frame) {
            ADD_FAILURE() << "no dialog opens";
            env.close();
            continue;
        }
        sheet_of_dialogs.hold(env, dialog, name);
        env.close();
    }
    std::cout << painter.name << " on " << size_name(screen) << ": " << sheet_of_dialogs.dialogs()
              << " dialogs looked at\n";
}

INSTANTIATE_TEST_SUITE_P(, MenuDialogLayout, testing::ValuesIn(layout_cases(census_sheets())), layout_case_name);

} // namespace
} // namespace kv::test
