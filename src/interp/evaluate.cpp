// Expression blocks are short and run once per statement or declaration, so each is decoded afresh.
#include "interp/evaluate.h"

#include "interp/code_records.h"
#include "interp/decoder.h"
#include "interp/engine.h"
#include "objmgr/routines.h"

namespace kv {
namespace {

// Runs a short expression block and hands back the one cell it leaves, as a value or as a place.
// OT_EVAL_EXPR brings a code block and a run of its own, while the two constant-pool functions use
// the run in progress; they meet here, where the words are decoded, cells are leased and a frame
// is executed. context.run_group points to the owner's group meanwhile and is put back whether or
// not the block finishes. An empty result means that the block could not be read or did not
// finish.
std::optional<RtCell> run_block(RtContext& run, ObClass owner, std::span<const std::uint16_t> code, RtYield yield)
{
    ObContext& context = run.ob_context;
    const ObRoutine* routine = context.open_routine;
    const RtCodeSource source{code, &owner.group->constants, routine ? &routine->constants : nullptr};
    const std::unique_ptr<RtSteps> steps = rt_decode_expression(source, yield);

    const RtCellStack::Lease lease(*run.cells, steps->cell_count);
    RtCell result;
    ObRoutineFrame frame{run, context, lease.cells(), result, {owner}, RtFrameKind::Expression};
    ObGroup* const outer_group = std::exchange(context.run_group, owner.group);
    const bool finished = rt_exec_pcode(frame, *steps);
    context.run_group = outer_group;
    return finished ? std::optional(std::move(result)) : std::nullopt;
}

std::optional<RtCell> run_const_block(ObContext& context, ObGroup& group, ObConstOffset block, RtYield yield)
{
    const std::string_view bytes = OB_GET_CONST(context, group, block);
    const auto head = ot_read_record<OtBlockHead>(bytes);
    if (!context.run_context || !head)
        return std::nullopt;

    // The length is in bytes, so 6 gives three words. A word that the constant is too short to
    // supply becomes absent_word.
    std::vector<std::uint16_t> code(head->code_length / sizeof(std::uint16_t));
    for (std::size_t word = 0; word < code.size(); ++word)
        code[word] = ot_read_record<std::uint16_t>(bytes.substr(sizeof(OtBlockHead)), word).value_or(absent_word);

    const ObRoutineFrame* running = context.routine_frame;
    // In the running script's own group the block belongs to that script's class; in another group
    // the owner names the group alone.
    const ObClass owner = running && &running->group() == &group ? running->script.owner : ObClass{&group};
    return run_block(*context.run_context, owner, code, yield);
}

} // namespace

std::optional<OtValue> OT_EVAL_EXPR(
    ObContext& context, ObGroup& group, ObTypeWord class_type, const ObPcodeBlock& block)
{
    // A run of its own, so that a failing initial value neither halts nor depends on one in progress.
    RtContext* const outer = context.run_context;
    RtContext run(context);
    if (outer) {
        run.builtins = outer->builtins;
        run.window_context = outer->window_context;
    }
    const ObClass owner{&group, OB_GET_CLASS_DESC(context, group, class_type)};
    std::optional<RtCell> result = run_block(run, owner, block.code, RtYield::Value);
    // The outer run, null when there was none, is handed back to the context before the local one
    // goes out of scope.
    OB_SET_RUNTIME_THIS(context, outer);
    return result ? std::optional(std::move(result->value)) : std::nullopt;
}

std::optional<OtValue> ot_eval_const_block(ObContext& context, ObGroup& group, ObConstOffset block)
{
    std::optional<RtCell> result = run_const_block(context, group, block, RtYield::Value);
    return result ? std::optional(std::move(result->value)) : std::nullopt;
}

std::optional<OtLvalueDesc> ot_eval_lvalue_block(ObContext& context, ObGroup& group, ObConstOffset block)
{
    const std::optional<RtCell> result = run_const_block(context, group, block, RtYield::Place);
    return result ? std::optional(result->place) : std::nullopt;
}

} // namespace kv
