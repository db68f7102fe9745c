/*
 * Turns window messages and runtime actions into script events, and events back into notifications
 * for a parent. A message passes through fn_fire_message_event, which maps it to an event, finds a
 * script for it, fills the Message object, runs the script and reads the answer from that same
 * object. The run's context names one Message object, shared by whatever fires during the run, so
 * it is filled just before a script runs and read just after. The trigger functions fire events
 * without filling it.
 */
#include "rtfunc/windows/events.h"

#include "objmgr/basic_types.h"
#include "objmgr/events.h"
#include "objmgr/group_table.h"
#include "platform/user/window.h"
#include "rtfunc/windows/event_maps.h"
#include "rtfunc/windows/message_parameters.h"
#include "rtfunc/windows/window_context.h"
#include "shared/strings.h"

namespace kv {
namespace {

// Stricter than the test in the trigger functions: the Message object must exist too, because both
// the parameters and the answer travel through it.
bool can_fire_message(const FnEntry& entry)
{
    return entry.is_open() && !entry.context().events_suppressed && fn_message_object(entry.run).exists();
}

void fill_message_object(const FnEntry& entry, unsigned number, WPARAM word, std::int32_t long_parameter)
{
    const ObjectFields message = fn_message_object(entry.run);
    message.set_number(sys::message::Handle, entry.window().value);
    message.set_number(sys::message::Number, number);
    message.set_number(sys::message::WordParm, word);
    message.set_long(sys::message::LongParm, long_parameter);
    // Both answer fields are cleared before each firing, so that an answer left by an earlier
    // script is not taken for this one's.
    message.set_number(sys::message::Processed, false);
    message.set_long(sys::message::ReturnValue, 0);
}

// The number of the event bound to a system event, if the object has a script for it.
int scripted_event(const FnEntry& entry, SystemEventId event)
{
    ObContext& context = entry.run.ob_context;
    auto [group_index, type] = ob_get_obinst_class(context, entry.record->instance);
    // An event needs both a number in the object's class and a script behind that number; failing
    // either gives not_found.
    const int number = type == no_type ? not_found : OB_GET_EVENT_ID_FROM_TOKEN(context, {group_index, type}, event);
    if (number == not_found)
        return not_found;
    ObGroup* group = OB_GROUP_DATA(context, group_index);
    return ob_find_class_event_script(context, group, type, number) == not_found ? not_found : number;
}

} // namespace

ObjectFields fn_message_object(RtContext& run)
{
    return {run.ob_context, fn_context(run).message_object};
}

void fn_reset_message_parms(RtContext& run)
{
    const ObjectFields message = fn_message_object(run);
    message.set_text(sys::message::StringParm, "");
    message.set_value(sys::message::DoubleParm, OtValue::of_double(0));
    message.set_object(sys::message::ObjectParm, no_instance);
}

void fn_store_message_parm(RtContext& run, const OtValue& parameter)
{
    const ObjectFields message = fn_message_object(run);
    // A null parameter makes all three fields null, which differs from the empty string, zero and
    // no_instance that a reset leaves. A field that cannot be found is skipped.
    if (parameter.is_null()) {
        for (const int field : {sys::message::StringParm, sys::message::DoubleParm, sys::message::ObjectParm}) {
            if (OtValue* value = OB_GET_FIELD_DATA(run.ob_context, message.instance(), field))
                value->set_null();
        }
        return;
    }
    // The parameter may be one of the fields that are about to be emptied.
    const OtValue copy = parameter;
    fn_reset_message_parms(run);
    if (copy.type == type_string || copy.type == type_char)
        message.set_text(sys::message::StringParm, ot_text_of(copy));
    else if (OT_TYPE_ATTR(copy.type) == OtTypeClass::Numeric)
        message.set_value(sys::message::DoubleParm, copy);
    else if (copy.is_object())
        message.set_object(sys::message::ObjectParm, copy.instance_ref());
    else if (copy.is_structure())
        message.set_object(sys::message::ObjectParm, parameter.instance_ref());
}

void fn_trigger_hwnd_event(const FnEntry& entry, SystemEventId event)
{
    if (entry.is_open() && !entry.context().events_suppressed)
        RT_EVT_EXECUTE(entry.run, entry.record->instance, event);
}

void fn_trigger_object_event(RtContext& run, ObInstanceRef instance, int event_number)
{
    if (!fn_context(run).events_suppressed)
        RT_EVT_HANDLER(run, instance, event_number);
}

void fn_trigger_tree_event(RtContext& run, const FnControlRecord& record, SystemEventId event)
{
    // A script may open or close user objects, or the whole window, on the way.
    const FnRecordList children = record.children;
    // The entry is looked up afresh by its instance, and record is not used once the event has
    // fired. The loop runs on the copied list, which a script cannot change.
    if (const FnEntryRef entry = fn_find_entry_by_object(run, record.instance); entry && !entry->is_window())
        fn_trigger_hwnd_event(*entry, event);
    for (const auto& child : children) {
        if (!child->is_drawing_object())
            fn_trigger_tree_event(run, *child, event);
    }
}

// Most messages have no script. They leave the Message object alone, so that the painting and
// focus changes that a script causes do not wipe the parameters it is working with.
FnAnswer fn_fire_message_event(const FnEntry& entry, FnMessage message)
{
    const SystemEventId event = fn_get_message_event(*entry.record, message.number);
    if (event == no_system_event || !can_fire_message(entry))
        return std::nullopt;
    // A message whose event has no script falls back to the "other" event, but one that maps to no
    // event at all has returned already and never reaches it.
    int number = scripted_event(entry, event);
    if (number == not_found)
        number = scripted_event(entry, kvm_other);
    if (number == not_found)
        return std::nullopt;

    // A named object, so that it lives until the script has run and its answer has been read.
    const ScriptLongParameter long_parameter(entry, message);
    fill_message_object(entry, message.number, message.wParam, long_parameter.value());
    const bool ran = RT_EVT_HANDLER(entry.run, entry.record->instance, number) == RtEventResult::Ran;
    const ObjectFields answer = fn_message_object(entry.run);
    if (!ran || !answer.flag(sys::message::Processed))
        return std::nullopt;
    // ReturnValue counts only together with Processed: a script that sets it to 5 but leaves
    // Processed false gets the usual processing.
    return answer.long_number(sys::message::ReturnValue);
}

bool fn_fire_closequery(const FnEntry& window)
{
    if (!can_fire_message(window))
        return false;
    // Filling sets ReturnValue to 0, so a window without a script for this event may close. A
    // script refuses with any other value, and Processed is not asked for here.
    fill_message_object(window, WM_NULL, 0, 0);
    fn_trigger_hwnd_event(window, kvm_closequery);
    return fn_message_object(window.run).long_number(sys::message::ReturnValue) != 0;
}

void fn_notify_parent_of(const FnEntry& control, SystemEventId event, FnDelivery delivery)
{
    const HWND window = control.window();
    const auto code = fn_notify_code_of(control.record->kind(), event);
    if (!code || !control.is_open())
        return;
    // The posted form packs the window into the low word and the code into the high word: window
    // 0x0123 with code 2 gives 0x00020123.
    if (delivery == FnDelivery::Send)
        notify_parent(window, *code);
    else
        PostMessage(GetParent(window), WM_COMMAND, LOWORD(GetDlgCtrlID(window)), MAKELONG(window.value, *code));
}

bool fn_has_event_script(const FnEntry& entry, SystemEventId event)
{
    return scripted_event(entry, event) != not_found;
}

int FN_EVENTINDEX(ObContext& context, ObClassId id, std::string_view name)
{
    // The name is put into lower case first, so "Clicked" and "clicked" find the same event.
    return id.is_none() ? not_found
                        : OB_TYPE_EVENT_REF(context, OB_GROUP_DATA(context, id.group), id.type, ascii_lower(name));
}

bool FN_EVENTEXISTS(ObContext& context, ObClassId id, int event_number)
{
    // Accepts not_found, so the result of FN_EVENTINDEX can be passed on unchecked.
    return event_number != not_found && OB_DOES_EVENT_SCRIPT_EXIST(context, id, event_number);
}

} // namespace kv
