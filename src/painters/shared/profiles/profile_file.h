// The environment's profile as the database profiles use it, and the read-only profile a site shares.
//
// Sections and keys ignore case. A file that holds profiles holds their passwords too, protected, and
// is kept readable by its owner alone.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

enum class PdxProfileFile : unsigned char { local, shared };

std::string pdx_profile_string(
    PdxProfileFile file, std::string_view section, std::string_view key, std::string_view fallback = {});
int pdx_profile_int(PdxProfileFile file, std::string_view section, std::string_view key, int fallback);
// The keys of a section in the order the file lists them.
std::vector<std::string> pdx_profile_keys(PdxProfileFile file, std::string_view section);

// Writes go to the environment's profile only. Without a value the key goes; pdx_delete_section
// removes the whole section.
void pdx_set_profile_string(std::string_view section, std::string_view key, std::optional<std::string_view> value);
void pdx_delete_section(std::string_view section);

// A name that would end a section header or a line of the file, and so change other sections.
bool pdx_breaks_profile_line(std::string_view name);

} // namespace kv
