// New in the painter: the data source and style picked in the New dialog, a table and its columns from the
// quick select, and the Gridform that comes of them designed, saved and retrieving its rows.
#include "bgraph/draw_button.h"
#include "frame/context.h"
#include "frame/frame.h"
#include "frame/frame_state.h"
#include "frame/objects/object_list.h"
#include "frame/registry.h"
#include "frame/services.h"
#include "gf/data/control_codes.h"
#include "gf/data/interface.h"
#include "gf/definition/language.h"
#include "gf/window/control.h"
#include "library/library.h"
#include "new_gridform_fixture.h"
#include "painters/gridform/definition_loader.h"
#include "painters/gridform/sheet/new_dialog.h"
#include "painters/gridform/sheet/painter.h"
#include "painters/gridform/sheet/sheet.h"
#include "painters/gridform/source_writer.h"
#include "painters/kit/kit.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/controls/list_box.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text_out.h"
#include "platform/kernel/file.h"
#include "platform/user/dialog.h"
#include "platform/user/focus.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "shared/environment_profile.h"
#include "support/script_fixture.h"
#include "support/test_database.h"
#include "support/ui_driver.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kv::test {
namespace {

// The longest caption of a choice, which takes two lines, fits under its picture with the button's edges about it.
TEST_F(NewGridform, TheLongestChoiceShowsWholeUnderItsPicture)
{
    const HWND dialog = open_new();
    ASSERT_TRUE(dialog);
    // The database here has no stored procedures and the dialog leaves their button out, so the
    // quick select's button is measured in its place.
    const HWND button = GetDlgItem(dialog, quick_select);
    const RECT face = GetClientRect(button).inflated(-5, -5);
    const HDC dc = GetDC(button);
    // The dialog's font is selected because a fresh device context holds the system font, whose
    // measures would differ.
    const HFONT old = SelectObject(dc, HFONT{LOWORD(SendMessage(dialog, WM_GETFONT))});
    RECT text{0, 0, face.width(), 0};
    // With DT_CALCRECT nothing is drawn: the text is broken within the given width and the
    // rectangle's bottom moves down to the height needed.
    DrawText(dc, "Stored Procedure", text, DT_CENTER | DT_WORDBREAK | DT_CALCRECT);
    // The old font goes back before the context is released, so that the dialog's font is not left
    // selected in it.
    SelectObject(dc, old);
    ReleaseDC(button, dc);
    // The text may take the face's height less 32: a face 70 high leaves 38 for both lines.
    EXPECT_LE(32 + text.height(), face.height());
    ui.press(VK_ESCAPE);
    ui.settle();
}

// Opens the dialog three times. The first is cancelled and must write nothing, the second is
// accepted and writes both choices, and the third must open with what the second wrote.
TEST_F(NewGridform, TheStylesAndSourcesFollowEachOtherAndTheChoiceIsRemembered)
{
    const HWND dialog = open_new();
    ASSERT_TRUE(dialog);
    ui.screenshot("gridform_new_dialog", dialog);
    EXPECT_TRUE(pressed(dialog, quick_select));
    EXPECT_TRUE(pressed(dialog, tabular));
    EXPECT_FALSE(GetDlgItem(dialog, stored_procedure)) << "the database has no stored procedures";

    // External is pressed first so that the crosstab has a source to displace; the other way round
    // its button would be disabled.
    ui.click(GetDlgItem(dialog, external));
    ui.click(GetDlgItem(dialog, crosstab));
    EXPECT_TRUE(pressed(dialog, sql_select)) << "a crosstab cannot come of an external source";
    EXPECT_FALSE(pressed(dialog, external));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, external)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, options)));
    // The click left the focus on the crosstab, so the arrow moves to the style after it, and
    // external becomes available again.
    ui.press(VK_RIGHT);
    EXPECT_TRUE(pressed(dialog, freeform)) << "the arrows move along the styles";
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, external)));
    ui.press(VK_RIGHT);
    EXPECT_TRUE(pressed(dialog, graph));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, options)));
    // The focus moves to the sources here, so the left arrow that follows acts on them and not on
    // the styles.
    ui.click(GetDlgItem(dialog, quick_select));
    ui.press(VK_LEFT);
    EXPECT_TRUE(pressed(dialog, quick_select)) << "nothing before the first";

    // Both choices differ from those the dialog opened with, so anything written on cancelling
    // would show.
    ui.click(GetDlgItem(dialog, group));
    ui.click(GetDlgItem(dialog, external));
    ui.press(VK_ESCAPE);
    ui.settle();
    ui.press(VK_ESCAPE);
    ui.settle();
    EXPECT_EQ(sys_profile_string(context.get(), "gridform", "new_default_presentation"), "")
        << "a cancelled dialog writes nothing";

    const HWND again = open_new();
    ASSERT_TRUE(again);
    ui.click(GetDlgItem(again, grid));
    ui.click(GetDlgItem(again, external));
    ui.press(VK_RETURN);
    ui.settle();
    // The choices are kept as numbers: 3 is the grid style and 4 the external source.
    EXPECT_EQ(sys_profile_string(context.get(), "gridform", "new_default_presentation"), "3");
    EXPECT_EQ(sys_profile_string(context.get(), "gridform", "new_default_datasource"), "4");
    ASSERT_TRUE(ui.find("Result Set Description")) << "an external source is described by hand";
    ui.settle();
    ui.press(VK_ESCAPE);
    ui.settle();

    const HWND third = open_new();
    ASSERT_TRUE(third);
    EXPECT_TRUE(pressed(third, grid));
    EXPECT_TRUE(pressed(third, external));
    ui.press(VK_ESCAPE);
    ui.settle();
}

TEST_F(NewGridform, SqlSelectSaysThatTheSqlPainterIsNotThere)
{
    const HWND dialog = open_new();
    ASSERT_TRUE(dialog);
    ui.click(GetDlgItem(dialog, sql_select));
    // Counted before OK, so that the message examined below is one that OK brought up.
    const std::size_t before = ui.boxes().size();
    ui.press(VK_RETURN);
    ui.settle();
    ASSERT_GT(ui.boxes().size(), before);
    EXPECT_NE(ui.boxes().back().text.find("PDV_CREATE"), std::string::npos) << ui.boxes().back().text;
}

TEST_F(NewGridform, AQuickSelectGivesAGridformThatIsSavedAndRetrievesItsRows)
{
    const HWND dialog = open_new();
    ASSERT_TRUE(dialog);
    ui.click(GetDlgItem(dialog, grid));
    ui.press(VK_RETURN);
    const HWND quick = ui.find("Quick Select");
    ASSERT_TRUE(quick);
    const HWND tables = GetDlgItem(quick, table_list);
    ASSERT_EQ(list_text(tables, 0), "parts");
    // The list gives the item's rectangle in its own client coordinates, and the click at its
    // centre selects the table as a user would.
    RECT line;
    SendMessage(tables, LB_GETITEMRECT, 0, to_lparam(&line));
    ui.click(tables, line.center());
    ui.click(GetDlgItem(quick, all_columns));
    ui.click(GetDlgItem(quick, IDOK));
    ui.settle();

    DavSheet* sheet = dav_sheet(sys_active_sheet(*context));
    ASSERT_TRUE(sheet);
    // If the sheet did not load, the last message box usually tells why, so its text becomes the
    // failure message.
    ASSERT_TRUE(sheet->loaded) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    EXPECT_EQ(GetWindowText(sheet->sheet), "Gridform - (untitled)");
    // A reference to the sheet's live model, not a copy.
    const DavGridformModel& model = sheet->painter.model;
    EXPECT_EQ(model.processing, DavProcessing::grid);
    ASSERT_EQ(model.table.columns.size(), 3U);
    EXPECT_EQ(std::ranges::count(model.objects, DavObjectKind::Column, &DavDesignObject::kind), 3);
    ui.screenshot("gridform_new_grid", context->frame);

    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Save"}));
    ui.settle();
    const HWND save = GetActiveWindow();
    const HWND name = GetDlgItem(save, pl_control::name_edit);
    ASSERT_TRUE(name);
    SetFocus(name);
    // Selects the whole of any name already there, so that the typing replaces it and does not add
    // to it.
    SendMessage(name, EM_SETSEL, 0, -1);
    ui.type("d_parts");
    ui.press(VK_RETURN);
    ui.settle();
    EXPECT_EQ(GetWindowText(sheet->sheet), "Gridform - d_parts");

    // The Gridform is loaded from the library and not taken from the sheet, so the rows below
    // prove that the saved entry works by itself.
    const std::string libraries[] = {compiled.library()};
    const GfHandle stored = GFLOADLIBRARY(libraries, "d_parts", context->ob_context.get());
    ASSERT_TRUE(stored);
    // A hidden Gridform on the frame, under the test's one display.
    const HWND control = GFCREATEWINDOW("", WS_CHILD, RECT::at({}, {400, 300}), context->frame, 1, stored);
    ASSERT_TRUE(control);
    // The control needs its connection before it can retrieve.
    GFSETTRANS(control, context->connection.get());
    EXPECT_EQ(GFRETRIEVE(control), 3);
    std::string name_of_third;
    // Rows and columns count from 1, so this is the name in the last of the three rows.
    GFGETITEMSTRING(control, 3, 2, name_of_third);
    EXPECT_EQ(name_of_third, "gear");
    // Destroyed here, while the fixture's connection that it was given still exists.
    DestroyWindow(control);
}

// Gives the painter fixture a DBMS as its parameter, so that each TEST_P below runs once for each
// entry of all_dbms.
class NewGridformOnEachDbms : public GridformPainterFixture<testing::TestWithParam<Dbms>> {};
INSTANTIATE_TEST_SUITE_P(, NewGridformOnEachDbms, testing::ValuesIn(all_dbms), testing::PrintToStringParamName());

// A table and columns named by reserved words, with a blank or with a hyphen come through the Quick Select into a
// Gridform that retrieves and updates their rows; each is a column of the table, not a computed one.
TEST_P(NewGridformOnEachDbms, AQuickSelectOfNamesThatNeedQuotesRetrievesAndUpdates)
{
    // One column for each reason to quote: from is a reserved word, my col has a blank and col-x a
    // hyphen. The plain id is the primary key, by which the update can find its row.
    database.run(R"(create table "group" (id integer primary key, "from" varchar(10), "my col" varchar(10),)"
                 R"( "col-x" varchar(10)); insert into "group" values (1, 'a', 'b', 'c'))");
    const HWND dialog = open_new();
    ASSERT_TRUE(dialog);
    ui.click(GetDlgItem(dialog, grid));
    ui.press(VK_RETURN);
    const HWND quick = quick_select_all_of("group");
    ASSERT_TRUE(quick);
    ui.click(GetDlgItem(quick, IDOK));
    ui.settle();
    DavSheet* sheet = active_sheet();
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(sheet->loaded) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    EXPECT_EQ(sheet->painter.model.table.columns.size(), 4U);
    save_as("d_group");
    const LibraryHandle library = LMI_OPEN_LIBRARY(compiled.library(), LibraryMode::read);
    ASSERT_TRUE(library);
    std::string source;
    ASSERT_EQ(lmi_load_entry(*library, "d_group.srd", source), LmiResult::ok);
    // The hyphen cannot stay in the object's name and becomes an underscore, while dbname keeps
    // the quoted name for the database.
    EXPECT_THAT(source, testing::HasSubstr(R"(name=col_x dbname="col-x")"));
    // Left unquoted, col-x would read as col minus x and come through as a computed column, which
    // cannot be updated.
    EXPECT_THAT(source, testing::Not(testing::HasSubstr("compute_")));

    std::int32_t rows = 0;
    const HWND control = retrieving_control("d_group", rows);
    ASSERT_TRUE(control);
    EXPECT_EQ(rows, 1);
    std::string text;
    // Columns are numbered in the order of the table: id 1, from 2, my col 3 and col-x 4.
    GFGETITEMSTRING(control, 1, 3, text);
    EXPECT_EQ(text, "b");
    GFGETITEMSTRING(control, 1, 4, text);
    EXPECT_EQ(text, "c");
    GFSETITEMSTRING(control, 1, 2, "z");
    GFSETITEMSTRING(control, 1, 3, "y");
    GFSETITEMSTRING(control, 1, 4, "w");
    EXPECT_EQ(SendMessage(control, GFM_UPDATE), 0);
    DestroyWindow(control);
    // Read through the database and not the control, so that only values which the update really
    // wrote can match. The columns of a row are joined by a bar.
    EXPECT_EQ(database.rows(R"(select "from", "my col", "col-x" from "group")"), std::vector<std::string>{"z|y|w"});
}

// Mixed-case names are delimited in the statement that Quick Select writes, so that the stored Gridform reads and
// changes the table's rows where the DBMS tells such names apart.
TEST_P(NewGridformOnEachDbms, AQuickSelectOfMixedCaseNamesRetrievesAndUpdates)
{
    database.run(R"(create table "MixedCase" (id integer primary key, "Name" varchar(20));)"
                 R"(insert into "MixedCase" values (1, 'Ann'); insert into "MixedCase" values (2, 'Bob'))");
    const bool folds = dbms() == Dbms::SQLite; // keeps the case, shows the name in lower case
    const HWND dialog = open_new();
    ASSERT_TRUE(dialog);
    ui.click(GetDlgItem(dialog, grid));
    ui.press(VK_RETURN);
    const HWND quick = quick_select_all_of(folds ? "mixedcase" : "MixedCase");
    ASSERT_TRUE(quick);
    // The statement is checked only where the list shows the name in its own case.
    if (!folds)
        EXPECT_THAT(GetWindowText(GetDlgItem(quick, table_list + 2)), testing::HasSubstr(R"(FROM "MixedCase")"));
    ui.click(GetDlgItem(quick, IDOK));
    ui.settle();
    DavSheet* sheet = active_sheet();
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(sheet->loaded) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    save_as("d_mixed");

    std::int32_t rows = 0;
    const HWND control = retrieving_control("d_mixed", rows);
    ASSERT_TRUE(control);
    EXPECT_EQ(rows, 2);
    // Only the first row is changed. Bob, still there in the final check, shows that the update
    // reached no other row.
    GFSETITEMSTRING(control, 1, 2, "Ada");
    EXPECT_EQ(SendMessage(control, GFM_UPDATE), 0);
    DestroyWindow(control);
    EXPECT_EQ(database.rows(R"(select "Name" from "MixedCase" order by id)"), (std::vector<std::string>{"Ada", "Bob"}));
}

// A key that no unique key of the table lies within would change every row that shares it: OK asks
// first, and Cancel, the default, keeps the dialog and stores nothing.
TEST_P(NewGridformOnEachDbms, AKeyThatIsNotUniqueInTheTableIsQuestionedOnOk)
{
    enum { keys = 114 };
    // The table has two unique keys, id alone and the pair of sku and site. A chosen key passes if
    // it holds the whole of either one.
    database.run("create table stock (id integer primary key, sku varchar(10) not null, site varchar(10),"
                 " qty integer, unique (sku, site))");
    const HWND dialog = open_new();
    ASSERT_TRUE(dialog);
    ui.click(GetDlgItem(dialog, grid));
    ui.press(VK_RETURN);
    const HWND quick = ui.find("Quick Select");
    ASSERT_TRUE(quick);
    const HWND tables = GetDlgItem(quick, table_list);
    // The search starts from the top with -1 and matches the whole text. A missing table would
    // give a negative result, which the next line stops.
    const LRESULT at = SendMessage(tables, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), to_lparam("stock"));
    ASSERT_GE(at, 0);
    RECT line;
    SendMessage(tables, LB_GETITEMRECT, static_cast<WPARAM>(at), to_lparam(&line));
    ui.click(tables, line.center());
    ui.click(GetDlgItem(quick, all_columns));
    ui.click(GetDlgItem(quick, IDOK));
    ui.settle();
    DavSheet* sheet = active_sheet();
    ASSERT_TRUE(sheet && sheet->loaded);
    const DavTableDesc& table = sheet->painter.model.table;

    const std::string question = "The key columns do not include a unique key of table 'stock', so a row saved or "
                                 "deleted may change every row that shares its key.\r\n\r\nUse these key columns "
                                 "anyway?";
    // Columns count from 0. Column 1 is sku alone, half of the pair, so it is questioned, as is 2
    // with 3, which holds no unique key. Column 0 is the id, and adding qty to it or to the pair
    // takes nothing from their uniqueness.
    const struct {
        std::vector<int> key; // id, sku, site, qty
        bool questioned;
    } cases[] = {{{1}, true}, {{2, 3}, true}, {{0}, false}, {{1, 2}, false}, {{0, 3}, false}, {{1, 2, 3}, false}};
    // Reads the model at each call and lists the key columns in ascending order, which is why the
    // cases give theirs in that order too.
    const auto stored_key = [&] {
        std::vector<int> columns;
        for (int column = 0; column < 4; ++column)
            if (table.columns[column].key)
                columns.push_back(column);
        return columns;
    };
    for (const auto& [key, questioned] : cases) {
        // An accepted case leaves its key stored, so a questioned one is compared with what the
        // case before it left and not with the first key.
        const std::vector<int> before = stored_key();
        ASSERT_TRUE(ui.choose_menu(context->frame, {"Rows", "Update..."}));
        const HWND update = ui.find("Specify Update Characteristics");
        ASSERT_TRUE(update);
        const HWND key_list = GetDlgItem(update, keys);
        // An index of -1 addresses every line of a multiple selection list, so this clears the key
        // the dialog opened with.
        SendMessage(key_list, LB_SETSEL, false, -1);
        for (const int column : key)
            SendMessage(key_list, LB_SETSEL, true, column);
        // Setting a selection by message sends the dialog no notification, so the one a user's
        // click would cause is sent by hand. The list's handle is in the low word and the code in
        // the high word.
        SendMessage(update, WM_COMMAND, keys, MAKELONG(key_list.value, LBN_SELCHANGE));
        const std::size_t boxes = ui.boxes().size();
        ui.click(GetDlgItem(update, IDOK));
        ui.settle();
        // Both a new box and its exact text are required, so some other message does not pass for
        // the question.
        const bool asked = ui.boxes().size() > boxes && ui.boxes().back().text == question;
        EXPECT_EQ(asked, questioned) << key.size() << " key columns from " << key.front();
        EXPECT_EQ(IsWindow(update), questioned) << "Cancel keeps the dialog";
        if (questioned) {
            ui.screenshot("gridform_update_key_question", update);
            // The dialog left open by the question is closed here, before the next case opens its
            // own.
            ui.click(GetDlgItem(update, IDCANCEL));
            ui.settle();
            EXPECT_EQ(stored_key(), before) << "nothing stored";
            continue;
        }
        EXPECT_EQ(stored_key(), key);
    }

    // Taken anyway, the chosen key is stored.
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Rows", "Update..."}));
    const HWND update = ui.find("Specify Update Characteristics");
    ASSERT_TRUE(update);
    const HWND key_list = GetDlgItem(update, keys);
    SendMessage(key_list, LB_SETSEL, false, -1);
    SendMessage(key_list, LB_SETSEL, true, 1);
    // The answer is set before the click, because the box comes up while the click is being
    // handled.
    ui.answer_box(IDOK);
    ui.click(GetDlgItem(update, IDOK));
    ui.settle();
    EXPECT_FALSE(IsWindow(update));
    // The key is sku alone, which the first case showed to be questioned.
    EXPECT_EQ(stored_key(), std::vector<int>{1});
}

TEST_F(NewGridform, GenerationOptionsStoreTheStylesColoursWithoutTheCustomBit)
{
    // The later names count on from 110, so text_color is 111 and background 114.
    enum { text_border = 110, text_color, column_border, column_color, background };
    bool shown = false;
    // The 3 is the grid style, whose settings have keys beginning with new_grid. The variable is
    // captured by reference and becomes true only once the dialog has ended with OK.
    ui.start([&] { shown = PGFNEWOPTIONSDLG({}, context.get(), 3, 0); });
    const HWND dialog = ui.find("Generation Options");
    ASSERT_TRUE(dialog);
    ui.screenshot("gridform_generation_options", dialog);
    const HWND borders = GetDlgItem(dialog, column_border);
    EXPECT_EQ(SendMessage(borders, CB_GETCOUNT), 6);
    SendMessage(borders, CB_SETCURSEL, 3);
    const HWND texts = GetDlgItem(dialog, text_color);
    LRESULT custom = 0;
    // Looks for the first colour whose item data has the custom bit. If none has it, the index
    // ends equal to the count and the assertion below stops the test.
    while (custom < SendMessage(texts, CB_GETCOUNT) && !(SendMessage(texts, CB_GETITEMDATA, custom) & 0x01000000))
        ++custom;
    ASSERT_LT(custom, SendMessage(texts, CB_GETCOUNT));
    SendMessage(texts, CB_SETCURSEL, custom);
    // Read while the list still exists, since OK closes the dialog.
    const auto chosen = static_cast<std::uint32_t>(SendMessage(texts, CB_GETITEMDATA, custom));
    ui.click(GetDlgItem(dialog, IDOK));
    ui.settle();
    EXPECT_TRUE(shown);
    EXPECT_EQ(sys_profile_string(context.get(), "gridform", "new_grid_column_border"), "Shadow Box");
    // This colour was not touched in the dialog, yet OK writes it too, as the decimal number
    // 1073741824.
    EXPECT_EQ(sys_profile_string(context.get(), "gridform", "new_grid_color"), std::to_string(0x40000000));
    // The bit marks the entry in the list and is taken off before storing: item data of 0x01C0C0C0
    // would be written as 12632256, which is 0x00C0C0C0.
    EXPECT_EQ(
        sys_profile_string(context.get(), "gridform", "new_grid_text_color"), std::to_string(chosen & ~0x01000000U));
    EXPECT_EQ(sys_profile_string(context.get(), "gridform", "new_tabular_color"), "") << "only the style's keys";
}

// The Freeform style's columns are shadow boxes until the developer says otherwise: Generation Options shows
// that, and an OK that changes nothing leaves new Freeform columns as they were.
TEST_F(NewGridform, GenerationOptionsShowTheBordersANewFreeformGets)
{
    enum { text_border = 110, column_border = 112 };
    const HWND dialog = open_new();
    ASSERT_TRUE(dialog);
    // The style is pressed before Generation Options is opened, because that dialog shows the
    // settings of the style chosen at the time.
    ui.click(GetDlgItem(dialog, freeform));
    ui.click(GetDlgItem(dialog, options));
    const HWND generation = ui.find("Generation Options");
    ASSERT_TRUE(generation);
    EXPECT_EQ(GetWindowText(GetDlgItem(generation, column_border)), "Shadow Box");
    EXPECT_EQ(GetWindowText(GetDlgItem(generation, text_border)), "None");
    // OK with nothing changed stores the borders just as shown, so a wrong default on display
    // would now be taken over by the new columns.
    ui.click(GetDlgItem(generation, IDOK));
    ui.settle();
    ui.click(GetDlgItem(dialog, IDOK));
    quick_select_parts();
    ui.settle();
    DavSheet* sheet = active_sheet();
    ASSERT_TRUE(sheet && sheet->loaded);
    const std::string source = dav_gen_syntax(sheet->painter.model);
    // In the source a shadow box is border 1, looked for here on the first column of the detail
    // band.
    EXPECT_NE(source.find("column(band=detail id=1 border=\"1\""), std::string::npos) << source;
}

TEST_F(NewGridform, AStoredQueryGivesAGridformOfItsColumns)
{
    {
        // The block closes the library again before the painter looks for queries in it.
        const LibraryHandle library = LMI_OPEN_LIBRARY(compiled.library(), LibraryMode::read_write);
        ASSERT_TRUE(library);
        // A line break and a trailing comment stand in the text, so the query must be read as SQL
        // and not as one plain line.
        const std::string text = "SELECT name, price\nFROM parts -- every part\n";
        ASSERT_EQ(lmi_store_entry(*library, "q_parts.srq",
                      ByteSpan(reinterpret_cast<const std::uint8_t*>(text.data()), text.size())),
            LmiResult::ok);
    }
    const HWND dialog = open_new();
    ASSERT_TRUE(dialog);
    ui.click(GetDlgItem(dialog, query));
    ui.click(GetDlgItem(dialog, freeform));
    ui.click(GetDlgItem(dialog, IDOK));
    ui.settle();
    // The dialog that picks the query has come up in front, so it is found as the active window.
    const HWND pick = GetActiveWindow();
    const HWND name = GetDlgItem(pick, pl_control::name_edit);
    ASSERT_TRUE(name) << GetWindowText(pick);
    EXPECT_EQ(GetWindowText(name), "q_parts") << "the library's one query is offered";
    ui.click(GetDlgItem(pick, IDOK));
    ui.settle();

    DavSheet* sheet = dav_sheet(sys_active_sheet(*context));
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(sheet->loaded) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    EXPECT_EQ(sheet->painter.model.processing, DavProcessing::form);
    // Two columns and not the three of the table, since the query names only name and price.
    ASSERT_EQ(sheet->painter.model.table.columns.size(), 2U);
}

} // namespace
} // namespace kv::test
