// The driver's profile, kvodb030.ini beside the library or, replacing it, among the user's settings: options
// and syntax patterns by data source.
//
// An option is read from the section named like the data source; failing that, from the section named
// "DBMS driver" if there is one, else from the section named like the DBMS.
#pragma once

#include "odbc/block.h"

namespace kv {

// Empty when absent.
std::string odb_profile_string(std::string_view section, std::string_view key);

// A setting of a data source as the driver manager keeps it; empty when absent.
std::string odb_source_setting(std::string_view source, std::string_view key);

std::string odb_dsn_string(const OdbSource& source, std::string_view key);
int odb_dsn_number(const OdbSource& source, std::string_view key);
bool odb_profile_equals(const OdbSource& source, std::string_view key, std::string_view word);

// The entries between the commas that stand outside parentheses.
std::vector<std::string> odb_split_list(std::string_view list);

struct OdbPattern {
    std::string text;    // empty when the data source has no such pattern
    std::string section; // in which the pattern's elements are found
};

OdbPattern odb_syntax_pattern(const OdbSource& source, std::string_view name);
bool odb_has_pattern(const OdbSource& source, std::string_view name);

// The pattern of a data source's own outer-join syntax, and the key beside it of the mark, such as "(+)", that
// the side whose rows are all kept takes.
inline constexpr std::string_view odb_own_outer_join = "KVOuterJoin";
inline constexpr std::string_view odb_outer_join_mark = "KVOuterJoinOperator";

} // namespace kv
