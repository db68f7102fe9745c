// Formats reach only the selected objects whose type they fit, whether chosen in the dialog, by Currency or
// Percent, or typed.
#include "gf/definition/instance.h"
#include "gf/definition/language.h"
#include "painters/gridform/definition_loader.h"
#include "painters/gridform/objects/format_command.h"
#include "painters/gridform/sheet/crosstab_parts.h"
#include "painters/kit/kit.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "sample_gridform.h"
#include "support/test_database.h"
#include "support/ui_driver.h"

#include <gtest/gtest.h>

namespace kv::test {
namespace {

// Drives the format commands against a design model loaded from the compiled sample source. Each
// test gets a fresh model, looks objects up by name, hands their ids to a command and reads the
// formats back from that same model. Functions that need no window are called directly. A command
// that opens a dialog is started under the UI driver, which types a format and clicks OK before
// the outcome is read.
class FormatCommand : public testing::Test {
protected:
    FormatCommand()
    {
        kvc_init_library();
        std::string error;
        const GfHandle compiled = GFCOMPILE(everything, &error);
        EXPECT_TRUE(compiled) << error;
        model = dav_load_definition(*compiled);
    }

    // The name must exist in the sample, because the found object is dereferenced without a test.
    int id(std::string_view name) const { return model.find_name(name)->id; }
    const std::string& format(std::string_view name) const { return model.find_name(name)->column.format; }

    DavGridformModel model;
};

TEST_F(FormatCommand, PercentFormatsOnlyTheNumbersOfTheSelection)
{
    const int selection[] = {id("amount"), id("code"), id("tax"), id("grand_total")};
    // The result is 1 although three objects change, so it tells that something was formatted and
    // not how many.
    EXPECT_EQ(dav_apply_format(model, selection, dav_percent_format, 2), 1);
    EXPECT_EQ(format("amount"), "0%");
    EXPECT_EQ(format("tax"), "0%"); // a decimal takes a number's format
    EXPECT_EQ(format("grand_total"), "0%");
    EXPECT_EQ(format("code"), "[general]");
    EXPECT_TRUE(model.modified);

    const int strings[] = {id("code")};
    // With only a string selected nothing can take the format, and the result is 0.
    EXPECT_EQ(dav_apply_format(model, strings, dav_currency_format, 2), 0);
}

TEST_F(FormatCommand, ReadsTheTypeOfATypedFormat)
{
    using Typed = std::optional<std::pair<int, std::string>>;
    EXPECT_EQ(dav_typed_format("dt,mm/dd/yy hh:mm"), (Typed{{3, "mm/dd/yy hh:mm"}}));
    // The type letters are read without regard to case: D gives the date type 4 as d would.
    EXPECT_EQ(dav_typed_format("D,dd/mm"), (Typed{{4, "dd/mm"}}));
    EXPECT_EQ(dav_typed_format("t,hh:mm"), (Typed{{5, "hh:mm"}}));
    // Only the first comma separates type from format, so the commas of the format itself survive.
    EXPECT_EQ(dav_typed_format("n,#,##0"), (Typed{{2, "#,##0"}}));
    EXPECT_EQ(dav_typed_format("s,@@"), (Typed{{1, "@@"}}));
    EXPECT_EQ(dav_typed_format("x,??"), Typed{});
    EXPECT_EQ(dav_typed_format("no comma"), Typed{});
}

TEST_F(FormatCommand, TheDialogsChoiceGoesToTheRestOfTheSelection)
{
    TestDatabase database;
    DbiSessionPtr session = database.dialog_connect();
    UiDriver ui;
    // The string column comes first and so decides which type the dialog opens for; amount and
    // placed must then keep their formats.
    const int selection[] = {id("code"), id("amount"), id("placed")};
    int outcome = -1;
    ui.start([&] { outcome = dav_format_command(model, selection, {.session = session.get()}); });
    const HWND dialog = GetActiveWindow();
    EXPECT_EQ(GetWindowText(dialog), "Display String Formats"); // the first object's type
    focus_dialog_item(dialog, 111);
    ui.type("!@");
    ui.click(ui.find("OK", dialog));
    ASSERT_EQ(outcome, 1);
    EXPECT_EQ(format("code"), "!@");
    EXPECT_EQ(format("amount"), "#,##0.00");
    EXPECT_EQ(format("placed"), "[general]");
}

// A crosstab's value column takes a format of its value's type; its rows' column takes none.
TEST_F(FormatCommand, ACrosstabsValueColumnTakesAFormatOfItsValuesType)
{
    TestDatabase database;
    DbiSessionPtr session = database.dialog_connect();
    UiDriver ui;
    const int crosstab = id("ct_sizes");
    using Area = GfdCrosstabPart::Area;
    // Called without the driver's start because the rows' column returns 0 at once and opens no
    // dialog to answer.
    EXPECT_EQ(dav_crosstab_format(model, crosstab, {Area::cell, 0}, {.session = session.get()}), 0);
    int outcome = -1;
    ui.start([&] { outcome = dav_crosstab_format(model, crosstab, {Area::cell, 1}, {.session = session.get()}); });
    const HWND dialog = GetActiveWindow();
    EXPECT_EQ(GetWindowText(dialog), "Display Number Formats") << "the type of sum(amount for crosstab)";
    focus_dialog_item(dialog, 111);
    ui.type("#,##0");
    ui.click(ui.find("OK", dialog));
    ASSERT_EQ(outcome, 1);
    // The format lands in the attributes of the crosstab entry's cell, not in a column's format
    // field.
    EXPECT_EQ(dav_attribute(model.find(crosstab)->crosstab.entries[1].cell, "format"), "#,##0");
    EXPECT_TRUE(model.modified);
}

} // namespace
} // namespace kv::test
