// Whether a text may name an object, a function, a structure or a control: a letter, then ASCII
// letters, digits and "_-#$%" (and "@" where the parts of a report are meant), at most 40
// characters, and neither a keyword nor the name of a standard type.
//
// An object's name is also a type of the application, so it may be neither a system class nor the
// name of an object of another kind that the application could find. Looking for such an object
// costs one lookup of each kind's entries in each library of the search path.
#include "frame/objects/environment.h"
#include "frame/objects/library_helpers.h"
#include "frame/objects/object_dialogs.h"
#include "frame/objects/object_kinds.h"
#include "frame/objects/object_strings.h"

#include "compiler/compiler.h"
#include "library/library.h"
#include "objmgr/global_search.h"
#include "objmgr/library_list.h"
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

// The kinds of object by their entries' type letter.
constexpr std::pair<char, PlObjectType> kinds_by_letter[] = {{'a', PlObjectType::application},
    {'d', PlObjectType::gridform}, {'f', PlObjectType::function}, {'m', PlObjectType::menu},
    {'s', PlObjectType::structure}, {'u', PlObjectType::user_object}, {'w', PlObjectType::window},
    {'q', PlObjectType::query}};

bool has_object(Library& library, std::string_view name, char letter)
{
    for (const PlSuffixForm form : {PlSuffixForm::source, PlSuffixForm::compiled}) {
        const std::string suffix = pl_entry_suffix(letter, form);
        if (!suffix.empty() && LMI_FIND_ENTRY(library, std::string(name) + '.' + suffix) == LmiResult::ok)
            return true;
    }
    return false;
}

// An object of a kind other than `type` that has the name in the library.
std::optional<PlObjectType> other_object(const std::string& library, std::string_view name, PlObjectType type)
{
    LibraryHandle opened = LMI_OPEN_LIBRARY(library, LibraryMode::read);
    if (!opened)
        return std::nullopt;
    std::optional<PlObjectType> found;
    for (const auto& [letter, kind] : kinds_by_letter) {
        if (letter != pl_type_letter(type) && has_object(*opened, name, letter)) {
            found = kind;
            break;
        }
    }
    LMI_CLOSE_LIBRARY(opened);
    return found;
}

std::vector<std::string> libraries_to_search(SysPainterContext& context, std::string_view library)
{
    if (!pl_is_in_library_list(context, library))
        return {std::string(library)};
    return OB_GET_LIBLIST(pl_object_manager(context));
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

PlNameCheck pl_check_object_name(
    SysPainterContext& context, PlObjectType type, std::string& name, std::optional<std::string_view> library)
{
    if (!PL_VALIDATEOBJECTNAME(context, name, false) || OB_IS_A_SYSTEM_CLASS(pl_object_manager(context), name))
        return {PlNameCheck::Verdict::invalid};
    if (!library)
        return {};
    for (const std::string& searched : libraries_to_search(context, *library)) {
        if (const std::optional<PlObjectType> holder = other_object(searched, name, type))
            return {PlNameCheck::Verdict::held, pl_kind_word(*holder), searched};
    }
    return {};
}

std::string pl_name_refusal_text(const PlNameCheck& check, std::string_view name)
{
    if (check.verdict == PlNameCheck::Verdict::held)
        return pl_format(pl_load_string(pl_string::name_held), {name, check.holder_kind, name, check.holder_library});
    return pl_format(pl_load_string(pl_string::invalid_name), {name});
}

} // namespace kv
