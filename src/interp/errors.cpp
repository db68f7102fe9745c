// Reporting a runtime error: to the application's system-error event when it has a script for it,
// otherwise in a box, after which the run is shut down.
#include "interp/errors.h"

#include "interp/engine.h"
#include "objmgr/class_queries.h"
#include "objmgr/events.h"
#include "objmgr/objects.h"
#include "objmgr/routines.h"
#include "objmgr/variables.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "platform/user/message_queue.h"
#include "platform/user/messages.h"
#include "typedefs/system_types.h"

#include <algorithm>
#include <fmt/core.h>

namespace kv {
namespace {

using enum RtError;

// Turns a runtime error into text and decides who hears of it. RT_FORMATTED_ERROR tries the cases
// in a fixed order: compile mode, suppressed errors, a run already halted, the application's
// event, a box alone inside a native call, and at last a box followed by shutdown. Its result
// tells the caller whether the script may go on. The texts name the place of the context's newest
// routine frame at the moment of the error. Two flags of the run tie the parts together:
// in_error_event keeps an error in the event's own script from firing the event again, and
// halt_flag silences errors once the run is ending.
constexpr std::pair<RtError, std::string_view> messages[] = {
    {DivideByZero, "Divide by zero"},
    {NullObject, "Null object reference"},
    {ArrayBoundary, "Array boundary exceeded"},
    {EnumOutOfRange, "Enumerated value is out of range for function"},
    {NegativeValue, "Negative value encountered in function"},
    {InvalidRowColumn, "Invalid Gridform row/column specified"},
    {UnresolvableExternal, "Unresolvable external when linking reference"},
    {NullSubscript, "Reference of array with null subscript"},
    {DllFunctionNotFound, "DLL function not found in current application"},
    {DllArgumentType, "Unsupported argument type in DLL function %s"},
    {ObjectOutOfDate, "Object file is out of date, must be converted to current version"},
    {ColumnTypeMismatch, "Gridform column type does not match GetItem type"},
    {UnresolvedAttribute, "Unresolved attribute reference"},
    {DllOpen, "Error opening DLL library %s for external function"},
    {DllCall, "Error calling external function %s"},
    {StringTooLong, "Maximum string size exceeded"},
    {GridformMissing, "Gridform referenced in Gridform object does not exist"},
    {NoReturnValue, "Function doesn't return value"},
    {NotPrepared, "Database command has not been successfully prepared"},
    {BadFunctionReference, "Bad runtime function reference"},
    {UnknownObjectType, "Unknown object type: %s"},
    {CannotAssignObject, "Cannot assign object of type %s to variable of type %s"},
    {CallMismatch, "Function call doesn't match its definition"},
    {Overflow, "Double or Real expression has overflowed"},
    {FieldAssignment, "Field %s assignment not supported"},
    {NegativePower, "Cannot take a negative to a non-integer power"},
    {Vbx, "VBX Error: %s"},
    {ApplicationUnresolved, "Application reference could not be resolved"},
    {DynamicLibrary, "Failure loading dynamic library"},
    {MissingAncestor, "Missing ancestor object %s"},
    {MissingAncestorIn, "Missing ancestor object %s in %s"},
    {ConflictingAncestor, "Conflicting ancestor object %s in %s and %s"},
    {CloseDuringYield, "Window close occurred processing yield function"},
    {CursorNotOpen, "Cursor is not open"},
    {ProcedureNotExecuted, "Procedure has not been executed or has no results"},
    {CursorAlreadyOpen, "Cursor is already open"},
    {ProcedureAlreadyExecuted, "Procedure has already been executed"},
    {ColumnCountMismatch, "Mismatch between retrieve columns and fetch columns"},
    {MoreThanOneRow, "Select returned more than one row"},
    {LoginFailed, "Login failed"},
    {NotConnected, "Transaction not connected"},
    {AlreadyConnected, "Transaction already connected"},
    {CommitWithAutocommit, "Commit invalid when autocommit = TRUE"},
    {RollbackWithAutocommit, "Rollback invalid when autocommit = TRUE"},
    {NoPositionedStatements, "Database does not support WHERE CURRENT OF <cursor-name>"},
    {ParameterCountMismatch, "Mismatch between prepared number of substitution variables and execute parameters"},
    {NoScrollingFetch, "Database does not support FETCH ( FIRST/LAST/PRIOR )"},
    {DescriptorRequired, "Open <cursor> or execute <procedure> must reference DESCRIPTOR"},
    {BlobRequired, "Database statement must refer to blob variable"},
    {BlobEmpty, "Blob variable for UPDATEBLOB cannot be empty"},
};

// Where the newest routine stands.
struct Location {
    RtFrameKind kind;
    // The name of the owner's group. When it equals `object`, rt_where_text names the two once
    // instead of twice.
    std::string entry;
    std::string object;
    std::string routine;
    int line;
};

// Empty when no routine is running, so callers need a fallback. The names are copied into strings,
// so the result stays valid after the frame has gone.
std::optional<Location> current_location(const ObContext& context)
{
    const ObRoutineFrame* frame = context.routine_frame;
    if (!frame)
        return std::nullopt;
    const auto& [owner, id, routine] = frame->script;
    // The kind decides which name table the id belongs to: an event id is looked up among the
    // events, and the id of every other kind among the routines.
    const std::string_view name = frame->kind == RtFrameKind::Event ? ob_get_event_name_ptr(*owner.desc, id)
                                                                    : ob_get_routine_name_ptr(*owner.desc, id);
    return Location{frame->kind, owner.group->name, owner.name(), std::string(name), rt_current_line(*frame)};
}

std::string rt_where_text(const Location& at)
{
    std::string text = at.kind == RtFrameKind::Event ? fmt::format(" at line {} in {} event", at.line, at.routine)
                                                     : fmt::format(" at line {} in function {}", at.line, at.routine);
    if (at.kind == RtFrameKind::GlobalFunction)
        return text;
    if (at.object == at.entry)
        return text + fmt::format(" of object {}.", at.object);
    return text + fmt::format(" of object {} of {}.", at.object, at.entry);
}

// A pending quit message would close the box at once, so it is held back meanwhile.
void rt_message_box(RtContext& run, const std::string& text, std::string_view caption, unsigned style)
{
    // The text is passed as an argument and not as the format, so that a percent sign in it prints
    // as it stands.
    ob_trace_printf(*run.ob_context.trace, trace_errors, "%s\n", text.c_str());
    MSG quit{};
    const bool quitting = PeekMessage(quit, HWND{}, WM_QUIT, WM_QUIT, PM_REMOVE);
    MessageBox(GetActiveWindow(), text, caption, style);
    // Put back after the box, so that the message loop still gets its order to end. The new
    // message carries exit code 0.
    if (quitting)
        PostQuitMessage(0);
}

// Shows the box and nothing more; halting is left to the caller. Errors from ApplicationUnresolved
// upward are shown without a place, and so is an error raised while no routine runs. The number is
// padded to four digits, so error 2 gives "(R0002)" in the caption.
void rt_show_error(RtContext& run, RtError error, const std::string& text)
{
    std::string message = "Application terminated.\n\nError: " + text;
    if (const auto at = current_location(run.ob_context); at && error < ApplicationUnresolved)
        message += rt_where_text(*at);
    const std::string caption = fmt::format("Korvane Application Execution Error (R{:04})", rt_error_number(error));
    rt_message_box(run, message, caption, MB_TASKMODAL | MB_ICONSTOP);
}

// Fills the object in the global variable "error" first and fires the event afterwards, because
// the event's script reads the error from those fields.
void rt_fire_error_event(RtContext& run, RtError error, const std::string& text)
{
    ObContext& context = run.ob_context;
    const OtValue* variable = OB_GET_GLOBAL_VAR_DATA(context, "error");
    const ObInstanceRef object = variable ? variable->instance_ref() : no_instance;
    const Location at = current_location(context).value_or(Location{});
    OB_SET_INT_FIELD(context, object, sys::error::Number, static_cast<std::int16_t>(rt_error_number(error)));
    OB_SET_PTR_FIELD(context, object, sys::error::Text, text);
    OB_SET_PTR_FIELD(context, object, sys::error::Entry, at.entry);
    OB_SET_PTR_FIELD(context, object, sys::error::Object, at.object);
    OB_SET_PTR_FIELD(context, object, sys::error::Routine, at.routine);
    OB_SET_LONG_FIELD(context, object, sys::error::Line, at.line);

    // A plain flag is enough and needs no saved outer value: while it is set, application_handles
    // refuses the event, so this function is not entered a second time.
    run.in_error_event = true;
    RT_EVT_HANDLER(run, run.app_instance, sys::application::systemerror_event);
    run.in_error_event = false;
}

// The comparison rests on the order of the enumerators: an error placed at or after
// ApplicationUnresolved goes to the box even when the application has a script for the event. The
// class is tested for none before the script is looked up in it.
bool application_handles(RtContext& run, RtError error)
{
    return !run.native_call && !run.in_error_event && error < ApplicationUnresolved && !run.app_class.is_none()
        && OB_DOES_EVENT_SCRIPT_EXIST(run.ob_context, run.app_class, sys::application::systemerror_event);
}

void suspend_windows(RtContext& run)
{
    // A run may have no window layer, so the pointer is tested here and in rt_shut_down.
    if (run.window_layer)
        run.window_layer->FN_RTSUSPEND(run, true);
}

} // namespace

// Arguments are used up from left to right. Surplus arguments are dropped, and a marker without an
// argument stays in the text as "%s". For MissingAncestorIn with "w_base" and "w_main", the first
// marker is found at 24, the search goes on from 30 and finds the second at 34, giving "Missing
// ancestor object w_base in w_main".
std::string rt_error_text(RtError error, std::initializer_list<std::string_view> arguments)
{
    const auto* message = std::ranges::find(messages, error, &std::pair<RtError, std::string_view>::first);
    if (message == std::end(messages))
        return fmt::format("Message {} not in resource file.", static_cast<int>(error));

    constexpr std::string_view marker = "%s";
    std::string text(message->second);
    std::size_t at = 0;
    for (const std::string_view argument : arguments) {
        at = text.find(marker, at);
        if (at == std::string::npos)
            break;
        text.replace(at, marker.size(), argument);
        // Steps over the inserted text, so that a "%s" inside an argument is not taken for the
        // next marker.
        at += argument.size();
    }
    return text;
}

bool RT_ERROR(RtContext& run, RtError error)
{
    return RT_FORMATTED_ERROR(run, error, {});
}

bool RT_FORMATTED_ERROR(RtContext& run, RtError error, std::initializer_list<std::string_view> arguments)
{
    // The compiler reports an initial value that could not be computed.
    if (run.ob_context.mode == ObContextMode::Compile) {
        run.halt_flag = true;
        return false;
    }
    // Tested before the halt, so a run with suppressed errors gets true even when it is halted,
    // and no text is made.
    if (run.errors_suppressed)
        return true;
    // Once the run is halted further errors are dropped without a box, so scripts that fail during
    // shutdown add no boxes of their own.
    if (run.halt_flag)
        return false;

    const std::string text = rt_error_text(error, arguments);
    if (application_handles(run, error)) {
        rt_fire_error_event(run, error, text);
        return true;
    }
    // Inside a native call the error is shown, but the run is neither suspended nor shut down
    // here. The caller learns of the failure from the false result.
    if (run.native_call) {
        rt_show_error(run, error, text);
        return false;
    }
    // MessageBox runs a message loop of its own, so the windows are suspended before it opens. The
    // shutdown waits until the user has closed the box.
    suspend_windows(run);
    rt_show_error(run, error, text);
    rt_shut_down(run);
    return false;
}

// Suspends the windows and shows the box, but sets no halt flag and does not call rt_shut_down, so
// ending the run is left to the caller.
void RT_FATAL_ERROR(RtContext& run)
{
    ObContext& context = run.ob_context;
    const Location at = current_location(context).value_or(Location{RtFrameKind::Event, {}, {}, "<unknown>", 0});
    // The object named is the instance's class, which may descend from the class that holds the script.
    const std::string object = ob_get_instance_slot(context, context.this_ref)
        ? OB_GET_OBINST_CLASS_NAME(context, context.this_ref)
        : at.object;
    const std::string text = at.kind == RtFrameKind::GlobalFunction
        ? fmt::format("Occurred at line {} of function {}", at.line, at.entry)
        : fmt::format("Occurred at line {} of {} for {} of {}", at.line, at.routine, object, at.entry);
    suspend_windows(run);
    rt_message_box(run, text, "Korvane Unable To Continue", MB_SYSTEMMODAL);
}

void rt_shut_down(RtContext& run)
{
    // Halted first, so that no close script can fail again while the windows go.
    run.halt_flag = true;
    // Cleared because rt_exec_event lifts the halt for the application's close script while this
    // is set, and a failed run must not start that script.
    run.halt_close = false;
    run.failed = true;
    ObTrace& trace = *run.ob_context.trace;
    ob_trace_printf(trace, trace_runs, "Initiating shutdown code\n");
    if (run.window_layer)
        run.window_layer->FN_RTTERMINATE(run, RtHaltMode::AtOnce);
    ob_trace_printf(trace, trace_runs, "Terminating shutdown code\n");
}

} // namespace kv
