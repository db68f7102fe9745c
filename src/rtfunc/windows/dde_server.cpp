// A runtime window's side of DDE. Not built yet: a window answers no conversation.
#include "rtfunc/windows/dde_server.h"

namespace kv {

FnAnswer fn_dde_on_message(const FnEntryRef&, FnMessage)
{
    return {};
}
void fn_dde_terminate_clients(const FnEntryRef&) {}

} // namespace kv
