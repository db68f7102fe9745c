// The handlers of decoded steps, as the decoder chooses among them.
//
// Unless a comment says otherwise a handler reads the operands `left` and `right`, which are never
// places, and writes the value of cell `result`, which may be an operand's own cell.
#pragma once

#include "interp/code.h"
#include "interp/code_records.h"
#include "objmgr/opcodes.h"

#include <optional>

namespace kv {

// arithmetic.cpp

// SM_ADD_INT to SM_NEGATE_DOUBLE.
RtOpHandler rt_arithmetic_handler(RtOpcode opcode);
// The same, then RETURN of the result.
RtOpHandler rt_arithmetic_return_handler(RtOpcode opcode);
// The same as rt_arithmetic_handler, with `left` a cell and `right` a constant that is not null; null
// where there is none.
RtOpHandler rt_arithmetic_constant_handler(RtOpcode opcode);
// The same with both operands in cells.
RtOpHandler rt_arithmetic_cells_handler(RtOpcode opcode);
// Between positions in numeric_types.
RtOpHandler rt_conversion_handler(int from, int to);
// SM_INCR_INT to SM_MULTASSIGN_DOUBLE, on the local or place `left`.
RtOpHandler rt_update_handler(RtOpcode opcode, RtOperand::Kind target);

// comparison.cpp

struct RtComparison {
    RtOpHandler evaluate;
    RtOpHandler branch; // jumps when "true and not null" equals words[0]
    // As `branch`, with `left` a cell and `right` a constant that is not null; null where there is none.
    RtOpHandler branch_on_constant = nullptr;
    // That, when the step after it is an rt_op_return_value of a number in a local or a constant, which
    // it does itself when it does not jump.
    RtOpHandler branch_on_constant_or_return = nullptr;
};
RtComparison rt_comparison_handlers(RtOpcode opcode);

// expressions.cpp

struct RtGlobalSite : RtSite {
    OtValue* variable = nullptr;
    std::uint32_t epoch = 0;
};

struct RtFieldSite : RtSite {
    int field = 0;
    std::string name;        // empty for a field of a system class
    std::uint32_t epoch = 0; // in which the number was checked against the name
};

struct RtListSite : RtSite {
    std::vector<RtOperand> operands;
    OtArrayListConst element;             // of an array list
    std::vector<std::int32_t> subscripts; // room to gather them in
};

struct RtNameSite : RtSite {
    std::string name;
    OtEventConst event; // of an event call
};

// These write the place of cell `result`.
const RtStep* rt_op_shared_var(ObRoutineFrame&, const RtStep&);  // words[0] is its number
const RtStep* rt_op_global_var(ObRoutineFrame&, const RtStep&);  // words[0] is its global symbol; RtGlobalSite
const RtStep* rt_op_outer_local(ObRoutineFrame&, const RtStep&); // in an expression block; words[0] is its number
const RtStep* rt_op_dot(ObRoutineFrame&, const RtStep&);         // `left` may be a place; RtFieldSite
const RtStep* rt_op_index(ObRoutineFrame&, const RtStep&);       // `left` may be a place; RtListSite
// THIS and then one of its fields, as rt_op_dot; RtFieldSite.
const RtStep* rt_op_this_field(ObRoutineFrame&, const RtStep&);
// The same, then the field's value into cell `result`, as rt_op_load does.
const RtStep* rt_op_this_field_load(ObRoutineFrame&, const RtStep&);
// The same, then RETURN of that value.
const RtStep* rt_op_this_field_return(ObRoutineFrame&, const RtStep&);
// One subscript, which is read as a long; RtListSite.
const RtStep* rt_op_index_one(ObRoutineFrame&, const RtStep&);
// The same, then the element's value into cell `result`, as rt_op_load does, with the place's `grown`.
const RtStep* rt_op_index_load(ObRoutineFrame&, const RtStep&);
// The same for a local array whose subscript lies in a cell.
const RtStep* rt_op_index_load_in_cell(ObRoutineFrame&, const RtStep&);
// A typed assignment of `right` to the element of a local array that one subscript names, found as
// rt_op_index_one finds it; null for an assignment of another kind.
RtOpHandler rt_element_store_handler(RtOpcode opcode, bool subscript_in_cell);
// A typed assignment of `right` to the field of THIS that the site names, found as rt_op_this_field finds
// it; null for an assignment of another kind.
RtOpHandler rt_field_store_handler(RtOpcode opcode);
const RtStep* rt_op_copy_place(ObRoutineFrame&, const RtStep&);

const RtStep* rt_op_load(ObRoutineFrame&, const RtStep&); // `left` may be a place
// Raises R0003 if the place of `left` was grown. With words[0] set the script may go on, behind the
// next step; otherwise it stops even if the error is handled.
const RtStep* rt_op_check_grown(ObRoutineFrame&, const RtStep&);
const RtStep* rt_op_push_this(ObRoutineFrame&, const RtStep&);
const RtStep* rt_op_push_parent(ObRoutineFrame&, const RtStep&);
const RtStep* rt_op_push_primary(ObRoutineFrame&, const RtStep&);
const RtStep* rt_op_array_list(ObRoutineFrame&, const RtStep&); // RtListSite
const RtStep* rt_op_create(ObRoutineFrame&, const RtStep&);     // RtNameSite

// operators.cpp

const RtStep* rt_op_and(ObRoutineFrame&, const RtStep&);
const RtStep* rt_op_or(ObRoutineFrame&, const RtStep&);
const RtStep* rt_op_not(ObRoutineFrame&, const RtStep&);
const RtStep* rt_op_cat_string(ObRoutineFrame&, const RtStep&);
const RtStep* rt_op_cat_binary(ObRoutineFrame&, const RtStep&);
// SM_CNV_STRING_TO_CHAR to SM_CNV_CHARARRAY_TO_STRING.
RtOpHandler rt_char_conversion_handler(RtOpcode opcode);

// statements.cpp

// SM_ASSIGN and the typed assignments, of `right` to the local or place `left`.
RtOpHandler rt_assignment_handler(RtOpcode opcode, RtOperand::Kind target);
const RtStep* rt_op_jump(ObRoutineFrame&, const RtStep&);
const RtStep* rt_op_branch(ObRoutineFrame&, const RtStep&); // as RtComparison::branch, on `left`
const RtStep* rt_op_return_value(ObRoutineFrame&, const RtStep&);
const RtStep* rt_op_return_missing(ObRoutineFrame&, const RtStep&);
const RtStep* rt_op_return_place(ObRoutineFrame&, const RtStep&); // ends an expression block that names a place
const RtStep* rt_op_end(ObRoutineFrame&, const RtStep&);
const RtStep* rt_op_halt(ObRoutineFrame&, const RtStep&); // words[0] is the RtHaltMode
const RtStep* rt_op_destroy(ObRoutineFrame&, const RtStep&);

// events.cpp

const RtStep* rt_op_event_call(ObRoutineFrame&, const RtStep&); // RtNameSite

// counting_loops.cpp

// A step of one to an integer local followed by a branch on a comparison of it, with `counting` and
// `testing` their handlers, as one step: the counter is `left`, the other operand `right`, and words[0]
// and the jump are the branch's. Null when there is no such step.
RtOpHandler rt_counting_test_handler(RtOpHandler counting, RtOpHandler testing, bool counter_on_left);

// element_arithmetic.cpp

// Of a step that does the work of two, which it runs in turn whenever it cannot do the work itself.
struct RtFusedSite : RtSite {
    RtFusedSite(const RtStep& first_step, const RtStep& second_step)
        : first(first_step)
        , second(second_step)
    {
    }

    RtStep first;
    RtStep second;
};

// An integer sum, difference or product that `computing` computes (a handler that the rt_arithmetic
// functions give for SM_ADD_INT to SM_MULT_ULONG), stored by the assignment `store` into an element that
// one subscript in a cell names, in one step: `left` and `right` are the operator's, `result` is the
// array's local and `index_cell` the subscript's cell, and the site keeps the two steps. Null where there
// is none, as when the types differ.
RtOpHandler rt_store_computed_handler(RtOpHandler computing, RtOpcode store);
// The integer operator `opcode` (SM_ADD_INT to SM_MULT_ULONG) with an operand that rt_op_index_load_in_cell
// has just loaded, reading the element itself: `left` is the other operand, `right` the array's local and
// `index_cell` the subscript's cell, `result` the operator's, and the site keeps the two steps. With
// `element_first` the element is the operator's left operand. Null where there is none.
RtOpHandler rt_element_operand_handler(RtOpcode opcode, bool element_first);

// calls.cpp

// SM_GLOBFUNCCALL to SM_DOTFUNCCALL. The object is `left`; it and the arguments may be places.
RtOpHandler rt_call_handler(RtOpcode opcode);
// The step of an integer operator on a cell and a constant that is not null, with the op-code it runs,
// which computes a call's last argument, as in `fib(n - 1)`.
struct RtArgumentStep {
    RtStep step;
    RtOpcode opcode;
};
// The same as rt_call_handler, for a call that runs such a step itself: a call that may take the plain way
// writes the argument straight into its callee's cell, any other runs the step first. Null where there is
// none.
RtOpHandler rt_computing_call_handler(RtOpcode call, RtOpcode computing);
std::unique_ptr<RtSite> rt_make_call_site(OtCallConst record, std::string name, std::vector<RtOperand> arguments,
    std::optional<RtArgumentStep> computing = std::nullopt);

// embedded_sql.cpp

// Null for an op-code that is no SQL statement. The words are the instruction's operands.
RtOpHandler rt_sql_handler(RtOpcode opcode);

// debugger.cpp

// Comes before each instruction of observed code. The words are its operands, `result` its op-code.
const RtStep* rt_op_observe(ObRoutineFrame&, const RtStep&);

} // namespace kv
