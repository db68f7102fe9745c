// Trunks of lines of ancestors, which grow at their near end only.
#include "objmgr/line.h"

namespace kv {

void ObLineTrunk::push_back(ObClass generation, const ObLineLaid& laid)
{
    // Starting at 8 lets the bit width pick the block: place 7 gives slot 15, block 0, offset 7;
    // place 8 gives slot 16, block 1, offset 0.
    const std::size_t slot = size_ + first_block;
    const auto block = static_cast<std::size_t>(std::bit_width(slot) - first_block_bits);
    if (block == blocks_.size())
        blocks_.push_back(std::make_unique<ObClass[]>(first_block << block));
    blocks_[block][slot - (first_block << block)] = generation;
    laid_.push_back(laid);
    ++size_;
}

// Neither count may exceed what this trunk holds. The copy shares no storage with it, so each can
// then grow its own way.
std::shared_ptr<ObLineTrunk> ObLineTrunk::copy_of_start(std::size_t length, std::size_t group_count) const
{
    auto copy = std::make_shared<ObLineTrunk>();
    for (std::size_t place = 0; place < length; ++place)
        copy->push_back((*this)[place], laid_[place]);
    for (std::size_t place = 0; place < group_count; ++place)
        copy->add_group(groups_[place]);
    return copy;
}

} // namespace kv
