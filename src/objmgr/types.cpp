// The type table of a group, and the resolution of type words across groups.
#include "objmgr/types.h"

#include "objmgr/ancestry.h"
#include "objmgr/fields.h"
#include "objmgr/functions.h"
#include "objmgr/global_search.h"
#include "objmgr/group_table.h"
#include "objmgr/linker.h"
#include "objmgr/validation.h"
#include "objmgr/variables.h"

namespace kv {
namespace {

// Parts the two halves of the name under which a group knows a class nested in another group's
// class, as in "w_main`cb_ok".
constexpr char secondary_separator = '`';
// Sound groups need three steps at most; only damaged ones lead in circles.
constexpr int max_resolution_steps = 16;

// A template so that a const group gives a const result. No reference is followed: the outcome is
// the group in whose table the word's index counts, or null for a word that is no class type.
template <typename Group>
Group* group_of_word(const ObContext& context, Group* group, ObTypeWord type)
{
    if (!is_class_type(type))
        return nullptr;
    return is_system_type(type) ? context.typedef_group : group;
}

// An entry without a descriptor is a reference, and its symbol index leads to the record in the
// group's symbol table. Types the group defines itself give null, so the two update functions at
// the end leave them alone.
ObGlbsymEntry* reference_symbol(ObGroup& group, ObTypeWord type)
{
    if (type_scope(type) != ObTypeScope::Group)
        return nullptr;
    const ObTypeName* entry = group.types.names.find(type_index(type));
    return entry && !entry->desc ? group.symbols.find(entry->symbol) : nullptr;
}

// The three resolving functions call one another. The step count passed along is what ends a
// circle.
ObClass resolve(ObContext& context, ObGroup* group, ObTypeWord type, int steps_left);

ObClass resolve_reference(ObContext& context, ObGroup& group, int symbol_index, int steps_left)
{
    ObGlbsymEntry* symbol = group.symbols.find(symbol_index);
    if (!symbol)
        return {};
    // Read before ob_resolved_symbol runs, because the ancestor check further down depends on the
    // state the symbol had before that call.
    const bool is_first_use = !ob_is_resolved(context, *symbol);
    if (is_first_use && !ob_resolved_symbol(context, group, symbol_index))
        return {};
    // The symbol's second word is a type word of the symbol's group, not of the group that holds
    // the reference. If that group is null, resolve() returns an empty class, so no test is needed
    // here.
    const ObClass target =
        resolve(context, OB_GROUP_DATA(context, symbol->group), static_cast<ObTypeWord>(symbol->second), steps_left);
    // The ancestor check is costly, as it walks the whole line of the class. It is therefore
    // limited to the first use of a reference, at run time, with checking switched on and no link
    // job under way.
    const bool checks_ancestors = is_first_use && context.run_state && context.check_ancestors && !context.link_job;
    if (target && checks_ancestors && !ob_report_ancestor_error(context, target)) {
        // Takes the mark back, so that a class with a broken line does not pass as resolved the
        // next time this reference is used.
        symbol->resolved = false;
        return {};
    }
    return target;
}

// The secondary class goes by its name, since its word changes when its group is compiled again.
ObClass resolve_secondary(ObContext& context, ObClass secondary, int steps_left)
{
    // The primary word belongs to the group that declared the secondary, so it is resolved there.
    // The group of the result is then the one to search for the nested class.
    const ObClass primary = resolve(context, secondary.group, secondary.desc->primary, steps_left);
    if (!primary)
        return {};
    // For "w_main`cb_ok" the separator is at 6, and substr(7) leaves "cb_ok". An inherited
    // structure has a plain name without separator: find() gives npos, adding 1 wraps to 0, and
    // the whole name is kept.
    const std::string_view name =
        std::string_view(secondary.name()).substr(secondary.name().find(secondary_separator) + 1);
    // A secondary splits the search in two, so the second half gets a smaller allowance to keep
    // damaged tables from multiplying the work. Starting from 16 steps, 15 arrive here: the
    // primary search gets 15 and this one 7.
    return resolve(context, primary.group, OB_TYPE_REFERENCE(context, primary.group, name), steps_left / 2);
}

ObClass resolve(ObContext& context, ObGroup* group, ObTypeWord type, int steps_left)
{
    // A system word overrides the group passed in, which is why callers may pass null along with
    // one.
    if (is_system_type(type))
        group = context.typedef_group;
    if (!group || !is_class_type(type) || steps_left == 0)
        return {};
    // Noted before the lookup, so a group is listed even if the type turns out to be missing
    // there. The same index can appear more than once.
    if (context.visited_groups)
        context.visited_groups->push_back(group->index);
    ObTypeName* entry = group->types.names.find(type_index(type));
    if (!entry)
        return {};
    if (!entry->desc)
        return resolve_reference(context, *group, entry->symbol, steps_left - 1);
    const ObClass found{group, ob_type_desc(*group, *entry)};
    // A Secondary is followed further and never returned, so callers of ob_resolve_class need not
    // handle that kind. OB_GET_CLASS_DESC, by contrast, can hand one out.
    return found.desc->kind == ObTypeKind::Secondary ? resolve_secondary(context, found, steps_left - 1) : found;
}

// Global means that the class's own group declares a class symbol of the same name. The class must
// not be empty, since its group and name are read without a test.
bool is_global_class(ObClass type)
{
    return ob_glbsym_find(type.group->symbols, type.name(), ObSymbolKind::Class, ObSymbolScope::Declaration)
        != not_found;
}

// The class through which other groups reach the rest of a group's classes.
ObClass global_class_of(ObContext& context, ObGroup& group)
{
    // The first class symbol with declaration scope wins. A group that has none gives an empty
    // class, which callers must test for.
    for (const auto& symbol : group.symbols) {
        if (symbol.value.kind == ObSymbolKind::Class && symbol.value.scope == ObSymbolScope::Declaration)
            return ob_resolve_class(context, &group, static_cast<ObTypeWord>(symbol.value.second));
    }
    return {};
}

// The secondary word counts in the primary class's group, not in the one declared into.
// OB_TYPE_DECLARE expects the secondary first and the primary second, the reverse of the order
// here.
ObTypeWord declare_secondary(
    ObContext& context, ObGroup& group, std::string_view name, ObTypeWord primary, ObTypeWord secondary)
{
    ob_trace_printf(*context.trace, trace_inheritance, "Declare indirect inherited class \"%s\" in group %s\n",
        std::string(name).c_str(), group.name.c_str());
    return OB_TYPE_DECLARE(context, group, name, ObTypeScope::Group, ObTypeKind::Secondary, secondary, primary);
}

std::string secondary_name_of(std::string_view primary_name, std::string_view name)
{
    return std::string(primary_name).append(1, secondary_separator).append(name);
}

// A descendant gets a class of its own for each control it inherits, so that it can give the control
// scripts and attributes. An inherited structure stays the very same type, known by its plain name.
void ob_declare_inherited_field_class(ObContext& context, ObClass heir, ObClass field_class)
{
    ObGroup& group = *heir.group;
    const std::string& name = field_class.name();
    ob_trace_printf(*context.trace, trace_inheritance, "Processing inherited field type: %s\n", name.c_str());
    const ObClass primary = global_class_of(context, *field_class.group);
    // A name the heir's group already knows is left as it is, so repeating the declaration of an
    // heir does not replace nested classes that are already there.
    if (!primary || group.types.names.reference(name) != not_found)
        return;
    // Lying within another class marks a control or menu item, which gets a new class descending
    // from the inherited one. Anything else, such as a structure, gets a Secondary under its plain
    // name that leads back to the original.
    if (field_class.desc->within != no_type)
        ob_declare_inherited_class(context, group, primary.name(), name, heir.type());
    else
        declare_secondary(
            context, group, name, ob_import_class(context, group, primary, depends_on_name), field_class.type());
}

void ob_set_inherited_field_types(ObContext& context, ObClass heir)
{
    const ObClass ancestor = ob_resolve_class(context, heir.group, heir.desc->ancestor);
    // With an ancestor in the same group the nested types are already known by name, and a system
    // ancestor brings none that belong to a group.
    if (!ancestor || ancestor.group == heir.group || is_system_type(ancestor.type()))
        return;
    const auto fields = ob_declared_field_info(context, ancestor.group, ancestor.type());
    for (const ObFieldInfo& field : fields.value_or(std::vector<ObFieldInfo>())) {
        if (type_scope(field.declared->type) != ObTypeScope::Group)
            continue;
        // The field's type word counts in the group of the field's owner, which need not be the
        // ancestor's. It is turned into a name there, and the name into a word of the ancestor's
        // group.
        const std::string_view name = ob_type_name(context, *field.owner.group, field.declared->type);
        const ObTypeWord known_as = OB_TYPE_REFERENCE(context, ancestor.group, name);
        // A reference to another group's global class has no descriptor, so the test below passes
        // over it; the heir needs no class of its own for it.
        const ObClass field_class{ancestor.group, OB_GET_CLASS_DESC(context, *ancestor.group, known_as)};
        if (!field_class || is_global_class(field_class))
            continue;
        // A menu item inherits the items within it, but a control not the insides of its user object.
        if (heir.desc->within == no_type
            || (ancestor.desc->within != no_type && field_class.desc->within == ancestor.type()))
            ob_declare_inherited_field_class(context, heir, field_class);
    }
}

ObTypeWord ob_indirect_type_declare(ObGroup& group, std::string_view name, int symbol)
{
    ObNamedTable<ObTypeName>& names = group.types.names;
    int index = names.reference(name);
    // Several entries may share a name while standing for different symbols, so the entries of
    // that name are walked until one has this symbol. If none has, dup_declare adds another beside
    // them instead of reusing the first.
    while (index != not_found && names[index].symbol != symbol)
        index = names.next_reference(index);
    if (index == not_found) {
        if (names.size() > max_type_index)
            return no_type;
        index = names.dup_declare(name);
        names[index].symbol = symbol;
    }
    return make_type_word(ObTypeScope::Group, index);
}

} // namespace

ObClass ob_resolve_class(ObContext& context, ObGroup* group, ObTypeWord type)
{
    // Clears what an earlier search left behind. A word the group does not know gives an empty
    // class with the status still Done, so callers must test the class and not the status alone.
    context.search_status = ObIoStatus::Done;
    return resolve(context, group, type, max_resolution_steps);
}

ObClass ob_resolve_class(ObContext& context, ObClassId id)
{
    // A system word needs no group, so the group in the id is not even looked up.
    if (is_system_type(id.type))
        return ob_resolve_class(context, nullptr, id.type);
    ObGroup* group = OB_GROUP_DATA(context, id.group);
    return group ? ob_resolve_class(context, group, id.type) : ObClass();
}

bool OB_CLASS_INDIRECT(ObContext& context, ObGroup*& group, ObTypeWord& type)
{
    const ObClass found = ob_resolve_class(context, group, type);
    group = found.group;
    type = found.type();
    return static_cast<bool>(found);
}

ObTypeDesc* OB_GET_CLASS_ENTRY(ObContext& context, ObGroup*& group, ObTypeWord type)
{
    const ObClass found = ob_resolve_class(context, group, type);
    // The caller's group changes on success only, unlike in OB_CLASS_INDIRECT, which overwrites it
    // on failure too.
    if (found)
        group = found.group;
    return found.desc;
}

ObTypeDesc* OB_GET_CLASS_DESC(ObContext& context, ObGroup& group, ObTypeWord type)
{
    ObGroup* home = group_of_word(context, &group, type);
    ObTypeName* entry = home ? home->types.names.find(type_index(type)) : nullptr;
    return entry ? ob_type_desc(*home, *entry) : nullptr;
}

std::string_view ob_type_name(ObContext& context, const ObGroup& group, ObTypeWord type)
{
    const ObGroup* home = group_of_word(context, &group, type);
    if (!home || !home->types.names.in_use(type_index(type)))
        return {};
    // This is the local name: for a nested class of another group it includes the primary's name
    // and the separator.
    return home->types.names.name(type_index(type));
}

ObTypeWord OB_TYPE_DECLARE(ObContext& context, ObGroup& group, std::string_view name, ObTypeScope scope,
    ObTypeKind kind, ObTypeWord word1, ObTypeWord word2)
{
    const ObTraceScope trace(*context.trace, trace_model, "ob_type_declare");
    ObNamedTable<ObTypeName>& names = group.types.names;
    // Has to be asked before declare(), which enters the name and would make every name look
    // known.
    const bool is_new = names.reference(name) == not_found;
    // A full table turns away new names only; a known name can still be declared again because it
    // needs no further entry.
    if (names.size() > max_type_index && is_new)
        return no_type;
    const int index = names.declare(name);
    ObTypeName& entry = names[index];
    const bool was_reference = !entry.desc;
    // A reference becomes a type of the group's own here and gives up its symbol. An existing
    // descriptor is kept and changed in place, so its fields and events survive.
    if (!entry.desc)
        entry = {std::make_unique<ObTypeDesc>(), not_found};

    ObTypeDesc& desc = *ob_type_desc(group, entry);
    // The tuple holds copies, so `before` keeps the old words while the descriptor is overwritten.
    const auto words = [](const ObTypeDesc& d) {
        return std::tuple(d.kind, d.type, d.ancestor, d.within, d.secondary, d.primary);
    };
    const auto before = words(desc);
    desc.kind = kind;
    desc.type = make_type_word(scope, index);
    desc.ancestor = kind == ObTypeKind::Class ? word1 : no_type;
    desc.within = kind == ObTypeKind::Class ? word2 : no_type;
    desc.secondary = kind == ObTypeKind::Secondary ? word1 : no_type;
    desc.primary = kind == ObTypeKind::Secondary ? word2 : no_type;
    // A new name is on no line yet; a name that led elsewhere, or a class given other words, may be.
    if (!is_new && (was_reference || words(desc) != before))
        ob_forget_classes(context);
    else
        ob_forget_members(context, group.index);
    // Comes last because it reads the ancestor and enclosing class set above. It can declare
    // nested classes through this same function, which is how items within menu items are reached
    // level by level.
    if (kind == ObTypeKind::Class)
        ob_set_inherited_field_types(context, {&group, &desc});
    return desc.type;
}

ObTypeWord OB_TYPE_REFERENCE(ObContext&, const ObGroup* group, std::string_view name)
{
    // A null group is allowed and gives no_type, so the group of a failed resolution can be passed
    // straight in.
    const int index = group ? group->types.names.reference(name) : not_found;
    if (index == not_found)
        return no_type;
    const ObTypeName& entry = group->types.names[index];
    // A type of the group's own returns its stored word, which carries the scope it was declared
    // with. A reference has no stored word, so one is built from its index.
    return entry.desc ? entry.desc->type : make_type_word(ObTypeScope::Group, index);
}

ObTypeWord ob_type_reference_indirect(ObContext& context, ObGroup*& group, ObTypeWord type, std::string_view name)
{
    for (const ObClass& generation : ob_ancestry(context, group, type).classes) {
        // The word found counts only in the group it came from, so the caller's group moves along
        // before each lookup and has to be used together with the result.
        group = generation.group;
        if (const ObTypeWord found = OB_TYPE_REFERENCE(context, group, name); found != no_type)
            return found;
    }
    return no_type;
}

void ob_type_delete(ObContext& context, ObGroup& group, ObTypeWord type)
{
    if (type_scope(type) != ObTypeScope::Group)
        return;
    group.types.names.remove(type_index(type));
    // The removal may have taken a descriptor that a remembered class line still leads to, so
    // those are dropped right after it.
    ob_forget_classes(context);
}

std::vector<ObClass> ob_get_types(ObGroup& group)
{
    std::vector<ObClass> types;
    for (auto& entry : group.types.names) {
        // References are left out, but a Secondary has a descriptor and is included; callers that
        // want real classes must check the kind.
        if (entry.value.desc)
            types.push_back({&group, ob_type_desc(group, entry.value)});
    }
    return types;
}

void OB_TYPE_INIT_PROCESS(ObContext& context, ObGroup& group, ObTypeWord type, bool is_enumeration)
{
    if (is_enumeration) {
        // An enumeration collects values only, so the pending events and functions stay untouched.
        context.pending.values.clear();
        return;
    }
    // The pending lists live in the context and are shared by all groups. One type's members must
    // be finished with OB_TYPE_DECL_PROCESS before the next type is begun, or the first one's are
    // lost.
    context.pending.events.clear();
    context.pending.functions.clear();
    if (ObTypeDesc* desc = OB_GET_CLASS_DESC(context, group, type)) {
        desc->fields.clear();
        desc->added_field_count = 0;
    }
    ob_forget_members(context, group.index);
}

bool OB_TYPE_DECL_PROCESS(ObContext& context, ObGroup& group, ObTypeWord type)
{
    const ObTraceScope trace(*context.trace, trace_model, "ob_type_decl_process");
    const ObClass declared = ob_resolve_class(context, &group, type);
    if (!declared)
        return false;
    // The events are copied as a whole and replace the earlier ones, while the functions are left
    // to OB_TYPE_PROCESS_FUNCS. If the type does not resolve, neither is processed.
    declared.desc->events = context.pending.events;
    return OB_TYPE_PROCESS_FUNCS(context, group, type);
}

ObTypeWord OB_GET_LOCAL_CLASS(ObContext& context, ObGroup& group, std::string_view name, int level)
{
    context.search_status = ObIoStatus::Done;
    if (const ObTypeWord known = OB_TYPE_REFERENCE(context, &group, name); known != no_type) {
        // The name may be known from a weaker use, so the level is updated even though nothing is
        // declared. For a type of the group's own this does nothing.
        OB_UPDATE_CLASS_REF(context, group, known, level, false);
        return known;
    }
    const ObGlobalRef found = ob_global_class_search(context, name);
    return found ? OB_ADD_EXTERNAL_CLASS_REF(context, name, group, {found.group, found.type}, level) : no_type;
}

ObTypeWord OB_ADD_EXTERNAL_CLASS_REF(
    ObContext& context, std::string_view name, ObGroup& group, ObClassId definition, int level)
{
    const ObClass target = ob_resolve_class(context, definition);
    if (!target)
        return no_type;
    // ob_import_class calls back here for global classes, and this line sends it just the others.
    // Both sides use the same test, which keeps the two from calling each other endlessly.
    if (is_system_type(target.type()) || !is_global_class(target))
        return ob_import_class(context, group, target, level);
    const int symbol = OB_ADD_GLBSYM_CLASS(
        context, group, name, ObSymbolScope::Reference, level, target.id(), ob_system_class_of(context, target));
    // The reference now exists, so whatever status the steps above left is replaced by success.
    context.search_status = ObIoStatus::Done;
    return ob_indirect_type_declare(group, name, symbol);
}

ObTypeWord ob_import_class(ObContext& context, ObGroup& group, ObClass definition, int level)
{
    // An empty definition comes out as no_type, since that is the type of an empty class. The
    // other two cases already have a word that is valid in this group.
    if (!definition || definition.group == &group || is_system_type(definition.type()))
        return definition.type();
    if (is_global_class(definition))
        return OB_ADD_EXTERNAL_CLASS_REF(context, definition.name(), group, definition.id(), level);

    const ObClass primary = global_class_of(context, *definition.group);
    if (!primary || !is_global_class(primary))
        return no_type;
    // A nested class can be reached only through its primary, so that one is imported first. The
    // recursion goes one level deep, as the primary was just found to be global.
    const ObTypeWord local_primary = ob_import_class(context, group, primary, level);
    const std::string name = secondary_name_of(primary.name(), definition.name());
    if (const ObTypeWord known = OB_TYPE_REFERENCE(context, &group, name); known != no_type)
        return known;
    return declare_secondary(context, group, name, local_primary, definition.type());
}

ObTypeWord OB_DECL_INDIRECT_SEC_CLASS(
    ObContext& context, ObGroup& group, std::string_view primary_name, std::string_view secondary_name)
{
    const ObTypeWord local_primary = OB_GET_LOCAL_CLASS(context, group, primary_name, depends_on_name);
    const ObClass primary = ob_resolve_class(context, &group, local_primary);
    // If the primary did not resolve, its group is null and this gives no_type, so the test below
    // covers both failures.
    const ObTypeWord secondary = OB_TYPE_REFERENCE(context, primary.group, secondary_name);
    if (secondary == no_type)
        return no_type;
    return declare_secondary(context, group, secondary_name_of(primary_name, secondary_name), local_primary, secondary);
}

ObTypeWord ob_declare_inherited_class(
    ObContext& context, ObGroup& group, std::string_view primary_name, std::string_view name, ObTypeWord within)
{
    // Two types result. For "cb_ok" inherited from "w_base", a Secondary "w_base`cb_ok" is
    // declared first, and then a class "cb_ok" with that Secondary as its ancestor.
    const ObTypeWord ancestor = OB_DECL_INDIRECT_SEC_CLASS(context, group, primary_name, name);
    if (ancestor == no_type)
        return no_type;
    ob_trace_printf(*context.trace, trace_inheritance, "Declaring actual inherited class \"%s\" in group %s\n",
        std::string(name).c_str(), group.name.c_str());
    return OB_TYPE_DECLARE(context, group, name, ObTypeScope::Group, ObTypeKind::Class, ancestor, within);
}

void OB_UPDATE_GLOB_CLASS_INSTFLAG(ObContext&, ObGroup& group, ObTypeWord type, bool instantiated)
{
    if (ObGlbsymEntry* symbol = reference_symbol(group, type))
        symbol->instantiated = instantiated;
}

void OB_UPDATE_CLASS_REF(ObContext&, ObGroup& group, ObTypeWord type, int level, bool is_ancestor)
{
    ObGlbsymEntry* symbol = reference_symbol(group, type);
    // The lowest level asked for is kept: a record at 2 drops to 1 when asked for 1, and ignores a
    // call with 3. An equal level passes, so that the ancestor mark can still be added; once set,
    // it stays.
    if (!symbol || symbol->level < level)
        return;
    symbol->level = level;
    symbol->is_ancestor = symbol->is_ancestor || is_ancestor;
}

} // namespace kv
