// The Column Validation Definition dialog takes a boolean rule and a string message for a column, and
// refuses what does not verify against the table's columns.
#include "gf/definition/instance.h"
#include "gf/definition/language.h"
#include "painters/gridform/definition_loader.h"
#include "painters/gridform/objects/validation_dialog.h"
#include "painters/kit/kit.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "sample_gridform.h"
#include "support/ui_driver.h"

#include <gtest/gtest.h>

namespace kv::test {
namespace {

enum { id_expression = 110, id_message = 120 };

// The model is loaded anew for each test, so a rule stored by one test does not reach the next. Of
// the fields, ui comes last and is destroyed first, while the model and outcome that a started
// command uses still exist.
class ValidationDialogTest : public testing::Test {
protected:
    ValidationDialogTest()
    {
        kvc_init_library();
        std::string error;
        const GfHandle compiled = GFCOMPILE(everything, &error);
        EXPECT_TRUE(compiled) << error;
        model = dav_load_definition(*compiled);
    }

    void open(std::string_view column)
    {
        const int id = model.find_name(column)->id;
        // -1 stands for a command that has not returned yet; OK then gives 1 and Cancel 0. It is
        // set at each opening because one test opens the dialog several times.
        outcome = -1;
        ui.start([this, id] { outcome = dav_column_validation_command(model, id, {}); });
        dialog = GetActiveWindow();
    }

    // Replaces the whole text of a field of several lines.
    void enter(int id, std::string_view text)
    {
        // Home and End need Ctrl to reach the ends of the whole text rather than of one line.
        focus_dialog_item(dialog, id);
        ui.press(VK_HOME, with_control);
        ui.press(VK_END, with_control | with_shift);
        ui.press(VK_DELETE);
        ui.type(text);
    }
    void click(std::string_view label) { ui.click(ui.find(label, dialog)); }

    // Taken by position, so this relies on the order of the columns in the sample definition.
    DavTableColumn& amount() { return model.table.columns[6]; }

    DavGridformModel model;
    int outcome = -1;
    HWND dialog{};
    UiDriver ui;
};

TEST_F(ValidationDialogTest, TakesAVerifiedRuleAndMessage)
{
    open("amount");
    EXPECT_EQ(GetWindowText(dialog), "Column Validation Definition");
    EXPECT_LE(GetWindowRect(dialog).width(), 800); // usable on a small screen
    EXPECT_LE(GetWindowRect(dialog).height(), 600);
    enter(id_expression, "amount > 0");
    enter(id_message, "'Must be positive'");
    ui.screenshot("validation_dialog", dialog);
    click("Verify");
    EXPECT_EQ(ui.boxes().back().text, "Validation expressions OK.");
    // Verify reports in a box and leaves the dialog open.
    EXPECT_EQ(outcome, -1);
    click("OK");
    ASSERT_EQ(outcome, 1);
    EXPECT_EQ(amount().validation, "amount > 0");
    EXPECT_EQ(amount().validation_message, "'Must be positive'");
    EXPECT_TRUE(model.modified);
}

TEST_F(ValidationDialogTest, RefusesANumberMessageAndABadRule)
{
    struct Case {
        const char* rule;
        const char* message;
        const char* says;
    };
    // The first rule is good but its message gives the column's value, not a string; the other two
    // rules are themselves refused. A null text asks for some box, whatever it says.
    for (const Case& c : {Case{"amount > 0", "amount", "Validation message must result in a string."},
             Case{"amount >", "", nullptr}, Case{"sum(amount for group 1) > 0", "", nullptr}}) {
        open("amount");
        enter(id_expression, c.rule);
        enter(id_message, c.message);
        // Boxes of earlier rounds stay in the list, so a new one shows as a higher count.
        const std::size_t before = ui.boxes().size();
        click("OK");
        EXPECT_EQ(outcome, -1) << c.rule;
        ASSERT_GT(ui.boxes().size(), before) << c.rule;
        if (c.says)
            EXPECT_EQ(ui.boxes().back().text, c.says);
        // The refused dialog is still open and must end before the next round opens another.
        click("Cancel");
        EXPECT_EQ(outcome, 0);
    }
    EXPECT_EQ(amount().validation, "");
}

TEST_F(ValidationDialogTest, EmptyTextsRemoveTheRule)
{
    DavTableColumn& phone = model.table.columns[5];
    ASSERT_EQ(phone.validation, "len(phone) > 3");
    open("phone");
    // A lone blank counts as no rule: what gets stored is "", not " ".
    enter(id_expression, " ");
    enter(id_message, "");
    click("OK");
    ASSERT_EQ(outcome, 1);
    EXPECT_EQ(phone.validation, "");
    EXPECT_EQ(phone.validation_message, "");
}

} // namespace
} // namespace kv::test
