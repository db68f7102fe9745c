// The keyword and operator tables.
#include "compiler/keywords.h"

#include <algorithm>

namespace kv {

namespace {

using enum CmToken;

// Holds the words and symbols that the lexer recognises, with the token for each. Keywords are
// found by binary search through cm_lookup_keyword, while operators are handed out as a span that
// the lexer tries from the front. Both depend on the order of their entries, but on different
// orders.
constexpr CmSpelling keywords[] = {{"_debug", DEBUG}, {"and", AND}, {"call", CALL}, {"case", CASE}, {"choose", CHOOSE},
    {"close", CLOSE}, {"commit", COMMIT}, {"connect", CONNECT}, {"continue", CONTINUE}, {"create", CREATE},
    {"cursor", CURSOR}, {"declare", DECLARE}, {"delete", DELETE}, {"describe", DESCRIBE}, {"descriptor", DESCRIPTOR},
    {"destroy", DESTROY}, {"disconnect", DISCONNECT}, {"do", DO}, {"dynamic", DYNAMIC}, {"else", ELSE},
    {"elseif", ELSEIF}, {"end", END}, {"enumerated", ENUMERATED}, {"event", EVENT}, {"execute", EXECUTE},
    {"exit", EXIT}, {"external", EXTERNAL}, {"false", FALSE_TOKEN}, {"fetch", FETCH}, {"first", FIRST}, {"for", FOR},
    {"forward", FORWARD}, {"from", FROM}, {"function", FUNCTION}, {"global", GLOBAL}, {"goto", GOTO}, {"halt", HALT},
    {"if", IF}, {"immediate", IMMEDIATE}, {"insert", INSERT}, {"into", INTO}, {"is", IS}, {"last", LAST},
    {"library", LIBRARY}, {"loop", LOOP}, {"next", NEXT}, {"not", NOT}, {"of", OF}, {"on", ON_EVT}, {"open", OPEN},
    {"or", OR}, {"parent", PARENT}, {"prepare", PREPARE}, {"prior", PRIOR}, {"private", PRIVATE},
    {"procedure", PROCEDURE}, {"protected", PROTECTED}, {"prototypes", PROTOTYPES}, {"public", PUBLIC},
    {"readonly", READONLY}, {"ref", REF}, {"return", RETURN}, {"rollback", ROLLBACK}, {"select", SELECT},
    {"selectblob", SELECTBLOB}, {"shared", SHARED}, {"step", STEP}, {"subroutine", SUBROUTINE}, {"super", SUPER},
    {"system", SYSTEM}, {"then", THEN}, {"this", THIS}, {"to", TO}, {"true", TRUE_TOKEN}, {"type", TYPE},
    {"until", UNTIL}, {"update", UPDATE}, {"updateblob", UPDATEBLOB}, {"using", USING}, {"variables", VARIABLES},
    {"while", WHILE}, {"with", WITH}, {"within", WITHIN}};
// The binary search needs byte order, in which '_' comes before the letters, so "_debug" is first.
// A keyword added out of place stops the build here.
static_assert(std::ranges::is_sorted(keywords, {}, &CmSpelling::text));

// Order decides what is matched: with "." ahead of "..", two dots would become two DOT tokens. An
// octal escape takes at most three digits, so "\0361" is the character 036 followed by the digit
// 1.
constexpr CmSpelling operators[] = {{"\0361", BRANCH1}, {"\0362", BRANCH2}, {"\0363", BRANCH3}, {"\0364", BRANCH4},
    {"...", ELLIPSIS}, {"*=", STAREQUAL}, {"/=", SLASHEQUAL}, {"+=", PLUSEQUAL}, {"++", PLUSPLUS}, {"-=", DASHEQUAL},
    {"--", DASHDASH}, {"^=", CARETEQUAL}, {"<>", NEQ}, {">=", GE}, {"<=", LE}, {"..", DOTDOT}, {"||", VERTVERT},
    {"::", COLONCOLON}, {"(", LPAREN}, {")", RPAREN}, {"[", LBRAC}, {"]", RBRAC}, {"*", STAR}, {"/", SLASH},
    {"+", PLUS}, {"-", DASH}, {"^", CARET}, {"=", EQUAL}, {">", GT}, {"<", LT}, {",", COMMA}, {";", SEMI},
    {"{", LCURLY}, {"}", RCURLY}, {".", DOT}, {"`", BACKQUOTE}, {":", COLON}, {"!", BANG}};

} // namespace

std::optional<CmToken> cm_lookup_keyword(std::string_view word)
{
    const auto* keyword = std::ranges::lower_bound(keywords, word, {}, &CmSpelling::text);
    // The search gives the first entry not less than the word, which need not be the word itself:
    // "cat" lands on "choose", and "zebra" on the end.
    if (keyword == std::end(keywords) || keyword->text != word)
        return std::nullopt;
    return keyword->token;
}

std::span<const CmSpelling> cm_operators()
{
    return operators;
}

} // namespace kv
