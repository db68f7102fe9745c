// ODBC connect strings: key=value pairs separated by ";", where a value in braces may hold any character.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kv {

struct OdbConnectPair {
    std::string key;
    std::string value; // as written, braces included
};

std::vector<OdbConnectPair> odb_connect_pairs(std::string_view connect_string);

// Without braces; empty when the key is absent. Keys ignore case.
std::string odb_connect_key_value(std::string_view connect_string, std::string_view key);

bool odb_is_password_key(std::string_view key);
std::string odb_connect_password(std::string_view connect_string);
// The password's key stays, with an empty value.
std::string odb_without_password(std::string_view connect_string);

} // namespace kv
