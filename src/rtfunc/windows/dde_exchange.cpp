// What the DDE client and server share: records, blocks, the initiate broadcast and the waits.
//
// A wait takes only DDE messages out of the queue and dispatches those it does not wait for, so
// DDE events of the run's own windows can run inside it. When nothing is queued it blocks on the
// bridge's sockets; with no peer connected nothing can come, so it ends at once as a time-out.
#include "platform/bridge/dde_bridge.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/global_block.h"
#include "platform/user/dde.h"
#include "platform/user/message_queue.h"
#include "platform/user/window.h"
#include "rtfunc/windows/dde_server.h"
#include "rtfunc/windows/window_context.h"

#include <algorithm>
#include <cstring>

namespace kv {
namespace {

// The state of the broadcast being made. It is the process's, not a run's: an initiate by one run
// is answered by the windows of any other run in the process through it.
struct FnDdeBroadcast {
    bool initiating = false;
    // Taken by fn_dde_delete_atoms from the sender of an acknowledgement. Once it is set,
    // on_initiate leaves further windows out of the broadcast.
    HWND answering_server;
    bool existing_conversation = false;
};

FnDdeBroadcast& fn_dde_broadcast()
{
    static FnDdeBroadcast broadcast;
    return broadcast;
}

char ascii_upper(char letter)
{
    return letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter;
}

enum class Awaited : std::uint8_t { Ack, ExecuteAck, Data };

// The wParam of a DDE message names its sender, so the same kind of message from another partner
// is not an answer and wait_for dispatches it.
bool is_awaited(const MSG& message, HWND partner, Awaited awaited)
{
    if (message.wParam != partner.value)
        return false;
    switch (awaited) {
    case Awaited::Ack:
    case Awaited::ExecuteAck:
        // A partner may end the conversation instead of answering, so a terminate also ends the
        // wait. The callers tell the two apart by the message number.
        return message.message == WM_DDE_ACK || message.message == WM_DDE_TERMINATE;
    case Awaited::Data:
        // An acknowledgement in place of data is the partner's refusal. A terminate does not end
        // this wait: it is dispatched to its window like any other message.
        return message.message == WM_DDE_DATA || message.message == WM_DDE_ACK;
    }
    return false;
}

// Returns the answer without dispatching it, so the atoms and blocks it carries become the
// caller's to release. The time-out is checked only when no DDE message is queued, so a queued
// answer is still taken after the deadline.
std::optional<MSG> wait_for(FnWindowContext& context, HWND partner, Awaited awaited)
{
    const std::uint32_t deadline = GetTickCount() + context.dde_timeout;
    for (;;) {
        MSG message;
        if (PeekMessage(message, {}, WM_DDE_INITIATE, WM_DDE_EXECUTE, PM_REMOVE)) {
            if (is_awaited(message, partner, awaited))
                return message;
            DispatchMessage(message);
            continue;
        }
        // The signed difference stays right when the tick count wraps: a deadline of 0x10 seen at
        // tick 0xFFFFFFF0 leaves 32 milliseconds, not a huge negative number.
        const auto remaining = static_cast<std::int32_t>(deadline - GetTickCount());
        if (remaining <= 0 || !dde_bridge_wait(remaining))
            return std::nullopt;
    }
}

} // namespace

// The record is made on first use, so callers need no check for null. fn_dde_window does the same
// for a window's record.
FnDdeState& fn_dde_state(FnWindowContext& context)
{
    if (!context.dde)
        context.dde = std::make_shared<FnDdeState>();
    return *context.dde;
}

FnDdeWindow& fn_dde_window(FnEntry& window)
{
    if (!window.dde)
        window.dde = std::make_shared<FnDdeWindow>();
    return *window.dde;
}

void fn_dde_forget_if_empty(FnEntry& window)
{
    if (window.dde && window.dde->conversations.empty() && !window.dde->registration)
        window.dde.reset();
}

// Names of different length never match, and bytes outside a to z must be identical.
bool fn_dde_same_name(std::string_view one, std::string_view other)
{
    return std::ranges::equal(one, other, [](char a, char b) { return ascii_upper(a) == ascii_upper(b); });
}

FnDdeConversation* fn_dde_find_conversation_of(FnEntry& window, HWND partner)
{
    if (!window.dde)
        return nullptr;
    auto& conversations = window.dde->conversations;
    const auto found = std::ranges::find(conversations, partner, &FnDdeConversation::partner);
    // This points into the vector, so adding or removing a conversation of the window can
    // invalidate it.
    return found == conversations.end() ? nullptr : &*found;
}

FnDdeConversation* fn_dde_find_conversation(RtContext& run, HWND partner)
{
    const FnEntryRef receiver = fn_find_entry_by_hwnd(run, fn_dde_state(fn_context(run)).receiving_window);
    return receiver ? fn_dde_find_conversation_of(*receiver, partner) : nullptr;
}

void fn_dde_remove_conversation(FnEntry& window, const FnDdeConversation& conversation)
{
    if (!window.dde)
        return;
    // The match is by address, so the argument must be an element of this very list; an equal copy
    // removes nothing. The caller's reference must not be used after this.
    std::erase_if(window.dde->conversations, [&](const FnDdeConversation& each) { return &each == &conversation; });
    fn_dde_forget_if_empty(window);
}

FnEntryRef fn_dde_find_server(RtContext& run, std::string_view application, std::string_view topic)
{
    // The first match in registry order wins, and windows that are no longer open are passed over.
    for (const FnEntryRef& entry : fn_context(run).registry.entries) {
        if (entry->is_open() && entry->dde && entry->dde->registration
            && fn_dde_same_name(entry->dde->registration->application, application)
            && fn_dde_same_name(entry->dde->registration->topic, topic))
            return entry;
    }
    return nullptr;
}

std::string fn_dde_block_text(HGLOBAL block, std::size_t offset)
{
    const std::string_view bytes = global_bytes(block);
    // An offset at the end gives an empty text, and one beyond the end must not reach substr,
    // which would throw.
    if (bytes.size() <= offset)
        return {};
    const std::string_view text = bytes.substr(offset);
    return std::string(text.substr(0, text.find('\0')));
}

HGLOBAL fn_dde_data_block(std::uint16_t flags, std::string_view text)
{
    // The header is filled with zeros first, so the format word needs only its low byte set. The
    // flags are stored low byte first: 0x1234 becomes 0x34, 0x12.
    std::string bytes(dde_block_header, '\0');
    bytes[0] = static_cast<char>(flags & 0xFF);
    bytes[1] = static_cast<char>(flags >> 8);
    bytes[dde_format_offset] = static_cast<char>(CF_TEXT);
    bytes.append(text);
    bytes.append(2, '\0');
    return GlobalAlloc(bytes);
}

void fn_dde_add_atom_ref(ATOM atom)
{
    // Adding the name of an existing atom raises its count, so the receiver can delete one
    // reference while the giver keeps its own.
    GlobalAddAtom(GlobalGetAtomName(atom));
}

void fn_dde_delete_string_atom(ATOM atom)
{
    // Number atoms are not counted and have nothing to delete. The test also lets callers pass 0
    // when a message has no item.
    if (atom >= first_string_atom)
        GlobalDeleteAtom(atom);
}

std::optional<FnDdeInitiation> fn_dde_initiate(HWND client, std::string_view application, std::string_view topic)
{
    FnDdeBroadcast& broadcast = fn_dde_broadcast();
    const ATOM application_atom = GlobalAddAtom(application);
    const ATOM topic_atom = GlobalAddAtom(topic);
    // This must be set before the broadcast, because fn_dde_delete_atoms notes the answering
    // server only while it is set. SendMessage returns after the windows have handled the message,
    // so an answer is known by then.
    broadcast.initiating = true;
    broadcast.answering_server = {};
    SendMessage(HWND_BROADCAST, WM_DDE_INITIATE, client.value, MAKELONG(application_atom, topic_atom));
    // What another process's server opens for one exchange is ended after it, unless that server
    // already had a conversation with the client.
    if (!broadcast.answering_server && start_dde_bridge())
        broadcast.existing_conversation = dde_bridge_initiate(client, application, topic);
    broadcast.initiating = false;
    // These drop the two references taken above. A runtime server adds its own pair for the
    // acknowledgement, which fn_dde_delete_atoms deletes.
    GlobalDeleteAtom(application_atom);
    GlobalDeleteAtom(topic_atom);
    // The answer is cleared as it is read; if it stayed, fn_dde_initiate_answered would make
    // on_initiate ignore later initiates from outside a broadcast.
    const HWND server = std::exchange(broadcast.answering_server, {});
    if (!server)
        return std::nullopt;
    return FnDdeInitiation{server, broadcast.existing_conversation};
}

bool fn_dde_initiate_answered()
{
    return static_cast<bool>(fn_dde_broadcast().answering_server);
}

void fn_dde_set_existing_conversation(bool existing)
{
    fn_dde_broadcast().existing_conversation = existing;
}

void fn_dde_delete_atoms(WPARAM wParam, LPARAM lParam)
{
    FnDdeBroadcast& broadcast = fn_dde_broadcast();
    // An acknowledgement of an initiate carries two atoms, application and topic. In any other,
    // the low word holds status flags and must not be deleted as an atom.
    if (broadcast.initiating) {
        broadcast.answering_server = HWND{static_cast<std::uint16_t>(wParam)};
        GlobalDeleteAtom(LOWORD(lParam));
    }
    GlobalDeleteAtom(HIWORD(lParam));
}

bool fn_dde_wait_ack(FnWindowContext& context, HWND partner)
{
    const std::optional<MSG> answer = wait_for(context, partner, Awaited::Ack);
    if (!answer)
        return false;
    // fn_dde_terminate waits here for the partner's own terminate, so that counts as success.
    if (answer->message == WM_DDE_TERMINATE)
        return true;
    fn_dde_delete_string_atom(HIWORD(answer->lParam));
    return (LOWORD(answer->lParam) & dde_positive) != 0;
}

FnExecuteAnswer fn_dde_wait_execute_ack(FnWindowContext& context, HWND partner)
{
    const std::optional<MSG> answer = wait_for(context, partner, Awaited::ExecuteAck);
    if (!answer)
        return FnExecuteAnswer::None;
    // This is checked before lParam is read, since a terminate carries neither flags nor a command
    // block there.
    if (answer->message == WM_DDE_TERMINATE)
        return FnExecuteAnswer::Terminated;
    if (LOWORD(answer->lParam) & dde_positive)
        return FnExecuteAnswer::Positive;
    GlobalFree(HGLOBAL{HIWORD(answer->lParam)});
    return FnExecuteAnswer::Negative;
}

// With a data message, its block and item atom pass to the caller. A refusal and a time-out both
// give no value, so the caller cannot tell them apart.
std::optional<MSG> fn_dde_wait_data(FnWindowContext& context, HWND partner)
{
    std::optional<MSG> answer = wait_for(context, partner, Awaited::Data);
    if (answer && answer->message == WM_DDE_ACK) {
        fn_dde_delete_string_atom(HIWORD(answer->lParam));
        return std::nullopt;
    }
    return answer;
}

bool fn_dde_terminate(FnWindowContext& context, HWND client, HWND partner)
{
    // When the post fails there is no wait, so a missing partner does not cost the whole time-out.
    return PostMessage(partner, WM_DDE_TERMINATE, client.value, 0) && fn_dde_wait_ack(context, partner);
}

// Only the handles in the message are kept, not copies of what they refer to. The acknowledge and
// data_held fields are left alone; begin_exchange sets them after this call.
void fn_dde_record_exchange(FnWindowContext& context, HWND receiver, const MSG& message)
{
    FnDdeState& state = fn_dde_state(context);
    state.partner = HWND{static_cast<std::uint16_t>(message.wParam)};
    state.pending_lparam = message.lParam;
    state.pending_message = message.message;
    state.receiving_window = receiver;
}

void fn_dde_clear_exchange(FnWindowContext& context)
{
    // The receiving window is kept, so fn_dde_find_conversation can still look in its list after
    // the exchange.
    FnDdeState& state = fn_dde_state(context);
    state.partner = {};
    state.pending_lparam = 0;
    state.data_held = false;
}

// Must run before fn_dde_clear_exchange, which wipes the partner and the lParam used here. The
// script's answer is read from acknowledge, which begin_exchange presets to 1, so silence accepts
// the data.
void fn_dde_release_data(FnWindowContext& context)
{
    FnDdeState& state = fn_dde_state(context);
    const HGLOBAL block{LOWORD(state.pending_lparam)};
    const ATOM item = HIWORD(state.pending_lparam);
    const bool wants_ack =
        state.pending_message == WM_DDE_POKE || (dde_block_word(global_bytes(block), 0) & dde_ack_requested) != 0;
    const bool positive = state.acknowledge != 0;
    const bool releases = (dde_block_word(global_bytes(block), 0) & dde_release) != 0;
    // The item atom is disposed of once: it either travels with the acknowledgement, for the
    // partner to delete, or is deleted here.
    if (wants_ack)
        PostMessage(
            state.partner, WM_DDE_ACK, state.receiving_window.value, MAKELONG(positive ? dde_positive : 0, item));
    else
        fn_dde_delete_string_atom(item);
    // A refused block is left allocated, because under the DDE protocol it then stays with the
    // sender.
    if (releases && positive)
        GlobalFree(block);
}

} // namespace kv
