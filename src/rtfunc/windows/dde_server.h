// A runtime window's side of the DDE protocol, and what the client and server built-ins share: the
// exchange pending in the run, the conversations and registration of each window, the initiate
// broadcast and the waits for a partner's answer.
//
// Conversations with other processes go through the platform's bridge, whose proxy windows stand in
// for the remote ones; nothing here tells them apart except that an initiate they answer is foreign.
#pragma once

#include "platform/kernel/atom.h"
#include "platform/user/clipboard.h"
#include "platform/user/dde.h"
#include "platform/user/messages.h"
#include "rtfunc/windows/events.h"

#include <optional>
#include <string>
#include <vector>

namespace kv {

// The first string atom; atoms below it are numbers.
inline constexpr ATOM first_string_atom = 0xC000;

// Results of the DDE built-ins.
inline constexpr std::int16_t dde_success = 1;
inline constexpr std::int16_t dde_no_partner = -1;
inline constexpr std::int16_t dde_refused = -2;
inline constexpr std::int16_t dde_terminate_unanswered = -3;
inline constexpr std::int16_t dde_null_argument = -9;
inline constexpr std::int16_t dde_unregistered_window = -10;

// What a DDE built-in answers for a null argument: -9, marked null.
inline OtValue fn_dde_null_result()
{
    OtValue result = OtValue::of_int(dde_null_argument);
    result.set_null();
    return result;
}

struct FnDdeConversation {
    HWND partner; // the server of a hot link, or the client of a server conversation
    std::string application;
    std::string topic;
    std::vector<std::string> items; // hot-link items
};

struct FnDdeRegistration {
    std::string application;
    std::string topic;
    std::vector<std::string> items; // none: any item is served
};

// What a window keeps for DDE; it goes when both parts are empty.
struct FnDdeWindow {
    std::vector<FnDdeConversation> conversations;
    std::optional<FnDdeRegistration> registration;
};

// The exchange being handled or just received. At most one is pending in a run.
struct FnDdeState {
    unsigned pending_message = 0;
    std::int16_t acknowledge = 0; // RespondRemote stores the script's boolean as it is
    bool data_held = false;
    HWND receiving_window;
    LPARAM pending_lparam = 0;
    HWND partner; // none when no exchange is pending
};

FnDdeState& fn_dde_state(FnWindowContext& context);
FnDdeWindow& fn_dde_window(FnEntry& window);
// Drops the window's DDE record when it holds nothing any more.
void fn_dde_forget_if_empty(FnEntry& window);

// Names of applications, topics and items ignore the case of A to Z.
bool fn_dde_same_name(std::string_view one, std::string_view other);

FnDdeConversation* fn_dde_find_conversation_of(FnEntry& window, HWND partner);
// In the conversation list of the context's receiving window.
FnDdeConversation* fn_dde_find_conversation(RtContext& run, HWND partner);
void fn_dde_remove_conversation(FnEntry& window, const FnDdeConversation& conversation);
// The registered runtime window whose registration serves the application and topic.
FnEntryRef fn_dde_find_server(RtContext& run, std::string_view application, std::string_view topic);

// The text of a data block after its header, or of a command block, up to its zero or its end.
std::string fn_dde_block_text(HGLOBAL block, std::size_t offset);
HGLOBAL fn_dde_data_block(std::uint16_t flags, std::string_view text);
// One more reference to an atom that is handed on.
void fn_dde_add_atom_ref(ATOM atom);
void fn_dde_delete_string_atom(ATOM atom);

struct FnDdeInitiation {
    HWND server;
    bool existing_conversation = false; // the server already had a conversation with this client
};

// Asks every window, ours and other processes', to serve the application and topic. None when
// nobody answered.
std::optional<FnDdeInitiation> fn_dde_initiate(HWND client, std::string_view application, std::string_view topic);

// During a broadcast: whether a server has answered it yet, and what the answering one says.
bool fn_dde_initiate_answered();
void fn_dde_set_existing_conversation(bool existing);
// A WM_DDE_ACK dispatched to a window: during a broadcast its sender is the answering server.
void fn_dde_delete_atoms(WPARAM wParam, LPARAM lParam);

// The waits run until the run's DDE time-out. They dispatch every other DDE message that arrives.
bool fn_dde_wait_ack(FnWindowContext& context, HWND partner);
// A negative answer hands the command block back, and it is freed here.
enum class FnExecuteAnswer : std::uint8_t { None, Negative, Positive, Terminated };
FnExecuteAnswer fn_dde_wait_execute_ack(FnWindowContext& context, HWND partner);
std::optional<MSG> fn_dde_wait_data(FnWindowContext& context, HWND partner);

// Posts WM_DDE_TERMINATE and waits for the partner's. False when it did not come.
bool fn_dde_terminate(FnWindowContext& context, HWND client, HWND partner);

// Records the exchange that a message brings.
void fn_dde_record_exchange(FnWindowContext& context, HWND receiver, const MSG& message);
void fn_dde_clear_exchange(FnWindowContext& context);
// Acknowledges a pending WM_DDE_DATA when its block asks for it, a WM_DDE_POKE always, and frees
// the block when it says so and the answer is positive.
void fn_dde_release_data(FnWindowContext& context);

// For the messages WM_DDE_INITIATE to WM_DDE_EXECUTE.
FnAnswer fn_dde_on_message(const FnEntryRef& window, FnMessage message);
// Ends the conversations of a window that is closing.
void fn_dde_terminate_clients(const FnEntryRef& window);

} // namespace kv
