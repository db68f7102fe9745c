// Events that controls fire, the parameters a script reads while one runs, the standard methods,
// and the errors that controls report.
//
// Firing an event sends the parent window a WM_COMMAND with word 0 and the event's index in the high
// word; the runtime finds the object's event by the name VBX_GETEVENTNAME gives. Saved parameters
// nest, so that an event fired from another event's script is read while it runs.

#include "interp/errors.h"
#include "interp/runtime.h"
#include "platform/user/window.h"
#include "shared/strings.h"
#include "vbx/vbx_host.h"

#include <array>
#include <cstring>
#include <fmt/format.h>

namespace kv {
namespace {

// The name and parameter count of one standard event.
struct StandardEvent {
    std::string_view name;
    int parameters;
};

// Indexed by standard event id, so the order must follow the KV_VBX_EVENT constants. The counts
// must agree with the slot arrays that interface.cpp fires: four for the mouse events, two for Key
// Down and Key Up, one for Key Press. VBX_GETEVENTPARM uses them as its upper limit.
constexpr std::array<StandardEvent, KV_VBX_EVENT_LAST + 1> standard_events{{
    {"Click", 0},
    {"Double Click", 0},
    {"Drag Drop", 2},
    {"Drag Over", 3},
    {"Got Focus", 0},
    {"Key Down", 2},
    {"Key Press", 1},
    {"Key Up", 2},
    {"LostFocus", 0},
    {"Mouse Down", 4},
    {"Mouse Move", 4},
    {"Mouse Up", 4},
}};

constexpr std::string_view event_prefix = "VB";

bool is_standard(const KvVbxEvent* entry)
{
    return vbx::is_standard(entry, KV_VBX_EVENT_LAST);
}

using vbx::standard_id;

// Counts up to the null pointer that ends the list; a model without a list has none.
int event_count(const KvVbxModel& model)
{
    int count = 0;
    for (const KvVbxEvent* const* entry = model.events; entry && *entry; ++entry)
        ++count;
    return count;
}

// Null for an index outside the list, which is also how the search loops below find their end. The
// list is counted again on each call.
const KvVbxEvent* event_at(const VbxControl& control, int index)
{
    return index >= 0 && index < event_count(*control.model) ? control.model->events[index] : nullptr;
}

// Runs a method by sending KV_VBXM_METHOD and reports a failure to the script as a task error.
// With fails_if_negative a result of zero or more is a success, save KV_VBX_NO_SUCH_METHOD, and a
// success refreshes the control's variables; without it any result but zero is an error and
// nothing is refreshed.
std::int32_t method(VbxControl* control, int number, std::vector<std::int32_t> arguments, bool fails_if_negative)
{
    if (!control)
        return vbx::null_control;
    LPARAM block = 0;
    if (!arguments.empty()) {
        // The block starts with its own length, counting that first number: a handle 7 and an
        // index 5 go as 3, 7, 5. Without arguments the block stays 0. The vector owns the block,
        // so it lasts only for the call.
        arguments.insert(arguments.begin(), static_cast<std::int32_t>(arguments.size() + 1));
        block = to_lparam(arguments.data());
    }
    const auto result = static_cast<std::int32_t>(VBX_CALLVBXPROC(control, {}, KV_VBXM_METHOD, number, block));
    // A method that the control does not have is an error, though its answer is positive.
    const bool failed = fails_if_negative ? result < 0 || result == KV_VBX_NO_SUCH_METHOD : result != 0;
    if (failed)
        VBX_FIRETASKERROR(control, result);
    else if (fails_if_negative)
        VBX_REFRESHKVVARIABLES(control);
    return result;
}

std::int32_t item_handle(std::string_view item)
{
    // The view need not end in a zero, while VBEMCREATEHSZ takes a C string, so the text is copied
    // first.
    return static_cast<std::int32_t>(VBEMCREATEHSZ(std::string(item).c_str()));
}

} // namespace

std::int32_t VBX_GETEVENTCOUNT(const VbxControl* control)
{
    if (!control)
        return vbx::no_procedure;
    return control->model ? event_count(*control->model) : vbx::no_model;
}

// Gives the raw name from the table, with its spaces, and an empty string when the id is out of
// range or empty is set.
std::string VBX_GETSTDEVENTNAME(bool empty, int standard_id)
{
    if (empty || standard_id < 0 || standard_id > KV_VBX_EVENT_LAST)
        return {};
    return std::string(standard_events[standard_id].name);
}

// Builds the name under which the runtime looks for the object's event: the prefix, then the
// packed name. On an error name is left as it was.
std::int32_t VBX_GETEVENTNAME(const VbxControl* control, int index, std::string& name)
{
    if (!control)
        return vbx::null_control;
    if (!control->model)
        return vbx::no_model;
    const KvVbxEvent* entry = event_at(*control, index);
    if (!entry)
        return vbx::bad_event_index;
    const std::string raw = is_standard(entry) ? VBX_GETSTDEVENTNAME(false, standard_id(entry))
                                               : std::string(entry->name ? entry->name : "");
    name = std::string(event_prefix) + VBX_PACKNAMESTRING(raw);
    return vbx::ok;
}

// Turns a standard id into the place of that event in this model's own list, which is the number
// that VBEMFIREEVENT takes. The callers in interface.cpp take any result below zero to mean that
// the event cannot be fired, so the error codes have to stay negative.
std::int32_t VBX_GETSTDEVENTINDEX(const VbxControl* control, int standard_id)
{
    if (!control)
        return vbx::no_procedure;
    if (!control->model)
        return vbx::no_model;
    if (standard_id < 0 || standard_id > KV_VBX_EVENT_LAST)
        return vbx::bad_standard_event;
    for (int index = 0; const KvVbxEvent* entry = event_at(*control, index); ++index) {
        if (is_standard(entry) && vbx::standard_id(entry) == standard_id)
            return index;
    }
    return vbx::no_standard_event;
}

// Standard entries and entries without a name keep their places in the count.
std::int32_t VBX_GETCUSTEVENTINDEX(const VbxControl* control, std::string_view name)
{
    if (!control)
        return vbx::null_control;
    if (!control->model)
        return vbx::no_model;
    if (name.empty())
        return vbx::bad_name;
    for (int index = 0; const KvVbxEvent* entry = event_at(*control, index); ++index) {
        if (!is_standard(entry) && entry->name && ascii_iequals(entry->name, name))
            return index;
    }
    return vbx::no_such_name;
}

// The script may destroy the control; the record is kept until the event is done with it.
int VBEMFIREEVENT(VbxControl* control, unsigned event, void** parameters)
{
    if (!control)
        return 0;
    const std::shared_ptr<VbxControl> keep = control->shared_from_this();
    VBX_REFRESHKVVARIABLES(control);
    // Pushed before the message goes out, so that VBX_GETEVENTPARM finds this event's index and
    // parameters while the script runs. An event fired inside the script goes on top, and popping
    // it brings this one back.
    control->events.push_back({static_cast<int>(event), parameters});
    const HWND window = control->window;
    // SendMessage returns only when the script has finished, which is why parameters may point at
    // the caller's locals. The low word carries the window and the high word the event. A control
    // without a window runs no script and answers 0.
    const LRESULT answer =
        window ? SendMessage(control->parent, WM_COMMAND, 0, MAKELONG(window.value, static_cast<int>(event))) : 0;
    control->events.pop_back();
    // Only the low 16 bits of the answer count, read as signed: 0xFFFF comes back as -1.
    return static_cast<std::int16_t>(answer);
}

// Finds parameter number, counted from 1, of the innermost event now running. For a custom event
// with three parameters, number 1 is slot 2 and number 3 is slot 0; for a standard event number 1
// is slot 0. slot and type mean something only when the result is ok.
std::int32_t VBX_GETEVENTPARM(const VbxControl* control, std::int32_t number, void**& slot, int& type)
{
    if (!control)
        return vbx::null_control;
    if (number <= 0)
        return vbx::no_such_parameter;
    if (!control->model)
        return vbx::no_model;
    if (!control->model->events)
        return vbx::no_event_list;
    if (control->events.empty())
        return vbx::no_event_fired;
    const VbxSavedEvent& saved = control->events.back();
    const KvVbxEvent* entry = event_at(*control, saved.index);
    if (!entry)
        return vbx::bad_event_index;
    if (!saved.parameters)
        return vbx::no_event_fired;
    int count = 0;
    if (is_standard(entry)) {
        count = standard_events[standard_id(entry)].parameters;
        // The host fires its standard events with 32-bit integers, so they need no list of types.
        type = KV_VBX_EP_LONG;
    } else {
        count = entry->parameter_count;
        // Tested before the type is read, because parameter_types is indexed by number - 1.
        if (number > count)
            return vbx::no_such_parameter;
        if (!entry->parameter_types)
            return vbx::no_parameter_types;
        type = entry->parameter_types[number - 1];
    }
    if (number > count)
        return vbx::no_such_parameter;
    // A custom event's block holds the last parameter first; the host's blocks of standard events
    // hold them in order.
    slot = &saved.parameters[is_standard(entry) ? number - 1 : count - number];
    return vbx::ok;
}

// The slot of a parameter that exists and points at its value.
static std::int32_t parameter_value(const VbxControl* control, std::int32_t number, const void*& value, int& type)
{
    if (!control)
        return vbx::null_control;
    // Tested first so that a call outside an event always gets no_event_fired, even for number 0,
    // which VBX_GETEVENTPARM would answer with no_such_parameter.
    if (control->events.empty())
        return vbx::no_event_fired;
    void** slot = nullptr;
    if (const std::int32_t result = VBX_GETEVENTPARM(control, number, slot, type); result != vbx::ok)
        return result;
    if (!slot || !*slot)
        return vbx::null_info;
    value = *slot;
    return vbx::ok;
}

// Reads any numeric parameter as a double, which holds each of the four types exactly. Strings and
// other types are unreadable_parameter, and out is then unchanged.
std::int32_t VBX_GETEVENTPARMDOUBLE(const VbxControl* control, std::int32_t number, double& out)
{
    const void* value = nullptr;
    int type = 0;
    if (const std::int32_t result = parameter_value(control, number, value, type); result != vbx::ok)
        return result;
    switch (type) {
    case KV_VBX_EP_SHORT:
        out = *static_cast<const std::int16_t*>(value);
        return vbx::ok;
    case KV_VBX_EP_LONG:
        out = *static_cast<const std::int32_t*>(value);
        return vbx::ok;
    case KV_VBX_EP_REAL:
        out = *static_cast<const float*>(value);
        return vbx::ok;
    case KV_VBX_EP_DOUBLE:
        out = *static_cast<const double*>(value);
        return vbx::ok;
    default:
        return vbx::unreadable_parameter;
    }
}

static std::int32_t parameter_text(const VbxControl* control, std::int32_t number, std::string& text)
{
    const void* value = nullptr;
    int type = 0;
    if (const std::int32_t result = parameter_value(control, number, value, type); result != vbx::ok)
        return result;
    if (type != KV_VBX_EP_HLSTR && type != KV_VBX_EP_HLSTR_OUT)
        return vbx::unreadable_parameter;
    // The slot points at a handle and not at characters, so the text is fetched from the registry
    // of long strings.
    const KvVbxHlstr hlstr = *static_cast<const KvVbxHlstr*>(value);
    const char* bytes = VBEMDEREFHLSTR(hlstr);
    // Null means that the handle is not held; an empty string still has an address and goes
    // through with length 0.
    if (!bytes)
        return vbx::no_long_string;
    // Copied by length, so zero bytes inside the string are kept.
    text.assign(bytes, VBEMGETHLSTRLEN(hlstr));
    return vbx::ok;
}

// The length is in bytes, without the closing zero, and is found by copying the text out.
std::int32_t VBX_GETEVENTPARMSTRINGLENGTH(const VbxControl* control, std::int32_t number, std::int32_t& length)
{
    std::string text;
    const std::int32_t result = parameter_text(control, number, text);
    if (result == vbx::ok)
        length = static_cast<std::int32_t>(text.size());
    return result;
}

std::int32_t VBX_GETEVENTPARMSTRING(const VbxControl* control, std::int32_t number, std::string& out)
{
    return parameter_text(control, number, out);
}

std::int32_t VBX_METHODADDITEM(VbxControl* control, std::string_view item)
{
    return method(control, KV_VBX_METHOD_ADD_ITEM, {control ? item_handle(item) : 0}, true);
}

std::int32_t VBX_METHODINSERTITEM(VbxControl* control, std::string_view item, std::int32_t index)
{
    // The index goes to the control one higher than the caller gave it, 0 as 1.
    // VBX_METHODDELETEITEM does the same.
    return method(control, KV_VBX_METHOD_ADD_ITEM, {control ? item_handle(item) : 0, index + 1}, true);
}

std::int32_t VBX_METHODDELETEITEM(VbxControl* control, std::int32_t index)
{
    return method(control, KV_VBX_METHOD_REMOVE_ITEM, {index + 1}, true);
}

std::int32_t VBX_METHODREFRESH(VbxControl* control)
{
    return method(control, KV_VBX_METHOD_REFRESH, {}, false);
}

// Sends the leading positive values and stops at the first that is zero or less: 10, 20, 0, 50
// becomes the block 3, 10, 20, and the 50 is dropped.
std::int32_t VBX_METHODMOVE(
    VbxControl* control, std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height)
{
    std::vector<std::int32_t> arguments;
    for (const std::int32_t each : {left, top, width, height}) {
        if (each <= 0)
            break;
        arguments.push_back(each);
    }
    if (!control)
        return vbx::null_control;
    if (arguments.empty()) {
        // method() would send no block at all for an empty list, so the block holding only its own
        // length, 1, is sent from here. The temporary array lives until the call has returned.
        const auto result = static_cast<std::int32_t>(VBX_CALLVBXPROC(
            control, {}, KV_VBXM_METHOD, KV_VBX_METHOD_MOVE, to_lparam(std::array<std::int32_t, 1>{1}.data())));
        if (result != 0)
            VBX_FIRETASKERROR(control, result);
        return result;
    }
    return method(control, KV_VBX_METHOD_MOVE, std::move(arguments), false);
}

std::int32_t VBX_METHODDRAG(VbxControl* control, std::int32_t action)
{
    return method(control, KV_VBX_METHOD_DRAG, {action}, false);
}

// Stores an error number and its text for VBX_FIRETASKERROR. A null text clears the stored one, so
// that an earlier message is not shown for the new number.
std::int32_t VBX_SETTASKERROR(VbxAnchor* anchor, int error, const char* text)
{
    if (!anchor)
        return vbx::null_anchor;
    anchor->error_number = error;
    if (text)
        anchor->error_text = text;
    else
        anchor->error_text.reset();
    return vbx::ok;
}

// Hands the error number back, so that a control can store the message and return the error in one
// statement.
int VBEMSETERRORMESSAGE(int error, const char* text)
{
    VBX_SETTASKERROR(VBX_GETCURRENTANCHOR(), error, text);
    return error;
}

// Raises the error in the script. The stored text is used only if it was set for this very number;
// otherwise the message is the number as unsigned 16 bits, so -1 shows as 65535. A control without
// a run raises nothing.
std::int32_t VBX_FIRETASKERROR(const VbxControl* control, int error)
{
    if (!control)
        return vbx::null_control;
    const VbxAnchor* anchor = VBX_GETCURRENTANCHOR();
    std::string text = fmt::format("{}", static_cast<std::uint16_t>(error));
    if (anchor && anchor->error_number == error && anchor->error_text)
        text = *anchor->error_text;
    if (control->run)
        RT_FORMATTED_ERROR(*control->run, RtError::Vbx, {text});
    return vbx::ok;
}

} // namespace kv
