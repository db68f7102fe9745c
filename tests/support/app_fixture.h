// A whole application, given as object source, running with real windows under the test driver.
//
//     AppFixture app;
//     app.start("Open(w_main)", {window_source("w_main", main_window, {
//         {"cb_ok", "commandbutton", at(10, 10, 80, 24), {{"clicked", R"(note("ok"))"}}}})});
//     app.ui.click(app.window("w_main.cb_ok"));
//     EXPECT_EQ(app.take_log(), "ok");
//     EXPECT_EQ(app.eval("w_main.cb_ok.Visible"), "true");
//
// Scripts report through note("text"), which appends to the log.
#pragma once

#include "support/script_fixture.h"
#include "support/ui_driver.h"

namespace kv::test {

struct EventScript {
    std::string event; // "clicked", or "ue_done kvm_custom01" to declare it too
    std::string script;
};

struct ControlSource {
    std::string name;
    std::string ancestor;
    std::string attributes; // declarations, one a line
    std::vector<EventScript> events;
};

// The attributes of an ordinary titled window of 480 by 320 pixels.
extern const std::string main_window;

// The X, Y, Width and Height lines of a place given in pixels.
std::string at(int x, int y, int width, int height);

// A window as a painter writes it. A MenuName among the attributes gets its menu created. With the
// ancestor "userobject" it is a custom user object.
ObjectSource window_source(std::string_view name, std::string_view attributes,
    const std::vector<ControlSource>& controls = {}, const std::vector<EventScript>& events = {},
    std::string_view ancestor = "window");

class AppFixture {
public:
    explicit AppFixture(CmOptions options = {});
    ~AppFixture();

    // Compiles and runs until the application waits for the user or has ended. `globals` and `blocks`
    // are as for application(). A source that does not compile throws its messages.
    void start(std::string_view open_script, std::vector<ObjectSource> objects = {}, std::string_view globals = {},
        std::string_view blocks = {});
    bool is_running() const { return ui.is_running(); }

    // Runs a script inside the application, until it is done or waits for the user.
    void run(std::string_view script);
    // The value of an expression after the statements, as value_text gives it. A runtime error gives its
    // number, as "R0002".
    std::string eval(std::string_view expression, std::string_view statements = {});
    // The window of an open window or control: "w_main.cb_ok".
    HWND window(std::string_view object);
    // The notes since the last call, separated by blanks. A runtime error notes its number.
    std::string take_log();

    RtContext& runtime() { return scripts.runtime(); }

    ScriptFixture scripts;
    UiDriver ui;

private:
    void compile(const std::vector<ObjectSource>& sources);

    int scripts_run_ = 0;
};

} // namespace kv::test
