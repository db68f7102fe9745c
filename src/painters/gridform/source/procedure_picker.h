// The stored procedure picker: the connected database's procedures, the source of the one under the cursor,
// and the execute text and retrieval arguments of the one chosen.
#pragma once

#include "painters/gridform/model.h"
#include "platform/types.h"

#include <optional>
#include <string>
#include <vector>

namespace kv {

struct DbiProcedure;
struct DbiSession;
struct DavPainterContext;

struct DavProcedureCall {
    std::string execute; // "1 execute owner.name;1 @a = :a, @b = :b"
    std::vector<DavArgument> arguments;
};

// The order of the list: the user's own first, then by owner, name and number.
void dav_sort_procedures(std::vector<DbiProcedure>& procedures, std::string_view user);

// The call of a described procedure: its parameters, with the name and type of each, are in the session's
// describe_list.
DavProcedureCall dav_build_execute_text(const DbiProcedure& procedure, DbiSession& session);

// Nothing when the database has no procedures, when one cannot be listed or described (having said why) or when
// the user cancelled.
std::optional<DavProcedureCall> dav_pick_stored_procedure(DavPainterContext& context, DbiSession& session, HWND owner);

} // namespace kv
