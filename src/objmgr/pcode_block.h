// The code of one routine, and the table that leads from its script lines to that code.
//
// An instruction is an op-code word and up to two operand words. Code offsets, which jumps and the
// line table hold, count bytes: word n lies at offset 2n. A block never exceeds 64000 bytes.
#pragma once

#include <cstdint>
#include <vector>

namespace kv {

struct ObLineEntry {
    std::uint16_t line = 0;
    std::uint16_t offset = 0; // of the line's first instruction
};

struct ObPcodeBlock {
    static constexpr int max_code_length = 64000;

    std::vector<std::uint16_t> code;
    std::vector<ObLineEntry> lines;

    [[nodiscard]] int code_length() const { return static_cast<int>(code.size() * sizeof(std::uint16_t)); }
};

inline constexpr int no_line = -1;

// The offset of the new instruction, or not_found when the block is full.
int OB_ADD_PCODE(
    ObPcodeBlock& block, int line, std::uint16_t opcode, std::uint16_t operand1 = 0, std::uint16_t operand2 = 0);
// The destination's new length, or not_found when it would be too long.
int OB_APPEND_PCODE(ObPcodeBlock& destination, const ObPcodeBlock& source, bool copy_lines);
// Stores operand 1 or 2 of the instruction at the offset.
void OB_FIX_PCODE_OP(ObPcodeBlock& block, int offset, int operand_number, std::uint16_t value);
// Moves the code behind when the lengths differ, but not the line table. False when the block is full.
bool OB_REPLACE_PCODE(
    ObPcodeBlock& block, int offset, std::uint16_t opcode, std::uint16_t operand1 = 0, std::uint16_t operand2 = 0);

} // namespace kv
