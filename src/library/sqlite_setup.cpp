// SQLite's process-wide settings.
#include "library/sqlite_setup.h"

#include <sqlite3.h>

namespace kv {

bool lmi_configure_sqlite()
{
    // Every open database is used by the thread that opened it; other threads draw, read fonts and watch
    // processes, and open none. The global mutexes that guard the memory allocator and the caches stay.
    return sqlite3_config(SQLITE_CONFIG_MULTITHREAD) == SQLITE_OK
        && sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
}

} // namespace kv
