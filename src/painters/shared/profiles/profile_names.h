// Quoted name lists, the form in which the profile keeps its lists of profile names: each name in
// single quotes with its own quotes doubled, separated by commas ('a','b','c''s').
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

std::string pdx_join_names(std::span<const std::string> names);
// Reads what pdx_join_names writes, and forgives a missing closing quote or an unquoted item.
std::vector<std::string> pdx_split_names(std::string_view value);
// The first name equal to this one, ignoring case; names.end() when there is none.
std::vector<std::string>::const_iterator pdx_find_name(const std::vector<std::string>& names, std::string_view name);

} // namespace kv
