/*
 * Drives the script editor control inside a plain host window and checks its status text, its
 * layout and the notices it passes up. The fixture builds host, control and inner edit in that
 * order, then the tests type and click in the edit and read the status back as the control's
 * window text. Notices reach the host's window procedure, which records their codes in a list
 * shared by the whole file. The last test needs no window and asks the control library for its
 * description.
 */
#include "painters/script/editor/script_editor.h"
#include "platform/controls/edit.h"
#include "platform/gdi/objects.h"
#include "platform/user/input.h"
#include "platform/user/system.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"
#include "support/ui_driver.h"

#include <gtest/gtest.h>

namespace kv::test {
namespace {

// Global because a window procedure has no fixture to write to; the fixture's constructor empties
// it for the next test.
std::vector<int> heard_codes;

LRESULT host_procedure(HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    // Here wParam is the bare control id and the notice code sits in the high word of lParam, as
    // in 16-bit Windows.
    if (message == WM_COMMAND && wParam == script_edit_id)
        heard_codes.push_back(HIWORD(lParam));
    return DefWindowProc(window, message, wParam, lParam);
}

class ScriptEditor : public testing::Test {
protected:
    ScriptEditor()
    {
        ps_init_library();
        RegisterClass(
            {.lpfnWndProc = host_procedure, .hbrBackground = HBRUSH{COLOR_WINDOW + 1}, .lpszClassName = "host"});
        host = CreateWindow("host", "Editor", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 420, 300, {});
        RECT area = GetClientRect(host);
        window = CreateWindow(script_editor_class, "", WS_CHILD | WS_VISIBLE, 0, 0, area.width(), area.height(), host);
        edit = GetDlgItem(window, script_edit_id);
        // The click in the status test counts on this font's fixed character width of 8 pixels.
        SendMessage(edit, WM_SETFONT, GetStockObject(SYSTEM_FIXED_FONT).value);
        SetFocus(edit);
        // Settling comes before the clear, so that notices from creating and focusing the windows
        // are not taken for a test's own.
        ui.settle();
        heard_codes.clear();
    }

    std::string status() const { return GetWindowText(window); }

    UiDriver ui;
    HWND host;
    HWND window;
    HWND edit;
};

TEST_F(ScriptEditor, StatusFollowsTypingTheModifyFlagAndTheMouse)
{
    ui.type("x");
    // Line and column count from 1 and give the caret, so one typed character puts it at column 2.
    // The star stands for the edit's modify flag.
    EXPECT_EQ(status(), "  *  0001:0002 ");
    ui.type("\nline two");
    EXPECT_EQ(status(), "  *  0002:0009 ");
    SendMessage(edit, EM_SETMODIFY, 0);
    EXPECT_EQ(status(), "     0002:0009 ");

    // x is 28, three characters in, but the first line holds just "x", so the caret stops behind
    // it at column 2.
    ui.click(edit, {4 + 8 * 3, 2 + 16 * 0 + 4});
    EXPECT_EQ(status(), "     0001:0002 ");
    ps_set_editor_label(window, "W_MAIN.SRW");
    EXPECT_EQ(status(), "w_main.srw     0001:0002 ");
    ui.screenshot("script_editor", host);
}

TEST_F(ScriptEditor, TheEditFillsAllButTheStatusLineAndItsNoticesReachTheParent)
{
    const RECT outer = GetClientRect(window);
    const RECT inner = window_rect_in_parent(edit);
    EXPECT_EQ(inner.width(), outer.width());
    EXPECT_GT(inner.bottom, outer.bottom - 20);
    EXPECT_LT(inner.bottom, outer.bottom - 10);

    ui.type("a");
    EXPECT_NE(std::find(heard_codes.begin(), heard_codes.end(), EN_UPDATE), heard_codes.end());
    // The status text is drawn at the bottom right, on the window's colour.
    const RECT bottom{outer.right - 40, inner.bottom, outer.right, outer.bottom};
    bool drawn = false;
    for (int x = bottom.left; x < bottom.right && !drawn; ++x)
        for (int y = bottom.top; y < bottom.bottom && !drawn; ++y)
            drawn = ui.pixel(window, {x, y}) == GetSysColor(COLOR_WINDOWTEXT);
    EXPECT_TRUE(drawn);
}

TEST(ScriptEditorControl, DescribesItselfToTheDialogEditor)
{
    const KvEditControlInfo info = KVEDITINFO();
    EXPECT_EQ(info.class_name, "kvscr030");
    ASSERT_EQ(info.types.size(), 1U);
    EXPECT_EQ(info.types[0].width, 150);
    EXPECT_EQ(info.types[0].description, "KV Editor");
    // Starting from a non-empty string shows that the call clears it.
    std::string flags = "old";
    EXPECT_EQ(KVEDITFLAGS(WS_CHILD, flags), 0);
    EXPECT_EQ(flags, "");
}

} // namespace
} // namespace kv::test
