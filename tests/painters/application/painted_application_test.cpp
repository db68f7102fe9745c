// A whole application made in the environment as its user makes it: the application painter makes it in
// a new library, the window painter paints a window with a Gridform over a table, a button that
// retrieves and an edit that updates, the script painter takes their scripts, and the frame runs it.
#include "frame/frame.h"
#include "frame/frame_state.h"
#include "frame/sheets.h"

#include "frame/current_application.h"
#include "frame/registry.h"
#include "painters/application/application_painter.h"
#include "painters/script/sheet/painter.h"
#include "painters/surface/editing/control_factory.h"
#include "painters/surface/editing/services.h"
#include "painters/surface/sheet/painter.h"
#include "painters/window/window_painter.h"
#include "platform/kernel/file.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/mdi.h"
#include "platform/user/window.h"
#include "programs/project_builder.h"
#include "shared/environment_profile.h"
#include "support/sandbox.h"
#include "support/test_database.h"
#include "support/ui_driver.h"

#include <gtest/gtest.h>

namespace kv::test {
namespace {

// The select orders by id, so row 1 is the record with id 1. The edit's script writes to row 1 and
// the last check reads id 1, and both depend on that order. Both columns are marked for update and
// id is the key, which identifies the record when the Gridform updates people.
constexpr std::string_view people_gridform = R"(release 3;
gridform(units=1 processing=0 color=16777215)
detail(height=20)
table(column=(type=number name=id dbname="people.id" update=yes key=yes)
  column=(type=char(20) name=name dbname="people.name" update=yes)
  retrieve="select id, name from people order by id"
  update="people" updatewhere=0)
column(band=detail id=1 name=id x="2" y="2" width="40" height="16")
column(band=detail id=2 name=name tabsequence=10 x="50" y="2" width="120" height="16"))";

// Members are destroyed in reverse order of declaration, so ui goes before context. Its message
// filter dereferences context, so keep ui declared last.
class PaintedApplication : public testing::Test {
protected:
    void SetUp() override
    {
        database.run("create table people (id integer primary key, name varchar(20));"
                     "insert into people values (1, 'Ada'); insert into people values (2, 'Bob')");
        // A profile left by an earlier run would otherwise carry its settings into this one.
        delete_file(environment_profile_path());
        context = sys_open_environment({});
        ASSERT_TRUE(context);
        // The filter passes messages to the environment for translation, which the tests' Ctrl
        // shortcuts need. It is set only after the assertion because it dereferences context.
        ui.set_message_filter([this](MSG& message) { return sys_translate_message(*context, message); });
        // The registry is not part of context, so it is emptied here and again in TearDown to keep
        // registrations from passing between tests.
        sys_clear_painter_registry();
        kvws_register_painter();
        pw_register_painter();
        pa_register_painter();
        ps_register_painter();
        ui.settle();
    }

    void TearDown() override
    {
        sys_clear_painter_registry();
        // TearDown also runs when an assertion in SetUp fails, so context can be null here.
        if (context)
            sys_close_environment(*context);
    }

    // Asks the frame for the sheet by painter id and takes the low 16 bits of the reply as its
    // handle. Returns null when no such sheet is found.
    PaSheetData* application_sheet() const
    {
        const HWND window{static_cast<std::uint16_t>(SYS_SEND_FRAME_MESSAGE(*context, sysm_find_sheet, pa_painter_id))};
        return window ? sys_sheet_data<PaSheetData>(nullptr, window) : nullptr;
    }

    // Types the script of the event that the script painter opens, and returns to the painter.
    void type_script(std::string_view text)
    {
        // The script painter must already be the active sheet, so callers open it first. A failed
        // assertion here leaves only this helper, and the test continues.
        const HWND scripts = sys_active_sheet(*context);
        ASSERT_TRUE(scripts);
        // Selecting everything first makes the typed text replace what the editor holds.
        ui.press('A', with_control);
        ui.type(text);
        ui.press('T', with_control);
        ui.settle();
        // The sheet has to be gone after Ctrl+T; if it stays open, its title is printed.
        EXPECT_FALSE(IsWindow(scripts)) << GetWindowText(scripts);
    }

    TestDatabase database;
    const std::string library = scratch_path("people.kvl");
    std::unique_ptr<SysPainterContext> context;
    UiDriver ui;
};

TEST_F(PaintedApplication, ARetrievingAndUpdatingWindowIsMadeSavedAndRun)
{
    // The library holds the Gridform already; the application is made into it.
    delete_file(library);
    ProjectBuilder builder(library);
    ASSERT_TRUE(builder.build_library({{"seed.sra", "global type seed from application\nend type\nglobal seed seed\n"},
        {"d_people.srd", std::string(people_gridform)}}))
        << (builder.errors().empty() ? "" : builder.errors().front());
    const PlObjectRequest fresh{.mode = PlOpenMode::New, .command = sys_painter_application};
    // The call waits on its dialog, so the driver starts it while the test fills the dialog in.
    // The lambda captures fresh by reference, so fresh must outlive the run.
    ui.start([&] { sys_open_painter_command(*context, sys_painter_application, &fresh); });
    ui.settle();
    const HWND save = ui.find("Save Application");
    ASSERT_TRUE(save);
    SetDlgItemText(save, 6860, "people");
    SetDlgItemText(save, 1152, library);
    ui.click(GetDlgItem(save, IDOK));
    ui.settle();
    ASSERT_FALSE(ui.is_running());
    ASSERT_TRUE(context->application && context->application->name == "people");

    // The window: a Gridform over the table, a button that retrieves, an edit that updates.
    const PlObjectRequest window_request{.name = "", .library = library, .mode = PlOpenMode::New};
    const HWND window = sys_open_painter_command(*context, sys_painter_window, &window_request);
    ui.settle();
    KvwsSheet* painted = window ? kvws_find_sheet(window) : nullptr;
    ASSERT_TRUE(painted);
    // The rectangle holds left, top, right and bottom, so {10, 10, 300, 120} is 290 wide and 110
    // high.
    const auto place = [&](int tool, RECT at) {
        return kvws_new_control(*painted, kvws_new_control_request(*kvws_tool_kind(tool), at));
    };
    KvwsControl* grid = place(kvws_tool_gridform, {10, 10, 300, 120});
    ASSERT_TRUE(grid);
    grid->record->data<FnGridformData>().data_object = "d_people";
    KvwsControl* button = place(kvws_tool_command_button, {320, 10, 400, 34});
    button->record->text = "Get";
    KvwsControl* edit = place(kvws_tool_single_line_edit, {320, 50, 440, 74});
    edit->record->text = "Zed";
    // The records were changed directly, so the sheet is marked modified by hand before saving.
    painted->modified = true;
    // The window has no name yet, so this save asks for one and the typed line answers it. The
    // later save has the name and is called directly.
    ui.start([&] { KVWS_GROUPSAVE(*painted, false); });
    ui.type("w_people\n");
    ui.settle();
    ASSERT_FALSE(ui.is_running());
    ASSERT_EQ(painted->main_object.entry_name, "w_people");
    // The painter chose this name when it made the control, and the scripts must address the
    // Gridform by it.
    const std::string grid_name = grid->name;

    ui.start([&] { KVWS_SCRIPTINVOKE(*painted, button->class_id); });
    type_script(grid_name + ".SetTransObject(sqlca)\n" + grid_name + ".Retrieve()\n");
    ui.start([&] { KVWS_SCRIPTINVOKE(*painted, edit->class_id); });
    // this.text is the edit's own text. The commit ends the transaction, without which the update
    // would stay pending on sqlca.
    type_script(grid_name + ".SetItem(1, \"name\", this.text)\n" + grid_name + ".Update()\ncommit;\n");
    ASSERT_TRUE(KVWS_GROUPSAVE(*painted, false));
    // Closing the sheet ends the use of painted and its controls; nothing below may touch them.
    SendMessage(context->mdi_client, WM_MDIDESTROY, painted->main_window.value);
    ui.settle();

    // The application connects and opens it.
    PaSheetData* data = application_sheet();
    ASSERT_TRUE(data && data->application);
    SendMessage(data->sheet_window, WM_COMMAND, pa_command_script);
    ui.settle();
    type_script("sqlca.DBMS = 'ODBC'\nsqlca.DBParm = \"" + database.dbparm() + "\"\nconnect;\nopen(w_people)\n");
    // The answer is set up before Ctrl+R so that it is ready when a box appears during the start.
    ui.answer_box(IDYES);
    ui.start([&] { ui.press('R', with_control); });
    ui.settle();
    const HWND get = ui.find("Get");
    ASSERT_TRUE(get) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    // Retrieval must come first, because the edit's script changes row 1 and that row has to
    // exist.
    ui.click(get);
    ui.settle();
    ui.screenshot("painted_application_run", context->frame);
    const HWND field = ui.find("Zed");
    ASSERT_TRUE(field);
    ui.click(field);
    // End puts the caret after "Zed", so "x" makes "Zedx". The tab then leaves the field, which
    // runs the edit's script.
    ui.press(VK_END);
    ui.type("x\t");
    ui.settle();
    // Reading the table itself shows that the update reached the database: "Ada" has become
    // "Zedx".
    EXPECT_EQ(database.rows("select name from people where id = 1"), std::vector<std::string>{"Zedx"});
}

} // namespace
} // namespace kv::test
