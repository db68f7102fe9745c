// The built-ins of a DDE client: channels, commands, reading and writing items, and hot links.
//
// A partner is reached by its channel (the server's window) or by application and topic, which
// opens a temporary conversation for the one exchange. Each exchange waits for its answer up to the
// run's DDE time-out.
#include "interp/errors.h"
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

HWND window_argument(const OtArgList& args, int index)
{
    return HWND{static_cast<std::uint16_t>(args.int_value(index))};
}

HWND client_or_current(const OtArgList& args, int index)
{
    return index < args.count() ? window_argument(args, index) : fn_context(args.run()).current_window;
}

bool any_null_from(const OtArgList& args, int first)
{
    for (int index = first; index < args.count(); ++index) {
        if (args.is_null(index))
            return true;
    }
    return false;
}

struct DdeTarget {
    HWND client;
    HWND server;
    bool temporary = false; // opened for this exchange, and ended after it
};

// The partner from the arguments at `index`: application and topic, or a channel and an optional
// client window. A failure is the built-in's result, and a null among any of the arguments is one.
std::variant<DdeTarget, std::int16_t> read_target(const OtArgList& args, int index)
{
    if (any_null_from(args, 0))
        return dde_null_argument;
    if (!is_text_argument(args, index))
        return DdeTarget{client_or_current(args, index + 1), window_argument(args, index)};
    const HWND client = fn_context(args.run()).current_window;
    const auto initiation = fn_dde_initiate(client, args.text(index), args.text(index + 1));
    if (!initiation)
        return dde_no_partner;
    return DdeTarget{client, initiation->server, !initiation->existing_conversation};
}

OtValue failure(std::int16_t code)
{
    return code == dde_null_argument ? fn_dde_null_result() : OtValue::of_int(code);
}

// The answer of an exchange that succeeded: the temporary conversation is ended, and the script of
// a window of ours that answered may have refused meanwhile.
std::int16_t conclude(FnWindowContext& context, const DdeTarget& target)
{
    if (target.temporary && !fn_dde_terminate(context, target.client, target.server))
        return dde_terminate_unanswered;
    return fn_dde_state(context).acknowledge ? dde_success : dde_refused;
}

std::int16_t abandon(FnWindowContext& context, const DdeTarget& target)
{
    if (target.temporary)
        fn_dde_terminate(context, target.client, target.server);
    return dde_refused;
}

OtValue fn_open_channel(OtArgList& args)
{
    if (args.any_null())
        return fn_dde_null_result();
    const auto initiation = fn_dde_initiate(client_or_current(args, 2), args.text(0), args.text(1));
    return int_result(initiation ? initiation->server.value : dde_no_partner);
}

OtValue fn_close_channel(OtArgList& args)
{
    if (args.any_null())
        return fn_dde_null_result();
    const bool answered =
        fn_dde_terminate(fn_context(args.run()), client_or_current(args, 1), window_argument(args, 0));
    return int_result(answered ? dde_success : dde_terminate_unanswered);
}

OtValue fn_exec_remote(OtArgList& args)
{
    const auto target = read_target(args, 1);
    if (const auto* code = std::get_if<std::int16_t>(&target))
        return failure(*code);
    const DdeTarget& partner = std::get<DdeTarget>(target);
    FnWindowContext& context = fn_context(args.run());
    fn_dde_state(context).acknowledge = 1;
    std::string command = args.text(0);
    command.push_back('\0');
    const HGLOBAL block = GlobalAlloc(command);
    if (!PostMessage(partner.server, WM_DDE_EXECUTE, partner.client.value, MAKELONG(0, block.value))) {
        GlobalFree(block);
        return int_result(dde_no_partner);
    }
    switch (fn_dde_wait_execute_ack(context, partner.server)) {
    case FnExecuteAnswer::Terminated:
        GlobalFree(block);
        return int_result(dde_success);
    case FnExecuteAnswer::Positive:
        GlobalFree(block);
        return int_result(conclude(context, partner));
    case FnExecuteAnswer::None:
        GlobalFree(block);
        break;
    case FnExecuteAnswer::Negative:
        break;
    }
    return int_result(abandon(context, partner));
}

OtValue fn_get_remote(OtArgList& args)
{
    const auto target = read_target(args, 2);
    if (const auto* code = std::get_if<std::int16_t>(&target))
        return failure(*code);
    const DdeTarget& partner = std::get<DdeTarget>(target);
    FnWindowContext& context = fn_context(args.run());
    const ATOM item = GlobalAddAtom(args.text(0));
    if (!PostMessage(partner.server, WM_DDE_REQUEST, partner.client.value, MAKELONG(CF_TEXT, item))) {
        GlobalDeleteAtom(item);
        return int_result(dde_no_partner);
    }
    const std::optional<MSG> data = fn_dde_wait_data(context, partner.server);
    if (!data)
        return int_result(abandon(context, partner));
    fn_dde_state(context).acknowledge = 1;
    args.assign(1, OtValue::of_string(fn_dde_block_text(HGLOBAL{LOWORD(data->lParam)}, dde_block_header)));
    fn_dde_record_exchange(context, partner.client, *data);
    fn_dde_release_data(context);
    fn_dde_clear_exchange(context);
    return int_result(conclude(context, partner));
}

OtValue fn_set_remote(OtArgList& args)
{
    const auto target = read_target(args, 2);
    if (const auto* code = std::get_if<std::int16_t>(&target))
        return failure(*code);
    const DdeTarget& partner = std::get<DdeTarget>(target);
    FnWindowContext& context = fn_context(args.run());
    fn_dde_state(context).acknowledge = 1;
    const ATOM item = GlobalAddAtom(args.text(0));
    const HGLOBAL block = fn_dde_data_block(dde_release, args.text(1));
    if (!PostMessage(partner.server, WM_DDE_POKE, partner.client.value, MAKELONG(block.value, item))) {
        GlobalFree(block);
        GlobalDeleteAtom(item);
        return int_result(dde_no_partner);
    }
    if (fn_dde_wait_ack(context, partner.server))
        return int_result(conclude(context, partner));
    GlobalFree(block);
    return int_result(abandon(context, partner));
}

// The current window's entry, or runtime error 502.
FnEntryRef current_window_entry(OtArgList& args)
{
    const FnEntryRef entry = fn_find_entry_by_hwnd(args.run(), fn_context(args.run()).current_window);
    if (!entry)
        RT_ERROR(args.run(), RtError::NullObject);
    return entry;
}

FnDdeConversation* find_by_names(FnEntry& window, std::string_view application, std::string_view topic)
{
    if (!window.dde)
        return nullptr;
    for (FnDdeConversation& conversation : window.dde->conversations) {
        if (fn_dde_same_name(conversation.application, application) && fn_dde_same_name(conversation.topic, topic))
            return &conversation;
    }
    return nullptr;
}

auto same_item(std::string_view item)
{
    return [item](const std::string& each) { return fn_dde_same_name(each, item); };
}

HGLOBAL options_block()
{
    std::string bytes(5, '\0');
    bytes[1] = static_cast<char>(dde_ack_requested >> 8);
    bytes[dde_format_offset] = static_cast<char>(CF_TEXT);
    return GlobalAlloc(bytes);
}

OtValue fn_start_hot_link(OtArgList& args)
{
    if (args.any_null())
        return fn_dde_null_result();
    const std::string item = args.text(0);
    const std::string application = args.text(1);
    const std::string topic = args.text(2);
    FnEntryRef window = current_window_entry(args);
    if (!window)
        return int_result(dde_unregistered_window);
    const HWND client = window->window();
    // A partner that went without a terminate (its process ended) leaves its conversation behind,
    // which would otherwise hold the items it linked for good.
    if (const FnDdeConversation* gone = find_by_names(*window, application, topic); gone && !IsWindow(gone->partner))
        fn_dde_remove_conversation(*window, *gone);
    HWND server;
    bool is_new = true;
    if (const FnDdeConversation* conversation = find_by_names(*window, application, topic)) {
        if (std::ranges::any_of(conversation->items, same_item(item)))
            return int_result(dde_no_partner);
        server = conversation->partner;
        is_new = false;
    } else {
        const auto initiation = fn_dde_initiate(client, application, topic);
        if (!initiation)
            return int_result(dde_no_partner);
        server = initiation->server;
    }
    FnWindowContext& context = fn_context(args.run());
    const ATOM atom = GlobalAddAtom(item);
    const HGLOBAL options = options_block();
    if (!PostMessage(server, WM_DDE_ADVISE, client.value, MAKELONG(options.value, atom))) {
        GlobalFree(options);
        GlobalDeleteAtom(atom);
        return int_result(dde_no_partner);
    }
    if (!fn_dde_wait_ack(context, server)) {
        // A conversation that holds other links goes on.
        if (is_new)
            fn_dde_terminate(context, client, server);
        return int_result(dde_refused);
    }
    if (!window->is_open())
        return int_result(dde_success);
    FnDdeConversation* conversation = find_by_names(*window, application, topic);
    if (!conversation) {
        fn_dde_window(*window).conversations.push_back({server, application, topic, {}});
        conversation = &window->dde->conversations.back();
    }
    conversation->items.push_back(item);
    return int_result(dde_success);
}

OtValue fn_stop_hot_link(OtArgList& args)
{
    if (args.any_null())
        return fn_dde_null_result();
    const std::string item = args.text(0);
    FnEntryRef window = current_window_entry(args);
    if (!window)
        return int_result(dde_unregistered_window);
    FnDdeConversation* conversation = find_by_names(*window, args.text(1), args.text(2));
    if (!conversation)
        return int_result(dde_no_partner);
    const auto found = std::ranges::find_if(conversation->items, same_item(item));
    if (found == conversation->items.end())
        return int_result(dde_no_partner);
    conversation->items.erase(found);
    const bool was_last = conversation->items.empty();
    const HWND client = window->window();
    const HWND server = conversation->partner;
    FnWindowContext& context = fn_context(args.run());
    const bool unadvised = PostMessage(server, WM_DDE_UNADVISE, client.value, MAKELONG(0, GlobalAddAtom(item)))
        && fn_dde_wait_ack(context, server);
    if (!unadvised)
        return int_result(dde_refused);
    if (!was_last)
        return int_result(dde_success);
    if (!fn_dde_terminate(context, client, server))
        return int_result(dde_terminate_unanswered);
    if (window->is_open()) {
        if (const FnDdeConversation* ended = fn_dde_find_conversation_of(*window, server))
            fn_dde_remove_conversation(*window, *ended);
    }
    return int_result(dde_success);
}

constexpr BuiltinEntry entries[] = {
    {Builtin::CloseChannel, fn_close_channel, NullArguments::ReachRoutine},
    {Builtin::ExecRemote, fn_exec_remote, NullArguments::ReachRoutine},
    {Builtin::GetRemote, fn_get_remote, NullArguments::ReachRoutine},
    {Builtin::OpenChannel, fn_open_channel, NullArguments::ReachRoutine},
    {Builtin::SetRemote, fn_set_remote, NullArguments::ReachRoutine},
    {Builtin::StartHotLink, fn_start_hot_link, NullArguments::ReachRoutine},
    {Builtin::StopHotLink, fn_stop_hot_link, NullArguments::ReachRoutine},
};

} // namespace

BuiltinFamily dde_client_builtins()
{
    return entries;
}

} // namespace kv
