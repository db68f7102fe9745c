// Adding to a constant pool and reading from it.
#include "objmgr/constant_pool.h"

namespace kv {

std::optional<ObConstOffset> ObConstPool::add(std::string_view data)
{
    if (bytes_.size() + data.size() > max_length)
        return std::nullopt;
    const auto offset = static_cast<ObConstOffset>(bytes_.size());
    bytes_.append(data);
    return offset;
}

std::optional<ObConstOffset> ObConstPool::intern(std::string_view data)
{
    // A pool is at most 32 KB, which is searched faster than an index of it could be kept.
    if (const void* found = memmem(bytes_.data(), bytes_.size(), data.data(), data.size()))
        return static_cast<ObConstOffset>(static_cast<const char*>(found) - bytes_.data());
    return add(data);
}

std::optional<ObConstOffset> ObConstPool::intern_text(std::string_view text)
{
    return intern(std::string(text) + '\0');
}

std::string_view ObConstPool::bytes_at(ObConstOffset offset) const
{
    const std::size_t start = offset & max_length;
    return start < bytes_.size() ? bytes().substr(start) : std::string_view();
}

std::string_view ObConstPool::text_at(ObConstOffset offset) const
{
    const std::string_view rest = bytes_at(offset);
    return rest.substr(0, rest.find('\0'));
}

} // namespace kv
