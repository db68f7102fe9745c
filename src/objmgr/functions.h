// Declaring the functions of a class, and finding the one that a call means.
//
// Overloads are tried in declaration order, the class before its ancestors, and the first that fits
// wins. A function's slot numbers it across the ancestry, ancestors first.
#pragma once

#include "objmgr/types.h"

#include <span>

namespace kv {

enum class ObFuncDeclOutcome : std::uint8_t {
    Added,
    Repeated, // the same declaration exists; it took the new routine id
    Clash,    // the class has a script function of that name with another declaration
};

struct ObFuncDeclResult {
    ObFuncDeclOutcome outcome = ObFuncDeclOutcome::Added;
    int index = not_found; // of a function that was added
};

// Prototypes gather in the context's pending list until they are installed.
ObFuncDeclResult OB_TYPE_FUNC_DECL(ObContext& context, ObGroup& group, ObTypeWord type, ObFuncEntry function);
void OB_UPDATE_FUNC_MOD_ID(ObContext& context, int pending_index, int routine_id);
bool OB_TYPE_PROCESS_FUNCS(ObContext& context, ObGroup& group, ObTypeWord type);
// Which of the class's functions a refill keeps: all of them, or all but those of the prototypes block.
enum class ObFuncsKept { All, AllButTypePrototypes };
// Refills the pending list from the class, without the functions of one name and those `kept` leaves out.
void OB_TYPE_REPROCESS_FUNCS(ObContext& context, ObGroup& group, ObTypeWord type, std::string_view without = {},
    ObFuncsKept kept = ObFuncsKept::All);
// Reprocess, declare and process in one step of constant cost, for the head of a definition.
ObFuncDeclResult ob_type_func_define(ObContext& context, ObGroup& group, ObTypeWord type, ObFuncEntry function);
void ob_type_func_delete(ObContext& context, ObGroup& group, ObTypeWord type, std::string_view name);

enum class ObFuncError : std::uint8_t {
    None,
    UnknownName,
    ArgumentCount,
    ArgumentType,
    Access,
    NotAVariable, // given for a reference argument
    OutOfDate,
    ReferenceType,
};

// The error that says more.
ObFuncError OB_FUNCREF_ERROR_UPGRADE(ObFuncError current, ObFuncError next);

// What a caller may see of a class.
enum class ObRelation : std::uint8_t {
    Unchecked,
    Itself, // all but the private members of ancestors
    Descendant,
    Stranger,
};

// `depth` counts the generations from the class searched up to the one that declares the member.
bool ob_func_access_allowed(ObAccess access, ObRelation relation, int depth);
ObRelation OB_GET_FUNC_ACCESS_TYPE(
    ObContext& context, ObGroup* calling_group, ObTypeWord calling_type, ObGroup* called_group, ObTypeWord called_type);

struct ObActualArg {
    ObTypeWord type = type_void;
    ObGroupIndex group = no_group; // of a class type
    bool is_lvalue = false;
    bool is_array = false;
};

// False when no function was found.
struct ObFuncRef {
    ObFuncError error = ObFuncError::UnknownName;
    const ObFuncEntry* function = nullptr;
    ObClass owner; // the declaring class: the function's type words and routine id are its own
    int slot = not_found;

    explicit operator bool() const { return function != nullptr; }
};

ObFuncRef OB_TYPE_FUNC_REF(ObContext& context, ObGroup* group, ObTypeWord type, std::string_view name,
    ObRelation relation, std::span<const ObActualArg> arguments);
// The first function of that name, whatever its arguments.
ObFuncRef ob_type_nonov_func_ref(ObContext& context, ObGroup* group, ObTypeWord type, std::string_view name);
// The declaration that a slot stands for.
ObFuncRef ob_find_func_entry_by_slot(ObContext& context, ObGroup* group, ObTypeWord type, int slot);
// What a call of the slot runs on an instance of the class: the nearest override of that declaration.
// It walks the ancestry, so callers keep the answer while the context's group_epoch holds.
ObFuncRef ob_find_class_func_slot(ObContext& context, ObGroup* group, ObTypeWord type, int slot);
int ob_func_count_with_ancestors(ObContext& context, ObGroup* group, ObTypeWord type);

enum class ObFuncOrigin : std::uint8_t { System, External, Global };

struct ObFuncCallInfo {
    std::string name;
    std::vector<ObTypeWord> argument_types;
    ObTypeWord return_type = type_void;
    int routine_id = not_found; // for a system function, the built-in's number
    int slot = not_found;
    ObFuncOrigin origin = ObFuncOrigin::System;
    std::string library;
    ObClassId owner;
};

// Finds what an expression outside any script may call: an external function of the application, a
// global function or a system function, in that order.
std::optional<ObFuncCallInfo> OB_FUNC_SEARCH(
    ObContext& context, std::string_view name, std::span<const ObTypeWord> argument_types, ObFuncError& error);

} // namespace kv
