// SQL Select from the Gridform painter's New dialog: a two-table join painted by mouse in the SQL painter
// comes back to the Gridform painter, which makes the new object of it, and that object retrieves.
#include "painters/gridform/new_gridform_fixture.h"
#include "painters/sql/sheet/painter.h"

#include "frame/registry.h"
#include "gf/data/control_codes.h"
#include "gf/data/interface.h"
#include "library/library.h"
#include "platform/user/message_box.h"

namespace kv::test {
namespace {

// The tests drive two painters through one frame: New opens the SQL painter, Design hands its
// statement over, and the Gridform painter's sheet becomes the active one. They then look at that
// sheet's model, at the source stored in the library and at the rows retrieved from the database.
class SqlSelect : public GridformPainterFixture<> {
protected:
    void SetUp() override
    {
        // The painter is registered before the base fixture sets itself up, and TearDown takes the
        // two down in the opposite order.
        pdv_register_painter();
        GridformPainterFixture::SetUp();
        // The reference to parts is what gives the join its condition, so parts must already exist
        // at this point. Part 3 has two bins and part 1 has one, which makes three joined rows.
        database.run("create table stock (part_id integer references parts (id), bin varchar(8));"
                     "insert into stock values (1, 'A1'), (3, 'C7'), (3, 'C8')");
    }
    void TearDown() override
    {
        GridformPainterFixture::TearDown();
        sys_clear_painter_registry();
    }

    // Ticks a column by clicking its line in the window of its table, using the position kept in
    // the column record. A position of zero or less counts as not laid out and fails here. A
    // failed ASSERT leaves only this helper, and the calling test goes on.
    void click_column(HWND sheet, std::string_view table_name, std::string_view column)
    {
        PdvTable* table = pdv_record_of(sheet)->statement->find_table(table_name);
        ASSERT_TRUE(table) << table_name;
        const PdvColumn* row = table->find_column(column);
        ASSERT_TRUE(row && row->row_y > 0) << column;
        ui.click(table->window, {20, row->row_y + 3});
        ui.settle();
    }

    // File New with SQL Select in the style given; the SQL painter on stock, two columns ticked, File Design.
    void new_on_stock(NewStyle style)
    {
        ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "New..."}));
        ui.settle();
        const HWND dialog = ui.find("New Gridform");
        ASSERT_TRUE(dialog);
        ui.click(GetDlgItem(dialog, style));
        ui.click(GetDlgItem(dialog, sql_select));
        ui.press(VK_RETURN);
        ui.settle();
        const HWND select = ui.find("Select Tables");
        ASSERT_TRUE(select) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
        const HWND list = GetDlgItem(select, 4200);
        // The search covers the whole list and wants the full name, so the line is found wherever
        // the other tables put it.
        const LRESULT stock = SendMessage(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), to_lparam("stock"));
        ASSERT_GE(stock, 0);
        RECT line;
        SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(stock), to_lparam(&line));
        ui.click(list, line.center());
        ui.click(GetDlgItem(select, IDOK));
        ui.settle();
        const HWND painter = sys_active_sheet(*context);
        // The active sheet has a record here only if the SQL painter has really come up, and
        // click_column reads that record without checking it.
        ASSERT_TRUE(pdv_record_of(painter));
        click_column(painter, "stock", "part_id");
        click_column(painter, "stock", "bin");
        ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Design"}));
        ui.settle();
    }

    std::string stored_source(std::string_view entry)
    {
        // Reads an entry back from the library as it was saved, independently of what the sheet
        // shows. A library that did not open is caught before it is used; either failure is
        // reported and the test goes on with the text as it is.
        LibraryHandle library = LMI_OPEN_LIBRARY(compiled.library(), LibraryMode::read);
        std::string text;
        if (!library || lmi_load_entry(*library, entry, text) != LmiResult::ok)
            ADD_FAILURE() << "no " << entry;
        return text;
    }
};

TEST_F(SqlSelect, AJoinPaintedByMouseBecomesTheNewGridformWhichRetrieves)
{
    const HWND dialog = open_new();
    ASSERT_TRUE(dialog);
    ui.click(GetDlgItem(dialog, grid));
    ui.click(GetDlgItem(dialog, sql_select));
    ui.press(VK_RETURN);
    ui.settle();
    const HWND select = ui.find("Select Tables");
    ASSERT_TRUE(select) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    const HWND list = GetDlgItem(select, 4200);
    // The first two lines are clicked without looking at their names. The join and the two column
    // clicks below fail if they are not parts and stock.
    for (int i = 0; i < 2; ++i) {
        RECT line;
        SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(i), to_lparam(&line));
        ui.click(list, line.center());
    }
    ui.click(GetDlgItem(select, IDOK));
    ui.settle();
    const HWND painter = sys_active_sheet(*context);
    ASSERT_TRUE(pdv_record_of(painter));
    // Nobody draws this join: it comes from the foreign key of stock when both tables are opened.
    ASSERT_EQ(pdv_record_of(painter)->statement->joins.size(), 1U) << "stock joins parts along its key";
    click_column(painter, "parts", "name");
    click_column(painter, "stock", "bin");
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Design"}));
    ui.settle();

    // Design closes the SQL painter, so its handle must not be used from here on, and the sheet of
    // the Gridform painter is the active one again.
    EXPECT_FALSE(IsWindow(painter));
    DavSheet* sheet = active_sheet();
    ASSERT_TRUE(sheet) << GetWindowText(sys_active_sheet(*context)) << " " << ui.boxes().size()
                       << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    ASSERT_TRUE(sheet->loaded) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    EXPECT_EQ(sheet->painter.model.table.columns.size(), 2U);
    ui.screenshot("sql_select_gridform", context->frame);
    // The object is retrieved by its stored name, so it has to be saved first.
    save_as("d_stock");
    std::int32_t rows = 0;
    const HWND control = retrieving_control("d_stock", rows);
    ASSERT_TRUE(control);
    // One row for bin A1 of part 1 and two for bins C7 and C8 of part 3.
    EXPECT_EQ(rows, 3);
    DestroyWindow(control);
}

// Columns named with a blank or a hyphen are columns of their table: the statement delimits them, the new object
// is made and it retrieves and updates them.
TEST_F(SqlSelect, ColumnsNamedWithABlankOrAHyphenBecomeTableColumnsOfTheNewGridform)
{
    // Without delimiters col-x would read as col minus x. The primary key gives the update at the
    // end something to find the row by.
    database.run(R"(create table mix (id integer primary key, "odd col" varchar(10), "col-x" varchar(10));)"
                 R"(insert into mix values (1, 'a', 'b'))");
    const HWND dialog = open_new();
    ASSERT_TRUE(dialog);
    ui.click(GetDlgItem(dialog, grid));
    ui.click(GetDlgItem(dialog, sql_select));
    ui.press(VK_RETURN);
    ui.settle();
    const HWND select = ui.find("Select Tables");
    ASSERT_TRUE(select);
    const HWND list = GetDlgItem(select, 4200);
    const LRESULT mix = SendMessage(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), to_lparam("mix"));
    ASSERT_GE(mix, 0);
    RECT line;
    SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(mix), to_lparam(&line));
    ui.click(list, line.center());
    ui.click(GetDlgItem(select, IDOK));
    ui.settle();
    const HWND painter = sys_active_sheet(*context);
    ASSERT_TRUE(pdv_record_of(painter));
    // The order of the clicks is the order of the result columns, so col-x becomes column 3, the
    // one set below.
    for (const char* column : {"id", "odd col", "col-x"})
        click_column(painter, "mix", column);
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Design"}));
    ui.settle();

    DavSheet* sheet = active_sheet();
    ASSERT_TRUE(sheet) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    ASSERT_TRUE(sheet->loaded) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    save_as("d_mix");
    const std::string source = stored_source("d_mix.srd");
    // The column gets a plain name, col_x, for use in the Gridform, while dbname keeps the real
    // one for the database. The update mark shows that it is taken for a column of the table and
    // not for an expression.
    EXPECT_THAT(source, testing::HasSubstr(R"(update=yes name=col_x dbname="col-x")"));
    EXPECT_THAT(source, testing::Not(testing::HasSubstr("compute_")));
    std::int32_t rows = 0;
    const HWND control = retrieving_control("d_mix", rows);
    ASSERT_TRUE(control);
    EXPECT_EQ(rows, 1);
    GFSETITEMSTRING(control, 1, 3, "w");
    EXPECT_EQ(SendMessage(control, GFM_UPDATE), 0);
    DestroyWindow(control);
    // The direct query shows that the new value has reached col-x and that its neighbour "odd col"
    // still holds 'a'.
    EXPECT_EQ(database.rows(R"(select "odd col", "col-x" from mix)"), std::vector<std::string>{"a|w"});
}

// New makes a new object, whatever the sheet shows; the object open there is left as it was.
TEST_F(SqlSelect, NewWithSqlSelectBuildsAnUntitledObjectInTheChosenStyle)
{
    const HWND dialog = open_new();
    ASSERT_TRUE(dialog);
    ui.click(GetDlgItem(dialog, tabular));
    ui.press(VK_RETURN);
    quick_select_parts();
    ui.settle();
    save_as("d_parts");
    DavSheet* sheet = active_sheet();
    ASSERT_TRUE(sheet && !sheet->painter.untitled());
    // The stored source and the number of messages so far are kept for comparison at the end,
    // after two more objects have been made in the same sheet.
    const std::string stored = stored_source("d_parts.srd");
    const std::size_t boxes = ui.boxes().size();

    new_on_stock(crosstab);
    const HWND definition = ui.find("Crosstab Definition");
    ASSERT_TRUE(definition) << "a crosstab asks for its columns, rows and values";
    // The three boxes take the columns, the rows and the value: a column for each bin, a row for
    // each part and the number of bins where they meet.
    for (const auto& [id, text] : {std::pair{111, "bin"}, {112, "part_id"}, {113, "count(bin for crosstab)"}})
        retype(ui, GetDlgItem(definition, id), text);
    ui.click(GetDlgItem(definition, IDOK));
    ui.advance(20);
    ui.settle();
    // The crosstab is built in the sheet that was showing d_parts. The sheet stays, but its object
    // is new and has no name.
    ASSERT_EQ(active_sheet(), sheet);
    EXPECT_TRUE(sheet->painter.untitled());
    EXPECT_EQ(GetWindowText(sheet->sheet), "Gridform - (untitled)");
    EXPECT_EQ(sheet->painter.model.processing, DavProcessing::crosstab);
    // The column values found in the data, parted by tabs: each of the three rows of stock has a
    // bin of its own.
    EXPECT_EQ(sheet->painter.model.table.crosstab_data, "A1\tC7\tC8");
    ui.screenshot("sql_select_new_crosstab", context->frame);

    ui.answer_box(IDNO); // the crosstab just made is not kept
    new_on_stock(grid);
    EXPECT_TRUE(sheet->painter.untitled());
    EXPECT_EQ(sheet->painter.model.processing, DavProcessing::grid);
    ASSERT_EQ(sheet->painter.model.table.columns.size(), 2U);
    EXPECT_EQ(sheet->painter.model.table.columns[1].name, "bin");
    // Just one message came up, the question about the unsaved crosstab answered with No above.
    // Leaving d_parts for the crosstab asked nothing, since it had been saved.
    EXPECT_EQ(ui.boxes().size(), boxes + 1) << ui.boxes().back().text;
    EXPECT_EQ(stored_source("d_parts.srd"), stored);
}

} // namespace
} // namespace kv::test
