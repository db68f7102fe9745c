// Changes to the statement graph that the dialogs share: computed columns made and deleted, the statement
// cleared, and the checks that a typed name or expression goes into the statement as it was typed.
#include "painters/sql/dialogs/dialogs.h"

#include <algorithm>

namespace kv {

namespace {

// Matches by address, not by name, so another column with the same text stays in the list.
template <typename List>
void erase_column(List& list, const PdvColumn& column)
{
    std::erase_if(list, [&](const PdvColumn* listed) { return listed == &column; });
}

} // namespace

PdvColumn& pdv_compute_create(PdvStatementGraph& statement, std::string expression)
{
    // A nested select gives up its first selected column before it takes the new one. A computed
    // column is destroyed with that; a table column belongs to its table, so it is only unticked
    // and taken off the list.
    if (statement.mode == PdvCallerMode::NestedSelect && !statement.selection.empty()) {
        PdvColumn& present = *statement.selection.front();
        if (present.kind == PdvColumnKind::Computed) {
            pdv_compute_delete(statement, present);
        } else {
            present.ticked = false;
            statement.selection.erase(statement.selection.begin());
        }
    }
    PdvColumn& column = statement.add_computed(std::move(expression));
    statement.selection.push_back(&column);
    return column;
}

// The column is destroyed here when the statement owns it as a computed one, so the caller's
// reference must not be used afterwards.
void pdv_compute_delete(PdvStatementGraph& statement, PdvColumn& column)
{
    erase_column(statement.selection, column);
    erase_column(statement.order_by, column);
    if (statement.group_by) {
        erase_column(*statement.group_by, column);
        // An emptied grouping is reset, so that deleting the last grouped column leaves no
        // grouping at all rather than an empty one.
        if (statement.group_by->empty())
            statement.group_by.reset();
    }
    // Comes last because this frees the column, and the lists above hold plain pointers to it.
    std::erase_if(statement.computed, [&](const auto& owned) { return owned.get() == &column; });
}

void pdv_clear_statement(PdvStatementGraph& statement)
{
    // The lists that only refer to columns go before the tables and computed columns that own them.
    statement.selection.clear();
    statement.group_by.reset();
    statement.order_by.clear();
    statement.joins.clear();
    statement.insert_values.clear();
    statement.set_values.clear();
    statement.where.clear();
    statement.having.clear();
    statement.unions.reset();
    statement.insert_select.reset();
    statement.procedures.clear();
    statement.computed.clear();
    statement.tables.clear();
    statement.distinct = false;
    statement.group_all = false;
}

// Accepts 1 to 40 characters: a letter first, then letters, digits, "_" or "$". The two reserved
// words are refused in any case, so "Column" fails as "column" does.
bool pdv_valid_argument_name(std::string_view name)
{
    // Setting bit 0x20 folds ASCII capitals onto small letters: "A" (0x41) becomes 0x61. The
    // neighbours "@" and "[" become 0x60 and 0x7B, just outside the range, and no locale is
    // involved.
    const auto is_letter = [](unsigned char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; };
    const auto lower = [&] {
        std::string folded(name);
        std::ranges::transform(folded, folded.begin(), [&](unsigned char c) { return is_letter(c) ? c | 0x20 : c; });
        return folded;
    }();
    if (name.empty() || name.size() > 40 || lower == "column" || lower == "gridform")
        return false;
    if (!is_letter(static_cast<unsigned char>(name.front())))
        return false;
    return std::ranges::all_of(name.substr(1),
        [&](unsigned char c) { return is_letter(c) || (c >= '0' && c <= '9') || c == '_' || c == '$'; });
}

// Returns the first problem found, or an empty text. With open_groups, the parenthesis depth
// carries over from one piece to the next: "(a = 1" leaves 1, and "b = 2)" then starts at 1 and
// leaves 0. When a problem is returned, open_groups keeps its old value.
std::string pdv_expression_problem(std::string_view text, int* open_groups)
{
    int depth = open_groups ? *open_groups : 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '\'' || c == '"') {
            // Jumps over the whole quoted text, so a ";", "--" or parenthesis inside it counts for
            // nothing.
            const std::size_t end = text.find(c, at + 1);
            if (end == std::string_view::npos)
                return c == '\'' ? "a quote is not closed" : "a double quote is not closed";
            at = end; // a doubled quote closes and reopens, which reads the same
            continue;
        }
        const std::string_view rest = text.substr(at);
        if (c == ';')
            return "\";\" would end the statement";
        if (rest.starts_with("--") || rest.starts_with("/*"))
            return "a comment would hide the rest of the statement";
        if (c == '(')
            ++depth;
        // The depth is tested at each ")", so "a)(" is refused although its parentheses balance in
        // number.
        if (c == ')' && --depth < 0)
            return "\")\" has no \"(\"";
    }
    // An open "(" is no problem here, since a later piece may close it; the caller has to look at
    // the final depth.
    if (open_groups) {
        *open_groups = depth;
        return "";
    }
    return depth > 0 ? "\"(\" is not closed" : "";
}

} // namespace kv
