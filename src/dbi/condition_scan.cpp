// Reading a WHERE or HAVING clause as a chain of comparisons joined by "and" and "or". Parentheses
// that group comparisons stay with the operands next to them, so the chain reads back as it was written.
#include "dbi/clause_scan.h"
#include "platform/kernel/text.h"

#include <algorithm>

namespace kv {
namespace {

// The number of tokens of the comparison operator that the tokens start with, or 0.
std::size_t operator_length(SqlTokens tokens)
{
    if (sql_starts_with(tokens, {"not", "like"}) || sql_starts_with(tokens, {"not", "in"})
        || sql_starts_with(tokens, {"not", "between"}) || sql_starts_with(tokens, {"is", "not"}))
        return 2;
    return !tokens.empty() && tokens.front().is_any_of({"=", "<", ">", "<=", ">=", "<>", "like", "in", "is", "between"})
        ? 1
        : 0;
}

bool is_connector(const SqlToken& token)
{
    return token.is_any_of({"and", "or"});
}

// What an error position covers of the tokens: their first, or both words of a negation.
DbiTextSpan span_of_first(SqlTokens tokens)
{
    const bool two_words = tokens.size() > 1 && tokens.front().is_any_of({"not", "is"});
    return {tokens.front().offset, sql_text_of(tokens.first(two_words ? 2 : 1)).size()};
}

class ConditionReader {
public:
    explicit ConditionReader(SqlTokens tokens)
        : tokens_(tokens)
    {
    }

    // False when the condition holds something else; position() is then the place.
    bool read(DbiWhereList& items)
    {
        do {
            DbiWhereItem item;
            if (!read_left(item) || !read_operator(item) || !read_right(item))
                return false;
            if (!at_end())
                item.connector = AnsiLower(tokens_[at_++].text);
            items.push_back(std::move(item));
        } while (!items.back().connector.empty());
        return open_parentheses_ == 0;
    }

    DbiTextSpan position() const { return span_of_first(tokens_.subspan(std::min(at_, tokens_.size() - 1))); }

private:
    bool at_end() const { return at_ == tokens_.size(); }
    SqlTokens rest() const { return tokens_.subspan(at_); }
    std::string text_from(std::size_t start) const
    {
        return std::string(sql_text_of(tokens_.subspan(start, at_ - start)));
    }

    bool step()
    {
        const SqlToken& token = tokens_[at_];
        if (token.follows_comment || sql_starts_with(rest(), {"(", ")"}) || (token.is(")") && open_parentheses_ == 0))
            return false;
        open_parentheses_ += token.is("(") - token.is(")");
        ++at_;
        return true;
    }

    bool read_left(DbiWhereItem& item)
    {
        const std::size_t start = at_;
        while (sql_starts_with(rest(), {"("})) {
            if (!step())
                return false;
        }
        if (at_end() || operator_length(rest()) || tokens_[at_].is_any_of({"exist", "exists", "not", "select"}))
            return false;

        // An operator deeper than the operand's shallowest token belongs to a call or a subselect.
        int level = tokens_[at_].depth;
        for (; !at_end(); level = std::min(level, tokens_[at_ - 1].depth)) {
            const SqlToken& token = tokens_[at_];
            const bool ends_operand =
                operator_length(rest()) || is_connector(token) || token.is_any_of({"not", "between", "!="});
            if (token.depth <= level && ends_operand)
                break;
            if (!step())
                return false;
        }
        item.left = text_from(start);
        return true;
    }

    bool read_operator(DbiWhereItem& item)
    {
        const std::size_t length = operator_length(rest());
        for (const SqlToken& word : rest().first(length))
            item.comparison += (item.comparison.empty() ? "" : " ") + AnsiLower(word.text);
        at_ += length;
        return length > 0;
    }

    // The right operand of a range holds both its bounds and the "and" between them, as the criterion keeps it.
    bool read_right(DbiWhereItem& item)
    {
        const std::size_t start = at_;
        if (at_end() || is_connector(tokens_[at_]) || tokens_[at_].is(")"))
            return false;
        const int level = tokens_[at_].depth;
        bool range_open = item.comparison.ends_with("between");
        while (!at_end()) {
            const SqlToken& token = tokens_[at_];
            if (is_connector(token) && token.depth <= level) {
                if (!range_open || !token.is("and") || at_ + 1 == tokens_.size() || is_connector(tokens_[at_ + 1]))
                    break;
                range_open = false;
            }
            if (!step())
                return false;
        }
        if (range_open)
            return false;
        item.right = text_from(start);
        return true;
    }

    SqlTokens tokens_;
    std::size_t at_ = 0;
    int open_parentheses_ = 0;
};

} // namespace

DbiWhereList DBI_PARSEWHERE(DbiSession& session, std::string_view sql, DbiClause clause)
{
    // The result tells of this clause alone: a failure of the one read before must not show as its own.
    session.result = DBI_RESULT_OK;
    session.error_position = {};
    if (clause == DbiClause::Where) {
        session.sql_text = sql;
        if (auto items = dbi_query<DBI_REQ_PARSE_WHERE>(session); items || session.result != DBI_RESULT_OK)
            return items.value_or(DbiWhereList());
    }

    const std::vector<SqlToken> tokens = sql_tokenize(sql);
    const std::optional<SqlTokens> condition =
        dbi_find_clause(session, tokens, {clause == DbiClause::Where ? "where" : "having"});
    DbiWhereList items;
    if (!condition)
        return items;
    ConditionReader reader(*condition);
    if (reader.read(items))
        return items;

    session.result = DBI_RESULT_ERROR;
    session.error_position = condition->empty() ? DbiTextSpan{sql.size(), 0} : reader.position();
    if (!items.empty())
        items.back().connector.clear();
    return items;
}

} // namespace kv
