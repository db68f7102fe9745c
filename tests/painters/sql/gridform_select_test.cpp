// SQL Select from the Gridform painter's New dialog: a two-table join painted by mouse in the SQL painter
// comes back to the Gridform painter, which makes the new object of it, and that object retrieves.
#include "painters/gridform/new_gridform_fixture.h"
#include "painters/sql/sheet/painter.h"

#include "frame/registry.h"
#include "platform/user/message_box.h"

namespace kv::test {
namespace {

class SqlSelect : public GridformPainterFixture<> {
protected:
    void SetUp() override
    {
        pdv_register_painter();
        GridformPainterFixture::SetUp();
        database.run("create table stock (part_id integer references parts (id), bin varchar(8));"
                     "insert into stock values (1, 'A1'), (3, 'C7'), (3, 'C8')");
    }
    void TearDown() override
    {
        GridformPainterFixture::TearDown();
        sys_clear_painter_registry();
    }

    void click_column(HWND sheet, std::string_view table_name, std::string_view column)
    {
        PdvTable* table = pdv_record_of(sheet)->statement->find_table(table_name);
        ASSERT_TRUE(table) << table_name;
        const PdvColumn* row = table->find_column(column);
        ASSERT_TRUE(row && row->row_y > 0) << column;
        ui.click(table->window, {20, row->row_y + 3});
        ui.settle();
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
    for (int i = 0; i < 2; ++i) {
        RECT line;
        SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(i), to_lparam(&line));
        ui.click(list, line.center());
    }
    ui.click(GetDlgItem(select, IDOK));
    ui.settle();
    const HWND painter = sys_active_sheet(*context);
    ASSERT_TRUE(pdv_record_of(painter));
    ASSERT_EQ(pdv_record_of(painter)->statement->joins.size(), 1U) << "stock joins parts along its key";
    click_column(painter, "parts", "name");
    click_column(painter, "stock", "bin");
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Design"}));
    ui.settle();

    EXPECT_FALSE(IsWindow(painter));
    DavSheet* sheet = active_sheet();
    ASSERT_TRUE(sheet) << GetWindowText(sys_active_sheet(*context)) << " " << ui.boxes().size()
                       << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    ASSERT_TRUE(sheet->loaded) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    EXPECT_EQ(sheet->painter.model.table.columns.size(), 2U);
    ui.screenshot("sql_select_gridform", context->frame);
    save_as("d_stock");
    std::int32_t rows = 0;
    const HWND control = retrieving_control("d_stock", rows);
    ASSERT_TRUE(control);
    EXPECT_EQ(rows, 3);
    DestroyWindow(control);
}

} // namespace
} // namespace kv::test
