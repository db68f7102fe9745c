// Emitting and patching the instructions of a p-code block.
#include "objmgr/pcode_block.h"

#include "objmgr/opcodes.h"
#include "typedefs/ids.h"

#include <array>

namespace kv {
namespace {

// Builds a routine's code as a row of 16-bit words while callers work with byte offsets, so each
// routine converts between the two by word_size. Growing calls check the size limit before they
// change anything and leave a full block as it was. Emitting and appending also extend the line
// table, which stays in rising line order.
constexpr int word_size = sizeof(std::uint16_t);

int instruction_words(std::uint16_t opcode)
{
    return 1 + RT_PCODE_ARGS_INDEX(opcode);
}

bool has_room(const ObPcodeBlock& block, int words)
{
    // The limit itself is allowed: at 63996 bytes two more words fit, three do not. A negative
    // count, from a shorter replacement, lowers the total.
    return block.code_length() + words * word_size <= ObPcodeBlock::max_code_length;
}

} // namespace

int OB_ADD_PCODE(ObPcodeBlock& block, int line, std::uint16_t opcode, std::uint16_t operand1, std::uint16_t operand2)
{
    const int words = instruction_words(opcode);
    if (!has_room(block, words))
        return not_found;
    const int offset = block.code_length();
    const std::array instruction{opcode, operand1, operand2};
    block.code.insert(block.code.end(), instruction.begin(), instruction.begin() + words);

    const auto line_number = static_cast<std::uint16_t>(line);
    if (line != no_line && (block.lines.empty() || block.lines.back().line < line_number))
        block.lines.push_back({line_number, static_cast<std::uint16_t>(offset)});
    return offset;
}

int OB_APPEND_PCODE(ObPcodeBlock& destination, const ObPcodeBlock& source, bool copy_lines)
{
    if (!has_room(destination, static_cast<int>(source.code.size())))
        return not_found;
    // The entries go first because they need the destination's old length: after 10 bytes, a
    // source offset of 4 becomes 14.
    if (copy_lines) {
        for (const ObLineEntry& entry : source.lines) {
            if (destination.lines.empty() || destination.lines.back().line < entry.line)
                destination.lines.push_back(
                    {entry.line, static_cast<std::uint16_t>(entry.offset + destination.code_length())});
        }
    }
    destination.code.insert(destination.code.end(), source.code.begin(), source.code.end());
    return destination.code_length();
}

void OB_FIX_PCODE_OP(ObPcodeBlock& block, int offset, int operand_number, std::uint16_t value)
{
    const auto position = static_cast<std::size_t>(offset / word_size + operand_number);
    // Offset 6 with operand 2 gives word 5. The sign is tested apart because -1 / 2 is 0 and would
    // pass as a position.
    if (offset >= 0 && position < block.code.size())
        block.code[position] = value;
}

bool OB_REPLACE_PCODE(
    ObPcodeBlock& block, int offset, std::uint16_t opcode, std::uint16_t operand1, std::uint16_t operand2)
{
    if (offset < 0 || offset >= block.code_length())
        return false;
    const auto old = block.code.begin() + offset / word_size;
    // The word at the offset is read as an op-code, so the offset must be the start of an
    // instruction.
    const int old_words = instruction_words(*old);
    const int words = instruction_words(opcode);
    if (!has_room(block, words - old_words))
        return false;
    const std::array instruction{opcode, operand1, operand2};
    block.code.insert(block.code.erase(old, old + old_words), instruction.begin(), instruction.begin() + words);
    return true;
}

} // namespace kv
