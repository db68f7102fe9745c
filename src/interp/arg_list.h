// One call of a built-in function: its arguments, its object and its result.
//
// Every call has its own list, so a built-in may run scripts between two reads. Arguments are
// numbered from 0; one beyond the count reads as null. A built-in that sets no result gives void.
//
//     void left(OtArgList& args)
//     {
//         if (args.any_null())
//             return args.set_result(OtValue::null(type_string));
//         args.set_result(OtValue::of_string(args.text(0).substr(0, std::max(args.long_value(1), 0))));
//     }
#pragma once

#include "interp/lvalue.h"

#include <optional>
#include <span>

namespace kv {

struct RtContext;

// An argument is a place: the caller's variable when passed by reference or read-only, otherwise the
// call's own copy.
struct OtArgDesc {
    OtLvalueDesc place;
    bool by_reference = false;
};

class OtArgList {
public:
    OtArgList(RtContext& run, std::span<const OtArgDesc> arguments, ObInstanceRef object);

    RtContext& run() const { return run_; }
    ObContext& context() const;
    // The object before the dot; for a plain call, the object whose script is running.
    ObInstanceRef object() const { return object_; }

    int count() const { return static_cast<int>(arguments_.size()); }
    bool is_null(int index) const { return value(index).is_null(); }
    bool any_null() const;
    bool is_reference(int index) const;

    // The argument as it is. The reference holds until a script runs.
    const OtValue& value(int index) const;
    ObTypeWord type(int index) const { return value(index).type; }

    // Converted from any numeric type; 0 when null.
    std::int16_t int_value(int index) const; // also an enumerated value
    std::uint16_t uint_value(int index) const;
    std::int32_t long_value(int index) const;
    std::uint32_t ulong_value(int index) const;
    float real_value(int index) const;
    double double_value(int index) const;
    Decimal decimal_value(int index) const;
    bool boolean(int index) const;
    // A string, char or char array, or a blob's bytes; empty when null.
    std::string text(int index) const;
    ShrDateTime date_time(int index) const;
    // A live object, or a structure whose fields may be read and written; else no_instance.
    ObInstanceRef instance(int index) const;
    // The class that a variable is declared as, resolved; none when it is not of a class.
    ObClassId declared_class(int index) const;

    // Assigns to the caller's variable with a script's conversions, and updates the window if the
    // variable is an attribute. Assigning any null value makes it null.
    void assign(int index, OtValue value) const;
    // Where the argument lives, to be assigned later. Good until the caller's script ends.
    OtLvalueDesc place(int index) const;

    void set_result(OtValue result) { result_ = std::move(result); }
    OtValue take_result() { return std::move(result_); }

    // The number of the next argument in order, for routines whose arguments shift.
    int next() { return cursor_++; }
    int remaining() const { return count() - cursor_; }

private:
    OtValue* find(int index) const;

    RtContext& run_;
    std::span<const OtArgDesc> arguments_;
    ObInstanceRef object_;
    OtValue result_;
    int cursor_ = 0;
};

// Readers of the next argument in order. Nothing stands for null.
OtValue OT_GET_NEXT_EVALED_ARG(OtArgList& args); // a char or char array arrives as a string
std::optional<std::int16_t> OT_GET_INTARG(OtArgList& args);
std::optional<std::uint16_t> OT_GET_UINTARG(OtArgList& args);
std::optional<std::int32_t> OT_GET_LONGARG(OtArgList& args);
std::optional<std::uint32_t> OT_GET_ULONGARG(OtArgList& args);
std::optional<float> OT_GET_FLOATARG(OtArgList& args);
std::optional<double> OT_GET_DOUBLEARG(OtArgList& args);
std::optional<Decimal> OT_GET_DECARG(OtArgList& args);
std::optional<std::string> OT_GET_VALPTR_ARG(OtArgList& args); // as text()
std::optional<ObInstanceRef> OT_GET_OBINSTARG(OtArgList& args);

// Create an instance of the argument's declared class, or of the class of that name (R0022 when
// there is none), and assign it to the argument. no_instance on failure.
ObInstanceRef OT_CREATE_OBINST_AT_LVAL(OtArgList& args, int index, ObInstanceRef chain);
ObInstanceRef OT_CREATE_OBINST_WITH_NAME(OtArgList& args, int index, std::string_view class_name, ObInstanceRef chain);

} // namespace kv
