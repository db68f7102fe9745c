// SQLite's process-wide settings.
#include "library/sqlite_setup.h"

#include "library/sqlite_memory.h"

#include <sqlite3.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define KV_HEAP_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define KV_HEAP_SANITIZER 1
#endif

namespace kv {

bool lmi_configure_sqlite()
{
    // No open database is used by two threads at once: a retrieve may fetch on a thread of its own while the one
    // that opened the database waits for its rows; other threads draw, read fonts and watch processes, and open
    // none. The global mutexes that guard the caches stay.
    if (sqlite3_config(SQLITE_CONFIG_MULTITHREAD) != SQLITE_OK
        || sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) != SQLITE_OK)
        return false;
#if defined(KV_HEAP_SANITIZER)
    // A sanitizer sees every block, and which thread uses it after it is freed, only when each one is taken from and
    // given back to the C library.
    return true;
#else
    sqlite3_mem_methods defaults{};
    if (sqlite3_config(SQLITE_CONFIG_GETMALLOC, &defaults) != SQLITE_OK)
        return false;
    const sqlite3_mem_methods cached = lmi_sqlite_memory_methods(defaults);
    return sqlite3_config(SQLITE_CONFIG_MALLOC, &cached) == SQLITE_OK;
#endif
}

} // namespace kv
