/*
 * Tests the catalog, the kvcat tables that keep headings, formats and edit styles for the columns
 * of user tables, against live databases. A test usually creates tables with plain SQL, loads an
 * entry with exploded, changes it and sends it back with send_and_run, then reads the result
 * through a describe, a query or an edit-style lookup. The fixture's session is shared by the
 * helpers and the test bodies, and carries the outcome of the last call in its result, error and
 * describe fields.
 */
#include "database_fixture.h"
#include "dbi/catalog.h"
#include "dbi/edit_style.h"

namespace kv::test {
namespace {

class Catalog : public OnEachDbms {
protected:
    // Connecting creates the catalog if it is missing, so test bodies can count on its tables
    // being there.
    Catalog() { session = database.dialog_connect(); }

    // The table must exist, since the first match is taken without a check. Loading gives the
    // table's entry; exploding it fills in the columns that the tests then index.
    DbiTableEntry exploded(std::string_view name)
    {
        DbiTableEntry table = DBI_TABLELOAD(*session, name).at(0);
        DBI_TABLEEXPLODE(*session, table, true);
        return table;
    }

    // Sending a save or delete request only prepares statements; run_syntax_list carries them out.
    // Without that second step the catalog would stay as it was.
    void send_and_run(DbiRequest request, DbiTableEntry& table)
    {
        dbi_send_table(*session, request, table);
        run_syntax_list();
    }

    // The three calls depend on each other in this order: the describe needs the prepared select,
    // and the last call adds the catalog's attributes to the columns just described. The list is
    // returned as a copy, so it outlasts later use of the session.
    DbiColumnList described(std::string_view select)
    {
        DBI_PREPARE(*session, select, DbiPrepareMode::Check);
        DBI_DESCRIBE(*session, DbiPrepareMode::Check);
        EXPECT_NE(DBI_DESCRIBEEXTRA(*session, select), nullptr) << session->errtext;
        return session->describe_list;
    }

    // Each row is a value and a work text.
    void save_style(DbiEditStyleKind kind, std::uint32_t flags, int counter,
        const std::vector<std::pair<std::string, std::string>>& texts)
    {
        // Rows are numbered from 1, because the size is read before the new row goes in. The rows
        // share one name, whose quote also tests how it is escaped.
        std::vector<DbiAttrEntry> rows;
        for (const auto& [value, work] : texts)
            rows.push_back({"It's", value, static_cast<std::uint16_t>(kind), counter, flags,
                static_cast<std::uint16_t>(rows.size() + 1), work});
        DBI_EDITUPDATE(*session, rows);
    }
};
RUN_ON_EACH_DBMS(Catalog);

TEST_P(Catalog, TheFirstConnectCreatesItWithItsDefaults)
{
    ASSERT_FALSE(session->catalog_unavailable);
    // A second connect has to find the catalog in place and leave five tables, not create them
    // again.
    session = database.dialog_connect();
    const DbiTableList tables = DBI_DATABASELOAD(*session);
    EXPECT_THAT(each(tables, &DbiTableEntry::name),
        testing::UnorderedElementsAre("kvcattbl", "kvcatcol", "kvcatfmt", "kvcatvld", "kvcatedt"));
    EXPECT_THAT(each(tables, &DbiTableEntry::is_system), testing::Each(true));
    EXPECT_EQ(exploded("kvcattbl").columns.size(), 25U);
    EXPECT_EQ(DBI_FORMATHASH(*session).value().size(), 20U);
    EXPECT_THAT(DBI_VALIDHASH(*session).value(), IsEmpty());
    session->editstyle_hash = DBI_EDITSTYLEHASH(*session);
    EXPECT_EQ(session->editstyle_hash.value().size(), 21U);
    const DavEditStyleBlock mask = DBI_EDITSTYLEINFO(*session, "HH:MM:SS").value();
    EXPECT_EQ(mask.data_type, DavMaskType::Time);
    EXPECT_EQ(mask.accelerator, 0);
}

TEST_P(Catalog, AReadOnlySessionCreatesNothing)
{
    // With one table gone, a session free to create things would put it back. This one must leave
    // it missing and report the whole catalog as unavailable: formats come back as nullopt
    // although their table still exists, which differs from the empty hash of a catalog without
    // entries.
    database.run("drop table kvcatvld");
    session = DBI_DIALOGCONNECT({.dbms = "ODBC", .dbparm = database.dbparm()}, 4);
    EXPECT_TRUE(session->catalog_unavailable);
    EXPECT_THAT(DBI_TABLELOAD(*session, "kvcatvld"), IsEmpty());
    EXPECT_EQ(DBI_FORMATHASH(*session), std::nullopt);
}

TEST_P(Catalog, SavedAttributesComeBackWithADescribedSelect)
{
    database.run(
        R"(create table "o'rders" (id integer, "it's" decimal(8,2)); create table items (id integer, qty integer))");
    DbiTableEntry orders = exploded("o'rders");
    orders.comment = "Bob's";
    orders.heading_font = {-10, 700, true, false, 0, 34, "A face's name of over eighteen"};
    // Saved once with this heading and again with another, so the second save has to replace the
    // stored row. The items table is saved twice for the same reason, under a name in different
    // case from the one it was created with.
    orders.columns[0].heading = "first try";
    send_and_run(DBI_REQ_SAVE_TABLE_ATTRIBUTES, orders);
    orders.columns[0].heading = "N\xba~r~nd'ordre";
    orders.columns[1].display_format = "0.00";
    orders.columns[1].edit_style = "#####";
    send_and_run(DBI_REQ_SAVE_TABLE_ATTRIBUTES, orders);
    DbiTableEntry items = exploded("items");
    items.name = "Items";
    items.columns[0].heading = "Item";
    items.columns[1].heading = "Quantity";
    send_and_run(DBI_REQ_SAVE_TABLE_ATTRIBUTES, items);
    send_and_run(DBI_REQ_SAVE_TABLE_ATTRIBUTES, items);

    const DbiColumnList columns =
        described(R"(select o.*, ITEMS.ID, Qty, qty + 1, qty as again from "o'rders" o, Items)");
    // Six columns: two from o.*, then ITEMS.ID, Qty, the sum and the alias. Names match in any
    // case, a computed column has no heading, and the alias keeps the heading of the column behind
    // it although its own name is "again".
    ASSERT_THAT(each(columns, &DbiColumnBlock::heading),
        ElementsAre("N\xba~r~nd'ordre", "", "Item", "Quantity", "", "Quantity"));
    EXPECT_EQ(columns[1].display_format, "0.00");
    EXPECT_EQ(columns[1].edit_style, "#####");
    EXPECT_EQ(columns[1].table->heading_font, orders.heading_font);
    EXPECT_EQ(columns[3].table->name, "items");
    EXPECT_EQ(columns[5].name, "again");

    DbiTableEntry read = exploded("o'rders");
    dbi_send_table(*session, DBI_REQ_READ_TABLE_ATTRIBUTES, read);
    EXPECT_EQ(read.comment, "Bob's");
    EXPECT_EQ(read.columns[1].edit_style, "#####");
}

// Each column leaves the catalog in its own way: x by request, w with the attributes of table c, v
// because table d is dropped and y because it is dropped from its table, the last two found by the
// sync. Only z of "a'b" remains.
TEST_P(Catalog, RowsOfWhatIsGoneAreDeleted)
{
    database.run(
        R"(create table "a'b" (x integer, y integer, z integer); create table c (w integer); create table d (v integer))");
    DbiTableEntry tables[] = {exploded("a'b"), exploded("c"), exploded("d")};
    for (DbiTableEntry& table : tables)
        send_and_run(DBI_REQ_SAVE_TABLE_ATTRIBUTES, table);

    // The request deletes the rows of the columns listed in the entry, so cutting the list to one
    // limits it to x.
    tables[0].columns.resize(1);
    send_and_run(DBI_REQ_DELETE_COLUMN_CATALOG, tables[0]);
    // A drop request is refused while the failure of the statement before it stands. The table-id
    // request in between clears that, and the same drop then goes through.
    DBI_STEP(*session, "nonsense");
    EXPECT_FALSE(dbi_send_table(*session, DBI_REQ_DROP_TABLE_ATTRIBUTES, tables[1])) << "refused after a failure";
    dbi_send(*session, DBI_REQ_TABLE_ID);
    send_and_run(DBI_REQ_DROP_TABLE_ATTRIBUTES, tables[1]);
    database.run(R"(drop table d; alter table "a'b" drop column y)");
    dbi_send(*session, DBI_REQ_SYNC_CATALOG);
    run_syntax_list();
    EXPECT_THAT(database.rows("select trim(kvt_tnam) from kvcattbl"), ElementsAre("a'b"));
    EXPECT_THAT(database.rows("select trim(kvc_cnam) from kvcatcol"), ElementsAre("z"));
}

TEST_P(Catalog, EditStylesAreStoredChangedAndDeleted)
{
    save_style(DbiEditStyleKind::Edit, 1U << 31, 1, {{"12", "k"}, {"@@", ""}, {"Yes/No", ""}, {"y'", ""}});
    ASSERT_EQ(session->result, DBI_RESULT_OK) << session->errtext;
    DavEditStyleBlock style = DBI_EDITSTYLEINFO(*session, "It's").value();
    // The first row gives the limit 12 and, in its work text, the accelerator k; the second gives
    // the format. The rest become pairs, with a tab between display and data and a slash after the
    // pair, so the slash inside "Yes/No" is doubled.
    EXPECT_EQ(std::tie(style.flags, style.limit, style.accelerator, style.format, style.focus_rectangle, style.values),
        std::tuple(1U << 31, 12, 'k', "@@", false, "Yes//No\ty'/"));

    // A counter of 0 changes an existing style and 1 adds a new one. The stored counter goes from
    // 1 to 2, and three rows replace the four of the old style.
    save_style(DbiEditStyleKind::DropDownGridform, 16, 0, {{"d_list", "5"}, {"id", ""}, {"title", "150"}});
    style = DBI_EDITSTYLEINFO(*session, "It's").value();
    EXPECT_EQ(std::tie(style.data_column, style.display_column, style.drop_down_width), std::tuple("id", "title", 150));
    EXPECT_THAT(database.rows("select kve_cntr from kvcatedt where kve_name = 'It''s'"), ElementsAre("2", "2", "2"));

    save_style(DbiEditStyleKind::CheckBox, DBI_STYLE_THREE_STATES, 0, {{"Paid", ""}, {"Y", ""}, {"N", ""}});
    // Three states need four rows, the label and one value per state. With only three, the lookup
    // gives nothing instead of a partial style.
    EXPECT_FALSE(DBI_EDITSTYLEINFO(*session, "It's")) << "the third state is missing";
    save_style(DbiEditStyleKind::CheckBox, DBI_STYLE_THREE_STATES, 0, {{"Paid", ""}, {"Y", ""}, {"N", ""}, {"?", ""}});
    save_style(DbiEditStyleKind::RadioButtons, 8, 1, {{"2", ""}});
    EXPECT_EQ(session->sqlcode, -1) << "a new style cannot take a name that is in use";
    // The refused radio buttons left the check box as it was: its label is paired with each of the
    // three values.
    EXPECT_EQ(DBI_EDITSTYLEINFO(*session, "It's").value().values, "Paid\tY/Paid\tN/Paid\t?");

    // The delete request takes the name of the style from sql_text.
    session->sql_text = "It's";
    EXPECT_TRUE(dbi_send(*session, DBI_REQ_DELETE_EDIT_STYLE));
    EXPECT_EQ(DBI_EDITSTYLEHASH(*session).value().count("It's"), 0U);
}

} // namespace
} // namespace kv::test
