// The SQL painter as its user works it: tables chosen in Select Tables join along their foreign keys,
// columns clicked into the selection, Show SQL following each click, joins drawn and edited, the
// statement handed back to the sheet that asked for it, queries saved and opened again, and views made.
#include "dbi/requests.h"
#include "dbi/session.h"
#include "dbi/statements.h"
#include "frame/application/application_strings.h"
#include "frame/frame.h"
#include "frame/frame_state.h"
#include "frame/messages.h"
#include "frame/objects/object_list.h"
#include "frame/painter_requests.h"
#include "frame/registry.h"
#include "frame/services.h"
#include "frame/sheets.h"
#include "gf/data/control_codes.h"
#include "gf/data/interface.h"
#include "gf/definition/language.h"
#include "interp/script_run.h"
#include "library/library.h"
#include "objmgr/context.h"
#include "objmgr/group_table.h"
#include "objmgr/library_list.h"
#include "objmgr/objects.h"
#include "objmgr/source_entry.h"
#include "odbc/block.h"
#include "painters/preview/preview.h"
#include "painters/preview/preview_sheet.h"
#include "painters/script/sheet.h"
#include "painters/script/sheet/painter.h"
#include "painters/sql/sheet/painter.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/controls/list_box.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/text_out.h"
#include "platform/kernel/file.h"
#include "platform/kernel/module.h"
#include "platform/kernel/profile.h"
#include "platform/user/control_messages.h"
#include "platform/user/dialog.h"
#include "platform/user/focus.h"
#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "platform/user/message_box.h"
#include "platform/user/paint.h"
#include "platform/user/scroll_bar.h"
#include "platform/user/window.h"
#include "rtfunc/toolbars/toolbar.h"
#include "shared/environment_profile.h"
#include "support/menu_hints.h"
#include "support/sandbox.h"
#include "support/script_fixture.h"
#include "support/test_database.h"
#include "support/ui_driver.h"
#include "typedefs/system_types.h"

#include <fmt/core.h>
#include <functional>
#include <gmock/gmock.h>

namespace kv::test {
namespace {

using testing::HasSubstr;
using testing::IsEmpty;

// The sheet that asks for a statement: it keeps what comes back, as the painters that open this one do.
struct CallerSheet : SysSheetData {
    // Holds a copy of each result in the order of arrival, so a test can read it after the painter
    // that sent it has closed. A size of 1 also shows that the statement came back once and not
    // twice.
    std::vector<PdvTextResult> results;
    // Set by a message of its own, separate from the result, so a test can tell a painter that
    // returned a statement from one that also reported its end.
    bool ended = false;
};

// Answers 0 to every message and acts on two of them. The result arrives as a pointer in lParam
// that is used during the message alone: the structure is copied into results before the procedure
// returns.
LRESULT caller_procedure(HWND window, unsigned message, WPARAM, LPARAM lParam)
{
    auto* caller = sys_sheet_data<CallerSheet>(nullptr, window);
    // A message can reach the window while no data is attached to it, and such a message is
    // ignored.
    if (!caller)
        return 0;
    if (message == sysm_link_result)
        caller->results.push_back(*from_lparam<PdvTextResult>(lParam));
    if (message == sysm_link_ended)
        caller->ended = true;
    return 0;
}

// The session as a login whose transactions are ended by hand: the test databases commit each statement.
void commit_by_hand(DbiSession& session)
{
    // The driver's option and the session's own autocommit flag are changed together. With one of
    // them left as it was, the session would act on a commit mode that the driver does not have.
    // Affects this session alone; other connections to the same database keep theirs.
    OdbExtensionBlock& block = odb_block(session);
    block.connection->set_option(SQL_AUTOCOMMIT, SQL_AUTOCOMMIT_OFF);
    block.source.autocommit = false;
}

// Fixture of the painter tests, run once for each DBMS. The constructor prepares the database, the
// profile and the painters; open_for then opens a caller sheet with a painter linked to it;
// choose_tables and click_column work the painter as a user does; show_sql and caller_sheet read
// what came of it. Statements meant for scripts go through run_pasted or run_script, which execute
// them on the same database.
struct SqlPainter : testing::TestWithParam<Dbms> {
    SqlPainter()
    {
        // The rows that the expected results below are worked out from: customer 1 has orders 10
        // and 12 with totals 5 and 1, customer 2 has order 11 with total 7, so a join of the two
        // tables gives three rows. The foreign key on customer_id is what the painter makes its
        // first join from.
        database.run("create table customer (id integer not null primary key, name varchar(20));"
                     "create table orders (nr integer not null primary key, customer_id integer references "
                     "customer (id), total integer);"
                     "insert into customer values (1, 'Ann'); insert into customer values (2, 'Bob');"
                     "insert into orders values (10, 1, 5); insert into orders values (11, 2, 7);"
                     "insert into orders values (12, 1, 1)");
        // Written before the environment opens. The same dbparm serves the sessions that the tests
        // open for themselves, so painter and test see one database.
        write_file(environment_profile_path(),
            fmt::format("[Database]\nDBMS=ODBC\nDbParm={}\nVendors=ODBC\n", database.dbparm()));
        // The registry is cleared so that painters of an earlier test do not stay in it. The
        // script and preview painters are registered beside the SQL painter because its syntax
        // mode and its Preview lead to their windows.
        sys_clear_painter_registry();
        ps_register_painter();
        pgft_register_painter();
        pdv_register_painter();
        context = sys_open_environment({});
        // The filter looks context up for each message, so context has to be set whenever messages
        // are pumped. That is why the tests assert it before they touch ui.
        ui.set_message_filter([&](MSG& message) { return sys_translate_message(*context, message); });
    }
    // Closes the environment before the registry is emptied, so sheets that a test left open are
    // still closed by a registered painter. context is null if the opening failed.
    ~SqlPainter() override
    {
        if (context)
            sys_close_environment(*context);
        sys_clear_painter_registry();
    }

    // A sheet of its own that opens the painter for a statement, as the Gridform and script painters do.
    HWND open_for(int mode, const void* request = nullptr, std::string_view entry = "PDV_CREATE", bool connected = true,
        LPARAM variable_group = 0)
    {
        // The caller is a real sheet with its own data and procedure, made anew on each call. A
        // test that opens several painters in a row closes the earlier caller itself, because the
        // member caller keeps the latest one alone.
        SysSheetDescription description;
        description.title = "Caller";
        description.make_data = sys_sheet_data<CallerSheet>();
        description.procedure = caller_procedure;
        description.module = pdv_module();
        caller = SYS_CREATE_SHEET(*context, description);
        // Set inside the lambda and read after ui.settle. It stays null when the painter could not
        // be opened, and the null is handed on for the test to assert.
        HWND painter{};
        ui.start([&] {
            // The shared connection is made before the painter opens, so the painter finds it and
            // does not sign on for itself. Passing connected as false leaves the painter without
            // one.
            if (connected)
                connect_shared();
            painter = SYS_OPEN_PAINTER(*context, entry, caller, mode, variable_group, request);
            // Gives the painter the window that its results are to go to. The link can be made
            // only after the opening, since it is sent to the painter's own window.
            if (painter)
                SendMessage(painter, sysm_link, caller.value);
        });
        ui.settle();
        return painter;
    }

    // Connects once and keeps an existing connection. A test can therefore call it early and leave
    // something on the session, such as an error text, and open_for will still hand the painter
    // that same session.
    void connect_shared()
    {
        if (!context->connection)
            context->connection = database.dialog_connect();
    }

    // Needs an earlier open_for whose caller sheet is still open, since the data pointer is
    // dereferenced unchecked.
    CallerSheet& caller_sheet() { return *sys_sheet_data<CallerSheet>(nullptr, caller); }

    // A returned statement pasted into a script, as the script painter does: compiled, then run on the
    // database. Answers the statement's SqlCode, or the number of the error that ended the run.
    std::string run_pasted(const std::string& statement)
    {
        // sqlca.sqlcode is stored in result before the commit, because the commit sets the code
        // again. A statement that ran well answers "0".
        return run_script("connect;\n" + statement + "\nresult = sqlca.sqlcode\ncommit;", "long result");
    }

    // The script as an application's open event with these globals, run on the database.
    std::string run_script(const std::string& script, std::string_view globals)
    {
        // The compiler asks for a session through the lambda, which hands out a bare pointer.
        // compile_session is declared before app so that it outlives it.
        const DbiSessionPtr compile_session = database.connect();
        ScriptRun app{{.connect = [&] { return compile_session.get(); }}};
        app.load(script, globals);
        const ObInstanceRef sqlca = app.global("sqlca")->instance_ref();
        // The script's own transaction object gets the DBMS and the connect string between load
        // and outcome: the object exists only once the script is loaded, and the script's first
        // statement, connect, reads both.
        OB_SET_PTR_FIELD(app.context(), sqlca, sys::transaction::DBMS, "ODBC");
        OB_SET_PTR_FIELD(app.context(), sqlca, sys::transaction::DBParm, database.dbparm());
        return app.outcome();
    }

    // The objects compiled into a library of the environment, as the script painter leaves them once
    // saved. Answers the group of the last one.
    ObGroupIndex compile_in_environment(const std::vector<ObjectSource>& sources)
    {
        // Compiles in three rounds so that sources may refer to one another in any order. The
        // first takes only forward and type blocks, the second the declarations of the whole
        // sources, the third everything. A library that cannot be made, an error in the compiler's
        // list or an entry that does not open answers no_group.
        ObContext& objects = *context->ob_context;
        const std::string library = scratch_path("scripts.kvl");
        // Creating the library has to start from no file, and one may remain from an earlier run
        // under the same scratch name.
        delete_file(library);
        if (LMI_CREATE_LIBRARY(library, "scripts") != LmiResult::ok)
            return no_group;
        OB_SET_LIBLIST(objects, std::vector<std::string>{library});
        // The default application is looked for among the sources by its .sra ending. It is set
        // after the library list, which has to hold the library that it names.
        for (const ObjectSource& source : sources)
            if (source.entry.ends_with(".sra"))
                OB_SET_DEFAULT_APPL(objects, library, ob_object_name(source.entry));
        for (const ObjectSource& source : sources) {
            // A source that cannot be scanned gives an empty list here and so adds nothing in this
            // round; its errors are left to the full compile below.
            std::vector<ObSourceBlock> blocks =
                OB_SCAN_SOURCE_BLOCKS(objects, source.text).value_or(std::vector<ObSourceBlock>());
            std::erase_if(blocks, [](const ObSourceBlock& block) {
                return block.kind != CmBlockKind::Forward && block.kind != CmBlockKind::Type;
            });
            ob_compile_source_blocks(
                objects, library, ob_compiled_entry_name(source.entry), blocks, CmCompilePass::Declarations);
        }
        // The pass is the outer loop: every source has its declarations compiled before the body
        // of any is. With the loops the other way round, a body could use a type of a later source
        // that is not declared yet.
        for (const CmCompilePass pass : {CmCompilePass::Declarations, CmCompilePass::Everything})
            for (const ObjectSource& source : sources)
                ob_compile_source(objects, library, source.entry, source.text, pass);
        if (!CM_GET_ERROR_LIST(*context->compiler).empty())
            return no_group;
        const ObGroup* group = ob_open_group_entry(objects, library, ob_compiled_entry_name(sources.back().entry));
        return group ? group->index : no_group;
    }

    // Picks lines in the open Select Tables by mouse and presses OK. Its ASSERT ends this function
    // alone, not the test that called it, so tests go on to assert the tables they need. A name
    // that is not in the list is passed over.
    void choose_tables(std::initializer_list<std::string_view> names)
    {
        const HWND dialog = ui.find("Select Tables");
        ASSERT_TRUE(dialog) << "Select Tables opens by itself";
        const HWND list = GetDlgItem(dialog, 4200);
        const int count = static_cast<int>(SendMessage(list, LB_GETCOUNT));
        for (const std::string_view name : names)
            for (int i = 0; i < count; ++i) {
                std::string text(static_cast<std::size_t>(SendMessage(list, LB_GETTEXTLEN, i)), '\0');
                SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), to_lparam(text.data()));
                if (text == name)
                    ui.click(list, {10, static_cast<int>(SendMessage(list, LB_GETITEMHEIGHT, 0)) * i + 2});
            }
        ui.click(GetDlgItem(dialog, IDOK));
        ui.settle();
    }

    // Finds a table by the name it has in the statement, which is its alias once the table is
    // placed twice, such as customer_b. Null for a window without a painter record as well as for
    // an unknown name.
    PdvTable* table(HWND sheet, std::string_view name)
    {
        PdvPainterRecord* painter = pdv_record_of(sheet);
        return painter ? painter->statement->find_table(name) : nullptr;
    }

    void click_column(HWND sheet, std::string_view table_name, std::string_view column)
    {
        // Looks the row up at each click, because its position changes with scrolling and the
        // table's window can be made anew by a switch of mode.
        PdvTable* found = table(sheet, table_name);
        ASSERT_TRUE(found) << table_name;
        PdvColumn* row = found->find_column(column);
        ASSERT_TRUE(row) << column;
        // A row that was never drawn or is scrolled out above has no position to click, and the
        // click would land on the title or outside the window.
        ASSERT_GT(row->row_y, 0) << "the row is drawn";
        ui.click(found->window, {20, row->row_y + 3});
        ui.settle();
    }

    // The commands of the frame's painter toolbar, as its buttons stand.
    std::vector<int> bar_commands()
    {
        std::vector<int> commands;
        // The painter's tools are one group among those of the frame's toolbar, known by the id in
        // the frame record. Buttons that are hidden are left out, so the list is what a user sees,
        // in the order of the bar.
        const int group = sys_frame_record(*context)->painter_tools;
        for (const FnToolGroupRef& tools : context->toolbar->groups) {
            if (tools->id != group)
                continue;
            for (const FnToolItem& item : tools->items)
                if (item.is_shown_button())
                    commands.push_back(item.command);
        }
        return commands;
    }

    // The text last shown by Show SQL. It is filled while that display is on, so tests turn it on
    // before they compare. Empty for a window without a painter.
    std::string show_sql(HWND sheet)
    {
        PdvPainterRecord* painter = pdv_record_of(sheet);
        return painter ? painter->show_sql_text : std::string();
    }

    // Declared before context and ui, so that it is destroyed after them and the database outlives
    // the environment connected to it.
    TestDatabase database{GetParam()};
    std::unique_ptr<SysPainterContext> context;
    UiDriver ui;
    // The sheet that the latest open_for made. Null until then.
    HWND caller;
};

// The empty prefix keeps the suite's name plain, and the DBMS printed as text ends the name of
// each test.
INSTANTIATE_TEST_SUITE_P(, SqlPainter, testing::ValuesIn(all_dbms), testing::PrintToStringParamName());

// Follows one select from the table list to the selection: the foreign key gives the join, the
// first click on a column adds it to the select list and a second click removes it, and the SQL
// text is compared after each step.
TEST_P(SqlPainter, TablesPickedByMouseJoinAlongTheirForeignKeyAndShowSqlFollowsEachClick)
{
    ASSERT_TRUE(context);
    ui.resize(context->frame, 1024, 768);
    const HWND sheet = open_for(1009);
    ASSERT_TRUE(sheet);
    EXPECT_THAT(GetWindowText(sheet), testing::AllOf(testing::StartsWith("Select - "), HasSubstr("ODBC")));
    // Taken before choose_tables, whose OK closes the dialog.
    if (const HWND select = ui.find("Select Tables"))
        ui.screenshot("sql_select_tables", select);
    choose_tables({"customer", "orders"});
    PdvPainterRecord* painter = pdv_record_of(sheet);
    ASSERT_TRUE(painter);
    ASSERT_EQ(painter->statement->tables.size(), 2U);
    ASSERT_EQ(painter->statement->joins.size(), 1U) << "one join along the foreign key";
    // The referenced key stands on the left and the column that refers to it on the right, which
    // is also the order in the SQL: customer.id = orders.customer_id.
    const PdvJoin& join = *painter->statement->joins.front();
    EXPECT_EQ(join.left->name, "id");
    EXPECT_EQ(join.right->name, "customer_id");
    ASSERT_TRUE(join.label);
    EXPECT_EQ(painter->tool, PdvTool::columns) << "Display Columns is the tool once tables are there";

    ASSERT_TRUE(ui.choose_menu(context->frame, {"Options", "Show SQL Syntax"}));
    ui.settle();
    ASSERT_TRUE(painter->show_sql);
    EXPECT_THAT(show_sql(sheet), HasSubstr("customer.id = orders.customer_id"));
    // Before the first click the join is in the text but no column is in the select list.
    EXPECT_THAT(show_sql(sheet), testing::Not(HasSubstr("SELECT  customer.name")));

    click_column(sheet, "customer", "name");
    EXPECT_THAT(show_sql(sheet), HasSubstr("customer.name"));
    click_column(sheet, "orders", "total");
    EXPECT_THAT(show_sql(sheet), HasSubstr("orders.total"));
    ASSERT_EQ(painter->statement->selection.size(), 2U);
    EXPECT_TRUE(painter->statement->selection[0]->box) << "each selected column has its box in the strip";
    EXPECT_TRUE(table(sheet, "orders")->find_column("total")->ticked);
    // After two columns were picked, the second click on name leaves one, so the count falls from
    // 2 to 1 and orders.total stays.
    click_column(sheet, "customer", "name");
    EXPECT_THAT(show_sql(sheet), testing::Not(HasSubstr("customer.name"))) << "a second click takes it out";
    EXPECT_EQ(painter->statement->selection.size(), 1U);
    ui.screenshot("sql_painter_1024", context->frame);
    ui.resize(context->frame, 800, 600);
    ui.settle();
    ui.screenshot("sql_painter_800", context->frame);
}

// A statement that failed earlier on the shared connection, as one run in Database Administration, leaves its
// message behind; a table without keys or indexes is then added without that message shown again.
TEST_P(SqlPainter, ATableWithoutKeysIsAddedWithoutAnEarlierFailuresMessage)
{
    ASSERT_TRUE(context);
    database.run("create table notes (line integer, text varchar(20))");
    connect_shared();
    // DBI_STEP answers true when the statement failed. The statement is nonsense on purpose, to
    // leave a text in errtext that the painter must not take for a message of its own.
    EXPECT_TRUE(DBI_STEP(*context->connection, "set nothing to nothing")) << "the statement fails";
    ASSERT_FALSE(context->connection->errtext.empty());
    const HWND sheet = open_for(1009);
    ASSERT_TRUE(sheet);
    // Counted after the opening, so that the comparison below covers the adding of the table
    // alone.
    const std::size_t boxes = ui.boxes().size();
    choose_tables({"notes"});
    ASSERT_TRUE(table(sheet, "notes"));
    // The streamed text is evaluated only when the comparison fails, that is, when there is a box
    // to read.
    EXPECT_EQ(ui.boxes().size(), boxes) << ui.boxes().back().text;
}

// Works one join through its dialog: the operator is changed, the join is deleted, and the Joins
// tool makes it again from two clicks. Show SQL is on throughout, so the text shows that the
// statement followed.
TEST_P(SqlPainter, TheJoinDialogChangesTheOperatorAndDeletesTheJoin)
{
    ASSERT_TRUE(context);
    ui.resize(context->frame, 1024, 768);
    const HWND sheet = open_for(1009);
    ASSERT_TRUE(sheet);
    choose_tables({"customer", "orders"});
    PdvPainterRecord* painter = pdv_record_of(sheet);
    ASSERT_EQ(painter->statement->joins.size(), 1U);
    PostMessage(sheet, WM_COMMAND, pdv_cmd_show_sql);
    ui.settle();
    // The handle is kept apart from the join, because the join is destroyed by the deletion below
    // and its label must still be asked about after that.
    const HWND label = painter->statement->joins.front()->label;
    ui.click(label);
    HWND dialog = ui.find("Join");
    ASSERT_TRUE(dialog);
    ui.screenshot("sql_join_dialog", dialog);
    EXPECT_TRUE(IsDlgButtonChecked(dialog, 4202)) << "a new join is an equal join";
    // The button for "<>", as the operator checked below shows; the change reaches the join with
    // OK.
    ui.click(GetDlgItem(dialog, 4207));
    ui.click(GetDlgItem(dialog, IDOK));
    ui.settle();
    EXPECT_EQ(painter->statement->joins.front()->op, "<>");
    EXPECT_THAT(show_sql(sheet), HasSubstr("customer.id <> orders.customer_id"));

    ui.click(label);
    dialog = ui.find("Join");
    ASSERT_TRUE(dialog);
    // This button deletes the join and ends the dialog at once, with no OK after it.
    ui.click(GetDlgItem(dialog, 4201));
    ui.settle();
    EXPECT_TRUE(painter->statement->joins.empty());
    EXPECT_FALSE(IsWindow(label));

    // With the Joins tool, a column of each table makes the join again.
    PostMessage(sheet, WM_COMMAND, pdv_cmd_joins);
    ui.settle();
    click_column(sheet, "customer", "id");
    // The first click with the Joins tool makes no join yet. The column is ticked as the end that
    // waits, and the click on a column of the other table completes the join.
    EXPECT_TRUE(table(sheet, "customer")->find_column("id")->ticked) << "the pending end is marked";
    click_column(sheet, "orders", "customer_id");
    ASSERT_EQ(painter->statement->joins.size(), 1U);
    EXPECT_THAT(show_sql(sheet), HasSubstr("customer.id = orders.customer_id"));
}

// The whole way of a statement built by mouse: it goes back to the caller in the KVSELECT form,
// the painter ends, and the text turned into SQL finds the rows of the join.
TEST_P(SqlPainter, AJoinBuiltByMouseGoesBackAsKvselectTextThatRetrieves)
{
    ASSERT_TRUE(context);
    const HWND sheet = open_for(1009);
    ASSERT_TRUE(sheet);
    choose_tables({"customer", "orders"});
    click_column(sheet, "customer", "name");
    click_column(sheet, "orders", "total");
    ui.choose_menu(context->frame, {"File", "Design"});
    ui.settle();
    ASSERT_EQ(caller_sheet().results.size(), 1U) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    const PdvTextResult& result = caller_sheet().results.front();
    EXPECT_THAT(result.statement, testing::StartsWith("KVSELECT"));
    EXPECT_TRUE(result.changes[0]);
    EXPECT_TRUE(caller_sheet().ended);
    EXPECT_FALSE(IsWindow(sheet)) << "the painter closes once it returned";

    // A KVSELECT is no SQL that a database takes, so it is translated first. The session passed
    // along is the shared one, as the translation is made for a connection's DBMS.
    const std::string sql = DBI_KVTOSQL(result.statement, *context->connection);
    // One row for each order, because each order has one customer: totals 5 and 1 with the first
    // customer, 7 with the second.
    EXPECT_THAT(database.rows(sql), testing::UnorderedElementsAre("Ann|5", "Bob|7", "Ann|1"));
}

// A join whose second column was never picked is no join of the statement: neither the SQL shown nor the select
// returned holds it, and the select still finds its rows.
TEST_P(SqlPainter, AJoinLeftHalfPickedIsNoPartOfTheStatement)
{
    ASSERT_TRUE(context);
    const HWND sheet = open_for(1009);
    ASSERT_TRUE(sheet);
    choose_tables({"customer", "orders"});
    // Both commands are posted and handled in this order by the one settle that follows, so Show
    // SQL is on before the tool changes.
    PostMessage(sheet, WM_COMMAND, pdv_cmd_show_sql);
    PostMessage(sheet, WM_COMMAND, pdv_cmd_joins);
    ui.settle();
    click_column(sheet, "customer", "name");
    // Leaving the Joins tool with one end picked is the case at hand. The next click on the same
    // column has to select it and not complete the join.
    PostMessage(sheet, WM_COMMAND, pdv_cmd_columns);
    ui.settle();
    click_column(sheet, "customer", "name");
    click_column(sheet, "orders", "total");
    const std::string shown = show_sql(sheet);
    EXPECT_THAT(shown, HasSubstr("customer.id = orders.customer_id"));
    EXPECT_THAT(shown, testing::Not(HasSubstr("null"))) << shown;
    ui.choose_menu(context->frame, {"File", "Design"});
    ui.settle();
    ASSERT_EQ(caller_sheet().results.size(), 1U) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    const std::string& select = caller_sheet().results.front().statement;
    // The first and the last place of the word are compared: a second JOIN, left by the
    // half-picked one, would set them apart.
    EXPECT_EQ(select.find("JOIN"), select.rfind("JOIN")) << "one join: " << select;
    const std::string sql = DBI_KVTOSQL(select, *context->connection);
    EXPECT_THAT(database.rows(sql), testing::UnorderedElementsAre("Ann|5", "Bob|7", "Ann|1")) << select;
}

// Asking for Design with no column chosen brings up a question. The answer Yes keeps the painter
// open to choose some, and nothing is sent to the caller.
TEST_P(SqlPainter, ClosingWithoutColumnsDiscardsAndASelectWithoutColumnsIsRefused)
{
    ASSERT_TRUE(context);
    const HWND sheet = open_for(1009);
    choose_tables({"customer"});
    // The answer is laid down before the command, since the box comes up and is answered while
    // ui.settle runs.
    ui.answer_box(IDYES);
    PostMessage(sheet, WM_COMMAND, pdv_cmd_design);
    ui.settle();
    ASSERT_FALSE(ui.boxes().empty());
    EXPECT_THAT(ui.boxes().back().text, HasSubstr("Columns are required."));
    EXPECT_TRUE(IsWindow(sheet)) << "Yes stays to select them";
    EXPECT_TRUE(caller_sheet().results.empty());
}

// Placing customer a second time renames the first copy as well, to customer_a, so that each name
// in the statement is unique. Closing the orders window then takes away everything that refers to
// it: its join and its selected column.
TEST_P(SqlPainter, ATablePlacedTwiceTakesAliasesAndRemovingItDropsItsJoins)
{
    ASSERT_TRUE(context);
    const HWND sheet = open_for(1009);
    choose_tables({"customer", "orders"});
    PostMessage(sheet, WM_COMMAND, pdv_cmd_tables);
    ui.settle();
    choose_tables({"customer"});
    PdvPainterRecord* painter = pdv_record_of(sheet);
    ASSERT_EQ(painter->statement->tables.size(), 3U);
    // The order of placing is kept: customer first, orders second, the second customer last, which
    // is why the copies stand at 0 and 2.
    EXPECT_EQ(painter->statement->tables[0]->name, "customer_a");
    EXPECT_EQ(painter->statement->tables[2]->name, "customer_b");
    // Under its alias the new copy is no referenced table, so it joins the other copy on their same-named key.
    ASSERT_EQ(painter->statement->joins.size(), 2U);
    // The join made last is at the back of the list, behind the one along the foreign key.
    const PdvJoin& natural = *painter->statement->joins.back();
    EXPECT_EQ(natural.left->table->name + "." + natural.left->name, "customer_a.id");
    EXPECT_EQ(natural.right->table->name + "." + natural.right->name, "customer_b.id");

    click_column(sheet, "orders", "total");
    // The reference ends with the SC_CLOSE below, which removes the table from the statement.
    // Nothing reads it afterwards.
    PdvTable& orders = *table(sheet, "orders");
    SendMessage(orders.window, WM_SYSCOMMAND, SC_CLOSE);
    ui.settle();
    EXPECT_EQ(painter->statement->tables.size(), 2U);
    // Of the two joins, the one between the two copies of customer is left.
    ASSERT_EQ(painter->statement->joins.size(), 1U) << "the join with orders went with it";
    EXPECT_EQ(painter->statement->joins.front()->left->table->name, "customer_a");
    EXPECT_TRUE(painter->statement->selection.empty());
}

// Closing, opening another and starting a new query each ask the same question of a changed saved query, naming it
// with its library.
TEST_P(SqlPainter, EachWayOfLeavingAChangedQueryNamesItWithItsLibrary)
{
    ASSERT_TRUE(context);
    const std::string library = scratch_path("queries.kvl");
    // The library is made from nothing, so no query of an earlier run stands in it and saving
    // q_names raises no question about replacing one.
    delete_file(library);
    ASSERT_EQ(LMI_CREATE_LIBRARY(library, "queries"), LmiResult::ok);
    // The library list belongs to the object context, which an environment may not have.
    if (context->ob_context)
        OB_SET_LIBLIST(*context->ob_context, std::vector<std::string>{library});
    // A request with empty names in mode New makes the painter start a new query. With no request
    // it asks for a saved one first, as another test here shows.
    const PlObjectRequest fresh{.name = "", .library = "", .mode = PlOpenMode::New};
    ui.start([&] { sys_open_painter_command(*context, sys_painter_query, &fresh); });
    ui.settle();
    const HWND sheet = sys_active_sheet(*context);
    ASSERT_TRUE(pdv_record_of(sheet));
    choose_tables({"customer"});
    click_column(sheet, "customer", "name");
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Save"}));
    const HWND save = ui.find("Save Query");
    ASSERT_TRUE(save);
    ui.type("q_names");
    // The name is typed into the field that has the focus when the dialog opens; Alt+L then moves
    // to the library field. Without the move the path would be added to the name.
    ui.press('L', with_alt);
    ui.type(library);
    ui.click(GetDlgItem(save, IDOK));
    ui.settle();
    ASSERT_EQ(pdv_record_of(sheet)->query_name, "q_names");
    // The choice changes the saved statement, which makes pdv_unsaved true. Without a change there
    // would be no question to compare.
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Options", "Distinct"}));
    ASSERT_TRUE(pdv_unsaved(*pdv_record_of(sheet)));

    const std::string question = "Save changes to \nq_names(" + pdv_record_of(sheet)->query_library + ")?";
    // The three ways can share one painter because each is answered with Cancel, which leaves the
    // query open and still changed for the next. New and Open work through the menu, closing
    // through the window.
    for (const auto& leave : std::vector<std::function<void()>>{[&] { ui.close(sheet); },
             [&] { ui.choose_menu(context->frame, {"File", "Open..."}); },
             [&] { ui.choose_menu(context->frame, {"File", "New..."}); }}) {
        // The count is read anew in each round, so that exactly one question for each way is
        // proved and not just one in all.
        const std::size_t before = ui.boxes().size();
        ui.answer_box(IDCANCEL);
        leave();
        ui.settle();
        ASSERT_EQ(ui.boxes().size(), before + 1);
        EXPECT_EQ(ui.boxes().back().text, question);
        EXPECT_TRUE(IsWindow(sheet)) << "Cancel keeps the query";
    }
}

// Takes a query round the ways it can be stored and read: saved as KVSELECT and opened again,
// previewed, read from an entry of typed SQL with an argument, and put into the editor of a select
// in syntax mode. Each part uses the library that the first one filled.
TEST_P(SqlPainter, AQueryIsSavedReopenedInBothItsFormsAndPreviewed)
{
    ASSERT_TRUE(context);
    const std::string library = scratch_path("queries.kvl");
    delete_file(library);
    ASSERT_EQ(LMI_CREATE_LIBRARY(library, "queries"), LmiResult::ok);
    if (context->ob_context)
        OB_SET_LIBLIST(*context->ob_context, std::vector<std::string>{library});
    const PlObjectRequest fresh{.name = "", .library = "", .mode = PlOpenMode::New};
    ui.start([&] { sys_open_painter_command(*context, sys_painter_query, &fresh); });
    ui.settle();
    HWND sheet = sys_active_sheet(*context);
    ASSERT_TRUE(pdv_record_of(sheet));
    EXPECT_EQ(pdv_record_of(sheet)->mode, PdvCallerMode::Query);
    choose_tables({"customer", "orders"});
    click_column(sheet, "customer", "name");
    click_column(sheet, "orders", "total");

    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Save"}));
    HWND save = ui.find("Save Query");
    ASSERT_TRUE(save);
    ui.type("q_orders");
    ui.press('L', with_alt);
    ui.type(library);
    ui.screenshot("sql_save_query", save);
    ui.click(GetDlgItem(save, IDOK));
    ui.settle();
    EXPECT_EQ(pdv_record_of(sheet)->query_name, "q_orders") << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    EXPECT_THAT(GetWindowText(sheet), HasSubstr("q_orders"));
    std::string stored;
    {
        // Reads the entry directly from the library, in a block of its own so that the handle ends
        // before the painter opens the same file again.
        LibraryHandle opened = LMI_OPEN_LIBRARY(library, LibraryMode::read);
        ASSERT_TRUE(opened);
        LmiEntryInfo info;
        ASSERT_EQ(LMI_GET_ENTRY_INFO(*opened, "q_orders.srq", info), LmiResult::ok);
        ASSERT_EQ(LMI_OPEN_ENTRY(*opened, "q_orders.srq", EntryMode::read), LmiResult::ok);
        // The buffer is sized from the entry's own record before the read, since the read fills
        // the span it is given.
        stored.resize(info.size);
        LMI_READ_ENTRY(*opened, {reinterpret_cast<std::uint8_t*>(stored.data()), stored.size()});
        LMI_CLOSE_ENTRY(*opened);
    }
    EXPECT_THAT(stored, testing::StartsWith("KVSELECT"));
    // The query was saved, so closing asks nothing. If it did ask, the window would still stand,
    // and the failure would show the text of the box.
    ui.close(sheet);
    ui.settle();
    ASSERT_FALSE(IsWindow(sheet)) << (ui.boxes().empty() ? "" : ui.boxes().back().text);

    // Opened again from its entry, the graph is what was saved.
    const PlObjectRequest again{.name = "q_orders", .library = library};
    ui.start([&] { sys_open_painter_command(*context, sys_painter_query, &again); });
    ui.settle();
    sheet = sys_active_sheet(*context);
    PdvPainterRecord* painter = pdv_record_of(sheet);
    ASSERT_TRUE(painter);
    ASSERT_EQ(painter->statement->tables.size(), 2U);
    ASSERT_EQ(painter->statement->selection.size(), 2U);
    EXPECT_EQ(painter->statement->joins.size(), 1U);
    EXPECT_TRUE(painter->statement->tables[0]->window);
    // Building the graph from the stored text goes through the same statement that clicks change,
    // yet must not count as a change, or closing an untouched query would ask to save it.
    EXPECT_FALSE(pdv_unsaved(*painter));

    // Preview shows its rows read-only in the painter's place, and closing them brings the painter back.
    PostMessage(sheet, WM_COMMAND, pdv_cmd_preview);
    ui.settle();
    // The preview is a sheet of its own that becomes the active one. If it is still the painter,
    // the preview did not open, and the last box says why.
    const HWND preview = sys_active_sheet(*context);
    ASSERT_NE(preview, sheet) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    EXPECT_EQ(GetWindowText(preview), "SQL Preview");
    EXPECT_FALSE(IsWindowVisible(sheet));
    const HMENU rows_menu = GetMenu(context->frame);
    EXPECT_EQ(GetMenuString(rows_menu, pgft_cmd_design, MF_BYCOMMAND), "&Design...\tCtrl+t");
    // GetMenuState answers -1 for a command that is in no popup of the bar. The items that would
    // change rows are thus taken out, not just greyed.
    for (const int updating : {pgft_cmd_update, pgft_cmd_insert, pgft_cmd_delete})
        EXPECT_EQ(GetMenuState(rows_menu, updating, MF_BYCOMMAND), -1) << updating;
    ui.screenshot("sql_query_preview", context->frame);
    ui.choose_menu(context->frame, {"File", "Close"});
    ui.settle();
    EXPECT_FALSE(IsWindow(preview));
    EXPECT_EQ(sys_active_sheet(*context), sheet);
    EXPECT_TRUE(IsWindowVisible(sheet));

    // The typed form: SQL, a byte 1 and the arguments, read back into the graph.
    {
        LibraryHandle opened = LMI_OPEN_LIBRARY(library, LibraryMode::read_write);
        const std::string typed = std::string("SELECT customer.name FROM customer WHERE customer.id = :which") + '\1'
            + "ARG(NAME = \"which\" TYPE = number) ";
        // Written past the painter, since the painter stores its queries in the other form. The
        // entry has to be closed, and the library after it, before the painter reads it.
        ASSERT_EQ(LMI_OPEN_ENTRY(*opened, "q_typed.srq", EntryMode::write), LmiResult::ok);
        LMI_WRITE_ENTRY(*opened, {reinterpret_cast<const std::uint8_t*>(typed.data()), typed.size()});
        LMI_CLOSE_ENTRY(*opened);
        LMI_CLOSE_LIBRARY(opened);
    }
    ui.close(sheet);
    ui.settle();
    const PlObjectRequest typed{.name = "q_typed", .library = library};
    ui.start([&] { sys_open_painter_command(*context, sys_painter_query, &typed); });
    ui.settle();
    painter = pdv_record_of(sys_active_sheet(*context));
    ASSERT_TRUE(painter);
    ASSERT_EQ(painter->statement->tables.size(), 1U) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    // The argument list is optional and is dereferenced below. It comes from the part after the
    // byte 1, while the SQL before it gives the table and the one criterion.
    ASSERT_TRUE(painter->arguments);
    EXPECT_EQ(painter->arguments->front().name, "which");
    EXPECT_EQ(painter->statement->where.size(), 1U);
    ui.close(sys_active_sheet(*context));
    ui.settle();

    // In syntax mode, Open Query puts the stored query into the editor as SQL.
    const HWND select = open_for(1009);
    // Select Tables opens over the new painter, and it is cancelled because the statement is to
    // come from the stored query.
    if (const HWND tables = ui.find("Select Tables"))
        ui.click(GetDlgItem(tables, IDCANCEL));
    ui.settle();
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Options", "Convert To Syntax"}));
    ui.settle();
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Open Query..."}));
    // The dialog is taken as the active window, and the assertion on its name field below makes
    // sure that it is the one meant.
    const HWND open = GetActiveWindow();
    const HWND name = GetDlgItem(open, pl_control::name_edit);
    ASSERT_TRUE(name) << GetWindowText(open);
    SetFocus(name);
    SetWindowText(name, "q_orders");
    ui.press(VK_RETURN);
    ui.settle();
    painter = pdv_record_of(select);
    ASSERT_TRUE(painter);
    ASSERT_TRUE(painter->syntax_mode);
    const std::string sql = GetWindowText(painter->edit);
    EXPECT_THAT(sql, HasSubstr("customer.name")) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    // The stored KVSELECT is turned into SQL and laid out: each clause begins on a new line, set
    // in by eight blanks.
    EXPECT_THAT(sql, HasSubstr("\r\n        FROM")) << "laid out a clause a line";
}

// Two ways back from syntax to graphics. Text left untouched restores the graph from the KVSELECT
// kept at the switch; edited text drops that copy and is parsed. A return straight from syntax
// mode hands over the SQL text itself.
TEST_P(SqlPainter, SyntaxModeGoesThereAndBack)
{
    ASSERT_TRUE(context);
    const HWND sheet = open_for(1009);
    ASSERT_TRUE(sheet);
    choose_tables({"customer", "orders"});
    click_column(sheet, "customer", "name");
    click_column(sheet, "orders", "total");
    PdvPainterRecord* painter = pdv_record_of(sheet);
    // The painter's menus name the frame's panel command in their own words, in either mode.
    const auto panel_item = [&] { return GetMenuString(GetMenu(context->frame), 101, MF_BYCOMMAND); };
    EXPECT_EQ(panel_item(), "&VigorPanel\tCtrl+P");

    ASSERT_TRUE(ui.choose_menu(context->frame, {"Options", "Convert To Syntax"}));
    ui.settle();
    ASSERT_TRUE(painter->syntax_mode);
    ASSERT_TRUE(painter->edit) << "the script editor holds the SQL";
    EXPECT_EQ(panel_item(), "&VigorPanel\tCtrl+P");
    EXPECT_TRUE(IsWindowVisible(painter->editor));
    // The editor takes the place of the column list, so exactly one of the two is visible in each
    // mode.
    EXPECT_FALSE(IsWindowVisible(painter->list));
    const std::string typed = GetWindowText(painter->edit);
    EXPECT_THAT(typed, HasSubstr("customer.name"));
    EXPECT_THAT(typed, HasSubstr("FROM"));
    ui.screenshot("sql_syntax_mode", context->frame);
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Edit", "Select All"}));
    ui.settle();
    // EM_GETSEL packs the start into the low word and the end into the high word. That is enough
    // for texts shorter than 65536 characters, as this one is.
    const auto selected = static_cast<std::uint32_t>(SendMessage(painter->edit, EM_GETSEL));
    EXPECT_EQ(LOWORD(selected), 0);
    EXPECT_EQ(HIWORD(selected), typed.size()) << "Select All takes the editor's whole text";

    // Straight back: the very graph, from the text kept at the switch.
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Options", "Convert To Graphics"}));
    ui.settle();
    ASSERT_FALSE(painter->syntax_mode);
    EXPECT_EQ(painter->statement->tables.size(), 2U);
    EXPECT_EQ(painter->statement->selection.size(), 2U);
    EXPECT_EQ(painter->statement->joins.size(), 1U);
    EXPECT_TRUE(IsWindowVisible(painter->statement->tables[0]->window));

    // Edited as SQL, the text is read instead.
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Options", "Convert To Syntax"}));
    ui.settle();
    SetFocus(painter->edit);
    // Ctrl+A selects the old text, so the first typed character replaces it all.
    ui.press('A', with_control);
    ui.type("SELECT customer.id, customer.name FROM customer");
    ui.settle();
    EXPECT_FALSE(painter->kept_kvselect) << "an edit drops the kept graph";
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Options", "Convert To Graphics"}));
    ui.settle();
    ASSERT_FALSE(painter->syntax_mode) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    // The new text names customer alone, so orders and the join are gone. Had the kept graph been
    // used, there would still be two tables.
    ASSERT_EQ(painter->statement->tables.size(), 1U);
    EXPECT_EQ(painter->statement->selection.size(), 2U);

    // Returned from syntax mode, the Gridform gets the SQL as it was typed.
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Options", "Convert To Syntax"}));
    ui.settle();
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Design"}));
    ui.settle();
    ASSERT_EQ(caller_sheet().results.size(), 1U) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    // The form tells which way was taken: a graph returns KVSELECT, the editor returns what is in
    // it. This text can go to the database without a translation.
    EXPECT_THAT(caller_sheet().results.front().statement, testing::StartsWith("SELECT"));
    EXPECT_THAT(
        database.rows(caller_sheet().results.front().statement), testing::UnorderedElementsAre("1|Ann", "2|Bob"));
}

// Each trip to syntax and back draws the graph as it was: one line for the join, on the route it had.
TEST_P(SqlPainter, AJoinIsDrawnWhereItWasAfterTripsToSyntaxAndBack)
{
    ASSERT_TRUE(context);
    ui.resize(context->frame, 1024, 768);
    const HWND sheet = open_for(1009);
    ASSERT_TRUE(sheet);
    choose_tables({"customer", "orders"});
    click_column(sheet, "customer", "name");
    PdvPainterRecord* painter = pdv_record_of(sheet);
    ASSERT_EQ(painter->statement->joins.size(), 1U);
    // The route is copied out before the trips, because the joins are built again on each way
    // back. Each comparison therefore fetches the first join anew and keeps no reference to the
    // old one.
    const std::vector<POINT> route = pdv_join_route(*painter, *painter->statement->joins.front());
    ASSERT_FALSE(route.empty());
    // Two trips and not one, so that a line drawn twice or a route that moves a little each time
    // would show on the second.
    for (int trip = 1; trip <= 2; ++trip) {
        ASSERT_TRUE(ui.choose_menu(context->frame, {"Options", "Convert To Syntax"}));
        ui.settle();
        ASSERT_TRUE(ui.choose_menu(context->frame, {"Options", "Convert To Graphics"}));
        ui.settle();
        ASSERT_FALSE(painter->syntax_mode) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
        ASSERT_EQ(painter->statement->joins.size(), 1U) << "trip " << trip;
        EXPECT_EQ(pdv_join_route(*painter, *painter->statement->joins.front()), route) << "trip " << trip;
    }
    ui.screenshot("sql_join_after_two_trips", context->frame);
}

// Typed joins come back as join lines; what cannot be drawn is said, and No goes back to the text with the lost part
// selected. The statement the Gridform gets finds the rows the typed one finds.
TEST_P(SqlPainter, TypedJoinsBecomeJoinLinesOrAreReported)
{
    ASSERT_TRUE(context);
    database.run("insert into customer values (3, 'Cy'); create table lines (order_nr integer, qty integer)");
    const HWND sheet = open_for(1009);
    ASSERT_TRUE(sheet);
    choose_tables({"customer"});
    click_column(sheet, "customer", "name");
    PdvPainterRecord* painter = pdv_record_of(sheet);
    // Replaces the editor's text with the given SQL, converts it to graphics and answers the text
    // of the question that came up, or an empty string when there was none. With the answer No the
    // painter stays in syntax mode after a question, so the next call finds the editor already
    // there and skips the switch.
    const auto convert = [&](std::string_view typed, int answer = IDNO) {
        if (!painter->syntax_mode) {
            EXPECT_TRUE(ui.choose_menu(context->frame, {"Options", "Convert To Syntax"}));
            ui.settle();
        }
        SetFocus(painter->edit);
        ui.press('A', with_control);
        ui.type(typed);
        ui.settle();
        // Read just before the conversion, so that a box from an earlier call is not taken for an
        // answer to this one.
        const std::size_t before = ui.boxes().size();
        ui.answer_box(answer);
        EXPECT_TRUE(ui.choose_menu(context->frame, {"Options", "Convert To Graphics"}));
        ui.settle();
        return ui.boxes().size() > before ? ui.boxes().back().text : std::string();
    };
    const auto selected = [&] {
        const auto range = static_cast<std::uint32_t>(SendMessage(painter->edit, EM_GETSEL));
        // Cuts the selected part out of the text by the two offsets. For the full join below the
        // selection runs from 69 to 71, which is the word ON.
        return GetWindowText(painter->edit).substr(LOWORD(range), HIWORD(range) - LOWORD(range));
    };

    const std::string outer = "SELECT customer.name, orders.nr FROM customer LEFT OUTER JOIN orders ON customer.id = "
                              "orders.customer_id WHERE customer.id > 1";
    EXPECT_EQ(convert(outer), "");
    ASSERT_FALSE(painter->syntax_mode);
    ASSERT_EQ(painter->statement->joins.size(), 1U);
    // The kept side is a mark on the join. The WHERE condition on customer.id is not part of it
    // and becomes a criterion.
    EXPECT_EQ(painter->statement->joins.front()->outer_side, PdvOuterSide::Left);
    ui.screenshot("sql_typed_outer_join", context->frame);

    // Two outer joins in a row, each a join line.
    EXPECT_EQ(
        convert("SELECT customer.name, orders.nr, lines.qty FROM customer LEFT OUTER JOIN orders ON customer.id = "
                "orders.customer_id LEFT OUTER JOIN lines ON orders.nr = lines.order_nr"),
        "");
    ASSERT_FALSE(painter->syntax_mode);
    ASSERT_EQ(painter->statement->joins.size(), 2U);
    // The second join hangs on orders, the table that the first one brought in, so the order of
    // the joins in the text has to survive.
    EXPECT_EQ(painter->statement->joins[1]->outer_side, PdvOuterSide::Left);
    EXPECT_EQ(painter->statement->joins[1]->left->table->name, "orders");

    // An inner join keeps its condition as a join line too.
    EXPECT_EQ(
        convert("SELECT customer.name, orders.nr FROM customer INNER JOIN orders ON customer.id = orders.customer_id"),
        "");
    ASSERT_FALSE(painter->syntax_mode);
    ASSERT_EQ(painter->statement->joins.size(), 1U);
    // An inner join is drawn like one from a WHERE clause, and the mark says that neither side is
    // kept whole.
    EXPECT_EQ(painter->statement->joins.front()->outer_side, PdvOuterSide::Inner);

    // A full join cannot be drawn: the question says so, and No selects the join's condition.
    const std::string full =
        "SELECT customer.name, orders.nr FROM customer FULL OUTER JOIN orders ON customer.id = orders.customer_id";
    EXPECT_THAT(convert(full), HasSubstr("could not be interpreted successfully")) << "the lost condition is told";
    ASSERT_TRUE(painter->syntax_mode) << "No keeps the text";
    // Going back must leave the text exactly as it was typed. The selection is the only thing that
    // the painter sets, at the place where reading failed.
    EXPECT_EQ(GetWindowText(painter->edit), full);
    EXPECT_EQ(selected(), "ON");

    // No in the question about a union selects its keyword.
    const std::string with_union = "SELECT customer.name, customer.id FROM customer UNION SELECT customer.name, "
                                   "customer.id FROM customer";
    EXPECT_THAT(convert(with_union), HasSubstr("The UNION clause was dropped."));
    // As after the full join, No keeps syntax mode on. The next convert relies on that to type
    // into the same editor.
    ASSERT_TRUE(painter->syntax_mode);
    EXPECT_EQ(selected(), "UNION");
    ui.screenshot("sql_union_selected", context->frame);

    // The outer join, drawn, goes back to the Gridform finding the typed statement's rows.
    EXPECT_EQ(convert(outer), "");
    ASSERT_FALSE(painter->syntax_mode);
    ui.choose_menu(context->frame, {"File", "Design"});
    ui.settle();
    ASSERT_EQ(caller_sheet().results.size(), 1U) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    const std::string sql = DBI_KVTOSQL(caller_sheet().results.front().statement, *context->connection);
    // Compares with the rows of the typed statement itself, run directly, so the test does not
    // depend on how the returned SQL is worded.
    EXPECT_THAT(database.rows(sql), testing::UnorderedElementsAreArray(database.rows(outer)));
    // The condition customer.id > 1 leaves customers 2 and 3. Customer 2 has order 11; customer 3
    // has no order and is kept by the outer join with a null.
    EXPECT_THAT(database.rows(sql), testing::UnorderedElementsAre("Bob|11", "Cy|NULL"));
}

// A typed range becomes a criterion of the graph, which finds the typed statement's rows; a WHERE clause that
// cannot be read is the only clause the question names.
TEST_P(SqlPainter, TypedRangesBecomeCriteria)
{
    ASSERT_TRUE(context);
    database.run("insert into customer values (3, 'Cy')");
    const HWND sheet = open_for(1009);
    ASSERT_TRUE(sheet);
    choose_tables({"customer"});
    click_column(sheet, "customer", "name");
    PdvPainterRecord* painter = pdv_record_of(sheet);
    // Types the SQL over the editor's text and converts it, answering No to any question. The
    // result is that question's text, or an empty string if the conversion went through.
    const auto convert = [&](std::string_view typed) {
        if (!painter->syntax_mode) {
            EXPECT_TRUE(ui.choose_menu(context->frame, {"Options", "Convert To Syntax"}));
            ui.settle();
        }
        SetFocus(painter->edit);
        ui.press('A', with_control);
        ui.type(typed);
        ui.settle();
        const std::size_t before = ui.boxes().size();
        ui.answer_box(IDNO);
        EXPECT_TRUE(ui.choose_menu(context->frame, {"Options", "Convert To Graphics"}));
        ui.settle();
        return ui.boxes().size() > before ? ui.boxes().back().text : std::string();
    };

    // A subquery in EXISTS is no comparison with two sides, so it fits no row of the criteria. The
    // statement has no HAVING, and the question must not mention one.
    const std::string lost = convert("SELECT customer.name FROM customer WHERE EXISTS (SELECT 1 FROM orders)");
    EXPECT_THAT(lost, HasSubstr("The WHERE clause could not be interpreted successfully."));
    EXPECT_THAT(lost, testing::Not(HasSubstr("HAVING")));
    ASSERT_TRUE(painter->syntax_mode);

    const std::string typed = "SELECT customer.name FROM customer WHERE customer.id NOT BETWEEN 2 AND 3 OR "
                              "customer.name BETWEEN 'B' AND 'C'";
    // The empty answer says that no question came up, so both ranges were read in full.
    EXPECT_EQ(convert(typed), "");
    ASSERT_FALSE(painter->syntax_mode);
    ASSERT_EQ(painter->statement->where.size(), 2U);
    EXPECT_EQ(painter->statement->where[0]->op, "not between");
    // The two bounds stay together in the second expression, with the AND between them. It belongs
    // to the range and must not be taken for the link to the next criterion, which is the "or" in
    // logic.
    EXPECT_EQ(painter->statement->where[0]->exp2, "2 AND 3");
    EXPECT_EQ(painter->statement->where[0]->logic, "or");
    ui.choose_menu(context->frame, {"File", "Design"});
    ui.settle();
    ASSERT_EQ(caller_sheet().results.size(), 1U) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    const std::string sql = DBI_KVTOSQL(caller_sheet().results.front().statement, *context->connection);
    // Customer 1 is outside 2 to 3 and comes in by the first range. Customer 2 comes in by the
    // second, its name lying between 'B' and 'C'. Customer 3 fails both, because 'Cy' sorts after
    // 'C'.
    EXPECT_THAT(database.rows(sql), testing::UnorderedElementsAre("Ann", "Bob"));
}

// A view painter ends by creating the view and not just by handing back its text. The name is
// asked for on return, and afterwards the view can be read and is entered in the catalogue tables.
TEST_P(SqlPainter, AViewIsCreatedForTheDatabasePainter)
{
    ASSERT_TRUE(context);
    const HWND sheet = open_for(1008);
    ASSERT_TRUE(sheet);
    EXPECT_THAT(GetWindowText(sheet), testing::AllOf(testing::StartsWith("View - "), HasSubstr("ODBC")));
    choose_tables({"customer", "orders"});
    click_column(sheet, "customer", "name");
    click_column(sheet, "orders", "total");
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Options", "Show SQL Syntax"}));
    EXPECT_THAT(show_sql(sheet), HasSubstr("CREATE VIEW"));
    // The raw string is a pair of double quotes, which is how an empty name would look if it were
    // written as a delimited one.
    EXPECT_THAT(show_sql(sheet), testing::Not(HasSubstr(R"("")"))) << "a view not yet named has no name written";
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Return to Database Painter"}));
    const HWND box = ui.find("Save View Definition");
    ASSERT_TRUE(box);
    // The button stays disabled while the name field is empty; the typing below enables it for the
    // click.
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(box, IDOK))) << "Create waits for a name";
    SetFocus(GetDlgItem(box, 4304));
    ui.type("v_orders");
    ui.screenshot("sql_save_view", box);
    ui.click(GetDlgItem(box, IDOK));
    ui.settle();
    ASSERT_EQ(caller_sheet().results.size(), 1U) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    EXPECT_EQ(caller_sheet().results.front().view_name, "v_orders");
    EXPECT_THAT(database.rows("select * from v_orders"), testing::UnorderedElementsAre("Ann|5", "Bob|7", "Ann|1"));
    // One row for the view as a table and, below, one for each of its two columns, name and total.
    EXPECT_EQ(database.rows("select count(*) from kvcattbl where kvt_tnam = 'v_orders'"), std::vector<std::string>{"1"})
        << "the view is in the catalogue";
    EXPECT_EQ(
        database.rows("select count(*) from kvcatcol where kvc_tnam = 'v_orders'"), std::vector<std::string>{"2"});
}

// A view previews the rows of its select, not its create statement.
TEST_P(SqlPainter, AViewPreviewsTheRowsOfItsSelect)
{
    ASSERT_TRUE(context);
    const HWND sheet = open_for(1008);
    ASSERT_TRUE(sheet);
    choose_tables({"customer"});
    // id is clicked first, which makes name the second column. The reading of the rows below
    // counts on that.
    click_column(sheet, "customer", "id");
    click_column(sheet, "customer", "name");
    const std::size_t boxes = ui.boxes().size();
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Options", "Preview"}));
    ui.settle();
    // A create statement has no rows to show, so a preview that ran it would end in a message. An
    // unchanged count of boxes rules that out.
    ASSERT_EQ(ui.boxes().size(), boxes) << ui.boxes().back().text;
    const HWND preview = sys_active_sheet(*context);
    ASSERT_NE(preview, sheet);
    EXPECT_EQ(GetWindowText(preview), "SQL Preview");
    const HWND gridform = pgft_gridform_window(preview);
    ASSERT_TRUE(gridform);
    ASSERT_EQ(SendMessage(gridform, GFM_ROW_COUNT), 2);
    std::vector<std::string> names(2);
    // Rows and columns of the Gridform count from 1 and the vector from 0, hence row - 1.
    for (int row = 1; row <= 2; ++row)
        GFGETITEMSTRING(gridform, row, 2, names[static_cast<std::size_t>(row - 1)]);
    EXPECT_THAT(names, testing::UnorderedElementsAre("Ann", "Bob"));
    ui.screenshot("sql_view_preview", context->frame);
    ui.close(preview);
}

// A query opened into a view painter names its columns as clicking them does, so the view can be created.
TEST_P(SqlPainter, AQueryOpenedForAViewGivesItsColumnsTheirNames)
{
    ASSERT_TRUE(context);
    const std::string library = scratch_path("queries.kvl");
    delete_file(library);
    ASSERT_EQ(LMI_CREATE_LIBRARY(library, "queries"), LmiResult::ok);
    if (context->ob_context)
        OB_SET_LIBLIST(*context->ob_context, std::vector<std::string>{library});
    const HWND sheet = open_for(1008);
    ASSERT_TRUE(sheet);
    choose_tables({"customer", "orders"});
    // The clicks change between the two tables on purpose. The names checked later must come in
    // the order of the selection, and a list taken table by table would give id, name, nr, total.
    for (const auto& [table_name, column] : {std::pair{"customer", "id"}, std::pair{"orders", "nr"},
             std::pair{"customer", "name"}, std::pair{"orders", "total"}})
        click_column(sheet, table_name, column);
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Save Query As..."}));
    const HWND save = ui.find("Save Query");
    ASSERT_TRUE(save);
    ui.type("q_totals");
    ui.press('L', with_alt);
    ui.type(library);
    ui.click(GetDlgItem(save, IDOK));
    ui.settle();
    ASSERT_EQ(pdv_record_of(sheet)->query_name, "q_totals") << (ui.boxes().empty() ? "" : ui.boxes().back().text);

    // The query is opened over a statement that is already there; any question that this raises is
    // answered with Yes.
    ui.answer_box(IDYES);
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Open Query..."}));
    const HWND open = GetActiveWindow();
    const HWND name = GetDlgItem(open, pl_control::name_edit);
    ASSERT_TRUE(name) << GetWindowText(open);
    SetFocus(name);
    SetWindowText(name, "q_totals");
    ui.press(VK_RETURN);
    ui.settle();
    PdvPainterRecord* painter = pdv_record_of(sheet);
    ASSERT_TRUE(painter);
    // A view needs a name for each column. Here the statement was rebuilt from the stored query
    // and not clicked, so the aliases show whether the reading gave them.
    std::vector<std::string> aliases;
    for (const PdvColumn* column : painter->statement->selection)
        aliases.push_back(column->alias);
    EXPECT_THAT(aliases, testing::ElementsAre("id", "nr", "name", "total"))
        << (ui.boxes().empty() ? "" : ui.boxes().back().text);

    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Return to Database Painter"}));
    const HWND box = ui.find("Save View Definition");
    ASSERT_TRUE(box);
    SetFocus(GetDlgItem(box, 4304));
    ui.type("v_totals");
    ui.click(GetDlgItem(box, IDOK));
    ui.settle();
    ASSERT_EQ(caller_sheet().results.size(), 1U) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    // Selects by column name and not with a star, so it fails if the view was created with other
    // names. Each order gives one row: order 11 of customer 2 gives 2, 11, the name and 7.
    EXPECT_THAT(database.rows("select id, nr, name, total from v_totals"),
        testing::UnorderedElementsAre("1|10|Ann|5", "2|11|Bob|7", "1|12|Ann|1"));
}

// The view's creation succeeds, its catalogue row for the table goes in, and the row for the
// column is refused by a trigger. The message must reach the user, the first catalogue row must be
// undone, and the shared connection must still work and commit.
TEST_P(SqlPainter, ACatalogueRowThatFailsIsToldAndLeavesTheConnectionWorking)
{
    ASSERT_TRUE(context);
    const HWND sheet = open_for(1008);
    ASSERT_TRUE(sheet);
    choose_tables({"customer"});
    click_column(sheet, "customer", "name");
    // A column row that the database refuses, after the table's row went in.
    if (GetParam() != Dbms::SQLite)
        GTEST_SKIP() << "the refusing trigger is written for SQLite";
    // A separate session makes the trigger, so the shared one has nothing of the test's in it
    // before the painter uses it.
    const DbiSessionPtr own = database.connect();
    ASSERT_FALSE(DBI_STEP(
        *own, "create trigger refuse_columns before insert on kvcatcol begin select raise(abort, 'refused'); end"))
        << own->errtext;
    // With each statement committed by itself there would be nothing to roll back. The painter has
    // to meet a login in which its catalogue rows wait for a commit.
    commit_by_hand(*context->connection);
    // Any answer but 0 means that the session now reports commits as made by hand, so the switch
    // above took effect.
    ASSERT_NE(dbi_ask(*context->connection, DBI_REQ_MANUAL_COMMIT), 0);
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Return to Database Painter"}));
    const HWND box = ui.find("Save View Definition");
    ASSERT_TRUE(box);
    SetFocus(GetDlgItem(box, 4304));
    ui.type("v_names");
    const std::size_t boxes = ui.boxes().size();
    ui.click(GetDlgItem(box, IDOK));
    ui.settle();
    ASSERT_GT(ui.boxes().size(), boxes) << "the database's message is shown";
    EXPECT_THAT(ui.boxes().back().text, HasSubstr("refused"));
    EXPECT_EQ(database.rows("select count(*) from v_names"), std::vector<std::string>{"2"}) << "the view stands";
    // The table's row went in before the refused one: rolled back, neither stays for the next commit.
    context->connection->sqlcode = 0;
    // False means success. An insert works here only if the refused row left no broken transaction
    // on the connection.
    EXPECT_FALSE(DBI_STEP(*context->connection, "insert into customer values (9, 'Zed')"))
        << "the shared connection goes on working";
    // Whatever was still pending on the shared connection becomes permanent here. Only after that
    // does the count of 0 below prove that the row for the table was really rolled back.
    DBI_COMMIT(*context->connection);
    EXPECT_EQ(context->connection->sqlcode, 0) << context->connection->errtext;
    EXPECT_EQ(database.rows("select count(*) from kvcattbl where kvt_tnam = 'v_names'"), std::vector<std::string>{"0"});
    EXPECT_EQ(database.rows("select name from customer where id = 9"), std::vector<std::string>{"Zed"});
}

// The caller brings its statement along. In the KVSELECT form it opens as a graph, and Undo All
// rebuilds the graph from that text whatever was clicked since.
TEST_P(SqlPainter, AGridformsDataSourceOpensInTheModeItsTextCallsForAndUndoAllGoesBackToIt)
{
    ASSERT_TRUE(context);
    PdvCreateRequest request;
    // Delimited as a raw string, because the form is full of double quotes.
    request.statement = R"(KVSELECT(TABLE(NAME="customer" ) COLUMN(NAME="customer.name")))";
    const HWND sheet = open_for(1009, &request, "PDV_CREATETOGGLE");
    PdvPainterRecord* painter = pdv_record_of(sheet);
    ASSERT_TRUE(painter) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    ASSERT_EQ(painter->statement->tables.size(), 1U) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    ASSERT_EQ(painter->statement->selection.size(), 1U);
    EXPECT_TRUE(painter->statement->selection.front()->box);
    // The statement was put in by the opening and not by the user, so there is nothing to save
    // yet.
    EXPECT_FALSE(pdv_unsaved(*painter)) << "the caller's statement is no change";
    click_column(sheet, "customer", "id");
    EXPECT_EQ(painter->statement->selection.size(), 2U);
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Options", "Undo All"}));
    ui.settle();
    // Undo All makes the columns anew, so the selection is read again through the painter instead
    // of through a pointer from before.
    ASSERT_EQ(painter->statement->selection.size(), 1U);
    EXPECT_EQ(painter->statement->selection.front()->name, "name");
    EXPECT_TRUE(painter->statement->tables.front()->window);
}

// A statement that is plain SQL and not KVSELECT opens in the editor. The words stay as typed, in
// lower case, and the line breaks alone are changed: from, where and order by each start a line
// set in by eight blanks.
TEST_P(SqlPainter, ASelectTypedByTheCallerOpensAsSqlInTheEditor)
{
    ASSERT_TRUE(context);
    PdvCreateRequest request;
    request.statement = "select id, name from customer where id > 1 order by name";
    const HWND sheet = open_for(1009, &request, "PDV_CREATETOGGLE");
    PdvPainterRecord* painter = pdv_record_of(sheet);
    ASSERT_TRUE(painter);
    ASSERT_TRUE(painter->syntax_mode);
    EXPECT_EQ(GetWindowText(painter->edit),
        "select id, name\r\n        from customer\r\n        where id > 1\r\n        order by name");
}

// Yes to the question leads to the Save dialog, as the query has no name yet. Cancelling that
// dialog has to stop the New as a whole; going on would clear a statement that was not stored
// anywhere.
TEST_P(SqlPainter, NewInAQueryPainterKeepsTheStatementWhenItsSaveIsCancelled)
{
    ASSERT_TRUE(context);
    const PlObjectRequest fresh{.name = "", .library = "", .mode = PlOpenMode::New};
    ui.start([&] { sys_open_painter_command(*context, sys_painter_query, &fresh); });
    ui.settle();
    const HWND sheet = sys_active_sheet(*context);
    choose_tables({"customer"});
    click_column(sheet, "customer", "name");
    ui.answer_box(IDYES); // save the changes: the Save dialog, which is cancelled
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "New..."}));
    const HWND save = ui.find("Save Query");
    ASSERT_TRUE(save);
    ui.click(GetDlgItem(save, IDCANCEL));
    ui.settle();
    PdvPainterRecord* painter = pdv_record_of(sheet);
    ASSERT_TRUE(painter);
    EXPECT_EQ(painter->statement->selection.size(), 1U) << "nothing was saved, so nothing is lost";
    // A new query would open with Select Tables, so its absence shows that none was started.
    EXPECT_FALSE(ui.find("Select Tables"));
}

// The status line says what the painter's own items do, though the frame's module holds other texts under
// the same numbers (the stock icon names of the current application's dialogs, say).
TEST_P(SqlPainter, TheStatusLineSaysWhatTheQueryPaintersFileItemsDo)
{
    ASSERT_TRUE(context);
    pa_module();
    const PlObjectRequest fresh{.name = "", .library = "", .mode = PlOpenMode::New};
    ui.start([&] { sys_open_painter_command(*context, sys_painter_query, &fresh); });
    ui.settle();
    choose_tables({"customer"});
    // Looking up an item that the menu does not have gives an empty text, so a missing or renamed
    // item fails its comparison and is not passed over.
    std::map<std::string, std::string> hints;
    for (const auto& [item, hint] :
        test::menu_hints(ui, context->frame, "File", [&] { return sys_status_text(*context); }))
        hints[item] = hint;
    EXPECT_EQ(hints["New..."], "Start a new query");
    EXPECT_EQ(hints["Open..."], "Open a saved query");
    EXPECT_EQ(hints["Save As..."], "Save the query under another name");
    EXPECT_EQ(hints["Printer Setup..."], "Choose the printer and set it up") << "the frame's own item";
    EXPECT_EQ(hints["Close"], "Close painter") << "the frame's own item";
}

// Every item of the query's Objects and Options menus says on the status line what it does.
TEST_P(SqlPainter, TheStatusLineSaysWhatEachQueryObjectsAndOptionsItemDoes)
{
    ASSERT_TRUE(context);
    const PlObjectRequest fresh{.name = "", .library = "", .mode = PlOpenMode::New};
    ui.start([&] { sys_open_painter_command(*context, sys_painter_query, &fresh); });
    ui.settle();
    choose_tables({"customer"});
    for (const std::string_view menu : {"Objects", "Options"}) {
        const auto hints = test::menu_hints(ui, context->frame, menu, [&] { return sys_status_text(*context); });
        // An empty list would make the loop below succeed without having checked anything.
        EXPECT_FALSE(hints.empty()) << menu;
        for (const auto& [item, hint] : hints) {
            // Ready is what the line shows when there is nothing to say, so it counts as no hint,
            // as an empty text does.
            EXPECT_NE(hint, "Ready") << menu << " > " << item;
            EXPECT_NE(hint, "") << menu << " > " << item;
        }
    }
}

// Every item of the painter's own menus says on the status line what it does, greyed or not, as the user moves down
// them: a select's menus in graphics, then in syntax.
TEST_P(SqlPainter, EveryItemOfTheGraphicAndSyntaxMenusSaysWhatItDoes)
{
    ASSERT_TRUE(context);
    const HWND sheet = open_for(1009);
    ASSERT_TRUE(sheet);
    choose_tables({"customer"});
    click_column(sheet, "customer", "name");
    // Goes through the popups of the bar and collects the items that leave the status line without
    // a hint, as "menu > item". The bar is read at each call, since graphics and syntax have
    // different menus. Both can then be checked in one comparison that names each silent item.
    const auto silent_items = [&] {
        std::vector<std::string> silent;
        const HMENU bar = GetMenu(context->frame);
        std::vector<std::string> menus;
        // The captions are collected first, before any menu is opened, and freed of their prefix
        // signs, because menu_hints finds a popup by its plain caption.
        for (int position = 0; position < GetMenuItemCount(bar); ++position)
            menus.push_back(without_prefix(GetMenuString(bar, position, MF_BYPOSITION)));
        for (const std::string& menu : menus) {
            // These two are skipped, as they are not the painter's own.
            if (menu == "Window" || menu == "Help")
                continue;
            for (const auto& [item, hint] :
                test::menu_hints(ui, context->frame, menu, [&] { return sys_status_text(*context); }))
                if (hint.empty() || hint == "Ready")
                    silent.push_back(menu + " > " + item);
        }
        return silent;
    };
    EXPECT_THAT(silent_items(), IsEmpty()) << "in graphics";
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Options", "Convert To Syntax"}));
    ui.settle();
    ASSERT_TRUE(pdv_record_of(sheet)->syntax_mode) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    EXPECT_THAT(silent_items(), IsEmpty()) << "in syntax";
}

// A computed column may refer to any table, so it leaves the statement when a table is removed,
// even one that its expression does not name. It has to leave the sort as well: a position in
// ORDER BY for a column that is no longer selected would make the SQL invalid.
TEST_P(SqlPainter, RemovingATableTakesTheComputedColumnsOutOfTheSortToo)
{
    ASSERT_TRUE(context);
    const HWND sheet = open_for(1009);
    choose_tables({"customer", "orders"});
    click_column(sheet, "orders", "total");
    PdvPainterRecord* painter = pdv_record_of(sheet);
    // The column is put into the statement directly and not through the dialogs. It has to be in
    // the selection and in the sort, which both hold pointers to it.
    PdvColumn& doubled = painter->statement->add_computed("orders.total * 2");
    painter->statement->selection.push_back(&doubled);
    painter->statement->order_by = {&doubled};
    // customer is closed, not orders, so the plain column orders.total is left and the rest still
    // makes a statement that runs.
    SendMessage(table(sheet, "customer")->window, WM_SYSCOMMAND, SC_CLOSE);
    ui.settle();
    EXPECT_TRUE(painter->statement->order_by.empty()) << "no sort position past the select list";
    EXPECT_EQ(painter->statement->selection.size(), 1U);
    const std::string sql = pdv_generate_sql(*painter);
    // The totals of the three orders, now from orders alone: the join went with customer.
    EXPECT_THAT(database.rows(sql), testing::UnorderedElementsAre("5", "7", "1"));
}

TEST(CondenseSyntax, BlanksAndLineEndsOutsideQuotes)
{
    // One text with its expected result. drop_line_breaks says whether a line end becomes a blank
    // or stays a line end.
    struct Case {
        std::string_view text;
        bool drop_line_breaks;
        std::string_view condensed;
    };
    // Runs of blanks and tabs outside quotes shrink to one, and those at the start vanish. With
    // line ends kept, one blank stays before the break and none after it; with them dropped, break
    // and blanks together become one blank. Inside either kind of quote nothing changes. In the
    // last case ~" does not end the quoted text, so the two blanks after it stay, while the three
    // before the closing parenthesis shrink to one.
    const Case cases[] = {
        {"select a\r\nfrom t", true, "select a from t"},
        {"select a  \r\n   from t", true, "select a from t"},
        {"select a  \r\n   from t", false, "select a \r\nfrom t"},
        {"select 'a   b'  from \"my   table\"", true, "select 'a   b' from \"my   table\""},
        {"x = 'it''s  so'", true, "x = 'it''s  so'"},
        {"  a\t\tb", false, "a b"},
        {"KVSELECT(COMPUTE(NAME=\"'a ~\"  b'\")   )", true, "KVSELECT(COMPUTE(NAME=\"'a ~\"  b'\") )"},
    };
    for (const Case& c : cases) {
        // The function works on the string in place, so each case needs a copy of its own.
        std::string text(c.text);
        PDV_UTILITYCONDENSESYNTAX(text, c.drop_line_breaks);
        EXPECT_EQ(text, c.condensed) << c.text;
    }
}

// The menu that the frame shows for a painter, as its opening edits it, in every mode and after every switch
// between graphics and syntax: the items that the mode or the caller has no use for are not there, the Return
// item names whom it returns to, and no popup is left with a separator at an end or beside another.
struct MenuCase {
    // Shown with any failure through SCOPED_TRACE, so it should tell the case apart from the
    // others in the table.
    std::string_view name;
    // The statement that is painted, as the number given when the painter is opened.
    int mode;
    // Who asks, for callers that the menu is edited for in a special way; 0 where it makes no
    // difference.
    int caller_kind;
    // PDV_CREATE opens a sheet beside the caller, PDV_CREATETOGGLE one that stands in the caller's
    // place. The two leave different items in the menu.
    std::string_view entry;
    std::string_view statement;                    // the caller's, for a Gridform's data source
    // Each inner list is the path to one item, and they are chosen in turn. Empty where the menu
    // is checked as the opening left it.
    std::vector<std::vector<std::string>> choices; // menu items chosen after the opening
    // Commands that must be in no popup of the bar. A greyed item is still there and would fail
    // the check.
    std::vector<int> absent;
    // Commands that must be there, whether enabled or not. They also keep a case from passing on a
    // menu that has lost too much.
    std::vector<int> present;
};

// The items for aliases, variables, values and cursors are of use to statements in scripts. A
// select for a Gridform does without them, and so does a member of its union.
const std::vector<int> not_for_a_gridform{pdv_cmd_aliases, pdv_cmd_into, pdv_cmd_values, pdv_cmd_cursors};

// Joins two lists into a new one. The first comes by value, so the shared lists that are passed in
// stay as they are.
std::vector<int> with(std::vector<int> items, const std::vector<int>& more)
{
    items.insert(items.end(), more.begin(), more.end());
    return items;
}

// These lists have to stand above menu_cases. Objects at namespace level in one source file are
// initialized in the order of their definition, and the table copies them while it is being built;
// used earlier they would still be empty.
const std::vector<std::string> to_syntax{"Options", "Convert To Syntax"};
const std::vector<std::string> to_graphics{"Options", "Convert To Graphics"};
const std::vector<int> in_callers_place_absent =
    with({pdv_cmd_delete_query, pdv_cmd_change_database, pdv_cmd_change_login, pdv_cmd_change_type, pdv_cmd_parameters,
             pdv_cmd_procedures, pdv_cmd_return},
        not_for_a_gridform);

// Each row gives mode, caller and entry, then the choices, then what must be absent and what
// present. The rows at the end repeat a case after one or two switches, because each switch puts
// up a menu that has to be edited again, and for Preview the result differs from the opening.
const MenuCase menu_cases[] = {
    {"declare cursor", 1000, 0, "PDV_CREATE", "", {},
        {pdv_cmd_delete_query, pdv_cmd_undo_all, pdv_cmd_parameters, pdv_cmd_procedures, pdv_cmd_return},
        {pdv_cmd_return_script, pdv_cmd_cursors, pdv_cmd_into, pdv_cmd_values, pdv_cmd_aliases}},
    {"fetch", 1001, 0, "PDV_CREATE", "", {}, {pdv_cmd_delete_query, pdv_cmd_undo_all, pdv_cmd_procedures},
        {pdv_cmd_return_script, pdv_cmd_cursors}},
    {"update", 1006, 0, "PDV_CREATE", "", {}, {pdv_cmd_delete_query, pdv_cmd_undo_all, pdv_cmd_parameters},
        {pdv_cmd_return_script, pdv_cmd_values}},
    {"delete for administration", 1007, 1016, "PDV_CREATE", "", {}, {pdv_cmd_delete_query, pdv_cmd_return_script},
        {pdv_cmd_return_administration}},
    {"view", 1008, 0, "PDV_CREATE", "", {}, {pdv_cmd_delete_query, pdv_cmd_undo_all, pdv_cmd_procedures},
        {pdv_cmd_return_database, pdv_cmd_check_option}},
    {"select for administration", 1009, 1016, "PDV_CREATE", "", {}, {pdv_cmd_delete_query, pdv_cmd_undo_all},
        {pdv_cmd_return_administration, pdv_cmd_aliases, pdv_cmd_cursors}},
    {"declare procedure", 1020, 0, "PDV_CREATE", "", {}, {pdv_cmd_delete_query, pdv_cmd_return},
        {pdv_cmd_procedures, pdv_cmd_parameters}},
    {"fetch from procedure", 1021, 0, "PDV_CREATE", "", {},
        {pdv_cmd_delete_query, pdv_cmd_parameters, pdv_cmd_procedures}, {pdv_cmd_return_script}},
    {"query", 1029, 0, "PDV_CREATE", "", {}, {pdv_cmd_delete_query, pdv_cmd_return}, {pdv_cmd_save, pdv_cmd_preview}},
    // A Gridform's new data source, in a sheet of its own.
    {"select of its own", 1009, 0, "PDV_CREATE", "", {},
        with({pdv_cmd_delete_query, pdv_cmd_undo_all, pdv_cmd_procedures}, not_for_a_gridform),
        {pdv_cmd_design, pdv_cmd_preview, pdv_cmd_change_database}},
    {"select of its own, as SQL", 1009, 0, "PDV_CREATE", "", {to_syntax}, {pdv_cmd_delete_query, pdv_cmd_undo_all},
        {pdv_cmd_design, pdv_cmd_convert}},
    {"select of its own, back in graphics", 1009, 0, "PDV_CREATE", "", {to_syntax, to_graphics},
        with({pdv_cmd_delete_query, pdv_cmd_undo_all, pdv_cmd_preview, pdv_cmd_procedures}, not_for_a_gridform),
        {pdv_cmd_design, pdv_cmd_change_database}},
    // A Gridform's data source, in the Gridform's place.
    {"select in its caller's place", 1009, 0, "PDV_CREATETOGGLE", "", {},
        with(in_callers_place_absent, {pdv_cmd_preview}), {pdv_cmd_design, pdv_cmd_undo_all}},
    {"report's select in its caller's place", 1009, 1027, "PDV_CREATETOGGLE", "", {}, in_callers_place_absent,
        {pdv_cmd_design, pdv_cmd_undo_all, pdv_cmd_preview}},
    {"typed select", 1009, 0, "PDV_CREATETOGGLE", "select id from customer", {}, {pdv_cmd_delete_query},
        {pdv_cmd_design, pdv_cmd_undo_all, pdv_cmd_convert}},
    {"select in its caller's place, as SQL", 1009, 0, "PDV_CREATETOGGLE", "", {to_syntax}, {pdv_cmd_delete_query},
        {pdv_cmd_design, pdv_cmd_undo_all}},
    {"select in its caller's place, back in graphics", 1009, 0, "PDV_CREATETOGGLE", "", {to_syntax, to_graphics},
        with(in_callers_place_absent, {pdv_cmd_preview}), {pdv_cmd_design, pdv_cmd_undo_all}},
    {"typed select in graphics", 1009, 0, "PDV_CREATETOGGLE", "select id from customer", {to_graphics},
        with(in_callers_place_absent, {pdv_cmd_preview}), {pdv_cmd_design, pdv_cmd_undo_all}},
    // Back from the SQL, no Preview, whichever Gridform asked.
    {"report's select back in graphics", 1009, 1027, "PDV_CREATETOGGLE", "", {to_syntax, to_graphics},
        with(in_callers_place_absent, {pdv_cmd_preview}), {pdv_cmd_design, pdv_cmd_undo_all}},
};

// Each popup of the bar: a separator at either end, or beside another.
std::vector<std::string> stray_separators(HMENU bar)
{
    // Answers each wrong separator with its popup's caption and its place. With the items 0, 5, 0,
    // 0, 7, where 0 is a separator, it reports place 0, which is at an end, and place 3, which
    // follows another; place 2 stands between an item and a separator and is reported through
    // place 3 alone.
    std::vector<std::string> found;
    for (int popup = 0; popup < GetMenuItemCount(bar); ++popup) {
        // An item of the bar without a popup gives no menu and counts as having no items.
        const HMENU menu = GetSubMenu(bar, popup);
        const int count = menu ? GetMenuItemCount(menu) : 0;
        // GetMenuItemID answers 0 for a separator and -1 for an item that opens a further popup,
        // so submenus are not taken for separators. The check of the place comes first and keeps
        // item - 1 from falling below 0.
        for (int item = 0; item < count; ++item)
            if (GetMenuItemID(menu, item) == 0
                && (item == 0 || item == count - 1 || GetMenuItemID(menu, item - 1) == 0))
                found.push_back(GetMenuString(bar, popup, MF_BYPOSITION) + " " + std::to_string(item));
    }
    return found;
}

// Opens a painter for each row of menu_cases, makes its choices and compares the bar. One test
// does them all, so every round has to close its painter and its caller before the next begins.
TEST_P(SqlPainter, EachOpeningAndEachSwitchShowsTheMenuAsTheModeEditsIt)
{
    ASSERT_TRUE(context);
    for (const MenuCase& menu_case : menu_cases) {
        SCOPED_TRACE(menu_case.name);
        PdvCreateRequest request;
        request.caller_kind = menu_case.caller_kind;
        request.statement = menu_case.statement;
        // The request of the query mode. open_for takes a pointer without a type, so the structure
        // handed over has to be the one that the mode reads: this one for 1029, PdvCreateRequest
        // for the others.
        const PlObjectRequest query{.name = "", .library = "", .mode = PlOpenMode::New};
        const HWND sheet = open_for(
            menu_case.mode, menu_case.mode == 1029 ? static_cast<const void*>(&query) : &request, menu_case.entry);
        ASSERT_TRUE(pdv_record_of(sheet));
        // Escapes from whatever dialogs an opening or a switch has put up, until the frame is
        // active again. Five tries are the limit, so a window that ignores Escape fails the checks
        // below instead of hanging the test.
        const auto dismiss = [&] {
            for (int left = 5; GetActiveWindow() != context->frame && left > 0; --left)
                ui.press(VK_ESCAPE);
        };
        dismiss();
        for (const std::vector<std::string>& choice : menu_case.choices) {
            ASSERT_TRUE(ui.choose_menu(context->frame, choice)) << choice.back();
            ui.settle();
            dismiss();
        }
        // The menu on the frame belongs to the active sheet, so the comparison means something
        // only while the painter is that sheet.
        ASSERT_EQ(sys_active_sheet(*context), sheet);
        const HMENU bar = GetMenu(context->frame);
        // The search by command goes through the popups below the bar too, so it does not matter
        // which menu an item would be in.
        for (const int absent : menu_case.absent)
            EXPECT_EQ(GetMenuState(bar, absent, MF_BYCOMMAND), -1) << GetMenuString(bar, absent, MF_BYCOMMAND);
        for (const int present : menu_case.present)
            EXPECT_NE(GetMenuState(bar, present, MF_BYCOMMAND), -1) << present;
        EXPECT_THAT(stray_separators(bar), IsEmpty());
        // Closing may ask about changes, and No lets the painter go without saving.
        ui.answer_box(IDNO);
        ui.close(sheet);
        ui.settle();
        dismiss();
        ASSERT_FALSE(IsWindow(sheet));
        ui.close(caller);
        ui.settle();
    }
}

// A union member is painted in a sheet of its own, which the opener holds as child_sheet until the
// member returns. The member's statement then becomes part of the opener's, and the generated SQL
// has both.
TEST_P(SqlPainter, AUnionMemberIsPaintedInASubPainterAndJoinsTheStatement)
{
    ASSERT_TRUE(context);
    const HWND sheet = open_for(1009);
    choose_tables({"customer"});
    click_column(sheet, "customer", "name");
    PdvPainterRecord* painter = pdv_record_of(sheet);
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Objects", "Create Union..."}));
    ui.settle();
    const HWND member = painter->child_sheet;
    ASSERT_TRUE(pdv_record_of(member)) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    EXPECT_EQ(pdv_record_of(member)->mode, PdvCallerMode::UnionMember);
    EXPECT_EQ(GetWindowText(member), "Union 1");
    choose_tables({"customer"});
    // The member's copy of a table of the main statement is lettered apart from it, as are its copies.
    ASSERT_EQ(pdv_record_of(member)->statement->tables.size(), 1U);
    // With both statements on customer, the letters run on across them: a for the opener's copy, b
    // for the member's. The click below uses the new name.
    EXPECT_EQ(pdv_record_of(member)->statement->tables.front()->name, "customer_b");
    EXPECT_EQ(painter->statement->tables.front()->name, "customer_a");
    click_column(member, "customer_b", "name");
    for (const int absent : with({pdv_cmd_delete_query, pdv_cmd_undo_all}, not_for_a_gridform))
        EXPECT_EQ(GetMenuState(GetMenu(context->frame), absent, MF_BYCOMMAND), -1) << absent;
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Return to Select Painter"}));
    ui.settle();
    EXPECT_FALSE(IsWindow(member));
    // The opener shows its own menu again, as its opening edited it.
    EXPECT_EQ(GetMenuState(GetMenu(context->frame), pdv_cmd_delete_query, MF_BYCOMMAND), -1);
    EXPECT_NE(GetMenuState(GetMenu(context->frame), pdv_cmd_design, MF_BYCOMMAND), -1);
    ASSERT_TRUE(painter->statement->has_unions());
    EXPECT_EQ(painter->statement->unions->size(), 1U);
    // Cleared on return, so the opener does not keep the handle of a closed window.
    EXPECT_FALSE(painter->child_sheet);
    const std::string sql = pdv_generate_sql(*painter);
    EXPECT_THAT(sql, HasSubstr("UNION"));
    // Both halves find the same two names, and UNION without ALL drops the repeats, so two rows
    // are left of four.
    EXPECT_THAT(database.rows(sql), testing::UnorderedElementsAre("Ann", "Bob"));
}

// A changed query is not closed by a button: the query painter's toolbar offers Preview where the others return.
TEST_P(SqlPainter, TheQueryPaintersToolbarEndsWithPreviewAndHasNoReturn)
{
    ASSERT_TRUE(context);
    const PlObjectRequest fresh{.name = "", .library = "", .mode = PlOpenMode::New};
    ui.start([&] { sys_open_painter_command(*context, sys_painter_query, &fresh); });
    ui.settle();
    const HWND sheet = sys_active_sheet(*context);
    ASSERT_TRUE(pdv_record_of(sheet));
    choose_tables({"orders"});
    click_column(sheet, "orders", "total");
    // The last button is 1746, the preview. In the other statements the return stands at that
    // place.
    EXPECT_EQ(bar_commands(), (std::vector<int>{2122, 2124, 2126, 2128, 2130, 2132, 2134, 2136, 1746}));
    ui.answer_box(IDNO);
    ui.close(sheet);
    ui.settle();
}

// Asks each painter for its toolbar by message and compares it with the bar on the frame. The list
// of tools ends with the place of the return command, and a second question tells which command
// goes there.
TEST_P(SqlPainter, TheBarOffersEachStatementsToolsAndItsReturn)
{
    ASSERT_TRUE(context);
    struct Case {
        int mode;
        std::vector<int> tools;
        int return_command;
    };
    // The closing 1 in each list is the place for the return, and the number after the list is the
    // command that takes it. Mode 1007 answers 2122, 2130, 1 and shows 2122, 2130, 2146.
    const Case cases[] = {
        {1004, {2122, 2124, 2126, 2140, 2128, 2130, 2132, 2134, 2136, 1}, 2146},
        {1007, {2122, 2130, 1}, 2146},
        {1008, {2122, 2124, 2126, 2128, 2130, 2132, 2134, 1}, 2174},
        {1009, {2122, 2124, 2126, 2128, 2130, 2132, 2134, 2136, 1}, 2138},
    };
    for (const Case& c : cases) {
        // Laid down for the ui.close at the end of the round, in case it asks about the statement.
        ui.answer_box(IDNO);
        const HWND sheet = open_for(c.mode);
        ASSERT_TRUE(sheet) << c.mode;
        if (const HWND select = ui.find("Select Tables"))
            ui.click(GetDlgItem(select, IDCANCEL));
        ui.settle();
        SysToolbarQuery query;
        // The message answers how many commands it wrote. Entries of query.commands past that
        // number are not part of the answer, so the comparison stops there.
        const auto count = static_cast<std::size_t>(SendMessage(sheet, sysm_toolbar_commands, 0, to_lparam(&query)));
        EXPECT_EQ(std::vector<int>(query.commands.begin(), query.commands.begin() + count), c.tools) << c.mode;
        ASSERT_EQ(SendMessage(sheet, sysm_toolbar_commands, 2, to_lparam(&query)), 1);
        EXPECT_EQ(query.commands[0], c.return_command) << c.mode;
        // The part asked for with 1 is empty for these statements.
        EXPECT_EQ(SendMessage(sheet, sysm_toolbar_commands, 1, to_lparam(&query)), 0);
        std::vector<int> shown = c.tools;
        // Puts the return command at the reserved last place, which gives the bar as the frame
        // should show it.
        shown.back() = c.return_command;
        EXPECT_EQ(bar_commands(), shown) << c.mode << ": the frame's painter toolbar is the statement's own";
        ui.close(sheet);
        ui.settle();
        // Each open_for makes a new caller, so the old one is closed here and not left behind
        // under the next.
        ui.close(caller);
        ui.settle();
    }
}

// The comment window lives from the press of the right button to its release. While it is up,
// picked_table and comment_column tell what it stands for, and both the window and the pick are
// cleared afterwards.
TEST_P(SqlPainter, TheRightButtonShowsATablesCommentWhileItIsHeld)
{
    ASSERT_TRUE(context);
    const HWND sheet = open_for(1009);
    choose_tables({"customer"});
    PdvTable& customer = *table(sheet, "customer");
    PdvPainterRecord* painter = pdv_record_of(sheet);
    // Five pixels from the top is on the table's title and above its first column row, which makes
    // the press stand for the table as a whole.
    ui.move_mouse(customer.window, {20, 5});
    ui.mouse_down(Button::right);
    ui.settle();
    ASSERT_TRUE(painter->comment_window);
    EXPECT_TRUE(IsWindowVisible(painter->comment_window));
    ui.screenshot("sql_table_comment", context->frame);
    EXPECT_EQ(painter->picked_table, &customer);
    EXPECT_FALSE(painter->comment_column) << "the title stands for the table";
    ui.mouse_up(Button::right);
    ui.settle();
    EXPECT_FALSE(painter->comment_window);
    EXPECT_FALSE(painter->picked_table);
}

// Comments are stored under the real name of a table, so for the copy called customer_b they have
// to be looked up as customer. They are added after the table was placed, so they must also be
// read when the button is pressed.
TEST_P(SqlPainter, ATableUnderAnAliasShowsTheCommentsOfItsOwnName)
{
    ASSERT_TRUE(context);
    const HWND sheet = open_for(1009);
    choose_tables({"customer"});
    PostMessage(sheet, WM_COMMAND, pdv_cmd_tables);
    ui.settle();
    choose_tables({"customer"});
    // Placing the table a second time gave both copies aliases, and this takes the later one.
    PdvTable& second = *table(sheet, "customer_b");
    // The owner is taken from the placed table and used in both rows, since the catalogue knows a
    // table by its name and owner together.
    database.run(fmt::format("insert into kvcattbl (kvt_tnam, kvt_ownr, kvt_cmnt) values ('customer', '{0}', "
                             "'Who buys');"
                             "insert into kvcatcol (kvc_tnam, kvc_ownr, kvc_cnam, kvc_cmnt) values ('customer', "
                             "'{0}', 'name', 'As on the invoice')",
        second.owner));
    PdvPainterRecord* painter = pdv_record_of(sheet);
    // Presses the right button at the given point of the second copy and answers the comment. The
    // text is copied before the release, because the pick is cleared when the button goes up. A
    // picked column goes before the table, as the table is picked in both cases.
    const auto comment_at = [&](POINT at) {
        ui.move_mouse(second.window, at);
        ui.mouse_down(Button::right);
        ui.settle();
        EXPECT_TRUE(painter->comment_window);
        const std::string text = painter->comment_column ? painter->comment_column->comment
            : painter->picked_table                      ? painter->picked_table->comment
                                                         : "";
        ui.mouse_up(Button::right);
        ui.settle();
        return text;
    };
    EXPECT_EQ(comment_at({20, 5}), "Who buys");
    const PdvColumn* name = second.find_column("name");
    ASSERT_TRUE(name);
    EXPECT_EQ(comment_at({20, name->row_y + 3}), "As on the invoice");
}

TEST_P(SqlPainter, TheSelectionListIsDrawnAgainWhenTheSheetIs)
{
    ASSERT_TRUE(context);
    const HWND sheet = open_for(1009);
    choose_tables({"customer"});
    click_column(sheet, "customer", "name");
    PdvPainterRecord* painter = pdv_record_of(sheet);
    const PdvColumn& name = *painter->statement->selection.front();
    ASSERT_TRUE(name.box);
    // The scroll bar's left arrow, and the box's frame.
    const auto drawn = [&] {
        return std::pair{ui.pixel(painter->strip_scroll, {3, 3}), ui.pixel(painter->strip, {name.box_left, 1})};
    };
    const auto before = drawn();
    // White at either place would mean that nothing is drawn there, and the comparison below would
    // then hold for an empty list too.
    EXPECT_NE(before.first, RGB(255, 255, 255));
    EXPECT_NE(before.second, RGB(255, 255, 255));
    // As when a window that covered the sheet goes away.
    InvalidateRect(sheet, nullptr, true);
    ui.settle();
    EXPECT_EQ(drawn(), before);
}

// A tool chosen from the Objects menu is drawn down on the bar, as one chosen there is, and the other goes up.
TEST_P(SqlPainter, AToolChosenFromTheMenuIsDrawnDownOnTheBar)
{
    ASSERT_TRUE(context);
    const HWND sheet = open_for(1009);
    choose_tables({"customer", "orders"});
    // Answers 1 for a button that is drawn down and 0 for one that is up, asked of the bar itself
    // and not of the painter's tool.
    const auto down = [&](int command) { return SYS_GET_TOOLBAR_BUTTON_STATE(*context, sheet, command); };
    ASSERT_EQ(down(pdv_cmd_columns), 1) << "the first tool once there are tables";
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Objects", "Joins"}));
    EXPECT_EQ(down(pdv_cmd_joins), 1);
    EXPECT_EQ(down(pdv_cmd_columns), 0);
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Objects", "Display Columns"}));
    EXPECT_EQ(down(pdv_cmd_columns), 1);
    EXPECT_EQ(down(pdv_cmd_joins), 0);
}

TEST_P(SqlPainter, EachToolShowsItsOwnCursorOverTheCanvasAndTheTables)
{
    ASSERT_TRUE(context);
    const HWND sheet = open_for(1009);
    choose_tables({"customer", "orders"});
    PdvTable& customer = *table(sheet, "customer");
    PdvPainterRecord* painter = pdv_record_of(sheet);
    // Sends the message that Windows sends when the mouse moves over a client area, with the hit
    // code in the low word and the mouse message in the high one, then reads the cursor that this
    // left. No real mouse movement is needed.
    const auto cursor_over = [&](HWND window) {
        SendMessage(window, WM_SETCURSOR, window.value, MAKELONG(HTCLIENT, WM_MOUSEMOVE));
        return GetCursor();
    };
    const HCURSOR join = LoadCursor(pdv_module(), pdv_cursor_join);
    const HCURSOR column = LoadCursor(pdv_module(), pdv_cursor_column);
    // A cursor without an image would still be a handle to compare, so the images are checked
    // before the comparisons are relied on.
    ASSERT_TRUE(icon_image(join));
    ASSERT_TRUE(icon_image(column));
    EXPECT_NE(join, column);

    // Sent and not posted: choosing a tool opens no dialog, and the new cursor can be asked for
    // right after the call.
    SendMessage(sheet, WM_COMMAND, pdv_cmd_joins);
    EXPECT_EQ(cursor_over(sheet), join);
    EXPECT_EQ(cursor_over(customer.window), join);
    ASSERT_FALSE(painter->statement->joins.empty());
    EXPECT_EQ(cursor_over(painter->statement->joins.front()->label), join);
    SendMessage(sheet, WM_COMMAND, pdv_cmd_columns);
    EXPECT_EQ(cursor_over(sheet), column);
    EXPECT_EQ(cursor_over(customer.window), column);
    // The strip does not follow the tool: its cursor comes from its window class.
    EXPECT_EQ(GetClassWord(painter->strip, GCW_HCURSOR), LoadCursor(pdv_module(), pdv_cursor_strip).value);
}

// Parentheses around a whole typed comparison, as Convert To Syntax writes them, are no part of its criterion's
// expressions, so that the Where Criteria dialog takes the rows as they stand; those inside an expression stay.
TEST_P(SqlPainter, ParenthesesAroundATypedComparisonAreNoPartOfItsCriterion)
{
    ASSERT_TRUE(context);
    database.run("insert into customer values (3, 'Cy')");
    const HWND sheet = open_for(1009);
    ASSERT_TRUE(sheet);
    choose_tables({"customer"});
    click_column(sheet, "customer", "name");
    PdvPainterRecord* painter = pdv_record_of(sheet);
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Options", "Convert To Syntax"}));
    ui.settle();
    SetFocus(painter->edit);
    ui.press('A', with_control);
    // Four criteria with parentheses in different places: round a whole comparison, round one side
    // in it, inside an expression, and round a range. The outer pair alone is dropped.
    ui.type("SELECT customer.name FROM customer WHERE ( customer.id > 1 ) AND ( ( customer.name ) <> 'Cy' ) "
            "AND ( customer.id + 1 ) * 2 > 2 AND ( customer.id BETWEEN 1 AND 3 )");
    ui.settle();
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Options", "Convert To Graphics"}));
    ui.settle();
    ASSERT_FALSE(painter->syntax_mode) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    // Each row is put on one line as first expression, operator and second expression, so that a
    // failure shows the whole clause at once.
    std::vector<std::string> rows;
    for (const auto& criterion : painter->statement->where)
        rows.push_back(criterion->exp1 + "|" + criterion->op + "|" + criterion->exp2);
    EXPECT_THAT(rows,
        testing::ElementsAre("customer.id|>|1", "( customer.name )|<>|'Cy'", "( customer.id + 1 ) * 2|>|2",
            "customer.id|between|1 AND 3"));

    const std::size_t boxes = ui.boxes().size();
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Objects", "Where Criteria..."}));
    const HWND dialog = ui.find("Where Criteria");
    ASSERT_TRUE(dialog);
    ui.screenshot("sql_where_parenthesised", context->frame);
    // OK with nothing changed makes the dialog check the rows that the conversion wrote. An
    // unbalanced parenthesis in one of them would bring up a box and keep the dialog open.
    ui.click(GetDlgItem(dialog, IDOK));
    ui.settle();
    EXPECT_FALSE(IsWindow(dialog)) << (ui.boxes().size() > boxes ? ui.boxes().back().text : "");
    EXPECT_EQ(ui.boxes().size(), boxes) << "the dialog takes its own rows";
    // Customers 2 and 3 pass id > 1, and the name rules out 3. Customer 2 passes the others: (2 +
    // 1) * 2 is 6, which is more than 2, and 2 lies between 1 and 3.
    EXPECT_THAT(database.rows(pdv_generate_sql(*painter)), testing::ElementsAre("Bob"));
}

// A typed group of comparisons, ( a OR b ), becomes rows whose first opens the group and whose last closes it: the
// Where Criteria dialog takes them as they stand, as it takes a group typed over its rows, and refuses only a
// clause whose parentheses do not pair up.
TEST_P(SqlPainter, AGroupOfComparisonsOverSeveralCriteriaRowsIsTaken)
{
    ASSERT_TRUE(context);
    database.run("insert into customer values (3, 'Cy')");
    const HWND sheet = open_for(1009);
    ASSERT_TRUE(sheet);
    choose_tables({"customer"});
    click_column(sheet, "customer", "name");
    PdvPainterRecord* painter = pdv_record_of(sheet);
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Options", "Convert To Syntax"}));
    ui.settle();
    SetFocus(painter->edit);
    ui.press('A', with_control);
    ui.type(
        "SELECT customer.name FROM customer WHERE ( customer.id = 1 OR customer.id = 3 ) AND customer.name <> 'Cy'");
    ui.settle();
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Options", "Convert To Graphics"}));
    ui.settle();
    ASSERT_FALSE(painter->syntax_mode) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    // One row for each comparison. The parentheses have no row of their own: they stay in the
    // first expression of row 0 and in the second expression of row 1.
    ASSERT_EQ(painter->statement->where.size(), 3U);

    const std::size_t boxes = ui.boxes().size();
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Objects", "Where Criteria..."}));
    HWND dialog = ui.find("Where Criteria");
    ASSERT_TRUE(dialog);
    ui.click(GetDlgItem(dialog, IDOK));
    ui.settle();
    EXPECT_FALSE(IsWindow(dialog)) << (ui.boxes().size() > boxes ? ui.boxes().back().text : "");
    EXPECT_EQ(ui.boxes().size(), boxes) << "the dialog takes its own rows";
    // The group lets customers 1 and 3 through, and the last criterion takes 3 out. Without the
    // group, AND would bind closer than OR; the rows would be the same here, but the statement
    // would have another meaning.
    EXPECT_THAT(database.rows(pdv_generate_sql(*painter)), testing::ElementsAre("Ann"));

    // The group's closing parenthesis taken away leaves it open: refused, and the rows stay as they were.
    painter->statement->where[1]->exp2 = "3";
    // The dialog is opened anew so that it reads the changed row. The group opened in row 0 now
    // has no end in any row.
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Objects", "Where Criteria..."}));
    dialog = ui.find("Where Criteria");
    ASSERT_TRUE(dialog);
    ui.click(GetDlgItem(dialog, IDOK));
    ui.settle();
    ASSERT_GT(ui.boxes().size(), boxes);
    EXPECT_THAT(ui.boxes().back().text, HasSubstr("\"(\" is not closed"));
    // A refusal leaves the dialog open for a correction, so it has to be cancelled here by hand.
    EXPECT_TRUE(IsWindow(dialog));
    ui.click(GetDlgItem(dialog, IDCANCEL));
    ui.settle();
}

// A subquery on the right side of a criterion is painted in a child painter. The criteria dialog
// closes while that one works and opens again when it returns, with the select in the row it was
// asked for.
TEST_P(SqlPainter, ANestedSelectIsPaintedFromTheCriteriaDialogAndComesBackToItsRow)
{
    ASSERT_TRUE(context);
    database.run("insert into customer values (3, 'Cy'); create table lines (order_nr integer, qty integer)");
    const HWND sheet = open_for(1009);
    choose_tables({"customer"});
    click_column(sheet, "customer", "name");
    PdvPainterRecord* painter = pdv_record_of(sheet);
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Objects", "Where Criteria..."}));
    HWND dialog = ui.find("Where Criteria");
    ASSERT_TRUE(dialog);
    SetFocus(GetDlgItem(dialog, 4217));
    ui.type("customer.id");
    const HWND op = GetDlgItem(dialog, 4218);
    // Searching from -1 covers the whole list, and the exact match keeps other operators that
    // begin with the same letters out. A result below 0 means that there is no such operator.
    const LRESULT in = SendMessage(op, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), to_lparam("in"));
    ASSERT_GE(in, 0);
    SendMessage(op, CB_SETCURSEL, static_cast<WPARAM>(in));
    // The focus marks the field that the nested select is for, so it has to be on the right-hand
    // expression before the button is clicked.
    SetFocus(GetDlgItem(dialog, 4219));
    ui.click(GetDlgItem(dialog, 4236));
    ui.settle();
    const HWND nested = painter->child_sheet;
    ASSERT_TRUE(pdv_record_of(nested)) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    EXPECT_EQ(pdv_record_of(nested)->mode, PdvCallerMode::NestedSelect);
    choose_tables({"orders"});
    click_column(nested, "orders", "customer_id");
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Return to Select Painter"}));
    ui.settle();
    EXPECT_FALSE(IsWindow(nested));
    // Looked up again, since the first dialog is gone and its handle with it.
    dialog = ui.find("Where Criteria");
    ASSERT_TRUE(dialog) << "the dialog opens again on its rows";
    ui.click(GetDlgItem(dialog, IDOK));
    ui.settle();
    ASSERT_EQ(painter->statement->where.size(), 1U) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    EXPECT_TRUE(painter->statement->where.front()->nested);
    const std::string sql = pdv_generate_sql(*painter);
    // The nested select gives the customers that have orders, which are 1 and 2. Customer 3, added
    // above without an order, is left out.
    EXPECT_THAT(database.rows(sql), testing::UnorderedElementsAre("Ann", "Bob"));
}

// Uses the commands of the table's own system menu to take all columns and to drop them again. In
// between, a box is dragged to change the order of the select list, which follows the order of the
// boxes in the strip.
TEST_P(SqlPainter, SelectAllTakesEveryColumnAndABoxDraggedFirstLeadsTheSelect)
{
    ASSERT_TRUE(context);
    const HWND sheet = open_for(1009);
    choose_tables({"orders"});
    PdvPainterRecord* painter = pdv_record_of(sheet);
    PdvTable& orders = *table(sheet, "orders");
    SendMessage(orders.window, WM_SYSCOMMAND, pdv_cmd_select_all_columns);
    ui.settle();
    ASSERT_EQ(painter->statement->selection.size(), 3U);
    for (const auto& column : orders.columns)
        EXPECT_TRUE(column->ticked) << column->name;

    // The last box dragged to the strip's start puts its column first.
    PdvColumn& total = *orders.find_column("total");
    ASSERT_TRUE(total.box);
    // Both points are relative to the box. Taking box_left away turns the end into a place in the
    // strip: for a box at 120 the end is -115, which is 5 pixels from the strip's start.
    ui.drag(total.box, {5, 5}, {5 - total.box_left, 5});
    ui.settle();
    EXPECT_EQ(painter->statement->selection.front(), &total);
    EXPECT_LT(total.box_left, orders.find_column("nr")->box_left);
    EXPECT_THAT(pdv_generate_sql(*painter), HasSubstr("SELECT orders.total"));

    SendMessage(orders.window, WM_SYSCOMMAND, pdv_cmd_deselect_all_columns);
    ui.settle();
    EXPECT_TRUE(painter->statement->selection.empty());
    // The box window goes with the selection, and the column must not keep the handle of it.
    EXPECT_FALSE(total.box);
}

// A box that comes up while a column's box is dragged along the selection list ends the drag: its frame goes, and
// the release that follows puts the column nowhere new.
TEST_P(SqlPainter, ABoxInTheMiddleOfAColumnsDragEndsIt)
{
    ASSERT_TRUE(context);
    const HWND sheet = open_for(1009);
    choose_tables({"orders"});
    PdvPainterRecord* painter = pdv_record_of(sheet);
    PdvTable& orders = *table(sheet, "orders");
    SendMessage(orders.window, WM_SYSCOMMAND, pdv_cmd_select_all_columns);
    ui.settle();
    PdvColumn& total = *orders.find_column("total");
    ASSERT_TRUE(total.box);
    // A copy of the pointers in their order, to compare with after the interrupted drag.
    const std::vector<PdvColumn*> order = painter->statement->selection;
    ui.move_mouse(total.box, {5, 5});
    ui.mouse_down();
    // Moves to the strip's start with the button still down. If the drag were finished, total
    // would come first, so a drag that wrongly goes on would be seen in the order.
    ui.move_mouse(total.box, {5 - total.box_left, 5});

    // Lets message boxes really come up and wait for a key. The box is then in the way of the
    // drag, as it would be for a user.
    ui.show_boxes();
    ui.start([&] { MessageBox(sheet, "Stopped", "Select", MB_OK); });
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_TRUE(painter->drag.empty()) << "the frame is taken away";
    ui.press(VK_RETURN);
    ui.move_mouse(total.box, {5, 5});
    // The release comes after the box has gone and finds no drag to finish.
    ui.mouse_up();
    ui.settle();
    EXPECT_EQ(painter->statement->selection, order);
}

// A table window shows at most eight rows and gets a scroll bar for the rest. Nine columns leave
// one step, so the range is 0 to 1; one step moves the rows up by one row's height, and a second
// does nothing.
TEST_P(SqlPainter, ATableOfNineColumnsShowsEightRowsAndScrollsByARow)
{
    ASSERT_TRUE(context);
    database.run(
        "create table wide (c1 integer, c2 integer, c3 integer, c4 integer, c5 integer, c6 integer, c7 integer, "
        "c8 integer, c9 integer)");
    const HWND sheet = open_for(1009);
    choose_tables({"wide"});
    PdvTable& wide = *table(sheet, "wide");
    PdvPainterRecord* painter = pdv_record_of(sheet);
    ASSERT_TRUE(wide.scroll_bar);
    EXPECT_EQ(wide.visible_rows, 8);
    // Starts at -1, which is not in the expected range, so a call that fills nothing in fails the
    // checks.
    int minimum = -1;
    int maximum = -1;
    GetScrollRange(wide.scroll_bar, SB_CTL, minimum, maximum);
    EXPECT_EQ(minimum, 0);
    EXPECT_EQ(maximum, 1);
    const int first = wide.columns[0]->row_y;
    // The message carries the scroll code in wParam and the bar's handle in the high word of
    // lParam, as if the bar itself had sent it.
    SendMessage(wide.window, WM_VSCROLL, SB_LINEDOWN, MAKELONG(0, wide.scroll_bar.value));
    ui.settle();
    EXPECT_EQ(wide.columns[0]->row_y, first - painter->row_pitch);
    EXPECT_EQ(GetScrollPos(wide.scroll_bar, SB_CTL), 1);
    SendMessage(wide.window, WM_VSCROLL, SB_LINEDOWN, MAKELONG(0, wide.scroll_bar.value));
    ui.settle();
    EXPECT_EQ(wide.columns[0]->row_y, first - painter->row_pitch) << "no further than the last row";
    // c9 is the ninth row and comes into view with the scrolling alone. The click works by its
    // current row_y, so this also shows that the rows react where they are drawn.
    click_column(sheet, "wide", "c9");
    EXPECT_EQ(painter->statement->selection.size(), 1U) << "the row scrolled into view is clicked";
}

TEST_P(SqlPainter, ADeclaredCursorIsNamedInItsBoxAndEndsWithASemicolon)
{
    ASSERT_TRUE(context);
    const HWND sheet = open_for(1000);
    ASSERT_TRUE(sheet);
    EXPECT_THAT(GetWindowText(sheet), testing::StartsWith("Declare Cursor - "));
    choose_tables({"customer"});
    click_column(sheet, "customer", "name");
    // The cursor has no name yet, so the return asks for one first, and nothing reaches the caller
    // before the box is confirmed.
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Return to Script Painter"}));
    const HWND box = ui.find("Save Declare Cursor");
    ASSERT_TRUE(box);
    EXPECT_EQ(GetWindowText(GetDlgItem(box, IDOK)), "OK");
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(box, 4302))) << "a cursor is never only logged";
    SetFocus(GetDlgItem(box, 4304));
    ui.type("c_names");
    ui.click(GetDlgItem(box, IDOK));
    ui.settle();
    ASSERT_EQ(caller_sheet().results.size(), 1U) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    const std::string& text = caller_sheet().results.front().statement;
    EXPECT_THAT(text, HasSubstr("c_names"));
    EXPECT_THAT(text, HasSubstr("customer.name"));
    // Looks at the character before the last line end, which has to be the semicolon that closes
    // the declaration. The assertion on npos goes first, since cr - 1 would otherwise index
    // outside the text.
    const auto cr = text.rfind('\r');
    ASSERT_NE(cr, std::string::npos);
    EXPECT_EQ(text[cr - 1], ';') << text;
}

// A painter that signs on for itself does so before its sheet comes up: while the sign-on says that it could not
// connect, the frame's bar holds no menu of the painter's as it is before the painter takes out what its statement
// has no use for, such as Delete Query, whose letter Debug also has.
TEST_P(SqlPainter, ASignOnThatFailsIsAskedBeforeThePaintersMenuComesUp)
{
    ASSERT_TRUE(context);
    // Replaces the connect string in the profile alone. The test's own database is not touched,
    // and no shared connection was made, so the painter has to sign on and fails.
    WritePrivateProfileString("Database", "DbParm", "ConnectString='DSN=nowhere'", environment_profile_path());
    ui.show_boxes();
    HWND sheet{};
    // Opens the painter directly, because open_for connects the shared session first. The call is
    // still inside the sign-on's box when ui.start comes back, and that moment is the one
    // examined.
    ui.start([&] { sheet = SYS_OPEN_PAINTER(*context, "PDV_CREATE", context->frame, 1000, 0, nullptr); });
    const HWND box = GetActiveWindow();
    ASSERT_TRUE(ui.is_running() && box != context->frame) << "the sign-on says that it failed";
    // At this moment the command must not be in the bar, so no painter menu may be up before the
    // sign-on is over.
    EXPECT_EQ(GetMenuState(GetMenu(context->frame), pdv_cmd_delete_query, MF_BYCOMMAND), -1);
    // The sign-on can put up more than one window, so Escape is pressed until the call has
    // returned. The limit of ten keeps a window that does not close from hanging the test, and the
    // lambda must end before sheet goes out of scope.
    for (int tries = 0; ui.is_running() && tries < 10; ++tries)
        ui.press(VK_ESCAPE);
    EXPECT_FALSE(ui.is_running());
}

TEST_P(SqlPainter, AQueryPainterWhoseOpenIsCancelledClosesItself)
{
    ASSERT_TRUE(context);
    // With no request the painter asks for a stored query as soon as it is open. A cancelled
    // dialog leaves it with nothing to show, so its sheet closes too.
    ui.start([&] { sys_open_painter_command(*context, sys_painter_query, nullptr); });
    ui.settle();
    const HWND sheet = sys_active_sheet(*context);
    ASSERT_TRUE(pdv_record_of(sheet));
    const HWND open = GetActiveWindow();
    ASSERT_NE(open, sheet) << "Open asks for a query first";
    ui.click(GetDlgItem(open, IDCANCEL));
    ui.settle();
    EXPECT_FALSE(IsWindow(sheet));
}

// For a Gridform's select, closing the window is a return: the caller gets the statement and no
// question is asked. Entry 3 of changes is set, which is how the caller is told that the painter
// was closed.
TEST_P(SqlPainter, ClosingAGridformsPainterReturnsTheSelectWithoutAskingAndSaysItClosed)
{
    ASSERT_TRUE(context);
    const HWND sheet = open_for(1009);
    choose_tables({"customer"});
    click_column(sheet, "customer", "name");
    const std::size_t boxes = ui.boxes().size();
    ui.close(sheet);
    ui.settle();
    EXPECT_EQ(ui.boxes().size(), boxes) << "no question";
    EXPECT_FALSE(IsWindow(sheet));
    ASSERT_EQ(caller_sheet().results.size(), 1U);
    EXPECT_TRUE(caller_sheet().results.front().changes[3]);
    EXPECT_THAT(caller_sheet().results.front().statement, testing::StartsWith("KVSELECT"));
}

TEST_P(SqlPainter, TablesOneAboveTheOtherAreJoinedLeftOfBothAndAnOuterJoinIsMarked)
{
    ASSERT_TRUE(context);
    ui.resize(context->frame, 1024, 768);
    const HWND sheet = open_for(1009);
    choose_tables({"customer", "orders"});
    PdvPainterRecord* painter = pdv_record_of(sheet);
    ASSERT_EQ(painter->statement->joins.size(), 1U);
    PdvJoin& join = *painter->statement->joins.front();
    const HWND customer = table(sheet, "customer")->window;
    const HWND orders = table(sheet, "orders")->window;
    const RECT above = window_rect_in_parent(customer);
    const RECT below = window_rect_in_parent(orders);
    // Puts both windows at the same left edge, with 40 pixels between them from top to bottom. No
    // room is left between them side by side, so the line has to run on the outside.
    MoveWindow(customer, 200, above.top, above.width(), above.height(), true);
    MoveWindow(orders, 200, above.bottom + 40, below.width(), below.height(), true);
    ui.settle();
    InvalidateRect(sheet, nullptr, true);
    ui.settle();
    const RECT label = window_rect_in_parent(join.label);
    // Both windows begin at 200, so a label that ends before it is left of the two.
    EXPECT_LT(label.right, 200) << "the connector stands left of both windows";

    ui.click(join.label);
    const HWND dialog = ui.find("Join");
    ASSERT_TRUE(dialog);
    // Outer joins are offered only where the DBMS has them. The part about the route is already
    // checked when the rest is skipped.
    if (!IsWindowVisible(GetDlgItem(dialog, 4334)))
        GTEST_SKIP() << "the DBMS has no outer joins";
    ui.click(GetDlgItem(dialog, 4334));
    ui.click(GetDlgItem(dialog, IDOK));
    ui.settle();
    EXPECT_EQ(join.outer_side, PdvOuterSide::Right);
    // The marker and its side are worked out as the line is drawn again, so they are read after
    // ui.settle.
    EXPECT_FALSE(join.marker.empty()) << "a circle beside the label marks the outer join";
    EXPECT_NE(join.marker_side, 0);
    ui.screenshot("sql_outer_join", context->frame);
}

// Tables opened together stand in a row in the list's order, so a join may pass over tables between its two; its
// line then goes round under the windows, touching no table on the way, and its label stays in view and opens
// the Join dialog.
TEST_P(SqlPainter, AJoinPastATableBetweenGoesRoundItWithItsLabelInView)
{
    ASSERT_TRUE(context);
    // Adds two foreign keys to the one there is: lines to orders and lines to product. In the row
    // customer, lines, orders, product, the join from customer to orders passes over lines, and
    // the one from lines to product passes over orders.
    database.run("create table product (id integer not null primary key, name varchar(20));"
                 "create table lines (order_nr integer references orders (nr), line_no integer, "
                 "product_id integer references product (id), quantity integer)");
    // The narrow frame leaves less room for the tables and the labels, so the routes are checked
    // in both sizes. Painter and caller are closed at the end of each round.
    for (const auto [width, height] : {std::pair{800, 600}, std::pair{1024, 768}}) {
        ui.resize(context->frame, width, height);
        const HWND sheet = open_for(1009);
        choose_tables({"customer", "lines", "orders", "product"});
        PdvPainterRecord* painter = pdv_record_of(sheet);
        ASSERT_TRUE(painter);
        ASSERT_EQ(painter->statement->joins.size(), 3U);
        InvalidateRect(sheet, nullptr, true);
        ui.settle();
        ui.screenshot(fmt::format("sql_joins_past_tables_{}", width), context->frame);
        // Window places are taken in the sheet's coordinates, which are those of the route, so the
        // two can be compared directly.
        std::vector<RECT> windows;
        for (const auto& shown : painter->statement->tables)
            windows.push_back(window_rect_in_parent(shown->window));
        for (const auto& join : painter->statement->joins) {
            const std::string name = join->left->table->name + "." + join->left->name + " = " + join->right->table->name
                + "." + join->right->name;
            const std::vector<POINT> route = pdv_join_route(*painter, *join);
            ASSERT_GE(route.size(), 2U) << name;
            // Each pair of neighbouring points is one piece of the line and is compared with every
            // table window. Window edges are drawn in by three pixels: a piece that ends at the
            // left edge 100 does not reach past 103 and so does not count as passing through.
            for (std::size_t i = 0; i + 1 < route.size(); ++i)
                for (const RECT& window : windows) {
                    // Inside the window, short of its border.
                    const bool through = std::min(route[i].x, route[i + 1].x) < window.right - 3
                        && std::max(route[i].x, route[i + 1].x) > window.left + 3
                        && std::min(route[i].y, route[i + 1].y) < window.bottom - 3
                        && std::max(route[i].y, route[i + 1].y) > window.top + 3;
                    EXPECT_FALSE(through) << name << ": segment " << i;
                }
            const RECT label = window_rect_in_parent(join->label);
            const POINT middle{(label.left + label.right) / 2, (label.top + label.bottom) / 2};
            // The topmost window at the label's middle has to be the label itself. A table lying
            // over it, or a place outside the visible sheet, would give another window.
            EXPECT_EQ(WindowFromPoint(map_point(sheet, {}, middle)), join->label) << name << ": the label is in view";
        }
        const PdvJoin& past = *painter->statement->joins.front();
        ui.click(past.label);
        const HWND dialog = ui.find("Join");
        ASSERT_TRUE(dialog);
        // The dialog names the left table of the join that was clicked, so the label leads to its
        // own join and not to a neighbour's.
        EXPECT_THAT(GetDlgItemText(dialog, 4333), testing::StartsWith(past.left->table->name));
        ui.click(GetDlgItem(dialog, IDCANCEL));
        ui.settle();
        ui.close(sheet);
        ui.settle();
        ui.close(caller);
        ui.settle();
    }
}

// The joins that Convert To Graphics makes of typed SQL go round the tables as the painted ones do; the lines that
// pass through one gap between two tables each keep a way of their own there, so that none seems to join another's
// columns: no two lines share a piece of a row's height or of a column's width, nor meet end to end.
TEST_P(SqlPainter, LinesRoundTheTablesFromTypedSqlKeepApartInTheGapsBetweenThem)
{
    ASSERT_TRUE(context);
    database.run("create table product (id integer not null primary key, name varchar(20));"
                 "create table lines (order_nr integer references orders (nr), line_no integer, "
                 "product_id integer references product (id), quantity integer)");
    ui.resize(context->frame, 1024, 768);
    const HWND sheet = open_for(1009);
    choose_tables({"customer", "lines", "orders", "product"});
    click_column(sheet, "customer", "name");
    PdvPainterRecord* painter = pdv_record_of(sheet);
    ASSERT_TRUE(painter);
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Options", "Convert To Syntax"}));
    ui.settle();
    SetFocus(painter->edit);
    ui.press('A', with_control);
    // Names the tables in the order of the row and gives the three joins as conditions in
    // parentheses, so that the graph is built from text alone.
    ui.type("SELECT customer.name FROM customer, lines, orders, product WHERE ( orders.nr = lines.order_nr ) and "
            "( customer.id = orders.customer_id ) and ( product.id = lines.product_id )");
    ui.settle();
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Options", "Convert To Graphics"}));
    ui.settle();
    ASSERT_FALSE(painter->syntax_mode) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    ASSERT_EQ(painter->statement->joins.size(), 3U);
    InvalidateRect(sheet, nullptr, true);
    ui.settle();
    ui.screenshot("sql_joins_from_typed_sql", context->frame);

    // One straight part of a join's line with the index of that join, so that parts of one line
    // are not compared with each other.
    struct Piece {
        POINT a, b;
        std::size_t join;
    };
    std::vector<Piece> pieces;
    for (std::size_t index = 0; index < painter->statement->joins.size(); ++index) {
        const std::vector<POINT> route = pdv_join_route(*painter, *painter->statement->joins[index]);
        for (std::size_t i = 0; i + 1 < route.size(); ++i)
            pieces.push_back({route[i], route[i + 1], index});
    }
    // Two pieces on one line (within a pixel) whose extents overlap or come within two pixels of each other.
    const auto along = [](const Piece& p, const Piece& q) {
        // Tells whether two stretches overlap or lie no more than two pixels apart, whichever end
        // is given first. 10 to 20 and 22 to 30 are close, as 22 <= 20 + 2; 10 to 20 and 23 to 30
        // are not.
        const auto close = [](int a1, int a2, int b1, int b2) {
            return std::max(std::min(a1, a2), std::min(b1, b2)) <= std::min(std::max(a1, a2), std::max(b1, b2)) + 2;
        };
        // Level pieces are compared by their extent from left to right, and upright ones below by
        // their height. A level piece and an upright one never count as close, so lines may cross.
        if (p.a.y == p.b.y && q.a.y == q.b.y && std::abs(p.a.y - q.a.y) <= 1)
            return close(p.a.x, p.b.x, q.a.x, q.b.x);
        if (p.a.x == p.b.x && q.a.x == q.b.x && std::abs(p.a.x - q.a.x) <= 1)
            return close(p.a.y, p.b.y, q.a.y, q.b.y);
        return false;
    };
    // The condition p.join < q.join takes each pair of lines once and leaves out pieces of the
    // same join. Pieces without length are passed over, as they draw nothing.
    for (const Piece& p : pieces)
        for (const Piece& q : pieces)
            if (p.join < q.join && p.a != p.b && q.a != q.b)
                EXPECT_FALSE(along(p, q)) << "join " << p.join << " (" << p.a.x << "," << p.a.y << ")-(" << p.b.x << ","
                                          << p.b.y << ") and join " << q.join << " (" << q.a.x << "," << q.a.y << ")-("
                                          << q.b.x << "," << q.b.y << ")";
    for (const auto& join : painter->statement->joins) {
        const RECT label = window_rect_in_parent(join->label);
        const POINT middle{(label.left + label.right) / 2, (label.top + label.bottom) / 2};
        EXPECT_EQ(WindowFromPoint(map_point(sheet, {}, middle)), join->label) << join->left->name << ": its label";
    }
}

// "Show system tables" adds the catalog tables to the list, by a click or by Space, and a second click hides them.
TEST_P(SqlPainter, ShowSystemTablesAddsAndRemovesTheSystemTables)
{
    ASSERT_TRUE(context);
    const PlObjectRequest fresh{.name = "", .library = "", .mode = PlOpenMode::New};
    ui.start([&] { sys_open_painter_command(*context, sys_painter_query, &fresh); });
    ui.settle();
    const HWND dialog = ui.find("Select Tables");
    ASSERT_TRUE(dialog);
    const HWND list = GetDlgItem(dialog, 4200);
    const HWND box = GetDlgItem(dialog, 4351);
    ASSERT_TRUE(IsWindowVisible(box));
    // Reads the whole list anew, as each click on the check box fills it again.
    const auto names = [&] {
        std::vector<std::string> lines;
        for (int i = 0; i < static_cast<int>(SendMessage(list, LB_GETCOUNT)); ++i) {
            std::string text(static_cast<std::size_t>(SendMessage(list, LB_GETTEXTLEN, i)), '\0');
            SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), to_lparam(text.data()));
            lines.push_back(text);
        }
        return lines;
    };
    const auto shows_catalog = [&] { return std::ranges::count(names(), std::string("kvcattbl")) > 0; };
    ASSERT_FALSE(shows_catalog());
    // Kept to show that the second click takes out exactly what the first one added.
    const std::size_t tables = names().size();

    ui.click(box);
    ui.settle();
    EXPECT_EQ(SendMessage(box, BM_GETCHECK), BST_CHECKED);
    EXPECT_TRUE(shows_catalog());
    ui.screenshot("sql_select_system_tables", context->frame);
    ui.click(box);
    ui.settle();
    EXPECT_EQ(SendMessage(box, BM_GETCHECK), BST_UNCHECKED);
    EXPECT_FALSE(shows_catalog());
    EXPECT_EQ(names().size(), tables);
    // The box is unchecked at this point, so Space must check it and fill the list as the click
    // did.
    SetFocus(box);
    ui.press(VK_SPACE);
    ui.settle();
    EXPECT_EQ(SendMessage(box, BM_GETCHECK), BST_CHECKED);
    EXPECT_TRUE(shows_catalog());
    ui.click(GetDlgItem(dialog, IDCANCEL));
    ui.settle();
}

// The query painter's Select Tables opens below the column list and left of the painter's middle, so that the list
// and the tables on the right stay in sight.
TEST_P(SqlPainter, SelectTablesOpensBelowTheColumnList)
{
    ASSERT_TRUE(context);
    ui.resize(context->frame, 1024, 768);
    const PlObjectRequest fresh{.name = "", .library = "", .mode = PlOpenMode::New};
    ui.start([&] { sys_open_painter_command(*context, sys_painter_query, &fresh); });
    ui.settle();
    const HWND dialog = ui.find("Select Tables");
    ASSERT_TRUE(dialog);
    const PdvPainterRecord* painter = pdv_record_of(sys_active_sheet(*context));
    ASSERT_TRUE(painter);
    // All three rectangles are taken in screen coordinates. The dialog is not a child of the
    // sheet, so places relative to the sheet would not compare.
    const RECT placed = GetWindowRect(dialog);
    const RECT sheet = GetWindowRect(painter->sheet);
    EXPECT_GE(placed.top, GetWindowRect(painter->list).bottom);
    // Compares the middle of the dialog with the middle of the painter, so the dialog may reach
    // past the middle and still leave the right side free.
    EXPECT_LT(placed.left + placed.width() / 2, sheet.left + sheet.width() / 2);
    EXPECT_GT(placed.left, sheet.left);
    ui.screenshot("sql_select_tables", context->frame);
    ui.click(GetDlgItem(dialog, IDCANCEL));
    ui.settle();
}

// An outer join names its tables and columns as the rest of the statement does, delimited where they need it.
TEST_P(SqlPainter, AnOuterJoinOfReservedWordNamesPreviewsItsRows)
{
    ASSERT_TRUE(context);
    // The names need delimiters for two reasons: group and from are reserved words, and the others
    // have a blank in them. Left bare, each would make the outer join's SQL fail. Only id 1 is in
    // both tables, so id 2 of the first one shows whether the outer join works.
    database.run(R"(create table "group" (id integer, "my col" varchar(9)); create table "v w" (id integer, "from" )"
                 R"(varchar(9)); insert into "group" values (1, 'one'); insert into "group" values (2, 'two');)"
                 R"(insert into "v w" values (1, 'x'))");
    const PlObjectRequest fresh{.name = "", .library = "", .mode = PlOpenMode::New};
    ui.start([&] { sys_open_painter_command(*context, sys_painter_query, &fresh); });
    ui.settle();
    const HWND sheet = sys_active_sheet(*context);
    ASSERT_TRUE(pdv_record_of(sheet));
    choose_tables({"group", "v w"});
    click_column(sheet, "group", "my col");
    click_column(sheet, "v w", "from");
    PdvPainterRecord* painter = pdv_record_of(sheet);
    // There is no foreign key here: the join comes from the column name id that both tables have.
    ASSERT_EQ(painter->statement->joins.size(), 1U) << "joined on id";
    ui.click(painter->statement->joins.front()->label);
    const HWND dialog = ui.find("Join");
    ASSERT_TRUE(dialog);
    if (!IsWindowVisible(GetDlgItem(dialog, 4333)))
        GTEST_SKIP() << "the DBMS has no outer joins";
    ui.click(GetDlgItem(dialog, 4333));
    ui.click(GetDlgItem(dialog, IDOK));
    ui.settle();
    ASSERT_EQ(painter->statement->joins.front()->outer_side, PdvOuterSide::Left);

    PostMessage(sheet, WM_COMMAND, pdv_cmd_preview);
    ui.settle();
    const HWND preview = sys_active_sheet(*context);
    ASSERT_NE(preview, sheet) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    const HWND gridform = pgft_gridform_window(preview);
    ASSERT_TRUE(gridform);
    // The second row has no partner in the other table and is there only because the left table is
    // kept whole. An inner join would give one row.
    EXPECT_EQ(SendMessage(gridform, GFM_ROW_COUNT), 2) << "every row of the kept table";
    ui.close(preview);
}

// The preview shows the values the database returns, fractions too, when a union's first select has a
// computed sum.
TEST_P(SqlPainter, AUnionWithAComputedSumPreviewsItsFractions)
{
    // A sum has no column behind it to take its number format from. The preview must still show
    // 3.75 and 4.1 and not whole numbers.
    ASSERT_TRUE(context);
    database.run("create table products (id integer primary key, category varchar(10), price decimal(8,2));"
                 "insert into products values (1, 'Tea', 1.25); insert into products values (2, 'Tea', 2.5);"
                 "insert into products values (3, 'Coffee', 4.1)");
    const PlObjectRequest fresh{.name = "", .library = "", .mode = PlOpenMode::New};
    ui.start([&] { sys_open_painter_command(*context, sys_painter_query, &fresh); });
    ui.settle();
    const HWND sheet = sys_active_sheet(*context);
    PdvPainterRecord* painter = pdv_record_of(sheet);
    ASSERT_TRUE(painter);
    choose_tables({"products"});
    click_column(sheet, "products", "category");
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Objects", "Create Computed Column..."}));
    ASSERT_TRUE(ui.find("Create Computed Column"));
    // The line end at the close of the text confirms the dialog.
    ui.type("sum(products_a.price)\n");
    ui.settle();
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Objects", "Grouping Columns..."}));
    const HWND grouping = ui.find("Grouping Columns");
    ASSERT_TRUE(grouping);
    const HWND columns = GetDlgItem(grouping, 4215);
    const LRESULT at = SendMessage(columns, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), to_lparam("category"));
    ASSERT_GE(at, 0);
    SendMessage(columns, LB_SETCURSEL, static_cast<WPARAM>(at));
    // LB_SETCURSEL sets the line without telling the dialog, so the test sends the notification
    // that a user's click would cause, with the list's handle and the code packed into lParam.
    SendMessage(grouping, WM_COMMAND, 4215, MAKELONG(columns.value, LBN_SELCHANGE));
    ui.click(GetDlgItem(grouping, IDOK));
    ui.settle();
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Objects", "Create Union..."}));
    ui.settle();
    const HWND member = painter->child_sheet;
    ASSERT_TRUE(pdv_record_of(member)) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    choose_tables({"products"});
    click_column(member, "products_b", "category");
    click_column(member, "products_b", "price");
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Return to Select Painter"}));
    ui.settle();
    const std::string sql = pdv_generate_sql(*painter);
    ASSERT_THAT(sql, HasSubstr("UNION"));
    ASSERT_THAT(sql, HasSubstr("GROUP BY"));

    PostMessage(sheet, WM_COMMAND, pdv_cmd_preview);
    ui.settle();
    const HWND preview = sys_active_sheet(*context);
    ASSERT_NE(preview, sheet) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    const HWND gridform = pgft_gridform_window(preview);
    ASSERT_TRUE(gridform);
    std::vector<double> shown;
    // The loop takes its end from the Gridform, so a row too many also shows in the comparison.
    for (int row = 1; row <= SendMessage(gridform, GFM_ROW_COUNT); ++row) {
        double value = 0;
        GFGETITEMDOUBLE(gridform, row, 2, value);
        shown.push_back(value);
    }
    std::ranges::sort(shown);
    // The first select gives the sums 3.75 for Tea (1.25 + 2.5) and 4.1 for Coffee, the member
    // gives 1.25, 2.5 and 4.1. The Coffee rows are equal in both columns, so UNION keeps one, and
    // four values are left. They are sorted first because a union promises no order.
    EXPECT_THAT(shown, testing::ElementsAre(1.25, 2.5, testing::DoubleEq(3.75), testing::DoubleEq(4.1))) << sql;
    ui.close(preview);
}

// A computed column is headed by its whole expression, even where the driver cuts the name it describes at the
// last period, as if the expression were a qualified column.
TEST_P(SqlPainter, AComputedColumnIsHeadedByItsWholeExpression)
{
    ASSERT_TRUE(context);
    const PlObjectRequest fresh{.name = "", .library = "", .mode = PlOpenMode::New};
    ui.start([&] { sys_open_painter_command(*context, sys_painter_query, &fresh); });
    ui.settle();
    const HWND sheet = sys_active_sheet(*context);
    ASSERT_TRUE(pdv_record_of(sheet));
    choose_tables({"orders"});
    click_column(sheet, "orders", "nr");
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Objects", "Create Computed Column..."}));
    ASSERT_TRUE(ui.find("Create Computed Column"));
    ui.type("orders.total * 2\n");
    ui.settle();

    PostMessage(sheet, WM_COMMAND, pdv_cmd_preview);
    ui.settle();
    const HWND preview = sys_active_sheet(*context);
    ASSERT_NE(preview, sheet) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    const HWND gridform = pgft_gridform_window(preview);
    ASSERT_TRUE(gridform);
    // The heading text of the second column, which is the computed one. An unknown object gives an
    // empty string and fails the comparisons below.
    const std::string heading = GFDESCRIBE(gridform, "compute_0002_t.text").value_or("");
    if (GetParam() == Dbms::SQLite)
        EXPECT_EQ(heading, "Orders.total * 2");
    else
        EXPECT_THAT(heading, HasSubstr("?column?")) << "the name the DBMS gives the expression";
    double doubled = 0;
    GFGETITEMDOUBLE(gridform, 1, 2, doubled);
    // The first row is order 10, whose total of 5 is doubled. This shows that the column is read
    // from the right place whatever its heading is.
    EXPECT_EQ(doubled, 10);
    ui.close(preview);
}

// A fetch needs a cursor, so the choice of one comes up with the painter. Unlike the query
// painter's Open, cancelling it does not close the sheet.
TEST_P(SqlPainter, AFetchPainterAsksForItsCursorFirst)
{
    ASSERT_TRUE(context);
    const HWND sheet = open_for(1001);
    ASSERT_TRUE(pdv_record_of(sheet));
    EXPECT_THAT(GetWindowText(sheet), testing::StartsWith("Fetch From Cursor - "));
    const HWND dialog = ui.find("Select Declared Cursor");
    ASSERT_TRUE(dialog) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    ui.click(GetDlgItem(dialog, IDCANCEL));
    ui.settle();
    EXPECT_TRUE(IsWindow(sheet));
}

// The painter finds the cursor among the declarations of a compiled object, asks for the variables
// that take the columns and writes the FETCH statement. The statement is then run in a script that
// declares the same cursor.
TEST_P(SqlPainter, AFetchFromTheScriptsCursorReadsItsRowsIntoVariables)
{
    ASSERT_TRUE(context);
    write_file(environment_profile_path(),
        fmt::format("[Database]\nDBMS=ODBC\nDbParm={}\nVendors=ODBC\nFetchColumns=2\n", database.dbparm()));
    // Connected before the object is compiled, and open_for further down keeps this connection.
    connect_shared();
    // One text serves the object that the painter reads and the script that is run at the end, so
    // both declare the same cursor.
    const std::string_view cursor = "declare c_names cursor for select id, name from customer order by id;";
    const ObGroupIndex group = compile_in_environment({application("", ""),
        user_object("u_rows", "nonvisualobject",
            fmt::format("type variables\nlong got_id\nstring got_name\n{}\nend variables", cursor))});
    ASSERT_NE(group, no_group) << "the script compiles";

    // The group tells the painter whose variables and cursors to offer. It goes along as the last
    // argument of open_for; the other tests leave it at 0.
    const HWND sheet = open_for(1001, nullptr, "PDV_CREATE", true, static_cast<LPARAM>(group));
    ASSERT_TRUE(pdv_record_of(sheet));
    const HWND cursors = ui.find("Select Declared Cursor");
    ASSERT_TRUE(cursors) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    ASSERT_EQ(SendMessage(GetDlgItem(cursors, 4200), LB_GETCOUNT), 1);
    EXPECT_THAT(GetDlgItemText(cursors, 4352), HasSubstr("from customer"));
    ui.click(GetDlgItem(cursors, IDOK));
    ui.settle();
    EXPECT_THAT(GetWindowText(sheet), HasSubstr("(c_names)")) << "the painter is named after its cursor";
    const HWND into = ui.find("Into Variables");
    ASSERT_TRUE(into) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    // The rows of the dialog have control numbers three apart: 4339, 4342 and 4345. The profile
    // asks for two columns, so the third row is hidden.
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(into, 4339 + 2 * 3))) << "the profile's two columns";
    ui.click(GetDlgItem(into, 4339));
    ui.type(":got_id");
    ui.click(GetDlgItem(into, 4339 + 3));
    ui.type(":got_name");
    ui.click(GetDlgItem(into, IDOK));
    ui.settle();
    // The statement may already have gone back when the variables were confirmed. The menu is used
    // only if it has not, since the painter would be closed otherwise.
    if (caller_sheet().results.empty())
        ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Return to Script Painter"}));
    ui.settle();
    ASSERT_EQ(caller_sheet().results.size(), 1U) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    const std::string fetch = caller_sheet().results.front().statement;
    EXPECT_THAT(fetch, HasSubstr("FETCH c_names"));

    // Pasted twice into a script that declares the cursor: the first two rows, in the cursor's order.
    const std::string script = "connect;\nopen c_names;\n" + fetch + "\nresult = got_name\n" + fetch
        + "\nresult = result + \",\" + got_name\nif got_id = 2 then result = result + \",2\"\nclose c_names;\ncommit;";
    // The first fetch puts the first name into result, the second adds a comma and the next name,
    // and ",2" is added only if got_id also came in as 2. The one text thus proves both variables
    // and the order of the rows.
    EXPECT_EQ(run_script(script, fmt::format("string result\nlong got_id\nstring got_name\n{}", cursor)), "Ann,Bob,2");
}

// An update goes from the choice of its table straight to the values dialog. The value typed there
// reaches the statement's set_values and the returned UPDATE, which is then run through a script.
TEST_P(SqlPainter, AnUpdatePainterGoesStraightOnToTheValuesOfItsTable)
{
    ASSERT_TRUE(context);
    const HWND sheet = open_for(1006);
    ASSERT_TRUE(sheet);
    choose_tables({"customer"});
    const HWND values = ui.find("Update Column Values");
    ASSERT_TRUE(values) << "Set column values follows the table";
    ui.screenshot("sql_update_values", values);
    // The name column from the list, and its value typed in its row.
    const HWND columns = GetDlgItem(values, 4263);
    RECT line;
    SendMessage(columns, LB_GETITEMRECT, 1, to_lparam(&line));
    ui.click(columns, line.center());
    ui.click(GetDlgItem(values, 4268 + 3));
    ui.type("'Dee'");
    ui.click(GetDlgItem(values, IDOK));
    ui.settle();
    PdvPainterRecord* painter = pdv_record_of(sheet);
    ASSERT_TRUE(painter);
    ASSERT_EQ(painter->statement->set_values.size(), 1U) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    EXPECT_TRUE(painter->statement->set_values.front().column->box) << "the update list shows the column";
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Return to Script Painter"}));
    ui.settle();
    ASSERT_EQ(caller_sheet().results.size(), 1U) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    const std::string update = caller_sheet().results.front().statement;
    EXPECT_THAT(update, HasSubstr("UPDATE customer"));
    EXPECT_EQ(run_pasted(update), "0");
    // The statement has no WHERE clause, so every customer gets the new name.
    EXPECT_THAT(database.rows("select name from customer"), testing::Each("Dee"));
}

// An insert can take its rows from a select that is painted in a child painter. The child checks
// on return that the numbers of columns agree, and stays open until they do.
TEST_P(SqlPainter, AnInsertTakesItsRowsFromASelectPaintedInItsOwnPainter)
{
    ASSERT_TRUE(context);
    database.run("create table archive (nr integer, customer_id integer)");
    const HWND sheet = open_for(1005);
    ASSERT_TRUE(sheet);
    choose_tables({"archive"});
    HWND values = ui.find("Insert Column Values");
    ASSERT_TRUE(values);
    const HWND columns = GetDlgItem(values, 4263);
    // Both columns of archive are picked, so the select has to give two.
    for (int i = 0; i < 2; ++i) {
        RECT line;
        SendMessage(columns, LB_GETITEMRECT, static_cast<WPARAM>(i), to_lparam(&line));
        ui.click(columns, line.center());
    }
    ui.click(GetDlgItem(values, 4236));
    ui.settle();
    PdvPainterRecord* painter = pdv_record_of(sheet);
    const HWND select = painter->child_sheet;
    ASSERT_TRUE(pdv_record_of(select)) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    EXPECT_EQ(GetWindowText(select), "Insert From Select");
    choose_tables({"orders"});
    // One column is picked first on purpose: the return is refused, the child stays open with its
    // statement, and the second column can simply be added.
    click_column(select, "orders", "nr");
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Return to Insert Painter"}));
    ui.settle();
    ASSERT_TRUE(ui.find("This insert and select are not compatible.") || !ui.boxes().empty());
    EXPECT_THAT(ui.boxes().back().text, HasSubstr("not compatible")) << "one column for two";
    click_column(select, "orders", "customer_id");
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Return to Insert Painter"}));
    ui.settle();
    EXPECT_FALSE(IsWindow(select));
    // The first dialog was closed for the child painter, so the variable takes the new one. Its OK
    // puts the select into the statement.
    values = ui.find("Insert Column Values");
    ASSERT_TRUE(values) << "the values dialog opens again with the select";
    ui.click(GetDlgItem(values, IDOK));
    ui.settle();
    ASSERT_TRUE(painter->statement->insert_select) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Return to Script Painter"}));
    ui.settle();
    ASSERT_EQ(caller_sheet().results.size(), 1U) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    const std::string insert = caller_sheet().results.front().statement;
    EXPECT_THAT(insert, HasSubstr("INSERT INTO archive"));
    EXPECT_EQ(run_pasted(insert), "0");
    // All three orders are copied, each with its number and its customer.
    EXPECT_THAT(
        database.rows("select nr, customer_id from archive"), testing::UnorderedElementsAre("10|1", "11|2", "12|1"));
}

// Opened in a caller's place without a connection, the painter comes up but cannot list tables.
// The Tables command then offers to sign on, and after that the command works as usual.
TEST_P(SqlPainter, WithoutAConnectionTablesOffersToSignOnAgain)
{
    ASSERT_TRUE(context);
    ASSERT_FALSE(context->connection);
    PdvCreateRequest request;
    const HWND sheet = open_for(1009, &request, "PDV_CREATETOGGLE", false);
    ASSERT_TRUE(pdv_record_of(sheet));
    EXPECT_FALSE(ui.find("Select Tables")) << "nothing to choose from yet";
    ui.answer_box(IDYES);
    PostMessage(sheet, WM_COMMAND, pdv_cmd_tables);
    ui.settle();
    // The sign-on's question is the first box, and the answer laid down above let it go ahead,
    // which the connection below confirms.
    ASSERT_FALSE(ui.boxes().empty());
    EXPECT_THAT(ui.boxes().front().text, HasSubstr("Do you want to sign on again?"));
    EXPECT_TRUE(context->connection) << "signed on through the profile";
    // The first command was spent on signing on in this flow, so the command is given again to
    // reach the list.
    PostMessage(sheet, WM_COMMAND, pdv_cmd_tables);
    ui.settle();
    EXPECT_TRUE(ui.find("Select Tables"));
}

// The status line reads a tool's help and label from the module of the sheet that shows the tool; the text-editing
// tools come from one table, which each painter that shows them must register beside its own.
TEST(PainterStrings, BothEditingPaintersKnowTheTextEditingToolsAndTheirOwnTools)
{
    // Each painter's module with one tool of its own. Looking up both kinds of text in the same
    // module shows that the shared table was added beside the painter's own and did not replace
    // it.
    const struct {
        HINSTANCE module;
        int own_tool;
        std::string_view own_help;
    } painters[] = {
        {pdv_module(), 1746, "Preview current statement results"},
        {ps_module(), 1270, "Comment a selection of source lines"},
    };
    for (const auto& painter : painters) {
        EXPECT_EQ(LoadString(painter.module, 1258), "Undo last edit change");
        EXPECT_EQ(LoadString(painter.module, 1269), "Select All");
        EXPECT_EQ(LoadString(painter.module, painter.own_tool), painter.own_help);
    }
}

} // namespace
} // namespace kv::test

namespace kv::test {
namespace {

// A query made by keys alone: the table window takes the focus, the arrows move along its columns,
// Space picks one, and its own system menu selects or deselects them all.
TEST_P(SqlPainter, ATablesColumnsArePickedByKeys)
{
    ASSERT_TRUE(context);
    const HWND sheet = open_for(1009);
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(ui.find("Select Tables"));
    // Space picks the line that the list stands on, and Alt+O presses the dialog's button, so the
    // mouse is not used at all.
    ui.press(VK_SPACE);
    ui.press('O', with_alt);
    ui.settle();
    PdvTable* customer = table(sheet, "customer");
    ASSERT_TRUE(customer);
    EXPECT_EQ(GetFocus(), customer->window) << "the new table takes the keys";
    PdvPainterRecord* painter = pdv_record_of(sheet);
    ASSERT_TRUE(painter);

    // The table starts on its first row, id, so one step down reaches name.
    ui.press(VK_DOWN);
    ui.press(VK_SPACE);
    ASSERT_EQ(painter->statement->selection.size(), 1U);
    EXPECT_EQ(painter->statement->selection[0]->name, "name");
    ui.screenshot("sql_painter_table_keys", context->frame);
    ui.press(VK_HOME);
    ui.press(VK_SPACE);
    ASSERT_EQ(painter->statement->selection.size(), 2U);
    // Columns join the selection in the order they are picked. id stands first in the table but
    // was picked second, so it is at index 1.
    EXPECT_EQ(painter->statement->selection[1]->name, "id");
    ui.press(VK_SPACE);
    EXPECT_EQ(painter->statement->selection.size(), 1U) << "Space again takes it out";

    // Alt and the dash open the system menu of the table's own window, as for any child window,
    // and the letter chooses the item: d to deselect, s to select.
    ui.press(VK_DASH, with_alt);
    ui.type("d");
    EXPECT_TRUE(painter->statement->selection.empty()) << "Deselect All";
    ui.press(VK_DASH, with_alt);
    ui.type("s");
    EXPECT_EQ(painter->statement->selection.size(), 2U) << "Select All";
}

} // namespace
} // namespace kv::test
