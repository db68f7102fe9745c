// The styles whose New asks more of the developer: the rows of an N-Up detail, a label sheet, and the page
// header and first group of a Group report. Each comes out as a Gridform that is saved and retrieves.
#include "gf/data/interface.h"
#include "gf/data/window_state.h"
#include "gf/window/control.h"
#include "gf/window/current_cell.h"
#include "painters/canvas/canvas.h"
#include "painters/gridform/data/group_dialogs.h"
#include "painters/gridform/sheet/data_commands.h"
#include "painters/gridform/source/label_dialogs.h"
#include "painters/gridform/source/select_source.h"
#include "painters/gridform/source_writer.h"
#include "painters/gridform/surface/design_view.h"
#include "painters/preview/preview.h"
#include "painters/preview/preview_sheet.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/controls/list_box.h"
#include "platform/kernel/file.h"
#include "platform/kernel/profile.h"
#include "platform/kernel/text.h"
#include "platform/user/dialog.h"
#include "platform/user/focus.h"
#include "support/printed_file.h"
#include "support/sandbox.h"

#include "new_gridform_fixture.h"

#include <gtest/gtest.h>

namespace kv::test {
namespace {

// Works the painter from New to a saved Gridform through its windows, style by style, then goes on
// to the dialogs that change a definition: sort, filter, groups, update, retained data,
// suppression and the crosstab. The outcome is read from the sheet's model and, where the saved
// form matters, from a control that loads it or from the preview. Message boxes and beeps add up
// over a test, so a count is taken before a step that should raise one. The last tests read label
// lengths and presets without any window.
constexpr int label_style = 119, nup_style = 120;

bool has(const std::vector<std::string>& texts, std::string_view text)
{
    return std::ranges::find(texts, text) != texts.end();
}

TEST_F(NewGridform, NUpAsksForItsRowsAndRefusesOne)
{
    const HWND dialog = open_new();
    ASSERT_TRUE(dialog);
    ui.click(GetDlgItem(dialog, nup_style));
    ui.press(VK_RETURN);
    quick_select_parts();
    const HWND rows = ui.find("Specify Rows in Detail");
    ASSERT_TRUE(rows);
    ui.screenshot("gridform_nup_rows", rows);
    const HWND field = GetDlgItem(rows, 110);
    EXPECT_EQ(GetWindowText(field), "2");
    // Beeps are counted from the start of the test, so the count before the refused value is
    // needed to see the new one.
    const int beeps = ui.beeps();
    retype(ui, field, "1");
    ui.click(GetDlgItem(rows, IDOK));
    EXPECT_TRUE(IsWindow(rows)) << "one row is no N-Up";
    // The refused 1 is replaced by the 2 the dialog began with, so the field holds a valid number
    // again.
    EXPECT_EQ(GetWindowText(field), "2");
    EXPECT_GT(ui.beeps(), beeps);
    retype(ui, field, "3");
    ui.click(GetDlgItem(rows, IDOK));
    ui.settle();

    DavSheet* sheet = active_sheet();
    ASSERT_TRUE(sheet && sheet->loaded) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    EXPECT_EQ(sheet->painter.model.rows_per_detail, 3);
    save_as("d_parts_nup");
    std::int32_t retrieved = 0;
    const HWND control = retrieving_control("d_parts_nup", retrieved);
    ASSERT_TRUE(control);
    // The count is of rows, not of details: the three parts fill a single detail of three and
    // still count as 3.
    EXPECT_EQ(retrieved, 3);
    DestroyWindow(control);
}

TEST_F(NewGridform, LabelStartsFromTheFirstPresetAndTakesAnother)
{
    // These ids belong to this dialog only. Other dialogs use the same numbers for other controls,
    // which is why the tests keep such ids local.
    enum { across = 160, height = 162, width = 163, presets = 171, sheet_feed = 173 };
    const HWND dialog = open_new();
    ASSERT_TRUE(dialog);
    ui.click(GetDlgItem(dialog, label_style));
    ui.press(VK_RETURN);
    quick_select_parts();
    const HWND label = ui.find("Specify Label Specifications");
    ASSERT_TRUE(label);
    ui.screenshot("gridform_label_specification", label);
    EXPECT_EQ(GetWindowText(GetDlgItem(label, presets)), "Address 1 x 2-5/8 30 per sheet")
        << "the section's first key, though the list is sorted";
    EXPECT_EQ(GetWindowText(GetDlgItem(label, across)), "3");
    EXPECT_EQ(GetWindowText(GetDlgItem(label, width)), "2.625");
    EXPECT_TRUE(IsDlgButtonChecked(label, sheet_feed));

    // The arrow key goes to whatever has the focus. One step down in the sorted list leads from
    // "Address 1 x" to "Address 1-1/3", as a blank sorts before a hyphen.
    SetFocus(GetDlgItem(label, presets));
    ui.press(VK_DOWN);
    EXPECT_EQ(GetWindowText(GetDlgItem(label, presets)), "Address 1-1/3 x 4 14 per sheet");
    EXPECT_EQ(GetWindowText(GetDlgItem(label, across)), "2");
    EXPECT_EQ(GetWindowText(GetDlgItem(label, height)), "1.333");

    // The refusal is seen by the dialog staying open. The second value, 1.5, replaces the preset's
    // 1.333 and reaches the model as 1500 thousandths.
    retype(ui, GetDlgItem(label, height), "33");
    ui.click(GetDlgItem(label, IDOK));
    EXPECT_TRUE(IsWindow(label)) << "33 inches is beyond any label, so its height counts as none";
    retype(ui, GetDlgItem(label, height), "1.5");
    ui.click(GetDlgItem(label, IDOK));
    ui.settle();

    DavSheet* sheet = active_sheet();
    ASSERT_TRUE(sheet && sheet->loaded) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    const DavGridformModel& model = sheet->painter.model;
    EXPECT_EQ(model.processing, DavProcessing::label);
    EXPECT_EQ(model.units, 2);
    // The name stays that of the preset although the height was typed over.
    EXPECT_EQ(model.label.name, "Address 1-1/3 x 4 14 per sheet");
    EXPECT_EQ(model.label.columns, 2);
    // The rows were not typed: 2 across and 7 down make the 14 of the preset's name.
    EXPECT_EQ(model.label.rows, 7);
    EXPECT_EQ(model.label.height, 1500);
    EXPECT_EQ(model.label.shape, 5) << "a rectangle";
    // The top margin also comes from the preset, 0.833 inch in thousandths.
    EXPECT_EQ(model.print.margin_top, 833);
    // The Gridform's popup changes the label settings of the definition.
    const RECT client = GetClientRect(sheet->surface);
    ui.right_click(sheet->surface, {client.right - 20, client.bottom - 20});
    ASSERT_TRUE(ui.choose_menu({}, {"Label..."}));
    const HWND change = ui.find("Specify Label Specifications");
    ASSERT_TRUE(change);
    EXPECT_EQ(GetWindowText(GetDlgItem(change, presets)), "Address 1-1/3 x 4 14 per sheet");
    // The typed 1.500 and not the preset's 1.333 shows that the dialog reads the definition and
    // does not load the preset of that name again.
    EXPECT_EQ(GetWindowText(GetDlgItem(change, height)), "1.500") << "it opens on the definition's values";
    retype(ui, GetDlgItem(change, across), "3");
    ui.click(GetDlgItem(change, IDOK));
    ui.settle();
    EXPECT_EQ(sheet->painter.model.label.columns, 3);
    EXPECT_EQ(sheet->painter.model.detail.height, 1500) << "the detail holds one label";
    save_as("d_parts_labels");
    std::int32_t retrieved = 0;
    const HWND control = retrieving_control("d_parts_labels", retrieved);
    ASSERT_TRUE(control);
    // Three labels now stand side by side, yet the rows retrieved are counted one by one.
    EXPECT_EQ(retrieved, 3);
    DestroyWindow(control);
}

// A label of another unit changes the Gridform's units, and every measure of the design follows, pen widths too.
TEST_F(NewGridform, ALabelInOtherUnitsConvertsTheDesign)
{
    enum { height = 162, width = 163, presets = 171 };
    const HWND dialog = open_new();
    ASSERT_TRUE(dialog);
    ui.click(GetDlgItem(dialog, label_style));
    ui.press(VK_RETURN);
    quick_select_parts();
    const HWND label = ui.find("Specify Label Specifications");
    ASSERT_TRUE(label);
    // The first preset is accepted as offered, which gives a design in inches, units 2.
    ui.click(GetDlgItem(label, IDOK));
    ui.settle();
    DavSheet* sheet = active_sheet();
    ASSERT_TRUE(sheet && sheet->loaded);
    const HWND surface = sheet->surface;
    // The surface numbers its bands itself, so the model's detail band is first turned into the
    // surface's number.
    const int detail = dav_surface_band(sheet->view, {DavBandRef::Kind::detail, 0});
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Objects", "Rectangle"}));
    // The click is in pixels and the band's top in units, hence the conversion; 10 pixels further
    // down falls inside the detail.
    ui.click(surface, {200, gfd_units_to_pixels_y(surface, gfd_band_top(surface, detail)) + 10});
    // This is a copy on purpose: the model's object is converted in place later, and the old
    // measures are needed to work out the new ones.
    const DavDesignObject inches = sheet->painter.model.objects.back();
    ASSERT_EQ(inches.kind, DavObjectKind::Rectangle);
    ASSERT_EQ(sheet->painter.model.units, 2);

    const RECT client = GetClientRect(surface);
    ui.click(surface, {client.right - 20, client.bottom - 20});
    ui.right_click(surface, {client.right - 20, client.bottom - 20});
    ASSERT_TRUE(ui.choose_menu({}, {"Label..."}));
    const HWND change = ui.find("Specify Label Specifications");
    ASSERT_TRUE(change);
    SetFocus(GetDlgItem(change, presets));
    ui.press(VK_UP); // the list is sorted
    ASSERT_EQ(GetWindowText(GetDlgItem(change, presets)), "A4 address 38.1 x 63.5 21 per sheet");
    ui.click(GetDlgItem(change, IDOK));
    ui.settle();
    ASSERT_FALSE(IsWindow(change));
    ASSERT_EQ(sheet->painter.model.units, 3);
    // The object is looked up again by its id, as the conversion may have moved it in the list.
    const DavDesignObject& metric = *sheet->painter.model.find(inches.id);
    // An inch is 2.54 centimetres, so 1000 thousandths of an inch become 2540 thousandths of a
    // centimetre, rounded to the nearest.
    const auto in_centimetres = [](std::int32_t thousandths) { return std::lround(thousandths * 2.54); };
    EXPECT_EQ(metric.pen.width, in_centimetres(inches.pen.width)) << inches.pen.width;
    EXPECT_EQ(metric.x, in_centimetres(inches.x));
    // The width follows from the two converted edges. With x 1 and width 1 the edges 1 and 2
    // become 3 and 5, a width of 2, where converting the width alone would give 3.
    EXPECT_EQ(metric.width, in_centimetres(inches.x + inches.width) - in_centimetres(inches.x));
}

// Every label sheet shipped with the environment is taken by the Label dialog as it stands, and its labels, with
// their spacing and the margins, fit the sheet: US Letter for labels in inches, A4 for those in centimetres.
TEST_F(NewGridform, EveryShippedLabelIsTakenAsItStandsAndFitsItsSheet)
{
    enum { presets = 171 };
    const std::string file = dav_label_presets_file();
    const std::vector<std::string> names = profile_keys("labels", file);
    ASSERT_FALSE(names.empty()) << file;
    // Thousandths of an inch or of a centimetre; a third of an inch written as 333 or 667 leaves some to spare.
    constexpr int rounding = 10;
    for (const std::string& name : names) {
        const DavLabelValues label = dav_label_preset(file, name);
        // Labels that are not on sheets have no sheet to fit. They are skipped here only and still
        // go through the dialog below.
        if (!label.sheet)
            continue;
        // Both sizes are in thousandths: 21 by 29.7 centimetres, or 8.5 by 11 inches.
        const auto [sheet_width, sheet_height] = label.units == 3 ? std::pair{21000, 29700} : std::pair{8500, 11000};
        // There is one gap fewer than there are labels. For 3 labels of 2625 across, 7875 of the
        // 8500 are taken, which leaves 625 for two gaps and both side margins.
        EXPECT_LE(label.left + label.across * label.width + (label.across - 1) * label.column_spacing + label.right,
            sheet_width + rounding)
            << name;
        // The same sum down the sheet, with the row spacing and the top and bottom margins.
        EXPECT_LE(label.top + label.down * label.height + (label.down - 1) * label.row_spacing + label.bottom,
            sheet_height + rounding)
            << name;
    }

    const HWND dialog = open_new();
    ASSERT_TRUE(dialog);
    ui.click(GetDlgItem(dialog, label_style));
    ui.press(VK_RETURN);
    quick_select_parts();
    const HWND first = ui.find("Specify Label Specifications");
    ASSERT_TRUE(first);
    ui.click(GetDlgItem(first, IDOK));
    ui.settle();
    DavSheet* sheet = active_sheet();
    ASSERT_TRUE(sheet && sheet->loaded);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const RECT client = GetClientRect(sheet->surface);
        ui.click(sheet->surface, {client.right - 20, client.bottom - 20});
        ui.right_click(sheet->surface, {client.right - 20, client.bottom - 20});
        ASSERT_TRUE(ui.choose_menu({}, {"Label..."}));
        const HWND change = ui.find("Specify Label Specifications");
        ASSERT_TRUE(change);
        const HWND list = GetDlgItem(change, presets);
        SetFocus(list);
        // The list opens on the preset in use, so the search starts again from the top. The number
        // of names bounds the steps: a name that is not listed ends the loop and fails at the
        // assertion that follows.
        ui.press(VK_HOME);
        for (std::size_t step = 0; step < names.size() && GetWindowText(list) != name; ++step)
            ui.press(VK_DOWN);
        ASSERT_EQ(GetWindowText(list), name);
        ui.click(GetDlgItem(change, IDOK));
        ui.settle();
        EXPECT_FALSE(IsWindow(change)) << "refused as shipped";
        // A refused preset is cancelled, so that its dialog is out of the way and the remaining
        // names are still tried.
        if (IsWindow(change)) {
            ui.click(GetDlgItem(change, IDCANCEL));
            ui.settle();
            continue;
        }
        // The values went through the dialog's text fields on their way, so comparing them with
        // the file shows that nothing was lost: 1333 is shown as 1.333 and must be read back as
        // 1333.
        const DavLabelValues shipped = dav_label_preset(file, name);
        const DavGridformModel& model = sheet->painter.model;
        EXPECT_EQ(model.label.name, name);
        EXPECT_EQ(model.units, shipped.units);
        EXPECT_EQ(model.label.height, shipped.height);
        EXPECT_EQ(model.label.width, shipped.width);
        EXPECT_EQ(model.print.margin_top, shipped.top);
    }
}

// Thirty customers fill the first preset's sheet of 3 x 10 labels; its labels reach past the printer's reach by a
// hair, and the sheet still prints as one page, from the preview as from the painter.
TEST_F(NewGridform, AFullSheetOfLabelsPrintsOnOnePage)
{
    // SetUp registers the Gridform painter only; the preview's must be registered before Preview
    // is chosen from the menu.
    pgft_register_painter();
    // The name sorts before parts, so quick_select_parts, which clicks the first entry, takes this
    // table with its three columns.
    database.run("create table customers (name varchar(60), city varchar(40), region varchar(40))");
    for (int id = 1; id <= 30; ++id)
        database.run(fmt::format("insert into customers values ('Customer {0}', 'City {0}', 'Region')", id));
    const HWND dialog = open_new();
    ASSERT_TRUE(dialog);
    ui.click(GetDlgItem(dialog, label_style));
    ui.press(VK_RETURN);
    quick_select_parts(); // the first table of the list
    const HWND label = ui.find("Specify Label Specifications");
    ASSERT_TRUE(label);
    ui.click(GetDlgItem(label, IDOK));
    ui.settle();
    ASSERT_TRUE(active_sheet() && active_sheet()->loaded);
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Design", "Preview..."}));
    ui.settle();
    ui.screenshot("gridform_label_sheet_preview", context->frame);
    // The preview is the active sheet now, so Print prints what it shows.
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Print"}));
    ui.settle();
    // Runs of blanks and line ends are squeezed into one blank, so that "Customer 30" is found
    // however the labels were laid out as text.
    const std::string words = on_printed_file("pdftotext -layout", "- | tr -s ' \\n' ' '");
    EXPECT_NE(words.find("Customer 30"), std::string::npos) << words;
    // The line end after the 1 is part of the search, so that 10 pages or more would not match.
    EXPECT_NE(on_printed_file("pdfinfo").find("Pages:           1\n"), std::string::npos);
}

TEST_F(NewGridform, GroupAsksForAPageHeaderAndAColumnToGroupBy)
{
    // Here grid is the control in the Specify Group dialog and hides the style of the same name,
    // 116; group below is still the style.
    constexpr int header_field = 112, grid = 111, new_page = 115;
    const HWND dialog = open_new();
    ASSERT_TRUE(dialog);
    ui.click(GetDlgItem(dialog, group));
    ui.press(VK_RETURN);
    quick_select_parts();
    const HWND title = ui.find("Specify Page Header");
    ASSERT_TRUE(title);
    EXPECT_EQ(GetWindowText(GetDlgItem(title, header_field)), "Parts Report");
    // The quotes have to be escaped in the source, and the definition is saved and loaded again
    // further down with them in it.
    retype(ui, GetDlgItem(title, header_field), "Parts \"by name\"");
    ui.click(GetDlgItem(title, IDOK));
    const HWND groups = ui.find("Specify Group");
    ASSERT_TRUE(groups);
    ui.screenshot("gridform_specify_group", groups);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(groups, IDOK))) << "the row is empty";
    const HWND table = GetDlgItem(groups, grid);
    // The point lies in the first row's item field, and the click puts the caret there.
    ui.click(table, {80, 30});
    // One letter is enough: of id, name and price only name begins with n, so the field completes
    // it.
    ui.type("n");
    std::string typed;
    GFGETCURRENTTEXT(table, typed);
    EXPECT_EQ(typed, "name") << "only a column can be chosen";
    // OK comes alive while the text is still being typed, before the focus leaves the field.
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(groups, IDOK)));
    ui.click(GetDlgItem(groups, new_page));
    ui.click(GetDlgItem(groups, IDOK));
    ui.settle();

    DavSheet* sheet = active_sheet();
    ASSERT_TRUE(sheet && sheet->loaded) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    const DavGridformModel& model = sheet->painter.model;
    ASSERT_EQ(model.table.groups.size(), 1U);
    EXPECT_EQ(model.table.groups[0].items, std::vector<std::string>{"name"});
    EXPECT_TRUE(model.table.groups[0].new_page);
    EXPECT_TRUE(std::ranges::any_of(model.objects, [](const DavDesignObject& object) {
        // Both kind and text are compared, as the header must come out as a text object with its
        // quotes unescaped.
        return object.kind == DavObjectKind::Text && object.text == "Parts \"by name\"";
    })) << "the page header";
    save_as("d_parts_grouped");
    std::int32_t retrieved = 0;
    const HWND control = retrieving_control("d_parts_grouped", retrieved);
    ASSERT_TRUE(control);
    EXPECT_EQ(retrieved, 3);
    std::string first;
    GFGETITEMSTRING(control, 1, 2, first);
    EXPECT_EQ(first, "bolt") << "the rows come sorted by the group's column";
    DestroyWindow(control);
}

TEST_F(NewGridform, CrosstabIsLaidOutFromTheRowsItRetrieves)
{
    enum { columns = 111, rows = 112, values = 113, rebuild = 115 };
    const HWND dialog = open_new();
    ASSERT_TRUE(dialog);
    ui.click(GetDlgItem(dialog, crosstab));
    ui.press(VK_RETURN);
    quick_select_parts();
    const HWND definition = ui.find("Crosstab Definition");
    ASSERT_TRUE(definition) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    ui.screenshot("gridform_crosstab_definition", definition);
    const HWND offered = GetDlgItem(definition, values);
    // One template is offered per column: a sum for the numeric price and a count for the name.
    ASSERT_EQ(SendMessage(offered, CB_GETCOUNT), 3);
    std::vector<std::string> templates;
    for (int n = 0; n < 3; ++n)
        templates.push_back(combo_text(offered, n));
    EXPECT_TRUE(has(templates, "sum(price for crosstab)"));
    EXPECT_TRUE(has(templates, "count(name for crosstab)"));
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(definition, rebuild)));

    retype(ui, GetDlgItem(definition, columns), "name");
    retype(ui, GetDlgItem(definition, rows), "id");
    // Blanks alone count as no expression. The box must be a new one, so the number of boxes is
    // taken before OK.
    retype(ui, offered, "   ");
    const std::size_t boxes = ui.boxes().size();
    ui.click(GetDlgItem(definition, IDOK));
    ASSERT_GT(ui.boxes().size(), boxes);
    EXPECT_EQ(ui.boxes().back().text, "NULL expression is not valid.");
    EXPECT_TRUE(IsWindow(definition));
    retype(ui, offered, "sum(price for crosstab)");
    ui.click(GetDlgItem(definition, IDOK));
    // After a definition is confirmed these tests advance the driver as well as settling it,
    // before they look at the sheet that the crosstab makes.
    ui.advance(20);
    ui.settle();

    DavSheet* sheet = active_sheet();
    ASSERT_TRUE(sheet && sheet->loaded) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    const DavGridformModel& model = sheet->painter.model;
    EXPECT_EQ(model.processing, DavProcessing::crosstab);
    // One column for id and three for bolt, gear and nut.
    EXPECT_EQ(model.table.columns.size(), 4U) << "the row's column and one for each name in the data";
    // The values are kept apart by tabs and sorted: nut was inserted before gear but comes last.
    EXPECT_EQ(model.table.crosstab_data, "bolt\tgear\tnut");
    // The statement must begin with SELECT: find gives 0 only for a match at the very start.
    EXPECT_EQ(model.table.statement.find("SELECT"), 0U) << model.table.statement;
    ui.screenshot("gridform_new_crosstab", context->frame);
    save_as("d_parts_cross");
    std::int32_t retrieved = 0;
    const HWND control = retrieving_control("d_parts_cross", retrieved);
    ASSERT_TRUE(control);
    EXPECT_EQ(retrieved, 3) << "a row for each id";
    DestroyWindow(control);
}

TEST_F(NewGridform, ACrosstabIsRebuiltFromRefreshedDataAndARebuildWithoutRowsKeepsItFillingTheGridform)
{
    const HWND dialog = open_new();
    ASSERT_TRUE(dialog);
    ui.click(GetDlgItem(dialog, crosstab));
    ui.press(VK_RETURN);
    quick_select_parts();
    HWND definition = ui.find("Crosstab Definition");
    ASSERT_TRUE(definition);
    // The first pair spells out its type, which lets the braces after it be read as pairs too. The
    // ids are the columns, rows and values fields.
    for (const auto& [id, text] : {std::pair{111, "name"}, {112, "id"}, {113, "sum(price for crosstab)"}})
        retype(ui, GetDlgItem(definition, id), text);
    ui.click(GetDlgItem(definition, IDOK));
    ui.advance(20);
    ui.settle();
    DavSheet* sheet = active_sheet();
    ASSERT_TRUE(sheet && sheet->loaded);
    // A copy to compare with later: a rebuild lays the columns out anew but must leave the SELECT
    // as it was.
    const std::string statement = sheet->painter.model.table.statement;

    // The washer is added after the crosstab was laid out, so it can only appear if OK retrieves
    // again. Nothing in the dialog is changed.
    database.run("insert into parts values (4, 'washer', 0.05)");
    const RECT client = GetClientRect(sheet->surface);
    ui.right_click(sheet->surface, {client.right - 20, client.bottom - 20});
    ASSERT_TRUE(ui.choose_menu({}, {"Crosstab..."}));
    definition = ui.find("Crosstab Definition");
    ASSERT_TRUE(definition);
    ui.click(GetDlgItem(definition, IDOK));
    ui.advance(20);
    ui.settle();
    EXPECT_EQ(sheet->painter.model.table.crosstab_data, "bolt\tgear\tnut\twasher") << "laid out anew from the data";
    EXPECT_EQ(sheet->painter.model.table.statement, statement);
    // A rebuild does not count as saving: the sheet still has no name.
    EXPECT_TRUE(sheet->painter.untitled());

    // The Gridform's menu turns its columns' growing and its grid lines on and off, and the source keeps them.
    const auto report_crosstab = [&] {
        // The object is searched for at each call and returned as a copy, so no iterator or
        // reference has to survive a change of the object list.
        return *std::ranges::find(sheet->painter.model.objects, DavObjectKind::Crosstab, &DavDesignObject::kind);
    };
    // The menu item turns the setting over, so the test compares with the value found here and
    // presumes no default.
    const bool ignoring_new = report_crosstab().crosstab.ignore_new;
    // Cleared by hand, so that a set flag afterwards can only come from the menu item.
    sheet->painter.model.modified = false;
    ui.right_click(sheet->surface, {client.right - 20, client.bottom - 20});
    ASSERT_TRUE(ui.choose_menu({}, {"Ignore Data"}));
    EXPECT_TRUE(report_crosstab().crosstab.ignore_data);
    EXPECT_TRUE(sheet->painter.model.modified) << "so that closing asks to save it";
    ui.right_click(sheet->surface, {client.right - 20, client.bottom - 20});
    ASSERT_TRUE(ui.choose_menu({}, {"Ignore New Columns"}));
    EXPECT_NE(report_crosstab().crosstab.ignore_new, ignoring_new);
    ui.right_click(sheet->surface, {client.right - 20, client.bottom - 20});
    ASSERT_TRUE(ui.choose_menu({}, {"Grid Lines", "Display Only"}));
    // Display Only is stored as 2, the same number that the source must show as grid.lines=2.
    EXPECT_EQ(sheet->painter.model.grid_lines, 2);
    const std::string written = dav_gen_syntax(sheet->painter.model);
    EXPECT_NE(written.find("grid.lines=2"), std::string::npos);
    EXPECT_NE(written.find("crosstab.ignoredata = yes"), std::string::npos);

    // With no rows left there are no values to make columns from, so the rebuild that follows has
    // to fail.
    database.run("delete from parts");
    // SendMessage returns only when the command has been handled, and this command shows a dialog,
    // so it runs through start while the test works the dialog.
    ui.start([&] { SendMessage(sheet->sheet, WM_COMMAND, dav_cmd_crosstab); }); // the Gridform popup's Crosstab...
    definition = ui.find("Crosstab Definition");
    ASSERT_TRUE(definition);
    EXPECT_EQ(GetWindowText(GetDlgItem(definition, 111)), "name");
    // The rebuild box must be checked already, as it is what makes OK go to the empty table.
    ASSERT_TRUE(IsDlgButtonChecked(definition, 115));
    // The rows list is changed before the failure, to tell whether the confirmed lists or the
    // former ones remain.
    retype(ui, GetDlgItem(definition, 112), "price");
    ui.click(GetDlgItem(definition, IDOK));
    ui.advance(20);
    ui.settle();
    ASSERT_FALSE(ui.boxes().empty());
    EXPECT_EQ(ui.boxes().back().text, "Failed to build crosstab Gridform.");
    // The search is repeated after the rebuild, and checked against the end before it is read.
    const auto crosstab_object =
        std::ranges::find(sheet->painter.model.objects, DavObjectKind::Crosstab, &DavDesignObject::kind);
    ASSERT_NE(crosstab_object, sheet->painter.model.objects.end());
    EXPECT_TRUE(crosstab_object->crosstab.crosstab_only) << "a failed rebuild leaves it filling the Gridform";
    EXPECT_EQ(crosstab_object->crosstab.rows, "price") << "the lists confirmed are kept";
    // A failed rebuild leaves the SELECT alone as well.
    EXPECT_EQ(sheet->painter.model.table.statement, statement);
    EXPECT_EQ(sheet->painter.model.processing, DavProcessing::crosstab);
}

// What the crosstab does with the values of later retrieves is the developer's choice, which a rebuild keeps.
TEST_F(NewGridform, ARebuildKeepsTheCrosstabsIgnoreSettings)
{
    const HWND dialog = open_new();
    ASSERT_TRUE(dialog);
    ui.click(GetDlgItem(dialog, crosstab));
    ui.press(VK_RETURN);
    quick_select_parts();
    HWND definition = ui.find("Crosstab Definition");
    ASSERT_TRUE(definition);
    for (const auto& [id, text] : {std::pair{111, "name"}, {112, "id"}, {113, "sum(price for crosstab)"}})
        retype(ui, GetDlgItem(definition, id), text);
    ui.click(GetDlgItem(definition, IDOK));
    ui.advance(20);
    ui.settle();
    DavSheet* sheet = active_sheet();
    ASSERT_TRUE(sheet && sheet->loaded);
    const auto report_crosstab = [&] {
        return *std::ranges::find(sheet->painter.model.objects, DavObjectKind::Crosstab, &DavDesignObject::kind);
    };
    EXPECT_TRUE(report_crosstab().crosstab.ignore_new) << "a new crosstab keeps the columns its data gave it";
    const RECT client = GetClientRect(sheet->surface);
    // Both items turn their setting over: ignore_new goes from on to off, ignore_data from off to
    // on. Both then differ from those of a new crosstab, so a rebuild that reset them would show.
    for (const char* item : {"Ignore New Columns", "Ignore Data"}) {
        ui.right_click(sheet->surface, {client.right - 20, client.bottom - 20});
        ASSERT_TRUE(ui.choose_menu({}, {item}));
    }
    // The rest proves nothing if this setting is still the one a new crosstab has, so the test
    // stops here.
    ASSERT_FALSE(report_crosstab().crosstab.ignore_new);

    database.run("insert into parts values (4, 'washer', 0.05)");
    ui.right_click(sheet->surface, {client.right - 20, client.bottom - 20});
    ASSERT_TRUE(ui.choose_menu({}, {"Crosstab..."}));
    definition = ui.find("Crosstab Definition");
    ASSERT_TRUE(definition);
    // Without the check OK would not lay the crosstab out anew, and keeping the settings would be
    // no feat.
    ASSERT_TRUE(IsDlgButtonChecked(definition, 115));
    ui.click(GetDlgItem(definition, IDOK));
    ui.advance(20);
    ui.settle();
    EXPECT_EQ(sheet->painter.model.table.crosstab_data, "bolt\tgear\tnut\twasher");
    EXPECT_FALSE(report_crosstab().crosstab.ignore_new);
    EXPECT_TRUE(report_crosstab().crosstab.ignore_data);
    save_as("d_parts_growing");

    // The spring arrives after the save, so the stored definition has no column for it: only a
    // control that takes new columns can show it.
    database.run("insert into parts values (5, 'spring', 0.30)");
    std::int32_t retrieved = 0;
    const HWND control = retrieving_control("d_parts_growing", retrieved);
    ASSERT_TRUE(control);
    EXPECT_EQ(retrieved, 5);
    // An empty text stands in when the property cannot be described, so the search fails instead
    // of reading a missing value.
    EXPECT_NE(GFDESCRIBE(control, "gridform.table.crosstabdata").value_or("").find("spring"), std::string::npos)
        << "a value the data did not hold before gets its column";
    DestroyWindow(control);
}

// The Sum shortcut's total of amounts of two places shows as they add up, and each amount shows its places,
// whether the database sent them or not.
TEST_F(NewGridform, ASumOfAmountsAndTheAmountsShowWithTheirPlacesInPreview)
{
    // The amounts come to 16.9 + 17.8 + 14.25 + 10.6 = 59.55. Three of them are written with one
    // place, to see the second one added on display.
    database.run("delete from parts; insert into parts values"
                 " (1, 'tea', 16.9), (2, 'mate', 17.8), (3, 'cocoa', 14.25), (4, 'chai', 10.6)");
    const HWND dialog = open_new();
    ASSERT_TRUE(dialog);
    ui.click(GetDlgItem(dialog, tabular));
    ui.press(VK_RETURN);
    quick_select_parts();
    ui.settle();
    DavSheet* sheet = active_sheet();
    ASSERT_TRUE(sheet && sheet->loaded);
    // Kind and name are both tested, so that only the column itself can match.
    const auto price = std::ranges::find_if(sheet->painter.model.objects,
        [](const DavDesignObject& object) { return object.kind == DavObjectKind::Column && object.name == "price"; });
    ASSERT_NE(price, sheet->painter.model.objects.end());
    const HWND surface = sheet->surface;
    // The surface gives the rectangle in its units; the middle of it, turned into pixels, is a
    // point sure to be on the object.
    const GfdRect place = gfd_get_rect(surface, dav_surface_object(sheet->view, price->id));
    ui.click(surface,
        {gfd_units_to_pixels_x(surface, (place.left + place.right) / 2),
            gfd_units_to_pixels_y(surface, (place.top + place.bottom) / 2)});
    // The command sums the selected column, so the click on price has to come first.
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Objects", "Sum - Computed Field"}));
    ui.settle();
    // The object just made is the last in the model's list.
    const DavDesignObject& sum = sheet->painter.model.objects.back();
    ASSERT_EQ(sum.kind, DavObjectKind::Compute);

    pgft_register_painter();
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Design", "Preview..."}));
    ui.settle();
    const PgftSheet* preview = pgft_sheet(sys_active_sheet(*context));
    ASSERT_TRUE(preview && preview->gridform) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    ui.screenshot("gridform_preview_sum_of_amounts", context->frame);
    std::string shown;
    // Row 1, column 3 is the price of the tea: 16.9 in the table and 16.90 on display.
    GFGETITEMSTRING(preview->gridform, 1, 3, shown);
    EXPECT_EQ(shown, "16.90");
    std::string total;
    const std::string objects = GFDESCRIBE(preview->gridform, "gridform.objects").value_or("");
    // The sum's name was given by the painter, so it is found by its type among the tab-separated
    // names. Its column number is then asked for, as the text is fetched by number.
    for (const std::string_view name : split(objects, '\t'))
        if (GFDESCRIBE(preview->gridform, std::string(name) + ".type") == "compute")
            GFGETITEMSTRING(
                preview->gridform, 1, GFGETCOLUMNNUMBER(preview->gridform, std::string(name).c_str()), total);
    EXPECT_EQ(total, "59.55");
}

TEST_F(NewGridform, SortFilterAndGroupsTypedInTheirDialogsShowInPreview)
{
    const HWND dialog = open_new();
    ASSERT_TRUE(dialog);
    ui.click(GetDlgItem(dialog, tabular));
    ui.press(VK_RETURN);
    quick_select_parts();
    ui.settle();
    DavSheet* sheet = active_sheet();
    ASSERT_TRUE(sheet && sheet->loaded);
    pgft_register_painter();

    ASSERT_TRUE(ui.choose_menu(context->frame, {"Rows", "Sort..."}));
    const HWND sort = ui.find("Specify Sort Columns");
    ASSERT_TRUE(sort);
    ui.click(GetDlgItem(sort, 111), {80, 30});
    // The tab moves from the column to the order box and the blank turns that box off, which gives
    // a descending sort, stored as d.
    ui.type("price\t "); // and the Ascending box cleared
    ui.click(GetDlgItem(sort, IDOK));
    ui.settle();
    ASSERT_TRUE(sheet->painter.model.table.sort);
    ASSERT_EQ(sheet->painter.model.table.sort->size(), 1U);
    EXPECT_EQ(sheet->painter.model.table.sort->front().order, 'd');

    ASSERT_TRUE(ui.choose_menu(context->frame, {"Rows", "Filter..."}));
    const HWND filter = ui.find("Specify Filter");
    ASSERT_TRUE(filter);
    ui.screenshot("gridform_specify_filter", filter);
    // The expression lacks its right side; it has to be refused while the dialog stays open for
    // the next attempt.
    retype(ui, GetDlgItem(filter, 110), "price >");
    ui.click(GetDlgItem(filter, IDOK));
    EXPECT_TRUE(IsWindow(filter)) << "an expression that does not verify";
    retype(ui, GetDlgItem(filter, 110), "price > 0.2");
    ui.click(GetDlgItem(filter, IDOK));
    ui.settle();
    EXPECT_EQ(sheet->painter.model.table.filter, "price > 0.2");

    ASSERT_TRUE(ui.choose_menu(context->frame, {"Rows", "Create Group..."}));
    const HWND group_dialog = ui.find("Specify Group");
    ASSERT_TRUE(group_dialog);
    ui.click(GetDlgItem(group_dialog, 111), {80, 30});
    // Here an expression is accepted as a group item, not just the name of a column.
    ui.type("upper(name)");
    ui.click(GetDlgItem(group_dialog, IDOK));
    ui.settle();
    ASSERT_EQ(sheet->painter.model.table.groups.size(), 1U);
    // A level needs an entry in both lists: its items in the table and its bands in the design.
    EXPECT_EQ(sheet->painter.model.group_bands.size(), 1U);

    ASSERT_TRUE(ui.choose_menu(context->frame, {"Design", "Preview..."}));
    ui.settle();
    const PgftSheet* preview = pgft_sheet(sys_active_sheet(*context));
    ASSERT_TRUE(preview && preview->gridform) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    ui.screenshot("gridform_preview_sorted_filtered_grouped", context->frame);
    // Of the prices 0.25, 0.10 and 12.50, two are above 0.2.
    EXPECT_EQ(SendMessage(preview->gridform, GFM_ROW_COUNT), 2) << "the nut is filtered out";
    std::string first;
    // Row 1, column 2 is a name. By name alone the bolt would lead; the gear does because 12.50
    // sorts before 0.25.
    GFGETITEMSTRING(preview->gridform, 1, 2, first);
    EXPECT_EQ(first, "gear") << "the dearest first";
    // The syntax is read from the preview's own control, so the group must have been handed over
    // with the rest.
    EXPECT_NE(GFDESCRIBE(preview->gridform, "gridform.syntax").value_or("").find("group("), std::string::npos);
}

// Rows enough for the scroll bar, and the focus in the sort's order column: the rows stay beside the row marker
// rather than scroll sideways under it.
TEST_F(NewGridform, TheSortAndGroupRowsFitBesideTheirScrollBar)
{
    const HWND dialog = open_new();
    ASSERT_TRUE(dialog);
    ui.click(GetDlgItem(dialog, tabular));
    ui.press(VK_RETURN);
    quick_select_parts();
    ui.settle();
    ASSERT_TRUE(active_sheet() && active_sheet()->loaded);
    constexpr int grid_control = 111, add_button = 112;
    struct Case {
        // The menu item, the title of the dialog it opens and the name of the screenshot.
        const char* item;
        const char* caption;
        const char* picture;
    };
    for (const auto& [item, caption, picture] : {Case{"Sort...", "Specify Sort Columns", "gridform_sort_rows"},
             Case{"Create Group...", "Specify Group", "gridform_group_rows"}}) {
        ASSERT_TRUE(ui.choose_menu(context->frame, {"Rows", item}));
        const HWND shown = ui.find(caption);
        ASSERT_TRUE(shown) << caption;
        const HWND grid = GetDlgItem(shown, grid_control);
        ui.click(grid, {80, 30});
        ui.type("price");
        // Six rows are added to the one already there, which makes seven. The text goes in without
        // a click, as a new row takes the focus.
        for (int row = 0; row < 6; ++row) {
            ui.click(GetDlgItem(shown, add_button));
            ui.type("name");
        }
        ui.press(VK_TAB); // the sort's order column; the group's OK
        ui.settle();
        ui.screenshot(picture, shown);
        // The property is described as text, hence the quoted zero: the rows have not moved
        // sideways.
        EXPECT_EQ(GFDESCRIBE(grid, "gridform.horizontalscrollposition"), "0") << caption;
        // Escape drops what was typed, so the second dialog opens on an unchanged definition.
        ui.press(VK_ESCAPE);
        ui.settle();
    }
}

// A new Gridform is laid out in Korvane units, a quarter pixel each: a placed text is still 100 by 20 pixels, big
// enough to show its text.
TEST_F(NewGridform, ATextPlacedInKorvaneUnitsIsBigEnoughToRead)
{
    const HWND dialog = open_new();
    ASSERT_TRUE(dialog);
    ui.click(GetDlgItem(dialog, tabular));
    ui.press(VK_RETURN);
    quick_select_parts();
    ui.settle();
    DavSheet* sheet = active_sheet();
    ASSERT_TRUE(sheet && sheet->loaded);
    // Everything below rests on units 0. At a quarter pixel each, 100 by 20 pixels are 400 by 80
    // units.
    ASSERT_EQ(sheet->painter.model.units, 0);
    const HWND surface = sheet->surface;
    const int detail = dav_surface_band(sheet->view, {DavBandRef::Kind::detail, 0});
    // Right of the columns.
    int right = 0;
    // The right edge of the widest reaching object is found, so that the click 20 pixels further
    // lands on bare surface and on no column.
    for (const DavDesignObject& object : sheet->painter.model.objects)
        right = std::max(right, gfd_units_to_pixels_x(surface, object.x + object.width));
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Objects", "Text"}));
    // Four pixels below the top of the detail is inside that band, which becomes the home of the
    // text.
    ui.click(surface, {right + 20, gfd_units_to_pixels_y(surface, gfd_band_top(surface, detail)) + 4});
    const DavDesignObject& placed = sheet->painter.model.objects.back();
    ASSERT_EQ(placed.kind, DavObjectKind::Text);
    EXPECT_EQ(placed.text, "text");
    // The size is compared in pixels, because that is what decides whether the text can be read;
    // the model holds units.
    EXPECT_EQ(gfd_units_to_pixels_x(surface, placed.width), 100);
    EXPECT_EQ(gfd_units_to_pixels_y(surface, placed.height), 20);
    ui.screenshot("gridform_text_placed_in_korvane_units", context->frame);
}

// The new Gridform has no summary; once its bar is dragged down, the summary is saved with its height.
TEST_F(NewGridform, ASummaryMadeTallerByItsBarIsSaved)
{
    const HWND dialog = open_new();
    ASSERT_TRUE(dialog);
    ui.click(GetDlgItem(dialog, tabular));
    ui.press(VK_RETURN);
    quick_select_parts();
    ui.settle();
    DavSheet* sheet = active_sheet();
    ASSERT_TRUE(sheet && sheet->loaded);
    // The band must start at no height, or the drag would prove nothing about a summary made from
    // scratch.
    ASSERT_EQ(sheet->painter.model.summary.height, 0);
    const HWND surface = sheet->surface;
    const int summary = dav_surface_band(sheet->view, {DavBandRef::Kind::summary, 0});
    // A band's bar lies just below its bottom edge, so 4 pixels further down is on the bar even
    // while the band has no height.
    const int bar = gfd_units_to_pixels_y(surface, gfd_band_bottom(surface, summary)) + 4;
    ui.drag(surface, {200, bar}, {200, bar + 40});
    save_as("d_parts_summary");
    // Read after the save, so that it is the height that went into the stored source.
    const std::int32_t height = sheet->painter.model.summary.height;
    EXPECT_GT(height, 0);
    std::int32_t retrieved = 0;
    const HWND control = retrieving_control("d_parts_summary", retrieved);
    ASSERT_TRUE(control);
    // The stored definition must give the very height of the model, compared as text, as
    // properties are described that way.
    EXPECT_EQ(GFDESCRIBE(control, "gridform.summary.height"), std::to_string(height));
    DestroyWindow(control);
}

// The Graph style's graph fills the design surface, as it fills its window when it runs, and a click selects it.
TEST_F(NewGridform, TheGraphStylesGraphFillsTheSurface)
{
    const HWND dialog = open_new();
    ASSERT_TRUE(dialog);
    ui.click(GetDlgItem(dialog, graph));
    ui.press(VK_RETURN);
    quick_select_parts();
    const HWND data = ui.find("Graph Data");
    ASSERT_TRUE(data);
    // The two fields are the category and the value. The value needs its own expression, summed
    // for the graph.
    for (const auto& [id, text] : {std::pair{112, "name"}, {113, "sum(price for graph)"}})
        retype(ui, GetDlgItem(data, id), text);
    ui.click(GetDlgItem(data, IDOK));
    ui.settle();
    DavSheet* sheet = active_sheet();
    ASSERT_TRUE(sheet && sheet->loaded);
    const HWND surface = sheet->surface;
    const RECT client = GetClientRect(surface);
    ui.screenshot("gridform_graph_style", context->frame);
    int ink = 0;
    // Only every second pixel of every second line is looked at, from a quarter of the way down. A
    // comparison counts as 1 when true, so ink is the number of black points found.
    for (int y = client.bottom / 4; y < client.bottom; y += 2)
        for (int x = 0; x < client.right; x += 2)
            ink += ui.pixel(surface, {x, y}) == RGB(0, 0, 0);
    EXPECT_GT(ink, 10) << "the graph's axes and title, in its colour, are drawn over the surface";
    ui.click(surface, client.center());
    const auto graph_object =
        std::ranges::find(sheet->painter.model.objects, DavObjectKind::Graph, &DavDesignObject::kind);
    ASSERT_NE(graph_object, sheet->painter.model.objects.end());
    // The selection must be exactly this one object. The surface's number for it is looked up from
    // the id in the model.
    EXPECT_EQ(gfd_selection(surface), std::vector<int>{dav_surface_object(sheet->view, graph_object->id)});
    save_as("d_parts_graph");
    std::int32_t retrieved = 0;
    const HWND control = retrieving_control("d_parts_graph", retrieved);
    ASSERT_TRUE(control);
    // On the surface the graph fills the view, but that stretching must not be written into the
    // definition.
    EXPECT_EQ(GFDESCRIBE(control, "gr_1.width"), "1") << "its place in the definition stays";
    DestroyWindow(control);
}

// In Korvane units, a quarter pixel each, a click on an object, its handle or a bar moves, sizes and stretches
// nothing, and a drag moves by whole pixels either way.
TEST_F(NewGridform, AClickInKorvaneUnitsMovesNothing)
{
    const HWND dialog = open_new();
    ASSERT_TRUE(dialog);
    ui.click(GetDlgItem(dialog, tabular));
    ui.press(VK_RETURN);
    quick_select_parts();
    ui.settle();
    DavSheet* sheet = active_sheet();
    ASSERT_TRUE(sheet && sheet->loaded);
    const HWND surface = sheet->surface;
    // No object is added or removed in this test, so the reference stays good to its end.
    const DavDesignObject& name = *std::ranges::find(sheet->painter.model.objects, "name", &DavDesignObject::name);
    const auto pixels = [&](std::int32_t x, std::int32_t y) {
        return POINT{gfd_units_to_pixels_x(surface, x), gfd_units_to_pixels_y(surface, y)};
    };
    const int object = dav_surface_object(sheet->view, name.id);
    // Taken in units before any click: a shift smaller than a pixel would be lost if pixels were
    // compared.
    const GfdRect before = gfd_get_rect(surface, object);
    const POINT middle = pixels((before.left + before.right) / 2, (before.top + before.bottom) / 2);
    ui.click(surface, middle);
    ui.click(surface, middle);                              // on the selected object, where a drag would start
    ui.click(surface, pixels(before.right, before.bottom)); // its corner handle
    const int summary = dav_surface_band(sheet->view, {DavBandRef::Kind::summary, 0});
    // The height is noted before the click on the bar, which must not stretch the band by as much
    // as a unit.
    const std::int32_t summary_height = gfd_band_height(surface, summary);
    ui.click(surface, {200, pixels(0, gfd_band_bottom(surface, summary)).y + 4});
    ui.settle();
    EXPECT_EQ(gfd_get_rect(surface, object), before);
    EXPECT_EQ(gfd_band_height(surface, summary), summary_height);
    // The flag is a second witness: a move that ended where it began would leave the rectangle
    // equal but could still mark the surface as changed.
    EXPECT_FALSE(gfd_is_modified(surface));

    ui.click(surface, middle);
    // Ten pixels to the right and ten back. Rounding that favoured one direction would leave the
    // object off its place, which is why the ends are compared in pixels.
    ui.drag(surface, middle, {middle.x + 10, middle.y});
    ui.drag(surface, {middle.x + 10, middle.y}, middle);
    EXPECT_EQ(pixels(gfd_get_rect(surface, object).left, 0).x, pixels(before.left, 0).x) << "back where it was";
}

TEST_F(NewGridform, AnExternalSourceIsDescribedByHandAndItsColumnsKeepTheirRulesWhenRenamed)
{
    constexpr int grid = 113, add = 110;
    const HWND dialog = open_new();
    ASSERT_TRUE(dialog);
    // Source and style are separate choices in New; both have to be clicked before Return accepts
    // them.
    ui.click(GetDlgItem(dialog, external));
    ui.click(GetDlgItem(dialog, freeform));
    ui.press(VK_RETURN);
    const HWND describe = ui.find("Result Set Description");
    ASSERT_TRUE(describe) << GetWindowText(GetActiveWindow()) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    const HWND table = GetDlgItem(describe, grid);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(describe, 111))) << "the one row cannot be deleted";
    ui.click(table, {60, 30});
    // The grid's own window state is read, as the place of the editor and of the row marker cannot
    // be asked for by a property.
    const GfWindowState& view = *GFGETPROGRAM(table)->view;
    EXPECT_GE(window_rect_in_parent(view.editor).left, view.indicator.offset.x + view.indicator.size.cx)
        << "the row's fields stand right of the row marker";
    ui.type("code");
    ui.click(GetDlgItem(describe, add));
    // The same name twice, so that OK must refuse and the dialog stays open for the correction.
    ui.type("code");
    ui.click(GetDlgItem(describe, IDOK));
    ASSERT_FALSE(ui.boxes().empty());
    EXPECT_EQ(ui.boxes().back().text, "'code' is not a valid name or is already in use.");
    // The second row is corrected by calls to the control instead of keys: its name in column 1,
    // its type in column 2.
    GFSETCURRENTROWCOL(table, 2, 1);
    GFSETCURRENTTEXT(table, "amount");
    GFSETITEMSTRING(table, 2, 2, "number");
    ui.screenshot("gridform_result_set_description", describe);
    ui.click(GetDlgItem(describe, IDOK));
    ui.settle();

    DavSheet* sheet = active_sheet();
    ASSERT_TRUE(sheet && sheet->loaded) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    DavGridformModel& model = sheet->painter.model;
    ASSERT_EQ(model.table.columns.size(), 2U);
    // Type 1 with length 10 is what a row gets when only its name is filled in; number gives type
    // 2.
    EXPECT_EQ(model.table.columns[0].type, 1);
    EXPECT_EQ(model.table.columns[0].length, 10);
    EXPECT_EQ(model.table.columns[1].type, 2);
    // The three are set in the model directly. Changing the description builds the columns anew,
    // and the rules have to be carried over from the old ones.
    model.table.columns[0].validation = "len(code) > 1";
    model.table.columns[0].validation_message = "'Too short'";
    model.table.columns[0].criteria = true;

    ASSERT_TRUE(ui.choose_menu(context->frame, {"Rows", "Data Source"}));
    const HWND modify = ui.find("Modify Result Set Description");
    ASSERT_TRUE(modify);
    const HWND rows = GetDlgItem(modify, grid);
    ASSERT_EQ(SendMessage(rows, GFM_ROW_COUNT), 2);
    GFSETCURRENTROWCOL(rows, 1, 1);
    GFSETCURRENTTEXT(rows, "reference");
    ui.click(GetDlgItem(modify, IDOK));
    ui.settle();
    ASSERT_FALSE(IsWindow(modify)) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    // Fetched afresh from the model, as the list of columns may have been replaced by the dialog.
    const DavTableColumn& renamed = sheet->painter.model.table.columns[0];
    // The new name is the column's db_name, so it is here that the renaming shows.
    EXPECT_EQ(renamed.db_name, "reference");
    EXPECT_EQ(renamed.validation, "len(code) > 1") << "the rule follows the position, not the name";
    EXPECT_EQ(renamed.validation_message, "'Too short'");
    EXPECT_TRUE(renamed.criteria);

    save_as("d_external");
    const std::string libraries[] = {compiled.library()};
    // Loading is enough here. An external source has no statement to run, so there is nothing to
    // retrieve.
    const GfHandle stored = GFLOADLIBRARY(libraries, "d_external", context->ob_context.get());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->table.last_column(), 2);
}

// Clicks the list's entry, which a multiple-selection list toggles.
void click_entry(UiDriver& ui, HWND list, int index)
{
    // The list is not scrolled, so the entry has to be in view for the click to reach it.
    RECT line;
    SendMessage(list, LB_GETITEMRECT, index, to_lparam(&line));
    ui.click(list, line.center());
}

TEST_F(NewGridform, CriteriaAndUpdateCharacteristicsAreSetInTheirDialogs)
{
    enum { allow = 111, table_field = 112, updatable = 113, keys = 114, primary_key = 115, use_update = 119 };
    const HWND dialog = open_new();
    ASSERT_TRUE(dialog);
    ui.click(GetDlgItem(dialog, tabular));
    ui.press(VK_RETURN);
    quick_select_parts();
    ui.settle();
    DavSheet* sheet = active_sheet();
    ASSERT_TRUE(sheet && sheet->loaded);
    // A reference into the sheet's model, so the checks after each dialog read what that dialog
    // has stored.
    DavTableDesc& table = sheet->painter.model.table;

    ASSERT_TRUE(ui.choose_menu(context->frame, {"Rows", "Prompt for Criteria..."}));
    const HWND criteria = ui.find("Prompt For Criteria");
    ASSERT_TRUE(criteria);
    const HWND offered = GetDlgItem(criteria, 110);
    ASSERT_EQ(SendMessage(offered, LB_GETCOUNT), 3);
    // Entries count from 0 in the order of the columns: entry 1 is name, which is columns[1].
    click_entry(ui, offered, 1);
    ui.click(GetDlgItem(criteria, IDOK));
    ui.settle();
    EXPECT_FALSE(table.columns[0].criteria);
    EXPECT_TRUE(table.columns[1].criteria);

    ASSERT_TRUE(ui.choose_menu(context->frame, {"Rows", "Update..."}));
    HWND update = ui.find("Specify Update Characteristics");
    ASSERT_TRUE(update);
    ui.screenshot("gridform_update_characteristics", update);
    EXPECT_TRUE(IsDlgButtonChecked(update, allow));
    EXPECT_EQ(GetWindowText(GetDlgItem(update, table_field)), "parts");
    const HWND key_list = GetDlgItem(update, keys);
    // The key was found in the database, as nothing has been chosen yet. LB_GETSEL gives a number
    // above 0 for a selected entry.
    EXPECT_GT(SendMessage(key_list, LB_GETSEL, 0), 0) << "the id is the key";
    // The click turns the only key off. Without a key a row could not be found again for its
    // update, so OK goes grey.
    click_entry(ui, key_list, 0);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(update, IDOK))) << "no key column";
    // The button brings the table's primary key back, and with it OK.
    ui.click(GetDlgItem(update, primary_key));
    EXPECT_GT(SendMessage(key_list, LB_GETSEL, 0), 0);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(update, IDOK)));

    retype(ui, GetDlgItem(update, table_field), "nosuch");
    const std::size_t boxes = ui.boxes().size();
    ui.click(GetDlgItem(update, IDOK));
    ASSERT_GT(ui.boxes().size(), boxes);
    // The question is answered with its default, Cancel, so the unknown name is not taken and the
    // dialog remains.
    EXPECT_EQ(ui.boxes().back().text, "Table 'nosuch' not found.\r\n\r\nUse table name anyway?");
    EXPECT_TRUE(IsWindow(update)) << "Cancel is the default";
    retype(ui, GetDlgItem(update, table_field), "parts");
    click_entry(ui, GetDlgItem(update, updatable), 0); // the id is no longer updated
    ui.click(GetDlgItem(update, use_update));
    ui.click(GetDlgItem(update, IDOK));
    ui.settle();
    ASSERT_FALSE(IsWindow(update));
    EXPECT_TRUE(table.updates_allowed);
    EXPECT_EQ(table.update_table, "parts");
    // The columns keep two separate marks: id is still part of the key though it is no longer
    // updated.
    EXPECT_FALSE(table.columns[0].update);
    EXPECT_TRUE(table.columns[0].key);
    EXPECT_TRUE(table.columns[1].update);
    EXPECT_TRUE(table.key_in_place);

    ASSERT_TRUE(ui.choose_menu(context->frame, {"Rows", "Update..."}));
    update = ui.find("Specify Update Characteristics");
    ASSERT_TRUE(update);
    // The box was checked from the last time, so this click turns updates off and greys the lists
    // that depend on it.
    ui.click(GetDlgItem(update, allow));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(update, updatable)));
    ui.click(GetDlgItem(update, IDOK));
    ui.settle();
    EXPECT_FALSE(table.updates_allowed);
    EXPECT_TRUE(table.update_table.empty());
    // Turning updates off clears the table name and the marks of all columns, not just the one
    // flag.
    EXPECT_TRUE(std::ranges::none_of(table.columns, [](const DavTableColumn& c) { return c.update || c.key; }));
    EXPECT_TRUE(table.key_in_place) << "the radio choices are still stored";
}

TEST_F(NewGridform, RowsRetrievedInTheDataDialogAreSavedWithTheDefinition)
{
    // The grid in this dialog is called grid_id, because grid has to go on meaning the style that
    // is clicked in New.
    enum { remove = 111, retrieve = 113, grid_id = 115, clear_all = 117 };
    const HWND dialog = open_new();
    ASSERT_TRUE(dialog);
    ui.click(GetDlgItem(dialog, grid));
    ui.press(VK_RETURN);
    quick_select_parts();
    ui.settle();
    DavSheet* sheet = active_sheet();
    ASSERT_TRUE(sheet && sheet->loaded);

    ASSERT_TRUE(ui.choose_menu(context->frame, {"Rows", "Data..."}));
    HWND data = ui.find("Data Retained On Save");
    ASSERT_TRUE(data) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    const HWND rows = GetDlgItem(data, grid_id);
    ASSERT_TRUE(rows);
    ui.click(GetDlgItem(data, retrieve));
    EXPECT_EQ(SendMessage(rows, GFM_ROW_COUNT), 3);
    ui.screenshot("gridform_data_retained", data);
    // One row is removed on purpose: 2 rows tell the retained data from a new retrieve, which
    // would give 3.
    ui.click(GetDlgItem(data, remove));
    EXPECT_EQ(SendMessage(rows, GFM_ROW_COUNT), 2);
    ui.click(GetDlgItem(data, IDOK));
    ui.settle();
    EXPECT_FALSE(sheet->painter.model.table.retained_data.empty());

    save_as("d_parts_kept");
    const std::string libraries[] = {compiled.library()};
    const GfHandle stored = GFLOADLIBRARY(libraries, "d_parts_kept", context->ob_context.get());
    ASSERT_TRUE(stored);
    // No transaction is set and no retrieve is made, so whatever rows the control holds came with
    // the definition.
    const HWND control = GFCREATEWINDOW("", WS_CHILD, RECT::at({}, {400, 300}), context->frame, 1, stored);
    ASSERT_TRUE(control);
    EXPECT_EQ(SendMessage(control, GFM_ROW_COUNT), 2) << "the rows kept, without a retrieve";
    DestroyWindow(control);

    ASSERT_TRUE(ui.choose_menu(context->frame, {"Rows", "Data..."}));
    data = ui.find("Data Retained On Save");
    ASSERT_TRUE(data);
    EXPECT_EQ(SendMessage(GetDlgItem(data, grid_id), GFM_ROW_COUNT), 2) << "it opens on the rows kept";
    // Clearing all rows and confirming must empty the retained data, so that the next save writes
    // none.
    ui.click(GetDlgItem(data, clear_all));
    ui.click(GetDlgItem(data, IDOK));
    ui.settle();
    EXPECT_TRUE(sheet->painter.model.table.retained_data.empty());
}

TEST_F(NewGridform, RepeatingValuesAreSuppressedInTheOrderChosenUntilTheColumnGoes)
{
    enum { current = 110, candidates = 111 };
    const HWND dialog = open_new();
    ASSERT_TRUE(dialog);
    ui.click(GetDlgItem(dialog, tabular));
    ui.press(VK_RETURN);
    quick_select_parts();
    ui.settle();
    DavSheet* sheet = active_sheet();
    ASSERT_TRUE(sheet && sheet->loaded);

    ASSERT_TRUE(ui.choose_menu(context->frame, {"Rows", "Suppress Repeating Values..."}));
    const HWND sparse = ui.find("Specify Repeating Value Suppression List");
    ASSERT_TRUE(sparse);
    const HWND offered = GetDlgItem(sparse, candidates);
    ASSERT_EQ(SendMessage(offered, LB_GETCOUNT), 3) << "the columns, not the headings in the header";
    // Entries 2, 0 and 1 are price, id and name. The second click on name takes it off again,
    // which leaves price and id in the order of the clicks, not of the columns.
    click_entry(ui, offered, 2);
    click_entry(ui, offered, 0);
    click_entry(ui, offered, 1);
    click_entry(ui, offered, 1);
    ui.screenshot("gridform_sparse", sparse);
    EXPECT_EQ(SendMessage(GetDlgItem(sparse, current), LB_GETCOUNT), 2);
    ui.click(GetDlgItem(sparse, IDOK));
    ui.settle();
    EXPECT_EQ(sheet->painter.model.sparse_names, "price\tid");

    // The dialog is called directly and blocks until it is closed, so it runs through start. The
    // surface is drawn again only when the dialog was confirmed.
    ui.start([&] {
        if (dav_modify_select_dialog(sheet->painter, *context->connection))
            dav_show_model(sheet->view, sheet->surface, sheet->painter.model);
    });
    const HWND modify = ui.find("Modify SQL Select");
    ASSERT_TRUE(modify);
    // The new statement drops id, so its entry in the suppression list has to go, while price
    // keeps its place there.
    retype(ui, GetDlgItem(modify, 110), "SELECT name, price FROM parts");
    ui.click(GetDlgItem(modify, IDOK));
    ui.settle();
    EXPECT_EQ(sheet->painter.model.sparse_names, "price") << "the id went with its column";
    save_as("d_parts_sparse");
    std::int32_t retrieved = 0;
    const HWND control = retrieving_control("d_parts_sparse", retrieved);
    ASSERT_TRUE(control);
    EXPECT_EQ(retrieved, 3);
    DestroyWindow(control);

    // Deleting all objects from the surface has to empty the list too, or the source would name
    // objects that no longer exist.
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Edit", "Select All"}));
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Edit", "Delete"}));
    ui.settle();
    EXPECT_EQ(sheet->painter.model.sparse_names, "") << "no listed object is left";
}

TEST_F(NewGridform, GroupLevelsAreCreatedEditedAndDeletedFromTheRowsMenu)
{
    const HWND dialog = open_new();
    ASSERT_TRUE(dialog);
    ui.click(GetDlgItem(dialog, tabular));
    ui.press(VK_RETURN);
    quick_select_parts();
    ui.settle();
    DavSheet* sheet = active_sheet();
    ASSERT_TRUE(sheet && sheet->loaded);
    // Each pass adds a level below the last: name becomes level 1 and price level 2.
    for (const char* expression : {"name", "price"}) {
        ASSERT_TRUE(ui.choose_menu(context->frame, {"Rows", "Create Group..."}));
        const HWND groups = ui.find("Specify Group");
        ASSERT_TRUE(groups);
        ui.click(GetDlgItem(groups, 111), {80, 30});
        ui.type(expression);
        ui.click(GetDlgItem(groups, IDOK));
        ui.settle();
    }
    DavGridformModel& model = sheet->painter.model;
    ASSERT_EQ(model.table.groups.size(), 2U);
    // One text goes into the header of either level, to follow what deleting a level does to its
    // own objects and to those of the level below.
    DavDesignObject label;
    label.kind = DavObjectKind::Text;
    label.text = "first level";
    label.band = {DavBandRef::Kind::group_header, 1};
    label.width = label.height = 40;
    model.add(label);
    DavDesignObject second = label;
    second.text = "second level";
    second.band.level = 2;
    model.add(second);
    // The objects were added behind the surface's back, so it has to be loaded from the model
    // before the menu commands work on it.
    dav_show_model(sheet->view, sheet->surface, model);

    ASSERT_TRUE(ui.choose_menu(context->frame, {"Rows", "Edit Group", "2..."}));
    const HWND edit = ui.find("Specify Group");
    ASSERT_TRUE(edit);
    std::string item;
    // Row 1, column 1 of the dialog's grid holds the first item of the level being edited.
    GFGETITEMSTRING(GetDlgItem(edit, 111), 1, 1, item);
    EXPECT_EQ(item, "price") << "the second level's items";
    ui.click(GetDlgItem(edit, IDCANCEL));
    ui.settle();

    // With level 1 gone, price moves from level 2 to level 1. Its group, its bands and the text in
    // its header must all follow, or the object would point at a level that is not there.
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Rows", "Delete Group", "1"}));
    ui.settle();
    ASSERT_EQ(model.table.groups.size(), 1U);
    EXPECT_EQ(model.table.groups[0].items, std::vector<std::string>{"price"});
    EXPECT_EQ(model.group_bands.size(), 1U);
    EXPECT_TRUE(std::ranges::none_of(model.objects, [](const DavDesignObject& o) { return o.text == "first level"; }))
        << "the level's objects go with it";
    const auto moved = std::ranges::find(model.objects, "second level", &DavDesignObject::text);
    ASSERT_NE(moved, model.objects.end());
    EXPECT_EQ(moved->band.level, 1) << "the later level moves up";
    // A false result means that the menu has no such item: after the deletion only level 1 is
    // listed.
    EXPECT_FALSE(ui.choose_menu(context->frame, {"Rows", "Edit Group", "2..."})) << "one item per level";
}

TEST_F(NewGridform, PreviewWhenBuiltShowsTheNewObjectWithItsRows)
{
    pgft_register_painter();
    const HWND dialog = open_new();
    ASSERT_TRUE(dialog);
    ui.click(GetDlgItem(dialog, grid));
    // The option is checked before Return, as New reads it when it is accepted.
    ui.click(GetDlgItem(dialog, 127));
    ui.press(VK_RETURN);
    quick_select_parts();
    ui.settle();
    // The active sheet must be a preview and not a design sheet, already holding its rows without
    // a further command.
    const PgftSheet* preview = pgft_sheet(sys_active_sheet(*context));
    ASSERT_TRUE(preview && preview->gridform) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    EXPECT_EQ(SendMessage(preview->gridform, GFM_ROW_COUNT), 3);
    // The choice is remembered in the profile and would apply to the next New. That is one reason
    // why SetUp deletes the profile first.
    EXPECT_EQ(sys_profile_string(context.get(), "gridform", "PreviewOnNew"), "yes");
}

TEST_F(NewGridform, TheDialogsOfNewFitASmallScreen)
{
    ui.resize(context->frame, 800, 600);
    // Only the size is tested, not the position: a window that fits may still stand partly
    // outside.
    const auto fits = [](HWND window) {
        const RECT place = GetWindowRect(window);
        return place.right - place.left <= 800 && place.bottom - place.top <= 600;
    };
    const HWND dialog = open_new();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(fits(dialog));
    ui.screenshot("gridform_new_800x600", context->frame);
    ui.click(GetDlgItem(dialog, label_style));
    ui.press(VK_RETURN);
    quick_select_parts();
    const HWND label = ui.find("Specify Label Specifications");
    ASSERT_TRUE(label);
    EXPECT_TRUE(fits(label));
    ui.screenshot("gridform_label_800x600", context->frame);
    ui.click(GetDlgItem(label, IDOK));
    ui.settle();
    ASSERT_TRUE(active_sheet() && active_sheet()->loaded);
    ui.screenshot("gridform_new_label_800x600", context->frame);
    for (const char* item : {"Sort...", "Filter...", "Create Group...", "Update...", "Data..."}) {
        ASSERT_TRUE(ui.choose_menu(context->frame, {"Rows", item}));
        // The titles are not needed here: whichever dialog the menu item opened is the active
        // window.
        const HWND shown = GetActiveWindow();
        EXPECT_TRUE(fits(shown)) << item;
        // Escape closes the dialog without a change, which frees the frame's menu for the next
        // item.
        ui.press(VK_ESCAPE);
        ui.settle();
    }
}

// Every style from the Quick Select on each DBMS, answering what the style asks with what it offers.
class EveryStyle : public GridformPainterFixture<testing::TestWithParam<Dbms>> {
protected:
    void answer_style_dialogs(int style)
    {
        // Tabular, freeform and grid ask nothing, so they match no branch and are only settled.
        if (style == nup_style) {
            ui.click(GetDlgItem(ui.find("Specify Rows in Detail"), IDOK));
        } else if (style == label_style) {
            ui.click(GetDlgItem(ui.find("Specify Label Specifications"), IDOK));
        } else if (style == group) {
            ui.click(GetDlgItem(ui.find("Specify Page Header"), IDOK));
            const HWND groups = ui.find("Specify Group");
            ui.click(GetDlgItem(groups, 111), {80, 30});
            // The group needs a column before its OK is enabled, and the single letter completes
            // to name.
            ui.type("n");
            ui.click(GetDlgItem(groups, IDOK));
        } else if (style == graph) {
            const HWND data = ui.find("Graph Data");
            // A fatal failure leaves this helper only. The test itself goes on and stops at its
            // own check of the sheet.
            ASSERT_TRUE(data) << "the graph asks for its data at once";
            ui.click(GetDlgItem(data, IDOK));
        } else if (style == crosstab) {
            const HWND definition = ui.find("Crosstab Definition");
            // The crosstab offers no definition that could be confirmed untouched, so its three
            // fields are filled in first.
            for (const auto& [id, text] : {std::pair{111, "name"}, {112, "id"}, {113, "sum(price for crosstab)"}})
                retype(ui, GetDlgItem(definition, id), text);
            ui.click(GetDlgItem(definition, IDOK));
            ui.advance(20);
        }
        ui.settle();
    }
};

TEST_P(EveryStyle, IsBuiltFromTheDatabaseSavedAndRetrieves)
{
    // Several styles share one way of processing: tabular, freeform, N-Up and group are all forms
    // and differ only in their layout.
    const std::pair<int, DavProcessing> styles[] = {{tabular, DavProcessing::form}, {grid, DavProcessing::grid},
        {freeform, DavProcessing::form}, {graph, DavProcessing::graph}, {nup_style, DavProcessing::form},
        {label_style, DavProcessing::label}, {group, DavProcessing::form}, {crosstab, DavProcessing::crosstab}};
    for (const auto& [style, processing] : styles) {
        // A failure in the loop names the number of its style, which the messages alone would not
        // tell.
        SCOPED_TRACE(style);
        const HWND dialog = open_new();
        ASSERT_TRUE(dialog);
        ui.click(GetDlgItem(dialog, style));
        ui.press(VK_RETURN);
        quick_select_parts();
        answer_style_dialogs(style);
        DavSheet* sheet = active_sheet();
        ASSERT_TRUE(sheet && sheet->loaded) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
        EXPECT_EQ(sheet->painter.model.processing, processing);
        // The number keeps the names apart, as all eight objects go into the same library: tabular
        // gives d_style_114.
        const std::string name = "d_style_" + std::to_string(style);
        save_as(name);
        std::int32_t retrieved = 0;
        const HWND control = retrieving_control(name, retrieved);
        ASSERT_TRUE(control);
        // Every style retrieves the three parts, however it lays them out; the crosstab has a row
        // for each id.
        EXPECT_EQ(retrieved, 3);
        DestroyWindow(control);
        // The sheet is closed so that the next pass starts with none open and active_sheet cannot
        // give the old one.
        ui.close(sheet->sheet);
        ui.settle();
    }
}

// The first argument is empty, so the suite's name has no prefix; the tests are told apart by the
// printed name of their DBMS.
INSTANTIATE_TEST_SUITE_P(, EveryStyle, testing::ValuesIn(all_dbms), testing::PrintToStringParamName());

TEST(LabelValues, LengthFieldsReadThousandthsAndRefuseWhatNoLabelHas)
{
    // A length of 0 stands for none and is the answer to text, negative numbers and anything above
    // the limit: 32 is still taken, 33 is not. Places beyond the third are cut off, not rounded,
    // so 1.2345 gives 1234.
    const std::pair<std::string_view, int> cases[] = {
        {"1.250", 1250}, {"32", 32000}, {"33", 0}, {"-1", 0}, {"abc", 0}, {"1.2345", 1234}, {"0", 0}};
    for (const auto& [text, thousandths] : cases)
        EXPECT_EQ(dav_label_length(text), thousandths) << text;
    EXPECT_EQ(dav_label_length_text(1250), "1.250");
    // The thousandths are filled up with zeros: without them 40 would read as 0.40, ten times as
    // much.
    EXPECT_EQ(dav_label_length_text(40), "0.040");
}

TEST(LabelValues, APresetsShapeGivesItsEllipseAndMissingKeysTheirDefaults)
{
    const std::string file = scratch_path("presets.ini");
    // The keys under [labels] name the presets, and each has a section of its own. The first has
    // odd values and gaps, the second nothing but a height.
    ASSERT_TRUE(write_whole_file(file,
        "[labels]\nround=\nplain=\n[round]\nshape=soft (100, 50)\nunits=7\ncolumns=4\n"
        "[plain]\nheight=1500\n"));
    const DavLabelValues round = dav_label_preset(file, "round");
    EXPECT_EQ(round.shape, 3);
    // The first number in the brackets is the height of the ellipse and the second its width.
    EXPECT_EQ(round.ellipse_height, 100);
    EXPECT_EQ(round.ellipse_width, 50);
    EXPECT_EQ(round.units, 2) << "an unknown unit counts as inches";
    EXPECT_EQ(round.across, 4);
    const DavLabelValues plain = dav_label_preset(file, "plain");
    // A preset without a shape gets the same one, 3, but with an ellipse of 0, so its corners are
    // not rounded.
    EXPECT_EQ(plain.shape, 3);
    EXPECT_EQ(plain.ellipse_height, 0);
    // Missing keys give one label across, 1000 thousandths wide, on sheets. The height of 1500 is
    // the preset's own and shows that the section was read at all.
    EXPECT_EQ(plain.across, 1);
    EXPECT_EQ(plain.width, 1000);
    EXPECT_EQ(plain.height, 1500);
    EXPECT_TRUE(plain.sheet);
    delete_file(file);
}

} // namespace
} // namespace kv::test
