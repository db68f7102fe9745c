// Calls in expressions: the built-in functions, the aggregates with their scopes, and script functions.
#include "gf/definition/expr_parser.h"
#include "shared/number_text.h"
#include "shared/strings.h"

#include <algorithm>

namespace kv {

namespace errors = gf_expr_errors;

namespace {

using enum GfOp;
using Type = GfExprType;

// Tells builtin_call() how to read a function's arguments and how to settle its opcode. A Reserved
// name is known but has no opcode: calling it is an error, and script functions are not searched
// for it.
enum class Form {
    Signature,  // fixed argument types
    Conversion, // the type of the first argument chooses among `conversions`
    Conditional,
    NullTest,
    SelectionTest,
    ColumnArgument,
    CrosstabValue,
    NumberAggregate,
    TypedAggregate,
    Percent,
    CumulativePercent,
    Reserved,
};

// A signature has a letter for each argument: string, number, date, time. A capital is optional.
struct Function {
    std::string_view name;
    // For a typed aggregate this is the number variant, from which aggregate() derives the others.
    // Forms that settle the opcode later leave it at its default.
    GfOp opcode;
    // `snN` stands for a string, a number and an optional number, so mid() takes two or three
    // arguments.
    std::string_view signature;
    Form form = Form::Signature;
};

// The signature stays empty because these forms do not read their arguments from it. The opcode
// can be left out where argument types or a fixed rewrite decide it, as for `if` and `percent`.
constexpr Function special(std::string_view name, Form form, GfOp opcode = {})
{
    return {name, opcode, {}, form};
}

// clang-format off
constexpr Function functions[] = {
    {"today", Today, ""}, {"now", Now, ""}, {"gettext", GetText, ""}, {"getrow", GetRow, ""}, {"page", Page, ""},
    {"pagecount", PageCount, ""}, {"rowcount", RowCount, ""},

    {"asc", Asc, "s"}, {"len", Len, "s"}, {"lower", Lower, "s"}, {"lefttrim", LeftTrim, "s"},
    {"righttrim", RightTrim, "s"}, {"trim", Trim, "s"}, {"upper", Upper, "s"}, {"number", Number, "s"},
    {"isnumber", IsNumber, "s"}, {"istime", IsTime, "s"}, {"isdate", IsDate, "s"}, {"long", Long, "s"},
    {"real", Real, "s"}, {"integer", Integer, "s"}, {"bitmap", Bitmap, "s"}, {"describe", Describe, "s"},
    {"wordcap", WordCap, "s"}, {"fill", Fill, "sn"}, {"left", Left, "sn"}, {"right", Right, "sn"}, {"mid", Mid, "snN"},
    {"pos", Pos, "ss"}, {"match", Match, "ss"}, {"replace", Replace, "snns"},
    {"profilestring", ProfileString, "ssss"}, {"profileint", ProfileInt, "sssn"},

    {"char", Char, "n"}, {"space", Space, "n"}, {"ceiling", Ceiling, "n"}, {"cos", Cos, "n"}, {"exp", Exp, "n"},
    {"fact", Fact, "n"}, {"int", Int, "n"}, {"log", Log, "n"}, {"logten", LogTen, "n"}, {"pi", Pi, "n"},
    {"rand", Rand, "n"}, {"sign", Sign, "n"}, {"sin", Sin, "n"}, {"sqrt", Sqrt, "n"}, {"tan", Tan, "n"},
    {"abs", Abs, "n"}, {"mod", Mod, "nn"}, {"round", Round, "nn"},
    {"truncate", Truncate, "nn"},

    {"day", Day, "d"}, {"daynumber", DayNumber, "d"}, {"dayname", DayName, "d"}, {"month", Month, "d"},
    {"year", Year, "d"}, {"daysafter", DaysAfter, "dd"}, {"relativedate", RelativeDate, "dn"},
    {"hour", Hour, "t"}, {"minute", Minute, "t"}, {"second", Second, "t"}, {"relativetime", RelativeTime, "tn"},
    {"secondsafter", SecondsAfter, "tt"},

    special("string", Form::Conversion), special("date", Form::Conversion), special("datetime", Form::Conversion),
    special("time", Form::Conversion), special("if", Form::Conditional), special("isnull", Form::NullTest),
    special("lookupdisplay", Form::ColumnArgument, LookUpDisplay),
    special("isselected", Form::SelectionTest, IsSelected),

    special("crosstabsum", Form::CrosstabValue, CrosstabSum), special("crosstabavg", Form::CrosstabValue, CrosstabAvg),
    special("crosstabmin", Form::CrosstabValue, CrosstabMin), special("crosstabmax", Form::CrosstabValue, CrosstabMax),
    special("crosstabcount", Form::CrosstabValue, CrosstabCount),

    special("sum", Form::NumberAggregate, Sum), special("avg", Form::NumberAggregate, Avg),
    special("stdev", Form::NumberAggregate, StDev), special("stdevp", Form::NumberAggregate, StDevP),
    special("var", Form::NumberAggregate, Var), special("varp", Form::NumberAggregate, VarP),
    special("cumsum", Form::NumberAggregate, CumulativeSum),
    special("cumulativesum", Form::NumberAggregate, CumulativeSum),
    special("count", Form::TypedAggregate, CountNumber), special("first", Form::TypedAggregate, FirstNumber),
    special("last", Form::TypedAggregate, LastNumber), special("max", Form::TypedAggregate, MaxNumber),
    special("min", Form::TypedAggregate, MinNumber), special("percent", Form::Percent),
    special("cumpct", Form::CumulativePercent), special("cumulativepercent", Form::CumulativePercent),

    special("cumcount", Form::Reserved), special("cumulativecount", Form::Reserved), special("cumavg", Form::Reserved),
    special("cumulativeavg", Form::Reserved), special("cummax", Form::Reserved), special("previous", Form::Reserved),
    special("cumulativemax", Form::Reserved), special("cummin", Form::Reserved),
    special("cumulativemin", Form::Reserved),
};

// conversion() picks a row by the name and the type of the first letter. That letter differs among
// the rows of one name, so their order does not matter. No row starts with a boolean or a bitmap,
// so these cannot be converted.
constexpr Function conversions[] = {
    {"string", StringOfNumber, "nS"}, {"string", StringOfDate, "dS"}, {"string", StringOfTime, "tS"},
    {"string", StringOfString, "sS"},
    {"date", DateOfString, "s"}, {"date", DateOfDate, "d"}, {"date", DateOfParts, "nnn"},
    {"datetime", DateTimeOfString, "s"}, {"datetime", DateTimeOfParts, "dT"},
    {"time", TimeOfString, "s"}, {"time", TimeOfDate, "d"},
};
// clang-format on

const Function* find_function(std::string_view name)
{
    // The comparison is exact, so the name must arrive in lower case.
    const Function* found = std::ranges::find(functions, name, &Function::name);
    return found == std::end(functions) ? nullptr : found;
}

Type type_of_letter(char letter)
{
    // Lowering the letter removes the mark of an optional argument, which read_arguments() tests
    // for itself. The letter `t` is served by the default branch.
    switch (ascii_lower(letter)) {
    case 's':
        return Type::String;
    case 'n':
        return Type::Number;
    case 'd':
        return Type::Date;
    default:
        return Type::Time;
    }
}

// Numbers, booleans and bitmaps all come out as `otherwise`. A caller that must tell them apart
// tests first, as conditional() does for bitmaps.
GfOp by_type(Type type, GfOp for_string, GfOp for_date, GfOp for_time, GfOp otherwise)
{
    switch (type) {
    case Type::String:
        return for_string;
    case Type::Date:
        return for_date;
    case Type::Time:
        return for_time;
    default:
        return otherwise;
    }
}

GfExpr apply(GfOp opcode, GfExpr operand)
{
    GfExpr node{opcode};
    node.operands.push_back(std::move(operand));
    return node;
}

// Builds part / sum. Both are taken by value, so a caller can pass the same tree for the two
// sides.
GfExpr share_of(GfExpr part, GfExpr sum)
{
    GfExpr node = apply(Divide, std::move(part));
    node.operands.push_back(std::move(sum));
    return node;
}

} // namespace

// Runs for a word that is no column reference. The table is asked first, so a built-in name hides
// a script function of that name and insists on its parenthesis: a bare `today` is an error, while
// an unknown bare word goes to script_call() and ends the expression.
std::optional<GfExpr> GfExprParser::call()
{
    const std::string name = ascii_lower(tokens_.peek().text);
    if (!find_function(name))
        return script_call();
    tokens_.take();
    if (!SHR_LEX_SKIP(tokens_, TokenKind::open_paren))
        throw errors::open_expected;
    GfExpr node = builtin_call(name);
    if (!SHR_LEX_SKIP(tokens_, TokenKind::close_paren))
        throw errors::close_expected;
    return node;
}

GfExpr GfExprParser::builtin_call(std::string_view name)
{
    // call() has already found the name, so the pointer is not null here. A new caller would have
    // to make the same check.
    const Function& function = *find_function(name);
    GfExpr node{function.opcode};
    switch (function.form) {
    case Form::Signature:
        read_arguments(node, function.signature);
        return node;
    case Form::Conversion:
        return conversion(name);
    case Form::Conditional:
        return conditional();
    case Form::NullTest:
        node.operands.push_back(argument());
        // Dates and times share one opcode, and a boolean argument is tested with IsNullNumber.
        node.opcode = by_type(gf_node_value_type(node.operands[0]), IsNullString, IsNullDate, IsNullDate, IsNullNumber);
        return node;
    case Form::SelectionTest: // its number means nothing, and may be left out
        return apply(IsSelected, tokens_.peek().kind == TokenKind::close_paren ? GfExpr{} : argument(Type::Number));
    case Form::ColumnArgument:
        // Takes a column reference and no other expression. A literal ends in bad_argument; for `a
        // + 1` the column is read, and call() then fails at the `+`, where it wants the closing
        // parenthesis.
        if (auto column = column_reference())
            return apply(function.opcode, std::move(*column));
        break;
    case Form::CrosstabValue:
        // The number is kept in the node and not as an operand, so it must be a plain integer
        // token and cannot be computed.
        if (tokens_.peek().kind != TokenKind::integer)
            break;
        node.crosstab_value = static_cast<int16_t>(leading_integer(tokens_.take().text));
        return node;
    case Form::NumberAggregate:
    case Form::TypedAggregate:
        return aggregate(function.opcode, function.form == Form::TypedAggregate, true);
    case Form::Percent:
        node = aggregate(Sum, false, true);
        // `percent(x for all)` becomes x / sum(x for all). Both sides are copies, so the sum keeps
        // its own operand.
        return share_of(node.operands[0], node);
    case Form::CumulativePercent:
        node = aggregate(Sum, false, false);
        // `cumpct(x)` becomes cumsum(x) / sum(x): two copies of one sum share argument and scope,
        // and the first is then switched to CumulativeSum. `distinct` is not read for this form,
        // so writing it is an error.
        node = share_of(node, node);
        node.operands[0].opcode = CumulativeSum;
        return node;
    case Form::Reserved:
        break;
    }
    throw errors::bad_argument;
}

// Reads an argument that must be present. A missing one is reported by the wanted type if there is
// one, otherwise as bad_argument. Without `type`, judging the result is left to the caller, as in
// conversion() and conditional().
GfExpr GfExprParser::argument(std::optional<GfExprType> type)
{
    std::optional<GfExpr> tree = expression();
    if (type && (!tree || gf_node_value_type(*tree) != type))
        throw errors::expecting(*type);
    if (!tree)
        throw errors::bad_argument;
    return std::move(*tree);
}

// Reads those of the signature's arguments that the node does not have yet.
void GfExprParser::read_arguments(GfExpr& node, std::string_view signature)
{
    // Starts after the operands that are already there: conversion() has read one, so `dT` goes on
    // at `T`. The node must not hold more operands than the signature has letters, or substr()
    // throws.
    for (char letter : signature.substr(node.operands.size())) {
        if (!node.operands.empty() && !tokens_.skip_punctuation(",")) {
            // An optional argument counts as absent when its comma is: `mid(s, 2)` returns with
            // two operands. Since this ends the reading, capitals must stand last in a signature.
            // Surplus arguments stay unread and fail at the closing parenthesis in call().
            const bool optional = letter == ascii_upper(letter);
            if (optional)
                return;
            throw errors::comma_missing;
        }
        node.operands.push_back(argument(type_of_letter(letter)));
    }
}

GfExpr GfExprParser::conversion(std::string_view name)
{
    // The first argument is read before the variant is known, since its type selects the row.
    // `date(y, m, d)` with three numbers meets `nnn`, becomes DateOfParts and has the other two
    // read by that signature.
    GfExpr value = argument();
    for (const Function& variant : conversions) {
        if (variant.name != name || type_of_letter(variant.signature[0]) != gf_node_value_type(value))
            continue;
        GfExpr node = apply(variant.opcode, std::move(value));
        read_arguments(node, variant.signature);
        return node;
    }
    throw errors::bad_argument;
}

GfExpr GfExprParser::conditional()
{
    constexpr size_t with_both_branches = 3;
    // IfNumber is a placeholder until the branches are known. Operand 0 is the condition, so the
    // loop reads operands 1 and 2, and neither may be left out.
    GfExpr node = apply(IfNumber, argument(Type::Boolean));
    while (node.operands.size() < with_both_branches) {
        if (!tokens_.skip_punctuation(","))
            throw errors::comma_missing;
        node.operands.push_back(argument());
    }
    const Type type = gf_node_value_type(node.operands[1]);
    // The node has a single value type, so `if(a, 1, "x")` is refused.
    if (type != gf_node_value_type(node.operands[2]))
        throw errors::branches_differ;
    // by_type() would give bitmaps IfNumber, so they are picked out before it. Boolean branches do
    // use IfNumber.
    node.opcode = type == Type::Bitmap ? IfBitmap : by_type(type, IfString, IfDate, IfTime, IfNumber);
    return node;
}

GfExpr GfExprParser::aggregate(GfOp opcode, bool any_type, bool may_be_distinct)
{
    GfExpr node = apply(opcode, any_type ? argument() : argument(Type::Number));
    if (gf_expr_has_aggregate(node.operands[0]))
        throw errors::nested_aggregate;
    // Relies on the order of GfOp: behind the number variant of a typed aggregate come those for
    // string, date and time. The largest of some dates is thus MaxNumber + 2. Number aggregates
    // keep their opcode, as their argument was checked to be a number.
    node.opcode = by_type(gf_node_value_type(node.operands[0]), opcode + 1, opcode + 2, opcode + 3, opcode);
    // The order of these two reads is the order in the text: the scope, then the distinct keys.
    node.agg_scope = aggregate_scope();
    if (may_be_distinct)
        node.distinct = distinct_keys();
    return node;
}

// A group scope is returned as a level counted from 0, so `for group 2` gives 1. The word `group`
// may be left out before the number; `for group` without a number means the object scope.
int16_t GfExprParser::aggregate_scope()
{
    if (tokens_.peek().kind != TokenKind::word)
        return gf_scope_all;
    // The first word after the argument has to be `for`. Distinct keys therefore need a scope
    // before them: `sum(x for all distinct y)` is read, `sum(x distinct y)` is an error.
    if (!tokens_.skip_word("for"))
        throw errors::bad_argument;
    if (tokens_.skip_word("all"))
        return gf_scope_all;
    if (tokens_.skip_word("page"))
        return gf_scope_page;
    if (tokens_.skip_word("graph") || tokens_.skip_word("crosstab") || tokens_.skip_word("object"))
        return gf_scope_object;
    if (!tokens_.skip_word("group") && tokens_.peek().kind == TokenKind::word)
        throw errors::bad_argument;

    const auto digits = SHR_LEX_GET(tokens_, TokenKind::integer);
    if (!digits)
        return gf_scope_object;
    const int64_t level = leading_integer(digits->text);
    // Compared in 64 bits before the narrowing below. The symbol table's group_count must be set
    // before parsing; while it is 0, no level passes.
    if (level < 1 || level > symbols_.group_count)
        throw errors::bad_group;
    return static_cast<int16_t>(level - 1);
}

// nullopt means that `distinct` was not written; an empty list means that it was written without
// keys.
std::optional<std::vector<GfExpr>> GfExprParser::distinct_keys()
{
    if (tokens_.peek().kind != TokenKind::word)
        return std::nullopt;
    if (!tokens_.skip_word("distinct"))
        throw errors::bad_argument;
    std::vector<GfExpr> keys;
    while (auto key = expression()) {
        const Type type = gf_node_value_type(*key);
        // What remains is string, number, date and time, the same types that first_comparison_of()
        // has opcodes for.
        if (type == Type::Boolean || type == Type::Bitmap || type == Type::None)
            throw errors::bad_argument;
        if (gf_expr_has_aggregate(*key))
            throw errors::nested_aggregate;
        keys.push_back(std::move(*key));
        if (!tokens_.skip_punctuation(","))
            break;
    }
    return keys;
}

// A name that no function answers to ends the expression without an error of its own. Without a context no
// function does.
std::optional<GfExpr> GfExprParser::script_call()
{
    // The name has to be taken to see what follows it. Without a parenthesis it is put back, so
    // the caller finds the word unread.
    const Token name = tokens_.take();
    if (!SHR_LEX_SKIP(tokens_, TokenKind::open_paren)) {
        SHR_LEX_UNGET(tokens_, name);
        return std::nullopt;
    }
    GfExpr node{.text = ascii_lower(name.text)};
    // The arguments, possibly none, are parsed before the function is looked up, because the
    // search is given them along with the name.
    while (auto value = expression()) {
        node.operands.push_back(std::move(*value));
        if (!tokens_.skip_punctuation(","))
            break;
    }
    if (!SHR_LEX_SKIP(tokens_, TokenKind::close_paren))
        throw errors::close_expected;

    const std::optional<GfOp> opcode =
        symbols_.context ? gf_find_script_function(*symbols_.context, node.text, node.operands) : std::nullopt;
    if (!opcode)
        return std::nullopt;
    node.opcode = *opcode;
    return node;
}

} // namespace kv
