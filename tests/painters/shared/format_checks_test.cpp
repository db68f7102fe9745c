/*
 * Checks the condensing of blanks in SQL text and the trial compile of display formats and
 * patterns. The condensing is compared as plain text, while the compile checks run under a
 * UiDriver because a failure is reported in a message box.
 */
#include "painters/shared/format_checks.h"

#include "platform/user/message_box.h"
#include "support/ui_driver.h"

#include <gtest/gtest.h>

namespace kv::test {
namespace {

TEST(SquishSyntax, CollapsesBlanksOutsideQuotesOnly)
{
    // A doubled quote closes and reopens the quoted part, so the two blanks in 'it''s  ok' stay.
    // Tabs are not condensed: two tabs and two blanks become two tabs and one blank.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"SELECT  a,   b FROM t WHERE c = 'x    y'", "SELECT a, b FROM t WHERE c = 'x    y'"},
        {"x = 'it''s  ok'  and", "x = 'it''s  ok' and"},
        {"  lead and trail  ", " lead and trail "},
        {"a b", "a b"},
        {"nothing", "nothing"},
        {"\"a  \"\"b  \"  c", "\"a  \"\"b  \" c"},
        {"a\t\t  b", "a\t\t b"},
        {"'open   to the end", "'open   to the end"},
        {"''  ''", "'' ''"},
    };
    for (const auto& [text, condensed] : cases)
        EXPECT_EQ(PDX_SQUISHSYNTAX(text), condensed) << text;
    EXPECT_EQ(PDX_SQUISHSYNTAX(std::nullopt), std::nullopt);
}

TEST(CompileChecks, ShowTheCompilersErrorAndGiveNothing)
{
    UiDriver ui;
    EXPECT_TRUE(PDX_COMPILEFORMAT("#,##0.00", 81, {}, "Format"));
    EXPECT_TRUE(PDX_COMPILEFORMAT("mm/dd/yyyy", 82, {}, "Format"));
    EXPECT_TRUE(PDX_COMPILEPATTERN("^[0-9]+$", {}, "Pattern"));
    EXPECT_TRUE(ui.boxes().empty());

    EXPECT_FALSE(PDX_COMPILEFORMAT("0", 85, {}, "Format"));
    EXPECT_FALSE(PDX_COMPILEPATTERN("[a-z", {}, "Pattern"));
    EXPECT_FALSE(PDX_COMPILEPATTERN("[]", {}, "Pattern"));
    // The boxes are kept in the order of the three failing calls, so each index matches one call.
    ASSERT_EQ(ui.boxes().size(), 3u);
    EXPECT_EQ(ui.boxes()[0].text, "Unsupported data type");
    EXPECT_EQ(ui.boxes()[1].text, "Unterminated class i.e. [ but no ] ");
    EXPECT_EQ(ui.boxes()[2].text, "Empty class i.e. []");
    EXPECT_EQ(ui.boxes()[2].caption, "Pattern");
    EXPECT_EQ(ui.boxes()[2].type & MB_ICONHAND, MB_ICONHAND);
}

} // namespace
} // namespace kv::test
