/*
 * Finds the cursors or procedures that a script can name, and looks up the compiled declaration of
 * one of them. Both lookups start from the scope's variable group and give an empty answer, not an
 * error, when the group, the object context or the compiler is absent. The object context and
 * compiler set in the scope itself win over those of its painter context.
 */
#include "painters/sql/dialogs/declared_statements.h"

#include "compiler/compiler.h"
#include "frame/context.h"
#include "frame/services.h"
#include "objmgr/classes.h"
#include "objmgr/global_search.h"
#include "objmgr/group_table.h"
#include "objmgr/value_queries.h"

#include <algorithm>

namespace kv {

namespace {

// The order matters: pdv_declared_names takes entry 1 for type_dbproc and entry 0 for any other
// type.
constexpr std::string_view declared_type_names[] = {"cursor", "dbproc"};

std::string without_mark(std::string_view name)
{
    return std::string(name.starts_with(hidden_name_mark) ? name.substr(1) : name);
}

} // namespace

ObContext* pdv_objects(const PdvDialogScope& scope)
{
    if (scope.objects)
        return scope.objects;
    return scope.context ? scope.context->ob_context.get() : nullptr;
}

CmContext* pdv_compiler(const PdvDialogScope& scope)
{
    if (scope.compiler)
        return scope.compiler;
    return scope.context ? scope.context->compiler.get() : nullptr;
}

std::vector<std::string> pdv_declared_names(const PdvDialogScope& scope, ObBasicType type)
{
    ObContext* objects = pdv_objects(scope);
    std::vector<std::string> names;
    if (!objects || scope.variable_group == no_group)
        return names;
    // Keeps the first of equal names, compared without the mark, so an instance variable hides a
    // shared or global one of the same name. A name that is nothing but the mark is left out.
    const auto add = [&](std::string_view name) {
        std::string shown = without_mark(name);
        if (!shown.empty() && std::ranges::find(names, shown) == names.end())
            names.push_back(std::move(shown));
    };
    const std::string_view declared_type = declared_type_names[type == type_dbproc ? 1 : 0];
    const std::string object = OB_GET_GROUP_NAME(*objects, scope.variable_group);
    const ObClassId own = object.empty() ? ObClassId{} : OB_CLASS_REFERENCE(*objects, scope.variable_group, object);
    if (!own.is_none()) {
        for (const ObVarInfo& field : OB_GET_INSTANCE_FIELD_INFO(*objects, own)) {
            // Instance fields are picked by the name of their declared type, whereas the shared
            // and global queries below filter by the basic type.
            if (without_mark(field.type_name) == declared_type)
                add(field.name);
        }
    }
    for (const ObVarInfo& shared : OB_GET_SHARED_VARS_OF_CLASS(*objects, scope.variable_group, true, false, type))
        add(shared.name);
    for (const std::string& global : OB_GET_GLOBAL_VARS_OF_CLASS(*objects, type))
        add(global);
    return names;
}

std::optional<PdvDeclaration> pdv_describe_declared(const PdvDialogScope& scope, std::string_view name)
{
    CmContext* compiler = pdv_compiler(scope);
    if (!compiler || scope.variable_group == no_group)
        return std::nullopt;
    const std::optional<CmDeclaredStatement> described = CM_DESCRIBE_STATEMENT(*compiler, scope.variable_group, name);
    // An empty text counts as no declaration, so callers can rely on a returned declaration having
    // text.
    if (!described || described->text.empty())
        return std::nullopt;
    return PdvDeclaration{described->text, described->column_count};
}

int pdv_fetch_columns(const PdvDialogScope& scope)
{
    constexpr int offered = 25;
    const int columns =
        scope.context ? SYS_PROFILE_GET_INT(scope.context, "database", "FetchColumns", offered) : offered;
    // A profile entry of 0 gives 25 as well, the same as a missing entry or a scope without a
    // context.
    return columns == 0 ? offered : columns;
}

} // namespace kv
