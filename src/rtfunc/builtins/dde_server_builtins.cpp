// The built-ins of a DDE server: registering a window as the server of an application and topic,
// and, inside its DDE events, reading what came and answering it. A client window that receives
// hot-link data reads it with the same built-ins.
#include "interp/errors.h"
#include "platform/bridge/dde_bridge.h"
#include "platform/kernel/global_block.h"
#include "platform/user/dde.h"
#include "platform/user/window.h"
#include "rtfunc/builtins/builtin_table.h"
#include "rtfunc/windows/dde_server.h"
#include "rtfunc/windows/window_context.h"

#include <algorithm>
#include <variant>

namespace kv {

namespace {

struct ServerArguments {
    FnEntryRef window;
    std::string application;
    std::string topic;
    int next = 0; // the first item name
};

// A string first is the application of the current window; anything else is the window.
std::variant<ServerArguments, OtValue> read_server_arguments(OtArgList& args)
{
    const bool has_window = !is_text_argument(args, 0);
    const int first = has_window ? 1 : 0;
    if (args.is_null(0) || args.is_null(first) || args.is_null(first + 1))
        return fn_dde_null_result();
    RtContext& run = args.run();
    FnEntryRef window = has_window ? fn_find_entry_by_object(run, args.instance(0))
                                   : fn_find_entry_by_hwnd(run, fn_context(run).current_window);
    if (!window) {
        RT_ERROR(run, RtError::NullObject);
        return int_result(dde_unregistered_window);
    }
    return ServerArguments{window, args.text(first), args.text(first + 1), first + 2};
}

OtValue fn_start_server_dde(OtArgList& args)
{
    auto read = read_server_arguments(args);
    if (auto* result = std::get_if<OtValue>(&read))
        return std::move(*result);
    ServerArguments& server = std::get<ServerArguments>(read);
    if (server.window->dde && server.window->dde->registration)
        return int_result(dde_no_partner);
    if (fn_dde_find_server(args.run(), server.application, server.topic))
        return int_result(dde_no_partner);
    FnDdeRegistration registration{server.application, server.topic, {}};
    for (int index = server.next; index < args.count() && !args.is_null(index); ++index)
        registration.items.push_back(args.text(index));
    fn_dde_window(*server.window).registration = std::move(registration);
    // Other processes can then reach the server too.
    start_dde_bridge();
    return int_result(dde_success);
}

OtValue fn_stop_server_dde(OtArgList& args)
{
    auto read = read_server_arguments(args);
    if (auto* result = std::get_if<OtValue>(&read))
        return std::move(*result);
    ServerArguments& server = std::get<ServerArguments>(read);
    FnEntryRef window = server.window;
    if (!window->dde || !window->dde->registration)
        return int_result(dde_no_partner);
    window->dde->registration.reset();
    FnWindowContext& context = fn_context(args.run());
    std::vector<HWND> partners;
    for (const FnDdeConversation& conversation : window->dde->conversations) {
        if (fn_dde_same_name(conversation.application, server.application)
            && fn_dde_same_name(conversation.topic, server.topic))
            partners.push_back(conversation.partner);
    }
    for (const HWND partner : partners) {
        if (!fn_dde_terminate(context, window->window(), partner))
            return int_result(dde_terminate_unanswered);
        if (const FnDdeConversation* ended = fn_dde_find_conversation_of(*window, partner))
            fn_dde_remove_conversation(*window, *ended);
    }
    fn_dde_forget_if_empty(*window);
    return int_result(dde_success);
}

FnDdeState& state_of(const OtArgList& args)
{
    return fn_dde_state(fn_context(args.run()));
}

bool is_pending(const FnDdeState& state)
{
    return state.partner && state.pending_lparam != 0;
}

OtValue store_text(OtArgList& args, int index, std::string text)
{
    args.assign(index, OtValue::of_string(std::move(text)));
    return int_result(dde_success);
}

OtValue fn_get_data_dde(OtArgList& args)
{
    if (args.is_null(0))
        return fn_dde_null_result();
    const FnDdeState& state = state_of(args);
    const bool carries_data = state.pending_message == WM_DDE_DATA || state.pending_message == WM_DDE_POKE;
    if (!is_pending(state) || !carries_data || GlobalGetAtomName(HIWORD(state.pending_lparam)).empty())
        return int_result(dde_no_partner);
    return store_text(args, 0, fn_dde_block_text(HGLOBAL{LOWORD(state.pending_lparam)}, dde_block_header));
}

OtValue fn_get_command_dde(OtArgList& args)
{
    if (args.is_null(0))
        return fn_dde_null_result();
    const FnDdeState& state = state_of(args);
    if (!is_pending(state) || state.pending_message != WM_DDE_EXECUTE)
        return int_result(dde_no_partner);
    return store_text(args, 0, fn_dde_block_text(HGLOBAL{HIWORD(state.pending_lparam)}, 0));
}

OtValue fn_get_data_dde_origin(OtArgList& args)
{
    if (args.is_null(0) || args.is_null(1) || args.is_null(2)) {
        OtValue result = OtValue::of_int(dde_refused);
        result.set_null();
        return result;
    }
    const FnDdeState& state = state_of(args);
    if (!state.partner || state.pending_message == WM_DDE_EXECUTE)
        return int_result(dde_no_partner);
    const FnDdeConversation* conversation = fn_dde_find_conversation(args.run(), state.partner);
    if (!conversation)
        return int_result(dde_no_partner);
    const std::string application = conversation->application;
    const std::string topic = conversation->topic;
    args.assign(0, OtValue::of_string(application));
    args.assign(1, OtValue::of_string(topic));
    return store_text(args, 2, GlobalGetAtomName(HIWORD(state.pending_lparam)));
}

OtValue fn_get_command_dde_origin(OtArgList& args)
{
    if (args.is_null(0))
        return fn_dde_null_result();
    const FnDdeState& state = state_of(args);
    if (!state.partner || state.pending_message != WM_DDE_EXECUTE)
        return int_result(dde_no_partner);
    const FnDdeConversation* conversation = fn_dde_find_conversation(args.run(), state.partner);
    if (!conversation)
        return int_result(dde_no_partner);
    return store_text(args, 0, conversation->application);
}

// The answer to the pending exchange, marked as the response to a request.
OtValue answer_exchange(OtArgList& args)
{
    const FnDdeState& state = state_of(args);
    const ATOM item = HIWORD(state.pending_lparam);
    if (!is_pending(state) || item == 0)
        return int_result(dde_no_partner);
    fn_dde_add_atom_ref(item);
    const std::uint16_t flags = dde_release | (state.pending_message == WM_DDE_REQUEST ? dde_response : 0);
    const HGLOBAL block = fn_dde_data_block(flags, args.text(0));
    if (!PostMessage(state.partner, WM_DDE_DATA, state.receiving_window.value, MAKELONG(block.value, item))) {
        GlobalFree(block);
        GlobalDeleteAtom(item);
        return int_result(dde_no_partner);
    }
    return int_result(dde_success);
}

// Data for the hot links of the current window's conversations on that application and topic.
OtValue send_hot_data(OtArgList& args)
{
    RtContext& run = args.run();
    const FnEntryRef window = fn_find_entry_by_hwnd(run, fn_context(run).current_window);
    if (!window) {
        RT_ERROR(run, RtError::NullObject);
        return int_result(dde_unregistered_window);
    }
    const std::string item = args.text(3);
    std::vector<HWND> partners;
    if (window->dde) {
        for (const FnDdeConversation& conversation : window->dde->conversations) {
            const bool linked = std::ranges::any_of(
                conversation.items, [&](const std::string& each) { return fn_dde_same_name(each, item); });
            if (linked && fn_dde_same_name(conversation.application, args.text(1))
                && fn_dde_same_name(conversation.topic, args.text(2)))
                partners.push_back(conversation.partner);
        }
    }
    bool posted = false;
    for (const HWND partner : partners) {
        const ATOM atom = GlobalAddAtom(item);
        const HGLOBAL block = fn_dde_data_block(dde_release, args.text(0));
        if (PostMessage(partner, WM_DDE_DATA, window->window().value, MAKELONG(block.value, atom))) {
            posted = true;
        } else {
            GlobalFree(block);
            GlobalDeleteAtom(atom);
        }
    }
    if (!posted)
        return int_result(dde_no_partner);
    state_of(args).acknowledge = 1;
    return int_result(dde_success);
}

OtValue fn_set_data_dde(OtArgList& args)
{
    if (args.any_null())
        return fn_dde_null_result();
    return args.count() == 1 ? answer_exchange(args) : send_hot_data(args);
}

OtValue fn_respond_remote(OtArgList& args)
{
    if (args.is_null(0))
        return fn_dde_null_result();
    FnDdeState& state = state_of(args);
    constexpr unsigned answerable[] = {
        WM_DDE_ADVISE, WM_DDE_UNADVISE, WM_DDE_DATA, WM_DDE_REQUEST, WM_DDE_POKE, WM_DDE_EXECUTE};
    if (!state.partner || std::ranges::find(answerable, state.pending_message) == std::end(answerable))
        return int_result(dde_no_partner);
    state.acknowledge = args.value(0).as_int();
    return int_result(dde_success);
}

constexpr BuiltinEntry entries[] = {
    {Builtin::GetCommandDDE, fn_get_command_dde, NullArguments::ReachRoutine},
    {Builtin::GetCommandDDEOrigin, fn_get_command_dde_origin, NullArguments::ReachRoutine},
    {Builtin::GetDataDDE, fn_get_data_dde, NullArguments::ReachRoutine},
    {Builtin::GetDataDDEOrigin, fn_get_data_dde_origin, NullArguments::ReachRoutine},
    {Builtin::RespondRemote, fn_respond_remote, NullArguments::ReachRoutine},
    {Builtin::SetDataDDE, fn_set_data_dde, NullArguments::ReachRoutine},
    {Builtin::StartServerDDE, fn_start_server_dde, NullArguments::ReachRoutine},
    {Builtin::StopServerDDE, fn_stop_server_dde, NullArguments::ReachRoutine},
};

} // namespace

BuiltinFamily dde_server_builtins()
{
    return entries;
}

} // namespace kv
