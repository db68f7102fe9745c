// ODBC configuration and local databases. Configure ODBC lists the driver manager's drivers and data
// sources and creates, changes and removes data sources, keeping the database profiles in step. A
// local database is an SQLite file registered as a data source of the SQLite driver.
#pragma once

#include "platform/types.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

struct DbiDataSource;
struct SysPainterContext;

inline constexpr std::string_view pdx_local_driver = "SQLite3";

int PDX_DOCONFIGODBCDLG(SysPainterContext& context, HWND owner);

// The name of the data source registered for the new database, or nothing with the reason in `error`.
// The database file is made afresh: an existing file is not overwritten. Its engine keeps no separate
// log, so `log_file` is not used.
std::optional<std::string> PDX_DONEWDATABASE(
    HWND owner, SysPainterContext& context, std::string_view file, std::string_view log_file, std::string& error);
// Deletes the file and every data source of the local driver that names it.
bool PDX_DODELETEDATABASE(
    HWND owner, SysPainterContext& context, std::string_view file, std::string& error, bool show_status);

// Whether the file is the database of the painters' shared connection, which is never replaced or deleted.
bool pdx_is_connected_database(const SysPainterContext& context, std::string_view file);

// What the driver manager knows. No drivers, or no list, when it cannot be asked.
std::vector<std::string> pdx_installed_drivers();
std::optional<std::vector<DbiDataSource>> pdx_data_sources();

enum PdxOdbcDialogItem : int {
    pdx_id_drivers = 6180,
    pdx_id_sources = 6181,
    pdx_id_create = 6182,
    pdx_id_edit_source = 6183,
    pdx_id_remove = 6184,
};

} // namespace kv
