// Every function of the expression language, evaluated on the rows of a live Gridform as Describe's evaluate does.
#include "gf/data/interface.h"
#include "support/gridform_host.h"
#include "support/intl_settings.h"

#include <gtest/gtest.h>

namespace kv::test {
namespace {

// The 18 values are three rows of six, in column order. Row 1 is full, and its code "2" is shown
// as Two through the code table. Row 2 has only its id, so the null cases ask for @2. Row 3 has a
// name with two spaces on either side for the trim functions. The expected values hang on these
// details: len(name) is 12 for "ada lovelace", and describe("name.x") is the 40 of the second
// column.
constexpr std::string_view people = R"(release 3; gridform(units=1) detail(height=20)
table(column=(type=number name=id dbname="id") column=(type=char(30) name=name dbname="name")
  column=(type=date name=born dbname="born") column=(type=time name=at dbname="at")
  column=(type=decimal(2) name=pay dbname="pay") column=(type=char(10) name=code dbname="code" values="One	1/Two	2/"))
  data(1, "ada lovelace", 1990-05-17, 13:45:30, 10.5, "2", 2, null, null, null, null, null, 3, "  Cy  ", 2001-01-02, 08:05:00, -7.25, "1")
column(band=detail id=1 x="2" y="2" width="30" height="16")
column(band=detail id=2 x="40" y="2" width="100" height="16")
column(band=detail id=6 x="150" y="2" width="60" height="16" edit.codetable=yes))";

// Results are compared as text, so 10.5 and 10.500 are different answers. A null is tested by
// wrapping the expression in isnull and expecting true, which keeps it apart from an empty text.
struct Case {
    const char* expression;
    const char* value; // of row 1, or of the row after '@'; dates in the short format of the settings
};

// Describe takes the expression between single quotes, so texts in these are written between double quotes.
constexpr Case cases[] = {
    {"abs(-2.5)", "2.5"},
    {"asc(\"A\")", "65"},
    {"ceiling(2.1)", "3"},
    {"ceiling(-2.1)", "-2"},
    {"char(66)", "B"},
    {"cos(0)", "1"},
    {"exp(0)", "1"},
    {"fact(4)", "24"},
    {"isnull(fact(0))", "true"},
    {"int(-2.5)", "-3"},
    {"log(exp(2))", "2"},
    {"logten(1000)", "3"},
    {"mod(7, 3)", "1"},
    {"pi(1)", "3.14159265358979"},
    {"round(2.345, 2)", "2.35"},
    {"round(-2.5, 0)", "-3"},
    {"truncate(2.389, 2)", "2.38"},
    {"sign(-4)", "-1"},
    {"sin(0)", "0"},
    {"sqrt(16)", "4"},
    {"tan(0)", "0"},
    {"rand(1)", "1"},

    {"len(name)", "12"},
    {"lower(\"AbC\")", "abc"},
    {"upper(name)", "ADA LOVELACE"},
    {"wordcap(name)", "Ada Lovelace"},
    {"lefttrim(name)@3", "Cy  "},
    {"righttrim(name)@3", "  Cy"},
    {"trim(name)@3", "Cy"},
    {"left(name, 3)", "ada"},
    {"right(name, 3)", "ace"},
    {"mid(name, 5, 4)", "love"},
    {"mid(name, 5)", "lovelace"},
    {"pos(name, \"love\")", "5"},
    {"replace(name, 1, 3, \"Ida\")", "Ida lovelace"},
    {"fill(\"ab\", 5)", "ababa"},
    {"space(3) + \"|\"", "   |"},
    {"space(0) + \"|\"", " |"},
    {"match(name, \"^[a-z]+ \")", "true"},
    {"match(name, \"^[0-9]\")", "false"},
    {"number(\"12.5\") + 1", "13.5"},
    {"isnumber(\"x1\")", "false"},
    {"integer(\"42\")", "42"},
    {"long(\"70000\")", "70000"},
    {"real(\"1.5\")", "1.5"},
    {"isdate(\"1990-02-30\")", "false"},
    {"istime(\"23:59:59\")", "true"},
    {"string(pay, \"0.000\")", "10.500"},
    {"string(born, \"dd/mm/yyyy\")", "17/05/1990"},
    {"string(name)", "ada lovelace"},
    {"describe(\"name.x\")", "40"},
    {"lookupdisplay(code)", "Two"},
    {"bitmap(\"a.bmp\")", "a.bmp"},

    {"day(born)", "17"},
    {"month(born)", "5"},
    {"year(born)", "1990"},
    {"dayname(born)", "Thursday"},
    {"daynumber(born)", "5"},
    {"daysafter(born, date(\"1990-06-17\"))", "31"},
    {"relativedate(born, -17)", "4/30/90"},
    {"hour(at)", "13"},
    {"minute(at)", "45"},
    {"second(at)", "30"},
    {"relativetime(at, 40)", "13:46:10"},
    {"secondsafter(at, time(\"14:00:00\"))", "870"},
    {"string(date(1999, 12, 31), \"yyyy-mm-dd\")", "1999-12-31"},
    {"datetime(born, at)", "5/17/90 13:45:30"},
    {"time(\"7:08\")", "07:08:00"},
    {"date(\"1990-05-17\") = born", "true"},

    {"if(id > 1, \"many\", \"one\")", "one"},
    {"isnull(name)@2", "true"},
    {"isnull(name)", "false"},
    {"getrow()@3", "3"},
    {"rowcount()", "3"},
    {"isselected()", "false"},
    {"name = \"ada lovelace   \"", "true"},
    {"pay > 0 and name <> \"x\"", "true"},
    {"born > date(\"2000-01-01\")@2", "false"},
    {"id[1] + id[-1]@2", "4"},
    {"isnull(id[1])@3", "true"},
    {"profilestring(\"missing.ini\", \"s\", \"k\", \"none\")", "none"},
    {"profileint(\"missing.ini\", \"s\", \"k\", 7)", "7"},
    // What no double can be is null.
    {"isnull(sqrt(-1))", "true"},
    {"isnull(log(0))", "true"},
    {"isnull(exp(1000))", "true"},
    {"isnull(1 / 0)", "true"},
    // Out of range is 0.
    {"integer(\"-32768\")", "0"},
    {"integer(\"32767\")", "32767"},
    {"long(\"3000000000\")", "0"},
    {"isnull(long(\"1e3\"))", "true"},
    {"long(\"abc\")", "0"},
    // Bounds and nulls at the edges of the string functions.
    {"mid(\"abcdef\", 10) + \"|\"", "|"},
    {"mid(\"abcdef\", 0, 2)", "ab"},
    {"left(\"abc\", 0) + \"|\"", "|"},
    {"isnull(fill(\"ab\", 64001))", "true"},
    {"pos(\"abc\", \"\")", "1"},
    {"pos(\"\", \"a\")", "0"},
    {"asc(\"\xe9\")", "233"},
    {"isnull(name + \"x\")@2", "true"},
    {"isnull(string(pay))@2", "true"},
    {"isnull(fact(170))", "false"},
    {"isnull(fact(171))", "true"},
    {"round(1234, -2)", "1200"},
    {"datetime(born)", "5/17/90 00:00:00"},
    {"isnull(relativetime(time(\"23:59:59\"), 1))", "true"}, // times do not wrap
    {"isnull(relativetime(time(\"00:00:10\"), -11))", "true"},
    // Nulls: a comparison with one is false whatever its operator, and an empty text is no null.
    {"id[-1] = 1", "false"},
    {"name <> \"x\"@2", "false"},
    {"isnull(\"\")", "false"},
    {"isnull(born)", "false"},
    {"isnull(born)@2", "true"},
    {"isnull(hour(at))@2", "true"},
    {"isnull(number(name))@2", "true"},
    {"isnull(replace(name, 1, 1, \"x\"))@2", "true"},
    {"isnull(string(id, name))@2", "true"},
    {"isnull(datetime(born, time(name)))@2", "true"},
    // Texts compare by their bytes, and a date is its day's datetime at midnight.
    {"\"ab\" < \"abc\"", "true"},
    {"\"abc\" = \"ABC\"", "false"},
    {"date(\"1990-05-17\") = datetime(born)", "true"},
    {"date(\"1990-05-17\") < datetime(born, at)", "true"},
    // Rounding and the edges of the numeric functions.
    {"0 / 5", "0"},
    {"2 ^ 10", "1024"},
    {"round(2.5, 0)", "3"},
    {"truncate(-1.99, 0)", "-1"},
    {"int(-1.5)", "-2"},
    {"ceiling(-1.5)", "-1"},
    {"mod(-7, 3)", "-1"},
    {"isnull(mod(5, 0))", "true"},
    {"sign(0)", "0"},
    {"fact(1)", "1"},
    {"isnull(fact(2.5))", "true"},
    {"isnull(fact(-3))", "true"},
    {"long(\"12\")", "12"},
    {"isnull(long(\"12.0\"))", "true"},
    {"integer(\"70000\")", "0"},
    {"real(\"abc\")", "0"},
    {"pos(\"abcabc\", \"ca\")", "3"},
    {"asc(\"\")", "0"},
    // Counts and places in texts.
    {"right(\"abc\", 2)", "bc"},
    {"left(\"abc\", 5)", "abc"},
    {"mid(\"abcdef\", 3)", "cdef"},
    {"mid(\"abcdef\", 3, 2)", "cd"},
    {"replace(\"abcdef\", 2, 3, \"XY\")", "aXYef"},
    {"replace(\"abcdef\", 0, -1, \"XY\")", "XYabcdef"},
    {"fill(\"ab\", -2) + \"|\"", "|"},
    {"space(-1) + \"|\"", "|"},
    {"char(0) + \"|\"", "|"},
    {"char(321)", "A"},
    {"trim(\"\tab \") + \"|\"", "\tab|"},
    {"wordcap(\"hELLO wORLD\")", "Hello World"},
    {"\"x\" + 1.5", "x1.5"},
    {"dayname(date(\"1995-01-01\"))", "Sunday"},
    // Dates that do not exist, and times at the edges of their day.
    {"isnull(date(1995, 13, 1))", "true"},
    {"isnull(date(0, 1, 1))", "true"},
    {"isnull(date(\"nonsense\"))", "true"},
    {"relativedate(born, -1)", "5/16/90"},
    {"relativetime(time(\"00:00:10\"), -10)", "00:00:00"},
};

// Each test gets a new host, but the cases of the table run one after another on the same one.
class Expressions : public testing::Test {
protected:
    // Cuts off the row, if there is one, and has the host describe the rest. "id[1] + id[-1]@2"
    // becomes evaluate('id[1] + id[-1]', 2): the brackets count from the current row, so row 2
    // adds the id of row 3 to that of row 1, 3 + 1 = 4.
    std::string evaluate(std::string_view expression)
    {
        std::string text(expression);
        std::string row = "1";
        // The last '@' counts as the mark, so an expression that contains one itself would be cut
        // there.
        if (const size_t at = text.rfind('@'); at != std::string::npos) {
            // The row has to be taken before the erase, which removes it together with the '@'.
            row = text.substr(at + 1);
            text.erase(at);
        }
        // The text goes in unescaped, so a single quote within it would end the argument early.
        return host.describe("evaluate('" + text + "', " + row + ")");
    }

    GridformHost host{people, {300, 200}};
};

// Some values worth working out: secondsafter counts from 13:45:30 to 14:00:00, 14 * 60 + 30 =
// 870. daynumber gives 5 for a Thursday, so Sunday is 1. char(321) keeps the low byte, 321 - 256 =
// 65, an A. On negatives int goes down, int(-1.5) = -2, while truncate goes towards zero,
// truncate(-1.99, 0) = -1, and mod keeps the sign of its first number, mod(-7, 3) = -1.
TEST_F(Expressions, EveryFunctionGivesItsValue)
{
    // EXPECT lets the loop go on after a mismatch, so one run reports every wrong function, each
    // with its expression.
    for (const Case& one : cases)
        EXPECT_EQ(evaluate(one.expression), one.value) << one.expression;
}

TEST_F(Expressions, AnEmptyThousandsSeparatorSettingGroupsWithCommas)
{
    // Named so that it lasts through both evaluations. The fixture has built the host by now, so
    // the change has to reach a Gridform that is already live.
    const IntlSettings ungrouped{{"sThousand", ""}};
    // pay is 10.5 in row 1, so the number formatted is 10500, with a comma although the setting is
    // empty.
    EXPECT_EQ(evaluate("string(pay * 1000, \"#,##0.00\")"), "10,500.00");
    // The same rule the other way round: the comma is accepted as a separator when text is read,
    // giving 1234.5 + 1.
    EXPECT_EQ(evaluate("number(\"1,234.5\") + 1"), "1235.5");
}

TEST_F(Expressions, TodayAndNowCarryTheTime)
{
    // Were today() only a date, its hour would be that of midnight and differ from now() for most
    // of the day. Only hours are compared, since the two clock readings are not taken at the same
    // instant.
    EXPECT_EQ(evaluate("string(today(), \"hh\") = string(now(), \"hh\")"), "true");
    // Nothing has been typed into this host, and the answer is an empty text.
    EXPECT_EQ(evaluate("gettext()"), "");
}

} // namespace
} // namespace kv::test
