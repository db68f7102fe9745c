// Writing instructions and constants.
#include "compiler/emit.h"

#include "objmgr/routines.h"

namespace kv {

namespace {

// Null while a script is only checked.
ObPcodeBlock* code_block(CmContext& cm)
{
    if (!cm.gen_code)
        return nullptr;
    // Side code takes precedence over the open routine, so the same emitting functions serve both.
    if (cm.expression.side_code)
        return &*cm.expression.side_code;
    // With no routine open there is no block either, and cm_add_pcode treats that as success, just
    // as in a mere check.
    return cm.ob().open_routine ? &cm.ob().open_routine->pcode : nullptr;
}

// Keeps the low 16 bits: -1 is stored as 65535, which the trace turns back into -1 by casting to a
// signed word.
std::uint16_t word(int value)
{
    return static_cast<std::uint16_t>(value);
}

// Once the code or the pool is full every later statement fails, which need not be said again.
bool too_large(CmContext& cm)
{
    // False either way: the first call reports and returns the error's result, later ones stop at
    // the flag.
    return !std::exchange(cm.size_reported, true) && CM_COMPILER_ERROR(cm, CmMessage::ScriptTooLarge);
}

std::optional<ObConstOffset> checked(CmContext& cm, std::optional<ObConstOffset> offset)
{
    if (!offset)
        too_large(cm);
    return offset;
}

void trace_instruction(CmContext& cm, std::string_view verb, int offset, CmInstruction instruction, int line)
{
    if (!cm.trace().is_on(trace_emission))
        return;
    std::string text(RT_PCODE_NAME_INDEX(instruction.opcode));
    const int operands[] = {instruction.first, instruction.second};
    for (int i = 0; i < RT_PCODE_ARGS_INDEX(instruction.opcode); ++i)
        text += fmt::format(", {}", static_cast<std::int16_t>(operands[i]));
    const std::string place = line == no_line ? "no line" : fmt::format("at line {}", line);
    cm.trace().print(trace_emission, "{} pcode #{} ({}) {}\n", verb, offset, text, place);
}

void trace_appended(CmContext& cm, int start, const ObPcodeBlock& block)
{
    // The last instruction may have fewer than two operands, so reading ahead can pass the end of
    // the code; 0 stands in there and is not printed.
    auto word_at = [&](std::size_t index) { return index < block.code.size() ? block.code[index] : 0; };
    for (std::size_t i = 0; i < block.code.size(); i += 1 + RT_PCODE_ARGS_INDEX(block.code[i])) {
        // Offsets count bytes while the index counts words: index 3 in a piece placed at 40 gives
        // 46.
        const int offset = start + static_cast<int>(i * sizeof(std::uint16_t));
        trace_instruction(cm, "Appending", offset, {RtOpcode{block.code[i]}, word_at(i + 1), word_at(i + 2)}, no_line);
    }
}

bool cm_add_pcode(CmContext& cm, CmInstruction instruction, int line)
{
    ObPcodeBlock* block = code_block(cm);
    if (!block)
        return true;
    // Traced before the instruction is added, while the code length is still its offset.
    trace_instruction(cm, "Add      ", block->code_length(), instruction, line);
    const int offset =
        OB_ADD_PCODE(*block, line, instruction.opcode, word(instruction.first), word(instruction.second));
    return offset != not_found || too_large(cm);
}

} // namespace

int cm_code_length(CmContext& cm)
{
    const ObPcodeBlock* block = code_block(cm);
    return block ? block->code_length() : 0;
}

bool cm_emit_op(CmContext& cm, RtOpcode opcode, int first, int second)
{
    return cm_add_pcode(cm, {opcode, first, second}, cm.lexer.line());
}

bool cm_add_pcode_noline(CmContext& cm, CmInstruction instruction)
{
    return cm_add_pcode(cm, instruction, no_line);
}

bool cm_replace_pcode(CmContext& cm, int offset, CmInstruction instruction)
{
    ObPcodeBlock* block = code_block(cm);
    if (!block)
        return true;
    trace_instruction(cm, "Replacing", offset, instruction, cm.lexer.line());
    // Needed to find how far later code moved. If a replacement at 30 grows the code from 50 to
    // 54, a line entry at 40 moves to 44. The backward loop stops at the first entry not beyond
    // the replaced offset, so it relies on entries in ascending order.
    const int old_length = block->code_length();
    if (!OB_REPLACE_PCODE(*block, offset, instruction.opcode, word(instruction.first), word(instruction.second)))
        return too_large(cm);

    // The later lines of a continued expression have moved with their code.
    for (auto line = block->lines.rbegin(); line != block->lines.rend() && line->offset > offset; ++line)
        line->offset = word(line->offset + block->code_length() - old_length);
    return true;
}

int cm_emit_forward_jump(CmContext& cm, RtOpcode jump)
{
    // Taken before emitting, since afterwards the length lies behind the jump. The target operand
    // stays 0 until cm_aim_jump fills it.
    const int offset = cm_code_length(cm);
    return cm_emit_op(cm, jump) ? offset : not_found;
}

void cm_aim_jump(CmContext& cm, int jump, int target)
{
    // Offsets are 0 while a script is only checked, so the gen_code test keeps them from being
    // used as real ones. The jump must lie in the routine's own code, because side code is not
    // consulted here.
    if (cm.gen_code && jump != not_found && cm.ob().open_routine)
        OB_FIX_PCODE_OP(cm.ob().open_routine->pcode, jump, 1, word(target));
}

void cm_land_jump(CmContext& cm, int jump)
{
    cm_aim_jump(cm, jump, cm_code_length(cm));
}

void cm_begin_side_code(CmContext& cm)
{
    // There is a single side block, so a second begin drops what the first had collected; pieces
    // cannot be nested.
    cm.expression.side_code.emplace();
}

CmCodePiece cm_take_side_code(CmContext& cm)
{
    // Clearing side_code sends later instructions to the routine again. Without a matching begin
    // the piece has an empty block.
    return {std::exchange(cm.expression.side_code, std::nullopt).value_or(ObPcodeBlock{}), cm.expression.last};
}

bool cm_append_pcode(CmContext& cm, const CmCodePiece& piece, bool keep_lines)
{
    CmTypeEntry entry = piece.entry;
    // Must be set before the append, when the length is still the place where the piece will
    // start. Only the copied entry changes, so one piece can be placed several times.
    entry.code_offset = cm_code_length(cm);
    if (cm.trace().is_on(trace_emission))
        trace_appended(cm, entry.code_offset, piece.code);
    cm_type_push(cm, std::move(entry));
    ObPcodeBlock* block = code_block(cm);
    return !block || OB_APPEND_PCODE(*block, piece.code, keep_lines) != not_found || too_large(cm);
}

ObConstPool& cm_constant_pool(CmContext& cm)
{
    return cm.ob().open_routine ? cm.ob().open_routine->constants : cm.group->constants;
}

std::optional<ObConstOffset> cm_store_const(CmContext& cm, std::string_view bytes)
{
    // The 0 returned during a check is a present value and means success; only an empty optional
    // is a failure.
    return cm.gen_code ? checked(cm, OB_SET_CONST(cm.ob(), *cm.group, bytes)) : 0;
}

std::optional<ObConstOffset> cm_store_text(CmContext& cm, std::string_view text)
{
    return cm.gen_code ? checked(cm, ob_set_const_text(cm.ob(), *cm.group, text)) : 0;
}

std::optional<ObConstOffset> cm_store_const_block(CmContext& cm, const ObPcodeBlock& block)
{
    // The head holds the length in bytes, not words: three code words give a length of 6, followed
    // by those six bytes.
    std::string bytes(ot_record_bytes(OtBlockHead{word(block.code_length())}));
    for (const std::uint16_t& code_word : block.code)
        bytes += ot_record_bytes(code_word);
    return cm_store_const(cm, bytes);
}

void cm_type_push(CmContext& cm, CmTypeEntry entry)
{
    // Traced first, because the entry is moved from on the next line.
    cm.trace().print(trace_semantics, "Pushing type = {}, Lvalue = {:d}\n", entry.type, entry.is_lvalue);
    cm.expression.type_stack.push_back(std::move(entry));
}

// The stack must not be empty, as back() is called without a test; each pop needs an earlier push.
CmTypeEntry cm_type_pop(CmContext& cm)
{
    CmTypeEntry entry = std::move(cm.expression.type_stack.back());
    cm.expression.type_stack.pop_back();
    cm.trace().print(trace_semantics, "Popping type = {}, Lvalue = {:d} \n", entry.type, entry.is_lvalue);
    return entry;
}

} // namespace kv
