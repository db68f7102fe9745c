// Generating source from a statement on a real database, and from a list of columns.
#include "definition_fixture.h"
#include "gf/data/interface.h"
#include "gf/definition/generate.h"
#include "gf/definition/source_writer.h"
#include "support/gridform_host.h"
#include "support/test_database.h"

#include <gmock/gmock.h>

namespace kv::test {
namespace {

// Generates Gridform source in two ways, from a SELECT described by a live session and from a
// plain list of columns, then compiles it and checks the result. The database tests run once for
// each DBMS on a fixture that creates two small tables, and their generate method takes a
// statement through to a compiled Gridform. The list below is shared by the loops over styles,
// which look at layout, the stored statement and retrieval into a window; a new entry is picked up
// by them all. The empty entry stands for the default style.
constexpr const char* styles[] = {"", "style(type=tabular) column(border=1)", "style(type=grid) gridform(units=1)",
    "style(type=query)", "style(type=form vertical_size=100)", "style(type=label)", "style(type=graph)",
    "style(type=crosstab)", "style(type=group) group(2 newpage) title('Staff~r~n~\"list~\"')",
    "gridform(units=3 rows_per_detail=2) text(font.face='Arial' font.height=-12)"};

// Every expression compiled, and in no band does one column, text or computed field lie on another.
void expect_sound(GfInstance& gf, std::string_view style)
{
    constexpr int total_padding = 8; // a total's blank lower edge may reach out of its band
    std::vector<GfObjectRef> objects = gf_objects(gf);
    // Objects without a font, which are not text-bearing, may lie under others and are left out of
    // the comparison.
    std::erase_if(objects, [](const GfObjectRef& object) { return !object->font.face; });
    for (const GfObjectRef& a : objects) {
        EXPECT_TRUE(!a->compute_expr || a->compute_expr->expr) << style;
        // An object's lower edge is y plus height and may not pass the band's height, except for
        // the allowance given to computed fields.
        EXPECT_LE(a->y->units + a->height->units, a->band->height + (a->compute_expr ? total_padding : 0))
            << style << " " << a->name;
        for (const GfObjectRef& b : objects) {
            // An overlap of one unit is tolerated, so neighbours may share an edge: an object
            // reaching to 11 and one starting at 10 pass, because 11 is not greater than 10 + 1.
            const bool across =
                a->x->units + a->width->units > b->x->units + 1 && b->x->units + b->width->units > a->x->units + 1;
            const bool down =
                a->y->units + a->height->units > b->y->units + 1 && b->y->units + b->height->units > a->y->units + 1;
            // Objects collide only if they overlap in both directions within one band. The inner
            // loop also meets the object itself, which a != b excludes.
            EXPECT_FALSE(a != b && a->band == b->band && across && down) << style << " " << a->name << " " << b->name;
        }
    }
}

class GridformFromSelect : public testing::TestWithParam<Dbms> {
protected:
    // The tests rely on these rows: one employee, Ann, with id 7, in the department Sales. Both a
    // plain select from emp and its join with dept therefore return exactly one row.
    GridformFromSelect()
    {
        database.run("create table dept (id integer not null primary key, name varchar(20));"
                     "create table emp (id integer not null primary key, name varchar(20), dept integer,"
                     " salary decimal(9,2), hired date);"
                     "insert into dept values (1, 'Sales');"
                     "insert into emp values (7, 'Ann', 1, 10.5, '1990-01-31')");
        session = database.dialog_connect();
    }

    GfHandle generate(std::string_view select, std::string_view style = "", const DbiArgumentList& arguments = {})
    {
        std::string error;
        // An error message is reported but does not end the test here. If no source came back,
        // value() throws, and compile_gridform throws when the source does not compile, so callers
        // get a usable Gridform or a failed test.
        const GfText source = GFSYNTAXFROMSQL(*session, select, arguments, style, error);
        EXPECT_EQ(error, "");
        return compile_gridform(source.value());
    }

    TestDatabase database{GetParam()};
    // Declared after the database, so it is destroyed first and no session outlives the database
    // it is connected to.
    DbiSessionPtr session;
};

TEST_P(GridformFromSelect, EveryStyleCompilesAndItsStatementRuns)
{
    for (const char* style : styles) {
        // The literal holds a tilde and a double quote, both special inside a quoted attribute of
        // the source. The statement must come through the writing and compiling intact, which
        // running it on the database confirms below.
        const GfHandle gf = generate("select id, name, salary, hired from emp where name <> '~\"'", style);
        expect_answers(
            *gf, {{"#1.coltype name.coltype salary.coltype hired.coltype", "number\nchar(20)\ndecimal(2)\ndate"}});
        expect_sound(*gf, style);
        EXPECT_EQ(database.rows(*gf_get_select_text(*gf, false)).size(), 1u) << style;
    }
}

// Each argument stands in as a literal of its type, so that the statement runs without values.
TEST_P(GridformFromSelect, DefaultArgumentsStandInForRetrievalArguments)
{
    const DbiArgumentList arguments{{"who", DbiArgumentType::String}, {"unused", DbiArgumentType::Number},
        {"ids", DbiArgumentType::NumberList}, {"since", DbiArgumentType::Date}};
    // Starts at a value no call is expected to give, so that the check for 1 shows that the
    // function wrote it.
    int first_unused = -2;
    // The quoted ':who' is left alone, while :WHO matches the argument whatever its case and
    // becomes a blank string. A number list becomes (0) inside the statement's own parentheses.
    const GfText statement =
        GFDEFAULTARGS("select id from emp where name <> ':who' and name <> :WHO and id in (:ids) and hired > :since",
            *session, arguments, &first_unused);
    ASSERT_TRUE(statement);
    // Only the beginning is compared, as the way a date literal is written depends on the DBMS.
    EXPECT_THAT(*statement,
        testing::StartsWith("select id from emp where name <> ':who' and name <> ' ' and id in "
                            "((0)) and hired > "));
    EXPECT_EQ(first_unused, 1);
    // No employee has the id 0, so the result is empty; what counts is that the database accepts
    // the statement.
    EXPECT_TRUE(database.rows(*statement).empty()) << "it runs";

    EXPECT_FALSE(GFDEFAULTARGS("select id from emp where id = :nobody", *session, arguments));
    // Positions count from 0 in the argument list. Here who and unused appear, so the first one
    // missing is ids, at 2; in the call above it was unused, at 1.
    GFDEFAULTARGS("select id from emp where id = :unused and name = :who", *session, arguments, &first_unused);
    EXPECT_EQ(first_unused, 2);
}

TEST_P(GridformFromSelect, EveryStyleRetrievesIntoAWindow)
{
    for (const char* style : styles) {
        // The host lives for one pass of the loop, so it is gone before the next style opens its
        // window.
        GridformHost host(generate("select id, name, salary, hired from emp", style));
        GFSETTRANS(host.control, session.get());
        // The retrieval returns the number of rows. The transaction must be set on the control
        // first, as that is where the rows come from.
        EXPECT_EQ(host.send(GFM_RETRIEVE), 1) << style;
        EXPECT_EQ(host.describe("evaluate('name + string(salary)', 1)"), "Ann10.5") << style;
    }
}

// One host at a time: each drives the display while it lives.
TEST_P(GridformFromSelect, AKeyedTableUpdatesAndAJoinDoesNot)
{
    {
        GridformHost keyed(generate("select id, name from emp"));
        GFSETTRANS(keyed.control, session.get());
        ASSERT_EQ(keyed.send(GFM_RETRIEVE), 1);
        ASSERT_EQ(GFSETITEMSTRING(keyed.control, 1, 2, "Bea"), 0);
        EXPECT_EQ(keyed.send(GFM_UPDATE), 0);
        // Read through the database, not the Gridform, to show that the change was really written.
        EXPECT_EQ(database.rows("select name from emp"), std::vector<std::string>{"Bea"});
    }
    GridformHost join(generate("select emp.name, dept.name from emp, dept where emp.dept = dept.id"));
    GFSETTRANS(join.control, session.get());
    ASSERT_EQ(join.send(GFM_RETRIEVE), 1);
    // Setting the item succeeds even without a table to update; the refusal comes with the update,
    // and the department keeps its name.
    ASSERT_EQ(GFSETITEMSTRING(join.control, 1, 2, "Gone"), 0);
    EXPECT_EQ(join.send(GFM_UPDATE), -1);
    EXPECT_EQ(database.rows("select name from dept"), std::vector<std::string>{"Sales"});
}

TEST_P(GridformFromSelect, OnlyAKeyedTableIsUpdatable)
{
    // The key is the second column here, so it is not simply the first one that is taken as key.
    // Tab sequences go up in tens, which gives id 20.
    const GfHandle keyed = generate("select name, id from emp where hired > :since and dept in (:depts)", "",
        {{"since", DbiArgumentType::Date}, {"depts", DbiArgumentType::NumberList}});
    expect_answers(*keyed,
        {{"gridform.table.updatetable id.key name.key name.update id.tabsequence name.dbname",
            "emp\nyes\nno\nyes\n20\nemp.name"}});
    EXPECT_EQ(keyed->table.arg_refs.size(), 2u);

    const GfHandle join = generate("select emp.name, dept.name from emp, dept where emp.dept = dept.id");
    // Both columns are called name, so their table names are put in front to tell them apart.
    expect_answers(*join, {{"gridform.table.updatetable emp_name.update dept_name.id", "?\nno\n2"}});
    // None of these has an update table: the first lacks the key, and the other two contain a
    // calculated column. In the last the calculation is even named like a real column.
    for (const char* select :
        {"select name from emp", "select id, salary * 2 from emp", "select id, -dept as name from emp"})
        EXPECT_FALSE(generate(select)->table.update_table) << select;
    EXPECT_FALSE(generate("select id from emp", "style(report=yes)")->table.update_table);
}

// A number is twelve average characters wide, a char(20) twenty.
TEST_P(GridformFromSelect, SizesATextColumnByItsLength)
{
    const GfHandle gf = generate("select id, name from emp");
    // One unit of each width is not part of the text and is taken off before the widths are
    // compared.
    const int32_t number_width = gf->table.column(1).object->width->units - 1;
    const int32_t text_width = gf->table.column(2).object->width->units - 1;
    // Cross-multiplied to avoid division: with characters 6 units wide, 120 * 12 and 72 * 20 are
    // both 1440.
    EXPECT_EQ(text_width * 12, number_width * 20) << number_width << " " << text_width;
}

TEST_P(GridformFromSelect, TakesOverWhatTheCatalogSays)
{
    // The catalog rows below name the owner of the table, so the session's user is quoted for use
    // in the SQL.
    const std::string owner = "'" + session->userid + "'";
    // The column rows refer to the other entries by name: salary to the format money and the rule
    // positive, dept to the edit style Depts. An edit style spans several rows, ordered by
    // sequence number, with a display value followed by its data value.
    database.run(
        "insert into kvcatfmt (kvf_name, kvf_frmt, kvf_type) values ('money', '$#,##0.00', 81);"
        "insert into kvcatvld (kvv_name, kvv_vald, kvv_type, kvv_msg)"
        " values ('positive', '@_value > 0', 81, '''@x: '' + @x');"
        "insert into kvcatedt (kve_name, kve_edit, kve_type, kve_seqn, kve_flag) values ('Depts', '0', 87, 1, -2147483646);"
        "insert into kvcatedt (kve_name, kve_edit, kve_type, kve_seqn, kve_flag) values ('Depts', 'Sales', 87, 2, 0);"
        "insert into kvcatedt (kve_name, kve_edit, kve_type, kve_seqn, kve_flag) values ('Depts', '1', 87, 3, 0);"
        "insert into kvcatcol (kvc_tnam, kvc_ownr, kvc_cnam, kvc_hdr, kvc_labl, kvc_mask, kvc_ptrn, kvc_jtfy, kvc_init)"
        " values ('emp', "
        + owner
        + ", 'salary', 'Monthly~r~npay', 'Pay:', 'money', 'positive', 25, '100');"
          "insert into kvcatcol (kvc_tnam, kvc_ownr, kvc_cnam, kvc_edit) values ('emp', "
        + owner + ", 'dept', 'Depts')");
    // Connects again once the catalog is filled, and everything generated below uses this session.
    session = database.dialog_connect();

    const char* select = "select id, salary, dept from emp";
    const GfHandle gf = generate(select);
    // In the rule, @ followed by a name is replaced by a call that reads the entered text,
    // converted with real() where the number is tested. The '@x: ' in quotes stays as it is.
    // Having no catalog entry, id takes its heading from its name.
    expect_answers(*gf,
        {
            {"salary_t.text id_t.text", "\"Monthly\r\npay\"\nId"},
            {"salary.format salary.alignment salary.initial", "$#,##0.00\n2\n100"},
            {"salary.validation salary.validationmsg", " real(gettext())  > 0\n'@x: ' +  gettext() "},
            {"dept.edit.style dept.edit.name dept.values dept.ddlb.sorted dept.ddlb.allowedit",
                "ddlb\nDepts\nSales\t1\nyes\nno"},
        });
    // The rewritten rule must also compile, which the text comparison alone would not show.
    EXPECT_TRUE(gf->table.column(2).validation->expr);
    expect_answers(*generate(select, "style(type=form)"), {{"salary_t.text id_t.text", "Pay:\nId:"}});
    // The query style sets aside some catalog settings: the list accepts typed entries and the
    // salary loses its money format.
    expect_answers(*generate(select, "style(type=query)"), {{"dept.ddlb.allowedit salary.format", "yes\n[general]"}});
}

TEST_P(GridformFromSelect, SaysWhyItFails)
{
    std::string error;
    EXPECT_FALSE(GFSYNTAXFROMSQL(*session, "select id from emp", {}, "style(type=round)", error));
    EXPECT_EQ(error, "Style string 'style(type=round)' is not valid.");
    EXPECT_FALSE(GFSYNTAXFROMSQL(*session, "select id from emp where id = :id", {}, "", error));
    EXPECT_EQ(error, "Arguments for select are invalid or incomplete.");
    EXPECT_FALSE(GFSYNTAXFROMSQL(*session, "select id from nowhere", {}, "", error));
    // The text before the statement comes from the database and differs between systems, so only
    // the end is compared.
    EXPECT_THAT(error, testing::EndsWith("\n\nselect id from nowhere"));
}

TEST_P(GridformFromSelect, TrustsADescriptionThatIsMarkedAsCurrent)
{
    // The list is filled by hand and the statement is empty, so names and types can come only from
    // here. A leading digit is replaced by c and a blank by an underscore; a table prefix is
    // dropped; column gets the suffix _c, and its second use a number. A length of 6 gives
    // char(5).
    session->describe_list = {
        {.name = "2nd total", .type = DBI_TYPEINT}, {.name = "t.Column", .length = 6}, {.name = "column"}};
    session->already_described = true;
    expect_answers(*generate(""), {{"#1.name #2.name #3.name #2.coltype", "cnd_total\ncolumn_c\ncolumn_c_1\nchar(5)"}});
}

// The empty prefix and the name generator leave the DBMS as the variable part of a test's name.
INSTANTIATE_TEST_SUITE_P(, GridformFromSelect, testing::ValuesIn(all_dbms), testing::PrintToStringParamName());

GfHandle from_description(const std::vector<GfColumnDescription>& description, std::string_view style)
{
    std::string error;
    // If nothing is generated, value() throws before the message in error can be shown.
    return compile_gridform(GFSYNTAXFROMDESC(description, "", {}, style, error).value());
}

TEST(GridformFromDescription, EveryStyleCompiles)
{
    // The heading of pay contains a line break and quotes, so it has to be escaped in the source,
    // and its width of 300 is given instead of calculated.
    const std::vector<GfColumnDescription> description{{"id", GfType::Number, 8}, {"last_name", GfType::String, 20},
        {"pay", GfType::Decimal, 10, "Monthly\r\n\"pay\"", 2, 300}};
    for (const char* style : styles)
        expect_sound(*from_description(description, style), style);

    expect_answers(*from_description(description, "style(type=form)"),
        {{"last_name_t.text last_name.coltype pay.width pay.tabsequence", "Last Name:\nchar(20)\n300\n30"}});
    // The second row of a detail repeats the objects with _2 added to their names, while the
    // column id stays the same: pay_2 still shows column 3.
    expect_answers(*from_description(description, "gridform(rows_per_detail=2)"), {{"pay_2.id id_t_2.text", "3\nId"}});
    // The grouping column moves into the group's header, and the rows are sorted by it.
    expect_answers(*from_description(description, "style(type=group) group(2)"),
        {{"last_name.band gridform.table.sort gridform.print.margin.top", "header.1\nlast_name A\n97"}});
    expect_answers(*from_description(description, "style(type=label) gridform(label.shape=ellipse)"),
        {{"gridform.units gridform.label.shape gridform.label.rows", "0\noval\n1"}});
}

TEST(GridformFromDescription, WritesTheCrosstabOfTheCrosstabStyle)
{
    // The words "Sum For" are removed from the first heading and "Night" stays whole, giving the
    // tab-separated crosstab data. The crosstab clause itself arrives through the style string.
    const GfHandle gf = from_description(
        {{"dept", GfType::String, 9}, {"c1", GfType::Number, 8, "Sum For Day"}, {"c2", GfType::Number, 8, "Night"}},
        "style(type=crosstab) crosstab(crosstabonly=yes columns='shift' rows='dept' values='sum(pay for crosstab)')");
    expect_answers(*gf,
        {{"gridform.table.crosstabdata gridform.crosstab.values c1.tabsequence",
            "Day\tNight\nsum(pay for crosstab)\n0"}});
}

TEST(GridformFromDescription, RefusesTooManyColumns)
{
    std::string error;
    // One more than the limit, and the message must name the number of columns even though the
    // descriptions are empty.
    EXPECT_FALSE(GFSYNTAXFROMDESC(std::vector<GfColumnDescription>(1001), "", {}, "", error));
    EXPECT_EQ(error, "Cannot generate Gridform with more than 1000 columns.");
}

} // namespace
} // namespace kv::test
