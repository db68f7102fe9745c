// What the message queue needs of the timers.
#pragma once

#include "platform/user/queue.h"

namespace kv::user {

// The message of the timer that is longest overdue. Taking it starts the timer's next period, so
// ticks never pile up.
std::optional<MSG> next_timer_message(const MessageFilter& filter, bool remove);
std::optional<int> time_to_next_timer(const MessageFilter& filter);
// Calls the timer's procedure, if the message names that of a living timer.
void call_timer_procedure(const MSG& message);
void kill_timers_of(HWND window);

} // namespace kv::user
