// DDE between processes. Each process that takes part listens on one Unix socket in a directory of
// its user's that nobody else may enter; a peer's connection is accepted only from the same user.
// A remote window appears here as a hidden proxy window: what is posted to the proxy travels to the
// remote window, and what the remote window posts arrives from the proxy, with atoms and blocks
// made anew on each side. Proxies last as long as their connection.
//
// The bridge is idle until something arrives: its sockets are watched by the message queue.
#pragma once

#include "platform/types.h"

#include <optional>
#include <string>
#include <string_view>

namespace kv {

// Opens this process's socket; true when it is open. Safe to call again.
bool start_dde_bridge();
void stop_dde_bridge();

// Offers the initiate to every other process and sends the client a WM_DDE_ACK from the proxy of
// each window that answers, within a short time-out. The first answering window of a process wins.
// True when the last that answered already had a conversation with the client, which is then not
// a new one to end after a single exchange.
bool dde_bridge_initiate(HWND client, std::string_view application, std::string_view topic);

// Blocks until a peer has sent something or the time is up. False when the time ran out or no
// peer is connected, so that nothing could come.
bool dde_bridge_wait(int milliseconds);

bool is_dde_proxy(HWND window);

// The directory of the sockets: under $XDG_RUNTIME_DIR, else in /tmp with the user's id in its
// name. None when it cannot be made private.
std::optional<std::string> dde_bridge_directory();
// A directory of ours that only we may enter, and no link.
bool is_private_directory(const std::string& path);
// The other end of a connected Unix socket runs as our user.
bool is_same_user(int descriptor);

} // namespace kv
