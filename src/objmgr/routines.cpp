// The routine table of a class, and the routine that is open for compiling.
#include "objmgr/routines.h"

#include "objmgr/events.h"
#include "objmgr/group_table.h"
#include "objmgr/linker.h"
#include "objmgr/stored_value.h"
#include "objmgr/types.h"

namespace kv {
namespace {

// Each class keeps its scripts, external functions, built-ins and references in one name table
// that allows duplicate names, and an event's script is stored under its name with a prefix
// character. Declaring finds or makes an entry there. Opening a script sets context.open_routine,
// and until OB_CLOSE_ROUTINE the calls that declare variables or add constants work on that
// script, otherwise on the group. Offsets into the group's constant pool carry a mark bit, by
// which a later read picks the pool.
std::string event_routine_name(std::string_view event_name)
{
    return std::string(1, event_routine_prefix).append(event_name);
}

// A class may have a script, call a global function and declare an external one all of one name.
int find_routine(const ObTypeDesc& desc, std::string_view name, ObRoutineKind kind, int word = 0)
{
    // Only these two kinds compare the word. For a script or a reference the argument is ignored,
    // so callers can look one up without knowing its number.
    const bool is_overloadable = kind == ObRoutineKind::External || kind == ObRoutineKind::BuiltIn;
    // Walks the entries of that name until one fits: with externals of words 3 and 4 under one
    // name, asking for 4 passes over the first and returns the second.
    for (int id = desc.routines.reference(name); id != not_found; id = desc.routines.next_reference(id)) {
        if (desc.routines[id].kind == kind && (!is_overloadable || desc.routines[id].word == word))
            return id;
    }
    return not_found;
}

int declare_script(ObContext& context, const ObGroup& group, ObTypeDesc& desc, std::string_view name, bool is_event)
{
    ob_forget_members(context, group.index);
    // A script declared again keeps its routine id and its number, so what refers to it by either
    // still finds it. Its compiled parts are cleared, while its source text stays.
    if (const int id = find_routine(desc, name, ObRoutineKind::Script); id != not_found) {
        ObRoutine& routine = *desc.routines[id].routine;
        routine.pcode = {};
        routine.locals.clear();
        routine.constants = {};
        routine.code.reset();
        return id;
    }
    const int id = desc.routines.dup_declare(name);
    ObRoutineEntry& entry = desc.routines[id];
    entry.routine = std::make_unique<ObRoutine>();
    // Events and functions are numbered apart, each from its own count. After two events and five
    // functions, the next event gets 2 with event_routine_bit set and the next function gets 5. A
    // script that was found above returned earlier, so it does not use up a number.
    entry.word = is_event ? static_cast<std::uint16_t>(event_routine_bit | desc.event_routine_count++)
                          : desc.function_routine_count++;
    return id;
}

ObRoutine* open_routine(ObContext& context, ObRoutine& routine)
{
    // Opening throws away the code the routine had, so a routine should be opened to compile it
    // and not just to look at it.
    routine.code.reset();
    return context.open_routine = &routine;
}

ObVarTable& open_variables(ObContext& context, ObGroup& group)
{
    return context.open_routine ? context.open_routine->locals : group.variables;
}

ObConstPool& open_constants(ObContext& context, ObGroup& group)
{
    return context.open_routine ? context.open_routine->constants : group.constants;
}

// Must be applied to every offset that the open pool gives out, since ob_const_pool_of goes by
// this bit. With no routine open, offset 16 becomes 16 with group_const_bit set; with one open it
// stays 16. The empty answer of a full pool passes through.
std::optional<ObConstOffset> in_open_pool(const ObContext& context, std::optional<ObConstOffset> offset)
{
    if (offset && !context.open_routine)
        *offset |= group_const_bit;
    return offset;
}

} // namespace

int OB_ROUT_DECLARE(ObContext& context, ObGroup& group, ObTypeDesc& desc, std::string_view name, ObTypeWord return_type,
    ObRoutineKind kind, int word)
{
    const ObTraceScope trace(*context.trace, trace_model, "ob_rout_declare");
    int id = not_found;
    if (kind == ObRoutineKind::Script) {
        id = declare_script(context, group, desc, name, false);
        // Declaring a script also selects it, which is why ob_keep_selected_routines has to put
        // the earlier selection back after a compile.
        desc.current_function = id;
    } else {
        id = find_routine(desc, name, kind, word);
        if (id == not_found)
            id = desc.routines.dup_declare(name);
        // Written for found entries too. A Reference to symbol 5 that is declared again with 7
        // keeps its routine id and from then on leads to symbol 7, because the search did not
        // compare words.
        desc.routines[id].kind = kind;
        desc.routines[id].word = static_cast<std::uint16_t>(word);
    }
    desc.routines[id].return_type = return_type;
    return id;
}

int OB_EVENT_DECLARE(ObContext& context, ObGroup& group, ObTypeDesc& desc, std::string_view event_name)
{
    const ObTraceScope trace(*context.trace, trace_model, "ob_event_declare");
    const int number = OB_TYPE_EVENT_REF(context, &group, desc.type, event_name);
    // Event number 6 selects index 4. The numbers below first_declared_event have no index, so
    // declaring their scripts leaves the selection as it was.
    if (number >= first_declared_event)
        desc.current_event = number - first_declared_event;
    return declare_script(context, group, desc, event_routine_name(event_name), true);
}

void ob_keep_selected_routines(ObContext& context, ObGroup& replaced, ObGroup& compiled)
{
    for (const ObClass& before : ob_get_types(replaced)) {
        // Classes are matched by name, and one that is gone from the new group, or is no longer a
        // class there, is passed over.
        ObTypeDesc* after = OB_GET_CLASS_DESC(context, compiled, OB_TYPE_REFERENCE(context, &compiled, before.name()));
        if (!after || after->kind != ObTypeKind::Class)
            continue;
        after->current_event = before.desc->current_event;
        // The function is carried over by name, because routine ids belong to one table and the
        // new group may have given the same function another. When nothing was selected, or the
        // function is gone, the result is not_found.
        const std::string_view function = ob_get_routine_name_ptr(*before.desc, before.desc->current_function);
        after->current_function = function.empty() ? not_found : find_routine(*after, function, ObRoutineKind::Script);
    }
}

int ob_find_function_routine(const ObTypeDesc& desc, std::string_view name)
{
    return find_routine(desc, name, ObRoutineKind::Script);
}

int ob_find_event_routine(const ObTypeDesc& desc, std::string_view event_name)
{
    return find_routine(desc, event_routine_name(event_name), ObRoutineKind::Script);
}

ObRoutine* ob_get_routine_entry(const ObTypeDesc& desc, int routine_id)
{
    const ObRoutineEntry* entry = desc.routines.find(routine_id);
    return entry ? entry->routine.get() : nullptr;
}

std::string_view ob_get_routine_name_ptr(const ObTypeDesc& desc, int routine_id)
{
    return desc.routines.in_use(routine_id) ? std::string_view(desc.routines.name(routine_id)) : std::string_view();
}

std::string_view ob_get_event_name_ptr(const ObTypeDesc& desc, int routine_id)
{
    const std::string_view name = ob_get_routine_name_ptr(desc, routine_id);
    // One character is cut because the prefix is a single character. A function's name has no
    // prefix and comes back whole.
    return name.starts_with(event_routine_prefix) ? name.substr(1) : name;
}

bool ob_follow_indirect_class(ObContext& context, ObGroup*& group, ObTypeDesc*& desc, int& routine_id)
{
    const ObTraceScope trace(*context.trace, trace_model, "ob_follow_indirect_class");
    // Set first, so that a status left by an earlier search is not taken for the outcome of this
    // one.
    context.search_status = ObIoStatus::Done;
    const ObRoutineEntry* entry = desc->routines.find(routine_id);
    // Any other existing entry counts as success with the three arguments untouched; an id without
    // an entry gives false.
    if (!entry || entry->kind != ObRoutineKind::Reference)
        return entry != nullptr;

    // For a Reference the entry's word is an index among the group's global symbols. The resolved
    // symbol names the class by group and first, and the routine within that class by second.
    const ObGlbsymEntry* symbol = ob_resolved_symbol(context, *group, entry->word);
    if (!symbol)
        return false;
    const ObClass owner = ob_resolve_class(context, ObClassId{symbol->group, symbol->first});
    if (!owner || !owner.desc->routines.in_use(symbol->second))
        return false;
    // The three change together, and only after every check has passed, so a caller that gets
    // false still holds a matching group, class and id. One step is followed: the routine arrived
    // at is not followed further.
    group = owner.group;
    desc = owner.desc;
    routine_id = symbol->second;
    return true;
}

ObRoutine* OB_OPEN_ROUTINE(ObContext& context, ObTypeDesc& desc, int routine_id)
{
    const ObTraceScope trace(*context.trace, trace_model, "ob_open_routine");
    const ObRoutineEntry* entry = desc.routines.find(routine_id);
    // When the id is refused, context.open_routine is not touched. A routine that was open before
    // stays open and goes on receiving declarations.
    return entry && entry->is_function() ? open_routine(context, *entry->routine) : nullptr;
}

ObRoutine* OB_OPEN_EVENT_ROUTINE(ObContext& context, ObTypeDesc& desc, int routine_id)
{
    const ObTraceScope trace(*context.trace, trace_model, "ob_open_event_routine");
    const ObRoutineEntry* entry = desc.routines.find(routine_id);
    return entry && entry->is_event() ? open_routine(context, *entry->routine) : nullptr;
}

void OB_CLOSE_ROUTINE(ObContext& context)
{
    const ObTraceScope trace(*context.trace, trace_model, "ob_close_routine");
    context.open_routine = nullptr;
}

int OB_LOCAL_VAR_DECLARE(
    ObContext& context, ObGroup& group, std::string_view name, std::uint16_t flags, ObTypeWord type)
{
    const ObTraceScope trace(*context.trace, trace_model, "ob_local_var_declare");
    return ob_var_declare(context, open_variables(context, group), name, flags, type);
}

int OB_LOCAL_ARRAY_DECLARE(ObContext& context, ObGroup& group, std::string_view name, std::uint16_t flags,
    ObTypeWord type, const ObArrayDef& array)
{
    const ObTraceScope trace(*context.trace, trace_model, "ob_local_array_declare");
    return ob_array_declare(context, open_variables(context, group), name, flags, type, array);
}

void OB_LOCAL_SET_VAR(ObContext& context, ObGroup& group, int number, std::int32_t datum)
{
    const ObTraceScope trace(*context.trace, trace_model, "ob_local_set_var");
    // A number that the table does not know is ignored, and the caller is not told.
    if (OtValue* variable = open_variables(context, group).find(number))
        variable->put(datum);
}

std::optional<ObVarRef> OB_LOCAL_VAR_REFERENCE(ObContext& context, std::string_view name)
{
    const ObTraceScope trace(*context.trace, trace_model, "ob_local_var_reference");
    return context.open_routine ? ob_var_reference(context.open_routine->locals, name) : std::nullopt;
}

std::optional<ObConstOffset> OB_SET_CONST(ObContext& context, ObGroup& group, std::string_view data)
{
    const ObTraceScope trace(*context.trace, trace_model, "ob_set_const");
    return in_open_pool(context, open_constants(context, group).add(data));
}

std::optional<ObConstOffset> ob_set_const_text(ObContext& context, ObGroup& group, std::string_view text)
{
    return in_open_pool(context, open_constants(context, group).intern_text(text));
}

bool OB_CONVERT_VARS_TO_CONST(ObContext& context, ObGroup& group)
{
    const ObTraceScope trace(*context.trace, trace_model, "ob_convert_vars_to_const");
    const ObVarTable& variables = open_variables(context, group);
    // The encoder is told whether it fills the group's pool, which is the case while no routine is
    // open.
    ObValueEncoder encoder(open_constants(context, group), !context.open_routine);
    // What matters is the effect on the pool; the encoded results are dropped. The loop does not
    // stop at the first value without room, as fits() answers for all of them at the end.
    for (const auto& variable : variables) {
        if (variable.in_use)
            encoder.encode(variable.value);
    }
    return encoder.fits() && variables.size() <= max_stored_entries;
}

ObConstPool& ob_const_pool_of(ObContext& context, ObGroup& group, ObConstOffset offset)
{
    // An offset without the bit means the open routine's pool, so it is good only while the
    // routine that produced it is open. With none open it would be read from the group's pool.
    return (offset & group_const_bit) != 0 ? group.constants : open_constants(context, group);
}

std::string_view OB_GET_CONST(ObContext& context, ObGroup& group, ObConstOffset offset)
{
    const ObTraceScope trace(*context.trace, trace_model, "ob_get_const");
    return ob_const_pool_of(context, group, offset).bytes_at(offset);
}

} // namespace kv
