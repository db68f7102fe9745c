// Every dialog that an item of a pop-up opens, in every painter context, on a screen of 1024x768 and on one of
// 800x600, held to the layout checks (census/dialog_layout.h); the screenshots are in popup-dialogs/CONTEXT-SIZE/.
#include "census/census_walk.h"
#include "census/dialog_layout.h"

#include "frame/frame.h"
#include "frame/sheets.h"
#include "platform/user/menu_popup.h"
#include "platform/user/window.h"

#include <gtest/gtest.h>

#include <iostream>

namespace kv::test {
namespace {

std::string signature_of(const std::vector<MenuItemFound>& items)
{
    std::string signature;
    for (const MenuItemFound& item : items)
        signature += joined(item.path) + "\n";
    return signature;
}

// A context that places objects on the sheet as the painter opens, rather than finding them in the sample.
bool places_objects(const CensusPainter& painter)
{
    return painter.first_answer && !painter.popups_of.empty() && !painter.reach;
}

class PopupDialogLayout : public DialogLayoutTest {};

TEST_P(PopupDialogLayout, EveryPopupItemsDialogLiesOnTheScreenWithItsFieldsApartAndNamed)
{
    const auto& [painter, screen] = GetParam();
    CensusWalk census{painter};
    SampleEnvironment& env = census.env;
    const CensusTable table = read_census_table();

    HWND sheet = census.open_painter();
    const std::map<int, const Listed*> menu_commands = census.menu_effects(table);
    const std::vector<PopupFound> popups = census.scan_popups(sheet, !painter.command);
    env.close();

    DialogLayoutSheet sheet_of_dialogs{"popup-dialogs/" + painter.name + "-" + size_name(screen), screen};
    int elsewhere = 0;
    for (const PopupFound& popup : popups) {
        for (const MenuItemFound& item : popup.items) {
            const Listed* listed = popup_item_listed(table, painter, menu_commands, popup, item);
            if (!listed || listed->effect != "asks" || item.greyed || item.blocked >= 0 || item.path.back().empty())
                continue;
            const std::string name = popup.name + " > " + item_path(item);
            SCOPED_TRACE(painter.name + " on " + size_name(screen) + ": " + name);
            sheet = census.open_painter();
            if (!census.open_popup(sheet, popup.group, popup.at)) {
                ADD_FAILURE() << "the pop-up does not open";
                env.close();
                continue;
            }
            // The objects that a context places lie where they do on the larger screen; on the smaller one a
            // point may meet another object from one opening to the next.
            if (signature_of(menu_items(open_popup_menus().front(), {})) != signature_of(popup.items)
                && places_objects(painter) && screen != SIZE{1024, 768}) {
                std::cout << name << ": another object's pop-up opens at " << popup.at.x << "," << popup.at.y
                          << " on the sheet of this screen\n";
                ++elsewhere;
                env.close();
                continue;
            }
            const bool opened = env.ui.choose_menu({}, item.path);
            const HWND dialog = env.active();
            if (!opened || !dialog || dialog == env.context->frame) {
                ADD_FAILURE() << "no dialog opens";
                env.close();
                continue;
            }
            sheet_of_dialogs.hold(env, dialog, name);
            env.close();
        }
    }
    std::cout << painter.name << " on " << size_name(screen) << ": " << popups.size() << " pop-ups, "
              << sheet_of_dialogs.dialogs() << " dialogs looked at, " << elsewhere
              << " not reached where the objects lie\n";
}

INSTANTIATE_TEST_SUITE_P(, PopupDialogLayout, testing::ValuesIn(layout_cases(census_painters)), layout_case_name);

} // namespace
} // namespace kv::test
