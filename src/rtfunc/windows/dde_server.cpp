// The DDE messages that reach a runtime window. Each records the exchange in the run's DDE state,
// fires the window's DDE event and answers the partner when the event is over; the script reads and
// answers the exchange with the DDE built-ins meanwhile. The entry may be gone after an event.
#include "rtfunc/windows/dde_server.h"

#include "platform/kernel/global_block.h"
#include "platform/user/dde.h"
#include "platform/user/message_queue.h"
#include "platform/user/window.h"
#include "rtfunc/windows/window_context.h"

#include <algorithm>

namespace kv {
namespace {

MSG as_msg(const FnEntry& window, FnMessage message)
{
    return {window.window(), message.number, message.wParam, message.lParam, 0, {}};
}

HWND sender_of(FnMessage message)
{
    return HWND{static_cast<std::uint16_t>(message.wParam)};
}

void post_ack(HWND partner, HWND from, bool positive, std::uint16_t high)
{
    PostMessage(partner, WM_DDE_ACK, from.value, MAKELONG(positive ? dde_positive : 0, high));
}

bool holds_item(const std::vector<std::string>& items, std::string_view item)
{
    return std::ranges::any_of(items, [&](const std::string& each) { return fn_dde_same_name(each, item); });
}

// The window, or one of its child windows and sheets, that serves the application and topic.
bool answer_initiate(const FnEntryRef& window, HWND client, ATOM application, ATOM topic)
{
    const std::string application_name = GlobalGetAtomName(application);
    const std::string topic_name = GlobalGetAtomName(topic);
    const FnDdeRegistration* registration =
        window->dde && window->dde->registration ? &*window->dde->registration : nullptr;
    if (registration && fn_dde_same_name(registration->application, application_name)
        && fn_dde_same_name(registration->topic, topic_name)) {
        FnDdeState& state = fn_dde_state(window->context());
        state.receiving_window = window->window();
        const bool existing = fn_dde_find_conversation_of(*window, client) != nullptr;
        fn_dde_set_existing_conversation(existing);
        if (!existing)
            fn_dde_window(*window).conversations.push_back({client, application_name, topic_name, {}});
        fn_dde_add_atom_ref(application);
        fn_dde_add_atom_ref(topic);
        SendMessage(client, WM_DDE_ACK, window->window().value, MAKELONG(application, topic));
        return true;
    }
    for (const FnEntryRef& child : fn_list_child_windows(window->run, window->window())) {
        const bool may_serve = child->is_window(FnWindowKind::Child) || child->is_window(FnWindowKind::Sheet);
        if (may_serve && child->is_open() && answer_initiate(child, client, application, topic))
            return true;
    }
    return false;
}

void on_initiate(const FnEntryRef& window, FnMessage message)
{
    if (fn_dde_initiate_answered())
        return;
    const ATOM application = LOWORD(message.lParam);
    const ATOM topic = HIWORD(message.lParam);
    if (GlobalGetAtomName(application).empty() || GlobalGetAtomName(topic).empty())
        return;
    answer_initiate(window, sender_of(message), application, topic);
}

// The checks that an advise, unadvise, request or poke must pass before its event fires. A refusal
// is answered with a negative acknowledgement; a request whose item cannot be read is ignored.
bool passes_request_check(const FnEntryRef& window, FnMessage message)
{
    const ATOM item_atom = HIWORD(message.lParam);
    const std::string item = GlobalGetAtomName(item_atom);
    if (item.empty())
        return false;
    fn_dde_state(window->context()).receiving_window = window->window();
    const FnDdeConversation* conversation = fn_dde_find_conversation_of(*window, sender_of(message));
    const FnDdeRegistration* registration =
        window->dde && window->dde->registration ? &*window->dde->registration : nullptr;
    bool passes = conversation && registration && fn_dde_same_name(registration->application, conversation->application)
        && fn_dde_same_name(registration->topic, conversation->topic)
        && (registration->items.empty() || holds_item(registration->items, item));
    if (passes) {
        const HGLOBAL block{LOWORD(message.lParam)};
        switch (message.number) {
        case WM_DDE_ADVISE:
        case WM_DDE_POKE:
            passes = dde_block_word(global_bytes(block), dde_format_offset) == CF_TEXT;
            break;
        case WM_DDE_REQUEST:
            passes = LOWORD(message.lParam) == CF_TEXT;
            break;
        default:
            break;
        }
    }
    if (!passes)
        post_ack(sender_of(message), window->window(), false, item_atom);
    return passes;
}

void begin_exchange(const FnEntryRef& window, FnMessage message, bool data_held)
{
    FnWindowContext& context = window->context();
    fn_dde_record_exchange(context, window->window(), as_msg(*window, message));
    FnDdeState& state = fn_dde_state(context);
    state.acknowledge = 1;
    state.data_held = data_held;
}

// The window is the current one while its DDE event runs, as it is for its other events; the
// window of a client built-in that waits meanwhile is given back afterwards.
void fire(const FnEntryRef& window, SystemEventId event)
{
    FnWindowContext& context = window->context();
    const HWND previous = std::exchange(context.current_window, window->window());
    fn_trigger_hwnd_event(*window, event);
    if (IsWindow(previous))
        context.current_window = previous;
}

// After an advise or unadvise that was accepted, the partner's hot links follow it. An unadvise
// with no item ends them all.
void update_links(FnEntry& window, HWND partner, unsigned number, ATOM item_atom)
{
    if (!window.dde)
        return;
    const std::string item = item_atom ? GlobalGetAtomName(item_atom) : std::string();
    for (FnDdeConversation& conversation : window.dde->conversations) {
        if (conversation.partner != partner)
            continue;
        if (number == WM_DDE_ADVISE) {
            if (!holds_item(conversation.items, item))
                conversation.items.push_back(item);
        } else if (item_atom == 0) {
            conversation.items.clear();
        } else {
            std::erase_if(conversation.items, [&](const std::string& each) { return fn_dde_same_name(each, item); });
        }
    }
}

void on_advise_or_unadvise(const FnEntryRef& window, FnMessage message)
{
    // An unadvise of every item carries no atom, and so has no item to check.
    const bool all_items = message.number == WM_DDE_UNADVISE && HIWORD(message.lParam) == 0;
    if (!all_items && !passes_request_check(window, message))
        return;
    if (all_items)
        fn_dde_state(window->context()).receiving_window = window->window();
    FnWindowContext& context = window->context();
    begin_exchange(window, message, false);
    fire(window, message.number == WM_DDE_ADVISE ? kvm_ddeadvise : kvm_ddeunadvise);
    FnDdeState& state = fn_dde_state(context);
    const bool positive = state.acknowledge != 0;
    if (positive && window->is_open())
        update_links(*window, sender_of(message), message.number, HIWORD(message.lParam));
    // An accepted advise leaves its options block to the server, which has no further use for it.
    if (positive && message.number == WM_DDE_ADVISE)
        GlobalFree(HGLOBAL{LOWORD(message.lParam)});
    post_ack(sender_of(message), window->window(), positive, HIWORD(message.lParam));
    fn_dde_clear_exchange(context);
}

void on_data(const FnEntryRef& window, FnMessage message)
{
    FnWindowContext& context = window->context();
    begin_exchange(window, message, true);
    fire(window, kvm_ddedata);
    fn_dde_release_data(context);
    fn_dde_clear_exchange(context);
}

void on_request(const FnEntryRef& window, FnMessage message)
{
    if (!passes_request_check(window, message))
        return;
    FnWindowContext& context = window->context();
    begin_exchange(window, message, false);
    fire(window, kvm_dderequest);
    fn_dde_clear_exchange(context);
}

void on_poke(const FnEntryRef& window, FnMessage message)
{
    if (!passes_request_check(window, message))
        return;
    FnWindowContext& context = window->context();
    begin_exchange(window, message, true);
    fire(window, kvm_ddepoke);
    fn_dde_release_data(context);
    fn_dde_clear_exchange(context);
}

void on_execute(const FnEntryRef& window, FnMessage message)
{
    FnWindowContext& context = window->context();
    begin_exchange(window, message, false);
    fire(window, kvm_ddeexecute);
    post_ack(sender_of(message), window->window(), fn_dde_state(context).acknowledge != 0, HIWORD(message.lParam));
    fn_dde_clear_exchange(context);
}

void on_terminate(const FnEntryRef& window, FnMessage message)
{
    const FnDdeConversation* conversation = fn_dde_find_conversation_of(*window, sender_of(message));
    if (!conversation)
        return;
    fn_dde_remove_conversation(*window, *conversation);
    PostMessage(sender_of(message), WM_DDE_TERMINATE, window->window().value, 0);
}

} // namespace

FnAnswer fn_dde_on_message(const FnEntryRef& window, FnMessage message)
{
    switch (message.number) {
    case WM_DDE_INITIATE:
        on_initiate(window, message);
        break;
    case WM_DDE_TERMINATE:
        on_terminate(window, message);
        break;
    case WM_DDE_ADVISE:
    case WM_DDE_UNADVISE:
        on_advise_or_unadvise(window, message);
        break;
    case WM_DDE_ACK:
        fn_dde_delete_atoms(message.wParam, message.lParam);
        break;
    case WM_DDE_DATA:
        on_data(window, message);
        break;
    case WM_DDE_REQUEST:
        on_request(window, message);
        break;
    case WM_DDE_POKE:
        on_poke(window, message);
        break;
    case WM_DDE_EXECUTE:
        on_execute(window, message);
        break;
    default:
        return std::nullopt;
    }
    return 0;
}

// The terminate comes from the closing window itself, whose partners know the conversation by it,
// whichever window is current.
void fn_dde_terminate_clients(const FnEntryRef& window)
{
    FnWindowContext& context = window->context();
    if (!window->dde)
        return;
    std::vector<HWND> partners;
    for (const FnDdeConversation& conversation : window->dde->conversations)
        partners.push_back(conversation.partner);
    // A partner that is gone is not waited for.
    for (const HWND partner : partners)
        fn_dde_terminate(context, window->window(), partner);
}

} // namespace kv
