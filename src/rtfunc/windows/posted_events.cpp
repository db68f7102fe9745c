/*
 * Runs an event in its target's script, either directly or when its number comes back from the
 * message queue. Suppression and the target's existence are tested as the event runs, not as it is
 * posted, since both can change while it waits.
 */
#include "rtfunc/windows/posted_events.h"

#include "objmgr/basic_types.h"
#include "platform/user/message_queue.h"
#include "platform/user/window.h"
#include "rtfunc/windows/events.h"
#include "rtfunc/windows/window_context.h"

namespace kv {
namespace {

void fn_set_message_parms(RtContext& run, const FnPostedEvent::Parameters& parameters)
{
    const OtValue& value = parameters.text_or_long;
    const ObjectFields message = fn_message_object(run);
    message.set_number(sys::message::WordParm, parameters.word);
    // A text does not travel as itself: LongParm gets the token that the run's address table gives
    // for it, and any other value goes as a long.
    message.set_long(sys::message::LongParm,
        value.type == type_string ? fn_context(run).addresses.token_for_text(value.text()) : OT_GET_LONG_VALUE(value));
}

} // namespace

bool fn_run_event(RtContext& run, const FnPostedEvent& event)
{
    if (fn_context(run).events_suppressed || !ob_is_valid_instance(run.ob_context, event.target))
        return false;
    if (event.parameters)
        fn_set_message_parms(run, *event.parameters);
    return RT_EVT_HANDLER(run, event.target, event.event) == RtEventResult::Ran;
}

bool fn_post_event_message(RtContext& run, FnPostedEvent event)
{
    FnWindowContext& context = fn_context(run);
    // While a response window is open this stays null, and so it does for a target without an
    // entry; the message then goes to the application.
    const FnEntryRef window =
        context.response_window_count == 0 ? fn_owning_window(fn_find_entry_by_object(run, event.target)) : nullptr;
    const LPARAM number = ++context.posted_events.last_number;
    const bool posted = window ? PostMessage(window->window(), FNM_POSTED_EVENT, 0, number)
                               : PostAppMessage(FNM_POSTED_EVENT, 0, number);
    // Stored only once the post has succeeded, so a full queue leaves no event waiting for a
    // message that will not come. The number is used up either way.
    if (posted)
        context.posted_events.waiting.emplace(number, std::move(event));
    return posted;
}

void fn_run_posted_event(RtContext& run, LPARAM number)
{
    // The event leaves the table before its script runs, so the script may post or drop others
    // freely. An unknown number does nothing.
    if (const auto node = fn_context(run).posted_events.waiting.extract(number))
        fn_run_event(run, node.mapped());
}

void fn_drop_orphaned_events(RtContext& run)
{
    std::erase_if(fn_context(run).posted_events.waiting,
        [&](const auto& waiting) { return !ob_is_valid_instance(run.ob_context, waiting.second.target); });
}

} // namespace kv
