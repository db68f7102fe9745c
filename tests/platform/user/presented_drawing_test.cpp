// What reaches the desktop of drawing done outside WM_PAINT. The display is handed only the damaged
// parts of each window, as a desktop would copy them, so an exclusive-or outline drawn through a
// parent's window DC over its child controls must be among them, and so must its erasing.
#include "platform/controls/controls.h"
#include "platform/display/offscreen_display.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/surface.h"
#include "platform/user/paint.h"
#include "platform/user/screen.h"
#include "platform/user/styles.h"
#include "platform/user/window.h"

#include <gtest/gtest.h>
#include <map>

namespace kv::test {
namespace {

constexpr COLORREF white = RGB(255, 255, 255);
constexpr COLORREF grey = RGB(128, 128, 128);

// Keeps what it was shown of each window, changed only where it was told of damage.
class SeenDisplay final : public OffscreenDisplay {
public:
    void show(HWND window, const DesktopWindow&, const PixelView& pixels, RECT damage) override
    {
        Surface& seen = seen_[window];
        if (seen.size() != pixels.size) {
            seen = Surface(pixels.size);
            damage = seen.bounds();
        }
        damage = damage.intersected(seen.bounds());
        for (int y = damage.top; y < damage.bottom; ++y) {
            const uint32_t* from = pixels.first + static_cast<std::ptrdiff_t>(y) * pixels.stride;
            std::copy(from + damage.left, from + damage.right, seen.row(y) + damage.left);
        }
    }

    COLORREF pixel(HWND window, POINT point) { return to_colorref(seen_.at(window).row(point.y)[point.x]) & 0xFFFFFF; }

private:
    std::map<HWND, Surface> seen_;
};

class PresentedDrawing : public testing::Test {
protected:
    void SetUp() override
    {
        auto display = std::make_unique<SeenDisplay>();
        seen = display.get();
        replace_display(std::move(display));
        // A bare top-level window: its content on the display is the whole window.
        parent = CreateWindow("Static", "", WS_POPUP | WS_VISIBLE, 100, 100, 300, 200, {});
        child = CreateWindow("ListBox", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 20, 20, 120, 80, parent);
        UpdateWindow(parent);
        user::present();
    }

    void TearDown() override
    {
        DestroyWindow(parent);
        replace_display(nullptr);
    }

    // As a design surface drags a control's outline: exclusive-or, with a grey pen inside the frame.
    void draw_outline(const RECT& rect) const
    {
        const HDC dc = GetWindowDC(parent);
        const HPEN pen = CreatePen(PS_INSIDEFRAME, 1, grey);
        SetROP2(dc, R2_XORPEN);
        SelectObject(dc, pen);
        SelectObject(dc, GetStockObject(NULL_BRUSH));
        Rectangle(dc, rect.left, rect.top, rect.right, rect.bottom);
        ReleaseDC(parent, dc);
        DeleteObject(pen);
    }

    SeenDisplay* seen = nullptr;
    HWND parent;
    HWND child;
};

TEST_F(PresentedDrawing, AnOutlineOverAChildControlIsShownAndItsErasingToo)
{
    const POINT on_edge{60, 50}; // inside the list box, on the outline's top edge
    const POINT within{60, 70};  // inside both
    const POINT outside{200, 50};
    ASSERT_EQ(seen->pixel(parent, on_edge), white);
    const COLORREF behind = seen->pixel(parent, outside);

    const RECT outline{10, 50, 250, 150};
    draw_outline(outline);
    user::present();
    EXPECT_EQ(seen->pixel(parent, on_edge), white ^ grey) << "over the child";
    EXPECT_EQ(seen->pixel(parent, {outline.right - 1, 100}), seen->pixel(parent, {outline.right + 1, 100}) ^ grey);
    EXPECT_EQ(seen->pixel(parent, within), white);

    // Moved as a drag moves it: erased and drawn anew before the desktop sees either.
    const RECT moved = outline.moved(0, 10);
    draw_outline(outline);
    draw_outline(moved);
    user::present();
    EXPECT_EQ(seen->pixel(parent, on_edge), white) << "the old place is clean";
    EXPECT_EQ(seen->pixel(parent, {60, 60}), white ^ grey);

    draw_outline(moved);
    user::present();
    EXPECT_EQ(seen->pixel(parent, {60, 60}), white);
    EXPECT_EQ(seen->pixel(parent, outside), behind);
}

} // namespace
} // namespace kv::test
