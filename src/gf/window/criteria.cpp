// Reads criteria, and checks them against each other.
#include "gf/window/criteria.h"

#include "gf/definition/data.h"
#include "gf/window/query_mode.h"
#include "platform/kernel/text.h"
#include "shared/number_text.h"
#include "shared/tokenizer.h"

#include <algorithm>

namespace kv {
namespace {

// The marks that take_comparison tries. "like" is a word and goes through take_keyword instead.
constexpr std::string_view comparisons[] = {"<", "<=", "<>", "=", ">", ">="};

bool is_numeric(GfType type)
{
    return type == GfType::Number || type == GfType::Decimal;
}

// A word that nothing follows is a value: "OR" and "IN" are also the codes of states.
std::optional<std::string> take_keyword(Tokenizer& tokens, std::string_view keyword)
{
    // The word is peeked at first because its text is returned as typed: "OR 5" gives "OR". For
    // "OR" alone nothing follows, so no token is taken and the word is left to be read as a value.
    const Token word = tokens.peek();
    if (trim(tokens.source().substr(word.end)).empty() || !tokens.skip_word(keyword))
        return std::nullopt;
    return word.text;
}

std::optional<std::string> take_comparison(Tokenizer& tokens)
{
    // With neither a mark nor "like" the result is empty, and the caller falls back on "=".
    const auto found = std::ranges::find_if(comparisons, [&](auto mark) { return tokens.skip_punctuation(mark); });
    return found == std::end(comparisons) ? take_keyword(tokens, "like") : std::string(*found);
}

// A value is all of its text, or one quoted string.
std::optional<std::string> read_value(std::string_view text, GfType type)
{
    std::string value(trim(text));
    // Tested before the quotes are taken off, so blank text is no value, while an empty quoted
    // string is one for a column that is not numeric.
    if (value.empty())
        return std::nullopt;
    // A text that starts with a quoted string must end with it: 'a' b is refused. One that does
    // not start with a quote is kept whole, blanks inside included.
    if (Tokenizer tokens(text); tokens.peek().kind == TokenKind::string) {
        value = tokens.take().text;
        if (tokens.peek().kind != TokenKind::end)
            return std::nullopt;
    }
    // The marker would be taken for a retrieval argument, and a zero byte for the statement's end.
    if (value.find(gf_argument_marker) != std::string::npos || value.find('\0') != std::string::npos)
        return std::nullopt;
    if (!is_numeric(type))
        return value;
    // A quoted number passes as well, since the quotes are gone by now.
    return SHR_STR_IS_NUMBER(value) ? std::optional(SHR_NUM_TEXT_NORMALIZE(value)) : std::nullopt;
}

// The commas and the parenthesis that end items are looked for outside quoted strings.
bool read_list(Tokenizer& tokens, GfType type, std::vector<std::string>& values)
{
    if (!SHR_LEX_SKIP(tokens, TokenKind::open_paren))
        return false;
    // Each item is cut out of the source and not put together from tokens, so it is read by the
    // same rules as a single value. In "(1, 2)" the comma ends "1" and the parenthesis ends " 2",
    // which is trimmed. In "(1,)" the last item is blank, and the whole list is refused.
    size_t start = tokens.position();
    for (Token token = tokens.take(); token.kind != TokenKind::end; token = tokens.take()) {
        const bool closes = token.kind == TokenKind::close_paren;
        if (!closes && (token.kind != TokenKind::punctuation || token.text != ","))
            continue;
        const std::optional<std::string> value = read_value(tokens.source().substr(start, token.begin - start), type);
        if (!value)
            return false;
        values.push_back(*value);
        // Nothing may follow the closing parenthesis.
        if (closes)
            return tokens.peek().kind == TokenKind::end;
        start = token.end;
    }
    // The text ended before the list was closed.
    return false;
}

// Rows count from 0 here, and the sort row, when there is one, is row 0.
int32_t first_criteria_row(const GfInstance& instance)
{
    return instance.data->query_sort ? 1 : 0;
}

// From the top down. The cell in `row` counts as holding `text`.
std::vector<GfCriterion> criteria_of_column(
    const GfInstance& instance, int column, int32_t row = -1, std::string_view text = {})
{
    std::vector<GfCriterion> criteria;
    const GfRows* rows = gf_criteria_rows(instance);
    for (int32_t each = first_criteria_row(instance); rows && each < std::ssize(*rows); ++each) {
        // The new text stands in for the stored one, so that it can be judged before it is stored.
        // The default row of -1 matches none, and the cells are then taken as they are.
        const std::string_view held = each == row ? text : (*rows)[each].item(column).text();
        if (const auto criterion = gf_read_criterion(held, instance.table.column(column).type))
            criteria.push_back(*criterion);
    }
    return criteria;
}

// There must be an equality, and another comparison may only narrow it.
bool meets_requirement(const std::vector<GfCriterion>& criteria)
{
    bool equality = false;
    bool other = false;
    bool alternatives = false;
    for (const GfCriterion& criterion : criteria) {
        (criterion.comparison == "=" ? equality : other) = true;
        // A criterion without a connector counts as an alternative unless it is the first. "= 5"
        // with "and > 3" passes; "= 5" with a bare "> 3" fails; "= 5" with a bare "= 6" passes, as
        // both are equalities. A list counts as another comparison, so "in (1, 2)" alone does not
        // meet the requirement.
        alternatives |= equals_ignoring_case(criterion.connector, "or")
            || (criterion.connector.empty() && &criterion != &criteria.front());
    }
    return equality && !(other && alternatives);
}

bool is_required(const GfInstance& instance, int column)
{
    const GfObject* object = instance.table.column(column).object;
    return object && object->criteria_required;
}

// A connector needs something before it to connect to. Cells are searched in reading order: whole
// rows above, then the columns to the left in the same row. Text that is not blank counts, whether
// or not it can be read as a criterion.
bool has_earlier_criterion(const GfInstance& instance, int column, int32_t row)
{
    for (int32_t each = first_criteria_row(instance); each <= row; ++each) {
        const int last = each == row ? column - 1 : instance.table.last_column();
        for (int other = 1; other <= last; ++other) {
            if (!trim(instance.data->row(each).item(other).text()).empty())
                return true;
        }
    }
    return false;
}

} // namespace

std::optional<GfCriterion> gf_read_criterion(std::string_view text, GfType type)
{
    GfCriterion criterion;
    Tokenizer tokens(text);
    // One connector at most is taken: in "and or 5" the value is "or 5".
    for (const std::string_view connector : {"and", "or"}) {
        if (criterion.connector.empty())
            criterion.connector = take_keyword(tokens, connector).value_or("");
    }
    // Once "in" is taken there is no way back to a plain value, so "in 5" is no criterion.
    if (const std::optional<std::string> in = take_keyword(tokens, "in")) {
        criterion.comparison = *in;
        criterion.is_list = true;
        return read_list(tokens, type, criterion.values) ? std::optional(criterion) : std::nullopt;
    }
    criterion.comparison = take_comparison(tokens).value_or("=");
    // The value is all that remains after the connector and the comparison: "or >= 5" leaves " 5".
    const std::optional<std::string> value = read_value(text.substr(tokens.position()), type);
    if (!value)
        return std::nullopt;
    criterion.values = {*value};
    return criterion;
}

bool gf_parse_criteria_text(const GfInstance& instance, std::string_view text, int column, int32_t row)
{
    // The sort row holds no criteria and is not checked here.
    if (row < first_criteria_row(instance))
        return true;
    if (!trim(text).empty()) {
        const std::optional<GfCriterion> criterion = gf_read_criterion(text, instance.table.column(column).type);
        if (!criterion || (!criterion->connector.empty() && !has_earlier_criterion(instance, column, row)))
            return false;
    }
    // Blank text gets this far too: emptying a cell is refused when it takes away the equality
    // that a required column needs.
    return !is_required(instance, column) || meets_requirement(criteria_of_column(instance, column, row, text));
}

// Returns the first column from first_column on whose requirement is not met, or 0 when there is
// none. Columns count from 1, so a smaller start is raised to 1.
int gf_find_required_criteria(GfInstance& instance, int first_column)
{
    for (int column = std::max(first_column, 1); column <= instance.table.last_column(); ++column) {
        if (is_required(instance, column) && !meets_requirement(criteria_of_column(instance, column)))
            return column;
    }
    return 0;
}

std::string gf_tilde_quoted(std::string_view text)
{
    // Tildes are doubled first; the other way round, those put before the quotes would be doubled
    // as well. The text a~"b becomes a~~~"b inside its quotes.
    return '"' + replace_all(replace_all(text, "~", "~~"), "\"", "~\"") + '"';
}

} // namespace kv
