// Database profiles: named sets of connection values kept in the environment's profile.
//
// Section DBMS_PROFILES holds CURRENT (the profile of the current connection), Profiles (the local
// profiles, the most recent first) and History (every profile, local and shared, the most recently
// connected first), the two lists as quoted name lists. Each profile has a section "Profile NAME" with
// ten keys; section Database holds the same keys for the painters' current connection. A site may
// share read-only profiles in a second file: they go by their name and the suffix " (Shared)".
//
// Passwords are stored protected, and so is a DbParm that carries one; values written in the clear by
// earlier versions, or found in the shared file, are read as they stand.
#pragma once

#include "painters/shared/profiles/profile_file.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

struct SysPainterContext;

inline constexpr std::string_view pdx_profiles_section = "DBMS_PROFILES";
inline constexpr std::string_view pdx_database_section = "Database";
inline constexpr std::string_view pdx_shared_suffix = " (Shared)";

struct PdxProfileRecord {
    std::string dbms;
    std::string database;
    std::string userid;
    std::string database_password;
    std::string log_password;
    std::string servername;
    std::string logid;
    std::string lock;
    std::string dbparm;
    bool prompt = false;

    friend bool operator==(const PdxProfileRecord&, const PdxProfileRecord&) = default;
};

inline constexpr std::size_t pdx_value_limit = 129;
inline constexpr std::size_t pdx_dbparm_limit = 499;

// "Profile NAME".
std::string pdx_profile_section(std::string_view name);
bool pdx_is_shared_name(std::string_view name);
std::string_view pdx_without_shared_suffix(std::string_view name);
// A profile name must not end a section header or a line.
bool pdx_is_valid_profile_name(std::string_view name);

// Which file it was read from. A section whose name ends in " (Shared)" is read from the shared file.
PdxProfileFile pdx_read_profile(PdxProfileRecord& record, std::string_view section);
void pdx_write_profile(const PdxProfileRecord& record, std::string_view section);
// Every key of the source goes to the destination; keys the source lacks stay.
void pdx_copy_profile_section(std::string_view destination, std::string_view source);
void pdx_load_profile_into_database(std::string_view name);

// Passwords and a DbParm that carries one, as they are stored and as they are read back.
std::string pdx_stored_secret(std::string_view value);
std::string pdx_read_secret(std::string_view stored);
bool pdx_dbparm_has_password(std::string_view dbparm);

std::vector<std::string> pdx_get_local_profiles();
std::vector<std::string> pdx_get_shared_profiles();
bool pdx_is_local_profile(std::string_view name);

enum class PdxNameList : unsigned char { profiles = 0, history = 1 };
// Puts the name first; true when it was in the list already.
bool pdx_promote_profile(std::string_view name, PdxNameList which);
// Shared profiles are refused, with a message when asked.
bool pdx_delete_profile(std::string_view name, bool show_message);

std::string PDX_DBMSPROFILEGETCURRENT();
void pdx_set_current_profile(std::string_view name);
// Every profile that exists, for the menus: History's order, then the rest of the local names, then
// the rest of the shared ones.
std::vector<std::string> PDX_GETDBMSPROFILEHISTORY();

// The DbParm that names an ODBC data source; nothing for a name that a DbParm cannot carry.
std::optional<std::string> pdx_data_source_dbparm(std::string_view data_source);
// Creates a profile of DBMS ODBC for the data source, and gives its name, or nothing with the reason.
std::optional<std::string> PDX_DEFAULTPROFILESETUP(
    std::string_view data_source, std::string& error, std::string_view dbparm);

// The data source that a DbParm's connect string names, if any.
std::optional<std::string> pdx_data_source_of(std::string_view dbparm);
// Drops each local ODBC profile that names a data source the driver manager no longer knows.
void PDX_SYNCPROFILES(SysPainterContext& context);
// The same, given the names of the data sources that exist.
void pdx_drop_orphaned_profiles(const std::vector<std::string>& data_sources);

} // namespace kv
