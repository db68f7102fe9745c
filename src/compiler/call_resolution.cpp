// Call resolution. The first place where a function fits the arguments wins; when none does, the
// failure that says most is reported.
#include "compiler/call_resolution.h"

#include "compiler/names.h"
#include "objmgr/ancestry.h"
#include "objmgr/global_search.h"
#include "objmgr/group_table.h"
#include "objmgr/routines.h"
#include "typedefs/builtins.h"

namespace kv {

namespace {

// Finds the function that a call means and describes it as a CmCall, or reports why there is none.
// A Resolution lives for one call: its stages look in different places, and each search that fails
// merges its error into the shared error_. A stage that finds nothing stays silent, so a later one
// can still succeed, and the message comes at the end from error_. Functions found in a class are
// called by slot, while global and external ones need a routine id in the compiled class, which is
// declared when another class owns the function.
CmMessage message_of(ObFuncError error)
{
    switch (error) {
    case ObFuncError::ArgumentCount:
        return CmMessage::BadArgumentCount;
    case ObFuncError::ArgumentType:
        return CmMessage::BadArguments;
    case ObFuncError::Access:
        return CmMessage::FunctionNotAccessible;
    case ObFuncError::NotAVariable:
        return CmMessage::ReferenceNotVariable;
    case ObFuncError::ReferenceType:
        return CmMessage::ReferenceTypeMismatch;
    case ObFuncError::OutOfDate:
        return CmMessage::ObjectOutOfDate;
    default:
        return CmMessage::UnknownFunction;
    }
}

// The search for one call's function. A stage answers nothing when the function is not there.
class Resolution {
public:
    using Result = std::optional<CmCall>;

    // Keeps a reference to the name and a span over the arguments, so both must outlive the
    // Resolution.
    Resolution(CmContext& cm, const std::string& name, CmArguments arguments)
        : cm_(cm)
        , name_(name)
        , arguments_(arguments)
    {
    }

    // The external functions of the application that scripts are compiled for; an application compiled
    // while another one is current (a copy being made of it) calls its own.
    Result cm_find_external_func()
    {
        const ObClass compiled = cm_.compiled_class();
        const ObClass application =
            ob_system_class_of(cm_.ob(), compiled) == class_application ? compiled : OB_GET_APPL_INFO(cm_.ob());
        const ObFuncRef found = search(application, relation_to(application), arguments_);
        // An application function of another kind is passed over here; a later stage may still
        // reach it as a member of the object or of one around it.
        return found && found.function->kind == ObRoutineKind::External ? by_routine_id(found) : std::nullopt;
    }

    Result cm_find_global_func()
    {
        // A function that calls itself need not be in any library yet.
        const ObClass compiled = cm_.compiled_class();
        if (ob_system_class_of(cm_.ob(), compiled) == class_function) {
            // The owner must be the compiled class itself. A match that belongs to another class,
            // such as an ancestor, does not count as a call to itself.
            if (const ObFuncRef own = search(compiled, ObRelation::Unchecked, arguments_); own && own.owner == compiled)
                return by_routine_id(own);
        }
        const ObGlobalRef global = OB_GLOBAL_FUNC_DECL_SEARCH(cm_.ob(), name_);
        if (!global) {
            // A library search that met an out-of-date group must not pass as "not there", or the
            // call could bind to a different function further on. cm_resolve_call stops when it
            // sees this error.
            if (cm_.ob().search_status == ObIoStatus::OutOfDate)
                error_ = ObFuncError::OutOfDate;
            return std::nullopt;
        }
        const ObClass owner = ob_resolve_class(cm_.ob(), {global.group, global.type});
        const ObFuncRef found = search(owner, ObRelation::Unchecked, arguments_);
        return found ? by_routine_id(found) : std::nullopt;
    }

    Result cm_find_own_func() { return in_class(cm_.compiled_class(), ObRelation::Itself, CmCallKind::This); }

    // The parent wins over the primary class, which is tried only when the parent has no fitting
    // function.
    Result cm_find_parent_func()
    {
        const Result call = in_class(cm_parent_class(cm_), ObRelation::Itself, CmCallKind::Parent);
        return call ? call : in_class(cm_distinct_primary_class(cm_), ObRelation::Itself, CmCallKind::Primary);
    }

    // Looks in the class of the first argument for a function that takes the remaining arguments.
    // For f(w, x) the search is for f with the single argument x. An array cannot be the object,
    // and a variables block never uses this form.
    Result cm_find_object_arg_func()
    {
        const ObClass compiled = cm_.compiled_class();
        const bool in_variables_block = compiled && compiled.desc->kind == ObTypeKind::VariablesBlock;
        if (in_variables_block || arguments_.empty() || arguments_.front().is_array)
            return std::nullopt;
        const ObClass object = ob_resolve_class(cm_.ob(), first_argument_group(), arguments_.front().type);
        return by_slot(search(object, relation_to(object), arguments_.subspan(1)), CmCallKind::FirstArgument);
    }

    // System functions are searched without an access check, as members of one class that the
    // compiled group can resolve.
    Result cm_find_system_func()
    {
        const ObClass system = ob_resolve_class(cm_.ob(), cm_.group, class_system_functions);
        const Result call = in_class(system, ObRelation::Unchecked, CmCallKind::System);
        // An executable must hold the windows that its scripts open.
        if (call && (name_ == "open" || name_ == "opensheet") && !arguments_.empty()) {
            // An argument without a group has no class to mark, so the flag is then left alone.
            if (ObGroup* group = first_argument_group())
                OB_UPDATE_GLOB_CLASS_INSTFLAG(cm_.ob(), *group, arguments_.front().type, true);
        }
        return call;
    }

    // The last stage, which also reports the failure. A built-in's first argument may have no type
    // yet, where names are not looked up or were reported as unknown; that code never runs.
    Result cm_find_builtin_by_name()
    {
        const int builtin = FN_SYSFUNCSRCH(name_);
        if (builtin == not_found)
            return cm_report_func_error();
        // The call gets the built-in's return type, so the code around it can still be checked
        // without a second message about the same argument.
        if (!arguments_.empty() && arguments_.front().type == type_void && !cm_.code_will_run())
            return CmCall{.number = 1, .return_type = FN_SYSFUNCTYPE(builtin)};
        // The name is a known built-in, so "unknown function" would mislead. If no stage found a
        // better reason, the arguments are blamed: UnknownName becomes ArgumentType, which
        // message_of reports as BadArguments.
        if (error_ == ObFuncError::UnknownName)
            error_ = ObFuncError::ArgumentType;
        return cm_report_func_error();
    }

    // Always returns nothing, so callers can return its result directly.
    Result cm_report_func_error()
    {
        CM_COMPILER_ERROR(cm_, message_of(error_), {name_});
        return std::nullopt;
    }

    Result in_class(const ObClass& owner, ObRelation relation, CmCallKind kind)
    {
        return by_slot(search(owner, relation, arguments_), kind);
    }

    // Tells how the compiled class stands to the called one, which decides the access it has. A
    // missing class counts as a stranger; search then refuses it anyway.
    ObRelation relation_to(const ObClass& called) const
    {
        if (!called)
            return ObRelation::Stranger;
        return OB_GET_FUNC_ACCESS_TYPE(cm_.ob(), cm_.group, cm_.type_index, called.group, called.type());
    }

    bool met_outdated_group() const { return error_ == ObFuncError::OutOfDate; }

private:
    ObGroup* first_argument_group() const
    {
        const ObGroupIndex index = arguments_.front().group;
        return index == no_group ? nullptr : OB_GROUP_DATA(cm_.ob(), index);
    }

    // Each lookup in a class goes through here, so that its error is merged into error_. An owner
    // that is missing or not a class gives an empty result and leaves error_ as it was.
    ObFuncRef search(const ObClass& owner, ObRelation relation, CmArguments arguments)
    {
        if (!owner || owner.desc->kind != ObTypeKind::Class)
            return {};
        const ObFuncRef found = OB_TYPE_FUNC_REF(cm_.ob(), owner.group, owner.type(), name_, relation, arguments);
        error_ = OB_FUNCREF_ERROR_UPGRADE(error_, found.error);
        return found;
    }

    // The function's type word belongs to its owner's group and must be imported before the
    // compiled group can use it.
    ObTypeWord return_type_of(const ObFuncRef& found)
    {
        return cm_import_type(cm_, found.owner.group, found.function->return_type);
    }

    // A slot belongs to the function's class, so unlike by_routine_id this needs no entry in the
    // compiled class.
    Result by_slot(const ObFuncRef& found, CmCallKind kind)
    {
        return found ? Result(CmCall{kind, found.slot, return_type_of(found)}) : std::nullopt;
    }

    // A routine id is only meaningful within its own class. A function of the compiled class keeps
    // its id; for one of another class the id is replaced by that of a newly declared reference.
    Result by_routine_id(const ObFuncRef& found)
    {
        const bool is_external = found.function->kind == ObRoutineKind::External;
        CmCall call{
            is_external ? CmCallKind::External : CmCallKind::Global, found.function->routine_id, return_type_of(found)};
        if (found.owner != cm_.compiled_class())
            call.number = cm_declare_func_ref(found, call.return_type);
        return call;
    }

    // Gives the compiled class a routine entry that the linker leads to the function.
    int cm_declare_func_ref(const ObFuncRef& found, ObTypeWord return_type)
    {
        ObTypeDesc* desc = OB_GET_CLASS_DESC(cm_.ob(), *cm_.group, cm_.type_index);
        // Outside a class the call stands in an initial value, where it is refused when evaluated.
        if (!desc || desc->kind != ObTypeKind::Class)
            return 0;
        const ObTypeWord owner_type = cm_import_type(cm_, found.owner.group, found.owner.type());
        const std::string name = cm_link_name(found.owner.desc->functions, *found.function);
        // The symbol comes first because the routine entry records it. Its name is built from the
        // owner's function list, and its scope marks it as a reference to something defined
        // elsewhere.
        const int symbol =
            OB_ADD_GLBSYM_FUNC(cm_.ob(), *cm_.group, name, ObSymbolScope::Reference, owner_type, not_found);
        const int routine_id =
            OB_ROUT_DECLARE(cm_.ob(), *cm_.group, *desc, name, return_type, ObRoutineKind::Reference, symbol);
        if (routine_id == not_found)
            CM_COMPILER_ERROR(cm_, CmMessage::ScriptTooLarge);
        return routine_id;
    }

    CmContext& cm_;
    const std::string& name_;
    CmArguments arguments_;
    ObFuncError error_ = ObFuncError::UnknownName;
};

} // namespace

// Runs the stages on one Resolution, so that the errors of all of them are weighed together. The
// order of the list decides which function wins when several places have one that fits.
std::optional<CmCall> cm_resolve_call(CmContext& cm, const std::string& name, CmArguments arguments)
{
    Resolution resolution(cm, name, arguments);
    for (const auto stage :
        {&Resolution::cm_find_external_func, &Resolution::cm_find_global_func, &Resolution::cm_find_own_func,
            &Resolution::cm_find_parent_func, &Resolution::cm_find_object_arg_func, &Resolution::cm_find_system_func}) {
        if (const auto call = (resolution.*stage)())
            return call;
        if (resolution.met_outdated_group())
            return resolution.cm_report_func_error();
    }
    return resolution.cm_find_builtin_by_name();
}

// The qualifier must name an ancestor of the compiled class, and only that class is searched, with
// no fallback to global functions or to other objects. The object called is still the current one,
// hence the kind This; the qualifier travels in the CmCall.
std::optional<CmCall> cm_resolve_qualified_call(
    CmContext& cm, const std::string& name, const CmQualifier& qualifier, CmArguments arguments)
{
    if (!OB_IS_AN_ANCESTOR(cm.ob(), cm.group, cm.type_index, cm.group, qualifier.type)) {
        CM_COMPILER_ERROR(cm, CmMessage::QualifierNotAncestor, {qualifier.name});
        return std::nullopt;
    }
    const ObClass ancestor = ob_resolve_class(cm.ob(), cm.group, qualifier.type);
    // An ancestor in the same group is searched as if it were the compiled class itself; one from
    // another group grants only a descendant's access.
    const ObRelation relation = ancestor.group == cm.group ? ObRelation::Itself : ObRelation::Descendant;
    Resolution resolution(cm, name, arguments);
    std::optional<CmCall> call = resolution.in_class(ancestor, relation, CmCallKind::This);
    if (!call)
        return resolution.cm_find_builtin_by_name();
    call->qualifier = qualifier.type;
    return call;
}

// Searches the object's class alone. The result has the kind FirstArgument because the object
// already lies below the arguments on the stack.
std::optional<CmCall> cm_resolve_dot_call(
    CmContext& cm, const std::string& name, const CmTypeEntry& object, CmArguments arguments)
{
    Resolution resolution(cm, name, arguments);
    const ObClass owner = ob_resolve_class(cm.ob(), object.group, object.type);
    const auto call = resolution.in_class(owner, resolution.relation_to(owner), CmCallKind::FirstArgument);
    return call ? call : resolution.cm_report_func_error();
}

} // namespace kv
