// Describing the result columns of the session's statement.
#include "dbi/statements.h"
#include "odbc/handlers.h"
#include "odbc/names.h"
#include "odbc/types.h"
#include "platform/kernel/text.h"

#include <algorithm>
#include <vector>

namespace kv {
namespace {

constexpr SQLSMALLINT name_buffer_size = 512;
constexpr std::int32_t length_prefix = 4;

// Asks again with more room while the answer fills it: some drivers report the length they copied
// rather than the whole one.
template <typename Call>
std::string sized_text(Call call)
{
    constexpr std::size_t most = INT16_MAX;
    std::vector<SQLCHAR> text(name_buffer_size);
    for (SQLSMALLINT length = call(text); length >= std::ssize(text) - 1 && text.size() < most; length = call(text))
        text.assign(std::min(std::max<std::size_t>(length + 1, text.size() * 2), most), 0);
    text.back() = 0;
    return odb_text_from(text.data());
}

std::string text_attribute(const OdbStatement& statement, SQLUSMALLINT column, SQLUSMALLINT attribute)
{
    return sized_text([&](std::vector<SQLCHAR>& text) {
        SQLSMALLINT length = 0;
        SQLLEN number = 0;
        odb_complete([&] {
            return SQLColAttributes(statement.handle(), column, attribute, text.data(),
                static_cast<SQLSMALLINT>(text.size()), &length, &number);
        });
        return length;
    });
}

bool is_identifier(const OdbSource& source, std::string_view name)
{
    return source.qualifiers_on_describe ? std::ranges::all_of(split(name, '.'), odb_is_identifier)
                                         : odb_is_identifier(name);
}

// Some drivers describe an expression such as count(t.id) by what follows its last period, as if it were a
// qualified column; its label then still holds the whole expression.
std::string whole_name(const OdbStatement& statement, SQLUSMALLINT index, const std::string& described)
{
    std::string label = text_attribute(statement, index, SQL_COLUMN_LABEL);
    const bool cut = label.size() > described.size() && label.ends_with(described)
        && label[label.size() - described.size() - 1] == '.';
    const bool qualified = std::ranges::all_of(split(label, '.'), odb_is_identifier);
    return cut && !qualified ? label : described;
}

DbiColumnBlock describe_column(const OdbSource& source, const OdbStatement& statement, int number)
{
    const auto index = static_cast<SQLUSMALLINT>(number);
    DbiColumnBlock column;
    SQLULEN size = 0;
    SQLSMALLINT nullable = SQL_NULLABLE_UNKNOWN;
    const std::string name = sized_text([&](std::vector<SQLCHAR>& text) {
        SQLSMALLINT name_length = 0;
        statement.check(odb_complete([&] {
            return SQLDescribeCol(statement.handle(), index, text.data(), static_cast<SQLSMALLINT>(text.size()),
                &name_length, &column.sql_type, &size, &column.scale, &nullable);
        }));
        return name_length;
    });
    column.number = number;
    column.name = odb_reported_name(source, whole_name(statement, index, name));
    // A name that is no identifier is an expression's, unless the driver tells the table that the column is of: a
    // table's column named with a hyphen is still that column.
    column.not_identifier =
        !is_identifier(source, column.name) && text_attribute(statement, index, SQL_COLUMN_TABLE_NAME).empty();
    if (source.match_type_names || source.loose_types)
        column.type_name = odb_split_declared_type(text_attribute(statement, index, SQL_COLUMN_TYPE_NAME)).name;

    const OdbTypeEntry type = odb_column_type(source, column.sql_type, column.type_name);
    column.type = type.dbi_type;
    column.length = type.fetch_length
        ? type.fetch_length
        : static_cast<std::int32_t>(std::min<SQLULEN>(size, INT32_MAX - length_prefix - 1)) + 1;
    if (column.type == DBI_TYPESTRINGLONG)
        column.length = size == 0 ? odb_max_long_text : std::min(column.length + length_prefix, odb_max_long_text);
    if (source.loose_types) {
        column.sql_type = type.data_type;
        column.untyped =
            column.type == DBI_TYPEVCHAR && text_attribute(statement, index, SQL_COLUMN_TABLE_NAME).empty();
    }
    return column;
}

// Such a data source reports a decimal's scale only in the declaration of the table's column.
void find_declared_scale(const OdbExtensionBlock& block, DbiColumnBlock& column)
{
    const OdbStatement& statement = block.work->statement;
    const auto index = static_cast<SQLUSMALLINT>(column.number);
    const std::string table = text_attribute(statement, index, SQL_COLUMN_TABLE_NAME);
    if (table.empty())
        return;
    constexpr int type_name_column = 6;
    const OdbStatement declarations(block.connection);
    const OdbObjectName searched = odb_search_name(block.source, {}, table);
    declarations.ask_columns(searched, odb_escape_pattern(block.source, column.name));
    bool found = false;
    while (!found && declarations.fetch())
        found = odb_row_is_of(searched, declarations);
    if (found)
        column.scale = odb_split_declared_type(declarations.text(type_name_column)).size.value_or(DbiTypeSize()).scale;
}

// Where only values have types, an expression's type shows in its values. A driver that reads rows as they are
// fetched knows only the declarations, but it reads a statement with a parameter marker whole at the execute and
// then gives each column the type of its first value; so the select is asked for its first row through one. Null
// when the select cannot be put in parentheses or has markers of its own.
std::unique_ptr<OdbStatement> first_row_of(const OdbExtensionBlock& block, const std::string& select)
{
    auto statement = std::make_unique<OdbStatement>(block.connection);
    char rows[] = "1";
    SQLLEN length = 1;
    OdbArgument text("select * from (" + select + ") limit ?");
    const SQLHSTMT handle = statement->handle();
    const bool read = SQL_SUCCEEDED(SQLPrepare(handle, text.data(), SQL_NTS))
        && SQL_SUCCEEDED(SQLBindParameter(handle, 1, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_INTEGER, 1, 0, rows, 1, &length))
        && SQL_SUCCEEDED(SQLExecute(handle));
    SQLFreeStmt(handle, SQL_RESET_PARAMS);
    return read ? std::move(statement) : nullptr;
}

void describe_columns(DbiSession& session, const OdbExtensionBlock& block)
{
    const OdbStatement& statement = block.work->statement;
    session.describe_list.clear();
    const int count = statement.column_count();
    for (int number = 1; number <= count; ++number) {
        DbiColumnBlock& column = session.describe_list.emplace_back(describe_column(block.source, statement, number));
        if (block.source.loose_types && column.type == DBI_TYPEDECIMAL)
            find_declared_scale(block, column);
    }
}

// A value typed as a decimal, as the value of a union's column can be, comes without its scale, which only
// a table's declaration gives; scale 0 would cut every fraction. Such a source stores it as a floating
// number, which is what is read.
void take_as_floating(const OdbSource& source, DbiColumnBlock& column)
{
    const OdbTypeEntry floating = odb_column_type(source, SQL_DOUBLE, {});
    column.type = floating.dbi_type;
    column.sql_type = floating.data_type;
    column.type_name = floating.type_name;
    column.scale = 0;
    if (floating.fetch_length)
        column.length = floating.fetch_length;
}

// A column keeps its own name, which a select around it may have made unique.
void take_value_types(const OdbSource& source, const OdbStatement& first_row, DbiColumnList& columns)
{
    for (DbiColumnBlock& column : columns) {
        if (!column.untyped)
            continue;
        DbiColumnBlock valued = describe_column(source, first_row, column.number);
        if (valued.type == DBI_TYPEDECIMAL)
            take_as_floating(source, valued);
        valued.name = std::move(column.name);
        valued.not_identifier = column.not_identifier;
        valued.untyped = true; // the next rows' values may have another type, or none at all
        column = std::move(valued);
    }
}

} // namespace

void odb_describe(DbiSession& session)
{
    OdbExtensionBlock& block = odb_block(session);
    const bool describe_only = odb_arguments<DBI_REQ_DESCRIBE>(session) == DbiPrepareMode::Check;
    const OdbWork& work = odb_work(session);
    describe_columns(session, block);
    const bool needs_values = block.source.loose_types && work.is_select
        && std::ranges::any_of(session.describe_list, &DbiColumnBlock::untyped);
    if (needs_values) {
        if (const std::unique_ptr<OdbStatement> first_row = first_row_of(block, work.select_text))
            take_value_types(block.source, *first_row, session.describe_list);
        else if (!work.executed && describe_only) {
            std::vector<bool> untyped;
            for (const DbiColumnBlock& column : session.describe_list)
                untyped.push_back(column.untyped);
            work.statement.try_option(SQL_MAX_ROWS, 1);
            work.statement.check(SQLExecute(work.statement.handle()));
            describe_columns(session, block);
            for (std::size_t at = 0; at < untyped.size() && at < session.describe_list.size(); ++at)
                session.describe_list[at].untyped = session.describe_list[at].untyped || untyped[at];
        }
    }
    if (describe_only)
        odb_cancel(session);
}

void odb_select_items(DbiSession& session)
{
    dbi_answer<DBI_REQ_GET_SELECT_ITEMS>(session, odb_work(session).statement.column_count());
}

void odb_select_info(DbiSession& session)
{
    const OdbSource& source = odb_block(session).source;
    const OdbStatement& statement = odb_work(session).statement;
    int number = 0;
    for (DbiSelectColumn& buffer : session.select_buffers) {
        const DbiColumnBlock column = describe_column(source, statement, ++number);
        buffer.type = column.type;
        buffer.length = column.length;
    }
}

} // namespace kv
