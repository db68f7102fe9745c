/*
 * Holds a dialog to the layout checks and records it. Each call of hold saves a screenshot and
 * reports every fault as a failure that lets the walk go on, while the index gathers in memory
 * until the sheet is destroyed.
 */
#include "census/dialog_layout.h"

#include "platform/user/window.h"
#include "support/dialog_geometry.h"
#include "support/sandbox.h"

#include <gtest/gtest.h>

#include <cctype>

namespace kv::test {

namespace {

std::string file_name(const std::string& text)
{
    std::string name;
    // The cast matters: isalnum is undefined for a negative char.
    for (const char letter : text)
        name += std::isalnum(static_cast<unsigned char>(letter)) ? letter : '_';
    return name;
}

} // namespace

std::string size_name(SIZE size)
{
    return std::to_string(size.cx) + "x" + std::to_string(size.cy);
}

void PrintTo(const LayoutCase& given, std::ostream* out)
{
    *out << given.painter.name << " on " << size_name(given.screen);
}

std::vector<LayoutCase> layout_cases(const std::vector<CensusPainter>& painters)
{
    std::vector<LayoutCase> cases;
    for (const SIZE screen : {SIZE{1024, 768}, SIZE{800, 600}})
        for (const CensusPainter& painter : painters)
            cases.push_back({painter, screen});
    return cases;
}

// GoogleTest takes only letters, digits and underscores here, so the painter's name must keep to
// them.
std::string layout_case_name(const testing::TestParamInfo<LayoutCase>& info)
{
    return info.param.painter.name + "_" + size_name(info.param.screen);
}

DialogLayoutSheet::~DialogLayoutSheet()
{
    std::string index_path = screenshot_path(folder_ + "/index");
    // Counts on the path ending in a dot and three letters, which ".txt" replaces.
    write_file(index_path.replace(index_path.size() - 4, 4, ".txt"), index_.str());
}

void DialogLayoutSheet::hold(SampleEnvironment& env, HWND dialog, const std::string& name)
{
    ++dialogs_;
    // The count, from 1, keeps apart names that file_name makes alike: "A > B" and "A...B" both
    // give "A___B".
    const std::string shot = std::to_string(dialogs_) + "_" + file_name(name);
    env.ui.screenshot(folder_ + "/" + shot, dialog);
    for (const std::string& fault : dialog_geometry_faults(dialog, screen_))
        ADD_FAILURE() << fault;
    index_ << shot << "|" << name << "|" << GetWindowText(dialog) << "|Enter: " << enter_button_of(dialog) << "\n";
    for (const std::string& turn : dialog_tab_order_turns(dialog))
        ADD_FAILURE() << turn;
}

} // namespace kv::test
