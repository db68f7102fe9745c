// The files that the row writers make, read back by other programs and by the import plug-ins.
#include <gtest/gtest.h>

#include "platform/user/clipboard.h"
#include "shared/import_file.h"
#include "shared/row_writer.h"
#include "support/intl_settings.h"
#include "support/sandbox.h"

namespace kv {
namespace {

using namespace std::string_view_literals;

// Returns false as soon as a column, a value or the final close fails, so tests can also use it to
// expect a failure.
bool write_sample(RowFormat format, const std::string& name, bool headers = true)
{
    const auto writer = open_row_writer(format, name, {.headers = headers});
    bool ok = writer->column("name", 20, RowColumnType::string) && writer->column("order", 8, RowColumnType::number)
        && writer->column("price", 2, RowColumnType::decimal) && writer->column("day", 0, RowColumnType::date)
        && writer->column("at", 0, RowColumnType::time);
    const ShrDateTime moment = SHR_DATETIME_MAKE(1994, 2, 3, 13, 5, 9);
    // Ten values for five columns make two rows; the writer starts a new row by itself after the
    // fifth value. The name holds a quote, a semicolon and a comma, which are special in SQL, SYLK
    // and CSV, and a single-byte é. The same moment goes to the day and the time column, whose
    // types pick the half to write. An empty value is a null, whereas Decimal{} is a zero.
    const RowValue values[] = {"O'Hara; J, caf\xE9"sv, 1234.5, *DEC_FROM_STRING("-19.25"), moment, moment, //
        "x"sv, {}, Decimal{}, {}, moment};
    for (const RowValue& value : values)
        ok = ok && writer->value(value);
    return ok && writer->close();
}

std::string read_by_gnumeric(const std::string& name)
{
    // Quoting is off and the bar is the separator, so the output shows the cell contents as
    // Gnumeric understood them. The UTF-8 locale is why é is expected in that encoding here.
    return test::run_command("LC_ALL=C.UTF-8 ssconvert -T Gnumeric_stf:stf_assistant "
                             "-O 'separator=| quoting-mode=never eol=unix' "
        + name + " fd://1")
        .output;
}

// The rows as lines of items between bars, or the result of a failed start.
std::string imported(const std::string& name, std::int32_t first_row = 1)
{
    ImportFile file;
    if (const std::int32_t result = file.begin(name, {.first_row = first_row}); result != KV_IMPORT_OK)
        return std::to_string(result);
    std::string rows;
    // A successful begin already stands on the first wanted row, so the items are read before the
    // first next_row.
    do {
        for (std::string item; file.get_item(item) == KV_IMPORT_OK;)
            rows += item + '|';
        rows += '\n';
    } while (file.next_row() == KV_IMPORT_OK);
    return rows;
}

TEST(RowWriters, GnumericReadsTheSpreadsheets)
{
    const std::string typed =
        "name|order|price|day|at\nO'Hara; J, café|1234.5|-19.25|1994/02/03|13:05:09\nx||0||13:05:09\n";
    // dBase differs from the others: its field names are in capitals, and the empty cells read as
    // 0 for the number and as eight blanks for the date.
    const std::tuple<RowFormat, const char*, std::string> cases[] = {
        {RowFormat::excel, "rows.xls", typed},
        {RowFormat::csv, "rows.csv", typed},
        {RowFormat::sylk, "rows.slk", typed},
        {RowFormat::wks, "rows.wks", typed},
        {RowFormat::wk1, "rows.wk1", typed},
        {RowFormat::dif, "rows.dif", typed},
        {RowFormat::dbase3, "rows.dbf",
            "NAME|ORDER|PRICE|DAY|AT\nO'Hara; J, café|1234.5|-19.25|1994/02/03|13:05:09\nx|0|0|        |13:05:09\n"},
    };
    for (const auto& [format, name, expected] : cases) {
        ASSERT_TRUE(write_sample(format, name)) << name;
        EXPECT_EQ(read_by_gnumeric(name), expected) << name;
    }
}

TEST(RowWriters, SqliteRunsTheStatements)
{
    ASSERT_TRUE(write_sample(RowFormat::sql, "my rows.sql"));
    // The table must exist before the file is read, and its name is the file's name without the
    // extension. The space in it, and a column called order, which is an SQL keyword, work only if
    // the writer quotes names.
    const auto result =
        test::run_command(R"(sqlite3 :memory: 'create table "my rows" (name, "order", price, day, at)' )"
                          R"('.read "my rows.sql"' '.nullvalue null' 'select * from "my rows"')");
    EXPECT_EQ(result.output, "O'Hara; J, café|1234.5|-19.25|1994-02-03|13:05:09\nx|null|0.0|null|13:05:09\n");
}

TEST(RowWriters, TheClipboardGetsTabSeparatedText)
{
    // The clipboard needs no file name, and with headers off the text starts at the first data
    // row.
    ASSERT_TRUE(write_sample(RowFormat::clipboard, "", false));
    EXPECT_EQ(GetClipboardData(CF_TEXT),
        "O'Hara; J, caf\xE9\t1234.5\t-19.25\t1994-02-03\t13:05:09\r\nx\t\t0.00\t\t13:05:09\r\n");
}

TEST(RowWriters, WhatAFormatCannotHoldFailsAndLeavesTheOldFile)
{
    const std::string long_text(300, 'x');
    // The last number is the row at which the format must give up. For dBase II, 65536 is one more
    // than sixteen bits can count.
    const std::tuple<RowFormat, RowColumnType, RowValue, int> cases[] = {
        {RowFormat::excel, RowColumnType::number, 1.0, 65536},
        {RowFormat::excel, RowColumnType::string, long_text, 1},
        {RowFormat::wks, RowColumnType::number, 1.0, 2049},
        {RowFormat::wk1, RowColumnType::number, 1.0, 8193},
        {RowFormat::dbase2, RowColumnType::number, 1.0, 65536},
        {RowFormat::dbase3, RowColumnType::string, long_text, 1},
        {RowFormat::dbase3, RowColumnType::number, 1e25, 1},
    };
    test::write_file(test::scratch_path("old"), "old");
    for (const auto& [format, type, value, rows] : cases) {
        const auto writer = open_row_writer(format, "old");
        ASSERT_TRUE(writer->column("a", 0, type));
        // With one column each value is a whole row. Earlier rows must be accepted; the last may
        // be refused at once or leave the failure to close.
        for (int row = 1; row <= rows; ++row)
            ASSERT_TRUE(writer->value(value) || row == rows);
        EXPECT_FALSE(writer->close()) << static_cast<int>(format);
    }
    // The writers above were all given this name, so a failed one must not have truncated or
    // replaced the file.
    EXPECT_EQ(test::read_file("old"), "old");
    EXPECT_FALSE(write_sample(RowFormat::csv, "no folder/rows.csv"));
}

TEST(ImportPlugins, ReadWhatTheWritersWroteInTheUsersNumbers)
{
    // The files hold decimal points, but the items must come back with the user's comma: 1234.5 is
    // read as 1234,5.
    const test::IntlSettings comma{{"sDecimal", ","}};
    const std::string first = "O'Hara; J, caf\xE9|1234,5|-19,25|1994-02-03|13:05:09|\n";
    ASSERT_TRUE(write_sample(RowFormat::text, "rows.TXT"));
    // Row 2 skips the header line that the text writer put first. The extension is matched
    // whatever its case.
    EXPECT_EQ(imported("rows.TXT", 2), first + "x||0,00||13:05:09|\n");
    for (const RowFormat format : {RowFormat::dbase2, RowFormat::dbase3}) {
        ASSERT_TRUE(write_sample(format, "rows.dbf"));
        // No row is skipped here, because dBase keeps its field names outside the records. An
        // empty number comes back as an empty item, not as 0.
        EXPECT_EQ(imported("rows.dbf"), first + "x||0,00||13:05:09|\n");
    }
}

TEST(ImportPlugins, HandleQuotesDeletedRecordsAndBadFiles)
{
    // The quoted item runs over the tab and the line break up to the quote before junk, and its
    // doubled quote stands for one. The word junk is dropped, and the tab after it opens an empty
    // second item. The blank line is a row with one empty item, and the last row needs no line
    // break.
    test::write_file(test::scratch_path("a.txt"), "\"x\"\"y\tz\n\"junk\t\n\nlast");
    EXPECT_EQ(imported("a.txt"), "x\"y\tz\n||\n|\nlast|\n");
    // The file has three rows, so starting at the fourth fails.
    EXPECT_EQ(imported("a.txt", 4), "-1");
    EXPECT_EQ(imported("missing.txt"), "-5");
    EXPECT_EQ(imported("a.xyz"), "-8");

    ASSERT_TRUE(write_sample(RowFormat::dbase3, "a.dbf"));
    std::string table = test::read_file("a.dbf");
    // The byte before a dBase record's first field is its deletion flag, and an asterisk marks the
    // record as deleted. The name is the first column, so that flag sits just before its text.
    table[table.find("O'Hara") - 1] = '*';
    test::write_file(test::scratch_path("a.dbf"), table);
    EXPECT_EQ(imported("a.dbf"), "x||0.00||13:05:09|\n");
    // Cutting five bytes off the end damages the last record, and begin must refuse the table
    // before any row is read.
    test::write_file(test::scratch_path("a.dbf"), table.substr(0, table.size() - 5));
    EXPECT_EQ(imported("a.dbf"), "-7");
}

} // namespace
} // namespace kv
