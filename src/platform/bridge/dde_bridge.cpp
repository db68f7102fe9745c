// The DDE bridge between processes.
//
// Each process listens on DIRECTORY/PID. An initiate goes over the connections this process made,
// one to each other socket in the directory; replies and later messages may come over either kind.
// A proxy stands for one window of the process at the other end of one connection. What the
// protocol leaves to the receiver of a block or an atom, the proxy does for the remote side: it
// deletes the atoms it is handed and keeps the blocks it sent until their acknowledgement tells
// who frees them.
//
// The bridge is the process's own, as its socket is: it is the one state here that is not a run's.
#include "platform/bridge/dde_bridge.h"

#include "platform/bridge/dde_wire.h"
#include "platform/kernel/atom.h"
#include "platform/kernel/global_block.h"
#include "platform/kernel/text.h"
#include "platform/user/dde.h"
#include "platform/user/message_queue.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"

#include <chrono>
#include <deque>
#include <map>
#include <ranges>
#include <set>
#include <vector>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace kv {
namespace {

// Carries DDE messages between windows of different processes by turning them into frames on Unix
// sockets and back. Outgoing, a window posts to a proxy, whose procedure builds a frame and writes
// it to the proxy's connection. Incoming, bytes gather per connection, are cut into frames, and
// are posted to the target window with the proxy as sender. The single Bridge holds the listener,
// the host window and the connections. Sending or delivering can drop a connection and destroy its
// proxies, so loops that do either look the descriptor up again on each turn.
constexpr std::string_view proxy_class = "KvDdeProxy";
constexpr std::string_view host_class = "KvDdeBridge";
// How long a peer has to answer an initiate, and to take what is written to it.
constexpr int peer_timeout_ms = 1000;
constexpr int listen_backlog = 16;

// A block that crossed, and whether a positive acknowledgement means that its receiver freed it.
struct HeldBlock {
    HGLOBAL block;
    bool freed_when_accepted = false;
};

using HeldBlocks = std::multimap<std::string, HeldBlock, LessIgnoringCase>;

// Commands and items are tracked apart because their acknowledgements differ: one for a command
// carries the block's handle, one for an item only the item's atom. The order of sent_commands
// matters, since the remote's answer to an execute crosses without a handle.
struct DdeProxy {
    int descriptor = -1;
    std::uint16_t remote = 0;
    std::deque<HGLOBAL> sent_commands;     // ours, until the remote answers them
    std::deque<HGLOBAL> received_commands; // made here for the remote's executes
    HeldBlocks sent_blocks;                // ours, by item, until acknowledged
    HeldBlocks received_blocks;            // made here, by item, until our window acknowledges
    bool offering_initiate = false;
    HWND answered;                    // the window of ours that took the initiate being offered
    std::set<std::uint16_t> partners; // our windows in conversation with the remote one
};

// State of one socket, keyed by its descriptor in Bridge. Bytes stay in incoming until they
// complete a frame. The initiate fields work as a mailbox: deliver fills it while initiating is
// set, and dde_bridge_initiate empties it.
struct Connection {
    std::string incoming;
    std::map<std::uint16_t, HWND> proxies; // by remote window
    // Empty for an accepted connection, which keeps that one out of the list an initiate is sent
    // over.
    std::string peer;                      // the socket's name, for a connection made here
    bool initiating = false;
    bool initiate_done = false;
    std::vector<DdeFrame> initiate_answers;
};

struct Bridge {
    int listener = -1;
    std::string path;
    HWND host;
    std::map<int, Connection> connections;
    // While our own initiate waits, a peer's initiate is offered at once rather than queued: the
    // peer may be waiting for us just as we wait for it.
    bool awaiting_initiate_answers = false;

    // Covers a process that exits without stop_dde_bridge. After a stop the listener is -1, so the
    // path is not removed a second time.
    ~Bridge()
    {
        if (listener >= 0)
            unlink(path.c_str());
    }
};

Bridge& bridge()
{
    static Bridge the_bridge;
    return the_bridge;
}

// An empty name becomes atom 0, the protocol's wildcard in an initiate, so a request for any
// application or topic keeps its meaning across the socket.
ATOM atom_for(const std::string& name)
{
    return name.empty() ? ATOM{0} : GlobalAddAtom(name);
}

// The name of an atom handed to us, which we then own.
std::string take_atom(ATOM atom)
{
    std::string name = GlobalGetAtomName(atom);
    GlobalDeleteAtom(atom);
    return name;
}

void drop_connection(int descriptor)
{
    Bridge& all = bridge();
    const auto found = all.connections.find(descriptor);
    if (found == all.connections.end())
        return;
    // The entry leaves the map before any window is destroyed. Whatever a window sends during its
    // destruction then finds no connection in send_frame and is discarded, and a nested call for
    // the same descriptor returns at once.
    const std::map<std::uint16_t, HWND> proxies = std::move(found->second.proxies);
    all.connections.erase(found);
    // The watch ends before the close, because the system may hand the same descriptor number to
    // the next socket opened.
    unwatch_descriptor(descriptor);
    close(descriptor);
    for (const auto& [remote, proxy] : proxies)
        DestroyWindow(proxy);
}

bool write_all(int descriptor, std::string_view bytes)
{
    while (!bytes.empty()) {
        // MSG_DONTWAIT is given per call because sockets made by connect_to are blocking ones.
        // MSG_NOSIGNAL turns a vanished peer into an EPIPE error instead of a SIGPIPE that would
        // end the process.
        const ssize_t written = send(descriptor, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (written > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(written));
            continue;
        }
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            return false;
        // The time limit applies to each stall, not to the whole frame: after any progress the
        // next full buffer gets another 1000 ms. This wait blocks the calling thread.
        pollfd writable{descriptor, POLLOUT, 0};
        if (poll(&writable, 1, peer_timeout_ms) <= 0)
            return false;
    }
    return true;
}

// A peer that cannot take a frame is dropped.
void send_frame(int descriptor, const DdeFrame& frame)
{
    if (!bridge().connections.contains(descriptor))
        return;
    if (!write_all(descriptor, encode_dde_frame(frame)))
        drop_connection(descriptor);
}

LRESULT host_procedure(HWND window, unsigned message, WPARAM wParam, LPARAM lParam);
LRESULT proxy_procedure(HWND window, unsigned message, WPARAM wParam, LPARAM lParam);

// Created on first use and again if the old one is gone, as after stop_dde_bridge. It is the
// parent of the proxies, so they are not top-level windows and an initiate offered to those does
// not reach them.
HWND host_window()
{
    Bridge& all = bridge();
    if (!IsWindow(all.host)) {
        RegisterClass({.lpfnWndProc = host_procedure, .lpszClassName = std::string(host_class)});
        RegisterClass({.lpfnWndProc = proxy_procedure, .lpszClassName = std::string(proxy_class)});
        all.host = CreateWindow(host_class, "", WS_POPUP, 0, 0, 0, 0, {});
    }
    return all.host;
}

// The connection must exist, as at() throws otherwise. There is one proxy per remote window and
// connection, so replies go back over the socket the conversation came in on. An entry whose
// window has been destroyed is replaced by a new proxy with an empty record.
HWND proxy_for(int descriptor, std::uint16_t remote)
{
    Connection& connection = bridge().connections.at(descriptor);
    if (const auto found = connection.proxies.find(remote);
        found != connection.proxies.end() && IsWindow(found->second))
        return found->second;
    const HWND proxy = CreateWindow(proxy_class, "", WS_CHILD, 0, 0, 0, 0, host_window());
    auto record = std::make_shared<DdeProxy>();
    record->descriptor = descriptor;
    record->remote = remote;
    set_window_record(proxy, record);
    connection.proxies[remote] = proxy;
    return proxy;
}

// Removes one entry and leaves others for the same item in place. With two blocks held for an
// item, the first acknowledgement settles one and the second the other.
std::optional<HeldBlock> take_held(HeldBlocks& blocks, const std::string& item)
{
    const auto found = blocks.find(item);
    if (found == blocks.end())
        return std::nullopt;
    const HeldBlock held = found->second;
    blocks.erase(found);
    return held;
}

// An initiate from the remote window: offered to our top-level windows until one answers.
void offer_initiate(HWND proxy, DdeProxy& record, LPARAM atoms)
{
    record.offering_initiate = true;
    record.answered = {};
    // Windows may vanish while earlier ones handle the initiate, so each handle is tested again
    // just before use.
    for (const HWND window : child_windows({})) {
        if (window == bridge().host || !IsWindow(window))
            continue;
        // SendMessage returns only after the window has handled the initiate. Its WM_DDE_ACK
        // therefore arrives in proxy_procedure during this call, while offering_initiate is set,
        // and has filled in answered by the time it is tested.
        SendMessage(window, WM_DDE_INITIATE, proxy.value, atoms);
        if (record.answered)
            break;
    }
    record.offering_initiate = false;
    GlobalDeleteAtom(LOWORD(atoms));
    GlobalDeleteAtom(HIWORD(atoms));
    // Sent even when nobody answered, so that the initiating process can stop waiting before its
    // time-out.
    send_frame(record.descriptor, {.kind = DdeFrameKind::initiate_done, .to = record.remote});
}

void answer_offered_initiate(DdeProxy& record, WPARAM server, LPARAM atoms)
{
    // Only the first answer to an offer counts. A further one still hands over its two atoms,
    // which are deleted here since no frame will carry them.
    if (record.answered) {
        GlobalDeleteAtom(LOWORD(atoms));
        GlobalDeleteAtom(HIWORD(atoms));
        return;
    }
    record.answered = HWND{static_cast<std::uint16_t>(server)};
    // insert reports false when the server already talks to this remote window. That becomes word
    // 1 in the frame, and from it dde_bridge_initiate on the other side returns true.
    const bool existing = !record.partners.insert(static_cast<std::uint16_t>(server)).second;
    send_frame(record.descriptor,
        {.kind = DdeFrameKind::initiate_ack,
            .to = record.remote,
            .from = static_cast<std::uint16_t>(server),
            .word = existing,
            .name = take_atom(LOWORD(atoms)),
            .second = take_atom(HIWORD(atoms))});
}

// An acknowledgement from one of our windows: of a command, or of an item.
DdeFrame outgoing_ack(DdeProxy& record, LPARAM lParam)
{
    // The high word may be a command block or an item atom, and only the list of commands made
    // here tells which. It is searched first; without a match the word is taken as an atom.
    const HGLOBAL command{HIWORD(lParam)};
    if (const auto found = std::ranges::find(record.received_commands, command);
        found != record.received_commands.end()) {
        record.received_commands.erase(found);
        GlobalFree(command);
        return {.kind = DdeFrameKind::execute_ack, .word = LOWORD(lParam)};
    }
    DdeFrame frame{.kind = DdeFrameKind::ack, .word = LOWORD(lParam), .name = take_atom(HIWORD(lParam))};
    if (const auto held = take_held(record.received_blocks, frame.name)) {
        const bool accepted = (frame.word & dde_positive) != 0;
        // The block was allocated here on the remote's behalf. If our window accepted it and the
        // flag is set, the window has freed it already and a second free must not follow. With a
        // negative answer, or without the flag, it falls to the proxy.
        if (!(accepted && held->freed_when_accepted))
            GlobalFree(held->block);
    }
    return frame;
}

// A block that one of our windows sends: the remote's copy is made there, and ours is freed here
// when the protocol would have the receiver free it.
DdeFrame outgoing_block(DdeProxy& record, unsigned message, LPARAM lParam)
{
    const HGLOBAL block{LOWORD(lParam)};
    // The kind is the message number itself. deliver relies on the same equality when it casts a
    // kind back to a message.
    DdeFrame frame{.kind = static_cast<DdeFrameKind>(message),
        .name = take_atom(HIWORD(lParam)),
        .bytes = std::string(global_bytes(block))};
    const std::uint16_t flags = dde_block_word(frame.bytes, 0);
    const bool is_options = message == WM_DDE_ADVISE;
    // Advise and poke are answered whatever their flags say; data is answered only if it asks to
    // be. Holding a block that gets no answer would keep its entry for the life of the proxy, so
    // data without the request is settled at once.
    const bool is_answered = is_options || message == WM_DDE_POKE || (flags & dde_ack_requested);
    if (is_answered)
        record.sent_blocks.emplace(frame.name, HeldBlock{block, is_options || (flags & dde_release)});
    else if (flags & dde_release)
        GlobalFree(block);
    return frame;
}

std::optional<DdeFrame> outgoing_frame(DdeProxy& record, unsigned message, LPARAM lParam)
{
    switch (message) {
    case WM_DDE_TERMINATE:
        return DdeFrame{.kind = DdeFrameKind::terminate};
    case WM_DDE_ADVISE:
    case WM_DDE_DATA:
    case WM_DDE_POKE:
        return outgoing_block(record, message, lParam);
    case WM_DDE_UNADVISE:
    case WM_DDE_REQUEST:
        return DdeFrame{
            .kind = static_cast<DdeFrameKind>(message), .word = LOWORD(lParam), .name = take_atom(HIWORD(lParam))};
    case WM_DDE_ACK:
        return outgoing_ack(record, lParam);
    case WM_DDE_EXECUTE: {
        const HGLOBAL command{HIWORD(lParam)};
        // The block remains ours until the answer comes, because WM_DDE_ACK for an execute must
        // give the client back this same handle.
        record.sent_commands.push_back(command);
        return DdeFrame{.kind = DdeFrameKind::execute, .bytes = std::string(global_bytes(command))};
    }
    default:
        return std::nullopt;
    }
}

LRESULT proxy_procedure(HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    const auto record = window_record<DdeProxy>(window);
    if (!record || message < WM_DDE_INITIATE || message > WM_DDE_EXECUTE)
        return DefWindowProc(window, message, wParam, lParam);
    if (message == WM_DDE_INITIATE) {
        // deliver posts a remote's initiate with a zero wParam, the proxy itself standing for the
        // client. An initiate that names a client window comes from this side and is swallowed, so
        // it is not offered back to our own windows.
        if (wParam == 0)
            offer_initiate(window, *record, lParam);
        return 0;
    }
    // An acknowledgement during an offer accepts the conversation; at other times it answers an
    // item or a command and goes through outgoing_frame. The meaning of lParam differs: two atoms
    // here, a status word and an atom or block there.
    if (message == WM_DDE_ACK && record->offering_initiate) {
        answer_offered_initiate(*record, wParam, lParam);
        return 0;
    }
    if (message == WM_DDE_TERMINATE)
        record->partners.erase(static_cast<std::uint16_t>(wParam));
    if (auto frame = outgoing_frame(*record, message, lParam)) {
        frame->to = record->remote;
        frame->from = static_cast<std::uint16_t>(wParam);
        send_frame(record->descriptor, *frame);
    }
    return 0;
}

LRESULT host_procedure(HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProc(window, message, wParam, lParam);
}

// What a frame from the remote window becomes here: the lParam of its message, with atoms and
// blocks made anew. None when it answers nothing we sent.
std::optional<LPARAM> incoming_lparam(DdeProxy& record, DdeFrame& frame)
{
    // Allocations made here pass to the window that receives the message, so the caller must have
    // checked the target first.
    switch (frame.kind) {
    case DdeFrameKind::terminate:
        return 0;
    case DdeFrameKind::advise:
    case DdeFrameKind::data:
    case DdeFrameKind::poke: {
        const HGLOBAL block = GlobalAlloc(frame.bytes);
        const std::uint16_t flags = dde_block_word(frame.bytes, 0);
        const bool is_options = frame.kind == DdeFrameKind::advise;
        // Mirrors the test in outgoing_block, so both ends agree on which blocks await an
        // acknowledgement. The two conditions have to change together.
        if (is_options || frame.kind == DdeFrameKind::poke || (flags & dde_ack_requested))
            record.received_blocks.emplace(frame.name, HeldBlock{block, is_options || (flags & dde_release)});
        return MAKELONG(block.value, atom_for(frame.name));
    }
    case DdeFrameKind::unadvise:
    case DdeFrameKind::request:
        return MAKELONG(frame.word, atom_for(frame.name));
    case DdeFrameKind::ack: {
        if (const auto held = take_held(record.sent_blocks, frame.name)) {
            // Completes what outgoing_block put off: the remote accepted its copy, so ours is
            // freed in its place. After a refusal, or without the flag, our block stays with the
            // window that sent it.
            if ((frame.word & dde_positive) && held->freed_when_accepted)
                GlobalFree(held->block);
        }
        return MAKELONG(frame.word, atom_for(frame.name));
    }
    case DdeFrameKind::execute: {
        const HGLOBAL command = GlobalAlloc(frame.bytes);
        record.received_commands.push_back(command);
        return MAKELONG(0, command.value);
    }
    case DdeFrameKind::execute_ack: {
        // Answers are matched by order alone. If commands 5 and 9 were sent, the first answer
        // gives back 5 and the second 9; an answer with nothing outstanding is ignored.
        if (record.sent_commands.empty())
            return std::nullopt;
        const HGLOBAL command = record.sent_commands.front();
        record.sent_commands.pop_front();
        // execute_ack exists only on the wire. The kind is rewritten because deliver uses it as
        // the message number once this function returns.
        frame.kind = DdeFrameKind::ack;
        return MAKELONG(frame.word, command.value);
    }
    default:
        return std::nullopt;
    }
}

void deliver(int descriptor, DdeFrame frame)
{
    Connection& connection = bridge().connections.at(descriptor);
    if (frame.kind == DdeFrameKind::initiate_ack || frame.kind == DdeFrameKind::initiate_done) {
        if (!connection.initiating) {
            // Too late: whoever answered is told that the conversation is over.
            if (frame.kind == DdeFrameKind::initiate_ack)
                send_frame(descriptor, {.kind = DdeFrameKind::terminate, .to = frame.from, .from = frame.to});
        } else if (frame.kind == DdeFrameKind::initiate_done) {
            connection.initiate_done = true;
        } else {
            connection.initiate_answers.push_back(std::move(frame));
        }
        return;
    }
    // The sender gets a proxy before the target is checked, as an initiate names no target and
    // needs the proxy to be offered.
    const HWND proxy = proxy_for(descriptor, frame.from);
    const auto record = window_record<DdeProxy>(proxy);
    if (!record)
        return;
    if (frame.kind == DdeFrameKind::initiate) {
        const LPARAM atoms = MAKELONG(atom_for(frame.name), atom_for(frame.second));
        // While we wait for answers the message queue is not being served, so a posted initiate
        // would sit until our wait ended and the two processes would hold each other up.
        if (bridge().awaiting_initiate_answers)
            offer_initiate(proxy, *record, atoms);
        else
            PostMessage(proxy, WM_DDE_INITIATE, 0, atoms);
        return;
    }
    const HWND target{frame.to};
    // Without the proxy test, a frame aimed at one of our proxies would be sent on to a third
    // process. Leaving before incoming_lparam also means that no atom or block is made for a
    // window that is gone.
    if (!IsWindow(target) || is_dde_proxy(target) || target == bridge().host)
        return;
    if (frame.kind == DdeFrameKind::terminate)
        record->partners.erase(frame.to);
    if (const auto lParam = incoming_lparam(*record, frame))
        PostMessage(target, static_cast<unsigned>(frame.kind), proxy.value, *lParam);
}

// Drains the socket, then delivers whatever whole frames have arrived; a partial one stays in
// incoming for the next call. It accepts a descriptor already dropped, which the polling loop in
// wait_for_initiate_answers depends on.
void read_connection(int descriptor)
{
    if (!bridge().connections.contains(descriptor))
        return;
    char buffer[16384];
    for (;;) {
        const ssize_t got = recv(descriptor, buffer, sizeof buffer, MSG_DONTWAIT);
        if (got > 0) {
            bridge().connections.at(descriptor).incoming.append(buffer, static_cast<std::size_t>(got));
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        // Zero bytes means that the peer closed its end; errno is read only for a real error.
        // EAGAIN means the socket is empty for now and ends the loop normally.
        if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK))
            return drop_connection(descriptor);
        break;
    }
    // The frames are moved out of the connection, so they outlive it if delivering one of them
    // drops it.
    auto frames = take_dde_frames(bridge().connections.at(descriptor).incoming);
    if (!frames)
        return drop_connection(descriptor);
    for (DdeFrame& frame : *frames) {
        if (!bridge().connections.contains(descriptor))
            return;
        deliver(descriptor, std::move(frame));
    }
}

void add_connection(int descriptor, std::string peer)
{
    bridge().connections[descriptor].peer = std::move(peer);
    watch_descriptor(descriptor, [descriptor] { read_connection(descriptor); });
}

void accept_peer()
{
    const int descriptor = accept4(bridge().listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (descriptor < 0)
        return;
    if (!is_same_user(descriptor)) {
        close(descriptor);
        return;
    }
    add_connection(descriptor, {});
}

std::optional<sockaddr_un> socket_address(const std::string& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A path that would exactly fill sun_path is refused as well, leaving room for the closing
    // zero. copy writes none; it comes from the zeroed structure.
    if (path.size() >= sizeof address.sun_path)
        return std::nullopt;
    path.copy(address.sun_path, path.size());
    return address;
}

// At most nine digits, so the largest name is 999999999 and std::stoi in connect_to cannot
// overflow an int.
bool is_process_name(std::string_view name)
{
    return !name.empty() && name.size() < 10 && std::ranges::all_of(name, [](char c) { return c >= '0' && c <= '9'; });
}

// A socket left by a process that has ended is removed; one whose process lives is left alone.
void connect_to(const std::string& directory, const std::string& peer)
{
    const std::string path = directory + "/" + peer;
    const auto address = socket_address(path);
    const int descriptor = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (!address || descriptor < 0)
        return;
    if (connect(descriptor, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0) {
        // Signal 0 only probes whether the process exists. The second errno is the one set by
        // kill: ESRCH means no such process, while EPERM would mean a living one of another user,
        // whose socket file is kept.
        if (errno == ECONNREFUSED && kill(std::stoi(peer), 0) != 0 && errno == ESRCH)
            unlink(path.c_str());
        close(descriptor);
        return;
    }
    if (!is_same_user(descriptor)) {
        close(descriptor);
        return;
    }
    add_connection(descriptor, peer);
}

// One connection made here to each other process.
std::vector<int> connect_to_peers()
{
    const Bridge& all = bridge();
    // Cuts the process number off our own socket path: DIRECTORY/4321 gives DIRECTORY.
    const std::string directory = all.path.substr(0, all.path.rfind('/'));
    const std::string own = std::to_string(getpid());
    // Names are collected before any connecting, since connect_to may remove entries from the
    // directory being listed.
    std::vector<std::string> peers;
    if (DIR* listing = opendir(directory.c_str())) {
        while (const dirent* entry = readdir(listing)) {
            if (is_process_name(entry->d_name) && entry->d_name != own)
                peers.emplace_back(entry->d_name);
        }
        closedir(listing);
    }
    for (const std::string& peer : peers) {
        const bool connected =
            std::ranges::any_of(bridge().connections, [&](const auto& each) { return each.second.peer == peer; });
        if (!connected)
            connect_to(directory, peer);
    }
    // Includes connections made for earlier initiates, which are used again. Accepted ones have no
    // peer name and are left out, so two processes that initiate to each other hold two
    // connections.
    std::vector<int> made;
    for (const auto& [descriptor, connection] : bridge().connections) {
        if (!connection.peer.empty())
            made.push_back(descriptor);
    }
    return made;
}

bool all_done(const std::vector<int>& descriptors)
{
    return std::ranges::all_of(descriptors, [](int descriptor) {
        const auto found = bridge().connections.find(descriptor);
        // A connection dropped meanwhile counts as done; otherwise a peer that died would cost the
        // full time-out.
        return found == bridge().connections.end() || found->second.initiate_done;
    });
}

// Reads every connection and takes new ones while it waits, so that a peer that initiates to us at
// the same moment is answered, as we expect it to answer us.
void wait_for_initiate_answers(const std::vector<int>& descriptors)
{
    using Clock = std::chrono::steady_clock;
    // One deadline serves all peers. If the first answer comes after 300 ms, the next poll may
    // last 700 ms at most.
    const auto deadline = Clock::now() + std::chrono::milliseconds(peer_timeout_ms);
    bridge().awaiting_initiate_answers = true;
    while (!all_done(descriptors)) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            break;
        // The list is rebuilt on each turn because accepting and reading change the connections.
        // The listener stays in front, where the code below looks for it.
        std::vector<pollfd> polled{{bridge().listener, POLLIN, 0}};
        for (const auto& [descriptor, connection] : bridge().connections)
            polled.push_back({descriptor, POLLIN, 0});
        if (poll(polled.data(), polled.size(), static_cast<int>(left)) <= 0)
            break;
        if (polled.front().revents != 0)
            accept_peer();
        for (const pollfd& each : polled | std::views::drop(1)) {
            if (each.revents != 0)
                read_connection(each.fd);
        }
    }
    bridge().awaiting_initiate_answers = false;
}

} // namespace

std::optional<std::string> dde_bridge_directory()
{
    // An unset, empty or relative value falls through to /tmp.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string path = runtime && runtime[0] == '/' ? std::string(runtime) + "/korvane-dde"
                                                          : "/tmp/korvane-dde-" + std::to_string(geteuid());
    // An existing directory is accepted here and judged by is_private_directory, since mkdir does
    // not alter its owner or mode.
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return std::nullopt;
    if (!is_private_directory(path))
        return std::nullopt;
    return path;
}

bool is_private_directory(const std::string& path)
{
    struct stat status{};
    // lstat does not follow a link, so a link fails S_ISDIR even if it points to a suitable
    // directory. The mask tests the group and other bits: 0700 passes, while 0750 leaves 050 and
    // fails.
    return lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == geteuid()
        && (status.st_mode & 077) == 0;
}

bool is_same_user(int descriptor)
{
    // The kernel fills these in for a connected Unix socket, so they do not depend on anything the
    // peer sends.
    ucred credentials{};
    socklen_t size = sizeof credentials;
    return getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 && size == sizeof credentials
        && credentials.uid == geteuid();
}

bool start_dde_bridge()
{
    Bridge& all = bridge();
    if (all.listener >= 0)
        return true;
    const auto directory = dde_bridge_directory();
    if (!directory)
        return false;
    const std::string path = *directory + "/" + std::to_string(getpid());
    const auto address = socket_address(path);
    const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (!address || listener < 0)
        return false;
    // bind fails if the name exists. The name holds our own process number, so a file found here
    // was left by an earlier process with that number.
    unlink(path.c_str());
    if (bind(listener, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0
        || listen(listener, listen_backlog) != 0) {
        close(listener);
        return false;
    }
    // The Bridge is changed only once the socket listens, so a failed start leaves it stopped and
    // can be tried again.
    all.listener = listener;
    all.path = path;
    host_window();
    watch_descriptor(listener, accept_peer);
    return true;
}

void stop_dde_bridge()
{
    Bridge& all = bridge();
    // The descriptors are copied first because drop_connection erases from the map being walked.
    std::vector<int> descriptors;
    for (const auto& [descriptor, connection] : all.connections)
        descriptors.push_back(descriptor);
    for (const int descriptor : descriptors)
        drop_connection(descriptor);
    if (all.listener >= 0) {
        unwatch_descriptor(all.listener);
        close(all.listener);
        unlink(all.path.c_str());
        all.listener = -1;
    }
    // Comes last, as the proxies are children of the host and drop_connection destroys them one by
    // one.
    DestroyWindow(all.host);
}

// Works in two passes: the initiate goes to every peer before any answer is awaited, so they work
// at the same time under one deadline. The client is then told of the answers by SendMessage, so
// its handlers run before this returns.
bool dde_bridge_initiate(HWND client, std::string_view application, std::string_view topic)
{
    bool existing = false;
    if (bridge().listener < 0)
        return existing;
    const std::vector<int> peers = connect_to_peers();
    for (const int descriptor : peers) {
        if (!bridge().connections.contains(descriptor))
            continue;
        Connection& connection = bridge().connections.at(descriptor);
        connection.initiating = true;
        connection.initiate_done = false;
        connection.initiate_answers.clear();
        send_frame(descriptor,
            {.kind = DdeFrameKind::initiate,
                .from = client.value,
                .name = std::string(application),
                .second = std::string(topic)});
    }
    wait_for_initiate_answers(peers);
    for (const int descriptor : peers) {
        if (!bridge().connections.contains(descriptor))
            continue;
        Connection& connection = bridge().connections.at(descriptor);
        // Cleared before the client hears of the answers: an answer arriving on this connection
        // from now on counts as late and is met with a terminate.
        connection.initiating = false;
        // Taken out of the connection because the client's handler may cause it to be dropped
        // during the loop.
        const std::vector<DdeFrame> answers = std::exchange(connection.initiate_answers, {});
        for (const DdeFrame& answer : answers) {
            if (!bridge().connections.contains(descriptor))
                break;
            const HWND proxy = proxy_for(descriptor, answer.from);
            window_record<DdeProxy>(proxy)->partners.insert(client.value);
            existing = answer.word != 0;
            SendMessage(client, WM_DDE_ACK, proxy.value, MAKELONG(atom_for(answer.name), atom_for(answer.second)));
        }
    }
    return existing;
}

bool dde_bridge_wait(int milliseconds)
{
    std::vector<pollfd> polled;
    for (const auto& [descriptor, connection] : bridge().connections)
        polled.push_back({descriptor, POLLIN, 0});
    // Tested before the listener is added, so with no peer connected the call returns at once
    // instead of sleeping for the whole time.
    if (polled.empty())
        return false;
    // A peer that connects now may be one that waits for us.
    polled.push_back({bridge().listener, POLLIN, 0});
    // Only reports readiness and reads nothing; the waiting bytes stay for the watchers registered
    // with the message queue.
    return poll(polled.data(), polled.size(), milliseconds) > 0;
}

bool is_dde_proxy(HWND window)
{
    return window_record<DdeProxy>(window) != nullptr;
}

} // namespace kv
