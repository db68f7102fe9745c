// A Gridform in a window of its own, and short ways to write its source. Measures are pixels.
#pragma once

#include "gf/definition/definition_fixture.h"
#include "gf/window/control.h"
#include "platform/gdi/printer.h"
#include "platform/user/scroll_bar.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"
#include "support/ui_driver.h"

#include <fmt/core.h>

namespace kv::test {

// `head` is the clause up to its place, such as "column(id=1" or "text(band=header text='Name'".
inline std::string placed(std::string_view head, int x, int y, int width, int height = 16)
{
    return fmt::format(R"({} x="{}" y="{}" width="{}" height="{}" font.face="Arial" font.height="-9"))"
                       "\n",
        head, x, y, width, height);
}

// The words of the last document in reading order, each followed by a blank, and each page by "|".
inline std::string printed_words()
{
    return run_command("pdftotext -layout '" + last_printed_file() + R"(' - | tr -s ' \n' ' ' | tr '\f' '|')"
        + " | sed 's/^ //; s/| /|/g' | tr -d '\\n'").output;
}

class StylesTest : public testing::Test {
protected:
    // Gives the code for GFSETRC.
    static inline std::function<int(int notification)> on_notification;

    ~StylesTest() override { on_notification = nullptr; }

    void open(const std::string& source, SIZE size = {560, 300}, uint32_t style = 0)
    {
        RegisterClass({.lpfnWndProc = parent_procedure, .lpszClassName = "styles_parent"});
        const HWND parent = CreateWindow("styles_parent", "", WS_POPUP | WS_VISIBLE, 0, 0, size.cx, size.cy, {});
        instance = compile_gridform(source);
        window = GFCREATEWINDOW("", WS_CHILD | WS_VISIBLE | style, RECT::at({}, size), parent, 1, instance);
        ui.settle();
    }

    std::string describe(std::string_view request) { return gf_describe(*instance, request); }

    void modify(std::string_view text)
    {
        EXPECT_EQ(gf_modify(*instance, text), std::nullopt) << text;
        ui.settle();
    }

    GfHandle instance;
    HWND window;
    UiDriver ui;

private:
    static LRESULT parent_procedure(HWND parent, unsigned message, WPARAM wParam, LPARAM lParam)
    {
        if (message != WM_COMMAND || !on_notification)
            return DefWindowProc(parent, message, wParam, lParam);
        GFSETRC(HWND{LOWORD(lParam)}, on_notification(HIWORD(lParam)));
        return 0;
    }
};

} // namespace kv::test
