// One window of an application run as a sheet of another frame, in place of one of its sheets, as
// the development environment runs the window being built; and what a debugger may ask of that run.

#include "interp/runtime.h"
#include "objmgr/classes.h"
#include "objmgr/group_table.h"
#include "objmgr/variables.h"
#include "platform/user/message_queue.h"
#include "platform/user/window.h"
#include "rtfunc/windows/run_control.h"
#include "rtfunc/windows/run_form.h"
#include "support/app_fixture.h"
#include "support/sandbox.h"

#include <gtest/gtest.h>

namespace kv::test {
namespace {

const std::string frame = at(0, 0, 640, 440) + "boolean TitleBar=true\nWindowType WindowType=MDI!";

// The frame, its sheet and the window to run stand for the environment's. The run has its own copy
// of the objects and so its own globals, and its application opens nothing of its own.
class RunForm : public testing::Test {
protected:
    void SetUp() override
    {
        app.start("if FileExists('hosting') then return\nOpen(w_frame)\nOpenSheet(w_place, w_frame)",
            {window_source("w_frame", frame, {{"mdi_1", "mdiclient", ""}}),
                window_source("w_place", at(30, 20, 300, 200) + "boolean TitleBar=true\nstring Title=\"Place\""),
                window_source("w_run", at(0, 0, 200, 150) + "boolean TitleBar=true\nstring Title=\"Running\"",
                    {{"cb_later", "commandbutton", at(10, 10, 90, 24) + "string Text=\"Later\"",
                         {{"clicked", "w_run.PostEvent('ue_later')"}}},
                        {"cb_close", "commandbutton", at(10, 40, 90, 24) + "string Text=\"Close\"",
                            {{"clicked", "Close(Parent)"}}},
                        {"cb_other", "commandbutton", at(10, 70, 90, 24) + "string Text=\"Other\"",
                            {{"clicked", "w_other held\nOpen(held)"}}}},
                    {{"open", "Idle(1)\nnote('open')"}, {"ue_later kvm_custom01", "note('later')"}}),
                window_source("w_other", at(300, 10, 200, 150) + "boolean TitleBar=true\nstring Title=\"Another\"")},
            {}, "on idle\nnote('idle')\nend on");
        write_file(scratch_path("hosting"), "");
        place = app.window("w_place");
        restored = window_rect_in_parent(place);
        app.run("w_place.WindowState = Maximized!");
    }

    FnRunFormRequest request(RtContext& run)
    {
        ObContext& objects = run.ob_context;
        const ObGroupIndex window_group = OB_GROUP_REFERENCE(objects, "", "w_run", class_window);
        return {
            .application_group = OB_GROUP_REFERENCE(objects, "", "app", class_application),
            .application_name = "app",
            .window_class = OB_CLASS_REFERENCE(objects, window_group, "w_run"),
            .frame = app.window("w_frame"),
            .client = app.window("w_frame.mdi_1"),
            .replaced_sheet = place,
        };
    }

    // Starts the run beside the test; it lasts until `ended`.
    RtContext& start_run()
    {
        run_ = RT_CREATE_RUN_CONTEXT(app.runtime());
        RtContext& held = *run_;
        request_ = request(held);
        app.ui.start([this] {
            result = FN_RUNFORM(std::move(run_), request_);
            ended = true;
        });
        return held;
    }

    static std::string notes(RtContext& run)
    {
        return value_text(run.ob_context, *OB_GET_GLOBAL_VAR_DATA(run.ob_context, "notes"));
    }

    AppFixture app;
    HWND place;
    RECT restored;
    FnRunFormResult result{};
    bool ended = false;

private:
    std::unique_ptr<RtContext> run_;
    FnRunFormRequest request_;
};

TEST_F(RunForm, TakesTheRestoredPlaceOfTheSheetAndEndsWithItsWindow)
{
    RtContext& run = start_run();
    const HWND sheet = app.ui.find("Running");
    ASSERT_TRUE(sheet);
    EXPECT_EQ(GetParent(sheet), app.window("w_frame.mdi_1"));
    EXPECT_EQ(window_rect_in_parent(sheet), restored);
    EXPECT_FALSE(IsZoomed(place));
    EXPECT_EQ(notes(run), "open");

    EXPECT_TRUE(FN_RTHANDLE(run, sheet));
    EXPECT_FALSE(FN_RTHANDLE(run, place)) << "a window of the environment";
    EXPECT_FALSE(FN_RTHANDLE(app.runtime(), sheet)) << "a window of another run";
    EXPECT_EQ(FN_RTACTIVEWND(run), app.window("w_frame"));

    const auto names = [&] {
        std::string text;
        for (const FnDebugObjectRecord& window : FN_RTWNDINFO(run))
            text += window.name + ' ' + std::string(window.kind) + ' ';
        return text;
    };
    app.ui.click(app.ui.find("Other", sheet));
    EXPECT_EQ(names(), "w_run window ") << "the global w_other holds no window";
    EXPECT_TRUE(FN_RTMENUINFO(run).empty());
    app.ui.close(app.ui.find("Another"));

    app.ui.click(app.ui.find("Later", sheet));
    app.ui.advance(3000);
    EXPECT_EQ(notes(run), "open later") << "a posted event runs, and the idle event never fires";

    app.ui.click(app.ui.find("Close", sheet));
    EXPECT_TRUE(ended);
    EXPECT_EQ(result, FnRunFormResult::Ran);
    EXPECT_FALSE(IsWindow(sheet));
    EXPECT_EQ(app.eval("IsValid(w_place)"), "true") << "the environment goes on";
}

// As the debugger ends a run: nothing but the closing of the window wakes the run's loop.
TEST_F(RunForm, EndsWhenTerminatedFromOutside)
{
    RtContext& run = start_run();
    const HWND sheet = app.ui.find("Running");
    ASSERT_TRUE(sheet);
    FN_RTTERMINATE(run, RtHaltMode::AtOnce);
    app.ui.settle();
    EXPECT_FALSE(IsWindow(sheet));
    EXPECT_TRUE(ended);
    EXPECT_EQ(result, FnRunFormResult::Ran);
}

// A quit message is the environment's: it ends the run on its way to the environment's own loop.
TEST_F(RunForm, PassesAQuitMessageOn)
{
    start_run();
    ASSERT_TRUE(app.ui.find("Running"));
    PostQuitMessage(0);
    app.ui.settle();
    EXPECT_TRUE(ended);
    EXPECT_FALSE(app.is_running());
}

} // namespace
} // namespace kv::test
