/*
 * Runs statements through the DBI layer against test databases and checks the values, result
 * codes, messages and row counts left in the session. A retrieve is prepared, described and
 * executed before its rows are fetched, and these steps share the session's state. Most tests run
 * on each DBMS, with on_postgres() choosing the expectation where the databases differ, while the
 * last ones need PostgreSQL. RowRecorder turns fetched values into text, so that rows handed to a
 * receiver, in turn or read ahead, can be compared with the cells of a row-by-row fetch.
 */
#include "database_fixture.h"
#include "dbi/catalog.h"
#include "dbi/literals.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fmt/core.h>
#include <limits>
#include <optional>
#include <stdexcept>
#include <thread>

namespace kv::test {
namespace {

class Statements : public OnEachDbms {
protected:
    // Opens the select as a retrieve does, and fetches its first row.
    DbiColumnList& fetch_first(std::string_view select)
    {
        DBI_PREPARE(*session, select, DbiPrepareMode::Open);
        DBI_DESCRIBE(*session, DbiPrepareMode::Open);
        // DBI_EXECUTE returns true on failure, as DBI_STEP and DBI_RUNTIMEEXECUTE do, hence the
        // EXPECT_FALSE around a call that should succeed.
        EXPECT_FALSE(DBI_EXECUTE(*session, true)) << session->errtext;
        DBI_FETCHNEXT(*session);
        EXPECT_EQ(session->result, DBI_RESULT_OK) << session->errtext;
        // This is a reference to the session's own list, not a copy: a later DBI_FETCHNEXT changes
        // the values that a test sees through it.
        return session->describe_list;
    }

    void make_numbers()
    {
        database.run(
            "create table n (i integer primary key, s varchar(9)); insert into n values (1, 'a'), (2, 'b'), (3, 'c')");
    }

    // Makes the first column arrive as the given type instead of the one the database reports. The
    // select must have been executed already, and the type has to be set between
    // DBI_GETSELECTINFO, which fills in the buffers, and DBI_BINDSELECTBUFFER, which binds them. A
    // cursor without columns makes at(0) throw.
    static void bind_as(DbiSession& cursor, DbiType type)
    {
        DBI_GETSELECTINFO(cursor, DBI_GETSELECTITEMS(cursor));
        cursor.select_buffers.at(0).type = type;
        DBI_BINDSELECTBUFFER(cursor);
    }
};
RUN_ON_EACH_DBMS(Statements);

TEST_P(Statements, EveryTypeAndNullRoundTrips)
{
    database.run(
        "create table t (v varchar(8), i integer, s smallint, b bigint, f double precision, m decimal(8,3), n numeric(12,2),"
        " d date, h time, w timestamp, x text)");
    // Eight single-byte characters, just filling varchar(8). The quote and the backslash test the
    // quoting of the literal, "?" and "{" would mean a parameter and an escape to ODBC if they
    // were read outside a string, and the bytes from 0x80 up test the conversion of characters.
    const std::string text = "\xe9'\x80\\?{\xff\xe0";
    const ShrDateTime when = SHR_DATETIME_MAKE(1994, 2, 28, 23, 5, 7, 123456);
    // The literal of a negative integer stands right behind a minus here. Pasted in bare,
    // 0--2147483647 would begin an SQL comment; properly written it gives 2147483647. The bigint
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so a detour through floating point
    // would show as a changed last digit.
    const std::string insert =
        fmt::format("insert into t values ({}, 0-{}, -32768, 9007199254740993, {}, {}, 1.25, {}, {}, {}, {})",
            dbi_string_literal(text), dbi_integer_literal(-2147483647), dbi_double_literal(-1.5e-7),
            dbi_decimal_literal(*DEC_FROM_STRING("12345.678")), dbi_date_literal(*session, when, DBI_TYPEDATE),
            dbi_date_literal(*session, when, DBI_TYPETIME), dbi_date_literal(*session, when, DBI_TYPEDATETIME),
            dbi_string_literal(std::string(20000, '\xe9')));
    ASSERT_FALSE(DBI_STEP(*session, insert)) << session->errtext;
    EXPECT_EQ(DBI_ROWS(*session), 1);
    database.run("insert into t (v) values (null)");

    // The coalesce turns the null of the second row into 0, so the descending order puts
    // 2147483647 first on either database, wherever it would sort nulls.
    const DbiColumnList& row = fetch_first("select * from t order by coalesce(i, 0) desc");
    ASSERT_THAT(each(row, &DbiColumnBlock::type),
        ElementsAre(DBI_TYPEVCHAR, DBI_TYPEINT, DBI_TYPESINT, DBI_TYPEDECIMAL, DBI_TYPEFLOAT, DBI_TYPEDECIMAL,
            DBI_TYPEDECIMAL, DBI_TYPEDATE, DBI_TYPETIME, DBI_TYPEDATETIME, DBI_TYPESTRINGLONG));
    EXPECT_EQ(row[0].value.text, text);
    EXPECT_EQ(row[0].length, 9);
    EXPECT_EQ(row[1].value.integer, 2147483647);
    EXPECT_EQ(row[2].value.integer, -32768);
    EXPECT_EQ(DEC_TO_STRING(row[3].value.decimal), "9007199254740993");
    EXPECT_EQ(row[4].value.number, -1.5e-7);
    EXPECT_EQ(DEC_TO_STRING(row[5].value.decimal), "12345.678");
    EXPECT_EQ(row[5].scale, 3);
    EXPECT_EQ(row[6].scale, 2);
    EXPECT_EQ(row[7].value.when, SHR_DATETIME_MAKE(1994, 2, 28));
    // A time without a date is given the day 1900-1-1, and the column keeps no microseconds of the
    // value written.
    EXPECT_EQ(row[8].value.when, SHR_DATETIME_MAKE(1900, 1, 1, 23, 5, 7));
    EXPECT_EQ(row[9].value.when, when);
    EXPECT_EQ(row[10].value.text, std::string(20000, '\xe9'));

    // The same row reference now shows the second row, where v was given as null and the other
    // columns were left out.
    DBI_FETCHNEXT(*session);
    for (const DbiColumnBlock& column : row)
        EXPECT_TRUE(column.value.is_null) << column.name;
    DBI_FETCHNEXT(*session);
    // The end of the rows is reported twice: as DBI_RESULT_NO_ROW in result and as 100 in sqlcode.
    EXPECT_EQ(session->result, DBI_RESULT_NO_ROW);
    EXPECT_EQ(session->sqlcode, 100);
    EXPECT_THAT(database.rows("select length(v) from t where v is not null"), ElementsAre("8"))
        << "the database holds characters, not bytes";
}

TEST_P(Statements, FixedTextsFloatsTruthsAndBytesRoundTrip)
{
    database.run(
        fmt::format("create table t (c char(4), r real, k boolean, y {}); insert into t values ('ab', -0.5, {}, {})",
            on_postgres() ? "bytea" : "blob", on_postgres() ? "true" : "1", on_postgres() ? R"('\x00ff')" : "X'00FF'"));
    const DbiColumnList& row = fetch_first("select * from t");
    ASSERT_EQ(row.size(), 4U);
    EXPECT_EQ(row[0].value.text, on_postgres() ? "ab  " : "ab") << "a char column keeps its padding where it has one";
    EXPECT_EQ(row[1].value.number, -0.5);
    // A truth may arrive as a bit, held in integer, or as a text; both are brought to the text "1"
    // before they are compared.
    EXPECT_EQ(row[2].type == DBI_TYPEBIT ? std::to_string(row[2].value.integer) : row[2].value.text, "1");
    EXPECT_EQ(row[3].type, DBI_TYPEBLOB);
    // The length is given because the value begins with a zero byte, at which a plain C string
    // would end.
    EXPECT_EQ(row[3].value.text, std::string("\0\xff", 2));
}

// SQLite keeps what a numeric column is given, texts included, and its driver hands every value over as text.
TEST_P(Statements, AFloatColumnReadsEachValueAsTheCLibraryReadsItsText)
{
    if (on_postgres())
        GTEST_SKIP() << "only SQLite stores texts in a numeric column";
    struct Case {
        std::string_view stored;
        // Empty where no number can be read from the text, in which case the fetched value must be
        // null rather than 0.
        std::optional<double> read;
    };
    constexpr double infinity = std::numeric_limits<double>::infinity();
    // The digits stand behind 300 blanks, so a read that looked just at the beginning of the text
    // would find no number at all.
    const std::string padded = "'" + std::string(300, ' ') + "42'";
    // The longest leading part that forms a number counts and the rest is ignored: '  -3.25e2x'
    // gives -325. Hexadecimal forms are read too, +0x1p3 being 1 * 2^3 = 8. Numbers too large
    // become infinity and those too small become 0. The integer 9007199254740993 loses its last
    // digit because the column stores it as a double, whose text is rounded to fifteen digits.
    const Case cases[] = {
        {"3.5", 3.5}, {"-17", -17}, {"9007199254740993", 9.00719925474099e15},
        {"0.1 + 0.2", 0.3}, // the text of a stored double has fifteen digits
        {"1e400", infinity}, {"-1e400", -infinity}, {"'12abc'", 12}, {"'  -3.25e2x'", -325}, {"' +0x1p3'", 8},
        {"'0x10'", 16}, {"'1e-400'", 0}, {"'abc'", std::nullopt}, {"'+-5'", std::nullopt}, {"'--5'", std::nullopt},
        {"''", std::nullopt}, {padded, 42}, // longer than the column's buffer
    };
    database.run("create table f (k integer, v double precision)");
    for (std::size_t k = 0; k < std::size(cases); ++k)
        database.run(fmt::format("insert into f values ({}, {})", k, cases[k].stored));
    // Kept out of the table of cases because a NaN is unequal to itself, so EXPECT_EQ would fail
    // on it. Key 99 sorts it behind the others.
    database.run("insert into f values (99, 'nan')");

    DbiColumnList& row = fetch_first("select v from f order by k");
    ASSERT_EQ(row.at(0).type, DBI_TYPEFLOAT);
    for (const Case& expected : cases) {
        ASSERT_EQ(session->result, DBI_RESULT_OK) << session->errtext;
        const DbiValue& value = row[0].value;
        EXPECT_EQ(value.is_null, !expected.read) << expected.stored;
        if (expected.read)
            EXPECT_EQ(value.number, *expected.read) << expected.stored;
        // Moves on at the end of the pass, since fetch_first has already read the first row. After
        // the last case the row therefore holds the 'nan' entry checked below.
        DBI_FETCHNEXT(*session);
    }
    EXPECT_TRUE(std::isnan(row[0].value.number));
}

// Where the driver fetches blocks of rows, each row is still its own, and a text longer than its buffer is read
// again from the middle of a block.
TEST_P(Statements, EachRowOfAManyRowSelectKeepsItsOwnValues)
{
    constexpr int rows = 600;
    // Length and letter both depend on the row number, so a text taken from the wrong row is
    // noticed: row 302 has 20302 times 'q' and row 303 has 20303 times 'r'.
    const auto long_text = [](int number) { return std::string(20000 + number, 'a' + number % 26); };
    const auto text_of = [&](int number) {
        // Two neighbouring rows are long, so the second long text must be read right after the
        // first without disturbing the place in the block.
        return number == 302 || number == 303 ? long_text(number) : "r" + std::to_string(number);
    };
    std::string insert = "insert into b values ";
    for (int number = 1; number <= rows; ++number) {
        const std::string real = number % 7 == 0 ? "null" : std::to_string(number) + ".5";
        insert += fmt::format("{}({}, {}, '{}')", number == 1 ? "" : ", ", number, real, text_of(number));
    }
    database.run("create table b (i integer, f double precision, t text)");
    database.run(insert);

    DbiColumnList& row = fetch_first("select i, f, t from b order by i");
    // The fetch at the end of pass 600 is the one that finds no further row, which the check after
    // the loop relies on.
    for (int number = 1; number <= rows; ++number) {
        ASSERT_EQ(session->result, DBI_RESULT_OK) << number << ' ' << session->errtext;
        ASSERT_EQ(row[0].value.integer, number);
        ASSERT_EQ(row[1].value.is_null, number % 7 == 0) << number;
        if (number % 7 != 0)
            ASSERT_EQ(row[1].value.number, number + 0.5);
        ASSERT_EQ(row[2].value.text, text_of(number)) << number;
        DBI_FETCHNEXT(*session);
    }
    EXPECT_EQ(session->result, DBI_RESULT_NO_ROW);
}

// Writes down each value that a fetch gives, as its kind and its text, so that two ways of fetching compare.
class RowRecorder final : public DbiRowReceiver {
public:
    // EveryRow is the promise that take_row will not refuse a row, which permits rows to be
    // fetched ahead of the receiver. AsAsked makes no such promise, so a row may be fetched only
    // when it is wanted.
    enum class Taking : std::uint8_t { AsAsked, EveryRow };

    // The row that uses up wanted is still recorded before the refusal. With wanted 2, the first
    // take_row returns true and the second returns false, leaving two rows. The default is so
    // large that the recorder in practice never refuses, and every_row depends on that to keep its
    // promise.
    explicit RowRecorder(int wanted = std::numeric_limits<int>::max(), Taking taking = Taking::AsAsked)
        : wanted_(wanted)
        , taking_(taking)
    {
    }
    static RowRecorder every_row() { return RowRecorder(std::numeric_limits<int>::max(), Taking::EveryRow); }

    std::vector<std::vector<std::string>> rows;
    int throws_at = 0; // the row, from 1, whose taking throws; 0 for none
    int exits_at = 0;  // the row whose taking ends the program

    bool takes_every_row() const override { return taking_ == Taking::EveryRow; }

    bool take_row(std::span<const DbiFetchedValue> values) override
    {
        using Kind = DbiFetchedValue::Kind;
        // Both checks come before anything is recorded, so a throw at row 2000 leaves exactly 1999
        // rows behind.
        if (taken + 1 == throws_at)
            throw std::runtime_error("the receiver is out of memory");
        // std::exit runs exit handlers and destroys static objects, but does not unwind the stack:
        // the fetch that called this method never gets control back.
        if (taken + 1 == exits_at)
            std::exit(7);
        // The values are written out as strings at once, because a text is a view and a decimal a
        // pointer into storage that belongs to the fetch and may be used again for the next row.
        std::vector<std::string>& row = rows.emplace_back();
        for (const DbiFetchedValue& value : values) {
            switch (value.kind) {
            case Kind::Null:
                row.emplace_back("null");
                break;
            case Kind::Number:
                row.push_back(fmt::format("number {}", value.number));
                break;
            case Kind::Integer:
                row.push_back(fmt::format("integer {}", value.integer));
                break;
            case Kind::Decimal:
                row.push_back("decimal " + DEC_TO_STRING(*value.decimal));
                break;
            case Kind::When:
                row.push_back(recorded(value.when));
                break;
            case Kind::Text:
                row.push_back("text " + std::string(value.text));
                break;
            }
        }
        ++taken;
        return --wanted_ > 0;
    }
    int taken = 0;

    // Parts are written without leading zeros and with the microseconds as a plain count, so
    // midnight on 3 February 1994 becomes "when 1994-2-3 0:0:0.0". Both recorders of values share
    // this form, which makes their rows comparable.
    static std::string recorded(const ShrDateTime& when)
    {
        return fmt::format("when {}-{}-{} {}:{}:{}.{}", when.year(), when.month(), when.day, when.hour, when.minute,
            when.second, when.microsecond);
    }

    // What the cells of describe_list hold, as the same texts: each type fills one member.
    static std::vector<std::string> recorded(const DbiColumnList& columns)
    {
        std::vector<std::string> row;
        for (const DbiColumnBlock& column : columns) {
            const DbiValue& value = column.value;
            // Null is tested before the type because the other members mean nothing then. The
            // branch for dates tests a range, so it relies on the type numbers from DBI_TYPEDATE
            // to DBI_TYPEDATETIME belonging to dates and times alone.
            if (value.is_null)
                row.emplace_back("null");
            else if (column.type == DBI_TYPEFLOAT || column.type == DBI_FLOAT4)
                row.push_back(fmt::format("number {}", value.number));
            else if (column.type == DBI_TYPEDECIMAL || column.type == DBI_TYPEMONEY)
                row.push_back("decimal " + DEC_TO_STRING(value.decimal));
            else if (column.type >= DBI_TYPEDATE && column.type <= DBI_TYPEDATETIME)
                row.push_back(recorded(value.when));
            else if (column.type == DBI_TYPEINT || column.type == DBI_TYPESINT || column.type == DBI_LONG)
                row.push_back(fmt::format("integer {}", value.integer));
            else
                row.push_back("text " + value.text);
        }
        return row;
    }

private:
    int wanted_;
    Taking taking_;
};

// A retrieve takes its rows straight from the driver's buffers; they must be the very values that a row-by-row fetch
// puts into the cells, texts longer than any buffer, characters outside ASCII and nulls included.
TEST_P(Statements, RowsFetchedIntoAReceiverAreThoseOfTheCells)
{
    database.run("create table t (k integer, v varchar(8), f double precision, m decimal(8,3), d date, w timestamp,"
                 " x text)");
    const std::string long_text(20000, '\xe9');
    // Row 1 fills each column, with a long text and characters outside ASCII. The next two inserts
    // add a row with nothing but its key and one with short plain texts and a whole number in the
    // float column.
    database.run(fmt::format("insert into t values (1, {}, -1.5, 12345.678, {}, {}, {})",
        dbi_string_literal("\xe9t\xe9"), dbi_date_literal(*session, SHR_DATETIME_MAKE(1994, 2, 3), DBI_TYPEDATE),
        dbi_date_literal(*session, SHR_DATETIME_MAKE(2001, 2, 3, 4, 5, 6, 7), DBI_TYPEDATETIME),
        dbi_string_literal(long_text)));
    database.run("insert into t (k) values (2)");
    database.run("insert into t (k, v, f, x) values (3, 'plain', 7, 'a text of more than fourteen')");
    const std::string select = "select k, v, f, m, d, w, x from t order by k";

    std::vector<std::vector<std::string>> cells;
    // fetch_first already reads row 1, so the loop records the current row before it fetches the
    // next one.
    for (fetch_first(select); session->result == DBI_RESULT_OK; DBI_FETCHNEXT(*session))
        cells.push_back(RowRecorder::recorded(session->describe_list));
    ASSERT_EQ(session->result, DBI_RESULT_NO_ROW) << session->errtext;
    ASSERT_EQ(cells.size(), 3U);
    EXPECT_EQ(cells[0][6], "text " + long_text);

    // Opens the same select afresh, which starts again at the first row; the loop above has used
    // up the earlier result.
    DBI_PREPARE(*session, select, DbiPrepareMode::Open);
    DBI_DESCRIBE(*session, DbiPrepareMode::Open);
    ASSERT_FALSE(DBI_EXECUTE(*session, true)) << session->errtext;
    RowRecorder first_two(2);
    // The receiver ends this call before the limit of 10 does. The result stays DBI_RESULT_OK
    // because the end of the rows has not been met, and the next call must go on with row 3.
    EXPECT_EQ(DBI_FETCHINTO(*session, first_two, 10), 2) << "the receiver wanted no more";
    EXPECT_EQ(session->result, DBI_RESULT_OK);
    RowRecorder rest;
    EXPECT_EQ(DBI_FETCHINTO(*session, rest, 10), 1);
    EXPECT_EQ(session->result, DBI_RESULT_NO_ROW);
    EXPECT_EQ(session->sqlcode, 100);
    // Joined, the two parts must equal the cells, which shows that no row was lost or given twice
    // between the calls.
    first_two.rows.insert(first_two.rows.end(), rest.rows.begin(), rest.rows.end());
    EXPECT_EQ(first_two.rows, cells);

    DBI_PREPARE(*session, select, DbiPrepareMode::Open);
    DBI_DESCRIBE(*session, DbiPrepareMode::Open);
    ASSERT_FALSE(DBI_EXECUTE(*session, true)) << session->errtext;
    // Here the limit of the call ends the fetch, not the receiver, which would have taken the
    // third row as well.
    RowRecorder counted;
    EXPECT_EQ(DBI_FETCHINTO(*session, counted, 2), 2) << "no more than the rows asked for";
    EXPECT_EQ(session->result, DBI_RESULT_OK);
}

// Enough rows that a receiver taking every row has most of them fetched ahead of the ones it is given.
class ManyRows : public Statements {
protected:
    static constexpr int row_count = 5000;
    static constexpr std::string_view select = "select k, v, f, m, d, w, x from r order by k";

    void SetUp() override
    {
        // Rows 3, 703, 1403 and so on up to 4903 get a text of over 20000 characters, so long
        // texts turn up again and again among the short ones.
        const auto text_of = [](int number) {
            return number % 700 == 3 ? std::string(20000 + number, 'a' + number % 26) : "t" + std::to_string(number);
        };
        std::string insert = "insert into r values ";
        for (int number = 1; number <= row_count; ++number) {
            // Adding 1 to the remainders gives months 1 to 12 and days 1 to 28, which form a valid
            // date in any combination.
            const ShrDateTime date = SHR_DATETIME_MAKE(1994, 1 + number % 12, 1 + number % 28);
            const ShrDateTime when = SHR_DATETIME_MAKE(2001, 2, 3, number % 24, number % 60, 7, number * 13 % 1000000);
            // The nulls follow different primes, so columns are null alone and together: row 5
            // lacks v, row 35 lacks v and f, and row 1 lacks nothing. The decimals run from
            // -89963.001 in row 1 to 95000.000 in row 5000 and change sign between rows 2432 and
            // 2433.
            insert += fmt::format("{}({}, {}, {}, {}, {}, {}, {})", number == 1 ? "" : ", ", number,
                number % 5 == 0 ? "null" : dbi_string_literal("\xe9" + std::to_string(number)),
                number % 7 == 0 ? "null" : std::to_string(number) + ".25",
                number % 13 == 0 ? "null" : fmt::format("{}.{:03}", number * 37 - 90000, number % 1000),
                number % 11 == 0 ? "null" : dbi_date_literal(*session, date, DBI_TYPEDATE),
                number % 17 == 0 ? "null" : dbi_date_literal(*session, when, DBI_TYPEDATETIME),
                dbi_string_literal(text_of(number)));
        }
        database.run("create table r (k integer, v varchar(12), f double precision, m decimal(12,3), d date,"
                     " w timestamp, x text)");
        database.run(insert);
    }

    // What a row-by-row fetch of the select puts into the cells, up to the row whose fetch fails.
    std::vector<std::vector<std::string>> cells_of(std::string_view sql)
    {
        std::vector<std::vector<std::string>> cells;
        for (fetch_first(sql); session->result == DBI_RESULT_OK; DBI_FETCHNEXT(*session))
            cells.push_back(RowRecorder::recorded(session->describe_list));
        return cells;
    }

    // A failed ASSERT leaves just this helper, not the test that called it, and it requires a
    // function returning void.
    void open(std::string_view sql)
    {
        DBI_PREPARE(*session, sql, DbiPrepareMode::Open);
        DBI_DESCRIBE(*session, DbiPrepareMode::Open);
        ASSERT_FALSE(DBI_EXECUTE(*session, true)) << session->errtext;
    }
};
RUN_ON_EACH_DBMS(ManyRows);

TEST_P(ManyRows, RowsReadAheadAreThoseOfTheCellsInTheirOrder)
{
    const std::vector<std::vector<std::string>> cells = cells_of(select);
    ASSERT_EQ(session->result, DBI_RESULT_NO_ROW) << session->errtext;
    ASSERT_EQ(cells.size(), std::size_t{row_count});
    // Row 1 has no nulls, so its kinds show that each column is compared as its own type and not
    // merely as equal text.
    ASSERT_THAT(cells[0],
        ElementsAre(StartsWith("integer"), StartsWith("text"), StartsWith("number"), StartsWith("decimal"),
            StartsWith("when"), StartsWith("when"), StartsWith("text")));

    open(select);
    RowRecorder first = RowRecorder::every_row();
    // Stops in the middle of the rows. Whatever was read ahead beyond row 2500 has to be kept for
    // the next call, or the second recorder would not begin with row 2501.
    EXPECT_EQ(DBI_FETCHINTO(*session, first, 2500), 2500) << session->errtext;
    EXPECT_EQ(session->result, DBI_RESULT_OK) << "no more than the rows asked for";
    RowRecorder rest = RowRecorder::every_row();
    EXPECT_EQ(DBI_FETCHINTO(*session, rest, row_count), row_count - 2500) << session->errtext;
    EXPECT_EQ(session->result, DBI_RESULT_NO_ROW);
    EXPECT_EQ(session->sqlcode, 100);
    first.rows.insert(first.rows.end(), rest.rows.begin(), rest.rows.end());
    ASSERT_EQ(first.rows.size(), cells.size());
    // Compared row by row so that a failure names one row instead of printing both lists of 5000.
    for (std::size_t row = 0; row < cells.size(); ++row)
        ASSERT_EQ(first.rows[row], cells[row]) << "row " << row + 1;
}

// A receiver that may refuse a row has every row fetched only when it asks for it, so none is lost.
TEST_P(ManyRows, AReceiverThatRefusesGetsTheRowAfterItsLastOneNext)
{
    open(select);
    // The receiver refuses after row 3000, well before the limit of 5000 rows. Since it does not
    // claim to take every row, the plain fetch that follows must deliver row 3001.
    RowRecorder refusing(3000);
    EXPECT_EQ(DBI_FETCHINTO(*session, refusing, row_count), 3000);
    EXPECT_EQ(session->result, DBI_RESULT_OK);
    DBI_FETCHNEXT(*session);
    ASSERT_EQ(session->result, DBI_RESULT_OK) << session->errtext;
    EXPECT_EQ(session->describe_list.at(0).value.integer, 3001);
}

// A row that the database fails to give ends the retrieve there, with the rows before it taken and the failure
// reported as a row-by-row fetch reports it.
TEST_P(ManyRows, AFailingRowStopsTheRowsReadAheadWhereItStopsTheCells)
{
    if (on_postgres())
        GTEST_SKIP() << "the PostgreSQL driver reads the whole result when it executes the select";
    // Unsorted, so that each row is made as it is fetched: in the order of insertion.
    const std::string failing = "select k, abs(case when k = 3500 then -9223372036854775807 - 1 else k end) from r";
    // The smallest 64-bit integer has no positive counterpart, so abs fails when row 3500 is made
    // and the cells end at row 3499. The select writes that integer as a subtraction because
    // 9223372036854775808 by itself does not fit.
    const std::vector<std::vector<std::string>> cells = cells_of(failing);
    ASSERT_EQ(cells.size(), 3499U) << session->errtext;
    // Copied now because running the select again changes both fields in the session. The reading
    // ahead must later leave the same message and result behind.
    const std::string errtext = session->errtext;
    const std::int32_t result = session->result;
    ASSERT_NE(result, DBI_RESULT_OK);

    open(failing);
    RowRecorder recorder = RowRecorder::every_row();
    DBI_FETCHINTO(*session, recorder, row_count);
    EXPECT_EQ(session->result, result);
    EXPECT_EQ(session->errtext, errtext);
    EXPECT_EQ(session->sqlcode, DBI_SQLCODE_ERROR);
    EXPECT_EQ(recorder.rows, cells);
}

// A receiver that throws stops the reading: the failure reaches the caller, and the session serves the next request.
TEST_P(ManyRows, AReceiverThatThrowsStopsTheReadingAhead)
{
    open(select);
    RowRecorder recorder = RowRecorder::every_row();
    recorder.throws_at = 2000;
    EXPECT_THROW(DBI_FETCHINTO(*session, recorder, row_count), std::runtime_error);
    EXPECT_EQ(recorder.rows.size(), 1999U);
    EXPECT_THAT(database.rows("select count(*) from r where k > 4990"), ElementsAre("10"));
}

// Every kind of column comes the same read ahead as fetched in turn: times, small and big integers, padded characters,
// reals, truths, bytes and long decimals, with nulls among them.
TEST_P(Statements, EveryKindOfColumnReadAheadIsAsFetchedInTurn)
{
    constexpr int row_count = 1500;
    const bool postgres = on_postgres();
    database.run(fmt::format(
        "create table k (i integer, h time, s smallint, b bigint, c char(6), r real, t boolean, y {}, n numeric(20,6))",
        postgres ? "bytea" : "blob"));
    std::string insert = "insert into k values ";
    for (int i = 1; i <= row_count; ++i) {
        // Gives null in rows whose number is a multiple of every. The smallest divisor used is 3,
        // so rows 1 and 2 have a value in each column.
        const auto or_null = [&](int every, const std::string& value) { return i % every == 0 ? "null" : value; };
        const ShrDateTime time = SHR_DATETIME_MAKE(1900, 1, 1, i % 24, i % 60, i % 59);
        // The bigints lie above 2^53 and are expected back as decimals. The bytes begin with zero
        // and end with 0xff around the row number modulo 256. The largest product, 1500 * 1000003
        // = 1500004500, still fits an int.
        insert += fmt::format("{}({}, {}, {}, {}, {}, {}, {}, {}, {})", i == 1 ? "" : ", ", i,
            or_null(3, dbi_date_literal(*session, time, DBI_TYPETIME)), or_null(4, std::to_string(i % 2 ? -i : i)),
            or_null(5, std::to_string(9007199254740993 + i)), or_null(6, fmt::format("'c{}'", i % 100)),
            or_null(7, fmt::format("{}.5", i)), or_null(8, i % 2 != 0 ? "true" : "false"),
            or_null(9, postgres ? fmt::format("'\\x00{:02x}ff'", i % 256) : fmt::format("X'00{:02X}FF'", i % 256)),
            or_null(10, fmt::format("{}.{:06}", i * 1000003, i)));
    }
    database.run(insert);
    // Opens the select anew for each recorder, so both runs start at row 1. Asking for one row
    // more than there are makes the fetch meet the end of the rows, which is why DBI_RESULT_NO_ROW
    // is expected.
    const auto fetched = [&](RowRecorder recorder) {
        DBI_PREPARE(*session, "select i, h, s, b, c, r, t, y, n from k order by i", DbiPrepareMode::Open);
        DBI_DESCRIBE(*session, DbiPrepareMode::Open);
        EXPECT_FALSE(DBI_EXECUTE(*session, true)) << session->errtext;
        EXPECT_EQ(DBI_FETCHINTO(*session, recorder, row_count + 1), row_count) << session->errtext;
        EXPECT_EQ(session->result, DBI_RESULT_NO_ROW);
        return recorder.rows;
    };
    const std::vector<std::vector<std::string>> in_turn = fetched(RowRecorder());
    ASSERT_EQ(in_turn.size(), std::size_t{row_count});
    // The databases differ in two columns: PostgreSQL pads the char(6) value with four blanks and
    // hands a truth over as text, while SQLite gives "c1" and an integer.
    EXPECT_THAT(in_turn[0],
        ElementsAre("integer 1", "when 1900-1-1 1:1:1.0", "integer -1", "decimal 9007199254740994",
            postgres ? "text c1    " : "text c1", "number 1.5", postgres ? "text 1" : "integer 1",
            "text " + std::string("\0\x01\xff", 3), "decimal 1000003.000001"));
    // Row 3 is the first with a null, in the time column. Its smallint is negative because odd
    // rows are negated.
    EXPECT_THAT(in_turn[2],
        ElementsAre(
            "integer 3", "null", "integer -3", testing::_, testing::_, testing::_, testing::_, testing::_, testing::_));
    EXPECT_EQ(fetched(RowRecorder::every_row()), in_turn);
}

// A program may end while rows are still being read ahead for it, more than the reading holds at once; it ends as
// it would otherwise, neither held up nor failing.
TEST_P(ManyRows, AProgramThatEndsWhileRowsAreReadAheadEndsAsAsked)
{
    if (on_postgres())
        GTEST_SKIP() << "the ended program would share this one's connection to the server";
    // The join without a condition pairs 5000 rows with 5000, which makes 25 million. The reading
    // is therefore far from done when the program ends at row 2000.
    open("select a.k, a.x, b.v from r a, r b");
    RowRecorder recorder = RowRecorder::every_row();
    recorder.exits_at = 2000;
    // EXPECT_EXIT runs the fetch in a child process and expects the code 7 that take_row passes to
    // std::exit. The child ends there, while this process goes on with its own session.
    EXPECT_EXIT(
        DBI_FETCHINTO(*session, recorder, std::numeric_limits<std::int32_t>::max()), testing::ExitedWithCode(7), "");
}

// A program that ends from inside a receiver has its reading stopped before its static objects go, one of which may
// end the very session being read: by then no thread of the retrieve is left.
TEST_P(ManyRows, AProgramThatEndsWhileRowsAreReadAheadStopsTheReadingBeforeItsObjectsGo)
{
    if (on_postgres())
        GTEST_SKIP() << "the ended program would share this one's connection to the server";
    open("select a.k, a.x, b.v from r a, r b");
    // An exit handler is a plain function without arguments, so the lambda registered below cannot
    // capture anything. It reaches the session and the count of threads through these static
    // variables.
    static DbiSessionPtr* ending = nullptr;
    static std::ptrdiff_t threads_before = 0;
    ending = &session;
    RowRecorder recorder = RowRecorder::every_row();
    recorder.exits_at = 1001; // the first row read ahead
    // Linux keeps one entry per running thread in this directory, so counting the entries also
    // finds threads that this code holds no handle to.
    static constexpr auto threads = [] {
        return std::distance(
            std::filesystem::directory_iterator("/proc/self/task"), std::filesystem::directory_iterator());
    };
    // Runs while the program exits. A thread still left over ends the process at once with code 8,
    // which fails the test; otherwise the handler destroys the session, as a static owner would.
    const auto ends_the_session = [] {
        if (threads() != threads_before)
            std::_Exit(8);
        ending->reset();
    };
    // The order inside matters. The count is taken after one thread has come and gone, and the
    // handler is registered before the fetch. Exit handlers run in reverse order, so those that
    // the fetch registers get their turn before ends_the_session looks at the threads.
    EXPECT_EXIT(
        {
            // A thread that the process keeps for itself, as a sanitizer does, is started with the first of ours.
            std::thread([] {}).join();
            threads_before = threads();
            std::atexit(ends_the_session);
            DBI_FETCHINTO(*session, recorder, std::numeric_limits<std::int32_t>::max());
        },
        testing::ExitedWithCode(7), "");
}

// A text longer than its buffer is read apart; a receiver still reads it, and the next column's, after the row's
// last column.
TEST_P(Statements, LongPlainTextsFetchedIntoAReceiverStayWholeUntilTheRowIsTaken)
{
    database.run("create table l (a text, b text)");
    // The second text is longer than the first, so reusing one buffer for both would overwrite the
    // first text before take_row sees it.
    const std::string first(20000, 'a'), second(30000, 'b');
    database.run(fmt::format("insert into l values ({}, {})", dbi_string_literal(first), dbi_string_literal(second)));
    DBI_PREPARE(*session, "select a, b from l", DbiPrepareMode::Open);
    DBI_DESCRIBE(*session, DbiPrepareMode::Open);
    ASSERT_FALSE(DBI_EXECUTE(*session, true)) << session->errtext;
    RowRecorder recorder;
    ASSERT_EQ(DBI_FETCHINTO(*session, recorder, 10), 1) << session->errtext;
    ASSERT_EQ(recorder.rows.size(), 1U);
    ASSERT_EQ(recorder.rows[0].size(), 2U);
    // Compared inside EXPECT_TRUE so that a failure prints 40 characters rather than two texts of
    // 20000.
    EXPECT_TRUE(recorder.rows[0][0] == "text " + first) << recorder.rows[0][0].substr(0, 40);
    EXPECT_TRUE(recorder.rows[0][1] == "text " + second) << recorder.rows[0][1].substr(0, 40);
}

// A text read as a date: the common form, one with a month that does not exist, and forms that take the longer way.
TEST_P(Statements, ATextReadAsADateKeepsItsDateAlone)
{
    // A time behind the date is dropped, and a month or day of one digit is accepted. A text that
    // is no valid date, for its month 13 or its letter x, gives an empty ShrDateTime instead of an
    // error.
    const struct {
        std::string_view text;
        ShrDateTime date;
    } cases[] = {
        {"1994-02-03", SHR_DATETIME_MAKE(1994, 2, 3)},
        {"1994-13-03", ShrDateTime{}},
        {"1994-2-3", SHR_DATETIME_MAKE(1994, 2, 3)},
        {"2001-02-03 04:05:06", SHR_DATETIME_MAKE(2001, 2, 3)},
        {"20x1-02-03", ShrDateTime{}},
    };
    for (const auto& [text, date] : cases) {
        DBI_RUNTIMEEXECUTE(*session, fmt::format("select '{}'", text));
        bind_as(*session, DBI_TYPEDATE);
        DBI_RUNTIMEFETCHNEXT(*session);
        EXPECT_EQ(session->select_buffers[0].value.when, date) << text;
    }
}

TEST_P(Statements, ALongFractionKeepsItsFirstSixDigits)
{
    DBI_RUNTIMEEXECUTE(*session, "select '2001-02-03 04:05:06.123456789'");
    bind_as(*session, DBI_TYPEDATETIME);
    DBI_RUNTIMEFETCHNEXT(*session);
    // The digits from the seventh on are cut off, not rounded: .123456789 gives 123456
    // microseconds where rounding would give 123457.
    EXPECT_EQ(session->select_buffers[0].value.when, SHR_DATETIME_MAKE(2001, 2, 3, 4, 5, 6, 123456));
}

TEST_P(Statements, ExpressionsAreDescribedWithoutBeingOpened)
{
    make_numbers();
    // No row has i above 5, so the max is null in each group and offers no value from which its
    // type could be told.
    DBI_PREPARE(
        *session, "select s, sum(i * 1.5), max(case when i > 5 then i end) from n group by s", DbiPrepareMode::Check);
    const DbiColumnList& columns = DBI_DESCRIBE(*session, DbiPrepareMode::Check);
    ASSERT_EQ(columns.size(), 3U) << session->errtext;
    EXPECT_EQ(columns[1].type, on_postgres() ? DBI_TYPEDECIMAL : DBI_TYPEFLOAT);
    // Typed by its first value, an expression may still hold values of any type.
    EXPECT_THAT(each(columns, &DbiColumnBlock::untyped), ElementsAre(false, !on_postgres(), !on_postgres()));
}

TEST_P(Statements, LongNamesAreDescribedWhole)
{
    // Far longer than usual column names, so a name cut to the size of a fixed buffer would show.
    const std::string name(600, 'x');
    DBI_PREPARE(*session, "select 1 as " + name, DbiPrepareMode::Check);
    const DbiColumnList& columns = DBI_DESCRIBE(*session, DbiPrepareMode::Check);
    ASSERT_EQ(columns.size(), 1U) << session->errtext;
    EXPECT_EQ(columns[0].name, on_postgres() ? name.substr(0, 63) : name) << "the server keeps 63 characters";
}

TEST_P(Statements, BadSqlIsAnErrorWithTheDatabasesMessage)
{
    EXPECT_TRUE(DBI_RUNTIMEEXECUTE(*session, "select * from missing"));
    EXPECT_EQ(session->sqlcode, -1);
    // The message starts with the SQLSTATE, contains a line break of \r\n and names the missing
    // table.
    EXPECT_THAT(session->errtext, testing::AllOf(StartsWith("SQLSTATE = "), HasSubstr("\r\n"), HasSubstr("missing")));
    for (const std::string_view sql : {"selec 1", "select a from missing", "insert into missing values (1)"}) {
        // DBI_PARSE reports through sqlcode alone here, so the loop looks at that instead of a
        // return value.
        DBI_PARSE(*session, sql);
        EXPECT_EQ(session->sqlcode, -1) << sql;
    }
    // A statement of blanks has a message of its own, without an SQLSTATE in front.
    EXPECT_TRUE(DBI_RUNTIMEEXECUTE(*session, " "));
    EXPECT_EQ(session->errtext, "Syntax error - No SQL Command");

    make_numbers();
    // The statement is valid and would empty the table, so the count of 3 afterwards shows that it
    // was checked without being run.
    DBI_PARSE(*session, "delete from n");
    EXPECT_EQ(session->sqlcode, 0);
    EXPECT_THAT(database.rows("select count(*) from n"), ElementsAre("3")) << "checking a statement must not run it";
}

TEST_P(Statements, TransactionsCommitAndRollBack)
{
    make_numbers();
    DBI_STARTTRAN(*session);
    DBI_STEP(*session, "delete from n where i > 1");
    EXPECT_EQ(DBI_ROWS(*session), 2);
    DBI_ROLLBACK(*session);

    DBI_STARTTRAN(*session);
    DBI_STEP(*session, "delete from n where i = 1");
    // Key 2 is back since the rollback, so this insert breaks the primary key. The failure must
    // not cost the transaction its earlier delete, which the commit keeps. PostgreSQL by itself
    // refuses further work in a transaction after an error, so this needs the failed statement to
    // be taken back alone.
    EXPECT_TRUE(DBI_STEP(*session, "insert into n values (2, 'twice')"));
    DBI_COMMIT(*session);
    // An update that matches no row succeeds with a count of 0; it is not an error.
    EXPECT_FALSE(DBI_STEP(*session, "update n set s = 'x' where i = 99"));
    EXPECT_EQ(DBI_ROWS(*session), 0);
    DBI_STEP(*session, "delete from n where i = 2");

    DBI_STARTTRAN(*session);
    DBI_STEP(*session, "delete from n");
    // Disconnecting with a transaction open gives up its work. Row 1 went with the commit and row
    // 2 with the delete after it, so row 3 remains although the last delete covered the whole
    // table.
    DBI_DISCONNECT(std::move(session));
    EXPECT_THAT(database.rows("select i from n"), ElementsAre("3"));
}

TEST_P(Statements, ACursorScrollsWhileAnotherStatementUpdates)
{
    make_numbers();
    DBI_STARTTRAN(*session);
    // The cursor is a session of its own but depends on the one it was made from: once that is
    // disconnected below, a fetch through it fails with -1.
    const DbiSessionPtr cursor = DBI_CURSORCONNECT(*session);
    ASSERT_FALSE(DBI_RUNTIMEEXECUTE(*cursor, "select i from n order by i", "numbers")) << cursor->errtext;
    bind_as(*cursor, DBI_LONG);
    std::vector<std::int64_t> seen;
    // From the start, next, last, prev, first and next visit the rows 1, 3, 2, 1 and 2. The update
    // after each fetch runs on the other session and must not move the cursor.
    for (const auto fetch :
        {DBI_RUNTIMEFETCHNEXT, DBI_FETCHLAST, DBI_FETCHPREV, DBI_FETCHFIRST, DBI_RUNTIMEFETCHNEXT}) {
        fetch(*cursor);
        ASSERT_EQ(cursor->sqlcode, 0) << cursor->errtext;
        seen.push_back(cursor->select_buffers[0].value.integer);
        ASSERT_FALSE(DBI_RUNTIMEEXECUTE(*session, fmt::format("update n set s = s || '+' where i = {}", seen.back())));
    }
    EXPECT_THAT(seen, ElementsAre(1, 3, 2, 1, 2));
    DBI_COMMIT(*session);
    // Each visit added one "+", so rows 1 and 2 have two and row 3 has one.
    EXPECT_THAT(database.rows("select s from n order by i"), ElementsAre("a++", "b++", "c+"));

    // The cursor is still open after the commit and stands on row 2. Binding it again as
    // characters changes the form of the value, not the position, so the next fetch gives "3" as
    // text.
    bind_as(*cursor, DBI_TYPECHAR);
    DBI_RUNTIMEFETCHNEXT(*cursor);
    EXPECT_EQ(cursor->select_buffers[0].value.text, "3");
    DBI_RUNTIMEFETCHNEXT(*cursor);
    EXPECT_EQ(cursor->sqlcode, 100);

    DBI_DISCONNECT(std::move(session));
    DBI_FETCHFIRST(*cursor);
    EXPECT_EQ(cursor->sqlcode, -1);
}

TEST_P(Statements, OnlyFetchesAndCancelAreServedWhileRowsArePending)
{
    make_numbers();
    fetch_first("select i from n");
    // Set by hand to put the session into the state in which rows are waiting. A new statement is
    // then refused, while fetches still work, and after DBI_CANCEL the same delete is accepted.
    session->pending = DbiPending::Rows;
    EXPECT_TRUE(DBI_STEP(*session, "delete from n"));
    EXPECT_EQ(session->errtext, "Only cancel command is allowed when the rows are pending.");
    DBI_FETCHNEXT(*session);
    EXPECT_EQ(session->result, DBI_RESULT_OK);
    DBI_CANCEL(*session);
    EXPECT_FALSE(DBI_STEP(*session, "delete from n"));
}

TEST_P(Statements, BlobsRoundTripInTheChosenRowOnly)
{
    database.run(fmt::format("create table b (k integer, data {}, note text); insert into b (k) values (1), (2)",
        on_postgres() ? "bytea" : "blob"));
    std::string bytes;
    // Since 7 is odd, index * 7 runs through all 256 byte values, zero included, before it
    // repeats.
    for (int index = 0; index < 70000; ++index)
        bytes += static_cast<char>(index * 7);
    for (const auto& [column, value] :
        {std::pair<std::string, std::string>("data", bytes), {"note", std::string(9000, '\xe9')}}) {
        // The clause comes in capitals, with a line break and parentheses, and must still find the
        // same row as the plainer clause used for reading.
        DBI_WRITEBLOB(*session, column, "b", "FROM b WHERE\n(k = 1)", value);
        ASSERT_EQ(session->sqlcode, 0) << session->errtext;
        // Compared inside EXPECT_TRUE to keep 70000 bytes out of the message of a failure.
        EXPECT_TRUE(DBI_READBLOB(*session, column, "b", "from b where k = 1") == value) << column << session->errtext;
        // Row 2 was never written, so its value is null: it reads as an empty string with 100 in
        // result, and it also shows that the write touched no other row.
        EXPECT_EQ(DBI_READBLOB(*session, column, "b", "from b where k = 2"), "");
        EXPECT_EQ(session->result, 100);
    }
    // Writing where no row matches is reported as 100, the code for no row found, and not as an
    // error.
    DBI_WRITEBLOB(*session, "data", "b", "where k = 3", "x");
    EXPECT_EQ(session->sqlcode, 100);
    // Writing an empty value succeeds and replaces the 70000 bytes stored before.
    DBI_WRITEBLOB(*session, "data", "b", "where k = 1", "");
    EXPECT_EQ(session->sqlcode, 0) << session->errtext;
    EXPECT_EQ(DBI_READBLOB(*session, "data", "b", "from b where k = 1"), "");
}

TEST(PostgresStatements, ProceduresAreListedDescribedAndRun)
{
    TestDatabase database(Dbms::PostgreSQL);
    database.run(
        "create table t (i integer); create function twice(n integer) returns integer language sql as 'select 2 * n'");
    const DbiSessionPtr session = database.connect();
    const std::vector<DbiProcedure> procedures = DBI_PROCINFO(*session);
    ASSERT_THAT(each(procedures, &DbiProcedure::name), ElementsAre("twice"));
    // The text of the procedure comes back with a line end of \r\n added.
    EXPECT_EQ(DBI_PROCTEXT(*session, procedures[0]), "select 2 * n\r\n");
    DBI_PROCDESCRIBE(*session, "twice");
    EXPECT_THAT(each(session->describe_list, &DbiColumnBlock::name), testing::Contains("n"));
    EXPECT_THAT(rows_of(*session, "EXECUTE twice 21"), ElementsAre("42"));

    // The last argument chooses the result set, counted from 1. The procedure gives a single one,
    // so the first can be described while asking for number 2 is an error. A schema before the
    // name and ";1" behind it are accepted.
    DBI_PROCPREPARE(*session, "execute public.twice;1 4", 1);
    EXPECT_EQ(DBI_DESCRIBE(*session, DbiPrepareMode::Open).size(), 1U) << session->errtext;
    DBI_PROCPREPARE(*session, "execute twice 4", 2);
    EXPECT_EQ(session->errtext, "Requested result set number 2 not found");

    DBI_PREPARE(*session, "execute twice 1", DbiPrepareMode::Open);
    DBI_STEP(*session, "insert into t values (1)");
    EXPECT_THAT(database.rows("select i from t"), ElementsAre("1"))
        << "the statement after a procedure must not be skipped";
}

TEST(PostgresStatements, AStatementIsPositionedOnTheCursor)
{
    TestDatabase database(Dbms::PostgreSQL);
    database.run("create table t (i integer); insert into t values (1), (2), (3)");
    // The options make the PostgreSQL driver read the select through a cursor on the server, one
    // row at a time, so that the server knows which row is the current one.
    const DbiSessionPtr session =
        DBI_LOGIN("ODBC", "", "", "", "ConnectString='" + database.connect_string() + ";UseDeclareFetch=1;Fetch=1'");
    DBI_STARTTRAN(*session);
    const DbiSessionPtr cursor = DBI_CURSORCONNECT(*session);
    DBI_RUNTIMEEXECUTE(*cursor, "select i from t", "c1");
    DBI_RUNTIMEFETCHNEXT(*cursor);
    DBI_RUNTIMEFETCHNEXT(*cursor);
    // Run under the name c1 of the open cursor, this delete applies to the current row alone,
    // although its text has no condition. Two fetches have put the cursor on row 2, hence the
    // count of 1.
    ASSERT_FALSE(DBI_RUNTIMEEXECUTE(*cursor, "delete from t", "c1")) << cursor->errtext;
    EXPECT_EQ(DBI_ROWS(*cursor), 1);
    // The cursor survives the delete of its row and moves on to row 3.
    DBI_RUNTIMEFETCHNEXT(*cursor);
    EXPECT_EQ(cursor->sqlcode, 0);
    DBI_COMMIT(*session);
    EXPECT_THAT(database.rows("select i from t"), ElementsAre("1", "3"));
}

// The driver reads a select through a cursor on the server, a few rows at a time. A failed statement of a transaction
// takes back only itself, also after the cursor has fetched from the server; one that fails while its rows are
// fetched says that the transaction is lost, so that a commit cannot pass for keeping its work.
TEST(PostgresStatements, UnderDeclareFetchAFailedStatementKeepsTheTransactionsWork)
{
    TestDatabase database(Dbms::PostgreSQL);
    database.run("create table t (i integer primary key); insert into t values (1), (2), (3)");
    // With two rows to a block, reading four rows takes more than one trip to the server, so the
    // cursor must be alive there between fetches.
    const DbiSessionPtr session =
        DBI_LOGIN("ODBC", "", "", "", "ConnectString='" + database.connect_string() + ";UseDeclareFetch=1;Fetch=2'");
    DBI_STARTTRAN(*session);
    ASSERT_FALSE(DBI_RUNTIMEEXECUTE(*session, "insert into t values (4)")) << session->errtext;
    // Key 1 exists, so this insert fails, and it must not take the insert of row 4 with it.
    EXPECT_TRUE(DBI_RUNTIMEEXECUTE(*session, "insert into t values (1)"));
    const DbiSessionPtr cursor = DBI_CURSORCONNECT(*session);
    ASSERT_FALSE(DBI_RUNTIMEEXECUTE(*cursor, "select i from t order by i", "c1")) << cursor->errtext;
    DBI_GETSELECTINFO(*cursor, DBI_GETSELECTITEMS(*cursor));
    cursor->select_buffers[0].type = DBI_LONG;
    DBI_BINDSELECTBUFFER(*cursor);
    DBI_FETCHLAST(*cursor);
    ASSERT_EQ(cursor->sqlcode, 0) << cursor->errtext;
    // The last row is the one inserted in the transaction still open, so the cursor reads within
    // the same transaction.
    EXPECT_EQ(cursor->select_buffers[0].value.integer, 4);
    // This time the failure comes after the cursor has fetched. It must undo neither the cursor
    // nor the earlier insert, and the message must not claim a rollback.
    EXPECT_TRUE(DBI_RUNTIMEEXECUTE(*session, "insert into t values (2)"));
    EXPECT_THAT(session->errtext, Not(HasSubstr("rolled back")));
    ASSERT_FALSE(DBI_RUNTIMEEXECUTE(*session, "insert into t values (5)")) << session->errtext;
    DBI_FETCHPREV(*cursor);
    EXPECT_EQ(cursor->select_buffers[0].value.integer, 3);
    DBI_FETCHFIRST(*cursor);
    DBI_FETCHLAST(*cursor);
    EXPECT_EQ(cursor->sqlcode, 0) << cursor->errtext;
    EXPECT_EQ(cursor->select_buffers[0].value.integer, 4) << "the cursor outlives the failed statement";
    DBI_COMMIT(*session);
    EXPECT_EQ(session->sqlcode, 0) << session->errtext;
    EXPECT_THAT(database.rows("select i from t order by i"), ElementsAre("1", "2", "3", "4", "5"));

    DBI_STARTTRAN(*session);
    ASSERT_FALSE(DBI_RUNTIMEEXECUTE(*session, "insert into t values (6)")) << session->errtext;
    // The unknown column is noticed by the describe, not the prepare. That failure must also leave
    // the insert of row 6 to be committed, which makes six rows.
    DBI_PREPARE(*session, "select nosuch from t", DbiPrepareMode::Check);
    DBI_DESCRIBE(*session, DbiPrepareMode::Check);
    EXPECT_EQ(session->sqlcode, -1) << "the server reads the statement as it is described";
    DBI_COMMIT(*session);
    EXPECT_EQ(session->sqlcode, 0) << session->errtext;
    EXPECT_THAT(database.rows("select count(*) from t"), ElementsAre("6"));

    DBI_STARTTRAN(*session);
    ASSERT_FALSE(DBI_RUNTIMEEXECUTE(*session, "insert into t values (7)")) << session->errtext;
    // Divides by zero for i = 4 only, so the statement starts well and breaks down while its rows
    // are being fetched.
    ASSERT_FALSE(DBI_RUNTIMEEXECUTE(*cursor, "select 12 / (4 - i) from t order by i", "c2")) << cursor->errtext;
    DBI_GETSELECTINFO(*cursor, DBI_GETSELECTITEMS(*cursor));
    DBI_BINDSELECTBUFFER(*cursor);
    // Stops at the first fetch that fails instead of counting on the fourth, since rows are read
    // from the server in blocks and the error of row 4 may show sooner.
    for (int row = 0; row < 4 && cursor->sqlcode == 0; ++row)
        DBI_RUNTIMEFETCHNEXT(*cursor);
    EXPECT_EQ(cursor->sqlcode, -1);
    EXPECT_THAT(cursor->errtext, HasSubstr("division by zero"));
    EXPECT_THAT(cursor->errtext, HasSubstr("The transaction has been rolled back."));
    DBI_ROLLBACK(*session);
}

} // namespace
} // namespace kv::test
