// Events that a script triggers at once or posts for later. A posted event waits in the run's table;
// its message carries only its number there, so no message that a script makes up can do harm.
#pragma once

#include "objmgr/value.h"
#include "platform/user/messages.h"

#include <map>
#include <optional>

namespace kv {

struct RtContext;

inline constexpr unsigned FNM_POSTED_EVENT = WM_USER + 1029;

struct FnPostedEvent {
    struct Parameters {
        std::uint16_t word = 0;
        OtValue text_or_long;
    };

    ObInstanceRef target;
    int event = not_found; // its number in the target's class
    std::optional<Parameters> parameters;
};

struct FnPostedEvents {
    std::map<LPARAM, FnPostedEvent> waiting;
    LPARAM last_number = 0;
};

// True when the event's script ran to its end.
bool fn_run_event(RtContext& run, const FnPostedEvent& event);

// To the target's window, so that the event goes if that closes first; otherwise to the application.
bool fn_post_event_message(RtContext& run, FnPostedEvent event);
void fn_run_posted_event(RtContext& run, LPARAM number);
// Drops the events whose targets are gone, and whose messages may never come.
void fn_drop_orphaned_events(RtContext& run);

} // namespace kv
