// Calls of script functions, built-ins and external functions, from scripts and from native code.
//
// A call site remembers what it found for each class of receiver, for as long as no group has changed.
#include "interp/arg_list.h"
#include "interp/engine.h"
#include "interp/external.h"
#include "interp/handlers.h"
#include "objmgr/basic_types.h"
#include "objmgr/functions.h"
#include "objmgr/group_table.h"
#include "objmgr/numbers.h"
#include "objmgr/objects.h"
#include "objmgr/routines.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "typedefs/builtins.h"

#include <cmath>
#include <cstddef>
#include <fmt/core.h>
#include <functional>
#include <limits>
#include <memory>
#include <span>
#include <type_traits>

namespace kv {
namespace {

struct Callee {
    ObClassId receiver;
    RtRoutineRef script;                   // the routine is null unless it is a script
    const ObFuncEntry* function = nullptr; // of a built-in or an external function
    // Once a call has found that the plain way serves the script (see may_call_plainly), what every later
    // call that way needs: its code, for which this holds, and the plain steps and locals of that code. A
    // script is declared or compiled again only under a new group epoch, which forgets the callee.
    mutable const RtCode* plain_code = nullptr;
    mutable const RtSteps* plain_steps = nullptr;
    mutable std::uint32_t local_count = 0;
    mutable ObGroupIndex group = no_group; // of the script's class, as the code was decoded for it
};

struct CallSite : RtSite {
    OtCallConst record;
    std::string name;
    std::vector<RtOperand> arguments;
    std::vector<Callee> callees;
    std::uint32_t epoch = 0;
    // Of a global function, the callee when the plain way serves it; null when another is remembered.
    mutable const Callee* plain = nullptr;
    // The step that computes the last argument, which the call runs itself, and the type it computes.
    std::optional<RtStep> computing;
    ObTypeWord computed_type = no_type;

    const Callee* recall(const ObContext& context, ObClassId receiver) const
    {
        if (epoch != context.group_epoch)
            return nullptr;
        for (const Callee& callee : callees) {
            if (callee.receiver == receiver)
                return &callee;
        }
        return nullptr;
    }

    // The callee of a global function site, when the plain way serves it.
    const Callee* plain_callee(const ObContext& context) const
    {
        return epoch == context.group_epoch ? plain : nullptr;
    }

    const Callee* remember(const ObContext& context, std::optional<Callee> callee, ObClassId receiver = {})
    {
        if (!callee)
            return nullptr;
        if (std::exchange(epoch, context.group_epoch) != context.group_epoch)
            callees.clear();
        callee->receiver = receiver;
        plain = nullptr;
        return &callees.emplace_back(*callee);
    }
};

std::optional<Callee> callee_of(const ObFuncRef& found)
{
    if (!found)
        return std::nullopt;
    if (found.function->kind != ObRoutineKind::Script)
        return Callee{{}, {found.owner}, found.function};
    const auto script = rt_find_routine(found.owner, found.function->routine_id);
    return script ? std::optional(Callee{{}, *script}) : std::nullopt;
}

std::optional<Callee> callee_of(ObClass owner, int routine_id)
{
    if (const auto script = rt_find_routine(owner, routine_id))
        return Callee{{}, *script};
    const ObRoutineEntry* entry = owner ? owner.desc->routines.find(routine_id) : nullptr;
    const ObFuncEntry* function = entry ? owner.desc->functions.find(entry->word) : nullptr;
    if (!function || function->kind == ObRoutineKind::Script)
        return std::nullopt;
    return Callee{{}, {owner}, function};
}

// The function of that name in the class that takes the site's arguments as they are; none when one of them
// cannot be read.
std::optional<ObFuncRef> function_taking_arguments(ObRoutineFrame& frame, const CallSite& site, ObClass searched)
{
    std::vector<ObActualArg> actuals;
    for (const RtOperand& argument : site.arguments) {
        const OtValue* value = argument.constant ? argument.constant : frame.find(argument);
        if (!value)
            return std::nullopt;
        const ObGroupIndex group = value->group == no_group ? frame.group().index : value->group;
        actuals.push_back({value->type, is_class_type(value->type) ? group : no_group, true, value->is_array()});
    }
    return OB_TYPE_FUNC_REF(frame.context, searched.group, searched.type(), site.name, ObRelation::Unchecked, actuals);
}

// A global or external function is named by an entry of the calling class, which may lead elsewhere. A
// global function compiled again since the calling script was may no longer take what the call gives it.
std::optional<Callee> find_linked_function(ObRoutineFrame& frame, const CallSite& site)
{
    ObClass owner = frame.script.owner;
    int routine_id = site.record.function;
    if (!owner || !ob_follow_indirect_class(frame.context, owner.group, owner.desc, routine_id))
        return std::nullopt;
    if (frame.run.late_field_check && owner.group != &frame.group()
        && owner.group->change_stamp > frame.group().compile_stamp) {
        const std::optional<ObFuncRef> found = function_taking_arguments(frame, site, owner);
        if (!found || !*found) {
            RT_ERROR(frame.run, RtError::BadFunctionReference);
            return std::nullopt;
        }
    }
    const std::optional<Callee> callee = callee_of(owner, routine_id);
    if (!callee)
        RT_ERROR(frame.run, RtError::BadFunctionReference);
    return callee;
}

std::optional<Callee> find_object_function(ObRoutineFrame& frame, const CallSite& site, ObClassId receiver)
{
    ObContext& context = frame.context;
    const ObClass searched = site.record.class_word == no_type
        ? ob_resolve_class(context, receiver)
        : ob_resolve_class(context, &frame.group(), site.record.class_word);

    int slot = site.record.function;
    if (frame.run.late_field_check) {
        const std::optional<ObFuncRef> found = function_taking_arguments(frame, site, searched);
        if (!found || !*found)
            return std::nullopt;
        slot = found->slot;
    }
    return callee_of(ob_find_class_func_slot(context, searched.group, searched.type(), slot));
}

// A value that an argument is copied from; null, after the error, when there is none.
const OtValue* argument_value(ObRoutineFrame& frame, const RtOperand& argument)
{
    if (frame.is_grown(argument)) [[unlikely]] {
        frame.fail(RtError::ArrayBoundary);
        return nullptr;
    }
    const OtValue* value = argument.constant ? argument.constant : frame.find(argument);
    if (!value) [[unlikely]]
        frame.fail(RtError::NullObject);
    return value;
}

bool is_copied_as_is(const OtValue& declared, const OtValue& value)
{
    return value.type == declared.type && is_basic_type(value.type) && value.type != type_decimal
        && value.type != type_blob && !((value.flags | declared.flags) & value_array);
}

// A read-only argument is lent unless it has to be converted.
bool is_lent(ObRoutineFrame& frame, const OtValue& declared, const RtOperand& argument)
{
    if (argument.constant || declared.pass_mark() == pass_plain)
        return false;
    if (declared.pass_mark() == pass_reference)
        return true;
    const OtValue* value = frame.find(argument);
    return value && value->is_array() == declared.is_array()
        && (value->type == declared.type || is_class_type(declared.type));
}

[[gnu::noinline]] bool bind_argument(
    ObRoutineFrame& frame, const RtOperand& argument, const OtValue& declared, RtCell& cell)
{
    if (declared.pass_mark() == pass_plain && !argument.may_be_grown) [[likely]] {
        const OtValue* value = argument.constant ? argument.constant : frame.find(argument);
        if (value && is_copied_as_is(declared, *value)) [[likely]] {
            rt_copy_value(cell.value, *value);
            return true;
        }
    }
    if (is_lent(frame, declared, argument)) {
        cell.place = frame.place_of(argument);
        return true;
    }
    const OtValue* value = argument_value(frame, argument);
    if (!value)
        return false;
    if (declared.pass_mark() == pass_plain && is_copied_as_is(declared, *value)) [[likely]]
        cell.value = *value;
    else
        rt_bind_value(
            frame.context, cell, declared, argument.kind == RtOperand::Kind::Place ? *value : frame.take(argument));
    return true;
}

// Most arguments are numbers passed by value, of the declared type, in a local, a constant or a cell:
// they are copied straight into the callee's cell. False, having done nothing, for any other.
[[gnu::always_inline]] inline bool bind_number(
    const ObRoutineFrame& frame, const RtOperand& argument, const OtValue& declared, RtCell& cell)
{
    if (declared.flags & (value_pass_mark | value_array) || argument.may_be_grown
        || argument.kind == RtOperand::Kind::Place)
        return false;
    const OtValue& value = argument.constant ? *argument.constant : frame.cells[argument.cell].value;
    if (value.type != declared.type || !rt_is_inline_scalar(value))
        return false;
    cell.value.release();
    rt_copy_scalar(cell.value, value);
    return true;
}

// Whether every argument is a local, a constant or a cell, for a local of a number type passed by value,
// so that only the type of what it holds is left to test at each call.
bool takes_plain_numbers(const std::vector<RtOperand>& arguments, const RtCode& code)
{
    if (arguments.size() > code.locals.size())
        return false;
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const OtValue& declared = code.locals[index];
        const RtOperand& argument = arguments[index];
        if (declared.flags & value_pass_mark || !rt_is_inline_scalar(declared) || argument.may_be_grown
            || argument.kind == RtOperand::Kind::Place)
            return false;
    }
    return true;
}

// Whether later calls of the callee from this site may take the plain way: its plain steps run, every
// argument is a number for a number local passed by value, a computed one of the local's own type, and its
// other locals all lie inline.
bool may_call_plainly(
    const ObRoutineFrame& frame, const RtRoutineRef& script, const RtSteps& steps, const CallSite& site)
{
    const RtCode& code = *script.routine->code;
    if (&steps != code.plain.get() || frame.run.debugger || code.group != script.owner.group->index
        || !code.locals_lie_inline || !takes_plain_numbers(site.arguments, code))
        return false;
    return !site.computing || code.locals[site.arguments.size() - 1].type == site.computed_type;
}

// Any call of a script, with whatever arguments, watched or not.
[[gnu::noinline]] bool call_script_in_general(
    ObRoutineFrame& frame, const RtStep& step, const Callee& callee, RtFrameKind kind, ObInstanceRef self)
{
    RtContext& run = frame.run;
    const RtRoutineRef script = callee.script;
    const CallSite& site = step.site_as<CallSite>();
    const std::vector<RtOperand>& arguments = site.arguments;
    const RtSteps& steps = rt_steps_of(run, script);
    const RtCode& code = *script.routine->code;
    const RtCellStack::Lease lease(*run.cells, steps.cell_count);
    RtCell* const cells = lease.cells();
    const std::size_t count = arguments.size();
    if (count > code.locals.size()) {
        frame.fail(RtError::CallMismatch);
        return false;
    }
    const bool plainly = may_call_plainly(frame, script, steps, site);
    callee.plain_code = plainly ? &code : nullptr;
    callee.plain_steps = plainly ? &steps : nullptr;
    callee.local_count = static_cast<std::uint32_t>(code.locals.size());
    callee.group = code.group;
    if (kind == RtFrameKind::GlobalFunction)
        site.plain = plainly ? &callee : nullptr;
    for (std::size_t index = 0; index < count; ++index) {
        const RtOperand& argument = arguments[index];
        if (!bind_number(frame, argument, code.locals[index], cells[index])
            && !bind_argument(frame, argument, code.locals[index], cells[index]))
            return false;
    }
    if (!rt_run_routine(run, script, kind, steps, cells, frame.cells[step.result], self, count))
        return false;

    if (code.has_reference_arguments) [[unlikely]] {
        for (std::size_t index = 0; index < count; ++index) {
            if (code.locals[index].pass_mark() == pass_reference)
                ot_notify_field_update(frame.context, cells[index].place);
        }
    }
    return true;
}

// Copies numbers of their locals' types into cells that own nothing. False, having copied some, when one
// is of another type.
[[gnu::always_inline]] inline bool copy_plain_numbers(
    const ObRoutineFrame& frame, std::span<const RtOperand> arguments, const OtValue* locals, RtCell* cells)
{
    for (const RtOperand& argument : arguments) {
        const OtValue& value = argument.constant ? *argument.constant : frame.cells[argument.cell].value;
        if (value.type != locals->type || value.is_array()) [[unlikely]]
            return false;
        rt_copy_scalar(cells->value, value);
        ++locals;
        ++cells;
    }
    return true;
}

// Runs the step that computes the call's last argument as the dispatch loop would have run it, so that its
// cell holds the argument. False when it stopped the routine.
[[gnu::noinline]] bool run_argument_step(ObRoutineFrame& frame, const RtStep& call)
{
    const RtStep& computing = *call.site_as<CallSite>().computing;
    frame.step = &computing;
    const bool went_on = computing.run(frame, computing) != nullptr;
    frame.step = &call;
    return went_on;
}

// A call whose arguments are all read where they lie.
struct ArgumentsAsTheyLie {
    static constexpr std::size_t computed = 0;

    // Before a call the plain way does not serve.
    static bool prepare(ObRoutineFrame&, const RtStep&) { return true; }
    static bool may_compute(const ObRoutineFrame&, const CallSite&) { return true; }
    static void compute(const ObRoutineFrame&, const CallSite&, OtValue&) {}
};

// A call whose last argument an integer operator computes from a cell and a constant, as its site keeps
// it. A plain call writes the argument straight into its callee's cell, which its type fits, as that has
// been checked when the plain way was found to serve; a null operand is left to the operator's step.
template <typename Operator, typename T>
struct ArgumentComputed {
    static constexpr std::size_t computed = 1;

    static bool prepare(ObRoutineFrame& frame, const RtStep& call) { return run_argument_step(frame, call); }

    static bool may_compute(const ObRoutineFrame& frame, const CallSite& site)
    {
        return !frame.cells[site.computing->left.cell].value.is_null();
    }

    static void compute(const ObRoutineFrame& frame, const CallSite& site, OtValue& into)
    {
        const RtStep& computing = *site.computing;
        const T left = frame.cells[computing.left.cell].value.get<T>();
        rt_put_number(into, rt_wrapped<Operator>(left, computing.right.constant->get<T>()));
    }
};

// The usual call, with the trace off: numbers passed by value to a script that no debugger watches, which
// an earlier call from this site has found to be so. The callee's cells own nothing when taken, so each
// number is copied or computed into its cell without a release, the other locals are copied in as they
// start, and the callee's plain steps run in this native frame.
template <typename Argument>
[[gnu::always_inline]] inline bool ot_call_script_routine(
    ObRoutineFrame& frame, const RtStep& step, const Callee& callee, RtFrameKind kind, ObInstanceRef self)
{
    RtContext& run = frame.run;
    const RtRoutineRef& script = callee.script;
    const RtCode* const code = script.routine->code.get();
    const CallSite& site = step.site_as<CallSite>();
    if (code != callee.plain_code || !code || run.debugger || code->group != callee.group
        || !Argument::may_compute(frame, site)) [[unlikely]]
        return Argument::prepare(frame, step) && call_script_in_general(frame, step, callee, kind, self);

    const RtSteps& steps = *callee.plain_steps;
    const std::span<const RtOperand> arguments = site.arguments;
    const std::span<const RtOperand> read = arguments.first(arguments.size() - Argument::computed);
    RtCellStack& stack = *run.cells;
    const std::size_t cell_count = steps.cell_count;
    RtCell* const cells = stack.take(cell_count);
    if (!copy_plain_numbers(frame, read, code->locals.data(), cells)) [[unlikely]] {
        stack.give_back(cells, cell_count);
        return Argument::prepare(frame, step) && call_script_in_general(frame, step, callee, kind, self);
    }
    if constexpr (Argument::computed != 0)
        Argument::compute(frame, site, cells[read.size()].value);

    bool ran = false;
    ObRoutineFrame* const caller = frame.context.routine_frame;
    const int depth = caller ? caller->depth + 1 : 1;
    if (!run.halt_flag && rt_may_start_routine(run, depth)) [[likely]] {
        const OtValue* const locals = code->locals.data();
        for (std::size_t number = arguments.size(); number < callee.local_count; ++number) {
            RtCell& local = cells[number];
            rt_copy_scalar(local.value, locals[number]);
            local.place = OtLvalueDesc::of_variable(local.value);
        }
        ran = rt_run_frame(run, script, kind, steps, cells, frame.cells[step.result], self, caller, depth);
    }
    stack.give_back(cells, cell_count);
    return ran;
}

bool call_builtin(RtContext& run, int number, OtArgList& list)
{
    if (!run.builtins)
        return RT_ERROR(run, RtError::BadFunctionReference);
    run.builtins->FN_SYSFUNCCALL(number, list);
    return !run.halt_flag;
}

bool call_native(RtContext& run, const ObFuncEntry& function, OtArgList& list)
{
    if (function.kind == ObRoutineKind::External)
        return ot_call_external(function, list);
    return call_builtin(run, function.builtin_number, list);
}

ObArgPassMode pass_mode_of(const ObFuncEntry& function, std::size_t index)
{
    return index < function.arguments.size() ? function.arguments[index].pass_mode : ObArgPassMode::Value;
}

bool ot_call_native_routine(
    ObRoutineFrame& frame, const RtStep& step, const ObFuncEntry& function, ObInstanceRef object)
{
    const std::vector<RtOperand>& arguments = step.site_as<CallSite>().arguments;
    const RtCellStack::Lease copies(*frame.run.cells, arguments.size());
    // The usual few descriptions lie here, each made as its argument is bound, so that a call of one
    // argument does not clear room for six.
    constexpr std::size_t usual_count = 6;
    static_assert(std::is_trivially_destructible_v<OtArgDesc>);
    alignas(OtArgDesc) std::byte few[usual_count * sizeof(OtArgDesc)];
    std::vector<OtArgDesc> many(arguments.size() > usual_count ? arguments.size() : 0);
    OtArgDesc* const descs = many.empty() ? reinterpret_cast<OtArgDesc*>(few) : many.data();

    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const RtOperand& argument = arguments[index];
        const ObArgPassMode mode = pass_mode_of(function, index);
        const bool is_variable = argument.kind == RtOperand::Kind::Local || argument.kind == RtOperand::Kind::Place;
        if (is_variable && (mode == ObArgPassMode::Reference || mode == ObArgPassMode::ReadOnly)) {
            std::construct_at(descs + index, OtArgDesc{frame.place_of(argument), true});
            continue;
        }
        const OtValue* value = argument_value(frame, argument);
        if (!value)
            return false;
        OtValue& copy = copies.cells()[index].value;
        if (argument.kind == RtOperand::Kind::Temporary)
            copy = std::move(frame.cells[argument.cell].value);
        else
            rt_copy_value(copy, *value);
        std::construct_at(descs + index, OtArgDesc{OtLvalueDesc::of_variable(copy), false});
    }

    OtArgList list(frame.run, std::span<const OtArgDesc>(descs, arguments.size()), object);
    const bool succeeded = call_native(frame.run, function, list);
    frame.result_of(step) = list.take_result();
    return succeeded;
}

bool has_overflowed(const OtValue& result)
{
    static_assert(type_double == type_real + 1);
    if (static_cast<unsigned>(result.type - type_real) > 1) [[likely]]
        return false;
    if (result.type == type_double)
        return !result.is_null() && !(std::fabs(result.as_double()) < std::numeric_limits<double>::max());
    if (result.type == type_real)
        return !result.is_null() && !(std::fabs(result.as_real()) < std::numeric_limits<float>::max());
    return false;
}

const RtStep* finish_call(ObRoutineFrame& frame, const RtStep& step, bool succeeded)
{
    if (!succeeded)
        return frame.stop();
    return has_overflowed(frame.result_of(step)) ? frame.raise(step, RtError::Overflow) : frame.resume(step);
}

// The trace's call channel brackets a script with two lines, so a call while the trace is on is made apart.
[[gnu::noinline]] const RtStep* call_script_traced(ObRoutineFrame& frame, const RtStep& step, const Callee& callee,
    RtFrameKind kind, ObInstanceRef self, const char* begin, const char* end)
{
    const RtCallTrace trace(frame.context, begin, end, step.site_as<CallSite>().name, callee.script.owner);
    return finish_call(frame, step, call_script_in_general(frame, step, callee, kind, self));
}

// Initial values may call built-ins, but no code that is still being compiled.
bool is_compiling(const ObRoutineFrame& frame)
{
    return frame.context.mode == ObContextMode::Compile;
}

[[gnu::noinline]] const RtStep* globfunccall_in_general(ObRoutineFrame& frame, const RtStep& step)
{
    ObContext& context = frame.context;
    if (is_compiling(frame))
        return frame.stop();
    auto& site = step.site_as<CallSite>();
    const Callee* callee = site.recall(context, {});
    if (!callee && !(callee = site.remember(context, find_linked_function(frame, site)))) [[unlikely]]
        return frame.stop();

    if (callee->function) {
        const RtCallTrace trace(context, "Executing external function", nullptr, site.name, callee->script.owner);
        return finish_call(frame, step, ot_call_native_routine(frame, step, *callee->function, context.this_ref));
    }
    if (context.trace->output_on) [[unlikely]]
        return call_script_traced(frame, step, *callee, RtFrameKind::GlobalFunction, context.this_ref,
            "Executing global function", "End global function");
    return finish_call(
        frame, step, call_script_in_general(frame, step, *callee, RtFrameKind::GlobalFunction, context.this_ref));
}

// Global and external functions. The usual one is a script that an earlier call found, called with the trace
// off, to which the plain way serves.
template <typename Argument>
const RtStep* ot_process_globfunccall(ObRoutineFrame& frame, const RtStep& step)
{
    ObContext& context = frame.context;
    const Callee* callee = step.site_as<CallSite>().plain_callee(context);
    if (!callee || context.trace->output_on || is_compiling(frame)) [[unlikely]]
        return Argument::prepare(frame, step) ? globfunccall_in_general(frame, step) : frame.stop();
    return finish_call(
        frame, step, ot_call_script_routine<Argument>(frame, step, *callee, RtFrameKind::GlobalFunction, no_instance));
}

template <typename T>
RtOpHandler computing_call_handler(int family)
{
    if constexpr (std::is_integral_v<T>) {
        const RtOpHandler handlers[] = {ot_process_globfunccall<ArgumentComputed<std::plus<>, T>>,
            ot_process_globfunccall<ArgumentComputed<std::minus<>, T>>,
            ot_process_globfunccall<ArgumentComputed<std::multiplies<>, T>>};
        if (family < static_cast<int>(std::size(handlers)))
            return handlers[family];
    }
    return nullptr;
}

const RtStep* ot_process_sysfunccall(ObRoutineFrame& frame, const RtStep& step)
{
    ObContext& context = frame.context;
    auto& site = step.site_as<CallSite>();
    const Callee* callee = site.recall(context, {});
    if (!callee) [[unlikely]] {
        const ObFuncRef found =
            ob_find_func_entry_by_slot(context, context.typedef_group, class_system_functions, site.record.function);
        callee = site.remember(context, callee_of(found));
    }
    if (!callee || !callee->function)
        return frame.fail(RtError::BadFunctionReference);

    const ObFuncEntry& function = *callee->function;
    const std::string_view name = context.trace->output_on ? FN_SYSFUNCNAME(function.builtin_number) : "";
    const RtCallTrace trace(context, "Executing system function", nullptr, name, {});
    return finish_call(frame, step, ot_call_native_routine(frame, step, function, context.this_ref));
}

// The instance that an object value names, found as ot_init_value_data finds it. An object reference lies
// inline and holds nothing outside itself, so the usual receiver is looked up in the table without the rules
// for structures.
ObInstance* receiver_of(ObContext& context, OtValue& object)
{
    if (object.is_object() && !object.held_data()) [[likely]]
        return context.instances.find(object.get<ObInstanceRef>());
    return ot_init_value_data(context, object);
}

[[gnu::noinline]] const RtStep* dotfunccall_in_general(ObRoutineFrame& frame, const RtStep& step)
{
    ObContext& context = frame.context;
    if (is_compiling(frame))
        return frame.stop();
    OtValue* object = frame.find(step.left);
    if (object && object->is_null()) {
        frame.result_of(step) = OtValue::null(object->type);
        return step.next();
    }
    const ObInstance* instance = object ? receiver_of(context, *object) : nullptr;
    if (!instance)
        return frame.fail(RtError::NullObject);

    auto& site = step.site_as<CallSite>();
    const ObInstanceRef self = instance->ref();
    const ObClassId receiver = instance->class_id;
    const Callee* callee = site.recall(context, receiver);
    if (!callee && !(callee = site.remember(context, find_object_function(frame, site, receiver), receiver))) {
        ob_trace_printf(*context.trace, trace_calls, "Executing function %s\n", site.name.c_str());
        frame.result_of(step) = OtValue::null(type_void);
        return frame.raise(step, RtError::BadFunctionReference);
    }

    if (callee->function) {
        const RtCallTrace trace(
            context, "Executing object function", "End object function", site.name, callee->script.owner);
        return finish_call(frame, step, ot_call_native_routine(frame, step, *callee->function, self));
    }
    if (context.trace->output_on) [[unlikely]]
        return call_script_traced(frame, step, *callee, RtFrameKind::ObjectFunction, self, "Executing object function",
            "End object function");
    return finish_call(frame, step, call_script_in_general(frame, step, *callee, RtFrameKind::ObjectFunction, self));
}

// Object functions. The usual one is a script of the class of an object in a local or a cell, which an earlier
// call found, called with the trace off, to which the plain way serves.
const RtStep* ot_process_dotfunccall(ObRoutineFrame& frame, const RtStep& step)
{
    ObContext& context = frame.context;
    if (step.left.kind == RtOperand::Kind::Place || context.trace->output_on || is_compiling(frame)) [[unlikely]]
        return dotfunccall_in_general(frame, step);
    OtValue& object = frame.cells[step.left.cell].value;
    const ObInstance* instance = object.is_null() ? nullptr : receiver_of(context, object);
    const Callee* callee = instance ? step.site_as<CallSite>().recall(context, instance->class_id) : nullptr;
    if (!callee || !callee->plain_code) [[unlikely]]
        return dotfunccall_in_general(frame, step);
    return finish_call(frame, step,
        ot_call_script_routine<ArgumentsAsTheyLie>(frame, step, *callee, RtFrameKind::ObjectFunction, instance->ref()));
}

std::optional<OtValue> call_script_from_native(
    RtContext& run, const RtRoutineRef& script, std::vector<OtValue> arguments)
{
    RtCell result;
    RtActivation callee(run, script, RtFrameKind::GlobalFunction, result);
    const std::vector<OtValue>& locals = callee.code().locals;
    if (arguments.size() > locals.size())
        return std::nullopt;
    for (std::size_t index = 0; index < arguments.size(); ++index)
        rt_bind_value(run.ob_context, callee.cell(index), locals[index], std::move(arguments[index]));

    const bool was_native = std::exchange(run.native_call, true);
    const bool finished = callee.execute(run.ob_context.this_ref, arguments.size());
    run.native_call = was_native;
    return finished ? std::optional(std::move(result.value)) : std::nullopt;
}

} // namespace

RtOpHandler rt_call_handler(RtOpcode opcode)
{
    if (opcode == SM_SYSFUNCCALL)
        return ot_process_sysfunccall;
    return opcode == SM_DOTFUNCCALL ? ot_process_dotfunccall : ot_process_globfunccall<ArgumentsAsTheyLie>;
}

RtOpHandler rt_computing_call_handler(RtOpcode call, RtOpcode computing)
{
    if (call != SM_GLOBFUNCCALL || computing < SM_ADD_INT || computing > SM_POWER_DOUBLE)
        return nullptr;
    const int family_size = numeric_types.size();
    const int position = computing - SM_ADD_INT;
    return ot_with_numeric_type(
        position % family_size, [&]<typename T>(T) { return computing_call_handler<T>(position / family_size); });
}

std::unique_ptr<RtSite> rt_make_call_site(
    OtCallConst record, std::string name, std::vector<RtOperand> arguments, std::optional<RtArgumentStep> computing)
{
    auto site = std::make_unique<CallSite>();
    site->record = record;
    site->name = std::move(name);
    site->arguments = std::move(arguments);
    if (computing) {
        const int position = computing->opcode - SM_ADD_INT;
        site->computing = computing->step;
        site->computed_type =
            numeric_types[static_cast<std::size_t>(position % static_cast<int>(numeric_types.size()))];
    }
    return site;
}

std::optional<OtValue> OT_FUNC_CALL(ObContext& context, const ObFuncCallInfo& function, std::vector<OtValue> arguments)
{
    if (!context.run_context)
        return std::nullopt;
    RtContext& run = *context.run_context;

    std::optional<Callee> callee;
    if (function.origin != ObFuncOrigin::System) {
        callee = callee_of(ob_resolve_class(context, function.owner), function.routine_id);
        if (!callee)
            return std::nullopt;
    }
    if (callee && !callee->function) {
        std::optional<OtValue> result;
        {
            const RtCallTrace trace(
                context, "Executing GF global function", "End GF global function", function.name, callee->script.owner);
            result = call_script_from_native(run, callee->script, std::move(arguments));
        }
        rt_release_idle_groups(run);
        return result;
    }

    std::vector<OtArgDesc> descs;
    for (OtValue& argument : arguments)
        descs.push_back({OtLvalueDesc::of_variable(argument)});
    OtArgList list(run, descs, context.this_ref);
    const RtCallTrace trace(context, callee ? "Executing GF external function" : "Executing GF system function",
        nullptr, function.name, callee ? callee->script.owner : ObClass{});
    const bool succeeded =
        callee ? call_native(run, *callee->function, list) : call_builtin(run, function.routine_id, list);
    return succeeded ? std::optional(list.take_result()) : std::nullopt;
}

double RT_DEBUG_EXPORT(RtContext& run, std::string_view name, std::vector<OtValue> arguments)
{
    std::vector<ObTypeWord> types;
    for (const OtValue& argument : arguments)
        types.push_back(argument.type);
    ObFuncError error = ObFuncError::None;
    const std::optional<ObFuncCallInfo> function = OB_FUNC_SEARCH(run.ob_context, name, types, error);
    if (!function) {
        MessageBox(
            GetActiveWindow(), fmt::format("Ob_func_search error = {}\n", static_cast<int>(error)), "Debug Output");
        return 0;
    }
    return OT_GET_DOUBLE_VALUE(OT_FUNC_CALL(run.ob_context, *function, std::move(arguments)).value_or(OtValue()));
}

} // namespace kv
