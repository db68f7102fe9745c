// A running Gridform with one column of a catalog style, as the generator writes it for a described column,
// shown in a window of its own and worked through the test's driver.
#pragma once

#include "gf/data/interface.h"
#include "gf/definition/generator.h"
#include "gf/definition/instance.h"
#include "gf/definition/language.h"
#include "gf/window/control.h"
#include "gf/window/geometry.h"
#include "platform/user/input.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"
#include "support/ui_driver.h"

#include <gtest/gtest.h>

namespace kv::test {

class StyleColumn {
public:
    // `libraries` are where a drop-down Gridform is found.
    StyleColumn(UiDriver& ui, DbiSession& session, std::string_view style, std::string_view type = "char(20)",
        std::vector<std::string> libraries = {})
        : ui_(ui)
    {
        const std::string source = "release 3; gridform(units=1) detail(height=60)\n"
                                   "table(column=(type="
            + std::string(type) + " name=code dbname=\"code\"" + gf_edit_style_values(session, style, false)
            + "))\n"
              "column(band=detail id=1 name=code x=\"2\" y=\"2\" width=\"160\" height=\"50\" tabsequence=10 "
            + gf_edit_style_attributes(session, style, false).value_or("") + ")";
        std::string error;
        GfHandle definition = GFCOMPILE(source, &error);
        EXPECT_TRUE(definition) << error << "\n" << source;
        if (definition)
            definition->library_list = std::move(libraries);
        RegisterClass({.lpfnWndProc = DefWindowProc, .lpszClassName = "style_column"});
        window = CreateWindow(
            "style_column", "Gridform", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE, 20, 40, 260, 160, {});
        control = GFCREATEWINDOW("", WS_CHILD | WS_VISIBLE, RECT::at({}, {240, 120}), window, 100, definition);
        SendMessage(control, GFM_INSERT_ROW);
        SetFocus(control);
        ui_.settle();
    }
    ~StyleColumn() { DestroyWindow(window); }

    // Where the column is in the control, on row 1.
    RECT area() const
    {
        const std::string x = describe("code.x"), y = describe("code.y");
        return RECT::at({std::stoi(x), std::stoi(y)}, {std::stoi(describe("code.width")), 50});
    }
    std::string describe(std::string_view request) const { return GFDESCRIBE(control, request).value_or(""); }

    void click(POINT point) { ui_.click(control, point); }

    std::string item()
    {
        SendMessage(control, GFM_ACCEPT_TEXT);
        std::string text;
        GFGETITEMSTRING(control, 1, 1, text);
        return text;
    }

    HWND window{};
    HWND control{};

private:
    UiDriver& ui_;
};

} // namespace kv::test
