// Stored procedures and their parameters, and the source texts of procedures and views.
#include "dbi/sql_tokens.h"
#include "odbc/handlers.h"
#include "odbc/names.h"
#include "odbc/patterns.h"
#include "odbc/types.h"
#include "platform/kernel/text.h"

#include <algorithm>

namespace kv {
namespace {

// The result columns of SQLProcedures and SQLProcedureColumns.
enum ProcedureColumn { Owner = 2, Name = 3, ParameterName = 4, ParameterKind = 5, DataType = 6, Precision = 8 };

// It reports its procedures as "name;1".
constexpr std::string_view dbms_with_group_numbers = "Microsoft SQL SERVER";

// All the values of all the rows, as one text.
std::string odb_query_text(const OdbExtensionBlock& block, std::string_view query)
{
    // Nothing is put between values or rows, so a source text that the catalog stores in pieces is
    // joined again without a break. The query must return the pieces in their order.
    const OdbStatement rows(block.connection);
    rows.execute(query);
    const int columns = rows.column_count();
    std::string text;
    while (rows.fetch()) {
        for (int column = 1; column <= columns; ++column)
            text += rows.text(column);
    }
    return text;
}

// The name and owner go in as plain text and not delimited, since the query compares them with the
// catalog's values.
std::string odb_object_query_syntax(
    const OdbSource& source, std::string_view pattern, const std::string& name, const std::string& owner)
{
    return odb_pattern_query(source, pattern, {{"ObjectName", {name}}, {"ObjectOwner", {owner}}});
}

// Every line ends with CR LF, the last one too.
std::string odb_split_lines(std::string_view text)
{
    // The order matters: CR LF must become one line feed before lone CRs are replaced, or each
    // pair would give two lines. "a\r\nb\rc" becomes "a\nb\nc" and then "a\r\nb\r\nc\r\n". An
    // empty text gives a single line end.
    const std::string with_line_feeds = replace_all(replace_all(text, "\r\n", "\n"), "\r", "\n");
    return replace_all(with_line_feeds, "\n", "\r\n") + (with_line_feeds.ends_with('\n') ? "" : "\r\n");
}

// A definition may come with its CREATE VIEW header.
std::string_view from_select_on(std::string_view definition)
{
    // "with" is accepted as well, for a definition that begins with a common table expression. The
    // result points into `definition`, which must outlive it, and is empty when neither word is
    // found.
    const std::vector<SqlToken> tokens = sql_tokenize(definition);
    const auto select =
        std::ranges::find_if(tokens, [](const SqlToken& token) { return token.is_any_of({"select", "with"}); });
    return select == tokens.end() ? std::string_view() : definition.substr(select->offset);
}

} // namespace

void odb_list_procedures(DbiSession& session)
{
    const OdbExtensionBlock& block = odb_block(session);
    // Owners are compared exactly as the list spells them: case counts, and blanks beside a comma
    // stay part of the entry.
    const std::vector<std::string> hidden_owners = odb_split_list(odb_dsn_string(block.source, "KVHiddenProcOwners"));
    const OdbStatement rows(block.connection);
    rows.ask(SQLProcedures, {});
    std::vector<DbiProcedure> procedures;
    while (rows.fetch()) {
        DbiProcedure procedure;
        // Columns are read in rising order, as some ODBC drivers allow no other.
        procedure.owner = rows.text(Owner);
        procedure.name = rows.text(Name);
        procedure.has_group_number = block.source.dbms_name == dbms_with_group_numbers;
        // "name;1" is cut to "name". Without a semicolon find returns npos, and the minimum keeps
        // the full length.
        if (procedure.has_group_number)
            procedure.name.resize(std::min(procedure.name.find(';'), procedure.name.size()));
        if (!std::ranges::count(hidden_owners, procedure.owner))
            procedures.push_back(std::move(procedure));
    }
    // With nothing to show the request is left unanswered, which differs from answering with an
    // empty list.
    if (!procedures.empty())
        dbi_answer<DBI_REQ_PROC_INFO>(session, std::move(procedures));
}

void odb_describe_procedure(DbiSession& session)
{
    const OdbExtensionBlock& block = odb_block(session);
    // Cleared before the catalog is asked, so a failure cannot leave the parameters of an earlier
    // procedure behind.
    session.describe_list.clear();
    const OdbStatement rows(block.connection);
    // SQLProcedureColumns takes the name as a search pattern. Unescaped, the "_" in get_total
    // would match any character and bring in the parameters of getXtotal too.
    rows.ask(SQLProcedureColumns,
        {.name = odb_escape_pattern(block.source, odb_arguments<DBI_REQ_PROC_DESCRIBE>(session))}, nullptr,
        SQLSMALLINT{0});
    while (rows.fetch()) {
        DbiColumnBlock parameter;
        parameter.name = rows.text(ParameterName);
        // Columns of a result set are listed among the parameters and are passed over. A return
        // value is kept and takes a number like the others.
        if (rows.number(ParameterKind) == SQL_RESULT_COL)
            continue;
        parameter.sql_type = static_cast<SQLSMALLINT>(rows.number(DataType));
        parameter.type = odb_column_type(block.source, parameter.sql_type, {}).dbi_type;
        parameter.length = rows.number(Precision);
        // Counts the entries kept so far, so numbers run from 1 without gaps whatever rows were
        // skipped.
        parameter.number = static_cast<int>(session.describe_list.size()) + 1;
        session.describe_list.push_back(std::move(parameter));
    }
}

// In these two the painters show whatever text comes back, so a failure is answered and not reported.
void odb_procedure_text(DbiSession& session)
{
    const OdbExtensionBlock& block = odb_block(session);
    const DbiProcedure& procedure = odb_arguments<DBI_REQ_PROC_TEXT>(session);
    const std::string query =
        odb_object_query_syntax(block.source, "KVSelectProcSyntax", procedure.name, procedure.owner);
    // Only running the query and answering are guarded; the query was built before, so a failure
    // there still reaches the caller.
    try {
        dbi_answer<DBI_REQ_PROC_TEXT>(session,
            odb_split_lines(query.empty() ? std::string(odb_text::no_procedure_text) : odb_query_text(block, query)));
    } catch (const OdbFailure& failure) {
        dbi_answer<DBI_REQ_PROC_TEXT>(session, odb_split_lines(failure.text));
    }
}

// The view's name comes in sql_text and its owner in the session's owner field. Unlike a
// procedure's text, a missing query also sets sqlcode, so the caller can tell the message from a
// definition.
void odb_view_text(DbiSession& session)
{
    const OdbExtensionBlock& block = odb_block(session);
    const std::string query =
        odb_object_query_syntax(block.source, "KVSelectViewSyntax", session.sql_text, session.owner);
    if (query.empty()) {
        session.sqlcode = DBI_SQLCODE_NO_DEFINITION;
        dbi_answer<DBI_REQ_VIEW_TEXT>(session, odb_split_lines(odb_text::no_view_text));
        return;
    }
    try {
        // A query that brings no text leaves the request unanswered. The header is cut off only
        // here, so messages are shown whole.
        if (const std::string definition = odb_query_text(block, query); !definition.empty())
            dbi_answer<DBI_REQ_VIEW_TEXT>(session, odb_split_lines(from_select_on(definition)));
    } catch (const OdbFailure& failure) {
        dbi_answer<DBI_REQ_VIEW_TEXT>(session, odb_split_lines(failure.text));
    }
}

} // namespace kv
