/*
 * Requests DDL from the session, runs it and reads the catalog back to compare it with what was
 * asked for. A request leaves its text in session->syntax_list, where key syntax can still be
 * added, and run_syntax_list then takes and runs it; send_and_run joins the two steps when nothing
 * comes between. exploded reads a table back with its columns, keys and indexes. Key and index
 * columns are numbers that start at 1 and stand in key order.
 */
#include "database_fixture.h"
#include "dbi/catalog.h"
#include "dbi/literals.h"

namespace kv::test {
namespace {

class Ddl : public OnEachDbms {
protected:
    DbiColumnBlock column(
        std::string name, DbiType type, DbiTypeSize size = {}, DbiNullCode nulls = DbiNullCode::Nullable)
    {
        const auto id = static_cast<std::int16_t>(dbi_default_type_id(*session, type));
        return {.name = std::move(name),
            .length = size.length,
            .sql_type = id,
            .type = type,
            .scale = size.scale,
            .null_code = nulls};
    }

    DbiTableEntry exploded(std::string_view name)
    {
        // at(0) throws for a name that is not listed, which ends the test instead of comparing an
        // empty entry.
        DbiTableEntry table = DBI_TABLELOAD(*session, name).at(0);
        DBI_TABLEEXPLODE(*session, table, true);
        return table;
    }

    // The entry is taken by value so that callers can pass one written in braces, while
    // dbi_send_table gets a named object to work on.
    void send_and_run(DbiRequest request, DbiTableEntry table)
    {
        dbi_send_table(*session, request, table);
        run_syntax_list();
    }

    void create_lines()
    {
        database.run("create table orders (id integer primary key)");
        DbiTableEntry table{.name = "line's"};
        table.columns = {column("no", DBI_TYPEINT, {}, DbiNullCode::NotNull),
            column("order_id", DBI_TYPEINT, {}, DbiNullCode::NotNull), column("copy_of", DBI_TYPEINT),
            column("the \"note\"", DBI_TYPEVCHAR, {20}), column("price", DBI_TYPEDECIMAL, {8, 3}),
            column("sent", DBI_TYPEDATETIME)};
        DbiForeignKeyList keys = {{"by_order", "", {2}, "orders", "", DbiDeleteRule::Cascade},
            {"by_copy", "", {3}, "orders", "", DbiDeleteRule::SetNull}};
        dbi_send_table(*session, DBI_REQ_CREATE_TABLE, table);
        // Both key calls extend the CREATE TABLE already in the list, so they must follow the
        // request; SQLite cannot add keys to an existing table. {2, 1} puts order_id before no, so
        // a key read back in table order would be noticed.
        DBI_CREATEPRIMARYKEYSYNTAX(*session, table, {"", "", {2, 1}});
        DBI_CREATEFOREIGNKEYSYNTAX(*session, table, keys);
        ASSERT_EQ(session->syntax_list.size(), 1U) << session->errtext;
        run_syntax_list();
    }
};
RUN_ON_EACH_DBMS(Ddl);

TEST_P(Ddl, ATableWithKeysIsCreatedAndReadBack)
{
    create_lines();
    send_and_run(DBI_REQ_CREATE_INDEX,
        {.name = "line's", .columns = {{.name = "price"}, {.name = "no"}}, .indexes = {{.name = "by_price"}}});

    const DbiTableEntry table = exploded("line's");
    ASSERT_THAT(each(table.columns, &DbiColumnBlock::type),
        ElementsAre(DBI_TYPEINT, DBI_TYPEINT, DBI_TYPEINT, DBI_TYPEVCHAR, DBI_TYPEDECIMAL, DBI_TYPEDATETIME));
    EXPECT_THAT(each(table.columns, &DbiColumnBlock::length), ElementsAre(0, 0, 0, 20, 8, 0));
    EXPECT_EQ(table.columns[3].name, "the \"note\"");
    EXPECT_EQ(table.columns[4].scale, 3);
    EXPECT_EQ(table.columns[0].null_code, DbiNullCode::NotNull);
    EXPECT_EQ(table.columns[2].null_code, DbiNullCode::Nullable);
    EXPECT_TRUE(table.has_key);
    EXPECT_THAT(table.primary_key.value().columns, ElementsAre(2, 1));
    // price is column 5 and no is column 1. Other indexes are allowed, since a DBMS may list the
    // one it keeps for the primary key.
    EXPECT_THAT(each(table.indexes, &OdbIndexDef::columns), testing::Contains(ElementsAre(5, 1)));
    EXPECT_THAT(each(table.foreign_keys, &OdbForeignKeyDef::delete_rule),
        testing::UnorderedElementsAre(DbiDeleteRule::Cascade, DbiDeleteRule::SetNull));
    EXPECT_THAT(DBI_UNIQUEKEY(*session, "line's", ""), ElementsAre("order_id", "no"));
    EXPECT_THAT(DBI_UNIQUEKEY(*session, "Orders", ""), ElementsAre("id"));
    EXPECT_THAT(each(DBI_PRIMARYKEYREFERENCES(*session, "orders", ""), &DbiTableEntry::name), ElementsAre("line's"));

    send_and_run(DBI_REQ_DROP_INDEX, {.name = "line's", .indexes = {{.name = "by_price"}}});
    EXPECT_EQ(exploded("line's").indexes.size(), table.indexes.size() - 1);
}

TEST_P(Ddl, ATableIsAlteredAndDropped)
{
    create_lines();
    send_and_run(DBI_REQ_RENAME_TABLE, {.name = "order_lines", .previous_name = "line's"});
    send_and_run(DBI_REQ_DELETE_COLUMN, {.name = "order_lines", .columns = {{.name = "price"}, {.name = "sent"}}});
    send_and_run(DBI_REQ_ADD_COLUMN,
        {.name = "order_lines", .columns = {column("due", DBI_TYPEDATE), column("code", DBI_TYPECHAR, {3})}});
    send_and_run(
        DBI_REQ_RENAME_COLUMN, {.name = "order_lines", .columns = {{.name = "note", .previous_name = "the \"note\""}}});
    // In a catalog pattern the underscore stands for any one character, so an unescaped
    // order_lines would also match orderxlines and bring its column other into the list.
    database.run("create table orderxlines (other integer); create view v as\nselect id\nfrom orders");
    EXPECT_THAT(each(exploded("order_lines").columns, &DbiColumnBlock::name),
        ElementsAre("no", "order_id", "copy_of", "note", "due", "code"));
    EXPECT_THAT(DBI_VIEWTEXT(*session, "v", ""), testing::MatchesRegex("(select|SELECT) .*id\r\n.*orders;?\r\n"));

    // orders goes last because the view reads it and order_lines refers to it; PostgreSQL refuses
    // to drop a table that others depend on.
    for (const std::string_view name : {"v", "order_lines", "orderxlines", "orders"})
        send_and_run(DBI_REQ_DROP_TABLE, exploded(name));
    EXPECT_THAT(DBI_DATABASELOAD(*session), IsEmpty());
}

TEST_P(Ddl, KeysAndTypesChangeWhereTheDbmsAllowsIt)
{
    create_lines();
    DbiTableEntry table = exploded("line's");
    DbiTableEntry widened{.name = table.name, .columns = {column("price", DBI_TYPEDECIMAL, {12, 4})}};
    if (!on_postgres()) {
        // A statement is put in the list to see that a refused request empties it, so nothing
        // stale can be run after the error.
        session->syntax_list = {"an earlier statement"};
        EXPECT_FALSE(dbi_send_table(*session, DBI_REQ_MODIFY_COLUMN, widened));
        EXPECT_EQ(
            session->errtext, "The following DDL command is not supported:  ModifyColumn\nDo you want to continue?");
        EXPECT_THAT(session->syntax_list, IsEmpty());
        return;
    }
    send_and_run(DBI_REQ_MODIFY_COLUMN, widened);
    DbiForeignKeyList keys = table.foreign_keys;
    // The new keys come before the old ones in the arguments, and two equal lists give no
    // statement.
    DBI_ALTERFOREIGNKEYSYNTAX(*session, table, keys, table.foreign_keys);
    EXPECT_THAT(session->syntax_list, IsEmpty());
    keys.erase(keys.begin());
    keys[0].delete_rule = DbiDeleteRule::Restrict;
    // One key is gone and the other has a new delete rule; this and the change of the primary key
    // from {2, 1} to {1} gather in one list and run together.
    DBI_ALTERFOREIGNKEYSYNTAX(*session, table, keys, table.foreign_keys);
    DBI_ALTERPRIMARYKEYSYNTAX(*session, table, OdbPrimaryKeyDef{"", "", {1}}, table.primary_key);
    run_syntax_list();

    table = exploded("line's");
    EXPECT_EQ(table.columns[4].length, 12);
    EXPECT_EQ(table.foreign_keys, keys);
    EXPECT_THAT(table.primary_key.value().columns, ElementsAre(1));
}

TEST_P(Ddl, NamesCannotReachOutOfTheirStatement)
{
    database.run("create table orders (id integer primary key)");
    // If the quote inside the name were not doubled, the name would end after x, the drop would
    // run as a statement and -- would hide the rest.
    const std::string name = R"(x"; drop table orders; --)";
    DbiTableEntry table{.name = name, .columns = {column(name, DBI_TYPEINT, {}, DbiNullCode::NotNull)}};
    send_and_run(DBI_REQ_CREATE_TABLE, table);
    send_and_run(DBI_REQ_CREATE_INDEX, {.name = name, .columns = {{.name = name}}, .indexes = {{.name = "i" + name}}});
    const DbiTableEntry read = exploded(name);
    EXPECT_EQ(read.columns.at(0).name, name);
    // The catalog's index name may have something in front of the name asked for, so its end is
    // compared; the drop still takes the name as it was asked for.
    EXPECT_THAT(each(read.indexes, &OdbIndexDef::name), testing::Contains(testing::EndsWith(name)));
    send_and_run(DBI_REQ_DROP_INDEX, {.name = name, .indexes = {{.name = "i" + name}}});
    send_and_run(DBI_REQ_DROP_TABLE, read);
    EXPECT_THAT(each(DBI_DATABASELOAD(*session), &DbiTableEntry::name), ElementsAre("orders"));
}

// Reserved words and names with blanks are written delimited wherever they are written; other names as they stand.
TEST_P(Ddl, NamesThatNeedDelimitingAreDelimited)
{
    // An empty second text means that the name needs no delimiters. Items gets them for its
    // capital, since PostgreSQL folds a bare name to lower case, and in sales.order the dot
    // separates two names, of which just order is reserved.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"group", R"("group")"},
        {"Select", R"("Select")"},
        {"unit cost", R"("unit cost")"},
        {"2nd", R"("2nd")"},
        {R"(say "hi")", R"("say ""hi""")"},
        {"customers", ""},
        {"Items", R"("Items")"},
        {"order_lines", ""},
        {"sales.order", R"(sales."order")"},
        {"", ""},
    };
    for (const auto& [name, delimited] : cases)
        EXPECT_EQ(DBI_DELIMITRESERVEDWORD(*session, name), delimited) << name;

    DbiTableEntry table{.name = "group",
        .columns = {column("from", DBI_TYPEINT, {}, DbiNullCode::NotNull), column("select", DBI_TYPEVCHAR, {10}),
            column("my col", DBI_TYPEVCHAR, {10}), column("unit cost", DBI_TYPEDECIMAL, {8, 2})}};
    dbi_send_table(*session, DBI_REQ_CREATE_TABLE, table);
    DBI_CREATEPRIMARYKEYSYNTAX(*session, table, {"", "", {1}});
    ASSERT_FALSE(session->syntax_list.empty()) << session->errtext;
    EXPECT_THAT(session->syntax_list.front(), testing::StartsWith(R"(CREATE TABLE "group")"));
    run_syntax_list();
    send_and_run(
        DBI_REQ_CREATE_INDEX, {.name = "group", .columns = {{.name = "select"}}, .indexes = {{.name = "order"}}});
    database.run(R"(insert into "group" values (1, 'a', 'b', 2.5))");
    EXPECT_THAT(
        each(exploded("group").columns, &DbiColumnBlock::name), ElementsAre("from", "select", "my col", "unit cost"));
    EXPECT_THAT(each(exploded("group").indexes, &OdbIndexDef::name), testing::Contains(testing::EndsWith("order")));
    send_and_run(DBI_REQ_ADD_COLUMN, {.name = "group", .columns = {column("where", DBI_TYPEINT)}});
    send_and_run(DBI_REQ_RENAME_COLUMN, {.name = "group", .columns = {{.name = "to", .previous_name = "my col"}}});
    EXPECT_THAT(each(exploded("group").columns, &DbiColumnBlock::name),
        ElementsAre("from", "select", "to", "unit cost", "where"));
    // The b was inserted into my col, so it shows that the rename kept the data; where was added
    // after the insert and is NULL.
    EXPECT_EQ(database.rows(R"(select "to", "where" from "group")"), std::vector<std::string>{"b|NULL"});
    send_and_run(DBI_REQ_DROP_INDEX, {.name = "group", .indexes = {{.name = "order"}}});
    send_and_run(DBI_REQ_DROP_TABLE, exploded("group"));
    EXPECT_THAT(DBI_DATABASELOAD(*session), IsEmpty());

    DbiTableEntry plain{.name = "plain", .columns = {column("id", DBI_TYPEINT)}};
    dbi_send_table(*session, DBI_REQ_CREATE_TABLE, plain);
    ASSERT_FALSE(session->syntax_list.empty()) << session->errtext;
    EXPECT_THAT(session->syntax_list.front(), testing::StartsWith("CREATE TABLE plain"));
    DBI_DELETESYNTAXLIST(*session);
}

// Also names with the catalog's escape character, its wildcards or a dot in them.
TEST_P(Ddl, EveryTableIsListedLoadedAndDropped)
{
    // With the backslash taken as an escape, the first name would be looked up as t4b; with the
    // dot taken as a separator, the second as table b of t4a. Neither exists.
    const std::vector<std::string> names = {"t4\\b", "t4a.b", "t4_b%", "t4"};
    for (const std::string& name : names)
        database.run("create table \"" + name + "\" (id integer, \"" + name + "\" integer)");
    EXPECT_THAT(each(DBI_DATABASELOAD(*session), &DbiTableEntry::name), testing::UnorderedElementsAreArray(names));
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const DbiTableList found = DBI_TABLELOAD(*session, name);
        ASSERT_THAT(each(found, &DbiTableEntry::name), ElementsAre(name));
        DbiTableEntry table = found.front();
        DBI_TABLEEXPLODE(*session, table, true);
        EXPECT_THAT(each(table.columns, &DbiColumnBlock::name), ElementsAre("id", name));
        send_and_run(DBI_REQ_DROP_TABLE, table);
    }
    EXPECT_THAT(DBI_DATABASELOAD(*session), IsEmpty());
}

TEST_P(Ddl, StatementsAreLaidOutInPaddedLines)
{
    DbiTableEntry table{
        .name = "t", .columns = {column("a", DBI_TYPEVCHAR, {5}, DbiNullCode::NotNull), column("b", DBI_TYPEDATE)}};
    // Handle 0 means no connection, so the statements below have to be made without asking the
    // DBMS.
    session->connection = 0;
    session->reuse_flag = true;
    dbi_send_table(*session, DBI_REQ_CREATE_TABLE, table);
    std::string expected;
    // Each line is filled with blanks to 120 characters and no line break follows, so the three
    // lines give one statement of 360. A line longer than 120 would make the unsigned count wrap.
    for (std::string line : {"CREATE TABLE t", "        (a varchar(5) NOT NULL,", "       b date )"})
        expected += line.append(120 - line.size(), ' ');
    EXPECT_THAT(session->syntax_list, ElementsAre(expected));

    dbi_send_table(*session, DBI_REQ_SAVE_TABLE_ATTRIBUTES, table);
    EXPECT_EQ(session->syntax_list.size(), 4U) << "there is no catalog, and none is asked: " << session->errtext;

    // The type id carries no length, so the 30 comes from the argument and not from the column's
    // 5.
    EXPECT_EQ(dbi_query<DBI_REQ_TYPE_LENGTH_TEXT>(*session, {table.columns[0].sql_type, {30}}), "varchar(30)");
    EXPECT_EQ(DBI_GETFOREIGNKYOPTIONS(*session).items.size(), 3U);
}

} // namespace
} // namespace kv::test
