// A script's long cannot hold an address, and must never be trusted as one. Where a message or an
// event carries a text or a record, the script gets a token instead, which only this table can turn back.
#pragma once

#include "platform/types.h"

#include <map>
#include <optional>
#include <set>
#include <string>

namespace kv {

class AddressTokens {
public:
    // The most recent texts stay readable, which outlasts any event that they were made for.
    std::int32_t token_for_text(std::string text);
    std::optional<std::string> find_text(std::int32_t token) const;
    // Empty for a number that is no token.
    std::string text_at(std::int32_t token) const { return find_text(token).value_or(""); }
    // A copy that lives as long as the run, for a message that is delivered later.
    const char* pin_text(std::string text);

    // A record is lent only while its message is being handled, and only for repeating that message.
    struct Use {
        HWND window;
        unsigned message;
        WPARAM word; // often the size of the record

        bool operator==(const Use&) const = default;
    };
    std::int32_t lend_record(Use use, LPARAM record);
    void take_back(std::int32_t token) { records_.erase(token); }
    std::optional<LPARAM> find_record(Use use, std::int32_t token) const;

private:
    // Far from the small numbers and the points that scripts pass as long parameters.
    static constexpr std::int32_t first_token = 0x70000000;

    struct LentRecord {
        Use use;
        LPARAM address;
    };

    std::int32_t next_token();

    std::int32_t last_token_ = first_token;
    std::map<std::int32_t, std::string> texts_;
    std::map<std::int32_t, LentRecord> records_;
    std::set<std::string> pinned_;
};

} // namespace kv
