// The parser behind the expression compiler. expr_parser.cpp has operators, literals and column references;
// expr_functions.cpp has calls. The first error ends the parse, as a GfExprError that the compiler's entries catch.
#pragma once

#include "gf/definition/expr_compiler.h"
#include "shared/tokenizer.h"

namespace kv {

struct GfExprError {
    std::string_view message;
};

namespace gf_expr_errors {
constexpr GfExprError bad_group{"Group level specified is not valid."};
constexpr GfExprError not_valid{"Expression is not valid."};
constexpr GfExprError open_expected{"'(' expected after function name."};
constexpr GfExprError branches_differ{"Second and third arguments of IF must be same type."};
constexpr GfExprError close_expected{"')' expected to close expression after function."};
constexpr GfExprError bad_argument{"Invalid argument to function."};
constexpr GfExprError unclosed_parenthesis{"Missing closing parenthesis."};
constexpr GfExprError comma_missing{"Comma missing."};
constexpr GfExprError bad_column{"Column number is not valid."};
constexpr GfExprError nested_aggregate{"Aggregate functions cannot be nested with an aggregate function."};

GfExprError expecting(GfExprType type);
} // namespace gf_expr_errors

// The op-code that reads a column of that type; nothing for a type that expressions cannot hold.
std::optional<GfOp> gf_column_opcode(GfType type);

// The op-code for calling a script function with these arguments; nothing when there is no function of that name.
// Throws when there is one that does not fit.
std::optional<GfOp> gf_find_script_function(
    ObContext& context, const std::string& name, const std::vector<GfExpr>& arguments);

class GfExprParser {
public:
    GfExprParser(GfExprSymbols& symbols, std::string_view text)
        : symbols_(symbols)
        , tokens_(text)
    {
    }

    Tokenizer& tokens() { return tokens_; }

    // Nothing, and no error, when no expression starts here.
    std::optional<GfExpr> expression();

private:
    std::optional<GfExpr> binary(int lowest_precedence);
    std::optional<GfExpr> operand();
    std::optional<GfExpr> primary();
    std::optional<GfExpr> literal();
    std::optional<GfExpr> column_reference();
    int column_by_name(bool& as_retrieved);
    int16_t row_offset();

    std::optional<GfExpr> call();
    std::optional<GfExpr> script_call();
    GfExpr builtin_call(std::string_view name);
    GfExpr argument(std::optional<GfExprType> type = {});
    void read_arguments(GfExpr& node, std::string_view signature);
    GfExpr conversion(std::string_view name);
    GfExpr conditional();
    GfExpr aggregate(GfOp opcode, bool any_type, bool may_be_distinct);
    int16_t aggregate_scope();
    std::optional<std::vector<GfExpr>> distinct_keys();

    GfExprSymbols& symbols_;
    Tokenizer tokens_;
    int nesting_ = 0;
};

} // namespace kv
