// Long parameters as they cross between messages and scripts. A message's text or record reaches a
// script as a token, and a script's number reaches a window only where the message takes a number.
#pragma once

#include "rtfunc/windows/events.h"

namespace kv {

// What a script sees of a message's long parameter, for as long as this object lives.
class ScriptLongParameter {
public:
    ScriptLongParameter(const FnEntry& receiver, FnMessage message);
    ~ScriptLongParameter();
    ScriptLongParameter(const ScriptLongParameter&) = delete;
    ScriptLongParameter& operator=(const ScriptLongParameter&) = delete;

    std::int32_t value() const { return value_; }

private:
    FnWindowContext& context_;
    std::int32_t value_;
    bool lent_ = false;
};

// Sends or posts a message that a script made up, whose long parameter is a number or a string. The
// answer is the window's, or for a post whether it was queued; nothing when the message is refused.
std::optional<LRESULT> fn_send_or_post_message(
    RtContext& run, FnDelivery delivery, HWND window, unsigned message, WPARAM word, const OtValue& long_parameter);

} // namespace kv
