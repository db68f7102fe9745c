// Writing instructions and constants, and the type stack that follows the value stack at compile time.
//
// Code goes into the open routine, or aside between cm_begin_side_code and cm_take_side_code. While
// a script is only checked nothing is written and every offset is 0. Whatever does not fit is
// reported here, so a caller only passes the failure on.
#pragma once

#include "compiler/context.h"
#include "objmgr/opcodes.h"

namespace kv {

struct CmInstruction {
    RtOpcode opcode;
    int first = 0;
    int second = 0;
};

// Where the next instruction will lie.
int cm_code_length(CmContext& cm);
bool cm_emit_op(CmContext& cm, RtOpcode opcode, int first = 0, int second = 0);
// For an instruction that belongs to no line of the script.
bool cm_add_pcode_noline(CmContext& cm, CmInstruction instruction);
bool cm_replace_pcode(CmContext& cm, int offset, CmInstruction instruction);

// Emits a jump whose target comes later. Its offset, or not_found.
int cm_emit_forward_jump(CmContext& cm, RtOpcode jump);
// Aims a jump, unless it is not_found.
void cm_aim_jump(CmContext& cm, int jump, int target);
void cm_land_jump(CmContext& cm, int jump);

void cm_begin_side_code(CmContext& cm);
// What was compiled aside, with the last completed expression.
CmCodePiece cm_take_side_code(CmContext& cm);
// Places a copy of the piece and pushes its entry.
bool cm_append_pcode(CmContext& cm, const CmCodePiece& piece, bool keep_lines = false);

// The routine's pool, or the group's while none is open.
ObConstPool& cm_constant_pool(CmContext& cm);
std::optional<ObConstOffset> cm_store_const(CmContext& cm, std::string_view bytes);
std::optional<ObConstOffset> cm_store_text(CmContext& cm, std::string_view text);
// Stores an expression's code behind its length.
std::optional<ObConstOffset> cm_store_const_block(CmContext& cm, const ObPcodeBlock& block);

template <typename Record>
std::optional<ObConstOffset> cm_store_record(CmContext& cm, const Record& record)
{
    return cm_store_const(cm, ot_record_bytes(record));
}

// Stores a call, event or field record with the name that it refers to.
template <typename Record>
std::optional<ObConstOffset> cm_store_named_record(CmContext& cm, Record record, std::string_view name)
{
    const std::optional<ObConstOffset> text = cm_store_text(cm, name);
    if (!text)
        return std::nullopt;
    record.name = *text;
    return cm_store_record(cm, record);
}

void cm_type_push(CmContext& cm, CmTypeEntry entry);
CmTypeEntry cm_type_pop(CmContext& cm);

} // namespace kv
