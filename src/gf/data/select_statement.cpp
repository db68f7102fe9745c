// Building, reading and replacing the statement of a retrieve.
#include "gf/data/select_statement.h"

#include "dbi/kvselect.h"
#include "dbi/literals.h"
#include "dbi/select_scan.h"
#include "dbi/statements.h"
#include "gf/data/column_binding.h"
#include "gf/data/connection.h"
#include "gf/data/definition_services.h"
#include "gf/definition/data.h"
#include "gf/definition/query_services.h"
#include "gf/definition/source_writer.h"
#include "shared/strings.h"

#include <algorithm>
#include <fmt/core.h>

namespace kv {

namespace {

// What a driver answers when asked how it takes arguments. Any other answer means ":name".
constexpr int32_t takes_literals = 0;
constexpr int32_t takes_question_marks = 2;

// A statement is held either as plain SQL or in a structured form known by its first word. The
// structured form must go through DBI_KVTOSQL before a database can take it.
bool is_structured(std::string_view statement)
{
    return ascii_istarts_with(statement, "KVSELECT");
}

// One list among the arguments makes all of them literals, as do procedures and a criteria dialog.
// Only in the remaining cases is the driver asked for its own style.
int32_t binding_style(const GfTable& table, DbiSession& session, const GfRetrievalArguments& arguments)
{
    const bool has_list = std::ranges::any_of(arguments, &GfRetrievalArgument::is_list);
    if (has_list || table.source_kind == GfSourceKind::Procedure || table.criteria_dialog())
        return takes_literals;
    return dbi_ask(session, DBI_REQ_RETRIEVE_OPTION);
}

// A list becomes its literals joined by commas, so the values 1, 2 and 3 give 1,2,3. An argument
// without values becomes the null literal.
std::string literals_of(DbiSession& session, const GfRetrievalArgument& argument)
{
    std::string text;
    for (const GfItem& value : argument.values)
        text += (text.empty() ? "" : ",") + gf_sql_literal(session, value, argument.type);
    return text.empty() ? std::string(DBI_NULL_LITERAL) : text;
}

DbiBoundParameter parameter_of(const GfArgument& declared, const GfRetrievalArgument& argument)
{
    // The array is indexed by the distance from GfType::String, so its order must follow the enum
    // and the declared type must be one of these five.
    constexpr DbiType types[] = {DBI_TYPEVCHAR, DBI_TYPEFLOAT, DBI_TYPEDATETIME, DBI_TYPEDATE, DBI_TYPETIME};
    // Only the first value is bound. Lists never get here, because binding_style turns them into
    // literals.
    const GfItem item = argument.values.empty() ? GfItem() : gf_normalize_item(argument.values.front(), declared.type);
    return {":" + declared.name, types[static_cast<int>(declared.type) - static_cast<int>(GfType::String)],
        {.is_null = item.is_null(),
            .number = item.number(),
            .when = item.datetime(),
            .text = std::string(item.text())}};
}

std::optional<GfSelectStatement> fill_markers(
    const GfTable& table, DbiSession& session, std::string_view marked, const GfRetrievalArguments& arguments)
{
    // A marker too many could only have come with the criteria, and would put an argument inside their quotes.
    const std::vector<std::string_view> pieces = split(marked, gf_argument_marker);
    // Splitting at n markers gives n + 1 pieces, so two argument references need exactly three.
    // The type check also ensures that the argument indexes used below exist.
    if (pieces.size() != table.arg_refs.size() + 1 || gf_check_retrieval_arguments(table, arguments))
        return std::nullopt;

    const int32_t style = binding_style(table, session, arguments);
    GfSelectStatement statement{std::string(pieces.front())};
    // The markers are filled from left to right. An argument referred to twice is added twice,
    // which keeps the parameters in step with question marks, as those are matched by position.
    for (size_t marker = 0; marker < table.arg_refs.size(); ++marker) {
        const size_t index = table.arg_refs[marker].argument;
        if (style == takes_literals) {
            statement.sql += literals_of(session, arguments[index]);
        } else {
            statement.parameters.push_back(parameter_of(table.arg_decls[index], arguments[index]));
            statement.sql += style == takes_question_marks ? "?" : statement.parameters.back().name;
        }
        // Each argument is followed by the piece after its marker, so the result runs piece 0,
        // argument, piece 1, argument, piece 2.
        statement.sql += pieces[marker + 1];
    }
    return statement;
}

// Unlike a retrieve, this takes no date for a datetime or the other way round.
bool has_same_type(const DbiColumnBlock& result, GfType type)
{
    const bool is_moment = type >= GfType::DateTime && type <= GfType::Time;
    return is_moment && !result.untyped ? gf_type_of(result.type) == type : gf_result_fits(result, type);
}

// An updatable Gridform takes only a statement with the same columns; one table in it becomes the update table.
bool adopt_for_update(GfInstance& instance, std::string_view text)
{
    const std::shared_ptr<GfDbConn> connection = gf_db_connect(instance);
    if (!connection)
        return false;
    DbiSession& session = connection->session();
    connection->statement = text;
    DBI_PREPARE(session, text, DbiPrepareMode::Check);
    // The description is asked for only after a successful prepare, and the test below then
    // catches a failure of either step.
    if (session.result == DBI_RESULT_OK)
        DBI_DESCRIBE(session, DbiPrepareMode::Check);
    if (session.result != DBI_RESULT_OK) {
        connection->report_select_error();
        return false;
    }
    GfTable& table = instance.table;
    const auto type_of_column = [&](int number) { return table.column(number).type; };
    // Columns are compared by position and type, and a different count also fails. Names are not
    // compared.
    if (!std::ranges::equal(session.describe_list, gf_fetched_columns(table), has_same_type, {}, type_of_column)) {
        connection->report(gf_columns_mismatch_text);
        return false;
    }
    // Reached only after every check has passed, so a refused statement leaves the update table as
    // it was. With several tables in the statement the present update table stays.
    const DbiFromList from = DBI_PARSEFROM(session, text);
    if (from.size() == 1 && !ascii_iequals(from.front().name, table.update_table.value_or("")))
        table.update_table = from.front().name;
    return true;
}

} // namespace

GfText gf_check_retrieval_arguments(const GfTable& table, const GfRetrievalArguments& arguments)
{
    const std::vector<GfArgument>& declared = table.arg_decls;
    if (declared.empty() && !arguments.empty())
        return "Retrieval arguments provided but none expected.";
    // The counts must agree before the loop, which indexes both lists together.
    if (declared.size() != arguments.size())
        return fmt::format("Expecting {} retrieval arguments but got {}.", declared.size(), arguments.size());
    for (size_t index = 0; index < declared.size(); ++index) {
        // Being a list is part of the type: a single value does not match an argument declared as
        // a list. The message counts arguments from 1.
        if (declared[index].type != arguments[index].type || declared[index].is_list != arguments[index].is_list)
            return fmt::format("Retrieve argument {} does not match expected type.", index + 1);
    }
    return std::nullopt;
}

std::optional<GfSelectStatement> gf_build_select(
    GfInstance& instance, DbiSession& session, const GfRetrievalArguments& arguments)
{
    std::string text = instance.table.select_text;
    // Criteria are applied before the order, on a copy, so the table's own statement stays
    // unchanged for the next retrieve. This happens ahead of the conversion, while the text is
    // still in its stored form.
    if (instance.window)
        text = gf_query_services().apply_query_order(instance, gf_query_services().apply_query_where(instance, text));
    if (is_structured(text)) {
        text = DBI_KVTOSQL(text, session);
        if (text.empty())
            return std::nullopt;
    }
    if (instance.table.arg_refs.empty())
        return GfSelectStatement{std::move(text)};
    return fill_markers(instance.table, session, text, arguments);
}

GfText gf_get_sql_select(GfInstance& window)
{
    const GfHandle owner = gf_share_owner(window);
    const GfText text = owner->table.source_kind == GfSourceKind::Select ? gf_get_select_text(*owner, true) : GfText();
    // Plain SQL is returned as it is, and so is a structured statement when there is no session to
    // convert it with.
    if (!text || !is_structured(*text) || !owner->data->trans_session)
        return text;
    std::string sql = DBI_KVTOSQL(*text, *owner->data->trans_session);
    return sql.empty() ? std::nullopt : GfText(std::move(sql));
}

int gf_set_sql_select(GfInstance& window, std::string_view text)
{
    const GfHandle owner = gf_share_owner(window);
    GfTable& table = owner->table;
    // Existing argument references tie the statement to its markers, so a table that has any
    // refuses a replacement.
    if (table.source_kind != GfSourceKind::Select || !table.arg_refs.empty())
        return -1;
    const std::string statement(text);
    // Only a table with an update table has the new statement checked against the database. For
    // others it is stored unchecked, and an error in it shows up at the next retrieve.
    if (table.update_table && !adopt_for_update(*owner, statement))
        return -1;
    table.select_text = statement;
    return 1;
}

} // namespace kv
