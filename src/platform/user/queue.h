// What the rest of the window system needs of the message queue.
#pragma once

#include "platform/user/messages.h"

#include <functional>
#include <optional>

namespace kv::user {

struct MessageFilter {
    HWND window;
    unsigned first = 0;
    unsigned last = 0;

    bool admits(HWND receiver, unsigned message) const;
    bool admits_any_of(unsigned from, unsigned to) const;
};

// A message that carries the time and the pointer's position as they are now.
MSG stamped_message(HWND window, unsigned message, WPARAM wParam, LPARAM lParam);
void drop_messages_of(HWND window);

enum class Tracking { goes_on, ends };

// The modal loop of a drag or a menu. It captures the mouse for `window` and hands every mouse and
// key message to `on_input`; others are dispatched. It also ends when the capture is lost or
// WM_QUIT comes, which is kept for the next loop. `on_repeat` is called as a held key would repeat.
void track_input(
    HWND window, const std::function<Tracking(const MSG&)>& on_input, const std::function<void()>& on_repeat = {});

} // namespace kv::user
