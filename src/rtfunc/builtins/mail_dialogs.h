// The dialogs that the runtime lends a mail provider.
#pragma once

#include <korvane/mail.h>

namespace kv {

const KvMailHost& fn_mail_host();

} // namespace kv
