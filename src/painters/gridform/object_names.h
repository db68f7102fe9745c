// The names of a Gridform's objects: which texts may be names, and renaming, which keeps every name unique.
// Names are kept in lower case.
#pragma once

#include "painters/gridform/model.h"
#include "platform/types.h"

#include <optional>
#include <string>
#include <string_view>

namespace kv {

inline constexpr std::size_t dav_name_limit = 40;

// A letter, then letters, digits, "_" or "$", at most 40 in all; never "column" or "gridform". With
// `unused`, also no other object's name.
bool dav_name_is_valid(const DavGridformModel& model, std::string_view text, bool unused);

// The typed name in lower case, when it is valid and unused, the object's own or none; otherwise says so in a
// box and gives nothing.
std::optional<std::string> dav_typed_name(HWND owner, const DavGridformModel& model, const DavDesignObject& object,
    std::string_view typed, std::string_view caption);

// True when the name changed. A name that another object has is refused; an empty one removes the name.
bool dav_name_set(DavGridformModel& model, DavDesignObject& object, std::string_view name);

// A comment alone, "/* ... */", stands for no expression.
bool dav_is_comment(std::string_view text);

// Replaces the selection of an expression box by a template and selects its first argument: from a "#" to
// the next blank, comma or closing parenthesis, or else what is between the parentheses.
void dav_paste_into_expression(HWND dialog, int control, std::string_view text);

} // namespace kv
