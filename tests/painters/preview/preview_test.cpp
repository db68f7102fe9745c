// The preview as a developer works it: a Gridform from a library, run in its sheet against the
// painters' connection, its rows changed through the menus and keys, then the database is read.
#include "dbi/session.h"
#include "frame/context.h"
#include "frame/frame.h"
#include "frame/messages.h"
#include "frame/services.h"
#include "gf/definition/language.h"
#include "gf/window/control.h"
#include "library/library.h"
#include "painters/preview/preview.h"
#include "painters/preview/preview_sheet.h"
#include "platform/kernel/file.h"
#include "platform/kernel/profile.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "platform/user/message_box.h"
#include "platform/user/paint.h"
#include "platform/user/system.h"
#include "platform/user/window.h"
#include "shared/environment_profile.h"
#include "support/sandbox.h"
#include "support/test_database.h"
#include "support/ui_driver.h"

#include <fmt/core.h>
#include <gmock/gmock.h>

namespace kv::test {
namespace {

using Rows = std::vector<std::string>;

// Two tests below cut this text up by searching it: one removes ` update="orders"` with its
// leading space (16 characters), one replaces `gridform(units=1)` (17 characters). Both spellings
// must stay as they are, or those searches find nothing. The tab sequence matters as well: id has
// 10 and name 20, so one Tab from the first field lands on the name, and Shift+Tab goes back to
// the id.
constexpr std::string_view orders_source = R"(release 3; gridform(units=1) detail(height=20)
table(column=(type=number name=id dbname="orders.id" key=yes update=yes)
  column=(type=char(20) name=name dbname="orders.name" update=yes)
  retrieve="select id, name from orders order by id" update="orders" updatewhere=0)
column(band=detail id=1 x="2" y="2" width="40" height="16" tabsequence=10)
column(band=detail id=2 x="46" y="2" width="120" height="16" tabsequence=20))";

// Each test gets a new fixture for one DBMS, with its own table, profile and library built in the
// constructor. Nothing opens a preview until the test does so itself, so a test can still add
// rows, settings or a painter's sheet first.
struct Preview : testing::TestWithParam<Dbms> {
    Preview()
    {
        database.run("create table orders (id integer primary key, name varchar(20));"
                     "insert into orders values (1, 'alpha'); insert into orders values (2, 'beta');"
                     "insert into orders values (3, 'gamma')");
        // The parameters are those of the fixture's own database, so the connection made for the
        // preview reaches the table created just above. The file has to be there before the
        // environment is opened at the end of the constructor.
        write_file(environment_profile_path(),
            fmt::format("[Database]\nDBMS=ODBC\nDbParm={}\nVendors=ODBC\nStayConnected=0\n", database.dbparm()));
        const std::string library =
            scratch_path(fmt::format("preview_{}.kvl", testing::UnitTest::GetInstance()->random_seed()));
        // The seed does not change from one test to the next within an iteration, so neither does
        // the file name. The library left by the test before has to go for this one to be created
        // afresh.
        delete_file(library);
        // A constructor cannot use the ASSERT macros, which return from the function, so failures
        // here are only recorded and the rest still runs. That is why open_preview, and the tests
        // that create their sheets themselves, check the context first.
        EXPECT_EQ(LMI_CREATE_LIBRARY(library), LmiResult::ok);
        const GfHandle compiled = GFCOMPILE(orders_source, nullptr);
        // The null test comes first, so a source that does not compile fails the expectation and
        // is never dereferenced.
        EXPECT_TRUE(compiled && GFSAVELIBRARY(*compiled, library, "d_orders.gfo"));
        libraries = {library};
        context = sys_open_environment({});
    }
    ~Preview() override
    {
        if (context)
            sys_close_environment(*context);
    }

    // Opens the stored Gridform in a preview of its own; the preview retrieves at once.
    void open_preview(std::string title = "Orders")
    {
        // ASSERT needs a function that returns void, so the windows are handed on through the
        // members sheet and gridform instead of a return value.
        ASSERT_TRUE(context);
        PgftPreviewRequest request{GFLOADLIBRARY(libraries, "d_orders", context->ob_context.get()), title, 0};
        ASSERT_TRUE(request.definition);
        // The request is a local passed by address. It lives to the end of this function, and so
        // through the settle below, during which the preview gets going.
        sheet = PGFT_CREATE(context->frame, static_cast<int>(PgftPreviewMode::own_sheet), 0, &request, *context);
        ASSERT_TRUE(sheet);
        ui.settle();
        gridform = pgft_gridform_window(sheet);
        ASSERT_TRUE(gridform);
    }

    // Dereferences without a check, so it may be used only while the sheet exists. Tests that have
    // closed the sheet ask IsWindow instead.
    PgftSheet& record() const { return *pgft_sheet(sheet); }
    // Counts what the Gridform holds, changes not yet saved included. The database's own view
    // comes from stored(), and many tests depend on the two differing.
    LRESULT rows() const { return SendMessage(gridform, GFM_ROW_COUNT); }
    // Reads the table through the fixture's database object and not through the window. Each row
    // comes back as its columns joined by a bar, such as `1|alpha`, and the order by id keeps the
    // comparison steady.
    Rows stored() { return database.rows("select id, name from orders order by id"); }
    // Labels are given without the ampersand of the menu text: "Rows" finds "&Rows". The answer is
    // false when the entry cannot be chosen, which the read-only tests rely on.
    bool choose(const std::vector<std::string>& labels) { return ui.choose_menu(context->frame, labels); }

    // Members are destroyed in reverse order, so the database, declared first, outlives the
    // context and whatever connection it still holds.
    TestDatabase database{GetParam()};
    std::vector<std::string> libraries;
    std::unique_ptr<SysPainterContext> context;
    HWND sheet{};
    HWND gridform{};
    UiDriver ui;
};

TEST_P(Preview, RetrievesChangesAndSavesTheRowsThroughTheSharedConnection)
{
    open_preview();
    EXPECT_EQ(rows(), 3);
    ASSERT_TRUE(context->connection) << "the preview signed the painters on";
    // The same object and not an equal one: the preview borrows the connection that the context
    // owns.
    EXPECT_EQ(record().session, context->connection.get());
    EXPECT_FALSE(record().retrieving);
    for (const SIZE screen : {SIZE{800, 600}, SIZE{1024, 768}}) {
        ui.resize(context->frame, screen.cx, screen.cy);
        ui.screenshot(fmt::format("preview_{}x{}", screen.cx, screen.cy));
    }

    // Tab moves from the id to the name of row 1; End and five backspaces clear "alpha" for
    // "ALPHA". Down goes to row 2, which Delete removes. The inserted row is entered in the name
    // column, so Shift+Tab steps back to the id, where "4", a Tab and "delta" fill both fields.
    // One save thus has to carry an update, a delete and an insert.
    ui.press(VK_TAB);
    ui.press(VK_END);
    ui.type("\b\b\b\b\bALPHA");
    ui.press(VK_DOWN);
    ASSERT_TRUE(choose({"Rows", "Delete"}));
    ASSERT_TRUE(choose({"Rows", "Insert"}));
    ui.press(VK_TAB, with_shift);
    ui.type("4\tdelta");
    EXPECT_EQ(stored(), (Rows{"1|alpha", "2|beta", "3|gamma"})) << "nothing is saved before Save Changes";
    ASSERT_TRUE(choose({"File", "Save Changes to Database"}));
    EXPECT_EQ(stored(), (Rows{"1|ALPHA", "3|gamma", "4|delta"}));
    // The streamed message is evaluated only when the expectation fails, that is when there is a
    // box, so front() is never called on an empty list.
    EXPECT_TRUE(ui.boxes().empty()) << ui.boxes().front().text;
    ui.screenshot("preview_saved");
}

// Save Rows As asks for the file and its format: a cancelled choice saves nothing and says nothing, a chosen one
// writes the rows.
TEST_P(Preview, SaveRowsAsWritesTheChosenFileAndACancelIsNoFailure)
{
    open_preview();
    const std::string file = scratch_path("orders_rows.txt");
    delete_file(file);
    // The cancelled pass has to come first: it must leave no file, which could not be told once
    // the other pass had written one. The file is deleted beforehand for the same reason.
    for (const bool cancelled : {true, false}) {
        ASSERT_TRUE(choose({"File", "Save Rows As..."}));
        const HWND dialog = ui.find("Save Rows As");
        ASSERT_TRUE(dialog);
        if (cancelled) {
            ui.click(GetDlgItem(dialog, IDCANCEL));
        } else {
            ui.click(GetDlgItem(dialog, 107)); // Text
            SetDlgItemText(dialog, 104, file);
            ui.click(GetDlgItem(dialog, IDOK));
        }
        ui.settle();
        EXPECT_FALSE(IsWindow(dialog));
        EXPECT_TRUE(ui.boxes().empty()) << ui.boxes().front().text;
        EXPECT_EQ(file_exists(file), !cancelled);
    }
    // "gamma" is in the last row, so finding it shows that the writing went on to the end of the
    // rows.
    EXPECT_THAT(read_file(file), testing::HasSubstr("gamma"));
}

TEST_P(Preview, GreysWhatCannotBeDone)
{
    open_preview();
    // The menu is fetched anew at each call, since the frame's bar may change with the sheet.
    // GetMenuState answers -1, all bits set, for a command that the menu does not hold, so such a
    // command counts as greyed too.
    const auto greyed = [&](int command) {
        return (GetMenuState(GetMenu(context->frame), command, MF_BYCOMMAND) & MF_GRAYED) != 0;
    };
    const HMENU bar = GetMenu(context->frame);
    std::vector<std::string> menus;
    for (int item = 0; item < GetMenuItemCount(bar); ++item)
        menus.push_back(GetMenuString(bar, item, MF_BYPOSITION));
    EXPECT_EQ(menus, (std::vector<std::string>{"&File", "&Edit", "&Display", "&Rows", "&Window", "&Help"}));
    ASSERT_TRUE(choose({"Rows", "Delete"}));
    EXPECT_FALSE(greyed(1266));
    EXPECT_TRUE(greyed(3005)) << "Copy, with nothing selected";
    EXPECT_FALSE(greyed(1996));
    ASSERT_TRUE(choose({"Rows", "Delete"}));
    ASSERT_TRUE(choose({"Rows", "Delete"}));
    EXPECT_EQ(rows(), 0);
    // The three rows are gone by now. This choice only goes through the menu once more before its
    // state is read, so its answer is not tested.
    choose({"Rows", "Delete"});
    EXPECT_TRUE(greyed(1266)) << "Delete, with no rows";
}

// The status line follows the rows and the display: the rows shown, or in print preview the page, which with no
// rows is the one empty page.
TEST_P(Preview, TheStatusLineSaysTheRowsOrThePageShown)
{
    open_preview();
    // The steps run in one preview and build on each other, so their order cannot be changed.
    // Print Preview is a toggle: on at the second step, off at the fifth, on at the seventh, off
    // at the last. The rows fall from 3 to 0 along the way, which gives the plural, the singular
    // and the empty wording of the status line.
    const struct {
        std::vector<std::string> command;
        long rows;
        std::string status;
    } steps[] = {
        {{"Rows", "Retrieve"}, 3, "Rows 1 to 3 of 3"},
        {{"File", "Print Preview"}, 3, "Page 1 of 1"},
        {{"Rows", "Delete"}, 2, "Page 1 of 1"},
        {{"Rows", "Delete"}, 1, "Page 1 of 1"},
        {{"File", "Print Preview"}, 1, "Row 1 of 1"},
        {{"Rows", "Delete"}, 0, "Ready"},
        {{"File", "Print Preview"}, 0, "Page 1 of 1"},
        {{"File", "Print Preview Rulers"}, 0, "Page 1 of 1"},
        {{"File", "Print Preview"}, 0, "Ready"},
    };
    for (const auto& step : steps) {
        ASSERT_TRUE(choose(step.command)) << step.command.back();
        ui.settle();
        EXPECT_EQ(rows(), step.rows) << step.command.back();
        EXPECT_EQ(sys_status_text(*context), step.status) << step.command.back() << " with " << step.rows << " rows";
    }
}

// The Gridform's own dialogs in the preview lead their Help to the reference's section, as the preview's
// Described and Zoom do.
TEST_P(Preview, HelpInTheGridformsDialogsNamesTheirSection)
{
    open_preview();
    // The number in each case is the identifier of the Help button in that dialog. It differs from
    // dialog to dialog, so it has to be listed beside the caption.
    const struct {
        std::vector<std::string> menu;
        std::string_view dialog;
        int help;
        std::string_view section;
    } cases[] = {
        {{"Rows", "Filter..."}, "Specify Filter", 114, "gridform-dialogs.md#sort-filter-and-groups"},
        {{"Rows", "Sort..."}, "Specify Sort Columns", 115, "gridform-dialogs.md#sort-filter-and-groups"},
        {{"Rows", "Import..."}, "Select Import File", 1038, "gridform-dialogs.md#the-preview"},
        {{"File", "Save Rows As..."}, "Save Rows As", 117, "gridform-dialogs.md#the-preview"},
        {{"Rows", "Described..."}, "Describe Rows", 114, "gridform-dialogs.md#the-preview"},
    };
    for (const auto& [menu, caption, help, section] : cases) {
        ASSERT_TRUE(choose(menu)) << caption;
        const HWND dialog = ui.find(caption);
        ASSERT_TRUE(dialog) << caption;
        // Counted before the click, so that a box left from an earlier case cannot pass for this
        // one's help.
        const std::size_t boxes = ui.boxes().size();
        ui.click(GetDlgItem(dialog, help));
        ASSERT_GT(ui.boxes().size(), boxes) << caption << ": Help shows nothing";
        EXPECT_EQ(ui.boxes().back().caption, "Korvane Help");
        EXPECT_THAT(ui.boxes().back().text, testing::HasSubstr(section)) << caption;
        EXPECT_TRUE(IsWindow(dialog)) << caption << " stays open";
        // Keys go to the window with the focus, so the dialog is given it again before Escape is
        // pressed to close it.
        SetFocus(dialog);
        ui.press(VK_ESCAPE);
        ui.settle();
        EXPECT_FALSE(IsWindow(dialog)) << caption;
    }
}

TEST_P(Preview, ATitleReachesTheGridformAsItIsWhateverItHolds)
{
    // The title holds quotes and a tilde, the characters that source has to escape. Were it put
    // into source as it stands, the quote before "no" would end the text early.
    const std::string title = R"(Say "no" ~t to "x")";
    open_preview(title);
    // Describe answers the text as source writes it: whole, its quotes and tildes escaped.
    EXPECT_EQ(GFDESCRIBE(gridform, "gridform.message.title"), R"(Say ~"no~" ~~t to ~"x~")");
    EXPECT_EQ(GetWindowText(sheet), title);
}

TEST_P(Preview, AFailedUpdateIsRolledBackAndTheSaveQuestionKeepsThePreviewOpen)
{
    open_preview();
    ui.press(VK_TAB);
    // A change to row 1 that the database would accept, made along with an insert that it must
    // refuse. If the update were only partly undone, this text would show in the stored row 1.
    ui.type("first ");
    ASSERT_TRUE(choose({"Rows", "Insert"}));
    ui.press(VK_TAB, with_shift);
    ui.type("2\tclash"); // the key of a row that is there
    ASSERT_TRUE(choose({"File", "Save Changes to Database"}));
    ASSERT_TRUE(ui.find("OK", ui.find("Orders"))) << "the Gridform shows the database's error";
    ui.screenshot("preview_update_failed");
    ui.press(VK_RETURN);
    EXPECT_EQ(stored(), (Rows{"1|alpha", "2|beta", "3|gamma"})) << "the whole update was rolled back";

    // The answer is set before the command that raises the question. Yes leads to the same save,
    // which meets the same duplicate key and fails again, so the preview has to stay open with its
    // changes.
    ui.answer_box(IDYES);
    ASSERT_TRUE(choose({"File", "Close"}));
    EXPECT_EQ(ui.boxes().back().text, "Save changes back to database?");
    ui.press(VK_RETURN); // the database's error again
    EXPECT_TRUE(IsWindow(gridform)) << "a save that failed closes nothing";

    // With No the changes are dropped: the preview closes and the table is as it was at the start.
    ui.answer_box(IDNO);
    ASSERT_TRUE(choose({"File", "Close"}));
    EXPECT_FALSE(IsWindow(gridform));
    EXPECT_EQ(stored(), (Rows{"1|alpha", "2|beta", "3|gamma"}));
}

TEST_P(Preview, AutoCommitThatTheDriverHonoursSavesWithoutATransaction)
{
    // "Yes", "TRUE" and "1" turn the setting on whatever their case. The quotes in the fourth
    // value keep its trailing blank, so what is compared is "1 " and does not match; "on" is not a
    // recognised word either.
    const std::pair<std::string_view, bool> cases[] = {
        {"Yes", true}, {"TRUE", true}, {"1", true}, {"\"1 \"", false}, {"on", false}};
    for (const auto& [setting, without_transaction] : cases) {
        // Written before the preview opens, so that the pass runs under its own setting. The
        // section name differs from the constructor's only in case, which profile sections ignore,
        // so the key joins the connection settings there.
        WritePrivateProfileString("database", "AutoCommit", setting, environment_profile_path());
        open_preview();
        ASSERT_TRUE(choose({"Rows", "Insert"}));
        ui.press(VK_TAB, with_shift);
        ui.type("2\tclash");
        // The list of boxes grows from pass to pass, so only a box added after this count may be
        // read as the answer to this save. The comparison also keeps back() from being called on
        // an empty list.
        const std::size_t boxes = ui.boxes().size();
        ASSERT_TRUE(choose({"File", "Save Changes to Database"}));
        ui.press(VK_RETURN); // the database's error
        const bool said_so =
            ui.boxes().size() > boxes && ui.boxes().back().text == "AutoCommit specified.  Rollback not possible.";
        EXPECT_EQ(said_so, without_transaction) << setting;
        ui.answer_box(IDNO);
        ASSERT_TRUE(choose({"File", "Close"}));
        EXPECT_FALSE(IsWindow(sheet)) << setting;
    }
}

TEST_P(Preview, ALongRetrieveIsCancelledAndTheSheetCanCloseAfterIt)
{
    // Each statement doubles the table by adding the current row count to the ids, so no key
    // repeats: 3 rows become 6, 12, 24 and then 48, with ids 1 to 48.
    database.run("insert into orders (id, name) select id + 3, name from orders; "
                 "insert into orders (id, name) select id + 6, name from orders; "
                 "insert into orders (id, name) select id + 12, name from orders; "
                 "insert into orders (id, name) select id + 24, name from orders");
    ASSERT_EQ(stored().size(), 48u);
    open_preview();
    // The first retrieve has to bring all the rows. Only then does a lower count further down
    // prove that the second one was cut short.
    ASSERT_EQ(rows(), 48);
    // A click of Cancel while the rows come in: the retrieve passes on what is queued to the sheet.
    PostMessage(sheet, WM_COMMAND, 1994);
    // Posted and not sent, so that it already waits in the queue behind the retrieve command when
    // the rows start to come in. A sent message would be handled only after the retrieve, or
    // before it.
    PostMessage(sheet, WM_COMMAND, 1998);
    ui.settle();
    // How many rows arrive before the cancel is noticed is not fixed, so the test asks only for
    // fewer than all of them.
    EXPECT_LT(rows(), 48);
    EXPECT_FALSE(record().retrieving);
    ASSERT_TRUE(choose({"File", "Close"}));
    EXPECT_FALSE(IsWindow(gridform));
}

// A retrieve that the Gridform refuses at once, as its arguments do not fit, sends no notice of its
// end: the sheet must not stay retrieving, or it could never close.
TEST_P(Preview, ARefusedRetrieveLeavesTheSheetFreeToClose)
{
    open_preview();
    // The definition declares no arguments, so one value is one too many. It is put into the
    // record after opening, so that the first retrieve succeeds and only the one chosen from the
    // menu is refused.
    record().arguments = pgft_parse_retrieve_arguments("'surplus'");
    ASSERT_TRUE(record().arguments && record().arguments->size() == 1);
    const std::size_t shown = ui.boxes().size();
    ASSERT_TRUE(choose({"Rows", "Retrieve"}));
    ui.settle();
    EXPECT_GT(ui.boxes().size(), shown) << "the Gridform says why";
    EXPECT_FALSE(record().retrieving);
    ASSERT_TRUE(choose({"File", "Close"}));
    EXPECT_FALSE(IsWindow(gridform));
}

TEST_P(Preview, LetsGoOfTheConnectionBeforeItIsReplaced)
{
    open_preview();
    ASSERT_TRUE(record().session);
    // The session points at an object that the context owns, so it must be dropped before that
    // object is replaced, or it would dangle. SendMessage returns once the sheet has handled the
    // message, so the pointer can be checked at once.
    SendMessage(sheet, sysm_connection_changing, 0);
    EXPECT_EQ(record().session, nullptr);
    SendMessage(sheet, sysm_connection_changed, 0);
    // The retrieve is what shows that the sheet has taken up the context's connection again after
    // letting go of it.
    ASSERT_TRUE(choose({"Rows", "Retrieve"}));
    EXPECT_EQ(record().session, context->connection.get());
    EXPECT_EQ(rows(), 3);
}

// What the painter that a preview stood in for was told.
std::vector<unsigned> told_caller;
// These two stand outside the fixture because a window procedure is a plain function with no
// access to it. This flag is written only with sysm_link_result and keeps its value otherwise, so
// it has a meaning only once told_caller shows that message.
bool handed_definition = false;

// Stands for the painter's window procedure: it notes the two link messages in the order they come
// and answers 0 to everything. A nonzero lParam counts as a definition handed over; the definition
// itself is not looked at.
LRESULT calling_painter(HWND, unsigned message, WPARAM, LPARAM lParam)
{
    if (message == sysm_link_ended || message == sysm_link_result) {
        told_caller.push_back(message);
        if (message == sysm_link_result)
            handed_definition = lParam != 0;
    }
    return 0;
}

TEST_P(Preview, InAPaintersPlaceHandsBackOnlyADefinitionChangedThere)
{
    ASSERT_TRUE(context);
    const SysSheetDescription description{.title = "Painter", .procedure = calling_painter, .module = pgft_module()};
    const HWND painter = SYS_CREATE_SHEET(*context, description);
    ASSERT_TRUE(painter);
    // Clears the record of messages first, so each preview is judged by its own. The same painter
    // serves both, which also shows that it can be previewed again after a return.
    const auto preview_in_place = [&] {
        told_caller.clear();
        PgftPreviewRequest request{
            GFLOADLIBRARY(libraries, "d_orders", context->ob_context.get()), "Orders", pgft_in_place};
        sheet = PGFT_CREATETOGGLE(painter, static_cast<int>(PgftPreviewMode::in_place), 0, &request, *context);
        ASSERT_TRUE(sheet);
        ui.settle();
        gridform = pgft_gridform_window(sheet);
        EXPECT_EQ(rows(), 3);
    };

    preview_in_place();
    ASSERT_TRUE(choose({"File", "Print Preview"}));
    EXPECT_TRUE(record().print_preview);
    EXPECT_TRUE(GetMenuState(GetMenu(context->frame), 3023, MF_BYCOMMAND) & MF_CHECKED);
    ui.screenshot("preview_print_preview");
    ASSERT_TRUE(choose({"Display", "Design..."}));
    EXPECT_THAT(told_caller, testing::ElementsAre(sysm_link_ended)) << "print preview changes no definition";
    EXPECT_FALSE(IsWindow(gridform));

    preview_in_place();
    // A false answer means that the change was accepted. It alters the definition itself, unlike
    // the print preview above, so the result message is expected this time, and before the one
    // that ends the link.
    EXPECT_FALSE(GFMODIFY(gridform, "gridform.color=255"));
    ASSERT_TRUE(choose({"Display", "Design..."}));
    EXPECT_THAT(told_caller, testing::ElementsAre(sysm_link_result, sysm_link_ended));
    EXPECT_TRUE(handed_definition);
}

// A read-only preview in a painter's place shows the rows as the database has them: what is typed there changes
// no row, and leaving it asks nothing and saves nothing, though the Gridform could update its table.
TEST_P(Preview, ReadOnlyInAPaintersPlaceTakesNoChangeAndLeavesAskingNothing)
{
    ASSERT_TRUE(context);
    const SysSheetDescription description{.title = "Painter", .procedure = calling_painter, .module = pgft_module()};
    const HWND painter = SYS_CREATE_SHEET(*context, description);
    ASSERT_TRUE(painter);
    told_caller.clear();
    PgftPreviewRequest request{
        GFLOADLIBRARY(libraries, "d_orders", context->ob_context.get()), "Orders", pgft_read_only_in_place};
    sheet = PGFT_CREATETOGGLE(painter, static_cast<int>(PgftPreviewMode::read_only_in_place), 0, &request, *context);
    ASSERT_TRUE(sheet);
    ui.settle();
    gridform = pgft_gridform_window(sheet);
    ASSERT_EQ(rows(), 3);

    // The same keys would change the name in row 1 of a preview that can be edited. The Tab and
    // the Down leave the field and the row, so an accepted text would have been counted as
    // modified by then.
    ui.press(VK_TAB);
    ui.type("ALPHA\t");
    ui.press(VK_DOWN);
    EXPECT_EQ(SendMessage(gridform, GFM_MODIFIED_COUNT), 0);
    const std::size_t boxes = ui.boxes().size();
    ASSERT_TRUE(choose({"Display", "Design..."}));
    EXPECT_EQ(ui.boxes().size(), boxes) << ui.boxes().back().text;
    EXPECT_FALSE(IsWindow(gridform));
    EXPECT_THAT(told_caller, testing::ElementsAre(sysm_link_ended));
    EXPECT_EQ(stored(), (Rows{"1|alpha", "2|beta", "3|gamma"}));
}

// The labels of one pop-up of the frame's menu bar.
std::vector<std::string> menu_labels(HWND frame, std::string_view popup)
{
    const HMENU bar = GetMenu(frame);
    for (int item = 0; item < GetMenuItemCount(bar); ++item) {
        // Compared with the label as the menu stores it, ampersand included, so callers pass
        // "&Rows" and not "Rows". With no such pop-up the result is an empty list.
        if (GetMenuString(bar, item, MF_BYPOSITION) != popup)
            continue;
        std::vector<std::string> labels;
        const HMENU menu = GetSubMenu(bar, item);
        for (int entry = 0; entry < GetMenuItemCount(menu); ++entry)
            labels.push_back(GetMenuString(menu, entry, MF_BYPOSITION));
        return labels;
    }
    return {};
}

// A Gridform with no update table keeps its rows in the database whatever the preview does, so the
// preview offers nothing that would change them: its own sheet and one in a painter's place alike.
TEST_P(Preview, WithNoUpdateTableOffersOnlyWhatAReadOnlyPreviewOffers)
{
    std::string source(orders_source);
    // Takes out only the table to update. The columns keep their key and update settings, so it is
    // the missing table alone that makes the preview read-only, as neither set of flags below asks
    // for it.
    source.replace(source.find(R"( update="orders")"), 16, "");
    const struct {
        std::uint16_t flags;
        std::vector<std::uint16_t> tools;
    } cases[] = {{0, {1994, 2000, 2004, 2002, 2006}}, {pgft_in_place, {1, 1994, 2000, 2004, 2002, 2006}}};
    for (const auto& [flags, tools] : cases) {
        PgftPreviewRequest request{GFCOMPILE(source, nullptr), "Orders", flags};
        ASSERT_TRUE(request.definition);
        // Derived from the flags, so that one loop covers both the sheet of its own and the one in
        // a painter's place.
        const auto mode = static_cast<int>(pgft_mode_for(flags));
        const SysSheetDescription painter{.title = "Painter", .procedure = calling_painter, .module = pgft_module()};
        sheet = flags ? PGFT_CREATETOGGLE(SYS_CREATE_SHEET(*context, painter), mode, 0, &request, *context)
                      : PGFT_CREATE(context->frame, mode, 0, &request, *context);
        ASSERT_TRUE(sheet);
        ui.settle();
        gridform = pgft_gridform_window(sheet);
        ASSERT_EQ(rows(), 3);
        EXPECT_TRUE(record().read_only);
        EXPECT_EQ(menu_labels(context->frame, "&Rows"),
            (std::vector<std::string>{"D&escribed...", "&Filter...", "&Retrieve", "&Sort..."}))
            << flags;
        EXPECT_THAT(menu_labels(context->frame, "&File"), testing::Not(testing::Contains("&Save Changes to Database")));
        SysToolbarQuery query;
        // The sheet fills the query and answers how many commands it wrote. Only that many entries
        // count, so the comparison below stops there.
        const auto count = SendMessage(sheet, sysm_toolbar_commands, 0, to_lparam(&query));
        EXPECT_EQ(std::vector<std::uint16_t>(query.commands.begin(), query.commands.begin() + count), tools) << flags;
        ui.screenshot(fmt::format("preview_read_only_{}", flags));

        ui.press(VK_DOWN);
        EXPECT_FALSE(choose({"Rows", "Delete"}));
        // The Escapes follow the refused choice so that no menu it opened is in the way of the
        // File menu chosen next.
        ui.press(VK_ESCAPE);
        ui.press(VK_ESCAPE);
        EXPECT_EQ(rows(), 3) << "no row leaves the view that the database keeps";
        const std::size_t boxes = ui.boxes().size();
        ASSERT_TRUE(choose({"File", "Close"}));
        EXPECT_EQ(ui.boxes().size(), boxes);
        EXPECT_FALSE(IsWindow(gridform));
    }
    EXPECT_EQ(stored(), (Rows{"1|alpha", "2|beta", "3|gamma"}));
}

TEST_P(Preview, TheReportViewerOpensAStoredReportReadOnly)
{
    ASSERT_TRUE(context);
    // Arguments that the report does not take make its retrieve refuse to start, which must not leave
    // the sheet retrieving, or it could never close.
    const PgftReportRequest report{"d_orders", libraries.front()};
    // The arguments travel as a pointer to this string in the lParam, so it must still exist when
    // the sheet reads them. The second viewer passes 0 there, for no arguments, and gets its three
    // rows.
    const std::string wrong = "'unused'";
    sheet = PGFT_CREATE(
        context->frame, static_cast<int>(PgftPreviewMode::report_viewer), to_lparam(&wrong), &report, *context);
    ASSERT_TRUE(sheet);
    ui.settle();
    gridform = pgft_gridform_window(sheet);
    EXPECT_EQ(rows(), 0);
    EXPECT_FALSE(record().retrieving);
    ASSERT_TRUE(choose({"File", "Close"}));
    EXPECT_FALSE(IsWindow(sheet));

    sheet = PGFT_CREATE(context->frame, static_cast<int>(PgftPreviewMode::report_viewer), 0, &report, *context);
    ASSERT_TRUE(sheet);
    ui.settle();
    gridform = pgft_gridform_window(sheet);
    EXPECT_EQ(GetWindowText(sheet), "Report - d_orders");
    EXPECT_EQ(rows(), 3);
    // The stored Gridform does name an update table, so it is the report viewer's mode that makes
    // this preview read-only.
    EXPECT_TRUE(record().read_only);
    EXPECT_FALSE(choose({"File", "Save Changes to Database"}));
    ui.press(VK_ESCAPE);
    ui.press(VK_ESCAPE);

    const PgftReportRequest missing{"d_missing", libraries.front()};
    const HWND failed =
        PGFT_CREATE(context->frame, static_cast<int>(PgftPreviewMode::report_viewer), 0, &missing, *context);
    // The failure comes after the sheet was created, so the handle above is no sign of success.
    // Only after the settle can the box and the closed window be checked.
    ui.settle();
    EXPECT_EQ(ui.boxes().back().text, "Unable to open report d_missing.");
    EXPECT_FALSE(IsWindow(failed)) << "a report that cannot be opened closes its sheet";
}

TEST_P(Preview, ZoomAndRulersAreSetInTheirDialogAndKeptForTheNextPreview)
{
    open_preview();
    ASSERT_TRUE(choose({"Display", "Zoom..."}));
    const HWND zoom = ui.find("Zoom");
    ASSERT_TRUE(zoom);
    EXPECT_TRUE(IsDlgButtonChecked(zoom, 112)) << "100%";
    ui.screenshot("preview_zoom", zoom);
    // Control 116 is the field for the percentage. Three backspaces clear "100"; "30" matches a
    // preset, so button 114 is checked. Two more clear it for "45", which matches none, and the
    // choice moves to Custom.
    SetFocus(GetDlgItem(zoom, 116));
    ui.press(VK_END);
    ui.type("\b\b\b30");
    EXPECT_TRUE(IsDlgButtonChecked(zoom, 114));
    ui.type("\b\b45");
    EXPECT_TRUE(IsDlgButtonChecked(zoom, 115)) << "Custom";
    ui.press(VK_RETURN);
    EXPECT_EQ(GFDESCRIBE(gridform, "gridform.zoom"), "45");

    ASSERT_TRUE(choose({"File", "Print Preview Rulers"}));
    // The setting goes to the profile, not just to the sheet, and that is how the preview opened
    // at the end of the test comes to have its rulers on.
    EXPECT_EQ(GetPrivateProfileString("gridform", "PrintPreviewRulers", "", environment_profile_path()), "yes");
    ASSERT_TRUE(choose({"Rows", "Described..."}));
    const HWND counts = ui.find("Describe Rows");
    ASSERT_TRUE(counts);
    EXPECT_EQ(GetDlgItemText(counts, 110), "3");
    // Control numbers belong to their dialog: 112 here is a count, while in the Zoom dialog above
    // it was the 100% button.
    EXPECT_EQ(GetDlgItemText(counts, 112), "0");
    ui.press(VK_RETURN);

    ASSERT_TRUE(choose({"File", "Close"}));
    open_preview();
    EXPECT_TRUE(record().rulers);
}

TEST_P(Preview, TheSheetIsInTheGridformsBackgroundColour)
{
    std::string source(orders_source);
    // 65280 is 0x00FF00. Colours are stored with red in the lowest byte, so this is full green,
    // the RGB(0, 255, 0) read from the sheet at the end.
    source.replace(source.find("gridform(units=1)"), 17, "gridform(units=1 color=65280)");
    PgftPreviewRequest request{GFCOMPILE(source, nullptr), "Green", 0};
    ASSERT_TRUE(request.definition);
    sheet = PGFT_CREATE(context->frame, static_cast<int>(PgftPreviewMode::own_sheet), 0, &request, *context);
    ASSERT_TRUE(sheet);
    ui.settle();
    // What the Gridform window does not cover, as while it is built or after it has gone.
    ShowWindow(pgft_gridform_window(sheet), SW_HIDE);
    // Marks the whole sheet for repainting, background included, so that the pixel read below was
    // painted after the Gridform was hidden.
    InvalidateRect(sheet, nullptr, true);
    ui.settle();
    EXPECT_EQ(ui.pixel(sheet, {4, 4}), RGB(0, 255, 0));
}

TEST(PreviewSheetColour, SystemColoursAreNamedByTheHighWord)
{
    // A flag in the high part names a system colour: 0x08000005 takes the index 5 from its low
    // part, and in 0x50000000 the window flag 0x40000000 wins over the workspace flag 0x10000000.
    // The flag in 0x01123456 names none, so the low three bytes are the colour itself.
    const struct {
        std::uint32_t color;
        COLORREF shown;
    } cases[] = {{0x40000000, GetSysColor(COLOR_WINDOW)}, {0x10000000, GetSysColor(COLOR_APPWORKSPACE)},
        {0x20000000, GetSysColor(COLOR_WINDOW)}, {0x04000000, GetSysColor(COLOR_BTNFACE)},
        {0x02000000, GetSysColor(COLOR_WINDOWTEXT)}, {0x08000005, GetSysColor(5)},
        {0x50000000, GetSysColor(COLOR_WINDOW)}, {0x01123456, 0x123456}, {0x00FF00, 0x00FF00}};
    for (const auto& [color, shown] : cases)
        EXPECT_EQ(pgft_sheet_color(static_cast<std::int32_t>(color)), shown) << std::hex << color;
}

// The prefix is left empty, so the test names start with the fixture. The printed DBMS becomes the
// suffix and must therefore consist of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(, Preview, testing::ValuesIn(all_dbms), testing::PrintToStringParamName());

} // namespace
} // namespace kv::test
