// New View of the database painter: the SQL painter opens for it on the shared connection, and the view
// painted there is created in the database, with its catalogue rows.
#include "frame/frame.h"
#include "frame/frame_state.h"
#include "frame/registry.h"
#include "painters/sql/sheet/painter.h"
#include "painters/table/sheet/workspace.h"
#include "platform/controls/list_box.h"
#include "platform/display/keys.h"
#include "platform/user/dialog.h"
#include "platform/user/focus.h"
#include "platform/user/input.h"
#include "platform/user/window.h"
#include "shared/environment_profile.h"
#include "support/sandbox.h"
#include "support/test_database.h"
#include "support/ui_driver.h"

#include <fmt/core.h>
#include <gmock/gmock.h>

namespace kv::test {
namespace {

// Runs its test once for each DBMS in all_dbms. The constructor fills the database first, then
// writes the profile that points ODBC at it, then registers the table and SQL painters, and opens
// the environment last, since the opening and the painters it offers depend on those steps.
struct NewView : testing::TestWithParam<Dbms> {
    NewView()
    {
        database.run("create table customer (id integer not null primary key, name varchar(20));"
                     "insert into customer values (1, 'Ann'); insert into customer values (2, 'Bob')");
        write_file(environment_profile_path(),
            fmt::format("[Database]\nDBMS=ODBC\nDbParm={}\nVendors=ODBC\nTableDir=1\n", database.dbparm()));
        sys_clear_painter_registry();
        pdt_register_painter();
        pdv_register_painter();
        context = sys_open_environment({});
        ui.set_message_filter([&](MSG& message) { return sys_translate_message(*context, message); });
    }
    // The environment closes while its painters are still registered. A failed opening leaves
    // context null, so there is nothing to close then.
    ~NewView() override
    {
        if (context)
            sys_close_environment(*context);
        sys_clear_painter_registry();
    }

    // Declared first, so it is built before the constructor body needs it and is destroyed after
    // context and ui.
    TestDatabase database{GetParam()};
    std::unique_ptr<SysPainterContext> context;
    UiDriver ui;
};

INSTANTIATE_TEST_SUITE_P(, NewView, testing::ValuesIn(all_dbms), testing::PrintToStringParamName());

TEST_P(NewView, AViewPaintedForTheDatabasePainterExistsInTheDatabase)
{
    ASSERT_TRUE(context);
    ui.resize(context->frame, 1024, 768);
    // Opening the painter can bring up a dialog, so the call goes through ui.start, which lets the
    // test go on and work that dialog.
    ui.start([&] { sys_open_painter_command(*context, pdt_painter_command, nullptr); });
    ui.settle();
    const HWND workspace = sys_active_sheet(*context);
    ASSERT_TRUE(workspace);
    // A table is open on the workspace first, and has the keys.
    const HWND first = ui.find("Select Tables");
    ASSERT_TRUE(first);
    SetFocus(GetDlgItem(first, 6146));
    ui.press(VK_SPACE);
    ui.press(VK_RETURN);
    ui.settle();
    ASSERT_EQ(pdt_workspace_of(workspace)->sheet->tables.size(), 1U);
    // Posted, not sent: SendMessage would return only after the command was handled, including any
    // dialog it opens.
    PostMessage(workspace, WM_COMMAND, pdt_command_new_view);
    ui.settle();
    const HWND sheet = sys_active_sheet(*context);
    PdvPainterRecord* painter = pdv_record_of(sheet);
    ASSERT_TRUE(painter) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    EXPECT_EQ(painter->mode, PdvCallerMode::CreateView);

    const HWND select = ui.find("Select Tables");
    ASSERT_TRUE(select);
    const HWND list = GetDlgItem(select, 4200);
    const int count = static_cast<int>(SendMessage(list, LB_GETCOUNT));
    for (int i = 0; i < count; ++i) {
        // LB_GETTEXTLEN leaves out the closing zero that LB_GETTEXT also writes; it lands on the
        // string's own terminator, so eight characters are enough for "customer".
        std::string text(static_cast<std::size_t>(SendMessage(list, LB_GETTEXTLEN, i)), '\0');
        SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), to_lparam(text.data()));
        // Compares the end of the line, so a name with an owner in front of it, as in
        // owner.customer, is found too.
        if (text.ends_with("customer")) {
            RECT line;
            SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(i), to_lparam(&line));
            ui.click(list, line.center());
        }
    }
    ui.click(GetDlgItem(select, IDOK));
    ui.settle();
    ASSERT_EQ(painter->statement->tables.size(), 1U);
    // The columns are clicked in table order, id then name, which fixes the column order of the
    // view and of the rows read from it below.
    for (const auto& column : painter->statement->tables.front()->columns) {
        ui.click(painter->statement->tables.front()->window, {20, column->row_y + 3});
        ui.settle();
    }
    ASSERT_EQ(painter->statement->selection.size(), 2U);
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Return to Database Painter"}));
    const HWND box = ui.find("Save View Definition");
    ASSERT_TRUE(box);
    SetFocus(GetDlgItem(box, 4304));
    ui.type("v; drop table people");
    ui.click(GetDlgItem(box, IDOK));
    ui.settle();
    ASSERT_TRUE(IsWindow(box)) << "a name that is no identifier is refused";
    ASSERT_FALSE(ui.boxes().empty());
    // The refused text is cleared first, or the new name would be added to it. The click on the
    // button took the focus, so the edit field needs it back.
    SetDlgItemText(box, 4304, "");
    SetFocus(GetDlgItem(box, 4304));
    ui.type("v_people");
    ui.click(GetDlgItem(box, IDOK));
    ui.settle();
    EXPECT_FALSE(IsWindow(sheet)) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    EXPECT_EQ(sys_active_sheet(*context), workspace) << "the database painter takes input again";
    EXPECT_THAT(database.rows("select * from v_people"), testing::UnorderedElementsAre("1|Ann", "2|Bob"));

    // The view opens on the workspace as a table window beside the table, and is the current one.
    const PdtSheet& model = *pdt_workspace_of(workspace)->sheet;
    ASSERT_TRUE(model.current_table);
    EXPECT_EQ(model.current_table->name, "v_people");
    EXPECT_TRUE(model.current_table->is_view);
    EXPECT_TRUE(model.current_table->window && IsWindowVisible(model.current_table->window));
    EXPECT_EQ(GetFocus(), model.current_table->window) << "and has the keys";
}

} // namespace
} // namespace kv::test
