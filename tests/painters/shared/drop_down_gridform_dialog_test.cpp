// The DropDownGridform dialog offers the compiled Gridforms of the application's libraries and their columns,
// and stores the chosen object with its display and data columns.
#include "gf/definition/instance.h"
#include "gf/definition/language.h"
#include "library/library.h"
#include "objmgr/context.h"
#include "objmgr/library_list.h"
#include "platform/controls/combo_box.h"
#include "style_column.h"
#include "style_dialog_fixture.h"
#include "support/sandbox.h"

namespace kv::test {
namespace {

// Works the dialog that turns a column into a drop-down fed by another Gridform. The fixture
// compiles a small definition, saves it into a scratch library and puts that library on the object
// manager's list, where the dialog looks for choices. One test stores the choices in a block in
// memory; the other stores them in the catalog, reads them back and lets a live column drop the
// Gridform down. The library must be filled before a dialog is opened.
enum { id_gridform = 119, id_display_column = 120, id_data_column = 121, id_width = 122, id_name_edit = 129 };

// The table has the columns code and name, and label exists only as a computed field. The data is
// given row by row in table order, so the first row is ny, New York and the second is ca,
// California.
constexpr std::string_view states = R"(release 3; gridform(units=1) detail(height=20)
table(column=(type=char(2) name=code dbname="code") column=(type=char(20) name=name dbname="name"))
text(band=detail text="State" x="2" y="2" width="40" height="16")
column(band=detail id=1 x="44" y="2" width="30" height="16")
column(band=detail id=2 x="80" y="2" width="100" height="16")
compute(band=detail name=label expression="code + ' ' + name" x="190" y="2" width="100" height="16")
data("ny", "New York", "ca", "California"))";

class DropDownGridformDialog : public StyleDialogTest {
protected:
    DropDownGridformDialog()
    {
        LMI_CREATE_LIBRARY(library);
        // The same definition is saved under three entry names, so only the name can decide what
        // is offered. The first test expects d_states alone: neither the entry with @old nor the
        // one ending in .srd appears.
        for (const char* entry : {"d_states.gfo", "d_states@old.gfo", "d_states.srd"}) {
            std::string error;
            const GfHandle definition = GFCOMPILE(states, &error);
            EXPECT_TRUE(definition && GFSAVELIBRARY(*definition, library, entry)) << error;
        }
        OB_SET_LIBLIST(*objects, {&library, 1});
        object_manager = objects.get();
    }

    // Reads a combo box of the open dialog in its list order, so comparisons check the sorting as
    // well as the contents.
    std::vector<std::string> entries(int id) const
    {
        std::vector<std::string> texts;
        for (int index = 0; index < SendMessage(item(id), CB_GETCOUNT); ++index)
            texts.push_back(combo_text(item(id), index));
        return texts;
    }

    // Both members are initialised before the constructor's body runs, which needs the path and
    // the object manager.
    std::string library = scratch_path("app.kvl");
    std::unique_ptr<ObContext> objects = OB_MGR_INIT();
};

TEST_F(DropDownGridformDialog, OffersTheLibrariesGridformsAndTheirColumns)
{
    DavEditStyleBlock block{.flags = 0x1};
    open(PDXCOLEDITGFDIALOG, block);
    EXPECT_EQ(entries(id_gridform), std::vector<std::string>{"d_states"});
    EXPECT_FALSE(IsWindowEnabled(item(IDOK)));
    choose(id_gridform, "d_states");
    // The computed label is offered beside the table's columns, and the list is in alphabetical
    // order, not in the order of the definition.
    EXPECT_EQ(entries(id_display_column), (std::vector<std::string>{"code", "label", "name"}));
    choose(id_display_column, "name");
    // A display column alone is not enough: OK stays off until the data column is chosen too.
    EXPECT_FALSE(IsWindowEnabled(item(IDOK)));
    choose(id_data_column, "code");
    EXPECT_TRUE(IsWindowEnabled(item(IDOK)));
    // A width of 0 is not stored as typed; the block comes back with 100.
    enter(id_width, "0");
    ui.screenshot("drop_down_gridform_style_dialog", dialog);
    click("OK");
    ASSERT_EQ(result, 1);
    // The block came in with 0x1, the flag that the Edit dialog stores, and must leave with 0x10
    // in its place, not with both.
    EXPECT_EQ(block.flags, 0x10U);
    EXPECT_EQ(block.drop_down_name, "d_states");
    EXPECT_EQ(block.display_column, "name");
    EXPECT_EQ(block.data_column, "code");
    EXPECT_EQ(block.drop_down_width, 100);

    // Opened again, the dialog shows the columns chosen.
    open(PDXCOLEDITGFDIALOG, block);
    EXPECT_EQ(GetWindowText(item(id_data_column)), "code");
    click("Cancel");
}

TEST_F(DropDownGridformDialog, StoresTheStyleInTheCatalog)
{
    open_catalog(PDXCOLEDITGFDIALOG);
    enter(id_name_edit, "state");
    choose(id_gridform, "d_states");
    choose(id_display_column, "name");
    choose(id_data_column, "code");
    click("Allow Editing");
    click("OK");
    ASSERT_EQ(result, 1);
    // The first row names the Gridform, the second the data column and the third the display
    // column with its width. The width was left untouched here and is stored as 100.
    EXPECT_EQ(stored("state"), (std::vector<std::string>{"1|88|d_states|0", "2|88|code|NULL", "3|88|name|100"}));
    const std::optional<DavEditStyleBlock> style = DBI_EDITSTYLEINFO(*session, "state");
    ASSERT_TRUE(style);
    EXPECT_EQ(style->flags, 0x10 | dav_gridform::allow_edit);
    EXPECT_EQ(style->display_column, "name");

    // The running column drops the Gridform down, and takes the data column of the row chosen.
    StyleColumn column(ui, *session, "state", "char(20)", {library});
    EXPECT_EQ(column.describe("code.ddgf.name"), "d_states");
    column.click(column.area().center());
    // Alt+Down opens the list, the two Down keys lead to the second row, and Enter takes it. The
    // item becomes "ca" from the data column, not "California" from the display column.
    ui.press(VK_DOWN, with_alt);
    ui.press(VK_DOWN);
    ui.press(VK_DOWN);
    ui.screenshot("drop_down_gridform_column", column.window);
    ui.press(VK_RETURN);
    EXPECT_EQ(column.item(), "ca");
}

} // namespace
} // namespace kv::test
