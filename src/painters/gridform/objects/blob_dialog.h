// The Database Binary/Text Large Object dialog: which table and column hold a blob object's data, the key
// clause that finds its row, the template file or OLE class that new objects are made from, and the
// expression that names each object to its server.
#pragma once

#include "painters/gridform/model.h"
#include "painters/gridform/objects/edit_style_command.h"

namespace kv {

// The key clause that a new blob gets: one term for each key column of the update table.
std::string dav_default_key_clause(const DavTableDesc& table);

// 1 when confirmed; the object and the Gridform's OLE client class and name then hold what was entered.
int dav_blob_dialog(DavGridformModel& model, int object_id, const DavDialogEnvironment& where);

} // namespace kv
