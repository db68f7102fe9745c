// Embedded SQL on real databases.
#include "interp/lvalue.h"
#include "interp/script_run.h"
#include "objmgr/objects.h"
#include "support/hostile_texts.h"
#include "support/test_database.h"
#include "typedefs/system_types.h"

#include <gmock/gmock.h>

namespace kv::test {
namespace {

using testing::ElementsAre;

// Gives each test a fresh people table on the DBMS named by the parameter, and an application
// whose script connects to it through sqlca.
class EmbeddedSql : public testing::TestWithParam<Dbms> {
protected:
    EmbeddedSql()
    {
        // The tests count on these three rows: Ann and Bob have a name only, and row 3 has nothing
        // but its id, which makes it the source of null names. The photo column is null
        // throughout, and its type differs because PostgreSQL has no blob type.
        database.run(
            "create table people (id integer primary key, name varchar(80), pay numeric(9,2), score double precision,"
            " born date, photo "
            + std::string(on_postgres() ? "bytea" : "blob")
            + "); insert into people (id, name) values (1, 'Ann'); insert into people (id, name) values (2, 'Bob');"
              "insert into people (id) values (3)");
    }

    bool on_postgres() const { return is_postgres(GetParam()); }

    void load(std::string_view script, std::string_view globals, std::vector<ObjectSource> others = {})
    {
        app.load("connect;\n" + std::string(script), globals, std::move(others));
        const ObInstanceRef sqlca = app.global("sqlca")->instance_ref();
        OB_SET_PTR_FIELD(app.context(), sqlca, sys::transaction::DBMS, "ODBC");
        OB_SET_PTR_FIELD(app.context(), sqlca, sys::transaction::DBParm, database.dbparm());
    }

    std::string outcome(std::string_view script, std::string_view globals, std::vector<ObjectSource> others = {})
    {
        load(script, globals, std::move(others));
        return app.outcome();
    }

    // The order of these members matters. The application is built last and destroyed first, so
    // the plain session pointer its connect function hands out stays valid for as long as the
    // application can ask for it.
    TestDatabase database{GetParam()};
    DbiSessionPtr compile_session = database.connect();
    ScriptRun app{{.connect = [this] { return compile_session.get(); }}};
};

} // namespace

TEST_P(EmbeddedSql, EveryValueRoundTrips)
{
    // Row 10 is reached through 9-:minus with minus at -1. Were the value pasted in as bare text,
    // the statement would read 9--1, and SQL would take the rest of the line as a comment. The
    // score is compared within 1e-14 in both directions, while pay and born must come back
    // exactly.
    load(R"(decimal pay = 12.34, pay2; double score, score2; date born = 1996-02-29, born2; int minus = -1
char quote = "'"
string quoted
score = 1 / 3
insert into people (id, name, pay, score, born) values (9-:minus, :hostile, :pay, :score, :born);
insert into people (id, name) values (11, :quote);
select name, pay, score, born into :result, :pay2, :score2, :born2 from people where id = 10;
select name into :quoted from people where id = 11;
same = pay = pay2 and born = born2 and quoted = "'" and score2 - score < 1e-14 and score - score2 < 1e-14)",
        "string result, hostile\nboolean same");
    // Mixes a quote, a backslash, a statement end, a comment start, both kinds of parameter marks,
    // a byte above 127 and a line break, each of which must arrive as plain data.
    const std::string hostile = "O'Brien\\'); drop table people; -- ? :x \xe9\n\"";
    app.global("hostile")->set_text(hostile);
    EXPECT_EQ(app.outcome(), hostile);
    EXPECT_EQ(app.global_text("same"), "true");
}

TEST_P(EmbeddedSql, TheStatusTellsWhatHappened)
{
    // A select that finds nothing leaves its variable alone, hence "kept", while one that finds
    // several rows reports an error but still delivers the first, hence "Ann" before the message.
    // Fetching a null with an indicator is no error: the variable becomes null and the flag -1.
    EXPECT_EQ(outcome(R"(string name = "kept"
int id, flag
select name into :name from people where id = 99;
codes[1] = sqlca.sqlcode; result[1] = name
select name into :name from people order by id;
result[2] = name + ": " + sqlca.errortext
select name into :name :flag from people where id = 3;
result[3] = name; codes[2] = flag
select id, name into :id from people where id = 1;
result[4] = sqlca.errortext
update people set name = :null_string where id < 3;
codes[3] = sqlca.rowsaffected
connect;
result[5] = sqlca.errortext
insert into people (id) values (1);
codes[4] = sqlca.sqlcode; explained = sqlca.errortext <> ""
disconnect;
commit;
result[6] = sqlca.errortext)",
                  "string result[]\nlong codes[]\nboolean explained"),
        "{kept, Ann: Select returned more than one row, null, Mismatch between retrieve columns and fetch columns, "
        "Transaction already connected, Transaction not connected}");
    // In order: no row found, the indicator of a null name, the two rows changed by the update,
    // and the insert refused because id 1 exists.
    EXPECT_EQ(app.global_text("codes"), "{100, -1, 2, -1}");
    EXPECT_EQ(app.global_text("explained"), "true");
}

TEST_P(EmbeddedSql, RollbackUndoesAndTheEndOfTheRunCommits)
{
    // The first delete is taken back and the second is committed. The third is still open when the
    // script ends, so only row 3 can remain once the run has committed it.
    outcome(
        "delete from people;\nrollback;\ndelete from people where id = 1;\ncommit;\ndelete from people where id = 2;",
        "int result");
    // The run has to be ended before the table is read, because that end is what commits the last
    // delete.
    app.stop();
    EXPECT_THAT(database.rows("select id from people"), ElementsAre("3"));
}

TEST_P(EmbeddedSql, ACursorScrollsWhileOtherStatementsRun)
{
    // The fetch stands last in the loop body because the update also sets sqlcode, and the loop
    // condition must see the status of the fetch. The loop builds 123, then fetch last appends 3
    // and fetch prior appends 2, giving 12332.
    EXPECT_EQ(outcome(R"(long id, low = 1
declare c cursor for select id from people where id >= :low order by id;
fetch c into :id;
texts[1] = sqlca.errortext
open c;
open c;
texts[2] = sqlca.errortext
fetch c into :id;
do while sqlca.sqlcode = 0
    result = result * 10 + id
    update people set pay = :id where id = :id;
    fetch c into :id;
loop
close c;
low = 2
open c;
fetch last c into :id;
result = result * 10 + id
fetch prior c into :id;
result = result * 10 + id
commit;
close c;
texts[3] = sqlca.errortext)",
                  "long result\nstring texts[]"),
        "12332");
    // The last message comes from closing after the commit: ending the transaction has already
    // closed the cursor.
    EXPECT_EQ(app.global_text("texts"), "{Cursor is not open, Cursor is already open, Cursor is not open}");
    // Every row was updated while the cursor was open on the same table, and neither the updates
    // nor the reading disturbed the other.
    EXPECT_THAT(database.rows("select count(*) from people where pay = id"), ElementsAre("3"));
}

TEST_P(EmbeddedSql, EachInstanceHasItsOwnCursor)
{
    // The cursor is declared among the instance variables, and its :low is read when it is opened,
    // so begin must store low first.
    const ObjectSource reader = user_object("u_reader", "nonvisualobject", R"(type variables
long low
declare c cursor for select id from people where id >= :low order by id;
end variables
forward prototypes
public subroutine begin (long start)
public function long read ()
end prototypes
public subroutine begin (long start);low = start
open c;
end subroutine
public function long read ();long id
fetch c into :id;
return id
end function)");
    // Instance a starts at 1 and b at 2. Reading a, b, b, a gives 1, 2, 3, 2 only if each keeps
    // its own position; a shared cursor would also refuse the second open.
    EXPECT_EQ(outcome("u_reader a, b; a = create u_reader; b = create u_reader; a.begin(1); b.begin(2)\n"
                      "result = {a.read(), b.read(), b.read(), a.read()}",
                  "long result[]", {reader}),
        "{1, 2, 3, 2}");
}

TEST_P(EmbeddedSql, EachRoutineHasItsOwnLocalCursor)
{
    // Both routines call their cursor c, and inner opens and closes its own while outer's is in
    // use. Outer reads 1, inner reads 3 from the other end, and outer goes on to 2, so the result
    // is 2 * 10 + 3.
    const ObjectSource pair = user_object("u_pair", "nonvisualobject", R"(forward prototypes
public function long outer ()
public function long inner ()
end prototypes
public function long outer ();long id, other
declare c cursor for select id from people order by id;
open c;
fetch c into :id;
other = inner()
fetch c into :id;
close c;
return id * 10 + other
end function
public function long inner ();long id
declare c cursor for select id from people order by id desc;
open c;
fetch c into :id;
close c;
return id
end function)");
    EXPECT_EQ(outcome("u_pair p; p = create u_pair; result = p.outer()", "long result", {pair}), "23");
}

TEST_P(EmbeddedSql, DynamicStatements)
{
    // The question mark inside quotes is text, so the insert has two parameters and running it
    // with one is refused. The cursor is declared before its select is prepared, so it takes
    // whatever sqlsa holds when opened. With row 3 deleted, the only id above 2 is the new row 4.
    EXPECT_EQ(outcome(R"script(string sql = "delete from people where id = 3", name = "it's"
long id = 4
execute immediate :sql;
prepare sqlsa from "insert into people (id, name) values (?, ? || '?')";
execute sqlsa using :id;
result[1] = sqlca.errortext
execute sqlsa using :id, :name;
declare c dynamic cursor for sqlsa;
prepare sqlsa from "select name from people where id > ? order by id";
id = 2
open dynamic c using :id;
fetch c into :result[2];
close c;)script",
                  "string result[]"),
        "{Mismatch between prepared number of substitution variables and execute parameters, it's?}");
}

// A prepared statement run as a dynamic procedure takes its parameters, in the transaction's unit of work. It gives
// no rows, as a procedure without a result set.
TEST_P(EmbeddedSql, ADynamicProcedureRunsWithItsParameters)
{
    // Without a result set the status after a successful run is 100, not 0. The first update is
    // seen inside the transaction and then rolled back, and the second run needs no new prepare.
    EXPECT_EQ(outcome(R"(string sql = "update people set name = ? where id = ?", name = "Cy"
long id = 2
prepare sqlsa from :sql;
declare pr dynamic procedure for sqlsa;
execute dynamic pr using :name, :id;
result = sqlca.errortext
code = sqlca.sqlcode
select name into :seen[1] from people where id = 2;
rollback;
select name into :seen[2] from people where id = 2;
execute dynamic pr using :name, :id;)",
                  "string result, seen[]\nlong code"),
        "");
    EXPECT_EQ(app.global_text("code") + " " + app.global_text("seen"), "100 {Cy, Bob}");
    // Nothing in the script commits the second run of the procedure, so the end of the run has to
    // do it before the names are read.
    app.stop();
    EXPECT_THAT(
        database.rows("select coalesce(name, 'NULL') from people order by id"), ElementsAre("Ann", "Cy", "NULL"));
}

TEST_P(EmbeddedSql, ADescriptorCarriesInputsAndColumns)
{
    // The describe fills in the number of inputs, and the type and value of each must be set
    // before the open that uses them. The fetch then fills the output side, where the value is
    // read from the field that matches its type.
    EXPECT_EQ(outcome(R"(declare c dynamic cursor for sqlsa;
prepare sqlsa from "select id, name from people where name = ?";
describe sqlsa into sqlda;
counts[1] = sqlda.inputcount
sqlda.inputtype[1] = typestring!
sqlda.inputstring[1] = "Bob"
open dynamic c using descriptor sqlda;
fetch c using descriptor sqlda;
counts[2] = sqlda.outputcount
counts[3] = sqlda.outputlong[1]
if sqlda.outputtype[2] = typestring! then result = sqlda.outputstring[2])",
                  "string result\nlong counts[]"),
        "Bob");
    // One input, two columns, and Bob's id of 2.
    EXPECT_EQ(app.global_text("counts"), "{1, 2, 2}");
}

TEST_P(EmbeddedSql, BlobsRoundTrip)
{
    // A blob that was never filled is refused for updateblob, so the photo is not silently
    // emptied. Row 1 exists but its photo is null, and reading that gives the code 100.
    load(R"(blob nothing, copy
int id = 2
updateblob people set photo = :nothing where id = :id;
text = sqlca.errortext
updateblob people set photo = :picture where id = :id;
selectblob photo into :copy from people where id = :id;
result = copy = picture
selectblob photo into :copy from people where id = 1;
code = sqlca.dbmscode)",
        "boolean result\nblob picture\nstring text\nlong code");
    std::string bytes(70000, '\0');
    // As 7 shares no factor with 256, the bytes run through all 256 values, zero included, before
    // repeating.
    for (std::size_t index = 0; index < bytes.size(); ++index)
        bytes[index] = static_cast<char>(index * 7);
    OT_SET_LVALUE(app.context(), *app.global("picture"), OtValue::of_blob(bytes));
    EXPECT_EQ(app.outcome(), "true");
    EXPECT_EQ(app.global_text("text"), "Blob variable for UPDATEBLOB cannot be empty");
    EXPECT_EQ(app.global_text("code"), "100");
}

// A blob in a plain statement is stored and read whole, zero bytes and all; a text read into a blob stays text.
TEST_P(EmbeddedSql, BlobsInPlainStatementsAreStoredWhole)
{
    // The picture is written by a plain update and a plain insert, and read back by selectblob, a
    // plain select and a cursor, so each path is compared with the same original. The count then
    // uses it as a search value, which must match both rows.
    load(R"(blob copy, other, selected, fetched
update people set photo = :picture where id = :id;
codes[1] = sqlca.sqlcode
insert into people (id, name, photo) values (7, :accented, :picture);
codes[2] = sqlca.sqlcode
selectblob photo into :copy from people where id = :id;
selectblob photo into :other from people where id = 7;
select photo, name into :selected, :named from people where id = 7;
declare c cursor for select photo from people where id = :id;
open c;
fetch c into :fetched;
close c;
result = copy = picture and other = picture and selected = picture and fetched = picture
select count(*) into :matched from people where photo = :picture;
commit;)",
        "boolean result\nblob picture\nint id = 2\nlong codes[], matched\nstring accented\nblob named");
    app.global("accented")->set_text("Zo\xeb");
    std::string bytes(307205, '\0');
    bytes[0] = 'A';
    // Starting at 4 leaves three zero bytes after the first letter, and two of every three bytes
    // stay zero after that, so a text that ends at its first zero would keep only the "A".
    for (std::size_t index = 4; index < bytes.size(); index += 3)
        bytes[index] = static_cast<char>(index);
    OT_SET_LVALUE(app.context(), *app.global("picture"), OtValue::of_blob(bytes));
    EXPECT_EQ(app.outcome(), "true");
    EXPECT_EQ(app.global_text("codes"), "{0, 0}");
    EXPECT_EQ(app.global_text("matched"), "2");
    EXPECT_EQ(app.global("named")->text(), "Zo\xeb");
    // Asks the database itself for the stored length, so a cut made both in writing and in reading
    // cannot go unnoticed.
    EXPECT_THAT(database.rows("select length(photo) from people where id in (2, 7)"), ElementsAre("307205", "307205"));
}

// SQLite's integers have 64 bits, as PostgreSQL's bigint has.
TEST_P(EmbeddedSql, IntegersBeyond32BitsReadBackWhole)
{
    database.run(std::string("create table big (n ") + (on_postgres() ? "bigint" : "integer")
        + "); insert into big values (5000000001)");
    // The value is larger than 4294967295, the most that 32 bits hold. It is read as a column and
    // as the sum n + n, since SQLite gives an expression no declared type to go by. A small number
    // such as 7 must still be described as a long.
    EXPECT_EQ(outcome(R"(decimal stored, doubled
select n, n + n into :stored, :doubled from big;
result[1] = stored; result[2] = doubled
declare c dynamic cursor for sqlsa;
prepare sqlsa from "select n, n + n, 7 from big";
describe sqlsa into sqlda;
open dynamic c using descriptor sqlda;
fetch c using descriptor sqlda;
result[3] = sqlda.outputdecimal[1]; result[4] = sqlda.outputdecimal[2]; result[5] = sqlda.outputlong[3]
types[1] = sqlda.outputtype[1] = typedecimal!; types[2] = sqlda.outputtype[3] = typelong!
close c;)",
                  "decimal result[]\nboolean types[]"),
        "{5000000001, 10000000002, 5000000001, 10000000002, 7}");
    EXPECT_EQ(app.global_text("types"), "{true, true}");
}

TEST_P(EmbeddedSql, DisconnectReportsACommitThatFailed)
{
    // A deferred reference is checked at the commit and not at the insert.
    database.run("create table pets (owner integer references people (id) deferrable initially deferred)");
    // The insert of an owner that does not exist therefore reports 0, and the failure appears only
    // when disconnect commits.
    EXPECT_EQ(
        outcome("insert into pets values (77);\nresult[1] = sqlca.sqlcode\ndisconnect;\nresult[2] = sqlca.sqlcode",
            "long result[]"),
        "{0, -1}");
}

TEST_P(EmbeddedSql, AMissingObjectIsARuntimeError)
{
    // The variable was declared but no object was created for it, so the run ends in an error
    // instead of a status in sqlca.
    EXPECT_EQ(outcome("transaction none\ncommit using none;", "int result"), "R0002");
}

INSTANTIATE_TEST_SUITE_P(, EmbeddedSql, testing::ValuesIn(all_dbms), testing::PrintToStringParamName());

// On a DBMS that reads backslash escapes as well.
class HostVariables : public EmbeddedSql {};

TEST_P(HostVariables, EveryTextIsStoredAndFoundAsItIs)
{
    database.run("create table victim (id integer primary key, val varchar(200))");
    long id = 0;
    // Each text gets an application of its own, while all rows stay in one table. A text must
    // therefore find its own row and no other, which is why the count has to be 1 every time.
    for (const std::string& text : hostile_texts) {
        SCOPED_TRACE(testing::PrintToString(text));
        ScriptRun run{{.connect = [this] { return compile_session.get(); }}};
        run.load(R"(connect;
insert into victim (id, val) values (:id, :hostile);
select count(*) into :matched from victim where val = :hostile;
select val into :result from victim where id = :id;
disconnect;)",
            "string result, hostile\nlong matched, id = " + std::to_string(++id));
        // This run does not go through the fixture's load(), so the connection has to be filled in
        // here as well, before outcome() reaches the connect.
        const ObInstanceRef sqlca = run.global("sqlca")->instance_ref();
        OB_SET_PTR_FIELD(run.context(), sqlca, sys::transaction::DBMS, "ODBC");
        OB_SET_PTR_FIELD(run.context(), sqlca, sys::transaction::DBParm, database.dbparm());
        run.global("hostile")->set_text(text);
        EXPECT_EQ(run.outcome(), text);
        EXPECT_EQ(run.global_text("matched"), "1");
    }
    // The id was raised once for each text, so it equals the number of rows expected. The table is
    // still there and holds nothing more than was inserted.
    EXPECT_THAT(database.rows("select count(*) from victim"), ElementsAre(std::to_string(id)));
}

// A fixture derived from another does not inherit its instantiation, so each of these suites names
// its own databases.
INSTANTIATE_TEST_SUITE_P(, HostVariables, testing::ValuesIn(literal_dbms), testing::PrintToStringParamName());

class ServerSql : public EmbeddedSql {};

TEST_P(ServerSql, AProcedureGivesItsRows)
{
    database.run(
        "create function above (low integer) returns setof integer language sql as 'select id from people where id > low order by id'");
    // With low at 1 the function returns 2 and 3. The second execute is refused but leaves the
    // first result readable, and fetching past the end gives 100 each time. The close afterwards
    // succeeds and sets the status back to 0.
    EXPECT_EQ(outcome(R"(long low = 1, id
declare p procedure for above :low;
execute p;
execute p;
text = sqlca.errortext
fetch p into :result[1];
fetch p into :result[2];
fetch p into :id;
fetch p into :id;
result[3] = sqlca.sqlcode
close p;
result[4] = sqlca.sqlcode)",
                  "long result[]\nstring text"),
        "{2, 3, 100, 0}");
    EXPECT_EQ(app.global_text("text"), "Procedure has already been executed");
}

TEST_P(ServerSql, AStatementIsPositionedOnACursor)
{
    // Before the open there is no current row, so the delete fails and removes nothing. After two
    // fetches the update must reach the second row alone, and its empty error text leaves the
    // first message as the whole result.
    load(R"(long id
declare c cursor for select id from people;
delete from people where current of c;
result = sqlca.errortext
open c;
fetch c into :id;
fetch c into :id;
update people set name = 'Bea' where current of c;
result = result + sqlca.errortext
commit;)",
        "string result");
    // The driver must leave the cursor on the server, and read no row ahead.
    OB_SET_PTR_FIELD(app.context(), app.global("sqlca")->instance_ref(), sys::transaction::DBParm,
        "ConnectString='" + database.connect_string() + ";UseDeclareFetch=1;Fetch=1'");
    EXPECT_EQ(app.outcome(), "Cursor is not open");
    EXPECT_THAT(database.rows("select name from people order by id"), ElementsAre("Ann", "Bea", "NULL"));
}

// A money value reads as its number, whatever currency sign and separators the server writes it with.
TEST_P(ServerSql, AMoneyValueReadsAsItsNumber)
{
    database.run("create table prices (id integer, m money); insert into prices values (1, 1234.56);"
                 "insert into prices values (2, -7.05); insert into prices values (3, 0)");
    // Both a single select and a cursor are used, and the cursor reads the same column twice, once
    // as a decimal and once as a text. The zero keeps its two decimals.
    EXPECT_EQ(outcome(R"(decimal d
select m into :d from prices where id = 1;
result[1] = d; code = sqlca.sqlcode
select m into :d from prices where id = 2;
result[2] = d
declare c cursor for select m, m from prices order by id;
open c;
fetch c into :d, :text;
result[3] = d
fetch c into :d, :text;
result[4] = d
fetch c into :d, :text;
result[5] = d
close c;)",
                  "decimal result[]\nlong code\nstring text"),
        "{1234.56, -7.05, 1234.56, -7.05, 0.00}");
    EXPECT_EQ(app.global_text("code"), "0");
    EXPECT_EQ(app.global_text("text"), "$0.00") << "a text takes the value as the server writes it";
}

// A decimal read from a text that is no number, such as a numeric NaN, is an error and not a zero: the money
// and decimal columns share that reading.
TEST_P(ServerSql, ADecimalThatIsNoNumberIsAnError)
{
    database.run("create table odd (id integer, x numeric); insert into odd values (1, 'NaN');"
                 "insert into odd values (2, 5.25)");
    // The variable starts at 3, so that a value left alone by the error differs from a zero. The
    // failed fetch still moves the cursor past the first row, and the next one reads 5.25.
    EXPECT_EQ(outcome(R"(decimal d = 3
select x into :d from odd where id = 1;
code[1] = sqlca.sqlcode; text = sqlca.errortext; result[1] = d
declare c cursor for select x from odd order by id;
open c;
fetch c into :d;
code[2] = sqlca.sqlcode; result[2] = d
fetch c into :d;
code[3] = sqlca.sqlcode; result[3] = d
close c;
select x into :d from odd where id = 2;
code[4] = sqlca.sqlcode; result[4] = d)",
                  "decimal result[]\nlong code[]\nstring text"),
        "{3, 3, 5.25, 5.25}");
    EXPECT_EQ(app.global_text("code"), "{-1, -1, 0, 0}");
    EXPECT_EQ(app.global_text("text"), "The value 'NaN' cannot be read as a number.");
}

// These tests rely on a function returning rows, the money type and a numeric NaN, which SQLite
// does not offer.
INSTANTIATE_TEST_SUITE_P(, ServerSql, testing::Values(Dbms::PostgreSQL), testing::PrintToStringParamName());

} // namespace kv::test
