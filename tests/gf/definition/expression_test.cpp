// The expression compiler: the trees it builds and the errors it gives.
#include "gf/definition/expr_compiler.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

// Parses expressions against a small fixed set of columns and compares the resulting trees,
// messages, lengths and sort keys with expected text. The tests go through parse, which builds a
// fresh symbol table for each call, and show turns a tree into a compact string; sort
// specifications get their own fresh table. Columns are numbered from 1 in the order they are
// added, so changing this table changes the numbers and lengths expected below.
GfExprSymbols symbols()
{
    GfExprSymbols table;
    // Bounds the group levels an aggregate may name: "for group 2" is accepted and "for group 3"
    // refused.
    table.group_count = 2;
    table.add_column("x", GfType::Number, 8);
    table.add_column("Name", GfType::String, 21);
    table.add_column("day", GfType::Date, 11);
    // A blob column takes up number 4 but cannot be used in an expression; naming it gives the
    // same error as #5, which does not exist.
    table.add_column("photo", GfType::Blob, 0);
    return table;
}

GfParsedExpr parse(std::string_view text, GfAttrKind kind = GfAttrKind::Any, GfTextForm form = GfTextForm::Expression)
{
    GfExprSymbols table = symbols();
    return gf_parse_expr(table, text, kind, form);
}

// Op-codes by their stored numbers; "n2" is the number 2, "c1" column 1, "@-2" a scope.
std::string show(const GfExpr& node)
{
    if (node.opcode == GfOp::NumberLiteral)
        return "n" + std::to_string(static_cast<int>(node.number));
    // The suffix "o" marks .original and brackets hold a row offset, so #1.original[-1] shows as
    // c1o[-1]. An offset of zero is not shown.
    if (gf_node_class(node) == GfOpClass::Column) {
        return "c" + std::to_string(node.column) + (node.as_retrieved ? "o" : "")
            + (node.row_offset ? "[" + std::to_string(node.row_offset) + "]" : "");
    }
    std::string text = std::to_string(static_cast<int>(node.opcode));
    // The scope is the group's number or a code: -1 for all, -2 for page and -3 for group without
    // a number. "d0" is a plain distinct, "d2" one that lists two expressions.
    if (gf_node_class(node) == GfOpClass::Aggregate)
        text +=
            "@" + std::to_string(node.agg_scope) + (node.distinct ? "d" + std::to_string(node.distinct->size()) : "");
    // Comparing addresses finds the first operand, which opens the parenthesis; the others are set
    // off by a blank.
    for (const GfExpr& operand : node.operands)
        text += (&operand == &node.operands.front() ? "(" : " ") + show(operand);
    return node.operands.empty() ? text : text + ")";
}

TEST(GridformExpression, BuildsTypedTrees)
{
    // The trees pin down unusual precedence. Powers group to the left, so 2 ^ 3 ^ 2 is (2 ^ 3) ^
    // 2, and the minus in -2^2 binds first. "and" and "or" share one level, read left to right,
    // while "not" takes in the whole condition after it. In day(day) the parenthesis makes the
    // first name a function and leaves the second a column. percent and cumpct become divisions of
    // simpler nodes.
    const std::pair<const char*, const char*> cases[] = {
        {"1 + 2 * 3 ^ 2", "49(n1 48(n2 159(n3 n2)))"},
        {"2 ^ 3 ^ 2", "159(159(n2 n3) n2)"},
        {"-2^2", "159(47(n2) n2)"},
        {"x=1 or x=2 AND x<>3", "44(45(3(c1 n1) 3(c1 n2)) 2(c1 n3))"},
        {"not x = 1 and name >= 'a'", "46(44(3(c1 n1) 11(c2 30)))"},
        {"1 + NAME", "94(n1 c2)"},
        {"day(day) + #1.original[-1] + x.Original[2]", "49(49(124(c3) c1o[-1]) c1o[2])"},
        {"day < 1994-02-03 or now() > 12:00:00", "45(18(c3 31) 16(134 32))"},
        {"if(isnull(day), string(today()), mid(name, 2))", "144(153(c3) 140(130) 100(c2 n2))"},
        {"datetime(date(1994, 2, 3), time(day))", "179(177(n1994 n2 n3) 178(c3))"},
        {"max(name for group 2) + first(day for 1)", "94(84@1(c2) 73@0(c3))"},
        {"count(x for all distinct) + sum(x for group) + avg(x for page distinct name, day)",
            "49(49(55@-1d0(c1) 53@-3(c1)) 54@-2d2(c1))"},
        {"percent(x for page) + cumpct(x)", "49(51(c1 53@-2(c1)) 51(59@-1(c1) 53@-1(c1)))"},
        {"lookupdisplay(x) + crosstabmax(2)", "94(189(c1) 198)"},
    };
    for (const auto& [text, tree] : cases) {
        const GfParsedExpr parsed = parse(text);
        EXPECT_EQ(parsed.root ? show(*parsed.root->expr) : parsed.error, tree) << text;
    }
}

TEST(GridformExpression, GivesTheFirstError)
{
    // Sums group to the left, so these 100,001 terms would nest 100,000 deep. Like the run of
    // parentheses below, the text must be refused before recursion exhausts the stack.
    std::string long_sum = "1";
    for (int term = 0; term < 100000; ++term)
        long_sum += "+1";
    // An empty message with no tree is a result of its own, given for blank text and for an
    // unknown function.
    const std::pair<std::string, const char*> cases[] = {
        {"  ", ""},
        {"f_unknown(1)", ""},
        {"1 +", "Expression is not valid."},
        {"x.other", "Expression is not valid."},
        {"(1", "Missing closing parenthesis."},
        {"name = 1", "Expecting NUMBER expression."},
        {"x and x", "Expecting TRUE/FALSE expression."},
        {"len(1)", "Expecting STRING expression."},
        {"len", "'(' expected after function name."},
        {"left(name 1)", "Comma missing."},
        {"len(name, 1)", "')' expected to close expression after function."},
        {"if(x = 1, 1, 'a')", "Second and third arguments of IF must be same type."},
        {"if(x = 1, bitmap('a'), bitmap('b'))", "Expecting BITMAP expression."},
        {"sum(x distinct)", "Invalid argument to function."},
        {"cumcount(x)", "Invalid argument to function."},
        {"sum(x for group 3)", "Group level specified is not valid."},
        {"sum(1 + max(x))", "Aggregate functions cannot be nested with an aggregate function."},
        {"#5", "Column number is not valid."},
        {"photo", "Column number is not valid."},
        {"x[x]", "Column number is not valid."},
        {std::string(100000, '('), "Expression is not valid."},
        {long_sum, "Expression is not valid."},
    };
    for (const auto& [text, message] : cases) {
        const GfParsedExpr parsed = parse(text);
        EXPECT_FALSE(parsed.root) << text.substr(0, 40);
        EXPECT_EQ(parsed.error, message) << text.substr(0, 40);
    }
}

TEST(GridformExpression, ReadsTheDefaultBeforeTheTab)
{
    // The number before the tab becomes the default and the rest is compiled. Without a tab the
    // whole text is the default, even if it reads like an expression, as "1 + 1" does.
    const auto both = parse("255\tif(x > 0, 1, 2)", GfAttrKind::Integer, GfTextForm::DefaultAndTab).root;
    EXPECT_TRUE(both->units == 255 && both->expr);
    const auto constant = parse("1 + 1", GfAttrKind::String, GfTextForm::DefaultAndTab).root;
    EXPECT_TRUE(constant->default_text == "1 + 1" && !constant->expr);
    EXPECT_EQ(parse("x").root->double_default, gf_null_number);
}

TEST(GridformExpression, EstimatesLengths)
{
    // The name column counts 21, so upper(name) + 'ab' gives 23. A fractional count is cut, an
    // unknown one estimates 255, and 32000 is the ceiling. IF takes its longer branch.
    const std::pair<const char*, int> cases[] = {{"upper(name) + 'ab'", 23}, {"fill('a', 10)", 10}, {"space(5.9)", 5},
        {"space(x)", 255}, {"fill(name, 9999)", 32000}, {"if(x = 1, 'yes', 'no')", 3}, {"x = 1", 6}, {"day", 11}};
    for (const auto& [text, length] : cases)
        EXPECT_EQ(parse(text).result_length, length) << text;
}

TEST(GridformExpression, ReadsSortSpecifications)
{
    // Commas are optional, and a key without a direction sorts ascending.
    const std::pair<const char*, const char*> cases[] = {{"2D 1a", "name D;x A;"}, {"name d, x", "name D;x A;"},
        {"len(name) descending #1 + 1", "len(name) D;#1 + 1 A;"}, {" ", ""}, {"nobody A", "refused"}};
    for (const auto& [text, expected] : cases) {
        GfExprSymbols table = symbols();
        const std::optional<GfSortKeys> keys = gf_parse_sort_spec(table, text);
        // Tells a refused specification from an accepted one without keys, which shows as empty
        // text.
        std::string shown = keys ? "" : "refused";
        for (const GfSortKey& key : keys.value_or(GfSortKeys()))
            shown += key.key->text + (key.descending ? " D;" : " A;");
        EXPECT_EQ(shown, expected) << text;
    }
}

} // namespace
} // namespace kv
