// The column's Edit Styles commands set a style through its dialog and write it back into the column, so
// that the saved source carries it.
#include "gf/definition/instance.h"
#include "gf/definition/language.h"
#include "library/library.h"
#include "objmgr/context.h"
#include "objmgr/library_list.h"
#include "painters/gridform/definition_loader.h"
#include "painters/gridform/objects/edit_style_command.h"
#include "painters/gridform/source_writer.h"
#include "painters/shared/style_dialog_fixture.h"
#include "sample_gridform.h"
#include "support/sandbox.h"

namespace kv::test {
namespace {

// Runs one Edit Styles command at a time on a model compiled from the sample. The base class
// brings the driver, the session and the helpers that work the dialog; run_on() opens the dialog,
// and the test's click on OK or Cancel lets the command finish and set outcome.
class EditStyleCommand : public StyleDialogTest {
protected:
    EditStyleCommand()
    {
        std::string error;
        compiled = GFCOMPILE(everything, &error);
        EXPECT_TRUE(compiled) << error;
        model = dav_load_definition(*compiled);
    }

    // Returns while the dialog is still open, so outcome and the column are to be read only after
    // the click that closes it. The column must exist by that name, since the result of find_name
    // is used unchecked. The id returned lets a test find the object again afterwards.
    int run_on(std::string_view column, int command)
    {
        const int id = model.find_name(column)->id;
        ui.start(
            [this, id, command] { outcome = dav_edit_style_command(model, id, command, {.session = session.get()}); });
        dialog = GetActiveWindow();
        return id;
    }

    // A column object and its table column are two records: the object holds the style word and
    // the format, the table column holds the code table in values. The object's column_number is
    // the index from one to the other.
    DavTableColumn& table_column(std::string_view column)
    {
        return model.table.columns[static_cast<std::size_t>(model.find_name(column)->column.column_number)];
    }

    GfHandle compiled;
    DavGridformModel model;
    int outcome = -1;
};

TEST_F(EditStyleCommand, APasswordEditHidesTheValueAndTheSourceCarriesTheStyle)
{
    const int id = run_on("paid", dav_command_edit);
    EXPECT_EQ(GetWindowText(dialog), "Edit Style");
    click("Password");
    click("OK");
    ASSERT_EQ(outcome, 1);
    // The command has returned, and the changed object is looked up afresh by its id.
    const DavDesignObject& paid = *model.find(id);
    // The check box's texts are a code table to the Edit style.
    EXPECT_EQ(paid.column.style_word, 0x1 | dav_edit::password | dav_edit::code_table);
    EXPECT_EQ(paid.column.format, dav_password_format);
    // Each entry of a code table is the text shown, a tab, the stored value and a slash; here both
    // Y and N show Paid.
    EXPECT_EQ(table_column("paid").values, "Paid\tY/Paid\tN/");
    EXPECT_TRUE(model.modified);

    const std::string source = dav_gen_syntax(model);
    std::string error;
    // Compiling the written source again shows that it is valid as a whole, which the search for
    // one attribute below would not.
    const GfHandle again = GFCOMPILE(source, &error);
    ASSERT_TRUE(again) << error;
    EXPECT_NE(source.find("edit.password=yes"), std::string::npos);

    // Another style later leaves the password's format as it is.
    run_on("paid", dav_command_radio_buttons);
    click("OK");
    ASSERT_EQ(outcome, 1);
    // The new style replaces the whole word: the password and code table flags of the Edit style
    // are gone.
    EXPECT_EQ(model.find(id)->column.style_word, 0x8U);
    EXPECT_EQ(model.find(id)->column.format, dav_password_format);
}

TEST_F(EditStyleCommand, CancelLeavesTheColumnAndOtherObjectsAreRefused)
{
    // A copy, not a reference, so that the comparison after Cancel is with the state before the
    // dialog.
    const DavColumnPart before = model.find_name("customer")->column;
    run_on("customer", dav_command_check_box);
    click("Cancel");
    EXPECT_EQ(outcome, 0);
    EXPECT_EQ(model.find_name("customer")->column.style_word, before.style_word);
    EXPECT_EQ(table_column("customer").values, "Acme\tA/Bolt\tB/");
    EXPECT_FALSE(model.modified);

    // Neither call opens a dialog, so both can be made directly, without ui.start and with no
    // session: grand_total is refused as an object, and 3999 as a command for a column that is
    // otherwise accepted.
    EXPECT_EQ(dav_edit_style_command(model, model.find_name("grand_total")->id, dav_command_edit, {}), 0);
    EXPECT_EQ(dav_edit_style_command(model, model.find_name("customer")->id, 3999, {}), 0);
}

TEST_F(EditStyleCommand, ADropDownGridformDiscardsTheListsCodeTable)
{
    const std::string library = scratch_path("states.kvl");
    LMI_CREATE_LIBRARY(library);
    std::string error;
    const GfHandle states = GFCOMPILE(R"(release 3; gridform(units=1) detail(height=20)
table(column=(type=char(2) name=code dbname="code") column=(type=char(20) name=name dbname="name"))
column(band=detail id=1 x="2" y="2" width="30" height="16") column(band=detail id=2 x="40" y="2" width="90" height="16"))",
        &error);
    ASSERT_TRUE(states && GFSAVELIBRARY(*states, library, "d_states.gfo")) << error;
    const std::unique_ptr<ObContext> objects = OB_MGR_INIT();
    // The dialog is given this object manager, and its library list holds the one library with
    // d_states; that is how the name chosen below can be found.
    OB_SET_LIBLIST(*objects, {&library, 1});

    const int id = model.find_name("customer")->id; // a list box with a code table
    ui.start([&] {
        outcome = dav_edit_style_command(
            model, id, dav_command_drop_down_gridform, {.session = session.get(), .object_manager = objects.get()});
    });
    dialog = GetActiveWindow();
    // The Gridform comes first, because name and code are columns of it: name is displayed and
    // code is the data.
    choose(119, "d_states");
    choose(120, "name");
    choose(121, "code");
    click("OK");
    ASSERT_EQ(outcome, 1);
    // The customer's own entries, Acme and Bolt, are gone, as the choices now come from d_states.
    EXPECT_EQ(table_column("customer").values, "");
    EXPECT_EQ(model.find(id)->column.drop_down_name, "d_states");
    EXPECT_EQ(model.find(id)->column.percent_width, 100);
    EXPECT_NE(dav_gen_syntax(model).find("ddgf.name=d_states ddgf.displaycolumn=name ddgf.datacolumn=code"),
        std::string::npos);
}

TEST_F(EditStyleCommand, TheEditMaskStartsItsIncrementAtOneForAnotherKind)
{
    run_on("code", dav_command_edit_mask); // an Edit with a limit of 20
    click("Spin Control");
    // The column's limit of 20 belongs to the Edit style and must not turn up here as the spin
    // increment.
    EXPECT_EQ(GetWindowText(item(147)), "1");
    click("Cancel");
}

} // namespace
} // namespace kv::test
