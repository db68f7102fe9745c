#include "rtfunc/windows/message_parameters.h"

#include "objmgr/basic_types.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/controls/list_box.h"
#include "platform/user/window.h"
#include "rtfunc/windows/attribute_reader.h"
#include "rtfunc/windows/engine_controls.h"
#include "rtfunc/windows/window_context.h"
#include "shared/strings.h"

#include <algorithm>

namespace kv {
namespace {

enum class Carries : std::uint8_t { Number, Text, Record };

struct Protocol {
    std::span<const unsigned> with_text;
    std::span<const unsigned> with_record;

    Carries operator()(unsigned message) const
    {
        if (std::ranges::count(with_text, message) != 0)
            return Carries::Text;
        return std::ranges::count(with_record, message) != 0 ? Carries::Record : Carries::Number;
    }
};

constexpr unsigned system_texts[] = {WM_SETTEXT, WM_WININICHANGE, WM_DEVMODECHANGE};
// The messages that begin and end a window's life count as records: only the platform may send them.
constexpr unsigned system_records[] = {WM_CREATE, WM_DESTROY, WM_NCCREATE, WM_NCDESTROY, WM_INITDIALOG, WM_GETTEXT,
    WM_GETMINMAXINFO, WM_DRAWITEM, WM_MEASUREITEM, WM_DELETEITEM, WM_COMPAREITEM, WM_WINDOWPOSCHANGING,
    WM_WINDOWPOSCHANGED, WM_NCCALCSIZE, WM_MDICREATE};
// These carry an address or nothing.
constexpr unsigned optional_records[] = {WM_GETDLGCODE, WM_TIMER};

constexpr unsigned edit_texts[] = {EM_REPLACESEL};
constexpr unsigned edit_records[] = {EM_GETRECT, EM_SETRECT, EM_SETRECTNP, EM_GETLINE, EM_SETTABSTOPS};
constexpr unsigned list_texts[] = {
    LB_ADDSTRING, LB_INSERTSTRING, LB_SELECTSTRING, LB_DIR, LB_FINDSTRING, LB_FINDSTRINGEXACT};
constexpr unsigned list_records[] = {LB_GETTEXT, LB_GETSELITEMS, LB_SETTABSTOPS, LB_GETITEMRECT};
constexpr unsigned combo_texts[] = {
    CB_ADDSTRING, CB_INSERTSTRING, CB_SELECTSTRING, CB_DIR, CB_FINDSTRING, CB_FINDSTRINGEXACT};
constexpr unsigned combo_records[] = {CB_GETLBTEXT, CB_GETDROPPEDCONTROLRECT};

Carries long_parameter_of(const FnEntry* receiver, FnMessage message)
{
    if (message.number < WM_USER) {
        if (std::ranges::count(optional_records, message.number) != 0)
            return message.lParam != 0 ? Carries::Record : Carries::Number;
        return Protocol{system_texts, system_records}(message.number);
    }
    // The private messages of a window that is not a script's own could carry anything.
    if (!receiver)
        return Carries::Record;
    switch (receiver->record->kind()) {
    case FnControlKind::Edit:
        return message.number > EM_GETPASSWORDCHAR ? Carries::Record
                                                   : Protocol{edit_texts, edit_records}(message.number);
    case FnControlKind::ListBox:
        return Protocol{list_texts, list_records}(message.number);
    case FnControlKind::DropDown:
        return Protocol{combo_texts, combo_records}(message.number);
    case FnControlKind::Gridform:
        return fn_gridform_message_takes_number(message.number) ? Carries::Number : Carries::Record;
    default:
        return Carries::Number;
    }
}

LRESULT deliver(FnDelivery delivery, HWND window, FnMessage message)
{
    if (delivery == FnDelivery::Post)
        return PostMessage(window, message.number, message.wParam, message.lParam);
    return SendMessage(window, message.number, message.wParam, message.lParam);
}

} // namespace

ScriptLongParameter::ScriptLongParameter(const FnEntry& receiver, FnMessage message)
    : context_(receiver.context())
    , value_(static_cast<std::int32_t>(message.lParam))
{
    const Carries carries = message.lParam == 0 ? Carries::Number : long_parameter_of(&receiver, message);
    if (carries == Carries::Text)
        value_ = context_.addresses.token_for_text(from_lparam<const char>(message.lParam));
    lent_ = carries == Carries::Record;
    if (lent_)
        value_ = context_.addresses.lend_record({receiver.window(), message.number, message.wParam}, message.lParam);
}

ScriptLongParameter::~ScriptLongParameter()
{
    if (lent_)
        context_.addresses.take_back(value_);
}

std::optional<LRESULT> fn_send_or_post_message(
    RtContext& run, FnDelivery delivery, HWND window, unsigned message, WPARAM word, const OtValue& long_parameter)
{
    if (!IsWindow(window))
        return std::nullopt;
    AddressTokens& addresses = fn_context(run).addresses;
    const FnEntryRef receiver = fn_get_ctldata(window);
    const bool is_text = long_parameter.type == type_string || long_parameter.type == type_char;
    const std::int32_t number =
        is_text ? addresses.token_for_text(ot_text_of(long_parameter)) : OT_GET_LONG_VALUE(long_parameter);

    Carries carries = long_parameter_of(receiver.get(), {message, word, number});
    // An outside control knows nothing of tokens.
    if (is_text && carries == Carries::Number && receiver && receiver->record->hosted)
        carries = Carries::Text;

    if (carries == Carries::Number)
        return deliver(delivery, window, {message, word, number});
    if (carries == Carries::Text) {
        const auto text = addresses.find_text(number);
        if (!text)
            return std::nullopt;
        const char* characters = delivery == FnDelivery::Post ? addresses.pin_text(*text) : text->c_str();
        return deliver(delivery, window, {message, word, to_lparam(characters)});
    }
    const auto record = addresses.find_record({window, message, word}, number);
    if (!record || delivery == FnDelivery::Post)
        return std::nullopt;
    return SendMessage(window, message, word, *record);
}

} // namespace kv
