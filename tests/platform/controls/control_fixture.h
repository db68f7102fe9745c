// A window that holds the controls under test and records what they tell it.
#pragma once

#include "platform/controls/controls.h"
#include "platform/user/input.h"
#include "platform/user/system.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"
#include "support/ui_driver.h"

#include <gmock/gmock.h>
#include <optional>
#include <utility>

namespace kv::test {

// The host's procedure finds the running test through a window property, notes the notification
// codes, and then lets the test's handler answer before the default handling.
class ControlFixture : public testing::Test {
protected:
    ControlFixture()
    {
        RegisterClass({.lpfnWndProc = procedure, .hbrBackground = HBRUSH{COLOR_WINDOW + 1}, .lpszClassName = "host"});
        host = CreateWindow("host", "Controls", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 560, 400, {});
        // Messages sent during CreateWindow arrive before this property exists; the procedure
        // finds no fixture then and uses the default handling.
        SetProp(host, "fixture", to_lparam(this));
    }

    HWND add(std::string_view kind, std::string_view text, uint32_t style, RECT place = {10, 10, 210, 110})
    {
        // Identifiers count up from 1, so no two controls of a test share one.
        const HWND control = CreateWindow(kind, text, WS_CHILD | WS_VISIBLE | style, place.left, place.top,
            place.width(), place.height(), host, child_id(++last_id_));
        ui.settle();
        return control;
    }

    // The notification codes since the last call.
    std::vector<int> heard() { return std::exchange(codes_, {}); }

    // Sees the host's messages first.
    std::function<std::optional<LRESULT>(unsigned message, WPARAM wParam, LPARAM lParam)> on_message;
    HWND host;

private:
    static LRESULT procedure(HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
    {
        auto* self = from_lparam<ControlFixture>(GetProp(window, "fixture"));
        // The code is noted before the handler runs, so it is kept even if the handler answers the
        // message or destroys the control.
        if (self && message == WM_COMMAND)
            self->codes_.push_back(HIWORD(lParam));
        const auto answer = self && self->on_message ? self->on_message(message, wParam, lParam) : std::nullopt;
        return answer ? *answer : DefWindowProc(window, message, wParam, lParam);
    }

    // Handlers may refer to local variables of the test body, which are gone by now; a message
    // that still reaches the host must not call them.
    void TearDown() override { on_message = nullptr; }

    std::vector<int> codes_;
    int last_id_ = 0;

protected:
    // Declared last, the driver is destroyed first, while the handler and the codes still exist.
    UiDriver ui;
};

} // namespace kv::test
