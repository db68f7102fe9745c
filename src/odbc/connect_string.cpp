// Reading ODBC connect strings.
#include "odbc/connect_string.h"

#include "platform/kernel/text.h"

#include <algorithm>

namespace kv {
namespace {

// Splits a connect string into key and value pairs, on which the lookups and the password removal
// are built. The pairs keep their values as written, so a string can be put together again from
// them, and braces come off only when a single value is handed out.
std::string without_braces(const std::string& value)
{
    return value.starts_with('{') && value.ends_with('}') ? value.substr(1, value.size() - 2) : value;
}

} // namespace

std::vector<OdbConnectPair> odb_connect_pairs(std::string_view rest)
{
    std::vector<OdbConnectPair> pairs;
    while (!(rest = trim_left(rest, "; ")).empty()) {
        const std::size_t equals = rest.find('=');
        // Text without an equals sign ends the reading, and the pairs found so far are kept.
        if (equals == std::string_view::npos)
            break;
        const std::string_view key = trim(rest.substr(0, equals));
        rest.remove_prefix(equals + 1);
        // A semicolon inside braces does not end the value. For "{a;b};UID=x" the closing "};" is
        // at 4, so the search from there finds the semicolon at 5 and the value is "{a;b}". If
        // nothing follows the brace, the value runs to the end.
        const std::size_t closing = rest.starts_with('{') ? rest.find("};") : 0;
        const std::string_view value = rest.substr(0, rest.find(';', closing));
        rest.remove_prefix(value.size());
        pairs.push_back({std::string(key), std::string(value)});
    }
    return pairs;
}

std::string odb_connect_key_value(std::string_view connect_string, std::string_view key)
{
    for (const OdbConnectPair& pair : odb_connect_pairs(connect_string)) {
        if (equals_ignoring_case(pair.key, key))
            return without_braces(pair.value);
    }
    return {};
}

bool odb_is_password_key(std::string_view key)
{
    return equals_ignoring_case(key, "PWD") || equals_ignoring_case(key, "Password");
}

std::string odb_connect_password(std::string_view connect_string)
{
    for (const OdbConnectPair& pair : odb_connect_pairs(connect_string)) {
        // An empty password is passed over, so a later password key can still supply one.
        if (odb_is_password_key(pair.key) && !pair.value.empty())
            return without_braces(pair.value);
    }
    return {};
}

std::string odb_without_password(std::string_view connect_string)
{
    std::string kept;
    for (const OdbConnectPair& pair : odb_connect_pairs(connect_string))
        kept += pair.key + '=' + (odb_is_password_key(pair.key) ? "" : pair.value) + ';';
    return kept;
}

} // namespace kv
