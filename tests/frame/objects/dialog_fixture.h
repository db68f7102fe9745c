// An environment for the object dialogs: a context with its object manager, libraries of plain
// entries in the sandbox, and the test driver to work the dialogs.
#pragma once

#include "frame/context.h"
#include "library/library.h"
#include "support/ui_driver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kv::test {

struct FixtureEntry {
    std::string name; // with its suffix
    std::string comment;
};

class DialogFixture : public testing::Test {
protected:
    DialogFixture();

    // A library of plain entries. Its path is absolute.
    std::string make_library(const std::string& name, const std::vector<FixtureEntry>& entries);
    void set_search_path(const std::vector<std::string>& libraries);
    bool has_entry(const std::string& library, const std::string& entry);

    HWND item(int id) const;
    std::vector<std::string> lines(int list_id) const;
    POINT line_of(int list_id, int index) const;
    // Finds the dialog that the code under test opened.
    HWND wait_for(std::string_view title);

    SysPainterContext context;
    UiDriver ui;
    HWND dialog;
};

} // namespace kv::test
