// The actions for type names, array bounds, variables and fields, and for the sections that hold them.
#include "compiler/declarations.h"

#include "compiler/names.h"
#include "compiler/script_grammar.h"
#include "objmgr/array.h"
#include "objmgr/fields.h"
#include "objmgr/routines.h"
#include "objmgr/source_slots.h"
#include "platform/kernel/text.h"

#include <set>

namespace kv {

namespace {

constexpr std::uint32_t max_declared_places = 18;
// Every variable of such a type is filled when it is first used, which an initial value can cause.
constexpr std::uint32_t max_fixed_blob_length = 256 << 20;
constexpr int max_explicit_bound = 32767;

// no_type for an unknown name; nothing after a message.
std::optional<ObTypeWord> find_declared_type(CmContext& cm, const std::string& qualifier, const std::string& name)
{
    if (qualifier.empty()) {
        if (const std::optional<ObBasicType> basic = OT_TYPE_SRCH(name)) {
            const bool only_in_prototypes = *basic == type_vartype || *basic == type_basictype;
            const bool refused =
                name.front() == internal_name_mark || (only_in_prototypes && !cm.routine.in_prototype_head);
            return refused ? no_type : ObTypeWord{*basic};
        }
    }
    std::optional<ObTypeWord> type = cm_find_type(cm, cm.declaration.type.name);
    if (type == no_type && !qualifier.empty())
        type = OB_DECL_INDIRECT_SEC_CLASS(cm.ob(), *cm.group, qualifier, name);
    // Objects may name each other in their functions, so one of them is yet to be compiled.
    if (type == no_type && cm.section == CmSection::ForwardPrototypes && cm.declarations_only())
        return type_void;
    return type;
}

bool is_fixed_blob(const CmDeclaredType& type)
{
    return type.type == type_blob && type.low_flags == value_fixed_blob;
}

CmDeclaredType element_type(CmContext& cm)
{
    CmDeclaredType type = cm.declaration.type;
    if (is_fixed_blob(type)) {
        CM_COMPILER_ERROR(cm, CmMessage::FixedBlobArray);
        type.low_flags = 0;
    }
    return type;
}

std::uint16_t flags_of(CmContext& cm, const CmDeclaredType& type, const ObArrayDef* array)
{
    return static_cast<std::uint16_t>(cm_variable_flags(cm, type.type, type.low_flags) | (array ? value_array : 0));
}

// A structure holds the structures of its fields, which are copied, compared and passed with it; an unbounded array
// of them holds none until elements are added.
bool holds_by_value(std::uint16_t flags, ObTypeWord type, const ObArrayDef* array)
{
    return is_class_type(type) && (flags & value_low_flags) == value_structure
        && (!array || array->kind != ObArrayKind::Unbounded);
}

// The names of the structures that lead from `held` back to `holder`, `held` first; empty when none do.
std::vector<std::string> way_back(
    CmContext& cm, const ObClass& held, std::string_view holder, std::set<const ObTypeDesc*>& seen)
{
    if (!held || !seen.insert(held.desc).second)
        return {};
    if (equals_ignoring_case(held.name(), holder))
        return {held.name()};
    const auto fields = OB_GET_TYPE_FIELD_INFO(cm.ob(), held.group, held.type());
    for (const ObFieldInfo& field : fields.value_or(std::vector<ObFieldInfo>())) {
        const OtValue& declared = *field.declared;
        const ObArrayDesc* array = (declared.flags & value_array) ? declared.array() : nullptr;
        if (!holds_by_value(declared.flags, declared.type, array ? &array->def() : nullptr))
            continue;
        std::vector<std::string> way =
            way_back(cm, ob_resolve_class(cm.ob(), field.owner.group, declared.type), holder, seen);
        if (!way.empty()) {
            way.insert(way.begin(), held.name());
            return way;
        }
    }
    return {};
}

// A structure that held itself could never be made whole.
bool holds_itself(CmContext& cm, const CmDeclaredType& type, const ObArrayDef* array)
{
    if (!holds_by_value(type.low_flags, type.type, array))
        return false;
    std::set<const ObTypeDesc*> seen;
    const std::vector<std::string> way =
        way_back(cm, ob_resolve_class(cm.ob(), cm.group, type.type), cm.definition.name, seen);
    if (way.empty())
        return false;
    std::string text = cm.definition.name;
    for (const std::string& name : way)
        text += " holds " + name;
    return CM_COMPILER_ERROR(cm, CmMessage::IllegalType, {type.name + " (" + text + ")"}), true;
}

bool is_declared(CmContext& cm, const std::string& name)
{
    const ObVarTable& table = cm.ob().open_routine ? cm.ob().open_routine->locals : cm.group->variables;
    return table.reference(name) != not_found;
}

bool declare_external(CmContext& cm, const std::string& name, std::uint16_t flags, ObTypeWord type)
{
    if (is_declared(cm, name))
        return CM_COMPILER_ERROR(cm, CmMessage::DuplicateVariable, {name});
    cm.declaration.last_declared = cm_declare_global_alias(cm, name, {not_found, type, flags});
    return cm.declaration.last_declared != not_found || CM_COMPILER_ERROR(cm, CmMessage::ScriptTooLarge);
}

// A section's text belongs to a pseudo-type, which becomes the class being compiled.
bool begin_group_section(CmContext& cm, CmSection section, std::string_view holder, ObTypeKind kind)
{
    cm.section = section;
    cm.type_index = OB_TYPE_DECLARE(cm.ob(), *cm.group, holder, ObTypeScope::Group, kind);
    return cm.type_index != no_type || CM_COMPILER_ERROR(cm, CmMessage::ScriptTooLarge);
}

// Reads the head of a later block, which is compiled, and reports its errors, in its turn.
class HeadReader final : public CmLexerClient {
public:
    void lexical_error(CmMessage, std::string) override {}
    bool is_type_name(std::string_view) const override { return false; }
};

// Object source holds its variables blocks after the forward block, before the object's types. One that
// stands among the types would be taken for the type of the script or section after it, which would then
// fail, or be lost, in its place: the block itself is out of place. Before a type, before a script that
// names its type, or at the end, it harms none; a structure within the object, which takes no blocks, does
// not count as a type here.
bool stands_among_types(const CmContext& cm)
{
    for (const ObSourceBlock& later : cm.blocks_after) {
        switch (later.kind) {
        case CmBlockKind::Variables:
        case CmBlockKind::DeclarationLine:
            continue;
        case CmBlockKind::Type:
            if (ob_ancestor_named_in(later.text) == "structure")
                continue;
            return false;
        case CmBlockKind::Forward:
            return false;
        case CmBlockKind::Event:
            return cm_type_named_by_event(later.text).empty();
        default:
            return true;
        }
    }
    return false;
}

// A script replaces the section's variables. Object source starts from an empty group, and what its
// earlier blocks declared, such as the application's standard globals, must stay.
bool begin_variables(CmContext& cm, CmSection section, std::string_view holder, ObVarBlock replaced)
{
    if (!cm.block)
        OB_CLEAR_SHARED_VARS(cm.ob(), *cm.group, replaced);
    if (!begin_group_section(cm, section, holder, ObTypeKind::VariablesBlock))
        return false;
    return !(cm.block && stands_among_types(cm)) || CM_COMPILER_ERROR(cm, CmMessage::SyntaxError);
}

} // namespace

std::string cm_type_named_by_event(std::string_view script)
{
    HeadReader reader;
    CmLexer lexer(script, {}, reader, {});
    const auto token = [&] { return static_cast<CmToken>(lexer.next_token()); };
    if (token() != CmToken::ON_EVT || token() != CmToken::IDENTIFIER)
        return {};
    std::string name = lexer.take<std::string>();
    return token() == CmToken::DOT ? name : std::string();
}

bool cm_type_lib_qualified(CmContext& cm)
{
    cm.declaration.library_qualifier = cm.take_name();
    return true;
}

bool cm_type_name(CmContext& cm)
{
    const std::string qualifier = std::exchange(cm.declaration.library_qualifier, {});
    const std::string name = cm.take_name();
    CmDeclaredType& declared = cm.declaration.type;
    declared = {qualifier.empty() ? name : qualifier + '`' + name};
    const std::optional<ObTypeWord> type = find_declared_type(cm, qualifier, name);
    if (!type)
        return false;
    if (*type == no_type)
        return CM_COMPILER_ERROR(cm, CmMessage::IllegalType, {declared.name});
    declared.type = *type;
    declared.low_flags = cm_low_flags(cm, *type);
    return true;
}

bool cm_decimal_precision(CmContext& cm)
{
    const auto number = cm.lexer.take<std::uint32_t>();
    CmDeclaredType& declared = cm.declaration.type;
    const bool is_blob = declared.type == type_blob;
    if (!is_blob && declared.type != type_decimal)
        return CM_COMPILER_ERROR(cm, CmMessage::MeaninglessPrecision, {std::to_string(number), declared.name});
    if (number > (is_blob ? max_fixed_blob_length : max_declared_places))
        return CM_COMPILER_ERROR(cm, CmMessage::PrecisionOutOfRange, {std::to_string(number)});
    declared.low_flags = static_cast<std::uint16_t>(is_blob ? std::uint32_t{value_fixed_blob} : number);
    declared.blob_length = is_blob ? number : 0;
    return true;
}

bool cm_decl_int_const(CmContext& cm)
{
    cm.declaration.integer = cm.lexer.take<std::uint32_t>();
    return true;
}

bool cm_decl_negative_int_const(CmContext& cm)
{
    cm.declaration.integer = -std::int64_t{cm.lexer.take<std::uint32_t>()};
    return true;
}

bool cm_array_dims_begin(CmContext& cm)
{
    cm.declaration.dimensions.clear();
    return true;
}

bool cm_lower_subscript(CmContext& cm)
{
    cm.declaration.lower_bound = cm.declaration.integer;
    return true;
}

bool cm_upper_subscript(CmContext& cm)
{
    const std::optional<std::int64_t> written_lower = std::exchange(cm.declaration.lower_bound, std::nullopt);
    const std::int64_t lower = written_lower.value_or(1);
    const std::int64_t upper = cm.declaration.integer;
    if (upper < lower)
        return CM_COMPILER_ERROR(cm, CmMessage::IllegalArrayDeclaration);

    std::int64_t elements = upper - lower + 1;
    for (const ObArrayBounds& earlier : cm.declaration.dimensions)
        elements *= earlier.extent();
    if (elements > max_array_subscript
        || (written_lower && (upper > max_explicit_bound || lower < -max_explicit_bound)))
        return CM_COMPILER_ERROR(cm, CmMessage::BoundOutOfRange);
    cm.declaration.dimensions.push_back({static_cast<int>(lower), static_cast<int>(upper)});
    return true;
}

ObArrayDef cm_arraydef(CmContext& cm)
{
    std::vector<ObArrayBounds> bounds = std::exchange(cm.declaration.dimensions, {});
    if (bounds.empty())
        return ObArrayDef::unbounded();
    if (bounds.size() == 1 && bounds.front().lower == 1)
        return ObArrayDef::fixed(bounds.front().upper);
    return ObArrayDef::bounded(std::move(bounds));
}

bool cm_declare_with_flags(
    CmContext& cm, const std::string& name, std::uint16_t flags, ObTypeWord type, const ObArrayDef* array)
{
    if (is_declared(cm, name))
        return CM_COMPILER_ERROR(cm, CmMessage::DuplicateVariable, {name});
    cm.declaration.last_declared = array ? OB_LOCAL_ARRAY_DECLARE(cm.ob(), *cm.group, name, flags, type, *array)
                                         : OB_LOCAL_VAR_DECLARE(cm.ob(), *cm.group, name, flags, type);
    return cm.declaration.last_declared != not_found || CM_COMPILER_ERROR(cm, CmMessage::ScriptTooLarge);
}

bool cm_decl_variable(CmContext& cm, const std::string& name, const CmDeclaredType& type, const ObArrayDef* array)
{
    const bool is_global = std::exchange(cm.declaration.is_global, false) || cm.section == CmSection::GlobalVariables;
    std::uint16_t flags = flags_of(cm, type, array);
    if (std::exchange(cm.declaration.is_external, false))
        return declare_external(cm, name, flags, type.type);
    if (is_global && cm.ob().open_routine)
        return CM_COMPILER_ERROR(cm, CmMessage::MisplacedGlobal);
    if (!is_global && !cm.ob().open_routine)
        flags |= value_quiet;
    if (!cm_declare_with_flags(cm, name, flags, type.type, array))
        return false;

    const int number = cm.declaration.last_declared;
    if (is_global && cm.gen_code)
        OB_ADD_GLBSYM_VAR(cm.ob(), *cm.group, name, ObSymbolScope::Declaration, type.type, number);
    if (is_fixed_blob(type))
        OB_LOCAL_SET_VAR(cm.ob(), *cm.group, number, static_cast<std::int32_t>(type.blob_length));
    return true;
}

bool cm_variable_name(CmContext& cm)
{
    return cm_decl_variable(cm, cm.take_name(), cm.declaration.type);
}

bool cm_variable_array(CmContext& cm)
{
    const ObArrayDef array = cm_arraydef(cm);
    return cm_decl_variable(cm, cm.expression.kept_name, element_type(cm), &array);
}

bool cm_type_as_variable(CmContext& cm)
{
    return CM_COMPILER_ERROR(cm, CmMessage::TypeAsVariable);
}

bool cm_decl_global_word(CmContext& cm)
{
    cm.declaration.is_global = true;
    return true;
}

bool cm_decl_external_word(CmContext& cm)
{
    cm.declaration.is_external = true;
    return true;
}

// READONLY may stand before a variable or a field, where it is only a note to the reader.
bool cm_decl_readonly_word(CmContext&)
{
    return true;
}

bool cm_decl_name(CmContext& cm)
{
    cm.declaration.name = cm.take_name();
    return true;
}

bool cm_declare_instvar(CmContext& cm, const std::string& name, const CmDeclaredType& type, const ObArrayDef* array)
{
    if (holds_itself(cm, type, array))
        return false;
    constexpr int access_shift = 14;
    const auto flags = static_cast<std::uint16_t>(flags_of(cm, type, array)
        | static_cast<int>(cm.access) << access_shift | (cm.in_type_block() ? value_quiet : 0));
    const ObFieldDeclResult field =
        OB_TYPE_FIELD_DECL(cm.ob(), *cm.group, cm.definition.type, name, flags, type.type, array);
    cm.declaration.last_declared = field.index;
    if (field.index == not_found) {
        const CmMessage in_section =
            field.clashes_with_instvar ? CmMessage::DuplicateInstanceVariable : CmMessage::InstanceVariableIsAttribute;
        return CM_COMPILER_ERROR(cm, cm.in_type_block() ? in_section : CmMessage::DuplicateAttribute, {name});
    }
    if (is_fixed_blob(type))
        OB_SET_FIELD_INIT_VALUE(
            cm.ob(), *cm.group, cm.definition.type, field.index, static_cast<std::int32_t>(type.blob_length));
    return true;
}

bool cm_instvar_name(CmContext& cm)
{
    return cm_declare_instvar(cm, cm.declaration.name, cm.declaration.type);
}

bool cm_instvar_array(CmContext& cm)
{
    const ObArrayDef array = cm_arraydef(cm);
    return cm_declare_instvar(cm, cm.declaration.name, element_type(cm), &array);
}

bool cm_forward_begin(CmContext& cm)
{
    return begin_group_section(cm, CmSection::Forward, "_initsrc", ObTypeKind::ForwardBlock);
}

bool cm_forward_end(CmContext& cm)
{
    cm.section = CmSection::None;
    return true;
}

bool cm_global_variables_begin(CmContext& cm)
{
    return begin_variables(cm, CmSection::GlobalVariables, "_globsrc", ObVarBlock::Global);
}

bool cm_shared_variables_begin(CmContext& cm)
{
    return begin_variables(cm, CmSection::SharedVariables, "_sharsrc", ObVarBlock::Shared);
}

// This also ends the VARIABLES section with which a routine may begin.
bool cm_variables_end(CmContext& cm)
{
    const bool fits = cm.ob().open_routine || !cm.gen_code || OB_CONVERT_VARS_TO_CONST(cm.ob(), *cm.group)
        || CM_COMPILER_ERROR(cm, CmMessage::ScriptTooLarge);
    cm.section = CmSection::None;
    return fits;
}

} // namespace kv
