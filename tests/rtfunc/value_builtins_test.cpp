// The built-ins that need no window, called from script source.

#include "library/library.h"
#include "support/app_fixture.h"
#include "support/intl_settings.h"
#include "support/sandbox.h"
#include "support/test_database.h"

#include <algorithm>
#include <fmt/core.h>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sys/resource.h>
#include <unistd.h>

namespace kv::test {
namespace {

// The statements run before the expression is evaluated, and may be left out. The expected text is
// what eval() gives: "null" for a null value, and a code such as "R0001" where the script stops
// with a run-time error.
struct Case {
    std::string_view expression;
    std::string_view expected;
    std::string_view statements;
};

// One global for each type whose null the cases pass to a built-in. They need a script to become
// null, which the opening script below does.
constexpr std::string_view null_globals =
    "string null_text\nlong null_number\ndate null_date\ntime null_time\nblob null_blob";
constexpr std::string_view make_nulls =
    "SetNull(null_text)\nSetNull(null_number)\nSetNull(null_date)\nSetNull(null_time)\n"
    "SetNull(null_blob)\nOpen(w_main)";

// All cases of one call share one application, so globals, open files and the random sequence
// carry over from case to case. Some cases rely on this, and moving them can change their results.
void check(std::initializer_list<Case> cases)
{
    AppFixture app;
    app.start(make_nulls, {window_source("w_main", main_window)}, null_globals);
    for (const Case& each : cases)
        EXPECT_EQ(app.eval(each.expression, each.statements), each.expected)
            << each.statements << " " << each.expression;
}

TEST(ValueBuiltins, Text)
{
    // Several calls are joined in one case, so the result reads as pieces. Mid gives "ell", then
    // "h", as a start of 0 counts as 1, then nothing past the end, then "lo". A Replace past the
    // end appends, giving "ab!". Trimming takes spaces only, so the tab in the last piece stays. A
    // malformed pattern makes Match false and is no error.
    check({
        {"Asc('\xE9')", "233"},
        {"Asc('')", "0"},
        {"Asc(null_text)", "null"},
        {"Char(65) + Char('bc') + Char(Blob('de'))", "Abd"},
        {"Char(null_number)", "null"},
        {"Fill('abc', 7)", "abcabca"},
        {"Fill('', 7) + Fill('a', -1)", ""},
        {"Len(Fill('ab', 3000000))", "3000000"},
        {"Left('hello', 2) + Left('ab', 9) + Left('x', -1)", "heab"},
        {"Left('a', null_number)", "null"},
        {"Right('hello', 2) + Right('ab', 9) + Right('x', -1)", "loab"},
        {"Mid('hello', 2, 3) + Mid('hello', 0, 1) + Mid('hello', 9) + Mid('hello', 4)", "ellhlo"},
        {"Mid(letters, 2)", "b", "char letters[]\nletters = 'ab'"},
        {"Replace('hello', 2, 3, 'X') + Replace('ab', 2, 0, '-') + Replace('ab', 9, 1, '!')", "hXoa-bab!"},
        {"Pos('banana', 'an')", "2"},
        {"Pos('banana', 'an', 3)", "4"},
        {"Pos('ab', 'b', 2)", "2"},
        {"Pos('ab', 'a', 0) + Pos('ab', '') + Pos('ab', 'b', 3)", "0"},
        {"Pos(null_text, 'a')", "null"},
        {"'[' + Trim('  a b ') + LeftTrim(' c ') + RightTrim(' d~t ') + Trim('  ') + ']'", "[a bc  d\t]"},
        {"Upper('a\xE9z') + Lower('A\xC9Z')", "A\xE9Za\xC9z"},
        {"Len(Space(3) + Space(-1))", "3"},
        {"Len(Blob(''))", "0"},
        {"Len(null_blob)", "null"},
        {"Match('ab12', '^[a-z]+[0-9]+$')", "true"},
        {"Match('', '.*')", "false"},
        {"Match('a', '[a')", "false"},
    });
}

// A text that memory cannot hold is a run-time error, after which the run goes on.
TEST(ValueBuiltins, AFillTooLargeForMemoryIsAnError)
{
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "the address sanitizer needs more address space than the test allows";
#endif
#endif
    AppFixture app;
    app.start("Open(w_main)", {window_source("w_main", main_window)});
    // Keeps the present limit so that it can be put back.
    rlimit unlimited{};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &unlimited), 0);
    std::size_t pages = 0;
    // The first number in this file is the size of the process's address space in pages.
    std::ifstream("/proc/self/statm") >> pages;
    // Allows 512 megabytes above what the process already uses, well below the two gigabytes that
    // the fill asks for. A fixed limit would depend on how large the test program is.
    const rlim_t room = pages * sysconf(_SC_PAGESIZE) + (512 << 20);
    // The hard limit is kept as it was; lowering it too could stop the process from raising the
    // soft limit again.
    const rlimit limit{room, unlimited.rlim_max};
    ASSERT_EQ(setrlimit(RLIMIT_AS, &limit), 0);
    const std::string enormous = app.eval("Len(Fill('ab', 2147483647))");
    // The limit is lifted before anything is checked, so that a failing check has the memory for
    // its report.
    setrlimit(RLIMIT_AS, &unlimited);
    EXPECT_EQ(enormous, "R0016");
    // The same application still answers, so the error ended only the one script.
    EXPECT_EQ(app.eval("Len(Fill('ab', 5))"), "5");
}

TEST(ValueBuiltins, Numbers)
{
    // Integers have 16 bits, so Int(70000.5) wraps to 70000 - 65536 = 4464, and Int rounds down,
    // making -2.5 into -3. The number 131073 is 2 * 65536 + 1, so its high word is 2 and its low
    // word 1. The Round case adds 1, 1, 0, 2, 3 and 4. In RGB a green of 256 wraps to 0, leaving
    // 65536 + 255. The case expecting 42 and 18468 needs the first two draws of the sequence, so a
    // case that draws must come after it.
    check({
        {"Abs(-5) + Ceiling(1.2)", "7"},
        {"Int(-2.5)", "-3"},
        {"Int(70000.5)", "4464"},
        {"Abs(null_number)", "null"},
        {"Mod(-7, 3)", "-1"},
        {"Mod(7.5, 2)", "1.5"},
        {"Mod(4, 2) = 0", "true"},
        {"Mod(1, 0)", "R0001"},
        {"Mod(Double('3'), 0)", "3"},
        {"Max(2, 2.5) + Min(-1, 7)", "1.5"},
        {"Max(1, null_number)", "null"},
        {"Fact(5) + Fact(-1)", "121"},
        {"Fact(171)", "null"},
        {"Fact(170) > 7.257e306 and Fact(170) < 7.258e306", "true"},
        {"IntHigh(131073) * 10 + IntLow(131073)", "21"},
        {"Round(Cos(0) + Sin(Pi(0.5)) + Tan(0) + Log(Exp(2)) + LogTen(1000) + Sqrt(16), 6)", "11.000000"},
        {"LogTen(0)", "0"},
        {"Log(0)", "R0005"},
        {"Sqrt(-1)", "R0005"},
        {"Round(2.345, 2)", "2.35"},
        {"Truncate(-2.349, 2)", "-2.34"},
        {"Sign(-0.5) * 10 + Sign(0)", "-10"},
        {"String(Rand(32768)) + ' ' + String(Rand(32768))", "42 18468"},
        {"Rand(0) + Rand(1.9)", "1"},
        {"Rand(1000) = drawn", "true", "long drawn\nRandomize(5)\ndrawn = Rand(1000)\nRandomize(5)"},
        {"RGB(255, 256, 1)", "65791"},
    });
}

TEST(ValueBuiltins, DatesAndTimes)
{
    // The weighted sums show every part at once: 1994, 2 and 3 become 19940203. The day count
    // starts with Sunday as 1, so the Saturday gives 7. Differences run from the first argument to
    // the second: from 23:00 to 01:00 of the same day is -22 hours, or -79200 seconds.
    // RelativeTime does not pass midnight but stops at 23:59:59 or 00:00:00.
    check({
        {"DayName(1995-01-01) + String(DayNumber(1995-01-07))", "Sunday7"},
        {"Year(1994-02-03) * 10000 + Month(1994-02-03) * 100 + Day(1994-02-03)", "19940203"},
        {"Hour(13:05:09) * 10000 + Minute(13:05:09) * 100 + Second(13:05:09)", "130509"},
        {"DaysAfter(1995-01-01, 1994-12-31)", "-1"},
        {"SecondsAfter(23:00:00, 01:00:00)", "-79200"},
        {"RelativeDate(1996-02-28, 1)", "1996-02-29"},
        {"RelativeTime(23:00:00, 7200) = 23:59:59", "true"},
        {"RelativeTime(00:30:00, -3600) = 00:00:00", "true"},
        {"Day(null_date)", "null"},
        {"Hour(null_time)", "null"},
        {"Year(Today()) > 2000 and Hour(Now()) < 24", "true"},
        {"IsDate('1994-02-03') and not IsDate('1994-02-30') and IsTime('13:05') and not IsTime('25:00')", "true"},
    });
}

TEST(ValueBuiltins, Conversions)
{
    // Integer() cuts towards zero, giving 3 * 10 - 3 = 27, and wraps at 16 bits as Int does.
    // Long(1, 2) takes the low word first: 1 + 2 * 65536. A date that does not exist has day 0 but
    // is written as 1900-01-01. BlobEdit gives the position after what it wrote: two bytes at 3
    // lead to 5, so 5 * 10 + 7 = 57, while 70000 does not fit in the two bytes left and gives
    // null.
    check({
        {"Integer('3.9') * 10 + Integer('-3.9')", "27"},
        {"Integer('70000')", "4464"},
        {"Integer('x')", "0"},
        {"Integer(Fill('1', 101))", "0"},
        {"Integer(null_text)", "null"},
        {"Long(1, 2)", "131073"},
        {"Long('1,234.9')", "1234"},
        {"Long(7.9)", "7"},
        {"Dec('1.50')", "1.50"},
        {"Dec('')", "0"},
        {"Double('1e3') + Real('0.5')", "1000.5"},
        {"IsNumber(' -1.5e2 ') and not IsNumber('')", "true"},
        {"Date(1994, 2, 3)", "1994-02-03"},
        {"Day(Date(1994, 2, 30)) + Day(Date('nonsense'))", "0"},
        {"Date(DateTime(1994-02-03, 13:05:00))", "1994-02-03"},
        {"Time(DateTime(1994-02-03, 13:05:00)) = 13:05:00", "true"},
        {"Time(24, 0, 0) = 00:00:00 and Time(1, 2, 3) = Time('1:02:03')", "true"},
        {"String(Time(23, 59, 59, 999999), 'hh:mm:ss.ffffff') + ' ' + String(Year(Date('x')))", "23:59:59.999999 1900"},
        {"Date(null_text)", "null"},
        {"String(1234.5, '#,##0.00') + String(7) + String(true)", "1,234.507"},
        {"String(null_number)", "null"},
        {"String(a) + '|' + String(a[2])", "|2", "long a[] = {1, 2}"},
        {"String(letter) + String(letter, '(@)') + String(none, '@') + String(letters)", "q(q)ab",
            "char letter = 'q', none, letters[2] = 'ab'\nSetNull(none)"},
        {"String(l) + ' ' + String(i) + ' ' + String(u) + ' ' + String(w) + ' ' + String(0) + String(l + 1, '')",
            "-2147483648 -32768 4294967295 65535 0-2147483647",
            "long l = -2147483648\nint i = -32768\nulong u = 4294967295\nuint w = 65535"},
        {"String(null_number, '0;0;0;~\"none~\"')", "none"},
        {"String(1994-02-03, 'dd mmm yyyy')", "03 Feb 1994"},
        {"String(Date('x'), 'yyyy-mm-dd')", "1900-01-01"},
        {"String(13:05:00, 'yyyy-mm-dd hh:mm') + ' ' + String(t, 'd mmm yyyy') + ' ' + String(Time(13, 5, 0), 'yyyy-mm-dd')",
            "1900-01-01 13:05 1 Jan 1900 1900-01-01", "time t = 00:00:01"},
        {"String('5551234', '@@@-@@@@')", "555-1234"},
        {"String(Real('0.1'))", "0.1"},
        {"String(12345, 'address')", ""},
        {"String(BlobMid(Blob('hello'), 2, 3))", "ell"},
        {"Len(BlobMid(Blob('hello'), 7))", "0"},
        {"BlobEdit(bytes, 3, small) * 10 + Integer(BlobMid(bytes, 3))", "57", "blob{4} bytes\nint small = 7"},
        {"BlobEdit(bytes, 3, 70000)", "null", "blob{4} bytes"},
        {"Date(bytes)", "1994-02-03", "blob{11} bytes\nBlobEdit(bytes, 1, 1994-02-03)"},
        {"Dec(bytes)", "-1.25", "blob{14} bytes\nBlobEdit(bytes, 1, -1.25)"},
        {"PixelsToUnits(100, XPixelsToUnits!) * 1000 + UnitsToPixels(400, 4)", "401100"},
    });
}

TEST(ValueBuiltins, AnEmptyThousandsSeparatorSettingGroupsWithCommas)
{
    // The setting is a named object, so it lives until check() has returned.
    const IntlSettings ungrouped{{"sThousand", ""}};
    // Commas are skipped when text is read as well: 1234 - 2000.5 = -766.5.
    check({
        {"String(1234567.5, '#,##0.00')", "1,234,567.50"},
        {"Long('1,234.9') + Dec('-2,000.5')", "-766.5"},
    });
}

TEST(ValueBuiltins, ValuesAndObjects)
{
    // Bounds are weighted into one number: lower 2, upper 5 and first dimension 3 make 253. A
    // dimension that does not exist and a plain variable each give -1. Bounds go beyond 16 bits:
    // the loop up to 65535 ends only if its counter can reach 65536. Where success and failure
    // share a case, 1 and -1 combine, as 1 * 10 - 1 = 9 for Run.
    check({
        {"IsNull(null_text) and not IsNull('')", "true"},
        {"n", "null", "int n = 3\nSetNull(n)"},
        {"LowerBound(a, 2) * 100 + UpperBound(a, 2) * 10 + UpperBound(a)", "253", "int a[3, 2 to 5]"},
        {"UpperBound(a) * 10 + LowerBound(a)", "1", "int a[]"},
        {"UpperBound(a, 2) + UpperBound(n)", "-2", "int a[], n"},
        {"UpperBound(a)", "40000", "int a[40000]"},
        {"UpperBound(a) + LowerBound(a)", "65536", "int a[]\na[65535] = 1"},
        {"n", "65535", "int a[]\nlong n\na[65535] = 1\nfor n = 1 to UpperBound(a)\nnext\nn = n - 1"},
        {"IsValid(w_main) and not IsValid(other)", "true", "window other"},
        {"IsValid(t)", "false", "transaction t\nt = create transaction\ndestroy t"},
        {"w_main.ClassName() + ClassName(sqlca)", "w_maintransaction"},
        {"w_main.TypeOf() = Window!", "true"},
        {"sqlca.TypeOf()", "null"},
        {"Clipboard()", "copied", "Clipboard('copied')"},
        {"CommandParm()", ""},
        {"CPU() >= 0 and not KeyDown(KeyShift!)", "true"},
        {"Idle(0) * 10 + Idle(5)", "-9"},
        {"Beep(50)", "1"},
        {"SetPointer(Arrow!) = HourGlass!", "true", "SetPointer(HourGlass!)"},
        {"Run('true') * 10 + Run('no-such-program')", "9"},
        {"ShowHelp('missing.hlp', HelpIndex!)", "-1"},
        {"String(SignalError()) + Right(notes, 5)", "1R1234", "error.Number = 1234"},
        {"Post(Handle(w_main), 1024, 3, 'later') and Post(Handle(w_main), 1024, 3, 7) and not Post(9, 1024, 0, 0)",
            "true"},
        {"Post(Handle(w_main), 1024, 0, null_number)", "null"},
        {"Post(Handle(w_main), 12, 0, 12345) or Post(Handle(w_main), 36, 0, 12345)", "false"},
    });
}

TEST(ValueBuiltins, DescriptorHoldsInputsAndGivesColumns)
{
    // The first case sets the descriptor up with these statements, and the later cases read the
    // same sqlda, so that case must stay first. The value 65535 tells an unsigned integer from a
    // signed one, which would show -1.
    constexpr std::string_view sized =
        "uint u = 65535\nsqlda.InputInteger[2] = 0\nsqlda.OutputType[1] = TypeUInt!\n"
        "sqlda.OutputUInt[1] = u\nsqlda.OutputString[1] = 'text'\nsqlda.OutputDate[1] = 1994-02-03";
    // An index outside the descriptor gives -1 for a number and an empty text for a string. The
    // fourth case thus adds 65535 and -1 to 65534, and the second adds three refusals to -3.
    check({
        {"sqlda.SetDynamicParm(2, u) = 1 and sqlda.InputType[2] = TypeUInt! and sqlda.InputUInt[2] = u", "true", sized},
        {"sqlda.SetDynamicParm(3, 1) + sqlda.SetDynamicParm(0, 1) + sqlda.SetDynamicParm(1, null_blob)", "-3"},
        {"sqlda.InputString[1]", "null", "sqlda.SetDynamicParm(1, null_text)"},
        {"sqlda.GetDynamicNumber(1) + sqlda.GetDynamicNumber(2)", "65534"},
        {"sqlda.GetDynamicString(1) + sqlda.GetDynamicString(0)", "text"},
        {"sqlda.GetDynamicDate(1)", "1994-02-03"},
        {"sqlda.GetDynamicTime(null_number)", "null"},
        {"sqlda.GetDynamicDateTime(null_number)", "null"},
    });
}

TEST(ValueBuiltins, DBHandleNamesTheConnection)
{
    // Declared before the application, so it is destroyed after it and outlives the connection
    // that the script opens.
    TestDatabase database;
    AppFixture app;
    app.start("Open(w_main)", {window_source("w_main", main_window)}, "transaction db");
    // A transaction that was never connected answers 0 and explains itself in ErrorText, without a
    // run-time error.
    EXPECT_EQ(app.eval("String(db.DBHandle()) + ' ' + db.ErrorText", "db = create transaction"),
        "0 Transaction not connected");
    app.run(fmt::format("db.DBMS = 'ODBC'\ndb.DBParm = \"{}\"\nconnect using db;", database.dbparm()));
    EXPECT_EQ(app.eval("db.DBHandle() > 0 and db.SqlCode = 0"), "true");
    // After the disconnect the same object answers 0 again, so the handle does not outlast the
    // connection.
    EXPECT_EQ(app.eval("db.DBHandle()", "disconnect using db;"), "0");
}

TEST(FileBuiltins, FilesRoundTrip)
{
    // Mixes both kinds of line end, an empty line and a last line with no end. Read line by line
    // this gives the lengths 3, 0, 2 and 3, and then -100 for the end of the file, while an empty
    // line gives 0.
    write_file("mixed.txt", "abc\r\n\r\nlf\nend");
    // Larger than one read in stream mode: the first gives 32765 bytes and the second the other
    // 7235.
    write_file("big.txt", std::string(40000, 'x'));
    // The order matters. The file new.txt is written, appended to, emptied and deleted by
    // successive cases; its 10 bytes are two words of three letters with two-byte line ends. The
    // case that reads big.txt leaves it open as file 1, so opening it again fails and writing to
    // it fails too. Closing file 1 then lets the next open succeed with the same number, hence 11.
    check({
        {"all", "3abc0 2lf3end-100",
            "int f, n\nstring s, all\nf = FileOpen('MIXED.TXT')\ndo\nn = FileRead(f, s)\n"
            "all = all + String(n)\nif n = 0 then all = all + ' '\nif n > 0 then all = all + s\nloop while n >= 0\nFileClose(f)"},
        {"FileWrite(f, 'one') * 10 + FileClose(f)", "31", "int f\nf = FileOpen('new.txt', LineMode!, WriteAccess!)"},
        {"FileLength('new.txt')", "10", "int f\nf = FileOpen('new.txt', 0, 1)\nFileWrite(f, 'two')\nFileClose(f)"},
        {"FileLength('new.txt')", "0",
            "FileClose(FileOpen('new.txt', StreamMode!, WriteAccess!, LockNone!, Replace!))"},
        {"String(FileRead(f, b)) + ' ' + String(FileRead(f, b)) + ' ' + String(FileSeek(f, 10, FromEnd!)) + ' ' + String(FileRead(f, b))",
            "32765 7235 40010 -100", "int f\nblob b\nf = FileOpen('big.txt', StreamMode!)"},
        {"FileOpen('big.txt')", "-1"},
        {"FileWrite(1, 'x')", "-1"},
        {"FileClose(1) * 10 + FileOpen('big.txt')", "11"},
        {"FileOpen('missing') + FileLength('missing') + FileClose(9) + FileSeek(9, 0) + FileRead(9, s)", "-5",
            "string s"},
        {"FileOpen('new.txt', 0, 0, 4)", "R0004"},
        {"FileExists(null_text)", "null"},
        {"FileDelete('new.txt') and not FileExists('new.txt') and not FileDelete('new.txt')", "true"},
    });
}

TEST(FileBuiltins, ProfilesAndLibrariesRoundTrip)
{
    // The script asks for 'Main' and 'COUNT' while the file has them in small letters, so a match
    // must ignore case. The file that does not exist gives the default, and 12 * 10 + 5 makes 125.
    write_file("app.ini", "[main]\r\ncount=12\r\n");
    ASSERT_EQ(LMI_CREATE_LIBRARY("big.kvl"), LmiResult::ok);
    // The entry has 70000 bytes, more than a 16-bit length can count, and must be exported at its
    // full length below.
    ASSERT_EQ(lmi_store_entry(*LMI_OPEN_LIBRARY("big.kvl", LibraryMode::write), "w_big.srw", Bytes(70000, 'x'), "note"),
        LmiResult::ok);
    // The library made.kvl lives through several cases: created, refused a second creation (1 * 10
    // - 1 = 9), listed as empty, listed as empty again after a failed import, and deleted by the
    // last case. That last case must stay behind the others.
    check({
        {"ProfileInt('app.ini', 'Main', 'COUNT', 5) * 10 + ProfileInt('none.ini', 'a', 'b', 5)", "125"},
        {"ProfileString('app.ini', 'new', 'key', '')", "value", "SetProfileString('app.ini', 'new', 'key', 'value')"},
        {"SetProfileString('none.ini', 'a', 'b', 'c') = -1 and not FileExists('none.ini')", "true"},
        {"ProfileString(null_text, 'a', 'b', 'c')", "null"},
        {"LibraryCreate('made.kvl', 'comment') * 10 + LibraryCreate('made.kvl')", "9"},
        {"LibraryDirectory('made.kvl', ListAll!) + LibraryExport('made.kvl', 'w', ExportWindow!)", ""},
        {"answer = -1 and Len(errors) > 0 and LibraryDirectory('made.kvl', ListAll!) = ''", "true",
            "string errors\nint answer\nanswer = LibraryImport('made.kvl', 'd_bad', ImportGridform!, 'nonsense', errors)"},
        {"Len(LibraryExport('big.kvl', 'w_big', ExportWindow!))", "70000"},
        {"Left(d, 6) + Right(d, 7) + LibraryDirectory('big.kvl', ListMenu!)", "w_big\t\tnote\t\n",
            "string d\nd = LibraryDirectory('big.kvl', ListWindow!)"},
        {"LibraryDelete('made.kvl', 'd_none', ImportGridform!) + LibraryDelete('app.ini')", "-2"},
        {"LibraryDelete('made.kvl') = 1 and not FileExists('made.kvl')", "true"},
    });
}

// A value that a call returns or that lies in an element, an argument passed by reference or a field comes to a
// built-in whole, whatever its kind; so does one that a built-in gave.
TEST(ValueBuiltins, TakeEveryKindFromCallsElementsAndFields)
{
    // One type of value. The name is the ending of its functions and its field, as in pass_dec and
    // f_dec; the value is script source; the read expression turns whatever stands for X into a
    // text that can be compared.
    struct Kind {
        std::string_view type, name, value, read, expected;
    };
    // `read` gives the built-in the value where X stands.
    const Kind kinds[] = {
        {"decimal", "dec", "Dec('-12345678901234.5678')", "String(X)", "-12345678901234.5678"},
        {"double", "dbl", "-1.25e300", "String(X / 1e299)", "-12.5"},
        {"long", "lng", "-2147483647", "String(Abs(X))", "2147483647"},
        {"ulong", "ulg", "4294967295", "String(X)", "4294967295"},
        {"boolean", "boo", "true", "X and not IsNull(X)", "true"},
        {"char", "chr", "'q'", "String(X) + String(Asc(X))", "q113"},
        {"date", "dat", "1996-02-29", "RelativeDate(X, 1)", "1996-03-01"},
        {"time", "tim", "23:59:58.123456", "String(X, 'hh:mm:ss.ffffff')", "23:59:58.123456"},
        {"datetime", "dtm", "DateTime(1996-02-29, 23:59:58.123456)",
            "String(Date(X), 'yyyy-mm-dd') + ' ' + String(Second(Time(X)))", "1996-02-29 58"},
        {"string", "str", "'a text longer than the sixteen bytes of a value'", "Mid(X, 3, 4) + String(Len(X))",
            "text47"},
        {"blob", "blb", "Blob('bytes of a blob, wider than a word')", "String(BlobMid(X, 12, 4)) + String(Len(X))",
            "blob34"},
        {"alignment", "enu", "right!", "X = right! and not IsNull(X)", "true"},
    };
    std::vector<ObjectSource> objects = {window_source("w_main", main_window)};
    std::string fields;
    for (const Kind& kind : kinds) {
        const std::string type(kind.type);
        const std::string name(kind.name);
        // Adds the functions that the cases below call for this type: pass_, put_ and low_, each
        // followed by the short name.
        std::ranges::move(value_kind_functions(kind.type, kind.name), std::back_inserter(objects));
        fields += type + " f_" + name + "\n";
    }
    // A single object holds one field of every type, so the field cases test values of all sizes
    // side by side.
    objects.push_back(user_object("u_box", "nonvisualobject", "type variables\n" + fields + "end variables"));

    AppFixture app;
    app.start(make_nulls, objects, null_globals);
    for (const Kind& kind : kinds) {
        const std::string type(kind.type);
        const std::string name(kind.name);
        const std::string value(kind.value);
        const std::string read(kind.read);
        // Puts a place such as "a[3]" where X stands, so "String(Abs(X))" becomes
        // "String(Abs(a[3]))". Every X is replaced, and the search starts over each time, so a
        // place must not itself contain a capital X or the loop would not end.
        const auto given = [&](std::string_view place) {
            std::string text = read;
            for (std::size_t at; (at = text.find('X')) != std::string::npos;)
                text.replace(at, 1, place);
            return text;
        };
        // Every case starts with fresh variables: v holds the value, while w, the array and the
        // other fields of the box are unset until the case fills them.
        const std::string start = type + " v, w, a[]\nu_box b\nb = create u_box\nv = " + value + "\n";
        // The ways by which a value can arrive: returned by a function from a variable or from a
        // literal, written through a reference, stored in an element, stored there straight from a
        // call, written by reference to an element far past the array's end, and copied from an
        // element into a field. The last case calls low_ twice within one expression.
        const std::pair<std::string, std::string> cases[] = {
            {given("pass_" + name + "(v)"), ""},
            {given("pass_" + name + "(" + value + ")"), ""},
            {given("w"), "put_" + name + "(w, v)"},
            {given("a[3]"), "a[3] = v"},
            {given("a[3]"), "a[3] = pass_" + name + "(" + value + ")"},
            {given("a[40000]"), "put_" + name + "(a[40000], v)"},
            {given("b.f_" + name), "a[2] = v\nb.f_" + name + " = a[2]"},
            {"String(low_" + name + "(v, 1)) + String(low_" + name + "(v, 3))", ""},
        };
        for (const auto& [expression, statements] : cases) {
            // The low_ case does not use the read expression. Its two results join to "16" for
            // every type, so it has an expected text of its own. Twelve types with eight cases
            // each make 96 evaluations.
            const std::string expected = expression.starts_with("String(low_") ? "16" : std::string(kind.expected);
            EXPECT_EQ(app.eval(expression, start + statements), expected) << statements << " " << expression;
        }
    }
}

} // namespace
} // namespace kv::test
