// Whether a text may name an object, a function, a structure or a control: a letter, then ASCII
// letters, digits and "_-#$%" (and "@" where the parts of a report are meant), at most 40
// characters, and neither a keyword nor the name of a standard type.
#include "frame/objects/object_dialogs.h"
#include "frame/objects/object_strings.h"

#include "compiler/compiler.h"
#include "platform/kernel/text.h"
#include "platform/user/input.h"

#include <algorithm>

namespace kv {

namespace {

constexpr std::size_t longest_name = 40;
constexpr std::string_view punctuation = "_-#$%";

bool is_ascii_letter_or_digit(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool is_name_character(char c, bool at_sign_allowed)
{
    return is_ascii_letter_or_digit(c) || punctuation.find(c) != std::string_view::npos
        || (at_sign_allowed && c == '@');
}

bool is_type_name(std::string_view name)
{
    for (int id = pl_string::first_type_name; id <= pl_string::last_type_name; ++id) {
        if (equals_ignoring_case(name, pl_load_string(id)))
            return true;
    }
    return false;
}

} // namespace

bool PL_VALIDATEOBJECTNAME(SysPainterContext&, std::string& name, bool at_sign_allowed)
{
    if (name.size() > longest_name)
        return false;
    const WaitCursor waiting;
    name = trim_right(name, " ");
    if (name.empty() || !IsCharAlpha(name.front()))
        return false;
    if (!std::all_of(name.begin() + 1, name.end(), [&](char c) { return is_name_character(c, at_sign_allowed); }))
        return false;
    return !CM_IS_WORD_RESERVED(name) && !is_type_name(name);
}

} // namespace kv
