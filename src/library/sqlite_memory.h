// Memory methods for SQLite that keep its small blocks on free lists of the thread that frees them.
#pragma once

#include <sqlite3.h>

namespace kv {

// Methods that serve blocks of up to 1 KB from per-thread free lists, one a size class, and pass larger ones to
// `underlying`, which also supplies the memory of every small block. The ODBC driver copies each value of each
// row it fetches and frees the row before, so a retrieve takes and frees a handful of small blocks a row; a
// journal kept in memory takes a block of 1 KB for each piece of a page it saves, and frees them all when the
// savepoint or transaction ends. These methods give such blocks back with no lock and no call into the C library,
// and the next one taken is the one last freed, still in the cache. A block may be freed on any thread:
// it joins that thread's lists. A thread's lists hold at most 256 KB, beyond which freed blocks go back to
// `underlying`, and they go back whole when the thread ends. Every block is 8-byte aligned, and its size is what
// `xRoundup` gave for its request. The process has one set of lists: call this once, with the methods that
// SQLite would use otherwise.
sqlite3_mem_methods lmi_sqlite_memory_methods(const sqlite3_mem_methods& underlying);

} // namespace kv
