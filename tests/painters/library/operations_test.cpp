// The painter's operations on the libraries they change: export and import, check-out and
// check-in, optimize, dynamic libraries and regeneration. Boxes are answered as a user would.
#include "library_fixture.h"

#include "frame/application/application.h"
#include "frame/services.h"
#include "library/check_out.h"
#include "objmgr/migration.h"
#include "painters/library/import_utilities.h"
#include "painters/library/operations.h"
#include "platform/controls/list_box.h"
#include "platform/display/keys.h"
#include "platform/kernel/file.h"
#include "platform/kernel/path.h"
#include "platform/kernel/text.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "platform/user/window.h"
#include "programs/project_builder.h"
#include "support/sandbox.h"
#include "support/test_database.h"

#include <csignal>
#include <fmt/core.h>
#include <functional>
#include <gmock/gmock.h>
#include <sqlite3.h>
#include <sys/resource.h>

namespace kv::test {
namespace {

using testing::Contains;
using testing::Key;
using testing::Not;
using testing::Pair;

// Builds the argument the commands take for one entry picked in the tree. The name is the text
// before the last period, so "w_main.win" gives "w_main"; an entry without a period keeps its
// whole text as name, since rfind then returns npos. An entry whose kind is not recognised is
// passed as other_entry.
PlChosenEntry chosen(const std::string& library, std::string entry)
{
    const std::string name = entry.substr(0, entry.rfind('.'));
    const auto kind = pl_entry_kind(entry);
    return {library, PlListedEntry{kind.value_or(PlTreeKind::other_entry), entry, name}};
}

// Most tests here call the pl_ functions directly with the environment open but no painter window;
// a test that clicks in the tree or chooses from the menu calls open_painter itself. The user is
// set at the start because check-out marks carry the user's name.
class Operations : public LibraryPainter {
protected:
    Operations()
    {
        open_environment();
        set_user("dev1");
    }
    // Writes the name to the profile. A test changes it between two commands to act as somebody
    // else.
    void set_user(std::string_view user) { SYS_PROFILE_SET_STRING(context.get(), "Library", "UserID", user); }
    // Puts text into a library as an entry, without compiling it. The handle closes on return, so
    // the command under test opens the library afresh. A failed ASSERT leaves only this helper:
    // the test is marked as failed but runs on.
    void store(const std::string& library, std::string_view entry, std::string_view text, std::string_view comment)
    {
        LibraryHandle handle = LMI_OPEN_LIBRARY(library, LibraryMode::read_write);
        ASSERT_TRUE(handle);
        ASSERT_EQ(lmi_store_entry(*handle, entry,
                      ByteSpan(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), comment),
            LmiResult::ok);
    }
    // Tells whether an entry is checked out: ok when it bears no mark, checked_out when it does,
    // and then mark receives the role and the user. The library must exist, since the handle is
    // used without a test.
    LmiResult state(const std::string& library, std::string_view entry, LmiCheckOut* mark = nullptr)
    {
        LibraryHandle handle = LMI_OPEN_LIBRARY(library, LibraryMode::read);
        LmiCheckOut found;
        const LmiResult result = LMI_GET_CHECKOUT_STATE(*handle, entry, found);
        if (mark)
            *mark = found;
        return result;
    }
    // Each run collects the libraries its commands changed, so a test that counts them starts with
    // a new run.
    PlRun run() { return PlRun{*context, context->frame}; }
};

TEST_F(Operations, ExportWritesHeaderCommentAndBodyAndImportElsewhereKeepsTheComment)
{
    {
        // The block closes the library before the export opens it.
        LibraryHandle library = LMI_OPEN_LIBRARY(a, LibraryMode::read_write);
        // The carriage return and the line feed each become a blank, which is why the export below
        // has two blanks between "main" and "window".
        ASSERT_EQ(LMI_SET_ENTRY_COMMENTS(*library, "w_main.srw", "the main\r\nwindow"), LmiResult::ok);
    }
    const std::string file = join_path(folder, pl_export_file_name("w_main.srw"));
    ASSERT_TRUE(pl_export_entry(a, "w_main.srw", file));
    const std::string text = read_file(file);
    EXPECT_THAT(text, testing::StartsWith("$KVExportHeader$w_main.srw\r\n$KVExportComments$the main  window\r\n"))
        << "a line break in the comment becomes a blank";
    // The body begins right after the comment line: "window\r\n" is 8 characters long, and its
    // first occurrence is the end of that line, as the check above has shown.
    EXPECT_EQ(text.substr(text.find("window\r\n") + 8), entry_text(a, "w_main.srw"));

    // The import takes the entry name from the header and the comment from the second line of the
    // file; b has neither entry before.
    PlRun importing = run();
    ASSERT_TRUE(pl_import_file(importing, file, b));
    EXPECT_THAT(entries(b), Contains(Pair("w_main.srw", "the main  window")));
    EXPECT_THAT(entries(b), Contains(Key("w_main.win"))) << "the import is compiled there";
    EXPECT_EQ(entry_text(b, "w_main.srw"), entry_text(a, "w_main.srw"));
}

// However a comment was written, the library holds it as the export carries it: one line without blanks at its
// ends, and a comment of blanks as none. A library written before that holds them as they were given, and reads
// them so. Each entry exported and imported elsewhere comes back with the comment it has.
TEST_F(Operations, EveryCommentComesBackFromItsExportAsTheLibraryHoldsIt)
{
    // The ways a comment reaches the library: set on an entry already there, given with either of
    // the two store calls, or written straight into the table, where no call can trim it.
    enum class Written : std::uint8_t { set, saved, stored, stored_earlier };
    const struct {
        Written how;
        std::string_view comment;
        std::string_view held;
    } cases[] = {
        {Written::set, " ", ""},
        {Written::set, "  the main window  ", "the main window"},
        {Written::set, "two\r\nlines\r\n", "two  lines"},
        {Written::saved, "   ", ""},
        {Written::saved, " typed with blanks ", "typed with blanks"},
        {Written::stored, " ", ""},
        {Written::stored_earlier, " ", ""},
        {Written::stored_earlier, " kept\r\n", "kept"},
    };
    for (const auto& [how, comment, held] : cases) {
        SCOPED_TRACE(fmt::format("comment \"{}\"", comment));
        // The source is stored again with the text it has, so that a round changes nothing but the
        // comment.
        const std::string text = entry_text(a, "w_main.srw");
        // The handle belongs to the whole if chain and closes at its end, before the block below
        // opens the same file through SQLite. For stored_earlier no branch runs.
        if (LibraryHandle library = LMI_OPEN_LIBRARY(a, LibraryMode::read_write); how == Written::set)
            ASSERT_EQ(LMI_SET_ENTRY_COMMENTS(*library, "w_main.srw", comment), LmiResult::ok);
        else if (how == Written::saved)
            ASSERT_EQ(lmi_store_saved_entry(*library, "w_main.srw", bytes_of(text), comment), LmiResult::ok);
        else if (how == Written::stored)
            ASSERT_EQ(lmi_store_entry(*library, "w_main.srw", bytes_of(text), comment), LmiResult::ok);
        if (how == Written::stored_earlier) {
            sqlite3* library = nullptr;
            ASSERT_EQ(sqlite3_open(native_path(a).c_str(), &library), SQLITE_OK);
            // The comment goes into the statement as it stands, so a case of this kind must not
            // contain an apostrophe.
            const std::string sql = fmt::format("UPDATE entries SET comment = '{}' WHERE name = 'w_main.srw'", comment);
            // An EXPECT and not an ASSERT, so that a failure still reaches the close below.
            EXPECT_EQ(sqlite3_exec(library, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(library);
        }
        // Checked before the export and again after the import: " kept\r\n" must read as "kept" in
        // both libraries, although the row in the first still holds the longer text.
        EXPECT_EQ(entries(a)["w_main.srw"], held);
        const std::string file = join_path(folder, "w_main.srw");
        ASSERT_TRUE(pl_export_entry(a, "w_main.srw", file));
        PlRun importing = run();
        ASSERT_TRUE(pl_import_file(importing, file, b));
        EXPECT_EQ(entries(b)["w_main.srw"], held);
        LibraryHandle copy = LMI_OPEN_LIBRARY(b, LibraryMode::read_write);
        // Takes the imported source out again, so that the next round does not find the comment of
        // this one in b.
        LMI_DELETE_ENTRY(*copy, "w_main.srw");
    }
}

// A Gridform's source is stored as the build read it from its file, but with CR LF ending every line, as import
// stores it; its export file ends every line alike.
TEST_F(Operations, ABuiltGridformsSourceAndItsExportEndEveryLineWithCrLf)
{
    const std::string library = join_path(folder, "built.kvl");
    // The sample sources are copied and one Gridform is added whose lines end in a bare line feed,
    // the form that the build has to change.
    std::vector<SourceText> sources = sample_sources;
    sources.push_back({"d_list.srd",
        "release 3;\ngridform(units=1 processing=0 color=16777215)\ndetail(height=18)\n"
        "table(column=(type=number name=id dbname=\"id\"))\n"
        "column(band=detail id=1 alignment=\"0\" x=\"3\" y=\"1\" width=\"160\" height=\"16\")\n"});
    build(library, sources);
    // Counts the line feeds that no carriage return precedes. In "a\r\nb\n" the one at index 2
    // follows a return and adds 0, the one at index 4 follows "b" and adds 1. A line feed at index
    // 0 has nothing before it and counts too; the test for 0 also keeps at - 1 from wrapping
    // round.
    const auto bare_line_feeds = [](std::string_view text) {
        int count = 0;
        for (std::size_t at = text.find('\n'); at != std::string_view::npos; at = text.find('\n', at + 1))
            count += at == 0 || text[at - 1] != '\r' ? 1 : 0;
        return count;
    };
    const std::string stored = entry_text(library, "d_list.srd");
    EXPECT_THAT(stored, testing::StartsWith("release 3;\r\ngridform("));
    EXPECT_EQ(bare_line_feeds(stored), 0) << stored;
    const std::string file = join_path(folder, "d_list.srd");
    ASSERT_TRUE(pl_export_entry(library, "d_list.srd", file));
    // The export is read back from the disk, since its own header lines must end in CR LF as well
    // as the body.
    EXPECT_EQ(bare_line_feeds(read_file(file)), 0) << read_file(file);
}

// Exported files begin with the export header, so reading them as a source folder and building
// from them works only if that header is accepted there. One application, one window and one
// function are enough for a library of their own.
TEST_F(Operations, ExportedFilesBuildAsTheyStand)
{
    const std::string exported = join_path(folder, "exported/");
    make_folders(exported);
    for (const std::string entry : {"app.sra", "w_main.srw", "f_twice.srf"})
        ASSERT_TRUE(pl_export_entry(a, entry, join_path(exported, entry)));
    std::string error;
    const auto files = read_source_folder(exported, error);
    ASSERT_TRUE(files) << error;
    ProjectBuilder builder(join_path(folder, "rebuilt.kvl"));
    // The message is evaluated only when the build fails, and even then the list of errors may be
    // empty, on which front() would be undefined.
    EXPECT_TRUE(builder.build_library(*files)) << (builder.errors().empty() ? "" : builder.errors().front());
}

TEST_F(Operations, ImportsAFolderOfSourceFilesWhole)
{
    std::vector<std::string> files;
    // Takes the extensions that begin with ".sr", such as ".srw" and ".srd", and so passes over
    // orders.sql in the same folder.
    for (const FileInfo& file : list_folder(source_path("samples/orders")))
        if (path_extension(file.name).starts_with(".sr"))
            files.push_back(join_path(source_path("samples/orders"), file.name));
    // Without this an empty folder would let the loop at the end pass with nothing checked.
    ASSERT_FALSE(files.empty());
    const std::string orders = join_path(folder, "orders.kvl");
    ASSERT_EQ(LMI_CREATE_LIBRARY(orders), LmiResult::ok);
    // The new library joins the library list before the import, next to the one that holds the
    // application.
    pa_set_library_list(*context, a, "app", a + ";" + orders + ";");
    // Embedded SQL compiles against the painters' connection.
    TestDatabase database;
    // The tables are made before the connection is handed to the painters, because the SQL in the
    // sources is checked against them while it compiles.
    database.run(from_utf8(read_file(source_path("samples/orders/orders.sql"))));
    context->connection = database.connect();
    PlRun importing = run();
    EXPECT_EQ(pl_import_files(importing, files, orders), PlGoOn::go_on);
    // The text after << is evaluated only when the expectation fails, that is, when there is at
    // least one box, so front() is never called on an empty list. The same form is used in the
    // tests below.
    EXPECT_TRUE(ui.boxes().empty()) << ui.boxes().front().text;
    const auto stored = entries(orders);
    for (const std::string& file : files) {
        const std::string source(path_file_name(file));
        EXPECT_THAT(stored, Contains(Key(source)));
        // For windows the compiled entry is looked for too: cutting the 4 characters of ".srw" and
        // adding ".win" turns "w_x.srw" into "w_x.win".
        if (source.ends_with(".srw"))
            EXPECT_THAT(stored, Contains(Key(source.substr(0, source.size() - 4) + ".win")));
    }
}

// The name in the header decides which entry is written, so it must be a plain object name with a
// source extension. The three headers break this by a path, by a foreign extension and by having
// no period.
TEST_F(Operations, ImportRefusesAHeaderThatNamesNoObject)
{
    for (const std::string header :
        {"$KVExportHeader$../evil.srw\r\n", "$KVExportHeader$w_x.txt\r\n", "$KVExportHeader$no period\r\n"}) {
        const std::string file = join_path(folder, "bad.srw");
        write_whole_file(file, header + "body\r\n");
        PlRun importing = run();
        // Yes is the answer that lets a command go on, so the false result comes from the header
        // and not from a No.
        ui.answer_box(IDYES);
        EXPECT_FALSE(pl_import_file(importing, file, b)) << header;
    }
    // Checked once after all three files: none of them left an entry behind.
    EXPECT_THAT(entries(b), testing::IsEmpty());
}

// The import may delete the file it read, so the order matters: the file is the only copy of the
// source until the entry is stored.
TEST_F(Operations, TheEnvironmentsImportStoresAndCompilesAFileAndDeletesItOnlyOnceStored)
{
    const std::string file = join_path(folder, "f_twice.txt");
    const std::string source = entry_text(a, "f_twice.srf");
    struct Case {
        std::string library;
        std::string entry;
        bool stored;
    };
    // The three refusals come first, for a library that does not exist, a name with a blank and an
    // extension that is no source's. The last case then stores into a library that is still empty.
    const Case cases[] = {
        {join_path(folder, "missing.kvl"), "f_twice.srf", false},
        {b, "bad name.srf", false},
        {b, "f_twice.txt", false},
        {b, "f_twice.srf", true},
    };
    for (const Case& c : cases) {
        // Written anew for each case, as a successful import removes it.
        ASSERT_TRUE(write_whole_file(file, source));
        PlRun importing = run();
        EXPECT_EQ(PL_UTILIMPORTFILE(importing, file, c.library, c.entry, PlImportMode::copy_compile), c.stored)
            << c.entry << " in " << c.library;
        EXPECT_EQ(file_exists(file), !c.stored) << "the file goes only once it is stored";
        if (!c.stored)
            EXPECT_EQ(ui.boxes().back().text, "Internal Error: Import file name could not be found.");
        else
            EXPECT_EQ(importing.changed.size(), 1u) << "the library is listed again";
    }
    const auto stored = entries(b);
    EXPECT_THAT(stored, Contains(Key("f_twice.srf")));
    EXPECT_THAT(stored, Contains(Key("f_twice.fun"))) << "compiled fully";
    EXPECT_EQ(entry_text(b, "f_twice.srf"), source);
}

TEST_F(Operations, TheDestinationLibraryIsChosenFromTheSearchPath)
{
    // Within this test the variable hides the function chosen above. The dialog's lambda writes to
    // it by reference, so it has to outlive both dialogs.
    std::optional<std::string> chosen;
    // The call returns only when its dialog closes, so it is started through ui.start and the test
    // goes on beside it.
    ui.start([&] { chosen = PL_UTILGETIMPORTLIB(*context, context->frame); });
    const HWND dialog = ui.find("Select Destination Library");
    ASSERT_TRUE(dialog);
    // The frame is resized while the dialog is open, and a picture is taken at each size.
    for (const SIZE screen : {SIZE{800, 600}, SIZE{1024, 768}}) {
        ui.resize(context->frame, screen.cx, screen.cy);
        ui.screenshot(fmt::format("library_destination_dialog_{}x{}", screen.cx, screen.cy));
    }
    const HWND list = GetDlgItem(dialog, 6862);
    // Two rows, for the two libraries on the search path.
    ASSERT_EQ(SendMessage(list, LB_GETCOUNT), 2);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL), 0) << "the first library is offered";
    // With -1 as the start the whole list is searched from its first row, and only an exact match
    // counts.
    const LRESULT row = SendMessage(list, LB_FINDSTRINGEXACT, WPARAM(-1), to_lparam(b.c_str()));
    ASSERT_NE(row, LB_ERR);
    RECT second{};
    SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(row), to_lparam(&second));
    // Aims at the row itself: 10 pixels in from its left edge and half way down. A row from 16 to
    // 32 is clicked at 24.
    ui.double_click(list, {second.left + 10, (second.top + second.bottom) / 2});
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(chosen, b);

    // The variable still holds b from the first dialog, so the empty value below shows that Escape
    // returns no library, not that nothing was written.
    ui.start([&] { chosen = PL_UTILGETIMPORTLIB(*context, context->frame); });
    ui.press(VK_ESCAPE);
    EXPECT_EQ(chosen, std::nullopt);
}

// Follows one window through a whole check-out: the mark in both libraries, the refusal to another
// user, an edit of the working copy and the way back into the master.
TEST_F(Operations, CheckOutAndInForTwoUsersProtectsTheMasterAndTheWorkingCopy)
{
    PlRun checking = run();
    // Only the compiled entry is named, yet its source travels with it, and the mark is kept on
    // the source.
    ASSERT_EQ(pl_check_out_entries(checking, {chosen(a, "w_main.win")}, b), PlGoOn::go_on);
    EXPECT_TRUE(ui.boxes().empty()) << ui.boxes().front().text;
    EXPECT_THAT(entries(b), Contains(Key("w_main.win")));
    EXPECT_THAT(entries(b), Contains(Key("w_main.srw")));
    LmiCheckOut mark;
    ASSERT_EQ(state(a, "w_main.srw", &mark), LmiResult::checked_out);
    EXPECT_EQ(mark.role, CheckOutRole::master);
    EXPECT_EQ(mark.user, "dev1");

    // Nobody overwrites the master copy, the user who checked it out included; only dev1 the copy.
    EXPECT_EQ(pl_check_overwrite(checking, 7349, "dev1", "w_main.srw", a, false, true), IDNO);
    // The result 1 lets the copy go on and IDNO refuses it. For the same user the library decides:
    // dev1 may write to the working copy in b but not to the master in a.
    EXPECT_EQ(pl_check_overwrite(checking, 7349, "dev1", "w_main.srw", b, false, true), 1);
    EXPECT_EQ(pl_check_overwrite(checking, 7349, "dev2", "w_main.srw", b, false, true), IDNO);
    EXPECT_EQ(ui.boxes().back().text, "Copy of library entry failed. Entry is checked out by user 'dev1'.");

    // The run stays the same and only the profile changes, so the check-in has to go by the user
    // set there when it is called.
    set_user("dev2");
    ui.answer_box(IDNO);
    EXPECT_EQ(pl_check_in_entries(checking, {chosen(b, "w_main.win")}), PlGoOn::stop);
    EXPECT_EQ(state(b, "w_main.srw"), LmiResult::checked_out) << "another user cannot check it in";

    set_user("dev1");
    // Stands for an edit in a painter. Storing over the working copy must leave its mark in place,
    // or the check-in below would have nothing to go by.
    store(b, "w_main.srw", entry_text(b, "w_main.srw") + "\r\n// edited", "");
    ASSERT_EQ(pl_check_in_entries(checking, {chosen(b, "w_main.win")}), PlGoOn::go_on);
    EXPECT_EQ(state(a, "w_main.srw"), LmiResult::ok);
    EXPECT_THAT(entry_text(a, "w_main.srw"), testing::EndsWith("// edited"));
    EXPECT_THAT(entries(b), Not(Contains(Key("w_main.srw")))) << "check-in moves the working copy back";
}

// A query has a source entry alone. Check-out and check-in must not look for a compiled partner
// here, although for a window a missing partner is a failure, as the next test shows.
TEST_F(Operations, AQueryIsCheckedOutAndInWithoutACompiledEntry)
{
    store(a, "q_orders.srq", "select id from orders", "all orders");
    PlRun checking = run();
    ASSERT_EQ(pl_check_out_entries(checking, {chosen(a, "q_orders.srq")}, b), PlGoOn::go_on);
    EXPECT_TRUE(ui.boxes().empty()) << ui.boxes().front().text;
    EXPECT_THAT(entries(b), Contains(Pair("q_orders.srq", "all orders")));
    ASSERT_EQ(pl_check_in_entries(checking, {chosen(b, "q_orders.srq")}), PlGoOn::go_on);
    EXPECT_TRUE(ui.boxes().empty()) << ui.boxes().front().text;
    EXPECT_EQ(state(a, "q_orders.srq"), LmiResult::ok);
    EXPECT_THAT(entries(a), Contains(Key("q_orders.srq")));
}

TEST_F(Operations, AFailedTransferLeavesTheMarksAsBefore)
{
    // A source without its compiled entry: the mark is set, the copy of the second entry fails.
    store(a, "w_lost.srw", "source only", "");
    PlRun checking = run();
    // The failure box asks whether to continue; No makes the command return stop.
    ui.answer_box(IDNO);
    EXPECT_EQ(pl_check_out_entries(checking, {chosen(a, "w_lost.win")}, b), PlGoOn::stop);
    EXPECT_THAT(ui.boxes().back().text, testing::StartsWith("Check out of library entry failed."));
    // Neither library keeps a mark. One left in a would lock the source although no working copy
    // exists.
    EXPECT_EQ(state(a, "w_lost.srw"), LmiResult::ok);
    EXPECT_EQ(state(b, "w_lost.srw"), LmiResult::ok);

    // Check-in to a master library that is gone.
    const std::string c = join_path(folder, "c.kvl");
    // A third library is the master here so that it can be deleted without harming the fixture's
    // own. Both entries of the window are copied, since a check-out needs the pair.
    ASSERT_EQ(LMI_CREATE_LIBRARY(c), LmiResult::ok);
    ASSERT_EQ(LMI_COPY_ENTRY("w_main.srw", {}, a, c), LmiResult::ok);
    ASSERT_EQ(LMI_COPY_ENTRY("w_main.win", {}, a, c), LmiResult::ok);
    ASSERT_EQ(pl_check_out_entries(checking, {chosen(c, "w_main.win")}, b), PlGoOn::go_on);
    // Deleted after the check-out, so that the mark in b names a master that no longer exists.
    ASSERT_EQ(LMI_DELETE_LIBRARY(c), LmiResult::ok);
    ui.answer_box(IDNO);
    EXPECT_EQ(pl_check_in_entries(checking, {chosen(b, "w_main.win")}), PlGoOn::stop);
    LmiCheckOut mark;
    EXPECT_EQ(state(b, "w_main.srw", &mark), LmiResult::checked_out) << "the working copy is still marked";
    // The working copy now holds the only state of the work, so it must keep both its entry and
    // its role.
    EXPECT_EQ(mark.role, CheckOutRole::working_copy);
    EXPECT_THAT(entries(b), Contains(Key("w_main.srw")));
}

// An object's source and compiled entries travel together: when the library they go to has room for one of them
// and not the other, it keeps the pair it had, whichever command moved them.
TEST_F(Operations, ATransferThatCannotWriteBothEntriesKeepsTheDestinationsPair)
{
    // Large enough that the size of the library file, and not some small page left free in it,
    // decides whether an entry fits.
    const std::string big(200'000, 'x');
    // Read once before the loop: all three commands must leave this same pair in a.
    const std::string old_source = entry_text(a, "w_main.srw");
    const std::string old_compiled = entry_text(a, "w_main.win");
    const struct {
        std::string_view name;
        std::function<PlGoOn(PlRun&)> transfer; // of w_main from b into a, whose pair stays
    } transfers[] = {
        {"check in", [&](PlRun& r) { return pl_check_in_entries(r, {chosen(b, "w_main.win")}); }},
        {"copy", [&](PlRun& r) { return pl_copy_move_entries(r, PlTransfer::copy, {chosen(b, "w_main.win")}, a); }},
        {"move", [&](PlRun& r) { return pl_copy_move_entries(r, PlTransfer::move, {chosen(b, "w_main.win")}, a); }},
    };
    for (const auto& [name, transfer] : transfers) {
        PlRun checking = run();
        // Only the check-in needs a check-out before it. For copy and move it is enough that b
        // holds the two entries, which are stored next.
        if (name == "check in")
            ASSERT_EQ(pl_check_out_entries(checking, {chosen(a, "w_main.win")}, b), PlGoOn::go_on);
        store(b, "w_main.srw", big, "");
        store(b, "w_main.win", big, "");
        // The master may grow by one of the two entries, not by both.
        rlimit limit{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
        // By default this signal ends the process when a write passes the limit. Ignored, it lets
        // the write fail with an error that the library can report.
        const auto ignored = std::signal(SIGXFSZ, SIG_IGN);
        // With 300,000 bytes to spare, one entry of 200,000 fits and the second, making 400,000,
        // does not. Only the soft limit is lowered: a lowered hard limit could not be raised again
        // by an ordinary process.
        const rlimit room{static_cast<rlim_t>(file_info(a)->size) + 300'000, limit.rlim_max};
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &room), 0);
        ui.answer_box(IDNO);
        const PlGoOn result = transfer(checking);
        // The limit holds for every file the process writes, so it is lifted at once, before a
        // check can leave the test or write a message.
        setrlimit(RLIMIT_FSIZE, &limit);
        std::signal(SIGXFSZ, ignored);

        EXPECT_EQ(result, PlGoOn::stop) << name;
        // Compared whole, not printed: the entries are large.
        EXPECT_TRUE(entry_text(a, "w_main.srw") == old_source) << name;
        EXPECT_TRUE(entry_text(a, "w_main.win") == old_compiled) << name;
        EXPECT_TRUE(entry_text(b, "w_main.srw") == big) << name << ": the working copy is kept";
        EXPECT_TRUE(entry_text(b, "w_main.win") == big) << name;
        if (name == "check in") {
            EXPECT_EQ(state(b, "w_main.srw"), LmiResult::checked_out) << "the copy is still checked out";
            std::string master;
            // Ends the check-out by hand, as the check-in did not, so that the rounds for copy and
            // move start without it.
            ASSERT_EQ(LMI_CLEAR_CHECKOUT("w_main.srw", b, master), LmiResult::ok);
        }
        LibraryHandle library = LMI_OPEN_LIBRARY(b, LibraryMode::read_write);
        // Both entries go, so that the next round starts with a b that does not hold the window.
        LMI_DELETE_ENTRY(*library, "w_main.srw");
        LMI_DELETE_ENTRY(*library, "w_main.win");
    }
}

TEST_F(Operations, OptimizeKeepsMarksAndCommentsDropsOrphansAndShrinks)
{
    // A compiled entry without a source, which optimize drops and reports.
    store(a, "w_orphan.win", "compiled only", "");
    store(a, "w_big.srw", std::string(200000, 'x'), "");
    store(a, "w_big.win", std::string(200000, 'x'), "");
    {
        LibraryHandle library = LMI_OPEN_LIBRARY(a, LibraryMode::read_write);
        ASSERT_EQ(LMI_SET_ENTRY_COMMENTS(*library, "f_twice.srf", "doubles"), LmiResult::ok);
        // Deleting the two large entries leaves their pages in the file as free space, which gives
        // optimize something to shrink.
        LMI_DELETE_ENTRY(*library, "w_big.srw");
        LMI_DELETE_ENTRY(*library, "w_big.win");
    }
    PlRun checking = run();
    // Naming the compiled function marks its source in a, and that mark has to come through the
    // rewriting of the library.
    ASSERT_EQ(pl_check_out_entries(checking, {chosen(a, "f_twice.fun")}, b), PlGoOn::go_on);
    // Measured after the deletions and the check-out, so the smaller size below is the work of
    // optimize alone.
    const auto before = file_info(a)->size;
    PlRun optimizing = run();
    ASSERT_TRUE(pl_optimize_library(optimizing, a, true));
    EXPECT_THAT(ui.boxes().back().text, testing::HasSubstr("Found object for w_orphan"));
    EXPECT_LT(file_info(a)->size, before);
    EXPECT_TRUE(file_exists(join_path(folder, "a.bak")));
    const auto kept = entries(a);
    EXPECT_THAT(kept, Contains(Pair("f_twice.srf", "doubles")));
    EXPECT_THAT(kept, Not(Contains(Key("w_orphan.win"))));
    EXPECT_THAT(kept, Contains(Key("w_main.win")));
    EXPECT_EQ(state(a, "f_twice.srf"), LmiResult::checked_out) << "the marks survive";
}

TEST_F(Operations, BuildsADynamicLibraryOfCompiledEntriesAndReportsAMissingResourceList)
{
    PlRun building = run();
    // The result lies beside the library under the same name with the extension .kvd. An empty
    // string stands for no resource list.
    ASSERT_TRUE(pl_build_dynamic_library(building, a, ""));
    const auto built = entries(join_path(folder, "a.kvd"));
    EXPECT_THAT(built, Contains(Key("w_main.win")));
    EXPECT_THAT(built, Not(Contains(Key("w_main.srw"))));
    EXPECT_THAT(built, Not(Contains(Key("app.pra"))));

    ui.answer_box(IDYES);
    EXPECT_FALSE(pl_build_dynamic_library(building, a, join_path(folder, "missing.kvr")))
        << "a resource list that cannot be read fails the build";
    EXPECT_THAT(ui.boxes().back().text, testing::StartsWith("Adding resources failed"));

    // The list is a text file of the user's, in UTF-8: a name that is not ASCII is the file of that name.
    const std::string picture = join_path(folder, "pic_\xE9.bmp");
    ASSERT_TRUE(write_whole_file(picture, "BM"));
    const std::string list = join_path(folder, "pictures.kvr");
    ASSERT_TRUE(write_whole_file(list, to_utf8(picture) + "\r\n"));
    EXPECT_TRUE(pl_build_dynamic_library(building, a, list)) << ui.boxes().back().text;
    // The resource is stored under the full path that the list gives, not under the bare file
    // name.
    EXPECT_THAT(entries(join_path(folder, "a.kvd")), Contains(Key(picture)));
}

// Each command leaves the status line on its idle text, however it ended.
TEST_F(Operations, CommandsEndOnTheIdleText)
{
    open_painter();
    ASSERT_TRUE(double_click(b));
    // The order counts: the check-out puts into b the working copy that the check-in after it
    // returns. An answer of 0 means that no box is expected and none is prepared.
    const struct {
        std::string library;
        std::string entry;
        std::vector<std::string> command;
        std::string destination; // typed into the library dialog
        int answer;              // of the box, if one comes
    } commands[] = {
        {a, "w_main.win", {"Entry", "Copy..."}, "a.kvl", IDNO}, // fails: the same library
        {a, "w_main.win", {"Source", "Check Out..."}, "b.kvl", 0},
        {b, "w_main.win", {"Source", "Check In..."}, "", 0},
    };
    for (const auto& command : commands) {
        ASSERT_TRUE(click_entry(command.library, command.entry));
        // Set before the command is chosen, because the box may come up while it runs.
        if (command.answer != 0)
            ui.answer_box(command.answer);
        ASSERT_TRUE(choose(command.command));
        // The check-in shows no library dialog, as the mark already tells where the entry goes
        // back to.
        if (!command.destination.empty()) {
            const HWND dialog =
                ui.find(command.command[1] == "Copy..." ? "Copy Library Entries" : "Check Out Library Entries");
            ASSERT_TRUE(dialog);
            SetFocus(GetDlgItem(dialog, 1152));
            // The line feed at the end is typed as Enter, which accepts the dialog.
            ui.type(command.destination + "\n");
            ui.settle();
        }
        EXPECT_EQ(sys_status_text(*context), "Ready") << command.command[1];
    }
    EXPECT_EQ(state(a, "w_main.srw"), LmiResult::ok) << "checked in again";
}

// A build that fails half way, after the old dynamic library was agreed to be replaced, leaves it as it was, and
// none is left behind where there was none.
TEST_F(LibraryPainter, AFailedDynamicLibraryBuildLeavesTheOldFileAsItWas)
{
    open_painter();
    const std::string dynamic = join_path(folder, "a.kvd");
    // Two lists fail at different points: nonexist.kvr cannot be opened at all, while some.kvr can
    // be read but names a picture that does not exist.
    write_file(join_path(folder, "some.kvr"), "logo.bmp\r\n"); // which is not there
    // Goes through the dialog as a user would and tells whether the build succeeded: success
    // closes the dialog, a failure leaves it open and it is then cancelled, so that the next call
    // finds the painter free.
    const auto build = [&](std::string_view list) {
        EXPECT_TRUE(click(a));
        EXPECT_TRUE(choose({"Utilities", "Build Dynamic Library..."}));
        const HWND dialog = ui.find("Build Dynamic Runtime Library");
        EXPECT_TRUE(dialog);
        SetDlgItemText(dialog, 6860, list);
        ui.answer_box(IDYES); // replace the old one, when there is one
        ui.click(GetDlgItem(dialog, IDOK));
        ui.settle();
        const bool built = !IsWindow(dialog);
        if (!built)
            ui.click(GetDlgItem(dialog, IDCANCEL));
        ui.settle();
        return built;
    };
    // The files that a build writes before the result takes its final name. At the end none may be
    // left in the folder.
    const auto drafts = [&] {
        std::vector<std::string> names;
        for (const FileInfo& file : list_folder(folder, ".kvdraft*"))
            names.push_back(file.name);
        return names;
    };
    // First without an old file: a failed build must not leave a partial one under the final name.
    for (const std::string list : {"nonexist.kvr", "some.kvr"}) {
        EXPECT_FALSE(build(list)) << list;
        EXPECT_THAT(ui.boxes().back().text, testing::StartsWith("Adding resources failed")) << list;
        EXPECT_FALSE(file_exists(dynamic)) << list;
    }
    ASSERT_TRUE(build(""));
    // The whole content is kept, since an equal size or mere existence would not show that the
    // failed builds below left the file alone.
    const std::optional<std::string> old = read_whole_file(dynamic);
    ASSERT_TRUE(old);
    EXPECT_THAT(entries(dynamic), Contains(Key("w_main.win")));
    for (const std::string list : {"nonexist.kvr", "some.kvr"}) {
        EXPECT_FALSE(build(list)) << list;
        EXPECT_EQ(read_whole_file(dynamic), old) << list;
    }
    EXPECT_THAT(drafts(), testing::IsEmpty());
    EXPECT_EQ(sys_status_text(*context), "Ready");
}

TEST_F(Operations, RegeneratesEntriesOfTheLibraryList)
{
    PlRun regenerating = run();
    EXPECT_EQ(pl_regenerate_entries(regenerating, {chosen(a, "f_twice.fun"), chosen(a, "w_main.win")}), PlGoOn::go_on);
    EXPECT_TRUE(ui.boxes().empty()) << ui.boxes().front().text;
    // Two entries were regenerated, but both lie in a, and a library is counted once.
    EXPECT_EQ(regenerating.changed.size(), 1u);

    // This library is never put on the library list, and for that reason alone the command refuses
    // its entry.
    const std::string c = join_path(folder, "c.kvl");
    ASSERT_EQ(LMI_CREATE_LIBRARY(c), LmiResult::ok);
    ASSERT_EQ(LMI_COPY_ENTRY("w_main.srw", {}, a, c), LmiResult::ok);
    ui.answer_box(IDNO);
    EXPECT_EQ(pl_regenerate_entries(regenerating, {chosen(c, "w_main.win")}), PlGoOn::stop);
    EXPECT_THAT(ui.boxes().back().text, testing::HasSubstr("not in the\ncurrent library list"));
}

TEST_F(Operations, DeleteStopsOnNoAfterAFailure)
{
    // A Gridform whose entries are gone: both deletions fail.
    PlRun deleting = run();
    // Without the question before each deletion, the only box to come is the one for the failure,
    // and the No below answers that one.
    deleting.confirm_delete = false;
    store(a, "d_keep.srd", "release 3;", "");
    ui.answer_box(IDNO);
    // The missing entry stands first, so d_keep would be deleted only if the command went on after
    // the No.
    EXPECT_EQ(pl_delete_entries(deleting, {chosen(a, "d_gone.gfo"), chosen(a, "d_keep.gfo")}), PlGoOn::stop);
    EXPECT_EQ(ui.boxes().back().text, "Delete of library entry failed. Continue?");
    EXPECT_THAT(entries(a), Contains(Key("d_keep.srd"))) << "No stops the command";
}

TEST_F(Operations, ExportFromALibraryThatIsGoneAsksAndOnlyYesGoesOn)
{
    const std::string gone = join_path(folder, "gone.kvl");
    // Yes passes over the entry and lets the others follow; No and Cancel alike end the whole
    // export.
    const struct {
        int answer;
        PlExportAnswer expected;
    } cases[] = {
        {IDYES, PlExportAnswer::skipped}, {IDNO, PlExportAnswer::cancelled}, {IDCANCEL, PlExportAnswer::cancelled}};
    for (const auto& [answer, expected] : cases) {
        PlRun exporting = run();
        ui.answer_box(answer);
        EXPECT_EQ(pl_export_dialog(exporting, exporting.owner, chosen(gone, "w_main.win")), expected) << answer;
        ASSERT_FALSE(ui.boxes().empty());
        EXPECT_THAT(ui.boxes().back().text, testing::StartsWith("Export of library entry failed."));
        EXPECT_THAT(ui.boxes().back().text, testing::EndsWith("Continue?"));
    }
}

} // namespace
} // namespace kv::test

namespace kv::test {
namespace {

TEST_F(LibraryPainter, MigratesAnApplicationWithAnObjectOfTheFirstRelease)
{
    open_environment();
    {
        // A function as the first release stored it: an old compiled form, and source without prototypes.
        LibraryHandle library = LMI_OPEN_LIBRARY(a, LibraryMode::read_write);
        ASSERT_EQ(lmi_store_entry(*library, "f_old.fun", Bytes{5, 0, 0, 0, 0, 0, 0, 0}), LmiResult::ok);
        // The function is defined without a forward prototype, which the migration has to add to
        // the source.
        const std::string source = "global type f_old from function_object\r\nend type\r\n"
                                   "global function int f_old (int n);return n\r\nend function\r\n";
        ASSERT_EQ(lmi_store_entry(*library, "f_old.srf",
                      ByteSpan(reinterpret_cast<const std::uint8_t*>(source.data()), source.size())),
            LmiResult::ok);
    }
    // Makes sure that the object counts as old before the migration, or the check at the end would
    // prove nothing.
    ASSERT_FALSE(OB_IS_VERS2_OBJ(*context->ob_context, a, "f_old.fun"));
    set_current_folder(folder);
    // Started through ui.start because the dialog opens within this call and keeps it from
    // returning.
    ui.start([this] { PL_CREATE({}, 1025, 0, nullptr, *context); });
    ui.settle();
    const HWND dialog = ui.find("Migrate Current Application From 2.0 to 3.0");
    ASSERT_TRUE(dialog) << "mode 1025 opens the migration at once";
    ui.screenshot("library_painter_migrate_dialog");
    // The answer is set before Enter is pressed, since accepting the dialog brings up the box
    // about the backup.
    ui.answer_box(IDYES);
    ui.press(VK_RETURN);
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_THAT(ui.boxes().front().text, testing::StartsWith("All 2.0 libraries should be backed up"));
    EXPECT_THAT(
        entry_text(a, "f_old.srf"), testing::HasSubstr("forward prototypes\r\nglobal function int f_old (int n)"));
    EXPECT_TRUE(OB_IS_VERS2_OBJ(*context->ob_context, a, "f_old.fun")) << "converted and compiled";
}

// Makes texts comparable that differ only in their line ends: "a\r\nb" and "a\nb" both give
// "a\nb".
std::string without_returns(std::string text)
{
    std::erase(text, '\r');
    return text;
}

// The compiled Gridform that a build stores is the one its stored source compiles to, so that Regenerate, which
// compiles that source, stores the same bytes: a retrieve statement over two lines keeps its line ends.
TEST_F(LibraryPainter, RegenerateStoresTheBuiltGridformUnchanged)
{
    std::vector<SourceText> sources = sample_sources;
    sources.push_back({"d_lines.srd",
        "release 3;\ngridform(units=1 processing=0 color=16777215)\ndetail(height=18)\n"
        "table(column=(type=number name=id dbname=\"id\")\n"
        "  retrieve=\"select id from items\n    where id > 0 order by id\")\n"
        "column(band=detail id=1 alignment=\"0\" x=\"3\" y=\"1\" width=\"160\" height=\"16\")\n"});
    build(a, sources);
    const std::string built = entry_text(a, "d_lines.gfo");
    // Shows that the second line of the statement is in the compiled image, so the comparison
    // below really covers the line end within it.
    ASSERT_NE(built.find("where id > 0"), std::string::npos);
    open_painter();
    ASSERT_TRUE(click_entry(a, "d_lines.gfo"));
    ASSERT_TRUE(choose({"Entry", "Regenerate"}));
    EXPECT_TRUE(ui.boxes().empty()) << ui.boxes().front().text;
    const std::string regenerated = entry_text(a, "d_lines.gfo");
    // For the failure message only: it leaves out what comes before the statement and shows where
    // the two images part.
    const auto retrieve = [](const std::string& image) { return image.substr(image.find("select id")); };
    // The two are compared with == inside EXPECT_TRUE, so a failure prints the statement and not
    // the whole images.
    EXPECT_TRUE(regenerated == built) << retrieve(built) << " became " << retrieve(regenerated);
}

// An application already in release 3 form is compiled again whole: every object, not only those out of
// date, and the tree shows the new dates. Sources keep their text, stored again as a compile stores them.
TEST_F(LibraryPainter, MigrateCompilesEveryObjectOfTheApplicationAgain)
{
    std::vector<SourceText> sources = sample_sources;
    // A menu, a user object and a structure join the samples, so that the migration meets these
    // kinds as well as the application, the window and the function.
    sources.push_back({"m_one.srm",
        "forward\nglobal type m_one from menu\nend type\ntype m_file from menu within m_one\nend type\n"
        "end forward\n\nglobal type m_one from menu\nm_file m_file\nend type\nglobal m_one m_one\n\n"
        "on m_one.create\nm_one=this\nthis.m_file=create m_file\nthis.Item[]={m_file}\nend on\n\n"
        "on m_one.destroy\ndestroy(this.m_file)\nend on\n\ntype m_file from menu within m_one\nend type\n\n"
        "on m_file.create\nthis.Text=\"&File\"\nend on\n"});
    sources.push_back({"u_one.sru", "global type u_one from userobject\nint Width=200\nint Height=100\nend type\n"});
    sources.push_back({"s_one.srs", "global type s_one from structure\nstring text\nend type\n"});
    build(a, sources);
    // Reads stamp and contents of every entry directly from the file, without the library calls
    // that are under test. Taken before and after the migration, the two maps are compared entry
    // by entry.
    const auto stamps = [&] {
        std::map<std::string, std::pair<std::int64_t, std::string>> found;
        sqlite3* file = nullptr;
        EXPECT_EQ(sqlite3_open(native_path(a).c_str(), &file), SQLITE_OK);
        sqlite3_stmt* rows = nullptr;
        sqlite3_prepare_v2(file, "SELECT name, stamp, contents FROM entries", -1, &rows, nullptr);
        while (sqlite3_step(rows) == SQLITE_ROW) {
            // SQLite returns a null pointer for an empty blob, which becomes an empty string. The
            // bytes are copied here because the pointers hold only until the next step.
            const auto* contents = static_cast<const char*>(sqlite3_column_blob(rows, 2));
            found[reinterpret_cast<const char*>(sqlite3_column_text(rows, 0))] = {sqlite3_column_int64(rows, 1),
                contents ? std::string(contents, static_cast<std::size_t>(sqlite3_column_bytes(rows, 2))) : ""};
        }
        // The statement goes before the connection: with a statement still open, sqlite3_close
        // would refuse and leave the file open.
        sqlite3_finalize(rows);
        sqlite3_close(file);
        return found;
    };
    {
        // As if compiled long ago: each object is up to date, and a new compile shows in its date.
        sqlite3* file = nullptr;
        ASSERT_EQ(sqlite3_open(native_path(a).c_str(), &file), SQLITE_OK);
        // All entries get the same old stamp, so that none looks out of date against another.
        // Whatever is compiled now gets a larger one.
        ASSERT_EQ(sqlite3_exec(file, "UPDATE entries SET stamp = 1000000000", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(file);
    }
    const auto before = stamps();
    const std::vector<std::string> compiled = {
        "app.apl", "w_main.win", "f_twice.fun", "m_one.men", "u_one.udo", "s_one.str"};
    // The later lookups go by these names, so a missing one is reported here.
    for (const std::string& entry : compiled)
        ASSERT_TRUE(before.contains(entry)) << entry;
    // Opened only after the stamps were changed, so that the tree reads the old dates; the next
    // check relies on that.
    open_painter();
    ASSERT_EQ(pl_find_item(sheet(), "w_main.win")->entry.time_stamp, 1000000000u);
    ASSERT_TRUE(choose({"Utilities", "Migrate Current Application From 2.0 to 3.0..."}));
    const HWND dialog = ui.find("Migrate Current Application From 2.0 to 3.0");
    ASSERT_TRUE(dialog);
    ui.answer_box(IDYES);
    ui.press(VK_RETURN);
    EXPECT_FALSE(IsWindow(dialog));
    // Exactly one box, the one answered with Yes; an object that failed to compile would have
    // brought another.
    ASSERT_EQ(ui.boxes().size(), 1u) << ui.boxes().back().text;
    const auto after = stamps();
    for (const auto& [entry, stored] : before) {
        if (std::find(compiled.begin(), compiled.end(), entry) != compiled.end())
            EXPECT_GT(after.at(entry).first, 1000000000) << entry << " compiled again";
        else
            EXPECT_EQ(without_returns(after.at(entry).second), without_returns(stored.second)) << entry;
    }
    for (const std::string& entry : compiled)
        EXPECT_GT(pl_find_item(sheet(), entry)->entry.time_stamp, 1000000000u) << entry << " shown as compiled";
}

} // namespace
} // namespace kv::test
