// The environment with the library painter open on a folder of libraries: "a.kvl", built from
// source and holding the current application, and "b.kvl", empty; both are on the search path.
#pragma once

#include "frame/context.h"
#include "library/library.h"
#include "painters/library/sheet/sheet.h"
#include "support/ui_driver.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace kv::test {

struct SourceText {
    std::string file; // "w_main.srw"
    std::string text;
};

extern const std::vector<SourceText> sample_sources;

class LibraryPainter : public testing::Test {
protected:
    LibraryPainter();
    ~LibraryPainter() override;

    // Builds the sources into a new library of the folder.
    void build(const std::string& library, const std::vector<SourceText>& sources);
    void open_environment();
    void open_painter();

    PlSheet& sheet() { return *pl_sheet(sheet_window); }
    // Double-clicks the row of the item whose path that is; false when it is not in the tree.
    bool double_click(std::string_view path);
    bool click(std::string_view path, unsigned modifiers = no_modifiers);
    bool right_click(std::string_view path);
    // The entry of that library, which must be open.
    bool click_entry(std::string_view library, std::string_view entry);
    std::vector<std::string> row_names();
    bool choose(const std::vector<std::string>& labels);

    // The library's entries with their comments.
    std::map<std::string, std::string> entries(const std::string& library);
    std::string entry_text(const std::string& library, std::string_view entry);

    std::string folder;
    std::string a;
    std::string b;
    std::unique_ptr<SysPainterContext> context;
    HWND sheet_window;
    UiDriver ui;
};

} // namespace kv::test
