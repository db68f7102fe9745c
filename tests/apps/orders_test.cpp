// The order-entry sample, built as a user builds it and worked on the offscreen display.
#include "gf/data/interface.h"
#include "gf/definition/language.h"
#include "gf/window/control.h"
#include "gf/window/current_cell.h"
#include "platform/kernel/path.h"
#include "platform/kernel/text.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/mdi.h"
#include "platform/user/menu.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"
#include "rtfunc/windows/application.h"
#include "rtfunc/windows/registry.h"
#include "support/printed_file.h"
#include "support/random_input.h"
#include "support/sandbox.h"
#include "support/test_database.h"
#include "support/ui_driver.h"

#include <filesystem>
#include <gmock/gmock.h>

namespace kv::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

class OrdersSample : public testing::TestWithParam<Dbms> {
protected:
    void SetUp() override
    {
        // The file is UTF-8, and text inside is Windows-1252.
        database.run(from_utf8(read_file(source_path("samples/orders/orders.sql"))));
        const std::string enforce_references = GetParam() == Dbms::SQLite ? ";FKSupport=1" : "";
        write_file(scratch_path("orders.ini"),
            "[database]\nConnectString=" + database.connect_string() + enforce_references + "\n");
        const CommandResult built = run_command("'" + build_path("bin/korvane") + "' build '"
            + source_path("samples/orders") + "' -o orders --connect '" + database.connect_string() + "' 2>&1");
        ASSERT_EQ(built.status, 0) << built.output;
        start();
    }

    void start()
    {
        ui.start([this] { EXPECT_EQ(FN_RUNEXECUTABLE(scratch_path("orders"), ""), 0) << ui.boxes().back().text; });
        frame = ui.find("Orders");
        ASSERT_TRUE(frame);
    }

    void choose(const std::vector<std::string>& labels) { ASSERT_TRUE(ui.choose_menu(frame, labels)) << labels.back(); }

    TestDatabase database{GetParam()};
    UiDriver ui;
    HWND frame;
};

// Presses keys and clicks at random.
class Monkey {
public:
    Monkey(UiDriver& ui, unsigned seed)
        : ui_(ui)
        , random_(seed)
    {
    }

    int below(int limit) { return random_.below(limit); }
    template <typename Choices>
    std::ranges::range_value_t<Choices> one_of(const Choices& choices)
    {
        return random_.one_of(choices);
    }
    POINT point_in(HWND window) { return random_.point_in(window); }

    void act()
    {
        const HWND active = GetActiveWindow();
        if (chooses_file(active))
            return ui_.press(VK_ESCAPE);
        const int kind = below(100);
        if (kind < 25)
            ui_.type(std::string(1, one_of(characters)));
        else if (kind < 50)
            ui_.press(one_of(keys), below(4) == 0 ? below(4) : no_modifiers);
        else if (kind < 56)
            ui_.press(one_of(shortcuts), with_control);
        else if (kind < 59)
            ui_.press(one_of(mnemonics), with_alt);
        else if (kind < 85)
            ui_.click({}, point_in(active), below(8) == 0 ? below(4) : no_modifiers);
        else if (kind < 89)
            ui_.double_click({}, point_in(active));
        else if (kind < 91)
            ui_.right_click({}, point_in(active));
        else if (kind < 95)
            ui_.drag({}, point_in(active), point_in(active));
        else if (kind < 98)
            ui_.wheel({}, point_in(active), below(9) - 4);
        else
            ui_.advance(below(1000));
    }

private:
    static constexpr std::string_view characters = "0123456789012345 -.,<>='\"%(abcdefilnoprstvwx";
    static constexpr std::string_view shortcuts = "1112234SSNNQWCVXZP";
    static constexpr std::string_view mnemonics = "FRRWHLLM";
    static constexpr int keys[] = {VK_TAB, VK_TAB, VK_TAB, VK_RETURN, VK_RETURN, VK_ESCAPE, VK_BACK, VK_DELETE, VK_UP,
        VK_DOWN, VK_DOWN, VK_LEFT, VK_RIGHT, VK_HOME, VK_END, VK_PRIOR, VK_NEXT, VK_INSERT, VK_F4, VK_F5, VK_F6};

    // In such a dialog it could wander out of the sandbox, and overwrite anything.
    static bool chooses_file(HWND window)
    {
        return GetClassName(window) == dialog_class_name && GetWindowText(window).starts_with("Save");
    }

    UiDriver& ui_;
    RandomChoices random_;
};

// A sheet that shows, with the screen rectangles of its window, its client area and its visible controls.
struct Sheet {
    std::string title;
    RECT window;
    RECT client;
    std::vector<RECT> controls;
};

RECT client_on_screen(HWND window)
{
    POINT origin{};
    ClientToScreen(window, origin);
    return GetClientRect(window).moved(origin.x, origin.y);
}

HWND mdi_client_of(HWND frame)
{
    for (const HWND child : child_windows(frame)) {
        if (GetClassName(child) == mdi_client_class)
            return child;
    }
    return {};
}

std::vector<Sheet> sheets_in(HWND client)
{
    std::vector<Sheet> sheets;
    for (const HWND sheet : child_windows(client)) {
        if (!IsWindowVisible(sheet))
            continue;
        Sheet& shown = sheets.emplace_back(GetWindowText(sheet), GetWindowRect(sheet), client_on_screen(sheet));
        for (const HWND control : child_windows(sheet)) {
            if (IsWindowVisible(control))
                shown.controls.push_back(GetWindowRect(control));
        }
    }
    return sheets;
}

} // namespace

// The list's columns are for reading, so a click anywhere in a row opens that order.
TEST_P(OrdersSample, OpensTheOrderClickedInTheList)
{
    const POINT third_customer{200, 145}, note{556, 157};
    ui.click(frame, third_customer);
    ui.click(frame, note);
    ui.type("Café at the back");
    ui.press('S', with_control);
    EXPECT_THAT(database.rows("select id from orders where note like 'Caf% at the back'"), ElementsAre("1088"));
    EXPECT_THAT(database.rows("select name from customers where id = 3"), ElementsAre("Beacon Caf\xE9"));
}

// Saving stops at a line without a product, and the user goes on there, not where the focus was before.
TEST_P(OrdersSample, AnEmptyLineTakesTheFocusWhenSavingStops)
{
    const POINT note{556, 157};
    const HWND add_line = ui.find("Add Line", frame);
    ASSERT_TRUE(add_line);
    ui.click(add_line);
    ui.click(frame, note);
    ui.press('S', with_control);
    ASSERT_FALSE(ui.boxes().empty());
    EXPECT_EQ(ui.boxes().back().text, "A product is needed.");
    EXPECT_GT(GetWindowRect(GetFocus()).top, GetWindowRect(add_line).bottom);
    EXPECT_THAT(database.rows("select count(*) from order_lines where order_id = 1090"), ElementsAre("3"));
}

// The status line says an order is saved only until it is changed again.
TEST_P(OrdersSample, TheStatusLineForgetsASaveOnceTheOrderChanges)
{
    const auto status_line = [&] { return fn_get_ctldata(frame)->info.microhelp.text; };
    const POINT note{556, 157};
    ui.click(frame, note);
    ui.type("Ring twice");
    ui.press('S', with_control);
    EXPECT_THAT(status_line(), testing::EndsWith(" is saved"));
    ui.click(frame, note);
    ui.type(" or more");
    EXPECT_EQ(status_line(), "Ready");
}

// Closing a new order that is not filled in asks only whether to save it, and No leaves it unsaved.
TEST_P(OrdersSample, ClosingANewEmptyOrderOnlyAsksWhetherToSave)
{
    ui.press('N', with_control);
    ui.answer_box(IDNO);
    ui.press('W', with_control);
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes().back().text, "Save the changes?");
    EXPECT_FALSE(ui.find("Order Entry", frame));
    EXPECT_THAT(database.rows("select count(*) from orders where id = 1091"), ElementsAre("0"));
}

// A customer is deleted only once the user agrees, and one with orders not at all, with the reason.
TEST_P(OrdersSample, DeletingACustomerAsksAndOneWithOrdersIsKept)
{
    ASSERT_THAT(database.rows("select count(*) from orders where customer_id = 4"), ElementsAre("0"));
    ui.press('2', with_control);
    const HWND sheet = ui.find("Customers", mdi_client_of(frame));
    ASSERT_TRUE(sheet);
    HWND list{};
    for (const HWND child : child_windows(sheet)) {
        if (GetClassName(child) == gf_class_name)
            list = child;
    }
    ASSERT_TRUE(list);
    const auto rows = SendMessage(list, GFM_ROW_COUNT);
    const auto delete_row = [&](int32_t row) {
        SendMessage(list, GFM_SCROLL_TO_ROW, 0, row);
        choose({"Rows", "Delete"});
        return ui.boxes().empty() ? std::string() : ui.boxes().back().text;
    };

    EXPECT_EQ(delete_row(2),
        "Amber Bakery has orders, and a customer with orders cannot be deleted. Delete the orders first.");
    EXPECT_EQ(SendMessage(list, GFM_ROW_COUNT), rows);
    EXPECT_EQ(delete_row(4), "Delete customer Birch Grocers?");
    EXPECT_EQ(SendMessage(list, GFM_ROW_COUNT), rows) << "No is the default";
    ui.answer_box(IDYES);
    delete_row(4);
    EXPECT_EQ(SendMessage(list, GFM_ROW_COUNT), rows - 1);
    ui.press('S', with_control);
    EXPECT_THAT(database.rows("select count(*) from customers where id = 4"), ElementsAre("0"));
}

// Each mistake in a credit limit has its own message, and what the column cannot hold is refused.
TEST_P(OrdersSample, ACreditLimitSaysWhatIsWrongWithIt)
{
    ui.press('2', with_control);
    const HWND sheet = ui.find("Customers", mdi_client_of(frame));
    ASSERT_TRUE(sheet);
    HWND list{};
    for (const HWND child : child_windows(sheet)) {
        if (GetClassName(child) == gf_class_name)
            list = child;
    }
    ASSERT_TRUE(list);
    constexpr int credit_limit = 6;
    const std::pair<std::string, std::string> cases[] = {
        {"abc", "A credit limit is a number, such as 2500."},
        {"-5", "A credit limit cannot be negative."},
        {"123456789012", "A credit limit must be below 100,000,000."},
    };
    for (const auto& [typed, message] : cases) {
        SCOPED_TRACE(typed);
        GFSETCURRENTROWCOL(list, 1, credit_limit);
        SetFocus(list);
        ui.press(VK_HOME);
        ui.press(VK_END, with_shift);
        const std::size_t boxes = ui.boxes().size();
        ui.type(typed + "\t");
        ASSERT_EQ(ui.boxes().size(), boxes + 1);
        EXPECT_EQ(ui.boxes().back().text, message);
        ui.press(VK_ESCAPE);
    }
    ui.press('S', with_control);
    EXPECT_THAT(database.rows("select cast(credit_limit as integer) from customers where id = 1"), ElementsAre("1000"));
}

// Tab into a price selects it, as it does a quantity, so that what is typed replaces it.
TEST_P(OrdersSample, TabIntoAPriceSelectsIt)
{
    const HWND sheet = ui.find("Order Entry", mdi_client_of(frame));
    ASSERT_TRUE(sheet);
    HWND lines{};
    for (const HWND child : child_windows(sheet)) {
        if (GetClassName(child) == gf_class_name && SendMessage(child, GFM_ROW_COUNT) == 3)
            lines = child;
    }
    ASSERT_TRUE(lines);
    constexpr int quantity = 4, price = 5;
    GFSETCURRENTROWCOL(lines, 1, quantity);
    SetFocus(lines);
    ui.press(VK_TAB);
    ui.type("5\t");
    std::string text;
    GFGETITEMSTRING(lines, 1, price, text, GfBuffer::Primary);
    EXPECT_EQ(text, "5.00");
}

// Sums of money are saved as they are shown, to the cent.
TEST_P(OrdersSample, TheAnalysisIsSavedInCents)
{
    ui.press('4', with_control);
    choose({"File", "Save Rows As..."});
    ui.type("analysis.csv");
    ui.press('C', with_alt);
    ui.press(VK_RETURN);
    const std::string saved = read_file(scratch_path("analysis.csv"));
    EXPECT_THAT(saved, HasSubstr("\r\nEast,2267.20,1891.30,2364.75,1669.20,3391.55\r\n"));
    EXPECT_EQ(saved.substr(0, saved.find("\r\n")), "Region,Biscuits,Cocoa,Coffee,Preserves,Tea");
}

// Rows saved into a folder that does not exist are not saved, and the user is told why.
TEST_P(OrdersSample, SavingRowsIntoAMissingFolderSaysWhy)
{
    ui.press('4', with_control);
    choose({"File", "Save Rows As..."});
    ui.type("nowhere/analysis.csv");
    ui.press(VK_RETURN);
    ASSERT_FALSE(ui.boxes().empty());
    EXPECT_EQ(ui.boxes().back().text, "The folder '" + full_path("nowhere") + "' does not exist.");
    ui.press(VK_ESCAPE);
    EXPECT_FALSE(std::filesystem::exists(scratch_path("nowhere")));
}

// The Analysis prints as it shows: the crosstab, then the graph with its title and axis labels on a page of its own.
TEST_P(OrdersSample, TheAnalysisPrintsItsCrosstabAndItsGraph)
{
    ui.press('4', with_control);
    ui.press('P', with_control);
    const std::string text = on_printed_file("pdftotext -layout", "-");
    const std::size_t page_break = text.find('\f');
    ASSERT_NE(page_break, std::string::npos) << text;
    const std::string crosstab = text.substr(0, page_break), graph = text.substr(page_break);
    EXPECT_THAT(crosstab, HasSubstr("All regions"));
    EXPECT_THAT(crosstab, Not(HasSubstr("Sales by category")));
    for (const char* label : {"Sales by category and region", "Category", "Sales", "Preserves", "North"})
        EXPECT_THAT(graph, HasSubstr(label));
    EXPECT_EQ(trim(on_printed_file("pdfinfo", "| sed -n 's/^Pages: *//p'"), " \n"), "2");
}

// The sales report fills the width of its page, between margins of about the same width.
TEST_P(OrdersSample, TheReportUsesTheWidthOfThePage)
{
    ui.press('3', with_control);
    ui.press('P', with_control);
    const std::string boxes = on_printed_file("pdftotext -f 1 -l 1 -bbox", "-");
    const auto number_after = [&](std::string_view name, std::size_t from) {
        const std::size_t at = boxes.find(name, from);
        return at == std::string::npos ? -1.0 : std::stod(boxes.substr(at + name.size()));
    };
    const double page_width = number_after("<page width=\"", 0);
    double left = page_width, right = 0;
    for (std::size_t word = boxes.find("<word "); word != std::string::npos; word = boxes.find("<word ", word + 1)) {
        left = std::min(left, number_after("xMin=\"", word));
        right = std::max(right, number_after("xMax=\"", word));
    }
    ASSERT_GT(right, left) << boxes;
    const double right_margin = page_width - right;
    EXPECT_NEAR(right_margin, left, 0.25 * 72) << "left " << left << ", right " << right_margin << " points";
}

// The preview of the sales report counts the pages that printing it gives.
TEST_P(OrdersSample, ThePreviewCountsThePagesOfThePrintedReport)
{
    ui.press('3', with_control);
    const HWND sheet = ui.find("Sales Report", mdi_client_of(frame));
    ASSERT_TRUE(sheet);
    HWND report{};
    for (const HWND child : child_windows(sheet)) {
        if (GetClassName(child) == gf_class_name)
            report = child;
    }
    ASSERT_TRUE(report);
    ui.press('P', with_control);
    const std::string pages{trim(on_printed_file("pdfinfo", "| sed -n 's/^Pages: *//p'"), " \n")};
    ASSERT_FALSE(pages.empty());
    const std::string words = on_printed_file("pdftotext -layout", "- | tr -s ' \n' ' '");
    EXPECT_THAT(words, HasSubstr("Page 1 of " + pages + " ")) << words;

    choose({"File", "Print Preview"});
    GfInstance& instance = *gf_instance_of(report);
    EXPECT_EQ(gf_describe(instance, "evaluate('pagecount()', 1)"), pages);
    EXPECT_EQ(gf_describe(instance, "evaluate('page()', 1)"), "1");
}

// A date is taken as typed and judged whole when the user leaves it: a month typed over a day that it lacks is
// refused then, never turned into another date.
TEST_P(OrdersSample, ADateIsJudgedWholeWhenItIsLeft)
{
    const POINT date{600, 94};
    const auto type_date = [&](std::string_view keys) {
        ui.click(frame, date);
        ui.press(VK_HOME);
        for (const char key : keys)
            key == '>' ? ui.press(VK_RIGHT) : ui.type({&key, 1});
        ui.press(VK_TAB);
    };
    type_date("20241230");
    type_date("20250203");
    ui.press('S', with_control);
    EXPECT_THAT(database.rows("select order_date from orders where id = 1090"), ElementsAre("2025-02-03"));

    type_date("20241230");
    ui.press('S', with_control);
    const std::size_t boxes = ui.boxes().size();
    type_date(">>>>02");
    EXPECT_EQ(ui.boxes().size(), boxes + 1);
    EXPECT_EQ(GetWindowText(GetFocus()), "2024-02-30");
    ui.press('S', with_control);
    EXPECT_THAT(database.rows("select order_date from orders where id = 1090"), ElementsAre("2024-12-30"));
}

// Undo takes back the last change only: a text that a save replaced is not brought back.
TEST_P(OrdersSample, UndoAfterASaveTakesBackOnlyWhatWasTypedSince)
{
    const POINT note{556, 157};
    ui.click(frame, note);
    ui.type("abc");
    ui.press('S', with_control);
    ui.press('A', with_control);
    ui.press(VK_BACK);
    ui.press('S', with_control);
    EXPECT_THAT(database.rows("select coalesce(note, 'null') from orders where id = 1090"), ElementsAre("null"));
    ui.type("x");
    ui.press('Z', with_control);
    EXPECT_EQ(GetWindowText(GetFocus()), "");
    ui.press('S', with_control);
    EXPECT_THAT(database.rows("select coalesce(note, 'null') from orders where id = 1090"), ElementsAre("null"));
}

// Shift+Tab from the note goes up through the order's items as they are read: the customer, then the date.
TEST_P(OrdersSample, TabFollowsTheOrderFromTopToBottom)
{
    const POINT note{556, 157};
    ui.click(frame, note);
    std::vector<int> tops{GetWindowRect(GetFocus()).top};
    for (int step = 0; step < 2; ++step) {
        ui.press(VK_TAB, with_shift);
        tops.push_back(GetWindowRect(GetFocus()).top);
    }
    EXPECT_GT(tops[0], tops[1]);
    EXPECT_GT(tops[1], tops[2]);
}

// In query mode a region is typed, with an operator if need be, not picked by its first letter.
TEST_P(OrdersSample, QueryModeTakesTheRegionAsTyped)
{
    ui.press('2', with_control);
    const HWND sheet = ui.find("Customers", mdi_client_of(frame));
    ASSERT_TRUE(sheet);
    choose({"Rows", "Query Mode"});
    ui.type("\t\t<> North");
    ui.press(VK_F5);
    HWND list{};
    for (const HWND child : child_windows(sheet)) {
        if (GetClassName(child) == gf_class_name)
            list = child;
    }
    ASSERT_TRUE(list);
    EXPECT_EQ(SendMessage(list, GFM_ROW_COUNT), 24);

    // The criteria hold for F5 too, and the sheet says so until a query without any.
    const auto status_line = [&] { return fn_get_ctldata(frame)->info.microhelp.text; };
    ui.press(VK_F5);
    EXPECT_EQ(SendMessage(list, GFM_ROW_COUNT), 24);
    EXPECT_EQ(status_line(), "24 customers match the query; clear its criteria to see them all");
    EXPECT_EQ(GetWindowText(sheet), "Customers: queried");
    choose({"Rows", "Query Mode"});
    ui.type("\t\t");
    ui.press(VK_END, with_shift);
    ui.press(VK_DELETE);
    ui.press(VK_F5);
    EXPECT_EQ(status_line(), std::to_string(SendMessage(list, GFM_ROW_COUNT)) + " customers");
    EXPECT_EQ(GetWindowText(sheet), "Customers");
}

// A filter narrows what a retrieve shows, but it is not the query's criteria, and the sheet does not say it is.
TEST_P(OrdersSample, AFilterIsNotTakenForCriteria)
{
    ui.press('2', with_control);
    const HWND sheet = ui.find("Customers", mdi_client_of(frame));
    ASSERT_TRUE(sheet);
    HWND list{};
    for (const HWND child : child_windows(sheet)) {
        if (GetClassName(child) == gf_class_name)
            list = child;
    }
    ASSERT_TRUE(list);
    choose({"Rows", "Filter..."});
    ui.type("region = 'North'");
    ui.press(VK_RETURN);
    const LRESULT north = SendMessage(list, GFM_ROW_COUNT);
    ASSERT_GT(north, 0);
    ASSERT_LT(north, 24);
    ui.press(VK_F5);
    EXPECT_EQ(SendMessage(list, GFM_ROW_COUNT), north);
    EXPECT_EQ(fn_get_ctldata(frame)->info.microhelp.text, std::to_string(north) + " customers");
    EXPECT_EQ(GetWindowText(sheet), "Customers");
}

// Print Preview is checked while the report shows its pages.
TEST_P(OrdersSample, PrintPreviewIsCheckedWhileItIsOn)
{
    const auto checked = [this] {
        const HMENU file = GetSubMenu(GetMenu(frame), 0);
        for (int position = 0; position < GetMenuItemCount(file); ++position) {
            if (GetMenuString(file, position, MF_BYPOSITION).starts_with("Print Pre&view"))
                return (GetMenuState(file, position, MF_BYPOSITION) & MF_CHECKED) != 0;
        }
        ADD_FAILURE() << "no Print Preview";
        return false;
    };
    ui.press('3', with_control);
    ASSERT_TRUE(ui.find("Sales Report", mdi_client_of(frame)));
    EXPECT_FALSE(checked());
    choose({"File", "Print Preview"});
    EXPECT_TRUE(checked());
    choose({"File", "Print Preview"});
    EXPECT_FALSE(checked());
}

// The Window menu's commands are offered only while there is a sheet for them.
TEST_P(OrdersSample, TheWindowMenuWaitsForASheet)
{
    const auto greyed = [this](int position) {
        const HMENU window_menu = GetSubMenu(GetMenu(frame), 2);
        return (GetMenuState(window_menu, position, MF_BYPOSITION) & MF_GRAYED) != 0;
    };
    ASSERT_EQ(GetMenuString(GetSubMenu(GetMenu(frame), 2), 0, MF_BYPOSITION), "&Tile");
    for (const int position : {0, 1, 2, 3})
        EXPECT_FALSE(greyed(position)) << position;
    ui.press('W', with_control);
    for (const int position : {0, 1, 2, 3})
        EXPECT_TRUE(greyed(position)) << position;
}

// Three or four sheets tiled or layered, in the frame at its default size, as small as it goes, larger, and
// maximized: every sheet lies within the client and holds all its controls, and tiled sheets do not lie over
// each other.
TEST_P(OrdersSample, ArrangedSheetsHoldTheirControls)
{
    const HWND client = mdi_client_of(frame);
    ASSERT_TRUE(client);
    const RECT default_frame = GetWindowRect(frame);
    for (const std::string opened : {"24", "3"}) {
        for (const char key : opened)
            ui.press(key, with_control);
        const size_t count = 1 + (opened == "24" ? 2 : 3);
        for (const std::string arrangement : {"Tile", "Layer"}) {
            ui.resize(frame, default_frame.width(), default_frame.height());
            choose({"Window", arrangement});
            for (const SIZE size : {SIZE{}, SIZE{400, 300}, SIZE{1000, 740}, SIZE{-1, -1}}) {
                if (size.cx == -1) {
                    ShowWindow(frame, SW_MAXIMIZE);
                    ui.settle();
                } else if (size.cx != 0) {
                    ui.resize(frame, size.cx, size.cy);
                }
                const std::string name = arrangement + " of " + std::to_string(count) + " in a frame of width "
                    + std::to_string(GetWindowRect(frame).width());
                SCOPED_TRACE(name);
                ui.screenshot("orders_" + arrangement + "_" + std::to_string(count) + "_in_"
                        + std::to_string(GetWindowRect(frame).width()),
                    frame);
                const RECT room = client_on_screen(client);
                const std::vector<Sheet> sheets = sheets_in(client);
                ASSERT_EQ(sheets.size(), count);
                for (const Sheet& sheet : sheets) {
                    EXPECT_EQ(sheet.window.intersected(room), sheet.window) << sheet.title;
                    ASSERT_FALSE(sheet.controls.empty()) << sheet.title;
                    for (const RECT& control : sheet.controls)
                        EXPECT_EQ(control.intersected(sheet.client), control) << sheet.title;
                    for (const Sheet& other : sheets) {
                        if (arrangement == "Tile" && &other != &sheet)
                            EXPECT_TRUE(sheet.window.intersected(other.window).empty())
                                << sheet.title << ", " << other.title;
                    }
                }
            }
            ShowWindow(frame, SW_RESTORE);
            ui.settle();
        }
    }
}

// MONKEY_ACTIONS and MONKEY_SEED make a longer run, or another one.
TEST_P(OrdersSample, SurvivesRandomInput)
{
    ui.show_boxes();
    Monkey monkey(ui, setting("MONKEY_SEED", 1) + static_cast<unsigned>(GetParam()));
    const unsigned actions = setting("MONKEY_ACTIONS", 20000);
    unsigned unseen = 0; // actions with no window of the sample to take them
    for (unsigned left = actions; left > 0 && !HasFailure(); --left) {
        if (!ui.is_running())
            start();
        // There is no task bar here to bring a minimized frame back, so do what a user would.
        if (IsIconic(frame)) {
            ShowWindow(frame, SW_RESTORE);
            ui.settle();
        }
        unseen += !GetActiveWindow();
        monkey.act();
    }
    EXPECT_LT(unseen, actions / 20);
    EXPECT_THAT(database.rows("select id from orders where customer_id not in (select id from customers)"), IsEmpty());
    EXPECT_THAT(database.rows("select order_id from order_lines where order_id not in (select id from orders)"
                              " or product_id not in (select id from products) or quantity not between 1 and 999"),
        IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(, OrdersSample, testing::ValuesIn(all_dbms), testing::PrintToStringParamName());

} // namespace kv::test
