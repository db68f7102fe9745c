// The Create Index dialog as its user works it, and the index it leaves in the database.
#include "dbi/catalog.h"
#include "painters/table/dialogs/index_dialogs.h"
#include "painters/table/dialogs/key_picking.h"
#include "platform/display/keys.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/window.h"
#include "table_fixture.h"

#include <fstream>
#include <sstream>

namespace kv::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

constexpr int name_box = 6131;
constexpr int picker_id = 6141;
constexpr int strip_id = 6133;
constexpr int log_only_button = 6061;

POINT middle(const RECT& place)
{
    return {(place.left + place.right) / 2, (place.top + place.bottom) / 2};
}

// Runs the dialog against a real database of each DBMS in turn. The dialog writes its outcome to
// result when it closes, so -1 means it has not returned yet.
class IndexDialogTest : public testing::TestWithParam<Dbms> {
protected:
    void SetUp() override
    {
        t.database.run("create table parts (id integer not null, code varchar(8), label varchar(20))");
        t.open_for_alter("parts");
        // The table was opened as for altering, but the index commands are tested outside the
        // table dialog, so the sheet is taken out of that mode and its saved copy is dropped.
        t.sheet.alter_mode = false;
        t.sheet.saved_table.reset();
    }

    HWND open()
    {
        t.ui.start([this] { result = pdt_open_create_index(t.sheet, {}); });
        dialog = t.ui.find("Create Index");
        EXPECT_TRUE(dialog);
        return dialog;
    }

    // Clicks the picker's row, counted from 0. A click toggles: the first one adds the column at
    // the end of the key, a second one takes it out.
    void pick(int row)
    {
        const HWND picker = GetDlgItem(dialog, picker_id);
        t.ui.click(picker, middle(pdt_picker_row_place(picker, *pdt_key_picking(dialog, picker_id), row)));
        t.ui.settle();
    }

    // Reads the index from the database and not from the sheet. A table that is missing or cannot
    // be read gives a text of its own, so that an empty list means only that no such index exists,
    // or that it has no columns.
    std::vector<std::string> index_columns(std::string_view name)
    {
        DbiTableList found = DBI_TABLELOAD(t.session(), "parts");
        if (found.empty())
            return {"no table"};
        DBI_TABLEEXPLODE(t.session(), found.front(), true);
        if (found.front().columns.empty())
            return {"not read"};
        for (const OdbIndexDef& index : found.front().indexes) {
            if (index.name == name) {
                std::vector<std::string> names;
                // An index holds column numbers counted from 1: the numbers 1 and 2 give id and
                // code.
                for (const int number : index.columns)
                    names.push_back(found.front().columns[static_cast<std::size_t>(number - 1)].name);
                return names;
            }
        }
        return {};
    }

    TableSheet t{GetParam()};
    HWND dialog{};
    int result = -1;
};
INSTANTIATE_TEST_SUITE_P(, IndexDialogTest, testing::ValuesIn(all_dbms), testing::PrintToStringParamName());

TEST_P(IndexDialogTest, AnIndexIsCreatedInTheDraggedOrderAndDropped)
{
    open();
    t.ui.click(GetDlgItem(dialog, name_box));
    t.ui.type("by_code");
    // Row 1 is code and row 0 is id, so the key starts as code, id, the reverse of the table's
    // order. The drag below then has something to change.
    pick(1);
    pick(0);
    const HWND strip = GetDlgItem(dialog, strip_id);
    const std::vector<RECT> places = pdt_key_box_places(strip, *pdt_key_picking(dialog, strip_id));
    const POINT start = middle(places[0]);
    // The first box, code, is let go 8 pixels beyond the right edge of the second, at the same
    // height, which turns code, id into id, code.
    t.ui.drag(strip, start, {places[1].right + 8, start.y});
    t.ui.settle();
    t.ui.screenshot("create_index_dialog", dialog);
    t.ui.click(GetDlgItem(dialog, IDOK));
    t.ui.settle();
    ASSERT_EQ(result, 1) << (t.ui.boxes().empty() ? "" : t.ui.boxes().back().text);
    EXPECT_THAT(index_columns("by_code"), ElementsAre("id", "code")) << "dropped right of the last box, it comes last";
    ASSERT_EQ(t.sheet.current_table->indexes.size(), 1U) << "the table is read back";
    // The picker marks its choices on the table's own columns, so a mark left behind would show up
    // the next time columns are picked.
    EXPECT_TRUE(std::ranges::none_of(t.sheet.current_table->columns, &PdtColumnDef::checked));

    // A copy, so that the index browsed does not depend on the sheet's list staying as it is.
    const PdtIndexDef made = t.sheet.current_table->indexes.front();
    t.ui.start([&] { result = pdt_open_browse_index(t.sheet, {}, made); });
    const HWND browse = t.ui.find("Browse Index");
    ASSERT_TRUE(browse);
    EXPECT_EQ(GetDlgItemText(browse, 6131), "by_code");
    EXPECT_EQ(GetDlgItemText(browse, 6141), "Unique");
    std::vector<std::string> shown;
    // The keys are row indexes counted from 0, unlike the column numbers of an index, so no 1 is
    // subtracted here.
    for (const int row : pdt_key_picking(browse, strip_id)->keys)
        shown.push_back(t.sheet.current_table->columns[static_cast<std::size_t>(row)].name);
    EXPECT_THAT(shown, ElementsAre("id", "code"));
    // Called directly and not through start, because with the first window still open it has to
    // return 0 at once.
    EXPECT_EQ(pdt_open_browse_index(t.sheet, {}, made), 0) << "only one at a time";
    t.ui.screenshot("browse_index_dialog", browse);
    t.ui.click(GetDlgItem(browse, IDOK));
    t.ui.settle();
    EXPECT_EQ(result, 1);

    ASSERT_TRUE(pdt_drop_index(t.sheet, {}, "by_code")) << t.session().errtext;
    EXPECT_THAT(index_columns("by_code"), ElementsAre());
    EXPECT_TRUE(t.sheet.current_table->indexes.empty());
}

// The order shown is the index's own, read back from the database.
TEST_P(IndexDialogTest, BrowseIndexShowsTheOrderOfTheIndex)
{
    // The sheet read its table before these indexes were made, so the table is opened again below
    // to bring them in.
    t.database.run("create index by_label_up on parts (label); create index by_label_down on parts (label desc)");
    t.open_for_alter("parts");
    for (const auto& [name, order] : {std::pair{"by_label_up", "Ascending"}, {"by_label_down", "Descending"}}) {
        const auto found = std::ranges::find(t.sheet.current_table->indexes, name, &PdtIndexDef::name);
        ASSERT_NE(found, t.sheet.current_table->indexes.end()) << name;
        // The dialog's call refers to this local copy, so the window is closed before the loop
        // goes on to the next index.
        const PdtIndexDef index = *found;
        t.ui.start([&] { result = pdt_open_browse_index(t.sheet, {}, index); });
        const HWND browse = t.ui.find("Browse Index");
        ASSERT_TRUE(browse);
        EXPECT_EQ(GetDlgItemText(browse, 6138), order) << name;
        t.ui.click(GetDlgItem(browse, IDOK));
        t.ui.settle();
    }
}

TEST_P(IndexDialogTest, LogOnlyWritesTheStatementAndCreatesNothing)
{
    open();
    t.ui.click(GetDlgItem(dialog, name_box));
    t.ui.type("by_label");
    pick(2);
    t.ui.click(GetDlgItem(dialog, log_only_button));
    t.ui.settle();
    // Log Only closes the dialog with 0, the same result as a cancelled one; the log file is what
    // tells them apart.
    ASSERT_EQ(result, 0) << (t.ui.boxes().empty() ? "" : t.ui.boxes().back().text);
    EXPECT_THAT(index_columns("by_label"), ElementsAre());
    EXPECT_TRUE(t.sheet.log_on);
    // Logging was not set up beforehand: the dialog must have turned it on and chosen a file name
    // by itself.
    ASSERT_FALSE(t.sheet.log_file_name.empty());
    std::ifstream log(t.sheet.log_file_name);
    std::stringstream written;
    written << log.rdbuf();
    EXPECT_THAT(written.str(), HasSubstr("by_label"));
}

TEST_P(IndexDialogTest, BadInputKeepsTheFocusWithItsMessage)
{
    // Gives the third case a name that is taken; reopening the table lets the sheet know of it.
    t.database.run("create index by_id on parts (id)");
    t.open_for_alter("parts");
    open();
    struct Case {
        std::string typed;
        bool picked;
        std::string message;
    };
    // The first three cases have a column picked, so that only the name can be at fault. The last
    // has a good name and no column.
    const Case cases[] = {
        {"", true, "Key name is required"},
        {"bad name!", true, "Invalid characters are found in name"},
        {"by_id", true, "Index by_id already exists"},
        {"by_code", false, "At least one index column is required"},
    };
    bool picked = false;
    for (const Case& c : cases) {
        SetDlgItemText(dialog, name_box, c.typed);
        // Clicks only when the wanted state differs from the present one, since a click toggles.
        // Row 1 is picked for the first case, left alone for the next two and unpicked for the
        // last.
        if (c.picked != picked) {
            pick(1);
            picked = c.picked;
        }
        t.ui.click(GetDlgItem(dialog, IDOK));
        t.ui.settle();
        ASSERT_FALSE(t.ui.boxes().empty()) << c.typed;
        EXPECT_EQ(t.ui.boxes().back().text, c.message) << c.typed;
        EXPECT_TRUE(IsWindow(dialog));
        // In the last case the name is good, so the focus is not expected in the name box.
        if (c.picked)
            EXPECT_EQ(GetFocus(), GetDlgItem(dialog, name_box)) << c.typed;
    }
    t.ui.press(VK_ESCAPE);
    t.ui.settle();
    EXPECT_EQ(result, 0);
    EXPECT_THAT(index_columns("by_code"), ElementsAre());
}

} // namespace
} // namespace kv::test
