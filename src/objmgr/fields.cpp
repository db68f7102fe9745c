// Declaring the fields of a class and numbering them across its ancestry.
#include "objmgr/fields.h"

#include "objmgr/ancestry.h"
#include "objmgr/functions.h"
#include "objmgr/stored_value.h"

#include <ranges>
#include <unordered_map>

namespace kv {
namespace {

// Keeps a field in the class that first declares it and lets a descendant redeclare the same name
// as a shadow, which changes the initial value but takes no slot. A position counts within one
// class and is not_found for a shadow; a field's number adds the counts of all generations above
// its owner. Lookups and listings are cached in the line summaries, so code that changes a field
// table must call ob_forget_members afterwards. Lines run from the class itself at depth 0 up to
// the root.
constexpr int access_shift = 14;

// A field where it is really declared, not shadowed.
struct DeclaredField {
    std::size_t depth = 0;
    int index = not_found;
};

// Plain walk up the line, passing over shadows because their position is not_found. It is also the
// fallback when a generation has no summary to cache in.
DeclaredField find_declared(ObLineView line, std::string_view name)
{
    for (std::size_t depth = 0; depth < line.size(); ++depth) {
        const ObNamedTable<ObField>& fields = line[depth].desc->fields;
        if (const int index = fields.reference(name); index != not_found && fields[index].position != not_found)
            return {depth, index};
    }
    return {};
}

// The same, kept with the lines of the generations passed: each line is searched from the nearest generation
// whose line knows the answer, so that a long line of shadows costs O(1) a new descendant.
DeclaredField find_declared(ObContext& context, const ObLine& line, std::string_view name)
{
    const std::string key(name);
    std::vector<std::pair<std::size_t, std::shared_ptr<ObLineSummary>>> passed;
    ObLineSummary::Found answer; // as seen from `settled`
    std::size_t settled = 0;
    for (;; ++settled) {
        // The root has been passed without a declaration. This negative answer is cached too,
        // which is why adding a field must also forget the members.
        if (settled == line.size()) {
            answer = {};
            break;
        }
        std::shared_ptr<ObLineSummary> summary = ob_line_summary(context, line, settled);
        if (!summary)
            return find_declared(line.view(), name);
        // A kept answer counts its depth from the generation that keeps it, not from the start of
        // this line.
        if (const auto kept = summary->declared_fields.find(key); kept != summary->declared_fields.end()) {
            answer = kept->second;
            break;
        }
        passed.emplace_back(settled, std::move(summary));
        const ObNamedTable<ObField>& own = line[settled].desc->fields;
        if (const int index = own.reference(name); index != not_found && own[index].position != not_found) {
            answer = {.depth = 0, .index = index};
            break;
        }
    }
    // Converts the answer to another starting point. If generation 3 declares the field, settled
    // is 3 and answer.depth 0, so generation 1 keeps depth 2 and the caller gets 3.
    const auto seen_from = [&](std::size_t depth) {
        return answer.index < 0 ? ObLineSummary::Found{}
                                : ObLineSummary::Found{.depth = answer.depth + settled - depth, .index = answer.index};
    };
    for (const auto& [depth, summary] : passed)
        summary->declared_fields.emplace(key, seen_from(depth));
    const ObLineSummary::Found found = seen_from(0);
    return found.index < 0 ? DeclaredField{} : DeclaredField{found.depth, found.index};
}

int field_count(ObLineView classes)
{
    int count = 0;
    for (const ObClass& generation : classes)
        count += generation.desc->added_field_count;
    return count;
}

// The number is the field counts above the owner plus the position. With 4 fields in the root and
// the field at position 1 in the root's child, the number is 5, whatever further descendants add.
// The initial pointer leads into the owner's table, so it lasts no longer than that entry.
ObFieldRef describe(ObLineView line, DeclaredField found)
{
    const ObClass owner = line[found.depth];
    ObField& field = owner.desc->fields[found.index];
    return {
        .number = field_count(line.subspan(found.depth + 1)) + field.position,
        .type = field.initial.type,
        .type_group = owner.group,
        .is_array = field.initial.is_array(),
        .owner = owner,
        .index = found.index,
        .initial = &field.initial,
    };
}

bool agrees(
    ObContext& context, ObGroup* group, const OtValue& shadow, ObGroup* inherited_group, const OtValue& inherited)
{
    // Only these two flags have to match; storage, access and other marks may differ between a
    // shadow and its field.
    constexpr std::uint16_t must_agree = value_quiet | value_array;
    if ((shadow.flags & must_agree) != (inherited.flags & must_agree))
        return false;
    // A group-scoped type word has meaning only within its own group, so equal words prove nothing
    // and both sides are resolved to classes. Other words can be compared directly.
    if (type_scope(shadow.type) != ObTypeScope::Group)
        return shadow.type == inherited.type;
    const ObClass type = ob_resolve_class(context, group, shadow.type);
    return type == ob_resolve_class(context, inherited_group, inherited.type);
}

// Closes the gaps left by removed fields: if position 1 of 0, 1, 2 goes, the last becomes 1.
// Shadows keep not_found and are not counted. Numbers in descendants shift as well, so the cached
// answers must go.
void renumber_fields(ObContext& context, const ObGroup& group, ObTypeDesc& desc)
{
    desc.added_field_count = 0;
    for (auto& field : desc.fields) {
        if (field.in_use && field.value.position != not_found)
            field.value.position = desc.added_field_count++;
    }
    ob_forget_members(context, group.index);
}

// Types the field as the nearest descendant of its class that a generation below its owner declares.
void ob_promote_class(ObContext& context, ObLineView heirs, ObFieldRef& field)
{
    const ObClass declared = {field.type_group, OB_GET_CLASS_DESC(context, *field.type_group, field.type)};
    if (!declared || is_system_type(field.type))
        return;
    // The heirs run from the nearest generation upwards and the first match wins. A class that
    // merely shares the name is passed over unless it descends from the declared type.
    for (const ObClass& heir : heirs) {
        const ObTypeWord word = OB_TYPE_REFERENCE(context, heir.group, declared.name());
        const ObClass namesake{heir.group, OB_GET_CLASS_DESC(context, *heir.group, word)};
        if (ob_descends_from(context, namesake, declared)) {
            field.type = word;
            field.type_group = heir.group;
            return;
        }
    }
}

// Without a calling group no access check is wanted. A caller also counts as the class itself when
// its primary class is the one searched, which lets nested classes reach their owner's fields.
ObRelation relation_of(ObContext& context, ObClass searched, ObGroup* calling_group, ObTypeWord calling_type)
{
    if (!calling_group)
        return ObRelation::Unchecked;
    const ObClass caller = ob_resolve_class(context, calling_group, calling_type);
    const bool is_itself = searched == caller || searched == ob_primary_class(context, caller);
    return is_itself ? ObRelation::Itself : ObRelation::Stranger;
}

} // namespace

// Every refusal comes before the table is touched, so a failed declaration leaves the class as it
// was. An empty result means a missing class or a clash with an inherited field; a name the class
// already has answers not_found together with whether the existing field is quiet.
ObFieldDeclResult OB_TYPE_FIELD_DECL(ObContext& context, ObGroup& group, ObTypeWord type, std::string_view name,
    std::uint16_t flags, ObTypeWord field_type, const ObArrayDef* array)
{
    const ObTraceScope trace(*context.trace, trace_model, "ob_type_field_decl");
    ObTypeDesc* desc = OB_GET_CLASS_DESC(context, group, type);
    if (!desc)
        return {};
    if (const int existing = desc->fields.reference(name); existing != not_found)
        return {not_found, (desc->fields[existing].initial.flags & value_quiet) != 0};

    ObField field{OtValue(flags, field_type), not_found};
    if (array) {
        field.initial = OtValue::of_array(ObArrayDesc(*array, flags, field_type));
        field.initial.flags = flags | value_array;
        // Set last, because assigning the flags just before would overwrite the storage they
        // carry.
        field.initial.set_storage(storage_instance);
    }
    // The line starts at the ancestor, so depth 0 here is the parent and not the class being
    // declared.
    const ObLine ancestors = ob_ancestry(context, &group, desc->ancestor).classes;
    if (const DeclaredField inherited = find_declared(context, ancestors, name); inherited.index != not_found) {
        const ObClass owner = ancestors[inherited.depth];
        if (!agrees(context, &group, field.initial, owner.group, owner.desc->fields[inherited.index].initial))
            return {};
        // A shadow keeps position not_found and is marked as an alias; the field count stays as it
        // is, and the field goes on using the ancestor's slot.
        field.initial.flags = static_cast<std::uint16_t>((field.initial.flags & ~value_pass_mark) | pass_alias);
    } else {
        field.position = desc->added_field_count++;
    }
    const int index = desc->fields.dup_declare(name);
    desc->fields[index] = std::move(field);
    ob_forget_members(context, group.index);
    return {index, false};
}

void ob_type_field_add(ObContext& context, ObGroup& group, ObTypeWord type, std::string_view name, ObTypeWord nested)
{
    OB_TYPE_FIELD_DECL(context, group, type, name, std::uint16_t{storage_instance} | value_unprepared, nested);
}

void ob_type_field_delete(ObContext& context, ObGroup& group, ObTypeWord type, std::string_view name)
{
    if (ObTypeDesc* desc = OB_GET_CLASS_DESC(context, group, type)) {
        desc->fields.remove(desc->fields.reference(name));
        // A removed field would otherwise leave a hole in the numbering, which listings and
        // descendants count on being dense.
        renumber_fields(context, group, *desc);
    }
}

void OB_TYPE_FIELD_CLEAR_INSTVARS(ObContext& context, ObGroup& group, ObTypeWord type)
{
    ObTypeDesc* desc = OB_GET_CLASS_DESC(context, group, type);
    if (!desc)
        return;
    for (const auto& field : desc->fields) {
        if (field.value.initial.flags & value_quiet)
            desc->fields.remove(field.index);
    }
    // Done once after the loop, since positions only have to be right when all removals are
    // finished.
    renumber_fields(context, group, *desc);
}

// The index is the place in the class's own table, not the field number, and inherited fields are
// not reached. Null when the class or the index is unknown.
OtValue* OB_GET_FIELD_INIT_VALUE(ObContext& context, ObGroup& group, ObTypeWord type, int index)
{
    const ObClass owner = ob_resolve_class(context, &group, type);
    ObField* field = owner ? owner.desc->fields.find(index) : nullptr;
    return field ? &field->initial : nullptr;
}

void OB_SET_FIELD_INIT_VALUE(ObContext& context, ObGroup& group, ObTypeWord type, int index, std::int32_t datum)
{
    if (OtValue* initial = OB_GET_FIELD_INIT_VALUE(context, group, type, index))
        initial->put(datum);
    ob_forget_members(context, group.index);
}

// Moves what the initial values need into the group's constants. A missing class counts as
// success, as there is nothing to convert. Running out of room does not stop the loop; it shows in
// the result, as does a table with too many entries to store.
bool OB_CONVERT_FIELDS_TO_CONST(ObContext& context, ObGroup& group, ObTypeWord type)
{
    const ObTypeDesc* desc = OB_GET_CLASS_DESC(context, group, type);
    if (!desc)
        return true;
    ObValueEncoder encoder(group.constants, true);
    for (const auto& field : desc->fields) {
        if (field.in_use)
            encoder.encode(field.value.initial);
    }
    ob_forget_members(context, group.index);
    return encoder.fits() && desc->fields.size() <= max_stored_entries;
}

// Finds only a name that the class itself holds, be it a field or a shadow. Type, owner and
// initial value come from the class's own entry, the number from the real declaration.
std::optional<ObFieldRef> OB_TYPE_FIELD_SEARCH(
    ObContext& context, ObGroup* group, ObTypeWord type, std::string_view name)
{
    const ObLine line = ob_ancestry(context, group, type).classes;
    const int own_index = line.empty() ? not_found : line.front().desc->fields.reference(name);
    const DeclaredField declared = find_declared(context, line, name);
    if (own_index == not_found || declared.index == not_found)
        return std::nullopt;
    ObFieldRef field = describe(line, {0, own_index});
    // A shadow's own position is not_found, so the number worked out for it above is meaningless
    // and is replaced. A shadow of field 5 thus answers 5.
    field.number = describe(line, declared).number;
    return field;
}

// Unlike OB_TYPE_FIELD_SEARCH, this finds inherited fields and describes the declaration itself,
// so the initial value of a shadow is not seen here.
std::optional<ObFieldRef> OB_TYPE_FIELD_REF(ObContext& context, ObGroup* group, ObTypeWord type, std::string_view name,
    ObGroup* calling_group, ObTypeWord calling_type)
{
    const ObTraceScope trace(*context.trace, trace_model, "ob_type_field_ref");
    const ObLine line = ob_ancestry(context, group, type).classes;
    const DeclaredField declared = find_declared(context, line, name);
    if (declared.index == not_found)
        return std::nullopt;
    ObFieldRef field = describe(line, declared);
    // Access sits in the top two bits of the 16-bit flags, so 0x8000 gives 2. The declaration's
    // flags decide, not those of a shadow.
    const auto access = static_cast<ObAccess>(field.initial->flags >> access_shift);
    const ObRelation relation = relation_of(context, line.front(), calling_group, calling_type);
    if (!ob_func_access_allowed(access, relation, static_cast<int>(declared.depth)))
        return std::nullopt;
    // Only the generations below the owner are offered; for a field of the class itself the list
    // is empty and the type stays as declared.
    ob_promote_class(context, line.first(declared.depth), field);
    return field;
}

// Every field of a line by its number, built from the root down, so that the number under a name is always
// that of its nearest declaration above the generation at hand; a long line of shadows stays linear. The numbers
// by name are shared with the listing above until a generation declares a field of its own, so a line of shadows
// keeps one map, not one a generation.
struct ObFieldListing {
    using Numbers = std::unordered_map<std::string_view, std::size_t>;
    std::vector<ObFieldInfo> fields;
    // Maps a name to its index in fields, which is also its number. The keys are views of names
    // held in the class tables, so a listing must not outlive a change to them.
    std::shared_ptr<const Numbers> declared_numbers = std::make_shared<const Numbers>();
    int numbered_above = 0;
};

namespace {

void add_generation(ObContext& context, ObFieldListing& listing, ObClass generation)
{
    const ObNamedTable<ObField>& own = generation.desc->fields;
    for (const auto& field : own) {
        const OtValue& value = field.value.initial;
        if (field.value.position != not_found) {
            // Adding in table order puts a field at the index equal to its number, provided
            // positions rise along the table, as renumber_fields leaves them. Until a descendant
            // overrides it, the initial value is the declared one.
            listing.fields.push_back({field.name, &value, generation, &value, generation});
            continue;
        }
        // A shadow whose field an ancestor has since dropped or retyped has no effect.
        const auto declared = listing.declared_numbers->find(field.name);
        if (!field.in_use || declared == listing.declared_numbers->end())
            continue;
        ObFieldInfo& shadowed = listing.fields[declared->second];
        // Compared with the declaration, not with an override from a generation between. As
        // generations are added from the root down, the last shadow to agree, the nearest one,
        // supplies the value.
        if (agrees(context, generation.group, value, shadowed.owner.group, *shadowed.declared)) {
            shadowed.initial = &value;
            shadowed.initial_owner = generation;
        }
    }
    // A name counts as declared here when its first field here is numbered, as for find_declared.
    std::shared_ptr<ObFieldListing::Numbers> numbers;
    // A separate pass, so that the shadows above were looked up among the ancestors' names alone.
    for (const auto& field : own) {
        if (field.value.position == not_found || own.reference(field.name) != field.index)
            continue;
        if (!numbers)
            numbers = std::make_shared<ObFieldListing::Numbers>(*listing.declared_numbers);
        // With 4 fields above, position 1 becomes number 5. A name that is already known moves to
        // the new field, and shadows further down follow it.
        numbers->insert_or_assign(field.name, static_cast<std::size_t>(listing.numbered_above + field.value.position));
    }
    if (numbers)
        listing.declared_numbers = std::move(numbers);
    // Raised last, as the numbers just stored count from the old value.
    listing.numbered_above += generation.desc->added_field_count;
}

// Kept with the lines passed, each made from the listing of the line above it.
std::shared_ptr<const ObFieldListing> listing_of(ObContext& context, const ObLine& line)
{
    std::vector<std::pair<std::size_t, std::shared_ptr<ObLineSummary>>> passed;
    std::shared_ptr<const ObFieldListing> below = std::make_shared<ObFieldListing>();
    // Climbs until a generation has its listing cached, so usually just the few below it need
    // work. Without any, the build starts from an empty listing at the root.
    for (std::size_t settled = 0; settled < line.size(); ++settled) {
        std::shared_ptr<ObLineSummary> summary = ob_line_summary(context, line, settled);
        if (summary && summary->fields) {
            below = summary->fields;
            break;
        }
        passed.emplace_back(settled, std::move(summary));
    }
    for (const auto& [depth, summary] : passed | std::views::reverse) {
        // Works on a copy, because the listing above is shared with other descendants and must not
        // change.
        auto listing = std::make_shared<ObFieldListing>(*below);
        add_generation(context, *listing, line[depth]);
        // A generation without a summary still gets its listing built, but it is not kept for the
        // next call.
        if (summary)
            summary->fields = listing;
        below = std::move(listing);
    }
    return below;
}

} // namespace

// The fields as first declared, with overrides from descendants undone. An incomplete ancestry
// answers nothing, since the counts of the absent generations would be lacking from every number.
std::optional<std::vector<ObFieldInfo>> ob_declared_field_info(ObContext& context, ObGroup* group, ObTypeWord type)
{
    const ObAncestry ancestry = ob_ancestry(context, group, type);
    if (!ancestry.complete)
        return std::nullopt;
    // A copy of the cached listing, so the resets below do not reach other callers.
    std::vector<ObFieldInfo> fields = listing_of(context, ancestry.classes)->fields;
    for (ObFieldInfo& field : fields) {
        field.initial = field.declared;
        field.initial_owner = field.owner;
    }
    return fields;
}

// Gives each field the initial value that holds for this class, overrides included. Entry n of the
// result is field number n.
std::optional<std::vector<ObFieldInfo>> OB_GET_TYPE_FIELD_INFO(ObContext& context, ObGroup* group, ObTypeWord type)
{
    const ObAncestry ancestry = ob_ancestry(context, group, type);
    if (!ancestry.complete)
        return std::nullopt;
    return listing_of(context, ancestry.classes)->fields;
}

} // namespace kv
