// Stops: their text in the profile, which names the script rather than numbering it, so that a stop
// outlasts the environment and is found again in a run's own object manager.
//
// "e,w_main,cb_1,clicked,12": enabled, object, class (or function), event, line. The class is left
// out for the object itself and for the application, the event for functions.
#include "painters/script/debugger/debugger.h"

#include "frame/current_application.h"
#include "objmgr/class_queries.h"
#include "objmgr/classes.h"
#include "objmgr/group_table.h"
#include "objmgr/object_source.h"
#include "objmgr/script_index.h"
#include "platform/controls/list_box.h"
#include "platform/kernel/text.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"

#include <algorithm>
#include <charconv>
#include <fmt/core.h>

namespace kv {
namespace {

// Set in the routine id of an event and clear in that of a function. ps_format_stop decides by it
// which of the two the id names.
constexpr int event_bit = 0x8000;

// Position of the first name that matches in any letter case, or not_found.
int index_named(const std::vector<std::string>& names, std::string_view name)
{
    const auto found =
        std::ranges::find_if(names, [&](const std::string& each) { return equals_ignoring_case(each, name); });
    return found == names.end() ? not_found : static_cast<int>(found - names.begin());
}

// Cuts at the first four commas and takes the rest as the fifth field. "e,w_main,,clicked,12"
// gives five fields with the third empty, and a text with fewer commas gives none. The views point
// into the caller's text.
std::vector<std::string_view> fields_of(std::string_view text)
{
    std::vector<std::string_view> fields;
    for (int n = 0; n < 4; ++n) {
        const std::size_t comma = text.find(',');
        if (comma == std::string_view::npos)
            return {};
        fields.push_back(text.substr(0, comma));
        text.remove_prefix(comma + 1);
    }
    fields.push_back(text);
    return fields;
}

// Takes "Stop1" as well as "stop12". Other keys of the section are left alone when stops are read
// or rewritten.
bool is_stop_key(std::string_view key)
{
    return key.size() >= 4 && equals_ignoring_case(key.substr(0, 4), "Stop");
}

std::vector<std::string> debug_keys(const SysPainterContext* context)
{
    std::string names;
    // Asking without a key returns the names of all keys in the section, one after another with
    // zero characters between them. Empty pieces are dropped below.
    SYS_PROFILE_GET_STRING(context, "debug", std::nullopt, "", names);
    std::vector<std::string> keys;
    for (const std::string_view key : split(names, '\0'))
        if (!key.empty())
            keys.emplace_back(key);
    return keys;
}

void repaint_marker(const PsDebugSession& session, int line)
{
    RECT item{};
    // Script lines count from 1 and list rows from 0. A line without a row gives LB_ERR, and
    // nothing is repainted.
    if (SendMessage(session.line_list, LB_GETITEMRECT, line - 1, to_lparam(&item)) != LB_ERR) {
        // Only a strip at the left, a little wider than a line is high, is redrawn, so the text
        // beside the marker does not flicker.
        item.right = session.line_height + 4;
        InvalidateRect(session.line_list, &item, true);
    }
}

} // namespace

// Two steps: the name gives a position in the class's list of events, and the position gives the
// routine id. An unknown name gives not_found.
int ps_event_routine(ObContext& objects, ObClassId id, std::string_view event)
{
    const int index = index_named(OB_GET_ROUTINE_NAMES(objects, id), event);
    return index == not_found ? not_found : OB_GET_ROUTID_FROM_INDEX(objects, id, index);
}

int ps_function_routine(ObContext& objects, ObClassId id, std::string_view function)
{
    const int index = index_named(OB_GET_FUNCTION_NAMES(objects, id), function);
    return index == not_found ? not_found : OB_GET_FUNCID_FROM_INDEX(objects, id, index);
}

// Writes the text that ps_parse_stop reads. An event of a control gives
// "e,w_main,cb_1,clicked,12", one of the window itself "e,w_main,,clicked,12", a function of the
// window "e,w_main,of_load,,3" and a global function "e,f_calc,,,7".
std::string ps_format_stop(ObContext& objects, const PsStopRecord& stop)
{
    const std::string object = OB_GET_GROUP_NAME(objects, stop.class_id.group);
    std::string part;
    std::string event;
    if (stop.routine & event_bit) {
        const std::string class_name = OB_CLASS_NAME(objects, stop.class_id);
        // The class is left empty when it would merely repeat the object's name, and the parser
        // reads an empty class as the object itself.
        if (OB_GET_SYSTEM_CLASS(objects, stop.class_id) != class_application
            && !equals_ignoring_case(class_name, object))
            part = class_name;
        // The name is found through the index, since the routine id itself is not a position in
        // the list of names.
        event =
            OB_GET_ROUTINE_NAME(objects, stop.class_id, OB_GET_INDEX_FROM_ROUTID(objects, stop.class_id, stop.routine));
    } else if (OB_GET_SYSTEM_CLASS(objects, stop.class_id) != class_function) {
        part = OB_GET_FUNCTION_NAME(
            objects, stop.class_id, OB_GET_INDEX_FROM_FUNCID(objects, stop.class_id, stop.routine));
    }
    return fmt::format("{},{},{},{},{}", stop.enabled ? 'e' : 'd', object, part, event, stop.line);
}

// Finds the script by its names in the given object manager, so the ids in the result belong to
// that manager alone. Nothing comes back when the text is malformed or any of the names is gone.
// Whether the line can hold a stop is not tested here but in place_stop.
std::optional<PsStopRecord> ps_parse_stop(ObContext& objects, std::string_view text)
{
    const std::vector<std::string_view> fields = fields_of(text);
    if (fields.empty())
        return std::nullopt;
    PsStopRecord stop;
    stop.enabled = fields[0].starts_with('e');
    const std::string_view line = trim(fields[4]);
    // Lines count from 1, so 0 and negative numbers are refused along with text that is no number.
    if (std::from_chars(line.data(), line.data() + line.size(), stop.line).ec != std::errc{} || stop.line <= 0)
        return std::nullopt;
    const ObClassId object = OB_GLOBAL_REFERENCE(objects, fields[1]);
    if (object.is_none())
        return std::nullopt;
    // The kind of object is tested before the fields, because a global function leaves both the
    // class and the event empty.
    if (OB_GET_SYSTEM_CLASS(objects, object) == class_function) {
        const ObFuncLocation function = OB_GET_GLOBAL_FUNC_INDEX(objects, fields[1]);
        if (function.owner.is_none() || function.function_index == not_found)
            return std::nullopt;
        stop.class_id = function.owner;
        stop.routine = OB_GET_FUNCID_FROM_INDEX(objects, function.owner, function.function_index);
    } else if (!fields[2].empty() && !fields[3].empty()) {
        // With both fields filled the third is a class within the object's group. The event is not
        // looked up unless that class exists.
        stop.class_id = OB_CLASS_REFERENCE(objects, object.group, fields[2]);
        stop.routine = stop.class_id.is_none() ? not_found : ps_event_routine(objects, stop.class_id, fields[3]);
    } else if (!fields[2].empty()) {
        // With the event empty the third field is a function's name, and it belongs to the object
        // itself.
        stop.class_id = object;
        stop.routine = ps_function_routine(objects, object, fields[2]);
    } else {
        stop.class_id = object;
        stop.routine = ps_event_routine(objects, object, fields[3]);
    }
    if (stop.class_id.is_none() || stop.routine == not_found)
        return std::nullopt;
    // Written anew from what was found and not copied from the text, so the stored names are in
    // the form that ps_format_stop gives.
    stop.place = ps_format_stop(objects, stop);
    return stop;
}

// Class and routine ids mean something only in the manager that issued them, so between two
// managers a stop travels as text and is looked up by name. It is lost when the other side lacks
// the script.
std::optional<PsStopRecord> ps_translate_stop(ObContext& from, ObContext& to, const PsStopRecord& stop)
{
    if (&from == &to)
        return stop;
    std::optional<PsStopRecord> found = ps_parse_stop(to, ps_format_stop(from, stop));
    if (found)
        found->enabled = stop.enabled;
    return found;
}

// State of the marker beside a line of the shown script: 0 without a stop, 1 for an enabled one, 2
// for a disabled one.
int ps_stop_state(const PsDebugSession& session, int line)
{
    for (const PsStopRecord& stop : session.stops)
        if (stop.is_at(session.shown_class, session.shown_routine, line))
            return stop.enabled ? 1 : 2;
    return 0;
}

namespace {

// A stop by its names onto the list, unless the list has it; false when its script or line is not there.
bool place_stop(PsDebugSession& session, std::string_view text)
{
    RtContext& development = *session.context->runtime;
    const std::optional<PsStopRecord> stop = ps_parse_stop(development.ob_context, text);
    if (!stop
        || !RT_IS_LINE_EXECUTABLE(development, {stop->class_id, static_cast<std::uint16_t>(stop->routine), stop->line}))
        return false;
    // A stop counts as known by its script and line alone, so a second text that differs only in
    // "e" or "d" does not add another. The result is true even then.
    const bool known = std::ranges::any_of(
        session.stops, [&](const PsStopRecord& each) { return each.is_at(stop->class_id, stop->routine, stop->line); });
    if (!known)
        session.stops.push_back(*stop);
    return true;
}

// A script by its names, as a stop on a line of it; nothing when it is gone.
std::optional<PsStopRecord> script_again(ObContext& objects, const std::string& place)
{
    return place.empty() ? std::nullopt : ps_parse_stop(objects, place);
}

} // namespace

// Adds to the stops already in the session. Entries whose script or line cannot be found are
// skipped and stay in the profile until the stops are next written. True means at least one entry
// was placed.
bool ps_read_stops(PsDebugSession& session)
{
    bool added = false;
    for (const std::string& key : debug_keys(session.context)) {
        if (!is_stop_key(key))
            continue;
        const std::string value = sys_profile_string(session.context, "debug", key);
        if (!value.empty() && place_stop(session, value))
            added = true;
    }
    return added;
}

// First half of a pair with ps_place_again. It must run while the ids are still valid, because it
// turns them into names from which the second half finds new ids after the object manager's
// contents have changed.
void ps_name_places_again(PsDebugSession& session)
{
    ObContext& objects = *session.context->ob_context;
    const auto named = [&](const RtBreakpoint& at) {
        return at.class_id.is_none() ? std::string() : ps_format_stop(objects, {at.class_id, at.routine, at.line});
    };
    for (PsStopRecord& stop : session.stops)
        stop.place = ps_format_stop(objects, stop);
    if (!session.shown_class.is_none())
        session.shown_place = ps_format_stop(objects, {session.shown_class, session.shown_routine, 1});
    if (session.hit.line != 0)
        session.hit_place = named(session.hit);
    // A watch without a place is tied to no script and stays so.
    for (PsVarItem& watch : session.watches)
        if (!watch.script_place.empty())
            watch.script_place = named(watch.script);
}

// Second half of the pair: looks up the names that ps_name_places_again stored and replaces the
// old ids of the stops, the hit, the watches and the shown script.
void ps_place_again(PsDebugSession& session)
{
    ObContext& objects = *session.context->ob_context;
    // The list is emptied first, since place_stop would otherwise compare the new ids with stale
    // ones. Stops that can no longer be placed drop out.
    const std::vector<PsStopRecord> before = std::exchange(session.stops, {});
    for (const PsStopRecord& stop : before) {
        const std::size_t placed = session.stops.size();
        // The growth test tells a stop that was added from one already there. Without it, back()
        // could be another stop and take over the wrong enabled state.
        if (place_stop(session, stop.place) && session.stops.size() > placed)
            session.stops.back().enabled = stop.enabled;
    }
    // A hit whose script is gone becomes an empty breakpoint, whose line the checks here and above
    // read as no hit.
    if (session.hit.line != 0) {
        const std::optional<PsStopRecord> hit = script_again(objects, session.hit_place);
        session.hit =
            hit ? RtBreakpoint{hit->class_id, static_cast<std::uint16_t>(hit->routine), hit->line} : RtBreakpoint{};
    }
    for (PsVarItem& watch : session.watches)
        if (const std::optional<PsStopRecord> script = script_again(objects, watch.script_place))
            watch.script = {script->class_id, static_cast<std::uint16_t>(script->routine), script->line};
    if (session.shown_class.is_none())
        return;
    const std::optional<PsStopRecord> shown = script_again(objects, session.shown_place);
    // With the shown script gone, the class, the lines and the list box are cleared together so
    // that none refers to the old script.
    if (!shown) {
        session.shown_class = {};
        session.shown_routine = 0;
        session.shown_place.clear();
        session.lines.clear();
        SendMessage(session.line_list, LB_RESETCONTENT);
        return;
    }
    // Read before the script is loaded again, since that refills the list, and put back at the end
    // so the view does not jump.
    const int top = static_cast<int>(SendMessage(session.line_list, LB_GETTOPINDEX));
    session.shown_class = shown->class_id;
    session.shown_routine = shown->routine;
    ps_load_debug_script(session);
    // The reloaded script may have fewer lines than before, so the hit line is checked against
    // them before it is used as an index.
    if (session.stopped && session.hit.class_id == session.shown_class && session.hit.routine == session.shown_routine
        && session.hit.line >= 1 && session.hit.line <= static_cast<int>(session.lines.size()))
        session.lines[session.hit.line - 1].current = true;
    SendMessage(session.line_list, LB_SETTOPINDEX, top);
}

// Replaces all stops in the profile by those of the session, numbered from Stop1 in list order.
void ps_write_stops(const PsDebugSession& session)
{
    // Old entries go first. If three were stored and two remain, Stop3 would otherwise survive and
    // come back at the next reading. The keys are a copy, so removing entries does not disturb the
    // loop.
    for (const std::string& key : debug_keys(session.context))
        if (is_stop_key(key))
            SYS_PROFILE_SET_STRING(session.context, "Debug", key, std::nullopt);
    ObContext& objects = *session.context->ob_context;
    int number = 0;
    for (const PsStopRecord& stop : session.stops)
        SYS_PROFILE_SET_STRING(
            session.context, "Debug", fmt::format("Stop{}", ++number), ps_format_stop(objects, stop).substr(0, 255));
}

// A stop set or cleared while a run goes on is set or cleared in the run too.
static void tell_run(PsDebugSession& session, const PsStopRecord& stop, bool set)
{
    RtContext* run = session.context->run;
    if (!run)
        return;
    // The stop carries ids of the development environment, so it is translated to the run's. A run
    // that lacks the script is not told anything.
    if (const auto there = ps_translate_stop(*session.context->ob_context, run->ob_context, stop))
        RT_BREAKPOINT(*run, set, {there->class_id, static_cast<std::uint16_t>(there->routine), there->line});
}

// Sets a stop on the selected line, or removes the one there whether enabled or disabled. The
// session's list, the run, the marker and the profile are all brought into line.
void ps_toggle_stop(PsDebugSession& session)
{
    const int index = static_cast<int>(SendMessage(session.line_list, LB_GETCURSEL));
    const int line = index + 1;
    RtContext& development = *session.context->runtime;
    const RtBreakpoint place{session.shown_class, static_cast<std::uint16_t>(session.shown_routine), line};
    if (session.shown_class.is_none() || index < 0 || index >= static_cast<int>(session.lines.size())
        || !RT_IS_LINE_EXECUTABLE(development, place)) {
        MessageBeep();
        return;
    }
    const auto found = std::ranges::find_if(session.stops,
        [&](const PsStopRecord& stop) { return stop.is_at(session.shown_class, session.shown_routine, line); });
    if (found != session.stops.end()) {
        // The run is told before the erase, because found refers to an element of the list and is
        // invalid afterwards.
        tell_run(session, *found, false);
        session.stops.erase(found);
        session.lines[index].stop = 0;
    } else {
        PsStopRecord stop{session.shown_class, session.shown_routine, line, true};
        // The names are stored with the new stop at once, as ps_place_again finds it by them.
        stop.place = ps_format_stop(*session.context->ob_context, stop);
        session.stops.push_back(stop);
        tell_run(session, stop, true);
        session.lines[index].stop = 1;
    }
    repaint_marker(session, line);
    // Written after every change, so the profile matches the list without waiting for the debugger
    // to close.
    ps_write_stops(session);
}

} // namespace kv
