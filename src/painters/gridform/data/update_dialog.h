// The Specify Update Characteristics dialog: whether and how the Gridform writes changes back to one table.
#pragma once

namespace kv {

struct DbiSession;
struct DavPainterContext;

// True when the user confirmed; nothing is stored until the table and its columns were checked against the
// catalog, or the user chose to keep a table name that it does not know.
bool dav_edit_update_spec(DavPainterContext& context, DbiSession& session);

} // namespace kv
