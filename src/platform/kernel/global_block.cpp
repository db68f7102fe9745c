// The table of global blocks.
#include "platform/kernel/global_block.h"

#include "platform/kernel/handle_table.h"

#include <string>

namespace kv {
namespace {

// Keeps byte strings in one process-wide handle table that the other functions go through, made on
// first use. A handle whose slot is empty reads as an empty block and makes resizing or freeing
// answer false.
HandleTable<HGLOBAL, std::string>& blocks()
{
    static HandleTable<HGLOBAL, std::string> table;
    return table;
}

} // namespace

HGLOBAL GlobalAlloc(std::size_t size)
{
    return blocks().add(std::make_shared<std::string>(size, '\0'));
}

HGLOBAL GlobalAlloc(std::string_view bytes)
{
    return blocks().add(std::make_shared<std::string>(bytes));
}

bool GlobalReAlloc(HGLOBAL block, std::size_t size)
{
    std::string* bytes = blocks().find(block);
    // Growing adds zero bytes and shrinking cuts the tail; either may move the bytes, so earlier
    // spans must be fetched again.
    if (bytes)
        bytes->resize(size);
    return bytes != nullptr;
}

std::span<char> GlobalLock(HGLOBAL block)
{
    std::string* bytes = blocks().find(block);
    return bytes ? std::span<char>(*bytes) : std::span<char>();
}

std::string_view global_bytes(HGLOBAL block)
{
    const std::span<char> bytes = GlobalLock(block);
    return {bytes.data(), bytes.size()};
}

std::size_t GlobalSize(HGLOBAL block)
{
    return GlobalLock(block).size();
}

bool GlobalFree(HGLOBAL block)
{
    return blocks().remove(block) != nullptr;
}

} // namespace kv
