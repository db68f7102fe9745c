// Every dialog that an item of a pop-up opens, in every painter context, on a screen of 1024x768 and on one of
// 800x600: it lies on the screen, its controls lie inside it and none over another, and each field is named by a
// label with a letter, and Tab goes through it as the eye reads. Each dialog is saved as a screenshot
// (screenshots/popup-dialogs/CONTEXT-SIZE/ in the build folder), with the button that Enter presses listed beside
// it in index.txt, for people to look at.
#include "census/census_walk.h"

#include "frame/frame.h"
#include "frame/sheets.h"
#include "platform/user/menu_popup.h"
#include "platform/user/window.h"
#include "support/dialog_geometry.h"
#include "support/sandbox.h"

#include <gtest/gtest.h>

#include <cctype>
#include <iostream>
#include <sstream>

namespace kv::test {
namespace {

struct LayoutCase {
    CensusPainter painter;
    SIZE screen;
};

std::string size_name(SIZE size)
{
    return std::to_string(size.cx) + "x" + std::to_string(size.cy);
}

void PrintTo(const LayoutCase& given, std::ostream* out)
{
    *out << given.painter.name << " on " << size_name(given.screen);
}

std::string file_name(const std::string& text)
{
    std::string name;
    for (const char letter : text)
        name += std::isalnum(static_cast<unsigned char>(letter)) ? letter : '_';
    return name;
}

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

std::vector<LayoutCase> layout_cases()
{
    std::vector<LayoutCase> cases;
    for (const SIZE screen : {SIZE{1024, 768}, SIZE{800, 600}})
        for (const CensusPainter& painter : census_painters)
            cases.push_back({painter, screen});
    return cases;
}

class PopupDialogLayout : public testing::TestWithParam<LayoutCase> {
protected:
    // The screen is measured as the first window is made, so the walk is made after it is set.
    PopupDialogLayout() { set_driven_screen(GetParam().screen); }
};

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

    const std::string folder = "popup-dialogs/" + painter.name + "-" + size_name(screen);
    std::ostringstream index;
    int dialogs = 0;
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
            ++dialogs;
            const std::string shot = std::to_string(dialogs) + "_" + file_name(name);
            env.ui.screenshot(folder + "/" + shot, dialog);
            for (const std::string& fault : dialog_geometry_faults(dialog, screen))
                ADD_FAILURE() << fault;
            index << shot << "|" << name << "|" << GetWindowText(dialog) << "|Enter: " << enter_button_of(dialog)
                  << "\n";
            for (const std::string& turn : dialog_tab_order_turns(dialog))
                ADD_FAILURE() << turn;
            env.close();
        }
    }
    std::string index_path = screenshot_path(folder + "/index");
    write_file(index_path.replace(index_path.size() - 4, 4, ".txt"), index.str());
    std::cout << painter.name << " on " << size_name(screen) << ": " << popups.size() << " pop-ups, " << dialogs
              << " dialogs looked at, " << elsewhere << " not reached where the objects lie\n";
}

INSTANTIATE_TEST_SUITE_P(
    , PopupDialogLayout, testing::ValuesIn(layout_cases()), [](const testing::TestParamInfo<LayoutCase>& info) {
        return info.param.painter.name + "_" + size_name(info.param.screen);
    });

} // namespace
} // namespace kv::test
