/*
 * Works the session's dialogs through typed keys and checks the session and the sources file
 * afterwards. DataSources points ODBCINI at a scratch file and opens a dialog through ui.start;
 * the test then types into it while it is open, and reads the result once the last key has closed
 * it. The combo test types nothing: it builds a dialog with two lists, fills them and reads the
 * choices back.
 */
#include "dbi/catalog.h"
#include "dbi/dialogs.h"
#include "dbi/text.h"
#include "platform/user/dialog_template.h"
#include "support/sandbox.h"
#include "support/test_database.h"
#include "support/ui_driver.h"

#include <cstdlib>
#include <gmock/gmock.h>

namespace kv::test {
namespace {

using testing::HasSubstr;

class DataSources : public testing::Test {
protected:
    // The body runs after the member initialisers, so sources_file already holds its path here.
    DataSources() { setenv("ODBCINI", sources_file.c_str(), 1); }

    void configure(DbiConfigureAction action, std::string attributes)
    {
        // The request is built in the capture and so belongs to the lambda, which may still need
        // it when configure has returned with the dialog open.
        ui.start([this, request = DbiConfigureRequest{{}, action, "SQLite3", std::move(attributes)}] {
            dbi_send<DBI_REQ_CONFIGURE_DATA_SOURCE>(*session, request);
        });
    }

    std::string sources_file = scratch_path("odbc.ini");
    DbiSessionPtr session = DBI_DUMMYCONNECT(0, "ODBC");
    UiDriver ui;
};

TEST_F(DataSources, OneIsAddedChangedConnectedToAndRemoved)
{
    write_file(sources_file, "");
    configure(DbiConfigureAction::Add, "");
    ui.type("a;b\n");
    ASSERT_EQ(ui.boxes().size(), 1U) << "the name is refused";
    // Three backspaces clear a;b, the refused name; the semicolon would end an entry in a connect
    // string.
    ui.type("\b\b\bSales\t\tsales.db");
    ui.screenshot("data_source_setup", ui.find("Data Source Setup"));
    ui.type("\n");
    EXPECT_EQ(session->result, DBI_RESULT_INSTALLER_OK);

    configure(DbiConfigureAction::Configure, "DSN=Sales");
    ui.type("This year's\n");
    EXPECT_THAT(
        read_file(sources_file), testing::AllOf(HasSubstr("This year's"), HasSubstr("sales.db"), HasSubstr("WAL")));

    ASSERT_TRUE(dbi_send<DBI_REQ_RECONNECT>(*session, "Sales")) << session->errtext;
    // SQLite leaves foreign keys off by default, so the 1 shows that the connect turned them on.
    EXPECT_THAT(rows_of(*session, "pragma foreign_keys"), testing::ElementsAre("1"));

    configure(DbiConfigureAction::Remove, "DSN=Sales");
    EXPECT_THAT(read_file(sources_file), testing::Not(HasSubstr("Sales")));
    dbi_send<DBI_REQ_INSTALLED_DRIVERS>(*session);
    EXPECT_THAT(dbi_take_answer<DBI_REQ_INSTALLED_DRIVERS>(*session).value(), testing::Contains("SQLite3"));
}

TEST_F(DataSources, APromptedConnectStoresTheChoiceWithoutItsPassword)
{
    write_file(
        sources_file, "[First]\nDriver=SQLite3\nDatabase=1.db\n[Second]\nDriver=SQLite3\nDatabase=2.db\nPWD=sesame\n");
    const auto connect = [this] {
        session = DBI_DIALOGCONNECT({.dbms = "ODBC", .connect_mode = DBI_CONNECT_MODE_PROMPT, .no_catalog = true}, 0);
    };
    ui.start(connect);
    ui.press(VK_ESCAPE);
    // Cancelling is reported as an error in the result but shows the user no message box.
    EXPECT_EQ(session->result, DBI_RESULT_ERROR);
    EXPECT_THAT(ui.boxes(), testing::IsEmpty());

    ui.start(connect);
    ui.type("s");
    ui.screenshot("data_sources", ui.find("Data Sources"));
    ui.press(VK_RETURN);
    EXPECT_EQ(session->data_source, "Second");
    EXPECT_THAT(session->dbparm, testing::AllOf(HasSubstr("DSN=Second"), testing::Not(HasSubstr("sesame"))));
}

TEST(PainterCombos, HoldTypesAndAttributeWords)
{
    constexpr int id_type = 6601;
    constexpr int id_case = 6113;
    const TestDatabase database;
    const DbiSessionPtr session = database.connect();
    DialogHandler handler;
    const UiDriver ui;
    const HWND dialog = handler.create({"Column", dlg::row({dlg::drop_list(id_type), dlg::drop_list(id_case)})}, {});

    const int date_id = dbi_default_type_id(*session, DBI_TYPEDATE);
    const DbiDialogItem combo{id_type, dialog};
    dbi_send<DBI_REQ_TYPE_COMBO>(*session, combo);
    dbi_send<DBI_REQ_TYPE_COMBO_SELECT>(*session, {combo, date_id});
    EXPECT_EQ(GetDlgItemText(dialog, id_type), "date");
    EXPECT_EQ(dbi_ask<DBI_REQ_TYPE_FROM_COMBO>(*session, combo), date_id);

    DBI_COMBOLIST(id_case, dialog);
    DBI_FINDCOMBOSTRING(id_case, DBI_STRING_LOWER, dialog);
    EXPECT_EQ(DBI_MATCHCOMBO(id_case, dialog), DBI_STRING_LOWER);
    // YES is no word of this list, so the match gives 0 and not the LOWER chosen before.
    DBI_FINDCOMBOSTRING(id_case, DBI_STRING_YES, dialog);
    EXPECT_EQ(DBI_MATCHCOMBO(id_case, dialog), 0);

    DbiTableEntry table{.name = "a_rather_long_name"};
    session->syntax_window = dialog;
    EXPECT_GT(dbi_ask<DBI_REQ_DROP_TABLE>(*session, {&table}), 100) << "the width of the generated line";
}

} // namespace
} // namespace kv::test
