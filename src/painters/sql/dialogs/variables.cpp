// The names that the expression pickers offer beside the columns: the painter's retrieval arguments, or the
// variables of the script that the SQL is pasted into. Each simple name is listed once.
#include "frame/context.h"
#include "frame/services.h"
#include "objmgr/classes.h"
#include "objmgr/global_search.h"
#include "objmgr/group_table.h"
#include "objmgr/types.h"
#include "objmgr/value_queries.h"
#include "painters/sql/dialogs/declared_statements.h"
#include "platform/user/message_box.h"

#include <set>

namespace kv {

namespace {

constexpr std::string_view arguments_heading = "Retrieval Arguments:";
constexpr std::string_view variables_heading = "Program Variables:";
constexpr std::string_view clear_question = "About to clear current statement, are you sure?";

// The list sits behind two levels that can each be empty. Callers dereference both only after this
// has returned true.
bool has_arguments(const PdvDialogScope& scope)
{
    return scope.arguments && *scope.arguments && !(*scope.arguments)->empty();
}

// Gathers names in the order they are added. The set only answers whether a name was seen before,
// so the first occurrence fixes the place in the list.
class VariableCollector {
public:
    VariableCollector(ObContext& objects, ObGroupIndex group)
        : objects_(objects)
        , group_(group)
    {
    }

    std::vector<std::string> names;

    void add(std::string name)
    {
        // The insertion copies the name into the set, which leaves the original free to be moved
        // into the list.
        if (!name.starts_with(hidden_name_mark) && seen_.insert(name).second)
            names.push_back(std::move(name));
    }

    // A variable of a class type gives each of the class's fields.
    void add_variable(const ObVarInfo& variable, bool class_fields)
    {
        const ObClassId type =
            variable.type_name.empty() ? ObClassId{} : OB_CLASS_REFERENCE(objects_, group_, variable.type_name);
        if (type.is_none()) {
            // A type that resolves to no class is taken as simple, and the variable is offered by
            // itself, as ":total", unless the type is a system class.
            if (!OB_IS_A_SYSTEM_CLASS(objects_, variable.type_name))
                add(":" + variable.name);
            return;
        }
        // Without class_fields, a variable of a class type is left out altogether rather than
        // listed by its bare name.
        if (!class_fields)
            return;
        // A variable "order" whose class has the field "id" gives ":order.id".
        for (const ObVarInfo& field : OB_GET_CLASS_FIELD_INFO(objects_, type))
            add(":" + variable.name + "." + field.name);
    }

    // Treats the group's name as the name of its own class and adds that class's fields; a group
    // without a name or such a class adds nothing.
    void add_instance_fields()
    {
        const std::string object = OB_GET_GROUP_NAME(objects_, group_);
        const ObClassId own = object.empty() ? ObClassId{} : OB_CLASS_REFERENCE(objects_, group_, object);
        if (own.is_none())
            return;
        // True for "w0" to "w9", but not for "w10" or "w_main". Such an object offers no simple
        // fields of its own, though its fields of a class type still give their subfields.
        const bool numbered_window = object.size() == 2 && object[0] == 'w' && object[1] >= '0' && object[1] <= '9';
        for (const ObVarInfo& field : OB_GET_CLASS_FIELD_INFO(objects_, own)) {
            const ObClassId type =
                field.type_name.empty() ? ObClassId{} : OB_CLASS_REFERENCE(objects_, group_, field.type_name);
            if (type.is_none()) {
                if (!numbered_window)
                    add(":" + object + "." + field.name);
            } else if (field.type_name != "menuid") {
                // Goes one level down and starts from the field's name, without the object:
                // ":field.subfield", whereas a simple field gives ":object.field".
                for (const ObVarInfo& subfield : OB_GET_CLASS_FIELD_INFO(objects_, type))
                    add(":" + field.name + "." + subfield.name);
            }
        }
    }

private:
    ObContext& objects_;
    ObGroupIndex group_;
    std::set<std::string> seen_;
};

} // namespace

// Arguments are always shown when there are some. Otherwise both modes must allow variables: the
// dialog's mode must not be one that is painted alone, and caller_mode must be neither CreateView
// nor NoStatement.
bool pdv_shows_variables(const PdvDialogScope& scope)
{
    if (has_arguments(scope))
        return true;
    const auto painted_alone = [](PdvCallerMode mode) {
        return mode == PdvCallerMode::Select || mode == PdvCallerMode::CreateView || mode == PdvCallerMode::Query;
    };
    return !painted_alone(scope.mode) && scope.caller_mode != PdvCallerMode::CreateView
        && scope.caller_mode != PdvCallerMode::NoStatement;
}

PdvVariableList pdv_variables_list(const PdvDialogScope& scope)
{
    // Arguments replace the script's variables; the two are never mixed in one list.
    if (has_arguments(scope)) {
        PdvVariableList listed{std::string(arguments_heading), {}};
        for (const DbiArgument& argument : **scope.arguments)
            listed.names.push_back(":" + argument.name);
        return listed;
    }
    PdvVariableList listed{std::string(variables_heading), {}};
    ObContext* found = pdv_objects(scope);
    // Without objects or a group, the result is the heading with no names under it.
    if (!found || scope.variable_group == no_group)
        return listed;
    ObContext& objects = *found;
    VariableCollector collector(objects, scope.variable_group);
    // The group's variables come before the application's, so a name found in both keeps its place
    // among the group's.
    for (const ObVarInfo& variable : OB_GET_SHARED_VAR_INFO(objects, scope.variable_group, true, false))
        collector.add_variable(variable, true);
    // The application's variables are added without class fields, so only its simple ones appear.
    if (const ObClass application = OB_GET_APPL_INFO(objects); application.group) {
        for (const ObVarInfo& variable : OB_GET_SHARED_VAR_INFO(objects, application.group->index, false, true))
            collector.add_variable(variable, false);
    }
    collector.add_instance_fields();
    listed.names = std::move(collector.names);
    return listed;
}

// Asks nothing only when a statement exists, has no procedures and no tables, and the syntax text
// is empty too. Without a statement the question is still asked.
bool pdv_confirm_clear(HWND owner, const PdvDialogScope& scope, bool syntax_text_empty)
{
    const PdvStatementGraph* statement = scope.statement;
    if (statement && statement->procedures.empty() && statement->tables.empty() && syntax_text_empty)
        return true;
    return MessageBox(owner, clear_question, scope.caption, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDNO;
}

} // namespace kv
