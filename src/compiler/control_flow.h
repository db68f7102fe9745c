// The stack of open IF, DO, FOR and CHOOSE constructs, and the jumps that wait for their ends.
//
// After an error the stack may not match the text any longer. A construct is therefore always asked
// for by its kind, and an action that does not find its own emits nothing.
#pragma once

#include "compiler/emit.h"

namespace kv {

CmControlEntry& cm_push_control(CmContext& cm, CmConstruct construct);
// Null unless the innermost construct is of that kind.
CmControlEntry* cm_open_control(CmContext& cm, CmConstruct construct);
std::optional<CmControlEntry> cm_pop_control(CmContext& cm, CmConstruct construct);

// Emits a jump to the construct's end.
bool cm_add_jump_to_list(CmContext& cm, CmControlEntry& entry, RtOpcode jump);
// Aims all its waiting jumps at the next instruction.
void cm_fix_jump_list(CmContext& cm, const CmControlEntry& entry);

// Whether the last expression can be a condition; false after the message.
bool cm_check_condition(CmContext& cm, CmMessage when_not_boolean);
// After the condition of a branch of IF or CHOOSE: skips the branch unless the condition holds.
bool cm_begin_branch(CmContext& cm, CmConstruct construct, CmMessage when_not_boolean);
// Leaves the construct at the end of the branch before, if there is one.
bool cm_end_branch(CmContext& cm, CmConstruct construct);
bool cm_end_branches(CmContext& cm, CmConstruct construct);

// At the end of a routine: aims each GOTO at its label.
bool cm_check_labels(CmContext& cm);

} // namespace kv
