// The Edit Styles dialog over a real catalog: styles are made, edited and deleted from it, and a
// column chooses one.
#include "painters/shared/edit_styles/edit_style_manager.h"
#include "platform/controls/list_box.h"
#include "style_dialog_fixture.h"

#include "dbi/statements.h"

namespace kv::test {
namespace {

constexpr int id_style_name = 133; // the Edit style dialog's name field

// Starts the dialog on a request held by the fixture, so a test can read the chosen style name
// while the dialog is still open. The item and click helpers act on whatever window `dialog`
// holds.
struct EditStyles : StyleDialogTest {
    // The flags decide the mode: by default the dialog manages styles, while 0 with a column name
    // lets that column choose one. The two modes have different captions, and the dialog is looked
    // up by the one expected.
    void open_manager(std::uint32_t flags = pdx_style_manager, std::string_view column = {})
    {
        // The whole request is replaced, so a style name chosen in an earlier run does not carry
        // over, and the result is cleared so that an old one cannot pass for the new.
        request = {
            .session = session.get(), .mode_flags = flags, .caption = "Database", .column_name = std::string(column)};
        result.reset();
        ui.start([this] { result = PDX_DOEDITSTYLEMNGRDLG({}, request); });
        dialog = ui.find(flags & pdx_style_manager ? "Edit Styles" : "Edit Style for " + std::string(column));
        ASSERT_TRUE(dialog);
    }

    // On the dialog's own connection, which holds the catalog.
    void empty_catalog(std::string_view then = {})
    {
        // The optional second statement runs before the commit, so the emptied table and its new
        // row are committed together.
        for (const std::string_view statement : {std::string_view("delete from kvcatedt"), then}) {
            if (statement.empty())
                continue;
            DBI_RUNTIMEEXECUTE(*session, statement);
            ASSERT_NE(session->sqlcode, DBI_SQLCODE_ERROR) << session->errtext;
        }
        DBI_COMMIT(*session);
        // Styles already read into the session would hide the change to the table, so they are
        // dropped too.
        session->editstyle_hash.reset();
    }

    std::vector<std::string> names() const
    {
        std::vector<std::string> texts;
        for (int index = 0; index < SendMessage(item(pdx_id_styles), LB_GETCOUNT); ++index)
            texts.push_back(list_text(item(pdx_id_styles), index));
        return texts;
    }

    // Clicks the middle of the row instead of setting the selection by message, because a click on
    // the row already chosen has to clear it.
    void select(int index)
    {
        RECT row{};
        SendMessage(item(pdx_id_styles), LB_GETITEMRECT, index, to_lparam(&row));
        ui.click(item(pdx_id_styles), row.center());
    }
};

// In this mode the buttons change their roles: pdx_id_style_edit is Delete, pdx_id_style_cancel is
// Edit and IDOK reads "Done".
TEST_F(EditStyles, ManagerModeMakesEditsAndDeletesStyles)
{
    empty_catalog();
    open_manager();
    EXPECT_TRUE(names().empty());
    EXPECT_FALSE(IsWindowEnabled(item(pdx_id_style_edit))) << "Delete, with nothing to delete";
    EXPECT_FALSE(IsWindowEnabled(item(pdx_id_style_cancel))) << "Edit, with nothing to edit";
    EXPECT_EQ(GetWindowText(item(IDOK)), "Done");

    click(pdx_id_new_edit);
    // The new style's dialog opens on top, so `dialog` points to it while the name is entered and
    // goes back to the manager afterwards.
    const HWND manager = dialog;
    dialog = GetActiveWindow();
    enter(id_style_name, "upper_code");
    click("OK");
    dialog = manager;
    EXPECT_EQ(names(), std::vector<std::string>{"upper_code"});
    EXPECT_TRUE(IsWindowEnabled(item(pdx_id_style_edit)));
    EXPECT_EQ(stored("upper_code").size(), 2u);
    ui.screenshot("edit_styles", dialog);

    select(0); // the new style was chosen; a click on it chooses none
    EXPECT_EQ(request.style_name, "");
    ui.click(item(pdx_id_style_edit));
    ASSERT_FALSE(ui.boxes().empty());
    EXPECT_EQ(ui.boxes().back().text, "Select an Edit Style name");
    select(0);
    ui.click(item(pdx_id_style_edit));
    EXPECT_TRUE(names().empty());
    EXPECT_TRUE(stored("upper_code").empty());
    ui.click(item(IDOK));
    EXPECT_EQ(result, 1);
}

TEST_F(EditStyles, AColumnChoosesAStyleOrNoneAndAReadOnlyConnectionOnlyCancels)
{
    // The row is inserted directly, so the list has a style to offer without going through the New
    // dialog.
    empty_catalog("insert into kvcatedt (kve_name, kve_edit, kve_type, kve_cntr, kve_seqn, kve_flag, kve_work) "
                  "values ('plain', null, 89, 1, 1, 1, null)");
    open_manager(0, "name");
    ASSERT_EQ(names(), std::vector<std::string>{"plain"});
    select(0);
    EXPECT_EQ(request.style_name, "plain");
    select(0);
    EXPECT_EQ(request.style_name, "") << "the chosen style again chooses none";
    // OK gives 1 even with no style chosen, so a caller tells "no style" from a cancel by the
    // result, not by the empty name.
    ui.click(item(IDOK));
    EXPECT_EQ(result, 1);

    // Set before the dialog is opened again, which then leaves Cancel as the way out, with result
    // 0.
    session->read_only = true;
    open_manager(0, "name");
    // The int braces give the list one element type, as the ids do not all come from the same
    // enumeration.
    for (const int id : {int{pdx_id_styles}, int{pdx_id_style_edit}, IDOK, int{pdx_id_new_edit}})
        EXPECT_FALSE(IsWindowEnabled(item(id))) << id;
    EXPECT_TRUE(IsWindowEnabled(item(pdx_id_style_cancel)));
    ui.click(item(pdx_id_style_cancel));
    EXPECT_EQ(result, 0);
}

} // namespace
} // namespace kv::test
