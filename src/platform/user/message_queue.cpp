// The message queue and its loops. The screen is brought up to date when the queue runs dry, and
// now and then while it does not.

#include "platform/user/message_queue.h"

#include "platform/display/display.h"
#include "platform/kernel/clock.h"
#include "platform/user/caret.h"
#include "platform/user/input.h"
#include "platform/user/input_queue.h"
#include "platform/user/screen.h"
#include "platform/user/timers.h"
#include "platform/user/update.h"

#include <algorithm>
#include <deque>
#include <utility>

namespace kv {

using namespace user;

namespace {

constexpr unsigned first_registered_message = 0xC000;
// Both are in milliseconds: the first repeat comes after 300, and later ones 50 after the one
// before.
constexpr unsigned repeat_delay = 300;
constexpr unsigned repeat_period = 50;

// The exit code is kept apart from the posted messages, so that WM_QUIT comes out only after the
// posted messages a filter admits, however early it was asked for.
struct Queue {
    std::deque<MSG> posted;
    std::optional<int> exit_code;
    MSG last_taken;
    std::map<int, std::function<void()>> watchers;
    std::map<std::string, unsigned, LessIgnoringCase> registered;
};

Queue& queue()
{
    static auto& the_queue = *new Queue;
    return the_queue;
}

std::vector<int> watched_descriptors()
{
    std::vector<int> descriptors;
    for (const auto& [descriptor, on_ready] : queue().watchers)
        descriptors.push_back(descriptor);
    return descriptors;
}

void serve_descriptors()
{
    if (queue().watchers.empty())
        return;
    // The descriptors are listed before any watcher runs, so each one is looked up again before
    // its turn. A copy of the function is called, because a watcher that removes itself would
    // otherwise destroy the function while it runs.
    for (const int descriptor : readable_descriptors(watched_descriptors(), 0)) {
        // A watcher may remove itself or another.
        if (const auto found = queue().watchers.find(descriptor); found != queue().watchers.end())
            std::function(found->second)();
    }
}

std::optional<MSG> next_posted_message(const MessageFilter& filter, bool remove)
{
    auto& posted = queue().posted;
    // The oldest admitted message is taken, and older ones that the filter rejects keep their
    // places.
    const auto found =
        std::ranges::find_if(posted, [&](const MSG& message) { return filter.admits(message.hwnd, message.message); });
    if (found != posted.end()) {
        const MSG message = *found;
        if (remove)
            posted.erase(found);
        return message;
    }
    // WM_QUIT belongs to no window, so a filter on one window holds it back. GetMessage therefore
    // looks at the exit code itself before it waits.
    if (!queue().exit_code || !filter.admits({}, WM_QUIT))
        return std::nullopt;
    const MSG quit = stamped_message({}, WM_QUIT, *queue().exit_code, 0);
    if (remove)
        queue().exit_code.reset();
    return quit;
}

std::optional<MSG> next_message(const MessageFilter& filter, bool remove)
{
    present_if_overdue();
    serve_descriptors();
    // Finding input or something to paint sends messages, whose handlers may post: so posted
    // messages are looked for again at the end.
    for (const auto source :
        {next_posted_message, next_input_message, next_paint_message, next_timer_message, next_posted_message}) {
        // The first source with a message wins, so later ones are not asked. The record is updated
        // even when the message is only peeked at, and GetMessageTime and GetMessagePos then
        // describe it.
        if (auto message = source(filter, remove)) {
            queue().last_taken = *message;
            return message;
        }
    }
    return std::nullopt;
}

// False if nothing can ever arrive.
bool wait_for_news(const MessageFilter& filter)
{
    // The screen is brought up to date before the wait, or changes already drawn would stay unseen
    // until the next message.
    present();
    std::optional<int> limit = time_to_next_timer(filter);
    // The wait ends at whichever comes first: with a timer due in 400 and a blink in 150, the
    // limit is 150. When unattended, the blink is left out, so that it cannot keep alive a wait
    // that nothing else would end.
    if (const auto blink = time_to_caret_blink(); blink && !is_unattended())
        limit = std::min(limit.value_or(*blink), *blink);
    return display().wait(limit, watched_descriptors());
}

bool is_input(unsigned message)
{
    return (message >= WM_KEYFIRST && message <= WM_KEYLAST) || (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST);
}

} // namespace

bool MessageFilter::admits_any_of(unsigned from, unsigned to) const
{
    // Two zeros admit everything. Otherwise the ranges need only overlap: a filter of 0x0100 to
    // 0x0108 has nothing in common with the mouse's 0x0200 to 0x020A.
    return (first == 0 && last == 0) || (from <= last && to >= first);
}

bool MessageFilter::admits(HWND receiver, unsigned message) const
{
    return admits_any_of(message, message) && (!window || receiver == window || IsChild(window, receiver));
}

MSG user::stamped_message(HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    // Time and pointer are those of this call. A posted message thus keeps the moment of posting,
    // while WM_QUIT is stamped when it is looked for.
    return {window, message, wParam, lParam, GetTickCount(), GetCursorPos()};
}

void user::drop_messages_of(HWND window)
{
    std::erase_if(queue().posted, [&](const MSG& message) { return message.hwnd == window; });
}

void user::track_input(
    HWND window, const std::function<Tracking(const MSG&)>& on_input, const std::function<void()>& on_repeat)
{
    // Holding the capture is what keeps this loop going: any handler that takes or releases it
    // ends the tracking, even if on_input never says so.
    SetCapture(window);
    const unsigned repeater = on_repeat ? SetTimer({}, 0, repeat_delay) : 0;
    Tracking tracking = Tracking::goes_on;
    while (tracking == Tracking::goes_on && GetCapture() == window) {
        const std::optional<MSG> message = next_message({}, true);
        if (!message) {
            // Looking for a message can run handlers that end the capture. It is checked again
            // here, or the loop would wait for news it no longer needs.
            if (GetCapture() == window && !wait_for_news({}))
                break;
        } else if (message->message == WM_QUIT) {
            // The message has already been taken out, so the exit code is put back for the loop
            // outside to end as well.
            PostQuitMessage(message->wParam);
            break;
        } else if (is_input(message->message)) {
            // Input goes to the callback whatever window it is addressed to, and is not
            // dispatched.
            tracking = on_input(*message);
        } else if (repeater && message->message == WM_TIMER && !message->hwnd && message->wParam == repeater) {
            // Setting the timer again replaces the long first delay with the short period.
            SetTimer({}, repeater, repeat_period);
            on_repeat();
        } else {
            // Everything else is dispatched as usual, so windows still paint and other timers
            // still run during tracking.
            DispatchMessage(*message);
        }
    }
    KillTimer({}, repeater);
    // A handler may have given the capture to another window, which must keep it.
    if (GetCapture() == window)
        ReleaseCapture();
}

bool PostMessage(HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    if (window == HWND_BROADCAST) {
        // Each top-level window gets its own copy. The result is true even if there are none.
        for (const HWND top_level : child_windows({}))
            PostMessage(top_level, message, wParam, lParam);
        return true;
    }
    // An empty handle is refused too; messages without a window go through PostAppMessage.
    if (!IsWindow(window))
        return false;
    queue().posted.push_back(stamped_message(window, message, wParam, lParam));
    return true;
}

bool PostAppMessage(unsigned message, WPARAM wParam, LPARAM lParam)
{
    queue().posted.push_back(stamped_message({}, message, wParam, lParam));
    return true;
}

void PostQuitMessage(int exit_code)
{
    // A second call before WM_QUIT is taken replaces the first code, so only one WM_QUIT comes
    // out.
    queue().exit_code = exit_code;
}

bool PeekMessage(MSG& message, HWND window, unsigned first, unsigned last, unsigned flags)
{
    // If nothing is found, the caller's message is left as it was.
    const std::optional<MSG> next = next_message({window, first, last}, flags & PM_REMOVE);
    if (next)
        message = *next;
    return next.has_value();
}

bool GetMessage(MSG& message, HWND window, unsigned first, unsigned last)
{
    while (!PeekMessage(message, window, first, last, PM_REMOVE)) {
        // Three things end the wait: a quit that the filter held back, a window that has been
        // destroyed, or no possible news. Each gives WM_QUIT, with the pending exit code if there
        // is one and otherwise 0. Taking the code out here leaves outer loops running.
        if (queue().exit_code || (window && !IsWindow(window)) || !wait_for_news({window, first, last})) {
            message = stamped_message({}, WM_QUIT, std::exchange(queue().exit_code, std::nullopt).value_or(0), 0);
            break;
        }
    }
    return message.message != WM_QUIT;
}

void WaitMessage()
{
    // The message is only peeked at and stays for the caller. If nothing can ever arrive, a quit
    // is posted so that the caller's own loop can end.
    if (!next_message({}, false) && !wait_for_news({}))
        PostQuitMessage(0);
}

LRESULT DispatchMessage(const MSG& message)
{
    // A timer set with a procedure carries it in lParam. It is handled before the window is looked
    // up, since such a timer may have no window.
    if (message.message == WM_TIMER && message.lParam) {
        call_timer_procedure(message);
        return 0;
    }
    // The window may have been destroyed since the message was taken; the message is then dropped.
    const WindowRef window = find_window(message.hwnd);
    if (!window)
        return 0;
    if (message.message == WM_PAINT)
        return send_paint(*window);
    return send(*window, message.message, message.wParam, message.lParam);
}

unsigned RegisterWindowMessage(std::string_view name)
{
    auto& registered = queue().registered;
    // A name already known keeps its number, since emplace does not overwrite. New names count up
    // from the size of the map: the first gets 0xC000, the second 0xC001. This relies on names
    // never being removed. Case is ignored.
    return registered.emplace(name, first_registered_message + registered.size()).first->second;
}

uint32_t GetMessageTime()
{
    // This stays the same until another message is found, and is 0 before the first.
    return queue().last_taken.time;
}

POINT GetMessagePos()
{
    return queue().last_taken.pt;
}

void watch_descriptor(int descriptor, std::function<void()> on_ready)
{
    // A descriptor has one watcher, and a later call replaces it.
    queue().watchers[descriptor] = std::move(on_ready);
}

void unwatch_descriptor(int descriptor)
{
    queue().watchers.erase(descriptor);
}

bool is_unattended()
{
    return !display().is_attended();
}

} // namespace kv
