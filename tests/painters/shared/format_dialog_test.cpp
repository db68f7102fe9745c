// The Display Formats dialog lists the catalog's formats of a type, tests a format on a value, and gives
// back the format, typed with its type when the user chose the type.
#include "painters/kit/kit.h"
#include "painters/shared/dialogs/format_dialog.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/list_box.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "support/dialog_geometry.h"
#include "support/test_database.h"
#include "support/ui_driver.h"

#include <gtest/gtest.h>

namespace kv::test {
namespace {

enum { id_format = 111, id_value = 112, id_header = 115, id_result = 116, id_list = 117, id_type = 120 };

class FormatDialogTest : public testing::Test {
protected:
    FormatDialogTest() { kvc_init_library(); }

    HWND open(std::optional<DavFormatType> type, std::string_view current = {})
    {
        result.reset();
        done = false;
        ui.start([this, type, current = std::string(current)] {
            result = dav_format_dialog({}, nullptr, *session, "Gridform", current, type);
            done = true;
        });
        dialog = GetActiveWindow();
        return dialog;
    }

    HWND item(int id) const { return GetDlgItem(dialog, id); }
    void enter(int id, std::string_view text)
    {
        focus_dialog_item(dialog, id);
        ui.type(text);
    }

    // How many pixels of the result differ from the dialog's face.
    int drawn_pixels()
    {
        int count = 0;
        const RECT area = GetClientRect(item(id_result));
        const COLORREF face = ui.pixel(item(id_result), {area.right - 1, area.bottom - 1});
        for (int y = 0; y < area.bottom; ++y)
            for (int x = 0; x < area.right; ++x)
                count += ui.pixel(item(id_result), {x, y}) != face;
        return count;
    }

    TestDatabase database;
    DbiSessionPtr session = database.dialog_connect();
    std::optional<std::string> result;
    bool done = false;
    HWND dialog{};
    UiDriver ui;
};

TEST_F(FormatDialogTest, ListsTheCatalogsFormatsOfTheTypeAndTestsOne)
{
    open(DavFormatType::number);
    EXPECT_EQ(GetWindowText(dialog), "Display Number Formats");
    EXPECT_LE(GetWindowRect(dialog).width(), 800); // usable on a small screen
    EXPECT_LE(GetWindowRect(dialog).height(), 600);
    EXPECT_FALSE(IsWindowEnabled(item(id_type)));
    const auto lines = SendMessage(item(id_list), LB_GETCOUNT);
    EXPECT_EQ(lines, 12);
    // Names are padded to one width, so the formats start in one column under their heading.
    int index = 0;
    while (index < lines && !list_text(item(id_list), index).starts_with("#,##0.00 "))
        ++index;
    ASSERT_LT(index, lines);
    const std::string header = GetWindowText(item(id_header));
    EXPECT_EQ(header.find("Format"), list_text(item(id_list), index).find("#,##0.00", 1));

    SendMessage(item(id_list), LB_SETCURSEL, index);
    SendMessage(dialog, WM_COMMAND, id_list, MAKELONG(0, LBN_SELCHANGE));
    ui.settle();
    EXPECT_EQ(GetWindowText(item(id_format)), "#,##0.00");
    enter(id_value, "1234.5");
    ui.click(ui.find("Test", dialog));
    EXPECT_GT(drawn_pixels(), 20);
    ui.screenshot("format_dialog", dialog);
    ui.click(ui.find("OK", dialog));
    ASSERT_TRUE(done);
    EXPECT_EQ(result, "#,##0.00");
}

// The sample catalog's longest number formats are wider, name and format side by side in the fixed font, than
// the list; the list scrolls to show them whole.
TEST_F(FormatDialogTest, EveryListedFormatCanBeSeenWhole)
{
    open(DavFormatType::number);
    EXPECT_EQ(dialog_geometry_faults(dialog, {800, 600}), std::vector<std::string>{});
    SendMessage(dialog, WM_COMMAND, IDCANCEL);
}

TEST_F(FormatDialogTest, AChosenTypeIsTypedIntoTheResult)
{
    open(std::nullopt);
    EXPECT_TRUE(IsWindowEnabled(item(id_type)));
    EXPECT_EQ(GetWindowText(item(id_type)), "number");
    focus_dialog_item(dialog, id_type);
    ui.press(VK_HOME); // "date" is first
    EXPECT_EQ(GetWindowText(dialog), "Display Date Formats");
    enter(id_format, "mm/dd/yy");
    ui.click(ui.find("OK", dialog));
    ASSERT_TRUE(done);
    EXPECT_EQ(result, "d,mm/dd/yy");
}

TEST_F(FormatDialogTest, AnEmptyFormatTestsWithTheTypesDefaultAndABadDateIsNamed)
{
    open(DavFormatType::date);
    enter(id_value, "2026-12-28");
    ui.click(ui.find("Test", dialog));
    EXPECT_TRUE(ui.boxes().empty());
    EXPECT_GT(drawn_pixels(), 20);

    enter(id_value, "2026-13-28");
    ui.click(ui.find("Test", dialog));
    ASSERT_FALSE(ui.boxes().empty());
    EXPECT_EQ(ui.boxes().back().text, "Month does not fall into proper range.");
    EXPECT_EQ(GetFocus(), item(id_format));

    // A format that does not compile keeps the dialog open.
    enter(id_format, "[nonsense]");
    ui.click(ui.find("OK", dialog));
    EXPECT_FALSE(done);
    ui.click(ui.find("Cancel", dialog));
    EXPECT_TRUE(done);
    EXPECT_FALSE(result);
}

} // namespace
} // namespace kv::test
