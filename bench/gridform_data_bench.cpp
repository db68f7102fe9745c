// What a Gridform's data side costs at a million rows: retrieve against a bare ODBC fetch of the same table, sort
// against a plain stable sort of the same keys, and the operations that must grow with the rows, not faster.
#include "gf/data/interface.h"
#include "gf/definition/data.h"
#include "gf/definition/instance.h"
#include "gf/definition/language.h"
#include "gf/definition/row_store.h"
#include "gf/window/control.h"
#include "platform/user/paint.h"
#include "platform/user/styles.h"
#include "platform/user/window.h"
#include "support/ratio.h"
#include "support/test_database.h"

#include <algorithm>
#include <fmt/core.h>
#include <limits>
#include <malloc.h>
#include <sql.h>
#include <sqlext.h>
#include <stdexcept>

namespace kv::bench {
namespace {

// Runs a Gridform's data operations on a table of a million generated orders in SQLite. Form joins
// a session, a compiled definition and a visible window, and the reports drive it through messages
// and GF calls. Retrieving and sorting are held against plain code that does the same work on the
// same data, and memory against a fixed number of bytes a row. The other operations go through
// report_growth, which compares a million rows with a hundred thousand.
constexpr int32_t many = 1'000'000;
constexpr int32_t fewer = 100'000;
// Ten times the rows gives 10 for linear work and about 12 for work that grows as n log n, as a
// sort does. Quadratic work gives 100.
constexpr double growth_limit = 15;

// Five columns; the scores are spread, and the regions come in runs of four.
void make_orders(test::TestDatabase& database)
{
    // Regions come from integer division: ids 4 to 7 are in region 1, and region 0 returns at id
    // 200, since 200 / 4 % 50 is 0. Scores step by 7919 and wrap at 1000003, so id 126 has 997794
    // and id 127 has 5710. The two numbers have no common factor and the ids stay below the
    // second, so no score occurs twice.
    database.run(fmt::format(
        "create table orders (id integer primary key, name varchar(20), region varchar(10), score integer, sent date);"
        "insert into orders with recursive n(i) as (select 1 union all select i + 1 from n where i < {})"
        " select i, 'customer ' || i, 'region ' || (i / 4 % 50), i * 7919 % 1000003, date('1994-02-03') from n",
        many));
}

std::string select_up_to(int32_t rows)
{
    // The same select as the definition's retrieve, with the bound written in. Ids run from 1
    // without gaps, so the bound is also the number of rows. A change to one select must be made
    // to the other, or the comparison no longer holds.
    return fmt::format("select id, name, region, score, sent from orders where id <= {}", rows);
}

// What the definition has beyond its five columns: nothing, a sum over all rows in the summary, or
// a group on the region with a sum and a distinct count in its trailer.
enum class Extra { none, total, groups };

std::string source(Extra extra, bool as_needed = false)
{
    std::string text = R"(release 3; gridform(units=1) detail(height=20) summary(height=20) )";
    text += R"(table(column=(type=number name=id dbname="id") column=(type=char(20) name=name dbname="name")
        column=(type=char(10) name=region dbname="region") column=(type=number name=score dbname="score")
        column=(type=date name=sent dbname="sent")
        retrieve="select id, name, region, score, sent from orders where id <= :n" arguments=(("n", number)) )";
    // This belongs inside the table clause, so it has to be added before the parenthesis that
    // closes it.
    if (as_needed)
        text += "retrieve.asneeded=yes ";
    text += ")\n";
    if (extra == Extra::groups)
        text += R"(group(level=1 header.height=20 trailer.height=20 by=("region")) )";
    // Columns are 84 apart and 80 wide: the first starts at 2 and the fifth at 338, so all of them
    // end within the window's width of 600.
    for (int id = 1; id <= 5; ++id)
        text += fmt::format(R"(column(band=detail id={} x="{}" y="2" width="80" height="16"))", id, 2 + 84 * (id - 1));
    // The raw string has the delimiter x because the expression contains a parenthesis followed by
    // a quote, which would end a plain one.
    if (extra == Extra::total)
        text +=
            R"x(compute(band=summary name=total expression="sum(score for all)" x="2" y="2" width="80" height="16"))x";
    if (extra == Extra::groups)
        text +=
            R"x(compute(band=trailer.1 name=subtotal expression="sum(score for group 1) + count(id for group 1 distinct)" x="2" y="2" width="80" height="16"))x";
    return text;
}

// Holds what one Gridform needs for as long as it is measured. The window is given a bare pointer
// to the session, so the session must outlive it: the destructor destroys the window first, and
// the members are released after that.
class Form {
public:
    Form(const test::TestDatabase& database, Extra extra, bool as_needed = false)
        : session_(database.connect())
        , instance_(GFCOMPILE(source(extra, as_needed), nullptr))
    {
        // A definition with a mistake gives no instance, and no window can be made of it.
        if (!instance_)
            throw std::runtime_error("The benchmark's Gridform does not compile.");
        window_ = GFCREATEWINDOW("", WS_POPUP | WS_VISIBLE | WS_VSCROLL, {0, 0, 600, 400}, {}, 0, instance_);
        GFSETTRANS(window_, session_.get());
    }
    ~Form() { DestroyWindow(window_); }

    void retrieve(int32_t rows)
    {
        // The one argument is the :n of the definition's select, passed as a number and so as a
        // double.
        const GfRetrievalArguments arguments{{GfType::Number, false, {GfItem(static_cast<double>(rows))}}};
        const int32_t fetched = GFRETRIEVE(window_, &arguments);
        // A form that retrieves as needed may return with only the first rows, so there one row is
        // enough. Otherwise the count must match exactly, or the time would be that of a smaller
        // retrieve.
        if (fetched < 1 || (!instance_->table.retrieve_as_needed && fetched != rows))
            throw std::runtime_error(fmt::format("The retrieve gave {} rows of {}.", fetched, rows));
    }

    int32_t rows() const { return static_cast<int32_t>(SendMessage(window_, GFM_ROW_COUNT)); }
    LRESULT send(unsigned message, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return SendMessage(window_, message, wParam, lParam);
    }
    HWND window() const { return window_; }
    GfInstance& instance() const { return *instance_; }

    // Reading the sum is what makes it be computed.
    double total() const
    {
        double value = 0;
        // Finds the computed field by its name, which only a definition made with Extra::total
        // has.
        GFGETITEMDOUBLE(window_, 1, GFGETCOLUMNNUMBER(window_, "total"), value);
        return value;
    }

private:
    DbiSessionPtr session_;
    GfHandle instance_;
    HWND window_;
};

void fetch_bare(const std::string& connect_string, int32_t rows)
{
    SQLHENV environment = nullptr;
    SQLHDBC connection = nullptr;
    SQLHSTMT statement = nullptr;
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &environment);
    // The version has to be set before a connection is allocated on the environment.
    // SQL_C_TYPE_DATE below belongs to ODBC 3.
    SQLSetEnvAttr(environment, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLAllocHandle(SQL_HANDLE_DBC, environment, &connection);
    std::string connect = connect_string;
    SQLDriverConnect(connection, nullptr, reinterpret_cast<SQLCHAR*>(connect.data()), SQL_NTS, nullptr, 0, nullptr,
        SQL_DRIVER_NOPROMPT);
    SQLAllocHandle(SQL_HANDLE_STMT, connection, &statement);
    std::string sql = select_up_to(rows);
    SQLExecDirect(statement, reinterpret_cast<SQLCHAR*>(sql.data()), SQL_NTS);

    // The id, the score and the date are bound as binary values, so the loop pays for conversions
    // too and not only for copying text.
    SQLINTEGER id = 0;
    SQLDOUBLE score = 0;
    // The longest name, 'customer 1000000', has 16 characters and the longest region 9, so both
    // fit with their closing null.
    char name[32], region[16];
    SQL_DATE_STRUCT sent{};
    SQLLEN indicators[5];
    SQLBindCol(statement, 1, SQL_C_LONG, &id, 0, &indicators[0]);
    SQLBindCol(statement, 2, SQL_C_CHAR, name, sizeof name, &indicators[1]);
    SQLBindCol(statement, 3, SQL_C_CHAR, region, sizeof region, &indicators[2]);
    SQLBindCol(statement, 4, SQL_C_DOUBLE, &score, 0, &indicators[3]);
    SQLBindCol(statement, 5, SQL_C_TYPE_DATE, &sent, 0, &indicators[4]);
    int32_t fetched = 0;
    // Ends at the last row or at an error, and the count below tells the two apart.
    while (SQL_SUCCEEDED(SQLFetch(statement)))
        ++fetched;
    if (fetched != rows)
        throw std::runtime_error("The bare fetch lost rows.");

    SQLFreeHandle(SQL_HANDLE_STMT, statement);
    SQLDisconnect(connection);
    SQLFreeHandle(SQL_HANDLE_DBC, connection);
    SQLFreeHandle(SQL_HANDLE_ENV, environment);
}

// Large blocks, such as a buffer's row array, are mapped on their own and counted apart from the heap's.
double bytes_in_use()
{
    const struct mallinfo2 info = mallinfo2();
    // Adds up the heap's blocks in use, the blocks that malloc mapped and the mapped row storage.
    // Without one of them, rows kept there would seem to cost nothing.
    return static_cast<double>(info.uordblks + info.hblkhd + mapped_row_storage());
}

void report_retrieve(const test::TestDatabase& database)
{
    Form form(database, Extra::none);
    // Taken in turns, so that a change in the machine's load falls on both. The rows of the run before are let
    // go untimed, as the bare loop keeps none.
    double retrieving = std::numeric_limits<double>::infinity();
    // Starts at infinity as well, so that the first run's time replaces it.
    double bare = retrieving;
    // The driver as this program's connections use it: the SQLite driver reads rows as they are fetched.
    const std::string bare_connect_string = database.connect_string() + ";StepAPI=1";
    for (int run = 0; run < 3; ++run) {
        // The reset is the untimed preparation. Without it, a later run would also pay for letting
        // go of a million old rows.
        retrieving = std::min(retrieving, seconds([&] { form.retrieve(many); }, 1, [&] { form.send(GFM_RESET); }));
        bare = std::min(bare, seconds([&] { fetch_bare(bare_connect_string, many); }, 1));
    }
    report_ratio("Gridform: retrieve a million rows of five columns / a bare ODBC loop", retrieving, bare, 1.5);
}

// On a Gridform that has held no rows yet, so that its row arrays are counted too.
void report_bytes_a_row(const test::TestDatabase& database)
{
    Form form(database, Extra::none);
    malloc_trim(0);
    const double before = bytes_in_use();
    form.retrieve(many);
    const double after = bytes_in_use();
    // At the limit of 200 bytes, a million rows take 200 million bytes.
    report_figure("Gridform: bytes kept a retrieved row", (after - before) / many, 200);
}

void report_sort(const test::TestDatabase& database)
{
    Form form(database, Extra::none);
    form.retrieve(many);
    // Empty until the preparation of the plain sort fills it. Both lambdas of that measurement use
    // it by reference.
    std::vector<double> scores;
    // Puts the rows in descending order of id and then sets, but does not run, the sort by score.
    // Without this a second timed sort would meet rows that are already in order.
    const std::function<void()> shuffle = [&] {
        form.send(GFM_SET_SORT, 0, to_lparam("id d"));
        form.send(GFM_SORT);
        form.send(GFM_SET_SORT, 0, to_lparam("score a"));
    };
    const double sorting = seconds([&] { form.send(GFM_SORT); }, 2, shuffle);
    const double plain = seconds(
        [&] {
            // The row number goes along with the key, since a sort of rows must yield their new
            // order and not just sorted scores. Building the pairs is part of the timed work.
            std::vector<std::pair<double, int32_t>> keys;
            keys.reserve(scores.size());
            for (size_t row = 0; row < scores.size(); ++row)
                keys.emplace_back(scores[row], static_cast<int32_t>(row));
            // Compares the scores alone; rows with equal scores would keep their order.
            std::ranges::stable_sort(keys, {}, &std::pair<double, int32_t>::first);
        },
        2,
        [&] {
            scores.clear();
            // Repeats the formula of make_orders in descending order of id, so that both sorts
            // start from the same sequence. The product needs 64 bits: a million times 7919 is
            // 7,919,000,000.
            for (int32_t id = many; id >= 1; --id)
                scores.push_back(static_cast<double>(static_cast<int64_t>(id) * 7919 % 1000003));
        });
    report_ratio("Gridform: sort a million rows / std::stable_sort of the keys", sorting, plain, 3);
}

// The same work on a million rows and on a hundred thousand, each on a Gridform of its own. They take turns, so that a
// change in the machine's load falls on both; each gives the better of two runs.
void report_growth(std::string_view what, const test::TestDatabase& database, Extra extra,
    const std::function<void(Form&, int32_t)>& work, const std::function<void(Form&, int32_t)>& prepare = {},
    bool as_needed = false)
{
    // Both forms live through all the runs, so each time is taken with the other form's rows in
    // memory as well.
    Form fewer_rows(database, extra, as_needed);
    Form many_rows(database, extra, as_needed);
    const auto time = [&](Form& form, int32_t rows) {
        return seconds([&] { work(form, rows); }, 1,
            [&] {
                // An empty std::function throws when it is called, and the preparation may be left
                // out.
                if (prepare)
                    prepare(form, rows);
            });
    };
    double small = std::numeric_limits<double>::infinity();
    double large = small;
    for (int run = 0; run < 2; ++run) {
        small = std::min(small, time(fewer_rows, fewer));
        large = std::min(large, time(many_rows, many));
    }
    report_ratio(fmt::format("Gridform: {}, a million rows / 100,000", what), large, small, growth_limit);
}

// Retrieves the rows again before each timed run, so that changes made by the run before are not
// carried over.
const auto retrieve_all = [](Form& form, int32_t rows) { form.retrieve(rows); };

} // namespace

void run_benchmarks()
{
    test::TestDatabase database(test::Dbms::SQLite);
    make_orders(database);
    report_retrieve(database);
    report_bytes_a_row(database);
    report_sort(database);

    report_growth(
        "filter", database, Extra::total,
        [](Form& form, int32_t) {
            // Keeps the rows whose score is a multiple of 3, about a third of them. Reading the
            // total afterwards brings the sum over the remaining rows into the timing.
            form.send(GFM_SET_FILTER, 0, to_lparam("mod(score, 3) = 0"));
            form.send(GFM_FILTER);
            form.total();
        },
        [](Form& form, int32_t rows) {
            // The filter is replaced before the retrieve, so that the one set by the timed work
            // does not meet the new rows.
            form.send(GFM_SET_FILTER, 0, to_lparam(""));
            form.retrieve(rows);
        });
    report_growth(
        "filter against the average of all rows", database, Extra::none,
        [](Form& form, int32_t) {
            // The average is the same for every row. If it were computed anew for each one, the
            // work would grow with the square of the rows and the ratio would be near 100.
            form.send(GFM_SET_FILTER, 0, to_lparam("score > avg(score for all)"));
            form.send(GFM_FILTER);
        },
        [](Form& form, int32_t rows) {
            form.send(GFM_SET_FILTER, 0, to_lparam(""));
            form.retrieve(rows);
        });
    report_growth(
        "regroup with distinct counts", database, Extra::groups,
        [](Form& form, int32_t) {
            // With regions in runs of four, a million rows make about 250,000 groups. The scroll
            // to the middle then needs the position of a row that has half of them before it.
            GFGROUPCALC(form.window());
            form.send(GFM_SCROLL_TO_ROW, 0, form.rows() / 2);
        },
        retrieve_all);
    report_growth(
        "SetItem on every row under a sum", database, Extra::total,
        [](Form& form, int32_t rows) {
            for (int32_t row = 1; row <= rows; ++row) {
                GFSETITEMDOUBLE(form.window(), row, 4, row);
                // Repaints every thousand rows, so 1,000 times for a million rows and 100 times
                // for a hundred thousand. Work over all rows at each repaint would therefore make
                // the ratio 100.
                if (row % 1000 == 0)
                    UpdateWindow(form.window());
            }
            // Reading the sum at the end makes sure that it is brought up to date within the
            // timing.
            form.total();
        },
        retrieve_all);
    report_growth(
        "appending a tenth more rows with InsertRow under a sum", database, Extra::total,
        [](Form& form, int32_t rows) {
            for (int32_t added = 0; added < rows / 10; ++added) {
                // The message returns the number of the new row, which the next call needs to set
                // its score.
                const auto row = static_cast<int32_t>(form.send(GFM_INSERT_ROW));
                GFSETITEMDOUBLE(form.window(), row, 4, added);
                if (added % 1000 == 0)
                    UpdateWindow(form.window());
            }
            form.total();
        },
        retrieve_all);
    report_growth(
        "1,000 InsertRow before the first row under a sum", database, Extra::total,
        [](Form& form, int32_t) {
            // The number of inserts is the same at both sizes, so the ratio shows what one insert
            // costs with ten times the rows behind it. Shifting all of them each time gives about
            // 10, which the limit allows.
            for (int32_t added = 0; added < 1000; ++added)
                GFSETITEMDOUBLE(form.window(), static_cast<int32_t>(form.send(GFM_INSERT_ROW, 0, 1)), 4, added);
            form.total();
        },
        retrieve_all);
    report_growth(
        "scroll to the end as rows are needed", database, Extra::none,
        [](Form& form, int32_t rows) {
            // The retrieve is part of the timed work here, since it may stop after the first rows.
            // The scroll to the last row is what makes the rest be fetched.
            form.retrieve(rows);
            form.send(GFM_SCROLL_TO_ROW, 0, rows);
            // In this mode retrieve accepts a partial count, so the full number is checked here.
            if (form.rows() != rows)
                throw std::runtime_error("Scrolling to the end left rows unfetched.");
        },
        {}, true);
}

} // namespace kv::bench
