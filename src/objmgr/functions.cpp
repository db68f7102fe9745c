// The function tables of classes, and the matching of calls against them.
#include "objmgr/functions.h"

#include "objmgr/ancestry.h"
#include "objmgr/basic_types.h"
#include "objmgr/enumerations.h"
#include "objmgr/global_search.h"
#include "objmgr/group_table.h"

#include <algorithm>
#include <array>

namespace kv {
namespace {

// From the error that says least to the one that says most.
constexpr std::array error_precedence{ObFuncError::None, ObFuncError::UnknownName, ObFuncError::ArgumentCount,
    ObFuncError::ReferenceType, ObFuncError::ArgumentType, ObFuncError::Access, ObFuncError::NotAVariable,
    ObFuncError::OutOfDate};

// A function and the group whose type words it uses.
struct Declaration {
    ObGroup* group;
    const ObFuncEntry& function;
};

bool is_same_type(ObContext& context, ObGroup* group_a, ObTypeWord a, ObGroup* group_b, ObTypeWord b)
{
    if (type_scope(a) != ObTypeScope::Group || type_scope(b) != ObTypeScope::Group)
        return a == b;
    if (group_a == group_b && a == b)
        return true;
    const ObClass resolved = ob_resolve_class(context, group_a, a);
    return resolved && resolved == ob_resolve_class(context, group_b, b);
}

bool is_same_declaration(ObContext& context, Declaration a, Declaration b)
{
    const auto is_same_argument = [&](const ObFuncArg& x, const ObFuncArg& y) {
        return x.pass_mode == y.pass_mode && x.array.has_value() == y.array.has_value()
            && is_same_type(context, a.group, x.type, b.group, y.type);
    };
    return is_same_type(context, a.group, a.function.return_type, b.group, b.function.return_type)
        && std::ranges::equal(a.function.arguments, b.function.arguments, is_same_argument);
}

int find_declaration(ObContext& context, ObGroup* group, const ObFuncTable& table, Declaration wanted)
{
    int index = table.reference(wanted.function.name);
    while (index != not_found && !is_same_declaration(context, {group, table[index]}, wanted))
        index = table.next_reference(index);
    return index;
}

bool has_script_function(const ObFuncTable& table, std::string_view name)
{
    for (int index = table.reference(name); index != not_found; index = table.next_reference(index)) {
        if (table[index].kind == ObRoutineKind::Script)
            return true;
    }
    return false;
}

int append(ObFuncTable& table, ObFuncEntry function)
{
    const int index = table.dup_declare(function.name);
    table[index] = std::move(function);
    return index;
}

ObFuncDeclResult declare_in(
    ObContext& context, ObGroup& group, ObTypeWord type, ObFuncTable& table, ObFuncEntry function)
{
    const ObTraceScope trace(*context.trace, trace_model, "ob_type_func_decl");
    if (const int same = find_declaration(context, &group, table, {&group, function}); same != not_found) {
        table[same].routine_id = function.routine_id;
        return {ObFuncDeclOutcome::Repeated, not_found};
    }
    // A class keeps one script of a name, so a second one would take the place of the first.
    if (function.kind == ObRoutineKind::Script && !is_system_type(type) && has_script_function(table, function.name))
        return {ObFuncDeclOutcome::Clash, not_found};
    return {ObFuncDeclOutcome::Added, append(table, std::move(function))};
}

ObFuncError match_argument(ObContext& context, ObGroup* group, const ObFuncArg& formal, const ObActualArg& actual)
{
    const OtTypeUse wanted{group, formal.type, formal.array.has_value()};
    ObGroup* actual_group =
        type_scope(actual.type) == ObTypeScope::Group ? OB_GROUP_DATA(context, actual.group) : nullptr;
    const OtTypeUse given{actual_group, actual.type, actual.is_array};

    if (formal.pass_mode == ObArgPassMode::Reference) {
        if (wanted.is_array != given.is_array || !ot_is_type_assignable(context, wanted, given))
            return ObFuncError::ReferenceType;
        return actual.is_lvalue ? ObFuncError::None : ObFuncError::NotAVariable;
    }
    if (formal.type == type_vartype)
        return ObFuncError::None;
    const bool fits = formal.type == type_basictype ? is_basic_type(actual.type)
                                                    : OT_CHECK_TYPES(context, wanted, given).fit == OtTypeFit::Fits;
    return fits ? ObFuncError::None : ObFuncError::ArgumentType;
}

// The options of built-ins may be given by number.
bool is_option_number(ObContext& context, const ObFuncArg& formal, const ObActualArg& actual)
{
    constexpr std::array<ObTypeWord, 4> integers{type_int, type_uint, type_long, type_ulong};
    return formal.pass_mode == ObArgPassMode::Value && !formal.array && !actual.is_array
        && std::ranges::find(integers, actual.type) != integers.end() && is_system_type(formal.type)
        && OB_IS_TYPE_ENUM(context, nullptr, formal.type);
}

ObFuncError match_arguments(ObContext& context, Declaration candidate, std::span<const ObActualArg> actuals)
{
    const std::vector<ObFuncArg>& formals = candidate.function.arguments;
    bool takes_list = false;
    ObFuncError result = ObFuncError::None;
    for (std::size_t position = 0; position < formals.size(); ++position) {
        if (formals[position].pass_mode == ObArgPassMode::VariableList) {
            takes_list = true;
            continue;
        }
        if (position >= actuals.size())
            return ObFuncError::ArgumentCount;
        if (candidate.function.kind == ObRoutineKind::BuiltIn
            && is_option_number(context, formals[position], actuals[position]))
            continue;
        const ObFuncError error = match_argument(context, candidate.group, formals[position], actuals[position]);
        if (error == ObFuncError::NotAVariable)
            result = error;
        else if (error != ObFuncError::None)
            return error;
    }
    return takes_list || formals.size() == actuals.size() ? result : ObFuncError::ArgumentCount;
}

int function_count(ObLineView classes)
{
    int count = 0;
    for (const ObClass& generation : classes)
        count += generation.desc->functions.size();
    return count;
}

ObFuncRef found_at(ObLineView line, std::size_t depth, int index)
{
    const ObClass owner = line[depth];
    return {ObFuncError::None, &owner.desc->functions[index], owner, function_count(line.subspan(depth + 1)) + index};
}

ObFuncRef failure(ObFuncError error)
{
    ObFuncRef result;
    result.error = error;
    return result;
}

ObFuncRef declaration_of_slot(ObLineView line, int slot)
{
    int end = function_count(line);
    for (std::size_t depth = 0; depth < line.size() && slot >= 0 && slot < end; ++depth) {
        end -= line[depth].desc->functions.size();
        if (slot >= end)
            return found_at(line, depth, slot - end);
    }
    return {};
}

ObFuncCallInfo call_info(const ObFuncRef& found, ObFuncOrigin origin, std::span<const ObTypeWord> argument_types)
{
    const ObFuncEntry& function = *found.function;
    return {
        .name = function.name,
        .argument_types = {argument_types.begin(), argument_types.end()},
        .return_type = function.return_type,
        .routine_id = origin == ObFuncOrigin::System ? function.builtin_number : function.routine_id,
        .slot = found.slot,
        .origin = origin,
        .library = function.library,
        .owner = found.owner.id(),
    };
}

} // namespace

ObFuncDeclResult OB_TYPE_FUNC_DECL(ObContext& context, ObGroup& group, ObTypeWord type, ObFuncEntry function)
{
    return declare_in(context, group, type, context.pending.functions, std::move(function));
}

void OB_UPDATE_FUNC_MOD_ID(ObContext& context, int pending_index, int routine_id)
{
    if (ObFuncEntry* function = context.pending.functions.find(pending_index))
        function->routine_id = routine_id;
}

bool OB_TYPE_PROCESS_FUNCS(ObContext& context, ObGroup& group, ObTypeWord type)
{
    const ObClass owner = ob_resolve_class(context, &group, type);
    if (!owner)
        return false;
    owner.desc->functions = context.pending.functions;
    // An external function's routine entry names it by its position, which may just have changed.
    for (const auto& function : owner.desc->functions) {
        ObRoutineEntry* entry = owner.desc->routines.find(function.value.routine_id);
        if (entry && entry->kind == function.value.kind && entry->kind != ObRoutineKind::Script)
            entry->word = static_cast<std::uint16_t>(function.index);
    }
    ob_forget_members(context, owner.group->index);
    return ob_ancestry(context, owner).complete;
}

void OB_TYPE_REPROCESS_FUNCS(
    ObContext& context, ObGroup& group, ObTypeWord type, std::string_view without, ObFuncsKept kept)
{
    context.pending.functions.clear();
    const ObTypeDesc* desc = OB_GET_CLASS_DESC(context, group, type);
    if (!desc)
        return;
    for (const auto& function : desc->functions) {
        const bool keeps = kept == ObFuncsKept::All || function.value.place != ObFuncPlace::TypePrototypes;
        if (function.name != without && keeps)
            append(context.pending.functions, function.value);
    }
}

ObFuncDeclResult ob_type_func_define(ObContext& context, ObGroup& group, ObTypeWord type, ObFuncEntry function)
{
    ObTypeDesc* desc = OB_GET_CLASS_DESC(context, group, type);
    if (!desc)
        return {ObFuncDeclOutcome::Clash, not_found};
    ob_forget_members(context, group.index);
    return declare_in(context, group, type, desc->functions, std::move(function));
}

void ob_type_func_delete(ObContext& context, ObGroup& group, ObTypeWord type, std::string_view name)
{
    OB_TYPE_REPROCESS_FUNCS(context, group, type, name);
    OB_TYPE_PROCESS_FUNCS(context, group, type);
}

ObFuncError OB_FUNCREF_ERROR_UPGRADE(ObFuncError current, ObFuncError next)
{
    return std::ranges::find(error_precedence, next) > std::ranges::find(error_precedence, current) ? next : current;
}

bool ob_func_access_allowed(ObAccess access, ObRelation relation, int depth)
{
    switch (relation) {
    case ObRelation::Unchecked:
        return true;
    case ObRelation::Itself:
        return access != ObAccess::Private || depth == 0;
    case ObRelation::Descendant:
        return access != ObAccess::Private;
    case ObRelation::Stranger:
        return access == ObAccess::Public;
    }
    return false;
}

ObRelation OB_GET_FUNC_ACCESS_TYPE(
    ObContext& context, ObGroup* calling_group, ObTypeWord calling_type, ObGroup* called_group, ObTypeWord called_type)
{
    const ObClass caller = ob_resolve_class(context, calling_group, calling_type);
    if (!caller)
        return ObRelation::Unchecked;
    const ObClass called = ob_resolve_class(context, called_group, called_type);
    if (caller.group != called.group)
        return ObRelation::Stranger;
    const bool is_itself = caller == called || caller.desc->kind == ObTypeKind::VariablesBlock
        || called == ob_primary_class(context, caller);
    return is_itself ? ObRelation::Itself : ObRelation::Stranger;
}

ObFuncRef OB_TYPE_FUNC_REF(ObContext& context, ObGroup* group, ObTypeWord type, std::string_view name,
    ObRelation relation, std::span<const ObActualArg> arguments)
{
    const ObTraceScope trace(*context.trace, trace_model, "ob_type_func_search");
    const ObLine line = ob_ancestry(context, group, type).classes;
    ObFuncError running = ObFuncError::UnknownName;
    for (std::size_t depth = 0; depth < line.size(); ++depth) {
        const ObFuncTable& table = line[depth].desc->functions;
        for (int index = table.reference(name); index != not_found; index = table.next_reference(index)) {
            const ObFuncError error = match_arguments(context, {line[depth].group, table[index]}, arguments);
            if (error == ObFuncError::NotAVariable)
                return failure(error);
            if (error == ObFuncError::None) {
                const bool allowed = ob_func_access_allowed(table[index].access, relation, static_cast<int>(depth));
                return allowed ? found_at(line, depth, index) : failure(ObFuncError::Access);
            }
            running = OB_FUNCREF_ERROR_UPGRADE(running, error);
        }
    }
    return failure(running);
}

ObFuncRef ob_type_nonov_func_ref(ObContext& context, ObGroup* group, ObTypeWord type, std::string_view name)
{
    const ObLine line = ob_ancestry(context, group, type).classes;
    for (std::size_t depth = 0; depth < line.size(); ++depth) {
        if (const int index = line[depth].desc->functions.reference(name); index != not_found)
            return found_at(line, depth, index);
    }
    return {};
}

ObFuncRef ob_find_func_entry_by_slot(ObContext& context, ObGroup* group, ObTypeWord type, int slot)
{
    return declaration_of_slot(ob_ancestry(context, group, type).classes, slot);
}

ObFuncRef ob_find_class_func_slot(ObContext& context, ObGroup* group, ObTypeWord type, int slot)
{
    const ObLine line = ob_ancestry(context, group, type).classes;
    const ObFuncRef declared = declaration_of_slot(line, slot);
    for (std::size_t depth = 0; declared && line[depth] != declared.owner; ++depth) {
        const int index = find_declaration(
            context, line[depth].group, line[depth].desc->functions, {declared.owner.group, *declared.function});
        if (index != not_found)
            return found_at(line, depth, index);
    }
    return declared;
}

int ob_func_count_with_ancestors(ObContext& context, ObGroup* group, ObTypeWord type)
{
    return ob_line_count(
        context, ob_ancestry(context, group, type).classes, 0, &ObLineSummary::function_count, ob_own_function_count);
}

std::optional<ObFuncCallInfo> OB_FUNC_SEARCH(
    ObContext& context, std::string_view name, std::span<const ObTypeWord> argument_types, ObFuncError& error)
{
    std::vector<ObActualArg> actuals;
    for (const ObTypeWord type : argument_types)
        actuals.push_back({.type = type});
    const auto search = [&](ObGroup* group, ObTypeWord type) {
        const ObFuncRef found = OB_TYPE_FUNC_REF(context, group, type, name, ObRelation::Unchecked, actuals);
        error = found ? ObFuncError::None : OB_FUNCREF_ERROR_UPGRADE(error, found.error);
        return found;
    };

    const ObClass application = OB_GET_APPL_INFO(context);
    error = ObFuncError::UnknownName;
    if (const ObFuncRef found = search(application.group, application.type());
        found && found.function->kind == ObRoutineKind::External)
        return call_info(found, ObFuncOrigin::External, argument_types);

    error = ObFuncError::UnknownName;
    const ObGlobalRef global = OB_GLOBAL_FUNC_DECL_SEARCH(context, name);
    if (context.search_status == ObIoStatus::OutOfDate) {
        error = ObFuncError::OutOfDate;
        return std::nullopt;
    }
    if (const ObFuncRef found = search(OB_GROUP_DATA(context, global.group), global.type))
        return call_info(found, ObFuncOrigin::Global, argument_types);
    if (const ObFuncRef found = search(context.typedef_group, class_system_functions))
        return call_info(found, ObFuncOrigin::System, argument_types);
    return std::nullopt;
}

} // namespace kv
