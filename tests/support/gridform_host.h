// A window with one Gridform control in it, made from source, that records what the control tells it.
//
//     GridformHost host(source, {400, 300});
//     host.on(GFN_ITEMCHANGE, [&] { GFSETRC(host.control, 1); });
//     host.ui.click(host.control, host.center_of("name", 2));
//     EXPECT_EQ(host.count(GFN_ROWCHANGE), 1);
#pragma once

#include "gf/window/control.h"
#include "platform/user/styles.h"
#include "support/ui_driver.h"

#include <map>

namespace kv::test {

class GridformHost {
public:
    static constexpr uint32_t with_scroll_bars = WS_HSCROLL | WS_VSCROLL;

    // The control has that size, without a border, and the focus. Throws when the source does not compile.
    explicit GridformHost(std::string_view source, SIZE size = {600, 400}, uint32_t style = with_scroll_bars);
    explicit GridformHost(GfHandle definition, SIZE size = {600, 400}, uint32_t style = with_scroll_bars);

    // Runs whenever that notification comes, in place of an earlier handler.
    void on(GfNotification code, std::function<void()> handler) { handlers_[code] = std::move(handler); }
    int count(GfNotification code) const;

    // These let the application settle afterwards.
    LRESULT send(unsigned message, WPARAM wParam = 0, LPARAM lParam = 0);
    std::string modify(std::string_view text); // the error text, or empty
    std::string describe(std::string_view request) const;

    // In the control's client area, for a row from 1.
    RECT rect_of(std::string_view object, int32_t row = 1) const;
    POINT center_of(std::string_view object, int32_t row = 1) const { return rect_of(object, row).center(); }

    COLORREF pixel(POINT point) { return ui.pixel(control, point); }
    std::vector<COLORREF> pixels(const RECT& area);
    void screenshot(std::string_view name) { ui.screenshot(name, window); }

private:
    static LRESULT procedure(HWND window, unsigned message, WPARAM wParam, LPARAM lParam);

    std::map<GfNotification, std::function<void()>> handlers_;

public:
    std::vector<GfNotification> notifications; // since the control was shown
    GfHandle instance;
    HWND window;
    HWND control;
    UiDriver ui; // last, so that it destroys the windows first
};

} // namespace kv::test
