// Runtime errors: their numbers and texts, and raising them.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace kv {

struct RtContext;

// The value is the string id; users see it less 500, as "R0001".
enum class RtError : std::uint16_t {
    DivideByZero = 501,
    NullObject,
    ArrayBoundary,
    EnumOutOfRange,
    NegativeValue,
    InvalidRowColumn,
    UnresolvableExternal,
    NullSubscript,
    DllFunctionNotFound,
    DllArgumentType,
    ObjectOutOfDate,
    ColumnTypeMismatch,
    UnresolvedAttribute,
    DllOpen,
    DllCall,
    StringTooLong,
    GridformMissing,
    NoReturnValue,
    NotPrepared = 520,
    BadFunctionReference,
    UnknownObjectType,
    CannotAssignObject,
    CallMismatch,
    Overflow,
    FieldAssignment,
    NegativePower,
    Vbx,

    // These never go to the application's system-error event.
    ApplicationUnresolved = 550,
    DynamicLibrary,
    MissingAncestor,
    MissingAncestorIn,
    ConflictingAncestor,
    CloseDuringYield,

    // These are never raised: they are texts for a transaction's status.
    CursorNotOpen = 701,
    ProcedureNotExecuted,
    CursorAlreadyOpen,
    ProcedureAlreadyExecuted,
    ColumnCountMismatch,
    MoreThanOneRow,
    LoginFailed,
    NotConnected,
    AlreadyConnected,
    CommitWithAutocommit,
    RollbackWithAutocommit,
    NoPositionedStatements,
    ParameterCountMismatch,
    NoScrollingFetch,
    DescriptorRequired,
    BlobRequired,
    BlobEmpty,
};

constexpr int rt_error_number(RtError error)
{
    constexpr int first_id = 500;
    return static_cast<int>(error) - first_id;
}

// The message, each "%s" in it replaced by the next argument.
std::string rt_error_text(RtError error, std::initializer_list<std::string_view> arguments = {});

// Hands the error to the application's system-error event, or shows it and ends the run. True when
// the script may go on.
bool RT_ERROR(RtContext& run, RtError error);
bool RT_FORMATTED_ERROR(RtContext& run, RtError error, std::initializer_list<std::string_view> arguments);

// Shows the "unable to continue" box for the current line.
void RT_FATAL_ERROR(RtContext& run);

} // namespace kv
