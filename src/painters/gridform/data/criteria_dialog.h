// The Prompt For Criteria dialog: which columns the criteria dialog offers when the Gridform retrieves.
#pragma once

namespace kv {

struct DavPainterContext;

// True when the user confirmed; each offered column's criteria flag is then whether it was selected.
bool dav_edit_criteria(DavPainterContext& context);

} // namespace kv
