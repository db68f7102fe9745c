// Declaring variables, following aliases to global variables, and the global symbol table.
#include "objmgr/variables.h"

#include "objmgr/global_search.h"
#include "objmgr/group_table.h"
#include "objmgr/linker.h"
#include "objmgr/objects.h"

#include <algorithm>

namespace kv {
namespace {

// The index that a new alias carries until its symbol is known. Zero would not do, as it could be
// taken for a real index.
constexpr std::uint16_t unset_alias = 0xFFFF;

int declare_variable(ObContext& context, ObVarTable& table, std::string_view name, OtValue value)
{
    // Only when the context demands unique names is a known name refused, with not_found; callers
    // must be ready for that instead of a number.
    if (context.unique_declare && table.reference(name) != not_found)
        return not_found;
    const int number = table.declare(name);
    table[number] = std::move(value);
    return number;
}

std::optional<ObVarRef> describe(const ObVarTable& table, int number)
{
    // ob_var_reference passes on not_found for an unknown name and relies on find to answer null
    // for it.
    const OtValue* variable = table.find(number);
    if (!variable)
        return std::nullopt;
    return ObVarRef{number, variable->type, variable->flags};
}

OtValue* variable_of(ObContext& context, ObGroup*& group, ObGroupIndex index, int number)
{
    // The caller's group is replaced in every case, even by null, because the variable's type word
    // has to be read in the group where the variable lies.
    group = OB_GROUP_DATA(context, index);
    return group ? group->variables.find(number) : nullptr;
}

OtValue* prepared(OtValue* variable, const ObGroup* group)
{
    // The group is touched only when there is a variable, so callers may pass a null group along
    // with a null variable.
    if (variable)
        ob_init_var_value(*variable, group->index);
    return variable;
}

struct AddedSymbol {
    int index;
    bool is_new;
};

AddedSymbol ob_add_glbsym_entry(ObGroup& group, std::string_view name, ObSymbolKind kind, ObSymbolScope scope)
{
    // One name may have several entries side by side, such as a declaration and a reference, or a
    // variable and a function. An entry is reused only when kind and scope both agree; otherwise
    // dup_declare adds another under the same name.
    if (const int existing = ob_glbsym_find(group.symbols, name, kind, scope); existing != not_found)
        return {existing, false};
    const int index = group.symbols.dup_declare(name);
    group.symbols[index].kind = kind;
    group.symbols[index].scope = scope;
    return {index, true};
}

int set_words(ObGroup& group, int index, ObTypeWord first, int second)
{
    ObGlbsymEntry& symbol = group.symbols[index];
    symbol.first = first;
    symbol.second = second;
    // An earlier resolution belonged to the old words, so the symbol must be resolved again,
    // unless the caller marks it afterwards as OB_ADD_GLBSYM_CLASS does.
    symbol.resolved = false;
    return index;
}

} // namespace

int ob_var_declare(ObContext& context, ObVarTable& table, std::string_view name, std::uint16_t flags, ObTypeWord type)
{
    const ObTraceScope trace(*context.trace, trace_model, "ob_var_declare");
    OtValue value(flags, type);
    // An argument by reference gets instance storage whatever its type, in place of the storage
    // bits that came with its flag word.
    if (value.pass_mark() == pass_reference)
        value.set_storage(storage_instance);
    else if (value.storage() == storage_alias)
        value.set_datum(unset_alias);
    return declare_variable(context, table, name, std::move(value));
}

int ob_array_declare(ObContext& context, ObVarTable& table, std::string_view name, std::uint16_t flags, ObTypeWord type,
    const ObArrayDef& array)
{
    const ObTraceScope trace(*context.trace, trace_model, "ob_array_declare");
    OtValue value = OtValue::of_array(ObArrayDesc(array, flags, type));
    // of_array took its flags from the element prototype. The declared flag word is put back for
    // the variable itself, which also brings back the declared storage bits, so the storage has to
    // be set once more after it.
    value.flags = flags | value_array;
    value.set_storage(storage_instance);
    return declare_variable(context, table, name, std::move(value));
}

std::optional<ObVarRef> ob_var_reference(const ObVarTable& table, std::string_view name)
{
    return describe(table, table.reference(name));
}

int OB_GLOBAL_VAR_DECLARE(
    ObContext& context, ObGroup& group, std::string_view name, std::uint16_t flags, ObTypeWord type)
{
    const ObTraceScope trace(*context.trace, trace_model, "ob_global_var_declare");
    return ob_var_declare(context, group.variables, name, flags, type);
}

int OB_GLOBAL_ARRAY_DECLARE(ObContext& context, ObGroup& group, std::string_view name, std::uint16_t flags,
    ObTypeWord type, const ObArrayDef& array)
{
    const ObTraceScope trace(*context.trace, trace_model, "ob_global_array_declare");
    return ob_array_declare(context, group.variables, name, flags, type, array);
}

std::optional<ObVarRef> OB_SHARED_VAR_REFERENCE(ObContext& context, const ObGroup& group, std::string_view name)
{
    const ObTraceScope trace(*context.trace, trace_model, "ob_shared_var_reference");
    return ob_var_reference(group.variables, name);
}

std::optional<ObVarRef> OB_LOOKUP_SHARED_VAR_INFO(ObContext& context, ObGroupIndex group, int number)
{
    const ObGroup* loaded = OB_GROUP_DATA(context, group);
    // Answers nothing when the group cannot be had, just as for an unknown number.
    return loaded ? describe(loaded->variables, number) : std::nullopt;
}

void OB_GLOBAL_SET_VAR(ObContext&, ObGroup& group, int number, std::int32_t datum)
{
    // An unknown number is ignored. Flags and type stay as they are, so a null variable remains
    // null. put widens the datum with its sign: -1 fills the low eight bytes and so reads as -1 at
    // 16 and at 32 bits.
    if (OtValue* variable = group.variables.find(number))
        variable->put(datum);
}

void OB_CLEAR_SHARED_VARS(ObContext& context, ObGroup& group, ObVarBlock block)
{
    for (auto& variable : group.variables) {
        // The quiet bit divides the group's variables in two: ObVarBlock::Shared clears those that
        // have it, and another block clears those that do not.
        const bool is_shared = (variable.value.flags & value_quiet) != 0;
        if (!variable.in_use || is_shared != (block == ObVarBlock::Shared))
            continue;
        // The declaration goes with the variable, or other groups would go on finding its number.
        const int symbol =
            ob_glbsym_find(group.symbols, variable.name, ObSymbolKind::Variable, ObSymbolScope::Declaration);
        // Only the number is wiped. The entry itself stays, so the indexes of the other symbols do
        // not shift.
        if (symbol != not_found)
            group.symbols[symbol].second = not_found;
        // The symbol had to be found by the variable's name first. As this runs inside the loop
        // over the table, remove must not move the remaining entries.
        group.variables.remove(variable.index);
    }
    // The revision rises and the classes are forgotten even when no variable matched.
    if (ObGroupItem* item = ob_group_item(context, group.index))
        ++item->revision;
    ob_forget_classes(context);
}

// Goes from a symbol index to the variable behind it and changes both arguments: index becomes the
// variable's number and group the group that holds it. If symbol 5 has second 12 and group 3, the
// result is variable 12 of group 3.
OtValue* ob_resolve_var_ref(ObContext& context, ObGroup*& group, int& index)
{
    const ObGlbsymEntry* symbol = ob_resolved_symbol(context, *group, index);
    if (!symbol) {
        ob_trace_printf(*context.trace, trace_errors, "Variable not resolved correctly in ob_global_indirect\n");
        return nullptr;
    }
    index = symbol->second;
    return variable_of(context, group, symbol->group, index);
}

OtValue* OB_GET_VAR(ObContext& context, ObGroup*& group, ObVarTable& table, int number)
{
    const ObTraceScope trace(*context.trace, trace_model, "ob_get_var");
    OtValue* variable = table.find(number);
    if (variable && variable->pass_mark() == pass_alias) {
        // A local copy is needed because ob_resolve_var_ref overwrites the index with a variable
        // number, while the alias must keep its symbol index.
        int symbol = variable->as_uint();
        variable = ob_resolve_var_ref(context, group, symbol);
    }
    // After an alias has been followed, group is already the one that holds the variable, so the
    // variable is prepared there and not in the group the caller started from.
    return prepared(variable, group);
}

// Unlike OB_GET_VAR, this does not go through the symbol's resolution: an alias is followed by
// searching for a global declaration of its name. With prepare false the variable is handed out
// just as it stands.
OtValue* ob_get_unupdated_var(ObContext& context, ObGroup*& group, ObVarTable& table, int number, bool prepare)
{
    const ObTraceScope trace(*context.trace, trace_model, "ob_get_unupdated_var");
    OtValue* variable = table.find(number);
    if (!variable)
        return nullptr;
    if (variable->pass_mark() == pass_alias) {
        // An alias may still carry unset_alias, so the index is tested before the symbol's name is
        // read.
        if (!group->symbols.in_use(variable->as_uint()))
            return nullptr;
        const ObGlobalRef global = OB_GLOBAL_DECL_SEARCH(context, group->symbols.name(variable->as_uint()));
        variable = global ? variable_of(context, group, global.group, global.index) : nullptr;
    } else if (prepare && variable->pass_mark() != pass_plain) {
        // An argument by reference or a read-only one is refused when a prepared value is wanted;
        // without prepare, its bare declaration is returned.
        return nullptr;
    }
    return prepare ? prepared(variable, group) : variable;
}

OtValue* OB_GET_LOCAL_UNUPDATED_VAR(ObContext& context, ObGroup*& group, int number)
{
    // The same number means different variables in the two tables: while a routine is open it is
    // taken as one of its locals, and otherwise as a variable of the group.
    ObVarTable& table = context.open_routine ? context.open_routine->locals : group->variables;
    return ob_get_unupdated_var(context, group, table, number, true);
}

OtValue* OB_GET_UNCONVERTED_VAR(ObContext& context, ObGroup*& group, int number, bool of_group)
{
    // Without an open routine there are no locals to ask for, and the call below would follow a
    // null pointer.
    if (!of_group && !context.open_routine)
        return nullptr;
    return ob_get_unupdated_var(
        context, group, of_group ? group->variables : context.open_routine->locals, number, false);
}

OtValue* OB_GET_GLOBAL_VAR_DATA(ObContext& context, std::string_view name)
{
    const ObGlobalRef global = OB_GLOBAL_DECL_SEARCH(context, name);
    // The group stays null when the name is not found; the variable is then null as well, which
    // prepared accepts.
    ObGroup* group = nullptr;
    OtValue* variable = global ? variable_of(context, group, global.group, global.index) : nullptr;
    return prepared(variable, group);
}

int ob_glbsym_find(const ObGlbsymTable& table, std::string_view name, ObSymbolKind kind, ObSymbolScope scope)
{
    // Entries of the same name form a chain, and the first with both the right kind and the right
    // scope wins.
    for (int index = table.reference(name); index != not_found; index = table.next_reference(index)) {
        if (table[index].kind == kind && table[index].scope == scope)
            return index;
    }
    return not_found;
}

int OB_ADD_GLBSYM_VAR(
    ObContext& context, ObGroup& group, std::string_view name, ObSymbolScope scope, ObTypeWord type, int number)
{
    const ObTraceScope trace(*context.trace, trace_model, "ob_add_glbsym_var");
    // Adding a symbol that exists already updates it in place: its index stays the same, while
    // type and number are overwritten.
    return set_words(group, ob_add_glbsym_entry(group, name, ObSymbolKind::Variable, scope).index, type, number);
}

int OB_ADD_GLBSYM_FUNC(ObContext& context, ObGroup& group, std::string_view name, ObSymbolScope scope,
    ObTypeWord declaring_class, int routine_id)
{
    const ObTraceScope trace(*context.trace, trace_model, "ob_add_glbsym_func");
    // For a function the two words are the declaring class and the routine's id. Since the kind is
    // part of the match, a variable of the same name keeps its own entry.
    const int index = ob_add_glbsym_entry(group, name, ObSymbolKind::Function, scope).index;
    return set_words(group, index, declaring_class, routine_id);
}

int OB_ADD_GLBSYM_CLASS(ObContext& context, ObGroup& group, std::string_view name, ObSymbolScope scope, int level,
    ObClassId definition, ObTypeWord root_class)
{
    const ObTraceScope trace(*context.trace, trace_model, "ob_add_glbsym_class");
    const auto [index, is_new] = ob_add_glbsym_entry(group, name, ObSymbolKind::Class, scope);
    ObGlbsymEntry& symbol = group.symbols[index];
    // This must be worked out before the words and the group are overwritten, since it compares
    // the old target with the new one. A symbol that led to group 2 and now gets group 4 counts as
    // moved; a new one never does.
    const bool leads_elsewhere = !is_new && (symbol.group != definition.group || symbol.second != definition.type);
    set_words(group, index, root_class, definition.type);
    // The lowest level seen is kept: a symbol at level 3 that is added again at level 1 drops to
    // 1, and at level 5 it stays at 3.
    symbol.level = is_new ? level : std::min(symbol.level, level);
    symbol.group = definition.group;
    // A class reference arrives with its definition, so it can be marked as resolved at once. This
    // has to follow set_words, which clears the mark.
    if (scope == ObSymbolScope::Reference)
        ob_mark_resolved(context, symbol);
    // The types that go by the symbol now lead elsewhere.
    if (leads_elsewhere)
        ob_forget_classes(context);
    return index;
}

} // namespace kv
