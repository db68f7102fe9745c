// Stored procedures as the source of a Gridform's rows.
#pragma once

#include <string_view>

namespace kv {

struct DbiSession;

// Prepares "execute name arguments", which may follow the number of the result set wanted.
// The outcome is in the session.
void gf_prepare_procedure(DbiSession& session, std::string_view text);

} // namespace kv
