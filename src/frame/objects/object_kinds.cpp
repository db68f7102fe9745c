// The table of object kinds, and the suffixes of entry names.
#include "frame/objects/object_kinds.h"

#include "frame/objects/object_strings.h"
#include "platform/kernel/text.h"

#include <utility>

namespace kv {

namespace {

using enum PlObjectType;

// The window's row is an object of its own because it serves twice: as a row of the table and as
// the answer for a code that the table lacks.
const PlObjectKind window_kind{pl_string::window_word, pl_string::window_label, "win", sys_painter_window};

// A painter command of 0 marks a kind whose notices pl_notify_frame drops. The listed suffixes mix
// both forms: "win" is a compiled suffix, "srd" and "srq" are source suffixes. Several kinds share
// one, so a suffix alone does not tell a form from a window.
const std::pair<PlObjectType, PlObjectKind> kinds[] = {
    {application, {pl_string::application_word, pl_string::application_label, "apl", sys_painter_application}},
    {gridform, {pl_string::gridform_word, pl_string::gridform_label, "srd", sys_painter_gridform}},
    {function, {pl_string::function_word, pl_string::function_label, "fun", sys_painter_function}},
    {menu, {pl_string::menu_word, pl_string::menu_label, "men", sys_painter_menu}},
    {structure, {pl_string::structure_word, pl_string::structure_label, "str", sys_painter_structure}},
    {user_object, {pl_string::user_object_word, pl_string::user_object_label, "udo", sys_painter_user_object}},
    {window, window_kind},
    {gridform_for_user_object, {pl_string::gridform_word, pl_string::gridform_label, "srd", 0}},
    {gridform_for_window, {pl_string::gridform_word, pl_string::gridform_label, "srd", 0}},
    {user_object_for_user_object, {pl_string::user_object_word, pl_string::user_object_label, "udo", 0}},
    {user_object_for_window, {pl_string::user_object_word, pl_string::user_object_label, "udo", 0}},
    {form, {pl_string::form_word, pl_string::form_label, "win", sys_painter_form}},
    {report, {pl_string::report_word, pl_string::report_label, "srd", sys_painter_report}},
    {query, {pl_string::query_word, pl_string::query_label, "srq", sys_painter_query}},
    {query_without_new, {pl_string::query_word, pl_string::query_label, "srq", 0}},
    {other_query, {pl_string::query_word, pl_string::query_label, "srq", 0}},
    {report_for_form, {pl_string::report_word, pl_string::report_label, "srd", 0}},
    {other_report, {pl_string::report_word, pl_string::report_label, "srd", 0}},
    {report_to_preview, {pl_string::report_word, pl_string::report_label, "srd", sys_painter_report}},
};

// All of these but "gfo" begin with their type letter. pl_suffix_type_letter relies on that, so a
// new suffix that breaks the pattern needs its own test there.
const std::pair<char, std::string_view> compiled_suffixes[] = {
    {'a', "apl"}, {'d', "gfo"}, {'f', "fun"}, {'m', "men"}, {'q', "qry"}, {'s', "str"}, {'u', "udo"}, {'w', "win"}};

} // namespace

const PlObjectKind& pl_object_kind(PlObjectType type)
{
    // The rows are searched by code, so their order is free. The reference returned is to a
    // constant that lives as long as the program, and callers may keep it.
    for (const auto& [code, kind] : kinds) {
        if (code == type)
            return kind;
    }
    return window_kind;
}

bool pl_is_changed_in_painter(PlObjectType type)
{
    // The painter command cannot replace this list: report_to_preview has one and still gives
    // false, as such a report is only shown.
    switch (type) {
    case application:
    case gridform:
    case function:
    case menu:
    case structure:
    case user_object:
    case window:
    case form:
    case report:
    case query:
        return true;
    default:
        return false;
    }
}

std::string pl_kind_word(PlObjectType type)
{
    return pl_load_string(pl_object_kind(type).word_id);
}

std::string pl_kind_label(PlObjectType type)
{
    return pl_load_string(pl_object_kind(type).label_id);
}

std::string pl_entry_suffix(char type_letter, PlSuffixForm form)
{
    switch (form) {
    case PlSuffixForm::compiled:
        for (const auto& [letter, suffix] : compiled_suffixes) {
            if (letter == type_letter)
                return std::string(suffix);
        }
        // Only the compiled form checks the letter. For 'x' it gives an empty suffix, while the
        // source form gives "srx", so a caller that needs a known letter must check it itself.
        return {};
    case PlSuffixForm::properties:
        return std::string("pr") + type_letter;
    case PlSuffixForm::source:
        return std::string("sr") + type_letter;
    }
    return {};
}

char pl_suffix_type_letter(std::string_view suffix)
{
    const std::string lower = AnsiLower(suffix);
    // This must come before the rule of the first letter, which would answer 'g'.
    if (lower == "gfo")
        return 'd';
    // "srw" and "prw" both give 'w'. The length test covers a bare "sr", which has no third letter
    // and gives a zero character. "str" does not start with "sr" and so falls through to its first
    // letter, 's'.
    if (lower.starts_with("sr") || lower.starts_with("pr"))
        return lower.size() > 2 ? lower[2] : '\0';
    return lower.empty() ? '\0' : lower.front();
}

std::string pl_source_suffix(std::string_view suffix)
{
    // Going through the letter makes one path for all forms: "gfo" gives 'd' and then "srd", and
    // "srd" gives 'd' and "srd" again.
    return pl_entry_suffix(pl_suffix_type_letter(suffix), PlSuffixForm::source);
}

std::string pl_source_entry(std::string_view name, std::string_view suffix)
{
    return std::string(name) + '.' + pl_source_suffix(suffix);
}

char pl_type_letter(PlObjectType type)
{
    switch (type) {
    case application:
        return 'a';
    case gridform:
    case gridform_for_user_object:
    case gridform_for_window:
    case report:
    case report_for_form:
    case other_report:
    case report_to_preview:
        return 'd';
    case function:
        return 'f';
    case menu:
        return 'm';
    case structure:
        return 's';
    case user_object:
    case user_object_for_user_object:
    case user_object_for_window:
    case user_object_in_object:
        return 'u';
    case query:
    case query_without_new:
    case query_in_object:
    case other_query:
        return 'q';
    // Windows and forms share 'w', and so does any code not named above. The name check compares
    // letters, so it does not take a window and a form for objects of different kinds.
    default:
        return 'w';
    }
}

} // namespace kv
