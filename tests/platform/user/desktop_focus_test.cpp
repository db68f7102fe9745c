// What the desktop hears of the keyboard, and when. A desktop gives the keyboard to another window only
// some time after the window that held it has gone, and says meanwhile that nobody holds it: that must
// not be read before the desktop was asked for the window that takes over, or it would be taken for the
// user turning to another program.
#include "platform/display/offscreen_display.h"
#include "platform/user/input.h"
#include "platform/user/message_queue.h"
#include "platform/user/styles.h"
#include "platform/user/window.h"

#include <fmt/core.h>
#include <gmock/gmock.h>

namespace kv::test {
namespace {

// Notes what it is asked for and when it is read.
class NotingDisplay final : public OffscreenDisplay {
public:
    void activate(HWND window) override { calls.push_back(fmt::format("activate {}", window.value)); }
    std::vector<DisplayEvent> take_events() override
    {
        calls.push_back("read");
        return {};
    }

    std::vector<std::string> calls;
};

TEST(DesktopFocus, TheWindowThatTakesOverFromAClosedOneIsAskedForBeforeTheDesktopIsRead)
{
    auto owned = std::make_unique<NotingDisplay>();
    NotingDisplay& display = *owned;
    replace_display(std::move(owned));
    const HWND main = CreateWindow("Static", "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, {});
    const HWND box = CreateWindow("Static", "Box", WS_POPUP | WS_CAPTION | WS_VISIBLE, 50, 50, 100, 80, main);
    MSG message;
    PeekMessage(message, {}, 0, 0, PM_NOREMOVE);
    ASSERT_EQ(GetActiveWindow(), box);

    display.calls.clear();
    DestroyWindow(box);
    PeekMessage(message, {}, 0, 0, PM_NOREMOVE);
    EXPECT_EQ(GetActiveWindow(), main);
    ASSERT_FALSE(display.calls.empty());
    EXPECT_EQ(display.calls.front(), fmt::format("activate {}", main.value));

    DestroyWindow(main);
    replace_display(nullptr);
}

} // namespace
} // namespace kv::test
