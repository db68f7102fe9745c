// Finding the function that a call means. Each of these answers nothing after a message.
#pragma once

#include "compiler/context.h"

namespace kv {

enum class CmCallKind : std::uint8_t {
    System,
    External, // declared by the application
    Global,
    FirstArgument, // f(w, x) calls w.f(x)
    This,
    Parent,
    Primary,
};

struct CmCall {
    CmCallKind kind = CmCallKind::System;
    // For External and Global a routine id of the compiled class, else the function's slot.
    int number = 0;
    ObTypeWord return_type = type_void; // a word of the compiled group
    ObTypeWord qualifier = no_type;
};

using CmArguments = std::span<const ObActualArg>;

// Tries the application's external functions, the global functions, the object, the objects around
// it, the first argument and the system functions, in that order.
std::optional<CmCall> cm_resolve_call(CmContext& cm, const std::string& name, CmArguments arguments);

std::optional<CmCall> cm_resolve_qualified_call(
    CmContext& cm, const std::string& name, const CmQualifier& qualifier, CmArguments arguments);

std::optional<CmCall> cm_resolve_dot_call(
    CmContext& cm, const std::string& name, const CmTypeEntry& object, CmArguments arguments);

} // namespace kv
