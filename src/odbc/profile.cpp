// Looking up options and patterns in the driver's profile.
#include "odbc/profile.h"

#include "platform/kernel/file.h"
#include "platform/kernel/module.h"
#include "platform/kernel/path.h"
#include "platform/kernel/profile.h"
#include "platform/kernel/text.h"
#include "shared/number_text.h"

#include <algorithm>

namespace kv {
namespace {

// By SQL conformance level.
constexpr std::string_view default_syntax_sections[] = {"MINIMUM_SYNTAX", "CORE_SYNTAX", "EXTENDED_SYNTAX"};

constexpr std::string_view profile_file = "kvodb030.ini";

// A profile of the user's own, among their settings, replaces the one installed beside the library. It
// is looked for on every read, as an edited profile counts at once; a read that looks in several sections
// looks once.
std::string odb_profile_path()
{
    // The user's file counts as soon as it exists, even if it is empty: a key missing there is not
    // looked up in the installed one.
    std::string own = settings_path(profile_file);
    return file_exists(own) ? own : join_path(installation_folder(), profile_file);
}

std::string profile_string(std::string_view section, std::string_view key, const std::string& profile)
{
    return section.empty() ? "" : GetPrivateProfileString(section, key, "", profile);
}

// The choice is made by section and not by key. Once the driver's section holds any key, the DBMS
// section is ignored, even for keys that the driver's section lacks.
std::string shared_option(const OdbSource& source, std::string_view key, const std::string& profile)
{
    const bool has_driver_section = !profile_keys(source.driver_section, profile).empty();
    return profile_string(has_driver_section ? source.driver_section : source.dbms_name, key, profile);
}

// Here the fallback is by key: a data source may override one option and share the rest. An empty
// value counts as absent.
std::string dsn_string(const OdbSource& source, std::string_view key, const std::string& profile)
{
    const std::string own = profile_string(source.dsn, key, profile);
    return own.empty() ? shared_option(source, key, profile) : own;
}

} // namespace

std::string odb_profile_string(std::string_view section, std::string_view key)
{
    return section.empty() ? "" : profile_string(section, key, odb_profile_path());
}

std::string odb_dsn_string(const OdbSource& source, std::string_view key)
{
    return dsn_string(source, key, odb_profile_path());
}

int odb_dsn_number(const OdbSource& source, std::string_view key)
{
    const std::string profile = odb_profile_path();
    // Zero stands for absent, so a data source's own 0 gives way to the shared value: own 0 and
    // shared 5 give 5.
    const std::int64_t own = leading_integer(profile_string(source.dsn, key, profile));
    return static_cast<int>(own != 0 ? own : leading_integer(shared_option(source, key, profile)));
}

bool odb_profile_equals(const OdbSource& source, std::string_view key, std::string_view word)
{
    return equals_ignoring_case(odb_dsn_string(source, key), word);
}

std::vector<std::string> odb_split_list(std::string_view list)
{
    // An empty list has no entries, while any other has one more than its splitting commas, so
    // "a," ends with an empty entry. Blanks are kept.
    std::vector<std::string> entries(list.empty() ? 0 : 1);
    int depth = 0;
    for (const char c : list) {
        // Adds 1 for "(" and takes 1 off for ")". In "a,b(1,2),c" the depth is 1 at the second
        // comma, so the entries are a, b(1,2) and c.
        depth += (c == '(') - (c == ')');
        if (c == ',' && depth <= 0)
            entries.emplace_back();
        else
            entries.back() += c;
    }
    return entries;
}

OdbPattern odb_syntax_pattern(const OdbSource& source, std::string_view name)
{
    const std::string profile = odb_profile_path();
    OdbPattern pattern;
    pattern.section = dsn_string(source, "KVSyntax", profile);
    pattern.text = profile_string(pattern.section, name, profile);
    if (!pattern.text.empty())
        return pattern;

    // A conformance level beyond the table is read as the highest one it has.
    const std::size_t level = std::min<std::size_t>(source.sql_conformance, std::size(default_syntax_sections) - 1);
    pattern.text = profile_string(default_syntax_sections[level], name, profile);
    // The section must follow the text, since elements are looked up there. When neither section
    // has the pattern, the data source's own is kept, so that a caller's default pattern still
    // finds its elements there.
    if (!pattern.text.empty() || pattern.section.empty())
        pattern.section = default_syntax_sections[level];
    return pattern;
}

// Tells only that the profile has some text under the name; whether it can be split into tokens
// shows when it is used.
bool odb_has_pattern(const OdbSource& source, std::string_view name)
{
    return !odb_syntax_pattern(source, name).text.empty();
}

} // namespace kv
