// Which sheet of a frame is active, and where the keyboard is, as the focus moves between sheets.

#include "platform/user/input.h"
#include "platform/user/mdi.h"
#include "platform/user/window.h"
#include "support/app_fixture.h"

#include <fmt/core.h>
#include <gtest/gtest.h>

namespace kv::test {
namespace {

const std::string frame = at(0, 0, 640, 440) + "boolean TitleBar=true\nWindowType WindowType=MDI!";
const std::string sheet = at(0, 0, 300, 200) + "boolean TitleBar=true\nboolean Resizable=true\nboolean MaxBox=true\n";

ControlSource edit(std::string_view name, int row)
{
    return {std::string(name), "singlelineedit",
        at(10, 10 + 30 * row, 120, 24) + fmt::format("int TabOrder={}\n", 10 * (row + 1)), {}};
}

// A sheet whose activate and deactivate events note themselves.
ObjectSource noting_sheet(
    std::string_view name, const std::vector<ControlSource>& controls = {}, std::vector<EventScript> more = {})
{
    more.push_back({"activate", fmt::format("note('{}.activate')", name)});
    more.push_back({"deactivate", fmt::format("note('{}.deactivate')", name)});
    return window_source(name, sheet, controls, more);
}

struct Sheets {
    AppFixture app;

    explicit Sheets(std::vector<ObjectSource> sheets)
    {
        sheets.push_back(window_source("w_frame", frame, {{"mdi_1", "mdiclient", ""}}));
        app.start("Open(w_frame)\nOpenSheet(w_one, w_frame)\nOpenSheet(w_two, w_frame)", std::move(sheets));
        app.take_log();
    }

    HWND client() { return GetParent(app.window("w_one")); }
    std::string active_sheet() { return app.eval("ClassName(w_frame.GetActiveSheet())"); }
    HWND client_active() { return HWND{LOWORD(SendMessage(client(), WM_MDIGETACTIVE))}; }
};

// A script of the active sheet, or a timer of it, sends the keyboard to the other sheet, whose
// remembered control is another one.
TEST(SheetActivation, GivingTheFocusToAControlOfAnotherSheetActivatesThatSheet)
{
    struct Case {
        const char* how;
        std::string_view go;
        int wait;
    };
    for (const Case& c : {Case{"by a script", "w_two.TriggerEvent('ue_go')", 0},
             Case{"by a timer", "Timer(1, w_two)", 1000}}) {
        SCOPED_TRACE(c.how);
        const std::string go = "Timer(0, w_two)\nw_one.sle_2.SetFocus()\nnote('in ' + ClassName(GetActiveSheet()))";
        Sheets sheets({noting_sheet("w_one", {edit("sle_1", 0), edit("sle_2", 1)}),
            noting_sheet("w_two", {edit("sle_1", 0)}, {{"ue_go kvm_custom01", go}, {"timer", go}})});
        AppFixture& app = sheets.app;
        ASSERT_EQ(sheets.active_sheet(), "w_two");
        app.run(c.go);
        app.ui.advance(c.wait);
        EXPECT_EQ(GetFocus(), app.window("w_one.sle_2"));
        EXPECT_EQ(sheets.active_sheet(), "w_one");
        EXPECT_EQ(sheets.client_active(), app.window("w_one"));
        EXPECT_EQ(app.take_log(), "w_two.deactivate w_one.activate in w_one");
        app.ui.type("abc");
        EXPECT_EQ(app.eval("w_one.sle_1.Text + '/' + w_one.sle_2.Text + '/' + w_two.sle_1.Text"), "/abc/");
    }
}

} // namespace
} // namespace kv::test
