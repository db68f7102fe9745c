// The DBMS and Match Pattern dialogs, worked as a developer would.
#include "frame/context.h"
#include "frame/services.h"
#include "painters/shared/dts_strings.h"
#include "painters/shared/profiles/profile_dialogs.h"
#include "platform/controls/list_box.h"
#include "platform/kernel/profile.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "shared/environment_profile.h"
#include "support/sandbox.h"
#include "support/ui_driver.h"

#include <gtest/gtest.h>

namespace kv::test {
namespace {

// Checks how a vendor for a connection is picked and how a match pattern is entered, tried and
// returned. The vendor tests write an environment profile and then call the dialog function
// directly, since a single usable driver is taken without asking. The pattern tests start the
// modal dialog through the UI driver, work its controls with clicks and keys, and read the
// returned pattern once the dialog has closed. The last test looks up help keywords without
// opening a dialog.
void offer_vendors(std::string_view vendors)
{
    // The argument becomes the value of Vendors as it stands, blanks and trailing commas included,
    // so splitting and trimming are left to the code being tested.
    write_file(environment_profile_path(), "[Database]\nVendors=" + std::string(vendors) + "\n");
}

TEST(DbmsDialog, OffersOnlyInstalledDriversAndTakesTheOnlyOneUnasked)
{
    SysPainterContext context;
    UiDriver ui;
    offer_vendors("ODBC, NOSUCH,");
    // The list is split but not filtered: the blank before NOSUCH is trimmed, and the trailing
    // comma yields an empty third entry. Leaving out names without a driver is the work of
    // PDX_DBMSDLG, which ends up with ODBC alone.
    EXPECT_EQ(PDX_GETVENDORSLIST(), (std::vector<std::string>{"ODBC", "NOSUCH", ""}));
    std::string dbms;
    EXPECT_TRUE(PDX_DBMSDLG(context, {}, dbms, "Connect"));
    EXPECT_EQ(dbms, "ODBC");
    EXPECT_TRUE(ui.boxes().empty()) << "nothing was shown";

    offer_vendors("NOSUCH");
    dbms.clear();
    // With no usable driver left, the call fails and reports it in one message box instead of
    // showing an empty choice.
    EXPECT_FALSE(PDX_DBMSDLG(context, {}, dbms, "Connect"));
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes()[0].text, "Need valid vendors names in order to continue");
    // A Vendors key that is present but empty gives an empty list; a profile without the key gives
    // ODBC, as the next test shows.
    offer_vendors("");
    EXPECT_TRUE(PDX_GETVENDORSLIST().empty());
}

TEST(DbmsDialog, AProfileWithoutVendorsOffersTheEnvironmentsOwnInterface)
{
    SysPainterContext context;
    UiDriver ui;
    write_file(environment_profile_path(), "");
    EXPECT_EQ(PDX_GETVENDORSLIST(), std::vector<std::string>{"ODBC"});
    std::string dbms;
    EXPECT_TRUE(PDX_DBMSDLG(context, {}, dbms, "Connect"));
    EXPECT_EQ(dbms, "ODBC");
    EXPECT_TRUE(ui.boxes().empty()) << "nothing was shown";
}

struct PatternDialog : testing::Test {
    void open()
    {
        // Clears the result of an earlier run, because a test may open the dialog twice and the
        // lambda assigns chosen only when the dialog returns.
        chosen.reset();
        // The dialog function returns only when the dialog closes, so it runs under the driver and
        // open() comes back while the dialog is still up.
        ui.start([this] { chosen = PDX_DOPATTCREATEDLG(context, {}, "Validation"); });
        dialog = ui.find("Match Pattern");
        ASSERT_TRUE(dialog);
    }

    // Clicks the sample as a user would, so that the list sends its own notifications. The
    // rectangle is in the list's client coordinates, so the row must be scrolled into view.
    void pick_sample(int index)
    {
        const HWND list = GetDlgItem(dialog, pdx_id_patterns);
        RECT row{};
        SendMessage(list, LB_GETITEMRECT, index, to_lparam(&row));
        ui.click(list, row.center());
    }

    SysPainterContext context;
    std::optional<std::string> chosen;
    HWND dialog{};
    // Declared last and therefore destroyed first, while the context and chosen, which the started
    // lambda uses, still exist.
    UiDriver ui;
};

TEST_F(PatternDialog, TestsAPatternAndGivesTheOneChosen)
{
    open();
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, pdx_id_test)));
    pick_sample(0);
    EXPECT_EQ(GetDlgItemText(dialog, pdx_id_pattern), "^[0-9]+$");
    SetFocus(GetDlgItem(dialog, pdx_id_test_value));
    // The anchors require digits from start to end, so the x makes this value fail the pattern.
    ui.type("12x");
    ASSERT_TRUE(IsWindowEnabled(GetDlgItem(dialog, pdx_id_test)));
    ui.click(GetDlgItem(dialog, pdx_id_test));
    const HWND result = GetDlgItem(dialog, pdx_id_test_result);
    ui.screenshot("match_pattern", dialog);
    // The colour can't be read from the control's text, so the pixels are searched column by
    // column. One pixel of pure red is enough, and it ends both loops.
    bool red = false;
    const RECT area = GetClientRect(result);
    for (int x = 0; x < area.right && !red; ++x)
        for (int y = 0; y < area.bottom && !red; ++y)
            red = ui.pixel(result, {x, y}) == RGB(255, 0, 0);
    EXPECT_TRUE(red) << "\"Input is invalid\" is drawn in red";
    // A failed trial value doesn't hold back OK: the pattern itself compiles, and it alone is
    // returned.
    ui.click(GetDlgItem(dialog, IDOK));
    EXPECT_EQ(chosen, "^[0-9]+$");

    open();
    SetFocus(GetDlgItem(dialog, pdx_id_pattern));
    ui.type("[a-");
    ui.click(GetDlgItem(dialog, IDOK));
    EXPECT_TRUE(ui.is_running()) << "a pattern that does not compile is refused";
    EXPECT_EQ(ui.boxes().back().text, "Unterminated class i.e. [ but no ] ");
    SetFocus(GetDlgItem(dialog, pdx_id_pattern));
    // End puts the caret behind the refused text, so that the three backspaces remove exactly the
    // three characters of "[a-".
    ui.press(VK_END);
    ui.type("\b\b\b");
    ui.click(GetDlgItem(dialog, IDOK));
    EXPECT_FALSE(ui.is_running());
    EXPECT_EQ(chosen, std::nullopt) << "OK with an empty pattern gives none";
}

TEST_F(PatternDialog, HelpLeadsToTheRulesOfTheReference)
{
    open();
    ui.click(GetDlgItem(dialog, pdx_id_help));
    ASSERT_FALSE(ui.boxes().empty());
    EXPECT_NE(ui.boxes().back().text.find("database-painter.md#formats-and-rules-in-the-catalog"), std::string::npos)
        << ui.boxes().back().text;
    EXPECT_TRUE(ui.is_running()) << "the dialog stays";
    // Help leaves the dialog running, so it is closed here before the fixture is torn down.
    ui.press(VK_ESCAPE);
}

// Every dialog of the library asks for help by a string of its own, which names a page or a section.
TEST(DialogHelp, EachKeywordOfTheLibraryLeadsToItsPage)
{
    const std::pair<int, std::string_view> keywords[] = {
        {dts_help_profiles, "database-profiles.md#dialogs"},
        {dts_help_profile_setup, "database-profiles.md#dialogs"},
        {dts_help_edit_styles, "database-painter.md#formats-and-rules-in-the-catalog"},
        {dts_help_dbms, "database-profiles.md#dialogs"},
        {dts_help_pattern, "database-painter.md#formats-and-rules-in-the-catalog"},
        {dts_help_odbc, "database-painter.md#connections-and-local-databases"},
        {dts_help_select_tables, "sql-painter.md#the-sheet"},
        {dts_help_workspace_tables, "database-painter.md#the-sheet"},
    };
    for (const auto& [id, page] : keywords) {
        const std::string keyword = dts_text(id);
        ASSERT_FALSE(keyword.empty()) << id;
        // The page is matched as part of the result, so only the tail such as
        // "reference/database-profiles.md#dialogs" is fixed and whatever precedes it may vary.
        EXPECT_NE(sys_help_page(keyword).find("reference/" + std::string(page)), std::string::npos)
            << keyword << " leads to " << sys_help_page(keyword);
    }
}

} // namespace
} // namespace kv::test
