// From the runtime's control records to surface nodes.
#pragma once

#include "painters/surface/sheet.h"

namespace kv {

struct KvwsConversion {
    bool registered = false; // controls of user classes get their ancestor's node
    bool lock = false;       // and their user class's group locked for reading
};

std::unique_ptr<KvwsControl> kvws_convert_record(
    KvwsSheet& sheet, std::shared_ptr<FnControlRecord> record, const KvwsConversion& how);
// Empties the sheet's runtime chain into the list; an MDI client only gives its colour.
void kvws_convert_runtime_chain(KvwsSheet& sheet, KvwsControlList& into, const KvwsConversion& how);
// The node of a user class's own defaults, which a control of that class is written against.
std::shared_ptr<KvwsControl> kvws_ancestor_copy(KvwsSheet& sheet, ObClassId user_class);

} // namespace kv
