/*
 * Hands out numbers for texts and records and turns them back on request. Both kinds draw on one
 * counter, and a number that was not handed out finds nothing. Pinned texts stand apart: they sit
 * in a set whose nodes do not move, so the returned pointer stays valid as the set grows.
 */
#include "rtfunc/windows/address_tokens.h"

namespace kv {
namespace {

constexpr std::size_t remembered_texts = 4096;

} // namespace

std::int32_t AddressTokens::next_token()
{
    if (last_token_ == INT32_MAX) {
        last_token_ = first_token;
        texts_.clear();
    }
    return ++last_token_;
}

std::int32_t AddressTokens::token_for_text(std::string text)
{
    // Tokens grow until the wrap, which empties this map, so the first key is the oldest text.
    if (texts_.size() == remembered_texts)
        texts_.erase(texts_.begin());
    const std::int32_t token = next_token();
    texts_.emplace(token, std::move(text));
    return token;
}

std::optional<std::string> AddressTokens::find_text(std::int32_t token) const
{
    const auto found = texts_.find(token);
    return found == texts_.end() ? std::nullopt : std::optional(found->second);
}

const char* AddressTokens::pin_text(std::string text)
{
    return pinned_.insert(std::move(text)).first->c_str();
}

std::int32_t AddressTokens::lend_record(Use use, LPARAM record)
{
    const std::int32_t token = next_token();
    records_.emplace(token, LentRecord{use, record});
    return token;
}

std::optional<LPARAM> AddressTokens::find_record(Use use, std::int32_t token) const
{
    const auto found = records_.find(token);
    if (found == records_.end() || found->second.use != use)
        return std::nullopt;
    return found->second.address;
}

} // namespace kv
