// The sort dialog as a user works it: the key column offers every column, and the keys chosen sort the rows.
#include "gf/data/interface.h"
#include "gf/data/operations.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/window.h"
#include "support/gridform_host.h"

#include <gtest/gtest.h>

namespace kv::test {
namespace {

constexpr std::string_view shops = R"(release 3; gridform(units=1) detail(height=20)
table(column=(type=number name=id dbname="shops.id") column=(type=char(20) name=name dbname="shops.name")
  column=(type=char(20) name=city dbname="shops.city") sort="name A")
  data(1, "Acorn", "Tarnside", 2, "Birch", "Aldermoor", 3, "Cedar", "Millbrook")
column(band=detail id=2 x="2" y="2" width="80" height="16"))";

constexpr int id_keys = 110;

class SortDialog : public testing::Test {
protected:
    HWND open()
    {
        host.ui.start([&] { result = SendMessage(host.control, GFM_SET_SORT); });
        return host.ui.find("Specify Sort Columns");
    }

    std::string key(HWND dialog, int32_t row, int column)
    {
        std::string text;
        GFGETITEMSTRING(GetDlgItem(dialog, id_keys), row, column, text);
        return text;
    }

    std::string names()
    {
        std::string all;
        for (int32_t row = 1; row <= host.send(GFM_ROW_COUNT); ++row) {
            std::string name;
            GFGETITEMSTRING(host.control, row, 2, name);
            all += (row > 1 ? " " : "") + name;
        }
        return all;
    }

    GridformHost host{shops, {300, 200}};
    LRESULT result = 0;
};

TEST_F(SortDialog, OffersEveryColumnAndSortsByWhatIsChosen)
{
    HWND dialog = open();
    ASSERT_TRUE(dialog);
    const HWND keys = GetDlgItem(dialog, id_keys);
    EXPECT_EQ(key(dialog, 1, 1), "name");
    EXPECT_EQ(key(dialog, 1, 2), "a");
    EXPECT_EQ(SendMessage(keys, GFM_ROW_COUNT), 2);

    // Down steps through the drop-down's entries, one for each column.
    host.ui.click(host.ui.find("Delete All", dialog));
    for (const char* expected : {"id", "name", "city"}) {
        host.ui.press(VK_DOWN);
        EXPECT_EQ(GetWindowText(GetFocus()), expected);
    }
    host.ui.press(VK_TAB);
    host.ui.type(" ");
    host.ui.screenshot("gridform_sort_dialog", dialog);
    host.ui.click(host.ui.find("OK", dialog));
    EXPECT_FALSE(host.ui.is_running());
    EXPECT_EQ(result, 1);
    host.send(GFM_SORT);
    EXPECT_EQ(names(), "Acorn Cedar Birch");

    // The keys are offered again as they were chosen.
    dialog = open();
    EXPECT_EQ(key(dialog, 1, 1), "city");
    EXPECT_EQ(key(dialog, 1, 2), "d");
    host.ui.click(host.ui.find("Cancel", dialog));
    EXPECT_EQ(result, -1);
}

// The engine's dialogs come up under the hourglass, which they leave as it was when they end.
TEST(EngineDialogs, ComeUpUnderTheHourglass)
{
    GridformHost host{shops, {300, 200}};
    const std::pair<std::string_view, std::function<void()>> dialogs[] = {
        {"Specify Sort Columns", [&] { host.send(GFM_SET_SORT); }},
        {"Specify Filter", [&] { host.send(GFM_SET_FILTER); }},
        {"Save Rows As", [&] { gf_save_rows_as(*host.instance, "", 0); }},
    };
    // Unlike the dialogs' own arrow, which a click over one shows.
    const HCURSOR before = LoadCursor({}, IDC_CROSS);
    for (const auto& [caption, open] : dialogs) {
        SetCursor(before);
        host.ui.start(open);
        const HWND dialog = host.ui.find(caption);
        ASSERT_TRUE(dialog) << caption;
        EXPECT_EQ(GetCursor(), LoadCursor({}, IDC_WAIT)) << caption;
        host.ui.click(host.ui.find("Cancel", dialog));
        EXPECT_FALSE(host.ui.is_running()) << caption;
        EXPECT_EQ(GetCursor(), before) << caption;
    }
}

} // namespace
} // namespace kv::test
