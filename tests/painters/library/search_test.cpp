// Searching entries' source for a text: what is found, where, and how the match list shows it.
#include "library_fixture.h"

#include "frame/objects/object_dialogs.h"
#include "frame/objects/object_list.h"
#include "painters/library/browse_on_open.h"
#include "painters/library/object_browser.h"
#include "painters/library/search.h"
#include "platform/controls/list_box.h"
#include "platform/user/clipboard.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "platform/user/window.h"
#include "support/printed_file.h"

#include <gmock/gmock.h>

namespace kv::test {
namespace {

TEST(TextFinder, MatchesCaseAsAskedAndABlankAlsoATab)
{
    struct Case {
        std::string_view text;
        bool match_case;
        std::string_view line;
        bool found;
    };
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
    for (const Case& c : cases)
        EXPECT_EQ(PlTextFinder(c.text, c.match_case).found_in(c.line), c.found) << c.text << " in " << c.line;
}

class Search : public LibraryPainter {
protected:
    Search() { open_environment(); }
    PlChosenEntry chosen(std::string entry, PlTreeKind kind)
    {
        return {a, PlListedEntry{kind, entry, entry.substr(0, entry.rfind('.'))}};
    }
};

TEST_F(Search, FindsLinesByPartWithTheirNumbersWithinTheScript)
{
    const auto groups = pl_search_entries(*context,
        {chosen("w_main.win", PlTreeKind::window), chosen("f_twice.fun", PlTreeKind::function)}, "F_TWICE", {});
    ASSERT_EQ(groups.size(), 2u);
    const auto rows = pl_match_rows(groups, {});
    std::vector<std::string> texts;
    for (const PlMatchRow& row : rows)
        texts.push_back(row.text);
    EXPECT_THAT(texts,
        testing::IsSupersetOf(std::vector<std::string>{"Entry Name: " + a + "(w_main)", "  Event Name: open",
            "    0002: n = f_twice(2)", "Entry Name: " + a + "(f_twice)"}));
    const auto line = std::ranges::find(rows, std::string("    0002: n = f_twice(2)"), &PlMatchRow::text);
    ASSERT_NE(line, rows.end());
    EXPECT_EQ(line->line, 2);
}

TEST_F(Search, SearchesOnlyTheChosenParts)
{
    PlSearchOptions options;
    options.scripts = false;
    options.variables = false;
    EXPECT_TRUE(pl_search_entries(*context, {chosen("w_main.win", PlTreeKind::window)}, "f_twice", options).empty());
    EXPECT_FALSE(pl_search_entries(*context, {chosen("w_main.win", PlTreeKind::window)}, "Title", options).empty());
}

TEST_F(Search, SearchesAQueryByLines)
{
    {
        LibraryHandle library = LMI_OPEN_LIBRARY(a, LibraryMode::read_write);
        const std::string text = "select id,\r\n\tname from orders";
        lmi_store_entry(
            *library, "q_orders.srq", ByteSpan(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    }
    const auto groups = pl_search_entries(*context, {chosen("q_orders.srq", PlTreeKind::query)}, " name", {});
    ASSERT_EQ(groups.size(), 1u);
    ASSERT_EQ(groups[0].parts.size(), 1u);
    ASSERT_EQ(groups[0].parts[0].lines.size(), 1u);
    EXPECT_EQ(groups[0].parts[0].lines[0].text, "name from orders");
}

TEST_F(LibraryPainter, BrowsesFromTheEntryMenuAndGoesToThePainterOfTheMatch)
{
    open_painter();
    ASSERT_TRUE(click("w_main.win"));
    ASSERT_TRUE(choose({"Entry", "Browse..."}));
    HWND dialog = ui.find("Browse Library Entries");
    ASSERT_TRUE(dialog);
    ui.screenshot("library_painter_browse_dialog");
    ui.type("nothing like this\n");
    ASSERT_FALSE(ui.boxes().empty());
    EXPECT_EQ(ui.boxes().back().text, "Match not found on \"nothing like this\" in selected entries.");
    SetDlgItemText(dialog, 6860, "f_twice");
    ui.press(VK_RETURN);
    const HWND matches = ui.find("Matching Library Entries");
    ASSERT_TRUE(matches);
    ui.screenshot("library_painter_matches_dialog");
    EXPECT_EQ(GetDlgItemText(matches, 6890), "1 &Match Found On \"f_twice\":");
    ui.press(VK_ESCAPE);
    dialog = ui.find("Browse Library Entries");
    ASSERT_TRUE(dialog) << "Cancel in the match list goes back to the search";
    ui.press(VK_RETURN);
    ASSERT_TRUE(ui.find("Matching Library Entries"));
    ui.press(VK_RETURN);
    EXPECT_FALSE(ui.find("Matching Library Entries"));
    ASSERT_FALSE(ui.boxes().empty());
    EXPECT_THAT(ui.boxes().back().text, testing::HasSubstr("PW_CREATE")) << "the window painter is not registered here";
}

} // namespace
} // namespace kv::test

namespace kv::test {
namespace {

TEST_F(Search, TheObjectDialogsBrowseButtonFindsAnObjectByItsTextAndChoosesIt)
{
    PlObjectSelection chosen;
    ui.start(
        [&] { chosen = PL_OPENOBJECTINOBJECTDLG(*context, PlObjectType::function, context->frame, {}, {}, false); });
    const HWND select = ui.find("Browse...");
    ASSERT_TRUE(select);
    ui.click(select);
    const HWND browse = ui.find("Browse Functions");
    ASSERT_TRUE(browse) << "the search opens";
    ui.screenshot("library_painter_browse_on_open");
    SetFocus(GetDlgItem(browse, 6860));
    ui.type("RETURN N");
    ui.click(GetDlgItem(browse, 6504));
    EXPECT_TRUE(ui.boxes().empty()) << ui.boxes().front().text;
    EXPECT_GT(SendDlgItemMessage(browse, 6874, LB_GETCOUNT), 0);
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

TEST_F(LibraryPainter, TheClassBrowserShowsTheSystemClassesAndTheApplicationsWindowsByDescent)
{
    std::vector<SourceText> sources = sample_sources;
    sources.push_back({"w_child.srw",
        "forward\nglobal type w_child from w_main\nend type\nend forward\n\nglobal type "
        "w_child from w_main\nend type\nglobal w_child w_child\n"});
    build(a, sources);
    open_painter();
    ASSERT_TRUE(choose({"Utilities", "Browse Class Hierarchy..."}));
    const HWND dialog = ui.find("Class Browser");
    ASSERT_TRUE(dialog);
    ui.screenshot("library_painter_class_browser");
    const auto lines = [&] {
        std::vector<std::string> shown;
        const HWND list = GetDlgItem(dialog, 6917);
        for (int i = 0; i < SendMessage(list, LB_GETCOUNT); ++i)
            shown.push_back(list_text(list, i));
        return shown;
    };
    const std::vector<std::string> system = lines();
    EXPECT_GT(system.size(), 20u);
    EXPECT_THAT(system, testing::Contains(testing::EndsWith(" window")));
    EXPECT_THAT(system, testing::Contains(testing::EndsWith(" commandbutton")));
    ui.click(GetDlgItem(dialog, 6995));
    EXPECT_EQ(lines(), (std::vector<std::string>{"w_main", "     w_child"}));
    ui.click(GetDlgItem(dialog, 6888));
    EXPECT_TRUE(ui.boxes().empty()) << ui.boxes().front().text;
    EXPECT_EQ(on_printed_file("pdftotext -layout", "-"), "Object Class Hierarchy:\n\nw_main\n     w_child\n\f");
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, 6513))) << "Regenerate";
    ui.click(GetDlgItem(dialog, 6513));
    EXPECT_TRUE(ui.boxes().empty()) << ui.boxes().front().text;
    ui.press(VK_ESCAPE);
    EXPECT_FALSE(IsWindow(dialog));
}

} // namespace
} // namespace kv::test

namespace kv::test {
namespace {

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
    SendMessage(list, LB_SETCURSEL, 1);
    ui.click(GetDlgItem(browser, IDOK));
    EXPECT_FALSE(ui.is_running());
    EXPECT_EQ(chosen.status, PlSelectionStatus::ancestor);
    EXPECT_EQ(chosen.name, "w_child") << "without the indentation";
    EXPECT_EQ(chosen.library, a);
}

TEST_F(LibraryPainter, TheObjectBrowserListsSystemClassesWithFunctionsAndEventsAndPastesACall)
{
    open_painter();
    const auto windows = pl_browse_values(*context, PlBrowseKind::system, "window", PlPasteKind::functions);
    EXPECT_THAT(windows, testing::Contains("hide ()"));
    EXPECT_THAT(windows, testing::Contains(testing::Eq("move ( x, y )")));
    EXPECT_THAT(pl_browse_values(*context, PlBrowseKind::system, "window", PlPasteKind::events),
        testing::IsSupersetOf({"open", "close"}));
    EXPECT_EQ(pl_browse_objects_of(*context, PlBrowseKind::window), std::vector<std::string>{"w_main"});

    ASSERT_TRUE(choose({"Utilities", "Browse Objects..."}));
    const HWND dialog = ui.find("Object Browser");
    ASSERT_TRUE(dialog);
    ui.screenshot("library_painter_object_browser");
    const HWND objects = GetDlgItem(dialog, 6917);
    const auto row = SendMessage(objects, LB_FINDSTRINGEXACT, WPARAM(-1), to_lparam("window"));
    ASSERT_GE(row, 0);
    SendMessage(objects, LB_SETCURSEL, static_cast<WPARAM>(row));
    SendMessage(dialog, WM_COMMAND, 6917, MAKELONG(0, LBN_SELCHANGE));
    const HWND values = GetDlgItem(dialog, 6918);
    const auto hide = SendMessage(values, LB_FINDSTRINGEXACT, WPARAM(-1), to_lparam("hide ()"));
    ASSERT_GE(hide, 0);
    SendMessage(values, LB_SETCURSEL, static_cast<WPARAM>(hide));
    ui.click(GetDlgItem(dialog, IDOK));
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(GetClipboardData(CF_TEXT).value_or(""), "hide ()");
}

} // namespace
} // namespace kv::test
