/*
 * Converts KVSELECT texts to SQL with DBI_KVTOSQL, checks session->result, and then compares the
 * SQL, runs it on the small tables of make_staff or parses it back into tables, columns and joins.
 * The OwnOuterJoinSyntax suite repeats the conversion on a session whose profile gives outer joins
 * a syntax of their own. The last test needs no session: it reads the argument clauses that follow
 * a text.
 */
#include "database_fixture.h"
#include "dbi/kvselect.h"
#include "dbi/select_scan.h"
#include "platform/kernel/module.h"
#include "platform/kernel/path.h"
#include "platform/kernel/text.h"
#include "support/sandbox.h"

#include <filesystem>
#include <fmt/core.h>

namespace kv::test {
namespace {

class Kvselect : public OnEachDbms {
protected:
    // bob has no dept and the dept audit no site, so the outer joins below have rows to keep that
    // an inner join would drop.
    void make_staff()
    {
        database.run("create table emp (id integer, name varchar(9), dept integer, grade integer);"
                     "create table dept (id integer, title varchar(9), site integer);"
                     "create table site (id integer, city varchar(9));"
                     "create table grade (id integer, pay integer);"
                     "insert into emp values (1, 'ann', 10, 1), (2, 'bob', null, 2), (3, 'cy', 20, 3);"
                     "insert into dept values (10, 'sales', 7), (20, 'audit', null);"
                     "insert into site values (7, 'oslo');"
                     "insert into grade values (1, 100), (2, 200), (3, 300)");
    }

    std::string sql_of(std::string_view text)
    {
        std::string sql = DBI_KVTOSQL(text, *session);
        EXPECT_EQ(session->result, DBI_RESULT_OK) << text;
        return sql;
    }

    std::string words_of(std::string_view text)
    {
        std::string sql(trim(sql_of(text)));
        // One pass turns four blanks into two, so the replacing is repeated until no pair is left.
        while (sql.find("  ") != std::string::npos)
            sql = replace_all(sql, "  ", " ");
        return sql;
    }
};
RUN_ON_EACH_DBMS(Kvselect);

TEST_P(Kvselect, ThePaintersTextsConvert)
{
    EXPECT_EQ(sql_of(R"(KVSELECT(TABLE(NAME="t") COLUMN(NAME="t.a") COLUMN(NAME="t.b")))"),
        "  SELECT t.a ,           t.b      FROM t    ");
    // OUTER1 names e.dept_id, so employee is the side that keeps its rows and stands left of LEFT
    // OUTER JOIN. HOLDLOCK leaves nothing in the SQL, ARG becomes no clause, and ASC=no turns into
    // DESC.
    EXPECT_EQ(
        words_of(
            R"x(KVSELECT(DISTINCT ()TABLE(NAME="employee" ALIAS="e"  HOLDLOCK=yes )  TABLE(NAME="dept" ) COLUMN(NAME="e.emp_id") )x"
            R"x(COLUMN(NAME="dept.dept_name") COMPUTE(NAME="e.salary * 12")    )x"
            R"x(JOIN (LEFT="e.dept_id"    OP ="="RIGHT="dept.dept_id"    OUTER1 ="e.dept_id" ))x"
            R"x(WHERE(    EXP1 ="e.salary"   OP =">"    EXP2 =":min_salary"    LOGIC ="and" )  )x"
            R"x(WHERE(    EXP1 ="e.status"   OP ="in" NEST = KVSELECT(TABLE(NAME="status_codes" ) COLUMN(NAME="status_codes.code"))) ) )x"
            R"x(ORDER(NAME="e.emp_name" ASC=no) ARG(NAME = "min_salary" TYPE = number) )x"),
        "SELECT DISTINCT e.emp_id , dept.dept_name , e.salary * 12 FROM {oj employee e LEFT OUTER JOIN dept ON e.dept_id = dept.dept_id} "
        "WHERE ( e.salary > :min_salary ) and ( e.status in ( SELECT status_codes.code FROM status_codes )) ORDER BY e.emp_name DESC");
    // The mark <not specified> in place of columns becomes *, GROUP(ALL =yes ) puts ALL before the
    // group column that follows, and the ORDER after the union sorts the whole result.
    EXPECT_EQ(
        words_of(
            R"x(KVSELECT(TABLE(NAME="sales" ) COLUMN(NAME="sales.region") COMPUTE(NAME="sum(sales.amount)") GROUP(ALL =yes ) )x"
            R"x(GROUP(NAME="sales.region")   HAVING (   EXP1 ="sum(sales.amount)"   OP =">"    EXP2 ="1000" ))    )x"
            R"x(UNION (KVSELECT(TABLE(NAME="old_sales" ) <not specified>)) ORDER(NAME="2" ASC=no) )x"),
        "SELECT sales.region , sum(sales.amount) FROM sales GROUP BY ALL sales.region HAVING ( sum(sales.amount) > 1000 ) "
        "UNION SELECT * FROM old_sales ORDER BY 2 DESC");
}

// The painter's own texts, blank for blank.
TEST_P(Kvselect, TheWorkedExamplesConvert)
{
    const std::pair<std::string, std::string_view> cases[] = {
        {R"x(KVSELECT(DISTINCT ()TABLE(NAME="employee" ALIAS="e"  HOLDLOCK=yes )  TABLE(NAME="dept" ) )x"
         R"x(COLUMN(NAME="e.emp_id") COLUMN(NAME="e.emp_name") COLUMN(NAME="dept.dept_name") COMPUTE(NAME="e.salary * 12")    )x"
         R"x(JOIN (LEFT="e.dept_id"    OP ="="RIGHT="dept.dept_id"    OUTER1 ="e.dept_id" ))x"
         R"x(WHERE(    EXP1 ="e.salary"   OP =">"    EXP2 =":min_salary"    LOGIC ="and" )  )x"
         R"x(WHERE(    EXP1 ="e.status"   OP ="in" NEST = KVSELECT(TABLE(NAME="status_codes" ) COLUMN(NAME="status_codes.code"))) ) )x"
         R"x(ORDER(NAME="e.emp_name" ASC=no) ARG(NAME = "min_salary" TYPE = number) )x",
            "SELECT DISTINCT e.emp_id , e.emp_name , dept.dept_name , e.salary * 12 "
            "FROM {oj employee e LEFT OUTER JOIN dept ON e.dept_id = dept.dept_id} WHERE ( e.salary > :min_salary ) "
            "and ( e.status in ( SELECT status_codes.code FROM status_codes )) ORDER BY e.emp_name DESC"},
        {R"x(KVSELECT(TABLE(NAME="sales" ) COLUMN(NAME="sales.region") COMPUTE(NAME="sum(sales.amount)") GROUP(ALL =yes ) GROUP(NAME="sales.region")   )x"
         R"x(HAVING (   EXP1 ="sum(sales.amount)"   OP =">"    EXP2 ="1000" ))    )x"
         R"x(UNION (KVSELECT(TABLE(NAME="old_sales" ) COLUMN(NAME="old_sales.region") COMPUTE(NAME="sum(old_sales.amount)"))) )x"
         R"x(ORDER(NAME="2" ASC=no) )x",
            "SELECT sales.region , sum(sales.amount) FROM sales GROUP BY ALL sales.region HAVING ( sum(sales.amount) > 1000 ) "
            "UNION SELECT old_sales.region , sum(old_sales.amount) FROM old_sales ORDER BY 2 DESC"},
    };
    for (const auto& [text, sql] : cases)
        EXPECT_EQ(words_of(text), sql);
}

TEST_P(Kvselect, JoinsSubselectsAndUnionsReturnTheirRowsAndScanBack)
{
    make_staff();
    const std::string sql = sql_of(R"(KVSELECT(TABLE(NAME="dept") TABLE(NAME="emp" ALIAS="e") TABLE(NAME="grade")
        COLUMN(NAME="e.name") COLUMN(NAME="dept.title")
        JOIN(LEFT="dept.id" OP="=" RIGHT="e.dept" OUTER2="e.dept") JOIN(LEFT="e.grade" OP="=" RIGHT="grade.id")
        WHERE(EXP1="grade.pay" OP="in" NEST=KVSELECT(TABLE(NAME="grade") COLUMN(NAME="pay") WHERE(EXP1="pay" OP="<" EXP2="300")) LOGIC="and")
        WHERE(OP="exists" NEST=KVSELECT(TABLE(NAME="site") *)))
        UNION(KVSELECT(TABLE(NAME="site") COLUMN(NAME="site.city") COMPUTE(NAME="'~"'")))
        ORDER(NAME="1" ASC=no) ORDER(NAME="2" ASC=yes))");
    // A pay below 300 lets ann (100) and bob (200) through and drops cy (300). bob has no dept and
    // stays through the outer join, the union adds oslo, and ~" in the text stands for a quote.
    // The first column sorts downwards.
    EXPECT_THAT(database.rows(sql), ElementsAre("oslo|\"", "bob|NULL", "ann|sales"));

    const DbiFromList from = DBI_PARSEFROM(*session, sql);
    // The text names dept first, but emp is the kept side and so opens the outer join. Table names
    // are given, not the alias e.
    EXPECT_THAT(each(from, &DbiFromItem::name), ElementsAre("emp", "dept", "grade"));
    const DbiSelectList columns = DBI_PARSECOLLIST(*session, sql, from, true);
    // Just the first select of the union is read, so site.city is not among the columns.
    EXPECT_THAT(each(columns, &DbiSelectItem::table), ElementsAre("emp", "dept"));
    EXPECT_THAT(each(columns, &DbiSelectItem::text), ElementsAre("name", "title"));
    EXPECT_THAT(each(DBI_PARSECOLSUBSET(*session, sql, from, true, DbiClause::OrderBy), &DbiSelectItem::ascending),
        ElementsAre(false, true));

    session->sql_text = sql;
    const DbiOuterJoin join = dbi_query<DBI_REQ_READ_OUTER_JOIN>(*session).value().at(0);
    // Left and right follow the comparison dept.id = e.dept and not the order of the tables in
    // FROM; outer names the column of the kept side.
    EXPECT_THAT((std::vector{join.left_table, join.right_table, join.right_alias, join.outer}),
        ElementsAre("dept", "emp", "e", "e.dept"));
}

TEST_P(Kvselect, OuterJoinsThatShareTablesFormOneClause)
{
    make_staff();
    const std::string sql = sql_of(R"(KVSELECT(TABLE(NAME="site") TABLE(NAME="dept") TABLE(NAME="emp")
        COLUMN(NAME="emp.name") COLUMN(NAME="dept.title") COLUMN(NAME="site.city")
        JOIN(LEFT="dept.site" OP="=" RIGHT="site.id" OUTER1="dept.site")
        JOIN(LEFT="dept.id" OP="=" RIGHT="emp.dept" OUTER2="emp.dept")
        JOIN(LEFT="dept.id" OP=">" RIGHT="emp.id" OUTER2="emp.id")) ORDER(NAME="emp.id" ASC=yes))");
    // emp is kept over dept, and dept over site. The comparison dept.id > emp.id holds for ann (10
    // > 1) and cy (20 > 3); for bob it meets a NULL, so his row would be lost if it stood in WHERE
    // instead of the join.
    EXPECT_THAT(database.rows(sql), ElementsAre("ann|sales|oslo", "bob|NULL|NULL", "cy|audit|NULL"));
}

TEST_P(Kvselect, TablesOutsideAnOuterJoinStayInTheFromClause)
{
    make_staff();
    // site takes no part in the outer join, so it has to stand beside it, whether it is named
    // first or last. The 7 matches the one site, so each employee gets oslo, even bob, who has no
    // dept.
    for (const std::string_view tables : {R"(TABLE(NAME="dept") TABLE(NAME="emp") TABLE(NAME="site"))",
             R"(TABLE(NAME="site") TABLE(NAME="emp") TABLE(NAME="dept"))"}) {
        const std::string sql = sql_of(fmt::format(R"(KVSELECT({}
            COLUMN(NAME="emp.name") COLUMN(NAME="dept.title") COLUMN(NAME="site.city")
            JOIN(LEFT="dept.id" OP="=" RIGHT="emp.dept" OUTER2="emp.dept")
            WHERE(EXP1="site.id" OP="=" EXP2="7")) ORDER(NAME="emp.id" ASC=yes))",
            tables));
        EXPECT_THAT(database.rows(sql), ElementsAre("ann|sales|oslo", "bob|NULL|oslo", "cy|audit|oslo")) << sql;
    }
}

TEST_P(Kvselect, OtherTextsComeBackUnchanged)
{
    // Plain SQL comes back unchanged with result OK, and the broken texts below come back
    // unchanged too, so the result is what tells them apart.
    EXPECT_EQ(sql_of("Select 1"), "Select 1");
    // An empty text, an unknown clause, a table without a name, a missing parenthesis and an ASC
    // that is neither yes nor no. The last is refused whole although its select is well formed.
    for (const std::string_view text : {"", "KVSELECT(TABEL(NAME=\"t\"))", "KVSELECT(TABLE(ALIAS=\"t\"))",
             "KVSELECT(TABLE(NAME=\"t\")", "KVSELECT(TABLE(NAME=\"t\")) ORDER(NAME=\"a\" ASC=maybe)"}) {
        EXPECT_EQ(DBI_KVTOSQL(text, *session), text);
        EXPECT_EQ(session->result, DBI_RESULT_CONVERSION_FAILED) << text;
    }
}

// A data source with a condition syntax of its own, given in a profile among the user's settings.
class OwnOuterJoinSyntax : public Kvselect {
protected:
    // Adds the pattern to both DBMS sections of a copy of the installed profile, right after their
    // headings, so both headings must be there. The fixture's session connected before the copy
    // was written, so a test has to use the session returned here.
    DbiSessionPtr connect_with_pattern(std::string_view pattern)
    {
        std::string profile = read_file(installation_folder() + "/kvodb030.ini");
        for (const std::string_view section : {"[SQLITE_SYNTAX]\n", "[PG_SYNTAX]\n"})
            profile.insert(profile.find(section) + section.size(),
                fmt::format("KVOuterJoin={}\nKVOuterJoinOperator=(+)!\n", pattern));
        write_file(settings_path("kvodb030.ini"), profile);
        return database.connect();
    }

    // Later tests of the same run connect with the installed profile again.
    void TearDown() override { std::filesystem::remove(settings_path("kvodb030.ini")); }

    static DbiOuterJoin join(std::string_view outer)
    {
        return {.left = "e.dept", .right = "d.id", .comparison = "<=", .outer = std::string(outer)};
    }
};
RUN_ON_EACH_DBMS(OwnOuterJoinSyntax);

TEST_P(OwnOuterJoinSyntax, MarksTheSideWhoseRowsAreKept)
{
    const DbiSessionPtr own = connect_with_pattern("&FirstJoin&OuterJoin1 &Operator &OuterJoin2&SecondJoin");
    EXPECT_EQ(DBI_OUTERJOINSYNTAX(*own, {join("e.dept")}), "e.dept (+) <= d.id");
    // The parameter on the kept side becomes (+) and the other becomes nothing, which leaves two
    // blanks before <=, one after the name and one from the pattern.
    EXPECT_EQ(DBI_OUTERJOINSYNTAX(*own, {join("d.id")}), "e.dept  <= (+)d.id");
    EXPECT_EQ(own->result, DBI_RESULT_OK) << own->errtext;
    const std::string sql = DBI_KVTOSQL(R"(KVSELECT(TABLE(NAME="emp" ALIAS="e") TABLE(NAME="dept" ALIAS="d")
        COLUMN(NAME="e.name") JOIN(LEFT="e.dept" OP="=" RIGHT="d.id" OUTER1="e.dept")))",
        *own);
    EXPECT_THAT(sql, HasSubstr("WHERE ( e.dept (+) = d.id)"));
    EXPECT_THAT(sql, Not(HasSubstr("{oj")));
}

TEST_P(OwnOuterJoinSyntax, RefusesAPatternWithAnythingButItsParameters)
{
    // A bare word, a parameter that outer joins do not have, a quoted text and a bracket left
    // open.
    for (const std::string_view pattern : {"&FirstJoin &Operator and &SecondJoin", "&FirstJoin &TableName",
             "&FirstJoin 'x' &SecondJoin", "&FirstJoin[, &FirstJoin"}) {
        const DbiSessionPtr own = connect_with_pattern(pattern);
        EXPECT_EQ(DBI_OUTERJOINSYNTAX(*own, {join("e.dept")}), "") << pattern;
        EXPECT_EQ(own->result, DBI_RESULT_ERROR) << pattern;
        EXPECT_EQ(own->errtext,
            "The following syntax pattern provided in the kvodb030.ini file is incorrect:  Outer join\n"
            "Do you want to continue?")
            << pattern;
    }
}

TEST(KvselectArguments, FollowTheStatementOrTheMark)
{
    const std::string clauses = R"( ARG(NAME = "a" TYPE = number) ARG(TYPE=StringList NAME="b"))";
    const DbiArgumentList expected = {{"a", DbiArgumentType::Number}, {"b", DbiArgumentType::StringList}};
    // MARGIN and the quoted ' ARG(' hold the letters ARG without being argument clauses, so a
    // plain search for them would start at the wrong place.
    std::string painted = R"(KVSELECT(TABLE(NAME="t") COLUMN(NAME="t.MARGIN") COMPUTE(NAME="' ARG('")))" + clauses;
    EXPECT_EQ(DBI_KVTOARGS(painted), expected);
    // Typed SQL has no KVSELECT whose end shows where the arguments begin, so character 1 marks
    // the place. DBI_KVTOARGS cuts the string there, so it needs one it may change.
    std::string typed = "select 1\x01" + clauses;
    EXPECT_EQ(DBI_KVTOARGS(typed), expected);
    EXPECT_EQ(typed, "select 1");
    painted += R"( ORDER(NAME="a"))";
    EXPECT_THAT(DBI_KVTOARGS(painted), IsEmpty());
}

} // namespace
} // namespace kv::test
