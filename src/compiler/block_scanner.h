// The block scanner finds where the blocks of an object's source begin and end, without
// understanding what they hold.
#pragma once

#include "objmgr/compiler_services.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

struct ObTrace;

// Why a text is not a sequence of blocks, and where.
struct ScnFailure {
    enum class Cause {
        Outline,      // the line of the block that was never closed, or else where the scan stopped
        TokenTooLong, // the line of a word, number or symbol of max_token_length characters or more
    };
    int line = 0;
    Cause cause = Cause::Outline;
};

// The blocks in text order. Nothing when the text is not a sequence of blocks; `failure` then says why.
std::optional<std::vector<ScnBlock>> SCN_SOURCE(ObTrace* trace, std::string_view text, ScnFailure* failure = nullptr);

// What a user is told beside the message that the source cannot be scanned; empty when the outline
// itself is wrong, which the parser reports better.
std::string scn_failure_cause(const ScnFailure& failure);

// Writes the block grammar's tables to "scandump" when the trace asks for them. False on failure.
bool SCN_INIT(ObTrace* trace);

} // namespace kv
