// The packed LALR tables of one grammar, as grammar/make_tables.py writes them at build time.
//
// Token ids are 0 for the end of the text, 256 for `error`, 257 for the catch-all `otherwise`, and
// 258 upwards for the grammar's own tokens. Production 0 accepts and is never reduced.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kv {

inline constexpr int gr_end_token = 0;
inline constexpr int gr_error_token = 256;
inline constexpr int gr_otherwise_token = 257;
inline constexpr int gr_first_named_token = 258;

struct GrParseTables {
    using Table = std::span<const std::int16_t>;

    static constexpr int no_action = -1;       // in funmap
    static constexpr int never_shifts = -1000; // in yypact
    static constexpr int see_exceptions = -2;  // in yydef
    static constexpr int accept = -1;          // in yyexca

    Table funmap;             // by production: its action's number
    Table yyexca;             // groups of pairs: (-1, state), (token, production)..., (-2, default production)
    Table yyact;              // the target states of all shifts and gotos, overlaid
    Table yypact;             // by state: where its shifts begin in yyact
    Table yypgo;              // by nonterminal: where its gotos begin in yyact; the first is the default
    Table yyr1;               // by production: the nonterminal on its left
    Table yyr2;               // by production: the length of its right side
    Table yychk;              // by state: the token, or minus the nonterminal, through which it is entered
    Table yydef;              // by state: the production reduced by default, 0 for an error
    Table toklist;            // by named token: where its name begins in toktext
    std::string_view toktext; // the names, each ended by a zero
};

std::string_view gr_token_name(const GrParseTables& tables, int token);

// All tables as text, for those who debug a grammar.
std::string gr_dump_tables(const GrParseTables& tables);

} // namespace kv
