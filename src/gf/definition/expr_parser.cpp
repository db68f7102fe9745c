// Operators, literals and column references.
//
// All operators are left-associative, "^" too, and AND and OR bind equally. "not" takes the rest of its level,
// while a sign takes one primary, so -2^2 is 4. Stored Gridforms rely on all of this.
#include "gf/definition/expr_parser.h"

#include "shared/number_text.h"
#include "shared/strings.h"

#include <algorithm>

namespace kv {

namespace errors = gf_expr_errors;

namespace {

using Type = GfExprType;

// Parentheses and calls; each level costs several stack frames.
constexpr int max_nesting = 64;

// A higher value binds tighter. binary() asks for its right side with the precedence plus one, so
// the values must stay consecutive.
enum Precedence { logical = 1, comparison, additive, multiplicative, power };

struct Operator {
    std::string_view text;
    // The operator's opcode before the operand types are known; typed_opcode() may replace it.
    GfOp opcode;
    Precedence precedence;
};

constexpr Operator operators[] = {
    {"and", GfOp::And, logical},
    {"or", GfOp::Or, logical},
    {"<", GfOp::NumberLess, comparison},
    {"<=", GfOp::NumberLessEqual, comparison},
    {"<>", GfOp::NumberNotEqual, comparison},
    {"=", GfOp::NumberEqual, comparison},
    {">", GfOp::NumberGreater, comparison},
    {">=", GfOp::NumberGreaterEqual, comparison},
    {"+", GfOp::Add, additive},
    {"-", GfOp::Subtract, additive},
    {"*", GfOp::Multiply, multiplicative},
    {"/", GfOp::Divide, multiplicative},
    {"^", GfOp::Power, power},
};

const Operator* find_operator(const Token& token)
{
    // Literals are ruled out by their kind, so a string whose text is `and` is not taken for the
    // operator.
    if (token.kind != TokenKind::punctuation && token.kind != TokenKind::word)
        return nullptr;
    const Operator* found =
        std::ranges::find_if(operators, [&](const Operator& entry) { return ascii_iequals(entry.text, token.text); });
    return found == std::end(operators) ? nullptr : found;
}

// Booleans and bitmaps have no comparisons: even two values of the same such type end in the error
// that asks for a number.
GfOp first_comparison_of(Type type)
{
    switch (type) {
    case Type::Number:
        return GfOp::NumberLess;
    case Type::String:
        return GfOp::StringLess;
    case Type::Time:
        return GfOp::TimeLess;
    case Type::Date:
        return GfOp::DateLess;
    default:
        throw errors::expecting(Type::Number);
    }
}

GfOp typed_opcode(const Operator& op, Type left, Type right)
{
    // One string is enough, whatever the other side is: `"No. " + 5` concatenates. This must come
    // before the number rule below, which would refuse it.
    if (op.opcode == GfOp::Add && (left == Type::String || right == Type::String))
        return GfOp::Concatenate;
    if (op.precedence == comparison && left == right)
        return first_comparison_of(left) + static_cast<int>(op.opcode);
    // Comparisons of unlike types also get here. At least one side is then no number, so `1 = "1"`
    // reports that a number is expected.
    const Type wanted = op.precedence == logical ? Type::Boolean : Type::Number;
    if (left != wanted || right != wanted)
        throw errors::expecting(wanted);
    return op.opcode;
}

GfExpr unary(GfOp opcode, std::optional<GfExpr> operand)
{
    // The operand is held to the opcode's own result type. That suits Not, from boolean to
    // boolean, and Negate, from number to number; another unary operator must have the same
    // property to be built here.
    const Type wanted = gf_op_info(opcode).type;
    if (!operand || gf_node_value_type(*operand) != wanted)
        throw errors::expecting(wanted);
    GfExpr node{opcode};
    node.operands.push_back(std::move(*operand));
    return node;
}

// A leaf counts 1, so `a + b` is 2 deep. Distinct keys are subtrees as well and count like
// operands.
int depth_of(const GfExpr& node)
{
    int deepest = 0;
    for (const GfExpr& operand : node.operands)
        deepest = std::max(deepest, depth_of(operand));
    if (node.distinct) {
        for (const GfExpr& key : *node.distinct)
            deepest = std::max(deepest, depth_of(key));
    }
    return deepest + 1;
}

} // namespace

GfExprError errors::expecting(GfExprType type)
{
    switch (type) {
    case Type::Boolean:
        return {"Expecting TRUE/FALSE expression."};
    case Type::Date:
        return {"Expecting DATETIME expression."};
    case Type::Number:
        return {"Expecting NUMBER expression."};
    case Type::String:
        return {"Expecting STRING expression."};
    case Type::Time:
        return {"Expecting TIME expression."};
    default:
        return {"Expecting BITMAP expression."};
    }
}

// For a type without an opcode, column_reference() throws bad_column, while gf_make_column_expr()
// returns null.
std::optional<GfOp> gf_column_opcode(GfType type)
{
    switch (type) {
    case GfType::String:
        return GfOp::StringColumn;
    case GfType::Number:
    case GfType::Decimal:
        return GfOp::NumberColumn;
    case GfType::DateTime:
        return GfOp::DateTimeColumn;
    case GfType::Date:
        return GfOp::DateColumn;
    case GfType::Time:
        return GfOp::TimeColumn;
    default:
        return std::nullopt;
    }
}

std::optional<GfExpr> GfExprParser::expression()
{
    // Counts the calls open at once, as parentheses, arguments and `not` come back here; the 65th
    // is refused before it uses more stack. A throw leaves the count raised, so a parser is not to
    // be used after an error. The entries in expr_compiler.cpp drop theirs.
    if (++nesting_ > max_nesting)
        throw errors::not_valid;
    std::optional<GfExpr> tree = binary(logical);
    // Nesting does not bound the tree: a chain such as `a + b + c` adds a level for each operator
    // without a nested call.
    if (tree && depth_of(*tree) > gf_max_expr_depth)
        throw errors::not_valid;
    --nesting_;
    return tree;
}

// Reads an operand and then the operators that bind at least as tightly as asked. In `1 + 2 * 3 -
// 4` the right side of `+` takes `2 * 3` and stops at `-`, which this loop then applies to the
// sum, giving 3.
std::optional<GfExpr> GfExprParser::binary(int lowest_precedence)
{
    std::optional<GfExpr> left = operand();
    for (int length = 0; left; ++length) {
        const Operator* op = find_operator(tokens_.peek());
        if (!op || op->precedence < lowest_precedence)
            break;
        tokens_.take();
        // Asking for one level more leaves an operator of equal precedence to this loop, which
        // makes it left-associative: `2 ^ 3 ^ 2` is 8 ^ 2, or 64.
        std::optional<GfExpr> right = binary(op->precedence + 1);
        // The length test stops a long chain while it is being built, before depth_of() would
        // recurse down its left side.
        if (!right || length == gf_max_expr_depth)
            throw errors::not_valid;
        // The types are read while both operands are still in place; the lines below move them
        // away.
        GfExpr node{typed_opcode(*op, gf_node_value_type(*left), gf_node_value_type(*right))};
        node.operands.reserve(2);
        node.operands.push_back(std::move(*left));
        node.operands.push_back(std::move(*right));
        left = std::move(node);
    }
    return left;
}

std::optional<GfExpr> GfExprParser::operand()
{
    // expression() also takes in a following `and` or `or`, so `a and not b or c` means a and not
    // (b or c).
    if (tokens_.skip_word("not"))
        return unary(GfOp::Not, expression());
    // primary() reads no sign, so a second minus directly after the first is an error. `2 * -3`
    // works because binary() starts its right side in this method.
    if (tokens_.skip_punctuation("-"))
        return unary(GfOp::Negate, primary());
    return primary();
}

std::optional<GfExpr> GfExprParser::primary()
{
    // Columns are tried first, so a column named like a function wins over it unless a parenthesis
    // follows. A word that is no column is left unread for call().
    if (auto column = column_reference())
        return column;
    if (tokens_.peek().kind == TokenKind::word)
        return call();
    if (!SHR_LEX_SKIP(tokens_, TokenKind::open_paren))
        return literal();
    std::optional<GfExpr> inner = expression();
    if (!SHR_LEX_SKIP(tokens_, TokenKind::close_paren))
        throw errors::unclosed_parenthesis;
    return inner;
}

std::optional<GfExpr> GfExprParser::literal()
{
    // A text that is no valid date or time is not an error; it stays null.
    const auto moment = [this](GfOp opcode, DateTimeKind kind) {
        GfExpr node{opcode};
        node.datetime.year_offset = ShrDateTime::no_date;
        node.datetime.hour = ShrDateTime::no_time;
        (void)SHR_DATETIME_PARSE(node.datetime, tokens_.take().text, kind);
        return node;
    };
    switch (tokens_.peek().kind) {
    case TokenKind::string:
        return GfExpr{.opcode = GfOp::StringLiteral, .text = tokens_.take().text};
    case TokenKind::integer:
    case TokenKind::decimal:
        return GfExpr{.opcode = GfOp::NumberLiteral, .number = leading_double(tokens_.take().text)};
    case TokenKind::date:
        return moment(GfOp::DateLiteral, DateTimeKind::date);
    case TokenKind::time:
        return moment(GfOp::TimeLiteral, DateTimeKind::time);
    case TokenKind::datetime:
        return moment(GfOp::DateTimeLiteral, DateTimeKind::datetime);
    default:
        // Consumes nothing. An empty text and the end of a list are recognised by this missing
        // tree.
        return std::nullopt;
    }
}

std::optional<GfExpr> GfExprParser::column_reference()
{
    GfExpr node;
    int64_t number = 0;
    if (const auto token = SHR_LEX_GET(tokens_, TokenKind::column_number)) {
        number = leading_integer(token->text);
        node.as_retrieved = SHR_LEX_SKIP(tokens_, TokenKind::period);
        // After a column number, the suffix comes as separate tokens. After a name it is part of
        // the word, and column_by_name() splits it off.
        if (node.as_retrieved && !tokens_.skip_word("original"))
            throw errors::bad_column;
    } else {
        number = column_by_name(node.as_retrieved);
        if (number == 0)
            return std::nullopt;
    }
    // column() does not check its index, so the range has to be tested before the lookup below.
    if (number < 1 || number > symbols_.column_count())
        throw errors::bad_column;

    node.column = static_cast<int16_t>(number);
    node.row_offset = row_offset();
    GfExprSymbol& symbol = symbols_.column(node.column);
    const std::optional<GfOp> opcode = gf_column_opcode(symbol.type);
    if (!opcode)
        throw errors::bad_column;
    symbol.referenced = true;
    node.opcode = *opcode;
    return node;
}

// 0, with nothing consumed, for a word that is no column or that is called like a function.
int GfExprParser::column_by_name(bool& as_retrieved)
{
    // The word is taken so that the token after it can be inspected, and put back below if it
    // turns out not to be a column.
    const auto word = SHR_LEX_GET(tokens_, TokenKind::word);
    if (!word)
        return 0;
    const std::string_view text = word->text;
    const size_t period = text.find('.');
    as_retrieved = period != std::string_view::npos;
    const int number = symbols_.find_column(text.substr(0, period));
    const bool suffix_fits = !as_retrieved || ascii_iequals(text.substr(period + 1), "original");
    // With a column called `day`, `day + 1` names the column and `day(d)` calls the function. A
    // suffix other than `original` also makes the word no column.
    if (number != 0 && suffix_fits && tokens_.peek().kind != TokenKind::open_paren)
        return number;
    SHR_LEX_UNGET(tokens_, *word);
    return 0;
}

int16_t GfExprParser::row_offset()
{
    // The bracket and the minus come as one token, so that pair is tried before the bare bracket.
    // `name[-1]` gives -1, `name[2]` gives 2, and no bracket gives 0.
    const bool backwards = tokens_.skip_punctuation("[-");
    if (!backwards && !tokens_.skip_punctuation("["))
        return 0;
    const auto digits = SHR_LEX_GET(tokens_, TokenKind::integer);
    if (!digits || !tokens_.skip_punctuation("]"))
        throw errors::bad_column;
    // Capped at 32767 before narrowing, so the negated value fits in int16_t too.
    const int64_t rows = std::min<int64_t>(leading_integer(digits->text), std::numeric_limits<int16_t>::max());
    return static_cast<int16_t>(backwards ? -rows : rows);
}

} // namespace kv
