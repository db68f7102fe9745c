// The runtime errors by number. The object manager raises some of them, through the interpreter, which
// has their texts.
#pragma once

#include <cstdint>

namespace kv {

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

} // namespace kv
