// Inserted rows: where they go, and the initial values they start with.
#include "gf/data/interface.h"
#include "gf/definition/language.h"
#include "gf/window/control.h"
#include "gf/window/current_cell.h"
#include "platform/user/styles.h"
#include "platform/user/window.h"
#include "shared/date_time.h"
#include "support/gridform_host.h"

#include <fmt/core.h>
#include <gtest/gtest.h>

namespace kv::test {
namespace {

// Rows are inserted into small forms, and their values, positions and status are read back through
// the GFGETITEM calls and messages. The definition here has a column for each sort of initial
// value, usable or not, and a plain id column last, by which rows can be told apart. The ShareData
// tests put further windows on one form's rows and check which changes each window sees, also
// while the owner shows its query criteria.
constexpr std::string_view starts = R"(release 3; gridform(units=1) detail(height=20)
table(column=(type=char(5) name=blank dbname="blank" initial="spaces")
  column=(type=number name=none dbname="none" initial="spaces")
  column=(type=date name=day dbname="day" initial="today")
  column=(type=datetime name=moment dbname="moment" initial="today")
  column=(type=date name=bad dbname="bad" initial="someday")
  column=(type=decimal(2) name=pay dbname="pay" initial="1.005")
  column=(type=number name=id dbname="id"))
column(band=detail id=7 tabsequence=10 x="2" y="2" width="30" height="16"))";

std::string text_of(HWND window, int32_t row, int column)
{
    std::string text;
    return GFGETITEMSTRING(window, row, column, text) == gf_null_value ? "null" : text;
}

TEST(InsertRow, StartsWithTheInitialValues)
{
    GridformHost form{starts, {300, 200}};
    const auto row = static_cast<int32_t>(form.send(GFM_INSERT_ROW));
    // "spaces" fills a char column to its full width, here five blanks. In a number column the
    // same word gives null, as does the date column's "someday".
    EXPECT_EQ(text_of(form.control, row, 1), "     ");
    EXPECT_EQ(text_of(form.control, row, 2), "null");
    EXPECT_EQ(text_of(form.control, row, 5), "null");
    // Rounded to the column's two decimals with the half going up, although the double nearest to
    // 1.005 lies slightly below it.
    EXPECT_EQ(text_of(form.control, row, 6), "1.01");
    ShrDateTime day, moment;
    GFGETITEMDATETIME(form.control, row, 3, day);
    GFGETITEMDATETIME(form.control, row, 4, moment);
    // The two are compared with each other, since today's date cannot be written into the test.
    EXPECT_EQ(day.year_offset, moment.year_offset);
    // A date column takes no time of day from "today", and its hour says so.
    EXPECT_EQ(day.hour, ShrDateTime::no_time);
    // Initial values do not count as changes: the row is new, not new and modified.
    EXPECT_EQ(GFGETITEMSTATUS(form.control, row, 0, GfBuffer::Primary), gf_new);
}

// A number column starts with its initial value only when the text is a number that a double holds as written.
TEST(InsertRow, ANumberStartsNullWhenItsInitialValueIsNoSuchNumber)
{
    struct Case {
        std::string_view initial, starts;
    };
    // Commas between thousands are accepted. 1e999 is beyond the range of a double, and
    // 9007199254740993 is 2^53 + 1, which a double would turn into its neighbour 2^53; the latter
    // is exact and is kept.
    const Case cases[] = {{"2.5", "2.5"}, {"-1,234", "-1234"}, {"abc", "null"}, {"12abc", "null"}, {"1e999", "null"},
        {"9007199254740993", "null"}, {"9007199254740992", "9007199254740992"}};
    for (const Case& expected : cases) {
        const std::string source = fmt::format(R"(release 3; gridform(units=1) detail(height=20)
table(column=(type=number name=n dbname="n" initial="{}"))
column(band=detail id=1 x="2" y="2" width="30" height="16"))",
            expected.initial);
        GridformHost form{source, {300, 200}};
        const auto row = static_cast<int32_t>(form.send(GFM_INSERT_ROW));
        EXPECT_EQ(text_of(form.control, row, 1), expected.starts) << expected.initial;
    }
}

TEST(InsertRow, GoesBeforeTheRowItNames)
{
    GridformHost form{starts, {300, 200}};
    // With no row named, each insert appends, so the ids stand in the order 1, 2, 3.
    for (int id = 1; id <= 3; ++id)
        GFSETITEMDOUBLE(form.control, static_cast<int32_t>(form.send(GFM_INSERT_ROW)), 7, id);
    GFSETCURRENTROWCOL(form.control, 2, 7);
    EXPECT_EQ(form.send(GFM_INSERT_ROW, 0, 1), 1);
    // The current row was 2 and is now 3: it moves down with its row when another goes in above
    // it.
    EXPECT_EQ(form.send(GFM_GET_ROW), 3);
    EXPECT_EQ(form.send(GFM_INSERT_ROW, 0, 5), 5); // one past the end appends, and so does any further row
    EXPECT_EQ(form.send(GFM_INSERT_ROW, 0, 9), 6);
    std::string ids;
    for (int32_t row = 1; row <= 6; ++row)
        ids += text_of(form.control, row, 7) + " ";
    // The inserted rows show as null: one before id 1, and two at the end.
    EXPECT_EQ(ids, "null 1 2 3 null null ");
}

TEST(ShareData, OnlyWithTheSameColumns)
{
    // The first placeholder is the type of the second column, the other takes further columns, so
    // each window differs from the first form in just one respect.
    constexpr std::string_view base = R"(release 3; gridform(units=1) detail(height=20)
table(column=(type=number name=id dbname="id") column=(type={} name=day dbname="day"){})
column(band=detail id=1 x="2" y="2" width="30" height="16"))";
    GridformHost form{fmt::format(fmt::runtime(base), "date", ""), {300, 200}};
    const auto other = [&](const char* type, const char* more = "") {
        return GFCREATEWINDOW("", WS_CHILD | WS_VISIBLE, {0, 100, 300, 200}, form.window, 101,
            GFCOMPILE(fmt::format(fmt::runtime(base), type, more), nullptr));
    };
    // A window cannot share with itself. Below, a different number of columns and a different type
    // are refused with different codes.
    EXPECT_EQ(GFSHAREDATA(form.control, form.control), gf_bad_argument);
    EXPECT_EQ(GFSHAREDATA(form.control, other("date", R"( column=(type=number name=x dbname="x"))")), gf_bad_column);
    EXPECT_EQ(GFSHAREDATA(form.control, other("number")), gf_bad_argument);
    // Date and datetime are close enough to share, unlike date and number.
    const HWND second = other("datetime");
    EXPECT_EQ(GFSHAREDATA(form.control, second), gf_ok);
    // Sharing again with the same window changes nothing and is no error.
    EXPECT_EQ(GFSHAREDATA(form.control, second), gf_ok);
    const HWND third = other("date");
    // The second window has its rows from the first, and passes them on: a row inserted in the
    // first shows up in the third.
    EXPECT_EQ(GFSHAREDATA(second, third), gf_ok);
    form.send(GFM_INSERT_ROW);
    EXPECT_EQ(SendMessage(third, GFM_ROW_COUNT), 1);
    EXPECT_EQ(GFSHAREDATAOFF(second), gf_ok);
    // The third window got its rows by way of the second but does not depend on it. The second is
    // left without rows.
    EXPECT_EQ(SendMessage(third, GFM_ROW_COUNT), 1);
    EXPECT_EQ(SendMessage(second, GFM_ROW_COUNT), 0);
}

// The owner's criteria rows are its own: a window that shares its data works on the data rows meanwhile.
TEST(ShareData, ASecondaryChangesDataRowsWhileTheOwnerIsInQueryMode)
{
    constexpr std::string_view source = R"(release 3; gridform(units=1) detail(height=20)
table(column=(type=number name=id dbname="id") column=(type=char(9) name=name dbname="name") update="t")
  data(1, "a", 2, "b", 3, "c")
column(band=detail id=1 tabsequence=10 x="2" y="2" width="30" height="16"))";
    GridformHost form{source, {300, 200}};
    const HWND second =
        GFCREATEWINDOW("", WS_CHILD | WS_VISIBLE, {0, 100, 300, 200}, form.window, 101, GFCOMPILE(source, nullptr));
    ASSERT_EQ(GFSHAREDATA(form.control, second), gf_ok);
    ASSERT_EQ(form.modify("gridform.querymode=yes"), "");
    // Taken from the form, to be compared with later, so the test does not depend on how many
    // criteria rows there are.
    const int32_t criteria_rows = static_cast<int32_t>(form.send(GFM_ROW_COUNT));

    EXPECT_EQ(SendMessage(second, GFM_DELETE_ROW, 0, 2), 1);
    EXPECT_EQ(SendMessage(second, GFM_INSERT_ROW, 0, 1), 1);
    GFSETITEMDOUBLE(second, 1, 1, 9);
    EXPECT_EQ(form.send(GFM_ROW_COUNT), criteria_rows);
    EXPECT_EQ(SendMessage(second, GFM_ROW_COUNT), 3);
    EXPECT_EQ(SendMessage(second, GFM_DELETED_COUNT), 1);
    // Row 2 was deleted and a new first row got id 9, which leaves 9, 1, 3.
    EXPECT_EQ(text_of(second, 1, 1) + text_of(second, 2, 1) + text_of(second, 3, 1), "913");

    GfImportRequest request{"7\tg\r\n", GfImportKind::String};
    // The import, too, goes to the data rows, as row 4 after the three there.
    EXPECT_EQ(SendMessage(second, GFM_IMPORT, 0, to_lparam(&request)), 1);
    EXPECT_EQ(text_of(second, 4, 1), "7");

    // The owner itself still works on its criteria rows.
    EXPECT_EQ(form.send(GFM_INSERT_ROW, 0, 0), criteria_rows + 1);
    EXPECT_EQ(SendMessage(second, GFM_ROW_COUNT), 4);
}

} // namespace
} // namespace kv::test
