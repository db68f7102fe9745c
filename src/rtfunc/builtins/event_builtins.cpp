// The built-ins by which a script fires events and sends messages itself.

#include "objmgr/events.h"
#include "rtfunc/builtins/builtin_table.h"
#include "rtfunc/windows/message_parameters.h"
#include "rtfunc/windows/window_context.h"
#include "shared/strings.h"

namespace kv {
namespace {

// An event that is declared without a system event id cannot be triggered by name.
int event_by_name(const OtArgList& args)
{
    const ObClassId id = ob_get_obinst_class(args.context(), args.object());
    const int number = FN_EVENTINDEX(args.context(), id, args.text(0));
    const bool has_id = number >= first_declared_event
        && OB_GET_EVENT_TOKEN_ID(args.context(), id, ascii_lower(args.text(0))) != not_found;
    return has_id ? number : not_found;
}

int event_by_value(const OtArgList& args)
{
    const ObTypeWord system_class = ObjectFields(args.context(), args.object()).system_class();
    for (const sys::NamedEvent& event : sys::named_events) {
        if (event.system_class == system_class && event.value == option_argument<sys::SystemEvent>(args, 0))
            return event.number;
    }
    return not_found;
}

std::optional<FnPostedEvent> fn_new_posted_event(const OtArgList& args)
{
    FnPostedEvent event{args.object(), is_text_argument(args, 0) ? event_by_name(args) : event_by_value(args)};
    if (event.event == not_found)
        return std::nullopt;
    if (args.count() > 1)
        event.parameters = {args.uint_value(1), args.count() > 2 ? args.value(2) : OtValue::of_long(0)};
    return event;
}

OtValue fn_trigger_event(OtArgList& args)
{
    const auto event = fn_new_posted_event(args);
    return success_if(event && fn_run_event(args.run(), *event));
}

OtValue fn_post_event(OtArgList& args)
{
    const auto event = fn_new_posted_event(args);
    return OtValue::of_boolean(event && fn_post_event_message(args.run(), *event));
}

std::optional<LRESULT> deliver(const OtArgList& args, FnDelivery delivery)
{
    return fn_send_or_post_message(
        args.run(), delivery, HWND{args.uint_value(0)}, args.uint_value(1), args.uint_value(2), args.value(3));
}

OtValue fn_signal_error(OtArgList& args)
{
    fn_trigger_object_event(args.run(), fn_context(args.run()).application, sys::application::systemerror_event);
    return success_if(true);
}

constexpr BuiltinEntry entries[] = {
    {Builtin::Post,
        [](OtArgList& args) { return OtValue::of_boolean(deliver(args, FnDelivery::Post).value_or(0) != 0); }},
    {Builtin::PostEvent, fn_post_event},
    {Builtin::Send,
        [](OtArgList& args) { return long_result(deliver(args, FnDelivery::Send).value_or(builtin_failure)); }},
    {Builtin::SignalError, fn_signal_error},
    {Builtin::TriggerEvent, fn_trigger_event},
};

} // namespace

BuiltinFamily event_builtins()
{
    return entries;
}

} // namespace kv
