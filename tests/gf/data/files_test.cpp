// Rows to files and back: Save Rows As in every format, and importing text and dBASE files.
#include "gf/data/interface.h"
#include "gf/data/requests.h"
#include "platform/user/clipboard.h"
#include "platform/user/control_messages.h"
#include "platform/user/dialog.h"
#include "platform/user/message_box.h"
#include "support/gridform_host.h"
#include "support/sandbox.h"

#include <gmock/gmock.h>

namespace kv::test {
namespace {

// Three fixed rows, with nulls and an apostrophe among them, are saved in each format through
// GFM_SAVE_ROWS_AS, and the files are read back and compared as bytes. The save dialog is then
// driven by clicks and keys, down to the file it writes. For the import tests, empty_people has
// the same five columns without data, so a form built on it shows just what GFM_IMPORT put there.
// The grade column's validation, below 10, lets the saved rows through and gives the bad-item test
// something to fail on.
constexpr std::string_view people = R"(release 3; gridform(units=1) detail(height=20)
table(column=(type=number name=id dbname="people.id") column=(type=char(12) name=name dbname="people.name")
  column=(type=date name=born dbname="people.born") column=(type=decimal(2) name=pay dbname="people.pay")
  column=(type=number name=grade dbname="grade" validation="real(gettext()) < 10"))
  data(1, "Ann", 1990-05-17, 10.5, 1, 2, "O'Hara", null, -7.25, 2, 3, null, 2001-01-02, null, 3)
column(band=detail id=1 x="2" y="2" width="30" height="16")
column(band=detail id=2 x="40" y="2" width="100" height="16"))";

constexpr std::string_view empty_people = R"(release 3; gridform(units=1) detail(height=20)
table(column=(type=number name=id dbname="people.id") column=(type=char(12) name=name dbname="people.name")
  column=(type=date name=born dbname="people.born") column=(type=decimal(2) name=pay dbname="people.pay")
  column=(type=number name=grade dbname="grade" validation="real(gettext()) < 10"))
column(band=detail id=1 x="2" y="2" width="30" height="16"))";

struct Format {
    // Sent as the wParam of GFM_SAVE_ROWS_AS, and also made part of the file name, which keeps the
    // two dbf formats from writing to the same file.
    int code;
    const char* extension;
    std::string_view begins; // what the file opens with
};

// Openings that contain zero bytes are given with their length, as a plain C string would end at
// the first zero. The SQL row expects the table name saved10, which is the name of the file
// without its extension.
const Format formats[] = {
    {1, "xls", std::string_view("\x09\x00", 2)},
    {2, "txt", "1\tAnn\t"},
    {3, "csv", "1,Ann,1990-05-17,10.50,1\r\n"},
    {4, "slk", "ID;"},
    {5, "wks", std::string_view("\x00\x00\x02\x00\x04\x04", 6)},
    {6, "wk1", std::string_view("\x00\x00\x02\x00\x06\x04", 6)},
    {7, "dif", "TABLE"},
    {8, "dbf", "\x02"},
    {9, "dbf", "\x03"},
    {10, "sql", "INSERT INTO saved10 (id, name, born, pay, grade) VALUES (1, 'Ann', '1990-05-17', 10.50, 1);"},
};

// Puts the whole form into one string, so that two forms can be compared at once. It expects five
// columns.
std::string rows_of(GridformHost& form)
{
    std::string all;
    const auto rows = static_cast<int32_t>(form.send(GFM_ROW_COUNT));
    for (int32_t row = 1; row <= rows; ++row) {
        for (int column = 1; column <= 5; ++column) {
            std::string text;
            // A null is written out as a word, so that it differs from an empty text.
            if (GFGETITEMSTRING(form.control, row, column, text) == gf_null_value)
                text = "null";
            // Commas go between columns and bars between rows, with nothing after the last item:
            // two rows give "1,Ann,...,1 | 2,O'Hara,...,2".
            all += text + (column < 5 ? "," : row < rows ? " | " : "");
        }
    }
    return all;
}

TEST(SaveRowsAs, WritesEveryFormat)
{
    GridformHost form{people, {300, 200}};
    for (const Format& format : formats) {
        const std::string file = scratch_path("saved" + std::to_string(format.code) + "." + format.extension);
        // The message answers with the number of rows saved, here all three.
        EXPECT_EQ(form.send(GFM_SAVE_ROWS_AS, format.code, to_lparam(file.c_str())), 3) << format.code;
        EXPECT_TRUE(read_file(file).starts_with(format.begins)) << format.code << read_file(file);
        // The search leaves out the O and the apostrophe, because SQL doubles the apostrophe and
        // "O'Hara" would not be found there.
        EXPECT_THAT(read_file(file), testing::HasSubstr("Hara")) << format.code; // the rows, past the headings
    }
    // Nulls become empty fields but keep their tabs: row 3 has neither name nor pay and still has
    // four tabs. Pay is written with its two decimals, so 10.5 gives 10.50.
    EXPECT_EQ(read_file(scratch_path("saved2.txt")),
        "1\tAnn\t1990-05-17\t10.50\t1\r\n2\tO'Hara\t\t-7.25\t2\r\n3\t\t2001-01-02\t\t3\r\n");
    EXPECT_THAT(read_file(scratch_path("saved10.sql")), testing::HasSubstr("'O''Hara'"));

    // A negative format writes the headings first; the clipboard needs no file.
    const std::string headed = scratch_path("headed.csv");
    // WPARAM is unsigned, so the minus sign needs the cast and survives as the wrapped value.
    EXPECT_EQ(form.send(GFM_SAVE_ROWS_AS, static_cast<WPARAM>(-3), to_lparam(headed.c_str())), 3);
    EXPECT_TRUE(read_file(headed).starts_with("id,name,born,pay,grade\r\n1,"));
    EXPECT_EQ(form.send(GFM_SAVE_ROWS_AS, 11), 3);
    EXPECT_TRUE(GetClipboardData(CF_TEXT).value_or("").starts_with("1\tAnn\t1990-05-17"));
}

// Headers take the database name after its table, or else the column's name; timestamps and blobs stay out.
TEST(SaveRowsAs, WritesHeadersOfTheColumnsThatHoldValues)
{
    GridformHost form{R"(release 3; gridform(units=1) detail(height=20)
table(column=(type=number name=id dbname="emp.emp_id") column=(type=timestamp name=stamp dbname="emp.stamp")
  column=(type=char(5) name=tag dbname="") column=(type=blob name=photo dbname="emp.photo"))
column(band=detail id=1 x="2" y="2" width="30" height="16"))",
        {300, 200}};
    // The row starts without values, and just columns 1 and 3 are filled.
    const auto row = static_cast<int32_t>(form.send(GFM_INSERT_ROW));
    GFSETITEMDOUBLE(form.control, row, 1, 7);
    GFSETITEMSTRING(form.control, row, 3, "x,y");
    const std::string file = scratch_path("headers.csv");
    EXPECT_EQ(form.send(GFM_SAVE_ROWS_AS, static_cast<WPARAM>(-3), to_lparam(file.c_str())), 1);
    // The comma inside the value forces quotes around it, or it would read as two fields. The two
    // columns left out are missing from the heading and the row alike, so the fields still line
    // up.
    EXPECT_EQ(read_file(file), "emp_id,tag\r\n7,\"x,y\"\r\n");
    EXPECT_THAT(form.ui.boxes(), testing::IsEmpty());
}

TEST(SaveRowsAs, TheDialogNamesTheFileAfterItsFormat)
{
    GridformHost form{people, {300, 200}};
    LRESULT saved = 0;
    // The message does not return until the dialog closes, so it runs through start while the test
    // goes on clicking. Its answer lands in saved, which must therefore outlive the dialog and
    // means nothing before it ends.
    form.ui.start([&] { saved = SendMessage(form.control, GFM_SAVE_ROWS_AS); });
    const HWND dialog = form.ui.find("Save Rows As");
    ASSERT_TRUE(dialog);
    EXPECT_EQ(GetDlgItemText(dialog, 104), "untitled.xls");
    form.ui.click(form.ui.find("CSV", dialog));
    EXPECT_EQ(GetDlgItemText(dialog, 104), "untitled.csv");
    // The dot in the folder's name must not be taken for the start of an extension: the name
    // "rows" has none, so .dbf is added to it.
    SetDlgItemText(dialog, 104, scratch_path("folder.v2/rows"));
    form.ui.click(form.ui.find("DBF 3", dialog));
    EXPECT_EQ(GetDlgItemText(dialog, 104), scratch_path("folder.v2/rows.dbf"));
    // Of two dots in the name, the last one starts the extension. Choosing Text must leave ".v2"
    // alone.
    SetDlgItemText(dialog, 104, scratch_path("rows.v2.txt"));
    form.ui.press('I', with_alt); // Include Headers
    EXPECT_EQ(SendMessage(form.ui.find("Include Headers", dialog), BM_GETCHECK), BST_CHECKED);
    form.ui.click(form.ui.find("Text", dialog));
    EXPECT_EQ(GetDlgItemText(dialog, 104), scratch_path("rows.v2.txt"));
    form.ui.screenshot("gridform_save_rows_dialog", dialog);
    form.ui.click(form.ui.find("OK", dialog));
    EXPECT_FALSE(form.ui.is_running());
    EXPECT_EQ(saved, 3);
    EXPECT_TRUE(read_file(scratch_path("rows.v2.txt")).starts_with("id\tname\tborn\tpay\tgrade\r\n1\tAnn"));
}

TEST(Import, TextAndDbaseFilesComeBackAsTheyWereSaved)
{
    // Kept outside the block, since the form that saved the rows is gone before the import starts.
    std::string saved_rows;
    {
        GridformHost form{people, {300, 200}};
        saved_rows = rows_of(form);
        // The path is a temporary, which lives until the end of this statement and so through the
        // whole send.
        form.send(GFM_SAVE_ROWS_AS, 2, to_lparam(scratch_path("back.txt").c_str()));
        form.send(GFM_SAVE_ROWS_AS, 9, to_lparam(scratch_path("back.dbf").c_str()));
    }
    for (const char* file : {"back.txt", "back.dbf"}) {
        GridformHost form{empty_people, {300, 200}};
        GfImportRequest request{scratch_path(file), GfImportKind::File};
        // No row is marked bad, as the grades 1, 2 and 3 are all below 10.
        EXPECT_EQ(form.send(GFM_IMPORT, 0, to_lparam(&request)), 3) << file;
        // Nulls must come back as nulls and not as empty texts, which rows_of would show as a
        // difference.
        EXPECT_EQ(rows_of(form), saved_rows) << file;
        // Column 0 asks for the status of the row as a whole.
        EXPECT_EQ(GFGETITEMSTATUS(form.control, 1, 0, GfBuffer::Primary), gf_new_modified);
        // An import without bad items asks nothing, so any box is a failure, reported with its
        // text.
        for (const ShownBox& box : form.ui.boxes())
            ADD_FAILURE() << box.text;
    }
}

TEST(Import, ABadItemAsksWhetherToGoOn)
{
    GridformHost form{empty_people, {300, 200}};
    // A bare line feed ends a line as well.
    const std::string text = "1\tAnn\t\t\t1\n2\tBob\t\t\t12\r\n3\tCyd\t\t\t3\r\n";
    GfImportRequest request{text, GfImportKind::String};
    // Both answers are queued before the import, because the boxes come up while the message is
    // still being handled.
    form.ui.answer_box(IDOK);
    form.ui.answer_box(IDYES);
    EXPECT_EQ(form.send(GFM_IMPORT, 0, to_lparam(&request)), 3);
    // The item's own validation message comes first, as when it is typed.
    ASSERT_EQ(form.ui.boxes().size(), 2U);
    EXPECT_EQ(form.ui.boxes()[0].text, "Item '12' does not pass validation test.");
    EXPECT_EQ(form.ui.boxes()[1].text, "Item validation error on IMPORT.  Continue IMPORT?");
    EXPECT_EQ(form.ui.boxes()[1].type & (MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL),
        static_cast<unsigned>(MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL));
    // Going on costs just the bad item, which stays null. Bob's row keeps its other values, and
    // the line after it is read too.
    EXPECT_EQ(rows_of(form), "1,Ann,null,null,1 | 2,Bob,null,null,null | 3,Cyd,null,null,3");

    form.ui.answer_box(IDOK);
    form.ui.answer_box(IDNO);
    // The same text is imported again below the first three rows, this time with No as the answer.
    EXPECT_EQ(form.send(GFM_IMPORT, 0, to_lparam(&request)), gf_import_stopped);
    EXPECT_EQ(form.ui.boxes().size(), 4U);
    // Three rows from before, plus Ann and Bob: the row with the bad item stays, and Cyd's line is
    // not read.
    EXPECT_EQ(form.send(GFM_ROW_COUNT), 5);

    // A one-column import reaches its last column.
    GfImportRequest one{"7\n8\n", GfImportKind::String, 1, 0, 1, 0, 5};
    EXPECT_EQ(form.send(GFM_IMPORT, 0, to_lparam(&one)), 2);
}

} // namespace
} // namespace kv::test
