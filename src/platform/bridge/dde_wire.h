// The frames in which DDE messages travel between processes. Atoms travel as their names and
// blocks as their bytes; every length is checked on the way in, and a stream that breaks a rule is
// garbled and must be dropped.
//
//     frame   = size:u32 kind:u16 to:u16 from:u16 word:u16 name:text second:text bytes:block
//     text    = length:u16 (at most 255) characters
//     block   = length:u32 bytes
//
// Numbers are little-endian; `size` counts what follows it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kv {

// The nine DDE messages travel under their own numbers; the rest belong to the bridge.
enum class DdeFrameKind : std::uint16_t {
    initiate_ack = 1,  // a window answers an initiate: name and second are application and topic
    initiate_done = 2, // the process has offered the initiate to all its windows
    execute_ack = 3,   // the answer to an execute, which hands back no atom but the command
    initiate = 992,
    terminate,
    advise,
    unadvise,
    ack,
    data,
    request,
    poke,
    execute,
};

struct DdeFrame {
    DdeFrameKind kind = DdeFrameKind::terminate;
    std::uint16_t to = 0;   // the receiver's window, as the receiver numbers it
    std::uint16_t from = 0; // the sender's window, as the sender numbers it
    std::uint16_t word = 0; // an acknowledgement's status, or a request's format
    std::string name;       // the item, or an initiate's application
    std::string second;     // an initiate's topic
    std::string bytes;      // a block's contents
};

inline constexpr std::size_t longest_dde_frame = 16 * 1024 * 1024;

std::string encode_dde_frame(const DdeFrame& frame);

// Takes the whole frames off the front of what has been read, leaving a partial one. None when the
// stream is garbled.
std::optional<std::vector<DdeFrame>> take_dde_frames(std::string& stream);

} // namespace kv
