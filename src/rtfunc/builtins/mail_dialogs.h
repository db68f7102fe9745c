// The dialogs that the runtime lends a mail provider.
#pragma once

#include <korvane/mail.h>

#include <string>

namespace kv {

const KvMailHost& fn_mail_host();

// A text that crosses to or from a provider, where null stands for an empty one.
inline std::string fn_mail_text(const char* text)
{
    return text ? text : "";
}

} // namespace kv
