// The texts that the script painter makes of what the user types, and takes apart again.
//
// Generated source keeps the user's line numbers: the generated head is joined to the user's first
// line with ";", and the closing keyword stands on a line of its own after the last.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kv {

// Only spaces, tabs and line ends.
bool ps_is_blank(std::string_view text);

// How an event script is addressed. `reference` is the event name, with "class::" in front for a
// control inside an object; `ancestor` the ancestor whose script an extending script calls first.
struct PsEventTarget {
    std::string event;
    std::string reference;
    std::string ancestor; // empty: the object has no ancestor with scripts
    bool extend = false;
};

// "on ref;call ancestor::event;text\r\nend on".
std::string ps_build_script_source(const PsEventTarget& target, std::string_view text);

struct PsScriptBody {
    std::string text;
    bool extends = false; // the stored script calls its ancestor's first
};

// The text that the user edits, from a stored event script or function. Only a segment that is
// exactly the call of the ancestor's script counts as that call, so an overriding script whose
// first line holds ";" keeps all its statements.
PsScriptBody ps_script_body(std::string_view stored, const PsEventTarget& target);
// The body of a function or a declaration block: the text without its last line and without its
// head, which ends at the first ";" or line end.
std::string ps_declaration_body(std::string_view stored);

// Passing, as the function painter keeps it.
enum class PsPassing { value = 0, reference = 1, readonly = 3 };

struct PsArgument {
    std::string name;
    std::string type = "integer";
    PsPassing passing = PsPassing::value;

    bool operator==(const PsArgument&) const = default;
};

enum class PsAccess { public_access = 0, private_access = 1, protected_access = 2 };

inline constexpr std::string_view no_return_type = "(None)";

struct PsFunctionDeclaration {
    std::string name;
    std::string return_type = "integer"; // "(None)" for a subroutine
    PsAccess access = PsAccess::public_access;
    std::vector<PsArgument> arguments;
    bool global = false;

    bool operator==(const PsFunctionDeclaration&) const = default;
};

bool ps_is_subroutine(const PsFunctionDeclaration& declaration);
// "ref string b, integer a", as the head lists them.
std::string ps_argument_text(const std::vector<PsArgument>& arguments);
// "global function integer f (integer a);text\r\nend function".
std::string ps_function_source(const PsFunctionDeclaration& declaration, std::string_view text);

// Declaration blocks of variables and external functions.
enum class PsScope { global = 0, shared = 1, instance = 2 };
std::string ps_variable_block(PsScope scope, std::string_view text);
std::string ps_prototype_block(std::string_view text);

// A name the user may give a function or an argument.
bool ps_is_valid_name(std::string_view name);

} // namespace kv
