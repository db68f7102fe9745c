// A Gridform from a stored procedure: the picker lists the database's procedures and builds the call, whose
// result set is then described by hand.
#include "dbi/catalog.h"
#include "painters/gridform/source/procedure_picker.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/controls/list_box.h"

#include "new_gridform_fixture.h"

#include <gtest/gtest.h>

namespace kv::test {
namespace {

// Covers the way from a stored procedure to a Gridform: the order of the list, the text of the
// call, and the dialogs from picking to modifying the result set. The first two tests call the
// functions directly with made-up data. The last creates a real function in a database, picks it,
// types its result columns by hand, and then reopens the data source to see that the call
// survives.
TEST(ProcedurePicker, SortsTheUsersOwnFirstThenByOwnerAndName)
{
    std::vector<DbiProcedure> procedures = {
        {"zeta", "other"}, {"beta", "me"}, {"alpha", "other"}, {"gamma", "abc"}, {"alpha", "me"}};
    dav_sort_procedures(procedures, "me");
    std::vector<std::string> order;
    for (const DbiProcedure& procedure : procedures)
        order.push_back(procedure.owner + "." + procedure.name);
    // "me" comes before "abc" because the user's own procedures lead. Behind them the owners
    // follow alphabetically, and names are sorted within each owner.
    EXPECT_EQ(order, (std::vector<std::string>{"me.alpha", "me.beta", "abc.gamma", "other.alpha", "other.zeta"}));
}

TEST(ProcedurePicker, TheCallNamesEachParameterAndItsArgument)
{
    DbiSession session;
    const auto parameter = [](std::string name, DbiType type) {
        DbiColumnBlock block;
        block.name = std::move(name);
        block.type = type;
        return block;
    };
    // The session's describe list supplies the parameters from which the call is built.
    session.describe_list = {parameter("@id", DBI_TYPEINT), parameter("since", DBI_TYPEDATE)};
    const DavProcedureCall call = dav_build_execute_text({"orders_of", "dbo"}, session);
    // The parameter keeps its own spelling on the left, while the argument on the right loses a
    // leading sign: "@id" becomes "@id = :id", and "since" stays the same on both sides.
    EXPECT_EQ(call.execute, "1 execute dbo.orders_of;1 @id = :id, since = :since");
    ASSERT_EQ(call.arguments.size(), 2U);
    EXPECT_EQ(call.arguments[0].name, "id");
    EXPECT_EQ(call.arguments[0].type, DavArgumentType::number);
    EXPECT_EQ(call.arguments[1].name, "since") << "only a prefix that is no letter is dropped";
    EXPECT_EQ(call.arguments[1].type, DavArgumentType::date);

    session.describe_list.clear();
    // Without parameters nothing follows the procedure number, but the blank after it remains.
    EXPECT_EQ(dav_build_execute_text({"everything", "dbo"}, session).execute, "1 execute dbo.everything;1 ");
}

class StoredProcedureSource : public GridformPainterFixture<testing::TestWithParam<Dbms>> {};

TEST_P(StoredProcedureSource, NewPicksAProcedureAndDescribesItsResultSet)
{
    // The function has one input and returns two columns, which gives the one argument and the two
    // described columns checked below. It must exist before the dialog opens, since the test
    // expects the stored procedure choice to be there.
    database.run("create function part_price(wanted integer) returns table(name varchar, price numeric) as "
                 "'select name, price from parts where id = wanted' language sql");
    const HWND dialog = open_new();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(GetDlgItem(dialog, stored_procedure)) << "the database has procedures";
    ui.click(GetDlgItem(dialog, stored_procedure));
    ui.click(GetDlgItem(dialog, grid));
    ui.press(VK_RETURN);
    const HWND picker = GetActiveWindow();
    ASSERT_EQ(GetWindowText(picker).find("Select Stored Procedure: ODBC."), 0U)
        << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    const HWND list = GetDlgItem(picker, 110);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(picker, IDOK)));
    // Starting at -1 searches the list from its first line. The entries carry the owner, so the
    // name is looked up as "public.part_price".
    const auto found = SendMessage(list, LB_FINDSTRINGEXACT, WPARAM(-1), to_lparam("public.part_price"));
    ASSERT_GE(found, 0);
    RECT line;
    // Scrolls the line into view first, as its rectangle could otherwise lie outside the visible
    // part of the list and the click would miss it.
    SendMessage(list, LB_SETTOPINDEX, found);
    SendMessage(list, LB_GETITEMRECT, found, to_lparam(&line));
    // A real click is needed: selecting by message sends the dialog no notification, and OK would
    // stay disabled.
    ui.click(list, line.center());
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(picker, IDOK)));
    ui.screenshot("gridform_stored_procedure_picker", picker);
    ui.click(GetDlgItem(picker, IDOK));

    const HWND describe = ui.find("Result Set Description");
    ASSERT_TRUE(describe) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    const HWND table = GetDlgItem(describe, 113);
    ui.click(table, {60, 30});
    ui.type("name");
    // This click between the two names gives "price" a row of its own, so the model ends up with
    // two columns.
    ui.click(GetDlgItem(describe, 110));
    ui.type("price");
    ui.click(GetDlgItem(describe, IDOK));
    ui.settle();

    DavSheet* sheet = active_sheet();
    ASSERT_TRUE(sheet && sheet->loaded) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    // A reference, not a copy, so the checks after the second dialog read what that dialog stored.
    const DavTableDesc& model = sheet->painter.model.table;
    // The leading 1 is the number of the result set. The parameter "wanted" starts with a letter,
    // so the argument takes its name whole.
    EXPECT_EQ(model.statement, "1 execute public.part_price;1 wanted = :wanted");
    EXPECT_EQ(model.source_kind, DavSourceKind::procedure);
    ASSERT_TRUE(model.arguments);
    ASSERT_EQ(model.arguments->size(), 1U);
    EXPECT_EQ(model.arguments->front().name, "wanted");
    EXPECT_EQ(model.columns.size(), 2U);

    ASSERT_TRUE(ui.choose_menu(context->frame, {"Rows", "Data Source"}));
    const HWND modify = ui.find("Modify Result Set Description");
    ASSERT_TRUE(modify);
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(modify, 117)));
    ui.click(GetDlgItem(modify, 114));
    ui.screenshot("gridform_modify_procedure_result_set", modify);
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(modify, 117)));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(modify, 114))) << "More goes once it showed the rest";
    // The edit control shows the call without the number of the result set, which has a control of
    // its own.
    EXPECT_EQ(GetWindowText(GetDlgItem(modify, 117)), "execute public.part_price;1 wanted = :wanted");
    EXPECT_EQ(SendDlgItemMessage(modify, 116, CB_GETCOUNT), 2) << "the colon and the one argument";
    const HWND result_set = GetDlgItem(modify, 122);
    SetFocus(result_set);
    // Selects the whole number, so that the typed 0 replaces it instead of being added to it.
    SendMessage(result_set, EM_SETSEL, 0, MAKELONG(0, 32767));
    ui.type("0");
    ui.click(GetDlgItem(modify, IDOK));
    ui.settle();
    // The dialog must have closed, or the unchanged statement below would prove nothing. If it is
    // still open, the text of the last box tells why.
    ASSERT_FALSE(IsWindow(modify)) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    EXPECT_EQ(model.statement, "1 execute public.part_price;1 wanted = :wanted") << "result set 0 counts as 1";
    ASSERT_TRUE(model.arguments);
    EXPECT_EQ(model.arguments->size(), 1U);
}

INSTANTIATE_TEST_SUITE_P(, StoredProcedureSource, testing::Values(Dbms::PostgreSQL), testing::PrintToStringParamName());

} // namespace
} // namespace kv::test
