// The actions for DO, FOR, EXIT and CONTINUE.
//
//     DO WHILE c ... LOOP     start: c, jump-false end; body; jump start; end:
//     DO ... LOOP WHILE c     start: body; c, jump-true start; end:
//     FOR i = a TO b ... NEXT i = a; jump test; start: step i; test: b >= i, jump-false end;
//                             body; jump start; end:
//
// CONTINUE goes to `start` in all of them, so it skips a test at the bottom.
#include "compiler/constants.h"
#include "compiler/control_flow.h"
#include "compiler/names.h"

#include <algorithm>
#include <ranges>

namespace kv {

namespace {

// Turns the parser's loop actions into jump code, with an entry on the construct stack for each
// open loop. The actions depend on their order: the entry must be pushed before a condition or
// body action looks for it, and popped by the action that closes the loop. A FOR head arrives in
// pieces, so counter, limit and step wait in `for_head` until cm_for_body can emit the step and
// then the test. EXIT jumps collect in the loop's list and get their target when the loop ends.
enum class Sign { Plus, Minus };

// Searches from the newest construct outwards and passes over whatever is not a loop, so an EXIT
// inside an IF inside a DO finds the DO. Null when no loop is open.
CmControlEntry* cm_innermost_loop(CmContext& cm)
{
    for (CmControlEntry& entry : cm.statements.constructs | std::views::reverse) {
        if (entry.construct == CmConstruct::Do || entry.construct == CmConstruct::For)
            return &entry;
    }
    return nullptr;
}

bool jump_back_and_end(CmContext& cm, const CmControlEntry& loop, RtOpcode jump)
{
    // The jump back comes first, so that the listed jumps land behind it. The other way round,
    // leaving the loop would run straight into the jump to its start.
    if (!cm_emit_op(cm, jump, loop.loop_start))
        return false;
    cm_fix_jump_list(cm, loop);
    return true;
}

bool end_loop(CmContext& cm, CmConstruct construct)
{
    const std::optional<CmControlEntry> loop = cm_pop_control(cm, construct);
    // Without a matching entry there is nothing to jump to, and the action still succeeds so that
    // the parse goes on.
    return !loop || jump_back_and_end(cm, *loop, SM_JUMP);
}

bool check_number(CmContext& cm, CmMessage when_not_a_number)
{
    const CmTypeEntry& value = cm.expression.last;
    return value.may_be_number() || CM_COMPILER_ERROR(cm, when_not_a_number, {cm_type_text(cm, value)});
}

bool signs_differ(ObTypeWord a, ObTypeWord b)
{
    // Only these four types count. A decimal or untyped operand has no sign here and never
    // differs.
    auto is_signed = [](ObTypeWord type) { return type == type_int || type == type_long; };
    auto is_unsigned = [](ObTypeWord type) { return type == type_uint || type == type_ulong; };
    return (is_signed(a) && is_unsigned(b)) || (is_unsigned(a) && is_signed(b));
}

bool emit_step(CmContext& cm)
{
    const CmForHead& head = cm.statements.for_head;
    if (!cm_append_pcode(cm, head.counter) || !cm_expr_end(cm))
        return false;
    // Without a STEP clause the counter is incremented, and no constant is needed.
    if (!head.step)
        return cm_increment(cm);

    const CmTypeEntry& counter = head.counter.entry;
    // The zero test below looks at the step as the counter will receive it, so a fraction that
    // becomes 0 in the counter's type is refused just like a written 0. Neither would ever move
    // the counter.
    const OtValue step = counter.is_untyped() ? *head.step : ot_convert_for_assign(counter.type, *head.step);
    if (OT_GET_DOUBLE_VALUE(step) == 0)
        return CM_COMPILER_ERROR(cm, CmMessage::IllegalStep);
    return cm_assign_target(cm) && cm_push_number(cm, step) && cm_expr_end(cm) && cm_plus_assign(cm);
}

bool emit_test(CmContext& cm)
{
    const CmForHead& head = cm.statements.for_head;
    cm_land_jump(cm, head.jump_to_test);
    // The limit is pushed before the counter, so the comparison reads limit >= counter, or limit
    // <= counter when counting down. FOR i = 1 TO 3 tests 3 >= 1, 3 >= 2, 3 >= 3, then 3 >= 4
    // fails and i is left at 4.
    return cm_append_pcode(cm, head.limit) && cm_append_pcode(cm, head.counter)
        && (head.counts_down ? cm_expr_le(cm) : cm_expr_ge(cm)) && cm_expr_end(cm);
}

bool set_step(CmContext& cm, const OtValue& magnitude, Sign sign)
{
    CmForHead& head = cm.statements.for_head;
    // The direction comes from the written sign, not from the value, and is fixed at compile time.
    // STEP -2 arrives as magnitude 2 with Sign::Minus and is stored as -2.
    head.counts_down = sign == Sign::Minus;
    head.step = head.counts_down ? cm_negated(magnitude) : magnitude;
    return true;
}

OtValue take_long(CmContext& cm)
{
    return OtValue::of_long(static_cast<std::int32_t>(cm.lexer.take<std::uint32_t>()));
}

} // namespace

bool cm_do_body(CmContext& cm)
{
    // Must run before a condition at the top is compiled, as cm_do_cond_end looks for this entry
    // and LOOP jumps back to evaluate the condition again.
    cm_push_control(cm, CmConstruct::Do);
    return true;
}

bool cm_loop_while_cond(CmContext& cm)
{
    cm.statements.loops_while = true;
    return true;
}

bool cm_loop_until_cond(CmContext& cm)
{
    cm.statements.loops_while = false;
    return true;
}

bool cm_do_cond_end(CmContext& cm)
{
    CmControlEntry* loop = cm_open_control(cm, CmConstruct::Do);
    // This jump leaves the loop, so its sense is the reverse of the keyword: WHILE leaves on
    // false, UNTIL on true.
    return cm_check_condition(cm, CmMessage::LoopNotBoolean)
        && (!loop || cm_add_jump_to_list(cm, *loop, cm.statements.loops_while ? SM_JUMPFALSE : SM_JUMPTRUE));
}

bool cm_do_while_loop(CmContext& cm)
{
    return end_loop(cm, CmConstruct::Do);
}

// The loop is complete whatever its condition is, so the parse goes on without recovery, which would
// skip everything up to another LOOP.
bool cm_do_loop_end(CmContext& cm)
{
    const std::optional<CmControlEntry> loop = cm_pop_control(cm, CmConstruct::Do);
    if (!loop || !cm_check_condition(cm, CmMessage::LoopNotBoolean))
        return true;
    // Here the jump stays in the loop, so the opcodes are swapped against cm_do_cond_end.
    return jump_back_and_end(cm, *loop, cm.statements.loops_while ? SM_JUMPTRUE : SM_JUMPFALSE);
}

bool cm_stmt_exit(CmContext& cm)
{
    CmControlEntry* loop = cm_innermost_loop(cm);
    return loop ? cm_add_jump_to_list(cm, *loop, SM_JUMP) : CM_COMPILER_ERROR(cm, CmMessage::ExitOutsideLoop);
}

bool cm_stmt_continue(CmContext& cm)
{
    const CmControlEntry* loop = cm_innermost_loop(cm);
    // The start is known already, so the jump gets its target at once and needs no list, unlike
    // EXIT.
    return loop ? cm_emit_op(cm, SM_JUMP, loop->loop_start) : CM_COMPILER_ERROR(cm, CmMessage::ContinueOutsideLoop);
}

bool cm_for_begin(CmContext& cm)
{
    // One head serves nested loops too: cm_for_body has used it up before a FOR in the body can
    // begin.
    cm.statements.for_head = {};
    cm_begin_side_code(cm);
    return cm_stmt_begin(cm);
}

bool cm_for_variable(CmContext& cm)
{
    // The counter's code is kept as a piece because it is emitted three times: as target of the
    // start value, in the step and in the test.
    const CmCodePiece& counter = cm.statements.for_head.counter = cm_take_side_code(cm);
    if (counter.entry.is_array)
        return CM_COMPILER_ERROR(cm, CmMessage::ArrayAsCounter);
    return check_number(cm, CmMessage::IllegalCounterType) && cm_append_pcode(cm, counter, true) && cm_expr_end(cm)
        && cm_assign_target(cm);
}

bool cm_for_init(CmContext& cm)
{
    if (!check_number(cm, CmMessage::IllegalStartType) || !cm_assign(cm))
        return false;
    // The first round must skip the step, which sits at the loop's start. The jump is therefore
    // emitted before the entry is pushed, and emit_test lands it.
    const int jump = cm.statements.for_head.jump_to_test = cm_emit_forward_jump(cm, SM_JUMP);
    cm_push_control(cm, CmConstruct::For);
    cm_begin_side_code(cm);
    return jump != not_found;
}

bool cm_for_limit(CmContext& cm)
{
    CmForHead& head = cm.statements.for_head;
    head.limit = cm_take_side_code(cm);
    // A constant limit is exempt. The message is a warning, so its result is dropped and the type
    // check still follows.
    if (!head.limit.entry.is_constant && signs_differ(head.counter.entry.type, head.limit.entry.type))
        CM_COMPILER_ERROR(cm, CmMessage::MixedSignsInFor);
    return check_number(cm, CmMessage::IllegalLimitType);
}

bool cm_for_body(CmContext& cm)
{
    CmControlEntry* loop = cm_open_control(cm, CmConstruct::For);
    return !loop || (emit_step(cm) && emit_test(cm) && cm_add_jump_to_list(cm, *loop, SM_JUMPFALSE));
}

bool cm_for_next(CmContext& cm)
{
    return end_loop(cm, CmConstruct::For);
}

bool cm_step_int_const(CmContext& cm)
{
    return set_step(cm, take_long(cm), Sign::Plus);
}

bool cm_step_negative_int_const(CmContext& cm)
{
    return set_step(cm, take_long(cm), Sign::Minus);
}

bool cm_step_real_const(CmContext& cm)
{
    return set_step(cm, OtValue::of_real(cm.lexer.take<float>()), Sign::Plus);
}

bool cm_step_negative_real_const(CmContext& cm)
{
    return set_step(cm, OtValue::of_real(cm.lexer.take<float>()), Sign::Minus);
}

bool cm_step_double_const(CmContext& cm)
{
    return set_step(cm, OtValue::of_double(cm.lexer.take<double>()), Sign::Plus);
}

bool cm_step_negative_double_const(CmContext& cm)
{
    return set_step(cm, OtValue::of_double(cm.lexer.take<double>()), Sign::Minus);
}

bool cm_step_decimal_const(CmContext& cm)
{
    return set_step(cm, OtValue::of_decimal(cm.lexer.take<Decimal>()), Sign::Plus);
}

bool cm_step_negative_decimal_const(CmContext& cm)
{
    return set_step(cm, OtValue::of_decimal(cm.lexer.take<Decimal>()), Sign::Minus);
}

} // namespace kv
