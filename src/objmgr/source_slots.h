// Puts blocks of source into the slots of a compiled group.
//
// Each block goes where its first words say it belongs, so the order of a text does not matter. No
// block is ever dropped: a type or routine that the group lacks is declared to hold its text.
#pragma once

#include "objmgr/compiler_services.h"
#include "objmgr/types.h"

namespace kv {

// The pseudo-types that hold the source of the group as a whole.
inline constexpr std::string_view forward_block_type = "_initsrc";
inline constexpr std::string_view global_variables_type = "_globsrc";
inline constexpr std::string_view shared_variables_type = "_sharsrc";

// A structure defined within an object holds fields only: its source is its definition, stored ahead of the
// object's types. The sections and scripts that follow it in a text belong to the type before it.
bool ob_is_plain_structure(const ObTypeDesc& desc);

// Also makes an event current in each class whose scripts begin with one, which keeps it first.
void ob_assign_source_blocks(ObContext& context, ObGroup& group, std::span<const ObSourceBlock> blocks);

// The head of a function script, up to its closing parenthesis.
std::string_view ob_function_head(std::string_view script);
// The global class that a type definition derives from, or that holds the class it derives from.
std::string ob_ancestor_named_in(std::string_view definition);

} // namespace kv
