/*
 * Keeps all timers in one list and turns those that are due into WM_TIMER messages on request.
 * Nothing fires by itself: the message queue asks how long it may wait, fetches a message once a
 * timer is due, and has the procedure called when that message is dispatched. A timer is known by
 * its window and the low 16 bits of its id.
 */
#include "platform/user/timers.h"

#include "platform/kernel/clock.h"
#include "platform/user/message_queue.h"
#include "platform/user/window.h"

#include <algorithm>
#include <climits>

namespace kv {

using namespace user;

namespace {

struct Timer {
    HWND window;
    uint16_t id;
    int64_t period;
    int64_t due;
    TIMERPROC procedure;
};

std::vector<Timer>& timers()
{
    // Never freed, so the list outlives every static object that might still kill a timer at exit.
    static auto& all = *new std::vector<Timer>;
    return all;
}

// The pointer goes into the vector and is good only until a timer is added or removed. An id of
// 0x17001 finds the timer 0x7001.
Timer* find_timer(HWND window, unsigned id)
{
    const auto found = std::ranges::find_if(
        timers(), [&](const Timer& timer) { return timer.window == window && timer.id == LOWORD(id); });
    return found == timers().end() ? nullptr : &*found;
}

Timer* earliest_timer(const MessageFilter& filter)
{
    Timer* earliest = nullptr;
    for (Timer& timer : timers()) {
        // The strict comparison lets the timer that stands first in the list win a tie.
        if (filter.admits(timer.window, WM_TIMER) && (!earliest || timer.due < earliest->due))
            earliest = &timer;
    }
    return earliest;
}

unsigned unused_timer_id()
{
    constexpr unsigned first_chosen_id = 0x7000;
    unsigned id = first_chosen_id;
    while (find_timer({}, id))
        ++id;
    return id;
}

} // namespace

unsigned SetTimer(HWND window, unsigned id, unsigned milliseconds, TIMERPROC procedure)
{
    if (window && !IsWindow(window))
        return 0;
    // Without a window, an id counts only if it names a living timer, which is then replaced;
    // otherwise a free one is chosen.
    if (!window && !find_timer(window, id))
        id = unused_timer_id();
    // Removing the old timer first keeps each pair of window and id unique.
    KillTimer(window, id);
    const int64_t period = std::max(milliseconds, 1u);
    timers().push_back({window, LOWORD(id), period, tick_count() + period, procedure});
    // A window may use id 0, but a result of 0 means failure, so success gives at least 1.
    return std::max(id, 1u);
}

bool KillTimer(HWND window, unsigned id)
{
    const Timer* timer = find_timer(window, id);
    if (timer)
        timers().erase(timers().begin() + (timer - timers().data()));
    return timer != nullptr;
}

void user::kill_timers_of(HWND window)
{
    std::erase_if(timers(), [&](const Timer& timer) { return timer.window == window; });
}

std::optional<MSG> user::next_timer_message(const MessageFilter& filter, bool remove)
{
    Timer* timer = earliest_timer(filter);
    if (!timer || timer->due > tick_count())
        return std::nullopt;
    // Skips the periods that were missed and keeps the rhythm: due at 100 with period 50, taken at
    // 230, gives 100 + (130 / 50 + 1) * 50 = 250. SetTimer's minimum period of 1 prevents a
    // division by zero.
    if (remove)
        timer->due += ((tick_count() - timer->due) / timer->period + 1) * timer->period;
    return stamped_message(timer->window, WM_TIMER, timer->id, reinterpret_cast<LPARAM>(timer->procedure));
}

std::optional<int> user::time_to_next_timer(const MessageFilter& filter)
{
    const Timer* timer = earliest_timer(filter);
    if (!timer)
        return std::nullopt;
    // An overdue timer gives 0, whereas no value at all means that no timer limits the wait.
    return static_cast<int>(std::clamp<int64_t>(timer->due - tick_count(), 0, INT_MAX));
}

void user::call_timer_procedure(const MSG& message)
{
    // The timer may have been killed or replaced since the message was made, hence the new search
    // and the comparison of procedures.
    const Timer* timer = find_timer(message.hwnd, message.wParam);
    if (timer && reinterpret_cast<LPARAM>(timer->procedure) == message.lParam)
        timer->procedure(message.hwnd, WM_TIMER, message.wParam, message.time);
}

} // namespace kv
