// Firing events on windows, controls and objects, and the Message object through which scripts see
// and answer raw messages. Nothing fires while the run's events are suppressed.
#pragma once

#include "rtfunc/windows/registry.h"
#include "typedefs/system_events.h"

namespace kv {

// A message on its way through a window procedure.
struct FnMessage {
    unsigned number = WM_NULL;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

enum class FnDelivery : std::uint8_t { Send, Post };

// A procedure's answer; nothing means that the usual processing goes on.
using FnAnswer = std::optional<LRESULT>;

ObjectFields fn_message_object(RtContext& run);
// Empties the string, number and object parameters of the Message object.
void fn_reset_message_parms(RtContext& run);
// Puts a string, a number or an object into its parameter and empties the other two.
void fn_store_message_parm(RtContext& run, const OtValue& parameter);

// These leave the Message object alone.
void fn_trigger_hwnd_event(const FnEntry& entry, SystemEventId event);
void fn_trigger_object_event(RtContext& run, ObInstanceRef instance, int event_number);
// On the control and all controls inside it; for a window, only on its controls.
void fn_trigger_tree_event(RtContext& run, const FnControlRecord& record, SystemEventId event);

// Fills the Message object and fires the message's event, or else the object's "other" event. The
// answer is the script's return value if it marked the message as processed.
FnAnswer fn_fire_message_event(const FnEntry& entry, FnMessage message);
// True when the window's script refuses to let it close.
bool fn_fire_closequery(const FnEntry& window);

// Has the control send its parent the notification of this event.
void fn_notify_parent_of(const FnEntry& control, SystemEventId event, FnDelivery delivery = FnDelivery::Send);
// Fires the event that a control's WM_COMMAND or scroll message stands for.
void fn_dispatch_control_notify(const FnEntry& parent, FnMessage message);

// Whether the object, or one of its ancestors, has a script for the event.
bool fn_has_event_script(const FnEntry& entry, SystemEventId event);
// The number of the class's event of that name, or not_found.
int FN_EVENTINDEX(ObContext& context, ObClassId id, std::string_view name);
// Whether the class itself, not an ancestor, has a script for the event.
bool FN_EVENTEXISTS(ObContext& context, ObClassId id, int event_number);

} // namespace kv
