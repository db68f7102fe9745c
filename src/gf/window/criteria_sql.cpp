// Merges the criteria and the sort row into a statement, in SQL or in KVSELECT form. The cells of a row are joined
// by AND and the rows by OR, unless a cell names its own connector. What the user typed enters the statement only
// as a checked number or a quoted literal.
#include "dbi/kvselect.h"
#include "dbi/kvselect_reader.h"
#include "dbi/literals.h"
#include "dbi/select_scan.h"
#include "gf/data/connection.h"
#include "gf/definition/data.h"
#include "gf/expr/evaluate.h"
#include "gf/expr/item_text.h"
#include "gf/window/criteria.h"
#include "gf/window/geometry.h"
#include "gf/window/grid.h"
#include "gf/window/query_mode.h"
#include "platform/kernel/text.h"
#include "shared/tokenizer.h"

#include <algorithm>
#include <fmt/core.h>

namespace kv {
namespace {

bool is_structured(std::string_view statement)
{
    return starts_with_ignoring_case(trim_left(statement), "KVSELECT");
}

// A column without an object counts as hidden, so neither its criteria nor its sort choice reach
// the statement.
bool is_shown(GfInstance& instance, int column)
{
    const GfObject* object = instance.table.column(column).object;
    const GfEvalRowScope scope(instance, object ? object->row_offset : 0);
    return object && gf_object_visible(instance, *object);
}

GfText structured_select_item(std::string_view statement, int column)
{
    for (const KvselClause& clause : kvsel_read(statement).value_or(KvselText{}).statement) {
        // Counts down over the select items alone: for column 2 and a Column, a clause of another
        // kind and a Compute, the count goes to 1, stays there and reaches 0 at the Compute.
        if ((clause.kind == KvselKind::Column || clause.kind == KvselKind::Compute) && --column == 0)
            return std::string(clause.value(KvselKey::Name));
    }
    return std::nullopt;
}

// What the statement selects for the column; its database name where that cannot be told or used again.
std::string column_expression(const GfInstance& instance, std::string_view statement, int column)
{
    DbiSession* session = gf_session_to_lend(instance);
    GfText expression;
    if (!is_structured(statement))
        expression = DBI_GETCOLUMNEXPRESSION(statement, column);
    else if (session)
        expression = DBI_GETCOLUMNEXPRESSION(DBI_KVTOSQL(statement, *session), column);
    else
        expression = structured_select_item(statement, column);
    // An expression with the argument marker is not repeated in a condition or sort key; the name
    // built below stands in for it.
    if (expression && expression->find(gf_argument_marker) == std::string::npos)
        return std::string(trim(*expression));

    const GfColumn& described = instance.table.column(column);
    const std::string whole = described.db_name.value_or(described.name);
    std::string name;
    // The parts become SQL names one by one, so the dots stay separators: dbo.orders is converted
    // as dbo and orders and joined again.
    for (const std::string_view part : split(whole, '.'))
        name += (name.empty() ? "" : ".") + (session ? dbi_sql_name(*session, part) : std::string(part));
    return name;
}

std::string text_literal(const GfInstance& instance, std::string_view text)
{
    const DbiSession* session = gf_session_to_lend(instance);
    return session ? dbi_string_literal(*session, text) : dbi_string_literal(text);
}

// A date or time is typed in the user's form, which the DBMS need not know.
std::string literal_of(const GfInstance& instance, const GfColumn& column, const std::string& value)
{
    // The number goes in unquoted and is not checked here, so the value must come from
    // gf_read_criterion, which was given the column's type.
    if (column.type == GfType::Number || column.type == GfType::Decimal)
        return value;
    const std::optional<GfItem> item = gf_item_from_text(column, value);
    if (!item || item->kind() != GfItem::Kind::DateTime)
        return text_literal(instance, value);
    DbiSession* session = gf_session_to_lend(instance);
    if (session)
        return gf_sql_literal(*session, *item, column.type);
    std::string plain = gf_format_value_plain(*item, column.type);
    // For a type with a time the last colon becomes a point: a plain text ending in 10:20:30:123
    // then ends in 10:20:30.123.
    if (column.type != GfType::Date)
        plain[plain.rfind(':')] = '.';
    return text_literal(instance, plain);
}

// One comparison. Its operands carry the parentheses of its row and of the whole, and `connector` leads to the next.
struct Condition {
    // Parentheses opened here are closed in `right`, possibly that of a later condition. The
    // criteria a = 1 and b = 2 of one row give the left sides "(((a" and "(b" and the right sides
    // " 1)" and " 2)))".
    std::string left;
    std::string comparison;
    std::string right;
    std::string connector;
};

std::string right_operand(const GfInstance& instance, const GfColumn& column, const GfCriterion& criterion)
{
    std::string values;
    for (const std::string& value : criterion.values) {
        // A pattern is quoted as text even for a number or date column, because it need not be a
        // value of that type.
        const bool is_pattern = equals_ignoring_case(criterion.comparison, "like");
        values += (values.empty() ? "" : ",")
            + (is_pattern ? text_literal(instance, value) : literal_of(instance, column, value));
    }
    const bool is_number = column.type == GfType::Number || column.type == GfType::Decimal;
    return (is_number ? " " : "") + (criterion.is_list ? '(' + values + ')' : values) + ')';
}

void add_conditions_of_row(
    GfInstance& instance, std::string_view statement, int32_t row, std::vector<Condition>& conditions)
{
    const size_t earlier = conditions.size();
    for (int column = 1; column <= instance.table.last_column(); ++column) {
        // Looked up anew for each column, so no pointer to the rows is held across is_shown. A
        // missing row reads as an empty cell.
        const GfRows* rows = gf_criteria_rows(instance);
        const std::string_view text = rows && row < std::ssize(*rows) ? (*rows)[row].item(column).text() : "";
        const std::optional<GfCriterion> criterion = gf_read_criterion(text, instance.table.column(column).type);
        if (!criterion || !is_shown(instance, column))
            continue;
        const bool starts_row = conditions.size() == earlier;
        // The connector is kept with the condition before it. A row with a and b, followed by a
        // row with c, gives "and" to a and "or" to b, unless b or c names its own.
        if (!conditions.empty())
            conditions.back().connector =
                !criterion->connector.empty() ? criterion->connector : (starts_row ? "or" : "and");
        conditions.push_back({(starts_row ? "((" : "(") + column_expression(instance, statement, column),
            criterion->comparison, right_operand(instance, instance.table.column(column), *criterion), {}});
    }
    // Without this test a row that adds nothing would put another closing parenthesis on the row
    // before it, or reach into an empty list.
    if (conditions.size() > earlier)
        conditions.back().right += ')';
}

// The criteria rows must exist, which gf_apply_query_where tests before the call. An empty result
// means that there is nothing to merge.
std::string gf_build_query_where(GfInstance& instance, std::string_view statement)
{
    std::vector<Condition> conditions;
    const auto row_count = static_cast<int32_t>(gf_criteria_rows(instance)->size());
    // With a sort row, row 0 holds the sort choices, so the criteria begin at row 1.
    for (int32_t row = instance.data->query_sort ? 1 : 0; row < row_count; ++row)
        add_conditions_of_row(instance, statement, row, conditions);
    if (conditions.empty())
        return {};
    // Parentheses around the whole keep an "or" between rows from escaping the "and" that joins
    // the text to an existing condition.
    conditions.front().left.insert(0, "(");
    conditions.back().right += ')';

    std::string text;
    for (const auto& [left, comparison, right, connector] : conditions) {
        if (is_structured(statement)) {
            // Each condition becomes a WHERE clause of its own. The parentheses in the operands
            // balance over the whole run of clauses, so none may be dropped or moved.
            text += fmt::format(" WHERE(EXP1 = {} OP = \"{}\" EXP2 = {}{})", gf_tilde_quoted(left), comparison,
                gf_tilde_quoted(right), connector.empty() ? "" : " LOGIC = " + gf_tilde_quoted(connector));
        } else {
            text += fmt::format("{} {} {}{}", left, comparison, right, connector.empty() ? "" : ' ' + connector + ' ');
        }
    }
    return text;
}

// The places of a KVSELECT text at which clauses are put in.
struct StructuredPlaces {
    // The offsets are those of the unedited statement, so text has to be put in from the back to
    // the front.
    std::optional<size_t> first_where;
    size_t after_wheres = 0;
    size_t closing = 0; // the statement's own parenthesis
    std::vector<std::pair<size_t, size_t>> orders;
    size_t arguments = 0; // or the end
};

// Remembers the word ahead of each open parenthesis, so a WHERE in a nested select, which lies
// deeper, is passed over. In KVSELECT(COLUMN(..) WHERE(..)) ORDER(..) ARG(..) the WHERE closes
// with one word still open, and ORDER and ARG close with none.
StructuredPlaces places_in(std::string_view statement)
{
    StructuredPlaces places{.arguments = statement.size()};
    std::vector<Token> open; // the words whose parentheses are open
    Tokenizer tokens(statement);
    for (Token before, token = tokens.take(); token.kind != TokenKind::end;
        before = std::exchange(token, tokens.take())) {
        if (token.kind == TokenKind::open_paren)
            open.push_back(before);
        if (token.kind != TokenKind::close_paren || open.empty())
            continue;
        const Token word = open.back();
        open.pop_back();
        if (open.size() == 1 && places.closing == 0 && equals_ignoring_case(word.text, "WHERE")) {
            places.first_where = places.first_where.value_or(word.begin);
            places.after_wheres = token.end;
        } else if (open.empty() && places.closing == 0) {
            // The first parenthesis to close at the outermost level ends the statement. Zero can
            // mean "not found yet", as a closing parenthesis that follows its opening one cannot
            // be at offset 0.
            places.closing = token.begin;
        } else if (open.empty() && equals_ignoring_case(word.text, "ORDER")) {
            places.orders.emplace_back(word.begin, token.end);
        } else if (open.empty() && equals_ignoring_case(word.text, "ARG")) {
            places.arguments = std::min(places.arguments, word.begin);
        }
    }
    return places;
}

std::string merge_structured_where(std::string statement, const std::string& where)
{
    const StructuredPlaces places = places_in(statement);
    if (!places.first_where)
        return statement.insert(places.closing, where + ' ');
    // The later place is filled first, which leaves first_where valid. The old clauses end up
    // between two that hold just a parenthesis, so an "or" among them cannot reach the new ones.
    statement.insert(places.after_wheres, R"x( WHERE(EXP2 = ")" LOGIC = "and"))x" + where);
    return statement.insert(*places.first_where, R"x(WHERE(EXP1 = "(") )x");
}

// Without its closing semicolon, and with a line end when it may end in a comment.
std::string ready_for_more(std::string_view sql)
{
    const std::string text(trim_right(sql, " \t\r\n;"));
    return text.find("--") == std::string::npos ? text : text + '\n';
}

std::string merge_sql_where(std::string_view sql, const std::string& where)
{
    size_t end = sql.size();
    // The condition has to come before the earliest of these clauses. "select a from t where b = 1
    // order by a" becomes "select a from t where (b = 1) and", then the new condition, then "order
    // by a".
    for (const std::string_view keyword : {"group by", "having", "order by", "union"}) {
        if (const auto found = DBI_LOOKFORKEYWORD(sql, keyword))
            end = std::min(end, found->offset);
    }
    const std::string_view head = sql.substr(0, end);
    const std::string tail = end < sql.size() ? ' ' + std::string(sql.substr(end)) : "";
    const auto keyword = DBI_LOOKFORKEYWORD(head, "where");
    if (!keyword)
        return ready_for_more(head) + " where " + where + tail;
    // The parentheses keep an "or" of the old condition inside, and the line end from
    // ready_for_more keeps a trailing comment from swallowing the closing one.
    return fmt::format("{} ({}) and {}{}", head.substr(0, keyword->offset + keyword->length),
        ready_for_more(trim_left(head.substr(keyword->offset + keyword->length))), where, tail);
}

// This order is the precedence of the sort keys. In a grid, a column that no column object shows
// is left out.
std::vector<int> columns_in_display_order(GfInstance& instance)
{
    std::vector<int> columns;
    if (!instance.has_grid()) {
        for (int column = 1; column <= instance.table.last_column(); ++column)
            columns.push_back(column);
        return columns;
    }
    for (const std::vector<GfObject*>& objects : gf_grid_column_objects(instance)) {
        for (const GfObject* object : objects) {
            if (object->kind == GfObjectKind::Column && std::ranges::count(columns, object->column_id) == 0)
                columns.push_back(object->column_id);
        }
    }
    return columns;
}

std::string gf_apply_query_sort(GfInstance& instance, std::string_view statement)
{
    std::string text;
    for (const int column : columns_in_display_order(instance)) {
        const GfRows* rows = gf_criteria_rows(instance);
        const std::string choice(rows && !rows->empty() ? rows->front().item(column).text() : "");
        if (choice.empty() || choice == gf_not_sorted || !is_shown(instance, column))
            continue;
        const bool ascending = choice == gf_sort_ascending;
        const bool by_name = instance.data->query_sort_by_name;
        // Without the by-name setting the key is the column's number. Column 3 ascending and then
        // column 1 descending give " 3 asc , 1 desc ".
        const std::string key = by_name ? column_expression(instance, statement, column) : std::to_string(column);
        if (is_structured(statement))
            text += fmt::format(" ORDER(NAME = {} ASC =  {}) ", gf_tilde_quoted(key), ascending ? "yes" : "no");
        else
            text +=
                fmt::format("{}{}{} {} ", text.empty() ? "" : ",", by_name ? "" : " ", key, ascending ? "asc" : "desc");
    }
    return text;
}

} // namespace

std::string gf_apply_query_where(GfInstance& instance, std::string_view statement)
{
    // The test for rows is needed because gf_build_query_where relies on them. A procedure's
    // statement is returned unchanged.
    const bool applies = gf_criteria_rows(instance) && instance.table.source_kind != GfSourceKind::Procedure;
    const std::string where = applies ? gf_build_query_where(instance, statement) : "";
    if (where.empty())
        return std::string(statement);
    return is_structured(statement) ? merge_structured_where(std::string(statement), where)
                                    : merge_sql_where(statement, where);
}

std::string gf_apply_query_order(GfInstance& instance, std::string_view statement)
{
    const bool applies = instance.data->query_sort && instance.table.source_kind != GfSourceKind::Procedure;
    const std::string order = applies ? gf_apply_query_sort(instance, statement) : "";
    std::string merged(statement);
    if (order.empty())
        return merged;
    if (!is_structured(statement)) {
        // An existing sort is replaced, not extended: the text is kept up to and including "order
        // by", and the new keys follow.
        const auto keyword = DBI_LOOKFORKEYWORD(statement, "order by");
        return keyword ? merged.substr(0, keyword->offset + keyword->length) + ' ' + order
                       : ready_for_more(statement) + " order by " + order;
    }
    const StructuredPlaces places = places_in(statement);
    // The insertion comes first, and the old clauses are then erased from the last to the first,
    // so the remaining offsets hold. This counts on the ORDER clauses standing ahead of the
    // arguments.
    merged.insert(places.arguments, order);
    for (auto old = places.orders.rbegin(); old != places.orders.rend(); ++old)
        merged.erase(old->first, old->second - old->first);
    return merged;
}

} // namespace kv
