// The database profile format. Every operation reads the files afresh and keeps nothing, since another
// program may change the profile between two calls; the last writer wins.
#include "painters/shared/profiles/profiles.h"

#include "dbi/dbparm.h"
#include "painters/shared/dts_strings.h"
#include "painters/shared/profiles/password_store.h"
#include "painters/shared/profiles/profile_names.h"
#include "platform/kernel/text.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "shared/strings.h"

#include <fmt/core.h>

namespace kv {
namespace {

constexpr std::string_view key_current = "CURRENT";
constexpr std::string_view key_profiles = "Profiles";
constexpr std::string_view key_history = "History";
constexpr std::string_view section_prefix = "Profile ";
constexpr std::string_view connect_string_keyword = "ConnectString";
constexpr int last_numbered_profile = 998;

struct ProfileKey {
    std::string_view name;
    std::string PdxProfileRecord::* field;
    std::size_t limit;
    bool secret;
};

// In the order in which they are written.
constexpr ProfileKey text_keys[] = {
    {"DBMS", &PdxProfileRecord::dbms, pdx_value_limit, false},
    {"Database", &PdxProfileRecord::database, pdx_value_limit, false},
    {"UserId", &PdxProfileRecord::userid, pdx_value_limit, false},
    {"DatabasePassword", &PdxProfileRecord::database_password, pdx_value_limit, true},
    {"LogPassword", &PdxProfileRecord::log_password, pdx_value_limit, true},
    {"ServerName", &PdxProfileRecord::servername, pdx_value_limit, false},
    {"LogId", &PdxProfileRecord::logid, pdx_value_limit, false},
    {"Lock", &PdxProfileRecord::lock, pdx_value_limit, false},
    {"DbParm", &PdxProfileRecord::dbparm, pdx_dbparm_limit, false},
};
constexpr std::string_view key_prompt = "Prompt";

bool is_secret_key(std::string_view key)
{
    return equals_ignoring_case(key, "DatabasePassword") || equals_ignoring_case(key, "LogPassword");
}

bool is_dbparm_key(std::string_view key)
{
    return equals_ignoring_case(key, "DbParm");
}

std::string limited(std::string text, std::size_t limit)
{
    if (text.size() > limit)
        text.resize(limit);
    return text;
}

// A list always starts with a quote. Written by hand without the double quotes around it, it lost its
// outer pair of quotes on reading, and gets them back.
std::vector<std::string> read_names(PdxProfileFile file, std::string_view key)
{
    std::string value = pdx_profile_string(file, pdx_profiles_section, key);
    if (!value.empty() && value.front() != '\'')
        value = '\'' + value + '\'';
    return pdx_split_names(value);
}

void write_names(std::string_view key, const std::vector<std::string>& names)
{
    pdx_set_profile_string(pdx_profiles_section, key, pdx_join_names(names));
}

bool contains(const std::vector<std::string>& names, std::string_view name)
{
    return pdx_find_name(names, name) != names.end();
}

// The elements of a connect string, each "key=value", separated by ";".
std::vector<std::string_view> connect_elements(std::string_view connect_string)
{
    std::vector<std::string_view> elements;
    while (!connect_string.empty()) {
        const std::size_t end = std::min(connect_string.find(';'), connect_string.size());
        elements.push_back(connect_string.substr(0, end));
        connect_string.remove_prefix(std::min(end + 1, connect_string.size()));
    }
    return elements;
}

std::optional<std::string> connect_string_of(std::string_view dbparm)
{
    const DbiParmList parms = DBI_PARSEPARMS(dbparm);
    const DbiParm* parm = DBI_GETPARM(parms, connect_string_keyword);
    if (!parm || !parm->text)
        return std::nullopt;
    return *parm->text;
}

} // namespace

std::string pdx_profile_section(std::string_view name)
{
    return std::string(section_prefix) + std::string(name);
}

bool pdx_is_shared_name(std::string_view name)
{
    return name.ends_with(pdx_shared_suffix);
}

std::string_view pdx_without_shared_suffix(std::string_view name)
{
    return pdx_is_shared_name(name) ? name.substr(0, name.size() - pdx_shared_suffix.size()) : name;
}

bool pdx_is_valid_profile_name(std::string_view name)
{
    return !pdx_breaks_profile_line(name);
}

bool pdx_dbparm_has_password(std::string_view dbparm)
{
    const std::optional<std::string> connect_string = connect_string_of(dbparm);
    if (!connect_string)
        return false;
    for (std::string_view element : connect_elements(*connect_string)) {
        while (element.starts_with(' '))
            element.remove_prefix(1);
        const std::size_t equals = element.find('=');
        if (equals == std::string_view::npos || equals + 1 == element.size())
            continue;
        const std::string_view key = element.substr(0, equals);
        if (equals_ignoring_case(key, "PWD") || equals_ignoring_case(key, "Password"))
            return true;
    }
    return false;
}

// A value that cannot be protected is not written at all rather than written in the clear.
std::string pdx_stored_secret(std::string_view value)
{
    return pdx_protect_password(value).value_or(std::string());
}

std::string pdx_read_secret(std::string_view stored)
{
    return pdx_reveal_password(stored);
}

PdxProfileFile pdx_read_profile(PdxProfileRecord& record, std::string_view section)
{
    const PdxProfileFile file = pdx_is_shared_name(section) ? PdxProfileFile::shared : PdxProfileFile::local;
    const std::string_view name = pdx_without_shared_suffix(section);
    for (const ProfileKey& key : text_keys) {
        std::string value = pdx_profile_string(file, name, key.name);
        if (key.secret || is_dbparm_key(key.name))
            value = pdx_read_secret(value);
        record.*key.field = limited(std::move(value), key.limit);
    }
    record.prompt = pdx_profile_int(file, name, key_prompt, 0) != 0;
    return file;
}

void pdx_write_profile(const PdxProfileRecord& record, std::string_view section)
{
    for (const ProfileKey& key : text_keys) {
        const std::string& value = record.*key.field;
        const bool protect = key.secret || (is_dbparm_key(key.name) && pdx_dbparm_has_password(value));
        pdx_set_profile_string(section, key.name, protect ? pdx_stored_secret(value) : value);
    }
    pdx_set_profile_string(section, key_prompt, record.prompt ? "1" : "0");
}

// A clear password in the source (the shared file, or an old profile) is protected on the way.
void pdx_copy_profile_section(std::string_view destination, std::string_view source)
{
    const PdxProfileFile file = pdx_is_shared_name(source) ? PdxProfileFile::shared : PdxProfileFile::local;
    const std::string_view name = pdx_without_shared_suffix(source);
    for (const std::string& key : pdx_profile_keys(file, name)) {
        std::string value = pdx_profile_string(file, name, key);
        const bool dbparm_secret = is_dbparm_key(key) && pdx_dbparm_has_password(pdx_read_secret(value));
        if ((is_secret_key(key) || dbparm_secret) && !pdx_is_protected(value))
            value = pdx_stored_secret(value);
        pdx_set_profile_string(destination, key, value);
    }
}

void pdx_load_profile_into_database(std::string_view name)
{
    pdx_copy_profile_section("database", pdx_profile_section(name));
}

std::vector<std::string> pdx_get_local_profiles()
{
    std::vector<std::string> names;
    for (std::string& name : read_names(PdxProfileFile::local, key_profiles))
        if (!pdx_is_shared_name(name))
            names.push_back(std::move(name));
    return names;
}

std::vector<std::string> pdx_get_shared_profiles()
{
    std::vector<std::string> names;
    for (const std::string& name : read_names(PdxProfileFile::shared, key_profiles))
        names.push_back(name + std::string(pdx_shared_suffix));
    return names;
}

bool pdx_is_local_profile(std::string_view name)
{
    return contains(pdx_get_local_profiles(), name);
}

std::vector<std::string> PDX_GETDBMSPROFILEHISTORY()
{
    const std::vector<std::string> local = pdx_get_local_profiles();
    const std::vector<std::string> shared = pdx_get_shared_profiles();
    std::vector<std::string> names;
    const auto add = [&](const std::string& name) {
        if (!contains(names, name))
            names.push_back(name);
    };
    for (const std::string& name : read_names(PdxProfileFile::local, key_history))
        if (contains(local, name) || contains(shared, name))
            add(name);
    std::ranges::for_each(local, add);
    std::ranges::for_each(shared, add);
    return names;
}

bool pdx_promote_profile(std::string_view name, PdxNameList which)
{
    std::vector<std::string> names =
        which == PdxNameList::history ? PDX_GETDBMSPROFILEHISTORY() : pdx_get_local_profiles();
    const auto found = pdx_find_name(names, name);
    const bool was_there = found != names.end();
    if (was_there)
        names.erase(found);
    names.insert(names.begin(), std::string(name));
    write_names(which == PdxNameList::history ? key_history : key_profiles, names);
    return was_there;
}

bool pdx_delete_profile(std::string_view name, bool show_message)
{
    std::vector<std::string> local = pdx_get_local_profiles();
    const auto found = pdx_find_name(local, name);
    if (found == local.end()) {
        if (show_message)
            MessageBox(GetActiveWindow(), dts_text(dts_cannot_delete_shared), name, MB_OK | MB_ICONHAND);
        return false;
    }
    if (equals_ignoring_case(PDX_DBMSPROFILEGETCURRENT(), name))
        pdx_set_current_profile("");
    pdx_delete_section(pdx_profile_section(name));
    local.erase(found);
    write_names(key_profiles, local);
    return true;
}

std::string PDX_DBMSPROFILEGETCURRENT()
{
    return pdx_profile_string(PdxProfileFile::local, pdx_profiles_section, key_current);
}

void pdx_set_current_profile(std::string_view name)
{
    pdx_set_profile_string(pdx_profiles_section, key_current, name);
}

// The name goes into a connect string inside a quoted DbParm text: a ";" would start another element,
// and a quote is doubled so that it stays inside the text.
std::optional<std::string> pdx_data_source_dbparm(std::string_view data_source)
{
    if (data_source.empty() || data_source.find(';') != std::string_view::npos || pdx_breaks_profile_line(data_source))
        return std::nullopt;
    std::string quoted;
    for (const char c : data_source) {
        quoted += c;
        if (c == '\'')
            quoted += '\'';
    }
    return fmt::format("Connectstring='DSN={}'", quoted);
}

std::optional<std::string> PDX_DEFAULTPROFILESETUP(
    std::string_view data_source, std::string& error, std::string_view dbparm)
{
    const std::string source(data_source.substr(0, 127));
    const std::string label = SHR_STR_MAKE_LABEL(source);
    const std::vector<std::string> local = pdx_get_local_profiles();
    std::optional<std::string> name;
    if (!contains(local, label)) {
        name = label;
    } else {
        for (int number = 1; number <= last_numbered_profile && !name; ++number) {
            std::string candidate = label.substr(0, source.size()) + fmt::format("_{:02}", number);
            if (!contains(local, candidate))
                name = std::move(candidate);
        }
    }
    if (!name || !pdx_is_valid_profile_name(*name)) {
        error = dts_text(dts_could_not_create_profile);
        return std::nullopt;
    }
    PdxProfileRecord record;
    record.dbms = "ODBC";
    record.dbparm = dbparm;
    pdx_write_profile(record, pdx_profile_section(*name));
    pdx_promote_profile(*name, PdxNameList::profiles);
    pdx_promote_profile(*name, PdxNameList::history);
    return name;
}

std::optional<std::string> pdx_data_source_of(std::string_view dbparm)
{
    const std::optional<std::string> connect_string = connect_string_of(dbparm);
    if (!connect_string)
        return std::nullopt;
    for (std::string_view element : connect_elements(*connect_string))
        if (starts_with_ignoring_case(element, "DSN="))
            return std::string(element.substr(4, 257));
    return std::nullopt;
}

// A profile whose connect string names no data source (a DRIVER= string, say) does not depend on one,
// and stays.
void pdx_drop_orphaned_profiles(const std::vector<std::string>& data_sources)
{
    for (const std::string& name : pdx_get_local_profiles()) {
        PdxProfileRecord record;
        pdx_read_profile(record, pdx_profile_section(name));
        if (!starts_with_ignoring_case(record.dbms, "ODB"))
            continue;
        const std::optional<std::string> connect_string = connect_string_of(record.dbparm);
        const std::optional<std::string> source = pdx_data_source_of(record.dbparm);
        const bool orphaned = source ? !contains(data_sources, *source) : !connect_string || connect_string->empty();
        if (orphaned)
            pdx_delete_profile(name, false);
    }
}

} // namespace kv
