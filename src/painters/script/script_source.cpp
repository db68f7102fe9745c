// Generated script sources and the bodies taken back out of them. The stored texts use CR LF, and
// the objects' sources may have come from files with LF alone; both are read alike.
#include "painters/script/script_source.h"

#include "platform/kernel/text.h"

#include <algorithm>
#include <cctype>

namespace kv {
namespace {

// Compares without regard to case. The casts matter because tolower is undefined for negative
// values, which a signed char gives above 127.
bool same_text(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// Without the closing line ("end on", "end function", "end variables").
std::string_view without_last_line(std::string_view stored)
{
    // Blank lines and spaces at the end are passed over first, so that the line cut off is the
    // closing line and not an empty one.
    const std::size_t last = stored.find_last_not_of("\r\n \t");
    if (last == std::string_view::npos)
        return {};
    stored = stored.substr(0, last + 1);
    const std::size_t line_end = stored.rfind('\n');
    if (line_end == std::string_view::npos)
        return {};
    // The line break before the closing line goes too, whether CR LF or LF: "on open;x = 1", a
    // break and "end on" leave "on open;x = 1".
    const std::size_t cut = line_end > 0 && stored[line_end - 1] == '\r' ? line_end - 1 : line_end;
    return stored.substr(0, cut);
}

// Past the head, which ends at the first ";" or line feed.
std::string_view after_head(std::string_view text)
{
    const std::size_t end = text.find_first_of(";\n");
    // A text with neither mark is all head, so the body is empty.
    return end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
}

std::string_view access_word(const PsFunctionDeclaration& declaration)
{
    // A global function has no access word, so its declared access is ignored here.
    if (declaration.global)
        return "global ";
    switch (declaration.access) {
    case PsAccess::private_access:
        return "private ";
    case PsAccess::protected_access:
        return "protected ";
    default:
        return "public ";
    }
}

std::string_view passing_word(PsPassing passing)
{
    switch (passing) {
    case PsPassing::reference:
        return "ref ";
    case PsPassing::readonly:
        return "readonly ";
    default:
        return "";
    }
}

bool is_letter(char c)
{
    return IsCharAlpha(c);
}

} // namespace

bool ps_is_blank(std::string_view text)
{
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// With reference and event clicked and ancestor w_base, an extending script starts "on
// clicked;call w_base::clicked;", followed by the text and "end on" on a line of its own.
std::string ps_build_script_source(const PsEventTarget& target, std::string_view text)
{
    std::string source = "on " + target.reference;
    if (target.extend && !target.ancestor.empty())
        source += ";call " + target.ancestor + "::" + target.event;
    source += ';';
    source += text;
    source += "\r\nend on";
    return source;
}

PsScriptBody ps_script_body(std::string_view stored, const PsEventTarget& target)
{
    // An event without a stored script counts as extending its ancestor.
    if (stored.empty())
        return {{}, true};
    std::string_view body = after_head(without_last_line(stored));
    if (target.ancestor.empty())
        return {std::string(body), false};

    const std::string call = "call " + target.ancestor + "::" + target.event;
    // The head is already gone, so an extending script now begins with the ancestor call. From
    // "call w_base::clicked;x = 1" the text "x = 1" remains and extends is true; any other first
    // statement stays in the body.
    const std::size_t end = body.find(';');
    const bool extends = end != std::string_view::npos && same_text(body.substr(0, end), call);
    if (extends)
        body.remove_prefix(end + 1);
    return {std::string(body), extends};
}

// From "public function long f_one ();return 1" and a closing "end function" this keeps "return
// 1".
std::string ps_declaration_body(std::string_view stored)
{
    return std::string(after_head(without_last_line(stored)));
}

bool ps_is_subroutine(const PsFunctionDeclaration& declaration)
{
    return same_text(declaration.return_type, no_return_type);
}

std::string ps_argument_text(const std::vector<PsArgument>& arguments)
{
    std::string text;
    for (const PsArgument& argument : arguments) {
        if (!text.empty())
            text += ", ";
        text += passing_word(argument.passing);
        text += argument.type + " " + argument.name;
    }
    return text;
}

// Head and closing line must both follow the return type: a global subroutine f_log without
// arguments gives "global subroutine f_log ();", the text, then "end subroutine".
std::string ps_function_source(const PsFunctionDeclaration& declaration, std::string_view text)
{
    const bool subroutine = ps_is_subroutine(declaration);
    std::string source(access_word(declaration));
    source += subroutine ? "subroutine " : "function " + declaration.return_type + " ";
    source += declaration.name + " (" + ps_argument_text(declaration.arguments) + ");";
    source += text;
    source += subroutine ? "\r\nend subroutine" : "\r\nend function";
    return source;
}

std::string ps_variable_block(PsScope scope, std::string_view text)
{
    // The scope's value is the index, so the words must stand in the order of PsScope.
    constexpr std::string_view words[] = {"global", "shared", "type"};
    return std::string(words[static_cast<int>(scope)]) + " variables\r\n" + std::string(text) + "\r\nend variables";
}

std::string ps_prototype_block(std::string_view text)
{
    return "type prototypes\r\n" + std::string(text) + "\r\nend prototypes";
}

bool ps_is_valid_name(std::string_view name)
{
    // An empty name fails here, before its first character is read.
    if (name.empty() || !is_letter(name[0]))
        return false;
    if (name.find('[') != std::string_view::npos)
        return true;
    return std::ranges::all_of(name.substr(1), [](char c) {
        return is_letter(c) || (c >= '0' && c <= '9') || std::string_view("#$%-_[]").find(c) != std::string_view::npos;
    });
}

} // namespace kv
