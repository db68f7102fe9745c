// Statements that create, change and drop tables, columns and indexes.
#include "odbc/table_ddl.h"

#include "odbc/handlers.h"
#include "odbc/names.h"
#include "odbc/patterns.h"
#include "odbc/types.h"

namespace kv {
namespace {

// Turns a table description into SQL statements. Each generator collects named parameter values,
// with table, column and index names already quoted for the data source, and generate expands a
// pattern with them through a syntax writer. The writer appends the statement to the session's
// syntax_list and answers the widest line so far. odb_table_syntax picks the generator from
// session.request, while the create and privilege generators take their table and layout as
// arguments and can be called without a request.
constexpr OdbPatternUse create_table{
    .name = "CreateTable",
    .default_pattern = "CREATE TABLE &TableOwner.&TableName (::ColumnElement[, ::ColumnElement]...)",
    .default_element = "&ColumnName &DataType &Null&Notnull",
    .splits_statement = false,
};

// The default element is just the column name. The rows still carry Ascending and Descending, so a
// pattern that asks for a direction gets one.
constexpr OdbPatternUse create_index{
    .name = "CreateIndex",
    .default_pattern = "CREATE &UNIQUE INDEX &IndexName ON &TableOwner.&TableName (::ColumnIndex[, ::ColumnIndex]...)",
    .default_element = "&ColumnName",
};

// Written as the data type when odb_column_type_text returns an empty text, so the gap is visible
// in the statement.
constexpr std::string_view unknown_type = "?????";

std::string word_if(bool condition, std::string_view word)
{
    return std::string(condition ? word : "");
}

// The reference points into the table's own list, so it holds only while that list is unchanged.
// The check comes first because front() on an empty vector is undefined.
const OdbIndexDef& first_index(const DbiTableEntry& table)
{
    if (table.indexes.empty())
        odb_throw(odb_text::internal_error);
    return table.indexes.front();
}

// What an element may say of each column of the table. `index` may be null.
std::vector<OdbParameters> column_rows(DbiSession& session, const DbiTableEntry& table, const OdbIndexDef* index)
{
    const OdbSource& source = odb_block(session).source;
    std::vector<OdbParameters> rows;
    for (const DbiColumnBlock& column : table.columns) {
        const std::string type = odb_column_type_text(session, column);
        // One row per column, in column order, with the values for create, rename and index
        // patterns alike. A Nullable column gives "NULL" and an empty NotNull; a null_code that is
        // neither value leaves both empty. Without an index both directions are empty.
        rows.push_back({
            {"TableName", {odb_quoted_name(source, table.name)}},
            {"ColumnName", {odb_quoted_name(source, column.name)}},
            {"NewColumnName", {odb_quoted_name(source, column.name)}},
            {"OldColumnName", {odb_quoted_name(source, column.previous_name)}},
            {"DataType", {type.empty() ? std::string(unknown_type) : type}},
            {"Null", {word_if(column.null_code == DbiNullCode::Nullable, "NULL")}},
            {"NotNull", {word_if(column.null_code == DbiNullCode::NotNull, "NOT NULL")}},
            {"Ascending", {word_if(index && index->ascending, "ASC")}},
            {"Descending", {word_if(index && !index->ascending, "DESC")}},
        });
    }
    return rows;
}

// The writer lives for one call, so no text carries over to the next statement. If the expansion
// throws, the commit here is not reached. Lines are measured only in the display layout, so a
// plain statement answers the width that earlier ones left in the session.
void generate(DbiSession& session, OdbLayout layout, const OdbPatternUse& use, const OdbParameters& parameters,
    const std::vector<OdbParameters>& element_rows = {})
{
    OdbSyntaxWriter writer(session, layout);
    odb_expand_pattern(session, writer, use, parameters, element_rows);
    writer.commit();
}

// The entry holds both names: `name` is the new one and `previous_name` the one to be replaced.
void odb_rename_table_syntax(DbiSession& session, const DbiTableEntry& table)
{
    const OdbSource& source = odb_block(session).source;
    generate(session, OdbLayout::Display, {.name = "RenameTable", .asks_to_continue = false},
        {
            {"TableOwner", {odb_owner_text(source, table.owner)}},
            {"NewTableName", {odb_quoted_name(source, table.name)}},
            {"OldTableName", {odb_quoted_name(source, table.previous_name)}},
        });
}

void odb_column_change_syntax(DbiSession& session, const DbiTableEntry& table, const OdbPatternUse& use)
{
    // With no columns nothing is appended to syntax_list and session.answer stays as it was.
    if (!table.columns.empty())
        generate(session, OdbLayout::Display, use, odb_table_parameters(session, table, OdbThen::GoOn),
            column_rows(session, table, nullptr));
}

// `index` may be null.
void odb_drop_object_syntax(
    DbiSession& session, const DbiTableEntry& table, std::string_view pattern, const OdbIndexDef* index)
{
    OdbParameters parameters = odb_table_parameters(session, table, OdbThen::GoOn);
    // IndexName is supplied only for an index; table and view patterns get the table parameters
    // alone.
    if (index)
        parameters.push_back({"IndexName", {odb_quoted_name(odb_block(session).source, index->name)}});
    generate(session, OdbLayout::Display, {.name = pattern, .asks_to_continue = false}, parameters);
}

} // namespace

void odb_create_table_syntax(DbiSession& session, const DbiTableEntry& table, OdbLayout layout)
{
    generate(session, layout, create_table, odb_table_parameters(session, table, OdbThen::BreakLine),
        column_rows(session, table, nullptr));
}

void odb_create_index_syntax(DbiSession& session, const DbiTableEntry& table, OdbLayout layout)
{
    // Throws for a table without indexes before any text is generated.
    const OdbIndexDef& index = first_index(table);
    OdbParameters parameters = odb_table_parameters(session, table, OdbThen::BreakLine);
    parameters.push_back({"IndexName", {odb_quoted_name(odb_block(session).source, index.name)}, OdbThen::BreakLine});
    parameters.push_back({"Unique", {word_if(index.unique, "UNIQUE")}});
    parameters.push_back({"NonUnique", {word_if(index.unique, "UNIQUE")}});
    // The direction belongs to the index, not to a column, so a descending index over two columns
    // gives "DESC" in both rows.
    generate(session, layout, create_index, parameters, column_rows(session, table, &index));
}

void odb_privilege_syntax(DbiSession& session, const DbiTableEntry& table, const OdbGrantDef& grant, OdbLayout layout)
{
    OdbParameters parameters = odb_table_parameters(session, table, OdbThen::BreakLine);
    // Privileges and grantees go in as whole lists under one parameter each, so a single expansion
    // covers all of them.
    parameters.push_back({"Privilege", grant.privileges});
    parameters.push_back({"UserName", grant.grantees});
    const std::string_view pattern = grant.revoke ? "RevokeTablePrivilege" : "GrantTablePrivilege";
    generate(session, layout, {.name = pattern, .missing_message = odb_text::bad_pattern}, parameters);
}

void odb_table_syntax(DbiSession& session)
{
    const DbiTableEntry& table = odb_table_argument(session);
    switch (session.request) {
    case DBI_REQ_CREATE_TABLE:
        return odb_create_table_syntax(session, table, OdbLayout::Display);
    case DBI_REQ_CREATE_INDEX:
        return odb_create_index_syntax(session, table, OdbLayout::Display);
    case DBI_REQ_RENAME_TABLE:
        return odb_rename_table_syntax(session, table);
    case DBI_REQ_RENAME_COLUMN:
        return odb_column_change_syntax(session, table, {.name = "RenameColumn", .asks_to_continue = false});
    case DBI_REQ_ADD_COLUMN:
        return odb_column_change_syntax(session, table, {.name = "AddColumn"});
    case DBI_REQ_MODIFY_COLUMN:
        return odb_column_change_syntax(session, table, {.name = "ModifyColumn"});
    case DBI_REQ_DELETE_COLUMN:
        return odb_column_change_syntax(session, table, {.name = "DeleteColumn"});
    case DBI_REQ_DROP_INDEX:
        return odb_drop_object_syntax(session, table, "DropIndex", &first_index(table));
    default:
        // Every request without a case above ends here and yields a drop statement, so a new
        // request needs its own case.
        return odb_drop_object_syntax(session, table, table.is_view ? "DropView" : "DropTable", nullptr);
    }
}

} // namespace kv
