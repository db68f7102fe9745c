// The actions for IF, labels and GOTO, RETURN and HALT.
#include "compiler/control_flow.h"

#include "compiler/assignment.h"
#include "compiler/names.h"
#include "interp/host.h"

namespace kv {

// The returned reference points into the vector of constructs, so the next push may invalidate it.
// The code length saved here is where the construct's own code starts.
CmControlEntry& cm_push_control(CmContext& cm, CmConstruct construct)
{
    cm.statements.control_pushed = true;
    return cm.statements.constructs.emplace_back(
        CmControlEntry{.construct = construct, .loop_start = cm_code_length(cm)});
}

CmControlEntry* cm_open_control(CmContext& cm, CmConstruct construct)
{
    std::vector<CmControlEntry>& constructs = cm.statements.constructs;
    return !constructs.empty() && constructs.back().construct == construct ? &constructs.back() : nullptr;
}

std::optional<CmControlEntry> cm_pop_control(CmContext& cm, CmConstruct construct)
{
    // The flag is set even when the pop is refused. If a nested IF was never pushed after
    // cm_stmt_begin, its end gets nothing here, and the next end can still take the outer entry.
    if (!std::exchange(cm.statements.control_pushed, true) || !cm_open_control(cm, construct))
        return std::nullopt;
    CmControlEntry entry = std::move(cm.statements.constructs.back());
    cm.statements.constructs.pop_back();
    return entry;
}

bool cm_add_jump_to_list(CmContext& cm, CmControlEntry& entry, RtOpcode jump)
{
    // A failed jump is recorded as not_found too, which does no harm because cm_aim_jump skips
    // that value.
    return entry.exits.emplace_back(cm_emit_forward_jump(cm, jump)) != not_found;
}

void cm_fix_jump_list(CmContext& cm, const CmControlEntry& entry)
{
    // With no ELSE, the last condition's JUMPFALSE is still pending and must land at the end as
    // well; after an ELSE it is not_found and is ignored.
    cm_land_jump(cm, entry.pending);
    for (int exit : entry.exits)
        cm_land_jump(cm, exit);
}

bool cm_check_condition(CmContext& cm, CmMessage when_not_boolean)
{
    const CmTypeEntry& condition = cm.expression.last;
    return (!condition.is_array && condition.may_be(type_boolean)) || CM_COMPILER_ERROR(cm, when_not_boolean);
}

bool cm_begin_branch(CmContext& cm, CmConstruct construct, CmMessage when_not_boolean)
{
    if (!cm_check_condition(cm, when_not_boolean))
        return false;
    // Without an open construct of this kind nothing is emitted, yet the action succeeds.
    CmControlEntry* entry = cm_open_control(cm, construct);
    return !entry || (entry->pending = cm_emit_forward_jump(cm, SM_JUMPFALSE)) != not_found;
}

bool cm_end_branch(CmContext& cm, CmConstruct construct)
{
    CmControlEntry* entry = cm_open_control(cm, construct);
    if (!entry || entry->pending == not_found)
        return true;
    // The exit jump must come before the landing. If the branch ends at offset 20, JUMP goes to 20
    // and the pending JUMPFALSE is aimed just behind it; aimed at 20, it would run the JUMP and
    // skip the next branch.
    if (!cm_add_jump_to_list(cm, *entry, SM_JUMP))
        return false;
    cm_land_jump(cm, std::exchange(entry->pending, not_found));
    return true;
}

bool cm_end_branches(CmContext& cm, CmConstruct construct)
{
    if (const auto entry = cm_pop_control(cm, construct))
        cm_fix_jump_list(cm, *entry);
    return true;
}

bool cm_stmt_begin(CmContext& cm)
{
    cm.statements.control_pushed = false;
    return true;
}

bool cm_if_then(CmContext& cm)
{
    cm_push_control(cm, CmConstruct::If);
    return cm_begin_branch(cm, CmConstruct::If, CmMessage::IfNotBoolean);
}

bool cm_if_else(CmContext& cm)
{
    return cm_end_branch(cm, CmConstruct::If);
}

// Reuses the entry that IF pushed. The earlier JUMPFALSE must already have been landed by
// cm_end_branch, since its offset is overwritten here.
bool cm_elseif_then(CmContext& cm)
{
    return cm_begin_branch(cm, CmConstruct::If, CmMessage::ElseifNotBoolean);
}

bool cm_if_end(CmContext& cm)
{
    return cm_end_branches(cm, CmConstruct::If);
}

bool cm_stmt_label(CmContext& cm)
{
    cm.statements.labels.push_back({cm.take_name(), cm.lexer.line(), cm_code_length(cm)});
    return true;
}

bool cm_stmt_goto(CmContext& cm)
{
    const int jump = cm_emit_forward_jump(cm, SM_JUMP);
    // Here the record's offset is that of the jump itself, not of a target. It is kept even when
    // the jump failed, so that its label does not count as unused.
    cm.statements.gotos.push_back({cm.take_name(), cm.lexer.line(), jump});
    return jump != not_found;
}

// Of two labels with one name, the first gets the jumps and the second counts as unused.
bool cm_check_labels(CmContext& cm)
{
    ObNameMap<std::vector<int>> waiting;
    for (const CmLabel& jump : cm.statements.gotos)
        waiting[jump.name].push_back(jump.offset);

    for (const CmLabel& label : cm.statements.labels) {
        // Extracting the name removes all its jumps at once, so whatever remains after the loop
        // has no label.
        const auto jumps = waiting.extract(label.name);
        if (!jumps) {
            cm_compiler_error_at_line(cm, label.line, CmMessage::UnusedLabel, {label.name});
            continue;
        }
        for (int jump : jumps.mapped())
            cm_aim_jump(cm, jump, label.offset);
    }
    // Walking the GOTOs rather than the map reports each one at its own line, in source order.
    for (const CmLabel& jump : cm.statements.gotos) {
        if (waiting.contains(jump.name))
            cm_compiler_error_at_line(cm, jump.line, CmMessage::NoLabel, {jump.name});
    }
    // An unused label is reported but does not make the result false; only a missing one does.
    return waiting.empty();
}

bool cm_return_expr(CmContext& cm)
{
    // Set before the checks, so a rejected value still counts as written and cm_stmt_return does
    // not add MustReturnValue.
    cm.routine.return_has_value = true;
    const CmTypeEntry result{.type = cm.routine.head.return_type, .group = cm.group};
    const CmTypeEntry& value = cm.expression.last;
    if (result.type == type_void)
        return CM_COMPILER_ERROR(cm, CmMessage::ReturnValueIgnored);

    const OtTypeFit fit = OT_CHECK_TYPES(cm.ob(), result.use(), value.use()).fit;
    if (fit == OtTypeFit::ArrayAndScalar)
        return CM_COMPILER_ERROR(cm, CmMessage::ArrayReturned);
    if (fit != OtTypeFit::Fits)
        return CM_COMPILER_ERROR(cm, CmMessage::IncompatibleReturn, {cm_type_text(cm, value)});
    return cm_emit_assign_conversion(cm, result, value);
}

bool cm_stmt_return(CmContext& cm)
{
    // Reading the flag also clears it, so a later RETURN without a value does not inherit it.
    const bool has_value = std::exchange(cm.routine.return_has_value, false);
    cm.routine.return_seen = true;
    if (!has_value && cm.routine.head.return_type != type_void)
        return CM_COMPILER_ERROR(cm, CmMessage::MustReturnValue);
    return cm_emit_op(cm, SM_RETURN, has_value);
}

// Both forms of HALT share one opcode and differ only in the operand.
bool cm_stmt_halt(CmContext& cm)
{
    return cm_emit_op(cm, SM_HALT, static_cast<int>(RtHaltMode::AtOnce));
}

bool cm_stmt_halt_close(CmContext& cm)
{
    return cm_emit_op(cm, SM_HALT, static_cast<int>(RtHaltMode::Close));
}

} // namespace kv
