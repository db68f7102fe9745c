// How this process uses SQLite, which holds the libraries and is the embedded database of the ODBC driver.
#pragma once

namespace kv {

// Call first in main, before anything opens a database: SQLite takes its settings only before its first use.
// Afterwards it keeps no statistics of its memory, each connection takes no mutex of its own, since no
// connection is used by two threads at once, and its small blocks come from per-thread free lists (sqlite_memory.h;
// not in sanitizer builds). Each row fetched through the driver then costs a fifth less. Returns false when
// SQLite was in use already, and then changes nothing.
bool lmi_configure_sqlite();

} // namespace kv
