// Searching entries' source for a text: what is found, where, and how the match list shows it.
#include "library_fixture.h"

#include "frame/frame_state.h"
#include "frame/objects/object_dialogs.h"
#include "frame/objects/object_list.h"
#include "frame/services.h"
#include "objmgr/class_queries.h"
#include "painters/gridform/sheet/painter.h"
#include "painters/library/dialogs/browse_on_open.h"
#include "painters/library/dialogs/object_browser.h"
#include "painters/library/dialogs/search.h"
#include "platform/commdlg/common_dialogs.h"
#include "platform/controls/list_box.h"
#include "platform/gdi/font.h"
#include "platform/gdi/scoped.h"
#include "platform/kernel/file.h"
#include "platform/kernel/path.h"
#include "platform/user/clipboard.h"
#include "platform/user/control_messages.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "platform/user/paint.h"
#include "platform/user/scroll_bar.h"
#include "platform/user/window.h"
#include "support/printed_file.h"
#include <fmt/format.h>
#include <map>
#include <sqlite3.h>

#include <gmock/gmock.h>

namespace kv::test {
namespace {

// The table pairs a text with a line and says whether it should be found. Without case, "ab" finds
// both "AB" and "Ab"; with case it finds "ab" but not "AB". A blank in the text stands for one
// blank or one tab, so "a b" is found in "long a", tab, "b = 1".
TEST(TextFinder, MatchesCaseAsAskedAndABlankAlsoATab)
{
    struct Case {
        std::string_view text;
        bool match_case;
        std::string_view line;
        bool found;
    };
    // The rows also try the edges: two tabs in a row do not count as one blank, a line shorter
    // than the text ("en" for "end") gives no match, and a match that finishes on the line's last
    // character ("the end") still counts.
    const Case cases[] = {
        {"ab", false, "xxAByy", true},
        {"ab", false, "xxAbyy", true},
        {"ab", true, "xxAByy", false},
        {"ab", true, "xxabyy", true},
        {"a b", false, "long a\tb = 1", true},
        {"x y", false, "zzzzzx\tyzz", true}, // the character after a window is a tab
        {"x y", false, "zzzzx\t\tyzz", false},
        {"end", false, "en", false},
        {"end", false, "the end", true},
    };
    // Every row is checked by the same statement, so the message carries the text and the line to
    // tell which row failed.
    for (const Case& c : cases)
        EXPECT_EQ(PlTextFinder(c.text, c.match_case).found_in(c.line), c.found) << c.text << " in " << c.line;
}

// For tests that need the libraries and the context but no painter sheet: the constructor opens
// the environment, so a test body can store entries or search at once. Tests that work the sheet
// derive from LibraryPainter directly and call open_painter().
class Search : public LibraryPainter {
protected:
    Search() { open_environment(); }
    // Names an entry of library a the way a choice in the tree does. The object's name is the
    // entry up to its last dot, so "w_main.win" gives "w_main"; a name without a dot would be kept
    // whole, because rfind then returns npos.
    PlChosenEntry chosen(std::string entry, PlTreeKind kind)
    {
        return {a, PlListedEntry{kind, entry, entry.substr(0, entry.rfind('.'))}};
    }
};

// The text is given in capitals while the script writes f_twice, so the default options have to
// ignore case for anything to be found. The search returns groups by entry, and pl_match_rows
// flattens them into the headings and numbered lines that the list shows.
TEST_F(Search, FindsLinesByPartWithTheirNumbersWithinTheScript)
{
    const auto groups = pl_search_entries(*context,
        {chosen("w_main.win", PlTreeKind::window), chosen("f_twice.fun", PlTreeKind::function)}, "F_TWICE", {});
    // Both entries have to give a group: the window because its open script calls the function,
    // the function because its own source names it.
    ASSERT_EQ(groups.size(), 2u);
    const auto rows = pl_match_rows(groups, {});
    std::vector<std::string> texts;
    for (const PlMatchRow& row : rows)
        texts.push_back(row.text);
    // A superset is enough, since the entries may match in other parts too; the exact texts still
    // pin the indentation, which grows by two blanks from entry to part and by two more to the
    // line.
    EXPECT_THAT(texts,
        testing::IsSupersetOf(std::vector<std::string>{"Entry Name: " + a + "(w_main)", "  Event Name: open",
            "    0002: n = f_twice(2)", "Entry Name: " + a + "(f_twice)"}));
    // The row is looked up by its shown text, and the number and script that it carries beside
    // that text are checked afterwards.
    const auto line = std::ranges::find(rows, std::string("    0002: n = f_twice(2)"), &PlMatchRow::text);
    ASSERT_NE(line, rows.end());
    EXPECT_EQ(line->line, 2);
    // Go To Painter tells the painter which script the line is in.
    EXPECT_EQ(line->script, (SysScriptLine{SysScriptLine::Kind::event, "open", "w_main"}));
    // A row need not belong to a script, so the lambda tests that there is one before it reads its
    // kind.
    const auto function = std::ranges::find_if(
        rows, [](const PlMatchRow& row) { return row.script && row.script->kind == SysScriptLine::Kind::function; });
    ASSERT_NE(function, rows.end());
    // For a global function the object's part is empty, where the event above gives "w_main" as
    // the object that owns it.
    EXPECT_EQ(function->script, (SysScriptLine{SysScriptLine::Kind::function, "f_twice", ""}));
}

// A script whose head stands alone on its line ("on open", as source files have it) is numbered from the line
// after it, as its painter and the compiler's messages number it; Go To Painter still finds the line.
TEST_F(Search, NumbersTheLinesOfAScriptAsItsPainterShowsThem)
{
    {
        // The block ends the read-write handle's life before the search runs, so the stored source
        // is not held open by the test while it is searched.
        LibraryHandle library = LMI_OPEN_LIBRARY(a, LibraryMode::read_write);
        const std::string text = "global type w_alone from window\r\nend type\r\nglobal w_alone w_alone\r\n\r\n"
                                 "on w_alone.open\r\nlong n\r\nn = f_twice(2)\r\nend on\r\n";
        lmi_store_entry(
            *library, "w_alone.srw", ByteSpan(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    }
    // The choice names w_alone.win, although just the source w_alone.srw was stored; the search
    // has to get from the compiled entry's name to the source by itself.
    const auto rows =
        pl_match_rows(pl_search_entries(*context, {chosen("w_alone.win", PlTreeKind::window)}, "f_twice", {}), {});
    const auto line = std::ranges::find(rows, std::string("    0002: n = f_twice(2)"), &PlMatchRow::text);
    ASSERT_NE(line, rows.end()) << rows.size();
    EXPECT_EQ(line->line, 2) << "the line that Go To Painter goes to, as the compiler counts it";
}

// A structure within the window, even one that stands among its types, has no scripts of its own.
TEST_F(Search, AScriptAfterAStructureIsTheWindows)
{
    {
        LibraryHandle library = LMI_OPEN_LIBRARY(a, LibraryMode::read_write);
        const std::string text = "global type w_alone from window\r\nend type\r\nglobal w_alone w_alone\r\n"
                                 "type s_pair from structure\r\nint a\r\nend type\r\n"
                                 "on open;long n\r\nn = f_twice(2)\r\nend on\r\n";
        lmi_store_entry(
            *library, "w_alone.srw", ByteSpan(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    }
    const auto rows =
        pl_match_rows(pl_search_entries(*context, {chosen("w_alone.win", PlTreeKind::window)}, "f_twice", {}), {});
    const auto line = std::ranges::find(rows, std::string("    0002: n = f_twice(2)"), &PlMatchRow::text);
    ASSERT_NE(line, rows.end()) << rows.size();
    // The last part names the owner. If the type declared most recently were taken, it would be
    // "s_pair".
    EXPECT_EQ(line->script, (SysScriptLine{SysScriptLine::Kind::event, "open", "w_alone"}));
}

// In w_main the name f_twice occurs in a script and in no part that stays switched on, so with
// scripts and variables off nothing is left to find.
TEST_F(Search, SearchesOnlyTheChosenParts)
{
    PlSearchOptions options;
    options.scripts = false;
    options.variables = false;
    EXPECT_TRUE(pl_search_entries(*context, {chosen("w_main.win", PlTreeKind::window)}, "f_twice", options).empty());
    // Run with the same options, this search shows that the empty result above comes from the
    // parts left out and not from a search that finds nothing at all.
    EXPECT_FALSE(pl_search_entries(*context, {chosen("w_main.win", PlTreeKind::window)}, "Title", options).empty());
}

// A query's source has no scripts or types, so its lines form one part. The text sought begins
// with a blank while the second line begins with a tab, which makes the match depend on a blank
// standing for a tab.
TEST_F(Search, SearchesAQueryByLines)
{
    {
        LibraryHandle library = LMI_OPEN_LIBRARY(a, LibraryMode::read_write);
        const std::string text = "select id,\r\n\tname from orders";
        lmi_store_entry(
            *library, "q_orders.srq", ByteSpan(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    }
    // The asserts on the sizes below come before the indexing, so an empty group or part ends the
    // test instead of being read out of range.
    const auto groups = pl_search_entries(*context, {chosen("q_orders.srq", PlTreeKind::query)}, " name", {});
    ASSERT_EQ(groups.size(), 1u);
    ASSERT_EQ(groups[0].parts.size(), 1u);
    ASSERT_EQ(groups[0].parts[0].lines.size(), 1u);
    // The shown text has lost the leading tab, yet the match needed it: the line is searched as it
    // is stored and trimmed for showing.
    EXPECT_EQ(groups[0].parts[0].lines[0].text, "name from orders");
}

// Follows the whole path of a search by hand: from the entry's menu to the search dialog, through
// a search without a match, to the match list, back by Escape, forward again by Enter and finally
// to the painter.
TEST_F(LibraryPainter, BrowsesFromTheEntryMenuAndGoesToThePainterOfTheMatch)
{
    open_painter();
    ASSERT_TRUE(click("w_main.win"));
    ASSERT_TRUE(choose({"Entry", "Browse..."}));
    HWND dialog = ui.find("Browse Library Entries");
    ASSERT_TRUE(dialog);
    ui.screenshot("library_painter_browse_dialog");
    ui.click(ui.find("Help", dialog));
    ASSERT_FALSE(ui.boxes().empty()) << "Help of the search";
    EXPECT_THAT(ui.boxes().back().text, testing::HasSubstr("library-painter.md"));
    SetFocus(GetDlgItem(dialog, 6860));
    // The line feed at the end is typed as Enter and starts the search. When nothing matches, a
    // box says so and the search dialog stays, which is why the next text can be set in the same
    // window.
    ui.type("nothing like this\n");
    ASSERT_FALSE(ui.boxes().empty());
    EXPECT_EQ(ui.boxes().back().text, "Match not found on \"nothing like this\" in selected entries.");
    // Setting the whole text replaces the one that failed; typing would have gone in beside it.
    SetDlgItemText(dialog, 6860, "f_twice");
    ui.press(VK_RETURN);
    const HWND matches = ui.find("Matching Library Entries");
    ASSERT_TRUE(matches);
    ui.screenshot("library_painter_matches_dialog");
    // One match is announced in the singular. The test that finds three in d_pick expects "3
    // &Matches" in the same control.
    EXPECT_EQ(GetDlgItemText(matches, 6890), "1 &Match Found On \"f_twice\":");
    ui.click(ui.find("Print", matches));
    // The printed job is turned back into text, so this checks what is on the paper and not merely
    // that a job was started.
    EXPECT_THAT(on_printed_file("pdftotext -layout", "-"), testing::HasSubstr("0002: n = f_twice(2)"));
    EXPECT_THAT(path_file_name(last_printed_file()), testing::MatchesRegex("Korvane(-[0-9]+)?\\.pdf"))
        << "a job started without a name";
    ui.press(VK_ESCAPE);
    dialog = ui.find("Browse Library Entries");
    ASSERT_TRUE(dialog) << "Cancel in the match list goes back to the search";
    // The dialog that came back still holds "f_twice", so Enter alone repeats the search.
    ui.press(VK_RETURN);
    ASSERT_TRUE(ui.find("Matching Library Entries"));
    // Enter in the match list is Go To Painter. With no window painter registered in this test the
    // attempt ends in a box that names the missing registration, PW_CREATE, and that box proves
    // which painter was asked for.
    ui.press(VK_RETURN);
    EXPECT_FALSE(ui.find("Matching Library Entries"));
    ASSERT_FALSE(ui.boxes().empty());
    EXPECT_THAT(ui.boxes().back().text, testing::HasSubstr("PW_CREATE")) << "the window painter is not registered here";
}

} // namespace
} // namespace kv::test

namespace kv::test {
namespace {

// Three windows are in play: the object dialog, the search that its Browse button opens, and the
// list in that search. What is chosen in the innermost one has to come out of the outermost call
// as its result.
TEST_F(Search, TheObjectDialogsBrowseButtonFindsAnObjectByItsTextAndChoosesIt)
{
    PlObjectSelection chosen;
    // The call is modal, so it is started through the driver and the test goes on beside it. It
    // writes chosen when it returns, so chosen is declared outside the lambda and is read after
    // is_running() has turned false.
    ui.start(
        [&] { chosen = PL_OPENOBJECTINOBJECTDLG(*context, PlObjectType::function, context->frame, {}, {}, false); });
    const HWND select = ui.find("Browse...");
    ASSERT_TRUE(select);
    ui.click(select);
    const HWND browse = ui.find("Browse Functions");
    ASSERT_TRUE(browse) << "the search opens";
    // The object dialog is hidden and not destroyed; select is its child and is still used here to
    // reach it.
    EXPECT_FALSE(IsWindowVisible(GetParent(select))) << "the object dialog steps aside";
    ui.screenshot("library_painter_browse_on_open");
    SetFocus(GetDlgItem(browse, 6860));
    // Typed in capitals, the text has to find the function regardless of case.
    ui.type("RETURN N");
    ui.click(GetDlgItem(browse, 6504));
    // The streamed message is evaluated when the assertion fails, that is, when there is at least
    // one box, so front() is not called on an empty list. The same form is used throughout these
    // tests.
    EXPECT_TRUE(ui.boxes().empty()) << ui.boxes().front().text;
    EXPECT_GT(SendDlgItemMessage(browse, 6874, LB_GETCOUNT), 0);
    // The test selects no row itself, so OK works with the selection that the search left in its
    // list. One OK ends both the search and the object dialog behind it.
    ui.click(GetDlgItem(browse, IDOK));
    EXPECT_FALSE(ui.is_running());
    EXPECT_EQ(chosen.status, PlSelectionStatus::chosen);
    EXPECT_EQ(chosen.name, "f_twice");
    EXPECT_EQ(chosen.library, a);
}

} // namespace
} // namespace kv::test

namespace kv::test {
namespace {

// Covers the three uses of the class browser: showing a hierarchy, printing it and regenerating
// it. The ancestor w_main comes from the sample sources and w_child is added to descend from it.
TEST_F(LibraryPainter, TheClassBrowserShowsTheSystemClassesAndTheApplicationsWindowsByDescent)
{
    std::vector<SourceText> sources = sample_sources;
    sources.push_back({"w_child.srw",
        "forward\nglobal type w_child from w_main\nend type\nend forward\n\nglobal type "
        "w_child from w_main\nend type\nglobal w_child w_child\n"});
    build(a, sources);
    // As if compiled long ago, so that the tree shows when they are compiled again.
    sqlite3* file = nullptr;
    // The stamps are set in the library's database directly, and before the painter is opened,
    // because the tree takes each entry's time from the library. The assertion on w_child.win
    // further down confirms that the old time did reach the tree.
    ASSERT_EQ(sqlite3_open(native_path(a).c_str(), &file), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(file, "UPDATE entries SET stamp = 1000000000", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(file);
    open_painter();
    ASSERT_EQ(pl_find_item(sheet(), "w_child.win")->entry.time_stamp, 1000000000u);
    ASSERT_TRUE(choose({"Utilities", "Browse Class Hierarchy..."}));
    const HWND dialog = ui.find("Class Browser");
    ASSERT_TRUE(dialog);
    ui.screenshot("library_painter_class_browser");
    // Reads the list afresh at each call, as the same control is filled with other classes when
    // another kind is clicked.
    const auto lines = [&] {
        std::vector<std::string> shown;
        const HWND list = GetDlgItem(dialog, 6917);
        for (int i = 0; i < SendMessage(list, LB_GETCOUNT); ++i)
            shown.push_back(list_text(list, i));
        return shown;
    };
    const std::vector<std::string> system = lines();
    EXPECT_GT(system.size(), 20u);
    // The blank before the name matters: it asks for a class that is indented, and it keeps a
    // class whose longer name merely ends in "window" from passing.
    EXPECT_THAT(system, testing::Contains(testing::EndsWith(" window")));
    EXPECT_THAT(system, testing::Contains(testing::EndsWith(" commandbutton")));
    ui.click(GetDlgItem(dialog, 6995));
    // A descendant is indented by five blanks for each step from the top, so w_child at the first
    // step stands after five.
    EXPECT_EQ(lines(), (std::vector<std::string>{"w_main", "     w_child"}));
    ui.click(GetDlgItem(dialog, 6888));
    EXPECT_TRUE(ui.boxes().empty()) << ui.boxes().front().text;
    // The form feed at the end is what pdftotext writes after a page, so the comparison also says
    // that the list took a single page.
    EXPECT_EQ(on_printed_file("pdftotext -layout", "-"), "Object Class Hierarchy:\n\nw_main\n     w_child\n\f");
    EXPECT_THAT(path_file_name(last_printed_file()), testing::MatchesRegex("Korvane(-[0-9]+)?\\.pdf"));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, 6513))) << "Regenerate";
    ui.click(GetDlgItem(dialog, 6513));
    EXPECT_TRUE(ui.boxes().empty()) << ui.boxes().front().text;
    ui.press(VK_ESCAPE);
    EXPECT_FALSE(IsWindow(dialog));
    // The entries are looked up in the tree again, since Regenerate has to refresh what the tree
    // shows and not just what the library holds. Both the ancestor and its descendant must be
    // newer than the time set above.
    for (const char* entry : {"w_main.win", "w_child.win"})
        EXPECT_GT(pl_find_item(sheet(), entry)->entry.time_stamp, 1000000000u) << entry << " as compiled again";
}

// Nonvisual user objects are listed with the user objects, and Regenerate finds their libraries: an ancestor
// whose fields changed is compiled again with its descendants, the deeper one in the other library.
TEST_F(LibraryPainter, TheClassBrowserRegeneratesNonvisualUserObjectsWithTheirDescendants)
{
    // Gives the same ancestor with or without further fields before "long n = 1". The plain form
    // is built first and the form with "string extra" is stored later, so the two differ in the
    // ancestor's layout alone.
    const auto base = [](std::string_view fields) {
        return fmt::format("global type u_base from nonvisualobject\nend type\ntype variables\n{}long n = 1\n"
                           "end variables\n",
            fields);
    };
    std::vector<SourceText> sources = sample_sources;
    sources.push_back({"u_base.sru", base("")});
    sources.push_back({"u_kid.sru", "global type u_kid from u_base\nend type\n"});
    sources.push_back(
        {"u_grand.sru", "global type u_grand from u_kid\nend type\ntype variables\nlong m\nend variables\n"});
    build(a, sources);
    // The second library has to exist before an entry can be moved to it. The build comes first,
    // so that u_grand is compiled beside its ancestors and then moved with its source.
    ASSERT_EQ(LMI_CREATE_LIBRARY(b), LmiResult::ok);
    for (const char* entry : {"u_grand.sru", "u_grand.udo"})
        ASSERT_EQ(LMI_MOVE_ENTRY(entry, {}, a, b), LmiResult::ok);
    sqlite3* file = nullptr;
    // Both libraries are set back to the same old time; otherwise the entry that was moved to b
    // could not be told from one compiled again.
    for (const std::string& library : {a, b}) {
        ASSERT_EQ(sqlite3_open(native_path(library).c_str(), &file), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(file, "UPDATE entries SET stamp = 1000000000", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(file);
    }
    {
        LibraryHandle handle = LMI_OPEN_LIBRARY(a, LibraryMode::read_write);
        const std::string changed = base("string extra\n");
        // Only the source is replaced here. The compiled u_base still lacks the new field, and so
        // do the classes compiled from it, until Regenerate is clicked.
        ASSERT_EQ(lmi_store_entry(*handle, "u_base.sru",
                      ByteSpan(reinterpret_cast<const std::uint8_t*>(changed.data()), changed.size())),
            LmiResult::ok);
    }
    open_painter();
    ASSERT_TRUE(choose({"Utilities", "Browse Class Hierarchy..."}));
    const HWND dialog = ui.find("Class Browser");
    ASSERT_TRUE(dialog);
    ui.click(GetDlgItem(dialog, 6994));
    const HWND list = GetDlgItem(dialog, 6917);
    std::vector<std::string> shown;
    for (int i = 0; i < SendMessage(list, LB_GETCOUNT); ++i)
        shown.push_back(list_text(list, i));
    // Two steps of descent are ten blanks. The three classes form one tree although the last is
    // stored in b, and Regenerate below works on this order, ancestors first.
    ASSERT_EQ(shown, (std::vector<std::string>{"u_base", "     u_kid", "          u_grand"}));
    ui.click(GetDlgItem(dialog, 6513));
    EXPECT_TRUE(ui.boxes().empty()) << ui.boxes().front().text;
    ui.press(VK_ESCAPE);

    // Reads the stamps by key from the database and not from the tree, because the entry in b has
    // to be checked too. The rows are copied into the map before the statement is finalized, since
    // the text belongs to SQLite.
    const auto stamps = [&](const std::string& library) {
        std::map<std::string, std::int64_t> found;
        EXPECT_EQ(sqlite3_open(native_path(library).c_str(), &file), SQLITE_OK);
        sqlite3_stmt* rows = nullptr;
        sqlite3_prepare_v2(file, "SELECT key, stamp FROM entries", -1, &rows, nullptr);
        while (sqlite3_step(rows) == SQLITE_ROW)
            found[reinterpret_cast<const char*>(sqlite3_column_text(rows, 0))] = sqlite3_column_int64(rows, 1);
        sqlite3_finalize(rows);
        sqlite3_close(file);
        return found;
    };
    const auto in_a = stamps(a);
    const auto in_b = stamps(b);
    // The pairs hold pointers to the two maps, as a vector cannot hold references. at() throws for
    // a missing key, so an entry that has vanished fails the test as surely as an old time does.
    for (const auto& [library, entry] : std::vector<std::pair<const std::map<std::string, std::int64_t>*, std::string>>{
             {&in_a, "u_base.udo"}, {&in_a, "u_kid.udo"}, {&in_b, "u_grand.udo"}})
        EXPECT_GT(library->at(entry), 1000000000) << entry << " compiled again";
    EXPECT_EQ(in_a.at("w_main.win"), 1000000000) << "what is not of the hierarchy stays";
}

} // namespace
} // namespace kv::test

namespace kv::test {
namespace {

// The inherit dialog hands over to the class browser and takes its answer. The result differs from
// the object dialog's in its status, ancestor and not chosen, which tells the caller to make a new
// object from the named one.
TEST_F(LibraryPainter, InheritFromBrowsesTheClassTreeAndGivesTheClassWithItsLibrary)
{
    std::vector<SourceText> sources = sample_sources;
    sources.push_back({"w_child.srw",
        "forward\nglobal type w_child from w_main\nend type\nend forward\n\nglobal type "
        "w_child from w_main\nend type\nglobal w_child w_child\n"});
    build(a, sources);
    open_painter();
    PlObjectSelection chosen;
    ui.start([&] { chosen = PL_INHERITOBJECTDLG(*context, PlObjectType::window, context->frame); });
    const HWND inherit = ui.find("Inherit From Window");
    ASSERT_TRUE(inherit);
    ui.click(GetDlgItem(inherit, 6504));
    const HWND browser = ui.find("Window Class Browser");
    ASSERT_TRUE(browser);
    EXPECT_FALSE(IsWindowVisible(inherit)) << "the inherit dialog steps aside";
    ui.screenshot("library_painter_inherit_browser");
    const HWND list = GetDlgItem(browser, 6917);
    ASSERT_EQ(SendMessage(list, LB_GETCOUNT), 2);
    // LB_SETCURSEL sends no notification, so OK has to read the list's selection itself. Row 1 is
    // the indented "     w_child"; the name that comes out must have lost its five blanks.
    SendMessage(list, LB_SETCURSEL, 1);
    ui.click(GetDlgItem(browser, IDOK));
    EXPECT_FALSE(ui.is_running());
    EXPECT_EQ(chosen.status, PlSelectionStatus::ancestor);
    EXPECT_EQ(chosen.name, "w_child") << "without the indentation";
    EXPECT_EQ(chosen.library, a);
}

// Windows with a button each, the first one's script being the one edited.
std::vector<SourceText> browsed_sources()
{
    std::vector<SourceText> sources = sample_sources;
    // Builds a window that holds one button, with the button declared ahead, created in the
    // window's create script and listed among its controls. Doubled braces are literal ones to
    // fmt: {{this.cb_ok}} is written as {this.cb_ok}.
    const auto window = [](const char* name) {
        return SourceText{fmt::format("{}.srw", name),
            fmt::format("forward\nglobal type {0} from window\nend type\ntype cb_ok from commandbutton within "
                        "{0}\nend type\nend forward\n\nglobal type {0} from window\ncb_ok cb_ok\nend type\n"
                        "global {0} {0}\n\non {0}.create\nthis.cb_ok=create cb_ok\nthis.Control[]={{this.cb_ok}}\n"
                        "end on\n\ntype cb_ok from commandbutton within {0}\nstring Text=\"OK\"\nend type\n",
                name)};
    };
    // Replaces the sample's own w_main, which is expected at index 1. If the order of
    // sample_sources changes, this index has to follow, or w_main.srw would be given twice.
    sources[1] = window("w_main");
    sources.push_back(window("w_other"));
    // The word "products" stands in three places here, in the names of the two columns and in the
    // select. The tests that search d_pick for it count on three matches.
    sources.push_back({"d_pick.srd",
        "release 3;\ngridform(units=1 color=16777215)\ndetail(height=18)\n"
        "table(column=(type=number name=id dbname=\"products.id\")\n"
        "  column=(type=char(40) name=name dbname=\"products.name\")\n"
        "  retrieve=\"select id, name from products\")\n"
        "column(band=detail id=2 x=\"3\" y=\"1\" width=\"160\" height=\"16\")\n"});
    return sources;
}

// Works one open Object Browser. The enumerators of PlBrowseKind and PlPasteKind serve as the ids
// of the dialog's own buttons, so a kind or a category is chosen by clicking the control with that
// number.
struct BrowserRun {
    UiDriver& ui;
    HWND dialog{};

    void kind(PlBrowseKind kind) { ui.click(GetDlgItem(dialog, static_cast<int>(kind))); }
    void category(PlPasteKind kind) { ui.click(GetDlgItem(dialog, static_cast<int>(kind))); }
    // Selects the line as a click would; a double click opens its parts.
    bool pick(int id, std::string_view line, bool twice = false)
    {
        const HWND list = GetDlgItem(dialog, id);
        // The view is copied to a string because the message needs a terminated text; the copy
        // lasts until the end of the statement, and SendMessage has returned by then.
        const auto row = SendMessage(list, LB_FINDSTRINGEXACT, WPARAM(-1), to_lparam(std::string(line).c_str()));
        if (row < 0)
            return false;
        SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(row));
        // LB_SETCURSEL does not tell the dialog, so the notification that a click would have
        // caused is sent by hand. The control's id goes in wParam and the notification code in the
        // high word of lParam.
        SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(id), MAKELONG(0, twice ? LBN_DBLCLK : LBN_SELCHANGE));
        return true;
    }
    std::vector<std::string> lines(int id) const
    {
        std::vector<std::string> shown;
        const HWND list = GetDlgItem(dialog, id);
        for (int i = 0; i < SendMessage(list, LB_GETCOUNT); ++i)
            shown.push_back(list_text(list, i));
        return shown;
    }
};

// After Go To Painter the match list comes back when the library painter is active again; it prints and helps.
TEST_F(LibraryPainter, TheMatchListComesBackAfterGoToPainter)
{
    build(a, browsed_sources());
    open_painter();
    // Unlike in the browse test above, a real painter is registered here, so Go To Painter opens a
    // sheet and the library painter loses the activation.
    dav_register_painter();
    ASSERT_TRUE(click_entry(a, "d_pick.gfo"));
    ASSERT_TRUE(choose({"Entry", "Browse..."}));
    HWND dialog = ui.find("Browse Library Entries");
    ASSERT_TRUE(dialog);
    SetDlgItemText(dialog, 6860, "products");
    ui.press(VK_RETURN);
    HWND matches = ui.find("Matching Library Entries");
    ASSERT_TRUE(matches);
    ui.screenshot("library_painter_match_list");
    for (const char* button : {"Go To Painter", "Print", "Copy To...", "Cancel", "Help"})
        EXPECT_TRUE(ui.find(button, matches)) << button;
    // The list needs a selected row for Go To Painter to know where to go.
    SendDlgItemMessage(matches, 6862, LB_SETCURSEL, 2);
    ui.click(ui.find("Go To Painter", matches));
    ui.settle();
    EXPECT_FALSE(ui.find("Matching Library Entries"));
    const HWND painter = sys_active_sheet(*context);
    ASSERT_NE(painter, sheet_window) << "the Gridform painter opened";

    // Activating the library painter's sheet is what brings the list back; the test does not ask
    // for it in any other way.
    SendMessage(context->mdi_client, WM_MDIACTIVATE, sheet_window.value);
    ui.settle();
    matches = ui.find("Matching Library Entries");
    ASSERT_TRUE(matches) << "back with the library painter";
    // The count is the earlier one, so the list returns with its matches and not empty.
    EXPECT_EQ(GetDlgItemText(matches, 6890), "3 &Matches Found On \"products\":");
    ui.press(VK_ESCAPE);
    EXPECT_TRUE(ui.find("Browse Library Entries")) << "Cancel goes back to the search";
    ui.press(VK_ESCAPE);
    // Both dialogs are closed by now. Activating the Gridform painter and then the library painter
    // repeats the switch that brought the list back before, this time without a Go To Painter in
    // between.
    SendMessage(context->mdi_client, WM_MDIACTIVATE, painter.value);
    SendMessage(context->mdi_client, WM_MDIACTIVATE, sheet_window.value);
    ui.settle();
    EXPECT_FALSE(ui.find("Matching Library Entries")) << "only once after Go To Painter";
}

// Records the status line's text each time it is painted, so that what a command shows while it
// works can be read after it is done.
struct StatusLog {
    static inline std::vector<std::string> painted;
    static inline const SysPainterContext* context = nullptr;
    static inline WNDPROC kept = nullptr;

    static LRESULT procedure(HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
    {
        // The text is taken before the paint is handed on to the status line's own procedure, and
        // all messages go on to it, so the line works as it would without the log.
        if (message == WM_PAINT)
            painted.push_back(sys_status_text(*context));
        return CallWindowProc(kept, window, message, wParam, lParam);
    }

    // The context is set before the window is subclassed, because the procedure reads it at the
    // first paint that reaches it.
    explicit StatusLog(const SysPainterContext& shown)
    {
        painted.clear();
        context = &shown;
        status = sys_frame_record(shown)->status;
        kept = subclass_window(status, procedure);
    }
    // Puts the former procedure back, so that paints after the log's end no longer go through the
    // static context pointer.
    ~StatusLog() { subclass_window(status, kept); }

    HWND status;
};

// Copy To writes the list to a text file and says so on the status line meanwhile; a file that is
// there is replaced only after Yes to the painter's own question. The list scrolls as far as its
// widest row reaches, and no further.
TEST_F(LibraryPainter, TheMatchListCopiesToAFileAndScrollsToItsWidestRow)
{
    build(a, browsed_sources());
    open_painter();
    ASSERT_TRUE(click_entry(a, "d_pick.gfo"));
    ASSERT_TRUE(choose({"Entry", "Browse..."}));
    const HWND dialog = ui.find("Browse Library Entries");
    ASSERT_TRUE(dialog);
    SetDlgItemText(dialog, 6860, "products");
    ui.press(VK_RETURN);
    const HWND matches = ui.find("Matching Library Entries");
    ASSERT_TRUE(matches);
    const HWND list = GetDlgItem(matches, 6862);
    int widest = 0;
    {
        // The rows are measured in the list's own font, since a fresh DC has another one selected
        // and would give other widths. The block lets go of the font and the DC before the window
        // is resized.
        const ClientDC dc(list);
        const Selected font{static_cast<HDC>(dc), HFONT{LOWORD(SendMessage(list, WM_GETFONT))}};
        for (int row = 0; row < SendMessage(list, LB_GETCOUNT); ++row)
            widest = std::max(widest, static_cast<int>(GetTextExtent(dc, list_text(list, row)).cx));
    }
    for (const SIZE screen : {SIZE{800, 600}, SIZE{1024, 768}}) {
        ui.resize(context->frame, screen.cx, screen.cy);
        // Scrolls to the far end at both sizes, so the pictures show whether the widest row is
        // reached and whether empty room is left after it.
        SendMessage(list, WM_HSCROLL, SB_RIGHT);
        ui.settle();
        ui.screenshot(fmt::format("library_painter_match_list_scrolled_{}x{}", screen.cx, screen.cy));
    }
    const auto extent = static_cast<int>(SendMessage(list, LB_GETHORIZONTALEXTENT));
    // The extent may exceed the widest row by at most eight pixels: if the row measures 300,
    // anything from 300 to 308 passes.
    EXPECT_GE(extent, widest);
    EXPECT_LE(extent, widest + 8);

    const std::string copied = join_path(folder, "matches.txt");
    // Runs one Copy To from click to end and returns the texts painted meanwhile. It returns a
    // value, so it cannot use an ASSERT macro, which returns nothing; a missing dialog is reported
    // by ADD_FAILURE and an empty list.
    const auto copy_to = [&] {
        StatusLog status(*context);
        ui.click(ui.find("Copy To...", matches));
        const HWND save = ui.find("Save As");
        if (!save) {
            ADD_FAILURE() << "no save dialog";
            return std::vector<std::string>{};
        }
        SetFocus(GetDlgItem(save, file_dialog::name_edit));
        ui.type(copied + "\n");
        ui.settle();
        EXPECT_EQ(sys_status_text(*context), "Ready");
        return status.painted;
    };
    EXPECT_THAT(copy_to(), testing::Contains("Copying . . ."));
    const std::optional<std::string> written = read_whole_file(copied);
    ASSERT_TRUE(written);
    // The file's heading has two blanks after the number and no ampersand, unlike the label in the
    // dialog. An empty line parts it from the rows.
    EXPECT_THAT(*written, testing::StartsWith("3  Matches Found On \"products\":\r\n\r\nEntry Name: "));
    EXPECT_THAT(*written, testing::EndsWith("\r\n"));

    ASSERT_TRUE(write_whole_file(copied, "kept"));
    const std::size_t boxes = ui.boxes().size();
    // The answer is set before the command, because the question comes up and is answered while
    // copy_to() is still running.
    ui.answer_box(IDNO);
    EXPECT_THAT(copy_to(), testing::Not(testing::Contains("Copying . . .")));
    ASSERT_EQ(ui.boxes().size(), boxes + 1);
    EXPECT_EQ(ui.boxes().back().text, "Replace existing file?");
    // No is the default button, so Enter pressed without reading keeps the existing file.
    EXPECT_EQ(ui.boxes().back().type & (MB_TYPEMASK | MB_DEFMASK), unsigned{MB_YESNO | MB_DEFBUTTON2});
    EXPECT_EQ(read_whole_file(copied), "kept") << "No keeps the file";
    ui.answer_box(IDYES);
    copy_to();
    // One more box than after the refused copy: the question is asked again for the same file, and
    // nothing else is said.
    EXPECT_EQ(ui.boxes().size(), boxes + 2);
    EXPECT_NE(read_whole_file(copied), "kept") << "Yes replaces it";
    ui.press(VK_ESCAPE);
}

TEST_F(LibraryPainter, TheObjectBrowserPastesWhatTheEditedScriptWrites)
{
    build(a, browsed_sources());
    open_painter();
    dav_register_painter();
    // The class of the edited object is passed to the browser, which then knows whose names can be
    // pasted without a prefix. A none id would mean that w_main was not built.
    const ObClassId w_main = OB_GLOBAL_REFERENCE_OF_CLASS(*context->ob_context, "w_main", 16462);
    ASSERT_FALSE(w_main.is_none());
    // One browser serves all cases: it is opened once, run anew for each case and closed after the
    // last.
    PlBrowser* browser = PL_BROWSEROPEN(*context, w_main);
    struct Case {
        const char* what;
        PlBrowseKind kind;
        const char* object; // opened by a double click first when it holds a dot
        PlPasteKind category;
        const char* value;
        const char* pasted;
    };
    // What is pasted depends on the edited window. Its own button gives "cb_ok.visible", while the
    // same button of w_other needs "w_other.cb_ok.visible". A function loses its "returns long",
    // and a Gridform's attribute is pasted as a quoted text without the name d_pick.
    const Case cases[] = {
        {"its own control", PlBrowseKind::window, "w_main.cb_ok", PlPasteKind::attributes, "boolean visible",
            "cb_ok.visible"},
        {"another window's control", PlBrowseKind::window, "w_other.cb_ok", PlPasteKind::attributes, "boolean visible",
            "w_other.cb_ok.visible"},
        {"a standard type", PlBrowseKind::standard, "integer", PlPasteKind::object_name, "integer", "integer"},
        {"a global function", PlBrowseKind::function, "f_twice", PlPasteKind::functions,
            "f_twice ( long n )  returns long", "f_twice ( long n )"},
        {"a Gridform's own attribute", PlBrowseKind::gridform, "d_pick", PlPasteKind::attributes, "color",
            "\"gridform.color\""},
        {"an attribute of one of its objects", PlBrowseKind::gridform, "d_pick.name", PlPasteKind::attributes, "width",
            "\"name.width\""},
    };
    for (const Case& c : cases) {
        int answer = 0;
        // The answer is written when the dialog's modal run ends, so it is read after OK and after
        // is_running() has turned false.
        ui.start([&] { answer = PL_BROWSERRUN(browser, context->frame); });
        BrowserRun run{ui, ui.find("Object Browser")};
        ASSERT_TRUE(run.dialog) << c.what;
        if (c.kind == PlBrowseKind::window)
            EXPECT_EQ(IsDlgButtonChecked(run.dialog, static_cast<int>(PlBrowseKind::window)), BST_CHECKED)
                << "it starts on the edited object's kind";
        run.kind(c.kind);
        // A part is listed once its owner has been opened. For "w_main.cb_ok" the text before the
        // dot, "w_main", is double clicked first; "integer" has no dot and is picked at once.
        if (const std::string object = c.object; object.find('.') != std::string::npos)
            ASSERT_TRUE(run.pick(6917, object.substr(0, object.find('.')), true)) << c.what;
        ASSERT_TRUE(run.pick(6917, c.object)) << c.what;
        run.category(c.category);
        // The address identifies the first case. At that point w_main has been opened and w_other
        // has not, so the list holds one button and not two.
        if (&c == cases) {
            ui.screenshot("library_painter_object_browser_window");
            EXPECT_EQ(run.lines(6917), (std::vector<std::string>{"w_main", "w_main.cb_ok", "w_other"}))
                << "its controls under the window";
        }
        ASSERT_TRUE(run.pick(6918, c.value)) << c.what << ": " << testing::PrintToString(run.lines(6918))
                                             << (ui.boxes().empty() ? "" : ui.boxes().front().text);
        ui.click(GetDlgItem(run.dialog, IDOK));
        EXPECT_FALSE(ui.is_running()) << c.what;
        EXPECT_EQ(answer, pl_browser_pasted);
        // value_or turns a clipboard without text into an empty string, which then fails the
        // comparison instead of being dereferenced.
        EXPECT_EQ(GetClipboardData(CF_TEXT).value_or(""), c.pasted) << c.what;
    }
    PL_BROWSERCLOSE(browser);
}

// A nonvisual user object is browsed as a user object: its functions and variables are offered.
TEST_F(LibraryPainter, TheObjectBrowserOffersWhatANonvisualUserObjectHas)
{
    std::vector<SourceText> sources = sample_sources;
    sources.push_back({"u_rates.sru",
        "global type u_rates from nonvisualobject\nend type\ntype variables\nlong n = 1\nend variables\n"
        "function string info ();return String(n)\nend function\n"});
    build(a, sources);
    open_painter();
    ASSERT_TRUE(choose({"Utilities", "Browse Objects..."}));
    BrowserRun run{ui, ui.find("Object Browser")};
    ASSERT_TRUE(run.dialog);
    // The class descends from nonvisualobject, yet the test looks for it under the user objects,
    // and a failed pick prints what that list did hold.
    run.kind(PlBrowseKind::user_object);
    ASSERT_TRUE(run.pick(6917, "u_rates")) << testing::PrintToString(run.lines(6917));
    run.category(PlPasteKind::functions);
    EXPECT_THAT(run.lines(6918), testing::Contains(testing::StartsWith("info ( )")));
    ui.press(VK_ESCAPE);
}

TEST_F(LibraryPainter, TheObjectBrowserOffersWhatEachKindHasAndRemembersItsObject)
{
    open_painter();
    ASSERT_TRUE(choose({"Utilities", "Browse Objects..."}));
    BrowserRun run{ui, ui.find("Object Browser")};
    ASSERT_TRUE(run.dialog);
    ui.screenshot("library_painter_object_browser");
    // Opened from the menu there is no edited object to start from, so the system classes are the
    // first kind. In the test above, opened for w_main, it is the windows.
    EXPECT_EQ(IsDlgButtonChecked(run.dialog, static_cast<int>(PlBrowseKind::system)), BST_CHECKED);
    ASSERT_TRUE(run.pick(6917, "window"));
    run.category(PlPasteKind::functions);
    const std::vector<std::string> functions = run.lines(6918);
    EXPECT_THAT(functions, testing::Contains("hide ( )  returns int"));
    EXPECT_THAT(functions, testing::Contains("move ( int x, int y )  returns int"));
    run.category(PlPasteKind::events);
    EXPECT_THAT(run.lines(6918), testing::IsSupersetOf({"open", "close"}));
    // A standard type such as integer has nothing but its name to paste, so the other categories
    // are disabled and Object Name stays enabled.
    run.kind(PlBrowseKind::standard);
    for (const PlPasteKind other : {PlPasteKind::attributes, PlPasteKind::functions, PlPasteKind::global_variables})
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(run.dialog, static_cast<int>(other))));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(run.dialog, static_cast<int>(PlPasteKind::object_name))));
    EXPECT_EQ(run.lines(6917).size(), 20u);
    run.kind(PlBrowseKind::system);
    ASSERT_TRUE(run.pick(6917, "commandbutton"));
    ui.press(VK_ESCAPE);
    EXPECT_FALSE(IsWindow(run.dialog));
    ASSERT_TRUE(choose({"Utilities", "Browse Objects..."}));
    // The first dialog is destroyed, so the new one has to be found before run can be used again.
    // The kind is not clicked this time: both the kind and the object have to be remembered.
    run.dialog = ui.find("Object Browser");
    ASSERT_TRUE(run.dialog);
    const HWND objects = GetDlgItem(run.dialog, 6917);
    EXPECT_EQ(list_text(objects, static_cast<int>(SendMessage(objects, LB_GETCURSEL))), "commandbutton")
        << "the object selected when it was closed";
    ui.press(VK_ESCAPE);
}

} // namespace
} // namespace kv::test
