// A window that records the messages it gets, and lets a test handle some of them.
#pragma once

#include "platform/user/input.h"
#include "platform/user/system.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"
#include "support/ui_driver.h"

#include <algorithm>
#include <gmock/gmock.h>

namespace kv::test {

// Nothing leaves the message to the default procedure.
using Answer = std::optional<LRESULT>;
using Handler = std::function<Answer(const MSG&)>;

// The style carries WS_CLIPCHILDREN, so painting through the client DC of such a window leaves its
// child controls alone.
inline constexpr uint32_t main_style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE;
inline constexpr uint32_t child_style = WS_CHILD | WS_CLIPSIBLINGS | WS_VISIBLE;

class ProbeTest : public testing::Test {
protected:
    ProbeTest()
    {
        // The window procedure is static and has no fixture to work on, so it finds the log
        // through this pointer. It must be set before the first window is made, since creation
        // itself sends messages.
        current = this;
        RegisterClass({.style = CS_DBLCLKS,
            .lpfnWndProc = procedure,
            .hCursor = LoadCursor({}, IDC_ARROW),
            .hbrBackground = HBRUSH{COLOR_WINDOW + 1},
            .lpszClassName = "probe"});
    }

    HWND make(uint32_t style, RECT rect, HWND parent = {}, Handler handler = {})
    {
        // The address of a local is enough here: the procedure copies the handler during
        // WM_NCCREATE, before CreateWindow returns.
        return CreateWindow(
            "probe", "Probe", style, rect.left, rect.top, rect.width(), rect.height(), parent, {}, {}, &handler);
    }

    HWND make_main(Handler handler = {}) { return make(main_style, {40, 30, 440, 330}, {}, std::move(handler)); }

    // Those of the given messages that the window has had, in order.
    std::vector<MSG> seen(HWND window, std::initializer_list<unsigned> messages) const
    {
        std::vector<MSG> found;
        std::ranges::copy_if(log, std::back_inserter(found),
            [&](const MSG& entry) { return entry.hwnd == window && std::ranges::count(messages, entry.message); });
        return found;
    }

    std::vector<unsigned> order(HWND window, std::initializer_list<unsigned> messages) const
    {
        std::vector<unsigned> found;
        std::ranges::transform(seen(window, messages), std::back_inserter(found), &MSG::message);
        return found;
    }

    std::vector<int> codes(HWND window, unsigned message) const
    {
        std::vector<int> found;
        std::ranges::transform(seen(window, {message}), std::back_inserter(found), &MSG::wParam);
        return found;
    }

    std::vector<MSG> log;
    UiDriver ui;

private:
    static LRESULT procedure(HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
    {
        // The record is stored before the handler is looked up, so a handler gets WM_NCCREATE too.
        // A message that arrives earlier finds no record and takes the default path.
        if (message == WM_NCCREATE)
            set_window_record(window,
                std::make_shared<Handler>(*static_cast<Handler*>(from_lparam<CREATESTRUCT>(lParam)->lpCreateParams)));
        const MSG entry{window, message, wParam, lParam};
        // Logged before it is handled, so messages that the handler sends in turn stand after the
        // one that caused them.
        current->log.push_back(entry);
        const auto handler = window_record<Handler>(window);
        // A window made without a handler holds an empty function, and calling that would throw.
        const Answer answer = handler && *handler ? (*handler)(entry) : Answer{};
        // An answer of 0 still counts as an answer; an empty one goes on to DefWindowProc.
        return answer ? *answer : DefWindowProc(window, message, wParam, lParam);
    }

    static inline ProbeTest* current = nullptr;
};

} // namespace kv::test
