// The Specify Filter dialog: the boolean expression that hides the rows failing it.
#pragma once

namespace kv {

struct DavPainterContext;

// True when the user confirmed; the table's filter is then the checked text, or none when it was blank.
bool dav_edit_filter(DavPainterContext& context);

} // namespace kv
