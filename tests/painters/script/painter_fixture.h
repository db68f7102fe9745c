// A stand-in for the environment's frame around the script painter: the painter context on a library
// of objects compiled from source, and a host window for each sheet that keeps its menu and runs its
// accelerators, as the frame does.
#pragma once

#include "frame/context.h"
#include "painters/script/sheet.h"
#include "support/script_fixture.h"
#include "support/ui_driver.h"

#include <gtest/gtest.h>

namespace kv::test {

class PainterFixture : public testing::Test {
protected:
    PainterFixture();
    ~PainterFixture() override;

    // Compiles the objects into the library and opens the painter's context on it.
    void use_objects(const std::vector<ObjectSource>& sources);
    ObContext& objects() { return *context.ob_context; }
    ObClassId class_of(std::string_view entry, std::string_view class_name);
    // Opens a sheet as PS_CREATE's callers do; the request is copied.
    HWND open_sheet(int kind, const PsCreateRequest& request = {}, int caller_kind = 0);
    HWND open_function_sheet(const PlObjectRequest& request);
    PsSheet& sheet_of(HWND window);
    HWND editor(HWND window) { return sheet_of(window).editor; }
    std::string editor_text(HWND window);
    // What the painter of the object does when it is saved: compiles and saves the group.
    bool save_group(ObGroupIndex group);
    // Runs the application's open event; false when it failed.
    bool run_application();
    std::string global_text(std::string_view name);
    void stop_run();

    ScriptFixture compiled;
    SysPainterContext context;
    std::string library;
    UiDriver ui;

private:
    bool running_ = false;
};

} // namespace kv::test
