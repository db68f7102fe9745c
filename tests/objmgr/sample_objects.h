// Three generations of windows, and the fixture that the object manager's tests share.
#pragma once

#include "support/script_fixture.h"

#include <gtest/gtest.h>

namespace kv::test {

// w_base, with the button cb_ok and the structure os_point; w_child from it; and w_leaf from that.
// Their texts are in the form in which a library keeps them.
ObjectSource base_window();
ObjectSource child_window();
ObjectSource leaf_window();

// The three windows and an application, saved in a library and not yet loaded.
class SavedWindows : public ::testing::Test {
protected:
    void SetUp() override;

    ObContext& context() { return app.context(); }
    // Of the object itself, or of a class in it.
    ObClassId class_of(std::string_view window, std::string_view name = {});
    std::string stored_source(std::string_view entry);

    ScriptFixture app;
};

} // namespace kv::test
